// ctest-labels: wamit_distinct
// The WAMIT numeric readers take two values of the first column for one
// period only where they are equal at the digits the file gives, whatever
// single precision makes of them; values that single precision cannot tell
// apart are refused rather than given one frequency twice.
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "hydro/readers/wamit_fixture.hpp"
#include "utility/math_constants.hpp"

namespace talvex::wamit_distinct_readers_tests {
namespace {

using namespace wamit_test;

// A motion block of one period (as the file writes it), heading 0 and modes
// 1 to 6, its real parts `re`.
std::string block(const std::vector<std::string>& periods, double re) {
    std::string s;
    for (int m = 1; m <= 6; ++m)
        s += " " + periods[static_cast<std::size_t>(m - 1) % periods.size()] + " 0.0 " + std::to_string(m) +
             " 1.0 0.0 " + std::to_string(re) + " 0.0\n";
    return s;
}

TEST_F(WamitTest, FirstColumnValuesAreOnePeriodOnlyWhereTheirDigitsAreEqual) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<double> periods;  // as read here, decreasing (frequencies increasing)
        std::vector<double> re;       // the real parts of each frequency
        std::string refusal;          // the second line of a refusal ("@": the file)
    };
    const std::vector<Case> cases = {
        {"4.5 s in six forms", block({"4.5", "4.50", "0.450000E+01", "45E-1", "4.5D0", "+4.5"}, 1.0), {4.5}, {1.0}, ""},
        {"4.5 and 4.500001 s, 2e-7 apart", block({"4.5"}, 1.0) + block({"4.500001"}, 2.0), {4.500001, 4.5}, {2.0, 1.0}, ""},
        {"1000.00012 and 1000.00018 s: one frequency in single precision",
         block({"1000.00012"}, 1.0) + block({"1000.00018"}, 2.0),
         {},
         {},
         "File @ holds period 1000.00012 s and period 1000.00018 s, which single precision cannot tell apart"},
        {"1000.00000001 and 1000.00000002 s: one value in single precision",
         block({"1000.00000002"}, 1.0) + block({"1000.00000001"}, 2.0),
         {},
         {},
         "File @ holds period 1000.00000001 s and period 1000.00000002 s, which single precision cannot tell apart"},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_all();
        messages_open_ = false;
        const std::string name = "close" + std::to_string(++serial) + ".4";
        open_text(NUMERIC_UNIT, name, c.text);
        const RaoTables r = read_rao(NUMERIC_UNIT, MSG_UNIT, 1.0f);
        if (!c.refusal.empty()) {
            EXPECT_EQ(r.status, -1);
            std::string refusal = c.refusal;
            refusal.replace(refusal.find('@'), 1, (dir_ / name).string());
            EXPECT_EQ(messages(), (std::vector<std::string>{"     WAMIT file NOT read sucsessfully", "     " + refusal}));
            continue;
        }
        ASSERT_EQ(r.status, 0) << message_text();
        ASSERT_EQ(r.periods, static_cast<int>(c.periods.size()));
        EXPECT_EQ(r.headings, 1);
        for (std::size_t f = 0; f < c.periods.size(); ++f) {
            const double want = 2.0 * PI_D / c.periods[f];
            EXPECT_NEAR(r.fre[f], want, 1e-7 * want) << f;
            if (f > 0) {
                EXPECT_LT(r.fre[f - 1], r.fre[f]);
            }
            for (int m = 1; m <= 6; ++m)
                EXPECT_EQ(r.at(m, static_cast<int>(f) + 1, 1), std::complex<float>(static_cast<float>(c.re[f]), 0.0f))
                    << "frequency " << f + 1 << ", mode " << m;
        }
        EXPECT_TRUE(messages().empty()) << message_text();
    }
}

}  // namespace
}  // namespace talvex::wamit_distinct_readers_tests
