/*
 * Turns back the character words of text items in records read from a file whose byte-order mode
 * is swapped. It takes the catalogue's text-group names once through the hook, pads them to eight
 * characters and keeps them until reset_swapped_text_groups. It then walks the record item by item
 * through SWAP_TEXT_WORDS.
 */
#include "records/dhs/swapped_text.hpp"

#include <algorithm>

#include "records/dhs/md_files.hpp"
#include "records/dhs/unit_open.hpp"

namespace brakor {

SWAPPED_TEXT_GROUPS& swapped_text_groups() {
    static SWAPPED_TEXT_GROUPS groups;
    return groups;
}

void reset_swapped_text_groups() {
    auto& g = swapped_text_groups();
    g.collected = false;
    g.names.clear();
}

namespace {

std::string name8(std::string_view name) {
    std::string s(name.substr(0, std::min<std::size_t>(name.size(), 8)));
    s.resize(8, ' ');
    return s;
}

}  // namespace

void FIX_SWAPPED_TEXT(std::string_view NAME, int IFILE, std::span<std::int32_t> REC, int NW) {
    // Mode 0 only reads the stored mode, so only a positive mode, such as 2 after autodetection,
    // goes on; -2 and other negatives leave REC untouched.
    if (DHS_SWAP_MODE(0, IFILE) <= 0) return;
    auto& g = swapped_text_groups();
    // collected is set even when no hook is installed, so a hook set later is seen only after
    // reset_swapped_text_groups.
    if (!g.collected) {
        if (g.TEXT_GROUPS) g.names = g.TEXT_GROUPS();
        for (auto& n : g.names) n = name8(n);
        g.collected = true;
    }
    const std::string name = name8(NAME);
    int k = 0;
    if (name == "DATE    " || name == "TEXT    ")
        k = 6;
    else if (std::find(g.names.begin(), g.names.end(), name) != g.names.end())
        k = 5;
    else
        return;
    const int last = std::min<int>(NW, static_cast<int>(REC.size()));
    // k is a 1-based word index; each call gets words k ... last and returns how many it used. For
    // example, k 5, last 12 and a return of 3 give k 8. A return below 1 stops the walk, so an
    // item of no words cannot loop forever.
    while (k <= last) {
        const int m = SWAP_TEXT_WORDS(IFILE, REC.subspan(static_cast<std::size_t>(k - 1),
                                                         static_cast<std::size_t>(last - k + 1)));
        if (m < 1) break;
        k += m;
    }
}

}  // namespace brakor
