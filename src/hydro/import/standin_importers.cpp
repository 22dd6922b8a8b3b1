/*
 * Each importer writes a not-available notice on its output unit and fails.
 */
#include "hydro/import/standin_importers.hpp"

#include "platform/fio/fio.hpp"

namespace talvex {
namespace {

void not_available(int unit, const char* name) {
    fio::write_line(unit, std::string(" *** ") + name + " is not available yet ***");
}

}  // namespace

void READ_MASS_DATA(int, int, int out, int& status) {
    not_available(out, "READ_MASS_DATA");
    // status -1 tells the caller that nothing was read; the unit and file arguments are not used.
    status = -1;
}
void RWFMTRA(const std::string&, int, float&, int, int out, int& status) {
    not_available(out, "RWFMTRA");
    status = -1;
}
void RWACOF(const std::string&, int, int&, std::span<float>, int, int out, int& status) {
    not_available(out, "RWACOF");
    status = -1;
}

}  // namespace talvex
