// Small output helpers of the model's readers: one record on a unit and the
// fixed-width number fields of their messages.
#pragma once

#include <string>
#include <string_view>

namespace talvex {

// Writes one record on unit.
void put_line(int unit, std::string_view text);
// An integer right-justified in w columns; asterisks when it does not fit.
std::string fmt_I(long long value, int w);
// A real in a short general form with up to 7 significant digits.
std::string fmt_R(double value);
std::string rtrim_text(std::string_view text);

}  // namespace talvex
