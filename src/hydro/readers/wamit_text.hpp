// Text handling shared by the WAMIT readers: numbers parsed as whole
// list-directed tokens, lines of the log taken as 132 characters, and the
// records of the numeric files read line by line with their line numbers.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace talvex::wamit {

inline constexpr std::size_t LOG_LINE_LENGTH = 132;
// The header of a log is looked for in its first 10000 lines.
inline constexpr int HEADER_SEARCH_LINES = 10000;
// The rule of a gravity, length scale, depth or density that no run can have.
inline constexpr const char* ABOVE_ZERO = "it must be above 0";

// A whole token as a real or an integer, as list-directed input writes
// them: an optional sign, digits with an optional point, an optional
// exponent (E, D or Q, or a signed exponent after the digits).  Words such
// as "infinite", "zero", "inf" or "nan" are no numbers, nor is a value
// beyond the single-precision (or integer) range.
bool parse_real(std::string_view token, float& value);
bool parse_int(std::string_view token, int& value);

// The tokens of a text, separated by blanks (space, tab, CR) or one comma;
// two commas in a row give an empty (null) token.  A NUL byte is no blank:
// a token holding one is no number.
class Tokens {
public:
    explicit Tokens(std::string_view text) : text_(text) {}
    // False when the text holds no further token.
    bool next(std::string_view& token) {
        while (pos_ < text_.size() && blank(text_[pos_])) ++pos_;
        if (pos_ >= text_.size()) return false;
        if (text_[pos_] == ',') {  // a null value
            ++pos_;
            token = {};
            return true;
        }
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !blank(text_[pos_]) && text_[pos_] != ',') ++pos_;
        token = text_.substr(start, pos_ - start);
        // The separator after a value: blanks and at most one comma.
        while (pos_ < text_.size() && blank(text_[pos_])) ++pos_;
        if (pos_ < text_.size() && text_[pos_] == ',') ++pos_;
        return true;
    }

private:
    static bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The first value of text: 0 read, -1 nothing but blanks (value unchanged),
// 1 not a number (value unchanged).
int first_real(std::string_view text, float& value);

// The text from position `from` (0-based, may lie beyond the end) on.
std::string_view tail(std::string_view text, std::size_t from);

// A line of the log: the record cut at 132 characters.
inline std::string_view log_line(const std::string& record) {
    return std::string_view(record).substr(0, std::min(record.size(), LOG_LINE_LENGTH));
}

// The failure lines of the log readers on unit: every line after three
// blanks; the closing lines are two blank lines and closing_line, and then
// the line "***  WAMIT log: <file>" with the log's name (the file on unit
// lun), so that every refusal names its file.
struct LogMessages {
    int unit;
    const char* closing_line;
    int lun;
    void line(std::string_view text) const;
    // The closing lines; name_file false where the lines above named it.
    void closing(bool name_file = true) const;
    // A line of the file that failed to read, with the read status.
    void read_error(int iostat) const;
    // The end of the file, with the lines read in this call.
    void end_of_file(long lines) const;
    // The closing lines, then "***  Text: <text> not found".
    void missing(std::string_view text) const;
    // A value that cannot be read: "***  Error in reading parameter
    // <name>" (the name in eight places), then the closing lines.
    void unreadable(std::string_view name) const;
    // A value of the log that no run can have: the line
    // "***  <name> of <value> in WAMIT log <file> is impossible (<rule>)",
    // then the closing lines.
    void impossible(std::string_view name, float value, std::string_view rule) const;
};

// The warning of a log whose gravity is no SI value (a log in feet):
// warning `number` of `routine` on unit, its lines " Value of <g> was found
// for the gravitational acceleration " and "in file <log> Not SI unit",
// then the further lines given.
void warn_not_si(const char* routine, int number, float gravity, const std::string& log, int unit,
                 std::span<const std::string> further = {});
// True for a gravity that is no SI value (outside 9.7 to 9.9 m/s2).
inline bool not_si_gravity(float g) { return g > 9.9f || g < 9.7f; }

// The name of the file connected to unit, for messages ("on unit N" for a
// unit without a name).
std::string unit_file_name(int unit);

// Lines of an open unit with the count of lines read; one line can be put
// back and is then read again without being counted twice.
class LineSource {
public:
    explicit LineSource(int unit) : unit_(unit) {}
    // 0, fio::IOS_EOF at the end of the file, or the positive read status.
    int read(std::string& line);
    void put_back(std::string line) {
        back_ = std::move(line);
        has_back_ = true;
    }
    long lines() const { return lines_; }
    int unit() const { return unit_; }
    // Rewinds the unit and forgets the count.
    int rewind();

private:
    int unit_;
    long lines_ = 0;
    std::string back_;
    bool has_back_ = false;
};

// The period list of a log after its "POTEN" line (read last from lines):
// one line skipped, then the first value of each line as a period (-1 the
// infinite period, 0 the zero period) until a line whose first value is no
// number (a blank line does not end the list), which is left in `stop`.
// 0, or the read status (fio::IOS_EOF at the end of the file).
int read_period_list(LineSource& lines, std::vector<float>& periods, std::string& stop);

// The periods of the log on unit lun (read from its beginning; the unit is
// rewound after): empty where the log has no "POTEN" list in its first
// HEADER_SEARCH_LINES lines or cannot be read.
std::vector<float> log_periods(int lun);

}  // namespace talvex::wamit
