// The long-term result store.  In a long-term simulation the same
// computations run for one sea state after another; after each command the
// user picks result values to keep (LTS_PICK_ITEMS), and at the end of each
// pass LTS_STORE writes the picked values as one block of the response file
// and, at the first store, names the items in the identification file.
#pragma once

#include <array>
#include <span>
#include <string>

namespace talvex {

inline constexpr int LTS_MAX_VALUES = 2000;
inline constexpr int LTS_ITEM_NAME_LENGTH = 64;
inline constexpr int LTS_RESPONSE_NAME_LENGTH = 80;
inline constexpr int LTS_ID_NAME_LENGTH = 83;
inline constexpr int LTS_DEFAULT_VALUES_PER_RECORD = 5;
inline constexpr int LTS_MAX_VALUES_PER_RECORD = 9999;

struct LtsSavedValues {
    int flag = 0;   // -1 long-term simulation on, 0 off
    int count = 0;  // saved values, 0 to LTS_MAX_VALUES
    std::array<float, LTS_MAX_VALUES> values{};
    std::array<std::string, LTS_MAX_VALUES> names{};  // item names, 64 characters
    std::string response_name;                        // at most 80 characters
    std::string id_name;                              // "ID_" + response name
    int values_per_record = LTS_DEFAULT_VALUES_PER_RECORD;
    bool first_store_done = false;
    bool id_written = false;
    std::string record_format;  // "(1X," n "G13.5)"
};

// The one list of the run.
LtsSavedValues& lts_saved_values();
// Back to the start of the run (tests).
void reset_lts();
// The main program's setter of the long-term flag (-1 on, 0 off).
void LTS_SET_FLAG(int flag);

// The long-term flag: -1 on, 0 off.
int LTS_ACTIVE();

// Lets the user pick result values for saving, one at a time, from a menu
// of the item names; 0 (Return) ends.  Nothing happens (status 0) when the
// flag is off or there are no items; status -1 when the list is full at
// entry; a negative status of the menu is passed on.  The menu offers at
// most as many items as the list has room for, and the picking ends when
// the list becomes full.  Item i of names belongs to value i.
void LTS_PICK_ITEMS(std::span<const float> values, std::span<const std::string> names, int& status);

// The record format for n values per record: "(1X,5G13.5)" for 5.
std::string lts_record_format(int values_per_record);

// Writes the saved values of this pass as one block of the response file
// (opened at the first store and kept open on response_unit), writes the
// identification file on id_unit once, and empties the list.  Failures are
// reported on msg_unit; the list is kept when the response file cannot be
// opened.
void LTS_STORE(int msg_unit, int response_unit, int id_unit);

}  // namespace talvex
