#include "services/io_units.hpp"

namespace talvex {
namespace {

constexpr std::array<int, IO_UNITS_WORDS> kInitialUnits = {
    6,                    // error reports
    5, 6, 10, 20, -2190,  // input, output, file/plot file, report, next plot code
    14, 15, 16, 17,       // further file units
    72,                   // screen plot code
    6,                    // error and message unit
};

IoUnitsBlock make_initial() {
    IoUnitsBlock block;
    block.word = kInitialUnits;
    return block;
}

}  // namespace

IoUnitsBlock& io_units() {
    static IoUnitsBlock block = make_initial();
    return block;
}

void reset_io_units() { io_units() = make_initial(); }

}  // namespace talvex
