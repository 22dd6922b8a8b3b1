// The message library: compose a message of up to 24 lines of 80
// characters in a buffer, fill the "$" fields of its text with texts and
// integers, and emit it with a severity.  Each emitted line gets a left
// margin with as many stars as the message's level; the message is classed
// information, warning or error by two thresholds and written on the
// message unit; an error emitted with the box request also shows its first
// line in an "Error" message box.
//
// The library checks its own use: a wrong call writes a misuse report on
// the print unit and, unless the caller announced a tolerable misuse with
// MSG_ILLEGAL_USE("NO ABORT", ...) just before, ends the run (exit code 1,
// through the stop exception).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace talvex {

inline constexpr int MSG_MAX_LINES = 24;
inline constexpr int MSG_LINE_LENGTH = 80;
inline constexpr int MSG_BUFFER_SIZE = MSG_MAX_LINES * MSG_LINE_LENGTH;  // 1920
inline constexpr int MSG_MAX_LEVEL = 10;                                 // highest possible MSTARU
inline constexpr int MSG_OUTPUT_LINE = 100;                              // width of an emitted line with its margin

// End codes handed to MSG_OUTPUT after the lines of a message.
inline constexpr int MSG_END_INFORMATION = 0;
inline constexpr int MSG_END_WARNING = 1;
inline constexpr int MSG_END_ERROR = 2;
inline constexpr int MSG_END_BOX = 100;  // added when ISEV >= 99
inline constexpr int MSG_END_HELP = 110;
inline constexpr int MSG_LINE_CODE = -1;  // one line of a message

struct MessageState {
    int unit = 0;                                    // message unit; 0 or negative writes nothing
    int nstars = 0;                                  // width of the star margin
    int mstaru = 0;                                  // highest usable level, 0..10
    int lstaru = 0;                                  // default level
    int line_count = 0;                              // buffer lines in use, 0..24
    int field_position = 1;                          // where the next field search starts (1..1920)
    std::array<char, MSG_BUFFER_SIZE> buffer{};      // 24 lines of 80, blank-padded
    std::array<int, MSG_MAX_LEVEL + 1> level_off{};  // counter per level; on while 0
    int iwar = 2;                                    // warning threshold
    int ierr = 4;                                    // error threshold (always iwar < ierr)
    bool initialised = false;
    bool abort_next = true;  // the next misuse report stops the run

    // Output stage: the first lines of the message being emitted.
    std::array<std::string, MSG_MAX_LINES> held{};
    int held_count = 0;
    int last_end_code = -1;  // the end code of the last message that ended

    // Message unit: asked once per run whether it is open.
    bool unit_checked = false;
    bool unit_open = false;
};

// The one message state of the run.
MessageState& message_state();
// Back to the state before the first MESSAG, including the once-per-run
// check of the message unit (tests).
void reset_message_state();

// Initialises the library.  MSTARU above 10 is reduced to 10, NSTARS below
// MSTARU raised to MSTARU (both reported as tolerable misuse, and the
// caller's variables are corrected).
void MESSAG(int unit, int& NSTARS, int& MSTARU);
// Sets the default level (clamped into 0..MSTARU).
void MSGDSU(int LSTARU);
// Appends a text as the next buffer line; longer than 80 characters it is
// split into continuation lines joined by "&".
void MSGPUT(std::string_view text);
// Fill the next "$" field with a text or an integer; with no field left the
// value is appended to the last line after one blank.
void MSG_FIELD_TEXT(std::string_view text);
void MSG_FIELD_INT(int value);
// Emits the buffer with severity ISEV and clears it.
void MSGUSE(int ISEV);
// Switches levels 0..level "OFF" or back "ON", or "RESET"s all switches.
void MSGLVL(std::string_view option, int level);
// Sets the error and warning thresholds (IWAR < IERR).
void MSGSEV(int IERR, int IWAR);
// flag 0 marks the library initialised; any other flag checks it.
void MSGICK(int flag);
// Finds the next field.  kind: 'I' plain, 'E', 'F', 'G' real-number
// field, ' ' when no field is left.  line and column are 1-based.
void FINDLC(int& line, int& column, int& width, int& decimals, char& kind);
void MSG_CLEAR();
// Appends a text to the last buffer line, indent blanks after its end.
void MSG_APPEND(int indent, std::string_view text);
// The misuse report; routine "NO ABORT" only announces that the next
// report is tolerable.
void MSG_ILLEGAL_USE(std::string_view routine, std::string_view text, int value);
// The output stage: code -1 is one line of a message; 0..2 and 100..102
// end a message (102 shows the first line in an "Error" box).
void MSG_OUTPUT(int code, std::string_view text);
// Writes a text on the message unit, one record per line-feed piece.
void MSG_TO_LOG(std::string_view text);

}  // namespace talvex
