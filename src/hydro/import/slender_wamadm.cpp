/*
 * Checks the precalculation grid, builds the mass, damping and heave-roll-pitch stiffness matrices
 * and the excitation for each frequency, reads the slender-element model from the file unit and
 * runs SLENDER_RAO to get transfer functions with linearised drag. The converged transfer
 * functions are then laid out as (frequency, direction, motion) on the vessel's direction list.
 * For code 0 each result is shifted through half a circle; for the other codes RAO_STORE completes
 * the table to the full circle. Every failure sets status -1 and returns before the vessel's
 * tables are replaced, and the large tables of one call are held on the heap in a DriverWork.
 */
#include "hydro/import/slender_wamadm.hpp"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "hydro/import/slender_rao.hpp"
#include "hydro/readers/rao_store.hpp"
#include "platform/fio/fio.hpp"
#include "services/tvqerr.hpp"
#include "utility/math_constants.hpp"
#include "utility/physical_constants.hpp"

namespace talvex {
namespace {

// Source name under which refuse reports its errors.
constexpr const char* NAME = "WAMADM";
constexpr std::size_t MODEL_NAME_LENGTH = 72;

// Sign of each motion (surge .. yaw) stored against a grid direction turned
// by half a circle (symmetry code 0).  The grid, the model and the computed
// transfer functions share one frame, so the values are stored as they
// are.  The mirrored directions of codes 1 and 2 take the signs of
// RAO_STORE's completion.
constexpr float TURNED_SIGN[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

// Reports text as an error under WAMADM and marks the call failed; it returns nothing, so the
// driver can leave with return refuse(...).
void refuse(std::string_view text, int& status) {
    TVQERR_TEXT(NAME, text, SEVERITY_ERROR);
    status = -1;
}

// Absolute tolerance in radians, so the end checks accept 0 and the circle fractions up to 1e-5
// off.
bool near(float a, float b) { return std::fabs(a - b) <= SLENDER_DIRECTION_TOL; }

// Code 0: 0 to 2 pi with an odd number of directions; code 1: 0 to pi;
// code 2: 0 to pi/2; always ascending.
bool directions_fit(const HydroArray<float>& dir, int code) {
    const int nd = static_cast<int>(dir.size());
    // The list must be strictly ascending for every code, so a repeated or decreasing entry fails
    // before the ends are checked; e.g. for code 0, the list 0, pi/2, pi, 3pi/2, 2pi passes (five,
    // odd, ends 0 and 2pi), while four directions from 0 to 2pi fail on the count.
    for (int i = 1; i < nd; ++i)
        if (!(dir(i + 1) > dir(i))) return false;
    switch (code) {
        case 0: return nd >= 3 && nd % 2 == 1 && near(dir(1), 0.0f) && near(dir(nd), TWO_PI_F);
        case 1: return nd >= 2 && near(dir(1), 0.0f) && near(dir(nd), PI_F);
        case 2: return nd >= 2 && near(dir(1), 0.0f) && near(dir(nd), HALF_PI_F);
        default: return false;
    }
}

bool extents_are(const HydroArray<float>& a, int e1, int e2, int e3) {
    return a.rank() == 3 && a.extent(1) == e1 && a.extent(2) == e2 && a.extent(3) == e3;
}

// The name left-adjusted and cut to 72 characters, trailing blanks dropped.
std::string model_name(std::string_view name) {
    // E.g. "  wam.inp  " gives "wam.inp"; an all-blank name gives an empty string, which the open
    // step refuses.
    const std::size_t first = name.find_first_not_of(' ');
    std::string s(first == std::string_view::npos ? std::string_view{} : name.substr(first));
    if (s.size() > MODEL_NAME_LENGTH) s.resize(MODEL_NAME_LENGTH);
    const std::size_t last = s.find_last_not_of(' ');
    s.resize(last == std::string::npos ? 0 : last + 1);
    return s;
}

// Swaps the real and imaginary parts, so the exchange undoes itself; it is applied both to the
// excitation going into SLENDER_RAO and to the results coming out.
std::complex<float> exchanged(const std::complex<float>& v) { return {v.imag(), v.real()}; }

// The tables of one call: large, so kept off the stack.
struct DriverWork {
    SlenderRaoTable fexc, rao_pot, rao_visc;
    SlenderMatrixTable mass, damp, stiff;
    PontoonTable pontoons{};
    ColumnTable columns{};
    CylinderTable cylinders{};
};

}  // namespace

void WAMADM(HydroArray<std::complex<float>>& wfm, HydroArray<float>& wfm_fre, HydroArray<float>& wfm_dir,
            int& wfm_isympr, const HydroArray<float>& wff_fre, const HydroArray<float>& wff_dir, int wff_isympr,
            int /*unused*/, const HydroArray<float>& smass, const std::array<float, 9>& stif,
            const HydroArray<float>& amass, const HydroArray<float>& bdamp,
            const HydroArray<std::complex<float>>& wff, int nspec, const float* wspec, const float* sspec,
            std::string_view model_file, std::span<const int> units, int& status) {
    status = 0;
    ERRFLAG_CLEAR();
    if (!smass.allocated()) return refuse("Vessel structural mass 6DOF has not been defined", status);
    if (smass.rank() != 2 || smass.extent(1) != 6 || smass.extent(2) != 6)
        return refuse("Viscous precalculation needs 6 degrees of freedom", status);
    // The grid sizes come from the frequency and direction lists; amass, bdamp and wff must then
    // match them exactly.
    const int nf = static_cast<int>(wff_fre.size());
    const int nd = static_cast<int>(wff_dir.size());
    if (nf < 1 || nf > SLENDER_MAX_FRE || nd < 1 || nd > SLENDER_MAX_DIR)
        return refuse("Viscous precalculation: 1 to 60 frequencies and 1 to 12 directions", status);
    if (nspec < 2 || nspec > SLENDER_MAX_SPEC)
        return refuse("Viscous precalculation: wave spectrum needs 2 to 300 points", status);
    if (!directions_fit(wff_dir, wff_isympr))
        return refuse("Viscous precalculation: directions do not fit the symmetry code", status);
    if (!extents_are(amass, 6, 6, nf) || !extents_are(bdamp, 6, 6, nf) || wff.rank() != 3 ||
        wff.extent(1) != 6 || wff.extent(2) != nd || wff.extent(3) != nf)
        return refuse("Viscous precalculation: grid tables do not match its frequencies and directions", status);
    // A short unit list throws instead of being reported; units[1] and units[2] are read below.
    if (units.size() < 3) throw std::invalid_argument("WAMADM: unit list");

    auto wk = std::make_unique<DriverWork>();
    float omega[SLENDER_MAX_FRE], wavek[SLENDER_MAX_FRE], beta[SLENDER_MAX_DIR];
    for (int i = 1; i <= nf; ++i) {
        omega[i - 1] = wff_fre(i);
        // Deep-water wave number k = omega^2 / g; with g = 9.81 m/s^2, omega 0.5 rad/s gives about
        // 0.0255 per metre.
        wavek[i - 1] = omega[i - 1] * omega[i - 1] / GRAVITY_F;
        for (int c = 1; c <= 6; ++c)
            for (int r = 1; r <= 6; ++r) {
                // Total mass is structural plus the added mass of that frequency; damping is the
                // potential damping alone, the viscous damping entering inside SLENDER_RAO.
                wk->mass(r, c, i) = smass(r, c) + amass(r, c, i);
                wk->damp(r, c, i) = bdamp(r, c, i);
                // Stiffness is cleared first so that only the heave, roll, pitch block (rows and
                // columns 3 to 5) carries stif, read column by column as stif[r + 3c].
                wk->stiff(r, c, i) = 0.0f;
            }
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) wk->stiff(3 + r, 3 + c, i) = stif[static_cast<std::size_t>(r + 3 * c)];
        for (int d = 1; d <= nd; ++d)
            for (int k = 1; k <= 6; ++k) wk->fexc(i, d, k) = exchanged(wff(k, d, i));
    }
    for (int d = 1; d <= nd; ++d) beta[d - 1] = wff_dir(d);

    // The model file.
    const std::string name = model_name(model_file);
    // The model is read on the file unit, which is closed right after reading whatever the
    // outcome.
    const int unit = units[2];
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Old;
    o.read_only = true;
    if (name.empty() || fio::open(unit, name, o) != 0)
        return refuse("Could not open slender-element model file " + name, status);
    int npon = 0, ncol = 0, ncyl = 0;
    float zref = 0.0f;
    int read_status = 0;
    READ_SLENDER_MODEL(unit, npon, ncol, ncyl, zref, wk->pontoons, wk->columns, wk->cylinders, read_status);
    fio::close(unit);
    // Too many elements gets its own message; any other nonzero read status gives the general read
    // error.
    if (read_status == SLENDER_TOO_MANY)
        return refuse("Slender-element model: at most 20 pontoons, 16 columns and 50 cylinders", status);
    if (read_status != 0) return refuse("Error reading slender-element model file " + name, status);

    int solve_status = 0;
    SLENDER_RAO(nf, omega, wavek, nd, beta, zref, SLENDER_WATER_DENSITY, wk->fexc, wk->mass, wk->damp, wk->stiff,
                npon, wk->pontoons, ncol, wk->columns, ncyl, wk->cylinders, nspec, wspec, sspec, wk->rao_pot,
                wk->rao_visc, units[1], solve_status);
    if (solve_status < 0) {
        // The singular-matrix message has been written; the imported
        // transfer functions stay.
        status = -1;
        return;
    }

    // The results in the vessel's layout, built aside so that the vessel's
    // tables change only when everything is in place.
    HydroArray<float> new_fre, new_dir;
    HydroArray<std::complex<float>> new_wfm;
    new_fre.allocate({nf});
    for (int i = 1; i <= nf; ++i) new_fre(i) = wff_fre(i);
    // A copy, so that RAO_STORE can change it without touching the grid's own code.
    int code = wff_isympr;
    if (code == 0) {
        // Code 0 with five directions 0, pi/2, pi, 3pi/2, 2pi (h = 2): the first loop fills places
        // 1 to 3 from sources 3, 4, 5 at 0, pi/2, pi, and the second fills places 4 and 5 from
        // sources 2 and 3 at 3pi/2 and 2pi, so each result is stored half a circle from the
        // direction it was computed for.
        const int h = nd / 2;
        new_dir.allocate({nd});
        new_wfm.allocate({nf, nd, 6});
        auto place = [&](int m, int source, float direction) {
            new_dir(m) = direction;
            for (int k = 1; k <= 6; ++k)
                for (int i = 1; i <= nf; ++i)
                    new_wfm(i, m, k) = TURNED_SIGN[k - 1] * exchanged(wk->rao_visc(i, source, k));
        };
        for (int m = 1; m <= h + 1; ++m) place(m, h + m, wff_dir(h + m) - PI_F);
        for (int m = 1; m <= nd - h - 1; ++m) place(h + 1 + m, 1 + m, wff_dir(1 + m) + PI_F);
    } else {
        new_dir.allocate({nd});
        new_wfm.allocate({nf, nd, 6});
        for (int d = 1; d <= nd; ++d) {
            new_dir(d) = wff_dir(d);
            for (int k = 1; k <= 6; ++k)
                for (int i = 1; i <= nf; ++i) new_wfm(i, d, k) = exchanged(wk->rao_visc(i, d, k));
        }
        // RAO_STORE sets code to 0 on success, so a code that is still nonzero means its storage
        // failed.
        RAO_STORE(new_wfm, new_dir, new_fre, code);
        if (code != 0) {
            status = -1;  // reported by RAO_STORE
            return;
        }
    }
    // Only here are the vessel's tables replaced; the symmetry code becomes 0 because the list now
    // covers the full circle.
    wfm = std::move(new_wfm);
    wfm_fre = std::move(new_fre);
    wfm_dir = std::move(new_dir);
    wfm_isympr = 0;
}

}  // namespace talvex
