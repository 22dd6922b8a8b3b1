// The run heading of the report file and its line counter, the date text of
// the heading, and the routine that writes the heading block.
#pragma once

#include <array>
#include <span>
#include <string>

namespace talvex {

inline constexpr int THRUSTER_MODE_LENGTH = 16;
inline constexpr int RUN_HEADING_LENGTH = 67;
inline constexpr int RUN_LINE_LENGTH = 50;
inline constexpr int DATE_TEXT_LENGTH = 17;
inline constexpr int PLOT_TITLE_LENGTH = 64;

// Run-wide; the main program fills it at start-up.  Texts are kept
// blank-padded to their lengths.
struct RunHeading {
    int plot_title_length = PLOT_TITLE_LENGTH;  // caption and title lines of the result plots
    int report_lines = 0;                       // lines counted by PAGE_LINES
    std::string thruster_mode = "AZIMUTH FIXED   ";
    std::string heading = std::string(RUN_HEADING_LENGTH, ' ');
    std::string run_line1 = std::string(RUN_LINE_LENGTH, ' ');
    std::string run_line2 = std::string(RUN_LINE_LENGTH, ' ');
};

// The one block of the run.
RunHeading& run_heading();
// Back to the start-up values (tests).
void reset_run_heading();

// Adds n to the report line counter and returns the new value in
// new_count; unless n is 1 it then writes the heading block on the report
// unit (element 4 of the unit vector): 5 blanks and the run heading, 15
// blanks and each run line, and an empty line.  page_size is not used.
void PAGE_LINES(std::span<const int> units, int page_size, int n, int& new_count);

// The local date and time as "12-DEC-2024 14:05" (17 characters) and, in
// parts, year, month, day, hour, minute and second.
void DATE_TEXT(std::string& text, std::array<int, 6>& parts);

}  // namespace talvex
