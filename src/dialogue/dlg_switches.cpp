/*
 * Holds the run's one switch block as a function-local static, created on first use. DLG_INIT
 * fills it at start-up, clamping the macro-level count, and outside line mode sets up the dialogue
 * window. DLG_SET_SWITCH lets some switches lock others: silent forces batch, and a chosen @ MSG
 * file fixes its unit. The getters only copy values out.
 */
#include "dialogue/dlg_switches.hpp"

#include "utility/text_words.hpp"
#include "graphics/core/graphics_dialogue.hpp"
#include "platform/winsys/desktop.hpp"
#include "shell/options.hpp"
#include "shell/windows.hpp"

namespace talvex {

DlgSwitches& dlg_switches() {
    static DlgSwitches block;
    return block;
}

void reset_dlg_switches() { dlg_switches() = DlgSwitches{}; }

void DLG_INIT(int iwait, int idisp, int ifile, int iresu, const ResultUnits& result_units,
              int ibatch, int number_of_levels, int first_macro_unit, int console_in,
              int console_out) {
    // SW_LEVEL and both macro directions always restart at 0, whatever the block held before.
    DlgSwitches& s = dlg_switches();
    s[SW_IWAIT] = iwait;
    s[SW_IDISP] = idisp;
    s[SW_IFILE] = ifile;
    s[SW_IRESU] = iresu;
    s[SW_RESULT_UNIT] = result_units[0];
    s[SW_RESULT_UNIT2] = result_units[1];
    s[SW_IBATCH] = ibatch;
    s[SW_LEVEL] = 0;
    // The macro-level table has room for DLG_MAX_MACRO_LEVELS levels.
    if (number_of_levels < 0) number_of_levels = 0;
    // For example, a request for 5 levels stores 3 and a request for -1 stores 0.
    if (number_of_levels > DLG_MAX_MACRO_LEVELS) number_of_levels = DLG_MAX_MACRO_LEVELS;
    s[SW_NLEVELS] = number_of_levels;
    s[SW_FIRST_MACRO_UNIT] = first_macro_unit;
    s[SW_MACRO_IN] = 0;
    s[SW_MACRO_OUT] = 0;
    s[SW_CON_IN] = console_in;
    s[SW_CON_OUT] = console_out;
    s[SW_IRCK] = 1;
    s[SW_NWCK] = 5;
    s[SW_SILENT] = 0;
    // The @ MSG_F file takes a unit of the run-time range, never one of the
    // fixed units of the program.
    s[SW_MSG_UNIT] = DLG_RUNTIME_UNIT_BASE;
    s[SW_MSG_STATE] = 0;

    if (line_mode()) return;
    // Outside line mode the dialogue has its window: on the display when
    // the start of the run found one, else the terminal.  The command
    // interface keeps the window without its pick list.
    if (winsys::desktop_on_display()) kvgl::set_dialogue_window(&kvgl::window_dialogue());
    kvgl::INIT_GRAPHICS_DIALOGUE("TALVEX", "TALVEX", -10.0f, 8, 20, 0);
    if (interface_mode() == InterfaceMode::Command) {
        int changed = 0;
        // Turning COMMANDS off drops the pick list; the changed flag is required by the call but
        // not used here.
        kvgl::SET_GRAPHICS_MODE("COMMANDS", "OFF", 0, 0, changed);
    }
}

void DLG_SET_SWITCH(int index, int& value) {
    // An index outside 1-19 is ignored, and the caller's value is left unchanged.
    if (index < 1 || index > DLG_NUMBER_OF_SWITCHES) return;
    DlgSwitches& s = dlg_switches();
    switch (index) {
        case SW_IBATCH:
            // Once silent is 1, batch stays 1 and requests to change it are dropped.
            if (s[SW_SILENT] == 0) s[SW_IBATCH] = value;
            break;
        case SW_SILENT:
            // For example, 7 becomes 1 and -2 becomes 0, and the clamped value goes back to the
            // caller.
            value = value >= 1 ? 1 : 0;
            s[SW_SILENT] = value;
            if (value == 1) s[SW_IBATCH] = 1;
            break;
        case SW_MSG_UNIT:
            // Once an @ MSG file is chosen or opened (state not 0), its unit can no longer change.
            if (s[SW_MSG_STATE] == 0) s[SW_MSG_UNIT] = value;
            break;
        default:
            s[index] = value;
            break;
    }
}

int DLG_GET_SWITCH(int index) {
    // An index out of range reads as 0, the same as a stored 0.
    if (index < 1 || index > DLG_NUMBER_OF_SWITCHES) return 0;
    return dlg_switches()[index];
}

void DLG_GET_SWITCHES(int& iwait, int& idisp, int& ifile, int& iresu, ResultUnits& result_units,
                      int& ibatch, int& level, int& macro_in, int& macro_out, int& console_in,
                      int& console_out) {
    const DlgSwitches& s = dlg_switches();
    iwait = s[SW_IWAIT];
    idisp = s[SW_IDISP];
    ifile = s[SW_IFILE];
    iresu = s[SW_IRESU];
    result_units = {s[SW_RESULT_UNIT], s[SW_RESULT_UNIT2]};
    ibatch = s[SW_IBATCH];
    level = s[SW_LEVEL];
    macro_in = s[SW_MACRO_IN];
    macro_out = s[SW_MACRO_OUT];
    console_in = s[SW_CON_IN];
    console_out = s[SW_CON_OUT];
}

void GETFR(int& ifile, int& iresu) {
    ifile = dlg_switches()[SW_IFILE];
    iresu = dlg_switches()[SW_IRESU];
}

}  // namespace talvex
