#include "shell/windows.hpp"

#include <cctype>
#include <cstdio>
#include <vector>

#include "platform/winsys/desktop.hpp"
#include "shell/options.hpp"

namespace talvex {

namespace {

struct WindowLayer {
    int main_window = 0;  // desktop window, 0 none
    bool boxes_wait = false;
    bool error_said = false;  // an error box was shown
};

WindowLayer& layer() {
    static WindowLayer w;
    return w;
}

// The option INTERFACE in capitals, blank when it is not given.
std::string interface_option() {
    std::string text(10, ' ');
    int status = 0;
    get_arg_text("INTERFACE", text, status);
    if (status != 0 && status != -4) return "";
    std::string value;
    for (char c : text)
        if (c != ' ' && c != '\0') value += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return value;
}

// Outside line mode the windows are shown on the X display when DISPLAY
// names one that answers; one that does not is said, and the run goes on
// with its windows off screen.
void decide_display() {
    if (line_mode()) return;
    std::string why;
    if (winsys::desktop_use_display(why) || why.empty()) return;
    const std::string text = why +
                             "; nothing is shown on it: the dialogue stays on the terminal and "
                             "screen plots are kept as PNG files";
    message_box(BOX_WARNING, text, static_cast<int>(text.size()));
}

// The main window's procedure: closing it destroys it (as the system's
// default does), and its destruction ends the waits for input.
int main_window_proc(const winsys::Message& m) {
    if (m.type == winsys::Msg::Close) {
        winsys::desktop_destroy_window(m.window);
    } else if (m.type == winsys::Msg::Destroy) {
        if (layer().main_window == m.window) layer().main_window = 0;
        winsys::desktop_post_quit(0);
    }
    return 0;
}

}  // namespace

InterfaceMode interface_mode() {
    const std::string value = interface_option();
    if (value == "LINE") return InterfaceMode::Line;
    if (value == "WINDOWS") return InterfaceMode::Windows;
    if (value == "COMMAND") return InterfaceMode::Command;
    return InterfaceMode::Pick;
}

bool line_mode() { return interface_mode() == InterfaceMode::Line; }

int Wobmain(void* /*instance*/, std::string_view program_name, int /*batch_flag*/) {
    if (!winsys::desktop_on_display()) return 0;
    char title[96];
    std::snprintf(title, sizeof title, MAIN_WINDOW_TITLE_FORMAT, std::string(program_name.substr(0, 64)).c_str());
    const winsys::WindowId w = winsys::desktop_create_window(0, 0, 0, 500, 100, false, title);
    if (w == 0) return 0;
    winsys::desktop_set_own_window_proc(w, main_window_proc);
    winsys::desktop_fill_rect(w, 0, 0, 500, 100, 0xFFFFFF);
    // Minimised and not activated: the user's focus stays where it is.
    winsys::desktop_show(w, true, true, false);
    layer().main_window = w;
    return w;
}

int main_window() { return layer().main_window; }

int setup_windows(void* instance, std::string_view program_name, std::string_view command_line,
                  int batch_flag) {
    const std::string name(program_name);
    // A refused argument file has been said; the run ends before any window.
    if (parse_arguments(name, 2, {name, std::string(command_line)}) == ARG_FILE_REFUSED) return 1;
    decide_display();
    if (const int w = Wobmain(instance, program_name, batch_flag); w != 0) {
        set_int_arg("HWND", w);
        set_int_arg("HINST", 0);
    }
    return 0;
}

void set_message_boxes_wait(bool wait) { layer().boxes_wait = wait; }
bool message_boxes_wait() { return layer().boxes_wait && winsys::desktop_on_display() && !winsys::desktop_display_lost(); }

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
        case BOX_ERROR: caption = "Error: "; break;
        case BOX_HELP: caption = "Help: "; break;
        default: break;
    }
    return std::string(caption) + std::string(t);
}

void message_box(int kind, std::string_view text, int length) {
    if (kind == BOX_ERROR) layer().error_said = true;
    const std::string line = message_box_line(kind, text, length);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    if (!message_boxes_wait()) return;
    const std::size_t caption = line.find(": ");
    const std::string shown = kind == BOX_INFORMATION || kind == BOX_WARNING || kind == BOX_ERROR || kind == BOX_HELP
                                  ? line.substr(caption + 2)
                                  : line;
    struct Look {
        const char* caption;
        int icon;
    };
    const Look look = kind == BOX_INFORMATION ? Look{"Information", 0}
                      : kind == BOX_WARNING   ? Look{"Warning", 1}
                      : kind == BOX_HELP      ? Look{"Help", 3}
                      : kind == BOX_ERROR     ? Look{"Error", 2}
                                              : Look{"", 2};
    if (kind == BOX_ERROR) winsys::desktop_beep(true);
    winsys::desktop_message_box(look.caption, look.icon, shown);
}

bool error_box_shown() { return layer().error_said; }

void reset_windows() {
    const int w = layer().main_window;
    layer() = WindowLayer{};
    if (w != 0) {
        // Gone without ending the waits of the next test.
        winsys::desktop_set_own_window_proc(w, {});
        winsys::desktop_destroy_window(w);
    }
}

}  // namespace talvex
