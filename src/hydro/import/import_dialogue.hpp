// Dialogue and message steps shared by the mass, motion transfer-function
// and wave-drift imports.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "hydro/import/import_readers.hpp"
#include "hydro/readers/wamit.hpp"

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

// The lines of a refusal of the headings (radians) of a file that cover
// neither the full circle nor a half or quarter circle from 0 that the
// vessel's symmetry completes: the headings found in degrees, why they are
// refused, and the file's name.
std::vector<std::string> headings_found(std::span<const float> headings, const std::string& file);

// What the first column of a WAMIT numeric file holds, found from the
// periods that its log (open on log_unit) lists, each compared at the
// precision the log prints it with and the file's six significant digits;
// fre are the frequencies as the reader gave them (2 pi over the values of
// the column, ascending).  0: periods, as WAMIT writes by default, or the
// log lists none; where the column fits the list as circular frequencies
// too, `lines` then hold a warning that names the file and shows the first
// values of both readings (else they are empty).  1: circular frequencies
// (WAMIT's output option): fre then become the values of the column,
// ascending, and swap(i, j) has been called for each pair of frequency
// places (from 1) that the caller's tables must exchange.  -1: neither
// (wave numbers, or the log of another run), nothing changed: `lines` then
// name the file and the log, and the first value (the shortest period) that
// the list does not hold, with the file's digits, beside the list's nearest
// period as the log prints it.
int wamit_first_column(int log_unit, const std::string& file, const std::string& log, std::span<float> fre,
                       const std::function<void(int, int)>& swap, std::vector<std::string>& lines);

}  // namespace talvex
