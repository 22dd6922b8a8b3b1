// Writer of the mooring-system file and the thruster file.
//
// Every record begins with one blank (the stress-strain records excepted),
// values leave in kN, tonnes and degrees, and each section is led by a
// separator line.  The records follow the order in which the SYSTEM READ
// readers take them, so a written file reads back into the same model.
#include "presentation/system_file_writer.hpp"

#include <vector>

#include "dialogue/dlg_questions.hpp"
#include "model/mooring_system.hpp"
#include "model/thruster_system.hpp"
#include "numerics/waves_angles.hpp"
#include "platform/fio/fio.hpp"
#include "presentation/record_out.hpp"
#include "services/filadm.hpp"
#include "services/tvqerr.hpp"
#include "utility/file_names.hpp"
#include "utility/math_constants.hpp"

namespace talvex {
namespace {

// Name passed to TVQERR_LINES when writing the file fails.
constexpr const char* kName = "SYSTEM_FILE_WRITER";
// Forces, masses and tensions are divided by this on output.
constexpr float kKilo = 1000.0f;

// Fortran edit formats for RecordOut::fmt. The leading 1X gives each record its one blank; only
// STRESS_STRAIN lacks it.
constexpr const char* INTS = "(1X,10(I6,1X))";
constexpr const char* REALS = "(1X,7(G12.5,1X))";
constexpr const char* TABLE_ROW = "(1X,F10.2,4F10.1,F10.2,F10.1)";
constexpr const char* SEGMENT_A = "(1X,4(I6,1X),G12.5,I3,F11.1,I6)";
constexpr const char* SEGMENT_B = "(1X,I3,F8.4,1X,G11.4,1X,F7.4,1X,G11.4,1X,3(F7.4,1X))";
constexpr const char* STRESS_STRAIN = "(G18.5,G16.5)";
constexpr const char* THRUSTER = "(1X,I5,2F10.2,F10.0,F10.2,1X,I3,1X,F10.0,I6)";

float degrees(float radians) { return PIPI(PI_F, radians) * DEG_PER_RAD_F; }

// A blank, then 78 dashes.
void separator(RecordOut& f) { f.line(" " + std::string(78, '-')); }

// The description question; false when it was aborted.
bool ask_description(const char* prompt, const std::string& deflt, std::string& text) {
    int ifile = 0, iresu = 0, st = 0;
    ResultUnits ru{};
    std::vector<std::string> lines{std::string(SYSTEM_FILE_TEXT_LENGTH, ' ')};
    READ_TEXT_LINES(ifile, iresu, ru, prompt, 1, SYSTEM_FILE_TEXT_LENGTH, lines, st);
    // A negative status means the question was aborted. Otherwise the answer is cleaned by
    // system_file_description, with deflt replacing a blank answer.
    if (st < 0) return false;
    text = system_file_description(lines[0], deflt);
    return true;
}

// The lowest defined line number that uses characteristic c, 0 when none.
int table_line(MOORING_SYSTEM& m, int nlin, int c) {
    // Table rows are stored per line, so one line using c supplies them. Line numbers outside
    // 1..MAX_LINES are skipped.
    int best = 0;
    for (int i = 1; i <= nlin && i <= MAX_LINES; ++i) {
        const int l = m.line_list(i);
        if (l < 1 || l > MAX_LINES || m.lichar(l) != c) continue;
        if (best == 0 || l < best) best = l;
    }
    return best;
}

void write_line_section(RecordOut& f, MOORING_SYSTEM& m, int l) {
    separator(f);
    f.text("LINE DATA");
    f.text("'  iline lichar inilin iwirun intact");
    f.fmt(INTS, {l, int(m.lichar(l)), int(m.inilin(l)), int(m.iwirun(l)), int(m.intact(l))});
    f.text("'  tpx1         tpx2");
    f.fmt(REALS, {m.tpx1(l), m.tpx2(l)});
    // inilin selects the columns of the third record, and its heading line names them.
    switch (m.inilin(l)) {
        case 2:
            f.text("' alfa         xhor         xwinch");
            f.fmt(REALS, {degrees(m.alfa(l)), m.xhor(l), m.xwinch(l)});
            break;
        case 3:
            f.text("' x1ganc       x2ganc       xwinch");
            f.fmt(REALS, {m.x1ganc(l), m.x2ganc(l), m.xwinch(l)});
            break;
        default:
            // Any other value is read back as an initialisation from the
            // tension, so it is written that way.
            f.text("' alfa         tens         xwinch");
            f.fmt(REALS, {degrees(m.alfa(l)), m.tens(l) / kKilo, m.xwinch(l)});
            break;
    }
}

void write_char_section(RecordOut& f, MOORING_SYSTEM& m, int nlin, int c, int out) {
    separator(f);
    f.text("LINE CHARACTERISTIC DATA");
    f.text("' lichar");
    f.fmt(INTS, {c});
    f.text("'linpty  npocha   nvl");
    const int linpty = m.linpty(c);
    if (linpty == 1) {
        // A direct table has one level: the reader takes nvl times npocha rows.
        const int npocha = m.npocha(c);
        // The stored nvl is not used here; 1 makes the row count equal npocha.
        f.fmt(INTS, {linpty, npocha, 1});
        f.text("'     xllc    tenslc      txlc      tylc      tzlc    susplc    tenalc");
        const int l = table_line(m, nlin, c);
        // With no line to take rows from, the header stays without rows and only the warning goes
        // to the output unit.
        if (l == 0) {
            fio::write_line(out, " ** WARNING ** No line uses line characteristic" + fio::edit_I(c, 3));
            return;
        }
        // Rows are level 1 of the chosen line, capped at MAX_TABLE_POINTS.
        for (int p = 1; p <= npocha && p <= MAX_TABLE_POINTS; ++p) {
            f.fmt(TABLE_ROW, {m.xllc(p, 1, l), m.tenslc(p, 1, l) / kKilo, m.txlc(p, 1, l) / kKilo,
                              m.tylc(p, 1, l) / kKilo, m.tzlc(p, 1, l) / kKilo, m.susplc(p, 1, l),
                              m.tenalc(p, 1, l) / kKilo});
        }
        return;
    }
    f.fmt(INTS, {linpty, int(m.npocha(c)), int(m.nvl(c))});
    // Other types end with the count record; only types 2 and 3 have segment records.
    if (linpty != 2 && linpty != 3) return;

    const int nseg = m.nseg(c);
    // Segments of c occupy consecutive slots from ifseg. A slot outside 1..MAX_SEG_SLOTS stops the
    // list, which can leave fewer records than nseg.
    const int first = m.ifseg(c);
    auto slot_ok = [&](int k) { return k >= 1 && k <= MAX_SEG_SLOTS; };
    f.text("' nseg    ibotco icurli");
    f.fmt(INTS, {nseg, int(m.ibotco(c)), int(m.icurli(c))});
    f.text("'anbot        tpx3          x3ganc       tmax         fric");
    f.fmt(REALS, {degrees(m.anbot(c)), m.tpx3(c), m.x3ganc(c), m.tmax(c) / kKilo, m.fric(c)});
    f.text("' iseg    ieltyp  nel   ibuoy  sleng     nea   brkstr   istrain");
    // All first records are written before any second record, the order the readers take them in.
    for (int i = 1; i <= nseg; ++i) {
        const int k = first + i - 1;
        if (!slot_ok(k)) break;
        f.fmt(SEGMENT_A, {i, int(m.ieltyp(k)), int(m.nel(k)), int(m.ibuoy(k)), m.sleng(k), int(m.nea(k)),
                          m.brkstr(k) / kKilo, int(m.istrain(k))});
    }
    f.text("'iseg  dia     emod      emfact   uwiw       watfac   cdn      cdl");
    for (int i = 1; i <= nseg; ++i) {
        const int k = first + i - 1;
        if (!slot_ok(k)) break;
        f.fmt(SEGMENT_B, {i, m.dia(k), m.emod(k) / kKilo, m.emfact(k), m.uwiw(k) / kKilo, m.watfac(k),
                          m.cdn(k), m.cdl(k)});
        const int nea = m.nea(k);
        // A stress-strain table is written only when nea exceeds 1.
        if (nea <= 1) continue;
        f.text("'    stress            strain");
        for (int j = 1; j <= nea && j <= MAX_STRESS_POINTS; ++j)
            f.fmt(STRESS_STRAIN, {m.stress(k, j) / kKilo, m.strain(k, j)});
    }
}

void write_buoy_section(RecordOut& f, MOORING_SYSTEM& m, int b) {
    separator(f);
    f.text("BUOY DATA");
    f.text("'  ibuoy   nfz   ibdty");
    const int nfz = m.nfz(b);
    f.fmt(INTS, {b, nfz, int(m.ibdty(b))});
    f.text("'zbuoy(i)    fbuoy(i)");
    for (int k = 1; k <= nfz && k <= MAX_BUOY_POINTS; ++k) f.fmt(REALS, {m.zbuoy(b, k), m.fbuoy(b, k) / kKilo});
    f.text("'cdh           cdv          bmass         cmh          cmv");
    f.fmt(REALS, {m.cdh(b) / kKilo, m.cdv(b) / kKilo, m.bmass(b) / kKilo, m.cmh(b), m.cmv(b)});
}

void write_mooring(RecordOut& f, float x1, float x2, float x3, float heading, const std::string& text,
                   int out) {
    MOORING_SYSTEM& m = mooring_system();
    const LINE_VIEWS& v = line_views();
    f.text("VESSEL POSITION");
    f.text("'Text describing positioning system");
    std::string t = text;
    // Padded or cut to exactly SYSTEM_FILE_TEXT_LENGTH characters.
    t.resize(SYSTEM_FILE_TEXT_LENGTH, ' ');
    f.line(" " + t);
    f.text("'  x1ves        x2ves        x3ves        head");
    f.fmt(REALS, {x1, x2, x3, degrees(heading)});

    const int nlin = v.nlin();
    // Missing lines or characteristics are only noted on screen; the vessel records and later
    // sections are still written.
    if (nlin <= 0) {
        screen_note(out, "No line data !");
    } else {
        for (int i = 1; i <= nlin && i <= MAX_LINES; ++i) {
            const int l = m.line_list(i);
            // Out-of-range entries in the line list get no section.
            if (l >= 1 && l <= MAX_LINES) write_line_section(f, m, l);
        }
    }
    const int nchar = v.nchar();
    if (nchar <= 0) {
        screen_note(out, "No line characteristic data !");
    } else {
        for (int c = 1; c <= nchar && c <= MAX_CHARS; ++c) write_char_section(f, m, nlin, c, out);
    }
    for (int b = 1; b <= v.nbuoy() && b <= MAX_BUOYS; ++b) write_buoy_section(f, m, b);
}

void write_thrusters(RecordOut& f, const std::string& text) {
    const THRUSTER_ARRAYS& t = thruster_arrays();
    separator(f);
    f.text("THRUSTER DATA");
    f.text("'Text describing thruster system");
    // Written as returned, unlike the mooring description, which is padded to a fixed width.
    f.text(text);
    f.text("'Number of thrusters");
    // In this mode SYSTEM_FILE_WRITER has already checked that the count lies between 1 and
    // MAX_FILE_THRUSTERS.
    f.fmt("(1X,I5)", {int(t.nthrus)});
    f.text("'ithrus   ttpx1     ttpx2      tforce   tdir   ithrty   ftmax   ithrdp");
    for (int j = 1; j <= t.nthrus; ++j) {
        f.fmt(THRUSTER, {j, t.ttpx1(j), t.ttpx2(j), t.tforce(j) / kKilo, degrees(t.tdir(j)), int(t.ithrty(j)),
                         t.ftmax(j) / kKilo, int(t.ithrdp(j))});
    }
}

}  // namespace

std::string system_file_description(std::string text, const std::string& deflt) {
    for (;;) {
        // Lines led by a quote are the file's heading lines, so leading quotes, each possibly
        // after blanks, are stripped repeatedly. Example: "  ' 'x" becomes "x".
        const std::size_t p = text.find_first_not_of(' ');
        if (p == std::string::npos || text[p] != '\'') break;
        text.erase(0, p + 1);
    }
    // Only the first 30 characters decide blankness: text blank there falls back to deflt even if
    // later characters are not blank.
    const std::string head = text.substr(0, std::min<std::size_t>(text.size(), 30));
    if (head.find_first_not_of(' ') == std::string::npos) return deflt;
    return text;
}

void SYSTEM_FILE_WRITER(float x1, float x2, float x3, float heading, std::span<int> units, int mode) {
    // units[1] is the output unit and units[8] the file unit, defaulting to 6 and 17 when the span
    // is too short.
    const int out = units.size() > 1 ? units[1] : 6;
    const int lfu = units.size() > 8 ? units[8] : 17;
    // Bit 0 of mode chooses the mooring file; otherwise the thruster file is written.
    const bool mooring = (mode & 1) != 0;

    if (!mooring) {
        // Nothing to write: the file is not even opened, so an existing
        // file keeps its contents.
        const int n = thruster_arrays().nthrus;
        if (n <= 0) {
            screen_note(out, "No thrusters !");
            return;
        }
        if (n > MAX_FILE_THRUSTERS) {
            fio::write_line(out, " ** WARNING ** At most 12 thrusters can be written");
            return;
        }
    }

    std::string name = SYSTEM_FILE_DEFAULT_NAME;
    int st = 0;
    FILADM(FILADM_OPEN, FILE_EXTERNAL_PRINT, lfu, 1, name, 0, 0, out, st);
    if (st < 0) return;  // reported by FILADM

    // Needed on every path after a successful open, including an aborted description.
    auto close = [&] {
        int cst = 0;
        FILADM(FILADM_CLOSE, FILE_EXTERNAL_PRINT, lfu, 0, name, 0, 0, out, cst);
    };

    std::string text;
    const bool answered =
        mooring ? ask_description("Text describing positioning system to be written to file ", "Mooring system", text)
                : ask_description("Text to be written to file for describing thruster data", "Thruster data", text);
    if (!answered) {
        close();
        return;
    }

    RecordOut f(lfu);
    if (mooring) {
        write_mooring(f, x1, x2, x3, heading, text, out);
    } else {
        write_thrusters(f, text);
    }
    // Both kinds of file end with the same closing records.
    f.text("'End of data");
    f.text("END");
    // The write status is kept so the file is closed first, then any failure is reported with the
    // file name.
    const int wst = f.finish();
    close();
    if (wst != 0) {
        TVQERR_LINES(kName, {"Error writing file " + name, io_error_text(wst)}, SEVERITY_ERROR);
    }
}

}  // namespace talvex
