// ctest-labels: speed_round3
// The strict real reader gives the value the C library's strtod and strtof
// give for the same text (both correctly rounded), bit for bit, on random
// numbers of every length and exponent, on the edges of the ranges (an
// underflow reads as its rounded value, an overflow is refused) and with the
// Fortran exponent letter D.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "platform/fio/format.hpp"

namespace real_values_tests {

namespace {

// The text as the C library reads it: D exponents as E.
std::string c_text(std::string t) {
    for (auto& ch : t)
        if (ch == 'D' || ch == 'd') ch = 'E';
    return t;
}

template <class Real>
void expect_as_libc(const std::string& text) {
    Real v = -77;
    const bool ok = fio::parse_real(text, v);
    const std::string c = c_text(text);
    const Real truth = sizeof(Real) == 4 ? static_cast<Real>(std::strtof(c.c_str(), nullptr))
                                         : static_cast<Real>(std::strtod(c.c_str(), nullptr));
    if (std::isinf(truth)) {
        EXPECT_FALSE(ok) << text;
        return;
    }
    ASSERT_TRUE(ok) << text;
    EXPECT_EQ(std::memcmp(&v, &truth, sizeof v), 0) << text << " read " << v << " for " << truth;
}

TEST(RealValues, EqualTheLibraryReadBitForBit) {
    std::mt19937_64 rng(104);
    for (int n = 0; n < 20000; ++n) {
        std::string t;
        if (rng() % 4 == 0) t += " ";
        const auto sign = rng() % 3;
        if (sign == 1) t += '-';
        if (sign == 2) t += '+';
        const int before = static_cast<int>(rng() % 12), after = static_cast<int>(rng() % 20);
        for (int k = 0; k < before; ++k) t += static_cast<char>('0' + rng() % 10);
        if (after > 0 || before == 0) {
            t += '.';
            for (int k = 0; k < std::max(after, before == 0 ? 1 : 0); ++k) t += static_cast<char>('0' + rng() % 10);
        }
        if (rng() % 2 == 0) {
            t += "EeDd"[rng() % 4];
            if (rng() % 2 == 0) t += rng() % 2 ? '-' : '+';
            t += std::to_string(rng() % 330);
        }
        expect_as_libc<double>(t);
        expect_as_libc<float>(t);
    }
    for (const char* t : {"1e-400", "-2.5e-324", "4.9e-324", "2.2250738585072014e-308", "1.7976931348623157e308",
                          "1.7976931348623159e308", "1e309", "1.4e-45", "7e-46", "1e-50", "3.4028235e38",
                          "3.4028236e38", "1e39", "0", "-0.0", "+0.E+00", "00000000000000000000001.5",
                          "0.000000000000000000000000000000000000000000001D0", "1.00000000000000011102230246251565D0"}) {
        expect_as_libc<double>(t);
        expect_as_libc<float>(t);
    }
}

// The numbers files mostly hold: up to 20 digits and exponents near zero,
// read by the one-operation path where the digits and the power of ten are
// exact, and by the full conversion just beyond.
TEST(RealValues, ShortNumbersEqualTheLibraryRead) {
    std::mt19937_64 rng(1041);
    for (int n = 0; n < 40000; ++n) {
        std::string t = rng() % 2 ? "-" : "";
        const int digits = 1 + static_cast<int>(rng() % 20);
        const int point = static_cast<int>(rng() % (digits + 1));
        for (int k = 0; k < digits; ++k) {
            if (k == point) t += '.';
            t += static_cast<char>('0' + rng() % 10);
        }
        if (rng() % 3 != 0) {
            t += "EeDd"[rng() % 4];
            const int e = static_cast<int>(rng() % 61) - 30;
            t += (e < 0 ? "-" : rng() % 2 ? "+"
                                          : "") +
                 std::to_string(std::abs(e));
        }
        expect_as_libc<double>(t);
        expect_as_libc<float>(t);
    }
    for (const char* t : {"9007199254740992", "9007199254740993", "9007199254740995e-3", "1e22", "1e23", "-1e-22",
                          "1e-23", "16777216", "16777217", "16777219E-5", "1e10", "1e11", "1.5e-10", "1.5e-11",
                          "1234567890123456789", "12345678901234567891", "0.0000000000000000000000001",
                          "  2.50000000E+01  ", "\t-1.25D+02\t", "0.", ".5", "-0", "+.0e-0", "00000000000000000000000"}) {
        expect_as_libc<double>(t);
        expect_as_libc<float>(t);
    }
    for (const char* bad : {"1.5E", "1.5E+", "--1", "+-1", "1..5", ".", "-", "1.5F3", "1 5", "1e5.", "0x10", "inf",
                            "nan", "1,5"}) {
        double d = 0;
        float f = 0;
        EXPECT_FALSE(fio::parse_real(bad, d)) << bad;
        EXPECT_FALSE(fio::parse_real(bad, f)) << bad;
    }
}

}  // namespace

}  // namespace real_values_tests
