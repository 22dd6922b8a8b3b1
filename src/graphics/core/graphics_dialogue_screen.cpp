// The read loop of the screen dialogue: the pick window, the answer field,
// and the events of the screen workstation read through INWAIT.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "graphics/core/graphics_dialogue.hpp"
#include "graphics/core/kvgl_input.hpp"
#include "graphics/core/kvgl_lines.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_text.hpp"
#include "graphics/core/kvgl_transforms.hpp"
#include "utility/text_words.hpp"

namespace kvgl {
namespace {

constexpr int READING = -9999;

// A locator y (the window's normalised device coordinates) in pixels.
float pixel_y(int window, float locator_y) {
    const GRAPHICS_INPUT_STATE& s = graphics_input_state();
    const float vmax = s.dlg_viewport[dlg_index(window)][3];
    return vmax > 0.0f ? locator_y * s.dlg_window[dlg_index(window)][3] / vmax : 0.0f;
}

// The pick window with its buttons and bar (step 2 of the read).
void draw_pick_window(std::span<const std::string> items) {
    GRAPHICS_INPUT_STATE& s = graphics_input_state();
    READ_LINE_STORE& r = read_line_store();
    const int b = s.colour_base;
    const int n_items = static_cast<int>(items.size());
    const int pw = s.win_pick;
    SELECT_DIALOGUE_WINDOW(pw);
    CLRDWI(pw);
    CSIZES(s.dlg_char_width, s.dlg_char_height);
    const auto& wd = s.dlg_window[dlg_index(pw)];
    FILL_PANEL(wd, 0.0f, b + 2);
    DRAW_BEVEL(1, wd, 2.0f, b + 1, b + 1, b + 3, b + 3);
    const float w = s.dlg_char_width;
    r.row_height = s.dlg_char_height + 6.0f;
    std::array<float, 4> cell{0.5f * w, wd[1] - 0.5f * w, wd[3] - 5.0f - r.row_height, wd[3] - 5.0f};
    r.pick_rows = std::max(0, static_cast<int>((wd[3] - 5.0f - wd[2]) / r.row_height));
    int shown = n_items;
    if (n_items > r.pick_rows) {
        r.pick_offset = std::clamp(r.pick_offset, 0, n_items - r.pick_rows);
        shown = r.pick_rows;
    } else {
        r.pick_offset = 0;
    }
    if (n_items < 1) {
        DRAW_DIALOGUE_TEXT(cell[0], cell[2], "<keyboard>");
        return;
    }
    const int fit = w > 0.0f ? static_cast<int>((wd[1] - 6.0f - w) / w) : 0;
    for (int k = 1; k <= shown; ++k) {
        DRAW_BEVEL(1, cell, 1.0f, b + 3, b + 3, b + 1, b + 1);
        std::string text = talvex::rtrim(items[static_cast<std::size_t>(r.pick_offset + k - 1)]);
        if (text.size() > static_cast<std::size_t>(std::max(fit, 0))) text.resize(static_cast<std::size_t>(std::max(fit, 0)));
        DRAW_DIALOGUE_TEXT(cell[0] + 6.0f, cell[2] + 6.0f, text);
        cell[2] -= r.row_height;
        cell[3] -= r.row_height;
    }
    DRAW_SCROLL_BAR(1, s.win_pick_bar, r.pick_offset, r.pick_rows, n_items);
}

// The pick row under a locator y of the pick window, 0 for none.
int pick_row(int window, float locator_y) {
    const GRAPHICS_INPUT_STATE& s = graphics_input_state();
    const READ_LINE_STORE& r = read_line_store();
    if (r.row_height <= 0.0f) return 0;
    const float ymax = s.dlg_window[dlg_index(window)][3];
    const float y = pixel_y(window, locator_y);
    return static_cast<int>((ymax - 5.0f - y) / r.row_height) + 1;
}

// The whole text of the pick item under the mouse (0: none) in the strip
// above the answer field, where the pick window has room for its
// beginning only.
void show_whole_item(std::span<const std::string> items, int item) {
    const GRAPHICS_INPUT_STATE& s = graphics_input_state();
    if (s.win_strip <= 0) return;
    SELECT_DIALOGUE_WINDOW(s.win_strip);
    FILL_PANEL(s.dlg_window[dlg_index(s.win_strip)], 3.0f, s.colour_base + 2);
    if (item >= 1 && item <= static_cast<int>(items.size()))
        DRAW_DIALOGUE_TEXT(s.dlg_char_width, 10.0f, talvex::rtrim(items[static_cast<std::size_t>(item - 1)]));
}

// The question the answer field shows: the pending prompt, and where that
// only continues the line before it (a long question is written on a line
// of its own, the prompt then starts far to the right), that line too.
// Cut to leave room for an answer of 20 characters.
std::string question_shown(const std::string& prompt) {
    const GRAPHICS_INPUT_STATE& s = graphics_input_state();
    const HISTORY_STORE& hs = history_store();
    std::string shown = talvex::rtrim(prompt);
    const std::size_t first = shown.find_first_not_of(' ');
    if (first == std::string::npos) return shown;
    if (first >= 2 && s.line_pending == -1 && hs.stored > 0 && hs.newest >= 1) {
        std::string question = talvex::rtrim(hs.lines[static_cast<std::size_t>(hs.newest - 1)]);
        question.erase(0, std::min(question.find_first_not_of(' '), question.size()));
        if (!question.empty()) shown = " " + question + " " + shown.substr(first);
    }
    const float w = s.dlg_char_width;
    const auto& iw = s.dlg_window[dlg_index(s.win_input)];
    const int room = w > 0.0f ? static_cast<int>((iw[1] - iw[0]) / w) - 24 : 0;
    if (room > 10 && static_cast<int>(shown.size()) > room) {
        // The end with the present value stays; the question gives way.
        const std::size_t tail = shown.rfind('(');
        const std::string end = tail != std::string::npos && shown.size() - tail < static_cast<std::size_t>(room / 2)
                                    ? shown.substr(tail)
                                    : std::string();
        shown = shown.substr(0, static_cast<std::size_t>(room) - end.size() - 4) + "... " + end;
    }
    return shown;
}

// The pick list is shown: its window is there and the COMMANDS switch on.
bool pick_list_shown() {
    const GRAPHICS_INPUT_STATE& s = graphics_input_state();
    return s.pick_width > 0 && s.win_pick > 0;
}

// What the input window shows before the answer field.  A question without
// a prompt of its own (the pause after a screen plot) shows, where no pick
// list offers them, the answers it would offer (CONTINUE).
std::string prompt_shown(const std::string& prompt, std::span<const std::string> items) {
    std::string shown = question_shown(prompt);
    if (!shown.empty() || pick_list_shown() || items.empty()) return shown;
    for (const std::string& item : items) {
        const std::string text = talvex::rtrim(item);
        if (!text.empty()) shown += (shown.empty() ? " " : " / ") + text;
    }
    return shown;
}

// Scrolls the pick list by count items (on the pick window and its bar) or
// the history by count lines (elsewhere); false when nothing moved.
bool scroll_by_key(int window, int key, int n_items) {
    const GRAPHICS_INPUT_STATE& s = graphics_input_state();
    READ_LINE_STORE& r = read_line_store();
    const bool picks = pick_list_shown() && (window == s.win_pick || window == s.win_pick_bar);
    const int page = std::max(1, (picks ? r.pick_rows : s.visible_lines) - 1);
    // Page Up and Page Down by a page; the arrows (and the wheel) by 1 item
    // or 3 lines.
    int count = 0;
    if (key == 33) count = -page;
    if (key == 34) count = page;
    if (key == 38) count = picks ? -1 : -3;
    if (key == 40) count = picks ? 1 : 3;
    if (count == 0) return false;
    if (!picks) {
        ECHO_HISTORY(1, count, "");
        return false;
    }
    if (n_items <= r.pick_rows) return false;
    const int moved = std::clamp(r.pick_offset + count, 0, n_items - r.pick_rows);
    if (moved == r.pick_offset) return false;
    r.pick_offset = moved;
    return true;
}

}  // namespace

void ScreenDialogue::init(std::string_view, std::string_view, float, int, int, int) {}

// The history keeps the lines; the screen shows them from there.
void ScreenDialogue::echo(int, std::string_view) {}

int ScreenDialogue::read(std::string& line, std::span<const std::string> items) {
    GRAPHICS_INPUT_STATE& s = graphics_input_state();
    READ_LINE_STORE& r = read_line_store();
    const int b = s.colour_base;
    const int n_items = static_cast<int>(items.size());
    std::string answer;
    r.pick_offset = 0;
    int status = READING;
    bool redraw_all = true;
    std::array<float, 4> field{};
    const std::array<int, 2> tools{DLG_EVENT_TOOLS, -1};
    int hovered = 0;  // the pick item under the mouse

    while (status == READING) {
        const float w = s.dlg_char_width;
        if (redraw_all) {
            redraw_all = false;
            ECHO_HISTORY(-3, 0, "");
            if (pick_list_shown()) draw_pick_window(items);
            // The answer field follows the question in the input window.
            const std::string prompt = prompt_shown(r.prompt, items);
            const auto& iw = s.dlg_window[dlg_index(s.win_input)];
            field = {static_cast<float>(prompt.size()) * w, iw[1], iw[2], iw[3]};
            SELECT_DIALOGUE_WINDOW(s.win_input);
            if (!prompt.empty()) {
                DRAW_DIALOGUE_TEXT(w, 10.0f, prompt);
                field[0] += 1.5f * w;
            }
        }
        SELECT_DIALOGUE_WINDOW(s.win_input);
        FILL_PANEL(field, 0.0f, b + 2);
        DRAW_BEVEL(1, field, 2.0f, b + 1, b + 1, b + 3, b + 3);
        DRAW_DIALOGUE_TEXT(field[0] + w, 10.0f, answer);

        std::array<int, 4> ev{};
        std::array<float, 2> loc{};
        // A device that has no event for an endless wait is gone: taken as
        // the closing of the window rather than waiting in a loop.
        if (INWAIT(-1, tools, ev, 4, loc, 2) == 0) return 1;
        const int code = ev[0];
        const int cls = ev[1];
        if (cls == 4 || cls == 5) {
            int win = 0;
            READWI(win);
            if (cls == 4) {
                if (scroll_by_key(win, ev[3], n_items)) redraw_all = true;
            } else {
                const int row = pick_list_shown() && win == s.win_pick ? pick_row(win, loc[1]) : 0;
                const int item = row >= 1 && row <= std::min(n_items, r.pick_rows) ? r.pick_offset + row : 0;
                if (item != hovered) show_whole_item(items, hovered = item);
            }
            continue;
        }
        if (cls == 3) continue;
        if (cls == 11) {
            LAYOUT_DIALOGUE_WINDOWS();
            redraw_all = true;
            continue;
        }
        if (cls == 12) {
            int win = 0;
            READWI(win);
            if (win == s.win_pick || win == s.win_pick_bar) {
                redraw_all = true;
            } else if (win == s.win_history || win == s.win_history_bar) {
                ECHO_HISTORY(1, 0, "");
            }
            continue;
        }
        if (cls == 13) return 1;
        if (cls == 1 && ev[3] == 1) continue;

        if (code == 13) {
            status = 0;
        } else if (code == 8 || code == 127) {
            if (!answer.empty()) answer.pop_back();
        } else if (code >= 1 && code <= 3) {
            int win = 0;
            READWI(win);
            if (pick_list_shown() && win == s.win_pick) {
                const int row = pick_row(win, loc[1]);
                // Only a row that shows an item picks it.
                const int rows = std::min(n_items, r.pick_rows);
                if (row >= 1 && row <= rows && r.pick_offset + row <= n_items) {
                    answer = talvex::rtrim(items[static_cast<std::size_t>(r.pick_offset + row - 1)]).substr(0, DLG_ANSWER_LENGTH);
                    status = 0;
                }
            } else if (win > 0 && win == s.win_pick_bar) {
                if (code == 1 && n_items > r.pick_rows) {
                    const auto& sc = s.dlg_scroll[dlg_index(win)];
                    const float y = pixel_y(win, loc[1]);
                    int moved = r.pick_offset;
                    if (y < sc[0])
                        moved += 1;
                    else if (y > sc[1])
                        moved -= 1;
                    else if (y < sc[2])
                        moved += r.pick_rows - 1;
                    else if (y > sc[3])
                        moved -= r.pick_rows - 1;
                    else
                        continue;  // on the thumb
                    r.pick_offset = std::clamp(moved, 0, n_items - r.pick_rows);
                    redraw_all = true;
                }
            } else if (win > 0 && win == s.win_history_bar) {
                if (code == 1) {
                    const auto& sc = s.dlg_scroll[dlg_index(win)];
                    const float y = pixel_y(win, loc[1]);
                    const int vl = s.visible_lines;
                    if (y < sc[0])
                        ECHO_HISTORY(1, 1, "");
                    else if (y > sc[1])
                        ECHO_HISTORY(1, -1, "");
                    else if (y < sc[2])
                        ECHO_HISTORY(1, vl - 1, "");
                    else if (y > sc[3])
                        ECHO_HISTORY(1, 1 - vl, "");
                }
            }
        } else if (answer.size() < static_cast<std::size_t>(DLG_ANSWER_LENGTH)) {
            answer.push_back(static_cast<char>(code));
        }

        if (status == 0) {
            // The dialogue's own @-commands are obeyed here and the
            // question stays.
            int result = 0;
            GRAPHICS_DIALOGUE_COMMAND(answer, static_cast<int>(answer.size()), result);
            if (result != 0) {
                answer.clear();
                status = READING;
                if (result == 2) {
                    LAYOUT_DIALOGUE_WINDOWS();
                    redraw_all = true;
                }
            }
        }
    }
    SELECT_DIALOGUE_WINDOW(s.win_input);
    FILL_PANEL(s.dlg_window[dlg_index(s.win_input)], 0.0f, b + 2);
    if (hovered != 0) show_whole_item(items, 0);
    line = answer;
    return 0;
}

}  // namespace kvgl
