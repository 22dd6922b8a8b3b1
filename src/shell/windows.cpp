#include "shell/windows.hpp"

#include <cctype>
#include <cstdio>
#include <vector>

#include "shell/options.hpp"

namespace talvex {

int setup_windows(void* /*instance*/, std::string_view program_name, std::string_view command_line,
                  int /*batch_flag*/) {
    // No main window exists on Linux, so no window or instance handle is
    // stored among the options.
    const std::string name(program_name);
    parse_arguments(name, 2, {name, std::string(command_line)});
    return 0;
}

std::string message_box_line(int kind, std::string_view text, int length) {
    if (length < 0) length = 0;
    std::string_view t = text.substr(0, std::min(text.size(), static_cast<std::size_t>(length)));
    auto blank = [](char c) { return c == '\0' || std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!t.empty() && blank(t.front())) t.remove_prefix(1);
    while (!t.empty() && blank(t.back())) t.remove_suffix(1);
    const char* caption = "";
    switch (kind) {
        case BOX_INFORMATION: caption = "Information: "; break;
        case BOX_WARNING: caption = "Warning: "; break;
        case BOX_ERROR: caption = "Error: "; break;  // the beep is left out
        case BOX_HELP: caption = "Help: "; break;
        default: break;
    }
    return std::string(caption) + std::string(t);
}

void message_box(int kind, std::string_view text, int length) {
    const std::string line = message_box_line(kind, text, length) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace talvex
