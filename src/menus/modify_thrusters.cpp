// The thruster editor.  A question that ends with a negative status (abort,
// end of input) ends the item and returns to the menu: a change of the
// number of thrusters is then dropped as a whole, and in the other items
// the thrusters answered so far keep their new values.
#include "menus/modify_thrusters.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogue/dialogue.hpp"
#include "menus/modify_questions.hpp"
#include "menus/menu_helpers.hpp"
#include "platform/fio/format.hpp"

namespace talvex {

namespace {

using modify::Questions;
using modify::say;

// One thruster's fields as the editor changes them.
struct Thruster {
    // Stored units: x, y and z in m, force and cap in N, dir in rad. type is 1 or 2, and ata is 1
    // or 2 (ask_ata writes answer+1), with 2 listed as "y".
    float x = 0, y = 0, z = 0, force = 0, dir = 0, cap = 0;
    std::int32_t type = 1, ata = 1;
};

// Slots are 1-based, as every caller counts from 1. load and store move the same eight fields, so
// a load/store pair carries a thruster over with all its data.
Thruster load(const THRUSTER_ARRAYS& t, int j) {
    return {t.ttpx1(j), t.ttpx2(j), t.ttpx3(j), t.tforce(j), t.tdir(j), t.ftmax(j), t.ithrty(j), t.ithrdp(j)};
}

void store(THRUSTER_ARRAYS& t, int j, const Thruster& r) {
    t.ttpx1(j) = r.x;
    t.ttpx2(j) = r.y;
    t.ttpx3(j) = r.z;
    t.tforce(j) = r.force;
    t.tdir(j) = r.dir;
    t.ftmax(j) = r.cap;
    t.ithrty(j) = r.type;
    t.ithrdp(j) = r.ata;
}

// Works on references to the caller's tables and DP flag. Each item edits Thruster copies and
// writes them back only after that thruster's questions have ended without a negative status.
class ThrusterEditor {
public:
    ThrusterEditor(int maxthr, THRUSTER_ARRAYS& t, std::int32_t& dp, std::string_view typenames,
                   std::span<const int> units, float dpr)
        : maxthr_(std::clamp(maxthr, 0, MAX_THRUSTERS)), t_(t), dp_(dp), dpr_(dpr) {
        // names_ always ends up 16 characters long: the first 8 for type 1, the next 8 for type 2.
        // A shorter text is padded with blanks so type_name's substr always yields 8 characters.
        names_ = std::string(typenames.substr(0, 16));
        names_.resize(16, ' ');
        // The output unit is the second element of units when the list has one; otherwise the
        // console output switch is used.
        out_ = units.size() >= 2 ? units[1] : DLG_GET_SWITCH(SW_CON_OUT);
    }

    void run();

private:
    int maxthr_;
    THRUSTER_ARRAYS& t_;
    std::int32_t& dp_;
    float dpr_;
    std::string names_;
    int out_;
    Questions q_;

    // The stored count is clamped so every loop over 1..count() stays inside the tables whatever
    // nthrus holds.
    int count() const { return std::clamp(static_cast<int>(t_.nthrus), 0, MAX_THRUSTERS); }
    // Every type other than 2 shows the type-1 name, so an invalid stored type still prints as 8
    // characters.
    std::string type_name(int type) const { return names_.substr(type == 2 ? 8 : 0, 8); }

    // Per-thruster questions; each returns the status (negative: abort).
    int ask_type(int n, Thruster& r);
    int ask_direction(int n, Thruster& r);
    int ask_force(int n, Thruster& r);
    int ask_capacity(int n, Thruster& r, bool substitute);
    int ask_coordinates(int n, Thruster& r);
    int ask_ata(int n, Thruster& r, int default_answer, std::int32_t& dp);

    void number_of_thrusters();
    void add(int old_count, int new_count);
    void remove(int old_count, int new_count);
    void edit_item(int item);
};

int ThrusterEditor::ask_type(int n, Thruster& r) {
    // A stored type other than 2 is shown and offered as 1. Because any non-negative status writes
    // v back, keeping the default turns an invalid type into 1.
    const int shown = (r.type == 2) ? 2 : 1;
    const std::vector<std::string> lines{"Thruster" + I3(n) + " is" + type_name(shown),
                                         "( 1 = Azimuth,   2 = Fixed )"};
    PRINT_TEXT_BLOCK(1, 1, 2, lines);
    int v = shown;
    const int st = q_.guarded_integer("Type - thruster" + I3(n), v, 1, 2);
    if (st >= 0) r.type = v;
    return st;
}

int ThrusterEditor::ask_direction(int n, Thruster& r) {
    // dpr_ is degrees per radian: radians are converted for the question and back on storing. Only
    // status 0 stores, so a positive status leaves r.dir unchanged.
    float v = r.dir * dpr_;
    const int st = q_.real("Force dir. of thruster " + I3(n) + " ( deg )", v, -180.0f, 360.0f);
    if (st == 0) r.dir = v / dpr_;
    return st;
}

int ThrusterEditor::ask_force(int n, Thruster& r) {
    // Force is kept in N and asked in kN; for example, an answer of 250 is stored as 250000.
    float v = r.force / 1000.0f;
    const int st = q_.real("Force of thruster" + I3(n) + " ( kN )", v, -10000.0f, 10000.0f);
    if (st == 0) r.force = v * 1000.0f;
    return st;
}

int ThrusterEditor::ask_capacity(int n, Thruster& r, bool substitute) {
    float v = r.cap / 1000.0f;
    // A new thruster without a usable capacity is offered 400 kN.
    const bool replaced = substitute && v < 0.01f;
    if (replaced) v = 400.0f;
    const int st = q_.real("Capacity of thruster" + I3(n) + " ( kN )", v, 0.0f, 100000.0f);
    // When the 400 kN offer replaced the old value, a positive status (default kept) still stores
    // it. A new thruster therefore ends with 400000 N rather than its old near-zero capacity.
    if (st == 0 || (st > 0 && replaced)) r.cap = v * 1000.0f;
    return st;
}

int ThrusterEditor::ask_coordinates(int n, Thruster& r) {
    float x = r.x, y = r.y;
    // A negative X status skips the Y question. Each coordinate is stored only on status 0; z is
    // never asked here.
    int st = q_.real("X - coord. of thruster" + I3(n) + " ( m )", x, -1000.0f, 1000.0f);
    if (st < 0) return st;
    if (st == 0) r.x = x;
    st = q_.real("Y - coord. of thruster" + I3(n) + " ( m )", y, -1000.0f, 1000.0f);
    if (st == 0) r.y = y;
    return st;
}

int ThrusterEditor::ask_ata(int n, Thruster& r, int default_answer, std::int32_t& dp) {
    int answer = 0;
    const int st = q_.yesno("Is thruster" + I3(n) + " controlled by ATA system ?", default_answer, answer);
    if (st < 0) return st;
    // A no gives 1 and a yes gives 2. A yes while the flag is 1 raises the dp passed in to 2, so
    // the caller decides whether that change is kept.
    r.ata = answer + 1;
    if (answer == 1 && dp == 1) dp = 2;
    return st;
}

void ThrusterEditor::run() {
    static const std::vector<std::string> items{
        "NUMBER OF THRUSTERS", "FORCE FROM EACH THRUSTER",
        "CAPACITY OF THRUSTERS", "TYPE OF THRUSTER and DIRECTION OF THRUST",
        "COORDINATES OF THRUSTERS", "ATA THRUSTER"};
    const std::vector<std::string> heading{modify::screen_heading("SYSTEM.MODIFY.THRUSTER SYSTEM")};
    // Loops until Return (choice 0) or an aborted menu. Item 1 is allowed with no thrusters; items
    // 2 to 6 need at least one.
    for (;;) {
        PRINT_TEXT_BLOCK(2, 0, 1, heading);
        int choice = 0;
        if (q_.menu("MODIFY THRUSTER SYSTEM", items, choice) < 0 || choice == 0) return;
        if (choice == 1) {
            number_of_thrusters();
            continue;
        }
        if (count() <= 0) {
            modify::write_out(out_, "");
            modify::write_out(out_, "     * No thrusters exists");
            modify::write_out(out_, "");
            modify::write_out(out_, "");
            q_.press_return();
            continue;
        }
        edit_item(choice);
    }
}

void ThrusterEditor::number_of_thrusters() {
    const int old_count = count();
    say("");
    say("");
    say("");
    int n = old_count;
    // Aborting the count question, or answering the present count, changes nothing.
    if (q_.guarded_integer("Number of thrusters", n, 0, maxthr_) < 0) return;
    if (n == old_count) return;
    // Going to zero asks nothing further: the count is cleared and a DP flag of 2 falls back to 1.
    // The slot contents stay in the tables.
    if (n == 0) {
        t_.nthrus = 0;
        if (dp_ == 2) dp_ = 1;
        return;
    }
    if (n > old_count)
        add(old_count, n);
    else
        remove(old_count, n);
}

// New thrusters are defined on a copy and take effect only when every
// question of every new thruster was answered.
void ThrusterEditor::add(int old_count, int new_count) {
    // Both the tables and the DP flag are copied, so an abort at any new thruster leaves the
    // caller's data exactly as it was.
    THRUSTER_ARRAYS work = t_;
    std::int32_t dp = dp_;
    for (int j = old_count + 1; j <= new_count; ++j) {
        Thruster r = load(work, j);
        r.type = 1;
        // A slot beyond the old count holds no thruster, whatever a reader
        // left in it: its capacity is offered as for a new one (400 kN).
        r.cap = 0.0f;
        if (ask_type(j, r) < 0 || ask_direction(j, r) < 0 || ask_force(j, r) < 0 ||
            ask_capacity(j, r, true) < 0 || ask_coordinates(j, r) < 0)
            return;
        r.ata = 1;
        // The ATA question is asked only while the DP flag is defined (not negative); otherwise
        // the thruster stays at ata 1.
        if (dp >= 0 && ask_ata(j, r, 0, dp) < 0) return;
        store(work, j, r);
    }
    // The count and the DP flag are committed together only after the last new thruster has been
    // stored in the copy.
    work.nthrus = new_count;
    t_ = work;
    dp_ = dp;
}

// Thrusters are removed only when all removals were chosen; the kept ones
// move down in their old order with all their fields.
void ThrusterEditor::remove(int old_count, int new_count) {
    // kept is indexed 1..old_count, and element 0 is unused. Each outer pass marks one more
    // thruster for removal.
    std::vector<bool> kept(static_cast<std::size_t>(old_count) + 1, true);
    for (int k = 0; k < old_count - new_count; ++k) {
        // The default is the highest thruster still kept. For example, going from 5 to 3 offers 5
        // first, then 4 once 5 is removed. Naming an already removed thruster asks again.
        int highest = old_count;
        while (highest > 1 && !kept[static_cast<std::size_t>(highest)]) --highest;
        for (;;) {
            int answer = highest;
            // An abort at any removal drops all removals chosen so far.
            if (q_.guarded_integer("Removal of thruster", answer, 1, old_count) < 0) return;
            if (kept[static_cast<std::size_t>(answer)]) {
                kept[static_cast<std::size_t>(answer)] = false;
                break;
            }
        }
    }
    THRUSTER_ARRAYS work = t_;
    int to = 0;
    // The kept thrusters are packed from slot 1. For example, removing 2 of 4 stores 1, 3 and 4
    // into slots 1 to 3; slot 4 keeps its old data past the new count.
    for (int from = 1; from <= old_count; ++from)
        if (kept[static_cast<std::size_t>(from)]) store(work, ++to, load(t_, from));
    work.nthrus = new_count;
    t_ = work;
}

void ThrusterEditor::edit_item(int item) {
    const int n = count();
    // Item 6 needs a defined DP flag; a negative flag only shows the message.
    if (item == 6 && dp_ < 0) {
        modify::write_out(out_, "");
        modify::write_out(out_, "     * ATA system has NOT been defined");
        modify::write_out(out_, "");
        q_.press_return();
        return;
    }
    // Stored types outside 1..2 are reset to 1 before listing, so the list and the type question
    // show the same name.
    if (item == 4)
        for (int j = 1; j <= n; ++j)
            if (t_.ithrty(j) < 1 || t_.ithrty(j) > 2) t_.ithrty(j) = 1;

    static const char* headers[] = {"Thruster             Force (kN)", "Thruster           Capacity (kN)",
                                    "Thruster     type    Direction rel. vessel (deg.)",
                                    "Thruster            X (m)      Y (m)", "Thruster controlled by ATA syst."};
    static const char* all_lines[] = {"          0 => All thrust forces are modified",
                                      "          0 => All thrust capacities are modified",
                                      "          0 => New directions of all thrusters",
                                      "          0 => New coord. of all thrusters",
                                      "          0 => All thrusters are modified"};
    // item is 2..6 here, so k indexes both tables from 0; item 6 uses the fifth entry.
    const std::size_t k = static_cast<std::size_t>(item - 2);
    PRINT_TEXT_BLOCK(1, 1, 1, std::vector<std::string>{headers[k]});
    std::vector<std::string> block;
    for (int j = 1; j <= n; ++j) {
        std::string line;
        switch (item) {
            case 2: line = "   " + I3(j) + std::string(17, ' ') + fio::edit_F(t_.tforce(j) / 1000.0f, 7, 1); break;
            case 3: line = "   " + I3(j) + std::string(17, ' ') + fio::edit_F(t_.ftmax(j) / 1000.0f, 7, 1); break;
            case 4:
                line = "  " + I3(j) + "     " + type_name(t_.ithrty(j)) + fio::edit_F(t_.tdir(j) * dpr_, 13, 1);
                break;
            case 5:
                line = "  " + I3(j) + std::string(9, ' ') + fio::edit_F(t_.ttpx1(j), 11, 2) +
                       fio::edit_F(t_.ttpx2(j), 11, 2);
                break;
            default: line = "   " + I3(j) + std::string(17, ' ') + (t_.ithrdp(j) == 2 ? "y" : "n"); break;
        }
        block.push_back(line);
        // Rows are printed in blocks of at most 10 with the remainder last; for example, 23
        // thrusters print as 10, 10 and 3.
        if (block.size() == 10 || j == n) {
            PRINT_TEXT_BLOCK(0, 0, static_cast<int>(block.size()), block);
            block.clear();
        }
    }

    const std::vector<std::string> choose{item == 4 ? "Neg. number  = > RETURN" : "Neg. number => RETURN",
                                          all_lines[k]};
    PRINT_TEXT_BLOCK(1, 1, 2, choose);
    int number = -1;
    // The default -1 returns. 0 edits every thruster in turn, and 1..n edits only that thruster.
    if (q_.guarded_integer("Thruster number", number, -1, n) < 0 || number < 0) return;
    const int first = number == 0 ? 1 : number;
    const int last = number == 0 ? n : number;
    for (int j = first; j <= last; ++j) {
        Thruster r = load(t_, j);
        // Each thruster and its DP flag change are stored as soon as its questions end. An abort
        // later in an all-thrusters pass keeps the thrusters already answered.
        std::int32_t dp = dp_;
        int st = 0;
        switch (item) {
            case 2: st = ask_force(j, r); break;
            case 3: st = ask_capacity(j, r, false); break;
            case 4:
                st = ask_type(j, r);
                if (st >= 0) st = ask_direction(j, r);
                break;
            case 5: st = ask_coordinates(j, r); break;
            default: st = ask_ata(j, r, 2 - r.ata, dp); break;
        }
        if (st < 0) return;
        store(t_, j, r);
        dp_ = dp;
    }
}

}  // namespace

void MODIFY_THRUSTER_MENU(int maxthr, THRUSTER_ARRAYS& thrusters, std::int32_t& dp_flag,
                          std::string_view typenames, std::span<const int> units, float deg_per_rad) {
    // A new editor is built per call, so nothing held in it outlives the call.
    ThrusterEditor(maxthr, thrusters, dp_flag, typenames, units, deg_per_rad).run();
}

}  // namespace talvex
