// ctest-labels: statics-single-line
// A whole line-mode run of the program: the published OC3-Hywind line is
// read from a mooring-system file, SINGLE LINE COMPUTATION computes its
// line data at the published fairlead-anchor distance, and the block goes
// to the report file.  The SYSTEM READ menu command is installed here as a
// direct read of the file, so the run goes through the real main program,
// menus, dialogue and line statics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_run_fixture.hpp"
#include "model/system_reader.hpp"
#include "support/scratch.hpp"

namespace single_line_oc3_tests {

namespace {

using app_test::AppRun;
using app_test::kStart;

const std::string kOc3File =
    " VESSEL POSITION\n"
    " 'Text describing positioning system\n"
    " OC3-Hywind spar, one line\n"
    " '  x1ves        x2ves        x3ves        head\n"
    "   0.0000       0.0000       0.0000       0.0000\n"
    " LINE DATA\n"
    " '  iline lichar inilin iwirun intact\n"
    "      1      1      2      1      1\n"
    " '  tpx1         tpx2\n"
    "   5.2000       0.0000\n"
    " ' alfa         xhor         xwinch\n"
    "   0.0000       848.67       0.0000\n"
    " LINE CHARACTERISTIC DATA\n"
    " ' lichar\n"
    "      1\n"
    " 'linpty  npocha   nvl\n"
    "      2     40      1\n"
    " ' nseg    ibotco icurli\n"
    "      1      1      0\n"
    " 'anbot        tpx3          x3ganc       tmax         fric\n"
    "   0.0000       70.000       320.00       2000.0       0.0000\n"
    " ' iseg    ieltyp  nel   ibuoy  sleng     nea   brkstr   istrain\n"
    "      1      0     20      0   902.20      1     8000.0     2\n"
    " 'iseg  dia     emod      emfact   uwiw       watfac   cdn      cdl\n"
    "   1  0.0900  0.6039918E+08  1.0000  0.698094   0.916084  1.2000  0.2000\n"
    " 'End of data\n"
    " END\n";

// The value after the label of the first line starting with it.
float value_after(const std::vector<std::string>& lines, const std::string& label, bool& found) {
    for (const auto& l : lines)
        if (l.rfind(label, 0) == 0) {
            found = true;
            return std::stof(l.substr(label.size()));
        }
    found = false;
    return 0.0f;
}

class SingleLineOc3Run : public AppRun {};

TEST_F(SingleLineOc3Run, Oc3LineDataAtThePublishedDistanceGoesToTheReport) {
    dir.write("OC3.TVQ", kOc3File);
    int read_status = 99;
    talvex::system_menu_commands().REASYS = [&](std::span<int, talvex::UNIT_VECTOR_LENGTH> units,
                                                std::span<float> position, int& status) {
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Old;
        fio::open(100, "OC3.TVQ", o);
        float heading = 0.0f;
        std::string text;
        talvex::READ_SYSTEM_FILE(100, units[talvex::UV_OUTPUT - 1], position[0], position[1], position[2],
                                 heading, text, status);
        position[5] = heading;
        fio::close(100);
        read_status = status;
    };
    // READ SYSTEM; SINGLE LINE COMPUTATION; COMPUTATION OF LINE DATA (one
    // line: no line question); Distance to anchor 848.67; results to file;
    // no profile, no plots; back; Terminate.
    const int code = run(kStart + "1\n6\n2\n2\n848.67\nY\nN\nN\nN\n0\n99\n");
    EXPECT_EQ(read_status, 0);
    EXPECT_EQ(code, 0);

    const std::string I9(9, ' ');
    const auto lis_lines = lis();
    const std::vector<std::string> report = e2e::split_lines(dir.read("REPORT.DAT"), true);
    struct Expect {
        std::string label;
        float value, tol;
    };
    const std::vector<Expect> want{
        {"Line tension ................................. :", 911.09f, 0.30f},
        {"Horizontal component of tension  ............. :", 736.94f, 0.30f},
        {"Tension at anchor ............................ :", 736.94f, 0.30f},
        {"Horizontal distance to anchor ................ :", 848.67f, 0.02f},
        {"Length on seabed ............................. :", 135.04f, 0.25f},
        {"Suspended length ............................. :", 769.01f, 0.25f},
    };
    for (const std::vector<std::string>* lines : std::vector<const std::vector<std::string>*>{&report, &lis_lines}) {
        const bool in_report = lines == &report;
        SCOPED_TRACE(in_report ? "REPORT.DAT" : "TALVEX.LIS");
        const auto head = std::find(lines->begin(), lines->end(), I9 + "* COMPUTATION OF LINE DATA (CAT - analysis) *");
        ASSERT_NE(head, lines->end());
        for (const Expect& e : want) {
            bool found = false;
            const float v = value_after(*lines, I9 + e.label, found);
            EXPECT_TRUE(found) << e.label;
            EXPECT_NEAR(v, e.value, e.tol) << e.label;
        }
    }
    // On the screen the block follows the answered distance prompt.
    const auto answered = std::find_if(lis_lines.begin(), lis_lines.end(), [](const std::string& l) {
        return l.find("Distance to anchor (m)") != std::string::npos && l.find("848.67") != std::string::npos;
    });
    const auto block = std::find(lis_lines.begin(), lis_lines.end(), I9 + "* COMPUTATION OF LINE DATA (CAT - analysis) *");
    ASSERT_NE(answered, lis_lines.end());
    EXPECT_LT(answered, block);
}

}  // namespace

}  // namespace single_line_oc3_tests
