// The header page that identifies the program, the run and the computer at
// the top of the print file and of the report file, and the block letters
// it draws the program name with.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace talvex {

inline constexpr int HEADER_PAGE_LINES = 70;
inline constexpr int HEADER_PAGE_COLUMNS = 131;
inline constexpr int BIG_LETTER_ROWS = 7;
inline constexpr int BIG_LETTER_COLUMNS = 131;

using BigLetterRows = std::array<std::string, BIG_LETTER_ROWS>;

// Draws text in block letters into 7 rows of 131 characters, the marked
// cells holding fill; width receives the last column used (0 when nothing
// was drawn).  Characters outside the font are skipped; drawing stops before
// a glyph that would pass column 131.
void BIG_LETTERS(std::string_view text, char fill, BigLetterRows& rows, int& width);

// What the identification part of the page shows about the computer and
// the run.  Gathered from the system services by HEADER_PAGE; tests build
// it by hand.
struct HeaderIdentity {
    std::string computer_type;  // texts of 25 characters
    std::string operating_system;
    std::string installation;
    long long machine_number = 0;
    std::string user_name;  // 20 characters
    std::string account;
    std::string date_text;   // DD-MMM-YYYY
    std::string time_text;   // hh:mm:ss
    bool batch_run = false;  // decides the layout of an unknown style
};

// The identity of this computer and run now (the system identification,
// the user, today's date and the time).
HeaderIdentity HEADER_PAGE_IDENTITY();

// The records of the header page (nothing for style "NONE").
std::vector<std::string> HEADER_PAGE_RECORDS(std::string_view program_name, std::string_view title,
                                             std::string_view program_id,
                                             std::string_view implementation_update,
                                             std::string_view notes, std::string_view release_date,
                                             std::string_view style, const HeaderIdentity& identity);

// Writes the header page on unit (records for the print unit go through
// PRINT_TEXT_LINE).  Styles: "NONE", "SHORT", "SHORT/SMALL", "NARROW",
// "NARROW/SMALL", "LONG", "WIDE"; any other is "LONG" in a batch run and
// "SHORT" otherwise.
void HEADER_PAGE(int unit, std::string_view program_name, std::string_view title,
                 std::string_view program_id, std::string_view implementation_update,
                 std::string_view notes, std::string_view release_date, std::string_view style);

// The fixed texts of the page.
extern const std::string_view HEADER_SUPPORT_LINE;   // 51 characters
extern const std::string_view HEADER_RIGHTS_NOTICE;  // 54 characters

}  // namespace talvex
