// Stand-in for the record I/O layer until it is available: unit 6 goes to
// standard output, every other unit to standard error; list-directed values
// are formatted in gfortran's default widths for the common cases.
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

#include "numerics/unit_output.hpp"

namespace talvex {

void write_unit_record_default(int unit, std::string_view record) {
    std::ostream& os = unit == 6 ? std::cout : std::cerr;
    os << record << '\n';
}

namespace {

// Fixed form with the given significant digits, or the exponent form for
// very small or large magnitudes, right-aligned in width.
std::string list_real(double v, int digits, int width) {
    char buf[80];
    double a = std::fabs(v);
    if (v != 0.0 && (a < 0.1 || a >= std::pow(10.0, digits))) {
        std::snprintf(buf, sizeof buf, "%*.*E", width, digits - 1, v);
        return buf;
    }
    int before = (a < 1.0) ? 1 : static_cast<int>(std::floor(std::log10(a))) + 1;
    int dec = digits - before < 0 ? 0 : digits - before;
    std::snprintf(buf, sizeof buf, "%*.*f", width - 4, dec, v);
    return std::string(buf) + "    ";
}

}  // namespace

std::string list_record(std::initializer_list<ListValue> values) {
    return list_record(std::span<const ListValue>(values.begin(), values.size()));
}

std::string list_record(std::span<const ListValue> values) {
    std::string out = " ";
    for (const ListValue& v : values) {
        if (const auto* s = std::get_if<std::string_view>(&v)) {
            out += *s;
            continue;
        }
        char buf[64];
        if (const auto* i = std::get_if<int>(&v)) {
            std::snprintf(buf, sizeof buf, "%12d", *i);
            out += buf;
        } else if (const auto* f = std::get_if<float>(&v)) {
            out += list_real(*f, 9, 16);
        } else if (const auto* d = std::get_if<double>(&v)) {
            out += list_real(*d, 17, 25);
        }
    }
    return out;
}

}  // namespace talvex
