#include "app/entry.hpp"

#include <cctype>
#include <string>

#include "platform/fio/fio.hpp"
#include "shell/registry.hpp"
#include "shell/windows.hpp"
#include "platform/winsys/desktop.hpp"
#include "utility/params.hpp"
#include "utility/run_stop.hpp"

namespace talvex {
namespace {

constexpr const char* PROGRAM = "TALVEX";

bool has_space(const std::string& s) {
    for (char c : s) {
        if (std::isspace(static_cast<unsigned char>(c))) return true;
    }
    return false;
}

// One argument as a word of the option text.  The parser ends unquoted
// values at white space and at "/", so an option value that holds either
// (a Linux path such as /ARGFILE=/home/me/run.arg) is quoted, with double
// quotes, or apostrophes when it holds a double quote.
std::string quoted_word(const std::string& arg) {
    if (arg.empty() || arg[0] != '/') return arg;
    std::size_t eq = arg.find('=');
    if (eq == std::string::npos) return arg;
    std::string value = arg.substr(eq + 1);
    if (!has_space(value) && value.find('/') == std::string::npos) return arg;
    if (!value.empty() && (value[0] == '"' || value[0] == '\'')) return arg;  // quoted by the user
    const char quote = value.find('"') == std::string::npos ? '"' : '\'';
    return arg.substr(0, eq + 1) + quote + value + quote;
}

}  // namespace

std::string build_option_text(int argc, char** argv) {
    std::string text = std::string("/NOHEADER /INTERFACE=PICK /NAME=") + PROGRAM;
    // One blank between the prefix and the user's arguments, so that a
    // first argument such as "-L" stands as a word of its own.
    for (int i = 1; i < argc; ++i) {
        text += ' ';
        text += quoted_word(argv[i]);
    }
    return text;
}

int program_entry(int argc, char** argv, const AppMainRoutine& app_main_override) {
    // Every unit is flushed and closed at the end of the run, however it
    // ends.  Hooks run in reverse order, so this first one runs last, after
    // the hooks of the layers above (record library write-back and the like).
    register_closing_hook("units", [] { fio::close_all(); });
    REGISTER_APP();
    const std::string options = build_option_text(argc, argv);
    int code = EXIT_FAILURE_END;
    if (setup_windows(nullptr, PROGRAM, options, 1) == 0) {
        // A user at the display answers the message boxes; a batch run goes
        // on without waiting for anyone.
        set_message_boxes_wait(winsys::desktop_on_display() && !RUN_MODE_BATCH());
        if (app_main_override) {
            code = app_main_override();
        } else {
            Routine routine;
            int status = 0;
            find_routine("AppMain", routine, status);
            const auto* app_main = status == 0 ? routine_as<int()>(routine) : nullptr;
            code = app_main != nullptr ? (*app_main)() : EXIT_ORDERLY;
        }
    }
    RUN_STOP(code);
}

}  // namespace talvex
