// The maximum and minimum line tension command.
#include "menus/maxten.hpp"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "dialogue/dlg_questions.hpp"
#include "dialogue/dlg_switches.hpp"
#include "loads/mooring_force.hpp"
#include "loads/wave_spectrum_store.hpp"
#include "menus/modify_questions.hpp"
#include "model/line_selection.hpp"
#include "model/mooring_system.hpp"
#include "model/vessel_hydro_data.hpp"
#include "motions/lf_motion_stats.hpp"
#include "motions/wf_stats.hpp"
#include "presentation/result_plots.hpp"
#include "platform/fio/format.hpp"
#include "services/lts.hpp"
#include "services/stats_settings.hpp"
#include "services/tvqerr.hpp"
#include "tension/dynten.hpp"
#include "tension/method_applicable.hpp"
#include "tension/tension_results.hpp"

namespace talvex {

namespace {
// The default table sends its three services to DYNTEN, TENSION_CHART and LINE_TENSION_COLUMNS;
// maxten_services() lets any entry be replaced, and reset_maxten_services() brings the defaults
// back.
MaxtenServices default_maxten_services() { return MaxtenServices{DYNTEN, TENSION_CHART, LINE_TENSION_COLUMNS}; }
}  // namespace

// A function-local static built on the first call, so every call returns the same table and a
// replaced entry stays in place until the next reset.
MaxtenServices& maxten_services() {
    static MaxtenServices services = default_maxten_services();
    return services;
}
// Overwrites every entry, replaced ones included, with the defaults.
void reset_maxten_services() { maxten_services() = default_maxten_services(); }

// Prints the four-line explanation, then asks for an integer between 0 and ITMAX with the current
// ITRFIL as default; TEXT is left holding the prompt.
void ASK_ITRFIL(std::string& TEXT, int ITMAX, int& ITRFIL, int& ISTAT) {
    const std::string lines[] = {"Transfer function of line dynamics read from file may be used",
                                 "ITRFIL = 0: Use transfer function computed by program",
                                 "       > 0: Transf. func. read from file is used for lines with",
                                 "            characteristic number LESS or EQUAL to ITRFIL"};
    PRINT_TEXT_BLOCK(1, 0, 4, lines);
    TEXT = "Transfer func. read from file used by char. < or = ";
    modify::Questions q;
    int value = ITRFIL;
    // The answer goes into a copy, so ITRFIL keeps its old value when the question is aborted
    // (ISTAT < 0).
    ISTAT = q.integer(TEXT, value, 0, ITMAX);
    if (ISTAT >= 0) ITRFIL = value;
}

namespace {

using modify::Questions;

// The name under which this command reports its errors and warnings through TVQERR.
constexpr std::string_view NAME = "MAXTEN";

// The command's dialogue: false when the command ends here (status set).
struct Choices {
    // ask_method reuses this answer as the start value of the method menu, so "SPECIFY LINES"
    // preselects the second method.
    int selection_answer = 1;
    // 1 when the tension transfer function is to go to the report file; passed on to DYNTEN.
    int write_tf = 0;
};

// Fills r.selection with all defined lines or a chosen subset and sizes r.failed to match. Returns
// false with status < 0 after an aborted answer, status 0 for a menu answer outside 1..2, and
// status -1 when no line is left.
bool ask_selection(Questions& q, TensionResults& r, Choices& ch, int out, int& status) {
    static const std::vector<std::string> items{"ALL LINES", "SPECIFY LINES"};
    ch.selection_answer = 1;
    status = q.menu("SELECTION OF LINES FOR TENSION RESPONSE", items, ch.selection_answer);
    if (status < 0) return false;
    if (ch.selection_answer != 1 && ch.selection_answer != 2) {
        status = 0;
        return false;
    }
    MOORING_SYSTEM& m = mooring_system();
    // The count is clamped to 0..MAX_LINES and list entries outside 1..MAX_LINES are skipped, so
    // defined holds only usable line numbers.
    const int nlin = std::clamp(static_cast<int>(mooring_sizes()(MS_NLIN)), 0, MAX_LINES);
    std::vector<int> defined;
    for (int i = 1; i <= nlin; ++i)
        if (m.line_list(i) >= 1 && m.line_list(i) <= MAX_LINES) defined.push_back(m.line_list(i));
    r.all_lines = ch.selection_answer == 1;
    if (r.all_lines) {
        r.selection = defined;
    } else if (!defined.empty()) {
        std::array<int, MAX_LINES> sel{};
        int nsel = 0;
        std::string prompt;
        std::array<std::string, 3> help;
        // REAMIL offers the defined lines and returns up to MAX_LINES chosen ones in sel; the
        // prompt and help texts passed are empty.
        REAMIL(MAX_LINES, static_cast<int>(defined.size()), defined.data(), nsel, sel.data(),
               static_cast<int>(defined.size()), 1, prompt, help, out, status);
        if (status < 0) return false;
        // nsel is clamped and each returned number checked again, so no index past sel and no
        // invalid line reaches the selection.
        for (int i = 0; i < std::clamp(nsel, 0, MAX_LINES); ++i) {
            const int l = sel[static_cast<std::size_t>(i)];
            if (l >= 1 && l <= MAX_LINES) r.selection.push_back(l);
        }
    }
    if (r.selection.empty()) {
        TVQERR(NAME, 1, {"Less than 1 line specified for maximum tension calculation"}, SEVERITY_ERROR,
               DLG_GET_SWITCH(SW_CON_OUT));
        q.press_return();
        status = -1;
        return false;
    }
    // One failure flag per selected line in selection order; compute sets them by position c - 1.
    r.failed.assign(r.selection.size(), 0);
    return true;
}

// Choice 4 sets the Rayleigh options and shows the menu again; choices 1 and 3 set r.wf, 2 and 3
// set r.lf. Any motion the vessel data cannot support is then dropped.
bool ask_motion(Questions& q, TensionResults& r, int out, int& status) {
    static const std::vector<std::string> items{"WF MOTION", "LF MOTION", "WF + LF MOTION", "CALCULATION OPTIONS"};
    int choice = 1;
    for (;;) {
        status = q.menu("MOTION TYPE TO COMPUTE TENSION FOR", items, choice);
        if (status < 0) return false;
        if (choice < 1 || choice > 4) {
            status = 0;
            return false;
        }
        if (choice != 4) break;
        const std::string lines[] = {"Calculation of maximum LF offset can be based on the assumption that",
                                     "the offset peaks be Rayleigh-distributed or non-Rayleigh distributed.",
                                     " ",
                                     "For the calculation of maximum WF tension a non-Rayleigh method is",
                                     "available if the Simplified Dynamic Model is used. Otherwise,",
                                     "Rayleigh-based extremes are calculated."};
        PRINT_TEXT_BLOCK(1, 1, 6, lines);
        int a = 0;
        // Each question takes the stored flag as its default; any answer other than 1 stores 0.
        status = q.yesno("Assume Rayleigh-distributed LF offset peaks ?", RAYLEIGH_LF(), a);
        if (status < 0) return false;
        RAYLEIGH_LF() = a == 1 ? 1 : 0;
        status = q.yesno("Assume Rayleigh-distributed WF tension peaks?", RAYLEIGH_WF(), a);
        if (status < 0) return false;
        RAYLEIGH_WF() = a == 1 ? 1 : 0;
        // The menu comes back with its start value reset to 0 after the options.
        choice = 0;
    }
    r.wf = choice == 1 || choice == 3;
    r.lf = choice == 2 || choice == 3;
    // The WF motion needs the vessel's motion transfer functions, the LF
    // motion its mean wave-drift coefficients and its mass.  A motion that
    // cannot be computed is dropped with a warning; with none left the
    // command ends.
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    // Each drop warns on out, waits for return and clears the flag; e.g. choice 3 with cwad_status
    // 0 goes on with WF motion only.
    auto drop = [&](bool& motion, int number, std::span<const std::string_view> text) {
        TVQERR(NAME, number, text, SEVERITY_WARNING, out);
        q.press_return();
        motion = false;
    };
    // Only wfm_status 2 counts as transfer functions being present.
    if (r.wf && h.wfm_status != 2) drop(r.wf, 8, NO_WF_TRANSFER_FUNCTIONS);
    if (r.lf && h.cwad_status == 0) {
        const std::string_view text[] = {"No wave-drift coefficients: LF motion cannot be included"};
        drop(r.lf, 7, text);
    }
    if (r.lf && h.mass_status != 1) {
        const std::string_view text[] = {NO_VESSEL_MASS, "LF motion cannot be included"};
        drop(r.lf, 10, text);
    }
    // Ends with status -1, unlike an out-of-range menu answer, which gives 0.
    if (!r.wf && !r.lf) {
        status = -1;
        return false;
    }
    status = 0;
    return true;
}

// The method menu appears only with WF motion; otherwise r.method stays "QS ". The segment
// question follows every time, and the ITRFIL question only for a dynamic method with line
// transfer functions present.
bool ask_method(Questions& q, TensionResults& r, Choices& ch, int& status) {
    static const std::vector<std::string> items{"QUASI-STATIC", "SIMPLIFIED DYNAMIC MODEL", "ELEMENT METHOD"};
    r.method = "QS ";
    ch.write_tf = 0;
    if (r.wf) {
        // The menu starts from the line-selection answer (1 or 2), not from an earlier method.
        int m = ch.selection_answer;
        status = q.menu("METHOD OF TENSION CALCULATION", items, m);
        if (status < 0) return false;
        if (m < 1 || m > 3) {
            status = 0;
            return false;
        }
        if (m == 2) r.method = "QEL";
        if (m == 3) r.method = "FEM";
        // write_tf stays 0 unless r.dynamic() holds and the user answers yes.
        if (r.dynamic()) {
            status = q.yesno("Write mooring tension transfer function to report file?", 0, ch.write_tf);
            if (status < 0) return false;
        }
    }
    int seg = 0;
    status = q.yesno("Calculate results for each segment?", 0, seg);
    if (status < 0) return false;
    r.segments = seg == 1;
    // Reset on every run; 0 means every line uses the computed transfer function.
    r.itrfil = 0;
    if (r.dynamic() && LINE_RAO_PRESENT() == 1) {
        std::string text;
        // Upper bound 100; a line later uses the file's transfer function when its characteristic
        // number is at most r.itrfil.
        ASK_ITRFIL(text, 100, r.itrfil, status);
        if (status < 0) return false;
    }
    status = 0;
    modify::say("");
    return true;
}

// One DYNTEN per selected line; the results into the tables.  status -1
// after a line failed (reported; the other lines are computed).  false
// (status -1, reported once) when the sea state does not suit the element
// method: the command ends.
bool compute(Questions& q, TensionResults& r, const Choices& ch, std::span<const int, UNIT_VECTOR_LENGTH> units,
             std::string_view mode, std::span<const float> pos, bool six, float duration, int out, int& status) {
    // characteristic gives 0 for a characteristic number outside 1..MAX_CHARS; segments_of then
    // gives 0 segments and otherwise clamps to 0..MAX_SEGS_PER_CHAR.
    MOORING_SYSTEM& m = mooring_system();
    auto characteristic = [&](int line) {
        const int k = m.lichar(line);
        return k >= 1 && k <= MAX_CHARS ? k : 0;
    };
    auto segments_of = [&](int k) { return k == 0 ? 0 : std::clamp(static_cast<int>(m.nseg(k)), 0, MAX_SEGS_PER_CHAR); };
    // maxseg is the largest segment count among selected lines with a valid characteristic that
    // the method applies to; it sizes the per-segment table once, before any line is computed.
    int maxseg = 0;
    for (int line : r.selection) {
        const int k = characteristic(line);
        if (k != 0 && r.applicable(line)) maxseg = std::max(maxseg, segments_of(k));
    }
    if (r.segments) r.allocate_segments(maxseg);
    // Checked after the table is sized but before any DYNTEN call; nothing is written here.
    if (r.method == "FEM" && r.wf && !FEM_WAVES_ACCEPTED()) {
        status = -1;
        return false;
    }

    bool newlin = true;
    for (int c = 1; c <= r.nsel(); ++c) {
        const int line = r.selection[static_cast<std::size_t>(c - 1)];
        const int k = characteristic(line);
        if (k == 0) continue;
        const int nseg = segments_of(k);
        // Slot s of segment i sits at s - 1 + TENSION_SLOTS * (i - 1); e.g. 3 segments give 3 *
        // TENSION_SLOTS values.
        std::vector<float> tseg(static_cast<std::size_t>(TENSION_SLOTS * nseg), 0.0f);
        std::array<float, TENSION_SLOTS> tfair{}, tanch{};
        // The wait message comes before the intact and applicability test, so it also appears for
        // lines that are then skipped.
        modify::say("WAIT --- TALVEX is computing dynamic tension for Line" + fio::edit_I(line, 3));
        if (!r.intact(line) || !r.applicable(line)) continue;
        // E.g. with itrfil 2, characteristics 1 and 2 use the file's transfer function and 3 the
        // computed one; itrfil 0 selects the file for none.
        const int tf_choice = k <= r.itrfil ? 1 : 0;
        float xmot = 0.0f, angrel = 0.0f, elev = 0.0f;
        int st = 0;
        maxten_services().DYNTEN(line, mode, units, tf_choice, ch.write_tf, r.wf, r.lf, r.method, pos, six, newlin,
                                 r.segments, duration, xmot, angrel, elev, tfair, tanch,
                                 StridedView2<float>(tseg.data(), TENSION_SLOTS, nseg), false, st);
        // The line is marked and status set to -1, but the loop goes on, and the values this call
        // left in tfair and tanch are still stored below.
        if (st < 0) {
            TVQERR(NAME, 4, {"Calculation of dynamic line tension failed for Line" + fio::edit_I(line, 3)},
                   SEVERITY_WARNING, out);
            q.press_return();
            r.failed[static_cast<std::size_t>(c - 1)] = 1;
            status = -1;
        }
        // The slot TENSION_SEGMENT_SLOT carries a segment number as a float, truncated into
        // segment_number.
        for (int s : TENSION_FAIR_SLOTS) r.fair(line, s) = tfair[static_cast<std::size_t>(s - 1)];
        r.segment_number[static_cast<std::size_t>(line - 1)] =
            static_cast<int>(tfair[static_cast<std::size_t>(TENSION_SEGMENT_SLOT - 1)]);
        for (int s : TENSION_ANCH_SLOTS) r.anch(line, s) = tanch[static_cast<std::size_t>(s - 1)];
        // At most min(nseg, r.maxseg) segments are copied, so no line writes past the table; c is
        // the line's position in the selection.
        if (r.segments)
            for (int i = 1; i <= std::min(nseg, r.maxseg); ++i)
                for (int s : TENSION_FAIR_SLOTS)
                    r.seg(s, i, c) = tseg[static_cast<std::size_t>(s - 1 + TENSION_SLOTS * (i - 1))];
    }
    return true;
}

}  // namespace

// Dialogue, static tensions, per-line computation, then tables, long-term save, chart and tensions
// along the lines as switches and answers ask. A negative status from any step returns at once; a
// failed allocation anywhere is reported and gives ISTAT -1.
void MAXTEN(std::span<int, UNIT_VECTOR_LENGTH> IUNITS, std::string_view MODE, std::span<float> POS, int L6DOF,
            float DURATION, int& ISTAT) {
    ISTAT = 0;
    int out = IUNITS[UV_OUTPUT - 1];
    const std::span<const int, UNIT_VECTOR_LENGTH> units(IUNITS);
    Questions q;
    TensionResults r;
    // Any MODE other than "MIN" computes maxima.
    r.mode = MODE == "MIN" ? "MIN" : "MAX";
    Choices ch;
    try {
        if (!ask_selection(q, r, ch, out, ISTAT)) return;

        // The static fairlead tension of every defined line.
        std::array<float, MAX_LINES> static_tension{};
        std::array<float, 6> force{};
        int st = 0;
        // The force length follows the position, 6 or 3 components; only the per-line fairlead
        // tensions are kept.
        FMMOOR(POS, std::span<float>(force.data(), POS.size() >= 6 ? 6 : 3), out, st,
               std::span<float, MAX_LINES>(static_tension));
        if (st < 0) {
            ISTAT = st;
            return;
        }
        // Slot 1 of every line, selected or not, gets its static tension before the motion
        // dialogue.
        for (int l = 1; l <= MAX_LINES; ++l) r.fair(l, 1) = static_tension[static_cast<std::size_t>(l - 1)];

        if (!ask_motion(q, r, out, ISTAT)) return;
        if (!ask_method(q, r, ch, ISTAT)) return;

        // False here means the element method with waves was refused. A single line's failure
        // returns true with ISTAT -1, so the output below still runs and ISTAT stays -1 unless a
        // later step overwrites it.
        if (!compute(q, r, ch, units, r.mode, POS, L6DOF != 0, DURATION, out, ISTAT)) return;
        // A calm sea gives zero WF tensions by every method: said once.
        if (r.wf && GET_WAVESPECTRUM().calm())
            TVQERR(NAME, 9, NO_SEA_STATE, SEVERITY_WARNING, out);

        if (DLG_GET_SWITCH(SW_IRESU) >= 1) {
            int pst = 0;
            PRINT_TENSION_TABLES(r, units, out, pst);
            if (pst < 0) {
                ISTAT = pst;
                return;
            }
        }
        if (LTS_ACTIVE() != 0) {
            int lst = 0;
            SAVE_TENSION_ITEMS(r, units, out, lst);
            if (lst < 0) {
                ISTAT = lst;
                return;
            }
        }
        // The per-segment table is released here, before the chart.
        r.seg_table = {};
        r.seg_table.shrink_to_fit();

        // The column chart, on the screen and to a plot file on request.
        MOORING_SYSTEM& m = mooring_system();
        std::array<int, MAX_LINES> intact{};
        std::array<float, MAX_LINES> mean{}, extreme{}, breaking{}, static_table{};
        for (int l = 1; l <= MAX_LINES; ++l) {
            const std::size_t i = static_cast<std::size_t>(l - 1);
            intact[i] = m.intact(l);
            mean[i] = m.tens(l);
            breaking[i] = m.brklin(l);
            // The chart takes slot 21 as each line's extreme and slot 1 as its static tension.
            extreme[i] = r.fair(l, 21);
            static_table[i] = r.fair(l, 1);
        }
        const int method_flag = r.dynamic() ? 1 : 0;
        // 3 for WF + LF, 2 for LF alone, 1 for WF alone.
        const int motion_type = r.wf && r.lf ? 3 : (r.lf ? 2 : 1);
        std::vector<float> positions(static_cast<std::size_t>(std::max(r.nsel(), 1)), 0.0f);
        std::string prompt(80, ' ');
        // Both questions are asked in turn; the question text of the pass sets the screen flag
        // handed to TENSION_CHART.
        for (const char* question : {"Plot on screen ?", "Plot to file ?"}) {
            int answer = 0;
            st = q.yesno(question, 0, answer);
            if (st < 0) {
                ISTAT = st;
                return;
            }
            if (answer != 1) continue;
            int cst = 0;
            maxten_services().TENSION_CHART(IUNITS, prompt, r.selection, intact, r.nsel(), mean, extreme,
                                            breaking, method_flag, motion_type, r.mode, positions,
                                            std::string_view(question) == "Plot on screen ?" ? 1 : 0, cst);
        }

        // The tensions along the lines at the listing level 3 and above.
        if (DLG_GET_SWITCH(SW_IFILE) >= 3) {
            // One more than the largest element total, at least 1; the work arrays get that many
            // nodes, with three coordinates each.
            const std::size_t nodes =
                static_cast<std::size_t>(std::max(static_cast<int>(mooring_sizes()(MS_MAXNELSUM)), 0)) + 1;
            std::vector<float> coord(3 * nodes), tens(nodes), angle(nodes), extra(nodes);
            std::string mode = r.mode;
            int lst = 0;
            maxten_services().LINE_TENSION_COLUMNS(IUNITS, method_flag, r.nsel(), r.selection, extreme, static_table,
                                                   mode, POS.size() >= 3 ? POS[2] : 0.0f, coord, tens, angle, extra,
                                                   lst);
            if (lst != 0) {
                TVQERR(NAME, 5, {"Calculation of tension along line failed"}, SEVERITY_WARNING, out);
                q.press_return();
                ISTAT = -1;
                return;
            }
        }
    } catch (const std::bad_alloc&) {
        // A bad_alloc thrown in any step above ends the command here.
        TVQERR(NAME, 6, {"Allocation/deallocation error"}, SEVERITY_ERROR, out);
        q.press_return();
        ISTAT = -1;
    }
}

}  // namespace talvex
