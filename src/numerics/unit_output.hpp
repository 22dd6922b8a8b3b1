// Records written by the numerical and kinematics routines.
//
// Their few messages and traces (wave-number failure, integration errors,
// interpolation trace, "line does not exist") go through this one place to
// the record I/O layer, so that tests can capture them and the routines do
// not each talk to the unit layer.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace talvex {

// A value of a list-directed record (float and double kept apart because
// their default widths differ).
using ListValue = std::variant<int, float, double, std::string_view>;

// One list-directed record: one blank, then every value in its default
// free-format form.
std::string list_record(std::initializer_list<ListValue> values);
std::string list_record(std::span<const ListValue> values);

// Writes one record on a unit.
void write_unit_record(int unit, std::string_view record);

// Tests: every record goes to writer instead of the unit (an empty writer
// restores the unit output).
using UnitRecordWriter = std::function<void(int unit, std::string_view record)>;
void set_unit_record_writer(UnitRecordWriter writer);

// The dialogue's pause for the return key (GRTC), called by POL1..POL3
// after an error message.  Does nothing until the dialogue installs it.
using PauseHook = std::function<void(int unit_in, int unit_out)>;
void set_pause_hook(PauseHook hook);
void call_pause_hook(int unit_in, int unit_out);

}  // namespace talvex
