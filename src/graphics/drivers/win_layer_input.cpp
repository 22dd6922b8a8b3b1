// The screen layer's input side: the window procedure of the graphics
// windows, the input wait and the poll.
#include <algorithm>
#include <string>

#include "graphics/drivers/win_layer.hpp"
#include "shell/windows.hpp"

namespace kvgl {

namespace win {
namespace {

using winsys::Msg;

// User-message codes the procedure posts to itself. Their wparam carries 98 or 99, and the
// procedure copies that into the event kind that win_wait_input tests for a close or a destroy.
constexpr int CLOSE_NOTICE = 1024 + 98;
constexpr int DESTROY_NOTICE = 1024 + 99;

// Slot of a desktop window, 0 when it is not in the table.
int slot_of(int handle) {
    // A destroyed slot has its handle set to 0, so without this test a handle of 0 would match the
    // first such slot.
    if (handle == 0) return 0;
    const WIN_STATE& s = win_state();
    for (int n = 1; n <= WIN_MAX_WINDOWS; ++n)
        if (s.slots[n].handle == handle) return n;
    return 0;
}

// A negative background indexes the special colours from -1 upward: -1 gives special[0], -3 gives
// special[2]. Zero or above indexes the colour table.
std::uint32_t background_of(const WIN_SLOT& sl) {
    const WIN_STATE& s = win_state();
    const int c = sl.background;
    if (c < 0) return s.special[-c - 1];
    return s.colours[c];
}

void post_notice(int handle, int code, int kind, int n) {
    winsys::Message m;
    m.window = handle;
    m.type = Msg::User;
    m.code = code;
    m.wparam = kind;
    m.lparam = n;
    winsys::desktop_post_message(m);
}

void mouse_message(const winsys::Message& m, int n) {
    WIN_EVENT& e = win_state().event;
    // Positions arrive as signed 16-bit values.
    e.mouse_x = static_cast<std::int16_t>(m.x);
    e.mouse_y = static_cast<std::int16_t>(m.y);
    // A message from a window outside the table keeps the last slot, so the wait still answers for
    // that window. The handle is always updated, and the poll turns it into a slot.
    if (n != 0) e.mouse_slot = n;
    e.mouse_handle = m.window;
}

void resized(WIN_SLOT& sl, int n, int size_type, int w, int h) {
    // A state of 10 or more is a close still pending, and it is kept under the resize: a state of
    // 12 becomes 11, which window_event still reports as a close.
    const int pending = sl.state >= 10 ? 10 : 0;
    // Without a back buffer the raster only grows, to the larger size on each side. The drawing
    // already there is kept, and new area takes the background.
    if (!sl.back_buffer) {
        sl.state = pending + 1;
        // The screen image still covers the whole client area.
        int rw = 0, rh = 0;
        winsys::desktop_raster_size(sl.handle, rw, rh);
        if (w > rw || h > rh)
            winsys::desktop_resize_raster(sl.handle, std::max(w, rw), std::max(h, rh), background_of(sl));
        return;
    }
    (void)n;
    // Only size types 0 and 2 are handled here. A type-0 message that repeats the buffer size
    // raises no event.
    if (size_type != 0 && size_type != 2) return;
    if (size_type == 0 && w == sl.buffer_width && h == sl.buffer_height) return;
    sl.state = pending + 1;
    // The raster is kept only when both sides are smaller. Otherwise it is set to exactly w by h,
    // even if one side shrinks.
    if (w < sl.buffer_width && h < sl.buffer_height) return;
    winsys::desktop_resize_raster(sl.handle, w, h, background_of(sl));
    sl.buffer_width = w;
    sl.buffer_height = h;
}

// Ends a wait with a window event when window events are on and a slot has
// a state pending.  True when it did.
bool window_event(int result[4], int& window) {
    WIN_STATE& s = win_state();
    if (!s.window_events) return false;
    // Slots are tried from 1 upward, so the lowest slot with a pending state answers first.
    for (int n = 1; n <= WIN_MAX_WINDOWS; ++n) {
        WIN_SLOT& sl = s.slots[n];
        if (sl.state <= 0) continue;
        // A close is reported without clearing the state, so it stays pending. Below 10 the result
        // is 10 + state (a resize of 1 gives 11, a paint of 2 gives 12) and the state is cleared.
        if (sl.state >= 10) {
            result[1] = WIN_RESULT_CLOSE;
        } else {
            result[1] = 10 + sl.state;
            sl.state = 0;
        }
        result[0] = n;
        result[3] = 0;
        window = n;
        return true;
    }
    return false;
}

}  // namespace
}  // namespace win

// Turns one desktop message into the shared event record and the slot states, and returns 0 for
// every message. Kinds set: 3 button down, 4 up, 5 move, 7 character, 9 function key, 10
// navigation key, and 98 or 99 from the notices.
int win_window_proc(const winsys::Message& m) {
    WIN_STATE& s = win_state();
    const int n = win::slot_of(m.window);
    WIN_SLOT* sl = n ? &s.slots[n] : nullptr;
    WIN_EVENT& e = s.event;
    switch (m.type) {
        case winsys::Msg::Create: return 0;
        case winsys::Msg::Destroy:
            if (sl) {
                // The notice is queued, so the wait sees kind 99 when it dispatches it. Clearing
                // the handle frees the slot.
                win::post_notice(m.window, win::DESTROY_NOTICE, 99, n);
                sl->handle = 0;
            }
            return 0;
        case winsys::Msg::Size:
            if (sl) win::resized(*sl, n, m.wparam, m.x, m.y);
            return 0;
        case winsys::Msg::Paint:
            if (sl && !sl->back_buffer) {
                int w = 0, h = 0;
                winsys::desktop_client_size(sl->handle, w, h);
                winsys::desktop_fill_rect(sl->handle, 0, 0, w, h, win::background_of(*sl));
                // Only an idle state or a bare close takes the paint mark, so a pending resize
                // (state 1 or 11) is not overwritten.
                if (sl->state == 0) sl->state = 2;
                if (sl->state == 10) sl->state = 12;
            }
            return 0;
        case winsys::Msg::Close:
            // A second close while one is pending posts nothing more. A pending resize of 1
            // becomes 11.
            if (sl && sl->state < 10) {
                sl->state += 10;
                win::post_notice(m.window, win::CLOSE_NOTICE, 98, n);
            }
            return 0;
        case winsys::Msg::KeyDown:
            // Codes 112 to 127 become function keys 1 to 16, so 113 gives 2. Codes 33 to 47 keep
            // their code. Other keys leave the event as it was.
            if (m.wparam >= 112 && m.wparam <= 127) {
                e.kind = 9;
                e.value = m.wparam - 111;
            } else if (m.wparam >= 33 && m.wparam <= 47) {
                e.kind = 10;
                e.value = m.wparam;
            }
            return 0;
        case winsys::Msg::Char:
            if (m.wparam == 22) {
                // Ctrl+V pastes the clipboard's text as typed characters.
                for (unsigned char c : winsys::desktop_clipboard_text()) {
                    winsys::Message ch = m;
                    ch.wparam = c;
                    winsys::desktop_post_message(ch);
                }
            } else {
                e.kind = 7;
                e.value = m.wparam;
            }
            return 0;
        case winsys::Msg::MouseMove:
            win::mouse_message(m, n);
            e.kind = 5;
            // Bit 1 of wparam is the left button held, bit 2 the right.
            e.left = (m.wparam & 1) ? 1 : 0;
            e.right = (m.wparam & 2) ? 1 : 0;
            return 0;
        case winsys::Msg::LButtonDown:
        case winsys::Msg::LButtonUp:
        case winsys::Msg::RButtonDown:
        case winsys::Msg::RButtonUp: {
            win::mouse_message(m, n);
            const bool down = m.type == winsys::Msg::LButtonDown || m.type == winsys::Msg::RButtonDown;
            const bool left = m.type == winsys::Msg::LButtonDown || m.type == winsys::Msg::LButtonUp;
            (left ? e.left : e.right) = down ? 1 : 0;
            e.kind = down ? 3 : 4;
            e.value = left ? 1 : 2;
            return 0;
        }
        case winsys::Msg::HotKey: return 0;
        case winsys::Msg::User:
            if (m.code == win::CLOSE_NOTICE || m.code == win::DESTROY_NOTICE) {
                e.kind = m.wparam;
                e.value = m.lparam;
            }
            return 0;
    }
    return 0;
}

// Ends on the first event that the echo mode accepts from a listed window, or on a window event.
// For input events, window is the 1-based position of the slot in list; for window events it is
// the slot number itself.
void win_wait_input(int echo, const int request[5], const float anchor[2], const int* list, int list_length,
                    int& x, int& y, int& x0, int& y0, int result[4], int& window) {
    WIN_STATE& s = win_state();
    WIN_EVENT& e = s.event;
    const int count = std::max(0, list_length);
    // A positive echo gives cursor 1, echo 0 gives 3, a negative echo gives 14. It is set on
    // listed windows whose own cursor is -1, and reset to 0 on return.
    const int echo_cursor = echo > 0 ? 1 : (echo == 0 ? 3 : 14);
    for (int i = 0; i < count; ++i)
        if (list[i] >= 1 && list[i] <= WIN_MAX_WINDOWS && s.slots[list[i]].cursor == -1)
            winsys::desktop_set_class_cursor(s.slots[list[i]].handle, echo_cursor);
    // Cleared before the first dispatch, so an event left from an earlier call cannot end this
    // one.
    e.kind = 0;
    bool band = false;
    int band_slot = 0;
    int band_x = 0, band_y = 0, anchor_x = 0, anchor_y = 0;
    bool ended = false;

    auto listed = [&](int n) {
        for (int i = 0; i < count; ++i)
            if (list[i] == n) return i + 1;
        return 0;
    };
    auto finish = [&](int kind, int value, int extra) {
        result[0] = value;
        result[1] = kind;
        result[3] = extra;
        ended = true;
    };
    // The band is shown on the screen only, by inversion; erasing it gives
    // back what was under it.  The mouse stays with its window meanwhile.
    auto band_window = [&] { return s.slots[band_slot].handle; };
    auto show_band = [&] { winsys::desktop_set_band(band_window(), echo, anchor_x, anchor_y, band_x, band_y); };
    auto end_band = [&] {
        if (!band) return;
        band = false;
        winsys::desktop_set_band(band_window(), 0, 0, 0, 0, 0);
        winsys::desktop_set_capture(0);
        // Gone from the screen now, not at the next wait.
        winsys::desktop_flush();
    };

    winsys::Message m;
    while (!ended) {
        while (!ended && winsys::desktop_take_message(m)) {
            winsys::desktop_dispatch(m);
            const int kind = e.kind;
            // With window events off, close and destroy notices are dropped, and window_event also
            // stays silent.
            if (kind == 98 || kind == 99) {
                if (s.window_events) {
                    result[0] = e.value;
                    result[1] = WIN_RESULT_CLOSE;
                    result[3] = 0;
                    window = e.value;
                    ended = true;
                    break;
                }
                continue;
            }
            int answer = 0;
            // While a band is shown, every event counts for the band's window, which was listed
            // when the band began.
            if (band) {
                answer = listed(band_slot);
            } else {
                answer = listed(e.mouse_slot);
                if (answer == 0) continue;
            }
            switch (kind) {
                case 4:
                    // Echo 0 or below ends on a release at the mouse. Echo 7 or 8 ends on a
                    // release only while a band is shown, giving the anchor in x0, y0 and the
                    // band's end in x, y.
                    if (echo <= 0) {
                        x = e.mouse_x;
                        y = e.mouse_y;
                        window = answer;
                        finish(WIN_RESULT_BUTTON, e.value, 0);
                    } else if ((echo == 7 || echo == 8) && band) {
                        end_band();
                        x0 = anchor_x;
                        y0 = anchor_y;
                        x = band_x;
                        y = band_y;
                        window = answer;
                        finish(WIN_RESULT_BUTTON, e.value, 0);
                    }
                    break;
                case 3:
                    // request[4] == 1 lets a press end an echo-0 wait, with extra 1 to tell it
                    // from a release.
                    if (echo == 0 && request[4] == 1) {
                        x = e.mouse_x;
                        y = e.mouse_y;
                        window = answer;
                        finish(WIN_RESULT_BUTTON, e.value, 1);
                    } else if ((echo == 7 || echo == 8) && !band) {
                        band = true;
                        band_slot = e.mouse_slot;
                        band_x = e.mouse_x;
                        band_y = e.mouse_y;
                        // A non-zero request[0] places the anchor from anchor[], scaled by the
                        // smaller of max_x and max_y and with y measured from max_y. With max 800
                        // by 600, anchor (0.5, 0.25) gives (300, 450).
                        if (request[0] == 0) {
                            anchor_x = e.mouse_x;
                            anchor_y = e.mouse_y;
                        } else {
                            const WIN_SLOT& sl = s.slots[band_slot];
                            const int size = std::min(sl.max_x, sl.max_y);
                            anchor_x = static_cast<int>(static_cast<float>(size) * anchor[0]);
                            anchor_y = sl.max_y - static_cast<int>(static_cast<float>(size) * anchor[1]);
                        }
                        winsys::desktop_set_capture(band_window());
                        show_band();
                    }
                    break;
                case 5:
                    if (!band && request[2] == 1) {
                        x = e.mouse_x;
                        y = e.mouse_y;
                        window = answer;
                        finish(WIN_RESULT_MOVED, 0, 0);
                    } else if (band) {
                        // The band's end follows the mouse inside the client area.
                        int w = 0, h = 0;
                        winsys::desktop_client_size(s.slots[band_slot].handle, w, h);
                        band_x = std::clamp(e.mouse_x, 0, w);
                        band_y = std::clamp(e.mouse_y, 0, h);
                        show_band();
                    }
                    break;
                case 7:
                case 9:
                case 10:
                    // Keys are ignored while a band is dragged.
                    if (band) break;
                    window = answer;
                    if (kind == 7) finish(WIN_RESULT_CHARACTER, e.value, 0);
                    if (kind == 9) finish(WIN_RESULT_FUNCTION_KEY, e.value, 0);
                    // The value is the button state: left held gives 1, both give 3. The key code
                    // goes in extra.
                    if (kind == 10) finish(WIN_RESULT_NAVIGATION_KEY, e.left + 2 * e.right, e.value);
                    break;
                default: break;
            }
        }
        // The queue is empty or an input event ended the wait: a pending
        // window event takes precedence.
        if (!(ended && (e.kind == 98 || e.kind == 99))) {
            if (win::window_event(result, window)) ended = true;
        }
        // On a display the user's next action is awaited.
        if (!ended && winsys::desktop_wait_input(-1)) continue;
        if (!ended && winsys::desktop_display_lost() && !s.display_said) {
            // Shown once for the whole state, not at every wait.
            s.display_said = true;
            const std::string text = "The connection to the display was lost";
            talvex::message_box(talvex::BOX_ERROR, text, static_cast<int>(text.size()));
        }
        if (!ended) {
            // No further input can come: the desktop asks to close window 1.
            result[0] = 1;
            result[1] = WIN_RESULT_CLOSE;
            result[3] = 0;
            window = 1;
            ended = true;
        }
    }
    // A window event that ended the wait while the band was shown takes
    // the band away too.
    end_band();
    for (int i = 0; i < count; ++i)
        if (list[i] >= 1 && list[i] <= WIN_MAX_WINDOWS && s.slots[list[i]].cursor == -1)
            winsys::desktop_set_class_cursor(s.slots[list[i]].handle, 0);
    // Filled for every ending, after finish and window events have set the other entries.
    result[2] = winsys::desktop_modifiers();
}

// Drains the queue through the window procedure and reports the last mouse state without waiting.
// Button 1 or 2 selects the left or right flag; any other value leaves state unchanged. window is
// 0 once the last mouse window is destroyed.
void win_poll_input(int& x, int& y, int& window, int button, int& state) {
    winsys::Message m;
    while (winsys::desktop_take_message(m)) winsys::desktop_dispatch(m);
    const WIN_EVENT& e = win_state().event;
    x = e.mouse_x;
    y = e.mouse_y;
    if (button == 1) state = e.left;
    if (button == 2) state = e.right;
    window = win::slot_of(e.mouse_handle);
}

}  // namespace kvgl
