// What the result-plot tests share: a line-mode fixture with the recording
// driver in place of the PostScript device (for plots through the frame),
// a bare workstation whose whole surface is the drawing box (for the
// drawing routines on their own), and readers of the recorded stream.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/common/recording_driver.hpp"
#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_workstations.hpp"
#include "graphics/drivers/ps_driver.hpp"
#include "presentation/plot_frame_support.hpp"
#include "services/io_units.hpp"

namespace result_plots_test {

// A clean line-mode run in a scratch directory with the recording driver
// as the PostScript device (type 90) and, with a surface of 1 by 1, as
// the workstation of a drawing routine called on its own.
class Recorded : public plot_frame_test::CleanLineMode {
protected:
    kvgl::testing::RecordingDriver rec;

    // Starts the dialogue on the script with the recording driver at the
    // PostScript device index; texts reach the listing whole.
    void begin_plot(const std::string& script, int batch = 0, int device_index = kvgl::ps::POSTSCRIPT_DEVICE_INDEX) {
        begin(script, batch);
        rec.open_answer = {0, kvgl::CAP_TRANSFORMED_TEXT, 1};
        rec.capability_reals = {1.0f, 1.0f};
        rec.install(device_index);
    }
    // The workstation of a drawing routine called without the frame: its
    // NDC square is the drawing box (0, 1, 0, 1).
    void open_bare(const std::string& script = "") {
        begin_plot(script, 1, kvgl::NULL_DEVICE_INDEX);
        kvgl::NITDEV(1);
        rec.clear();
    }
    std::span<int> units() { return talvex::io_units().unit_vector(); }
    std::vector<kvgl::testing::ListedPoint> points() const { return kvgl::testing::listed_points(rec.lines()); }
    // The texts of the recorded text instructions, in order.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const std::string& l : rec.lines()) {
            if (l.rfind("INSTR 7/", 0) != 0) continue;
            const auto q = l.find('"');
            if (q != std::string::npos) out.push_back(l.substr(q + 1, l.size() - q - 2));
        }
        return out;
    }
    // Draws that follow a move: the strokes (move point, draw point).
    struct Stroke {
        float x0, y0, x1, y1;
    };
    std::vector<Stroke> strokes() const {
        std::vector<Stroke> s;
        const auto p = points();
        for (std::size_t k = 1; k < p.size(); ++k)
            if (p[k - 1].move && !p[k].move) s.push_back({p[k - 1].x, p[k - 1].y, p[k].x, p[k].y});
        return s;
    }
};

}  // namespace result_plots_test
