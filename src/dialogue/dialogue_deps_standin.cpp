/*
 * Keeps command-line option values in one process-wide map keyed by the trimmed, upper-cased name,
 * turns file name parts and a status word into open options for the fio layer, and writes
 * message-box text as one line on standard error. Names, statuses and forms are compared after
 * trimming blanks and NULs and upper-casing, so case and surrounding blanks never matter.
 */
#include "dialogue/dialogue_deps_standin.hpp"

#include <cctype>
#include <cstdio>
#include <map>

#include "platform/fio/fio.hpp"

namespace talvex::dlg_deps {
namespace {

std::map<std::string, std::string>& options() {
    static std::map<std::string, std::string> store;
    return store;
}

std::string upper(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

std::string trimmed(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\0')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\0')) --e;
    return std::string(s.substr(b, e - b));
}

}  // namespace

// The value is padded with blanks or cut to length: after set_option(" speed", "12.5"),
// option_text("SPEED", 3) gives "12." and an option never set gives length blanks.
std::string option_text(std::string_view name, std::size_t length) {
    std::string value;
    auto it = options().find(upper(trimmed(name)));
    if (it != options().end()) value = it->second;
    value.resize(length, ' ');
    return value;
}

void set_option(std::string_view name, std::string_view value) {
    options()[upper(trimmed(name))] = std::string(value);
}

void reset_options() { options().clear(); }

int open_seq_file(int unit, std::string_view prefix, std::string_view name,
                  std::string_view extension, std::string_view status, std::string_view form) {
    std::string file = trimmed(prefix) + trimmed(name) + trimmed(extension);
    fio::OpenOptions o;
    // Any form that starts with UNFORMATTED, in any case, opens unformatted; every other form, a
    // blank one included, opens formatted.
    o.form = upper(trimmed(form)).rfind("UNFORMATTED", 0) == 0 ? fio::Form::Unformatted
                                                              : fio::Form::Formatted;
    const std::string st = upper(trimmed(status));
    if (st == "READ") {
        o.status = fio::OpenStatus::Old;
        o.read_only = true;
    } else if (st == "OLD") {
        o.status = fio::OpenStatus::Old;
    } else if (st == "NEW") {
        o.status = fio::OpenStatus::New;
    } else if (st == "APPEND") {
        o.status = fio::OpenStatus::Unknown;
        o.append = true;
    } else {
        o.status = fio::OpenStatus::Unknown;
    }
    return fio::open(unit, file, o);
}

void message_box(int kind, std::string_view text) {
    const char* caption = "";
    switch (kind) {
        case 100: caption = "Information: "; break;
        case 101: caption = "Warning: "; break;
        case 102: caption = "Error: "; break;
        case 110: caption = "Help: "; break;
        default: break;
    }
    std::fprintf(stderr, "%s%s\n", caption, trimmed(text).c_str());
    std::fflush(stderr);
}

}  // namespace talvex::dlg_deps
