/*
 * Builds the default table of statics commands and keeps it in a function-local static that
 * statics_commands() hands out and reset_statics_commands() rebuilds. Each entry is a lambda that
 * adapts the characteristic arrays or spans of the caller to the underlying routine. Output arrays
 * are sized before they are filled, input spans are cut to their shortest length, and an
 * out-of-range line or characteristic number falls back to neutral values.
 */
#include "menus/statics_commands.hpp"

#include <algorithm>
#include <string>

#include "services/run_state.hpp"
#include "services/io_units.hpp"
#include "model/mooring_system.hpp"
#include "statics/characteristic_tables.hpp"
#include "statics/linecomp_dispatch.hpp"
#include "menus/linecomp_single.hpp"

namespace talvex {
namespace {

// Level 1 of a characteristic column (the first `points` values).
std::span<const float> level1(const std::vector<float>& v, int points) {
    // A negative point count gives an empty span, and a short vector caps it: with points 5 and 3
    // stored values the span holds 3.
    return std::span<const float>(v.data(), std::min(v.size(), static_cast<std::size_t>(std::max(points, 0))));
}

StaticsCommands default_statics_commands() {
    StaticsCommands c;
    c.get_characteristic = [](int line, CharacteristicArrays& a) {
        // Each array is resized to points × levels (new space zeroed) before the table view over
        // it is handed out, so get_characteristic never writes past a vector.
        auto view = [&a](std::vector<float>& v) {
            v.resize(static_cast<std::size_t>(a.points) * static_cast<std::size_t>(a.levels), 0.0f);
            return CharTableOut(v.data(), a.points, a.levels);
        };
        get_characteristic(line, std::nullopt, view(a.distance), view(a.tension), view(a.tx), view(a.ty),
                           view(a.tz), view(a.anchor_tension), view(a.suspended));
    };
    c.PRINT_CHARACTERISTIC = [](int line, const CharacteristicArrays& a) {
        const int p = a.points;
        const std::span<const int> units = io_units().unit_vector();
        PRINT_CHARACTERISTIC(line, level1(a.tx, p), level1(a.ty, p), level1(a.tz, p), level1(a.suspended, p),
                             level1(a.tension, p), level1(a.anchor_tension, p), level1(a.distance, p), units, p);
    };
    c.PLOT_CHARACTERISTIC = [](int line, const CharacteristicArrays& a, int to_file) {
        MOORING_SYSTEM& ms = mooring_system();
        // An out-of-range line gives characteristic 0, which is invalid, so linpty falls back to 1
        // and depth to 0.
        const int ch = line >= 1 && line <= MAX_LINES ? ms.lichar(line) : 0;
        const bool valid = ch >= 1 && ch <= MAX_CHARS;
        const int linpty = valid ? ms.linpty(ch) : 1;
        const float depth = valid ? ms.x3ganc(ch) - ms.tpx3(ch) : 0.0f;
        const std::vector<float> extra(MAX_TABLE_POINTS, 0.0f);
        std::string text(80, ' ');
        const int p = a.points;
        // to_file == 0 is passed as the last flag; only level 1 of each column is plotted.
        PLOT_CHARACTERISTIC(io_units().unit_vector(), text, line, linpty, depth, level1(a.tension, p),
                            level1(a.tx, p), level1(a.distance, p), p, extra, to_file == 0);
    };
    c.CURLI1 = [](int n, std::span<const float> speed, std::span<const float> dir, float a, float b,
                  std::span<float> out, int& status) {
        // m is the shortest of n and the three span lengths, so the routine reads and writes no
        // further than any span: n 10 with 8 speeds gives 8. A negative n is handed on unchanged.
        const int m = std::min<int>({n, static_cast<int>(speed.size()), static_cast<int>(dir.size()),
                                     static_cast<int>(out.size())});
        CURLI1(n < 0 ? n : m, speed.data(), dir.data(), out.data(), a, b, io_units().unit(UV_OUTPUT), status);
    };
    c.POLAR_TO_X2 = [](int n, std::span<const float> speed, std::span<const float> dir, float a, float b,
                       std::span<float> out, int& status) {
        const int m = std::min<int>({n, static_cast<int>(speed.size()), static_cast<int>(dir.size()),
                                     static_cast<int>(out.size())});
        POLAR_TO_X2(n < 0 ? n : m, speed.data(), dir.data(), out.data(), a, b, io_units().unit(UV_OUTPUT),
                    status);
    };
    c.COLIDA = [](int line, int nlev, std::span<const float> depth, std::span<const float> along,
                  std::span<const float> across, float tens, int& status) {
        const int m = std::min<int>({nlev, static_cast<int>(depth.size()), static_cast<int>(along.size()),
                                     static_cast<int>(across.size())});
        // The horizontal distance comes from xhor of the line, or 0 when the line number is out of
        // range.
        const float dist = line >= 1 && line <= MAX_LINES ? mooring_system().xhor(line) : 0.0f;
        // A negative level count is clamped to 0 before the call.
        COLIDA(line, std::max(m, 0), along.data(), across.data(), depth.data(), tens, dist,
               std::span<const float>(app_run_state().VESSEL_POSITION), status);
    };
    return c;
}

}  // namespace

StaticsCommands& statics_commands() {
    // Built on the first call only; every later call returns the same object, so replaced entries
    // persist until reset.
    static StaticsCommands commands = default_statics_commands();
    return commands;
}

// Assigning a freshly built table restores every entry at once.
void reset_statics_commands() { statics_commands() = default_statics_commands(); }

}  // namespace talvex
