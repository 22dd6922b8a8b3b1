#include "hydro/readers/wamit.hpp"

#include <cctype>
#include <cstdio>
#include <deque>
#include <stdexcept>
#include <vector>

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

// One record of a numeric file: period, heading, mode and the values after
// the mode (drift: MOD, PHA; motion: MOD, PHA, RE, IM).
struct Record {
    float period = 0, heading = 0;
    int mode = 0;
    float v[4] = {};
    long line = 0;  // the line on which the record starts
};

enum class Kind { Drift, Motion };

// The records of a numeric file, read list-directed (a record may go on
// over further lines, blank lines are passed over, values after the last
// field of a line are not read).  Records of a zero or infinite period
// (PER <= 0) are passed over with one warning per call.
class RecordSource {
public:
    RecordSource(int lun, int iuerr, Kind kind) : lines_(lun), iuerr_(iuerr), kind_(kind) {}

    // 0; fio::IOS_EOF at the end of the file (also within a record);
    // a positive status for a line that fails to read or a value that is
    // no number (failed_line() names the line).
    int next(Record& r) {
        if (!queue_.empty()) {
            r = queue_.front();
            queue_.pop_front();
            return 0;
        }
        for (;;) {
            const int st = read_one(r);
            if (st != 0) return st;
            if (r.period > 0.0f) return 0;
            if (!warned_period_) {
                fio::write_line(iuerr_, "     WARNING: records with zero or infinite period ignored");
                warned_period_ = true;
            }
        }
    }
    void put_back(const Record& r) { queue_.push_back(r); }
    LineSource& lines() { return lines_; }
    long failed_line() const { return failed_line_; }

private:
    int read_one(Record& r) {
        // drift: PER BETA1 BETA2 I MOD PHA; motion: PER BETA I MOD PHA RE IM
        const int fields = kind_ == Kind::Drift ? 6 : 7;
        const int mode_field = kind_ == Kind::Drift ? 3 : 2;
        int got = 0;
        float beta2 = 0;
        bool started = false;
        while (got < fields) {
            const int st = lines_.read(line_);
            if (st != 0) {
                failed_line_ = lines_.lines() + 1;
                return st;
            }
            wamit::Tokens tokens(line_);
            std::string_view t;
            while (got < fields && tokens.next(t)) {
                if (!started) r.line = lines_.lines(), started = true;
                bool ok;
                if (got == mode_field) {
                    ok = wamit::parse_int(t, r.mode);
                } else {
                    float x = 0;
                    ok = wamit::parse_real(t, x);
                    if (got == 0) r.period = x;
                    else if (got == 1) r.heading = x;
                    else if (kind_ == Kind::Drift && got == 2) beta2 = x;
                    else r.v[got - mode_field - 1] = x;
                }
                if (!ok) {
                    failed_line_ = lines_.lines();
                    return fio::IOS_INVALID_NUMBER;
                }
                ++got;
            }
        }
        (void)beta2;  // the second heading is read, not used
        return 0;
    }

    LineSource lines_;
    int iuerr_;
    Kind kind_;
    std::string line_;
    std::deque<Record> queue_;
    bool warned_period_ = false;
    long failed_line_ = 0;
};

struct NumericMessages {
    int unit;
    void not_read(long lines) const {
        fio::write_line(unit, "     WAMIT file NOT read sucsessfully");
        fio::write_line(unit, "     " + fmt("%5ld", lines) + " lines found in file");
    }
    void line_error(long line) const { fio::write_line(unit, "     Error reading line" + fmt("%5ld", line) + " from file"); }
};

const char* fixed_title(Kind kind) {
    return kind == Kind::Drift ? " Identifier : Drift force coeff. from WAMIT file"
                               : " Identifier : Motion transfer functions";
}

// True when the first line is a title: fewer than two words, or word 1 or
// word 2 is not a number (an empty word counts as a number).
bool is_title(const std::string& line) {
    std::vector<std::string> words;
    int count = 0;
    SPLIT_WORDS(std::string_view(line).substr(0, std::min<std::size_t>(line.size(), 120)), words, count, 10, 16);
    if (count < 2) return true;
    float period = 0, heading = 0;
    int integer = 0, status = 0;
    DECODE_NUMBER(period, integer, words[0], status);
    if (status == 1) return true;
    DECODE_NUMBER(heading, integer, words[1], status);
    return status == 1;
}

// Reads all remaining lines, for the count of the "not read" message.
long drain(LineSource& lines) {
    std::string s;
    while (lines.read(s) == 0) {
    }
    return lines.lines();
}

struct ScanResult {
    int title_flag = 0, periods = 0, headings = 0, block = 0, period_order = 1, heading_order = 1;
};

// The scan pass of both numeric readers.  False after the message.
bool scan(RecordSource& src, Kind kind, std::string& title, ScanResult& s, const NumericMessages& msg) {
    std::string first_line;
    int st = src.lines().read(first_line);
    if (st == fio::IOS_EOF) {
        msg.not_read(src.lines().lines());
        return false;
    }
    if (st != 0) {
        msg.line_error(1);
        return false;
    }
    if (is_title(first_line)) {
        s.title_flag = 1;
        title = pad(first_line, kTitleLength);
    } else {
        s.title_flag = 0;
        title = pad(fixed_title(kind), kTitleLength);
        src.lines().put_back(first_line);
    }
    Record first, r;
    st = src.next(first);
    if (st == fio::IOS_EOF) {
        msg.not_read(src.lines().lines());
        return false;
    }
    if (st != 0) {
        msg.line_error(src.failed_line());
        return false;
    }
    // Block length: the records with the first record's period and heading.
    int block = 1;
    bool single = false;
    for (;;) {
        st = src.next(r);
        if (st == fio::IOS_EOF) {
            single = true;
            break;
        }
        if (st != 0) {
            msg.line_error(src.failed_line());
            return false;
        }
        if (r.period != first.period || r.heading != first.heading) {
            src.put_back(r);
            break;
        }
        if (++block > WAMIT_MAX_BLOCK) {
            msg.not_read(drain(src.lines()));
            return false;
        }
    }
    s.block = block;
    if (single) {
        s.periods = 1;
        s.headings = 1;
        src.lines().rewind();
        return true;
    }
    // Block scan: complete blocks, compared by their last records.
    long blocks = 1, changes = 0;
    bool period_changed = false, heading_changed = false;
    float previous_period = first.period, previous_heading = first.heading;
    for (;;) {
        int k = 0;
        for (; k < block; ++k) {
            st = src.next(r);
            if (st == fio::IOS_EOF) break;
            if (st != 0) {
                msg.line_error(src.failed_line());
                return false;
            }
        }
        if (k < block) break;  // an incomplete last block is left out
        ++blocks;
        if (r.period != previous_period) {
            ++changes;
            if (!period_changed && r.period > previous_period) s.period_order = 0;
            period_changed = true;
        }
        if (r.heading != previous_heading) {
            if (!heading_changed && r.heading < previous_heading) s.heading_order = 0;
            heading_changed = true;
        }
        previous_period = r.period;
        previous_heading = r.heading;
    }
    s.periods = static_cast<int>(1 + changes);
    const long per_period = blocks / (1 + changes);
    // Every period must have the same headings, or every later record
    // would be placed wrongly.
    if (per_period * (1 + changes) != blocks || per_period > 2147483646L) {
        msg.not_read(src.lines().lines());
        return false;
    }
    s.headings = static_cast<int>(per_period);
    src.lines().rewind();
    return true;
}

// The scan pass with its results handed to the caller's words (the block
// length only for the drift file); ierr -1 after the message.
void scan_pass(RecordSource& src, Kind kind, std::string& title, const NumericMessages& msg, int& ierr,
               int& title_flag, int& periods, int& headings, int& period_order, int& heading_order, int* block) {
    ScanResult s;
    if (!scan(src, kind, title, s, msg)) {
        ierr = -1;
        return;
    }
    title_flag = s.title_flag;
    periods = s.periods;
    headings = s.headings;
    if (block) *block = s.block;
    period_order = s.period_order;
    heading_order = s.heading_order;
}

struct ReadLayout {
    int periods, headings, block, period_order, heading_order;
};

// The read pass of both numeric readers: the title, then every record
// placed by the counts and orders of the scan.  store(record, period
// index, heading index) handles one record.  False after the message.
template <class Store>
bool read_records(RecordSource& src, Kind kind, int title_flag, const ReadLayout& layout, std::string& title,
                  std::span<float> frequencies, std::span<float> headings, const NumericMessages& msg,
                  Store store) {
    if (title_flag == 1) {
        std::string line;
        const int st = src.lines().read(line);
        if (st == fio::IOS_EOF) {
            msg.not_read(src.lines().lines());
            return false;
        }
        if (st != 0) {
            msg.line_error(1);
            return false;
        }
        title = pad(line, kTitleLength);
    } else {
        title = pad(fixed_title(kind), kTitleLength);
    }
    int block = layout.block;
    if (block <= 0) {
        // The motion file: the length of the first block, measured as the
        // scan measured it; its records are kept for the placing below.
        std::vector<Record> seen(1);
        int st = src.next(seen[0]);
        if (st != 0) {
            msg.line_error(src.failed_line());
            return false;
        }
        block = 1;
        Record r;
        while (block <= WAMIT_MAX_BLOCK && (st = src.next(r)) == 0) {
            seen.push_back(r);
            if (r.period != seen[0].period || r.heading != seen[0].heading) break;
            ++block;
        }
        if (st > 0) {
            msg.line_error(src.failed_line());
            return false;
        }
        for (const Record& x : seen) src.put_back(x);
    }
    const int P = layout.periods, H = layout.headings;
    Record r;
    for (int k = 1; k <= P; ++k) {
        const int pi = layout.period_order == 1 ? k : P + 1 - k;
        for (int m = 1; m <= H; ++m) {
            const int hi = layout.heading_order == 1 ? m : H + 1 - m;
            for (int n = 0; n < block; ++n) {
                if (src.next(r) != 0) {
                    msg.line_error(src.failed_line());
                    return false;
                }
                store(r, pi, hi);
            }
            if (pi == 1) headings[static_cast<std::size_t>(hi - 1)] = r.heading * kDegree;
        }
        frequencies[static_cast<std::size_t>(pi - 1)] = kTwoPi / r.period;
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
    if (wamit::first_real(wamit::tail(line, at + 8), gravity) == 1) {
        msg.parameter("GRAV");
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
    if (!next_log_line(lines, record, msg)) return false;
    line = wamit::log_line(record);
    const std::size_t wd = line.find("Water depth");
    if (wd != std::string_view::npos) {
        wamit::Tokens tokens(wamit::tail(line, wd + 12));
        std::string_view t;
        float value = 0;
        if (tokens.next(t)) {
            if (same_word(t, "infinite")) depth = WAMIT_DEPTH_INFINITE;
            else if (wamit::parse_real(t, value)) depth = value;
        }
    }
    const std::size_t rw = line.find("Water density");
    if (rw == std::string_view::npos) {
        msg.missing("Water density");
        return false;
    }
    if (wamit::first_real(wamit::tail(line, rw + 14), density) != 0) {
        msg.parameter("RHOW");
        return false;
    }
    if (density < 100.0f) density *= 1000.0f;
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
    const NumericMessages msg{iuerr};
    RecordSource src(lun, iuerr, Kind::Drift);
    if (pass < 2) {
        scan_pass(src, Kind::Drift, title, msg, ierr, title_flag, periods, headings_count, period_order,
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
    const ReadLayout layout{periods, headings_count - 1, block_length, period_order, heading_order};
    if (!read_records(src, Kind::Drift, title_flag, layout, title, frequencies, headings, msg, store)) ierr = -1;
}

void READ_WAMIT_RAO(int lun, int iuerr, int pass, float length_scale, int& title_flag, int& periods,
                    int& headings_count, int& period_order, int& heading_order, std::span<float> frequencies,
                    std::span<float> headings, std::span<std::complex<float>> motion, std::string& title,
                    int& ierr) {
    const NumericMessages msg{iuerr};
    RecordSource src(lun, iuerr, Kind::Motion);
    if (pass < 2) {
        scan_pass(src, Kind::Motion, title, msg, ierr, title_flag, periods, headings_count, period_order,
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
    const ReadLayout layout{periods, headings_count - 1, 0, period_order, heading_order};
    if (!read_records(src, Kind::Motion, title_flag, layout, title, frequencies, headings, msg, store)) ierr = -1;
}

}  // namespace talvex
