// The page of the plot frame: the A-series sheet on the device surface and
// its four boxes, the run lines, the title box and the caption box.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "graphics/core/kvgl_characters.hpp"
#include "graphics/core/kvgl_lines.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_plot.hpp"
#include "graphics/core/kvgl_transforms.hpp"
#include "graphics/core/kvgl_workstations.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "presentation/plot_frame.hpp"
#include "presentation/result_plots_internal.hpp"
#include "services/report_heading.hpp"

namespace talvex {

namespace {

// Side ratio of an A-series sheet.
constexpr float SHEET_RATIO = 1.4142135f;
// Share of each side of the device surface the page may use.
constexpr float USABLE = 0.88f;

// The frame of a box: viewport on the box, window 0..s by 0..s r, and for a
// turned plot the quarter turn that puts the frame point (x, y) at the
// window point (s - y, x).  fw, fh: the frame's width and height.
struct Frame {
    float fw = 0, fh = 0;
};

// False for an empty box (no device surface: the open of the workstation
// failed and was reported), which is then left undrawn.
bool frame_of(const PlotBox& box, float s, int orientation, Frame& f) {
    const float width = box[1] - box[0];
    const float height = box[3] - box[2];
    if (!(width > 0.0f) || !(height > 0.0f)) return false;
    const float r = height / width;
    f = orientation == 1 ? Frame{s * r, s} : Frame{s, s * r};
    return true;
}

void set_up_box(const PlotBox& box, float s, int orientation) {
    const float r = (box[3] - box[2]) / (box[1] - box[0]);
    kvgl::VPORT(box[0], box[1], box[2], box[3]);
    kvgl::WINDW(0.0f, s, 0.0f, s * r);
    if (orientation == 1) {
        kvgl::XLAT(s, 0.0f);
        kvgl::ROTAD(90.0f, 3);
    }
}

// The sheet on the usable part of a surface: along its long side the
// surface extends along_long, across it across; long_side and short_side
// receive the sheet's sides.
void fit_sheet(float along_long, float across, float& long_side, float& short_side) {
    if (along_long / across <= SHEET_RATIO) {
        long_side = USABLE * along_long;
        short_side = long_side / SHEET_RATIO;
    } else {
        short_side = USABLE * across;
        long_side = SHEET_RATIO * short_side;
    }
}

void end_box() {
    kvgl::ENDPIC();
    kvgl::IDEN();
}

}  // namespace

void A4VIEW(std::span<float> data, int count, int& orientation, PlotBox& title, PlotBox& drawing,
            PlotBox& caption, PlotBox& run, int code) {
    if (count < 2 || static_cast<std::size_t>(count) > data.size())
        throw std::logic_error("A4VIEW: count outside 2..size of the data array");
    // A new page: the plotting layer's page extent starts from its set-up
    // values, so that a drawing that sets none of its own does not take
    // over the extent the plot before it left.
    kvgl::PLOT_PAGE_DEFAULTS();
    std::fill(data.begin(), data.end(), 0.0f);
    std::array<int, 1> none{};
    kvgl::DATDEV(none, 0, data, count);
    const float W = data[0];
    const float H = data[1];

    if (W >= H && code < 0) {
        orientation = 1;
        float PW = 0, PH = 0;
        fit_sheet(W, H, PW, PH);
        const float x0 = 0.5f * (W - PW);
        const float y0 = 0.75f * (H - PH);
        const float d = PW - PH;
        run = {x0, x0 + 0.13f * d, y0, y0 + PH};
        title = {x0 + 0.13f * d, x0 + 0.43f * d, y0, y0 + PH};
        drawing = {x0 + 0.43f * d, x0 + 0.43f * d + PH, y0, y0 + PH};
        caption = {x0 + 0.43f * d + PH, x0 + PW, y0, y0 + PH};
        return;
    }
    orientation = 0;
    float PW = 0, PH = 0;
    fit_sheet(H, W, PH, PW);
    const float x0 = 0.75f * (W - PW);
    const float y0 = 0.5f * (H - PH);
    const float d = PH - PW;
    run = {x0, x0 + PW, y0 + PH - 0.13f * d, y0 + PH};
    title = {x0, x0 + PW, y0 + PH - 0.43f * d, y0 + PH - 0.13f * d};
    drawing = {x0, x0 + PW, y0 + 0.57f * d, y0 + 0.57f * d + PW};
    caption = {x0, x0 + PW, y0, y0 + 0.57f * d};
}

void RUNPL(const PlotBox& run, int orientation) {
    Frame f;
    if (!frame_of(run, 1.0f, orientation, f)) return;
    const float ch = f.fh / 1.8f;
    kvgl::SOFCHA(1);
    kvgl::CSIZES(f.fw / 50.0f, ch);
    set_up_box(run, 1.0f, orientation);
    kvgl::BGNPIC(4);
    // Font 0 stays selected for the rest of the plot.
    kvgl::CFONT(0);
    const RunHeading& h = run_heading();
    kvgl::LINE(0.0f, 1.5f * ch, MOVE);
    kvgl::CHARC(h.run_line1, RUN_LINE_LENGTH);
    kvgl::LINE(0.0f, 0.5f * ch, MOVE);
    kvgl::CHARC(h.run_line2, RUN_LINE_LENGTH);
    end_box();
}

void TITLE(int report_unit, const PlotBox& box, std::string_view title, int orientation, int plot_number,
           int length) {
    Frame f;
    if (!frame_of(box, 1.0f, orientation, f)) return;
    const float fw = f.fw, fh = f.fh;
    set_up_box(box, 1.0f, orientation);
    kvgl::BGNPIC(1);
    kvgl::LINE(0.0f, fh, MOVE);
    kvgl::LINE(fw, fh, DRAW);
    kvgl::LINE(fw, 0.0f, DRAW);
    kvgl::LINE(0.0f, 0.0f, DRAW);
    kvgl::LINE(0.0f, fh, DRAW);

    const float cw = fw / 75.0f;
    const float ch = fh / 4.8f;
    kvgl::CSIZES(cw, ch);
    kvgl::LINE(fw - 10.0f * cw, fh - ch, MOVE);
    kvgl::CHARC("PLOT NO:*.", 10);
    kvgl::LINE(fw - 10.0f * cw, fh - 2.3f * ch, MOVE);
    kvgl::CHARI(plot_number, 7);

    kvgl::CSIZES(fw / 50.0f, fh / 2.8f);
    kvgl::LINE(0.0f, 0.37f * fh, MOVE);
    kvgl::CHARC(title, length);
    end_box();

    if (plot_number > 0) {
        const std::string rule = std::string(7, ' ') + "!---------------!";
        fio::write_line(report_unit, "");
        fio::write_line(report_unit, "");
        fio::write_line(report_unit, rule);
        fio::write_line(report_unit, std::string(7, ' ') + "! PLOT NO :" + fio::edit_I(plot_number, 4) + " !");
        fio::write_line(report_unit, rule);
        fio::write_line(report_unit, "");
        fio::write_line(report_unit, "");
    }
}

void FIGURE(const PlotBox& box, std::string_view text, int chars_per_line, int lines, int orientation,
            int length) {
    if (chars_per_line < 1 || lines < 1 || length < 0)
        throw std::logic_error("FIGURE: no caption lines or no characters per line");
    if (static_cast<std::size_t>(lines) * static_cast<std::size_t>(length) > text.size())
        throw std::logic_error("FIGURE: the caption text is shorter than its lines");
    const float s = 10.0f;
    Frame f;
    if (!frame_of(box, s, orientation, f)) return;
    const float fw = f.fw, fh = f.fh;
    set_up_box(box, s, orientation);
    kvgl::BGNPIC(3);

    float cw = fw / 40.0f;
    float ch = fh / 5.0f;
    kvgl::CSIZES(cw, ch);
    // Three sides and the bottom edge broken for the program label.
    kvgl::LINE(0.0f, fh, MOVE);
    kvgl::LINE(0.0f, 0.0f, DRAW);
    kvgl::LINE(17.0f * cw, 0.0f, DRAW);
    kvgl::LINE(37.3f * cw, 0.0f, MOVE);
    kvgl::LINE(fw, 0.0f, DRAW);
    kvgl::LINE(fw, fh, DRAW);
    kvgl::LINE(18.0f * cw, -0.25f * ch, MOVE);
    kvgl::CHARC("TALVEX -  QUARVELD*. ", 21);

    cw = fw / static_cast<float>(chars_per_line);
    ch = fh / static_cast<float>(2 + 2 * lines);
    kvgl::CSIZES(cw, ch);
    kvgl::CSHEA(0.3639f);
    for (int i = 1; i <= lines; ++i) {
        kvgl::LINE(0.0f, fh - 2.0f * static_cast<float>(i) * ch, MOVE);
        kvgl::CHARC(text.substr(static_cast<std::size_t>((i - 1) * length), static_cast<std::size_t>(length)),
                    length);
    }
    kvgl::ENDPIC();
    kvgl::CSHEA(0.0f);
    kvgl::IDEN();
}

}  // namespace talvex
