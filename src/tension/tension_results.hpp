// The results of one MAXIMUM or MINIMUM LINE TENSIONS command: the tables
// of the lines computed, their printing on the output unit and the report
// file, and the items offered to the long-term result list.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/mooring_system.hpp"
#include "services/io_units.hpp"

namespace talvex {

// Result slots of DYNTEN (1-based): 25 per block.
inline constexpr int TENSION_SLOTS = 25;
// Slots kept per line at the fairlead and per segment, and at the anchor.
inline constexpr std::array<int, 12> TENSION_FAIR_SLOTS{1, 2, 3, 4, 5, 11, 12, 13, 14, 15, 21, 22};
inline constexpr std::array<int, 11> TENSION_ANCH_SLOTS{1, 2, 3, 4, 5, 11, 12, 13, 14, 15, 21};
// Slot of the segment number with the lowest safety factor (fairlead only).
inline constexpr int TENSION_SEGMENT_SLOT = 23;

// The tables and choices of one command.  Everything starts at zero at each
// command: no value of an earlier command is ever shown.
struct TensionResults {
    std::string mode = "MAX";    // "MAX" or "MIN"
    std::string method = "QS ";  // "QS ", "QEL" or "FEM"
    bool wf = false, lf = false, segments = false;
    bool all_lines = false;  // the selection was ALL LINES
    int itrfil = 0;
    std::vector<int> selection;  // line numbers in selection order (at most MAX_LINES)
    std::vector<char> failed;    // per selection position: DYNTEN failed

    // Per line number (1..MAX_LINES), per slot (1..TENSION_SLOTS), in N
    // (periods in s, safety factors as they are).
    std::array<std::array<float, TENSION_SLOTS>, MAX_LINES> fair_table{}, anch_table{};
    std::array<int, MAX_LINES> segment_number{};
    // With the segment flag: slot x segment (1..maxseg) x position (1..NSEL).
    int maxseg = 0;
    std::vector<float> seg_table;

    bool dynamic() const { return method == "QEL" || method == "FEM"; }
    int nsel() const { return static_cast<int>(selection.size()); }
    float& fair(int line, int slot) { return fair_table.at(idx(line)).at(idx(slot)); }
    float fair(int line, int slot) const { return fair_table.at(idx(line)).at(idx(slot)); }
    float& anch(int line, int slot) { return anch_table.at(idx(line)).at(idx(slot)); }
    float anch(int line, int slot) const { return anch_table.at(idx(line)).at(idx(slot)); }
    // Sizes the per-segment arrays (zeroed) for maxseg segments and the
    // selection; throws std::bad_alloc when the memory is not there.
    void allocate_segments(int segments_max);
    float& seg(int slot, int i, int c) { return seg_table.at(seg_index(slot, i, c)); }
    float seg(int slot, int i, int c) const { return seg_table.at(seg_index(slot, i, c)); }

    // The line's state as the tables show it.
    bool intact(int line) const;
    bool applicable(int line) const;  // METHOD_APPLICABLE with ITRFIL
    // Computed without failure: intact, applicable and not failed.
    bool computed(int c) const;
    // Segments of the line's characteristic that have rows (at most maxseg).
    int segment_rows(int line) const;

private:
    static std::size_t idx(int one_based) { return static_cast<std::size_t>(one_based - 1); }
    std::size_t seg_index(int slot, int i, int c) const {
        return idx(slot) + TENSION_SLOTS * (idx(i) + static_cast<std::size_t>(maxseg) * idx(c));
    }
};

// ---- the tables -------------------------------------------------------------

// The heading and the rows of the tension table (one pass, steps up to the
// anchor question).
std::vector<std::string> tension_table_lines(const TensionResults& r);
// The anchor-load table (MAX mode).
std::vector<std::string> anchor_table_lines(const TensionResults& r);
// The notes and the line of the extreme kind.
std::vector<std::string> tension_note_lines(const TensionResults& r);

// Prints the tables on out (entry 2 of IUNITS at the start), asks "Show
// load on anchor ?" (MAX, first pass, out not the report unit) and "Results
// to file ?"; after a yes the report unit becomes out and the pass is
// repeated there without questions.  status: negative when a question was
// aborted (the printing ends there).
void PRINT_TENSION_TABLES(const TensionResults& r, std::span<const int, UNIT_VECTOR_LENGTH> IUNITS, int& out,
                          int& status);

// ---- the long-term items --------------------------------------------------

// The 20-character quantity names (blank-padded) of the line or segment
// quantities and of the anchor quantities, with the slot each takes.
struct TensionQuantity {
    std::string name;
    int slot;
};
std::vector<TensionQuantity> tension_line_quantities(const TensionResults& r);
std::vector<TensionQuantity> tension_anchor_quantities(const TensionResults& r);
// The 64-character item name: "Line007 Max Ten Tot", with a segment
// (segment > 0) "Line007 Seg02 Safety fact".
std::string tension_item_name(int line, int segment, std::string_view quantity);

// The long-term step: the storage selection, the highest tensions (after
// ALL LINES), the line, segment and anchor items.  Reports refusals by the
// list on out and goes on.  status: negative when the line selection was
// aborted or refused.
void SAVE_TENSION_ITEMS(const TensionResults& r, std::span<const int, UNIT_VECTOR_LENGTH> IUNITS, int out,
                        int& status);

}  // namespace talvex
