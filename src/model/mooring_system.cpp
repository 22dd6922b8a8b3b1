/*
 * Holds the run's single mooring sizes, mooring system tables and line views as function-local
 * statics and puts them back to their start-up state. The sizes start from MOORING_SIZES_DEFAULTS
 * and the system tables start zero. LINK_LINE_VIEWS points each view at a column of the system
 * tables, so writes through a view and through a MOORING_SYSTEM accessor reach the same storage.
 * line_views links the views on its first call. reset_model_store resets the sizes, the tables and
 * the views, then the thruster, ATA and curve-set state.
 */
#include "model/mooring_system.hpp"

#include <string>

#include "model/thruster_system.hpp"

namespace talvex {

// Throws std::out_of_range with the kind, the index and the limit; for example what "view", index
// 0 and limit 100 give "model store: view 0 outside 1..100".
void model_index_fault(const char* what, int index, int limit) {
    throw std::out_of_range(std::string("model store: ") + what + " " + std::to_string(index) +
                            " outside 1.." + std::to_string(limit));
}

namespace {

MOORING_SIZES& sizes_instance() {
    // The lambda runs once, on the first call, copying the defaults into the 1-based words, so
    // word i takes default i - 1.
    static MOORING_SIZES sizes = [] {
        MOORING_SIZES s;
        for (int i = 1; i <= MOORING_SIZES_WORDS; ++i) s(i) = MOORING_SIZES_DEFAULTS[i - 1];
        return s;
    }();
    return sizes;
}

MOORING_SYSTEM& system_instance() {
    // About 1 MB of tables: kept in static storage, zero at start-up.
    static MOORING_SYSTEM system;
    return system;
}

LINE_VIEWS& views_instance() {
    static LINE_VIEWS views;
    return views;
}

// Set only by LINK_LINE_VIEWS; line_views tests it so the views are linked once unless a reset
// links them again.
bool views_linked = false;

}  // namespace

MOORING_SIZES& mooring_sizes() { return sizes_instance(); }

void reset_mooring_sizes() {
    MOORING_SIZES& s = sizes_instance();
    for (int i = 1; i <= MOORING_SIZES_WORDS; ++i) s(i) = MOORING_SIZES_DEFAULTS[i - 1];
}

void MOORING_SYSTEM::clear_system_tables() {
    line_list.fill(0);
    line_int.clear();
    char_int.clear();
    seg_int.clear();
    buoy_int.clear();
    line_real.clear();
    char_real.clear();
    // char_table is a plain array of seven grids, so each column grid is cleared on its own.
    for (CharGrid& g : char_table) g.clear();
    seg_real.clear();
    buoy_real.clear();
}

MOORING_SYSTEM& mooring_system() { return system_instance(); }

void reset_mooring_system() {
    MOORING_SYSTEM& m = system_instance();
    m.clear_system_tables();
    m.level_height.clear();
    m.char_aux.clear();
}

// Each count returns a reference into MOORING_SIZES, so writing nlin() through the views changes
// word MS_NLIN itself; reset_mooring_sizes sets all three counts to 0.
std::int32_t& LINE_VIEWS::nlin() const { return mooring_sizes()(MS_NLIN); }
std::int32_t& LINE_VIEWS::nchar() const { return mooring_sizes()(MS_NCHAR); }
std::int32_t& LINE_VIEWS::nbuoy() const { return mooring_sizes()(MS_NBUOY); }

void LINK_LINE_VIEWS() {
    MOORING_SYSTEM& m = system_instance();
    LINE_VIEWS& v = views_instance();
    // The base pointers stay valid for the whole run because the system tables are a static that
    // is never moved.
    v.lichar.base = m.line_int.column(LI_LICHAR).data();
    v.inilin.base = m.line_int.column(LI_INILIN).data();
    v.iwirun.base = m.line_int.column(LI_IWIRUN).data();
    v.intact.base = m.line_int.column(LI_INTACT).data();
    v.npocha.base = m.char_int.column(CI_NPOCHA).data();
    v.nelsum.base = m.char_int.column(CI_NELSUM).data();
    v.nvl.base = m.char_int.column(CI_NVL).data();
    // The order must follow LR_ALFA..LR_BRKLIN, because field f goes to reals[f - 1]; for example
    // f = 4 (LR_XHOR) sets v.xhor.
    View1<float, MAX_LINES>* reals[LINE_REAL_FIELDS] = {
        &v.alfa, &v.tens, &v.line_work3, &v.xhor, &v.line_work5, &v.line_work6,
        &v.tpx1, &v.tpx2, &v.x1ganc, &v.x2ganc, &v.xwinch, &v.brklin};
    for (int f = 1; f <= LINE_REAL_FIELDS; ++f) reals[f - 1]->base = m.line_real.column(f).data();
    v.tpx3.base = m.char_real.column(CR_TPX3).data();
    v.x3ganc.base = m.char_real.column(CR_X3GANC).data();
    // CT_* are 1-based column numbers, so 1 is subtracted to index the C array.
    v.xllc = &m.char_table[CT_XLLC - 1];
    v.tenslc = &m.char_table[CT_TENSLC - 1];
    v.txlc = &m.char_table[CT_TXLC - 1];
    v.tylc = &m.char_table[CT_TYLC - 1];
    v.tzlc = &m.char_table[CT_TZLC - 1];
    v.susplc = &m.char_table[CT_SUSPLC - 1];
    v.tenalc = &m.char_table[CT_TENALC - 1];
    v.char_levels = &m.level_height;
    views_linked = true;
}

LINE_VIEWS& line_views() {
    // The storage is fixed for the run, so the views are associated on first
    // use already; LINK_LINE_VIEWS keeps its place in the callers' sequence.
    if (!views_linked) LINK_LINE_VIEWS();
    return views_instance();
}

void reset_line_views() {
    // Links again even when already linked; LINK_LINE_VIEWS leaves vessel_x3_init alone, so it is
    // cleared here.
    LINK_LINE_VIEWS();
    views_instance().vessel_x3_init = 0.0f;
}

// The sizes come back first, then the system tables, then the views that point into them.
void reset_model_store() {
    reset_mooring_sizes();
    reset_mooring_system();
    reset_line_views();
    reset_thruster_arrays();
    reset_ata_system();
    reset_curve_sets();
}

}  // namespace talvex
