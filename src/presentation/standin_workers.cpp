#include "presentation/standin_workers.hpp"

#include "dialogue/dlg_switches.hpp"
#include "platform/fio/fio.hpp"

namespace talvex {

namespace {

void not_available(const char* name) {
    const int out = DLG_GET_SWITCH(SW_CON_OUT) > 0 ? DLG_GET_SWITCH(SW_CON_OUT) : 6;
    fio::write_line(out, std::string(" *** ") + name + " is not available yet ***");
}

PresentationWorkers defaults() {
    PresentationWorkers w;
    w.PRSYS = [](std::span<const float, 2>, std::span<const float, 6>) { not_available("PRSYS"); };
    w.PRINT_CHAR_BUOY = [](std::span<const float, 2>, float, int, std::span<int>) {
        not_available("PRINT_CHAR_BUOY");
    };
    w.PRINT_TRANSFER_FUNCS = [](std::span<int>, int, int, float, const std::string&) {
        not_available("PRINT_TRANSFER_FUNCS");
    };
    w.HORMOO = [](std::span<float, 6>, int& status) {
        not_available("HORMOO");
        status = 0;
    };
    w.VRTMOO = [](std::span<float, 6>, int& status) {
        not_available("VRTMOO");
        status = 0;
    };
    w.SYSTEM_FILE_WRITER = [](float, float, float, float, std::span<int>, int) {
        not_available("SYSTEM_FILE_WRITER");
    };
    w.STCUDA = [](std::span<int>, int, std::span<float>, float, float, float, float, int& status) {
        not_available("STCUDA");
        status = 0;
    };
    w.DISTCA = [](std::span<int>, int, std::span<float>, float, float, float, float, int& status) {
        not_available("DISTCA");
        status = 0;
    };
    w.EXPORT_TARNO_MASS = [] { not_available("EXPORT_TARNO_MASS"); };
    w.EXPORT_TARNO_DAMPING = [] { not_available("EXPORT_TARNO_DAMPING"); };
    return w;
}

}  // namespace

PresentationWorkers& presentation_workers() {
    static PresentationWorkers table = defaults();
    return table;
}

void reset_presentation_workers() { presentation_workers() = defaults(); }

}  // namespace talvex
