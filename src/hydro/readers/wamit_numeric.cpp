// The numeric WAMIT files: mean wave-drift coefficients and motion transfer
// functions, read in one pass over the file and placed on the grid of their
// values.
//
// A large file is read in blocks into one buffer that is used again for
// every block, its numbers converted where they stand, and only what the
// tables need is kept of a record: its mode and one value (drift, the signed
// modulus) or two (motion, real and imaginary part), with the period and the
// heading kept once for each run of records that share them.  The first touch
// of fresh memory costs more than the reading of the file from the page
// cache, so nothing else of the size of the file is made.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "hydro/readers/file_stamp.hpp"
#include "hydro/readers/wamit.hpp"
#include "hydro/readers/wamit_text.hpp"
#include "numerics/zeroed_pages.hpp"
#include "platform/fio/fio.hpp"
#include "utility/math_constants.hpp"
#include "utility/text_words.hpp"

namespace talvex::wamit_numeric {
namespace {

constexpr std::size_t kTitleLength = 132;
constexpr float kHeadingTolerance = 1.0e-4f;              // degrees
constexpr std::size_t kBlockSize = std::size_t{1} << 20;  // bytes read at a time

enum class Kind { Drift,
                  Motion };

std::string number_text(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

std::string width5(long v) {
    char b[32];
    std::snprintf(b, sizeof b, "%5ld", v);
    return b;
}

struct NumericMessages {
    int unit;
    std::string file;
    bool quiet = false;  // a second reading for a message writes nothing
    void line(const std::string& text) const {
        if (!quiet) fio::write_line(unit, "     " + text);
    }
    void warning(const std::string& text) const { line("WARNING: " + text); }
    void not_read(long lines) const {
        line("WAMIT file NOT read sucsessfully");
        line(width5(lines) + " lines found in file " + file);
    }
    void line_error(long number) const { line("Error reading line" + width5(number) + " from file " + file); }
    // A file whose records do not fill the grid of its periods and headings.
    void refused(const std::string& reason) const {
        line("WAMIT file NOT read sucsessfully");
        line(reason);
    }
};

// ---- the lines of a file ------------------------------------------------------

// The lines of the file connected to a unit, numbered from 1, a trailing CR
// dropped.  A regular file is read by blocks into one buffer; any other
// file (a pipe, a device) record by record through its unit.
class FileLines {
public:
    explicit FileLines(int lun) : lun_(lun) {
        const fio::UnitInfo info = fio::inquire_unit(lun);
        if (!info.connected) {
            status_ = fio::IOS_NOT_OPEN;
            return;
        }
        struct stat st {};
        if (!info.name.empty() && ::stat(info.name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            fd_ = ::open(info.name.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd_ >= 0) {
                size_hint_ = static_cast<std::size_t>(st.st_size);
                buffer_ = ZeroedArray<char>(kBlockSize);
                return;
            }
        }
        fio::rewind(lun);
    }
    // The unit is left rewound, as both passes leave it.
    ~FileLines() {
        if (fd_ >= 0) ::close(fd_);
        fio::rewind(lun_);
    }
    FileLines(const FileLines&) = delete;
    FileLines& operator=(const FileLines&) = delete;

    // The next line; false at the end of the file or after a read error
    // (status() then tells which).
    bool next(std::string_view& line) {
        if (status_ != 0) return false;
        if (fd_ < 0) return next_record(line);
        for (;;) {
            const char* begin = buffer_.data() + start_;
            const char* end = buffer_.data() + filled_;
            const char* nl = static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
            if (nl || (eof_ && begin < end)) {
                const char* stop = nl ? nl : end;
                line = std::string_view(begin, static_cast<std::size_t>(stop - begin));
                start_ = static_cast<std::size_t>(stop - buffer_.data()) + (nl ? 1 : 0);
                if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
                ended_without_newline_ = nl == nullptr;
                ++number_;
                return true;
            }
            if (eof_) return false;
            if (!fill()) return false;
        }
    }
    long number() const { return number_; }
    int status() const { return status_; }
    // True when the last line read is the file's last and has no line end.
    bool ended_without_newline() const { return ended_without_newline_; }
    // An upper bound of the bytes of the file (0 where it is not known).
    std::size_t size_hint() const { return size_hint_; }
    // Reads the rest of the file; the count of all its lines (or of those
    // up to a read error).
    long count_all() {
        std::string_view line;
        while (next(line)) {
        }
        return number_;
    }

private:
    // Moves what is left of the buffer to its front and reads the next
    // block behind it; a line longer than the buffer makes it grow.
    bool fill() {
        if (start_ > 0) {
            std::memmove(buffer_.data(), buffer_.data() + start_, filled_ - start_);
            filled_ -= start_;
            start_ = 0;
        }
        if (filled_ == buffer_.size()) {
            ZeroedArray<char> larger(2 * buffer_.size());
            std::memcpy(larger.data(), buffer_.data(), filled_);
            buffer_ = std::move(larger);
        }
        for (;;) {
            const ssize_t n = ::read(fd_, buffer_.data() + filled_, buffer_.size() - filled_);
            if (n > 0) {
                filled_ += static_cast<std::size_t>(n);
                return true;
            }
            if (n == 0) {
                eof_ = true;
                return true;
            }
            if (errno == EINTR) continue;
            status_ = fio::IOS_READ_ERROR;
            return false;
        }
    }
    bool next_record(std::string_view& line) {
        const int st = fio::read_line(lun_, record_);
        if (st == fio::IOS_EOF || st == fio::IOS_EOF_DURING_READ) return false;
        if (st != 0) {
            status_ = st;
            return false;
        }
        line = record_;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++number_;
        return true;
    }

    int lun_;
    int fd_ = -1;
    int status_ = 0;
    ZeroedArray<char> buffer_;
    std::size_t start_ = 0, filled_ = 0, size_hint_ = 0;
    bool eof_ = false, ended_without_newline_ = false;
    long number_ = 0;
    std::string record_;
};

const char* fixed_title(Kind kind) {
    return kind == Kind::Drift ? " Identifier : Drift force coeff. from WAMIT file"
                               : " Identifier : Motion transfer functions";
}

// True when the first line is a title: fewer than two words, or word 1 or
// word 2 is not a number (an empty word counts as a number).  Tabs separate
// words as blanks do.
bool is_title(std::string_view line) {
    std::string text(line.substr(0, std::min<std::size_t>(line.size(), 120)));
    std::replace(text.begin(), text.end(), '\t', ' ');
    std::vector<std::string> words;
    int count = 0;
    SPLIT_WORDS(text, words, count, 10, 16);
    if (count < 2) return true;
    float period = 0, heading = 0;
    int integer = 0, status = 0;
    DECODE_NUMBER(period, integer, words[0], status);
    if (status == 1) return true;
    DECODE_NUMBER(heading, integer, words[1], status);
    return status == 1;
}

// Sorted distinct headings, equal ones within the tolerance merged (the
// first of a run stands for it).
std::vector<float> distinct(std::vector<float> v) {
    std::sort(v.begin(), v.end());
    std::vector<float> out;
    for (float x : v)
        if (out.empty() || x - out.back() > kHeadingTolerance) out.push_back(x);
    return out;
}

// The place of heading x in the sorted distinct list (within the
// tolerance); the hint is tried first, as the records come in runs.
int place_of(const std::vector<float>& list, float x, int hint) {
    const auto near = [&](float a) { return std::fabs(a - x) <= kHeadingTolerance; };
    if (hint >= 0 && hint < static_cast<int>(list.size()) && near(list[static_cast<std::size_t>(hint)])) return hint;
    auto it = std::lower_bound(list.begin(), list.end(), x);
    if (it != list.end() && near(*it)) return static_cast<int>(it - list.begin());
    if (it != list.begin() && near(*(it - 1))) return static_cast<int>(it - list.begin() - 1);
    return -1;
}

// A heading brought to 0 <= h < 360 degrees.
float circle_heading(float h) {
    float a = std::fmod(h, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (360.0f - a <= kHeadingTolerance) a = 0.0f;
    return a;
}

// ---- the first column ---------------------------------------------------------

// The exact value of a number's text (one that wamit::parse_real reads):
// its significant digits, without leading and trailing zeros, and the
// power of ten of the first of them, value = 0.digits x 10^exponent.  So
// "4.5", "4.50" and "0.450000E+01" are one value, and values that differ
// at the digits the file gives are never one, whatever single precision
// makes of them.
struct Decimal {
    bool negative = false;
    long exponent = 0;
    std::string digits;  // empty for zero

    // The ordering of values above 0, the only ones the grid holds.
    bool operator<(const Decimal& o) const { return exponent != o.exponent ? exponent < o.exponent : digits < o.digits; }
    // A text that is one for one value (the key of a look-up).
    std::string key() const { return (negative ? "-" : "") + digits + "e" + std::to_string(exponent); }
};

Decimal decimal_of(std::string_view t) {
    Decimal d;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) d.negative = t[i++] == '-';
    long before_point = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (t[i] == '.') {
            point = true;
        } else if (t[i] >= '0' && t[i] <= '9') {
            d.digits += t[i];
            if (!point) ++before_point;
        } else {
            break;
        }
    }
    // The exponent: after E, D or Q, or a sign right after the digits.
    if (i < t.size() && t[i] != '+' && t[i] != '-') ++i;
    bool down = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) down = t[i++] == '-';
    long e = 0;
    for (; i < t.size() && e < 1000000; ++i) e = e * 10 + (t[i] - '0');
    const std::size_t lead = std::min(d.digits.find_first_not_of('0'), d.digits.size());
    d.digits.erase(0, lead);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    d.exponent = d.digits.empty() ? 0 : before_point - static_cast<long>(lead) + (down ? -e : e);
    return d;
}

// The distinct values of a file's first column, each with its exact value
// and its text where the file first gives it.
struct ColumnValue {
    Decimal exact;
    float value;
    std::string text;
};

// ---- the records ------------------------------------------------------------

// Consecutive records with one period and one heading.
struct Run {
    std::uint32_t period;  // the value of the first column, by its id
    float heading;
    std::uint32_t first;  // its first record
    std::int64_t line;    // the line on which its first record starts
};

// The records of the file as far as the tables need them: per record a
// mode number (an index into the list of modes met) and its values; per
// run its period and heading.
struct Records {
    ZeroedList<Run> runs;
    ZeroedList<std::uint16_t> mode_ids;
    ZeroedList<float> values;  // `width` per record
    std::vector<int> modes;    // the modes met, by id
    int width = 1;
    std::size_t count() const { return mode_ids.size(); }
};

// A token compared with the last one of its field: a run of records repeats
// its period and heading, whose text is then converted once.
class SameText {
public:
    bool same(std::string_view t) const { return t.size() == size_ && t.size() <= sizeof text_ && std::memcmp(t.data(), text_, t.size()) == 0; }
    void keep(std::string_view t) {
        if (t.size() <= sizeof text_) std::memcpy(text_, t.data(), t.size());
        size_ = t.size() <= sizeof text_ ? t.size() : sizeof text_ + 1;
    }

private:
    char text_[40];
    std::size_t size_ = sizeof text_ + 1;
};

// The length of a number's text without its sign.
std::size_t digits_length(std::string_view t) {
    return !t.empty() && (t[0] == '-' || t[0] == '+') ? t.size() - 1 : t.size();
}

// The cells of a grid: the distinct periods (the values of the first
// column at the digits the file gives) and the distinct headings brought to
// 0 ... 360 degrees (both increasing) and the distinct modes.  The
// frequencies increase as the periods decrease: period p (from 0) has
// frequency place P - p (from 1).
struct Grid {
    std::vector<float> periods, headings;
    std::vector<std::uint32_t> period_ids;  // the value of the first column of each period
    std::vector<int> period_place;          // the place of each value id among the periods
    std::vector<int> modes;
    std::vector<std::uint16_t> mode_place;  // the place in `modes` of each mode id
    ZeroedArray<std::uint32_t> cell;        // record index + 1, 0 where empty
    int period_order = 1, heading_order = 1;
    std::size_t at(int p, int h, int m) const {
        return (static_cast<std::size_t>(p) * headings.size() + static_cast<std::size_t>(h)) * modes.size() +
               static_cast<std::size_t>(m);
    }
};

// A numeric file read whole: the title, its records and their grid.
class NumericFile {
public:
    NumericFile(int lun, int iuerr, Kind kind) : lun_(lun), kind_(kind), msg_{iuerr, wamit::unit_file_name(lun)} {
        records_.width = kind == Kind::Drift ? 1 : 2;
    }

    // Reads and checks the file; false after the message.
    bool read(std::string& title, int& title_flag) {
        FileLines lines(lun_);
        if (lines.status() != 0) {
            msg_.line_error(1);
            return false;
        }
        // Room for every record the file can hold (the shortest record
        // takes two characters a field); the pages are made as they fill.
        const std::size_t most = lines.size_hint() / (2 * static_cast<std::size_t>(fields())) + 1;
        records_.mode_ids.reserve(most);
        records_.values.reserve(most * static_cast<std::size_t>(records_.width));

        std::string_view first;
        const bool any = lines.next(first);
        if (!any && lines.status() != 0) return read_failure(lines);
        if (!any) {
            msg_.not_read(0);
            return false;
        }
        // A UTF-8 byte-order mark (an editor's) is no part of the first line.
        if (first.starts_with("\xEF\xBB\xBF")) first.remove_prefix(3);
        bool pending = false;
        if (is_title(first)) {
            title_flag = 1;
            title = pad(first, kTitleLength);
        } else {
            title_flag = 0;
            title = pad(fixed_title(kind_), kTitleLength);
            pending = true;
        }
        title_ = title;
        if (!parse_records(lines, first, pending)) return false;
        if (records_.count() == 0) {
            msg_.not_read(lines.count_all());
            return false;
        }
        return build_grid();
    }

    const Grid& grid() const { return grid_; }
    const Records& records() const { return records_; }
    const NumericMessages& messages() const { return msg_; }
    const std::string& title() const { return title_; }
    void set_message_unit(int iuerr) { msg_.unit = iuerr; }

private:
    // Drift: PER BETA1 BETA2 I MOD PHA; motion: PER BETA I MOD PHA RE IM;
    // further values of a record are checked to be numbers, not used.
    int fields() const { return kind_ == Kind::Drift ? 6 : 7; }
    int mode_field() const { return kind_ == Kind::Drift ? 3 : 2; }

    bool read_failure(FileLines& lines) {
        msg_.line_error(lines.number() + 1);
        return false;
    }

    // The id of a mode, a new one for a mode not met before; false when
    // the file has more modes than a block can hold.
    bool mode_id(int mode, std::uint16_t& id) {
        std::vector<int>& modes = records_.modes;
        if (last_mode_ < modes.size() && modes[last_mode_] == mode) {
            id = static_cast<std::uint16_t>(last_mode_);
            return true;
        }
        for (std::size_t k = 0; k < modes.size(); ++k)
            if (modes[k] == mode) {
                last_mode_ = k;
                id = static_cast<std::uint16_t>(k);
                return true;
            }
        if (modes.size() >= static_cast<std::size_t>(WAMIT_MAX_BLOCK)) return false;
        modes.push_back(mode);
        last_mode_ = modes.size() - 1;
        id = static_cast<std::uint16_t>(last_mode_);
        return true;
    }

    // One record being read: the fields the tables keep.
    struct Fields {
        float period = 0, heading = 0, heading2 = 0;
        std::uint32_t period_id = 0;  // the value of the first column, by its id
        int mode = 0;
        float v[4] = {};
        std::int64_t line = 0;      // where it starts
        std::size_t last_size = 0;  // digits of its last value
    };

    // Field k of a record from token t; false when it is no number.  The
    // period and headings of a run are converted once.
    static bool real_of(std::string_view t, float& x) { return wamit::plain_real(t, x) || wamit::parse_real(t, x); }

    // The value of token t, converted once for a run of the same text.
    static bool cached(std::string_view t, SameText& text, float& last, float& value) {
        if (text.same(t)) {
            value = last;
            return true;
        }
        if (!real_of(t, value)) return false;
        text.keep(t);
        last = value;
        return true;
    }

    // The first column: its value, and the id of its exact value (a text
    // not met before is looked up among the values met).
    bool store_period(Fields& r, std::string_view t) {
        if (period_text_.same(t)) {
            r.period = last_period_;
            r.period_id = last_period_id_;
            return true;
        }
        if (!real_of(t, r.period)) return false;
        period_text_.keep(t);
        Decimal exact = decimal_of(t);
        const auto [at, added] =
            column_index_.try_emplace(exact.key(), static_cast<std::uint32_t>(column_values_.size()));
        if (added) column_values_.push_back(ColumnValue{std::move(exact), r.period, std::string(t)});
        last_period_ = r.period;
        last_period_id_ = r.period_id = at->second;
        return true;
    }

    bool store_field(Fields& r, int k, std::string_view t) {
        if (k == mode_field()) return wamit::parse_int(t, r.mode);
        if (k == 0) return store_period(r, t);
        if (k == 1) return cached(t, heading_text_, last_heading_, r.heading);
        if (kind_ == Kind::Drift && k == 2) {
            // The second heading, compared with the text of the first.
            if (heading_text_.same(t)) {
                r.heading2 = last_heading_;
                return true;
            }
            return real_of(t, r.heading2);
        }
        // The values the tables keep: motion RE and IM, drift MOD and PHA;
        // the others are only checked to be numbers.
        const int v = k - mode_field() - 1;
        const bool kept = kind_ == Kind::Motion ? (v == 2 || v == 3) : (v == 0 || v == 1);
        if (!kept && wamit::plain_number(t)) return true;
        float x = 0;
        if (!real_of(t, x)) return false;
        if (k < fields()) r.v[v] = x;
        return true;
    }

    // Keeps a record that passed its checks.
    bool keep(const Fields& r) {
        const std::size_t index = records_.count();
        if (index == stop_at_) {
            stop_line_ = r.line;
            return false;
        }
        if (index >= UINT32_MAX) return false;
        std::uint16_t id = 0;
        if (!mode_id(r.mode, id)) return false;
        if (records_.runs.empty() || r.period_id != records_.runs.back().period ||
            r.heading != records_.runs.back().heading)
            records_.runs.push_back(Run{r.period_id, r.heading, static_cast<std::uint32_t>(index), r.line});
        records_.mode_ids.push_back(id);
        if (kind_ == Kind::Drift) {
            // The modulus with the sign of the phase: + within -90 ... 90 degrees.
            records_.values.push_back((r.v[1] < -90.0f || r.v[1] > 90.0f) ? -r.v[0] : r.v[0]);
        } else {
            records_.values.push_back(r.v[2]);
            records_.values.push_back(r.v[3]);
        }
        return true;
    }

    bool parse_records(FileLines& lines, std::string_view first, bool pending) {
        int expected = 0;  // the value count of the first record
        std::int64_t expected_line = 0;
        bool warned_period = false, warned_heading = false, one_line = false;
        // A record short of values stays open until the end of the file
        // shows whether the file was cut there.
        std::int64_t short_line = 0;
        int short_got = 0;
        // The shortest last value of the records read (digits, no sign).
        std::size_t shortest_last = SIZE_MAX;
        Fields last;
        bool have_last = false;
        std::string_view line;
        for (;;) {
            if (pending) {
                line = first;
                pending = false;
            } else if (!lines.next(line)) {
                if (lines.status() != 0) return read_failure(lines);
                break;
            }
            // A record: the values of a line, going on over further lines
            // while it has fewer than the record's fields (unless the file
            // has one record a line).
            Fields r;
            int got = 0;
            bool ok = true;
            std::string_view last_token;
            for (;;) {
                wamit::Tokens tokens(line);
                std::string_view t;
                while (tokens.next(t)) {
                    if (got == 0) r.line = lines.number();
                    if (!store_field(r, got, t)) {
                        msg_.line_error(lines.number());
                        return false;
                    }
                    last_token = t;
                    ++got;
                }
                if (got == 0 || got >= fields() || one_line) break;
                if (!lines.next(line)) {
                    if (lines.status() != 0) return read_failure(lines);
                    ok = false;
                    break;
                }
            }
            if (got == 0) continue;  // a blank line
            r.last_size = digits_length(last_token);
            if (short_line != 0) {
                // More records after a short one: it is no cut, it is wrong.
                refuse_count(short_line, short_got, expected, expected_line);
                return false;
            }
            if (!ok) {  // the file ends inside a record
                cut_line_ = r.line;
                break;
            }
            if (!(r.period > 0.0f)) {
                // A record short of values on the file's last line, without
                // its line end ("  0" of a record that was being written),
                // is where the file was cut, whatever its period reads as.
                if (got < expected && lines.ended_without_newline()) {
                    cut_line_ = r.line;
                    break;
                }
                if (!warned_period) msg_.warning("records with zero or infinite period ignored");
                warned_period = true;
                continue;
            }
            if (expected == 0) {
                // A file whose first record stands on one line has one
                // record a line: a short line is no record going on.
                expected = got;
                expected_line = r.line;
                one_line = lines.number() == r.line;
            } else if (got != expected) {
                if (got < expected) {
                    short_line = r.line;
                    short_got = got;
                    continue;
                }
                refuse_count(r.line, got, expected, expected_line);
                return false;
            }
            if (kind_ == Kind::Drift && std::fabs(r.heading2 - r.heading) > kHeadingTolerance) {
                // A cross term of a run with two heading lists: no mean drift.
                if (!warned_heading) msg_.warning("records of two different headings ignored");
                warned_heading = true;
                continue;
            }
            if (have_last) shortest_last = std::min(shortest_last, last.last_size);
            last = r;
            have_last = true;
            if (!keep(r)) {
                if (stop_at_ == SIZE_MAX) msg_.not_read(lines.count_all());
                return false;
            }
        }
        if (short_line != 0) cut_line_ = short_line;
        // A last line without its line end whose last value is shorter than
        // the same value of every record above it was cut inside that value.
        if (cut_line_ == 0 && have_last && lines.ended_without_newline() && last.last_size < shortest_last &&
            shortest_last != SIZE_MAX)
            cut_line_ = last.line;
        return true;
    }

    void refuse_count(std::int64_t line, int got, int expected, std::int64_t expected_line) const {
        msg_.refused("Line " + std::to_string(line) + " of file " + msg_.file + " has " + std::to_string(got) +
                     " values where its records have " + std::to_string(expected) + " (line " +
                     std::to_string(expected_line) + ")");
    }

    // The line on which record k starts: the file is read again, quietly,
    // up to that record (only for a message).
    std::int64_t record_line(std::size_t k) const {
        NumericFile again(lun_, msg_.unit, kind_);
        again.msg_.quiet = true;
        again.stop_at_ = k;
        std::string title;
        int flag = 0;
        again.read(title, flag);
        return again.stop_line_;
    }

    // True when the first column holds circular frequencies, as the imports
    // judge it from the periods that the log beside the file lists (found
    // once, for a message only): periods, WAMIT's default, where there is
    // no such log.
    bool frequency_column() {
        if (column_judged_) return frequency_column_;
        column_judged_ = true;
        const std::string name = fio::inquire_unit(lun_).name;
        if (name.empty()) return false;
        const int unit = fio::free_unit();
        if (open_wamit_log(unit, wamit_log_name(name)) != 0) return false;
        const std::vector<wamit::ListedPeriod> listed = wamit::log_periods(unit);
        fio::close(unit);
        const std::vector<float>& periods = grid_.periods;
        std::vector<float> fre(periods.size());
        for (std::size_t p = 0; p < periods.size(); ++p) fre[periods.size() - 1 - p] = TWO_PI_F / periods[p];
        frequency_column_ = !listed.empty() && wamit::read_column(listed, fre).frequencies();
        return frequency_column_;
    }
    // The word and the unit of the first column.
    const char* column_word() { return frequency_column() ? "frequency" : "period"; }
    const char* column_unit() { return frequency_column() ? "rad/s" : "s"; }
    // A value of the first column (period p of the grid) as the file gives
    // it, with the unit: "0.450000E+01 s", "0.157080E+00 rad/s".
    std::string column_text(int p) {
        return column_values_[grid_.period_ids[static_cast<std::size_t>(p)]].text + " " + column_unit();
    }
    // The value named: "period 0.450000E+01 s", "frequency 0.157080E+00 rad/s".
    std::string column_name(int p) { return column_word() + (" " + column_text(p)); }

    std::string cell_name(int p, float heading, int mode) {
        return column_name(p) + ", heading " + number_text(heading) + " deg, mode " + std::to_string(mode);
    }

    // The periods of the grid from the values of the first column at the
    // digits the file gives; false after the message of two of them that
    // single precision makes one frequency (2 pi over each, as the tables
    // take it), so that no table holds a frequency twice.  Two frequencies
    // that differ stay apart as 2 pi over them, the values an import takes
    // for a column of frequencies: 2 pi over a float is monotonic, and no
    // two neighbouring floats of different frequency give one value (every
    // pair of normal floats was tried).
    bool grid_periods(std::vector<std::uint32_t> ids) {
        Grid& g = grid_;
        // One id for one exact value: an id met again lies beside itself.
        std::sort(ids.begin(), ids.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return column_values_[a].exact < column_values_[b].exact; });
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        g.period_ids = ids;
        g.period_place.assign(column_values_.size(), -1);
        g.periods.resize(ids.size());
        for (std::size_t p = 0; p < ids.size(); ++p) {
            g.period_place[ids[p]] = static_cast<int>(p);
            g.periods[p] = column_values_[ids[p]].value;
        }
        for (std::size_t p = 1; p < ids.size(); ++p) {
            if (TWO_PI_F / g.periods[p - 1] > TWO_PI_F / g.periods[p]) continue;
            msg_.refused("File " + msg_.file + " holds " + column_name(static_cast<int>(p - 1)) + " and " +
                         column_name(static_cast<int>(p)) + ", which single precision cannot tell apart");
            return false;
        }
        return true;
    }

    bool build_grid() {
        Grid& g = grid_;
        const Run* runs = records_.runs.data();
        const std::size_t nruns = records_.runs.size();
        // The values as they change from run to run.
        std::vector<std::uint32_t> periods;
        std::vector<float> raw_headings;
        for (std::size_t k = 0; k < nruns; ++k) {
            if (periods.empty() || runs[k].period != periods.back()) periods.push_back(runs[k].period);
            if (raw_headings.empty() || runs[k].heading != raw_headings.back()) raw_headings.push_back(runs[k].heading);
        }
        if (!grid_periods(std::move(periods))) return false;
        g.modes = records_.modes;
        std::sort(g.modes.begin(), g.modes.end());
        g.mode_place.resize(records_.modes.size());
        for (std::size_t id = 0; id < records_.modes.size(); ++id)
            g.mode_place[id] = static_cast<std::uint16_t>(
                std::lower_bound(g.modes.begin(), g.modes.end(), records_.modes[id]) - g.modes.begin());
        // Headings: those that stand for one direction (180 and -180, 0 and
        // 360) are one; the records of a heading within 0 ... 360 stand for
        // that direction, the others are passed over.
        const std::vector<float> raw = distinct(std::move(raw_headings));
        std::vector<float> circle(raw.size());
        for (std::size_t k = 0; k < raw.size(); ++k) circle[k] = circle_heading(raw[k]);
        g.headings = distinct(circle);
        std::vector<int> standing(g.headings.size(), -1);  // the raw heading kept for each direction
        for (std::size_t k = 0; k < raw.size(); ++k) {
            const int h = place_of(g.headings, circle[k], -1);
            int& s = standing[static_cast<std::size_t>(h)];
            const bool within = raw[k] >= 0.0f && raw[k] < 360.0f;
            if (s < 0 || (within && !(raw[static_cast<std::size_t>(s)] >= 0.0f && raw[static_cast<std::size_t>(s)] < 360.0f)))
                s = static_cast<int>(k);
        }
        // The order of the file's first change of period and of heading.
        const auto place = [&g](const Run& run) { return g.period_place[run.period]; };
        for (std::size_t k = 0; k < nruns; ++k)
            if (runs[k].period != runs[0].period) {
                g.period_order = place(runs[k]) > place(runs[0]) ? 0 : 1;
                break;
            }
        for (std::size_t k = 0; k < nruns; ++k)
            if (runs[k].heading != runs[0].heading) {
                g.heading_order = runs[k].heading < runs[0].heading ? 0 : 1;
                break;
            }
        const std::size_t count = records_.count();
        const double cells = static_cast<double>(g.periods.size()) * static_cast<double>(g.headings.size()) *
                             static_cast<double>(g.modes.size());
        if (cells > 4.0 * static_cast<double>(count) + 1024.0) {
            msg_.refused("The records of file " + msg_.file + " do not fill a grid of periods and headings (" +
                         std::to_string(g.periods.size()) + " periods, " + std::to_string(g.headings.size()) +
                         " headings, " + std::to_string(count) + " records)");
            return false;
        }
        g.cell.assign_zeros(static_cast<std::size_t>(cells));
        std::vector<int> filled(g.periods.size(), 0);  // cells filled per period
        std::vector<std::int64_t> last_line(g.periods.size(), 0);
        const std::uint16_t* ids = records_.mode_ids.data();
        int hh = -1, hr = -1;
        std::size_t used = 0;
        for (std::size_t k = 0; k < nruns; ++k) {
            const Run& run = runs[k];
            const std::size_t end = k + 1 < nruns ? runs[k + 1].first : count;
            const int hp = place(run);
            hr = place_of(raw, run.heading, hr);
            hh = place_of(g.headings, circle[static_cast<std::size_t>(hr)], hh);
            if (standing[static_cast<std::size_t>(hh)] != hr) continue;  // the same direction once more
            for (std::size_t r = run.first; r < end; ++r) {
                std::uint32_t& c = g.cell[g.at(hp, hh, g.mode_place[ids[r]])];
                if (c != 0) {
                    msg_.refused("Records of " + cell_name(hp, run.heading, records_.modes[ids[r]]) +
                                 " given twice in file " + msg_.file + " (lines " + std::to_string(record_line(c - 1)) +
                                 " and " + std::to_string(record_line(r)) + ")");
                    return false;
                }
                c = static_cast<std::uint32_t>(r) + 1;
                ++used;
            }
            filled[static_cast<std::size_t>(hp)] += static_cast<int>(end - run.first);
            last_line[static_cast<std::size_t>(hp)] = run.line;
        }
        const int per_period = static_cast<int>(g.headings.size() * g.modes.size());
        if (used == g.cell.size() && cut_line_ == 0) return true;
        // The period of the file's last record is incomplete, or the file
        // ends inside a record: the file was cut.
        const int last = place(runs[nruns - 1]);
        if (cut_line_ != 0 || filled[static_cast<std::size_t>(last)] < per_period) {
            std::int64_t best = 0;
            int complete = -1;
            for (std::size_t p = 0; p < g.periods.size(); ++p)
                if (filled[p] == per_period && last_line[p] > best) best = last_line[p], complete = static_cast<int>(p);
            std::string reason = "File " + msg_.file + " ends inside ";
            reason += cut_line_ != 0 ? "the record of line " + std::to_string(cut_line_)
                                     : "the records of " + column_name(last);
            reason += "; ";
            reason += complete < 0 ? "no " + std::string(column_word()) + " is complete"
                                   : "the last complete " + std::string(column_word()) + " is " + column_text(complete);
            msg_.refused(reason);
            return false;
        }
        for (std::size_t p = 0; p < g.periods.size(); ++p)
            for (std::size_t h = 0; h < g.headings.size(); ++h)
                for (std::size_t m = 0; m < g.modes.size(); ++m)
                    if (g.cell[g.at(static_cast<int>(p), static_cast<int>(h), static_cast<int>(m))] == 0) {
                        msg_.refused("No record of " + cell_name(static_cast<int>(p), g.headings[h], g.modes[m]) +
                                     " in file " + msg_.file);
                        return false;
                    }
        return true;
    }

    int lun_;
    Kind kind_;
    NumericMessages msg_;
    std::string title_;
    Records records_;
    std::int64_t cut_line_ = 0;
    Grid grid_;
    SameText period_text_, heading_text_;
    float last_period_ = 0, last_heading_ = 0;
    std::uint32_t last_period_id_ = 0;
    // The distinct values of the first column, by id, and the ids by value.
    std::vector<ColumnValue> column_values_;
    std::unordered_map<std::string, std::uint32_t> column_index_;
    bool column_judged_ = false, frequency_column_ = false;
    std::size_t last_mode_ = 0;
    // A quiet reading that stops at record stop_at_ and gives its line.
    std::size_t stop_at_ = SIZE_MAX;
    std::int64_t stop_line_ = 0;
};

FileStamp stamp_of(int lun) { return file_stamp(fio::inquire_unit(lun).name); }

// The file the last scan pass read, kept for the read pass that follows it
// on the same unit (the drivers call the two passes back to back), so that
// the file is read and placed once.  A file changed in between is read
// again.
struct ScannedFile {
    int lun = -1;
    Kind kind = Kind::Drift;
    FileStamp stamp;
    std::unique_ptr<NumericFile> file;
};

ScannedFile& last_scan() {
    static thread_local ScannedFile s;
    return s;
}

// The scan pass of both numeric readers: the counts of the grid, handed to
// the caller's words (the mode count only for the drift file); ierr -1
// after the message.
void scan_pass(int lun, int iuerr, Kind kind, std::string& title, int& ierr, int& title_flag, int& periods,
               int& headings, int& period_order, int& heading_order, int* block) {
    ScannedFile& kept = last_scan();
    kept.file.reset();
    auto file = std::make_unique<NumericFile>(lun, iuerr, kind);
    int flag = 0;
    if (!file->read(title, flag)) {
        ierr = -1;
        return;
    }
    const Grid& g = file->grid();
    title_flag = flag;
    periods = static_cast<int>(g.periods.size());
    headings = static_cast<int>(g.headings.size());
    if (block) *block = static_cast<int>(g.modes.size());
    period_order = g.period_order;
    heading_order = g.heading_order;
    kept.stamp = stamp_of(lun);
    if (!kept.stamp.valid()) return;
    kept.lun = lun;
    kept.kind = kind;
    kept.file = std::move(file);
}

// The read pass of both numeric readers: the records placed by the scan
// (the file is read and placed again where the scan was not kept for it);
// a grid other than that of the scan (a file changed between the passes)
// is refused.  store(mode, values, period index, heading index) handles
// one record, indices from 1.  False after the message.
template <class Store>
bool read_records(int lun, int iuerr, Kind kind, int periods, int headings, int block, std::string& title,
                  std::span<float> frequencies, std::span<float> heading_list, Store store) {
    ScannedFile& kept = last_scan();
    std::unique_ptr<NumericFile> taken = std::move(kept.file);
    if (taken && !(kept.lun == lun && kept.kind == kind && kept.stamp == stamp_of(lun))) taken.reset();
    if (taken) {
        taken->set_message_unit(iuerr);
        title = taken->title();
    } else {
        taken = std::make_unique<NumericFile>(lun, iuerr, kind);
        int flag = 0;
        if (!taken->read(title, flag)) return false;
    }
    const NumericFile& file = *taken;
    const Grid& g = file.grid();
    if (static_cast<int>(g.periods.size()) != periods || static_cast<int>(g.headings.size()) != headings ||
        (block > 0 && static_cast<int>(g.modes.size()) != block)) {
        file.messages().refused("File " + file.messages().file + " changed after it was scanned");
        return false;
    }
    const Records& records = file.records();
    const std::size_t np = g.periods.size(), nh = g.headings.size(), nm = g.modes.size();
    for (std::size_t p = 0; p < np; ++p) frequencies[np - 1 - p] = TWO_PI_F / g.periods[p];
    for (std::size_t h = 0; h < nh; ++h) heading_list[h] = g.headings[h] * RAD_PER_DEG_F;
    const std::size_t width = static_cast<std::size_t>(records.width);
    const float* values = records.values.data();
    for (std::size_t p = 0; p < np; ++p)
        for (std::size_t h = 0; h < nh; ++h)
            for (std::size_t m = 0; m < nm; ++m) {
                const std::size_t r = g.cell[g.at(static_cast<int>(p), static_cast<int>(h), static_cast<int>(m))] - 1;
                store(g.modes[m], values + r * width, static_cast<int>(np - p), static_cast<int>(h) + 1);
            }
    return true;
}

void check_read_arguments(int periods, int extent, int block, std::size_t table_per_place, std::span<float> frequencies,
                          std::span<float> headings, std::size_t table_size) {
    if (periods < 1 || extent < 2 || block > WAMIT_MAX_BLOCK)
        throw std::invalid_argument("WAMIT reader: counts of the read pass out of range");
    const std::size_t p = static_cast<std::size_t>(periods), h = static_cast<std::size_t>(extent);
    if (frequencies.size() < p || headings.size() < h || table_size < p * h * table_per_place)
        throw std::invalid_argument("WAMIT reader: tables smaller than the counts of the scan");
}

void warn_modes(int iuerr, bool& warned) {
    if (warned) return;
    fio::write_line(iuerr, "     WARNING: records of modes outside 1 to 6 ignored");
    warned = true;
}

}  // namespace
}  // namespace talvex::wamit_numeric

namespace talvex {

void READ_WAMIT_DRIFT(int lun, int iuerr, int pass, float length_scale, float gravity, float density,
                      int& title_flag, int& periods, int& headings_count, int& block_length, int& period_order,
                      int& heading_order, int dof, std::span<float> frequencies, std::span<float> headings,
                      std::span<float> drift, std::string& title, int& ierr) {
    using namespace wamit_numeric;
    if (pass < 2) {
        scan_pass(lun, iuerr, Kind::Drift, title, ierr, title_flag, periods, headings_count, period_order,
                  heading_order, &block_length);
        return;
    }
    if (dof != 3 && dof != 6) throw std::invalid_argument("READ_WAMIT_DRIFT: degrees of freedom must be 3 or 6");
    if (block_length < 1) throw std::invalid_argument("READ_WAMIT_DRIFT: block length below 1");
    check_read_arguments(periods, headings_count, block_length, static_cast<std::size_t>(dof), frequencies, headings,
                         drift.size());
    const std::size_t extent = static_cast<std::size_t>(headings_count);
    const std::size_t np = static_cast<std::size_t>(periods);
    const float force = gravity * density * length_scale;
    const float moment = length_scale * force;
    bool warned = false;
    // values[0] is the modulus with the sign of its phase.
    auto store = [&](int mode, const float* values, int pi, int hi) {
        int k = mode;
        if (k < 0) return;  // the records of negative modes are not used
        if (k == 0 || k > 6) {
            warn_modes(iuerr, warned);
            return;
        }
        const float factor = k <= 3 ? force : moment;
        if (dof == 3) {
            if (k >= 3 && k <= 5) return;
            if (k == 6) k = 3;
        }
        drift[static_cast<std::size_t>(hi - 1) + extent * (static_cast<std::size_t>(pi - 1) + np * static_cast<std::size_t>(k - 1))] =
            values[0] * factor;
    };
    if (!read_records(lun, iuerr, Kind::Drift, periods, headings_count - 1, block_length, title, frequencies,
                      headings, store))
        ierr = -1;
}

void READ_WAMIT_RAO(int lun, int iuerr, int pass, float length_scale, int& title_flag, int& periods,
                    int& headings_count, int& period_order, int& heading_order, std::span<float> frequencies,
                    std::span<float> headings, std::span<std::complex<float>> motion, std::string& title,
                    int& ierr) {
    using namespace wamit_numeric;
    if (pass < 2) {
        scan_pass(lun, iuerr, Kind::Motion, title, ierr, title_flag, periods, headings_count, period_order,
                  heading_order, nullptr);
        return;
    }
    check_read_arguments(periods, headings_count, 0, 6, frequencies, headings, motion.size());
    const std::size_t np = static_cast<std::size_t>(periods);
    bool warned = false;
    // values are the real and the imaginary part.
    auto store = [&](int mode, const float* values, int pi, int hi) {
        if (mode < 1 || mode > 6) {
            warn_modes(iuerr, warned);
            return;
        }
        std::complex<float> value(values[0], values[1]);
        if (mode >= 4) value = std::complex<float>(values[0] / length_scale, values[1] / length_scale);
        motion[static_cast<std::size_t>(mode - 1) + 6 * (static_cast<std::size_t>(pi - 1) + np * static_cast<std::size_t>(hi - 1))] =
            value;
    };
    if (!read_records(lun, iuerr, Kind::Motion, periods, headings_count - 1, 0, title, frequencies, headings, store))
        ierr = -1;
}

}  // namespace talvex
