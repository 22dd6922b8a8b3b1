// Reader of one LINE CHARACTERISTICS group: a characteristic described by
// segments (catenary or finite elements), or a table given directly.
#include <algorithm>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "services/tvqerr.hpp"
#include "utility/math_constants.hpp"
#include "numerics/waves_angles.hpp"
#include "model/mooring_system.hpp"
#include "model/reader_internal.hpp"
#include "model/reader_text.hpp"
#include "model/system_reader.hpp"

namespace talvex {

namespace {

// Counts the words model_words finds in the right-trimmed record, stopping at maximum; callers use
// it to learn how many optional trailing fields a record gives, since fields not given keep their
// defaults.
int count_fields(std::string_view record, int maximum) {
    return static_cast<int>(model_words(rtrim_text(record), maximum).size());
}

}  // namespace

// Stores the group under the number read, not under expected: an out-of-order number only sets
// mismatch, reading goes on, and status becomes -1 at the end. Any read or parse failure calls
// fail, with the records read so far already stored.
void READ_CHAR_SECTION(SystemReadState& s, int expected, int& status) {
    MOORING_SYSTEM& m = mooring_system();
    ParseWork& w = s.work;
    const int out = s.out_unit;
    status = 0;
    bool mismatch = false;
    // Returns void so each failure site can write return fail(); the message names the expected
    // number, which may differ from the one read.
    auto fail = [&] {
        status = -1;
        put_line(out, "");
        put_line(out, "  Error in reading LINE CHARACTERISTIC DATA");
        put_line(out, "  ILCHAR =" + fmt_I(expected, 6));
        put_line(out, "");
        model_pause();
    };
    int pst = 0;

    // Record 1: the characteristic number.  "/" or a number outside the
    // table fails here, before anything is stored.
    if (!read_model_record(s)) return fail();
    // The second argument is the default taken when a field is missing (the strain check further
    // down relies on this); here the number must lie between 1 and the characteristic limit.
    w.set_int(1, -1, 1.0f, float(model_limit(MS_MAXCHAR, MAX_CHARS)), true);
    PARSE_DATA_FIELDS(s.record, 1, out, 1, w, pst);
    if (pst < 0) return fail();
    const int ilchar = w.ival(1);
    if (ilchar != expected) {
        put_line(out, " Error in reading LINE CHARACTERISTIC DATA. The characteristics must be");
        put_line(out, " given in increasing number starting with 1");
        put_line(out, " Expected number =" + fmt_I(expected, 3) + "  Read number =" + fmt_I(ilchar, 3));
        model_pause();
        mismatch = true;
    }

    // Record 2: kind, points, levels.
    if (!read_model_record(s)) return fail();
    // Up to three fields are parsed, so a short record takes the defaults: kind 0, 20 points and 1
    // level.
    const int nwords = count_fields(s.record, 3);
    w.set_int(1, 0, 1.0f, 3.0f);
    w.set_int(2, 20, float(MIN_TABLE_POINTS), float(model_limit(MS_MAXPOINTS, MAX_TABLE_POINTS)), true);
    w.set_int(3, 1, 1.0f, float(model_limit(MS_LEVELS, MAX_LEVELS)), true);
    PARSE_DATA_FIELDS(s.record, 2, out, nwords, w, pst);
    if (pst < 0) return fail();
    const int linpty = w.ival(1);
    const int npocha = w.ival(2);
    const int nvl = w.ival(3);
    // Kind, points and levels are stored before the branch, so they stay even when a later record
    // fails.
    m.linpty(ilchar) = linpty;
    m.npocha(ilchar) = npocha;
    m.nvl(ilchar) = nvl;
    int inderr = 2;

    // Kinds 2 and 3 describe the line by segments, kind 3 being the finite element one that
    // refuses stress-strain tables; any other kind reads a table directly.
    if (linpty == 2 || linpty == 3) {
        // Record 3: segments, bottom contact, current.
        if (!read_model_record(s)) return fail();
        // Segment slots are shared by all characteristics of the file and s.slots_used counts
        // those taken, so nseg is bounded by the free slots as well as by the per-characteristic
        // limit; for example with 50 slots, 46 used and a limit of 10, at most 4 segments are
        // accepted.
        const int free_slots = model_limit(MS_SEGSLOTS, MAX_SEG_SLOTS) - s.slots_used;
        const int max_nseg = std::min(free_slots, model_limit(MS_MAXSEG, MAX_SEGS_PER_CHAR));
        w.set_int(1, 1, 1.0f, float(max_nseg), true);
        w.set_int(2, 0, 0.0f, 1.0f);
        w.set_int(3, 0, 0.0f, 1.0f);
        PARSE_DATA_FIELDS(s.record, 3, out, 3, w, pst);
        if (pst < 0) return fail();
        const int nseg = w.ival(1);
        // Slots are numbered from 1, so segment j of this characteristic lives in slot ifseg + j -
        // 1; the slots are claimed before the segment records are read.
        const int ifseg = s.slots_used + 1;
        m.nseg(ilchar) = nseg;
        m.ibotco(ilchar) = w.ival(2);
        m.icurli(ilchar) = w.ival(3);
        m.ifseg(ilchar) = ifseg;
        s.slots_used += nseg;

        // Record 4: bottom slope, fairlead and anchor heights, table range.
        if (!read_model_record(s)) return fail();
        w.set_real(1, 0.0f, -360.0f, 360.0f);
        w.set_real(2, 0.0f, -10000.0f, 10000.0f);
        w.set_real(3, 100.0f, -1.0e6f, 1.0e6f);
        w.set_real(4, 6000.0f, -1.0e9f, 1.0e9f);
        w.set_real(5, 1.0f, -1000.0f, 1000.0f);
        PARSE_DATA_FIELDS(s.record, 4, out, 5, w, pst);
        if (pst < 0) return fail();
        // The angle is read in degrees and kept in radians; the tension, like the other forces and
        // stresses read here, is multiplied by 1000.
        m.anbot(ilchar) = DEG_TO_RAD(w.rval(1));
        m.tpx3(ilchar) = w.rval(2);
        m.x3ganc(ilchar) = w.rval(3);
        m.tmax(ilchar) = w.rval(4) * 1000.0f;
        m.fric(ilchar) = w.rval(5);
        inderr = 4;

        // First records of the segments.
        auto segment_of = [&](int j) {
            return "segment " + std::to_string(j) + " of line characteristic " + std::to_string(ilchar);
        };
        int element_sum = 0;
        for (int j = 1; j <= nseg; ++j) {
            if (!read_model_record(s)) return fail();
            ++inderr;
            // A first segment record holds five to eight fields; fields left out keep their
            // defaults, so six fields leave the breaking load at 0 and draw the warning below.
            const int n = count_fields(s.record, PARSE_MAX_WORDS);
            if (n < 5 || n > 8) return fail();
            // Default and both limits equal j: the segment number may be left out but, if given,
            // must be j.
            w.set_int(1, j, float(j), float(j));
            w.set_int(2, 0, 0.0f, 1.0f);
            w.set_int(3, 0, 1.0f, float(MAX_ELEMENTS_PER_SEG), true);
            w.set_int(4, 0, 0.0f, float(model_limit(MS_MAXBUOY, MAX_BUOYS)), true);
            // A segment of zero length would give zero-length elements.
            w.set_real(5, 0.0f, std::numeric_limits<float>::min(), 100000.0f, true);
            w.set_int(6, 1, 1.0f, float(model_limit(MS_MAXNEA, MAX_STRESS_POINTS)), true);
            w.set_real(7, 0.0f, -1.5f, 1.0e9f);
            w.set_int(8, 2, 1.0f, 2.0f);
            w.name_fields(segment_of(j), {"iseg", "ieltyp", "nel (number of elements)", "ibuoy",
                                          "sleng (segment length)", "nea", "brkstr", "istrain"});
            PARSE_DATA_FIELDS(s.record, inderr, out, n, w, pst);
            if (pst < 0) return fail();
            const int k = ifseg + j - 1;
            m.ieltyp(k) = w.ival(2);
            m.nel(k) = w.ival(3);
            m.ibuoy(k) = w.ival(4);
            m.sleng(k) = w.rval(5);
            m.nea(k) = w.ival(6);
            m.brkstr(k) = w.rval(7) * 1000.0f;
            m.istrain(k) = w.ival(8);
            element_sum += m.nel(k);
            if (n == 6) {
                put_line(out, "");
                put_line(out, "  * WARNING *");
                put_line(out, "    Breaking load is not given for");
                put_line(out, "    line characteristic" + fmt_I(ilchar, 3) + " segment number" + fmt_I(j, 3));
                model_pause();
            }
            if (linpty == 3 && m.nea(k) > 1) {
                put_line(out, "");
                put_line(out, " ERROR: Stress-strain characteristic not allowed when finite elements method is used.");
                put_line(out, "        (LINPTY = " + fmt_I(3, 3) + ".  NEA =" + fmt_I(m.nea(k), 3) + ").");
                return fail();
            }
        }
        // s.max_nelsum keeps the largest element total over all characteristics read so far.
        m.nelsum(ilchar) = element_sum;
        s.max_nelsum = std::max(s.max_nelsum, element_sum);

        // Second records of the segments, each followed by its stress-strain
        // points when it has more than one.
        for (int j = 1; j <= nseg; ++j) {
            if (!read_model_record(s)) return fail();
            ++inderr;
            // Eight fields are parsed without counting words first; field 1 again has to equal j.
            w.set_int(1, j, float(j), float(j));
            w.set_real(2, 0.0f, 1.0e-12f, 1.0e12f);
            w.set_real(3, 0.0f, 1.0e-12f, 1.0e30f);
            w.set_real(4, 1.0f, 0.1f, 10.0f);
            w.set_real(5, 0.0f, -1.0e12f, 1.0e12f);
            w.set_real(6, 0.81f, -1000.0f, 1.0f);
            w.set_real(7, 0.0f, 0.0f, 100.0f);
            w.set_real(8, 0.0f, 0.0f, 100.0f);
            w.name_fields(segment_of(j), {"iseg", "dia (diameter)", "emod (modulus of elasticity)", "emfact", "uwiw",
                                          "watfac", "cdn", "cdl"});
            PARSE_DATA_FIELDS(s.record, inderr, out, 8, w, pst);
            if (pst < 0) return fail();
            const int k = ifseg + j - 1;
            m.dia(k) = w.rval(2);
            m.emod(k) = w.rval(3) * 1000.0f;
            m.emfact(k) = w.rval(4);
            m.uwiw(k) = w.rval(5) * 1000.0f;
            m.watfac(k) = w.rval(6);
            m.cdn(k) = w.rval(7);
            m.cdl(k) = w.rval(8);
            // The range allows zero, so zero is refused by this separate test, after the value is
            // stored.
            if (m.watfac(k) == 0.0f) {
                put_line(out, "     WATFAC is equal to zero, must be less than or greater than zero");
                return fail();
            }
            const int nea = m.nea(k);
            if (nea == 1) continue;
            // A missing stress repeats the previous point's; the first point
            // has none before it and starts from 0.
            w.set_real(1, 0.0f, -1.0e30f, 1.0e30f);
            for (int i = 1; i <= nea; ++i) {
                if (!read_model_record(s)) return fail();
                // Index 0 is field 1; only its type and limits are set for each row, not its
                // value, so the stress parsed on one row is the default of the next.
                w.types[0] = 'R';
                w.lo[0] = -1.0e30f;
                w.hi[0] = 1.0e30f;
                w.guarded[0] = false;
                // The strain default -11 lies outside its own range of -10 to 10, so a value below
                // -10.5 after parsing can only mean the strain was not given.
                w.set_real(2, -11.0f, -10.0f, 10.0f);
                PARSE_DATA_FIELDS(s.record, inderr, out, 2, w, pst);
                if (pst < 0) return fail();
                if (w.rval(2) < -10.5f) {
                    put_line(out, "");
                    put_line(out, "  Single stress specified.");
                    put_line(out, "  Both stress and strain must be given.");
                    return fail();
                }
                const float stress = w.rval(1) * 1000.0f;
                // Stresses must rise strictly: an equal value fails, for example 200 after 200,
                // and the negated comparison also refuses a NaN.
                if (i > 1 && !(stress > m.stress(k, i - 1))) {
                    put_line(out, "");
                    put_line(out, "  The stress values must be given in increasing order");
                    return fail();
                }
                m.stress(k, i) = stress;
                m.strain(k, i) = w.rval(2);
            }
        }
        // chamod is 1 for a characteristic built from segments and 0 for a table given directly.
        m.chamod(ilchar) = 1;
    } else {
        // Table given directly: stored under the lowest line number that
        // uses the characteristic.
        int line = 0;
        const int maxlin = model_limit(MS_MAXLIN, MAX_LINES);
        for (int l = 1; l <= maxlin && line == 0; ++l)
            if (m.lichar(l) == ilchar) line = l;
        // Without a line the group ends here with status 0 unless the number was out of order; the
        // table records are not read.
        if (line == 0) {
            put_line(out, "");
            put_line(out, " No line number associated with characteristic number " + fmt_I(ilchar, 3));
            put_line(out, " (LINE DATA must be given before CHARACTERISTIC DATA)");
            model_pause();
            if (mismatch) status = -1;
            return;
        }
        int n = 0;
        for (int i = 1; i <= 7; ++i) w.set_real(i, 0.0f, -1.0e12f, 1.0e12f);
        for (int v = 1; v <= nvl; ++v) {
            for (int p = 1; p <= npocha; ++p) {
                if (!read_model_record(s)) return fail();
                ++inderr;
                // The field count is taken from the first table row only and then used for every
                // later row.
                if (n == 0) {
                    n = count_fields(s.record, 7);
                    if (n != 5 && n != 7) {
                        status = -1;
                        put_line(out, "");
                        put_line(out, "  Mooring line characteristic" + fmt_I(ilchar, 3) + ":");
                        put_line(out, "  Number of items on each line on file must be 5 or 7.  Line read:");
                        put_line(out, " " + rtrim_text(s.record));
                        model_pause();
                        return;
                    }
                }
                // The values are not reset between rows: "/" repeats the
                // value of the row before.
                PARSE_DATA_FIELDS(s.record, inderr, out, n, w, pst);
                if (pst < 0) return fail();
                m.xllc(p, v, line) = w.rval(1);
                m.tenslc(p, v, line) = w.rval(2) * 1000.0f;
                m.txlc(p, v, line) = w.rval(3) * 1000.0f;
                // Seven-field rows fill tylc and tzlc; five-field rows set them to 0 and take
                // susplc and tenalc from fields 4 and 5.
                if (n == 7) {
                    m.tylc(p, v, line) = w.rval(4) * 1000.0f;
                    m.tzlc(p, v, line) = w.rval(5) * 1000.0f;
                    m.susplc(p, v, line) = w.rval(6);
                    m.tenalc(p, v, line) = w.rval(7) * 1000.0f;
                } else {
                    m.tylc(p, v, line) = 0.0f;
                    m.tzlc(p, v, line) = 0.0f;
                    m.susplc(p, v, line) = w.rval(4);
                    m.tenalc(p, v, line) = w.rval(5) * 1000.0f;
                }
            }
        }
        // The table takes one segment slot, which holds its breaking load.
        const int slots = model_limit(MS_SEGSLOTS, MAX_SEG_SLOTS);
        if (s.slots_used + 1 > slots) {
            put_line(out, "");
            put_line(out, "  No free segment slot for the table. Maximum number of slots is" + fmt_I(slots, 4));
            return fail();
        }
        s.slots_used += 1;
        const int k = s.slots_used;
        m.nseg(ilchar) = 1;
        m.ifseg(ilchar) = k;
        // A breaking load of 0 for the line is replaced by the largest tension at the last table
        // point over all levels; for example last-point tensions 800 and 950 on two levels give
        // 950.
        float b = m.brklin(line);
        if (b == 0.0f) {
            const std::vector<std::string> lines{
                " Break load not given for line " + fmt_I(line, 3),
                " Break load set equal to highest tension occurring in characteristic"};
            TVQERR("READ_CHAR_SECTION", 1, std::span<const std::string>(lines), SEVERITY_WARNING, out);
            model_pause();
            b = 0.0f;
            for (int v = 1; v <= nvl; ++v) b = std::max(b, m.tenslc(npocha, v, line));
        }
        m.brkstr(k) = b;
        m.nvl(ilchar) = 1;
        m.chamod(ilchar) = 0;
        // The breaking load is written back to the line, so a derived value also becomes brklin,
        // and tabok marks the table as read for that line.
        m.brklin(line) = b;
        m.tabok(line) = 1;
    }
    // Reached on success; an out-of-order number still turns the result into -1.
    if (mismatch) status = -1;
}

}  // namespace talvex
