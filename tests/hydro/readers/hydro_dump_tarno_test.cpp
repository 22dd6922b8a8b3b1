// ctest-labels: tarno_rao
// The dump tool on a half-circle vessel file: the completed table as text.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hydro/readers/tarno_fixture.hpp"
#include "support/oracle.hpp"

namespace talvex::hydro_dump_tarno_tests {
namespace {

using namespace tarno_test;

// The dump's --store output is parsed line by line, keyed on its first word. "dir" lines other
// than "dir count" give the directions in order. Each "wfm" line gives i (1-based frequency), k
// (1-based direction, where 0 takes heading 0), l and a complex value, which is checked against
// the analytic transfer within 1e-5 relative. Any other key keeps the rest of its line.
TEST(HydroDump, TarnoRaoStorePrintsTheAnalyticFullCircle) {
    e2e::ScratchDir dir;
    const std::vector<double> freqs = twelve_frequencies();
    dir.write("half.dat", tarno_rao_file(freqs, {0, 45, 90, 135, 180}, 1));
    const std::string out = e2e::command_output(std::string(HYDRO_DUMP_EXE) + " tarno-rao " + (dir / "half.dat").string() + " --store");
    std::istringstream in(out);
    std::string line;
    std::map<std::string, std::string> scalars;
    std::vector<double> dirs;
    int values = 0;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        std::string key;
        w >> key;
        if (key == "dir") {
            std::string second;
            w >> second;
            if (second != "count") {
                double v;
                w >> v;
                dirs.push_back(v);
            }
        } else if (key == "wfm") {
            int i, k, l;
            double re, im;
            w >> i >> k >> l >> re >> im;
            // The index into dirs assumes every "dir" line comes before the first "wfm" line.
            const std::complex<double> t = transfer(l, freqs[static_cast<std::size_t>(i - 1)], k > 0 ? dirs[static_cast<std::size_t>(k - 1)] : 0);
            EXPECT_LE(std::abs(std::complex<double>(re, im) - t), 1e-5 * (1 + std::abs(t))) << line;
            ++values;
        } else {
            std::string rest;
            std::getline(w, rest);
            scalars[key] = rest;
        }
    }
    // Each value keeps the space that follows its key, hence " 0".
    EXPECT_EQ(scalars["status"], " 0");
    EXPECT_EQ(scalars["isympr"], " 0");
    EXPECT_EQ(scalars.count("message"), 0u) << out;
    // The five headings 0 to 180 by 45 are completed to 0 to 360, which is nine directions. The
    // last one is printed in radians as 6.2831855.
    ASSERT_EQ(dirs.size(), 9u) << out;
    EXPECT_EQ(dirs.front(), 0.0);
    EXPECT_NE(out.find("dir 9 6.2831855\n"), std::string::npos);
    // 12 frequencies × 9 directions × 6 modes gives 648 values.
    EXPECT_EQ(values, 12 * 9 * 6);
}

}  // namespace
}  // namespace talvex::hydro_dump_tarno_tests
