// The screen driver's input: tool set-up and device-window escapes
// (control 73), the input wait (control 70) and the reply (control 72).
#include <algorithm>

#include "graphics/drivers/win_driver.hpp"
#include "graphics/drivers/win_layer.hpp"

namespace kvgl {

namespace screen {
namespace {

constexpr int CHARACTER_BLANKS = 538976256;  // three blanks above the low byte

void refresh_if_fresh(int n) {
    SCREEN_WINDOW* w = screen_window(n);
    if (w && w->kind != 0 && w->fresh) screen_read_size(n, true);
}

void follow_current() {
    SCREEN_STATE& s = screen_state();
    if (s.follow) s.input_list[0] = s.current;
}

void flush_in_picture() {
    SCREEN_STATE& s = screen_state();
    // Only inside a picture is a buffered polyline of 2 or more points drawn, so it shows before
    // the escape returns or the wait begins.
    if (s.picture > 0 && s.drawing.xs.size() >= 2) WIN_FLUSH_POLYLINE(s.drawing, screen_layer());
}

// A position of window n in its normalised units.
void normalised(int n, int x, int y, std::array<float, 2>& p) {
    const SCREEN_WINDOW* w = screen_window(n);
    const float scale = w ? std::max(w->scale, 1.0f) : 1.0f;
    const int max_y = w ? w->max_y : 0;
    // Pixels become normalised units with y turned upwards: max_y 600, scale 600, pixel (300, 150)
    // gives (0.5, 0.75); without a window the scale is 1 and max_y 0.
    p = {static_cast<float>(x) / scale, static_cast<float>(max_y - y) / scale};
}

bool listed(int n) {
    const SCREEN_STATE& s = screen_state();
    // Only the first input_count entries are searched.
    return std::find(s.input_list.begin(), s.input_list.begin() + s.input_count, n) !=
           s.input_list.begin() + s.input_count;
}

// The window that answered a wait: a list position for input, the window
// number itself for window events.
int answering_window(int answer, const std::array<int, 4>& result) {
    const SCREEN_STATE& s = screen_state();
    // For result codes 11 and above the answer is the window number itself; otherwise it is a
    // 1-based list position, so answer 2 with list {1, 8} gives 8, and a position outside the list
    // gives 0.
    if (result[1] >= 11) return answer;
    return answer >= 1 && answer <= s.input_count ? s.input_list[static_cast<std::size_t>(answer - 1)] : 0;
}

void locator_setup(const DEVICE_INTERFACE& d, int n, int m) {
    SCREEN_STATE& s = screen_state();
    // n is the count of integers and m of reals; absent ones read as 0 and 0.0.
    const int w = n >= 1 ? d.word(1) : 0;
    const bool on = n >= 2 && d.word(2) == 1;
    const float r1 = m >= 1 ? d.real(ANSWER_REAL_FIRST) : 0.0f;
    const float r2 = m >= 2 ? d.real(ANSWER_REAL_FIRST + 1) : 0.0f;
    // A single integer of -2 makes the next read sample the input instead of using the last wait.
    if (n == 1 && w == -2) {
        s.sample = true;
    } else if (n >= 1 && w == 5) {
        if (m >= 1) {
            s.start_given = true;
            // A start position given with one real uses that real for both coordinates; the echo
            // is -2 when switched on, else -1.
            s.start = {r1, m == 1 ? r1 : r2};
        }
        s.locator_echo = on ? -2 : -1;
    } else if (n >= 1 && w == 31) {
        if (on) {
            s.fixed_given = true;
            s.fixed = {r1, r2};
            // The fixed position may name the answering window in a third integer, capped at 30.
            if (n > 2) s.input_window = std::min(d.word(3), SCREEN_WINDOWS);
        } else {
            s.fixed_given = false;
        }
    } else if (n >= 1 && w == 32) {
        s.locator_settings[1] = on ? 1 : 0;
    } else {
        // Any other request sets the position from the reals; 4 switches the echo off, and 8, 9 or
        // 10 switch it as on asks.
        if (m >= 1) {
            s.locator_position[0] = r1;
            if (m > 1) s.locator_position[1] = r2;
        }
        if (n >= 1 && w == 4) s.locator_echo = -1;
        if (n >= 1 && (w == 8 || w == 9 || w == 10)) s.locator_echo = on ? -2 : -1;
    }
}

void pick_setup(const DEVICE_INTERFACE& d, int n, int m) {
    SCREEN_STATE& s = screen_state();
    const int w = n >= 1 ? d.word(1) : 0;
    const bool on = n > 1 && d.word(2) == 1;
    if (n == 1 && w == -2) {
        s.sample = true;
        return;
    }
    // The reals set the pick position unless the request is 6 or 31.
    if (m >= 1 && !(n >= 1 && (w == 6 || w == 31))) {
        s.pick_position[0] = d.real(ANSWER_REAL_FIRST);
        if (m > 1) s.pick_position[1] = d.real(ANSWER_REAL_FIRST + 1);
    }
    if (n < 1) return;
    if (w == 7 || w == 8) {
        s.pick_mode = w;
        s.pick_settings[0] = 0;
    } else if (w == 17 || w == 18) {
        // Requests 17 and 18 choose modes 7 and 8 with settings[0] = 1; any request not listed
        // resets the mode to 0.
        s.pick_mode = w - 10;
        s.pick_settings[0] = 1;
    } else if (w == 11) {
        s.pick_settings[4] = on ? 1 : 0;
    } else if (w == 31) {
        s.pick_settings[2] = on ? 1 : 0;
    } else if (w == 32) {
        s.pick_settings[1] = on ? 1 : 0;
    } else {
        s.pick_mode = 0;
    }
}

void input_windows(int w, int on) {
    SCREEN_STATE& s = screen_state();
    // -1 returns to following the current window, which becomes the only entry.
    if (w == -1) {
        s.follow = true;
        s.input_count = 1;
        s.input_list[0] = s.current;
        return;
    }
    if (w == 0) {
        s.follow = false;
        s.input_count = 0;
        // With on non-zero every window in use is listed in number order; the list holds 30, as
        // many as there are windows.
        if (on != 0)
            for (int k = 1; k <= SCREEN_WINDOWS; ++k)
                if (screen_window(k)->kind != 0) s.input_list[static_cast<std::size_t>(s.input_count++)] = k;
        return;
    }
    if (!screen_window(w)) {
        s.pending_status = SCREEN_BAD_WINDOW;
        return;
    }
    if (screen_window(w)->kind == 0) {
        s.pending_status = SCREEN_NO_WINDOW;
        return;
    }
    // Leaving follow mode freezes the current window as entry 1.
    if (s.follow) {
        s.follow = false;
        s.input_list[0] = s.current;
    }
    auto begin = s.input_list.begin();
    auto end = begin + s.input_count;
    if (on == 1) {
        // A window already listed is not added twice; a removal drops every occurrence.
        if (std::find(begin, end, w) == end && s.input_count < SCREEN_WINDOWS)
            s.input_list[static_cast<std::size_t>(s.input_count++)] = w;
    } else {
        s.input_count = static_cast<int>(std::remove(begin, end, w) - begin);
    }
}

}  // namespace
}  // namespace screen

// The group and number of a word become one decimal code: 515 is 2 x 256 + 3 and gives 203.
int screen_function(int word) { return (word / 256) * 100 + word % 256; }

void SCREEN_ESCAPE() {
    SCREEN_STATE& s = screen_state();
    DEVICE_INTERFACE& d = device_interface();
    const int f = screen_function(d.param(1));
    // As many integers and reals as the block holds.
    const int n = std::clamp(d.param(2), 0, ANSWER_REAL_FIRST - 1);
    const int m = std::clamp(d.param(4), 0, INSTRUCTION_WORDS - ANSWER_REAL_FIRST + 1);
    s.pending_status = 0;
    if (f == 3) {
        screen::locator_setup(d, n, m);
    } else if (f == 201 || f == 211) {
        screen::pick_setup(d, n, m);
    } else if (f == 4) {
        win_beep();
    } else if (f == 801) {
        s.inquiry_window = n >= 1 ? d.word(1) : 0;
    } else if (f == 802) {
        screen::input_windows(n >= 1 ? d.word(1) : 0, n >= 2 ? d.word(2) : 0);
    } else if (f == 901) {
        // The cursor is set only when exactly two integers are given.
        if (n == 2) {
            if (!screen_window(d.word(1)))
                s.pending_status = SCREEN_BAD_WINDOW;
            else if (screen_window(d.word(1))->kind == 0)
                s.pending_status = SCREEN_NO_WINDOW;
            else
                win_set_cursor(d.word(1), d.word(2));
        }
    } else if (f == 902) {
        if (n > 0) {
            if (!screen_window(d.word(1)))
                s.pending_status = SCREEN_BAD_WINDOW;
            else
                screen_window(d.word(1))->fresh = !(n > 1 && d.word(2) == 1);
        }
    } else if (f >= 401 && f <= 405) {
        if (n == 1 && d.word(1) == -2) s.sample = true;
    } else {
        // Other functions go to the layer with up to two integers, and its status becomes the
        // pending status.
        const int data[2] = {n >= 1 ? d.word(1) : 0, n >= 2 ? d.word(2) : 0};
        int a = n, b = 0, c = m, status = 0;
        win_escape(f, data, a, b, c, status);
        s.pending_status = status;
    }
    screen::flush_in_picture();
}

void SCREEN_INPUT_REQUEST() {
    SCREEN_STATE& s = screen_state();
    DEVICE_INTERFACE& d = device_interface();
    // A layout after a resize has cleared the plot windows: their pictures
    // come back before the user is asked.
    SCREEN_REDRAW_KEPT();
    screen::flush_in_picture();
    screen::follow_current();
    for (int k = 0; k < s.input_count; ++k) {
        const int n = s.input_list[static_cast<std::size_t>(k)];
        // Fresh listed windows are read first, so the answer is normalised with their present
        // sizes.
        if (screen_window(n) && screen_window(n)->kind != 0 && screen_window(n)->fresh) screen_read_size(n, true);
    }
    // With no window listed nothing is awaited and param(3) answers 0.
    const int f = s.input_count == 0 ? 0 : screen_function(d.word(1));
    int x = 0, y = 0, x0 = 0, y0 = 0, answer = 0;
    if (f == 3) {
        d.param(3) = 1;
        s.locator_settings[0] = s.start_given ? 1 : 0;
        win_wait_input(s.locator_echo, s.locator_settings.data(), s.start.data(), s.input_list.data(),
                       s.input_count, x, y, x0, y0, s.locator_result.data(), answer);
        // pen_state 2 makes the next drawing start a new polyline; reply_pending makes the next
        // read answer with the valid flag.
        s.drawing.pen_state = 2;
        s.reply_pending = true;
        if (s.locator_result[1] == WIN_RESULT_RESIZED) SCREEN_RESIZE_REPORTED();
        s.input_window = screen::answering_window(answer, s.locator_result);
        screen::normalised(s.input_window, x, y, s.locator_position);
    } else if (f == 201 || f == 211) {
        // The pick starts from the last pick position.
        s.pick_start = s.pick_position;
        d.param(3) = 1;
        win_wait_input(s.pick_mode, s.pick_settings.data(), s.pick_start.data(), s.input_list.data(),
                       s.input_count, x, y, x0, y0, s.pick_result.data(), answer);
        s.input_window = screen::answering_window(answer, s.pick_result);
        screen::normalised(s.input_window, x, y, s.pick_position);
        // A mode with a second point takes it from (x0, y0) when result[1] is 1, else repeats the
        // first point.
        if (s.pick_mode > 0) {
            if (s.pick_result[1] == 1)
                screen::normalised(s.input_window, x0, y0, s.pick_second);
            else
                s.pick_second = s.pick_position;
        }
        s.drawing.pen_state = 2;
        if (s.pick_result[1] == WIN_RESULT_RESIZED) SCREEN_RESIZE_REPORTED();
    } else {
        d.param(3) = 0;
    }
}

void SCREEN_READ_INPUT() {
    SCREEN_STATE& s = screen_state();
    DEVICE_INTERFACE& d = device_interface();
    const int f = screen_function(d.param(1));
    // The wanted integers and the window after them stay in the block.
    const int n = std::clamp(d.param(2), 0, ANSWER_REAL_FIRST - 2);
    screen::follow_current();
    s.pending_status = 0;
    int valid = 0;
    if (s.sample) {
        // Sampling serves only locator and pick; any other function gets the no-tool status and
        // nothing else.
        if (f != 3 && f != 201 && f != 211) {
            s.pending_status = SCREEN_NO_TOOL;
            s.sample = false;
            return;
        }
        if (f == 3 && s.fixed_given) {
            // A fixed position without a window answers (0, 0) and stays invalid.
            if (s.input_window < 1) {
                s.locator_position = {0, 0};
            } else {
                screen::refresh_if_fresh(s.input_window);
                s.locator_position = s.fixed;
                valid = -1;
            }
        } else {
            int x = 0, y = 0, w = 0, state = 0;
            win_poll_input(x, y, w, 0, state);
            std::array<float, 2> p{0, 0};
            // A polled position counts only when it lies in a listed window.
            if (w >= 1 && screen::listed(w)) {
                s.input_window = w;
                screen::refresh_if_fresh(w);
                screen::normalised(w, x, y, p);
                valid = -1;
            } else {
                s.input_window = 0;
            }
            (f == 3 ? s.locator_position : s.pick_position) = p;
        }
    }
    if (f == 3) {
        // -1 marks a position from a window and 0 none.
        if (!s.sample) valid = s.input_window >= 1 ? -1 : 0;
        if (s.sample || s.reply_pending) {
            for (int k = 1; k <= n; ++k) d.word(k) = valid;
        } else {
            // The result words are followed by the two position reals as words, and words past the
            // sixth are 0.
            const std::array<int, 6> words = {s.locator_result[0], s.locator_result[1], s.locator_result[2],
                                              s.locator_result[3], real_word(s.locator_position[0]),
                                              real_word(s.locator_position[1])};
            for (int k = 1; k <= n; ++k) d.word(k) = k <= 6 ? words[static_cast<std::size_t>(k - 1)] : 0;
        }
        d.word(n + 1) = s.input_window;
        // Cleared so that a read without a new wait answers with the result words.
        s.reply_pending = false;
        d.set_real(ANSWER_REAL_FIRST, s.locator_position[0]);
        d.set_real(ANSWER_REAL_FIRST + 1, s.locator_position[1]);
        if (s.input_window >= 1) {
            const SCREEN_WINDOW* w = screen_window(s.input_window);
            const float scale = w ? std::max(w->scale, 1.0f) : 1.0f;
            // 3 divided by the screen millimetres per normalised unit; e.g. screen_mm 400, scale
            // 600, screen_max_x 1919 give about 125 per unit and reals near 0.024, used unless a
            // start position was given.
            const float mm = 3.0f / (static_cast<float>(s.screen_mm) * scale /
                                     static_cast<float>(std::max(s.screen_max_x, 1)));
            d.set_real(ANSWER_REAL_FIRST + 2, s.start_given ? s.start[0] : mm);
            d.set_real(ANSWER_REAL_FIRST + 3, s.start_given ? s.start[1] : mm);
        }
    } else if (f == 201 || f == 211) {
        if (n > 0) {
            // Function 201 adds CHARACTER_BLANKS to the first result word; words 2 ... 4 carry
            // result entries 1 ... 3.
            d.word(1) = s.pick_result[0] + (f == 201 ? screen::CHARACTER_BLANKS : 0);
            for (int k = 2; k <= std::min(n, 4); ++k) d.word(k) = s.pick_result[static_cast<std::size_t>(k - 1)];
        }
        d.word(n + 1) = s.input_window;
        d.set_real(ANSWER_REAL_FIRST, s.pick_position[0]);
        d.set_real(ANSWER_REAL_FIRST + 1, s.pick_position[1]);
        d.set_real(ANSWER_REAL_FIRST + 2, s.pick_second[0]);
        d.set_real(ANSWER_REAL_FIRST + 3, s.pick_second[1]);
    } else if (f == 812) {
        // Window data is for the window chosen by function 801.
        const int c = s.inquiry_window;
        SCREEN_WINDOW* w = screen_window(c);
        if (!w) {
            s.pending_status = SCREEN_BAD_WINDOW;
        } else if (w->kind == 0) {
            s.pending_status = SCREEN_NO_WINDOW;
        } else {
            if (w->fresh) screen_read_size(c, true);
            int pw = s.screen_max_x, ph = s.screen_max_y, nx, ny;
            if (w->parent > 0) win_get_client_size(1, w->parent, 0, pw, ph, nx, ny);
            if (w->parent < 0) win_get_client_size(3, -w->parent, 0, pw, ph, nx, ny);
            d.word(1) = 0;
            d.word(2) = w->max_x;
            // The window's top is given as the parent's maximum y less the window height, with the
            // parent's maximum y in word 4.
            d.word(3) = ph - w->max_y;
            d.word(4) = ph;
            const float scale = std::max(w->scale, 1.0f);
            d.set_real(ANSWER_REAL_FIRST, static_cast<float>(w->max_x) / scale);
            d.set_real(ANSWER_REAL_FIRST + 1, static_cast<float>(w->max_y) / scale);
            d.set_real(ANSWER_REAL_FIRST + 2, 10000.0f);
            d.set_real(ANSWER_REAL_FIRST + 3, static_cast<float>(s.screen_mm) * scale /
                                                  static_cast<float>(std::max(s.screen_max_x, 1)) / 1000.0f);
        }
    } else {
        s.pending_status = SCREEN_NO_TOOL;
    }
    // Every read but the early no-tool return ends sampling here; that return ends it itself.
    s.sample = false;
}

}  // namespace kvgl
