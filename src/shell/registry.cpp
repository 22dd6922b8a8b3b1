/*
 * Keeps a process-wide list of named routines in order of first registration. registry_add fills
 * the list, and find_entry searches it both for adding and for lookup. register_routine and
 * find_routine wrap these two with blank-trimmed names and an integer status. The pointers that
 * lookups return point into the vector, so registering a new name may invalidate them.
 */
#include "shell/registry.hpp"

#include <cctype>
#include <vector>

#include "shell/text_ops.hpp"

namespace talvex {
namespace {

// Case-free matching looks only at the first 95 characters, so names equal up to that point match
// even if they differ later.
constexpr std::size_t CASE_FREE_COMPARE_LIMIT = 95;

std::vector<RegistryEntry>& entries() {
    static std::vector<RegistryEntry> list;
    return list;
}

bool equal_case_free(std::string_view a, std::string_view b) {
    return cstr_equal_nocase(a.substr(0, std::min(a.size(), CASE_FREE_COMPARE_LIMIT)),
                             b.substr(0, std::min(b.size(), CASE_FREE_COMPARE_LIMIT)));
}

RegistryEntry* find_entry(std::string_view name) {
    for (auto& e : entries()) {
        // The earliest matching entry wins. Case-free matching depends on the stored entry's flag,
        // not on the caller's.
        if (e.name == name || (e.case_flag == 1 && equal_case_free(e.name, name))) return &e;
    }
    return nullptr;
}

}  // namespace

int registry_add(Routine routine, std::string_view name, int case_flag) {
    if (name.empty()) return 1;
    // Because matching ignores case for flag-1 entries, adding "foo" while "FOO" holds flag 1
    // replaces that entry's routine and flag, and its name stays "FOO".
    if (RegistryEntry* e = find_entry(name)) {
        e->routine = std::move(routine);
        e->case_flag = case_flag;
        return 0;
    }
    entries().push_back({std::string(name), case_flag, std::move(routine)});
    return 0;
}

const RegistryEntry* registry_find(std::string_view name) { return find_entry(name); }

const Routine* registry_lookup(std::string_view name) {
    const RegistryEntry* e = find_entry(name);
    return e ? &e->routine : nullptr;
}

void register_routine(Routine routine, std::string_view name, int& status) {
    status = registry_add(std::move(routine), trim_to_c_string(name), 1);
}

void find_routine(std::string_view name, Routine& routine, int& status) {
    const Routine* r = registry_lookup(trim_to_c_string(name));
    if (r == nullptr) {
        routine.reset();
        status = 1;
        return;
    }
    // The std::any is copied into the caller's object.
    routine = *r;
    status = 0;
}

void reset_registry() { entries().clear(); }

}  // namespace talvex
