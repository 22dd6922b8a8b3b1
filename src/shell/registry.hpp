// The named-routine registry: routines kept under names fixed at run time,
// so that one part of the program can obtain a routine of another by its
// name.  A routine is held as a std::function of its own signature inside a
// std::any; routine_as<Signature>() gets it back.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>

namespace talvex {

using Routine = std::any;

struct RegistryEntry {
    std::string name;
    int case_flag = 0;  // 1: the name also matches without regard to case
    Routine routine;
};

// Registers name (trailing blanks dropped; a name of blanks only becomes
// one blank) with case flag 1.  Status 0, or 1 for an empty name.
void register_routine(Routine routine, std::string_view name, int& status);
// Looks up name (trailing blanks dropped).  Status 0 found, 1 not found
// (routine then empty).
void find_routine(std::string_view name, Routine& routine, int& status);

// 1 for an empty name; a registered name gets the new routine and case
// flag (0); else a new entry at the end (0).
int registry_add(Routine routine, std::string_view name, int case_flag);
// The first entry whose name equals name exactly, or, for an entry of case
// flag 1, without regard to case (on at most 95 characters).
const RegistryEntry* registry_find(std::string_view name);
// The routine of registry_find's entry, or nullptr.
const Routine* registry_lookup(std::string_view name);

// The routine as a std::function of the given signature, or nullptr when it
// is empty or of another signature.
template <class Signature>
const std::function<Signature>* routine_as(const Routine& routine) {
    return std::any_cast<std::function<Signature>>(&routine);
}

// Forgets every entry (tests).
void reset_registry();

}  // namespace talvex
