// ctest-labels: plots_for_client
// Plot files a client can open: named by what they hold, never written
// through a link or over an earlier plot without a copy, passed on to the
// next number when a name is taken, and laid out the same way in every
// format.
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/kvgl_workstations.hpp"
#include "presentation/plot_frame.hpp"
#include "presentation/projection_plots.hpp"
#include "presentation/plot_frame_support.hpp"
#include "services/io_units.hpp"
#include "shell/options.hpp"
#include "utility/text_utils.hpp"

namespace plot_files_tests {

namespace {

using namespace talvex;

class PlotFiles : public plot_frame_test::CleanLineMode {
protected:
    std::span<int> units() { return io_units().unit_vector(); }
    // Closes the descriptor a UNIPLO handed to the next open.
    static void close_handed_file() {
        const int fd = kvgl::device_interface().device_options.integers[0];
        if (fd > 2) ::close(fd);
    }
};

TEST_F(PlotFiles, BlockedNamesPassToTheNextNumberAndAnOldPlotIsKept) {
    begin("");
    // tvq021.eps a folder, tvq022.eps a link to the mooring file, tvq023.eps
    // an earlier run's plot, tvq024.eps a link to a file not yet there.
    std::filesystem::create_directory(dir / "tvq021.eps");
    dir.write("mooring.tvq", "MOORING SYSTEM");
    std::filesystem::create_symlink("mooring.tvq", dir / "tvq022.eps");
    dir.write("tvq023.eps", "EARLIER PLOT");
    std::filesystem::create_symlink("elsewhere.eps", dir / "tvq024.eps");

    int code = -2190, file_number = 0, status = -1;
    UNIPLO(units(), code, file_number, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(code, -90);
    EXPECT_EQ(file_number, 24) << "tvq023.eps made";
    EXPECT_EQ(plot_file_series().first, 21);
    EXPECT_EQ(plot_file_series().count, 3);
    close_handed_file();
    EXPECT_TRUE(lis_has(" ** WARNING ** Plot file tvq021.eps cannot be created"));
    EXPECT_TRUE(lis_has(" ** WARNING ** Plot file tvq022.eps cannot be created"));
    EXPECT_FALSE(lis_has(" ** WARNING ** Plot file tvq023.eps cannot be created"));
    EXPECT_EQ(dir.read("mooring.tvq"), "MOORING SYSTEM");
    EXPECT_EQ(dir.read("tvq023.eps.bak"), "EARLIER PLOT");
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "tvq023.eps"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "tvq021.eps"));

    // The next plot of the series passes the dangling link too.
    code = -2490;
    UNIPLO(units(), code, file_number, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(file_number, 26);
    close_handed_file();
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere.eps")) << "the link was not followed";
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "tvq025.eps"));
    EXPECT_TRUE(lis_has(" ** WARNING ** Plot file tvq024.eps cannot be created"));

    // The graphics library itself does not follow a final link either.
    std::filesystem::create_symlink("mooring.tvq", dir / "linked.eps");
    EXPECT_LT(kvgl::OPEN_DEVICE_FILE(90, "linked.eps"), 0);
    EXPECT_EQ(dir.read("mooring.tvq"), "MOORING SYSTEM");
}

struct FormatCase {
    int type;
    const char* format;     // PLOT-FORMAT, "" none
    const char* extension;  // "" no file of its own
    int option3;
};

TEST_F(PlotFiles, FileNamedByWhatItHoldsAndTheFormatOptionChoosesTheEncoding) {
    const FormatCase cases[] = {
        {90, "", ".eps", 1},
        {95, "", ".svg", 1},
        {35, "", ".cgm", 3},
        {35, "cgm-character", ".cgm", 2},
        {93, "", ".hgl", 1},
        {93, "HPGL-2-PCL", ".pcl", 0},
        {35, "HPGL-2-PCL", ".cgm", 3},
        {4, "", ".hgl", 1},
        {18, "", ".hgl", 1},
        {13, "", ".pen", 1},
        {8, "", ".vkvg", 1},
        {6, "", "", 0},
        {72, "", "", 0},
    };
    begin("");
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.format);
        if (*c.format != 0)
            set_arg("PLOT-FORMAT", std::string(c.format));
        else
            set_arg("PLOT-FORMAT", std::string("POSTSCRIPT"));
        EXPECT_EQ(plot_file_extension(c.type), c.extension);
        EXPECT_EQ(plot_file_extension(-c.type), c.extension);
        if (*c.extension == 0) continue;
        EXPECT_EQ(rtrim(plot_file_name(7, c.type)), std::string("tvq007") + c.extension);
        for (int device : {c.type, -c.type}) {
            const auto options = plot_file_options(device, 12);
            EXPECT_EQ(options[0], 12);
            EXPECT_EQ(options[2], c.option3);
        }
    }
    set_arg("PLOT-FORMAT", std::string("POSTSCRIPT"));

    // The page: a turned (negative) device an A4 portrait page, an upright
    // one the A4 landscape sheet, each in its driver's own options.
    using Options = std::array<int, PLOT_FILE_OPTIONS>;
    const std::pair<int, Options> pages[] = {
        {-90, {12, 0, 1, 1, 0, 0, 0, 0}},
        {90, {12, 0, 1, 1, 0, 297, 210, 0}},
        {-95, {12, 0, 1, 4, 0, 210, 297, 0}},
        {95, {12, 0, 1, 4, 0, 297, 210, 0}},
        {-35, {12, 0, 3, 4, 0, 100, 141, 1}},
        {35, {12, 0, 3, 4, 0, 141, 100, 1}},
        {-93, {12, 0, 1, 4, 0, 210, 297, 0}},
        {93, {12, 0, 1, 4, 0, 297, 210, 0}},
        {-4, {12, 0, 1, 4, 0, 0, 0, 1}},
        {80, {12, 0, 1, 4, 0, 0, 0, 2}},
        {-13, {12, 0, 1, 4, 0, 0, 0, 0}},
        {-8, {12, 0, 1, 4, 0, 0, 0, 0}},
    };
    for (const auto& [device, expected] : pages) EXPECT_EQ(plot_file_options(device, 12), expected) << device;
    // The PCL job turns the printer's page instead.
    set_arg("PLOT-FORMAT", std::string("HPGL-2-PCL"));
    EXPECT_EQ(plot_file_options(-93, 12), (Options{12, 0, 0, 4, 0, 0, 0, 1}));
    EXPECT_EQ(plot_file_options(93, 12), (Options{12, 0, 0, 4, 0, 0, 0, 0}));
    set_arg("PLOT-FORMAT", std::string("POSTSCRIPT"));
}

// The vertical projection's caption says how far its scales differ: both
// axes span the square box, so the exaggeration is the ratio of the ranges.
TEST(VerticalScaleNote, ExaggerationStatedBeyondTenPercent) {
    struct Case {
        float xmin, xmax, ymin, ymax;
        const char* note;
    };
    const Case cases[] = {
        // The semi-submersible's default: x +-1888 m, z -300..0 m: 3776 / 300.
        {-1888, 1888, -300, 0, "    Vertical scale exaggerated    12.6 times.*."},
        {0, 100, 0, 95, ""},
        {0, 100, 0, 110, ""},
        {0, 100, 0, 89, "    Vertical scale exaggerated     1.1 times.*."},
        {0, 50, -100, 0, "    Horizontal scale exaggerated     2.0 times.*."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vertical_scale_note(c.xmin, c.xmax, c.ymin, c.ymax), c.note) << c.xmin << " " << c.ymax;
}

}  // namespace

}  // namespace plot_files_tests
