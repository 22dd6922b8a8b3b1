/*
 * Keeps one process-wide ParamState, built on first use, that holds the name/value table, the held
 * program name and the cached batch decision. PARAM_STORE and PROGRAM_NAME_HOLD each have a
 * string& overload that can read into a fixed-length field and a string_view overload that only
 * stores; for a storing operation the string& overload hands over to the string_view one.
 * RUN_MODE_BATCH reads the BATCH parameter only at its first call, so a BATCH PUT made after that
 * call changes nothing. reset_params replaces the whole state at once.
 */
#include "utility/params.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include "shell/options.hpp"
#include "shell/windows.hpp"
#include "utility/file_names.hpp"
#include "utility/fixed_text.hpp"

namespace talvex {
namespace {

// The program name starts as 20 blanks, so a GET before any store returns a blank field; batch
// stays empty until RUN_MODE_BATCH decides.
struct ParamState {
    ParamTable table;
    std::string program_name = std::string(PROGRAM_NAME_LENGTH, ' ');
    std::optional<bool> batch;
};

ParamState& param_state() {
    static ParamState s;
    return s;
}

// Linear scan comparing each stored name with its padding trimmed; name must already be trimmed by
// the caller. Returns the first matching index, or -1.
int find_param(std::string_view name) {
    const auto& t = param_state().table;
    for (int i = 0; i < t.count; ++i) {
        if (trimmed(t.names[i]) == name) return i;
    }
    return -1;
}

// The name is cut to 90 characters before trimming, so two names that differ only after character
// 90 share one entry.
void param_put(std::string_view name_in, std::string_view value) {
    std::string_view name = trimmed(name_in.substr(0, std::min<std::size_t>(name_in.size(), PARAM_TEXT_LENGTH)));
    auto& t = param_state().table;
    int i = find_param(name);
    if (i < 0) {
        if (t.count >= PARAM_MAX_ENTRIES) return;  // full: a new name is ignored
        i = t.count++;
        t.names[i] = padded(name, PARAM_TEXT_LENGTH);
    }
    t.values[i] = padded(value, PARAM_TEXT_LENGTH);
}

}  // namespace

const ParamTable& param_table() { return param_state().table; }

void PARAM_STORE(std::string_view operation, std::string_view name, std::string& value) {
    std::string_view op = trimmed(operation);
    if (op == "PUT") {
        param_put(name, value);
    } else if (op == "GET") {
        // Blanking first means an unknown name leaves the field blank instead of keeping the
        // caller's earlier text.
        fill_field(value, "");
        std::string_view key = trimmed(name.substr(0, std::min<std::size_t>(name.size(), PARAM_TEXT_LENGTH)));
        int i = find_param(key);
        if (i >= 0) fill_field(value, param_state().table.values[i]);
    }
}

void PARAM_STORE(std::string_view operation, std::string_view name, std::string_view value) {
    if (trimmed(operation) == "PUT") param_put(name, value);
}

void PROGRAM_NAME_HOLD(std::string_view operation, std::string& name) {
    if (!operation.empty() && (operation[0] == 'P' || operation[0] == 'p')) {
        PROGRAM_NAME_HOLD(operation, std::string_view(name));
    } else {
        fill_field(name, param_state().program_name);
    }
}

void PROGRAM_NAME_HOLD(std::string_view operation, std::string_view name) {
    // A blank name keeps the name held before; for example, a "PUT" with "   " changes nothing.
    if (operation.empty() || (operation[0] != 'P' && operation[0] != 'p')) return;
    std::string_view n = name;
    bool blank = true;
    for (char c : n) {
        if (c != ' ') blank = false;
    }
    if (!blank) param_state().program_name = padded(n, PROGRAM_NAME_LENGTH);
}

void CONFIG_LOOKUP(std::string_view /*operation*/, std::string_view /*key*/, std::vector<std::string>& values,
                   int max, int& count) {
    count = 0;
    for (int i = 0; i < max && i < static_cast<int>(values.size()); ++i) fill_field(values[i], ",");
}

bool LETTER_CASE() { return false; }

void MEMORY_SIZE_SETTING(std::string_view /*name*/, int& size) { size = 0; }

bool RUN_MODE_BATCH() {
    auto& s = param_state();
    if (!s.batch) {
        auto option = [](std::string_view name) {
            std::string text(10, ' ');
            int status = 0;
            get_arg_text(name, text, status);
            // A status of 0 or -4 keeps the text that was read; any other status counts as an
            // absent option.
            if (status != 0 && status != -4) text.assign(10, ' ');
            UPCASE(text);
            return std::string(trimmed(text));
        };
        std::string param(10, ' ');
        PARAM_STORE("GET", "BATCH", param);
        // The result is cached, so later calls skip the options and the table.
        bool batch = option("RUN-MODE") == "BATCH" || option("BATCH") == "ON" || line_mode() ||
                     trimmed(param) == "ON";
        s.batch = batch;
    }
    return *s.batch;
}

int THREADS_WANTED() {
    // from_chars must consume the whole text: "8" gives 8, while "8x", "0" or "-2" fall back to
    // the core count. hardware_concurrency may return 0, so max keeps the result at least 1.
    if (const char* e = std::getenv("TALVEX_THREADS"); e != nullptr) {
        int n = 0;
        const char* end = e + std::strlen(e);
        const auto [p, ec] = std::from_chars(e, end, n);
        if (ec == std::errc() && p == end && n > 0) return n;
    }
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Assigning a fresh ParamState restores an empty table, a 20-blank program name and an undecided
// batch mode.
void reset_params() { param_state() = ParamState{}; }

}  // namespace talvex
