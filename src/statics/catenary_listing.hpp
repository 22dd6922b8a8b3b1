// Listing helpers of the catenary routines: records on a unit (nothing for
// a negative unit) and labelled values.
#pragma once

#include <string>
#include <string_view>

#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"

namespace talvex::catenary_listing {

inline void put(int unit, std::string_view text) {
    if (unit >= 0) fio::write_line(unit, text);
}

// Five blanks, the label and the value in exponent form.
inline std::string real_line(std::string_view label, float value, int w = 12, int d = 5) {
    return "     " + std::string(label) + fio::edit_E(value, w, d);
}

inline std::string int_line(std::string_view label, int value, int w = 8) {
    return "     " + std::string(label) + fio::edit_I(value, w);
}

}  // namespace talvex::catenary_listing
