// ctest-labels: plot_frame
// The plot frame through the recording driver of the graphics harness: the
// device question, the decoding of plot codes into the plot-file series,
// the page layout against hand calculation, the boxes' drawing stream, the
// report marker and the ends of a plot.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "app/shared_blocks.hpp"
#include "graphics/common/recording_driver.hpp"
#include "graphics/core/graphics_dialogue.hpp"
#include "graphics/core/graphics_dialogue_fake_screen.hpp"
#include "graphics/core/kvgl_lines.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/kvgl_transforms.hpp"
#include "graphics/core/kvgl_workstations.hpp"
#include "graphics/drivers/ps_driver.hpp"
#include "graphics/drivers/win_driver.hpp"
#include "presentation/plot_frame.hpp"
#include "services/io_units.hpp"
#include "services/report_heading.hpp"
#include "presentation/plot_frame_support.hpp"
#include "support/dialogue_harness.hpp"
#include "app/graphics_driver_table.hpp"

namespace plot_frame_tests {

namespace {

using namespace talvex;
using kvgl::testing::RecordingDriver;
using plot_frame_test::square;

constexpr float PS_WIDTH = 791.0f / 555.0f;  // the PostScript surface, W by 1

// Line mode in a scratch directory with the recording driver in place of
// the PostScript device (type 90); its surface is W by H.
class PlotFrame : public plot_frame_test::CleanLineMode {
protected:
    RecordingDriver rec;
    // Starts the dialogue on the script and puts the recording driver at
    // device_index; the driver draws transformed text, so that texts reach
    // the listing whole.
    void begin_frame(const std::string& script, int batch = 0, float W = PS_WIDTH, float H = 1.0f,
                     int device_index = kvgl::ps::POSTSCRIPT_DEVICE_INDEX) {
        begin(script, batch);
        rec.open_answer = {0, kvgl::CAP_TRANSFORMED_TEXT, 1};
        rec.capability_reals = {W, H};
        rec.install(device_index);
    }
    std::span<int> units() { return io_units().unit_vector(); }
    int next_code() { return io_units().unit(UV_NEXT_PLOT); }
    // Closes the descriptor a UNIPLO handed to the next open.
    static void close_handed_file() {
        const int fd = kvgl::device_interface().device_options.integers[0];
        if (fd > 2) ::close(fd);
    }
    std::vector<std::string> instr(const std::string& prefix) { return kvgl::testing::lines_starting(rec.lines(), prefix); }
};

// ---- decoding and the series ------------------------------------------------

struct SeriesCase {
    const char* what;
    PLOT_FILE_SERIES before;
    int code;
    int decoded;      // code after UNIPLO
    int file;         // file made, -1 none
    int file_number;  // returned
    PLOT_FILE_SERIES after;
};

TEST_F(PlotFrame, DecodingAndSeriesTable) {
    const SeriesCase cases[] = {
        {"default code, empty series", {0, 0}, -2190, -90, 21, 22, {21, 1}},
        {"next default after it", {21, 1}, -2290, -90, 22, 23, {21, 2}},
        {"190 on an empty series", {0, 0}, 190, 90, 0, 1, {0, 1}},
        {"190 again", {0, 1}, 190, 90, 1, 2, {0, 2}},
        {"21 after 21, 22", {21, 2}, 2190, 90, 23, 24, {21, 3}},
        {"22 after 21, 22", {21, 2}, 2290, 90, 23, 24, {21, 3}},
        {"23 after 21, 22", {21, 2}, 2390, 90, 23, 24, {21, 3}},
        {"24 after 21, 22", {21, 2}, -2490, -90, 23, 24, {21, 3}},
        {"25 after 21, 22", {21, 2}, 2590, 90, 25, 26, {25, 1}},
        {"20 after 21, 22", {21, 2}, 2090, 90, 20, 21, {20, 1}},
        {"device without file", {21, 2}, 6, 6, -1, 0, {21, 2}},
        {"turned device without file", {21, 2}, -6, -6, -1, 0, {21, 2}},
        // The printer writes no file of its own: no empty plot file beside
        // its output, and no number used.
        {"printer with a file number", {21, 2}, -2206, -6, -1, 0, {21, 2}},
        {"screen with a file number", {21, 2}, 2272, 72, -1, 0, {21, 2}},
    };
    begin_frame("");
    for (const SeriesCase& c : cases) {
        SCOPED_TRACE(c.what);
        plot_file_series() = c.before;
        kvgl::device_interface().device_options.integers.fill(-7);
        int code = c.code, file_number = -1, status = 99;
        UNIPLO(units(), code, file_number, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(code, c.decoded);
        EXPECT_EQ(file_number, c.file_number);
        EXPECT_EQ(plot_file_series().first, c.after.first);
        EXPECT_EQ(plot_file_series().count, c.after.count);
        const auto& opt = kvgl::device_interface().device_options.integers;
        if (c.file >= 0) {
            const std::string name = plot_file_name(c.file, c.decoded);
            EXPECT_EQ(name.size(), 11u);
            EXPECT_EQ(name.substr(0, 10), "tvq" + std::string(c.file < 10 ? "00" : "0") + std::to_string(c.file) + ".eps");
            EXPECT_TRUE(dir.exists(name.substr(0, 10))) << name;
            EXPECT_GT(opt[0], 2);
            EXPECT_EQ((std::vector<int>(opt.begin(), opt.begin() + 8)),
                      (std::vector<int>{opt[0], 0, 1, 1, 0, c.decoded < 0 ? 0 : 297, c.decoded < 0 ? 0 : 210, 0}));
            close_handed_file();
        } else if (c.decoded == 72 || c.decoded == -72) {
            EXPECT_EQ(opt[8], 1) << "the screen's options";
        } else {
            EXPECT_EQ(opt[0], -7) << "no file options for a device without a file";
        }
    }
    // The screen gets its nine options, no file.
    int code = 72, file_number = -1, status = 0;
    UNIPLO(units(), code, file_number, status);
    const auto& opt = kvgl::device_interface().device_options.integers;
    EXPECT_EQ(std::vector<int>(opt.begin(), opt.begin() + 10), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(file_number, 0);
    EXPECT_EQ(code, 72);
}

TEST_F(PlotFrame, FileThatCannotBeMadeLeavesThePlotAndTheSeries) {
    begin_frame("");
    // A file number past three digits.
    plot_file_series() = {100, 900};
    int code = 10090, file_number = -1, status = 0;
    UNIPLO(units(), code, file_number, status);
    EXPECT_LT(status, 0);
    EXPECT_EQ(plot_file_series().first, 100);
    EXPECT_EQ(plot_file_series().count, 900);
    EXPECT_TRUE(lis_has(" ** WARNING ** Plot file number above 999: no plot made"));

    // An existing file that may not be written is left as it is and the
    // plot passes to the next number.  (Root writes anyway.)
    if (geteuid() != 0) {
        dir.write("tvq021.eps", "keep");
        ::chmod((dir / "tvq021.eps").c_str(), 0444);
        plot_file_series() = {};
        code = -2190;
        UNIPLO(units(), code, file_number, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(file_number, 23);
        EXPECT_EQ(plot_file_series().count, 2);
        EXPECT_TRUE(lis_has(" ** WARNING ** Plot file tvq021.eps cannot be created"));
        EXPECT_EQ(dir.read("tvq021.eps"), "keep");
        EXPECT_TRUE(dir.exists("tvq022.eps"));
        close_handed_file();
    }
}

// ---- device question ---------------------------------------------------------

TEST_F(PlotFrame, DeviceWithoutDriverIsRefusedAndAskedAgain) {
    for (const char* refused : {"5", "11", "89", "0", "100", "1"}) {
        SCOPED_TRACE(refused);
        fio::reset();
        begin_frame(std::string(refused) + "\n-2190\n");
        std::string prompt;
        int code = 72, status = 1;
        ASK_PLOT_DEVICE(prompt, code, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(code, -2190);
        EXPECT_EQ(prompt, "Plotting device (Negative value gives portrait page)");
        const int type = std::abs(std::atoi(refused)) % 100;
        char expected[64];
        std::snprintf(expected, sizeof expected, " No driver for device type%4d.", type);
        const int warning = find_line(" ** WARNING ** ");
        ASSERT_GE(warning, 0) << lis();
        const auto lines = lis_lines();
        EXPECT_EQ(lines[static_cast<std::size_t>(warning + 1)], expected);
        EXPECT_EQ(lines[static_cast<std::size_t>(warning + 2)], " Device types: 90");
        EXPECT_EQ(count_containing("Plotting device (Negative value gives portrait page)"), 2) << lis();
    }
}

TEST_F(PlotFrame, DeviceQuestionKeepsTheDefaultAndLeavesOnEndOfInput) {
    begin_frame("\n", 1);
    std::string prompt;
    int code = -2190, status = 1;
    ASK_PLOT_DEVICE(prompt, code, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(code, -2190);
    // The input is exhausted (batch): the question is left, not repeated.
    code = 72;
    ASK_PLOT_DEVICE(prompt, code, status);
    EXPECT_LT(status, 0);
    EXPECT_EQ(code, 72);
}

// ---- page layout ---------------------------------------------------------------

struct Page {
    int orientation = -1;
    PlotBox title{}, drawing{}, caption{}, run{};
};

class PlotFramePage : public PlotFrame {
protected:
    Page layout(float W, float H, int code) {
        begin_frame("", 0, W, H);
        kvgl::NITDEV(90);
        Page p;
        std::array<float, 4> data{};
        A4VIEW(data, 4, p.orientation, p.title, p.drawing, p.caption, p.run, code);
        EXPECT_FLOAT_EQ(data[0], W);
        EXPECT_FLOAT_EQ(data[1], H);
        kvgl::RLSDEV(90);
        return p;
    }
    static float area(const PlotBox& b) { return (b[1] - b[0]) * (b[3] - b[2]); }
    static float overlap(const PlotBox& a, const PlotBox& b) {
        const float w = std::min(a[1], b[1]) - std::max(a[0], b[0]);
        const float h = std::min(a[3], b[3]) - std::max(a[2], b[2]);
        return w > 0 && h > 0 ? w * h : 0.0f;
    }
    // The drawing box is square and the four boxes tile the page (their
    // hull) without overlap.
    static void expect_tiling(const Page& p) {
        const float side_x = p.drawing[1] - p.drawing[0], side_y = p.drawing[3] - p.drawing[2];
        EXPECT_NEAR(side_x, side_y, 1e-6f);
        const std::array<PlotBox, 4> boxes{p.run, p.title, p.drawing, p.caption};
        PlotBox hull{1e9f, -1e9f, 1e9f, -1e9f};
        float sum = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            hull = {std::min(hull[0], boxes[i][0]), std::max(hull[1], boxes[i][1]),
                    std::min(hull[2], boxes[i][2]), std::max(hull[3], boxes[i][3])};
            sum += area(boxes[i]);
            for (std::size_t j = i + 1; j < boxes.size(); ++j) EXPECT_NEAR(overlap(boxes[i], boxes[j]), 0.0f, 1e-6f);
        }
        EXPECT_NEAR(sum, area(hull), 1e-5f);
        const float ratio = std::max(hull[1] - hull[0], hull[3] - hull[2]) / std::min(hull[1] - hull[0], hull[3] - hull[2]);
        EXPECT_NEAR(ratio, 1.4142135f, 1e-5f);
    }
};

TEST_F(PlotFramePage, TurnedOnThePostScriptSurface) {
    const Page p = layout(PS_WIDTH, 1.0f, -90);
    EXPECT_EQ(p.orientation, 1);
    // PW = 1.244508, PH = 0.88, x0 = 0.090359, y0 = 0.09, d = 0.364508.
    const float tol = 2e-6f;
    EXPECT_NEAR(p.run[0], 0.090359f, tol);
    EXPECT_NEAR(p.run[1], 0.090359f + 0.13f * 0.364508f, tol);
    EXPECT_NEAR(p.title[1], 0.090359f + 0.43f * 0.364508f, tol);
    EXPECT_NEAR(p.drawing[0], 0.247097f, tol);
    EXPECT_NEAR(p.drawing[1], 1.127097f, tol);
    EXPECT_NEAR(p.drawing[2], 0.09f, tol);
    EXPECT_NEAR(p.drawing[3], 0.97f, tol);
    EXPECT_NEAR(p.caption[0], 1.127097f, tol);
    EXPECT_NEAR(p.caption[1], 1.334867f, tol);
    expect_tiling(p);
}

TEST_F(PlotFramePage, UprightOnThePostScriptSurface) {
    const Page p = layout(PS_WIDTH, 1.0f, 90);
    EXPECT_EQ(p.orientation, 0);
    // PW = 0.622254, PH = 0.88, x0 = 0.602228, y0 = 0.06, d = 0.257746.
    const float tol = 2e-6f;
    EXPECT_NEAR(p.drawing[0], 0.602228f, tol);
    EXPECT_NEAR(p.drawing[1], 0.602228f + 0.622254f, tol);
    EXPECT_NEAR(p.drawing[2], 0.206915f, tol);
    EXPECT_NEAR(p.drawing[3], 0.829169f, tol);
    EXPECT_NEAR(p.caption[2], 0.06f, tol);
    EXPECT_NEAR(p.run[3], 0.94f, tol);
    EXPECT_NEAR(p.title[2], 0.06f + 0.88f - 0.43f * 0.257746f, tol);
    expect_tiling(p);
}

TEST_F(PlotFramePage, NegativeCodeOnAnUprightSurfaceStaysUpright) {
    const Page p = layout(1.0f, 1.4142f, -90);
    EXPECT_EQ(p.orientation, 0);
    expect_tiling(p);
    // H / W below the sheet ratio: the height is the limit.
    EXPECT_NEAR(p.run[3] - p.caption[2], 0.88f * 1.4142f, 1e-6f);
}

// ---- the boxes' drawing ---------------------------------------------------------

// The listing points of a picture (between its begin and its end).
std::vector<kvgl::testing::ListedPoint> picture_points(const std::vector<std::string>& lines, int picture) {
    const std::string begin = "INSTR 10 pic " + std::to_string(picture);
    auto first = std::find(lines.begin(), lines.end(), begin);
    if (first == lines.end()) return {};
    auto last = std::find(first, lines.end(), "INSTR 10/0");
    return kvgl::testing::listed_points(std::vector<std::string>(first, last));
}

TEST_F(PlotFrame, TurnedFrameLandsQuarterTurned) {
    begin_frame("");
    kvgl::NITDEV(90);
    // A box twice as wide as high: r = 0.5; turned, fw = 0.5, fh = 1.
    const PlotBox box{0.2f, 0.6f, 0.1f, 0.3f};
    TITLE(20, box, "T*.", 1, 0, 3);
    kvgl::RLSDEV(90);
    const auto pts = picture_points(rec.lines(), 1);
    ASSERT_GE(pts.size(), 5u);
    // Frame points (0, fh), (fw, fh), (fw, 0), (0, 0), (0, fh) land at the
    // window points (s - y, x), s = 1 (the listing is in window units).
    const float fw = 0.5f, fh = 1.0f;
    const float frame[5][2] = {{0, fh}, {fw, fh}, {fw, 0}, {0, 0}, {0, fh}};
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(pts[static_cast<std::size_t>(k)].x, 1.0f - frame[k][1], 1e-6f) << k;
        EXPECT_NEAR(pts[static_cast<std::size_t>(k)].y, frame[k][0], 1e-6f) << k;
        EXPECT_EQ(pts[static_cast<std::size_t>(k)].move, k == 0);
    }
}

TEST_F(PlotFrame, CaptionLinesAtTheirFractionsOfTheFrame) {
    begin_frame("");
    kvgl::NITDEV(90);
    std::string text;
    for (int i = 1; i <= 4; ++i) text += pad("CAPTION LINE " + std::to_string(i), 62) + "*.";
    text.resize(264, ' ');
    const PlotBox box{0.1f, 0.9f, 0.1f, 0.3f};  // upright: fw = 10, fh = 2.5
    FIGURE(box, text, 64, 4, 0, 64);
    const float char_height = kvgl::device_interface().char_height;
    EXPECT_FLOAT_EQ(kvgl::device_interface().char_shear, 0.0f);
    kvgl::RLSDEV(90);
    EXPECT_NEAR(char_height, 2.5f / 10.0f, 1e-6f);

    // The move before each caption text is at y = (1 - 0.2 i) fh (window
    // units: fw = 10, fh = 2.5); the text matrix before it (width, shear x
    // height, height) shows the caption size and the slant, and the label
    // before the captions is upright at fw / 40 by fh / 5.
    const auto& lines = rec.lines();
    auto text_matrix_before = [&](std::vector<std::string>::const_iterator at) {
        std::vector<float> t;
        for (auto it = at; it != lines.begin();) {
            --it;
            if (it->rfind("INSTR 4/12", 0) != 0) continue;
            std::istringstream in(it->substr(it->find(':') + 1));
            for (float v; in >> v;) t.push_back(v);
            break;
        }
        return t;
    };
    const auto label = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("INSTR 7/", 0) == 0 && l.find("TALVEX -  QUARVELD") != std::string::npos;
    });
    ASSERT_NE(label, lines.end());
    const auto tl = text_matrix_before(label);
    ASSERT_EQ(tl.size(), 16u);
    EXPECT_NEAR(tl[0], 10.0f / 40.0f, 1e-6f);
    EXPECT_NEAR(tl[4], 0.0f, 1e-7f);
    EXPECT_NEAR(tl[5], 2.5f / 5.0f, 1e-6f);
    for (int i = 1; i <= 4; ++i) {
        const std::string mark = "CAPTION LINE " + std::to_string(i);
        auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.rfind("INSTR 7/", 0) == 0 && l.find(mark) != std::string::npos;
        });
        ASSERT_NE(at, lines.end()) << mark;
        const auto pts = kvgl::testing::listed_points(std::vector<std::string>(lines.begin(), at));
        ASSERT_FALSE(pts.empty());
        EXPECT_NEAR(pts.back().y, (1.0f - 0.2f * float(i)) * 2.5f, 1e-5f) << mark;
        EXPECT_NEAR(pts.back().x, 0.0f, 1e-6f);
        const auto t = text_matrix_before(at);
        ASSERT_EQ(t.size(), 16u);
        EXPECT_NEAR(t[0], 10.0f / 64.0f, 1e-6f);
        EXPECT_NEAR(t[5], 0.25f, 1e-6f);
        EXPECT_NEAR(t[4] / t[5], 0.3639f, 1e-5f);
    }
}

// ---- the whole frame --------------------------------------------------------------

// The texts of the listing's text instructions, in order.
std::vector<std::string> listed_texts(const std::vector<std::string>& lines) {
    std::vector<std::string> texts;
    for (const std::string& l : lines) {
        if (l.rfind("INSTR 7/", 0) != 0) continue;
        const auto q = l.find('"');
        if (q != std::string::npos) texts.push_back(l.substr(q + 1, l.size() - q - 2));
    }
    return texts;
}

TEST_F(PlotFrame, NumberedPlotStreamAndReportMarker) {
    begin_frame("\n");
    run_heading().run_line1 = pad("FIRST RUN LINE", 50);
    run_heading().run_line2 = pad("SECOND RUN LINE", 50);
    const std::string title = pad("LINE TENSIONS", 48) + "*.";
    int status = 1;
    plot_in_frame(units(), PlotKind::Numbered, title, square, status);
    ASSERT_EQ(status, 0) << lis();

    const auto pictures = instr("INSTR 10 pic");
    EXPECT_EQ(pictures, (std::vector<std::string>{"INSTR 10 pic 4", "INSTR 10 pic 1", "INSTR 10 pic 2", "INSTR 10 pic 3"}));
    EXPECT_EQ(rec.lines().front(), "OPEN");
    EXPECT_EQ(rec.lines().back(), "CLOSE");
    const auto texts = listed_texts(rec.lines());
    const std::vector<std::string> expected{"FIRST RUN LINE", "SECOND RUN LINE", "PLOT NO:", "      1",
                                            "LINE TENSIONS", "TALVEX -  QUARVELD"};
    std::size_t k = 0;
    for (const std::string& t : texts)
        if (k < expected.size() && rtrim(t) == expected[k]) ++k;
    EXPECT_EQ(k, expected.size()) << ::testing::PrintToString(texts);

    // The default code made tvq021.eps, the plot number is 1, the next code
    // follows the series.
    EXPECT_TRUE(dir.exists("tvq021.eps"));
    EXPECT_EQ(run_heading().report_lines, 1);
    EXPECT_EQ(next_code(), -2290);
    EXPECT_EQ(file("REPORT.DAT"),
              "\n\n       !---------------!\n       ! PLOT NO :   1 !\n       !---------------!\n\n\n");
}

TEST_F(PlotFrame, ScreenPlotShowsZeroAndWritesNoMarker) {
    // INTERFACE LINE: the screen is a workstation like any other.
    begin_frame("\n\nNEXT\n", 0, 1.0f, 0.75f, kvgl::SCREEN_DEVICE_INDEX);
    int status = 1;
    plot_in_frame(units(), PlotKind::Screen, pad("SCREEN", 48) + "*.", square, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(rec.lines().front(), "OPEN");
    EXPECT_EQ(rec.lines().back(), "CLOSE");
    const auto texts = listed_texts(rec.lines());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "      0"), texts.end());
    EXPECT_EQ(file("REPORT.DAT"), "");
    EXPECT_EQ(next_code(), -2190);
    EXPECT_EQ(run_heading().report_lines, 0);
    // The pause took the second line: the next answer is the third.
    std::string line(20, ' ');
    int st = 0;
    KOLPRL(dlg_detail::con_in(), line, st);
    EXPECT_EQ(rtrim(line), "NEXT");
}

TEST_F(PlotFrame, ScreenOutsideLineModeIsTheDialoguesGraphicsWindow) {
    begin_frame("");
    kvgl::testing::FakeScreen screen;
    screen.set_area(1000.0f, 700.0f);
    kvgl::INIT_GRAPHICS_DIALOGUE("TALVEX", "TALVEX", -10.0f, 8, 20, 0);
    screen.install(kvgl::SCREEN_DEVICE_INDEX);
    set_arg("INTERFACE", std::string("PICK"));

    OPEN_PLOT_DEVICE(72);
    ASSERT_TRUE(kvgl::screen_dialogue_open());
    EXPECT_GT(kvgl::graphics_input_state().graphics_aspect, 0.0f) << "graphics on";
    const auto opened = screen.lines();
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "OPEN"), 1) << "the dialogue's own open, no second";
    // Device window 8 selected, then cleared, as the last requests.
    const auto requests = kvgl::testing::lines_starting(opened, "INSTR 2/");
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[requests.size() - 2].substr(0, 12), "INSTR 2/3 n8");
    EXPECT_EQ(requests.back().substr(0, 12), "INSTR 2/2 n8");

    screen.clear();
    ENDPLO(units(), 72, 0, -1);
    EXPECT_LT(kvgl::graphics_input_state().graphics_aspect, 0.0f) << "graphics off";
    const auto ended = screen.lines();
    EXPECT_EQ(std::count(ended.begin(), ended.end(), "CLOSE"), 0) << "the screen stays open";
    EXPECT_TRUE(kvgl::screen_dialogue_open());
    EXPECT_TRUE(rec.lines().empty());
}

TEST_F(PlotFrame, FileCodeAtAScreenPlotMakesTheFileWaitsAndKeepsTheNumberedCode) {
    begin_frame("190\n\nNEXT\n");
    int status = 1;
    plot_in_frame(units(), PlotKind::Screen, pad("SCREEN", 48) + "*.", square, status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(dir.exists("tvq000.eps"));
    EXPECT_EQ(rec.lines().back(), "CLOSE");
    EXPECT_EQ(next_code(), -2190);
    EXPECT_EQ(file("REPORT.DAT"), "");
    std::string line(20, ' ');
    int st = 0;
    KOLPRL(dlg_detail::con_in(), line, st);
    EXPECT_EQ(rtrim(line), "NEXT");
}

TEST_F(PlotFrame, DeviceWithoutFileAsNumberedPlotBecomesTheNextCode) {
    // Type 6 with the recording driver standing in for it.
    begin_frame("6\n", 0, 1.0f, 1.0f, kvgl::device_index_of_type(6));
    int status = 1;
    plot_in_frame(units(), PlotKind::Numbered, pad("T", 48) + "*.", square, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(next_code(), 6);
    EXPECT_EQ(plot_file_series().count, 0);
    EXPECT_EQ(rec.lines().back(), "CLOSE");
}

TEST_F(PlotFrame, UnwritableDirectoryLeavesThePlot) {
    begin_frame("FIRST\n\n");
    // The first answer opens the script where it lies.
    std::string line(20, ' ');
    int st = 0;
    KOLPRL(dlg_detail::con_in(), line, st);
    // Root writes into any directory of its own; /proc takes no new file.
    e2e::ScratchDir locked;
    std::filesystem::path where = locked.path();
    if (geteuid() == 0) {
        where = "/proc";
    } else {
        ::chmod(locked.path().c_str(), 0555);
    }
    std::filesystem::current_path(where);
    int status = 0;
    plot_in_frame(units(), PlotKind::Numbered, pad("T", 48) + "*.", square, status);
    std::filesystem::current_path(dir.path());
    ::chmod(locked.path().c_str(), 0755);
    EXPECT_LT(status, 0);
    EXPECT_TRUE(rec.lines().empty()) << "no workstation";
    EXPECT_EQ(plot_file_series().count, 0);
    EXPECT_EQ(next_code(), -2190);
    EXPECT_EQ(run_heading().report_lines, 1) << "the plot number stays used";
    EXPECT_TRUE(lis_has(" ** WARNING ** Plot file tvq021.eps cannot be created")) << lis();
}

// A batch run whose input ends at the device question leaves the plot and
// goes on to its next command.
dlgtest::ScenarioRegistration batch_end{"plot_frame_batch_end", [](const std::vector<std::string>&) {
                                            install_graphics_drivers();
                                            dlgtest::start_run_dialogue();
                                            dlg_switches()[SW_IBATCH] = 1;
                                            int status = 0;
                                            plot_in_frame(io_units().unit_vector(), PlotKind::Numbered, pad("T", 48) + "*.", square, status);
                                            fio::write_line(6, status < 0 ? " PLOT LEFT" : " PLOT MADE");
                                            fio::write_line(6, " NEXT COMMAND");
                                        }};

TEST(PlotFrameRun, BatchEndOfInputAtTheDeviceQuestionGoesOn) {
    e2e::ScratchDir dir;
    dir.write("TALVEX.INP", "");
    const auto r = dlgtest::run_child(dir, "plot_frame_batch_end", "-L", "", 30);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string lis = dir.read("TALVEX.LIS");
    EXPECT_NE(lis.find(" PLOT LEFT\n NEXT COMMAND"), std::string::npos) << lis;
    EXPECT_FALSE(dir.exists("tvq021.eps"));
}

}  // namespace

}  // namespace plot_frame_tests
