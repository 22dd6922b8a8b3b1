// MODLIN: the line data editor.
#include "menus/modlin_editor.hpp"
#include "utility/math_constants.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/dlg_questions.hpp"
#include "dialogue/dlg_switches.hpp"
#include "services/stats_settings.hpp"
#include "model/mooring_system.hpp"
#include "numerics/waves_angles.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "model/line_selection.hpp"
#include "menus/menu_helpers.hpp"

namespace talvex {

namespace {

// Forces are stored in N and asked in kN; for example, 1000 kN is stored as 1.0e6.
constexpr float KN = 1000.0f;
constexpr int KEPT_DEFAULT = 10;  // READ_PARAMETERS: the present value was kept

// Edits the global mooring system in place. Each item changes only lines named in the line list,
// and MOORING_PRESENT is recomputed when run leaves its loop.
class LineEditor {
public:
    LineEditor(float heading, int unit) : heading_(heading), unit_(unit) {}
    void run();

private:
    MOORING_SYSTEM& m_ = mooring_system();
    float heading_;
    int unit_;
    // Dialogue file and result units shared by every question of this editor.
    int ifile_ = 0, iresu_ = 0;
    ResultUnits ru_{0, 0};

    // A writable reference into the mooring sizes, so assigning to nlin() changes the stored line
    // count.
    std::int32_t& nlin() { return mooring_sizes()(MS_NLIN); }
    std::vector<int> lines() {
        std::vector<int> v;
        // The count is clamped, so at most MAX_LINES list entries are read whatever the stored
        // count says; the list order is kept.
        for (int i = 1; i <= std::clamp(nlin(), 0, MAX_LINES); ++i) v.push_back(m_.line_list(i));
        return v;
    }

    // ---- dialogue helpers ----
    void text(int before, int after, const std::vector<std::string>& lines) {
        PRINT_TEXT_BLOCK(before, after, static_cast<int>(lines.size()), lines);
    }
    void pause() {
        int st = 0;
        PRESS_RETURN(ifile_, iresu_, ru_, 1, st);
    }
    int yesno(const std::string& q, int def, int& status) {
        // The answer starts at def, so the caller gets def back when YESNO leaves it unchanged;
        // status reports an abort.
        int answer = def;
        status = 0;
        YESNO(ifile_, iresu_, ru_, q, def, answer, status);
        return answer;
    }
    int ask_real(const std::string& q, float& value, float lo, float hi) {
        const std::array<std::string, 1> names{q};
        const std::array<float, 2> range{lo, hi};
        std::array<float, 1> r{value};
        std::array<int, 1> iv{0};
        std::array<std::string, 1> tv{};
        int st = 0;
        READ_PARAMETERS(ifile_, iresu_, ru_, q, 1, "R", names, range, r, iv, tv, st);
        // value is updated on any non-negative status, including the kept-default status, so the
        // caller stores even an unchanged answer.
        if (st >= 0) value = r[0];
        return st;
    }
    // An integer that addresses a fixed table: refused outside lo..hi
    // whatever the range-check switch says.
    int ask_int(const std::string& q, int& value, int lo, int hi) {
        const std::array<std::string, 1> names{q};
        const std::array<float, 2> range{float(lo), float(hi)};
        // Asks again after each out-of-range answer and prints the limits; only a negative status
        // leaves the loop early.
        for (;;) {
            std::array<float, 1> r{0.0f};
            std::array<int, 1> iv{value};
            std::array<std::string, 1> tv{};
            int st = 0;
            READ_PARAMETERS(ifile_, iresu_, ru_, q, 1, "I", names, range, r, iv, tv, st);
            if (st < 0) return st;
            if (iv[0] >= lo && iv[0] <= hi) {
                value = iv[0];
                return st;
            }
            fio::write_line(unit_, " Value must lie between " + std::to_string(lo) + " and " +
                                       std::to_string(hi));
        }
    }
    // Lines chosen through the line selection dialogue; numbers outside
    // 1..100 are never returned.
    std::vector<int> select(const std::vector<int>& offered, int maxsel, int mode) {
        std::array<int, MAX_LINES> sel{};
        int nsel = 0, st = 0;
        std::string prompt;
        std::array<std::string, 3> help;
        // maxsel is clamped so REAMIL is never asked for zero lines or for more than sel can hold.
        maxsel = std::clamp(maxsel, 1, MAX_LINES);
        REAMIL(MAX_LINES, static_cast<int>(offered.size()), offered.data(), nsel, sel.data(),
               maxsel, mode, prompt, help, unit_, st);
        std::vector<int> v;
        // nsel is clamped before sel is read, so an odd count cannot read past the buffer.
        for (int i = 0; i < std::clamp(nsel, 0, MAX_LINES); ++i) {
            const int l = sel[static_cast<std::size_t>(i)];
            if (l >= 1 && l <= MAX_LINES) v.push_back(l);
        }
        return v;
    }

    // ---- line lists ----
    std::string row_head(int l) {
        // The second column is always 9 characters wide: either the BROKEN marker or blanks.
        return "     " + I3(l) + (m_.intact(l) == 0 ? "  BROKEN " : "         ");
    }
    std::string value_row(int l, std::initializer_list<float> values) {
        std::string s = row_head(l);
        for (float v : values) s += fio::edit_F(v, 11, 2);
        return s;
    }
    std::string text_row(int l, std::string t) {
        // For a broken line the first 9 characters of t are overwritten with the marker, so it
        // lines up with row_head. The texts passed here start with blanks, so no words are lost.
        if (m_.intact(l) == 0) t.replace(0, std::min<std::size_t>(9, t.size()), "  BROKEN ");
        return "     " + I3(l) + t;
    }
    std::string error_row(int l) {
        return "*** ERROR Initialize parameter out of range for line No. " + I3(l);
    }
    void show_rows(const std::vector<std::string>& rows) {
        // Rows are printed in blocks of 10; for example, 25 rows print as 10, 10 and 5.
        for (std::size_t i = 0; i < rows.size(); i += 10) {
            std::vector<std::string> block(rows.begin() + static_cast<std::ptrdiff_t>(i),
                                           rows.begin() + static_cast<std::ptrdiff_t>(std::min(rows.size(), i + 10)));
            text(0, 0, block);
        }
    }
    // Returns true, after showing the message and pausing, only when the list of changeable lines
    // is empty.
    bool none_changeable(const std::vector<int>& chg, const char* message) {
        if (!chg.empty()) return false;
        text(1, 1, {message});
        pause();
        return true;
    }

    // MOORING_PRESENT follows the line count, 1 when any line exists.
    void set_present() { MOORING_PRESENT() = nlin() > 0 ? 1 : 0; }

    void item_delete();
    void item_copy();
    void item_characteristic();
    void item_winch();
    void item_break(bool restore);
    void item_fairleads();
    void item_option();
    void item_angles();
    void item_tensions();
    void item_distances();
    void item_anchors();
    void item_run_lengths();
};

// Menu choice c selects MODLIN_ITEMS[c-1] and HEADINGS[c-1]; both tables have exactly 13 entries
// to match the menu size.
const char* const MODLIN_ITEMS[13] = {"DELETE DATA FOR LINE(S)",
                                      "COPY DATA TO (NEW OR OLD) LINE(S) ",
                                      "LINE CHARACTERISTICS NUMBER TO BE USED",
                                      "WINCH MAY (NOT) BE RUN",
                                      "BREAK LINE(S)",
                                      "RESTORE LINE(S)",
                                      "FAIRLEAD COORDINATES (HORIZONTAL)",
                                      "LINE INITIALIZATION PARAMETERS (Listed below)",
                                      "   HORIZONTAL ANGLE (LINE PATTERN)",
                                      "    TENSION AT FAIRLEAD",
                                      "    HORIZONTAL DISTANCE BETWEEN LINE ENDS",
                                      "    GLOBAL ANCHOR COORDINATES (HORIZONTAL)",
                                      "    RUN LENGTH OF WINCH"};
const char* const HEADINGS[13] = {
    "MODIFY LINE DATA - DELETE DATA FOR LINE(S)",
    "MODIFY LINE DATA - COPY DATA TO (NEW OR OLD) LINE(S)",
    "MODIFY LINE DATA -LINE CHARACTERISTIC NUMBER TO BE USED",
    "MODIFY LINE DATA - WINCH MAY / MAY NOT BE RUN",
    "MODIFY LINE DATA - BREAK LINE(S)",
    "MODIFY LINE DATA - RESTORE BROKEN LINE(S)",
    "MODIFY LINE DATA - FAIRLEAD COORDINATES (HORIZONTAL)",
    "MODIFY LINE DATA - ALTERNATIVE LINE INPUT PARAMETERS",
    "MODIFY LINE DATA - HORIZONTAL ANGLE (LINE PATERN)",
    "MODIFY LINE DATA - TENSION AT FAIRLEAD",
    "MODIFY LINE DATA - HORIZONTAL DISTANCE OF LINE ENDS",
    "MODIFY LINE DATA - GLOBAL ANCHOR COORDINATES (HORIZONTAL)",
    "MODIFY LINE DATA - RUN LENGTH OF WINCH"};

void LineEditor::run() {
    for (;;) {
        text(2, 0, {"SYSTEM.MODIFY.LINE DATA                              TALVEX"});
        // With no lines, creation goes through item_copy and the loop repeats. In batch, a
        // creation that adds no line ends the editor so it cannot ask forever.
        if (nlin() == 0) {
            int st = 0;
            const int yes = yesno("No lines are defined; create new line(s) ?", 1, st);
            if (st < 0 || yes != 1) break;
            text(2, 0, {HEADINGS[1]});
            item_copy();
            if (nlin() == 0 && DLG_GET_SWITCH(SW_IBATCH) != 0) break;
            continue;
        }
        // A corrupt count returns without set_present, leaving MOORING_PRESENT as it was.
        if (nlin() < 0 || nlin() > MAX_LINES) {
            text(2, 0, {"*** ERROR IN ROUTINE MODLIN ***", "Number of lines = " + I3(nlin()) + ", Out of range"});
            pause();
            return;
        }
        std::vector<std::string> items(MODLIN_ITEMS, MODLIN_ITEMS + 13);
        int choice = 0, st = 0;
        MENU(ifile_, iresu_, ru_, "MODIFY LINE DATA", 13, items, MENU_WITH_RETURN, choice, st);
        if (st < 0) {
            // An aborted menu runs no item; in batch the editor is left.
            if (DLG_GET_SWITCH(SW_IBATCH) != 0) break;
            continue;
        }
        // Choice 0 (Return) or anything outside 1..13 ends the loop; set_present then runs.
        if (choice < 1 || choice > 13) break;
        text(2, 0, {HEADINGS[choice - 1]});
        switch (choice) {
            case 1: item_delete(); break;
            case 2: item_copy(); break;
            case 3: item_characteristic(); break;
            case 4: item_winch(); break;
            case 5: item_break(false); break;
            case 6: item_break(true); break;
            case 7: item_fairleads(); break;
            case 8: item_option(); break;
            case 9: item_angles(); break;
            case 10: item_tensions(); break;
            case 11: item_distances(); break;
            case 12: item_anchors(); break;
            case 13: item_run_lengths(); break;
            default: break;
        }
    }
    set_present();
}

void LineEditor::item_delete() {
    const std::vector<int> all = lines();
    // For example, a list of 1, 3 and 5 with 3 selected becomes 1 and 5 with nlin 2. The remaining
    // lines keep their order, and a deleted line's data stay in the tables.
    const std::vector<int> sel = select(all, nlin(), 1);
    if (sel.empty()) return;
    int n = 0;
    for (int l : all)
        if (std::find(sel.begin(), sel.end(), l) == sel.end()) m_.line_list(++n) = l;
    nlin() = n;
}

void LineEditor::item_copy() {
    text(2, 0, {"Select ONE OR MORE line(s) to copy TO"});
    std::vector<int> all = lines();
    // Targets may be new or existing lines, up to MAX_LINES of them.
    const std::vector<int> targets = select(all, MAX_LINES, 0);
    if (targets.empty()) return;
    int source = 0;
    if (!all.empty()) {
        text(2, 0, {"Select ONE line to copy FROM"});
        const std::vector<int> s = select(all, 1, 1);
        if (s.empty()) return;
        source = s.front();
    } else {
        // No lines yet: the first target gets the default line.
        source = targets.front();
        m_.lichar(source) = 1;
        m_.inilin(source) = 1;
        m_.iwirun(source) = 1;
        m_.intact(source) = 1;
        m_.inireq(source) = 1;
        m_.alfa(source) = 0.0f;
        // The defaults in N: 1000 kN fairlead tension and 6000 kN breaking strength.
        m_.tens(source) = 1000.0f * KN;
        m_.tpx1(source) = 0.0f;
        m_.tpx2(source) = 0.0f;
        m_.xwinch(source) = 0.0f;
        m_.brklin(source) = 6000.0f * KN;
        m_.tabok(source) = 0;
        text(2, 0, {"*** WARNING ***, No LINE DATA specified. The following default", "data is set (may be modified later)"});
        text(2, 0, {"Line characteristic No. " + I3(1), "Tension and angle are used in initialization", "The winch may be run", "The line is intact", "X-coordinate of fairlead = 0.0   (m)", "Y-coordinate of fairlead = 0.0   (m)", "Breaking strength of line= 6000. (kN)", "Horizontal line angle    = 0.0   (deg)", "Tension at fairlead      = 1000. (kN)"});
        pause();
    }
    for (int t : targets) {
        if (t != source) {
            // The five integer fields, including the intact state, and every real field are copied
            // from the source.
            for (int f : {LI_LICHAR, LI_INILIN, LI_IWIRUN, LI_INTACT, LI_INIREQ})
                m_.line_int(t, f) = m_.line_int(source, f);
            for (int f = 1; f <= LINE_REAL_FIELDS; ++f) m_.line_real(t, f) = m_.line_real(source, f);
            // The target's own tables may belong to another characteristic:
            // they are renewed, and the line positioned, by the next
            // initialisation.
            m_.tabok(t) = 0;
            m_.inireq(t) = 1;
        }
        // A target not yet in the list is appended while room remains; an existing target keeps
        // its place.
        if (std::find(all.begin(), all.end(), t) == all.end() &&
            static_cast<int>(all.size()) < MAX_LINES) {
            all.push_back(t);
            m_.line_list(static_cast<int>(all.size())) = t;
        }
    }
    nlin() = static_cast<int>(all.size());
    // Line numbers become float keys for SORT, whose idx holds 1-based positions; the list is then
    // rewritten in that order.
    std::vector<float> key(all.begin(), all.end());
    std::vector<int> idx(all.size(), 0);
    SORT(static_cast<int>(all.size()), key, idx);
    for (std::size_t i = 0; i < all.size(); ++i)
        m_.line_list(static_cast<int>(i) + 1) = all[static_cast<std::size_t>(idx[i] - 1)];
}

void LineEditor::item_characteristic() {
    int st = 0;
    const int same = yesno("Use the same characteristic for all lines ?", 0, st);
    if (st < 0) return;
    int& last = modlin_kept().last_characteristic;
    // The default characteristic is kept across calls in modlin_kept and reset to 1 when it lies
    // outside 1..MAX_CHARS.
    if (last < 1 || last > MAX_CHARS) last = 1;
    // Every line given a characteristic needs initialisation, even when c is unchanged. Its tables
    // are dropped only when c actually differs from the line's present characteristic.
    auto give = [&](int l, int c) {
        if (m_.lichar(l) != c) m_.tabok(l) = 0;  // tables of another characteristic
        m_.lichar(l) = c;
        m_.inireq(l) = 1;
    };
    if (same == 1) {
        int c = last;
        if (ask_int("Line characteristic number to be used", c, 1, MAX_CHARS) < 0) return;
        last = c;
        for (int l : lines()) give(l, c);
        return;
    }
    for (int l : select(lines(), nlin(), 1)) {
        int c = last;
        // An abort stops at this line; the lines already answered keep their new characteristic.
        if (ask_int("Line charact. number for line " + I3(l), c, 1, MAX_CHARS) < 0) return;
        last = c;
        give(l, c);
    }
}

void LineEditor::item_winch() {
    for (int l : select(lines(), nlin(), 1)) {
        int st = 0;
        const int yes = yesno("Allow winch for line " + I3(l) + " to be run?", 0, st);
        if (st < 0) return;
        // The yes/no answer is stored directly as the winch flag.
        m_.iwirun(l) = yes;
    }
}

void LineEditor::item_break(bool restore) {
    std::vector<int> offered;
    // Only lines whose state would change are offered: intact lines for breaking, broken lines for
    // restoring. inireq is left alone.
    for (int l : lines())
        if ((m_.intact(l) == 0) == restore) offered.push_back(l);
    if (offered.empty()) {
        text(2, 0, {restore ? "*** WARNING ***, No broken lines" : "*** WARNING ***, No intact lines"});
        pause();
        return;
    }
    for (int l : select(offered, static_cast<int>(offered.size()), 1)) m_.intact(l) = restore ? 1 : 0;
}

void LineEditor::item_fairleads() {
    text(2, 1, {"Z - coord. of fairleads are modified in", "- MODIFY LINE CHARACTERISTIC DATA -", "Line number           X (m)      Y (m)"});
    std::vector<std::string> rows;
    for (int l : lines()) rows.push_back(value_row(l, {m_.tpx1(l), m_.tpx2(l)}));
    show_rows(rows);
    // Here nothing is changeable only when no lines exist at all.
    if (none_changeable(lines(), "Not possible to change values to any line(s)")) return;
    int st = 0;
    const int all = yesno("Coord. for all lines and according to anchor points/dir. ?", 0, st);
    if (st < 0) return;
    auto inside = [](float v, float lo, float hi, float repl) { return v >= lo && v <= hi ? v : repl; };
    if (all == 1) {
        const int first = m_.line_list(1);
        // The defaults are the first listed line's absolute coordinates, or 30 m when out of
        // range. The answers are made absolute, and each line's direction then gives the signs.
        float X = inside(std::fabs(m_.tpx1(first)), -1000.0f, 1000.0f, 30.0f);
        float Y = inside(std::fabs(m_.tpx2(first)), -1000.0f, 1000.0f, 30.0f);
        if (ask_real("X - coord. of fairlead ( m )", X, -1000.0f, 1000.0f) < 0) return;
        if (ask_real("Y - coord. of fairlead ( m )", Y, -1000.0f, 1000.0f) < 0) return;
        X = std::fabs(X);
        Y = std::fabs(Y);
        for (int l : lines()) {
            float theta = 0.0f;
            // Options 1 and 2 use the line angle alfa. Option 3 uses the anchor bearing minus the
            // vessel heading. Lines with any other option are reported and skipped.
            if (m_.inilin(l) == 1 || m_.inilin(l) == 2) {
                theta = m_.alfa(l);
            } else if (m_.inilin(l) == 3) {
                theta = std::atan2(m_.x2ganc(l), m_.x1ganc(l)) - heading_;
            } else {
                text(2, 1, {error_row(l)});
                continue;
            }
            const float c = std::cos(theta), s = std::sin(theta);
            // A component whose cos or sin is below 0.0087 in size becomes 0. For example, theta
            // 90° gives x 0 and y +Y, and theta 135° gives x −X and y +Y.
            m_.tpx1(l) = std::fabs(c) < 0.0087f ? 0.0f : std::copysign(X, c);
            m_.tpx2(l) = std::fabs(s) < 0.0087f ? 0.0f : std::copysign(Y, s);
            m_.inireq(l) = 1;
        }
        return;
    }
    for (int l : select(lines(), nlin(), 1)) {
        float x = inside(m_.tpx1(l), -1000.0f, 1000.0f, 0.0f);
        float y = inside(m_.tpx2(l), -1000.0f, 1000.0f, 0.0f);
        if (ask_real("X - coord. of line" + I3(l) + " ( m )", x, -1000.0f, 1000.0f) < 0) return;
        if (ask_real("Y - coord. of line" + I3(l) + " ( m )", y, -1000.0f, 1000.0f) < 0) return;
        m_.tpx1(l) = x;
        m_.tpx2(l) = y;
        m_.inireq(l) = 1;
    }
}

void LineEditor::item_option() {
    for (int l : select(lines(), nlin(), 1)) {
        const std::vector<std::string> items{"Tension in upper end and hor. angle are input",
                                             "Horizontal distance and angle are input",
                                             "Horizontal anchor coordinates are input"};
        // An option outside 1..3 is offered as 1.
        int choice = (m_.inilin(l) >= 1 && m_.inilin(l) <= 3) ? m_.inilin(l) : 1;
        int st = 0;
        MENU(ifile_, iresu_, ru_, "Initialize parameter of line No. " + I3(l) + " - INILIN", 3,
             items, 0, choice, st);
        if (st < 0 || choice < 1 || choice > 3) return;
        m_.inilin(l) = choice;
        m_.inireq(l) = 1;
        m_.tabok(l) = 0;  // a new direction or anchor changes the current on the line
        if (choice == 1 || choice == 2) {
            // The angle is shown in degrees; a stored value outside ±360° is offered as 0.
            float a = m_.alfa(l) * DEG_PER_RAD_F;
            if (!(a >= -360.0f && a <= 360.0f)) a = 0.0f;
            if (ask_real("Hor. angle from vessel x-axis of line No. " + I3(l) + " (deg)", a,
                         -360.0f, 360.0f) < 0)
                return;
            m_.alfa(l) = a * PI_F / 180.0f;
        }
        if (choice == 1) {
            float t = m_.tens(l) / KN;
            // An out-of-range stored tension is offered as 1000 kN.
            if (!(t > 0.0f && t <= 1000000.0f)) t = 1000.0f;
            if (ask_real("Tension at fairlead of line No. " + I3(l) + " (KN)", t, 0.0001f,
                         1000000.0f) < 0)
                return;
            m_.tens(l) = t * KN;
        } else if (choice == 2) {
            float x = m_.xhor(l);
            if (!(x > 0.0f && x <= 100000.0f)) x = 100.0f;
            if (ask_real("Horizontal distance between ends of line No. " + I3(l) + " (m)", x,
                         0.01f, 100000.0f) < 0)
                return;
            m_.xhor(l) = x;
        } else {
            float x = m_.x1ganc(l), y = m_.x2ganc(l);
            if (!(x >= -100000.0f && x <= 100000.0f)) x = 100.0f;
            if (!(y >= -100000.0f && y <= 100000.0f)) y = 100.0f;
            if (ask_real("X - coord. of anchor of line No. " + I3(l) + " (m)", x, -100000.0f,
                         100000.0f) < 0)
                return;
            if (ask_real("Y - coord. of anchor of line No. " + I3(l) + " (m)", y, -100000.0f,
                         100000.0f) < 0)
                return;
            m_.x1ganc(l) = x;
            m_.x2ganc(l) = y;
        }
        if (m_.iwirun(l) == 1) {
            // The run length question starts from 0 m, not from the stored xwinch.
            float w = 0.0f;
            if (ask_real("Run length of winch of line No. " + I3(l) + " (m)", w, -1000.0f,
                         1000.0f) < 0)
                return;
            m_.xwinch(l) = w;
        }
    }
}

void LineEditor::item_angles() {
    text(2, 1, {"Line number       Direction (deg.)"});
    std::vector<std::string> rows;
    std::vector<int> chg;
    for (int l : lines()) {
        const int o = m_.inilin(l);
        if (o == 1 || o == 2) {
            rows.push_back(value_row(l, {m_.alfa(l) * DEG_PER_RAD_F}));
            chg.push_back(l);
        } else if (o == 3) {
            rows.push_back(text_row(l, "          Anchor coordinates are used"));
        } else {
            rows.push_back(error_row(l));
        }
    }
    show_rows(rows);
    if (none_changeable(chg, "Not possible to change values to any line(s)")) return;
    text(1, 0, {"Lines with fixed anchor points as input line data will NOT be", "included in this distribution"});
    int st = 0;
    const int equal = yesno("New angle for all lines and constant angular step ?", 0, st);
    if (st < 0) return;
    if (equal == 1) {
        // The step is 360° divided by the number of changeable lines, and the default start is
        // half a step. With 4 lines that gives 45, 135, 225 and 315. fmod wraps each angle, so a
        // start of 300 gives 300 then 30.
        const float step = 360.0f / static_cast<float>(chg.size());
        float angle = step / 2.0f;
        if (ask_real("Start angle ( deg )", angle, -180.0f, 360.0f) < 0) return;
        for (int l : chg) {
            m_.alfa(l) = std::fmod(angle * PI_F / 180.0f, 2.0f * PI_F);
            m_.inireq(l) = 1;
            m_.tabok(l) = 0;
            angle += step;
        }
        return;
    }
    for (int l : select(chg, static_cast<int>(chg.size()), 1)) {
        float a = m_.alfa(l) * DEG_PER_RAD_F;
        if (!(a >= -360.0f && a <= 360.0f)) a = 0.0f;
        if (ask_real("Direction of line" + I3(l) + " ( deg )", a, -360.0f, 360.0f) < 0) return;
        m_.alfa(l) = a * PI_F / 180.0f;
        m_.inireq(l) = 1;
        m_.tabok(l) = 0;
    }
}

void LineEditor::item_tensions() {
    text(2, 1, {"Line number          Tension (kN)"});
    std::vector<std::string> rows;
    std::vector<int> chg;
    for (int l : lines()) {
        const int o = m_.inilin(l);
        if (o == 1) {
            rows.push_back(value_row(l, {m_.tens(l) / KN}));
            chg.push_back(l);
        } else if (o == 2 || o == 3) {
            rows.push_back(text_row(l, "          Distance of line ends used"));
        } else {
            rows.push_back(error_row(l));
        }
    }
    show_rows(rows);
    if (none_changeable(chg, "Not possible to change values to any line(s)")) return;
    int st = 0;
    const int equal = yesno("New and equal tension in all (possible) lines ?", 0, st);
    if (st < 0) return;
    if (equal == 1) {
        // The default is the first changeable line's tension, or 1000 kN when out of range. Only
        // option 1 lines receive the new value.
        float t = m_.tens(chg.front()) / KN;
        if (!(t > 0.0f && t <= 1000000.0f)) t = 1000.0f;
        if (ask_real("Give line tension (kN)", t, 0.0001f, 1000000.0f) < 0) return;
        for (int l : chg) {
            m_.tens(l) = t * KN;
            m_.inireq(l) = 1;
        }
        return;
    }
    for (int l : select(chg, static_cast<int>(chg.size()), 1)) {
        float t = m_.tens(l) / KN;
        if (!(t > 0.0f && t <= 100000.0f)) t = 1000.0f;
        if (ask_real("     Tension in line" + I3(l) + " ( kN )", t, 0.0001f, 100000.0f) < 0) return;
        m_.tens(l) = t * KN;
        m_.inireq(l) = 1;
    }
}

void LineEditor::item_distances() {
    text(2, 1, {"Line number          Horizontal distance ", "                     of line ends (m)"});
    std::vector<std::string> rows;
    std::vector<int> chg;
    for (int l : lines()) {
        const int o = m_.inilin(l);
        if (o == 2) {
            rows.push_back(value_row(l, {m_.xhor(l)}));
            chg.push_back(l);
        } else if (o == 1) {
            rows.push_back(text_row(l, "          Tension is used"));
        } else if (o == 3) {
            rows.push_back(text_row(l, "          Global anchor coordinates are used"));
        } else {
            rows.push_back(error_row(l));
        }
    }
    show_rows(rows);
    if (none_changeable(chg, "Not possible to change values to any line(s)")) return;
    // Only option 2 lines were collected, so each selected line gets a distance in 0..100000 m.
    for (int l : select(chg, static_cast<int>(chg.size()), 1)) {
        float x = m_.xhor(l);
        if (!(x >= 0.0f && x <= 100000.0f)) x = 100.0f;
        if (ask_real("Horizontal distance " + I3(l) + " ( m )", x, 0.0f, 100000.0f) < 0) return;
        m_.xhor(l) = x;
        m_.inireq(l) = 1;
    }
}

void LineEditor::item_anchors() {
    text(2, 1, {"Z - coord. of anchor points are modified in", "MODIFY LINE CHARACTERISTIC DATA ", "Line number           X (m)      Y (m)"});
    std::vector<std::string> rows;
    std::vector<int> chg;
    for (int l : lines()) {
        const int o = m_.inilin(l);
        if (o == 1) {
            rows.push_back(text_row(l, "          Tension is used"));
        } else if (o == 2) {
            rows.push_back(text_row(l, "          Horizontal distance is used"));
        } else {
            // Every line not on option 1 or 2 is listed with its anchor and offered for change.
            rows.push_back(value_row(l, {m_.x1ganc(l), m_.x2ganc(l)}));
            chg.push_back(l);
        }
    }
    show_rows(rows);
    if (none_changeable(chg, "Not possible to change values to any line(s)")) return;
    for (int l : select(chg, static_cast<int>(chg.size()), 1)) {
        // Anchor coordinates are asked only for option 3 lines. Every selected line is marked for
        // initialisation, and its tables are dropped.
        if (m_.inilin(l) == 3) {
            float x = m_.x1ganc(l), y = m_.x2ganc(l);
            if (!(x >= -100000.0f && x <= 100000.0f)) x = 100.0f;
            if (!(y >= -100000.0f && y <= 100000.0f)) y = 100.0f;
            if (ask_real("X - coord. of anchor of line No. " + I3(l) + " (m)", x, -100000.0f,
                         100000.0f) < 0)
                return;
            if (ask_real("Y - coord. of anchor of line No. " + I3(l) + " (m)", y, -100000.0f,
                         100000.0f) < 0)
                return;
            m_.x1ganc(l) = x;
            m_.x2ganc(l) = y;
        }
        m_.inireq(l) = 1;
        m_.tabok(l) = 0;
    }
}

void LineEditor::item_run_lengths() {
    text(2, 1, {"Line number       Accumulated run length of winch (m)"});
    std::vector<std::string> rows;
    std::vector<int> chg;
    for (int l : lines()) {
        // Only initialised lines with a runnable winch can change their run length. Lines awaiting
        // initialisation, and lines whose winch may not run, are just listed.
        if (m_.inireq(l) == 0 && m_.iwirun(l) != 0) {
            rows.push_back(value_row(l, {m_.xwinch(l)}));
            chg.push_back(l);
        } else if (m_.inireq(l) == 1) {
            rows.push_back(text_row(l, "          Line not initialized"));
        } else {
            rows.push_back(text_row(l, "          Winch can not be run"));
        }
    }
    show_rows(rows);
    if (none_changeable(chg, "Not possible to change run length of any winch")) return;
    for (int l : select(chg, static_cast<int>(chg.size()), 1)) {
        if (m_.iwirun(l) != 1 || m_.inireq(l) != 0) continue;
        float w = m_.xwinch(l);
        if (!(w >= -100000.0f && w <= 100000.0f)) w = 0.0f;
        const int st = ask_real("Accumulated run length of winch " + I3(l) + " (m)", w,
                                -100000.0f, 100000.0f);
        if (st < 0) return;
        // A kept default (status 10) changes nothing; a new answer stores the run length and asks
        // for a new initialisation.
        if (st != KEPT_DEFAULT) {
            m_.xwinch(l) = w;
            m_.inireq(l) = 1;
        }
    }
}

}  // namespace

ModlinKept& modlin_kept() {
    // The kept defaults live in this function-local static and persist between MODLIN calls until
    // reset_modlin_kept.
    static ModlinKept kept;
    return kept;
}

void reset_modlin_kept() { modlin_kept() = ModlinKept{}; }

// heading is subtracted from atan2 bearings, so it is taken in radians. unit receives range
// messages and the line selection dialogue.
void MODLIN(float heading, int unit) { LineEditor(heading, unit).run(); }

}  // namespace talvex
