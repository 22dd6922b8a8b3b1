/*
 * Solves the vessel motions with iteratively linearised viscous drag of the slender elements. For
 * each direction, SLENDER_RAO first solves without viscous terms and keeps that result as rao_pot.
 * It then repeats two steps: SLENDER_VISCOUS_LOADS sums every element's drag excitation and
 * damping at the current motions, and CMOT re-solves each frequency. This stops when the relative
 * change of the RMS motions is small enough or the iteration limit is reached. CMOT turns the
 * complex 6 x 6 equation into a real 12 x 12 system for GAUSS_JORDAN_SOLVE. Element buffers,
 * totals and run statistics live in one static SlenderWork shared by all calls, so none of this is
 * re-entrant.
 */
#include "hydro/import/slender_rao.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "dialogue/dlg_switches.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "services/io_units.hpp"
#include "services/tvqerr.hpp"
#include "utility/math_constants.hpp"
#include "utility/physical_constants.hpp"

namespace talvex {
namespace {

// Dialogue switch value from which the per-iteration RMS values are listed on the report unit.
constexpr int IFILE_ITERATION_LISTING = 5;

// The working tables of the motion solution (module level, not re-entrant).
struct SlenderWork {
    SlenderRaoTable visc_force;
    SlenderViscDamping visc_damp;
    ElementForce elem_force;
    ElementDamping elem_damp;
    SlenderRunInfo info;
};

// Created on first use and shared by every call; SLENDER_RAO resets info at the start of each run.
SlenderWork& work() {
    static SlenderWork w;
    return w;
}

void singular_message(int unit) {
    for (int i = 0; i < 4; ++i) fio::write_line(unit, "");
    fio::write_line(unit, "     *** THE COEFFICIENT MATRIX IN CMOT IS SINGULAR ***");
    fio::write_line(unit, "");
}

// Adds one element's loads into the totals of direction d for frequencies 1..nfre. Each inner loop
// walks nfre consecutive entries from the first frequency.
void add_element(int nfre, int d, const ElementForce& ef, const ElementDamping& ed, SlenderRaoTable& force,
                 SlenderViscDamping& damp) {
    for (int k = 1; k <= 6; ++k) {
        std::complex<float>* dst = &force(1, d, k);
        const std::complex<float>* src = &ef(1, k);
        for (int f = 0; f < nfre; ++f) dst[f] += src[f];
    }
    for (int c = 1; c <= 6; ++c)
        for (int r = 1; r <= 6; ++r) {
            float* dst = &damp(1, d, r, c);
            const float* src = ed.v.data() + ElementDamping::index(1, r, c);
            for (int f = 0; f < nfre; ++f) dst[f] += src[f];
        }
}

// RMS of each motion of direction d over the spectrum.
void rms_motions(int nfre, const float* omega, int d, const SlenderRaoTable& rao, int nspec, const float* wspec,
                 const float* sspec, float sigma[6]) {
    std::array<float, SLENDER_MAX_FRE> modulus{};
    for (int k = 1; k <= 6; ++k) {
        // Only the modulus of each transfer function enters the RMS; the phase is dropped.
        for (int f = 1; f <= nfre; ++f) modulus[static_cast<std::size_t>(f - 1)] = std::abs(rao(f, d, k));
        RESPONSE_RMS(nfre, modulus.data(), omega, nspec, sspec, wspec, sigma[k - 1]);
    }
}

bool zero_length(float x1, float y1, float z1, float x2, float y2, float z2) {
    // Exact float comparison, so ends that differ only by rounding count as distinct.
    return x1 == x2 && y1 == y2 && z1 == z2;
}

// One warning for each element whose two ends coincide (a cylinder or
// column only when it reaches below the still-water level): such an element
// has no axis and contributes nothing.
void warn_zero_length(int npon, const PontoonTable& pon, int ncol, const ColumnTable& col, int ncyl,
                      const CylinderTable& cyl) {
    int count = 0;
    for (int i = 0; i < npon; ++i) {
        const auto& p = pon[static_cast<std::size_t>(i)];
        // Both pontoon ends share one z, so equal x and y are enough.
        if (p[PON_X1] == p[PON_X2] && p[PON_Y1] == p[PON_Y2]) ++count;
    }
    for (int i = 0; i < ncyl; ++i) {
        const auto& c = cyl[static_cast<std::size_t>(i)];
        if (zero_length(c[CYL_X1], c[CYL_Y1], c[CYL_Z1], c[CYL_X2], c[CYL_Y2], c[CYL_Z2]) && c[CYL_Z1] < 0.0f)
            ++count;
    }
    for (int i = 0; i < ncol; ++i) {
        const auto& c = col[static_cast<std::size_t>(i)];
        if (c[COL_ZA] == c[COL_ZB] && c[COL_ZA] < 0.0f) ++count;
    }
    for (int i = 0; i < count; ++i)
        TVQERR_TEXT("SLENDER_RAO", "Slender element of zero length ignored", SEVERITY_WARNING);
}

}  // namespace

void GAUSS_JORDAN_SOLVE(float* A, int lda, int n, float* Bm, int m, int /*ignored1*/, int /*ignored2*/,
                        int& flag, int* work) {
    // flag 1 means solved and 2 means singular. For n < 1 the function returns at once with flag
    // 1.
    flag = 1;
    if (n < 1) return;
    // work must hold 3 * lda ints: pivot marks, pivot rows and pivot columns. A and Bm are
    // column-major with leading dimension lda.
    int* ipiv = work;
    int* indxr = work + lda;
    int* indxc = work + 2 * lda;
    auto a = [&](int i, int j) -> float& { return A[i + static_cast<std::ptrdiff_t>(j) * lda]; };
    auto b = [&](int i, int j) -> float& { return Bm[i + static_cast<std::ptrdiff_t>(j) * lda]; };

    for (int j = 0; j < n; ++j) ipiv[j] = 0;
    for (int i = 0; i < n; ++i) {
        float big = 0.0f;
        int irow = -1, icol = -1;
        for (int j = 0; j < n; ++j) {
            // Full pivoting takes the largest |a(j, k)| over rows and columns not yet pivoted. The
            // strict > means zero and NaN entries are never chosen.
            if (ipiv[j] == 1) continue;
            for (int k = 0; k < n; ++k) {
                if (ipiv[k] == 0) {
                    const float v = std::fabs(a(j, k));
                    if (v > big) {
                        big = v;
                        irow = j;
                        icol = k;
                    }
                } else if (ipiv[k] > 1) {
                    // A column counted twice also ends the solve as singular.
                    flag = 2;
                    return;
                }
            }
        }
        // No element left that is not zero: the matrix is singular.  (Going
        // on would divide by zero with a pivot that was never chosen.)
        if (irow < 0) {
            flag = 2;
            return;
        }
        ++ipiv[icol];
        // The pivot row moves onto the diagonal row icol, in A and in the right-hand sides alike.
        if (irow != icol) {
            for (int l = 0; l < n; ++l) std::swap(a(irow, l), a(icol, l));
            for (int l = 0; l < m; ++l) std::swap(b(irow, l), b(icol, l));
        }
        indxr[i] = irow;
        indxc[i] = icol;
        const float pivinv = 1.0f / a(icol, icol);
        // Setting the pivot to 1 before scaling leaves pivinv in its place, which builds the
        // inverse in A.
        a(icol, icol) = 1.0f;
        for (int l = 0; l < n; ++l) a(icol, l) *= pivinv;
        for (int l = 0; l < m; ++l) b(icol, l) *= pivinv;
        for (int ll = 0; ll < n; ++ll) {
            if (ll == icol) continue;
            const float dum = a(ll, icol);
            a(ll, icol) = 0.0f;
            for (int l = 0; l < n; ++l) a(ll, l) -= a(icol, l) * dum;
            for (int l = 0; l < m; ++l) b(ll, l) -= b(icol, l) * dum;
        }
    }
    // The row interchanges are undone as column swaps in reverse order, so A ends as the inverse;
    // Bm already holds the solution.
    for (int l = n - 1; l >= 0; --l) {
        if (indxr[l] != indxc[l])
            for (int k = 0; k < n; ++k) std::swap(a(k, indxr[l]), a(k, indxc[l]));
    }
    // Each column must have been pivoted exactly once.
    for (int j = 0; j < n; ++j)
        if (ipiv[j] != 1) flag = 2;
}

bool CMOT(float w, const float* M, const float* B, const float* Bv, const float* C, std::complex<float>* F,
          const std::complex<float>* Fv, int message_unit, std::complex<float>* X) {
    // The unknowns are the real parts of X in 0..5 and the imaginary parts in 6..11.
    constexpr int N = 12;
    // F is changed in place; SLENDER_RAO passes a copy, so fexc stays unchanged.
    for (int k = 0; k < 6; ++k) F[k] += Fv[k];
    float A[N * N];
    float b[N];
    const float w2 = w * w;
    // With the time factor exp(-i w t), (C - w² M - i w (B + Bv)) X = F splits into [R, wB; -wB,
    // R] [Xr; Xi] = [Fr; Fi], where R = C - w² M. All matrices are column-major 6 x 6.
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) {
            const float restoring = C[r + 6 * c] - w2 * M[r + 6 * c];
            const float damping = w * (B[r + 6 * c] + Bv[r + 6 * c]);
            A[r + N * c] = restoring;
            A[(r + 6) + N * (c + 6)] = restoring;
            A[r + N * (c + 6)] = damping;
            A[(r + 6) + N * c] = -damping;
        }
    for (int k = 0; k < 6; ++k) {
        b[k] = F[k].real();
        b[k + 6] = F[k].imag();
    }
    int flag = 0;
    int iwork[3 * N];
    // One right-hand side; the solver ignores the two trailing size arguments.
    GAUSS_JORDAN_SOLVE(A, N, N, b, 1, N, 1, flag, iwork);
    if (flag != 1) singular_message(message_unit);
    // X is filled even after a failure; only the return value tells whether it is a solution.
    for (int k = 0; k < 6; ++k) X[k] = {b[k], b[k + 6]};
    return flag == 1;
}

void SLENDER_VISCOUS_LOADS(int d, int npon, int ncol, int ncyl, float zref, const PontoonTable& pontoons,
                           const ColumnTable& columns, const CylinderTable& cylinders, int /*ndir*/, int nfre,
                           const float* omega, const float* wavek, float beta, int message_unit, int trace,
                           float pi, float rho, float gravity, const SlenderRaoTable& rao_visc,
                           SlenderRaoTable& visc_force, SlenderViscDamping& visc_damp, int nspec,
                           const float* sspec, const float* wspec) {
    // Sizes beyond the fixed tables throw before anything is written.
    if (nfre > SLENDER_MAX_FRE || d < 1 || d > SLENDER_MAX_DIR || npon > SLENDER_MAX_PONTOONS ||
        ncol > SLENDER_MAX_COLUMNS || ncyl > SLENDER_MAX_CYLINDERS)
        throw std::invalid_argument("SLENDER_VISCOUS_LOADS: table sizes");
    // Only direction d and frequencies 1..nfre are cleared, so other directions keep their totals.
    for (int k = 1; k <= 6; ++k)
        for (int f = 1; f <= nfre; ++f) visc_force(f, d, k) = {0.0f, 0.0f};
    for (int c = 1; c <= 6; ++c)
        for (int r = 1; r <= 6; ++r)
            for (int f = 1; f <= nfre; ++f) visc_damp(f, d, r, c) = 0.0f;

    // Shared element buffers: SLPOND and SLCYLD clear them on each call, so add_element adds just
    // the one element.
    ElementForce& ef = work().elem_force;
    ElementDamping& ed = work().elem_damp;
    for (int i = 0; i < npon; ++i) {
        const auto& p = pontoons[static_cast<std::size_t>(i)];
        // Both pontoon ends take the height PON_Z, and the factors follow SLPOND's parameter order
        // fv2, fh2, fh1, fv1.
        SLPOND(p[PON_X1], p[PON_Y1], p[PON_Z], p[PON_X2], p[PON_Y2], p[PON_Z], zref, p[PON_FV2], p[PON_FH2],
               p[PON_FH1], p[PON_FV1], beta, omega, pi, gravity, rho, trace, message_unit, d, nfre, wavek,
               SLENDER_SEGMENTS, rao_visc, nspec, sspec, wspec, ef, ed);
        add_element(nfre, d, ef, ed, visc_force, visc_damp);
    }
    // Cylinders and columns: SLCYLD on working copies of the two ends.
    auto tube = [&](float x1, float y1, float z1, float x2, float y2, float z2, float d_drag, float cd) {
        // The lambda takes the ends by value, so SLCYLD's reordering and clipping never change the
        // cylinder or column tables.
        SLCYLD(x1, y1, z1, x2, y2, z2, zref, d_drag, cd, beta, omega, nfre, pi, gravity, rho, trace, message_unit,
               d, wavek, SLENDER_SEGMENTS, rao_visc, nspec, sspec, wspec, ef, ed);
        add_element(nfre, d, ef, ed, visc_force, visc_damp);
    };
    for (int i = 0; i < ncyl; ++i) {
        const auto& c = cylinders[static_cast<std::size_t>(i)];
        tube(c[CYL_X1], c[CYL_Y1], c[CYL_Z1], c[CYL_X2], c[CYL_Y2], c[CYL_Z2], c[CYL_D], c[CYL_CD]);
    }
    for (int i = 0; i < ncol; ++i) {
        const auto& c = columns[static_cast<std::size_t>(i)];
        // A column is vertical, with both ends at (COL_X, COL_Y) and heights COL_ZA and COL_ZB in
        // either order.
        tube(c[COL_X], c[COL_Y], c[COL_ZA], c[COL_X], c[COL_Y], c[COL_ZB], c[COL_D], c[COL_CD]);
    }
}

// Statistics of the latest SLENDER_RAO run: singular solves, and iterations and convergence per
// direction.
const SlenderRunInfo& slender_rao_last_run() { return work().info; }

void SLENDER_RAO(int nfre, const float* omega, const float* wavek, int ndir, const float* beta, float zref,
                 float rho, const SlenderRaoTable& fexc, const SlenderMatrixTable& mass,
                 const SlenderMatrixTable& damp, const SlenderMatrixTable& stiff, int npon,
                 const PontoonTable& pontoons, int ncol, const ColumnTable& columns, int ncyl,
                 const CylinderTable& cylinders, int nspec, const float* wspec, const float* sspec,
                 SlenderRaoTable& rao_pot, SlenderRaoTable& rao_visc, int message_unit, int& status) {
    if (nfre > SLENDER_MAX_FRE || ndir > SLENDER_MAX_DIR || nspec > SLENDER_MAX_SPEC)
        throw std::invalid_argument("SLENDER_RAO: table sizes");
    status = 0;
    SlenderWork& wk = work();
    // Reset so that a shorter or failing run reports nothing left over from the previous one.
    wk.info = SlenderRunInfo{};
    warn_zero_length(npon, pontoons, ncol, columns, ncyl, cylinders);

    const bool listing = DLG_GET_SWITCH(SW_IFILE) >= IFILE_ITERATION_LISTING;
    const int report_unit = io_units().unit(UV_REPORT);
    const float no_damping[36] = {};
    const std::complex<float> no_force[6] = {};

    // F is copied from fexc because CMOT adds Fv into it. A singular solve sets status to -1 and
    // is counted, but the run goes on.
    auto solve = [&](int f, int d, const float* Bv, const std::complex<float>* Fv) {
        std::complex<float> F[6], X[6];
        for (int k = 0; k < 6; ++k) F[k] = fexc(f, d, k + 1);
        if (!CMOT(omega[f - 1], mass.matrix(f), damp.matrix(f), Bv, stiff.matrix(f), F, Fv, message_unit, X)) {
            ++wk.info.singular_solves;
            status = -1;
        }
        for (int k = 0; k < 6; ++k) rao_visc(f, d, k + 1) = X[k];
    };

    for (int d = 1; d <= ndir; ++d) {
        for (int f = 1; f <= nfre; ++f) {
            // The first pass has no viscous terms; its result is kept in rao_pot and starts the
            // linearisation.
            solve(f, d, no_damping, no_force);
            for (int k = 1; k <= 6; ++k) rao_pot(f, d, k) = rao_visc(f, d, k);
        }
        float sigma_old[6], sigma_new[6];
        rms_motions(nfre, omega, d, rao_visc, nspec, wspec, sspec, sigma_old);

        for (int it = 1;; ++it) {
            // All frequencies are linearised on the previous pass before any is re-solved; trace 0
            // suppresses the element trace lines.
            SLENDER_VISCOUS_LOADS(d, npon, ncol, ncyl, zref, pontoons, columns, cylinders, ndir, nfre, omega,
                                  wavek, beta[d - 1], message_unit, 0, PI_F, rho, GRAVITY_F, rao_visc,
                                  wk.visc_force, wk.visc_damp, nspec, sspec, wspec);
            for (int f = 1; f <= nfre; ++f) {
                float Bv[36];
                std::complex<float> Fv[6];
                for (int c = 1; c <= 6; ++c)
                    for (int r = 1; r <= 6; ++r) Bv[(r - 1) + 6 * (c - 1)] = wk.visc_damp(f, d, r, c);
                for (int k = 1; k <= 6; ++k) Fv[k - 1] = wk.visc_force(f, d, k);
                solve(f, d, Bv, Fv);
            }
            rms_motions(nfre, omega, d, rao_visc, nspec, wspec, sspec, sigma_new);
            float change = 0.0f;
            // Motions whose new RMS is at or below SLENDER_RMS_ZERO are skipped. For the rest the
            // relative change is |new - old| / new: a change from 1.0 to 1.1 gives 0.1 / 1.1,
            // about 0.091.
            for (int k = 0; k < 6; ++k)
                if (sigma_new[k] > SLENDER_RMS_ZERO)
                    change = std::max(change, std::fabs((sigma_new[k] - sigma_old[k]) / sigma_new[k]));
            wk.info.iterations[static_cast<std::size_t>(d - 1)] = it;
            // iterations records the passes of direction d; converged stays false when the limit
            // is reached.
            if (change <= SLENDER_TOLERANCE) {
                wk.info.converged[static_cast<std::size_t>(d - 1)] = true;
                break;
            }
            if (it >= SLENDER_MAX_ITERATIONS) {
                fio::write_line(message_unit, "");
                fio::write_line(message_unit, "");
                // The reported period belongs to the last frequency: omega = 0.5 gives 2 pi / 0.5,
                // about 12.57.
                const float period = 2.0f * PI_F / omega[nfre - 1];
                fio::write_line(message_unit, "   WARNING : CONVERGENCE NOT OBTAINED AFTER " + fio::edit_I(it, 2) +
                                                  "ITERATIONS FOR PERIOD :" + fio::edit_F(period, 6, 2));
                break;
            }
            // Only passes that neither converged nor hit the limit are listed, and they carry
            // sigma_new into sigma_old.
            for (int k = 0; k < 6; ++k) {
                sigma_old[k] = sigma_new[k];
                if (listing)
                    fio::write_line(report_unit,
                                    fio::edit_I(it, 3) + fio::edit_I(k + 1, 3) + fio::edit_F(sigma_new[k], 8, 3));
            }
        }
    }
}

}  // namespace talvex
