// LININI: the initial state of one line from its characteristic tables.
#include "statics/line_state_init.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/tvqerr.hpp"
#include "numerics/kinematics.hpp"
#include "model/line_geometry.hpp"
#include "model/mooring_system.hpp"
#include "platform/fio/format.hpp"
#include "statics/characteristic_tables.hpp"

namespace talvex {

namespace {

constexpr const char* LININI_NAME = "LININI";

// The status the allocator reports when memory runs out.
constexpr int ALLOCATION_STAT_NO_MEMORY = 5014;

// A real truncated to whole units in an integer field of w positions (w
// stars when it does not fit, as an integer edit would give).
std::string truncated_field(float value, int w) {
    if (!std::isfinite(value) || std::fabs(value) >= 1.0e15f)
        return std::string(static_cast<std::size_t>(w), '*');
    return fio::edit_I(static_cast<long long>(std::trunc(value)), w);
}

// Work copies of one line's tables: the level heights and the seven tables
// of npocha points and nvl levels.
struct WorkTables {
    std::vector<float> store;
    int P = 0;
    int L = 0;

    CharTableOut table(int k) {
        return CharTableOut(store.data() + L + static_cast<std::ptrdiff_t>(k) * P * L, P, L);
    }
    CharLevelsOut levels() { return CharLevelsOut(store.data(), L); }
};

}  // namespace

void LININI(int line, int inilin, float& alfa, float& tens, float& tx0, float& ty0, float& tz0,
            float& xhor, float& susp0, float& tena0, const float* fairlead, float* anchor,
            float xwinch, const float* pos, int unit, int& status) {
    status = 0;
    bool pretension_outside = false;
    bool distance_outside = false;

    if (line < 1 || line > MAX_LINES) {
        TVQERR(LININI_NAME, std::nullopt,
               {std::string_view("Line number" + fio::edit_I(line, 4) + " is outside 1 to 100")},
               SEVERITY_ERROR, unit);
        status = -1;
        return;
    }
    const LINE_VIEWS& v = line_views();
    const int c = v.lichar(line);
    if (c < 1 || c > MAX_CHARS) {
        TVQERR(LININI_NAME, std::nullopt,
               {std::string_view("Characteristic" + fio::edit_I(c, 4) + " of line" +
                                 fio::edit_I(line, 4) + " is outside 1 to 100")},
               SEVERITY_ERROR, unit);
        status = -1;
        return;
    }
    const int npocha = v.npocha(c);
    const int nvl = v.nvl(c);

    // The work storage never exceeds the fixed tables; a characteristic
    // outside them is refused by the lookup.
    WorkTables w;
    w.P = std::clamp(npocha, 0, MAX_TABLE_POINTS);
    w.L = std::clamp(nvl, 0, MAX_LEVELS);
    try {
        w.store.assign(static_cast<std::size_t>(w.L) * (1 + CHAR_TABLE_COLUMNS * w.P), 0.0f);
    } catch (const std::bad_alloc&) {
        const int stat = ALLOCATION_STAT_NO_MEMORY;
        TVQERR(LININI_NAME, 3, {std::string_view(fio::list_directed({"Allocation error, STAT =", stat}))},
               SEVERITY_ERROR, unit);
        status = -stat;
        return;
    }
    // Public order: xl, ten, tx, ty, tz, tena, susp.
    CharTableOut xl = w.table(0), ten = w.table(1), tx = w.table(2), ty = w.table(3),
                 tz = w.table(4), tena = w.table(5), susp = w.table(6);
    get_characteristic(line, w.levels(), xl, ten, tx, ty, tz, tena, susp);
    const float* zl = w.store.data();

    // The caller's values, put back when the look-up gives no number: a line
    // state never holds a NaN or an infinity.
    const float alfa_in = alfa, tens_in = tens, xhor_in = xhor;
    const float anchor_in[3] = {anchor[0], anchor[1], anchor[2]};

    float D = 0.0f;
    float r_ten = 0.0f, r_tx = 0.0f, r_ty = 0.0f, r_tz = 0.0f, r_susp = 0.0f, r_tena = 0.0f;
    int outside = 0;
    const float heading = pos[5];

    if (inilin == 1 || inilin == 2) {
        // Fairlead offset from the vessel origin in global axes.
        float Fg[3];
        ROTATE_6DOF(Fg, fairlead, pos[3], pos[4], heading);
        const float ZL = anchor[2] - Fg[2] - pos[2];
        float distance = xhor;
        if (inilin == 1) {
            // Pretension given: the inverse lookup, tension as abscissa.
            XLZLTEN(3, tens, ZL, xl, tx, ty, tz, susp, tena, ten, npocha, zl, nvl, D, r_tx, r_ty,
                    r_tz, r_susp, r_tena, outside, status, unit);
            if (status < 0) return;
            pretension_outside = outside != 0;
            distance = D + xwinch;
        } else {
            D = xhor - xwinch;
            XLZLTEN(3, D, ZL, ten, tx, ty, tz, susp, tena, xl, npocha, zl, nvl, r_ten, r_tx, r_ty,
                    r_tz, r_susp, r_tena, outside, status, unit);
            if (status < 0) return;
            distance_outside = outside != 0;
            tens = r_ten;
        }
        xhor = distance;
        const float theta = ANGLE_PM_PI(heading + alfa);
        anchor[0] = Fg[0] + pos[0] + xhor * std::cos(theta);
        anchor[1] = Fg[1] + pos[1] + xhor * std::sin(theta);
        anchor[2] = Fg[2] + ZL + pos[2];
    } else if (inilin == 3) {
        float horizontal = 0.0f, theta = 0.0f, ZL = 0.0f;
        int st = 0;
        ANDIST_D(fairlead, std::span<const float>(pos, 6), anchor, horizontal, theta, ZL, st);
        D = horizontal - xwinch;
        XLZLTEN(3, D, ZL, ten, tx, ty, tz, susp, tena, xl, npocha, zl, nvl, r_ten, r_tx, r_ty, r_tz,
                r_susp, r_tena, outside, status, unit);
        if (status < 0) return;
        distance_outside = outside != 0;
        xhor = horizontal;
        tens = r_ten;
        alfa = theta - heading;
    } else {
        TVQERR(LININI_NAME, 5, {std::string_view(fio::list_directed({"Wrong value of INILIN: ", inilin}))},
               SEVERITY_ERROR, unit);
        status = -1;
        return;
    }
    const float results[] = {tens, xhor, alfa, anchor[0], anchor[1], anchor[2], r_tx, r_ty, r_tz, r_susp, r_tena};
    if (!std::all_of(std::begin(results), std::end(results), [](float r) { return std::isfinite(r); })) {
        alfa = alfa_in;
        tens = tens_in;
        xhor = xhor_in;
        std::copy(std::begin(anchor_in), std::end(anchor_in), anchor);
        TVQERR(LININI_NAME, 6,
               {std::string_view("Line" + fio::edit_I(line, 3) + ": characteristic" + fio::edit_I(c, 4) +
                                 " gives no line state (not a number)")},
               SEVERITY_ERROR, unit);
        status = -1;
        return;
    }
    tx0 = r_tx;
    ty0 = r_ty;
    tz0 = r_tz;
    susp0 = r_susp;
    tena0 = r_tena;

    if (pretension_outside) {
        TVQERR(LININI_NAME, 1,
               {std::string_view("Pretension of line" + fio::edit_I(line, 3) +
                                 " outside allowable range")},
               SEVERITY_WARNING, unit);
    }
    if (distance_outside) {
        const std::string first = "Line" + fio::edit_I(line, 3) + ": Horizontal distance (" +
                                  truncated_field(D, 6) + " m ) to anchor outside tabulated range";
        const std::string range = "[" + truncated_field(xl(1, 1), 6) + "," +
                                  truncated_field(xl(w.P, 1), 6) + "]";
        TVQERR(LININI_NAME, 2, {std::string_view(first), std::string_view(range)}, SEVERITY_WARNING, unit);
    }
    // The work storage is released with w; freeing cannot fail here.
}

}  // namespace talvex
