// Text handling shared by the WAMIT readers: numbers parsed as whole
// list-directed tokens, lines of the log taken as 132 characters, and the
// records of the numeric files read line by line with their line numbers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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
// blanks; the closing lines are two blank lines and closing_line.
struct LogMessages {
    int unit;
    const char* closing_line;
    void line(std::string_view text) const;
    void closing() const;
    // A line of the file that failed to read, with the read status.
    void read_error(int lun, int iostat) const;
    // The end of the file, with the lines read in this call.
    void end_of_file(long lines) const;
    // The closing lines, then "***  Text: <text> not found".
    void missing(std::string_view text) const;
    // A value of the log on unit lun that no run can have: the line
    // "***  <name> of <value> in WAMIT log <file> is impossible (<rule>)",
    // then the closing lines.
    void impossible(std::string_view name, float value, int lun, std::string_view rule) const;
};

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

}  // namespace talvex::wamit
