/*
 * Formats the file-system layer's messages and prints them on the print unit IW. dhs_put
 * overwrites columns of a fixed-length line, CMSG00 echoes the first characters of a text, and
 * DHS_PRINT_LINE prints at most 132 characters and then blanks the line. dhs_report and the two
 * error-text reporters build a 131-column line and pass it through CMSG00, then DHS_PRINT_LINE.
 */
#include "records/dhs/dhs_messages.hpp"

#include <algorithm>

#include "platform/fio/format.hpp"
#include "records/dhs/dhs_control.hpp"
#include "shell/options.hpp"
#include "utility/file_names.hpp"

namespace brakor {

void dhs_put(std::string& line, int column, std::string_view text) {
    // Columns below 1 count as 1, and text starting past the end is dropped. The line never grows;
    // for example, column 6 of a 131-column line takes at most 126 characters.
    const auto start = static_cast<std::size_t>(std::max(column, 1) - 1);
    if (start >= line.size()) return;
    const std::size_t n = std::min(text.size(), line.size() - start);
    line.replace(start, n, text.substr(0, n));
}

void CMSG00(std::string_view text, int length) {
    // The length is clamped to 0 ... the text's size, so a negative length echoes an empty line.
    const auto n = static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(text.size())));
    dhs_write(" ROUTINE CMSG00 CALLED:");
    dhs_write(" " + std::string(text.substr(0, n)));
}

void DHS_PRINT_LINE(std::string& text, int length) {
    if (length > DHS_PRINT_WIDTH) {
        for (int i = 0; i < 3; ++i) dhs_write("");
        dhs_write(" ** WARNING ** From print routine. ");
        dhs_write(" Next line has " + fio::edit_I(length, 4) + " characters - truncated to" +
                  fio::edit_I(DHS_PRINT_WIDTH, 4));
    }
    // Prints the smallest of length, 132 and the text's size; zero or less prints an empty line.
    const int n = std::min({length, DHS_PRINT_WIDTH, static_cast<int>(text.size())});
    dhs_write(n > 0 ? std::string_view(text).substr(0, static_cast<std::size_t>(n)) : std::string_view());
    // Blanking lets the caller reuse the same line for the next message.
    std::fill(text.begin(), text.end(), ' ');
}

void dhs_report(std::string_view header, std::string& line, bool mark) {
    dhs_write(header);
    CMSG00(line, DHS_MESSAGE_LENGTH);
    // The mark is put in after CMSG00, so only the printed copy shows it.
    if (mark) dhs_put(line, 1, " *** ");
    DHS_PRINT_LINE(line, DHS_MESSAGE_LENGTH);
}

void dhs_report_errno(int error_number) {
    std::string line = dhs_message_line();
    char text[126];
    talvex::errno_text(error_number, text, sizeof text);
    // n is the position of the first NUL, or 126 when the buffer holds none.
    const std::size_t n = static_cast<std::size_t>(std::find(text, text + sizeof text, '\0') - text);
    dhs_put(line, 6, std::string_view(text, n));
    // The line ends where the copied text ends; a text that fills every
    // column is printed whole.
    const int length = n < sizeof text ? static_cast<int>(5 + n) : DHS_MESSAGE_LENGTH;
    CMSG00(line, length);
    DHS_PRINT_LINE(line, length);
}

void dhs_report_iostat(int iostat) {
    std::string line = dhs_message_line();
    // The text is 126 blanks, matching what fits from column 6, and the whole 131-column line is
    // printed.
    std::string text(126, ' ');
    talvex::IO_ERROR_TEXT(iostat, text);
    dhs_put(line, 6, text);
    CMSG00(line, DHS_MESSAGE_LENGTH);
    DHS_PRINT_LINE(line, DHS_MESSAGE_LENGTH);
}

}  // namespace brakor
