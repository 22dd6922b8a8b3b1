// Output of the cable solver's messages and test prints on a numbered unit.
#include <string>

#include "platform/fio/fio.hpp"
#include "statics/cable_element.hpp"

namespace talvex {

void cable_message(int unit, const std::string& line) {
    if (unit < 1) return;
    fio::write_line(unit, line);
}

}  // namespace talvex
