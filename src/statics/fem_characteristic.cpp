// Characteristic table of a finite-element line.
#include "statics/fem_characteristic.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "services/io_units.hpp"
#include "services/tvqerr.hpp"
#include "dialogue/dlg_questions.hpp"
#include "model/mooring_system.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "statics/fem_config.hpp"

namespace talvex {

namespace {

// The routine name that heads every report this file makes through TVQERR.
constexpr const char* LICHA2_NAME = "LICHA2";
// Relative accuracy of the fairlead tension at the top point.
constexpr float kTopAccuracy = 1e-5f;
// This is the limit on correction passes at the top point. If the limit is reached without
// convergence, the values of the last pass stand.
constexpr int kTopCorrections = 20;
// Factor of a dummy entry on the point above it.
constexpr float kDummyFactor = 0.9999f;

// A unit number below 1 means there is no output, and the text is dropped.
void out_line(int unit, const std::string& s) {
    if (unit >= 1) fio::write_line(unit, s);
}

void heading(int unit, int line, int ch) {
    out_line(unit, "");
    out_line(unit, "");
    out_line(unit, "     Line" + fio::edit_I(line, 3) + " characteristic number :" + fio::edit_I(ch, 3));
}

}  // namespace

// This overload forwards to the full form with LICON2 as the configuration routine.
void LICHA2(int line, int ncur, std::span<const float> zlev, std::span<const float> ucur,
            std::span<const float> vcur, float zves, float zl, std::span<float> xl, std::span<float> ten,
            std::span<float> tx, std::span<float> ty, std::span<float> tz, std::span<float> susp,
            std::span<float> tena, std::span<float> extra, int mode, int& status) {
    LICHA2(line, ncur, zlev, ucur, vcur, zves, zl, xl, ten, tx, ty, tz, susp, tena, extra, mode, status,
           &LICON2);
}

void LICHA2(int line, int ncur, std::span<const float> zlev, std::span<const float> ucur,
            std::span<const float> vcur, float /*zves*/, float zl, std::span<float> xl, std::span<float> ten,
            std::span<float> tx, std::span<float> ty, std::span<float> tz, std::span<float> susp,
            std::span<float> tena, std::span<float> extra, int mode, int& status,
            FemConfigurationRoutine configure) {
    status = 0;
    // A null routine falls back to LICON2, so both overloads configure the same way unless a
    // caller supplies its own.
    if (configure == nullptr) configure = &LICON2;
    FEM_LINE_STATE& st = fem_line_state();
    MOORING_SYSTEM& ms = mooring_system();
    const int out = io_units().unit(UV_OUTPUT);
    const int err = io_units().error_unit();
    // The point count comes from xl alone. Every other result array, extra included, must hold at
    // least n entries.
    const int n = static_cast<int>(xl.size());
    const std::string line_no = fio::edit_I(line, 3);

    auto fail = [&](int number, const std::string& l1, const std::string& l2) {
        TVQERR(LICHA2_NAME, number, {std::string_view(l1), std::string_view(l2)}, SEVERITY_ERROR, err);
        status = -1;
    };

    // Short-circuiting keeps lichar(line) from being read for a line outside 1 to MAX_LINES.
    if (line < 1 || line > MAX_LINES || ms.lichar(line) < 1 || ms.lichar(line) > MAX_CHARS) {
        fail(8, "Line" + line_no + " has no line characteristic", "");
        return;
    }
    const int ch = ms.lichar(line);
    const int nseg = ms.nseg(ch);
    const int iseg0 = ms.ifseg(ch);
    // The segments ifseg .. ifseg+nseg-1 of the characteristic must all lie within the segment
    // slots.
    if (nseg < 1 || nseg > MAX_SEGS_PER_CHAR || iseg0 < 1 || iseg0 + nseg - 1 > MAX_SEG_SLOTS) {
        fail(8, "Line" + line_no + " has no valid segments", "");
        return;
    }
    // The point count must fit the table and give a spacing.
    if (n < MIN_TABLE_POINTS || n > MAX_TABLE_POINTS) {
        fail(7,
             "Number of points (" + fio::edit_I(n, 3) + ") in characteristic of line" + line_no +
                 " must be 3 to 40",
             "");
        return;
    }
    const std::size_t un = static_cast<std::size_t>(n);
    if (ten.size() < un || tx.size() < un || ty.size() < un || tz.size() < un || susp.size() < un ||
        tena.size() < un || extra.size() < un) {
        fail(8, "Result arrays hold fewer than" + fio::edit_I(n, 3) + " points", "");
        return;
    }
    if (ncur > 0 &&
        (zlev.size() < static_cast<std::size_t>(ncur) || ucur.size() < static_cast<std::size_t>(ncur) ||
         vcur.size() < static_cast<std::size_t>(ncur))) {
        fail(8, "Current profile holds fewer than" + fio::edit_I(ncur, 3) + " levels", "");
        return;
    }

    // 1. Work storage for LICON2, sized from the segments' element counts.
    const float x3ganc = ms.x3ganc(ch);
    // zf is the vertical distance handed to the configuration routine: the anchor's x3 minus the
    // level's ZL.
    const float zf = x3ganc - zl;
    int elements = 0;
    // A negative element count adds nothing. There is one node more than there are elements, and
    // prof holds 3 values per node.
    for (int k = 0; k < nseg; ++k) elements += std::max(ms.nel(iseg0 + k), 0);
    const std::size_t nodes = static_cast<std::size_t>(elements) + 1;
    std::vector<float> prof, ntens, angl, comp;
    try {
        prof.assign(3 * nodes, 0.0f);
        ntens.assign(nodes, 0.0f);
        angl.assign(nodes, 0.0f);
        comp.assign(nodes, 0.0f);
    } catch (const std::bad_alloc&) {
        fail(2, "Allocation error: ISTAT = " + fio::edit_I(1, 5), "");
        return;
    }

    // 2. Range of the horizontal force.
    if (mode != -1) {
        st.Tt = ms.tmax(ch);
        float Y = 0.0f;
        for (int k = 0; k < nseg; ++k) Y += ms.sleng(iseg0 + k);
        if (Y <= 0.0f) {
            heading(out, line, ch);
            out_line(out, "");
            out_line(out, "");
            out_line(out, "     *** ERROR in routine LICHA2 ***");
            out_line(out, "     Total line length less or equal to zero");
            status = -1;
            return;
        }
        const std::string too_short =
            "Length (" + fio::edit_F(Y, 8, 0) + " m) of line No." + line_no + " is too short";
        float G = Y;
        // With bottom contact, G is ZL plus s times B. For example, Y = 1000 m, zl = 200 m and s =
        // 0 give B = 800 and G = 200. With s = 1 the same line gives B = 400 and G = 600.
        if (ms.ibotco(ch) != 0) {
            const float s = std::sin(ms.anbot(ch));
            const float B = (Y - zl) / (1.0f + s);
            if (B < 0.0f) {
                fail(1, too_short, "");
                return;
            }
            G = zl + s * B;
        } else if (Y <= zl) {
            // A line that cannot reach the anchor has no range of forces.
            fail(1, too_short, "");
            return;
        }
        bool buoys = false;
        for (int k = 0; k < nseg; ++k) buoys = buoys || ms.ibuoy(iseg0 + k) != 0;
        float W = 0.0f;
        // With any buoyed segment, W is the mean over all segments of min(length, G) times |uwiw|.
        // Otherwise the segments are summed from the last one back until G goes negative; the
        // segment that crosses zero is still counted, clipped by min.
        if (buoys) {
            for (int k = 0; k < nseg; ++k)
                W += std::min(ms.sleng(iseg0 + k), G) * std::fabs(ms.uwiw(iseg0 + k));
            W /= static_cast<float>(nseg);
        } else {
            for (int k = nseg - 1; k >= 0; --k) {
                W += std::min(ms.sleng(iseg0 + k), G) * ms.uwiw(iseg0 + k);
                G -= ms.sleng(iseg0 + k);
                if (G < 0.0f) break;
            }
        }
        // THMIN never falls below 0.01745 times 10000. For example, W = 5000 gives 174.5 N, and W
        // = 200000 gives 3490 N.
        st.THMIN = 0.01745f * std::max(10000.0f, W);
        const float r = zl / Y;
        // THMAX is Tt times sqrt(1 - r²). Tt = 1e6 N, zl = 600 m and Y = 1000 m give r = 0.6 and
        // THMAX = 8e5 N. When zl ≥ Y the root clamps to 0, and the range check below then refuses.
        st.THMAX = st.Tt * std::sqrt(std::max(1.0f - r * r, 0.0f));

        // The user sees the estimates in kN. A negative answer status abandons the routine, 0
        // takes the typed value, and any other status keeps the estimate.
        if (mode == 1) {
            int ifile = 0, iresu = 0, qs = 0;
            ResultUnits units{};
            heading(out, line, ch);
            {
                const std::vector<std::string> names{"Min. Horizontal Tension (kN)"};
                const float ranges[2] = {1.0f, 10000.0f};
                float value[1] = {st.THMIN / 1000.0f};
                int iv[1] = {0};
                std::string tv[1];
                READ_PARAMETERS(ifile, iresu, units, names[0], 1, "R", names, ranges, value, iv, tv, qs);
                if (qs < 0) {
                    status = -1;
                    return;
                }
                if (qs == 0) st.THMIN = value[0] * 1000.0f;
            }
            {
                const std::vector<std::string> names{"Max. Tension (kN)"};
                // The maximum tension offered cannot lie below the minimum horizontal tension just
                // chosen.
                const float ranges[2] = {st.THMIN / 1000.0f, 100000.0f};
                float value[1] = {st.Tt / 1000.0f};
                int iv[1] = {0};
                std::string tv[1];
                READ_PARAMETERS(ifile, iresu, units, names[0], 1, "R", names, ranges, value, iv, tv, qs);
                if (qs < 0) {
                    status = -1;
                    return;
                }
                if (qs == 0) st.Tt = value[0] * 1000.0f;
            }
        }
    }

    // 3. Range check.
    if (st.THMAX <= st.THMIN) {
        fail(4, "Estimated minimum horizontal line force larger than specified max horizontal force",
             "THMIN = " + fio::edit_G(st.THMIN / 1000.0f, 10, 4) +
                 "kN,     THMAX = " + fio::edit_G(st.THMAX / 1000.0f, 10, 4) + "kN");
        return;
    }
    {
        const std::vector<std::string> wait{"   TALVEX finite elements computation - WAIT ... "};
        PRINT_TEXT_BLOCK(0, 0, 1, wait);
    }

    const float zanc = x3ganc;
    float botlen = 0.0f, angtop = 0.0f;
    int itdn = 0;
    const int j_top = n - 1;  // 0-based index of the top point
    // Every call shares prof, ntens, angl and comp, and also botlen, angtop and itdn. Point j's
    // results are written straight into the j-th entries.
    auto point = [&](int j, int ncurp, int istart, int& ist) {
        configure(line, 1, zanc, zf, ncurp, zlev, ucur, vcur, prof, ntens, angl, comp, xl[j], ten[j], tx[j],
                  ty[j], tz[j], susp[j], botlen, tena[j], istart, angtop, itdn, out, ist);
    };
    auto cannot = [&]() { fail(5, "Characteristic of line " + line_no + " colud not be computed", ""); };

    // 4. Top point: the horizontal force at which the fairlead tension is Tt.
    tx[j_top] = st.THMAX;
    ten[j_top] = 0.0f;
    // With Tt zero no top configuration is made here. The loop below still computes the top point.
    if (st.Tt != 0.0f) {
        for (int it = 0; it < kTopCorrections; ++it) {
            int ist = 0;
            // The first pass starts the configuration afresh (istart 0); later passes start from
            // the previous one. The current is left out (0 levels) here.
            point(j_top, 0, it == 0 ? 0 : 1, ist);
            if (ist < 0) {
                status = ist;
                return;
            }
            if (ist > 0) {
                // Without a configuration there is nothing to correct from.
                cannot();
                return;
            }
            // The horizontal force is raised by the tension shortfall. For example, Tt = 1e6 N and
            // ten = 9.9e5 N add 1e4 N, and the loop stops once the relative error is at most 1e-5.
            tx[j_top] += st.Tt - ten[j_top];
            if (std::fabs(st.Tt - ten[j_top]) / st.Tt <= kTopAccuracy) break;
        }
        extra[j_top] = comp[0];
    }

    // 5. Stepping down from the top, quadratically spaced in the force.
    const float H = tx[j_top];
    // tx of point j is THMIN + (j-1)² P/(n-1). For example, n = 5, THMIN = 100 and H = 500 give P
    // = 100 and forces 100, 125, 200, 325 and 500. At j = n this is H itself, so the top point is
    // computed again, now with the current.
    const float P = (H - st.THMIN) / static_cast<float>(n - 1);
    bool dummy = false;
    for (int j = n; j >= 1; --j) {
        const std::size_t k = static_cast<std::size_t>(j - 1);
        if (!dummy) {
            tx[k] = st.THMIN + static_cast<float>((j - 1) * (j - 1)) * P / static_cast<float>(n - 1);
            int ist = 0;
            point(j - 1, ncur, 1, ist);
            if (ist == 0) {
                extra[k] = comp[0];
                continue;
            }
            if (ist < 0) {
                status = ist;
                return;
            }
            // A failure at the top point leaves nothing to build dummies from, so the routine
            // stops.
            if (j == n) {
                cannot();
                return;
            }
            // Points 1 to j have no configuration: point j failed, and the loop runs downward.
            const std::string first =
                j == 1
                    ? std::string("Lowest point of the characteristic could not be computed")
                    : "Lowest " + fio::edit_I(j, 2) + " points of the characteristic could not be computed";
            TVQERR(LICHA2_NAME, 6, {std::string_view(first), std::string_view("Dummy entries inserted")},
                   SEVERITY_WARNING, err);
            int ifile = 0, iresu = 0;
            ResultUnits units{};
            // The warning itself does not fail the call. status is cleared before PRESS_RETURN,
            // which may set it.
            status = 0;
            PRESS_RETURN(ifile, iresu, units, 1, status);
            dummy = true;
        }
        // Each dummy entry is 0.9999 of the point above it, so the abscissas keep falling. For
        // example, xl 100 above gives 99.99 below.
        xl[k] = kDummyFactor * xl[k + 1];
        ten[k] = kDummyFactor * ten[k + 1];
        tx[k] = kDummyFactor * tx[k + 1];
        ty[k] = kDummyFactor * ty[k + 1];
        tz[k] = kDummyFactor * tz[k + 1];
        susp[k] = kDummyFactor * susp[k + 1];
        tena[k] = kDummyFactor * tena[k + 1];
    }
}

}  // namespace talvex
