// Record output of the export files: every record goes through one writer
// that remembers the first failing write, so that a full disk or a lost
// file is reported once, at the end, instead of being passed over.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/fio/format.hpp"

namespace talvex {

class RecordOut {
public:
    explicit RecordOut(int unit) : unit_(unit) {}

    int unit() const { return unit_; }
    // One record as given.
    void line(std::string_view record);
    // One blank and the text without its trailing blanks (titles, comments).
    void text(std::string_view text);
    // The records of a format.
    void fmt(std::string_view format, std::initializer_list<fio::Value> values);
    void fmt(std::string_view format, std::span<const fio::Value> values);
    // Flushes the unit; returns the first failing I/O status of all writes
    // and the flush, 0 when every record reached the file.
    int finish();
    int status() const { return status_; }

private:
    void keep(int st) {
        if (status_ == 0 && st != 0) status_ = st;
    }
    int unit_;
    int status_ = 0;
};

// The text without trailing blanks.
std::string rtrim_blanks(std::string_view text);

// A screen note on the output unit: an empty line, five blanks and the
// text, an empty line, then the wait for return.
void screen_note(int out, std::string_view text);

// The wait for return of the printouts and writers.
void presentation_pause();

}  // namespace talvex
