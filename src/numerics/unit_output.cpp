/*
 * Routes the numerical routines' records to a test writer when one is set, otherwise to the unit
 * layer, and holds the dialogue's pause hook. Both hooks live in one function-local static made on
 * first use, so setters may run before any record is written.
 */
#include "numerics/unit_output.hpp"

#include <utility>

namespace talvex {

namespace {

struct UnitOutputHooks {
    UnitRecordWriter writer;
    PauseHook pause;
};

UnitOutputHooks& hooks() {
    static UnitOutputHooks h;
    return h;
}

}  // namespace

// Defined in the unit layer binding (the record I/O on numbered units).
void write_unit_record_default(int unit, std::string_view record);

void write_unit_record(int unit, std::string_view record) {
    if (hooks().writer) {
        hooks().writer(unit, record);
    } else {
        write_unit_record_default(unit, record);
    }
}

void set_unit_record_writer(UnitRecordWriter writer) { hooks().writer = std::move(writer); }

void set_pause_hook(PauseHook hook) { hooks().pause = std::move(hook); }

void call_pause_hook(int unit_in, int unit_out) {
    if (hooks().pause) hooks().pause(unit_in, unit_out);
}

}  // namespace talvex
