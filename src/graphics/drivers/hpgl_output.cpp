// The HP-GL pen-plotter driver: the output stream, the plotter's replies,
// digitizing, the plot limits and the pending paper and pen changes.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>

#include "graphics/core/kvgl_driver_support.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/drivers/hpgl_driver.hpp"

namespace kvgl::hpgl {
namespace {

constexpr int ACK = 6;
constexpr int POLL_PAUSE_MS = 500;

std::int64_t now_ms() {
    const HPGL_STATE& s = hpgl_state();
    if (s.clock_ms) return s.clock_ms();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The plotter stopped answering: reported once, and the open goes on
// off-line.
void time_out() {
    HPGL_STATE& s = hpgl_state();
    if (s.timed_out) return;
    s.timed_out = true;
    s.offline = true;
    REPORT_GRAPHICS_ERROR(WRITE_FAILURE_CODE, HPGL_TIMEOUT_REPORT_VALUE);
}

// A polling loop that started at start has run out of time.
bool loop_expired(std::int64_t start) {
    if (now_ms() - start <= hpgl_state().reply_timeout_ms) return false;
    time_out();
    return true;
}

// One line from the plotter into the reply buffer, waiting at most the
// reply time-out for each piece of it.  The kernel's line reader reads
// through the replaceable read call; for this read the call first waits
// until the descriptor has data or the time is up (then "end of input").
void read_line() {
    HPGL_STATE& s = hpgl_state();
    s.reply_length = 0;
    if (!hpgl_online()) return;
    DRIVER_IO& io = driver_io();
    const auto saved = io.read_fn;
    const std::int64_t deadline = now_ms() + s.reply_timeout_ms;
    bool expired = false;
    io.read_fn = [&](int fd, void* bytes, std::size_t n) -> ssize_t {
        for (;;) {
            const std::int64_t left = std::max<std::int64_t>(deadline - now_ms(), 0);
            pollfd p{fd, POLLIN, 0};
            const int r = ::poll(&p, 1, static_cast<int>(std::min<std::int64_t>(left, 60000)));
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) return -1;
            if (r == 0) {
                expired = true;
                return 0;
            }
            break;
        }
        return saved ? saved(fd, bytes, n) : ::read(fd, bytes, n);
    };
    // The kernel's own read call comes back however the read ends.
    struct Restore {
        DRIVER_IO& io;
        decltype(DRIVER_IO::read_fn) saved;
        ~Restore() { io.read_fn = saved; }
    } restore{io, saved};
    std::array<std::int32_t, HPGL_REPLY_LIMIT> chars{};
    const int n = read_device_line(s.descriptor, chars, HPGL_REPLY_LIMIT);
    for (int k = 0; k < n; ++k) s.reply[static_cast<std::size_t>(k)] = chars[static_cast<std::size_t>(k)] & 0xFF;
    s.reply_length = n;
    if (expired) {
        s.reply_length = 0;
        time_out();
    }
}

// Waits, asks with the command and reads the answer until test says the
// status is right, or the time runs out.
template <class Ask, class Done>
void poll_status(Ask ask, Done done) {
    const std::int64_t start = now_ms();
    while (hpgl_online()) {
        ask();
        HPGL_FLUSH();
        if (done(HPGL_READ_REPLY())) return;
        if (!hpgl_online() || loop_expired(start)) return;
        sleep_ms(POLL_PAUSE_MS);
    }
}

struct Corners {
    int xmin, ymin, xmax, ymax;
};

// Off-line corners by model and paper code; false when the model has none.
bool offline_corners(int model, int paper, Corners& c) {
    if (model == 7475) {
        c = paper == 3 ? Corners{0, 0, 16158, 11040} : Corners{0, 0, 11040, 7721};
        return true;
    }
    if (model == 7550) {
        c = paper == 3 ? Corners{0, 0, 15970, 10870} : Corners{0, 0, 10870, 7600};
        return true;
    }
    if (model < 7580) return false;
    int x = 0, y = 0;
    switch (paper) {
        case 0:
            x = 22790, y = 16340;
            break;
        case 1:
            x = 15720, y = 11360;
            break;
        case 2:
            if (model == 7580)
                x = 10880, y = 7860;
            else
                x = 7475, y = 11385;
            break;
        case 3:
            x = 7380, y = 5430;
            break;
        case 4:
            x = 3300, y = 5430;
            break;
        default:
            // A user size of 100 x width + height centimetres.
            x = 200 * (paper / 100), y = 200 * (paper % 100);
            break;
    }
    c = Corners{-x, -y, x, y};
    return true;
}

}  // namespace

bool hpgl_online() {
    const HPGL_STATE& s = hpgl_state();
    return !s.offline && s.output.active();
}

// ---- output stream ----------------------------------------------------------

void HPGL_PUT_CHAR(int code) { hpgl_state().line.push_back(static_cast<char>(code & 0xFF)); }

void HPGL_PUT_MNEMONIC(std::string_view text) { hpgl_state().line.append(text); }

void HPGL_PUT_INTEGER(int value) {
    std::string& line = hpgl_state().line;
    if (value < 0) line.push_back('-');
    append_low_digits(line, value, 8);
}

void HPGL_PUT_REAL(float value) {
    // Values beyond the integer syntax (and non-numbers) are held to it.
    if (!std::isfinite(value)) value = std::isnan(value) ? 0.0f : std::copysign(99999999.0f, value);
    append_plotter_real(hpgl_state().line, std::clamp(value, -99999999.0f, 99999999.0f));
}

void HPGL_PUT_POINT(int x, int y, int pen) {
    HPGL_STATE& s = hpgl_state();
    if (pen == 0 && s.pen_down) HPGL_PUT_MNEMONIC("PU");
    if (pen != 0 && !s.pen_down) HPGL_PUT_MNEMONIC("PD");
    s.pen_down = pen != 0;
    if (s.coordinate_mode == 1) {
        HPGL_PUT_MNEMONIC("PA");
        HPGL_PUT_INTEGER(x);
        HPGL_PUT_CHAR(',');
        HPGL_PUT_INTEGER(y);
        s.coordinate_mode = 2;
    } else {
        HPGL_PUT_MNEMONIC(s.coordinate_mode == 2 ? "PR" : ",");
        HPGL_PUT_INTEGER(x - s.last_x);
        HPGL_PUT_CHAR(',');
        HPGL_PUT_INTEGER(y - s.last_y);
        s.coordinate_mode = 0;
    }
    s.last_x = x;
    s.last_y = y;
}

void HPGL_FLUSH() {
    HPGL_STATE& s = hpgl_state();
    if (s.line.empty()) return;
    s.output.write(s.line);
    s.line.clear();
}

// ---- replies -----------------------------------------------------------------

int HPGL_READ_REPLY() {
    read_line();
    return HPGL_PARSE_REPLY();
}

int HPGL_PARSE_REPLY() {
    HPGL_STATE& s = hpgl_state();
    int n = s.reply_length;
    if (n == 0 || (s.reply[0] & 127) == ACK) return 0;
    // A carriage return before the line feed ends the line; it is no
    // separator.
    if ((s.reply[static_cast<std::size_t>(n - 1)] & 127) == '\r') --n;
    std::array<std::int64_t, 4> slot{};
    std::size_t k = 0;
    int sign = 1;
    int separators = 0;
    for (int i = 0; i < n; ++i) {
        const int c = s.reply[static_cast<std::size_t>(i)] & 127;
        if (c == '-') {
            sign = -1;
        } else if (c >= '0' && c <= '9') {
            // Digits beyond what an integer holds are dropped.
            if (k < slot.size() && slot[k] < 100000000) slot[k] = slot[k] * 10 + (c - '0');
        } else {
            if (k < slot.size()) slot[k] *= sign;
            ++k;
            ++separators;
            sign = 1;
        }
    }
    // The last number takes its sign too.
    if (k < slot.size()) slot[k] *= sign;
    auto value = [&](std::size_t j) { return static_cast<int>(slot[j]); };
    switch (separators) {
        case 0:
            return value(0);
        case 1:
            return 0;
        case 2:
            s.digitized_x = value(0);
            s.digitized_y = value(1);
            s.digitized_pen = value(2);
            s.pen_down = value(2) != 0;
            return 0;
        case 3:
            s.xmin = value(0), s.ymin = value(1), s.xmax = value(2), s.ymax = value(3);
            return 0;
        default:
            return value(0);
    }
}

void HPGL_DIGITIZE() {
    HPGL_STATE& s = hpgl_state();
    if (s.pen_down) {
        HPGL_PUT_MNEMONIC("PU");
        s.pen_down = false;
    }
    HPGL_PUT_MNEMONIC("DP;");
    HPGL_FLUSH();
    const std::int64_t start = now_ms();
    while (hpgl_online()) {
        sleep_ms(POLL_PAUSE_MS);
        HPGL_PUT_MNEMONIC("OS;");
        HPGL_FLUSH();
        if ((HPGL_READ_REPLY() & 4) != 0) break;
        if (loop_expired(start)) break;
    }
    if (!hpgl_online()) return;
    HPGL_PUT_MNEMONIC("OD;");
    HPGL_FLUSH();
    HPGL_READ_REPLY();
}

// ---- plot limits ---------------------------------------------------------------

void HPGL_SET_LIMITS() {
    HPGL_STATE& s = hpgl_state();
    if (hpgl_online() && s.model >= 7550) {
        HPGL_PUT_CHAR(ESC);
        HPGL_PUT_MNEMONIC(".L");
        HPGL_FLUSH();
        HPGL_READ_REPLY();
        // Wait for the plotter to be ready: bit 8 set, bits 16 and 32 clear.
        poll_status(
            [] {
                HPGL_PUT_CHAR(ESC);
                HPGL_PUT_MNEMONIC(".O");
            },
            [](int status) { return (status & 16) == 0 && (status & 32) == 0 && (status & 8) != 0; });
    }
    if (hpgl_online()) {
        HPGL_PUT_MNEMONIC("OH;");
        HPGL_FLUSH();
        HPGL_READ_REPLY();
    }
    if (!hpgl_online()) {
        Corners c{};
        if (offline_corners(s.model, s.paper_code, c)) {
            // The plot area turned where the paper's way is not the one
            // asked for: the sides exchanged.
            const bool tall = std::abs(c.ymax - c.ymin) > std::abs(c.xmax - c.xmin);
            if ((s.orientation == HPGL_AREA_PORTRAIT && !tall) || (s.orientation == HPGL_AREA_LANDSCAPE && tall))
                std::swap(c.xmin, c.ymin), std::swap(c.xmax, c.ymax);
            s.xmin = c.xmin, s.ymin = c.ymin, s.xmax = c.xmax, s.ymax = c.ymax;
        }
    }
    const float dx = std::fabs(static_cast<float>(s.xmin) - static_cast<float>(s.xmax));
    const float dy = std::fabs(static_cast<float>(s.ymin) - static_cast<float>(s.ymax));
    const float scale = std::max(1.0f, std::min(dx, dy));
    s.scale_x = s.scale_y = s.scale = scale;
    if (s.model >= 7580) {
        s.origin_x = std::min(s.xmin, s.xmax);
        s.origin_y = std::min(s.ymin, s.ymax);
    }
    s.extent_x = dx / scale;
    s.extent_y = dy / scale;
    const float unit_metres = s.model == 7475 ? 0.0000248756f : 0.000025f;
    s.capability_reals = {s.extent_x, s.extent_y, 10000.0f, unit_metres * scale, 1.0f / scale, 0.6f};
    s.coordinate_mode = 1;
    if (s.pattern_fitted) {
        s.line_type_sent = HPGL_NONE;
        if (s.model <= 7550) {
            s.pattern_length = s.ymax > 10000 ? 1.099f : 1.623f;
        } else {
            const float wx = dx / 400.0f - 3.0f, wy = dy / 400.0f - 3.0f;
            const float diagonal = std::sqrt(wx * wx + wy * wy);
            s.pattern_length = diagonal > 0.0f ? 50.0f / diagonal : 2.0f;
        }
    } else {
        s.pattern_length = 2.0f;
    }
    if (s.model >= 7550) HPGL_SET_TRANSFORM();
}

// ---- pending changes -------------------------------------------------------------

void HPGL_APPLY_PENDING() {
    HPGL_STATE& s = hpgl_state();
    if (!s.changes_pending) return;
    s.changes_pending = false;
    // 1.
    if (s.model >= 7550 && s.pen_down) {
        HPGL_PUT_MNEMONIC("PU");
        if (s.coordinate_mode == 0) s.coordinate_mode = 2;
        s.pen_down = false;
    }
    // 2. Page change.
    if (s.model <= 7475) {
        if (s.page_change_pending) {
            s.page_change_pending = false;
            if (hpgl_online()) {
                s.pen_sent = HPGL_NONE;
                HPGL_PUT_POINT(0, 0, 0);
                s.coordinate_mode = 1;
                // The operator changes the paper and confirms with enter.
                HPGL_DIGITIZE();
            }
        }
    } else if (s.page_change_pending) {
        s.page_change_pending = false;
        if (s.model == 7550)
            HPGL_PUT_MNEMONIC("PG1;");
        else if (!s.paper_advance)
            HPGL_PUT_MNEMONIC("NR;");
        else
            HPGL_PUT_MNEMONIC(s.model == 9001 ? "AH;" : "PG;");
        HPGL_FLUSH();
        if (s.paper_advance && hpgl_online()) {
            const std::int64_t start = now_ms();
            while (hpgl_online()) {
                sleep_ms(POLL_PAUSE_MS);
                HPGL_PUT_CHAR(ESC);
                HPGL_PUT_MNEMONIC(".O");
                HPGL_FLUSH();
                if ((HPGL_READ_REPLY() & 4) != 0) break;
                if (loop_expired(start)) break;
            }
        }
        s.coordinate_mode = 1;
        HPGL_SET_LIMITS();
    }
    // 3. Pen change.
    if (!s.pen_change_pending) return;
    s.pen_change_pending = false;
    if (s.pen_requested == s.pen_sent) return;
    s.pen_sent = s.pen_requested;
    if (s.model == 7440 || s.model == 7475) HPGL_PUT_POINT(0, 0, 0);
    if (s.model == 7470) HPGL_PUT_POINT(0, 3820, 0);
    if (s.model != 7470) {
        HPGL_PUT_MNEMONIC("SP");
        HPGL_PUT_CHAR('0' + std::clamp(s.pen_requested, 0, 9));
        if (s.coordinate_mode == 0) s.coordinate_mode = 2;
    } else {
        bool done = false;
        if (s.operator_pen) {
            s.coordinate_mode = 1;
            HPGL_DIGITIZE();
            if (s.pen_requested > s.pens)
                done = true;
            else
                s.operator_pen = false;
        }
        if (!done) {
            HPGL_PUT_MNEMONIC("SP");
            if (s.pen_requested <= s.pens) {
                HPGL_PUT_CHAR('0' + std::clamp(s.pen_requested, 0, 9));
                if (s.coordinate_mode == 0) s.coordinate_mode = 2;
            } else {
                // The pen in use is put away; the operator puts the asked
                // pen in by hand and confirms.
                s.coordinate_mode = 1;
                HPGL_DIGITIZE();
                s.operator_pen = true;
            }
        }
    }
    if (s.model <= 7475) s.move_state = 2;
}

}  // namespace kvgl::hpgl
