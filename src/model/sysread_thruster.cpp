// Readers of the THRUSTER DATA and AUTOMATIC THRUSTER ASSISTANCE DATA
// sections.
#include <cmath>
#include <vector>

#include "services/filadm.hpp"
#include "utility/math_constants.hpp"
#include "services/tvqerr.hpp"
#include "dialogue/dlg_macro.hpp"
#include "dialogue/dlg_questions.hpp"
#include "dialogue/dlg_switches.hpp"
#include "utility/text_words.hpp"
#include "model/reader_text.hpp"
#include "model/sysread_readers.hpp"
#include "model/sysread_section_search.hpp"
#include "model/system_reader.hpp"

namespace talvex {

// Cuts the record to at most `length` characters and lets MATCH_IDENT, called with 1 as its first
// argument, decide the match. An empty record never matches, so the search loops skip blank lines
// instead of stopping on them.
bool sysread_keyword_match(std::string_view record, std::string_view keyword, int length) {
    const std::string head(record.substr(0, std::min<std::size_t>(record.size(),
                                                                  static_cast<std::size_t>(length))));
    if (head.empty()) return false;
    int match = 0;
    MATCH_IDENT(1, head, static_cast<int>(head.size()), keyword, static_cast<int>(keyword.size()),
                match);
    return match == 1;
}

void sysread_read_record(int unit, std::string& record, int& status) {
    // The status is reset before READ_DATA_RECORD may set it. Trailing blanks are stripped so that
    // keyword matching and word splitting see only the text.
    status = 0;
    READ_DATA_RECORD(unit, record, SYSTEM_RECORD_LENGTH, status);
    record = rtrim(record);
}

void sysread_pause() {
    // The file and result arguments start at 0 and the units at their defaults. The status
    // PRESS_RETURN gives back is not looked at.
    int ifile = 0, iresu = 0, st = 0;
    ResultUnits units{};
    PRESS_RETURN(ifile, iresu, units, 1, st);
}

namespace {

// Bounds of ±1e12 leave coordinates and forces practically unbounded while still giving the parser
// a range.
constexpr float BIG = 1.0e12f;

// The integer value of a word: an integer, or a real truncated when it
// holds a full stop.  false when the word is no number.
bool word_as_integer(const std::string& word, int& value) {
    // DECODE_NUMBER fills both r and i. A nonzero status, or fits coming back false, rejects the
    // word and leaves value untouched.
    float r = 0.0f;
    int i = 0, st = 0;
    bool fits = true;
    DECODE_NUMBER(r, i, std::string_view(word), st, &fits);
    if (st != 0 || !fits) return false;
    value = i;
    return true;
}

std::string fixed_text(const std::string& record, std::size_t length) {
    // Always gives exactly `length` characters. For example, a 10-character record with length 72
    // gains 62 trailing blanks, and a longer record is cut.
    std::string t = record.substr(0, std::min(record.size(), length));
    t.resize(length, ' ');
    return t;
}

}  // namespace

// The steps run in a fixed order: search forward for the THRUSTER DATA keyword, then read the text
// record, then the count record, then one record per thruster. Records before the keyword are
// skipped without a message.
void RTHRUS(int in_unit, int out_unit, int max_thrusters, THRUSTER_ARRAYS& t, int split_length,
            std::string& text, int& status) {
    const int out = out_unit;
    const int irck = DLG_GET_SWITCH(SW_IRCK);
    status = 0;
    std::string record;
    int st = 0;

    // 1. The keyword.
    for (;;) {
        sysread_read_record(in_unit, record, st);
        if (st != 0) {
            put_line(out, "");
            put_line(out, " No thruster data found in file");
            sysread_pause();
            status = -1;  // also a read error: a failure, never data
            t.nthrus = 0;
            return;
        }
        if (sysread_keyword_match(record, "THRUSTER DATA", 20)) break;
    }

    // Every failure after the keyword comes through here. Zeroing nthrus means the caller never
    // treats half-filled tables as valid. Unlike the keyword-not-found path, it does not pause.
    auto section_error = [&] {
        put_line(out, "");
        put_line(out, "  Error in reading THRUSTER DATA");
        put_line(out, "");
        status = -1;
        t.nthrus = 0;
    };

    // 2. Text and count.
    sysread_read_record(in_unit, record, st);
    if (st != 0) return section_error();
    text = fixed_text(record, SECTION_TEXT_LENGTH);
    sysread_read_record(in_unit, record, st);
    if (st != 0) return section_error();
    ParseWork w;
    // The count can exceed neither the caller's tables nor the file limit.
    const int limit = std::min(max_thrusters, MAX_FILE_THRUSTERS);
    // The count sizes the tables: its upper limit holds whatever the range
    // check says.
    if (irck != 0) {
        w.set_int(1, 0, 1.0f, float(limit));
    } else {
        // With the range check off, the lower bound is opened to -2e9 so that a zero or negative
        // count still parses. The branch below turns such a count into no thrusters.
        w.set_int(1, 0, -2.0e9f, float(limit), true);
    }
    int pst = 0;
    PARSE_DATA_FIELDS(record, 1, out, 1, w, pst);
    if (pst < 0) return section_error();
    const int count = w.ival(1);
    t.nthrus = count;
    // An empty section is not a failure: nthrus is clamped to 0 and status stays 0.
    if (count < 1) {
        t.nthrus = std::max(count, 0);
        return;
    }

    // 3.-5. One record per thruster.
    bool order_error = false;
    int ithrus = 0;
    for (int i = 1; i <= count; ++i) {
        // The count record is number 1 in the parser's messages, so thruster i's record is number
        // 1+i (the third thruster is 4).
        const int inderr = 1 + i;
        sysread_read_record(in_unit, record, st);
        if (st != 0) return section_error();
        std::vector<std::string> words;
        int nwords = 0;
        const std::string_view head =
            std::string_view(record).substr(0, std::min<std::size_t>(record.size(),
                                                                     static_cast<std::size_t>(split_length)));
        // Only the first split_length characters are split, into at most 9 words, to classify the
        // layout. The parser below still gets the whole record.
        SPLIT_WORDS(head, words, nwords, 9, PARSE_WORD_LENGTH);
        for (auto& s : words) s = rtrim(s);

        bool with_x3 = false, with_dp = false;
        // The word count picks the layout. Seven words are number, x1, x2, force, direction, type
        // and maximum. Eight words add either x3 or a trailing DP flag: "1 10 5 200 90 1 800 2"
        // ends in 2, so it is read as a DP flag, while "1 10 5 -3 200 90 1 800" ends in 800, so
        // the record gains x3. Nine words give both.
        if (nwords == 7) {
        } else if (nwords == 8) {
            int v = 0;
            if (word_as_integer(words[7], v) && (v == 1 || v == 2)) {
                with_dp = true;
            } else {
                with_x3 = true;
            }
        } else if (nwords == 9) {
            with_x3 = true;
            with_dp = true;
        } else {
            const std::string first = nwords > 0 ? words[0] : std::string();
            // Any other word count ends the section through TVQERR, naming the first word, rather
            // than through section_error.
            TVQERR("RTHRUS", std::nullopt,
                   {std::string_view("Obscure data specification for thruster number " + first)},
                   SEVERITY_ERROR, out);
            status = -1;
            t.nthrus = 0;
            return;
        }

        // The fields in file order.  The thruster number keeps the value of
        // the previous record when given as "/".
        int k = 1;
        w.set_int(k++, ithrus, 1.0f, 12.0f);
        w.set_real(k++, 0.0f, -BIG, BIG);  // ttpx1
        w.set_real(k++, 0.0f, -BIG, BIG);  // ttpx2
        int kx3 = 0;
        if (with_x3) {
            kx3 = k;
            w.set_real(k++, 0.0f, -BIG, BIG);
        }
        // The later field positions shift by one when x3 is present: force is field 5 with x3 and
        // field 4 without it.
        const int kforce = k;
        w.set_real(k++, 0.0f, -BIG, BIG);
        const int kdir = k;
        w.set_real(k++, 0.0f, -360.0f, 360.0f);
        const int ktype = k;
        // The type decides how many force components the thruster gives:
        // only 1 and 2 exist, whatever the range check says.
        w.set_int(k++, THRUSTER_DEFAULT_ITHRTY, 1.0f, 2.0f, true);
        const int kmax = k;
        // The default maximum thrust of 800 is in kN, like the force, and both are scaled to N
        // below.
        w.set_real(k++, 800.0f, -BIG, BIG);
        const int nfields = k - 1;  // at most 8
        pst = 0;
        // Only the first nfields fields are parsed here, so a trailing DP flag word is left for
        // the separate parse.
        PARSE_DATA_FIELDS(record, inderr, out, nfields, w, pst);
        if (pst < 0) return section_error();
        int ithrdp = THRUSTER_DEFAULT_ITHRDP;
        if (with_dp) {
            // The ninth field does not fit the work arrays beside the other
            // eight: it is parsed on its own.
            ParseWork w2;
            w2.set_int(1, THRUSTER_DEFAULT_ITHRDP, 1.0f, 2.0f);
            pst = 0;
            // The DP flag is the last word. It is parsed with the same record number so that its
            // messages point at the right record.
            PARSE_DATA_FIELDS(words[static_cast<std::size_t>(nwords - 1)], inderr, out, 1, w2, pst);
            if (pst < 0) return section_error();
            ithrdp = w2.ival(1);
        }
        // ithrus is updated before the order check, so a "/" in the next record repeats this
        // value.
        ithrus = w.ival(1);
        t.ttpx1(i) = w.rval(2);
        t.ttpx2(i) = w.rval(3);
        t.ttpx3(i) = with_x3 ? w.rval(kx3) : 0.0f;
        // kN become N and degrees become radians: a direction of 90 gives π/2 and a force of 200
        // gives 2e5.
        t.tforce(i) = w.rval(kforce) * 1000.0f;
        t.tdir(i) = w.rval(kdir) * PI_F / 180.0f;
        t.ithrty(i) = w.ival(ktype);
        t.ftmax(i) = w.rval(kmax) * 1000.0f;
        t.ithrdp(i) = ithrdp;

        // A misnumbered thruster is reported, but reading goes on, so every misnumbered record is
        // shown. The failure is applied once, after the loop.
        if (ithrus != i) {
            put_line(out, "     Error in reading THRUSTER DATA. The thrusters must ");
            put_line(out, "     must be given in increasing order and begin with 1.");
            put_line(out, "     Expected thruster number = " + fmt_I(i, 3) + "  Read number = " +
                              fmt_I(ithrus, 3));
            sysread_pause();
            order_error = true;
        }
    }
    if (order_error) {
        status = -1;
        t.nthrus = 0;
    }
}

void READ_ATA_SECTION(int in_unit, int out_unit, std::string& text, ATA_SYSTEM& a,
                      THRUSTER_ARRAYS& t, int& status) {
    const int out = out_unit;
    // The defaults are set before the search, so they hold on every return, including failures.
    t.control_mask.fill(1);
    t.heading_priority = 1;
    status = 0;
    std::string record;
    int st = 0;

    for (;;) {
        sysread_read_record(in_unit, record, st);
        if (st != 0) {
            put_line(out, "");
            put_line(out, " No ATA data found in file");
            sysread_pause();
            status = -1;
            return;
        }
        // Either keyword opens the section. The first one found ends the search.
        if (sysread_keyword_match(record, "AUTOMATIC THRUSTER ASSISTANCE DATA", 34)) break;
        if (sysread_keyword_match(record, "DYNAMIC POSITIONING DATA", 24)) break;
    }

    // Values stored in a before the failing record remain there. Only status marks the failure.
    auto fail = [&] {
        status = -1;
        put_line(out, "");
        put_line(out, "  Error during reading of ATA data");
        put_line(out, "");
        sysread_pause();
    };
    auto priority_note = [&] {
        put_line(out, "");
        put_line(out, " **** Heading priority flag not read.");
        put_line(out, " **** A value of 1.0 assumed (i.e. heading priority)");
        put_line(out, "");
    };

    sysread_read_record(in_unit, record, st);
    if (st != 0) return fail();
    text = fixed_text(record, SECTION_TEXT_LENGTH);

    ParseWork w;
    // Counts the data records after the text record, so the first stiffness row is record 1 in
    // parser messages.
    int inderr = 0;
    // The count advances only after a successful read. A parse failure and an end of file both
    // give false.
    auto read_fields = [&](int n) {
        sysread_read_record(in_unit, record, st);
        if (st != 0) return false;
        ++inderr;
        int pst = 0;
        PARSE_DATA_FIELDS(record, inderr, out, n, w, pst);
        return pst >= 0;
    };

    // Stiffness and damping: record i is row i.
    for (int m = 0; m < 2; ++m) {
        auto& matrix = m == 0 ? a.ata_stiffness : a.ata_damping;
        for (int row = 1; row <= 3; ++row) {
            for (int j = 1; j <= 3; ++j) w.set_real(j, 0.0f, -1.0e20f, 1.0e20f);
            if (!read_fields(3)) return fail();
            for (int j = 1; j <= 3; ++j) matrix(row, j) = w.rval(j) * 1000.0f;
        }
    }
    for (int j = 1; j <= 3; ++j) w.set_real(j, 0.0f, -1000.0f, 1000.0f);
    if (!read_fields(3)) return fail();
    a.ata_global_ref(1) = w.rval(1);
    a.ata_global_ref(2) = w.rval(2);
    // The third global reference is a heading in degrees, turned into radians by dividing by
    // DEG_PER_RAD_NEAREST.
    a.ata_global_ref(3) = w.rval(3) / DEG_PER_RAD_NEAREST;
    for (int j = 1; j <= 2; ++j) w.set_real(j, 0.0f, -1000.0f, 1000.0f);
    if (!read_fields(2)) return fail();
    a.ata_vessel_ref(1) = w.rval(1);
    a.ata_vessel_ref(2) = w.rval(2);
    // The two forces may reach ±2e8 and the third component ±5e9 before scaling by 1000.
    w.set_real(1, 0.0f, -2.0e8f, 2.0e8f);
    w.set_real(2, 0.0f, -2.0e8f, 2.0e8f);
    w.set_real(3, 0.0f, -5.0e9f, 5.0e9f);
    if (!read_fields(3)) return fail();
    for (int j = 1; j <= 3; ++j) a.ata_static_force(j) = w.rval(j) * 1000.0f;

    // Each mask value is an integer between 0 and 1.001, so only 0 or 1 pass. A missing or
    // unparsable mask record ends the section successfully: the preset mask of 1 and heading
    // priority of 1 stay, and both notes are printed.
    for (int j = 1; j <= 3; ++j) w.set_int(j, 1, 0.0f, 1.001f);
    if (!read_fields(3)) {
        put_line(out, "");
        put_line(out, " **** DP control mask not read. ");
        put_line(out, " **** Control of all motions (surge, sway and yaw) assumed.");
        put_line(out, "");
        priority_note();
        sysread_pause();
        status = 0;
        return;
    }
    for (int j = 1; j <= 3; ++j) t.control_mask(j) = w.ival(j);
    w.set_int(1, 1, 0.0f, 1.001f);
    // A missing priority record keeps the mask that was read and leaves the priority at its preset
    // 1.
    if (!read_fields(1)) {
        priority_note();
        sysread_pause();
        status = 0;
        return;
    }
    t.heading_priority = w.ival(1);
}

}  // namespace talvex
