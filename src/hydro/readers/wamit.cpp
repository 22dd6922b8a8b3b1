#include "hydro/readers/wamit.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "hydro/readers/file_stamp.hpp"
#include "hydro/readers/wamit_text.hpp"
#include "platform/fio/fio.hpp"
#include "utility/text_words.hpp"

namespace talvex {
namespace {

using wamit::LineSource;

constexpr int kHeaderSearchLines = 10000;
constexpr float kTwoPi = 6.2831855f;
constexpr float kDegree = 0.017453292f;
constexpr std::size_t kTitleLength = 132;
constexpr const char* kAboveZero = "it must be above 0";

std::string fmt(const char* format, long v) {
    char b[64];
    std::snprintf(b, sizeof b, format, v);
    return b;
}

// ---- WAMPAR -------------------------------------------------------------

struct ParMessages : wamit::LogMessages {
    explicit ParMessages(int u) : LogMessages{u, "***  Error return from routine WAMPAR  ***"} {}
    void parameter(const char* name) const {
        char b[16];
        std::snprintf(b, sizeof b, "%-8s", name);
        line(std::string("***  Error in reading parameter ") + b);
        closing();
    }
};

bool same_word(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (std::toupper(static_cast<unsigned char>(a[k])) != std::toupper(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

// ---- numeric files --------------------------------------------------------

enum class Kind { Drift, Motion };

// One record of a numeric file: period, heading(s), mode and the values
// after the mode (drift: MOD, PHA; motion: MOD, PHA, RE, IM).
struct Record {
    float period = 0, heading = 0, heading2 = 0;
    int mode = 0;
    float v[4] = {};
    long line = 0;  // the line on which the record starts
};

std::string number_text(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

struct NumericMessages {
    int unit;
    std::string file;
    void line(const std::string& text) const { fio::write_line(unit, "     " + text); }
    void not_read(long lines) const {
        line("WAMIT file NOT read sucsessfully");
        line(fmt("%5ld", lines) + " lines found in file");
    }
    void line_error(long number) const {
        line("Error reading line" + fmt("%5ld", number) + " from file " + file);
    }
    // A file whose records do not fill the grid of its periods and headings.
    void refused(const std::string& reason) const {
        line("WAMIT file NOT read sucsessfully");
        line(reason);
    }
};

// Fresh pages cost more than the reading of a file from the page cache:
// the text buffer of the last file read is kept for the next one (up to a
// size worth keeping).
constexpr std::size_t kKeptBuffer = std::size_t{256} << 20;

std::string& kept_buffer() {
    static thread_local std::string buffer;
    return buffer;
}

std::vector<Record>& kept_records() {
    static thread_local std::vector<Record> records;
    return records;
}

// The whole file on unit lun in text: read at once where the unit is
// connected to a regular file, record by record otherwise.  0, or the read
// status with `lines` the count of lines read before it.
int load_file(int lun, std::string& text, long& lines) {
    lines = 0;
    text.clear();
    if (kept_buffer().capacity() > text.capacity()) text.swap(kept_buffer());
    const fio::UnitInfo info = fio::inquire_unit(lun);
    if (!info.connected) return fio::IOS_NOT_OPEN;
    struct stat st {};
    if (!info.name.empty() && ::stat(info.name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        if (std::FILE* f = std::fopen(info.name.c_str(), "rb")) {
            text.resize(static_cast<std::size_t>(st.st_size));
            std::size_t got = std::fread(text.data(), 1, text.size(), f);
            char more[4096];
            std::size_t n = 0;
            text.resize(got);
            while ((n = std::fread(more, 1, sizeof more, f)) > 0) text.append(more, n);  // a file that grew
            const bool failed = std::ferror(f) != 0;
            std::fclose(f);
            if (!failed) return 0;
            text.clear();
            return fio::IOS_READ_ERROR;
        }
    }
    fio::rewind(lun);
    std::string record;
    int status = 0;
    while ((status = fio::read_line(lun, record)) == 0) {
        text += record;
        text += '\n';
        ++lines;
    }
    return status == fio::IOS_EOF || status == fio::IOS_EOF_DURING_READ ? 0 : status;
}

// The lines of a text held in memory, numbered from 1; a trailing CR is
// dropped.
class TextLines {
public:
    explicit TextLines(std::string_view text) : rest_(text) {}
    bool next(std::string_view& line) {
        if (rest_.empty()) return false;
        const std::size_t end = rest_.find('\n');
        line = rest_.substr(0, end);
        rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++number_;
        return true;
    }
    long number() const { return number_; }
    // True when nothing but blanks and line ends is left.
    bool only_blanks_left() const { return rest_.find_first_not_of(" \t\r\n") == std::string_view::npos; }
    // The count of all lines of the text (read and left).
    long total() const {
        long n = number_;
        std::size_t from = 0;
        while (from < rest_.size()) {
            ++n;
            const std::size_t end = rest_.find('\n', from);
            if (end == std::string_view::npos) break;
            from = end + 1;
        }
        return n;
    }

private:
    std::string_view rest_;
    long number_ = 0;
};

const char* fixed_title(Kind kind) {
    return kind == Kind::Drift ? " Identifier : Drift force coeff. from WAMIT file"
                               : " Identifier : Motion transfer functions";
}

// True when the first line is a title: fewer than two words, or word 1 or
// word 2 is not a number (an empty word counts as a number).
bool is_title(std::string_view line) {
    std::vector<std::string> words;
    int count = 0;
    SPLIT_WORDS(line.substr(0, std::min<std::size_t>(line.size(), 120)), words, count, 10, 16);
    if (count < 2) return true;
    float period = 0, heading = 0;
    int integer = 0, status = 0;
    DECODE_NUMBER(period, integer, words[0], status);
    if (status == 1) return true;
    DECODE_NUMBER(heading, integer, words[1], status);
    return status == 1;
}

constexpr float kPeriodTolerance = 1.0e-5f;   // relative
constexpr float kHeadingTolerance = 1.0e-4f;  // degrees

// Sorted distinct values of v, equal values within the tolerance merged
// (the first of a run stands for it).
std::vector<float> distinct(std::vector<float> v, bool relative, float tolerance) {
    std::sort(v.begin(), v.end());
    std::vector<float> out;
    for (float x : v) {
        if (!out.empty()) {
            const float limit = relative ? tolerance * std::max(std::fabs(x), std::fabs(out.back())) : tolerance;
            if (x - out.back() <= limit) continue;
        }
        out.push_back(x);
    }
    return out;
}

// The place of x in the sorted distinct list (within the tolerance); the
// hint is tried first, as the records come in runs.
int place_of(const std::vector<float>& list, float x, bool relative, float tolerance, int hint) {
    const auto near = [&](float a) {
        const float limit = relative ? tolerance * std::max(std::fabs(a), std::fabs(x)) : tolerance;
        return std::fabs(a - x) <= limit;
    };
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

// The records of a numeric file placed on the grid of their values: the
// distinct periods and the distinct headings brought to 0 ... 360 degrees
// (both increasing) and the distinct modes; cell (period, heading, mode)
// holds the record there.  The frequencies increase as the periods
// decrease: period p (from 0) has frequency place P - p (from 1).
struct Grid {
    std::vector<float> periods, headings;
    std::vector<int> modes;
    std::vector<int> cell;  // record index + 1, 0 where empty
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
        records_.swap(kept_records());  // the storage of the last file's records, as for the text
        records_.clear();
    }
    ~NumericFile() {
        if (records_.capacity() * sizeof(Record) > kKeptBuffer) return;
        records_.clear();
        kept_records().swap(records_);
    }
    NumericFile(const NumericFile&) = delete;
    NumericFile& operator=(const NumericFile&) = delete;

    // Reads and checks the file; false after the message.
    bool read(std::string& title, int& title_flag) {
        long lines_read = 0;
        const int st = load_file(lun_, text_, lines_read);
        fio::rewind(lun_);
        if (st != 0) {
            msg_.line_error(lines_read + 1);
            return false;
        }
        TextLines lines(text_);
        std::string_view first;
        if (!lines.next(first)) {
            msg_.not_read(0);
            return false;
        }
        std::string_view pending;
        bool have_pending = false;
        if (is_title(first)) {
            title_flag = 1;
            title = pad(first, kTitleLength);
        } else {
            title_flag = 0;
            title = pad(fixed_title(kind_), kTitleLength);
            pending = first;
            have_pending = true;
        }
        title_ = title;
        const bool parsed = parse_records(lines, pending, have_pending);
        const long total = parsed ? lines.total() : 0;
        give_back_text();
        if (!parsed) return false;
        if (records_.empty()) {
            msg_.not_read(total);
            return false;
        }
        return build_grid(total);
    }

    const Grid& grid() const { return grid_; }
    const std::vector<Record>& records() const { return records_; }
    const NumericMessages& messages() const { return msg_; }
    const std::string& title() const { return title_; }
    // The text is no longer needed once the records are read: its buffer
    // goes back for the next file.
    void give_back_text() {
        text_.clear();
        if (text_.capacity() <= kKeptBuffer) kept_buffer().swap(text_);
        text_ = std::string();
    }
    void set_message_unit(int iuerr) { msg_.unit = iuerr; }

private:
    // Drift: PER BETA1 BETA2 I MOD PHA; motion: PER BETA I MOD PHA RE IM;
    // further values of a record are checked to be numbers, not used.
    int fields() const { return kind_ == Kind::Drift ? 6 : 7; }
    int mode_field() const { return kind_ == Kind::Drift ? 3 : 2; }

    bool parse_records(TextLines& lines, std::string_view pending, bool have_pending) {
        int expected = 0;  // the value count of the first record
        long expected_line = 0;
        bool warned_period = false, warned_heading = false, one_line = false;
        std::string_view line;
        for (;;) {
            if (have_pending) {
                line = pending;
                have_pending = false;
            } else if (!lines.next(line)) {
                break;
            }
            // A record: the values of a line, going on over further lines
            // while it has fewer than the record's fields (unless the file
            // has one record a line).
            Record r;
            int got = 0;
            bool ok = true;
            for (;;) {
                wamit::Tokens tokens(line);
                std::string_view t;
                while (tokens.next(t)) {
                    if (got == 0) r.line = lines.number();
                    if (!store_field(r, got, t)) {
                        msg_.line_error(lines.number());
                        return false;
                    }
                    ++got;
                }
                if (got == 0 || got >= fields() || one_line) break;
                if (!lines.next(line)) {
                    ok = false;
                    break;
                }
            }
            if (got == 0) continue;  // a blank line
            if (!ok) {  // the file ends inside a record
                cut_line_ = r.line;
                break;
            }
            if (!(r.period > 0.0f)) {
                if (!warned_period) fio::write_line(msg_.unit, "     WARNING: records with zero or infinite period ignored");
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
                if (got < expected && lines.only_blanks_left()) {
                    cut_line_ = r.line;
                    break;
                }
                msg_.refused("Line " + std::to_string(r.line) + " of file " + msg_.file + " has " +
                             std::to_string(got) + " values where its records have " + std::to_string(expected) +
                             " (line " + std::to_string(expected_line) + ")");
                return false;
            }
            if (kind_ == Kind::Drift && std::fabs(r.heading2 - r.heading) > kHeadingTolerance) {
                // A cross term of a run with two heading lists: no mean drift.
                if (!warned_heading)
                    fio::write_line(msg_.unit, "     WARNING: records of two different headings ignored");
                warned_heading = true;
                continue;
            }
            records_.push_back(r);
        }
        return true;
    }

    // Field k of a record from token t; false when it is no number.
    bool store_field(Record& r, int k, std::string_view t) const {
        if (k == mode_field()) return wamit::parse_int(t, r.mode);
        float x = 0;
        if (!wamit::parse_real(t, x)) return false;
        if (k == 0) r.period = x;
        else if (k == 1) r.heading = x;
        else if (kind_ == Kind::Drift && k == 2) r.heading2 = x;
        else if (k < fields()) r.v[k - mode_field() - 1] = x;
        return true;
    }

    std::string cell_name(const Record& r) const {
        return "period " + number_text(r.period) + " s, heading " + number_text(r.heading) + " deg, mode " +
               std::to_string(r.mode);
    }

    bool build_grid(long total_lines) {
        Grid& g = grid_;
        // The values as they change from record to record (the records come
        // in runs of one period and one heading).
        std::vector<float> periods, raw_headings;
        std::vector<int> modes;
        for (const Record& r : records_) {
            if (periods.empty() || r.period != periods.back()) periods.push_back(r.period);
            if (raw_headings.empty() || r.heading != raw_headings.back()) raw_headings.push_back(r.heading);
            if (std::find(modes.begin(), modes.end(), r.mode) == modes.end()) modes.push_back(r.mode);
        }
        g.periods = distinct(std::move(periods), true, kPeriodTolerance);
        std::sort(modes.begin(), modes.end());
        modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
        g.modes = std::move(modes);
        if (g.modes.size() > static_cast<std::size_t>(WAMIT_MAX_BLOCK)) {
            msg_.not_read(total_lines);
            return false;
        }
        // Headings: those that stand for one direction (180 and -180, 0 and
        // 360) are one; the records of a heading within 0 ... 360 stand for
        // that direction, the others are passed over.
        const std::vector<float> raw = distinct(std::move(raw_headings), false, kHeadingTolerance);
        std::vector<float> circle(raw.size());
        for (std::size_t k = 0; k < raw.size(); ++k) circle[k] = circle_heading(raw[k]);
        g.headings = distinct(circle, false, kHeadingTolerance);
        std::vector<int> standing(g.headings.size(), -1);  // the raw heading kept for each direction
        for (std::size_t k = 0; k < raw.size(); ++k) {
            const int h = place_of(g.headings, circle[k], false, kHeadingTolerance, -1);
            int& s = standing[static_cast<std::size_t>(h)];
            const bool within = raw[k] >= 0.0f && raw[k] < 360.0f;
            if (s < 0 || (within && !(raw[static_cast<std::size_t>(s)] >= 0.0f && raw[static_cast<std::size_t>(s)] < 360.0f)))
                s = static_cast<int>(k);
        }
        // The order of the file's first change of period and of heading.
        for (const Record& r : records_)
            if (r.period != records_.front().period) {
                g.period_order = r.period > records_.front().period ? 0 : 1;
                break;
            }
        for (const Record& r : records_)
            if (r.heading != records_.front().heading) {
                g.heading_order = r.heading < records_.front().heading ? 0 : 1;
                break;
            }
        const double cells = static_cast<double>(g.periods.size()) * static_cast<double>(g.headings.size()) *
                             static_cast<double>(g.modes.size());
        if (cells > 4.0 * static_cast<double>(records_.size()) + 1024.0) {
            msg_.refused("The records of file " + msg_.file + " do not fill a grid of periods and headings (" +
                         std::to_string(g.periods.size()) + " periods, " + std::to_string(g.headings.size()) +
                         " headings, " + std::to_string(records_.size()) + " records)");
            return false;
        }
        g.cell.assign(static_cast<std::size_t>(cells), 0);
        std::vector<int> filled(g.periods.size(), 0);  // cells filled per period
        std::vector<long> last_line(g.periods.size(), 0);
        int hp = -1, hh = -1, hr = -1, hm = -1;
        std::size_t used = 0;
        for (std::size_t k = 0; k < records_.size(); ++k) {
            const Record& r = records_[k];
            hp = place_of(g.periods, r.period, true, kPeriodTolerance, hp);
            hr = place_of(raw, r.heading, false, kHeadingTolerance, hr);
            hh = place_of(g.headings, circle[static_cast<std::size_t>(hr)], false, kHeadingTolerance, hh);
            if (standing[static_cast<std::size_t>(hh)] != hr) continue;  // the same direction once more
            const auto mi = std::lower_bound(g.modes.begin(), g.modes.end(), r.mode);
            hm = static_cast<int>(mi - g.modes.begin());
            int& c = g.cell[g.at(hp, hh, hm)];
            if (c != 0) {
                msg_.refused("Records of " + cell_name(r) + " given twice in file " + msg_.file + " (lines " +
                             std::to_string(records_[static_cast<std::size_t>(c - 1)].line) + " and " +
                             std::to_string(r.line) + ")");
                return false;
            }
            c = static_cast<int>(k) + 1;
            ++filled[static_cast<std::size_t>(hp)];
            last_line[static_cast<std::size_t>(hp)] = r.line;
            ++used;
        }
        const int per_period = static_cast<int>(g.headings.size() * g.modes.size());
        if (used == g.cell.size() && cut_line_ == 0) return true;
        // The period of the file's last record is incomplete, or the file
        // ends inside a record: the file was cut.
        const int last = place_of(g.periods, records_.back().period, true, kPeriodTolerance, -1);
        if (cut_line_ != 0 || filled[static_cast<std::size_t>(last)] < per_period) {
            long best = 0;
            int complete = -1;
            for (std::size_t p = 0; p < g.periods.size(); ++p)
                if (filled[p] == per_period && last_line[p] > best) best = last_line[p], complete = static_cast<int>(p);
            std::string reason = "File " + msg_.file + " ends inside ";
            reason += cut_line_ != 0 ? "the record of line " + std::to_string(cut_line_)
                                     : "the records of period " + number_text(records_.back().period) + " s";
            reason += "; ";
            reason += complete < 0 ? std::string("no period is complete")
                                   : "the last complete period is " +
                                         number_text(g.periods[static_cast<std::size_t>(complete)]) + " s";
            msg_.refused(reason);
            return false;
        }
        for (std::size_t p = 0; p < g.periods.size(); ++p)
            for (std::size_t h = 0; h < g.headings.size(); ++h)
                for (std::size_t m = 0; m < g.modes.size(); ++m)
                    if (g.cell[g.at(static_cast<int>(p), static_cast<int>(h), static_cast<int>(m))] == 0) {
                        msg_.refused("No record of period " + number_text(g.periods[p]) + " s, heading " +
                                     number_text(g.headings[h]) + " deg, mode " + std::to_string(g.modes[m]) +
                                     " in file " + msg_.file);
                        return false;
                    }
        return true;
    }

    int lun_;
    Kind kind_;
    NumericMessages msg_;
    std::string text_, title_;
    std::vector<Record> records_;
    long cut_line_ = 0;
    Grid grid_;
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
    // The kept record storage is made first, so that it is destroyed after
    // the kept file, whose records go back to it.
    kept_records();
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

// The read pass of both numeric readers: the file is read and placed again;
// a grid other than that of the scan (a file changed between the passes)
// is refused.  store(record, period index, heading index) handles one
// record, indices from 1.  False after the message.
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
    NumericFile& file = *taken;
    const Grid& g = file.grid();
    if (static_cast<int>(g.periods.size()) != periods || static_cast<int>(g.headings.size()) != headings ||
        (block > 0 && static_cast<int>(g.modes.size()) != block)) {
        file.messages().refused("File " + file.messages().file + " changed after it was scanned");
        return false;
    }
    const std::size_t np = g.periods.size();
    for (std::size_t p = 0; p < np; ++p) frequencies[np - 1 - p] = kTwoPi / g.periods[p];
    for (std::size_t h = 0; h < g.headings.size(); ++h) heading_list[h] = g.headings[h] * kDegree;
    for (std::size_t p = 0; p < np; ++p)
        for (std::size_t h = 0; h < g.headings.size(); ++h)
            for (std::size_t m = 0; m < g.modes.size(); ++m) {
                const int c = g.cell[g.at(static_cast<int>(p), static_cast<int>(h), static_cast<int>(m))];
                store(file.records()[static_cast<std::size_t>(c - 1)], static_cast<int>(np - p),
                      static_cast<int>(h) + 1);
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

namespace {

// The next line of the log; false after the lines of an end of file or a
// read error.
bool next_log_line(LineSource& lines, std::string& record, const ParMessages& msg) {
    const int st = lines.read(record);
    if (st == fio::IOS_EOF) msg.end_of_file(lines.lines());
    else if (st != 0) msg.read_error(lines.unit(), st);
    return st == 0;
}

// WAMPAR's reading; false after the failure lines.
bool read_log_header(int lun, float& gravity, float& length_scale, float& depth, float& density,
                     const ParMessages& msg) {
    LineSource lines(lun);
    std::string record;
    std::size_t at = std::string::npos;
    for (int k = 0; k < kHeaderSearchLines && at == std::string::npos; ++k) {
        if (!next_log_line(lines, record, msg)) return false;
        at = wamit::log_line(record).find("Gravity:");
    }
    if (at == std::string::npos) {
        msg.read_error(lun, 0);
        return false;
    }
    std::string_view line = wamit::log_line(record);
    const int gravity_read = wamit::first_real(wamit::tail(line, at + 8), gravity);
    if (gravity_read == 1) {
        msg.parameter("GRAV");
        return false;
    }
    if (gravity_read == 0 && !(gravity > 0.0f)) {
        msg.impossible("Gravity", gravity, lun, kAboveZero);
        return false;
    }
    const std::size_t ls = line.find("Length scale");
    if (ls == std::string_view::npos) {
        msg.closing();
        return false;
    }
    // Only the gravity may be left blank (it then keeps the caller's value).
    if (wamit::first_real(wamit::tail(line, ls + 13), length_scale) != 0) {
        msg.parameter("RLPP");
        return false;
    }
    if (!(length_scale > 0.0f)) {
        msg.impossible("Length scale", length_scale, lun, kAboveZero);
        return false;
    }
    if (!next_log_line(lines, record, msg)) return false;
    line = wamit::log_line(record);
    const std::size_t wd = line.find("Water depth");
    if (wd != std::string_view::npos) {
        wamit::Tokens tokens(wamit::tail(line, wd + 12));
        std::string_view t;
        float value = 0;
        if (tokens.next(t)) {
            if (same_word(t, "infinite")) {
                depth = WAMIT_DEPTH_INFINITE;
            } else if (wamit::parse_real(t, value)) {
                if (!(value > 0.0f)) {
                    msg.impossible("Water depth", value, lun, kAboveZero);
                    return false;
                }
                depth = value;
            }
        }
    }
    // Many logs give no density: it then stays as the caller had it (the
    // motions do not need it; the drift import takes sea water).
    const std::size_t rw = line.find("Water density");
    if (rw == std::string_view::npos) return true;
    float value = density;
    if (wamit::first_real(wamit::tail(line, rw + 14), value) != 0) {
        msg.parameter("RHOW");
        return false;
    }
    if (!(value > 0.0f)) {
        msg.impossible("Water density", value, lun, kAboveZero);
        return false;
    }
    density = value < 100.0f ? value * 1000.0f : value;
    return true;
}

}  // namespace

void WAMPAR(int lun, float& gravity, float& length_scale, float& depth, float& density, int iuerr, int& ierr) {
    if (!read_log_header(lun, gravity, length_scale, depth, density, ParMessages(iuerr))) ierr = -1;
}

void READ_WAMIT_DRIFT(int lun, int iuerr, int pass, float length_scale, float gravity, float density,
                      int& title_flag, int& periods, int& headings_count, int& block_length, int& period_order,
                      int& heading_order, int dof, std::span<float> frequencies, std::span<float> headings,
                      std::span<float> drift, std::string& title, int& ierr) {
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
    auto store = [&](const Record& r, int pi, int hi) {
        int k = r.mode;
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
        const float sign = (r.v[1] < -90.0f || r.v[1] > 90.0f) ? -1.0f : 1.0f;
        drift[static_cast<std::size_t>(hi - 1) + extent * (static_cast<std::size_t>(pi - 1) + np * static_cast<std::size_t>(k - 1))] =
            r.v[0] * factor * sign;
    };
    if (!read_records(lun, iuerr, Kind::Drift, periods, headings_count - 1, block_length, title, frequencies,
                      headings, store))
        ierr = -1;
}

void READ_WAMIT_RAO(int lun, int iuerr, int pass, float length_scale, int& title_flag, int& periods,
                    int& headings_count, int& period_order, int& heading_order, std::span<float> frequencies,
                    std::span<float> headings, std::span<std::complex<float>> motion, std::string& title,
                    int& ierr) {
    if (pass < 2) {
        scan_pass(lun, iuerr, Kind::Motion, title, ierr, title_flag, periods, headings_count, period_order,
                  heading_order, nullptr);
        return;
    }
    check_read_arguments(periods, headings_count, 0, 6, frequencies, headings, motion.size());
    const std::size_t np = static_cast<std::size_t>(periods);
    bool warned = false;
    auto store = [&](const Record& r, int pi, int hi) {
        if (r.mode < 1 || r.mode > 6) {
            warn_modes(iuerr, warned);
            return;
        }
        std::complex<float> value(r.v[2], r.v[3]);
        if (r.mode >= 4) value = std::complex<float>(r.v[2] / length_scale, r.v[3] / length_scale);
        motion[static_cast<std::size_t>(r.mode - 1) + 6 * (static_cast<std::size_t>(pi - 1) + np * static_cast<std::size_t>(hi - 1))] =
            value;
    };
    if (!read_records(lun, iuerr, Kind::Motion, periods, headings_count - 1, 0, title, frequencies, headings, store))
        ierr = -1;
}

}  // namespace talvex
