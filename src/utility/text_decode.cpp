// Number decoding of the text utilities, on the record I/O layer's strict
// decimal reader.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "utility/text_utils.hpp"

namespace talvex {

double DECODE_REAL(std::string_view text, int& status) {
    const int last = LAST_SIGNIFICANT(text);
    status = 0;
    if (last == 0) return 0.0;
    bool digit = false;
    // The text counts as numeric only if some character up to the last significant one is a digit,
    // so "-." gives -3 without calling the parser.
    for (int i = last; i >= 1; --i) {
        if (std::isdigit(static_cast<unsigned char>(text[static_cast<std::size_t>(i - 1)]))) {
            digit = true;
            break;
        }
    }
    if (!digit) {
        status = -3;
        return 0.0;
    }
    double value = 0.0;
    std::string field(text.substr(0, static_cast<std::size_t>(last)));
    // LAST_SIGNIFICANT already skips trailing NULs; NULs inside the field become blanks before
    // fio::parse_real reads it.
    std::replace(field.begin(), field.end(), '\0', ' ');
    if (!fio::parse_real(field, value)) {
        status = fio::IOS_INPUT_CONVERSION;
        return 0.0;
    }
    return value;
}

int DECODE_INTEGER(std::string_view text, int& status) {
    double v = DECODE_REAL(text, status);
    if (status != 0) return 0;
    // 2.5 gives 2 with status -2 and -3.7 gives -3 with -2; 3e9 gives 2147483647 with -1. The
    // limit is symmetric, so -2147483648 also gives -2147483647 and -1.
    if (std::fabs(v) <= 2147483647.0) {
        double t = std::trunc(v);
        if (t != v) status = -2;
        return static_cast<int>(t);
    }
    status = -1;
    return v < 0 ? -2147483647 : 2147483647;
}

}  // namespace talvex
