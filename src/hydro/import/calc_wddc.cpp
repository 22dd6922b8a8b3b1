// Wave-drift damping estimated from the mean wave-drift coefficients
// (Aranha's formula).  The change of the mean drift force with a slow
// velocity of the vessel relative to the water follows from the drift force
// itself and its derivatives over wave frequency and wave direction; the
// derivatives are finite differences on the grid of the drift table.
#include "hydro/import/calc_wddc.hpp"
#include "utility/math_constants.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "services/io_units.hpp"
#include "services/tvqerr.hpp"
#include "dialogue/dlg_switches.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "utility/physical_constants.hpp"

namespace talvex {

namespace {

// Scratch table of the drift table's shape restricted to the three force
// components used (surge, sway, yaw): index (i, j, c) with c = 0, 1, 2.
class Work3 {
public:
    Work3(int nf, int nd) : nf_(nf), nd_(nd), v_(static_cast<std::size_t>(nf) * nd * 3, 0.0f) {}
    float& operator()(int i, int j, int c) {
        return v_[(static_cast<std::size_t>(c) * nd_ + static_cast<std::size_t>(j - 1)) * nf_ +
                  static_cast<std::size_t>(i - 1)];
    }

private:
    int nf_, nd_;
    std::vector<float> v_;
};

void list_table(const HydroArray<float>& wddc, const HydroArray<float>& fre,
                const HydroArray<float>& dir, int nf, int nd, int nc) {
    const int unit = io_units().unit(UV_REPORT);
    fio::write_list(unit, {std::string_view(" ")});
    fio::write_list(unit, {std::string_view("Wave-drift damping coefficients")});
    fio::write_list(unit, {std::string_view(
                              nc == 6 ? "Freq  Dir. wddc11, wddc12, wddc13, wddc21, wddc22, wddc23, "
                                        "wddc61 , wddc62, wddc63"
                                      : "Freq  Dir. wddc11, wddc12, wddc13, wddc21, wddc22, wddc23, "
                                        "wddc31 , wddc32, wddc33")});
    const int comps[3] = {1, 2, nc};
    for (int j = 1; j <= nd; ++j) {
        for (int i = 1; i <= nf; ++i) {
            std::string line = fio::edit_F(fre(i), 10, 3) + fio::edit_F(dir(j) * 180.0f / PI_F, 10, 3);
            for (int k : comps)
                for (int l = 1; l <= 3; ++l) line += fio::edit_F(wddc(i, j, k, l), 12, 4);
            fio::write_line(unit, line);
        }
    }
    fio::write_list(unit, {std::string_view(" ")});
}

}  // namespace

void CALC_WDDC(HydroArray<float>& wddc, const HydroArray<float>& cwad, const HydroArray<float>& cwad_fre,
               const HydroArray<float>& cwad_dir, float wddc_length) {
    // The grid is that of the frequency and direction lists; a drift table
    // smaller than its lists is never read past its end.
    const int nf = std::min(cwad_fre.extent(1), cwad.extent(1));
    const int nd = std::min(cwad_dir.extent(1), cwad.extent(2));
    const int nc = cwad.extent(3);

    wddc.deallocate();
    try {
        wddc.allocate({nf, nd, nc, 3});
    } catch (const std::bad_alloc&) {
        wddc.deallocate();
        TVQERR_TEXT("CALC_WDDC", "Allocation error", SEVERITY_ERROR);
        return;
    }
    // Surge, sway and yaw are components 1, 2 and the last one.
    if (nf < 1 || nd < 1 || nc < 3) return;
    const int comps[3] = {1, 2, nc};

    // A difference over two equal grid values has no slope to offer: that
    // derivative is 0, and the call warns once.
    bool equal_points = false;
    const auto slope = [&equal_points](float rise, float run) {
        if (run == 0.0f) {
            equal_points = true;
            return 0.0f;
        }
        return rise / run;
    };
    Work3 dw(nf, nd), db(nf, nd);
    for (int c = 0; c < 3; ++c) {
        const int k = comps[c];
        // Derivative over frequency: one-sided at the ends, central inside.
        if (nf >= 2) {
            for (int j = 1; j <= nd; ++j) {
                dw(1, j, c) = slope(cwad(2, j, k) - cwad(1, j, k), cwad_fre(2) - cwad_fre(1));
                dw(nf, j, c) = slope(cwad(nf, j, k) - cwad(nf - 1, j, k), cwad_fre(nf) - cwad_fre(nf - 1));
                for (int i = 2; i <= nf - 1; ++i)
                    dw(i, j, c) = slope(cwad(i + 1, j, k) - cwad(i - 1, j, k), cwad_fre(i + 1) - cwad_fre(i - 1));
            }
        }
        // Derivative over direction: the list is a closed circle (last
        // point = first + 2 pi), so the ends take a central difference
        // across the closing point.
        if (nd >= 3) {
            for (int i = 1; i <= nf; ++i) {
                const float end = slope(cwad(i, 2, k) - cwad(i, nd - 1, k),
                                        (cwad_dir(2) - cwad_dir(1)) + (cwad_dir(nd) - cwad_dir(nd - 1)));
                db(i, 1, c) = end;
                db(i, nd, c) = end;
                for (int j = 2; j <= nd - 1; ++j)
                    db(i, j, c) = slope(cwad(i, j + 1, k) - cwad(i, j - 1, k), cwad_dir(j + 1) - cwad_dir(j - 1));
            }
        }
    }
    if (equal_points)
        TVQERR_TEXT("CALC_WDDC", "Equal frequencies or directions in drift coefficients: derivative set to 0",
                    SEVERITY_WARNING);

    for (int i = 1; i <= nf; ++i) {
        const float w = cwad_fre(i);
        const float wg = w / GRAVITY_F;
        for (int j = 1; j <= nd; ++j) {
            const float s = std::sin(cwad_dir(j));
            const float co = std::cos(cwad_dir(j));
            for (int c = 0; c < 3; ++c) {
                const int k = comps[c];
                const float p = 4.0f * cwad(i, j, k) + w * dw(i, j, c);
                const float q = db(i, j, c);
                wddc(i, j, k, 1) = wg * (p * co - 2.0f * s * q);
                wddc(i, j, k, 2) = wg * (p * s + 2.0f * co * q);
            }
            wddc(i, j, nc, 3) = wddc(i, j, 2, 2) * wddc_length * wddc_length / 12.0f;
        }
    }

    int ifile = 0, iresu = 0;
    GETFR(ifile, iresu);
    if (ifile >= 3) list_table(wddc, cwad_fre, cwad_dir, nf, nd, nc);
}

}  // namespace talvex
