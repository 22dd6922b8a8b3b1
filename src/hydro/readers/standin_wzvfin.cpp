#include "hydro/readers/standin_wzvfin.hpp"

#include "platform/fio/fio.hpp"

namespace talvex {

void WZVFIN(int out, const std::array<int, 4>&, const std::string&, const std::string&, const std::string&,
            int& status) {
    fio::write_line(out, " *** WZVFIN is not available yet ***");
    status = -1;
}

}  // namespace talvex
