// Reader of the mooring-system file: the group loop and the readers of the
// groups VESSEL POSITION, LINE DATA and BUOY DATA.  The LINE
// CHARACTERISTICS reader is in char_section.cpp.
#include "model/system_reader.hpp"

#include <algorithm>
#include <vector>

#include "utility/count_words.hpp"
#include "dialogue/dlg_macro.hpp"
#include "dialogue/dlg_questions.hpp"
#include "dialogue/dlg_switches.hpp"
#include "utility/text_words.hpp"
#include "services/filadm.hpp"
#include "utility/math_constants.hpp"
#include "numerics/waves_angles.hpp"
#include "model/reader_internal.hpp"
#include "model/mooring_system.hpp"
#include "model/reader_text.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"

namespace talvex {

namespace {

// These indices address KEYWORDS and the group counters. The first four also index GROUP_NAMES and
// group_limit.
constexpr int KW_POSITION = 0, KW_LINE = 1, KW_CHAR = 2, KW_BUOY = 3, KW_END = 4;
constexpr const char* KEYWORDS[5] = {"VESSEL POSITION", "LINE DATA", "LINE CHARACTERISTICS",
                                     "BUOY DATA", "END"};
constexpr const char* GROUP_NAMES[4] = {"VESSEL POSITION DATA", "LINE DATA",
                                        "LINE CHARACTERISTIC DATA", "BUOY DATA"};

// A group beyond the capacity of the store fails the read before anything
// of it is stored.
void report_too_many(int out, int group, int limit) {
    put_line(out, "");
    put_line(out, std::string("  Error in reading ") + GROUP_NAMES[group]);
    put_line(out, "  Too many groups of this kind. Maximum is" + fmt_I(limit, 4));
    put_line(out, "");
    model_pause();
}

}  // namespace

int model_limit(int element, int table_max) {
    // Example: a store set up for 20 lines with a table dimension of 16 gives 16.
    return std::min<int>(mooring_sizes()(element), table_max);
}

// The record buffer holds 132 characters; the readers work on the record
// without its trailing blanks.
static void read_record_132(int unit, std::string& record, int& status) {
    READ_DATA_RECORD(unit, record, SYSTEM_RECORD_LENGTH, status);
    record = rtrim(record);
}

bool read_model_record(SystemReadState& s) {
    // Only status 0 counts as success, so the section readers treat end of file and read errors
    // alike.
    int status = 0;
    read_record_132(s.in_unit, s.record, status);
    return status == 0;
}

void model_pause() {
    int ifile = 0, iresu = 0, st = 0;
    ResultUnits units{};
    PRESS_RETURN(ifile, iresu, units, 1, st);
}

std::vector<std::string> model_words(std::string_view line, int maximum) {
    // Example: "10.0 5.0" with a maximum of 3 gives two words. The vector is trimmed to the number
    // of words found.
    std::vector<std::string> words;
    int n = static_cast<int>(line.size()), count = 0;
    SPLIT_WORDS(line, n, words, count, maximum, PARSE_WORD_LENGTH);
    words.resize(static_cast<std::size_t>(count));
    for (std::string& w : words) w = rtrim(w);
    return words;
}

// Reads a text record, then one record of four fields: x1, x2, x3 and heading, each defaulting to
// 0 and limited to ±10000.
void READ_POSITION_SECTION(SystemReadState& s, float& x1, float& x2, float& x3, float& heading,
                           std::string& position_text, int& status) {
    status = 0;
    ParseWork& w = s.work;
    for (int i = 1; i <= 4; ++i) w.set_real(i, 0.0f, -10000.0f, 10000.0f);
    bool ok = read_model_record(s);
    if (ok) {
        // The text is cut or blank-padded to exactly POSITION_TEXT_LENGTH characters.
        position_text = s.record.substr(0, POSITION_TEXT_LENGTH);
        position_text.resize(POSITION_TEXT_LENGTH, ' ');
        ok = read_model_record(s);
    }
    if (ok) {
        int pst = 0;
        PARSE_DATA_FIELDS(s.record, 1, s.out_unit, 4, w, pst);
        ok = pst >= 0;
    }
    if (ok) {
        x1 = w.rval(1);
        x2 = w.rval(2);
        x3 = w.rval(3);
        heading = DEG_TO_RAD(w.rval(4));
        return;
    }
    // The values shown in the message are whatever w holds, either defaults or partly parsed
    // fields.
    status = -1;
    const int out = s.out_unit;
    put_line(out, "");
    put_line(out, "     Error in reading VESSEL POSITION DATA");
    put_line(out, "     X1VES = " + fmt_R(w.rval(1)) + " (m)");
    put_line(out, "     X2VES = " + fmt_R(w.rval(2)) + " (m)");
    put_line(out, "     X3VES = " + fmt_R(w.rval(3)) + " (m)");
    put_line(out, "     X6VES  = " + fmt_R(w.rval(4)) + " (deg)");
    put_line(out, "");
    model_pause();
}

// igroup is the number of LINE DATA groups so far, including this one. Every value is stored under
// the line number read from the file, not under igroup.
void READ_LINE_SECTION(SystemReadState& s, int igroup, int& status) {
    MOORING_SYSTEM& m = mooring_system();
    ParseWork& w = s.work;
    const int out = s.out_unit;
    status = 0;
    auto fail = [&] {
        status = -1;
        put_line(out, "");
        put_line(out, "  Error in reading LINE DATA");
        put_line(out, "  IGROUP =" + fmt_I(igroup, 6));
        put_line(out, "");
        model_pause();
    };
    if (!read_model_record(s)) return fail();
    // The fields are the line number, the characteristic number, the initial-state mode (1 to 3)
    // and two flags that may only be 0 or 1.
    w.set_int(1, 0, 1.0f, float(model_limit(MS_MAXLIN, MAX_LINES)), true);
    w.set_int(2, 0, 1.0f, float(model_limit(MS_MAXCHAR, MAX_CHARS)), true);
    w.set_int(3, 0, 1.0f, 3.0f);
    w.set_int(4, 0, 0.0f, 1.0f);
    w.set_int(5, 0, 0.0f, 1.0f);
    int pst = 0;
    PARSE_DATA_FIELDS(s.record, 1, out, 5, w, pst);
    if (pst < 0) return fail();

    const int iline = w.ival(1);
    // A line number already listed ends the group before anything of it is stored.
    for (int i = 1; i <= igroup; ++i) {
        if (m.line_list(i) == iline) {
            put_line(out, "");
            put_line(out, "     LINE NUMBER = " + fmt_I(iline, 4) + " GIVEN MORE THAN ONCE");
            return fail();
        }
    }
    // line_list keeps the order of the groups. Later passes walk it from 1 to nlin.
    m.line_list(igroup) = iline;
    m.lichar(iline) = w.ival(2);
    m.inilin(iline) = w.ival(3);
    m.iwirun(iline) = w.ival(4);
    m.intact(iline) = w.ival(5);
    m.inireq(iline) = 1;
    // A tabok of 0 marks the line as having no tension table of its own yet, which largest_tension
    // relies on.
    m.tabok(iline) = 0;

    // Fairlead, with an optional breaking load.
    if (!read_model_record(s)) return fail();
    // Two words are the fairlead coordinates. A third word is a breaking load.
    const int count = static_cast<int>(model_words(s.record, 3).size());
    if (count != 2 && count != 3) return fail();
    w.set_real(1, 0.0f, -1.0e6f, 1.0e6f);
    w.set_real(2, 0.0f, -1.0e6f, 1.0e6f);
    w.set_real(3, 0.0f, -1.0e12f, 1.0e12f);
    PARSE_DATA_FIELDS(s.record, 2, out, count, w, pst);
    if (pst < 0) return fail();
    m.tpx1(iline) = w.rval(1);
    m.tpx2(iline) = w.rval(2);
    if (count == 3) {
        put_line(out, "");
        put_line(out, "  * WARNING *");
        put_line(out, "  Breaking load is given for line" + fmt_I(iline, 3));
        put_line(out, "  Breaking load should be given with line  characteristic data");
        model_pause();
    }
    // The breaking load is converted from kN to N. A value of 0 means none was given, which the
    // end-of-file pass relies on.
    m.brklin(iline) = count == 3 ? w.rval(3) * 1000.0f : 0.0f;

    // Initial state, by inilin.
    if (!read_model_record(s)) return fail();
    // The third record's layout follows inilin. Mode 2 gives an angle, a horizontal distance and a
    // winch value; mode 3 gives two anchor coordinates and a winch value; any other mode gives an
    // angle, a pretension in kN (default 800) and a winch value. The record numbers 4, 5 and 3
    // tell the layouts apart in messages.
    const int inilin = m.inilin(iline);
    if (inilin == 2) {
        w.set_real(1, 0.0f, -360.0f, 360.0f);
        w.set_real(2, 881.8f, -1.0e12f, 1.0e12f);
        w.set_real(3, 0.0f, -1.0e6f, 1.0e6f);
        PARSE_DATA_FIELDS(s.record, 4, out, 3, w, pst);
        if (pst < 0) return fail();
        m.alfa(iline) = w.rval(1) / DEG_PER_RAD_NEAREST;
        m.xhor(iline) = w.rval(2);
        m.xwinch(iline) = w.rval(3);
    } else if (inilin == 3) {
        w.set_real(1, 0.0f, -1.0e9f, 1.0e9f);
        w.set_real(2, 881.8f, -1.0e9f, 1.0e9f);
        w.set_real(3, 0.0f, -1.0e9f, 1.0e9f);
        PARSE_DATA_FIELDS(s.record, 5, out, 3, w, pst);
        if (pst < 0) return fail();
        m.x1ganc(iline) = w.rval(1);
        m.x2ganc(iline) = w.rval(2);
        m.xwinch(iline) = w.rval(3);
    } else {
        w.set_real(1, 0.0f, -360.0f, 360.0f);
        w.set_real(2, 800.0f, -1.0e12f, 1.0e12f);
        w.set_real(3, 0.0f, -1.0e6f, 1.0e6f);
        PARSE_DATA_FIELDS(s.record, 3, out, 3, w, pst);
        if (pst < 0) return fail();
        m.alfa(iline) = w.rval(1) / DEG_PER_RAD_NEAREST;
        m.tens(iline) = w.rval(2) * 1000.0f;
        m.xwinch(iline) = w.rval(3);
    }
}

// expected is the number of BUOY DATA groups so far. The first record gives the buoy number, the
// number of force points and a type that may only be 1.
void READ_BUOY_SECTION(SystemReadState& s, int expected, int& status) {
    MOORING_SYSTEM& m = mooring_system();
    ParseWork& w = s.work;
    const int out = s.out_unit;
    status = 0;
    auto fail = [&] {
        status = -1;
        put_line(out, "");
        put_line(out, "  Error reading BUOY DATA");
        put_line(out, "  IGROUP =" + fmt_I(expected, 6));
        put_line(out, "");
        model_pause();
    };
    if (!read_model_record(s)) return fail();
    w.set_int(1, 0, 1.0f, float(model_limit(MS_MAXBUOY, MAX_BUOYS)), true);
    w.set_int(2, 0, 1.0f, 7.0f, true);
    w.set_int(3, 1, 1.0f, 1.0f);
    int pst = 0;
    PARSE_DATA_FIELDS(s.record, 1, out, 3, w, pst);
    if (pst < 0) return fail();
    const int ib = w.ival(1);
    const int nfz = w.ival(2);
    bool mismatch = false;
    // A buoy number out of order is reported, but the group is still read to its end. Its data
    // goes under the number read, and the failure is returned at the end.
    if (ib != expected) {
        put_line(out, " Error in reading BUOY DATA. The buoys must be given");
        put_line(out, " in increasing number and start with 1");
        put_line(out, " Expected buoy number =" + fmt_I(expected, 3) + "  Read number =" + fmt_I(ib, 3));
        model_pause();
        mismatch = true;
    }
    const int reals_per_buoy = model_limit(MS_BUOY_REALS, BUOY_REAL_FIELDS);
    // Each buoy stores 2 reals per force point plus 5. Example: 25 reals allow nfz up to 10, since
    // 2·10+5 = 25.
    if (2 * nfz + 5 > reals_per_buoy) {
        status = -1;
        put_line(out, "");
        put_line(out, "  Error in reading BUOY DATA");
        put_line(out, "  Too many points in force characteristic:" + fmt_I(nfz, 3));
        put_line(out, "  Maximum is" + fmt_I((reals_per_buoy - 5) / 2, 3));
        model_pause();
        return;
    }
    m.nfz(ib) = nfz;
    m.ibdty(ib) = w.ival(3);
    // Each point record gives a z value and a force in kN, stored in N.
    for (int i = 1; i <= nfz; ++i) {
        if (!read_model_record(s)) return fail();
        w.set_real(1, 0.0f, -1.0e6f, 1.0e6f);
        w.set_real(2, 0.0f, -1.0e6f, 1.0e6f);
        PARSE_DATA_FIELDS(s.record, 2, out, 2, w, pst);
        if (pst < 0) return fail();
        m.zbuoy(ib, i) = w.rval(1);
        m.fbuoy(ib, i) = w.rval(2) * 1000.0f;
    }
    // Drag and mass: 2 or 5 values, read list-directed.
    if (!read_model_record(s)) return fail();
    // Two words fill only the horizontal and vertical drag. The mass and both coefficients then
    // keep the zeros of v.
    const int nwords = COUNT_WORDS(s.record);
    if (nwords != 2 && nwords != 5) return fail();
    float v[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<fio::ListItem> items;
    for (int i = 0; i < nwords; ++i) items.push_back(fio::ListItem::of(v[i]));
    if (fio::read_list(std::string_view(s.record), items) != 0) return fail();
    m.cdh(ib) = v[0] * 1000.0f;
    m.cdv(ib) = v[1] * 1000.0f;
    m.bmass(ib) = v[2] * 1000.0f;
    m.cmh(ib) = v[3];
    m.cmv(ib) = v[4];
    if (mismatch) status = -1;
}

// Clears the tables, then reads records and matches the first 20 characters against the keywords,
// passing each group to its reader. END triggers the mandatory-group check and RECHCK. On every
// way out of the loop, the counts, sizes and breaking loads are then stored.
void READ_SYSTEM_FILE(int in_unit, int out_unit, float& x1, float& x2, float& x3, float& heading,
                      std::string& position_text, int& status) {
    MOORING_SYSTEM& m = mooring_system();
    MOORING_SIZES& sz = mooring_sizes();
    m.clear_system_tables();
    position_text.assign(POSITION_TEXT_LENGTH, ' ');
    status = 0;

    SystemReadState s;
    s.in_unit = in_unit;
    s.out_unit = out_unit;
    // A value of -1 marks groups that must appear (position, lines, characteristics and END).
    // Buoys start at 0 because they are optional. std::max(counter, 0) reads -1 as zero.
    int counter[5] = {-1, -1, -1, 0, -1};
    const int group_limit[4] = {1, model_limit(MS_MAXLIN, MAX_LINES),
                                model_limit(MS_MAXCHAR, MAX_CHARS),
                                model_limit(MS_MAXBUOY, MAX_BUOYS)};
    int skipped = 0;
    const int out = out_unit;

    for (;;) {
        int st = 0;
        read_record_132(in_unit, s.record, st);
        // End of file before END is a failure, and status takes the negative read status.
        if (st < 0) {
            put_line(out, "");
            put_line(out, " A line containing \"END\" should mark end of input data");
            put_line(out, "");
            model_pause();
            status = st;
            break;
        }
        if (st > 0) {
            // A read error is a failure, never data.
            put_line(out, "");
            put_line(out, " Error in reading the mooring system file. IOSTAT =" + fmt_I(st, 6));
            if (st == fio::IOS_RECORD_TOO_LONG)
                put_line(out, " A record longer than " + std::to_string(fio::MAX_RECORD_LENGTH) +
                                  " characters: this is no text file of the program");
            put_line(out, "");
            model_pause();
            status = -1;
            break;
        }
        const std::string head = s.record.substr(0, 20);
        int matches = 0, which = -1;
        for (int k = 0; k < 5; ++k) {
            int match = 0;
            const std::string_view keyword = KEYWORDS[k];
            // Only the VESSEL POSITION keyword is matched with 1 as MATCH_IDENT's first argument.
            // The others use 0.
            MATCH_IDENT(k == 0 ? 1 : 0, head, static_cast<int>(head.size()), keyword,
                        static_cast<int>(keyword.size()), match);
            if (match == 1) {
                ++matches;
                which = k;
            }
        }
        // Records that match no keyword are counted and reported once, after the loop.
        if (matches == 0) {
            ++skipped;
            continue;
        }
        if (matches > 1) {
            put_line(out, "");
            put_line(out, " Identifier is not unique.  Text read from file :");
            put_line(out, " " + s.record);
            put_line(out, "");
            status = -1;
            model_pause();
            break;
        }
        if (which == KW_END) {
            counter[KW_END] = 1;
            // Every mandatory group still at -1 is reported. END's own counter is set first, so
            // END is never among them.
            for (int k = 0; k < 5; ++k) {
                if (counter[k] < 0) {
                    put_line(out, "");
                    put_line(out, " The following mandatory data group has not been read");
                    put_line(out, std::string(" ") + KEYWORDS[k]);
                    status = -1;
                    model_pause();
                    counter[k] = 0;
                }
            }
            // RECHCK runs only when every mandatory group was read.
            if (status >= 0) {
                RECHCK(out, std::max(counter[KW_LINE], 0), sz(MS_MAXLIN),
                       std::max(counter[KW_CHAR], 0), s.slots_used, std::max(counter[KW_BUOY], 0),
                       status);
            }
            break;
        }
        // The capacity is checked before the counter grows, so a group beyond the limit fails
        // before any of it is read. With a limit of 16, the 17th LINE DATA group fails.
        if (which != KW_POSITION && std::max(counter[which], 0) + 1 > group_limit[which]) {
            report_too_many(out, which, group_limit[which]);
            status = -1;
            break;
        }
        // The counter becomes the group number that the reader is given: the third BUOY DATA group
        // is expected to be buoy 3.
        counter[which] = std::max(counter[which], 0) + 1;
        switch (which) {
            case KW_POSITION:
                // A second VESSEL POSITION group is an error and is not read.
                if (counter[which] > 1) {
                    put_line(out, "");
                    put_line(out, " The following data group identifier has been given more than once");
                    put_line(out, " " + s.record);
                    put_line(out, "");
                    status = -1;
                    model_pause();
                } else {
                    READ_POSITION_SECTION(s, x1, x2, x3, heading, position_text, status);
                }
                break;
            case KW_LINE: READ_LINE_SECTION(s, counter[which], status); break;
            case KW_CHAR: READ_CHAR_SECTION(s, counter[which], status); break;
            case KW_BUOY: READ_BUOY_SECTION(s, counter[which], status); break;
            default: break;
        }
        // Any negative status from a reader ends the loop, including a buoy numbered out of order.
        if (status < 0) break;
    }

    // End, on every path.
    if (skipped > 0) {
        s.record = " " + fmt_I(skipped, 3) + " lines on the file are not mooring data  - skipped";
        const std::vector<std::string> lines{s.record};
        PRINT_TEXT_BLOCK(1, 1, 1, lines);
    }
    int nlin = std::max(counter[KW_LINE], 0);
    // A LINE DATA group that failed before its line was listed leaves no line.
    if (nlin > 0 && m.line_list(nlin) == 0) --nlin;
    sz(MS_NLIN) = nlin;
    sz(MS_NCHAR) = std::max(counter[KW_CHAR], 0);
    sz(MS_NBUOY) = std::max(counter[KW_BUOY], 0);
    sz(MS_SEGUSED) = s.slots_used;
    sz(MS_MAXNELSUM) = s.max_nelsum;

    // Breaking loads: a line's value fills the last segment of its
    // characteristic only when the characteristic gives none; then every
    // line takes the breaking load of that segment.
    auto last_slot = [&](int c) { return m.ifseg(c) + m.nseg(c) - 1; };
    auto has_segments = [&](int c) { return c >= 1 && c <= MAX_CHARS && m.nseg(c) >= 1; };
    // Example: a line giving 500 kN (5e5 N) for a characteristic whose segments all have 0 sets
    // the last segment to 5e5.
    for (int i = 1; i <= nlin; ++i) {
        const int l = m.line_list(i);
        if (m.brklin(l) == 0.0f) continue;
        const int c = m.lichar(l);
        if (!has_segments(c)) continue;
        bool none = true;
        for (int k = m.ifseg(c); k <= last_slot(c); ++k) none = none && m.brkstr(k) == 0.0f;
        if (none) m.brkstr(last_slot(c)) = m.brklin(l);
    }
    // Every line whose characteristic has segments takes the last segment's value, even a line
    // that gave its own. When that value is 0, the line's becomes 0.
    for (int i = 1; i <= nlin; ++i) {
        const int l = m.line_list(i);
        const int c = m.lichar(l);
        if (has_segments(c)) m.brklin(l) = m.brkstr(last_slot(c));
    }
}

namespace {

// The largest tension (N) the characteristic of line l reaches: the given
// maximum of a characteristic built from segments, the largest tension of
// the table of a tabulated one (the line's own copy, else the one the
// reader stored).  False when there is nothing to judge yet (no table).
bool largest_tension(int l, float& top) {
    MOORING_SYSTEM& m = mooring_system();
    const int c = m.lichar(l);
    if (m.chamod(c) != 0 || m.linpty(c) == 2 || m.linpty(c) == 3) {
        top = m.tmax(c);
        return true;
    }
    // With no table of its own, the line uses the lowest-numbered line of the same characteristic
    // whose table is ready.
    int owner = m.tabok(l) == 1 ? l : 0;
    for (int k = 1; owner == 0 && k <= MAX_LINES; ++k)
        if (m.lichar(k) == c && m.tabok(k) == 1) owner = k;
    const int points = std::min<int>(m.npocha(c), MAX_TABLE_POINTS);
    if (owner == 0 || points < 1) return false;
    // Column 1 of each table point is taken as the tension, and the largest over the capped number
    // of points is kept.
    top = m.tenslc(1, 1, owner);
    for (int p = 2; p <= points; ++p) top = std::max(top, m.tenslc(p, 1, owner));
    return true;
}

}  // namespace

// Runs three checks, each of which reports every offender before status becomes -1. The first is
// that each listed line's characteristic was read. The second is that the characteristic reaches a
// positive tension and the pretension. The third is that each used segment's buoy was read.
void RECHCK(int unit, int nlin, int maxlin, int nlchar, int nused, int nbuoy, int& status) {
    (void)maxlin;
    MOORING_SYSTEM& m = mooring_system();
    status = 0;
    for (int i = 1; i <= std::min(nlin, MAX_LINES); ++i) {
        const int l = m.line_list(i);
        if (l < 1 || l > MAX_LINES) continue;
        const int c = m.lichar(l);
        // Characteristics are counted in file order, so a line that uses 4 when only 3 groups were
        // read fails.
        if (c > nlchar || c < 1) {
            status = -1;
            put_line(unit, "");
            put_line(unit, " ** Line" + fmt_I(l, 3) + " is using line characteristics" + fmt_I(c, 3));
            put_line(unit, "     Data for this characteristics has not been read");
            model_pause();
        }
    }
    for (int i = 1; i <= std::min(nlin, MAX_LINES); ++i) {
        const int l = m.line_list(i);
        if (l < 1 || l > MAX_LINES) continue;
        const int c = m.lichar(l);
        // Lines with an unread characteristic were already reported above and are skipped here.
        if (c < 1 || c > std::min(nlchar, MAX_CHARS)) continue;
        float top = 0.0f;
        if (!largest_tension(l, top)) continue;
        // The characteristic must reach a tension, and the pretension a
        // line is given: else the line's distance cannot be found in it.
        // The pretension is tested against the table like a field against
        // its range, with the range check on (the default).
        const bool pretensioned = m.inilin(l) != 2 && m.inilin(l) != 3;
        const bool range_check = DLG_GET_SWITCH(SW_IRCK) != 0;
        // Example: a largest tension of 900 kN passes a pretension of 800 kN. A pretension of 1000
        // kN fails only with the range check on. Lines of modes 2 and 3 skip the pretension test.
        if (top > 0.0f && !(range_check && pretensioned && m.tens(l) > top)) continue;
        status = -1;
        put_line(unit, "");
        put_line(unit, " ** Line characteristic" + fmt_I(c, 3) + " reaches a largest tension of" +
                           fio::edit_F(top / 1000.0f, 12, 1) + " kN");
        if (top > 0.0f)
            put_line(unit, "     below the pretension" + fio::edit_F(m.tens(l) / 1000.0f, 12, 1) + " kN of line" +
                               fmt_I(l, 3));
        else
            put_line(unit, "     A characteristic must reach a tension above 0");
        model_pause();
    }
    for (int k = 1; k <= std::min(nused, MAX_SEG_SLOTS); ++k) {
        const int b = m.ibuoy(k);
        // Buoy number 0 is accepted. Unlike the other two checks, this one does not pause.
        if (b > nbuoy || b < 0) {
            status = -1;
            put_line(unit, "");
            put_line(unit, " ** Line segment" + fmt_I(k, 3) + " is using buoy number " + fmt_I(b, 3));
            put_line(unit, "     Data for this buoy has not been read");
        }
    }
}

}  // namespace talvex
