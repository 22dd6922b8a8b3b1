// Fixed-length texts.
//
// Many routines of the program fill a text "of the caller's length": the
// caller hands a std::string whose size is the field's length, and the
// routine blanks it and copies its value in, cut at that length.  Inputs
// are string views; their length is their length without trailing blanks
// and NUL characters where a routine says so.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace talvex {

// Blanks the field and copies value into it, cut at the field's size.
inline void fill_field(std::string& field, std::string_view value) {
    const std::size_t n = std::min(field.size(), value.size());
    field.replace(0, n, value.substr(0, n));
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(n), field.end(), ' ');
}

// value blank-padded or cut to n characters.
inline std::string padded(std::string_view value, std::size_t n) {
    std::string s(n, ' ');
    fill_field(s, value);
    return s;
}

// value without trailing blanks and NUL characters.
inline std::string_view trimmed(std::string_view value) {
    std::size_t n = value.size();
    while (n > 0 && (value[n - 1] == ' ' || value[n - 1] == '\0')) --n;
    return value.substr(0, n);
}

}  // namespace talvex
