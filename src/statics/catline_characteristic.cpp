// Characteristic of a catenary line at one vertical level.
#include "statics/catline_characteristic.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "services/tvqerr.hpp"
#include "dialogue/dlg_questions.hpp"
#include "model/mooring_system.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "statics/catenary_listing.hpp"
#include "statics/catline_current.hpp"
#include "statics/catline_solver.hpp"

namespace talvex {

namespace {

// Sea-water density of the normal current force.
constexpr float SEA_WATER_DENSITY = 1025.0f;
// Smallest minimum tension of an estimated range, N.
constexpr float LICHA1_TMIN_FLOOR = 100.0f;

// Node arrays of the points, kept until the next call after a failure.
struct Work {
    // Holds three coordinates per node in coord and one value per node in the other arrays. LICHA1
    // sizes them from the solver's node count and empties them again once a whole table succeeds.
    std::vector<float> coord, tens, angle, defic;
};
Work& work() {
    // Thread-local, so characteristics computed at once on several threads never share node
    // arrays.
    thread_local Work w;
    return w;
}

}  // namespace

// A call with mode -1 reuses the tension range stored here (tmin, tmax) from an earlier call on
// the same thread. st.angle is passed to the solver at every point.
Licha1State& licha1_state() {
    // One per thread: characteristics are computed on several at once.
    thread_local Licha1State s;
    return s;
}

// Clears both the stored range and the node arrays, so a later mode -1 call no longer reuses an
// earlier range.
void reset_licha1_state() {
    licha1_state() = Licha1State{};
    work() = Work{};
}

// xl, ten, tx, ty, tz, susp, tena and extra each need room for the characteristic's npocha points.
// units[1] is the listing and units[10] the error unit. status ends 0 on success, and -1 or the
// solver's negative status otherwise.
void LICHA1(int line, float zoff, const LineCurrent& current, float zves, float* xl, float* ten, float* tx,
            float* ty, float* tz, float* susp, float* tena, float* extra, int mode, const int* units,
            int& status) {
    status = 0;
    const int out = units[1];
    const int err = units[10];
    auto& ms = mooring_system();
    auto& st = licha1_state();
    // Both the line index and the characteristic it maps to are checked before any table entry is
    // read.
    if (line < 1 || line > MAX_LINES || ms.lichar(line) < 1 || ms.lichar(line) > MAX_CHARS) {
        const std::string text = "Line data out of range: line = " + std::to_string(line);
        if (catenary_listing::speaks()) TVQERR("LICHA1", 4, {std::string_view(text)}, SEVERITY_ERROR, err);
        status = -1;
        return;
    }
    const int c = ms.lichar(line);
    const int npocha = ms.npocha(c);
    if (npocha < MIN_TABLE_POINTS || npocha > MAX_TABLE_POINTS) {
        const std::string text = "Number of points (" + fio::edit_I(npocha, 3) +
                                 ") in characteristic of line" + fio::edit_I(line, 3) + " must be 3 to 40";
        if (catenary_listing::speaks()) TVQERR("LICHA1", 4, {std::string_view(text)}, SEVERITY_ERROR, err);
        status = -1;
        return;
    }
    const int nseg = ms.nseg(c), ifseg = ms.ifseg(c);
    // The fairlead level adds the offset, the vessel level and the characteristic's own offset.
    // Only a positive h is accepted, and the message reports -h.
    const float zf = zoff + zves + ms.tpx3(c);
    const float h = ms.x3ganc(c) - zf;
    // A catenary hangs from the fairlead down to the anchor; with the anchor
    // at or above the fairlead no tension range helps.
    if (!(h > 0.0f)) {
        const std::string l1 =
            "Line" + fio::edit_I(line, 3) + ": anchor above fairlead: no catenary configuration";
        const std::string l2 = "Anchor" + fio::edit_F(-h, 10, 1) + " m above the fairlead";
        if (catenary_listing::speaks())
            TVQERR("LICHA1", 5, {std::string_view(l1), std::string_view(l2)}, SEVERITY_ERROR, err);
        status = -1;
        return;
    }

    // Node arrays sized from the segments' own element counts.
    const int nodes = LICON1_NODE_COUNT(line, 0);
    // Clamped at zero so that a node count of 0 still gets one-node arrays for the single
    // reporting call below.
    const int E = std::max(nodes - 1, 0);
    Work& w = work();
    try {
        // Emptied first, so arrays left by a failed call are released before the new sizes are
        // taken.
        w = Work{};
        w.coord.assign(3 * static_cast<std::size_t>(E + 1), 0.0f);
        w.tens.assign(E + 1, 0.0f);
        w.angle.assign(E + 1, 0.0f);
        w.defic.assign(E + 1, 0.0f);
    } catch (const std::bad_alloc&) {
        if (catenary_listing::speaks())
            TVQERR("LICHA1", 3, {std::string_view("Allocation error")}, SEVERITY_ERROR, err);
        status = -1;
        return;
    }

    // Tension range.
    if (mode != -1) {
        float tmin = 0.0f;
        float Y = 0.0f;
        const bool segs_ok =
            nseg >= 1 && nseg <= MAX_SEGS_PER_CHAR && ifseg >= 1 && ifseg + nseg - 1 <= MAX_SEG_SLOTS;
        if (segs_ok)
            for (int k = 0; k < nseg; ++k) Y += ms.sleng(ifseg + k);
        float S = 0.0f;
        // S estimates the hanging length. On a flat bottom it is half of height plus line length,
        // e.g. h = 100 and Y = 500 give S = 300.
        if (ms.ibotco(c) == 0) {
            S = segs_ok ? 0.5f * (h + Y) : 0.5f * h;
        } else {
            const float s = std::sin(ms.anbot(c));
            // B estimates the grounded length along the slope. A nearly vertical slope (sin above
            // 0.9999) takes B = 0 instead of dividing by almost nothing.
            const float B = s > 0.9999f ? 0.0f : std::max(0.0f, (Y - h) / (1.0f - s));
            S = std::max(0.0f, std::min(h - s * B, Y));
        }
        if (segs_ok) {
            // Weights are summed from the last segment upward until S is used up. E.g. S = 300
            // with lengths 200 and 400 and weights 10 and 20 gives 2000 + 100·20 = 4000 N. Only
            // the buoy of a segment lying wholly within S is counted, since the loop breaks first
            // once S turns negative.
            for (int k = nseg - 1; k >= 0; --k) {
                const int m = ifseg + k;
                tmin += std::min(ms.sleng(m), S) * ms.uwiw(m);
                S -= ms.sleng(m);
                if (S < 0.0f) break;
                const int b = ms.ibuoy(m);
                if (b >= 1 && b <= MAX_BUOYS) {
                    const int nfz = ms.nfz(b);
                    if (nfz >= 1 && nfz <= MAX_BUOY_POINTS) {
                        // A buoy lowers the estimate, a clump weight raises it.
                        float largest = ms.fbuoy(b, 1);
                        for (int i = 2; i <= nfz; ++i) largest = std::max(largest, ms.fbuoy(b, i));
                        tmin -= largest;
                    }
                }
            }
        }
        // The estimate never falls below 100 N, however much buoyancy is subtracted.
        st.tmin = std::max(tmin, LICHA1_TMIN_FLOOR);
        st.tmax = ms.tmax(c);
        // Both values are asked in kN, and the answers are converted back to N. The maximum's
        // lower bound is the minimum just answered, and a negative dialogue status abandons the
        // characteristic.
        if (mode == 1) {
            fio::write_line(out, "");
            fio::write_line(out, "");
            fio::write_line(out, "     Characteristic of line" + fio::edit_I(line, 3));
            auto ask = [&](const char* name, float value, float lo, float hi, float& answer) {
                int ifile = 0, iresu = 0, qs = 0;
                ResultUnits ru{0, 0};
                const std::string names[1] = {name};
                const float range[2] = {lo, hi};
                float reals[1] = {value};
                int ints[1] = {0};
                std::string texts[1];
                READ_PARAMETERS(ifile, iresu, ru, "", 1, "R", names, range, reals, ints, texts, qs);
                if (qs == 0) answer = reals[0] * 1000.0f;
                return qs;
            };
            if (ask("Min. Tension ( kN )", st.tmin / 1000.0f, 0.0f, 10000.0f, st.tmin) < 0 ||
                ask("Max. Tension ( kN )", st.tmax / 1000.0f, st.tmin / 1000.0f, 100000.0f, st.tmax) < 0) {
                status = -1;
                return;
            }
        }
    }

    // Points spaced quadratically over the range, densest at the slack end.
    int retries = 0;
    float tseg[2 * MAX_SEGS_PER_CHAR] = {};
    // With no nodes there is nothing to tabulate: the solver runs once only so that it reports the
    // refused data.
    if (nodes == 0) {
        // Line data the solver refuses: one call for its report, no retries.
        float x = 0.0f, t = st.tmax, a = 0.0f, r[5] = {};
        int itouch = 0, ls = 0;
        LICON1(line, 1, ms.x3ganc(c), zf, 0, E, 0, tseg, current.NCUR, current.ZLEV, current.U, current.V,
               w.coord.data(), w.tens.data(), w.angle.data(), w.defic.data(), x, t, r[0], r[1], r[2], r[3],
               r[4], 0, a, itouch, out, ls);
        status = ls < 0 ? ls : -1;
        return;
    }
    for (;;) {
        const float tmin = st.tmin, tmax = st.tmax;
        // This check also ends the retry loop, because each retry raises tmin by 5% until it
        // passes tmax.
        if (tmax <= tmin) {
            const std::string l1 =
                fio::list_directed({std::string_view("Estimated minimum tension in line"), line,
                                    std::string_view(" is larger than specified maximum tension:")});
            const std::string l2 = " TMIN = " + fio::edit_G(tmin / 1000.0f, 10, 4) +
                                   "kN,  TMAX = " + fio::edit_G(tmax / 1000.0f, 10, 4) + "kN";
            // Raised past the maximum by failed points on a sloping bottom:
            // the slope, not the range, is the cause.
            if (retries > 0 && ms.ibotco(c) != 0 && ms.anbot(c) != 0.0f) {
                const std::string l0 = "Line" + fio::edit_I(line, 3) +
                                       ": no configuration reaches the anchor for this bottom slope";
                if (catenary_listing::speaks())
                    TVQERR("LICHA1", 1, {std::string_view(l0), std::string_view(l1), std::string_view(l2)},
                           SEVERITY_ERROR, err);
            } else {
                if (catenary_listing::speaks())
                    TVQERR("LICHA1", 1, {std::string_view(l1), std::string_view(l2)}, SEVERITY_ERROR, err);
            }
            status = -1;
            return;
        }
        bool restart = false;
        const float span = static_cast<float>(npocha - 1) * static_cast<float>(npocha - 1);
        for (int j = 1; j <= npocha && !restart; ++j) {
            const float q = static_cast<float>(j - 1) * static_cast<float>(j - 1);
            // Point j lies at tmin + (j-1)²·(tmax-tmin)/(npocha-1)². E.g. three points over
            // 100..1000 N give 100, 325 and 1000 N.
            ten[j - 1] = std::min(tmax, tmin + q * (tmax - tmin) / span);
            float ground = 0.0f;
            int itouch = 0, ls = 0;
            LICON1(line, 1, ms.x3ganc(c), zf, 0, E, 0, tseg, current.NCUR, current.ZLEV, current.U, current.V,
                   w.coord.data(), w.tens.data(), w.angle.data(), w.defic.data(), xl[j - 1], ten[j - 1],
                   tx[j - 1], tz[j - 1], susp[j - 1], ground, tena[j - 1], j == 1 ? 0 : 1, st.angle, itouch,
                   out, ls);
            extra[j - 1] = w.defic[0];
            // Solver statuses below -9 always restart the whole table with a higher minimum.
            // Milder failures restart it at most five times, and after that their status is
            // returned.
            if (ls < -9 || (ls < 0 && retries <= 4)) {
                st.tmin = 1.05f * st.tmin;
                ++retries;
                restart = true;
                break;
            }
            // Returning here leaves the node arrays in place until the next call.
            if (ls < 0) {
                status = ls;
                return;
            }
            ty[j - 1] = 0.0f;
            status = 0;
            // CURFONO gives fc, the current force across the line's plane. It becomes ty, and the
            // tension becomes the resultant of the in-plane tension and fc.
            if (current.NCUR > 0) {
                float ftot = 0.0f, fc = 0.0f;
                CURFONO(SEA_WATER_DENSITY, nseg, ifseg, E, ms.seg_int, ms.seg_real, ms.buoy_int, ms.buoy_real,
                        itouch, current.NCUR, current.ZLEV, current.U, current.V, w.coord.data(), ftot, fc,
                        out, status);
                // The angle check sees the in-plane tension, before fc is added to it.
                CURRENT_ANGLE_CHECK(fc, ten[j - 1], out);
                ten[j - 1] = std::sqrt(ten[j - 1] * ten[j - 1] + fc * fc);
                ty[j - 1] = fc;
            }
        }
        if (!restart) break;
    }
    // After a full table the node arrays are released.
    w = Work{};
    // The lookups need distances that rise strictly with the tension; a
    // table that folds back is no characteristic and is not handed out as
    // one.
    for (int j = 1; j < npocha; ++j) {
        // A distance equal to the previous one also fails: the distances must rise strictly. Only
        // the first offending pair is reported, though every entry is already filled.
        if (xl[j] > xl[j - 1]) continue;
        const bool sloped = ms.ibotco(c) != 0 && ms.anbot(c) != 0.0f;
        const std::string l1 =
            "Line" + fio::edit_I(line, 3) +
            (sloped ? ": no configuration reaches the anchor for this bottom slope"
                    : ": the distances of its characteristic do not rise with the tension");
        const std::string l2 = "Distance at point" + fio::edit_I(j + 1, 3) + ":" + fio::edit_F(xl[j], 10, 1) +
                               " m, at point" + fio::edit_I(j, 3) + ":" + fio::edit_F(xl[j - 1], 10, 1) +
                               " m";
        if (catenary_listing::speaks())
            TVQERR("LICHA1", 6, {std::string_view(l1), std::string_view(l2)}, SEVERITY_ERROR, err);
        status = -1;
        return;
    }
}

}  // namespace talvex
