/*
 * Implements the RecordOut writer and two screen helpers. line, text and fmt all end in line,
 * which skips writing once status_ holds a failure. keep records only the first nonzero status, so
 * finish returns the earliest write, format or flush error. rtrim_blanks and the wait-for-return
 * note serve the printouts.
 */
#include "presentation/record_out.hpp"

#include "dialogue/dlg_questions.hpp"
#include "platform/fio/fio.hpp"

namespace talvex {

void RecordOut::line(std::string_view record) {
    if (status_ != 0) return;
    keep(fio::write_line(unit_, record));
}

void RecordOut::text(std::string_view t) { line(" " + rtrim_blanks(t)); }

void RecordOut::fmt(std::string_view format, std::initializer_list<fio::Value> values) {
    fmt(format, std::span<const fio::Value>(values.begin(), values.size()));
}

// A format error is kept before any record is written, so line then drops every record of that
// format.
void RecordOut::fmt(std::string_view format, std::span<const fio::Value> values) {
    if (status_ != 0) return;
    int st = 0;
    const std::vector<std::string> records = fio::format_records(format, values, &st);
    keep(st);
    for (const std::string& r : records) line(r);
}

int RecordOut::finish() {
    keep(fio::flush(unit_));
    return status_;
}

std::string rtrim_blanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

void presentation_pause() {
    int ifile = 0, iresu = 0, st = 0;
    ResultUnits ru{};
    PRESS_RETURN(ifile, iresu, ru, 1, st);
}

void screen_note(int out, std::string_view text) {
    fio::write_line(out, "");
    fio::write_line(out, "     " + std::string(text));
    fio::write_line(out, "");
    presentation_pause();
}

}  // namespace talvex
