// The dialogue's switch block: how the user works with the program, where
// answers come from and go to, and how strictly input is checked.
//
// Nineteen signed 32-bit switches, addressed 1 to 19.  One block for the
// whole run, owned here; the rest of the system reads it through
// DLG_GET_SWITCH / DLG_GET_SWITCHES / GETFR and changes a few switches with
// DLG_SET_SWITCH.
#pragma once

#include <array>
#include <cstdint>

namespace talvex {

// The result-unit pair handed to every question routine (report unit, kept
// companion).
using ResultUnits = std::array<int, 2>;

// Switch indexes.
inline constexpr int SW_IWAIT = 1;         // 1: pauses wait for the user
inline constexpr int SW_IDISP = 2;         // 1: replayed answers are shown
inline constexpr int SW_IFILE = 3;         // detail written to files, 0-5
inline constexpr int SW_IRESU = 4;         // results shown on the screen, 0-5
inline constexpr int SW_RESULT_UNIT = 5;   // report unit, default @ MSG destination
inline constexpr int SW_RESULT_UNIT2 = 6;  // kept beside index 5
inline constexpr int SW_IBATCH = 7;        // 0 interactive, 1 batch, 2+ stop on errors
inline constexpr int SW_LEVEL = 8;         // macro levels in use
inline constexpr int SW_NLEVELS = 9;       // maximum macro level
inline constexpr int SW_FIRST_MACRO_UNIT = 10;
inline constexpr int SW_MACRO_IN = 11;   // 1: answers come from the current level
inline constexpr int SW_MACRO_OUT = 12;  // 1: answers are recorded on the current level
inline constexpr int SW_CON_IN = 13;     // console input unit
inline constexpr int SW_CON_OUT = 14;    // console output unit
inline constexpr int SW_IRCK = 15;       // 1: range check of typed values
inline constexpr int SW_NWCK = 16;       // identification words compared, 0-5
inline constexpr int SW_SILENT = 17;     // silent flag (0 in this system)
inline constexpr int SW_MSG_UNIT = 18;   // @ MSG file unit
inline constexpr int SW_MSG_STATE = 19;  // 0 none, 1 chosen connected file, 2 opened here

inline constexpr int DLG_NUMBER_OF_SWITCHES = 19;
// The macro-level table holds this many levels; DLG_INIT never allows more.
inline constexpr int DLG_MAX_MACRO_LEVELS = 3;
// First unit of the units chosen at run time (the @ MSG_F file's search start).
inline constexpr int DLG_RUNTIME_UNIT_BASE = 100;

struct DlgSwitches {
    std::array<std::int32_t, DLG_NUMBER_OF_SWITCHES + 1> sw{};  // [0] unused
    std::int32_t& operator[](int index) { return sw[static_cast<std::size_t>(index)]; }
    std::int32_t operator[](int index) const { return sw[static_cast<std::size_t>(index)]; }
};

// The one block.
DlgSwitches& dlg_switches();
// All switches to 0 (tests; DLG_INIT fills the block at start-up).
void reset_dlg_switches();

// Fills the block and opens the dialogue window unless INTERFACE is LINE.
void DLG_INIT(int iwait, int idisp, int ifile, int iresu, const ResultUnits& result_units,
              int ibatch, int number_of_levels, int first_macro_unit, int console_in,
              int console_out);

// Stores value in switch index, with the block's rules (see the .cpp).  The
// value of index 17 is clamped and written back into the caller's variable.
void DLG_SET_SWITCH(int index, int& value);
inline void DLG_SET_SWITCH(int index, int&& value) { DLG_SET_SWITCH(index, value); }

// The switch of that index; 0 outside 1-19.
int DLG_GET_SWITCH(int index);

// Indexes 1-8, 11, 12, 13, 14 in this order.
void DLG_GET_SWITCHES(int& iwait, int& idisp, int& ifile, int& iresu, ResultUnits& result_units,
                      int& ibatch, int& level, int& macro_in, int& macro_out, int& console_in,
                      int& console_out);

// Indexes 3 and 4.
void GETFR(int& ifile, int& iresu);

}  // namespace talvex
