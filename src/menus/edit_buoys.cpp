// The BUOY DATA editor of the SYSTEM.MODIFY menu and the buoy selection.
//
// A buoy record holds its force table zbuoy(1..nfz), fbuoy(1..nfz) and then
// the five coefficients cdh, cdv, bmass, cmh, cmv, packed into 17 words.
// fbuoy > 0 is a net upward force (a buoy), < 0 a downward one (a clump
// weight); the dialogue shows and asks it with the same sign.
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "dialogue/dialogue.hpp"
#include "menus/edit_dialogue.hpp"
#include "menus/edit_editors.hpp"
#include "menus/edit_select.hpp"
#include "menus/menu_helpers.hpp"

namespace talvex {

// Sets chamod of each characteristic of type 2 or 3 that has any used segment slot whose ibuoy
// equals ib. This makes a change to buoy ib reach every characteristic that references it. Nothing
// happens when nchar or nsegused is 0 or less. Both counts are first clamped to the store limits.
// The inner loop stops at the first match, because one mark per characteristic is enough.
void IBCHCK(MOORING_SYSTEM& m, int ib, int nchar, int nsegused) {
    if (nchar <= 0 || nsegused <= 0) return;
    nchar = std::min(nchar, MAX_CHARS);
    nsegused = std::min(nsegused, MAX_SEG_SLOTS);
    for (int c = 1; c <= nchar; ++c) {
        if (m.linpty(c) != 2 && m.linpty(c) != 3) continue;
        for (int s = 0; s < m.nseg(c); ++s) {
            const int k = m.ifseg(c) + s;
            // A slot number outside 1..nsegused is skipped, so an ifseg pointing past the used
            // slots is not read there.
            if (k < 1 || k > nsegused) continue;
            if (m.ibuoy(k) == ib) {
                m.chamod(c) = 1;
                break;
            }
        }
    }
}

// Checks its arguments, then fills the buoy texts and leaves the dialogue to select_numbers.
// maxbuoy is clamped to 0..MAX_BUOYS before the check, so maxsel must lie in 1..clamped maxbuoy
// and nbuoy in 0..clamped maxbuoy. oldonly of 0 passes true, the same mapping REAMIC makes from
// ICCHCK. Unlike REAMIC, the status from select_numbers is passed back unchanged.
void REAMIB(int maxbuoy, int nbuoy, int maxsel, int oldonly, int& nsel, std::span<int> list,
            std::string& prompt, int unit, int& status) {
    (void)prompt;  // the questions carry their own texts
    // Cleared first, so the error return below leaves an empty selection.
    nsel = 0;
    maxbuoy = std::clamp(maxbuoy, 0, MAX_BUOYS);
    if (maxsel < 1 || maxsel > maxbuoy || nbuoy < 0 || nbuoy > maxbuoy) {
        status = -1;
        edit::put(unit, "");
        edit::put(unit, "");
        edit::put(unit, "            *** ERROR IN ROUTINE REAMIB ***");
        edit::pause();
        return;
    }
    edit::SelectTexts t;
    t.routine = "REAMIB";
    t.exist_tail = " buoys";
    t.single_tail = " buoys";
    t.single_prompt = "Buoy number";
    t.up_to_head = "You may select upto ";
    t.new_or_old_tail = " new or old buoys";
    t.first_old = "First you select among the OLD buoys,";
    t.afterwards = "afterwards specify how many NEW buoys you want,";
    t.numbered_head = "and they will automatic be given no. ";
    t.numbered_tail = " and so on.";
    t.help[0] = "IB = integer  : Buoy no. IB will be selected";
    t.help[1] = "IB = A        : All (possibles) buoys selected";
    t.help[2] = "IB = E        : End of input (of old buoys)";
    t.multi_prompt = "Buoy number";
    t.no_old = "No OLD buoys exist";
    t.not_possible_new = "It is not possible to select any NEW buoy numbers";
    t.how_many_new = "How many NEW buoy numbers ?";
    t.refused_head = "**ERROR INPUT BUOY NUMBER = ";
    t.none_selected = "No buoys are selected";
    t.selected = "The following buoys are selected:";
    edit::select_numbers(t, maxbuoy, nbuoy, maxsel, oldonly == 0, nsel, list, unit, status);
}

namespace {

// Works directly on the shared mooring_system and mooring_sizes. list and nsel hold the result of
// the last REAMIB call and are reused by copy, force_table and coefficients.
struct BuoyEditor {
    MOORING_SYSTEM& m = mooring_system();
    MOORING_SIZES& sz = mooring_sizes();
    int unit = 6;
    std::array<int, MAX_BUOYS> list{};
    int nsel = 0;
    std::string prompt;

    // Returns a reference, so remove and copy change the stored buoy count through it.
    int& nbuoy() { return sz(MS_NBUOY); }
    int maxbuoy() { return std::clamp(sz(MS_MAXBUOY), 0, MAX_BUOYS); }
    // Flags, through IBCHCK, every characteristic that uses buoy ib, limited to the current
    // characteristic and slot counts.
    void mark(int ib) { IBCHCK(m, ib, sz(MS_NCHAR), sz(MS_SEGUSED)); }
    void heading(const std::string& text) { edit::show(2, 0, {text}); }

    // Deletes only trailing buoys, by lowering the count; their records stay in place. Each
    // dropped number is marked so that characteristics still referencing it are flagged. Example:
    // nbuoy 5 and ndel 2 give nbuoy 3, and buoys 4 and 5 are marked. An aborted question returns
    // its negative status, so run restores the model.
    int remove() {
        heading("MODIFY BUOY DATA - DELETE BUOY DATA");
        edit::show(2, 0,
                   {"There exist " + I3(nbuoy()) + " buoys",
                    "Note: Only the last buoys can be deleted, ie. specifying",
                    "NDEL buoys, the NDEL last buoys will be deleted"});
        int st = 0, ndel = 0;
        edit::ask_int("How many buoy numbers are to be deleted ?", ndel, 0, nbuoy(), true, st);
        if (st < 0 || ndel == 0) return st;
        int sure = 0;
        edit::ask_yesno("Are you sure ?", 0, sure, st);
        if (st < 0 || sure != 1) return st;
        const int old = nbuoy();
        nbuoy() = old - ndel;
        for (int ib = nbuoy() + 1; ib <= old; ++ib) mark(ib);
        edit::show(0, 0, {"There exist NOW " + I3(nbuoy()) + " buoys"});
        edit::pause();
        return 0;
    }

    // Targets are chosen first, where new numbers are allowed (oldonly 0), and the single source
    // second, among old buoys. When no buoy exists, record 1 gets default data and serves as the
    // source. Every return is 0, so run never restores after a copy.
    int copy() {
        heading("MODIFY BUOY DATA - COPY DATA TO (NEW OR OLD) BUOYS");
        heading("SELECT ONE OR MORE buoys to copy TO");
        int st = 0, ntarget = 0;
        std::array<int, MAX_BUOYS> targets{};
        REAMIB(maxbuoy(), nbuoy(), maxbuoy(), 0, ntarget, targets, prompt, unit, st);
        // Nothing has been changed yet, so a cancelled selection just ends the item.
        if (st < 0 || ntarget == 0) return 0;
        int source = 1;
        if (nbuoy() > 0) {
            heading("SELECT ONE buoy to copy FROM");
            int n = 0;
            REAMIB(maxbuoy(), nbuoy(), 1, 1, n, list, prompt, unit, st);
            if (st < 0 || n == 0) return 0;
            source = list[0];
        } else {
            edit::show(2, 0,
                       {"*** WARNING ***, No BUOY DATA specified. The following",
                        "default data is set (which may be modified after words)"});
            // The default goes into record 1 with all real words zeroed and one point at z 0. Its
            // force of 10000 is shown as 10 kN, since forces are stored as kN times 1000.
            const int b = 1;
            for (int f = 1; f <= BUOY_REAL_FIELDS; ++f) m.buoy_real(b, f) = 0.0f;
            m.nfz(b) = 1;
            m.ibdty(b) = 1;
            m.zbuoy(b, 1) = 0.0f;
            m.fbuoy(b, 1) = 10000.0f;
            edit::show(2, 0,
                       {"Buoy No.                                = " + I3(1),
                        "Number of points in the force-vertical",
                        "position table                          = 1",
                        "Vertical position in the force-vertical",
                        "position table (dummy)                  = 0.0    (m)",
                        "Vertical force                          = 10.0   (kN)",
                        "Horizontal drag force coefficient       = 0.0    (kN/(m/s)2)",
                        "Vertical drag force coefficient  = 0.0    (kN/(m/s)2)",
                        "Buoy mass = 0.0 (tonnes)",
                        "Horizontal added mass coefficient  = 0.0    (non-dim.)",
                        "Vertical added mass coefficient  = 0.0    (non-dim.)"});
            edit::pause();
        }
        for (int i = 0; i < ntarget; ++i) {
            const int ib = targets[static_cast<std::size_t>(i)];
            if (ib < 1 || ib > maxbuoy()) continue;
            // Each target above the current count raises the count by one. Example: nbuoy 3 with
            // targets 4 then 5 gives 4, then 5.
            if (ib > nbuoy()) ++nbuoy();
            // The whole packed record is copied, integer words and then real words, so the table
            // and the coefficients arrive together.
            for (int f = 1; f <= BUOY_INT_FIELDS; ++f) m.buoy_int(ib, f) = m.buoy_int(source, f);
            for (int f = 1; f <= BUOY_REAL_FIELDS; ++f) m.buoy_real(ib, f) = m.buoy_real(source, f);
            mark(ib);
        }
        return 0;
    }

    // Old buoys only, up to max(nbuoy,1) of them. For each buoy the point count is asked, the
    // record is re-packed if that count changed, and then every point's position and force is
    // asked.
    int force_table() {
        heading("MODIFY BUOY DATA - VERTICAL FORCE VERSUS POSITION");
        int st = 0;
        REAMIB(maxbuoy(), nbuoy(), std::max(nbuoy(), 1), 1, nsel, list, prompt, unit, st);
        if (st < 0) return 0;
        for (int i = 0; i < nsel; ++i) {
            const int ib = list[static_cast<std::size_t>(i)];
            heading("Input to buoy number " + I3(ib));
            const int old = m.nfz(ib);
            int nfz = old;
            edit::ask_int("Number of points in the force-vertical position table", nfz, 1,
                          MAX_BUOY_POINTS, true, st);
            if (st < 0) return st;
            // Re-packing needs a valid old count. With an old count out of range, only the new
            // count is stored.
            if (old >= 1 && old <= MAX_BUOY_POINTS && nfz != old) {
                // The record is re-packed for the new count: point l keeps the
                // old point l, new points start from the old last point, and
                // the five coefficients move as one block behind the table.
                std::array<float, MAX_BUOY_POINTS> z{}, f{};
                std::array<float, 5> coef{};
                // Everything is read into locals before any write, because the new layout overlaps
                // the old one. Example: old 3 and nfz 5 read z from words 1-3, f from 4-6 and the
                // coefficients from 7-11. They write z to 1-5, f to 6-10 and the coefficients to
                // 11-15, with points 4 and 5 copying point 3.
                for (int l = 1; l <= old; ++l) {
                    z[static_cast<std::size_t>(l - 1)] = m.buoy_real(ib, l);
                    f[static_cast<std::size_t>(l - 1)] = m.buoy_real(ib, old + l);
                }
                for (int w = 0; w < 5; ++w) coef[static_cast<std::size_t>(w)] = m.buoy_real(ib, 2 * old + 1 + w);
                for (int l = 1; l <= nfz; ++l) {
                    // min(l, old) gives new points the last old point. When the table shrinks, the
                    // old points past nfz are dropped.
                    const auto from = static_cast<std::size_t>(std::min(l, old) - 1);
                    m.buoy_real(ib, l) = z[from];
                    m.buoy_real(ib, nfz + l) = f[from];
                }
                for (int w = 0; w < 5; ++w) m.buoy_real(ib, 2 * nfz + 1 + w) = coef[static_cast<std::size_t>(w)];
            }
            m.nfz(ib) = nfz;
            for (int l = 1; l <= nfz; ++l) {
                // A one-point table has no positions to order, so its position is set to 0 without
                // a question.
                if (nfz == 1) {
                    m.zbuoy(ib, 1) = 0.0f;
                } else {
                    float z = m.buoy_real(ib, l);
                    // Positions must increase: a guard whatever the range check says.
                    const float lo = l == 1 ? -1.0E6f : m.zbuoy(ib, l - 1) + 1.0E-4f;
                    edit::ask_real("Vertical position for point no " + I3(l) + "(m)", z, lo, 1.0E6f,
                                   true, st);
                    if (st < 0) return st;
                    m.zbuoy(ib, l) = z;
                }
                // Forces are stored as kN times 1000 and asked in kN. A stored 10000 appears as
                // 10, and the answer is multiplied back by 1000.
                float f = m.buoy_real(ib, nfz + l) / 1000.0f;
                edit::ask_real("Vertical force for point no " + I3(l) + " (kN)", f, -1.0E6f, 1.0E6f,
                               false, st);
                if (st < 0) return st;
                m.fbuoy(ib, l) = f * 1000.0f;
            }
            mark(ib);
        }
        return 0;
    }

    // Asks the five coefficients of each selected buoy. Drag coefficients and mass are shown
    // divided by 1000 and stored multiplied by 1000, while the added-mass coefficients are not
    // scaled. Mass has a lower bound of 0.
    int coefficients() {
        heading("MODIFY BUOY DATA - DRAG FORCE COEFFICIENTS");
        int st = 0;
        REAMIB(maxbuoy(), nbuoy(), std::max(nbuoy(), 1), 1, nsel, list, prompt, unit, st);
        if (st < 0) return 0;
        for (int i = 0; i < nsel; ++i) {
            const int ib = list[static_cast<std::size_t>(i)];
            if (m.nfz(ib) < 1 || m.nfz(ib) > MAX_BUOY_POINTS) continue;  // no valid record
            // After an abort the lambda skips every remaining question and leaves the stored value
            // as it was. The single check after the five calls then ends the item.
            auto ask = [&](const std::string& q, float& stored, float lo, float scale) {
                if (st < 0) return;
                float v = stored / scale;
                edit::ask_real(q, v, lo, 1.0E6f, false, st);
                if (st >= 0) stored = v * scale;
            };
            ask("Horizontal drag force coeff. for buoy no. " + I3(ib) + " (kN/(m/s)2)", m.cdh(ib),
                -1.0E6f, 1000.0f);
            ask("Vertical drag force coeff. for buoy no. " + I3(ib) + " (kN/(m/s)2)", m.cdv(ib),
                -1.0E6f, 1000.0f);
            ask("Mass of buoy No. " + I3(ib) + " (tonnes)", m.bmass(ib), 0.0f, 1000.0f);
            ask("Horizontal added-mass coefficient of buoy No." + I3(ib) + " (non-dim)", m.cmh(ib),
                -1.0E6f, 1.0f);
            ask("Vertical added mass coefficient of buoy No. " + I3(ib) + " (non-dim)", m.cmv(ib),
                -1.0E6f, 1.0f);
            if (st < 0) return st;
            // Marked only after all five answers have been stored.
            mark(ib);
        }
        return 0;
    }

    // Repeats the menu until it returns or a question is aborted. With no buoys it offers copy,
    // which creates the defaults, and it goes back to the top once a buoy exists. A count out of
    // range ends the editor before any item can run.
    void run() {
        for (;;) {
            heading("SYSTEM.MODIFY.BUOY DATA                              TALVEX");
            if (nbuoy() == 0) {
                int yes = 1, st = 0;
                edit::ask_yesno("No buoys exist - create ?", 1, yes, st);
                if (st < 0 || yes != 1) return;
                copy();
                if (nbuoy() == 0) return;
                continue;
            }
            if (nbuoy() < 0 || nbuoy() > maxbuoy()) {
                edit::show(2, 0,
                           {"*** ERROR IN ROUTINE MODBUO ***",
                            "Number of buoys = " + I3(nbuoy()) + " Out of range"});
                edit::pause();
                return;
            }
            int item = 0, st = 0;
            edit::ask_menu("MODIFY BUOY DATA",
                           {"DELETE DATA FOR BUOYS", "COPY DATA TO (NEW OR OLD) BUOYS",
                            "VERTICAL FORCE VERSUS POSITION", "DRAG FORCE COEFFICIENTS"},
                           MENU_WITH_RETURN, item, st);
            if (st < 0 || item <= 0 || item > 4) return;
            // An item ended by an aborted question leaves the model as it was.
            const auto saved = std::make_unique<MOORING_SYSTEM>(m);
            // The size table is snapshot too, because remove and copy change the buoy count.
            const MOORING_SIZES saved_sizes = sz;
            int result = 0;
            switch (item) {
                case 1: result = remove(); break;
                case 2: result = copy(); break;
                case 3: result = force_table(); break;
                case 4: result = coefficients(); break;
                default: break;
            }
            // Only remove, force_table and coefficients can give a negative result, so copy never
            // triggers this restore.
            if (result < 0) {
                m = *saved;
                sz = saved_sizes;
            }
        }
    }
};

}  // namespace

// Sets the output unit, which is otherwise 6, and runs one editing session on the shared model.
void MODBUO(int UNIT) {
    BuoyEditor e;
    e.unit = UNIT;
    e.run();
}

}  // namespace talvex
