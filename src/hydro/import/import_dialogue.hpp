// Dialogue and message steps shared by the mass, motion transfer-function
// and wave-drift imports.
#pragma once

#include <string>

#include "hydro/import/import_readers.hpp"

namespace talvex {

// The "Body number" question of an interface-file import: the dialogue's
// identification words (switch 16) set to 2 for the question and to 5
// after it, present value 1 every time, range 1 to 10.  status 0, or the
// negative status of an aborted or exhausted question (body then stays 1).
void ask_body_number(int& body, int& status);

// A pause; an abort at it makes status the abort status.
void import_pause(int& status);

// The four message lines of a reader, each in list-directed form on unit.
void write_message_lines(int unit, const ZvfMessages& lines);

// A text shown with one empty line before and after it.
void show_text_block(const std::string& text);

// The name of the WAMIT log beside a WAMIT file: the file-name part up to
// and with its first point, followed by "out", in the file's directory
// ("runs/v1.2/hull.4" gives "runs/v1.2/hull.out", "runs/hull" gives
// "runs/out").
std::string wamit_log_name(const std::string& file);

// Connects the WAMIT log to unit (an existing file, for reading); 0, or the
// positive status of the open.
int open_wamit_log(int unit, const std::string& log);

}  // namespace talvex
