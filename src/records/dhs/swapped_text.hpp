// Text words of records read from an MD-file of the other byte order.  The
// word layer turns every word round as an integer; the character words of
// the text items must be turned back.  Which groups hold text is known to
// the results layer's data-group catalogue, which hands its list of text
// groups (catalogue code 41) down through the hook below.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brakor {

struct SWAPPED_TEXT_GROUPS {
    // The names (8 characters) of the catalogue's text groups; set by the
    // results layer.  Without it only "DATE" and "TEXT" are repaired.
    std::function<std::vector<std::string>()> TEXT_GROUPS;
    // Collected on first use, kept for the run.
    bool collected = false;
    std::vector<std::string> names;
};
SWAPPED_TEXT_GROUPS& swapped_text_groups();
void reset_swapped_text_groups();

// Repairs the text items of one record of data group NAME just read from
// file IFILE (words 1 ... NW of REC): "DATE" and "TEXT" from word 6, a text
// group of the catalogue from word 5, one item after the other.  Files in
// this machine's order and other groups are left alone; the scan never
// leaves REC or NW and ends at an item of no words.
void FIX_SWAPPED_TEXT(std::string_view NAME, int IFILE, std::span<std::int32_t> REC, int NW);

}  // namespace brakor
