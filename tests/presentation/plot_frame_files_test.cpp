// ctest-labels: plot_frame
// The plot frame end to end on the real file drivers, in a scratch
// directory: the PostScript files of the default series checked by
// ghostscript, and the same frame on the SVG, CGM, HP-GL and HP-GL/2
// drivers checked by their own readers.  Every file carries its format's
// extension.  A test whose tool is absent skips with a message (CI
// installs them through tools/deps.sh).
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/graphics_driver_table.hpp"
#include "app/shared_blocks.hpp"
#include "graphics/core/kvgl_lines.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_transforms.hpp"
#include "graphics/drivers/cgm_decoder.hpp"
#include "graphics/drivers/driver_harness.hpp"
#include "presentation/plot_frame.hpp"
#include "services/io_units.hpp"
#include "services/report_heading.hpp"
#include "presentation/plot_frame_support.hpp"
#include "support/dialogue_harness.hpp"

namespace plot_frame_files_tests {

namespace {

using namespace talvex;
using kvgl::testing::have_tool;
using plot_frame_test::square;

class PlotFrameFiles : public plot_frame_test::CleanLineMode {
protected:
    // Runs the frame once as a numbered plot on the script's answer.
    int plot(const std::string& title) {
        int status = 1;
        run_heading().run_line1 = pad("MOORING OF THE TEST VESSEL", 50);
        run_heading().run_line2 = pad("PLOT FRAME CHECK", 50);
        std::string caption;
        for (int i = 1; i <= 4; ++i) caption += pad("Caption line " + std::to_string(i), 62) + "*.";
        plot_caption().text = pad(caption, PLOT_CAPTION_LENGTH);
        plot_in_frame(io_units().unit_vector(), PlotKind::Numbered, pad(title, 48) + "*.", square, status);
        fio::flush_all();
        return status;
    }
    void begin_with_drivers(const std::string& script) {
        begin(script);
        install_graphics_drivers();
    }
    // Runs a tool found on the path in the scratch directory.
    e2e::RunResult run(std::vector<std::string> argv) {
        argv[0] = tool_path(argv[0]);
        return e2e::run_program(dir, argv, {}, "", 60);
    }
    static std::string tool_path(const std::string& tool) {
        const std::string found = e2e::on_path(tool);
        return found.empty() ? tool : found;
    }
};

using e2e::bounding_box;

TEST_F(PlotFrameFiles, DefaultSeriesOnPostScriptPassesGhostscript) {
    if (!have_tool("gs")) GTEST_SKIP() << "gs absent (Debian package ghostscript)";
    begin_with_drivers("\n\n\n");
    ASSERT_EQ(plot("FIRST PLOT OF THE SERIES"), 0) << lis();
    ASSERT_EQ(plot("SECOND PLOT OF THE SERIES"), 0) << lis();
    ASSERT_TRUE(dir.exists("tvq021.eps"));
    ASSERT_TRUE(dir.exists("tvq022.eps"));

    for (const std::string name : {"tvq021.eps", "tvq022.eps"}) {
        SCOPED_TRACE(name);
        // The frame's texts are stroke characters (paths, not strings);
        // their order in the stream is checked on the recording driver.
        const std::string ps = dir.read(name);
        // The bounding box of the file: the sheet.
        std::array<double, 4> declared{};
        bool found = false;
        for (const std::string& l : e2e::split_lines(ps))
            if (bounding_box(l, declared)) found = true;
        ASSERT_TRUE(found);
        const e2e::Ghostscript g = e2e::ghostscript(dir, name);
        ASSERT_TRUE(g.available);
        ASSERT_TRUE(g.box_found) << g.messages;
        const std::array<double, 4>& drawn = g.drawn;
        // Inside the A4 sheet that the file declares.
        EXPECT_TRUE(g.inside_a4()) << drawn[0] << " " << drawn[1] << " " << drawn[2] << " " << drawn[3];
        EXPECT_EQ(declared, (std::array<double, 4>{0, 0, 595, 842}));
        // The landscape page is wider than high on the sheet's turned axes:
        // something is drawn over most of it.
        EXPECT_GT((drawn[2] - drawn[0]) * (drawn[3] - drawn[1]), 0.5 * 595.0 * 842.0 * 0.88 * 0.88 / 1.4142);
        EXPECT_TRUE(g.rendered) << g.messages;
    }

    const std::string report = file("REPORT.DAT");
    EXPECT_NE(report.find("       ! PLOT NO :   1 !\n"), std::string::npos) << report;
    EXPECT_NE(report.find("       ! PLOT NO :   2 !\n"), std::string::npos) << report;
    // The third plot is offered the next file of the series.
    EXPECT_EQ(io_units().unit(UV_NEXT_PLOT), -2390);
    std::string prompt;
    int code = io_units().unit(UV_NEXT_PLOT), status = 0;
    ASK_PLOT_DEVICE(prompt, code, status);
    EXPECT_EQ(status, 0);
    const auto lines = lis_lines();
    EXPECT_NE(lines.back().find("-2390"), std::string::npos) << lines.back();
}

struct DriverCase {
    const char* what;
    int code;
    const char* tool;
    const char* file;
};

// One frame on each of the other file drivers, read back by its reader.
TEST_F(PlotFrameFiles, OtherFileDriversPassTheirReaders) {
    const DriverCase cases[] = {
        {"SVG", 2195, "xmllint", "tvq021.svg"},
        {"CGM", 2135, nullptr, "tvq021.cgm"},
        {"HP-GL", 2104, "hp2xx", "tvq021.hgl"},
        {"HP-GL/2", 2193, "hp2xx", "tvq021.hgl"}};
    std::string script;
    for (const DriverCase& c : cases) script += std::to_string(c.code) + "\n";
    begin_with_drivers(script);
    for (const DriverCase& c : cases) {
        SCOPED_TRACE(c.what);
        plot_file_series() = {};
        ASSERT_EQ(plot(std::string(c.what) + " FRAME"), 0) << lis();
        ASSERT_TRUE(dir.exists(c.file));
        const std::string bytes = dir.read(c.file);
        ASSERT_FALSE(bytes.empty());
        if (c.code == 2195) {
            const std::string svg = c.file;
            if (!have_tool("xmllint") || !have_tool("rsvg-convert")) {
                std::printf("xmllint or rsvg-convert absent: SVG check skipped\n");
                continue;
            }
            const auto lint = run({"xmllint", "--noout", svg});
            EXPECT_EQ(lint.exit_code, 0) << lint.err;
            const auto render = run({"rsvg-convert", "-o", "svg.png", svg});
            EXPECT_EQ(render.exit_code, 0) << render.err;
        } else if (c.code == 2135) {
            // Binary CGM, the plot files' default.
            const auto list = kvgl::testing::decode_cgm_binary(bytes);
            ASSERT_FALSE(list.empty());
            EXPECT_EQ(list.front().cls, 0);
            EXPECT_EQ(list.front().id, 1) << "BEGIN METAFILE";
            EXPECT_EQ(list.back().cls, 0);
            EXPECT_EQ(list.back().id, 2) << "END METAFILE";
            const auto pictures = std::count_if(list.begin(), list.end(),
                                                [](const kvgl::testing::CgmElement& e) { return e.cls == 0 && e.id == 3; });
            // The metafile's pictures are the device's pages (a new one at
            // each clear): the whole frame is one page.
            EXPECT_EQ(pictures, 1);
            const auto polylines = std::count_if(list.begin(), list.end(),
                                                 [](const kvgl::testing::CgmElement& e) { return e.cls == 4 && e.id == 1; });
            EXPECT_GT(polylines, 100) << "frame, square and stroke texts";
        } else {
            if (!have_tool("hp2xx")) {
                std::printf("hp2xx absent: %s check skipped\n", c.what);
                continue;
            }
            const std::string plt = c.file;
            const auto r = run({"hp2xx", "-q", "-m", "png", "-f", plt + ".png", plt});
            EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
            EXPECT_TRUE(dir.exists(plt + ".png"));
        }
    }
}

// A file device given without a file number: the driver refuses its open
// (reported by the library), nothing reaches standard output, and the run
// goes on with the device itself as the next numbered code.
dlgtest::ScenarioRegistration no_file{"plot_frame_no_file", [](const std::vector<std::string>&) {
                                          install_graphics_drivers();
                                          dlgtest::start_run_dialogue();
                                          int status = 0;
                                          plot_in_frame(io_units().unit_vector(), PlotKind::Numbered, pad("NO FILE", 48) + "*.", square, status);
                                          fio::write_line(6, " STATUS" + std::to_string(status) + " NEXT CODE " + std::to_string(io_units().unit(UV_NEXT_PLOT)));
                                      }};

TEST(PlotFrameRun, FileDeviceWithoutFileNumberIsRefusedQuietly) {
    e2e::ScratchDir dir;
    dir.write("TALVEX.INP", "90\n");
    const auto r = dlgtest::run_child(dir, "plot_frame_no_file", "-L", "", 30);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
    const std::string lis = dir.read("TALVEX.LIS");
    // Error 034 with severity 2, for type 90.
    EXPECT_NE(lis.find(" **KVGL ERROR            34\n * SEVERITY               2\n"), std::string::npos) << lis;
    EXPECT_NE(lis.find(" * VALUE                 90\n"), std::string::npos) << lis;
    EXPECT_NE(lis.find(" STATUS0 NEXT CODE 90"), std::string::npos) << lis;
    for (const auto& f : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(f.path().filename().string().rfind("tvq", 0), std::string::npos) << f.path();
}

}  // namespace

}  // namespace plot_frame_files_tests
