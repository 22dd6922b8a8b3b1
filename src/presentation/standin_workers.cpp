/*
 * Menu workers that only report on the output unit that they are not available, then return status
 * 0.
 */
#include "presentation/standin_workers.hpp"

#include "dialogue/dlg_switches.hpp"
#include "platform/fio/fio.hpp"

namespace talvex {
namespace {

void not_available(const char* name) {
    // The unit comes from SW_CON_OUT, or 6 when that switch is not positive.
    const int out = DLG_GET_SWITCH(SW_CON_OUT) > 0 ? DLG_GET_SWITCH(SW_CON_OUT) : 6;
    fio::write_line(out, std::string(" *** ") + name + " is not available yet ***");
}

}  // namespace

void HORMOO(std::span<float, 6>, int& status) {
    not_available("HORMOO");
    status = 0;
}
void VRTMOO(std::span<float, 6>, int& status) {
    not_available("VRTMOO");
    status = 0;
}

}  // namespace talvex
