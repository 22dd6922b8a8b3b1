#include "dialogue/dlg_line.hpp"

#include <cstdio>

#include "dialogue/dlg_switches.hpp"
#include "utility/text_words.hpp"
#include "graphics/core/graphics_dialogue.hpp"
#include "platform/fio/fio.hpp"
#include "shell/options.hpp"
#include "shell/windows.hpp"
#include "utility/file_names.hpp"
#include "utility/run_stop.hpp"

namespace talvex {

namespace {

constexpr std::size_t ECHO_RECORD_LENGTH = 132;

// 1 line mode (option INTERFACE is LINE), 2 window mode.
int decide_mode() { return line_mode() ? 1 : 2; }

// Window mode: the records written directly on unit since the last
// dialogue line go to the window, in order, and the unit is emptied.
void echo_direct_output(int unit) {
    const fio::UnitInfo info = fio::inquire_unit(unit);
    if (info.connected && !info.name.empty()) {
        fio::endfile(unit);
        fio::rewind(unit);
        std::string record;
        while (fio::read_line(unit, record) == fio::IOS_OK) {
            if (record.size() > ECHO_RECORD_LENGTH) record.resize(ECHO_RECORD_LENGTH);
            kvgl::GRAPHICS_ECHO_LINE(0, 0, rtrim(record));
        }
        fio::rewind(unit);
        fio::endfile(unit);
    } else {
        // The unit is the terminal itself: its lines are already there.
        fio::flush(unit);
    }
}

// Ends an open "$" record of line mode with the answer (or as it stands).
void close_prompt(int unit, std::string_view answer) {
    DlgLineState& st = dlg_line_state();
    if (!st.prompt_open) return;
    st.prompt_open = false;
    fio::write_line(unit, rtrim(answer));
}

}  // namespace

DlgLineState& dlg_line_state() {
    static DlgLineState state;
    return state;
}

void reset_dlg_line() { dlg_line_state() = DlgLineState{}; }

void KOLPRL(int unit, std::span<const std::string> picks, int npicks, std::string& line,
            int& status) {
    const DlgSwitches& sw = dlg_switches();
    if (sw[SW_SILENT] == 1) return;
    DlgLineState& st = dlg_line_state();
    const int con_in = sw[SW_CON_IN];
    const int con_out = sw[SW_CON_OUT];

    if (st.read_mode == 0) {
        st.read_mode = decide_mode();
        if (st.read_mode == 1) {
            int rc = 0;
            OPEN_SEQ_FILE(con_in, " ", "TALVEX", ".INP", "READ", "FORMATTED", rc);
            if (rc != 0) {
                const std::string text = " COULD NOT OPEN TALVEX.INP";
                message_box(BOX_ERROR, text, static_cast<int>(text.size()));
                DLG_WRITE_LINE(" ", con_out, " COULD NOT OPEN TALVEX.INP");
                stop_run(EXIT_FAILURE_END, "COULD NOT OPEN TALVEX.INP");
            }
        }
    }

    const std::size_t length = line.size();
    line.assign(length, ' ');
    status = 0;

    if (unit != con_in || st.read_mode == 1) {
        std::string record;
        const int rc = fio::read_line(unit, record);
        if (rc == fio::IOS_OK) {
            // Only an answer shows that input is not exhausted: @-commands
            // and comments (a macro file of nothing else, replayed over and
            // over) leave the end-of-input guard as it stands.
            const std::size_t first = record.find_first_not_of(' ');
            if (first == std::string::npos || (record[first] != '@' && record[first] != '\'')) st.eof_count = 0;
            line = pad(record, length);
        } else if (rc == fio::IOS_EOF || rc == fio::IOS_EOF_DURING_READ) {
            ++st.eof_count;
            status = 1;
        } else if (rc == fio::IOS_RECORD_TOO_LONG) {
            // A line without an end within the record bound (binary data, an
            // endless stream): what follows it would be taken for answers.
            if (unit == con_in && st.prompt_open) close_prompt(con_out, "");
            const std::string name = fio::inquire_unit(unit).name;
            const std::string text = "An input line of " + (name.empty() ? "unit " + std::to_string(unit) : name) +
                                     " " + fio::endless_line_reason() + ": it is refused and the run ends";
            message_box(BOX_ERROR, text, static_cast<int>(text.size()));
            stop_run(EXIT_FAILURE_END, "input line without an end");
        } else {
            // A read error counts like an end of file: a unit that fails on
            // every read must end the run, not keep the dialogue asking.
            ++st.eof_count;
            status = -rc;
        }
        // Line-mode transcript: the open prompt record gets the answer.
        if (unit == con_in && st.prompt_open) close_prompt(con_out, status == 0 ? record : "");
    } else {
        try {
            kvgl::GRAPHICS_READ_LINE(line, " ", picks, npicks, 0, status);
        } catch (const StopRun&) {
            // The end of standard input closed the window: one line says
            // why the run ends here.
            kvgl::GRAPHICS_ECHO_LINE(0, 0, "End of input: run ended");
            throw;
        }
    }

    if (st.eof_count > DLG_MAX_EOF) {
        fio::flush_all();
        std::fputs("\n\n     Program terminated by routine KOLPRL\n\n", stdout);
        std::fflush(stdout);
        stop_run(EXIT_FAILURE_END, "input exhausted");
    }
}

void DLG_ANSWER_FILE_ENDED() {
    const DlgSwitches& sw = dlg_switches();
    const int con_out = sw[SW_CON_OUT];
    std::string name = fio::inquire_unit(sw[SW_CON_IN]).name;
    if (const std::size_t slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
    const std::string text = "End of the answer file" + (name.empty() ? std::string() : " " + name) + ": the run stops";
    close_prompt(con_out, "");
    DLG_WRITE_LINE(" ", con_out, " " + text);
    message_box(BOX_ERROR, text, static_cast<int>(text.size()));
    stop_run(EXIT_FAILURE_END, "input exhausted");
}

bool DLG_LINE_MODE() { return dlg_line_state().read_mode == 1; }

void DLG_WRITE_LINE(std::string_view control, int unit, std::string_view text) {
    const DlgSwitches& sw = dlg_switches();
    const int con_in = sw[SW_CON_IN];
    const int con_out = sw[SW_CON_OUT];
    if (sw[SW_SILENT] == 1 && (unit == con_in || unit == con_out)) return;
    DlgLineState& st = dlg_line_state();
    if (st.write_mode == 0) st.write_mode = decide_mode();

    const std::string ctl = rtrim(control);
    if (ctl == "CLEAR") return;
    std::string t = rtrim(text);
    if (t.empty()) t.push_back(' ');

    if (unit != con_out) {
        fio::write_line(unit, t);
        return;
    }
    if (st.write_mode == 1) {
        // A prompt still open (no answer was read for it) ends as it stands.
        close_prompt(unit, "");
        if (ctl == "$") {
            fio::write_partial(unit, t + " ");
            st.prompt_open = true;
        } else {
            fio::write_line(unit, t);
        }
        return;
    }
    // Window mode: what was written directly on the unit reaches the window
    // first, in order, and the unit is emptied.
    echo_direct_output(unit);
    kvgl::GRAPHICS_ECHO_LINE(ctl == "$" ? -1 : 0, 0, t);
}

void DLG_FLUSH_OUTPUT() {
    DlgLineState& st = dlg_line_state();
    if (st.write_mode == 0) st.write_mode = decide_mode();
    if (st.write_mode == 1) return;
    echo_direct_output(dlg_switches()[SW_CON_OUT]);
}

}  // namespace talvex
