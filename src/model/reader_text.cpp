/*
 * Writes records through fio and builds the fixed-width fields of the readers' messages: fmt_I
 * right-justifies an integer, fmt_R gives a %.7G form after one blank, and rtrim_text drops
 * trailing blanks and NULs.
 */
#include "model/reader_text.hpp"

#include <cstdio>

#include "platform/fio/fio.hpp"

namespace talvex {

void put_line(int unit, std::string_view text) { fio::write_line(unit, text); }

std::string fmt_I(long long value, int w) {
    std::string s = std::to_string(value);
    // For example, fmt_I(123, 2) gives "**" and fmt_I(5, 3) gives "  5".
    if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
    return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

std::string fmt_R(double value) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.7G", value);
    return std::string(" ") + buf;
}

std::string rtrim_text(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
    return std::string(text.substr(0, n));
}

}  // namespace talvex
