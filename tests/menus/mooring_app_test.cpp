// ctest-labels: mooring_force
// The whole program in line mode: the four-line system read at SYSTEM READ,
// listings on, STATIC FORCE FROM MOORING SYSTEM with the result to file.
#include <sstream>

#include "app/app_run_fixture.hpp"
#include "dialogue/dlg_switches.hpp"
#include "loads/mooring_fixture.hpp"
#include "menus/precal_command.hpp"

namespace mooring_app_tests {

using namespace talvex;
using app_test::AppRun;
using app_test::kStart;

namespace {

std::vector<std::string> file_lines(const std::string& s) {
    std::vector<std::string> v;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);) v.push_back(line);
    return v;
}

TEST_F(AppRun, StaticMooringForceWithResultToFile) {
    // SYSTEM READ of the fixture file, vessel at X1 = 10 m.
    system_menu_commands().REASYS = [](std::span<int, UNIT_VECTOR_LENGTH>, std::span<float> p, int& status) {
        const int wait = dlg_switches()[SW_IWAIT];
        dlg_switches()[SW_IWAIT] = 0;  // the reader's break-load notes do not pause here
        std::string out;
        status = mooringtest::load_fixture(out);
        dlg_switches()[SW_IWAIT] = wait;
        ASSERT_EQ(status, 0) << out;
        const std::array<float, 6> pos{10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        std::copy(pos.begin(), pos.end(), p.begin());
        LINK_LINE_VIEWS();
        MOORING_PRESENT() = 1;
    };
    // READ SYSTEM; listings on, results off; MOORING SYSTEM COMPUTATION;
    // STATIC FORCE FROM MOORING SYSTEM, yes to the file; Terminate.
    EXPECT_EQ(run(kStart + "1\n@ FILE 5\n@ RESULT 0\n7\n2\nY\n99\n"), 0);

    const auto lis = this->lis();
    auto title = std::find(lis.begin(), lis.end(), "             * STATIC MOORING FORCE *");
    ASSERT_NE(title, lis.end());
    const std::size_t at = static_cast<std::size_t>(title - lis.begin());
    ASSERT_GT(lis.size(), at + 11);
    const std::string& row = lis[at + 7];
    ASSERT_EQ(row.size(), 80u) << row;
    EXPECT_EQ(row.substr(2, 12), "  -140.0    ");
    EXPECT_EQ(row.substr(28, 12), "   3001.    ");
    EXPECT_EQ(row.substr(54, 12), "   750.0    ");
    for (std::size_t k : {1u, 3u, 5u})
        EXPECT_LT(std::fabs(std::atof(row.substr(2 + 13 * k, 12).c_str())), 0.05) << row;
    EXPECT_EQ(lis[at + 10], " Horizontal force component:    140.0     kN   Direction rel. north: 180.0 deg");
    EXPECT_EQ(lis[at + 11], " Vertical component        :    3001.     kN");
    EXPECT_EQ(count(" Result to file ? (N) : Y"), 1);

    // The report file holds the block once.
    const auto rep = file_lines(dir.read("REPORT.DAT"));
    EXPECT_EQ(std::count(rep.begin(), rep.end(), "             * STATIC MOORING FORCE *"), 1);
    EXPECT_EQ(std::count(rep.begin(), rep.end(),
                         " Horizontal force component:    140.0     kN   Direction rel. north: 180.0 deg"),
              1);

    // No transfer functions: the listing has its five header records and
    // the last one.
    EXPECT_EQ(file_lines(dir.read(WFMTRAN_FILE)).size(), 6u);
}

}  // namespace

}  // namespace mooring_app_tests
