// Moving the vessel to a typed position.
#include "loads/move_vessel.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace talvex {

namespace {

// The first value of a free-form read of text: the leading item up to a
// blank, comma or slash must be a complete real number.
bool free_form_real(std::string_view text, float& v) {
    std::size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return false;
    std::size_t e = text.find_first_of(" ,/", b);
    if (e == std::string_view::npos) e = text.size();
    if (e == b) return false;
    std::string item(text.substr(b, e - b));
    // Fortran exponent letters D and Q read as E.
    for (char& c : item)
        if (c == 'd' || c == 'D' || c == 'q' || c == 'Q') c = 'E';
    errno = 0;
    char* end = nullptr;
    const float x = std::strtof(item.c_str(), &end);
    if (end != item.c_str() + item.size() || errno == ERANGE || !std::isfinite(x)) return false;
    // strtof accepts forms a Fortran read does not (hex, inf, nan).
    if (item.find_first_of("xXiInN") != std::string::npos) return false;
    v = x;
    return true;
}

}  // namespace

bool MOVE_READ_COORDINATE(std::string_view answer, float current, float& value) {
    const std::size_t lo = answer.find('r'), up = answer.find('R');
    std::size_t at = std::string_view::npos;
    if (lo != std::string_view::npos && up != std::string_view::npos) {
        at = std::max(lo, up);
    } else if (lo != std::string_view::npos) {
        at = lo;
    } else {
        at = up;
    }
    float x = 0;
    if (at != std::string_view::npos) {
        if (!free_form_real(answer.substr(at + 1), x)) return false;
        value = current + x;
        return true;
    }
    if (!free_form_real(answer, x)) return false;
    value = x;
    return true;
}

}  // namespace talvex
