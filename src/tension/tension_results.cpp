// The printed tables of the line tension command and its long-term items.
#include "tension/tension_results.hpp"

#include <algorithm>

#include "dialogue/dlg_questions.hpp"
#include "linedyn/fe_model.hpp"
#include "model/line_selection.hpp"
#include "model/mooring_system.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "services/lts.hpp"
#include "services/stats_settings.hpp"
#include "services/tvqerr.hpp"
#include "tension/method_applicable.hpp"

namespace talvex {

// Negative maxima count as zero segments. The table holds TENSION_SLOTS × maxseg × (selection
// size) floats, so the selection must be set before this call: 3 segments and 4 selected lines
// give 25 × 3 × 4 = 300 zeroed floats. seg_index then addresses slot, segment and selection
// position inside that block.
void TensionResults::allocate_segments(int segments_max) {
    maxseg = std::max(segments_max, 0);
    seg_table.assign(static_cast<std::size_t>(TENSION_SLOTS) * static_cast<std::size_t>(maxseg) *
                         selection.size(),
                     0.0f);
}

// Only the value 1 counts as intact; every other value from the mooring system is shown as broken.
bool TensionResults::intact(int line) const { return mooring_system().intact(line) == 1; }

bool TensionResults::applicable(int line) const { return METHOD_APPLICABLE(line, method, itrfil); }

// c is the 1-based selection position, not the line number. at() throws for a c outside 1..nsel,
// and the checks run in the order intact, applicable, not failed.
bool TensionResults::computed(int c) const {
    const int line = selection.at(static_cast<std::size_t>(c - 1));
    return intact(line) && applicable(line) && failed.at(static_cast<std::size_t>(c - 1)) == 0;
}

// A characteristic number outside 1..MAX_CHARS gives no rows. The count is clamped to maxseg so
// seg() never reads past seg_table: a characteristic with 5 segments and maxseg 3 gives 3 rows.
int TensionResults::segment_rows(int line) const {
    const int k = mooring_system().lichar(line);
    if (k < 1 || k > MAX_CHARS) return 0;
    return std::clamp(static_cast<int>(mooring_system().nseg(k)), 0, maxseg);
}

namespace {

using Lines = std::vector<std::string>;

std::string F(float v, int w, int d) { return fio::edit_F(v, w, d); }
std::string I(int v, int w) { return fio::edit_I(v, w); }
// Tables store newtons; every printed tension passes through this division to show kN.
float kN(float v) { return v / 1000.0f; }

// The motion of the tables: 1 WF, 2 LF, 3 both.
int motion(const TensionResults& r) { return r.wf && r.lf ? 3 : (r.lf ? 2 : 1); }

// Any mode other than "MIN" prints as MAXIMUM, and the combined title is shifted two characters
// left to stay centred over its wider table.
std::string heading_title(const TensionResults& r) {
    const std::string word = r.mode == "MIN" ? "MINIMUM" : "MAXIMUM";
    switch (motion(r)) {
        case 1: return "     * " + word + " LINE TENSIONS. WF MOTION *";
        case 2: return "     * " + word + " LINE TENSIONS. LF MOTION *";
        default: return "   * " + word + " LINE TENSIONS. LF AND WF MOTION *";
    }
}

// The first header row is the group title and the second names each column. Fairlead tables end
// with a segment-number column; segment tables instead start with a segment-number column.
std::array<std::string, 2> column_headers(const TensionResults& r) {
    const bool min = r.mode == "MIN";
    const std::string x = min ? "Min" : "Max";
    if (!r.segments) {
        switch (motion(r)) {
            case 1:
                return {" Line   ------- Top tension (kN) -------  Safety  Segm.  ",
                        "  No.  Static   StD WF   " + x + " WF  " + x + " Tot  factor   No."};
            case 2:
                return {" Line  ------- Top tension (kN) --------  Safety  Segm.  ",
                        "  No.  Static   StD LF   " + x + " LF  " + x + " Tot  factor   No."};
            default:
                return {" Line  ----------------- Top tension (kN) -----------------------  Safety Segm.",
                        "  No.  Static  StD LF   " + x + " LF  WF Base  StD WF   " + x + " WF  " + x + " Tot  factor  No."};
        }
    }
    switch (motion(r)) {
        case 1:
            return {" Line Seg.  -------- Tensions (kN) ---------- Safety",
                    min ? "  No.  No. Static   StD WF   Min WF  Min_Tot  factor"
                        : "  No.  No. Static   StD_WF   Max_WF  Max_Tot  factor"};
        case 2:
            return {" Line Seg.  --------- Tensions (kN) --------- Safety",
                    "  No.  No. Static   StD_LF   " + x + "_LF  " + x + "_Tot  factor"};
        default:
            return {" Line Seg.  ------------------- Tensions (kN) ------------------------ Safety",
                    "  No.  No. Static  StD LF   " + x + " LF  WF Base   StD_WF   " + x + "_WF  " + x + "_Tot factor"};
    }
}

// The value columns of one row from a slot reader, without the line and
// segment numbers: static, deviations, extremes, total, safety factor.
template <class Slot>
std::string value_columns(const TensionResults& r, Slot s) {
    // Slot 1 is static, 2 and 4 are the LF deviation and extreme, 11, 12 and 14 are the WF base,
    // deviation and extreme, 21 is the total and 22 the safety factor. The safety factor alone is
    // not converted to kN. The combined case narrows some fields (8 and 7 wide) so the row matches
    // its header.
    switch (motion(r)) {
        case 1: return F(kN(s(1)), 9, 1) + F(kN(s(12)), 9, 1) + F(kN(s(14)), 9, 1) + F(kN(s(21)), 9, 1) + F(s(22), 8, 2);
        case 2: return F(kN(s(1)), 9, 1) + F(kN(s(2)), 9, 1) + F(kN(s(4)), 9, 1) + F(kN(s(21)), 9, 1) + F(s(22), 8, 2);
        default:
            return F(kN(s(1)), 9, 1) + F(kN(s(2)), 8, 1) + F(kN(s(4)), 9, 1) + F(kN(s(11)), 9, 1) + F(kN(s(12)), 8, 1) +
                   F(kN(s(14)), 9, 1) + F(kN(s(21)), 9, 1) + F(s(22), 7, 2);
    }
}

// The three-character mark is blank unless the total in slot 21 is nonzero and the line's
// characteristic number does not exceed itrfil. The blank keeps rows aligned.
std::string marker(const TensionResults& r, int line) {
    return r.fair(line, 21) != 0.0f && mooring_system().lichar(line) <= r.itrfil ? "(F)" : "   ";
}

void write_lines(int unit, const Lines& lines) {
    for (const std::string& l : lines) fio::write_line(unit, l);
}

}  // namespace

Lines tension_table_lines(const TensionResults& r) {
    const auto hdr = column_headers(r);
    // Four blank lines, the title, a 48-dash rule and a blank line come before the two header
    // rows.
    Lines L{"", "", "", "", "  " + heading_title(r), "  " + std::string(48, '-'), "", hdr[0], hdr[1]};
    for (int c = 1; c <= r.nsel(); ++c) {
        const int line = r.selection[static_cast<std::size_t>(c - 1)];
        std::string message;
        // Only the first state that holds is reported: broken before failed before not applicable.
        // Such a line gets a one-row message and no values.
        if (!r.intact(line))
            message = "       **  BROKEN";
        else if (r.failed[static_cast<std::size_t>(c - 1)] != 0)
            message = "       **  Computation failed  **";
        else if (!r.applicable(line))
            message = "       ** Chosen method of calculation not applicable **";
        if (!message.empty()) {
            // In segment mode each line's block starts with a separating line, so messages get a
            // blank line to match.
            if (r.segments) L.push_back("");
            L.push_back(I(line, 4) + message);
            continue;
        }
        const std::string mark = marker(r, line);
        if (!r.segments) {
            const std::string values = value_columns(r, [&](int slot) { return r.fair(line, slot); });
            // The segment number is read by line number, whereas the failure flag is read by
            // selection position. The combined table adds one space before the mark to line up
            // with its wider header.
            L.push_back(I(line, 4) + values + I(r.segment_number[static_cast<std::size_t>(line - 1)], 4) +
                        (motion(r) == 3 ? " " : "") + mark);
            continue;
        }
        L.push_back(" ");
        for (int i = 1; i <= r.segment_rows(line); ++i)
            L.push_back(I(line, 4) + I(i, 4) + value_columns(r, [&](int slot) { return r.seg(slot, i, c); }) + " " +
                        mark);
    }
    return L;
}

Lines anchor_table_lines(const TensionResults& r) {
    std::string title, header;
    int dashes = 52;
    std::vector<int> slots;
    // Each motion picks the fairlead slots that have an anchor counterpart, in the same column
    // order as its header. Safety factor and segment number are left out.
    switch (motion(r)) {
        case 1:
            title = "     * MAXIMUM ANCHOR LOAD (kN). WF MOTION *     ";
            header = "Line No.   Static   StD WF   Max WF  Max Tot   ";
            slots = {1, 12, 14, 21};
            break;
        case 2:
            title = "     * MAXIMUM ANCHOR LOAD (kN). LF MOTION *     ";
            header = "Line No.   Static   StD LF   Max LF  Max Tot   ";
            slots = {1, 2, 4, 21};
            break;
        default:
            title = "   * MAXIMUM ANCHOR LOAD (kN). LF AND WF MOTION *   ";
            header = "Line No.   Static   StD LF   Max LF  WF Base   StD WF   Max WF  Max Tot";
            dashes = 55;
            slots = {1, 2, 4, 11, 12, 14, 21};
    }
    // The dynamic models hand the anchor the WF tension less the friction
    // reserve of the grounded line: its deviation column is no standard
    // deviation at the anchor and is named for what it holds.
    const std::size_t wf_deviation = header.find("   StD WF");
    // The replacement is exactly 9 characters, the length of the text it replaces, so the columns
    // below stay aligned. Only the WF-only and combined headers contain that text; otherwise find
    // gives npos and nothing changes.
    if (r.dynamic() && r.wf && wf_deviation != std::string::npos)
        header.replace(wf_deviation, 9, "  StD-Res");
    Lines L{"", "", "  " + title, "  " + std::string(static_cast<std::size_t>(dashes), '-'), "", "  " + header};
    for (int c = 1; c <= r.nsel(); ++c) {
        // Unlike the tension table, lines that are broken, failed or not applicable get no row
        // here at all.
        if (!r.computed(c)) continue;
        const int line = r.selection[static_cast<std::size_t>(c - 1)];
        std::string row = "   " + I(line, 3) + "    ";
        for (int s : slots) row += F(kN(r.anch(line, s)), 9, 1);
        L.push_back(row);
    }
    // This footnote goes with the renamed column and is printed under the same condition that
    // renamed it.
    if (r.dynamic() && r.wf) {
        L.push_back("");
        L.push_back("  StD-Res: WF tension standard deviation less the seabed friction reserve");
    }
    L.push_back("");
    return L;
}

namespace {

// The element method's note: what moves its answer besides the line
// itself (the elements per line, the structural damping and the seabed
// springs of a line in bottom contact).
void element_model_lines(const TensionResults& r, Lines& L) {
    L.push_back("  WF tensions calculated using element model");
    L.push_back("  Stiffness-proportional damping " + F(FE_STIFFNESS_DAMPING, 5, 3) + " s");
    MOORING_SYSTEM& ms = mooring_system();
    for (int c = 1; c <= r.nsel(); ++c) {
        if (!r.computed(c)) continue;
        const int line = r.selection[static_cast<std::size_t>(c - 1)];
        const int k = ms.lichar(line);
        std::string row = "  Line" + I(line, 4) + ":" + I(ms.nelsum(k), 5) + " elements";
        // Seabed springs are listed only for a characteristic with the bottom-contact flag at 1
        // and at least one segment. The stiffness is taken from the first segment's properties,
        // converted to kN, and the along-seabed value is that fraction of the normal one.
        if (ms.ibotco(k) == 1 && ms.nseg(k) >= 1) {
            const int first = ms.ifseg(k);
            const float kb = FE_SEABED_STIFFNESS(ms.uwiw(first), ms.dia(first)) / 1000.0f;
            row += ", seabed springs" + F(kb, 9, 2) + " kN/m/m normal," + F(FE_SEABED_TANGENTIAL_FRACTION * kb, 8, 3) +
                   " kN/m/m along";
        }
        L.push_back(row);
    }
}

}  // namespace

Lines tension_note_lines(const TensionResults& r) {
    const std::string x = r.mode == "MIN" ? "Min" : "Max";
    Lines L{" "};
    if (r.wf) {
        if (r.method == "QEL")
            L.push_back("  WF tensions calculated using simplified dynamic model");
        else if (r.method == "FEM")
            element_model_lines(r, L);
        else
            L.push_back("  WF tensions calculated using quasistatic model");
    }
    if (r.lf) {
        // A value other than 0 or 1 prints no LF line.
        if (RAYLEIGH_LF() == 1)
            L.push_back("  " + x + " LF: Rayleigh based");
        else if (RAYLEIGH_LF() == 0)
            L.push_back("  " + x + " LF: Non-Rayleigh based");
    }
    if (r.wf) {
        // The quasistatic method always reports Rayleigh-based WF maxima, whatever RAYLEIGH_WF
        // returns.
        if (RAYLEIGH_WF() == 1 || !r.dynamic())
            L.push_back("  " + x + " WF: Rayleigh based");
        else if (RAYLEIGH_WF() == 0)
            L.push_back("  " + x + " WF: Non-Rayleigh based");
        if (r.itrfil >= 1) {
            L.push_back("  (F) = Dynamic tension is computed by interpolating");
            L.push_back("        motion-to-tension transfer functions read from file");
        }
    }
    // Kind 0 prints expected maxima and 1 most probable; any other kind prints the quantile held
    // in the statistics settings.
    if (EXTREME_KIND() == 0)
        L.push_back("  Maxima: Expected");
    else if (EXTREME_KIND() == 1)
        L.push_back("  Maxima: Most probable");
    else
        L.push_back("  Maxima: " + F(stats_settings().QUANTILE, 4, 2) + "-quantile");
    return L;
}

void PRINT_TENSION_TABLES(const TensionResults& r, std::span<const int, UNIT_VECTOR_LENGTH> IUNITS, int& out,
                          int& status) {
    const int report = IUNITS[UV_REPORT - 1];
    int ifile = 0, iresu = 0;
    ResultUnits ru{0, 0};
    bool anchor = false;
    // The loop runs at most twice: a first pass on the caller's unit, then, after a yes, a pass on
    // the report unit.
    for (bool first = true;; first = false) {
        write_lines(out, tension_table_lines(r));
        // The anchor answer is asked once and kept, so the report pass repeats the anchor table
        // without asking again.
        if (first && out != report && r.mode == "MAX") {
            int answer = 0;
            YESNO(ifile, iresu, ru, "Show load on anchor ?", 0, answer, status);
            if (status < 0) return;
            anchor = answer == 1;
        }
        if (anchor) write_lines(out, anchor_table_lines(r));
        write_lines(out, tension_note_lines(r));
        // A first pass already on the report unit ends the printing here, as does any second pass.
        if (out == report || !first) return;
        int to_file = 0;
        YESNO(ifile, iresu, ru, "Results to file ?", 0, to_file, status);
        if (status < 0 || to_file != 1) return;
        // out is a reference, so the caller is left holding the report unit after a yes.
        out = report;
    }
}

// ---- long-term items ----------------------------------------------------------

namespace {

// Cuts or blank-fills to exactly n characters, so every name has a fixed width.
std::string pad(std::string_view s, std::size_t n) {
    std::string t(s.substr(0, n));
    t.resize(n, ' ');
    return t;
}

// Slots 5 and 15 are periods and slot 22 is a safety factor; these are kept as they are, and every
// other slot is converted to kN.
float lts_value(int slot, float v) { return slot == 5 || slot == 15 || slot == 22 ? v : kN(v); }

// Offers one group; false when the list refused it.
bool offer(const std::vector<float>& values, const Lines& names) {
    // Any nonzero status from the list counts as a refusal.
    int st = 0;
    LTS_PICK_ITEMS(values, names, st);
    return st == 0;
}

void refused(int number, std::string_view text, int out) {
    TVQERR("MAXTEN", number, {text}, SEVERITY_ERROR, out);
}

}  // namespace

std::vector<TensionQuantity> tension_line_quantities(const TensionResults& r) {
    const bool min = r.mode == "MIN";
    const std::string x = min ? "Min" : "Max";
    std::vector<TensionQuantity> q;
    switch (motion(r)) {
        case 1:
            // Each entry pairs a label with the result slot it stores. The last label depends on
            // the segment flag: a segment row holds its own safety factor, while the fairlead row
            // holds the line minimum.
            q = {{"Static Ten", 1}, {"Base   Ten WF", 11}, {"StDev  Ten WF", 12}, {"Sign   Ten WF", 13}, {x + " Ten WF", 14}, {"Tz  Ten WF", 15}, {x + " Ten Tot", 21}, {r.segments ? "Safety fact" : "Min Sfact", 22}};
            break;
        case 2:
            q = {{"Static Ten", 1}, {"StDev  Ten LF", 2}, {"Sign   Ten LF", 3}, {x + " Ten LF", 4}, {"Tz  Ten LF", 5}, {x + " Ten Tot", 21}, {r.segments ? "Safety fact" : "Min Sfact", 22}};
            break;
        default:
            q = {{"Static Ten", 1},
                 {"StDev  Ten LF", 2},
                 {"Sign   Ten LF", 3},
                 {min ? "Min   Ten LF" : "Max Ten LF", 4},
                 {"Tz    Ten LF", 5},
                 {"Base  Ten WF", 11},
                 {"StDev Ten WF", 12},
                 {"Sign  Ten WF", 13},
                 {x + " Ten WF", 14},
                 {"Tz  Ten WF", 15},
                 {x + " Ten Tot", 21},
                 {r.segments ? "Safety fact" : " Min Sfact", 22}};
    }
    for (auto& e : q) e.name = pad(e.name, 20);
    return q;
}

std::vector<TensionQuantity> tension_anchor_quantities(const TensionResults& r) {
    std::vector<TensionQuantity> q;
    switch (motion(r)) {
        case 1: q = {{"Static TenAnc", 1}, {"StDev TenAnc", 12}, {"Max TenAnc WF", 14}, {"Max TenAnc", 21}}; break;
        case 2:
            q = {{"Static TenAnc", 1}, {"StDev  TenAnc LF", 2}, {"Max    TenAnc LF", 4}, {"Max    TenAnc", 21}};
            break;
        default:
            q = {{"Static TenAnc", 1}, {"StDev  TenAnc LF", 2}, {"Max    TenAnc LF", 4}, {"Base   TenAnc", 11}, {"StDev  TenAnc WF", 12}, {"Max    TenAnc WF", 14}, {"Max    TenAnc Tot", 21}};
    }
    for (auto& e : q) e.name = pad(e.name, 20);
    return q;
}

std::string tension_item_name(int line, int segment, std::string_view quantity) {
    std::string s = "Line" + fio::edit_I(line, 3, 3);
    if (segment > 0) s += " Seg" + fio::edit_I(segment, 2, 2);
    return pad(s + " " + std::string(quantity), LTS_ITEM_NAME_LENGTH);
}

void SAVE_TENSION_ITEMS(const TensionResults& r, std::span<const int, UNIT_VECTOR_LENGTH> IUNITS, int out,
                        int& status) {
    status = 0;
    const std::string text[] = {"Selection of lines for storage of tension results :"};
    PRINT_TEXT_BLOCK(1, 1, 1, text);

    // Only lines computed without failure can be stored.
    std::vector<int> computed, position;
    // computed and position are parallel: entry k holds a line number and its selection position,
    // which seg() needs.
    for (int c = 1; c <= r.nsel(); ++c)
        if (r.computed(c)) {
            computed.push_back(r.selection[static_cast<std::size_t>(c - 1)]);
            position.push_back(c);
        }
    std::array<int, MAX_LINES> chosen{};
    int nchosen = 0;
    if (!computed.empty()) {
        std::string prompt;
        std::array<std::string, 3> help;
        REAMIL(MAX_LINES, static_cast<int>(computed.size()), computed.data(), nchosen, chosen.data(),
               static_cast<int>(computed.size()), 1, prompt, help, IUNITS[UV_OUTPUT - 1], status);
        if (status < 0) return;
        // The count from the selection dialogue is clamped to the candidates offered, so the loop
        // below never reads past them.
        nchosen = std::clamp(nchosen, 0, static_cast<int>(computed.size()));
    }

    if (r.all_lines) {
        int l1 = 0, l2 = 0;
        float h1 = 0.0f, h2 = 0.0f;
        // A single pass keeps the two largest totals from slot 21. For totals 5, 9, 7 it goes: h1
        // = 5; then h1 = 9 and h2 = 5; then h2 = 7. An equal value does not displace the first
        // line seen.
        for (std::size_t c = 0; c < computed.size(); ++c) {
            const float v = r.fair(computed[c], 21);
            if (v > h1) {
                h2 = h1;
                l2 = l1;
                h1 = v;
                l1 = computed[c];
            } else if (v > h2) {
                h2 = v;
                l2 = computed[c];
            }
        }
        // The pair is offered only when some total was positive; with one such line the second
        // line number and tension stay 0.
        if (l1 > 0 && !offer({static_cast<float>(l1), kN(h1), static_cast<float>(l2), kN(h2)},
                             {"Line with highest tension", "Highest tension (kN)", "Line with second highest tension",
                              "Second highest tension"}))
            refused(11, "Max number of LTS numbers exceeded", out);
    }

    const auto lineq = tension_line_quantities(r);
    const auto anchq = tension_anchor_quantities(r);
    for (int j = 0; j < nchosen; ++j) {
        const int line = chosen[static_cast<std::size_t>(j)];
        const auto it = std::find(computed.begin(), computed.end(), line);
        // Chosen numbers that are not among the computed lines are skipped.
        if (it == computed.end()) continue;
        const int c = position[static_cast<std::size_t>(it - computed.begin())];
        // One group of quantities of the line (segment > 0: of that
        // segment) with values read by slot; false when it was refused.
        auto group = [&](const std::vector<TensionQuantity>& quantities, int segment, auto value) {
            std::vector<float> values;
            Lines names;
            for (const auto& q : quantities) {
                values.push_back(lts_value(q.slot, value(q.slot)));
                names.push_back(tension_item_name(line, segment, q.name));
            }
            return offer(values, names);
        };
        if (!r.segments) {
            if (!group(lineq, 0, [&](int slot) { return r.fair(line, slot); }))
                refused(12, "Number of values to be saved is exceeded", out);
        } else {
            // Each segment is offered as its own group, so a refusal of one is reported and the
            // remaining segments are still tried.
            for (int i = 1; i <= r.segment_rows(line); ++i)
                if (!group(lineq, i, [&](int slot) { return r.seg(slot, i, c); }))
                    refused(12, "Max number of LTS results exceeded", out);
        }
        // The anchor quantities are offered for every chosen line, with or without segments.
        if (!group(anchq, 0, [&](int slot) { return r.anch(line, slot); }))
            refused(12, "Max number of LTS results exceeded", out);
    }
}

}  // namespace talvex
