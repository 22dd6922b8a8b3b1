// The sequential branches of the record routines: formatted and
// unformatted results files.  A formatted line is an 8-character name and
// up to four values in fields of 16 (or 24) columns; an unformatted line is
// one record of 8 name bytes and four 4-byte reals.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "records/dhs/md_files.hpp"
#include "records/results/results_layer.hpp"
#include "records/results/results_local.hpp"
#include "utility/file_names.hpp"

namespace brakor::results_local {

namespace {

// Status of a formatted value that does not fit a 4-byte real.
constexpr int OVERFLOW_STATUS = 981;
// The longest text item: the text lines of a record hold at most 80 characters.
constexpr int MAX_TEXT_LINE = 80;

// The whole part of a field width given as a real.  A value beyond any
// width (a damaged file: a huge real or not a number) is the largest
// integer, which every check of a width refuses and a message shows as
// a field of stars.
std::int64_t whole_width(double x) {
    // The bound of 1e9 keeps the cast in range, and a NaN fails the comparison as well, so it too
    // becomes INT64_MAX. Truncation goes toward zero: 24.16 gives 24 and -0.5 gives 0.
    return std::fabs(x) < 1.0e9 ? static_cast<std::int64_t>(std::trunc(x)) : INT64_MAX;
}

// Each slot has four pending values, grown to at least four zeros on first use so that indices 0
// to 3 can always be taken. They hold the values of a line read ahead, together with pending_name.
// Between a cut record and its parts they also hold the words still to come (index 0), the lines
// of the last part (index 1), and the next line and the number of lines (indices 2 and 3).
std::vector<float>& pending_values(int slot) {
    auto& p = T().pending_values[static_cast<std::size_t>(slot)];
    if (p.size() < 4) p.resize(4, 0.0F);
    return p;
}

// Any stored width other than 24 reads as 16, including 0 for a slot that was never set.
int width_of(int slot) { return T().field_width[static_cast<std::size_t>(slot)] == 24 ? 24 : 16; }

// One value field: blank reads as zero; 981 when the value does not fit a
// 4-byte real, IOS_INVALID_NUMBER when it is no number.
int field_value(std::string_view field, float& v) {
    // v is zeroed first, so a blank field, a parse failure or an underflow all leave 0 in it.
    v = 0.0F;
    if (blank(field)) return 0;
    double d = 0.0;
    if (!fio::parse_real(field, d)) return fio::IOS_INVALID_NUMBER;
    // An out-of-range value such as 1.0E+40 becomes FLT_MAX with status 981, and the caller keeps
    // reading the other fields.
    if (std::fabs(d) > FLT_MAX) {
        v = d > 0 ? FLT_MAX : -FLT_MAX;
        return OVERFLOW_STATUS;
    }
    v = static_cast<float>(d);
    // An underflow is a nonzero value that rounds to a float zero, such as 1.0E-50, and it also
    // gives 981. Values that only become subnormal floats are kept without a status.
    if (d != 0.0 && v == 0.0F) return OVERFLOW_STATUS;
    return 0;
}

// A sequential slot: its number, its unit and its form.
struct SeqSlot {
    // The slot's index in the results table, which picks its unit, width, record size and pending
    // values.
    int slot = 0;
    int unit = 0;
    bool formatted = true;

    // Unit and form are read from the results table when the object is built, so they reflect the
    // slot as it stands when the routine starts.
    explicit SeqSlot(int s) : slot(s) {
        unit = T().number[static_cast<std::size_t>(slot)];
        formatted = T().kind_is(slot, "FORMATTED");
    }
};

// The text of the line and the bytes of the record last read: kept, so that
// reading a line or a record allocates nothing once they have grown.
std::string& line_buffer() {
    // Each thread has its own buffer, reused across calls; every read overwrites its contents.
    static thread_local std::string text;
    return text;
}
std::vector<std::byte>& record_buffer() {
    static thread_local std::vector<std::byte> bytes;
    return bytes;
}

// A sequential input slot: the reading of its lines.
struct SeqInput : SeqSlot {
    // Always the current input slot of the results table.
    SeqInput() : SeqSlot(T().input_slot) {}
    // A line: the name and up to four values in width w; 0, IOS_EOF,
    // 981 (values returned) or another positive status.
    int line(int w, std::string& name, float v[4]) {
        // All four values are zeroed so that fields missing from a short line read as zero.
        std::fill(v, v + 4, 0.0F);
        if (formatted) {
            std::string& rec = line_buffer();
            int st = fio::read_line(unit, rec);
            // An end of file during a read is folded into IOS_EOF, so callers test one status.
            if (st == fio::IOS_EOF_DURING_READ) st = fio::IOS_EOF;
            if (st != 0) return st;
            // The name is the first 8 columns, padded with blanks when the line is shorter.
            name.assign(rec, 0, std::min<std::size_t>(8, rec.size()));
            name.resize(8, ' ');
            int status = 0;
            for (int k = 0; k < 4; ++k) {
                // Field k starts at column 8 + k*w (0-based), so width 16 gives columns 8, 24, 40
                // and 56. A line that ends earlier leaves the remaining values at zero, and the
                // last field may be shorter than w.
                const std::size_t at = 8 + static_cast<std::size_t>(k * w);
                if (at >= rec.size()) break;
                const int fs = field_value(std::string_view(rec).substr(at, static_cast<std::size_t>(w)), v[k]);
                // An overflow status is remembered and the other fields are still read. Any other
                // status ends the line at once, keeping the values read so far.
                if (fs == OVERFLOW_STATUS)
                    status = fs;
                else if (fs != 0)
                    return fs;
            }
            return status;
        }
        std::vector<std::byte>& rec = record_buffer();
        int st = fio::read_record(unit, rec);
        if (st == fio::IOS_EOF_DURING_READ) st = fio::IOS_EOF;
        if (st != 0) return st;
        // An unformatted line is 8 name bytes followed by raw 4-byte reals, copied bit for bit
        // with no range check. A record shorter than the name is a read error, and one with fewer
        // than 16 value bytes leaves the rest zero.
        if (rec.size() < 8) return fio::IOS_READ_ERROR;
        name.assign(reinterpret_cast<const char*>(rec.data()), 8);
        const std::size_t n = std::min<std::size_t>(4, (rec.size() - 8) / 4);
        if (n > 0) std::memcpy(v, rec.data() + 8, n * 4);
        return 0;
    }
    // n values from continuation lines of width w (formatted, four a line)
    // or one record (unformatted) into out; got: the values read.
    int values(int w, std::int64_t n, float* out, std::int64_t& got) {
        // On an unformatted slot one record holds all n values. got is smaller than n when the
        // record is shorter, and the status is still 0.
        got = 0;
        if (!formatted) {
            std::vector<std::byte>& rec = record_buffer();
            int st = fio::read_record(unit, rec);
            if (st == fio::IOS_EOF_DURING_READ) st = fio::IOS_EOF;
            if (st != 0) return st;
            got = std::min<std::int64_t>(n, static_cast<std::int64_t>(rec.size() / 4));
            std::memcpy(out, rec.data(), static_cast<std::size_t>(got) * 4);
            return 0;
        }
        int status = 0;
        std::string name;
        // On a formatted slot the names of continuation lines are read and dropped. Only min(4, n
        // - got) values of the last line are stored, so n = 10 reads three lines and takes 4, 4
        // and 2 values.
        while (got < n) {
            float v[4];
            const int st = line(w, name, v);
            // An overflow on any line is carried into the returned status but does not stop the
            // reading.
            if (st != 0 && st != OVERFLOW_STATUS) return st;
            if (st == OVERFLOW_STATUS) status = st;
            const std::int64_t k = std::min<std::int64_t>(4, n - got);
            std::copy(v, v + k, out + got);
            got += k;
        }
        return status;
    }
    // A text line of c characters: formatted, after 8 blank columns (skip
    // 8) or the whole line; unformatted, a record of c characters.
    int text(int c, bool after_blanks, std::string& out) {
        std::string rec;
        int st = 0;
        if (formatted) {
            st = fio::read_line(unit, rec);
            // after_blanks drops the first 8 columns, which hold the blank name field of a
            // formatted text line.
            if (after_blanks) rec = rec.size() > 8 ? rec.substr(8) : std::string();
        } else {
            std::vector<std::byte> r;
            st = fio::read_record(unit, r);
            rec.assign(reinterpret_cast<const char*>(r.data()), r.size());
        }
        // The line is padded even after a failed read, so out always has c characters; the caller
        // decides what to do from the status.
        if (st == fio::IOS_EOF_DURING_READ) st = fio::IOS_EOF;
        out = padded(rec, static_cast<std::size_t>(c));
        return st;
    }
};

// How a run of sized unformatted records ended.
enum class SizedRead { done,
                       full,
                       failed };

// Reads the words IW, IW + 1, ... of REC from unformatted records of at
// most R words each until `left` words are in.  Stops with `full` when the
// next record would not fit in the first `room` words (left and IW then
// say what is still to come) and with `failed` when a record cannot be
// read (its status in rs, its first word in IW and its word count in n).
// NW follows the words read.
SizedRead read_sized_records(int unit, std::int64_t R, std::int64_t room, std::span<float> REC, std::int64_t& left,
                             std::int64_t& IW, std::int64_t& n, int& NW, int& rs) {
    // Each pass takes one record of at most R words. IW advances by n even when the record holds
    // fewer bytes, which leaves the missing words as they were. Example: with R 100, left 250, IW
    // 5 and room 200, the first record fills words 5 to 104. The second would end at word 204,
    // beyond 200, so the run stops with full, left 150 and IW 105.
    while (left > 0) {
        n = std::min(R, left);
        if (IW - 1 + n > room) return SizedRead::full;
        std::vector<std::byte>& rec = record_buffer();
        rs = fio::read_record(unit, rec);
        if (rs != 0) return SizedRead::failed;
        const std::int64_t got = std::min<std::int64_t>(n, static_cast<std::int64_t>(rec.size() / 4));
        std::memcpy(&REC[static_cast<std::size_t>(IW - 1)], rec.data(), static_cast<std::size_t>(got) * 4);
        left -= n;
        IW += n;
        NW = static_cast<int>(IW - 1);
    }
    return SizedRead::done;
}

}  // namespace

// Returns the next data record of the input slot. Definition, IRECSIZE, FORMAT16 and blank-name
// lines are handled here and the loop reads on, so the caller gets data records, an IEND code, a
// FORMAT24 notice or an end or error status. A record that does not fit is cut with IERR 7304, and
// its rest is left for read_sequential_part through the slot's pending values.
void read_sequential_record(SequentialReader who, std::string& IDGR, int& NW, std::span<float> REC, int& NWMAX,
                            int& IERR) {
    auto& t = T();
    const std::string routine = who == SequentialReader::GREC73 ? "GREC73" : "GREC73_R";
    SeqInput in;
    const auto s = static_cast<std::size_t>(in.slot);
    auto& pv = pending_values(in.slot);
    IERR = 0;
    NW = 0;
    // The words REC can take.
    const std::int64_t room = std::max<std::int64_t>(0, std::min<std::int64_t>(NWMAX, static_cast<std::int64_t>(REC.size())));
    // at takes 1-based word numbers, as the record layout counts them.
    auto at = [&](std::int64_t w) -> float& { return REC[static_cast<std::size_t>(w - 1)]; };
    // Formatted reads give -7326 and unformatted reads -7327. Only a positive status has a system
    // text; status 0 marks a value check made by this routine.
    auto read_error = [&](int st, const std::string& detail) {
        std::string text;
        if (in.formatted) {
            IERR = -7326;
            result_line(FIVE + "Error reading formatted results file.");
            if (who == SequentialReader::GREC73)
                result_line(FIVE + "IOSTAT:" + I(st, 6) + " Unit" + I(in.unit, 4));
            else
                result_line(FIVE + "IOSTAT:" + I(st, 6));
        } else {
            IERR = -7327;
            result_line(FIVE + "Error reading unformatted results file.");
            result_line(FIVE + "Status" + I(st, 6) + " Unit" + I(in.unit, 4) + " Record length" +
                        I(t.record_size[s], 8));
        }
        if (!detail.empty()) result_line(FIVE + detail);
        if (st > 0) {
            talvex::IO_ERROR_TEXT(st, text);
            result_line(FIVE + text);
        }
        result_error_line(routine, IERR);
    };
    // End of data gives -7301 without a routine error line.
    auto end_of_data = [&] {
        IERR = -7301;
        result_line(FIVE + "End of result file data.");
    };
    // An overflow is only reported: the values read stay in REC and the record is returned as
    // usual.
    auto overflow = [&](int st) {
        result_line(FIVE + "Overflow or Underflow occurred when reading formatted results file." + I(st, 6));
    };
    // A real that carries an integer, checked.
    auto whole = [&](float v, std::int64_t& n, const char* what) {
        if (integer_of(v, n)) return true;
        read_error(0, std::string("Value is no integer of the range: ") + what + " " + fio::edit_E(v, 16, 8));
        return false;
    };
    // The first line fills words 1 to 4, and several kinds of record put their length or a value
    // in word 5, so fewer than 5 words are refused outright.
    if (room < 5) {
        IERR = -7304;
        result_line(FIVE + "Record is too long to fit in record array." + " IDGR:" + padded(IDGR, 8) + " NREC:" +
                    I(NWMAX, 8));
        result_error_line(routine, IERR);
        return;
    }
    for (;;) {
        std::string name;
        float v[4] = {0, 0, 0, 0};
        // A line read ahead by an earlier call is taken first, with its saved values. That line
        // either ended a record of type 2, 3 or 5 or is ENDFILE after an end of file. The pending
        // name is then blanked so it is used only once.
        if (!blank(t.pending_name[s])) {
            name = t.pending_name[s];
            std::copy(pv.begin(), pv.begin() + 4, v);
            t.pending_name[s] = std::string(8, ' ');
        } else {
            const int st = in.line(width_of(in.slot), name, v);
            if (st == fio::IOS_EOF) return end_of_data();
            if (st == OVERFLOW_STATUS)
                overflow(st);
            else if (st != 0)
                return read_error(st, "");
        }
        name = padded(name, 8);
        IDGR = name;
        // Words 1 to 4 always start as the four values of the first line, whatever kind of line it
        // turns out to be.
        for (int k = 0; k < 4; ++k) REC[static_cast<std::size_t>(k)] = v[k];
        if (t.trace > 1) result_line(FIVE + routine + ", IDGR:" + name);
        if (t.trace > 2) {
            std::string line = FIVE + name;
            for (float x : v) line += fio::edit_E(x, 16, 8);
            result_line(line);
        }
        std::int64_t n1 = 0;
        // A non-blank name whose first value is a negative integer starts a pointer-table
        // definition.
        const bool first_whole = integer_of(v[0], n1);
        if (first_whole && n1 < 0 && !blank(name)) {
            bool definition = true;
            // For GREC73_R on a formatted file, a group the catalogue knows, or one of type 2, 3
            // or 4, keeps its negative first word as data and is read as a record further down.
            if (who == SequentialReader::GREC73_R && in.formatted) {
                int IND = 0, nref = 0, type = 0, st = 0;
                DATA_GROUP_LOOKUP(name, IND, nref, type, st);
                if ((IND != 0 && st == 0) || type == 2 || type == 3 || type == 4) definition = false;
            }
            if (definition) {
                // A pointer-table definition: code and maxima, the output's width.
                std::int64_t code = 0;
                std::array<int, 3> maxima{0, 0, 0};
                auto as_int = [](float x) { std::int64_t n = 0; return integer_of(x, n) ? static_cast<int>(n) : 0; };
                const std::int64_t count = -n1;
                // Short form: -1, -2 and -3 give code 0, 1 and 2, with two maxima taken from words
                // 2 and 3. Long form: -n1 is the number of words, word 2 is the code and words 3
                // and 4 are the maxima. A count of 5 or more brings continuation values in
                // 16-column fields, the first of which gives the third maximum.
                if (n1 >= -3) {
                    code = -1 - n1;
                    maxima = {as_int(v[1]), as_int(v[2]), 0};
                } else {
                    if (!whole(v[1], code, "table code")) return;
                    maxima = {as_int(v[2]), as_int(v[3]), 0};
                    if (count >= 5) {
                        if (count > room) return read_error(0, "Definition line longer than the record array:" + I(count, 8));
                        std::int64_t got = 0;
                        const int st = in.values(16, count - 4, &at(5), got);
                        if (st == fio::IOS_EOF || (st != 0 && st != OVERFLOW_STATUS)) return read_error(st, "");
                        maxima[2] = as_int(at(5));
                    }
                }
                // With an output slot present, its width follows the definition. The width is
                // taken from word 3 + code when the line has that many words, and the code is
                // raised by 200 for width 24; otherwise the input slot's width is copied.
                auto& width = t.field_width[static_cast<std::size_t>(t.output_slot)];
                if (t.output_slot >= 1) {
                    if (n1 <= -4 && -n1 > 2 + code && 3 + code <= count && 3 + code <= room) {
                        std::int64_t w = 0;
                        if (!whole(at(3 + code), w, "field width")) return;
                        width = static_cast<int>(w);
                        if (w == 24) code += 200;
                    } else {
                        width = t.field_width[s];
                    }
                }
                int pst = 0;
                // The table is registered through PTAB73 and the loop reads on, so a definition
                // never reaches the caller; only a negative status ends the call.
                PTAB73(name, maxima, static_cast<int>(code), pst);
                if (pst < 0) {
                    IERR = pst;
                    result_error_line(routine, IERR);
                    return;
                }
                continue;
            }
        }
        // For IEND, codes 0, 2 and 4 end the data (7301), code 1 ends a superelement (7302), and
        // any other code comes back in NW with IERR 0. An IEND line with a negative first value
        // has already been checked as a definition above.
        if (name == "IEND    ") {
            std::int64_t code = 0;
            if (!whole(v[0], code, "end code")) return;
            if (code == 0 || code == 2 || code == 4) {
                IERR = 7301;
                if (t.trace >= 1) result_line(FIVE + "End of result file data.");
            } else if (code == 1) {
                IERR = 7302;
                if (t.trace >= 1) result_line(FIVE + "End of superelement results.");
            } else {
                NW = static_cast<int>(code);
            }
            return;
        }
        if (name == "ENDFILE ") return end_of_data();
        // Word 2 of an IRECSIZE line sets the slot's record size. That size decides below whether
        // unformatted records of types 0 and 1 come as sized records. The line itself is not
        // returned.
        if (name == "IRECSIZE") {
            std::int64_t r = 0;
            if (!whole(v[1], r, "record size")) return;
            if (r < 1) return read_error(0, "Impossible record size:" + I(r, 8));
            t.record_size[s] = static_cast<int>(r);
            continue;
        }
        // For TEXT and DATE the four values move to words 2 to 5 and word 1 becomes the length, 5
        // at first. Word 4 gives the number N of 72-character lines, each stored as 19 words.
        if (name == "TEXT    " || name == "DATE    ") {
            if (t.trace >= 1) result_line(FIVE + name);
            for (int k = 3; k >= 0; --k) REC[static_cast<std::size_t>(k + 1)] = v[k];
            at(1) = 5.0F;
            NW = 5;
            std::int64_t N = 0;
            if (!whole(v[2], N, "number of lines")) return;
            for (std::int64_t j = 1; j <= N; ++j) {
                if (NW + 19 > room) {
                    IERR = 7304;
                    NWMAX = NW;
                    pv[2] = static_cast<float>(j);
                    pv[3] = static_cast<float>(N);
                    at(1) = static_cast<float>(NW);
                    return;
                }
                std::string line;
                const int st = in.text(72, false, line);
                if (st != 0) return read_error(st, "");
                std::array<std::int32_t, 21> item{};
                int nchar = 0, nw = 0;
                TEXT_WORDS_CODE(line, nchar, item, nw, 1);
                std::memcpy(&at(NW + 1), item.data(), 19 * 4);
                NW += 19;
                if (t.trace >= 1) result_line(line);
            }
            at(1) = static_cast<float>(NW);
            return;
        }
        // The counts are words 4 and 5, so V3 2 and V4 3 give a length of 14 for BNWALO and 36 for
        // BEWALO1. Word 1 keeps the full length even when the record is cut to room with 7304. The
        // words after word 5 come from continuation lines.
        if (name == "BNWALO  " || name == "BEWALO1 ") {
            for (int k = 3; k >= 0; --k) REC[static_cast<std::size_t>(k + 1)] = v[k];
            std::int64_t V3 = 0, V4 = 0;
            if (!whole(v[2], V3, "count") || !whole(v[3], V4, "count")) return;
            const std::int64_t L = name == "BNWALO  " ? 5 + V4 * (V3 + 1) : 6 + V4 * (3 * V3 + 4);
            // A length below 5 or past 32 bits, caused by negative or huge counts, is refused
            // before any more words are read.
            if (L < 5 || L > INT32_MAX) return read_error(0, "Impossible record length:" + I(L, 12));
            std::int64_t n = L;
            if (n > room) {
                n = room;
                IERR = 7304;
            }
            at(1) = static_cast<float>(L);
            NW = static_cast<int>(n);
            if (n >= 6) {
                std::int64_t got = 0;
                const int st = in.values(width_of(in.slot), n - 5, &at(6), got);
                if (st == OVERFLOW_STATUS)
                    overflow(st);
                else if (st != 0)
                    return read_error(st, "");
            }
            return;
        }
        // FORMAT lines set the input slot's field width. FORMAT16 is taken silently and FORMAT24
        // returns IERR 7354. For any other FORMAT name, word 1 gives the new width and word 2 is
        // checked too. Only widths 0 to 16 and 24 are accepted, and a word 2 of 24 also returns
        // 7354.
        if (name.compare(0, 6, "FORMAT") == 0) {
            auto& width = t.field_width[s];
            if (name == "FORMAT16") {
                width = 16;
                continue;
            }
            if (name == "FORMAT24") {
                width = 24;
                IERR = 7354;
                return;
            }
            const std::int64_t w1 = whole_width(v[0]), w2 = whole_width(v[1]);
            auto known = [](std::int64_t w) { return w >= 0 && (w <= 16 || w == 24); };
            // The message shows the second width when that one is bad, otherwise the first.
            if (!known(w2) || !known(w1)) return read_error(0, "Impossible field width:" + I(known(w2) ? w1 : w2, 8));
            width = static_cast<int>(w1);
            if (w2 == 24) {
                IERR = 7354;
                return;
            }
            continue;
        }
        // A blank name outside a record is reported and skipped.
        if (blank(name)) {
            result_line(FIVE + "Unsupported data type ignored.");
            continue;
        }
        // An ordinary record, by the type of its group.
        int IND = 0, nref = 0, type = 0, st = 0;
        DATA_GROUP_LOOKUP(name, IND, nref, type, st);
        // The lookup statuses 7309 and 7331 pass to IERR while the record is still read; any other
        // status is dropped.
        if (st == 7309 || st == 7331) IERR = st;
        // For a text group with one reference, words 3 and 4 each code lines*100 + characters, so
        // 305 means 3 lines of 5 characters. A line of C characters takes (C-1)/4 + 2 words: 5
        // characters take 3 words, 72 take 19, 80 take 21, and an empty line takes 1.
        if (type == 4 && nref == 1) {
            std::int64_t w3 = 0, w4 = 0;
            if (!whole(v[2], w3, "text lines") || !whole(v[3], w4, "text lines")) return;
            const std::int64_t L1 = w3 / 100, C1 = w3 % 100, L2 = w4 / 100, C2 = w4 % 100;
            for (std::int64_t c : {C1, C2})
                if (c > MAX_TEXT_LINE) return read_error(0, "Text line longer than 80 characters:" + I(c, 8));
            // A negative coded word gives negative counts, because % keeps the sign of the
            // dividend.
            if (L1 < 0 || L2 < 0 || C1 < 0 || C2 < 0) return read_error(0, "Impossible text line counts.");
            std::int64_t IW = 5;
            for (int block = 1; block <= 2; ++block) {
                const std::int64_t L = block == 1 ? L1 : L2, C = block == 1 ? C1 : C2;
                const std::int64_t words = C > 0 ? (C - 1) / 4 + 2 : 1;
                for (std::int64_t j = 1; j <= L; ++j) {
                    // Every line of the first block must fit. A cut inside the second block
                    // returns 7304 with the next line and that block's line count in pending
                    // indices 2 and 3.
                    if (IW - 1 + words > room) {
                        if (block == 1) return read_error(0, "Text record longer than the record array.");
                        IERR = 7304;
                        NWMAX = static_cast<int>(IW - 1);
                        pv[2] = static_cast<float>(j);
                        pv[3] = static_cast<float>(L2);
                        NW = static_cast<int>(IW - 1);
                        return;
                    }
                    std::string line;
                    const int rs = in.text(static_cast<int>(C), true, line);
                    if (rs != 0) return read_error(rs, "");
                    std::array<std::int32_t, 21> item{};
                    int nchar = 0, nw = 0;
                    TEXT_WORDS_CODE(line, nchar, item, nw, 1);
                    std::memcpy(&at(IW), item.data(), static_cast<std::size_t>(words) * 4);
                    IW += words;
                    if (t.trace > 2) result_line(line);
                }
            }
            NW = static_cast<int>(IW - 1);
            // Word 1, which until now held the first line's first value, is replaced by the
            // record's word count.
            at(1) = static_cast<float>(NW);
            return;
        }
        // For types 2, 3 and 5, words 2 to 5 come from the first line, then continuation lines of
        // four are read until a line with a name. That line belongs to the next record: its name
        // and values are kept pending and come first in the next call.
        if (type == 2 || type == 3 || type == 5) {
            for (int k = 3; k >= 0; --k) REC[static_cast<std::size_t>(k + 1)] = v[k];
            at(1) = 5.0F;
            NW = 5;
            std::int64_t IW = 6;
            for (;;) {
                // The call stops with 7304 when four more words would pass room; the remaining
                // continuation lines stay in the file for read_sequential_part.
                if (IW + 3 > room) {
                    IERR = 7304;
                    NWMAX = static_cast<int>(IW - 1);
                    return;
                }
                std::string next;
                float w[4];
                const int rs = in.line(width_of(in.slot), next, w);
                // At end of file the pending name ENDFILE makes the next call report end of data,
                // while this record still returns normally.
                if (rs == fio::IOS_EOF) {
                    t.pending_name[s] = "ENDFILE ";
                    pv[0] = 0.0F;
                    return;
                }
                if (rs == OVERFLOW_STATUS)
                    overflow(rs);
                else if (rs != 0)
                    return read_error(rs, "");
                if (!blank(next)) {
                    t.pending_name[s] = padded(next, 8);
                    std::copy(w, w + 4, pv.begin());
                    return;
                }
                std::copy(w, w + 4, &at(IW));
                IW += 4;
                NW = static_cast<int>(IW - 1);
                at(1) = static_cast<float>(NW);
            }
        }
        // Types 0 and 1 and groups unknown to the catalogue: word 1 is the length.
        std::int64_t L = 0;
        if (!whole(v[0], L, "record length")) return;
        // A record of at most four words lies on its first line; a negative
        // length (a definition that was not taken) returns that line.
        NW = static_cast<int>(L < 1 ? 4 : std::min<std::int64_t>(L, 4));
        if (L <= 4) return;
        const std::int64_t R = t.record_size[s];
        // When an unformatted slot has a record size, the words after word 4 come in records of R
        // words. A cut leaves the number of words still to come in pending index 0 for
        // read_sequential_part.
        if (!in.formatted && R > 0) {
            std::int64_t left = L - 4, IW = 5, n = 0;
            int rs = 0;
            switch (read_sized_records(in.unit, R, room, REC, left, IW, n, NW, rs)) {
                case SizedRead::full:
                    NW = static_cast<int>(IW - 1);
                    IERR = 7304;
                    pv[0] = static_cast<float>(left);
                    return;
                case SizedRead::failed:
                    return read_error(rs, routine + ", IDGR:" + name + I(IW, 8) + I(IW + n - 1, 8) + I(n, 8));
                case SizedRead::done: break;
            }
            pv[0] = 0.0F;
            return;
        }
        // Otherwise a record longer than room is cut to a multiple of 4 (room 30 gives 28 words),
        // and the rest, L - n, is kept in pending index 0.
        std::int64_t n = L;
        if (room < L) {
            n = room / 4 * 4;
            IERR = 7304;
            pv[0] = static_cast<float>(L - n);
        } else {
            pv[0] = 0.0F;
        }
        if (in.formatted) {
            std::int64_t got = 0;
            // An end of file before all continuation values is not an error here; NW simply counts
            // the words received.
            const int rs = in.values(width_of(in.slot), n - 4, &at(5), got);
            NW = static_cast<int>(4 + got);
            if (rs == OVERFLOW_STATUS)
                overflow(rs);
            else if (rs != 0 && rs != fio::IOS_EOF)
                return read_error(rs, "");
            return;
        }
        // Unformatted without a record size: named four-word continuation records.
        std::int64_t IW = 5;
        while (IW <= n) {
            // Example: length 10 with room 10 reads words 5 to 8, then stops with 7304 and NWMAX
            // 8, because words 9 to 12 would pass room.
            if (IW + 3 > room) {
                IERR = 7304;
                NWMAX = static_cast<int>(IW - 1);
                return;
            }
            std::string next;
            float w[4];
            const int rs = in.line(16, next, w);
            if (rs == fio::IOS_EOF) {
                t.pending_name[s] = "ENDFILE ";
                pv[0] = 0.0F;
                return;
            }
            if (rs != 0) return read_error(rs, "");
            if (!blank(next)) {
                t.pending_name[s] = padded(next, 8);
                std::copy(w, w + 4, pv.begin());
                return;
            }
            const std::int64_t k = std::min<std::int64_t>(4, n - IW + 1);
            std::copy(w, w + k, &at(IW));
            IW += k;
            NW = static_cast<int>(IW - 1);
        }
        return;
    }
}

namespace {

// A sequential output slot: the writing of its lines.
struct SeqOutput : SeqSlot {
    // Always the current output slot of the results table.
    SeqOutput() : SeqSlot(T().output_slot) {}
    int width() const { return width_of(slot); }
    // A line: the name and up to four values in width w (formatted), or a
    // record of the name and four values (unformatted, missing ones zero).
    int line(std::string_view name, const float* v, int n, int w) {
        // On a formatted slot this is one line of the name and n values in E fields of 16 or 24
        // columns, built by format_records; each record it produces is written.
        if (formatted) {
            std::vector<fio::Value> values{std::string_view(name)};
            for (int k = 0; k < n; ++k) values.emplace_back(v[k]);
            int st = 0;
            const auto recs = fio::format_records(w == 24 ? "(A8,4(1PE24.16))" : "(A8,4(1PE16.8))", values, &st);
            if (st != 0) return st;
            for (const auto& r : recs)
                if (const int ws = fio::write_line(unit, r); ws != 0) return ws;
            return 0;
        }
        // On an unformatted slot the record is always 24 bytes: 8 name bytes, then four reals with
        // those beyond n set to zero. This is the form SeqInput::line reads.
        std::vector<char> rec(8 + 16, 0);
        const std::string n8 = padded(name, 8);
        std::memcpy(rec.data(), n8.data(), 8);
        std::memcpy(rec.data() + 8, v, static_cast<std::size_t>(std::min(n, 4)) * 4);
        return fio::write_record(unit, rec.data(), rec.size());
    }
    // Words as continuation lines of four (formatted) or named four-word
    // records (unformatted), the last one filled up with zeros.
    int continuation(const float* v, std::int64_t n, int w) {
        // Example: 10 words give formatted lines of 4, 4 and 2 values. On an unformatted slot the
        // last record holds 2 words and two zeros.
        for (std::int64_t k = 0; k < n; k += 4) {
            float four[4] = {0, 0, 0, 0};
            const int m = static_cast<int>(std::min<std::int64_t>(4, n - k));
            std::copy(v + k, v + k + m, four);
            if (const int st = line("        ", four, formatted ? m : 4, w); st != 0) return st;
        }
        return 0;
    }
    // A control line in fixed form: "(A8,4(8X,F8.2))".
    int fixed(std::string_view name, const float* v, int n) {
        // On an unformatted slot a control line is written as an ordinary named line.
        if (!formatted) return line(name, v, n, 16);
        std::vector<fio::Value> values{std::string_view(name)};
        for (int k = 0; k < n; ++k) values.emplace_back(static_cast<double>(v[k]));
        int st = 0;
        const auto recs = fio::format_records("(A8,4(8X,F8.2))", values, &st);
        if (st != 0) return st;
        for (const auto& r : recs)
            if (const int ws = fio::write_line(unit, r); ws != 0) return ws;
        return 0;
    }
    // One record of n raw reals with no name, in the form read_sized_records and the unformatted
    // branch of values read.
    int bare(const float* v, std::int64_t n) { return fio::write_record(unit, v, static_cast<std::size_t>(n) * 4); }
    int text(const std::string& s, bool after_blanks) {
        // The 8 leading blanks match the columns the reader drops with after_blanks.
        if (formatted) return fio::write_line(unit, (after_blanks ? std::string(8, ' ') : std::string()) + s);
        return fio::write_record(unit, s.data(), s.size());
    }
    void write_error(std::string_view routine, int st, int& IERR) const {
        // The status goes into IERR and the lines are reported under the routine given by the
        // caller.
        IERR = formatted ? -7316 : -7317;
        result_line(FIVE + (formatted ? "Error writing to formatted results file." : "Error writing to unformatted results file."));
        result_line(FIVE + "IOSTAT:" + I(st, 6));
        result_error_line(routine, IERR);
    }
};

// The text item at word p (1-based) of REC as c characters; the item's words.
int unpack_item(std::span<const float> REC, std::int64_t p, std::int64_t last, std::string& text) {
    // At most 21 words are copied, and never past word last; when p lies past last nothing is
    // copied and the item stays zero.
    std::array<std::int32_t, 21> item{};
    const std::int64_t n = std::max<std::int64_t>(0, std::min<std::int64_t>(21, last - p + 1));
    std::memcpy(item.data(), REC.data() + p - 1, static_cast<std::size_t>(n) * 4);
    int nchar = 0, nw = 0;
    TEXT_WORDS_CODE(text, nchar, item, nw, 2);
    // At least 1 is returned so that callers always move forward.
    return std::max(nw, 1);
}

bool in_catalogue(const std::string& name8) {
    // Names are compared padded to 8, and blank catalogue slots are skipped.
    for (const CatalogueSlot& slot : DATA_GROUP_CATALOGUE())
        if (!blank(slot.name) && padded(slot.name, 8) == name8) return true;
    return false;
}

}  // namespace

void write_definition_line(std::string_view IDGR, const std::array<int, 3>& ITAB, int NTAB, int& IERR) {
    auto& t = T();
    SeqOutput out;
    const std::string name8 = padded(IDGR, 8);
    // The last digit of NTAB is the number of references, clamped to 0 to 3. The hundreds digit P
    // selects width 24 when it is 2.
    const int n = std::clamp(NTAB % 10, 0, 3), P = NTAB / 100;
    // Nothing is written for a catalogue group with P 0 or 1 on a formatted output, nor when the
    // slot's width is not 16.
    if (out.formatted && P <= 1 && in_catalogue(name8)) return;
    if (out.width() != 16) return;  // definitions are written in 16-column fields only
    std::vector<float> v;
    // The words are -count, the code, the maxima, then zeros up to count words, with the width
    // 24.16 after the maxima when P is 2. Example: NTAB 3 with ITAB 10, 20, 30 gives count 5 and
    // the words -5, 3, 10, 20, 30. read_sequential_record reads these back as code 3 with maxima
    // 10, 20 and 30.
    const int count = P == 2 ? std::max(4, n + 3) : std::max(4, n + 2);
    v.push_back(static_cast<float>(-count));
    v.push_back(static_cast<float>(P == 2 ? NTAB : NTAB % 100));
    for (int k = 0; k < n; ++k) v.push_back(static_cast<float>(ITAB[static_cast<std::size_t>(k)]));
    v.resize(static_cast<std::size_t>(count), 0.0F);
    if (P == 2) v[static_cast<std::size_t>(n + 2)] = 24.16F;
    // The first line always carries four words in 16 columns. The rest go as continuation lines
    // (formatted) or one bare record (unformatted), the forms the reader reads with values.
    int st = out.line(name8, v.data(), 4, 16);
    if (st == 0 && count > 4)
        st = out.formatted ? out.continuation(v.data() + 4, count - 4, 16) : out.bare(v.data() + 4, count - 4);
    // With P 2, a FORMAT24 control line follows and the output slot switches to width 24 for the
    // lines after it.
    if (st == 0 && P == 2) {
        const float f24[4] = {2.0F, 24.16F, 0.0F, 0.0F};
        st = out.fixed("FORMAT24", f24, out.formatted ? 2 : 4);
        t.field_width[static_cast<std::size_t>(out.slot)] = 24;
    }
    if (st != 0) return out.write_error("PTAB73", st, IERR);
    if (t.trace >= 2) {
        std::string line = FIVE + "Pointer table information stored. IDGR: " + name8 + I(NTAB, 8);
        for (int k = 0; k < n; ++k) line += I(ITAB[static_cast<std::size_t>(k)], 8);
        result_line(line);
    }
}

// Writes one record on the output slot in the form read_sequential_record reads, chosen by the
// group's type. A record longer than NWMAX is cut with IERR 7304 and NWMAX set to the words
// written, and write_sequential_part writes the rest.
void write_sequential_record(std::string_view IDGR, int NW, std::span<const float> REC, int& NWMAX, int& IERR) {
    auto& t = T();
    SeqOutput out;
    const auto s = static_cast<std::size_t>(out.slot);
    const std::string name8 = padded(IDGR, 8);
    IERR = 0;
    // The name is kept as the slot's last name written; an IEND name is blanked again at the end.
    t.pending_name[s] = name8;
    auto report = [&] {
        result_line(" *** ERROR RETURN FROM PRES73, ERROR FLAG =" + I(IERR, 6) + I(dhs_flag(), 6));
        if (t.trace >= 0) result_line(FIVE + "Pointer table error. IDGR:" + name8);
    };
    auto failed = [&](int st) {
        IERR = out.formatted ? -7316 : -7317;
        result_line(FIVE + (out.formatted ? "Error writing to formatted results file."
                                          : "Error writing to unformatted results file."));
        result_line(FIVE + "IOSTAT:" + I(st, 6));
        report();
    };
    // NW is limited to REC's size, and limit is further bounded by NWMAX. words is padded with
    // zeros to at least five, so at(1) to at(5) can be read even for short records.
    const std::int64_t given = std::max<std::int64_t>(0, std::min<std::int64_t>(NW, static_cast<std::int64_t>(REC.size())));
    const std::int64_t limit = std::max<std::int64_t>(0, std::min<std::int64_t>(NWMAX, given));
    std::vector<float> words(REC.begin(), REC.begin() + given);
    words.resize(static_cast<std::size_t>(std::max<std::int64_t>(given, 5)), 0.0F);
    auto at = [&](std::int64_t w) { return words[static_cast<std::size_t>(w - 1)]; };
    if (t.trace >= 3 && !out.formatted) result_line(FIVE + "PRES73, IDGR:" + name8 + I(NW, 8));
    const bool control = name8 == "IEND    " || name8.compare(0, 6, "FORMAT") == 0;
    if (name8.compare(0, 6, "FORMAT") == 0 && name8 != "FORMAT16" && name8 != "FORMAT24") {
        // A width line names its width in word 1 (word 2 on an unformatted
        // file); only widths up to 16 and 24 can be read back.
        const std::int64_t w = whole_width(out.formatted ? at(1) : at(2));
        if (w < 0 || (w > 16 && w != 24)) {
            IERR = out.formatted ? -7316 : -7317;
            result_line(FIVE + (out.formatted ? "Error writing to formatted results file."
                                              : "Error writing to unformatted results file."));
            result_line(FIVE + "Impossible field width:" + I(w, 8));
            return report();
        }
    }
    int type = 0, nref = 0;
    std::int64_t length = 0;
    // On an unformatted slot, word 2 of IRECSIZE becomes the slot's record size when it is an
    // integer of 1 or more. Later records of types 0 and 1 are then written in records of that
    // size.
    if (name8 == "IRECSIZE" && !out.formatted) {
        std::int64_t r = 0;
        if (integer_of(at(2), r) && r >= 1) t.record_size[s] = static_cast<int>(r);
        length = 4;
    } else if (control) {
        length = 4;
        // Control lines have length 4, or on a formatted slot word 1 when it is an integer.
        if (out.formatted && !integer_of(at(1), length)) length = 4;
    } else {
        int IND = 0, st = 0;
        DATA_GROUP_LOOKUP(name8, IND, nref, type, st);
        // For data groups the length is word 1, or 0 when that is not an integer.
        if (!integer_of(at(1), length)) length = 0;
    }
    int st = 0;
    // Words 3 and 4 are decoded as the reader does (lines*100 + characters), with the character
    // count clamped to 0 to 80 and the line count kept at 0 or more.
    if (type == 4 && nref == 1) {
        // Two blocks of text lines after the first line.
        st = out.line(name8, words.data(), 4, 16);
        std::int64_t w3 = 0, w4 = 0;
        integer_of(at(3), w3);
        integer_of(at(4), w4);
        const std::int64_t L1 = std::max<std::int64_t>(0, w3 / 100), C1 = w3 % 100, L2 = std::max<std::int64_t>(0, w4 / 100),
                           C2 = w4 % 100;
        std::int64_t p = 5;
        for (int block = 1; block <= 2 && st == 0; ++block) {
            const std::int64_t L = block == 1 ? L1 : L2, C = std::clamp<std::int64_t>(block == 1 ? C1 : C2, 0, 80);
            for (std::int64_t j = 1; j <= L && st == 0; ++j) {
                const std::int64_t words_of_line = C > 0 ? (C - 1) / 4 + 2 : 1;
                // A cut returns 7304 with NWMAX set to the words written. The input slot's pending
                // indices 2 and 3 get the line to go on from (1 within the first block) and the
                // second block's count, the form read_sequential_record leaves them in.
                if (p - 1 + words_of_line > limit) {
                    IERR = 7304;
                    NWMAX = static_cast<int>(p - 1);
                    if (t.input_slot >= 1) {
                        auto& ipv = pending_values(t.input_slot);
                        ipv[2] = static_cast<float>(block == 2 ? j : 1);
                        ipv[3] = static_cast<float>(L2);
                    }
                    return;
                }
                std::string text(static_cast<std::size_t>(C), ' ');
                // p advances by the item's word count from unpack_item, which is at least one.
                p += unpack_item(words, p, limit, text);
                st = out.text(text, true);
            }
        }
    } else if (type == 4) {
        // "TEXT" and "DATE": words 2 to 5, then N lines of 72 characters.
        st = out.line(name8, words.data() + 1, 4, 16);
        std::int64_t N = 0;
        integer_of(at(4), N);
        std::int64_t p = 6;
        for (std::int64_t j = 1; j <= N && st == 0; ++j) {
            if (p - 1 + 19 > limit) {
                IERR = 7304;
                NWMAX = static_cast<int>(p - 1);
                if (t.input_slot >= 1) {
                    auto& ipv = pending_values(t.input_slot);
                    ipv[2] = static_cast<float>(j);
                    ipv[3] = static_cast<float>(N);
                }
                return;
            }
            std::string text(72, ' ');
            p += unpack_item(words, p, limit, text);
            st = out.text(text, false);
        }
    } else if (type == 2 || type == 3 || type == 5) {
        std::int64_t n = limit;
        // When NWMAX is below the length, n becomes 1 plus a multiple of 4. Limit 30 gives 29:
        // words 2 to 5 on the first line and six continuation lines.
        if (NWMAX < length) {
            n = (n - 1) / 4 * 4 + 1;
            NWMAX = static_cast<int>(n);
            IERR = 7304;
        }
        n = std::max<std::int64_t>(n, 1);
        // words grows to n+4 so that the four words from word 2 and the last continuation group
        // stay within the vector.
        words.resize(static_cast<std::size_t>(std::max<std::int64_t>(n + 4, 5)), 0.0F);
        // A formatted first line carries min(4, n-1) values, so n of 1 writes the name alone.
        st = out.line(name8, words.data() + 1, out.formatted ? static_cast<int>(std::min<std::int64_t>(4, n - 1)) : 4,
                      out.width());
        if (st == 0 && n > 5) {
            if (!out.formatted && (name8 == "BNWALO  " || name8 == "BEWALO1 "))
                st = out.bare(words.data() + 5, n - 5);  // as the reader reads them: one record
            else
                st = out.continuation(words.data() + 5, n - 5, out.width());
        }
    } else if (control && out.formatted && limit < 5) {
        // A short control line on a formatted slot goes out in the fixed F8.2 form.
        st = out.fixed(name8, words.data(), static_cast<int>(std::max<std::int64_t>(limit, 1)));
    } else if (out.formatted) {
        std::int64_t n = limit;
        if (NWMAX < length) {
            // A formatted cut keeps a multiple of 4 words, so limit 30 gives 28.
            n = n / 4 * 4;
            NWMAX = static_cast<int>(n);
            IERR = 7304;
        }
        st = out.line(name8, words.data(), static_cast<int>(std::min<std::int64_t>(4, n)), out.width());
        if (st == 0 && n > 4) st = out.continuation(words.data() + 4, n - 4, out.width());
    } else {
        st = out.line(name8, words.data(), 4, 16);
        // After the first line, words 5 to end, where end = min(max(length, 4), limit), go out in
        // records of R words or as named four-word records.
        const std::int64_t end = std::min<std::int64_t>(std::max<std::int64_t>(length, 4), limit);
        const std::int64_t R = t.record_size[s];
        std::int64_t w = 5;
        while (st == 0 && w <= end) {
            const std::int64_t n = R > 0 ? std::min(R, end - w + 1) : std::min<std::int64_t>(4, end - w + 1);
            // A short sized record is never written while the record is being cut. Example: R 100,
            // length and NW 250, NWMAX 180: words 5 to 104 go out, the next piece would hold only
            // 76 words, so the run stops with 7304 and NWMAX 104. The reader then sees only whole
            // records.
            if (NWMAX < NW && R > 0 && n < R) {
                IERR = 7304;
                NWMAX = static_cast<int>(w - 1);
                break;
            }
            st = R > 0 ? out.bare(words.data() + w - 1, n) : out.continuation(words.data() + w - 1, n, 16);
            w += n;
        }
        // A cut that ends without a short piece still reports 7304 with the number of words
        // written.
        if (st == 0 && IERR == 0 && NWMAX < NW) {
            IERR = 7304;
            NWMAX = static_cast<int>(w - 1);
        }
    }
    if (st != 0) return failed(st);
    if (!out.formatted && name8.compare(0, 6, "FORMAT") == 0) {
        // On an unformatted FORMAT line, word 2 becomes the slot's width, clamped into int because
        // whole_width may return INT64_MAX.
        t.field_width[s] = static_cast<int>(std::clamp<std::int64_t>(whole_width(at(2)), INT_MIN, INT_MAX));
    }
    // After IEND no last name is kept for the slot.
    if (t.pending_name[s] == "IEND    ") t.pending_name[s] = std::string(8, ' ');
}

// Reads the next part of a record cut by read_sequential_record or by an earlier call, into REC
// from word 1. The input slot's pending values tell where the reading stopped. If this part does
// not fit either, IERR is 7304 again.
void read_sequential_part(std::string_view IDGR, int& NW, int IPOS, std::span<float> REC, int& NWMAX, int& IERR) {
    auto& t = T();
    SeqInput in;
    const auto s = static_cast<std::size_t>(in.slot);
    auto& pv = pending_values(in.slot);
    const std::string name8 = padded(IDGR, 8);
    IERR = 0;
    const std::int64_t room = std::max<std::int64_t>(0, std::min<std::int64_t>(NWMAX, static_cast<std::int64_t>(REC.size())));
    auto at = [&](std::int64_t w) -> float& { return REC[static_cast<std::size_t>(w - 1)]; };
    if (t.trace > 3) result_line(FIVE + "GREM73, IDGR:" + name8);
    auto read_error = [&](int st, std::int64_t first, std::int64_t last) {
        std::string text;
        if (in.formatted) {
            IERR = -7326;
            result_line(FIVE + "Error reading formatted results file.");
            result_line(FIVE + "IOSTAT:" + I(st, 6));
        } else {
            IERR = -7327;
            result_line(FIVE + "Error reading unformatted results file.");
            result_line(FIVE + "Status" + I(st, 6) + " Unit" + I(in.unit, 4) + " Record length" +
                        I(t.record_size[s], 8));
            result_line(FIVE + "GREM73, IDGR:" + name8 + I(first, 8) + I(last, 8) + I(last - first + 1, 8));
        }
        if (st > 0) {
            talvex::IO_ERROR_TEXT(st, text);
            result_line(FIVE + text);
        }
        result_error_line("GREM73_R", IERR);
    };
    auto too_long = [&](std::int64_t left) {
        IERR = -7304;
        result_line(FIVE + "Record is too long to fit in record array.");
        result_line(FIVE + "IDGR:" + name8 + " NWR:" + I(left, 8) + " NREC:" + I(NWMAX, 8) + " LENREC:" +
                    I(t.record_size[s], 8));
        result_error_line("GREM73_R", IERR);
    };
    int IND = 0, nref = 0, type = 0, st = 0;
    DATA_GROUP_LOOKUP(name8, IND, nref, type, st);
    // For type 4, the next line and the line count come from pending indices 2 and 3. Each line is
    // 72 characters and takes 19 words. NW grows by 19 per line from the value it came in with,
    // while used counts from word 1 of REC.
    if (type == 4) {
        std::int64_t next = 0, count = 0;
        integer_of(pv[2], next);
        integer_of(pv[3], count);
        // NW comes in as the words known of the record and grows by the lines
        // read; pending value 2 keeps the number of lines of this part for
        // the writer of the part.
        std::int64_t used = 0;
        pv[1] = 0.0F;
        for (std::int64_t j = std::max<std::int64_t>(next, 1); j <= count; ++j) {
            if (used + 19 > room) {
                IERR = 7304;
                NWMAX = static_cast<int>(used);
                pv[2] = static_cast<float>(j);
                pv[3] = static_cast<float>(count);
                return;
            }
            std::string line;
            const int rs = in.text(72, false, line);
            if (rs != 0) return read_error(rs, used + 1, used + 19);
            if (t.trace >= 1) result_line(line);
            std::array<std::int32_t, 21> item{};
            int nchar = 0, nw = 0;
            TEXT_WORDS_CODE(line, nchar, item, nw, 1);
            std::memcpy(&at(used + 1), item.data(), 19 * 4);
            used += 19;
            NW += 19;
            pv[1] += 1.0F;
        }
        // Once all lines are read both values are cleared, so a later call reads none.
        pv[2] = pv[3] = 0.0F;
        return;
    }
    if (type == 2 || type == 3 || type == 5) {
        std::int64_t last = 0;
        // For types 2, 3 and 5, NW starts at IPOS - 1, the words before this part, and adds the
        // words read. write_sequential_part subtracts IPOS - 1 again.
        NW = std::max(IPOS - 1, 0);
        for (bool first = true;; first = false) {
            if (last + 4 > room) {
                IERR = 7304;
                NWMAX = static_cast<int>(last);
                return;
            }
            std::string next;
            float w[4];
            const int rs = in.line(width_of(in.slot), next, w);
            if (rs != 0 && rs != OVERFLOW_STATUS) return read_error(rs, last + 1, last + 4);
            if (!blank(next)) {
                t.pending_name[s] = padded(next, 8);
                std::copy(w, w + 4, pv.begin());
                // A named line right away means no words were left: IERR 7332, with that line kept
                // pending.
                if (first) IERR = 7332;
                return;
            }
            std::copy(w, w + 4, &at(last + 1));
            last += 4;
            NW = static_cast<int>(IPOS - 1 + last);
        }
    }
    // Types 0 and 1: the words left of the record cut last.
    std::int64_t left = 0;
    // For types 0 and 1, pending index 0 gives the words still to come.
    integer_of(pv[0], left);
    const std::int64_t R = t.record_size[s];
    NW = 0;
    if (!in.formatted && R > 0) {
        // With a record size, the first record must fit whole, or the call fails with -7304 as an
        // error. Later records that do not fit give 7304, with the rest kept.
        if (left > 0 && std::min(left, R) > room) return too_long(left);
        std::int64_t IW = 1, n = 0;
        int rs = 0;
        switch (read_sized_records(in.unit, R, room, REC, left, IW, n, NW, rs)) {
            case SizedRead::full:
                pv[0] = static_cast<float>(left);
                IERR = 7304;
                return;
            case SizedRead::failed: return read_error(rs, IW, IW + n - 1);
            case SizedRead::done: break;
        }
        pv[0] = 0.0F;
        return;
    }
    std::int64_t n = left;
    // Without a record size, n is cut to a multiple of 4, which needs at least 4 words of room.
    // The rest is kept in pending index 0.
    if (room < left) {
        if (room < 4) return too_long(left);
        n = room / 4 * 4;
        IERR = 7304;
    }
    pv[0] = static_cast<float>(left - n);
    if (in.formatted) {
        std::int64_t got = 0;
        const int rs = in.values(width_of(in.slot), n, &at(1), got);
        NW = static_cast<int>(got);
        // Unlike in read_sequential_record, an end of file before n values counts as an error
        // here.
        if (rs != 0 && rs != OVERFLOW_STATUS) return read_error(rs, got + 1, n);
        return;
    }
    // Unformatted without a record size: named four-word continuation records.
    for (std::int64_t IW = 1; IW <= n;) {
        std::string next;
        float w[4];
        const int rs = in.line(16, next, w);
        if (rs != 0) return read_error(rs, IW, IW + 3);
        if (!blank(next)) {
            t.pending_name[s] = padded(next, 8);
            std::copy(w, w + 4, pv.begin());
            return;
        }
        const std::int64_t k = std::min<std::int64_t>(4, n - IW + 1);
        std::copy(w, w + k, &at(IW));
        IW += k;
        NW = static_cast<int>(IW - 1);
    }
}

// Writes, on the output slot, a part that read_sequential_part delivered, in continuation form
// without a first line. IRECSIZE cannot be written as a part on an unformatted slot.
void write_sequential_part(std::string_view IDGR, int NW, int IPOS, std::span<const float> REC, int& NWMAX,
                           int& IERR) {
    auto& t = T();
    SeqOutput out;
    const auto s = static_cast<std::size_t>(out.slot);
    const std::string name8 = padded(IDGR, 8);
    IERR = 0;
    if (name8 == "IRECSIZE" && !out.formatted) {
        IERR = -7339;
        result_line(FIVE + "Impossible data group type. IDGR:" + name8);
        result_error_line("PREM73", IERR);
        return;
    }
    int IND = 0, nref = 0, type = 0, st = 0;
    DATA_GROUP_LOOKUP(name8, IND, nref, type, st);
    // On an unformatted slot the last name written is cleared.
    if (!out.formatted) t.pending_name[s] = std::string(8, ' ');
    if (t.trace > 2) result_line(FIVE + "PREM73, IDGR:" + name8);
    const std::int64_t room = std::max<std::int64_t>(0, std::min<std::int64_t>(NWMAX, static_cast<std::int64_t>(REC.size())));
    // The copy of room words gets four extra zeros, so the last group of four reads zeros rather
    // than words beyond room.
    std::vector<float> words(REC.begin(), REC.begin() + room);
    words.resize(static_cast<std::size_t>(room + 4), 0.0F);
    int ws = 0;
    if (type == 4) {
        // The lines the last part of the reader delivered (pending value 2
        // of the input), each of 72 characters.
        std::int64_t lines = 0;
        // The number of lines comes from the input slot's pending index 1, as read_sequential_part
        // counted them.
        if (t.input_slot >= 1) integer_of(pending_values(t.input_slot)[1], lines);
        std::int64_t p = 1;
        for (std::int64_t j = 1; j <= lines && ws == 0; ++j) {
            if (p - 1 + 19 > room) {
                IERR = 7304;
                NWMAX = static_cast<int>(p - 1);
                break;
            }
            std::string text(72, ' ');
            p += unpack_item(words, p, room, text);
            ws = out.text(text, false);
        }
    } else {
        // Types 2, 3, 5: NW counts the words known of the record.
        std::int64_t n = type == 2 || type == 3 || type == 5 ? NW - std::max(IPOS - 1, 0) : NW;
        n = std::max<std::int64_t>(n, 0);
        const std::int64_t R = t.record_size[s];
        // Unformatted types 0 and 1 with a record size go out as sized records, so a cut keeps a
        // multiple of R words, otherwise a multiple of 4. Example: R 100, n 250 and room 180 write
        // 100 words with NWMAX 100.
        const bool bare = !out.formatted && (type == 0 || type == 1) && R > 0;
        const std::int64_t unit_words = bare ? R : 4;
        if (room < n) {
            n = std::min(n, room) / unit_words * unit_words;
            NWMAX = static_cast<int>(n);
            IERR = 7304;
        }
        if (bare) {
            // The last record may be shorter than R when the part ends inside it.
            for (std::int64_t w = 1; w <= n && ws == 0; w += R) ws = out.bare(words.data() + w - 1, std::min(R, n - w + 1));
        } else {
            ws = out.continuation(words.data(), n, out.formatted ? out.width() : 16);
        }
    }
    // Any write status gives -7316 (formatted) or -7317 (unformatted) under PREM73.
    if (ws != 0) {
        IERR = out.formatted ? -7316 : -7317;
        result_line(FIVE + (out.formatted ? "Error writing to formatted results file."
                                          : "Error writing to unformatted results file."));
        result_line(FIVE + "IOSTAT:" + I(ws, 6));
        result_error_line("PREM73", IERR);
    }
}

}  // namespace brakor::results_local
