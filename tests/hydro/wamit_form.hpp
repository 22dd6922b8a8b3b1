// The form in which WAMIT writes the first columns of its numeric files
// (the period or the circular frequency, and the headings), for the tests
// that make such files: Fortran's E14.6, six significant digits after "0.",
// as in "  0.450000E+01" (the values after them are written 1P,E14.6, as
// C's %14.6E writes them).
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace talvex::hydro_test {

// v in 14 places as gfortran writes it with E14.6: rounded to six digits
// (a tie to even), "0." and the digits, then the exponent as E+dd, or
// without the E where it has three digits ("  0.100000+101"); a negative
// value, and -0, with its sign.
inline std::string wamit_e14_6(double v) {
    char m[32];
    std::snprintf(m, sizeof m, "%.5E", std::fabs(v));  // d.dddddE+xx
    const int exponent = v == 0.0 ? 0 : std::atoi(m + 8) + 1;
    char e[8];
    std::snprintf(e, sizeof e, std::abs(exponent) <= 99 ? "E%c%02d" : "%c%03d", exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    const std::string s = std::string(std::signbit(v) ? "-" : "") + "0." + m[0] + std::string(m + 2, 5) + e;
    return std::string(14 - s.size(), ' ') + s;
}

}  // namespace talvex::hydro_test
