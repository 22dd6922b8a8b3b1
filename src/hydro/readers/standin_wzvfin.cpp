#include "hydro/readers/standin_wzvfin.hpp"

#include "platform/fio/fio.hpp"

namespace talvex {

namespace {

WzvfinEntry default_entry() {
    return [](int out, const std::array<int, 4>&, const std::string&, const std::string&,
              const std::string&, int& status) {
        fio::write_line(out, " *** WZVFIN is not available yet ***");
        status = -1;
    };
}

}  // namespace

WzvfinEntry& wzvfin_entry() {
    static WzvfinEntry entry = default_entry();
    return entry;
}

void reset_wzvfin_entry() { wzvfin_entry() = default_entry(); }

}  // namespace talvex
