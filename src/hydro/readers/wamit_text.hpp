// Text handling shared by the WAMIT readers: numbers parsed as whole
// list-directed tokens, lines of the log taken as 132 characters, and the
// records of the numeric files read line by line with their line numbers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace talvex::wamit {

inline constexpr std::size_t LOG_LINE_LENGTH = 132;
// The rule of a gravity, length scale, depth or density that no run can have.
inline constexpr const char* ABOVE_ZERO = "it must be above 0";

// A whole token as a real or an integer, as list-directed input writes
// them: an optional sign, digits with an optional point, an optional
// exponent (E, D or Q, or a signed exponent after the digits).  Words such
// as "infinite", "zero", "inf" or "nan" are no numbers, nor is a value
// beyond the single-precision (or integer) range.
bool parse_real(std::string_view token, float& value);

// The common forms of parse_real, converted where they stand: [sign]
// digits [. digits] [E|e [sign] digits] with at most 18 digits, whose
// value single precision reaches in one correctly rounded step (or double
// precision in one, when its rounding to single precision is not in
// doubt).  False for every other token, which parse_real then decides.
inline bool plain_real(std::string_view t, float& value) {
    static constexpr float kPow10F[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    static constexpr double kPow10D[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = t.data();
    const char* const end = p + t.size();
    if (p == end) return false;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    std::uint64_t m = 0;
    int digits = 0, scale = 0;
    const auto digit = [](char c) { return static_cast<unsigned>(c - '0'); };
    if (end - p == 12 && p[1] == '.' && (p[8] == 'E' || p[8] == 'e') && (p[9] == '+' || p[9] == '-') &&
        digit(p[0]) < 10u && digit(p[2]) < 10u && digit(p[3]) < 10u && digit(p[4]) < 10u && digit(p[5]) < 10u &&
        digit(p[6]) < 10u && digit(p[7]) < 10u && digit(p[10]) < 10u && digit(p[11]) < 10u) {
        // WAMIT's own form d.ddddddE+dd: seven digits and a two-digit exponent.
        m = ((((((digit(p[0]) * 10u + digit(p[2])) * 10u + digit(p[3])) * 10u + digit(p[4])) * 10u + digit(p[5])) * 10u +
              digit(p[6])) *
                 10u +
             digit(p[7]));
        const int e = static_cast<int>(digit(p[10]) * 10u + digit(p[11]));
        scale = (p[9] == '-' ? -e : e) - 6;
        digits = 7;
        p = end;
    }
    for (; p < end && static_cast<unsigned>(*p - '0') < 10u; ++p, ++digits) m = m * 10 + static_cast<unsigned>(*p - '0');
    if (p < end && *p == '.') {
        ++p;
        for (; p < end && static_cast<unsigned>(*p - '0') < 10u; ++p, ++digits, --scale)
            m = m * 10 + static_cast<unsigned>(*p - '0');
    }
    if (digits == 0 || digits > 18) return false;
    if (p < end) {
        if (*p != 'E' && *p != 'e') return false;
        ++p;
        bool down = false;
        if (p < end && (*p == '+' || *p == '-')) down = *p++ == '-';
        int e = 0, n = 0;
        for (; p < end && static_cast<unsigned>(*p - '0') < 10u && n < 4; ++p, ++n) e = e * 10 + (*p - '0');
        if (n == 0 || p != end) return false;
        scale += down ? -e : e;
    }
    if (m == 0) {
        value = negative ? -0.0f : 0.0f;
        return true;
    }
    if (m < (std::uint64_t{1} << 24) && scale >= -10 && scale <= 10) {
        const float v = static_cast<float>(m);
        const float r = scale < 0 ? v / kPow10F[-scale] : v * kPow10F[scale];
        value = negative ? -r : r;
        return true;
    }
    if (m >= (std::uint64_t{1} << 53) || scale < -22 || scale > 22) return false;
    const double d = scale < 0 ? static_cast<double>(m) / kPow10D[-scale] : static_cast<double>(m) * kPow10D[scale];
    std::uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    // The bits single precision drops: the middle between two
    // single-precision numbers (and its neighbours) leaves the rounding in doubt.
    const std::uint64_t below = bits & ((std::uint64_t{1} << 29) - 1), half = std::uint64_t{1} << 28;
    if (!(d >= 1.17549435e-38 && d <= 3.40282347e+38) || below + 1 == half || below == half || below == half + 1)
        return false;
    const float r = static_cast<float>(d);
    value = negative ? -r : r;
    return true;
}
bool parse_int(std::string_view token, int& value);

// True for a number in WAMIT's own form [sign]d.ddddddE+dd whose value
// single precision holds (a check without the conversion, for values that
// are read but not kept); false leaves the token to parse_real.
inline bool plain_number(std::string_view t) {
    const char* p = t.data();
    std::size_t n = t.size();
    if (n == 13 && (*p == '-' || *p == '+')) ++p, --n;
    const auto digit = [](char c) { return static_cast<unsigned>(c - '0') < 10u; };
    return n == 12 && p[1] == '.' && (p[8] == 'E' || p[8] == 'e') && digit(p[0]) && digit(p[2]) && digit(p[3]) &&
           digit(p[4]) && digit(p[5]) && digit(p[6]) && digit(p[7]) && digit(p[10]) && digit(p[11]) &&
           (p[9] == '-' || (p[9] == '+' && (p[10] - '0') * 10 + (p[11] - '0') <= 37));
}

// The tokens of a text, separated by blanks (space, tab, CR) or one comma;
// two commas in a row give an empty (null) token.  A NUL byte is no blank:
// a token holding one is no number.
class Tokens {
public:
    explicit Tokens(std::string_view text) : text_(text) {}
    // False when the text holds no further token.
    [[gnu::always_inline]] bool next(std::string_view& token) {
        const char* const d = text_.data();
        const std::size_t n = text_.size();
        skip_blanks(d, n);
        if (pos_ >= n) return false;
        if (d[pos_] == ',') {  // a null value
            ++pos_;
            token = {};
            return true;
        }
        const std::size_t start = pos_;
        // Eight characters at a time to the first that may end the value (a
        // character below '!' or a comma), then one at a time.
        while (pos_ + 8 <= n) {
            std::uint64_t w = 0;
            std::memcpy(&w, d + pos_, 8);
            const std::uint64_t c = w ^ (0x2C * kOnes);
            const std::uint64_t stop = ((w - 0x21 * kOnes) & ~w & kHighs) | ((c - kOnes) & ~c & kHighs);
            if (stop != 0) {
                pos_ += static_cast<std::size_t>(__builtin_ctzll(stop)) / 8;
                break;
            }
            pos_ += 8;
        }
        while (pos_ < n && kind(d[pos_]) == kText) ++pos_;
        token = text_.substr(start, pos_ - start);
        // The separator after a value: blanks and at most one comma.
        skip_blanks(d, n);
        if (pos_ < n && d[pos_] == ',') ++pos_;
        return true;
    }

private:
    static constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    // Blanks from pos_ on: runs of spaces eight at a time.
    void skip_blanks(const char* d, std::size_t n) {
        while (pos_ + 8 <= n) {
            std::uint64_t w = 0;
            std::memcpy(&w, d + pos_, 8);
            const std::uint64_t other = w ^ (0x20 * kOnes);
            if (other != 0) {
                pos_ += static_cast<std::size_t>(__builtin_ctzll(other)) / 8;
                break;
            }
            pos_ += 8;
        }
        while (pos_ < n && kind(d[pos_]) == kBlank) ++pos_;
    }
    // Each character is a blank (space, tab, CR), a comma, or part of a value.
    enum : unsigned char { kText = 0,
                           kBlank = 1,
                           kComma = 2 };
    static unsigned char kind(char c) {
        static constexpr auto table = [] {
            std::array<unsigned char, 256> t{};
            t[' '] = t['\t'] = t['\r'] = kBlank;
            t[','] = kComma;
            return t;
        }();
        return table[static_cast<unsigned char>(c)];
    }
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

// The general data of a log: the gravity and the length scale of its
// "Gravity:" line, the water depth and density of the line after it.
struct GeneralData {
    float gravity = 0.0f, length_scale = 0.0f;
    bool depth_given = false;     // a number or "infinite" after "Water depth"
    bool depth_infinite = false;  // "infinite"
    float depth = 0.0f;
    bool density_given = false;  // the line holds "Water density"
    float density = 0.0f;        // as the log gives it (t/m3 or kg/m3)
};

// The values of the "Gravity:" line, judged alike for every import of the
// log: a gravity or a length scale that cannot be read (a blank one too),
// no "Length scale", or a value of 0 or less is refused with the lines of
// msg; false then.  Each value is set in data once it is accepted.
bool read_gravity_line(std::string_view line, GeneralData& data, const LogMessages& msg);

// The values of the line after it: the water depth after "Water depth" (a
// number, or "infinite"; any other word leaves it not given) and the
// density after "Water density".  A depth or a density of 0 or less, or a
// density that cannot be read, is refused with the lines of msg; false then.
// Each value is set in data once it is accepted.
bool read_depth_line(std::string_view line, GeneralData& data, const LogMessages& msg);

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

// A period of a log's list with the precision of its text: half a unit of
// its last digit ("4.5000" gives 5.0E-5, "1.638800E+02" 5.0E-5, "12" 0.5),
// and the text itself, for messages that show the period as the log does.
struct ListedPeriod {
    float period;
    float half_unit;
    std::string text;
};

// The period list of a log after its "POTEN" line (read last from lines):
// one line skipped, then the first value of each line as a period (-1 the
// infinite period, 0 the zero period) until a line whose first value is no
// number (a blank line does not end the list), which is left in `stop`.
// 0, or the read status (fio::IOS_EOF at the end of the file).
int read_period_list(LineSource& lines, std::vector<ListedPeriod>& periods, std::string& stop);

// The positive periods of the log on unit lun, ascending (read from its
// beginning, however long it is; the unit is rewound after): empty where
// the log has no "POTEN" list or cannot be read.
std::vector<ListedPeriod> log_periods(int lun);

// How one reading of a numeric file's first column fits a log's period
// list: the count of values that are no period of the list, and the first
// of them (the shortest period): the column's value, its period, and the
// listed period nearest to it.
struct ColumnFit {
    int missing = 0;
    double column = 0.0, period = 0.0;
    const ListedPeriod* nearest = nullptr;
};

// The first column read as periods and as circular frequencies against
// the periods of a log (as log_periods gives them).  A value fits a listed
// period within half a unit of the log's last digit, plus half a unit of
// the value's sixth significant digit (WAMIT writes 0.dddddd E+ee) carried
// into the period, plus the rounding of reader and log.
struct ColumnReadings {
    ColumnFit as_periods, as_frequencies;
    // The column holds circular frequencies (WAMIT's output option): that
    // reading misses fewer of its values than the reading as periods,
    // WAMIT's default, which a tie keeps.
    bool frequencies() const { return as_frequencies.missing < as_periods.missing; }
};
// fre are 2 pi over the column's values, ascending, as the numeric readers
// give them.
ColumnReadings read_column(const std::vector<ListedPeriod>& listed, std::span<const float> fre);

}  // namespace talvex::wamit
