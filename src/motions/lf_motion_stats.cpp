// LF motion statistics on the kept LF model.
#include "motions/lf_motion_stats.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <new>
#include <string>
#include <vector>

#include "dialogue/dlg_questions.hpp"
#include "dialogue/dlg_switches.hpp"
#include "loads/envforce_current_wind.hpp"
#include "loads/wave_spectrum_store.hpp"
#include "model/vessel_hydro_data.hpp"
#include "motions/lf_extremes.hpp"
#include "motions/lf_modal.hpp"
#include "motions/lf_spectra.hpp"
#include "motions/lf_stochastic.hpp"
#include "loads/stats_short_term.hpp"
#include "numerics/kinematics.hpp"
#include "numerics/lapack.hpp"
#include "numerics/tables.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "services/stats_settings.hpp"
#include "services/tvqerr.hpp"
#include "utility/math_constants.hpp"

namespace talvex {

// A function-local static, so every caller shares one LF model; LFSTAT either rebuilds it or
// reuses it, depending on NEWLIN, the `built` flag and the order of the stored covariances.
LfStoredModel& lf_stored_model() {
    static LfStoredModel model;
    return model;
}

// Assigning a default model clears `built` and empties the arrays, so the next LFSTAT call
// rebuilds the model whatever NEWLIN says.
void reset_lf_stored_model() { lf_stored_model() = LfStoredModel{}; }

namespace {

using cf = std::complex<float>;

// Reports the message under LFSTAT with error severity to the given unit and marks the call failed
// with ISTAT -1.
void lfstat_error(int number, std::string_view text, int unit, int& ISTAT) {
    TVQERR("LFSTAT", number, {text}, SEVERITY_ERROR, unit);
    ISTAT = -1;
}

// Headers of the spectral listings, per table.
std::string force_header(int i, int n) {
    // In 3 degrees of freedom the components are numbered 1, 2 and 6, so one header covers all six
    // upper-triangle pairs.
    if (n == 3) return " No. Omega   Spec11     Spec12     Spec16     Spec22     Spec26     Spec66";
    static const char* const h[6] = {" No.    Omega       Spec11     Spec12     Spec13     Spec14     Spec15     Spec16",
                                     " No.    Omega     Spec22    Spec23    Spec24    Spec25    Spec26",
                                     " No.    Omega     Spec33    Spec34    Spec35    Spec36",
                                     " No.    Omega     Spec44    Spec45    Spec46", " No.    Omega     Spec55    Spec56",
                                     " No.    Omega     Spec66"};
    // t runs 1 to 6, one header per row of the upper triangle; table 1 has six columns of values
    // and table 6 has one.
    return h[i - 1];
}

std::string motion_header(int i, int n) {
    if (n == 3) return "  No.    Omega     Spec11     Spec12     Spec16     Spec22     Spec26     Spec66";
    static const char* const h[6] = {"  No.    Omega     Spec11     Spec12     Spec13     Spec14     Spec15     Spec16",
                                     "  No.    Omega     Spec22     Spec23    Spec24    Spec25    Spec26",
                                     "  No.    Omega     Spec33     Spec34    Spec35    Spec36",
                                     "  No.    Omega     Spec44     Spec45    Spec46", "  No.    Omega     Spec55     Spec56",
                                     "  No.    Omega     Spec66"};
    return h[i - 1];
}

// The tables of a spectral listing: 3 DOF one table of the upper triangle,
// 6 DOF one table per row of it.  value(k, i, j) and freq(k) per row k.
template <class Value, class Freq, class Header>
void spectral_tables(int unit, int n, int rows, Value value, Freq freq, Header header) {
    // Any other order writes nothing, and the caller gets no report of it.
    if (n != 3 && n != 6) return;
    const int tables = n == 3 ? 1 : 6;
    for (int t = 1; t <= tables; ++t) {
        fio::write_line(unit, "");
        fio::write_line(unit, header(t, n));
        for (int k = 1; k <= rows; ++k) {
            // Each line is a 4-wide row number followed by the frequency text that freq()
            // supplies, then one 11-wide E field per value.
            std::string line = fio::edit_I(k, 4) + freq(k);
            if (n == 3) {
                for (int i = 1; i <= 3; ++i)
                    for (int j = i; j <= 3; ++j) line += fio::edit_E(value(k, i, j), 11, 3);
            } else {
                // Table t lists row t from column t to column 6, so the six tables together cover
                // the upper triangle once.
                for (int j = t; j <= 6; ++j) line += fio::edit_E(value(k, t, j), 11, 3);
            }
            fio::write_line(unit, line);
        }
    }
}

// Lists the stored force spectra at the table frequencies; row k of SFORCE goes with FREQ[k-1].
void force_listing(int unit, const LfStoredModel& m, int n) {
    fio::write_line(unit, "");
    fio::write_line(unit, "");
    fio::write_line(unit, " POWER SPECTRA OF LF FORCE");
    spectral_tables(
        unit, n, static_cast<int>(m.FREQ.size()), [&](int k, int i, int j) { return m.SFORCE(k, i, j); },
        [&](int k) { return fio::edit_F(m.FREQ[static_cast<std::size_t>(k - 1)], 6, 3); }, force_header);
}

void written_note(int unit, std::string_view what) {
    fio::write_line(unit, "");
    fio::write_line(unit, " (Spectra of LF " + std::string(what) + " written to file )");
    fio::write_line(unit, "");
}

// S_x = H S_F H^H at the listing frequencies 0, dw, ... up to a period of
// 30 s; a singular system matrix gives a row of zeros.
bool motion_listing(int unit, const LfStoredModel& m, const LfMatrix& M, int n) {
    // With fewer than two frequencies, or a spacing that is not positive, the listing is skipped
    // but counted as done, so the caller reports nothing.
    const int NF = static_cast<int>(m.FREQ.size());
    if (NF < 2) return true;
    // The step is a twentieth of the first table spacing. The constant 0.20943952 is 2π/30, the
    // frequency of a 30 s period. Example: FREQ 0.01, 0.02 gives dw = 0.0005 and 0.20943952/0.0005
    // = 418.9, so rows = int(419.4) + 1 = 420, covering 0 to 0.2095 rad/s.
    const float dw = (m.FREQ[1] - m.FREQ[0]) / 20.0f;
    if (!(dw > 0.0f)) return true;
    const int rows = static_cast<int>(0.20943952f / dw + 0.5f) + 1;
    std::vector<float> w;
    std::vector<float> Sx;
    try {
        w.resize(static_cast<std::size_t>(rows));
        Sx.assign(static_cast<std::size_t>(rows) * n * n, 0.0f);
    } catch (const std::bad_alloc&) {
        // False only when allocation fails; LFSTAT then reports an allocation error.
        return false;
    }
    const std::size_t nn = static_cast<std::size_t>(n) * n;
    std::vector<cf> A(nn), H(nn), S(nn), R(nn);
    std::vector<int> ipiv(static_cast<std::size_t>(n));
    for (int k = 1; k <= rows; ++k) {
        const float f = static_cast<float>(k - 1) * dw;
        w[static_cast<std::size_t>(k - 1)] = f;
        int ix = 1;
        float wt = 1.0f;
        // The force spectrum at f is taken as wt·S(ix) + (1−wt)·S(ix+1). The upper row is clamped
        // to NF, so beyond the last table row that row itself is used.
        FIND_BRACKET(ix, wt, f, StridedView<const float>(m.FREQ.data(), NF));
        for (int b = 1; b <= n; ++b)
            for (int a = 1; a <= n; ++a) {
                const std::size_t q = static_cast<std::size_t>(a - 1) + static_cast<std::size_t>(b - 1) * n;
                // A is the dynamic stiffness K − f²M + i f B at f. H starts as the identity, so
                // cgesv overwrites it with A⁻¹, the transfer matrix that the congruence H S Hᴴ
                // needs.
                A[q] = cf(m.KLIN(a, b) - f * f * M(a, b), f * m.BLIN(a, b));
                H[q] = cf(a == b ? 1.0f : 0.0f, 0.0f);
                S[q] = cf(wt * m.SFORCE(ix, a, b) + (1.0f - wt) * m.SFORCE(std::min(ix + 1, NF), a, b), 0.0f);
            }
        // When the matrix is singular the row is skipped and keeps the zeros from the assign
        // above.
        if (lapack::cgesv(n, n, A.data(), n, ipiv.data(), H.data(), n) != 0) continue;
        HERMITIAN_CONGRUENCE(H.data(), S.data(), R.data(), n, n);
        // Only the magnitude of each complex cross spectrum is kept; the listing says so in its
        // heading.
        for (std::size_t q = 0; q < nn; ++q) Sx[static_cast<std::size_t>(k - 1) * nn + q] = std::abs(R[q]);
    }
    fio::write_line(unit, "");
    fio::write_line(unit, "");
    fio::write_line(unit, " POWER SPECTRA OF LF MOTION ");
    fio::write_line(unit, "");
    fio::write_line(unit, "");
    fio::write_line(unit, " (Absolute value of complex cross spectra shown)");
    spectral_tables(
        unit, n, rows,
        [&](int k, int i, int j) {
            // Row k of Sx is an n×n block stored column by column, matching R.
            return Sx[static_cast<std::size_t>(k - 1) * nn + static_cast<std::size_t>(i - 1) +
                      static_cast<std::size_t>(j - 1) * n];
        },
        [&](int k) { return fio::edit_E(w[static_cast<std::size_t>(k - 1)], 12, 4); }, motion_header);
    return true;
}

void matrix_rows(int unit, const LfMatrix& X, int n) {
    for (int i = 1; i <= n; ++i) {
        std::string line = " ";
        for (int j = 1; j <= n; ++j) line += fio::edit_E(X(i, j), 13, 5);
        fio::write_line(unit, line);
    }
}

// The mass matrix comes from the vessel data, not the stored model, so it is passed in beside BLIN
// and KLIN.
void coefficient_matrices(int unit, const LfStoredModel& m, const LfMatrix& M, int n) {
    for (int i = 0; i < 3; ++i) fio::write_line(unit, "");
    fio::write_line(unit, "====== COEFFICIENT MATRICES OF LINEARIZED LF MODEL ======");
    fio::write_line(unit, "");
    fio::write_line(unit, "             (Units: kg, N, s, m, rad)");
    fio::write_line(unit, "");
    fio::write_line(unit, "");
    const std::string b15(15, ' ');
    fio::write_line(unit, b15 + "  **** Mass matrix ***");
    fio::write_line(unit, "");
    matrix_rows(unit, M, n);
    fio::write_line(unit, "");
    fio::write_line(unit, b15 + " **** Damping matrix ***");
    fio::write_line(unit, "");
    matrix_rows(unit, m.BLIN, n);
    fio::write_line(unit, "");
    fio::write_line(unit, b15 + "**** Stiffness matrix ***");
    fio::write_line(unit, "");
    matrix_rows(unit, m.KLIN, n);
}

void eigensystem(int unit, const LfStoredModel& m, int n) {
    const int n2 = 2 * n;
    fio::write_line(unit, "");
    fio::write_line(unit, "");
    fio::write_line(unit, std::string(12, ' ') + "*** Eigenvalues ***");
    fio::write_line(unit, "");
    // The loop is bounded by both 2n and the stored extent, so a smaller EIGVAL array cannot be
    // overrun.
    for (int j = 1; j <= n2 && j <= m.EIGVAL.extent(1); ++j) {
        std::string line(" ");
        line += fio::edit_I(j, 2);
        line += ": (";
        line += fio::edit_E(m.EIGVAL(j).real(), 12, 5);
        line += ",";
        line += fio::edit_E(m.EIGVAL(j).imag(), 12, 5);
        line += ")";
        fio::write_line(unit, line);
    }
    fio::write_line(unit, "");
    fio::write_line(unit, "");
    fio::write_line(unit, std::string(10, ' ') + "*** Eigenvectors ***");
    fio::write_line(unit, "");
    fio::write_line(unit, "");
    // Eigenvectors are printed only when the array holds a full 2n by 2n block; the eigenvalue
    // heading is still written.
    if (m.EIGVEC.extent(1) < n2 || m.EIGVEC.extent(2) < n2) return;
    // Columns are printed three per group; 2n is 6 or 12 for the two supported orders, which gives
    // two or four groups.
    for (int g = 0; g < n2 / 3; ++g) {
        const int c0 = 3 * g + 1, c1 = 3 * g + 3;
        fio::write_line(unit, "  Columns " + fio::edit_I(c0, 2) + " - " + fio::edit_I(c1, 2));
        fio::write_line(unit, "");
        for (int r = 1; r <= n2; ++r) {
            std::string line = fio::edit_I(r, 2) + ":";
            for (int c = c0; c <= c1; ++c)
                line += "  (" + fio::edit_F(m.EIGVEC(r, c).real(), 8, 5) + ",  " +
                        fio::edit_F(m.EIGVEC(r, c).imag(), 8, 5) + ")";
            fio::write_line(unit, line);
        }
    }
}

const char* component_name(int i, int n) {
    static const char* const six[6] = {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};
    static const char* const three[3] = {"SURGE", "SWAY", "YAW"};
    // i is 1-based. In 3 degrees of freedom the names are those of the three horizontal motions.
    return n == 3 ? three[i - 1] : six[i - 1];
}

// The components without damping of their own: a linearised damping
// coefficient that is not positive, or below 1e-6 of critical for the
// component's own mass and stiffness.
std::vector<int> undamped_components(const LfStoredModel& m, const LfMatrix& M, int n) {
    std::vector<int> none;
    if (m.BLIN.extent(1) < n || m.KLIN.extent(1) < n || M.extent(1) < n) return none;
    for (int i = 1; i <= n; ++i) {
        // Critical damping is 2·sqrt(|K_ii·M_ii|). Example: K = 1e4 and M = 1e6 give 2e5, so the
        // threshold is 0.2. The negated comparison also counts a NaN damping coefficient as
        // undamped.
        const double critical = 2.0 * std::sqrt(std::fabs(double(m.KLIN(i, i)) * M(i, i)));
        if (!(m.BLIN(i, i) > 1.0e-6 * critical)) none.push_back(i);
    }
    return none;
}

// Writes the unstable heading, then one line for each component that undamped_components returns;
// there may be none.
void unstable(int unit, const LfStoredModel& m, const LfMatrix& M, int n) {
    fio::write_line(unit, "");
    fio::write_line(unit, " *** SYSTEM IS UNSTABLE ***");
    for (int i : undamped_components(m, M, n))
        fio::write_line(unit, " No LF damping in " + std::string(component_name(i, n)) + ": its LF motion is unbounded");
}

// Modes damped below the floor of the covariance integration: their
// variance is computed with the floor's damping and comes out too small.
// Each is named by the component that dominates its kinetic energy.
void damping_floor_warnings(int unit, const LfStoredModel& m, const LfMatrix& M, int n) {
    const int n2 = m.EIGVAL.extent(1);
    // The mode search needs exactly 2n eigenvalues and a matching eigenvector array; otherwise no
    // warning is given.
    if (m.EIGVEC.extent(1) < n2 || n2 != 2 * n || M.extent(1) < n) return;
    for (int j = 1; j <= n2; ++j) {
        const cf l = m.EIGVAL(j);
        // A real eigenvalue has zero imaginary part, so it is checked too.
        if (l.imag() < 0.0f) continue;  // one of each conjugate pair
        const double mod = std::abs(std::complex<double>(l.real(), l.imag()));
        if (!(mod > 0.0)) continue;
        // The damping ratio is −Re λ/|λ|. Example: λ = −0.000005 + 0.1i gives 5e-5, which is below
        // the 1e-4 floor and so is warned. λ = −0.001 + 0.1i gives about 0.01 and is not warned.
        const double zeta = -l.real() / mod;
        if (!(zeta < LF_DAMPING_FLOOR)) continue;
        int dominant = 1;
        double largest = -1.0;
        for (int k = 1; k <= n; ++k) {
            // Only the displacement half (rows 1 to n) counts. Each entry's squared modulus is
            // weighted by the diagonal mass, and the largest picks the component name; ties keep
            // the first.
            const double e = std::norm(std::complex<double>(m.EIGVEC(k, j))) * std::fabs(M(k, k));
            if (e > largest) {
                largest = e;
                dominant = k;
            }
        }
        const std::string name = component_name(dominant, n);
        TVQERR("LFSTAT", 6,
               {"LF damping of the " + name + " mode:" + fio::edit_E(static_cast<float>(zeta), 10, 2) +
                    " of critical, floor used:" + fio::edit_E(LF_DAMPING_FLOOR, 10, 2),
                "its LF variance is computed with the floor and is underestimated"},
               SEVERITY_WARNING, unit);
    }
}

}  // namespace

// LFSTAT builds or reuses the stored LF model, prints and asks about it when it is new, and then
// gives statistics at POINT in the ANGLES axes for the first NDOF components.
void LFSTAT(std::span<const int, UNIT_VECTOR_LENGTH> IUNITS, int NDOF, bool& NEWLIN, bool PRTLIN,
            float DURATION, std::span<const float> POS, const float* POINT, std::span<const float> ANGLES,
            std::span<float> SIGMA, std::span<float> SIGNIF, std::span<float> XMAX, std::span<float> TZERO,
            std::span<float> RESPBW, std::span<float> PEAKFR, bool& STABLE, int& ISTAT) {
    // The four statistic outputs are zeroed for the first NDOF entries before any early return.
    // RESPBW and PEAKFR are not zeroed here.
    ISTAT = 0;
    const std::size_t nout = static_cast<std::size_t>(std::max(NDOF, 0));
    for (std::span<float>* v : {&SIGMA, &SIGNIF, &XMAX, &TZERO})
        std::fill(v->begin(), v->begin() + static_cast<std::ptrdiff_t>(std::min(nout, v->size())), 0.0f);
    // The model order is the length of POS, and NDOF may not exceed it.
    const int n = static_cast<int>(POS.size());
    const int out = IUNITS[UV_OUTPUT - 1], report = IUNITS[UV_REPORT - 1], err = IUNITS[UV_MESSAGE - 1];
    int ifile = 0, iresu = 0;
    // The file and result flags gate the output: ifile of at least 4 enables the spectral
    // listings, and iresu above 0 allows screen output of the matrices and the eigensystem.
    GETFR(ifile, iresu);
    const int NW = GET_WAVESPECTRUM().nfre();
    if (NW == 0) {
        lfstat_error(4, "Waves have not been specified", err, ISTAT);
        return;
    }
    if (NDOF > n || SIGMA.size() < nout || SIGNIF.size() < nout || XMAX.size() < nout || TZERO.size() < nout ||
        RESPBW.size() < nout || PEAKFR.size() < nout) {
        lfstat_error(3, "Number of DOFS must be 3 or 6", err, ISTAT);
        return;
    }
    LfStoredModel& m = lf_stored_model();
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    if (h.mass_status != 1) {
        lfstat_error(5, NO_VESSEL_MASS, err, ISTAT);
        return;
    }
    // Without a stored model of this order the model is built whatever the flag.
    const bool rebuild = NEWLIN || !m.built || m.Cxx.extent(1) != n;

    if (rebuild) {
        m = LfStoredModel{};
        // Integer division: the force table has half as many frequencies as the wave spectrum,
        // e.g. 100 gives 50.
        const int NF = NW / 2;
        try {
            for (LfMatrix* x : {&m.Cxx, &m.Cvv, &m.BLIN, &m.KLIN}) x->allocate({n, n});
            for (HydroArray<float>* s : {&m.SFORCE, &m.SDRIFT, &m.SWIND}) s->allocate({NF, n, n});
            m.FREQ.assign(static_cast<std::size_t>(NF), 0.0f);
            m.EIGVAL.allocate({2 * n});
            m.EIGVEC.allocate({2 * n, 2 * n});
            m.MODFRC.allocate({2 * n, n});
        } catch (const std::bad_alloc&) {
            // A failed allocation resets the model, so no partly allocated model is left marked
            // for reuse.
            m = LfStoredModel{};
            lfstat_error(1, "Allocation error", out, ISTAT);
            return;
        }
        int st = 0;
        // FOSPLF is given the last entry of POS. A negative status is passed to the caller without
        // another report.
        FOSPLF(POS[static_cast<std::size_t>(n - 1)], m.FREQ, m.SFORCE, m.SDRIFT, m.SWIND, out, st);
        if (st < 0) {
            ISTAT = st;
            return;
        }
        if (ifile >= 4) {
            force_listing(report, m, n);
            written_note(out, "loads");
        }
        const std::array<std::string, 1> wait{"WAIT ........ (linearizing LF model) ....."};
        PRINT_TEXT_BLOCK(1, 1, 1, wait);
        // LFLINRZ fills BLIN, KLIN, the modal representation and the covariances, and sets STABLE.
        LFLINRZ(POS, m.SFORCE, m.FREQ, h.mass, m.BLIN, m.KLIN, m.EIGVAL, m.EIGVEC, m.MODFRC, m.Cxx, m.Cvv, STABLE, out,
                st);
        if (st < 0) {
            ISTAT = st;
            return;
        }
        // The model is marked built before the listings and dialogue, so a later early return
        // keeps it. NEWLIN is still true, though, so the next call rebuilds anyway.
        m.built = true;
        if (ifile >= 4) {
            if (!motion_listing(report, m, h.mass, n)) {
                lfstat_error(1, "Allocation error", out, ISTAT);
                return;
            }
            written_note(out, "motion");
        }
        if (PRTLIN && iresu > 0) coefficient_matrices(out, m, h.mass, n);
        // The stability messages go to the screen unit first; the damping-floor warnings are given
        // only for a stable model.
        if (!STABLE)
            unstable(out, m, h.mass, n);
        else
            damping_floor_warnings(out, m, h.mass, n);
        // Without PRTLIN an unstable model is also reported to the file and the call ends, leaving
        // NEWLIN set.
        if (!PRTLIN) {
            if (!STABLE) {
                unstable(report, m, h.mass, n);
                return;
            }
        } else {
            ResultUnits ru{0, 0};
            int answer = 0;
            // An aborted question ends the call with its status.
            YESNO(ifile, iresu, ru, "Write to file ?", 0, answer, ISTAT);
            if (ISTAT < 0) return;
            if (answer == 1 && ifile > 0) coefficient_matrices(report, m, h.mass, n);
            if (!STABLE) unstable(report, m, h.mass, n);
            YESNO(ifile, iresu, ru, "Show eigensystem ?", 0, answer, ISTAT);
            if (ISTAT < 0) return;
            if (answer == 1 && iresu > 0) {
                eigensystem(out, m, n);
                YESNO(ifile, iresu, ru, "Write to file ?", 0, answer, ISTAT);
                if (ISTAT < 0) return;
                if (answer == 1 && ifile > 0) eigensystem(report, m, n);
            }
            // An unstable model ends the call before NEWLIN is cleared, so it is rebuilt next
            // time.
            if (!STABLE) return;
        }
        // NEWLIN is cleared only after a stable build; NDOF ≤ 0 asks for the build alone, with no
        // statistics.
        NEWLIN = false;
        if (NDOF <= 0) return;
    } else {
        // On reuse, stability is decided from the stored eigenvalues alone: any eigenvalue whose
        // real part is not negative makes the model unstable and ends the call.
        STABLE = true;
        for (int i = 1; i <= m.EIGVAL.extent(1); ++i)
            if (!(m.EIGVAL(i).real() < 0.0f)) STABLE = false;
        if (!STABLE) return;
        if (NDOF <= 0) return;
    }

    // Statistics at the point, from copies of the stored covariances.
    LfMatrix Cx = m.Cxx, Cv = m.Cvv;
    int st = 0;
    // COVTRF works on copies, so the stored covariances stay at the reference point for later
    // calls with other points.
    COVTRF(POINT, ANGLES, Cx, st);
    if (st >= 0) COVTRF(POINT, ANGLES, Cv, st);
    if (st < 0) {
        lfstat_error(3, "Number of DOFS must be 3 or 6", err, ISTAT);
        return;
    }
    // COVTRF leaves st at 0 on success; ISTAT is set again here before the statistics.
    ISTAT = 0;
    STATS_SETTINGS& ss = stats_settings();
    for (int i = 1; i <= NDOF; ++i) {
        const std::size_t u = static_cast<std::size_t>(i - 1);
        // The absolute value guards the square root against a slightly negative variance.
        SIGMA[u] = std::sqrt(std::fabs(Cx(i, i)));
        // The extreme statistics use the displacement and velocity variances of each component
        // over DURATION.
        SHORT_TERM_EXTREME(ss(SS_EXTREME_KIND), ss.QUANTILE, Cx(i, i), Cv(i, i), DURATION, SIGNIF[u], XMAX[u],
                           TZERO[u]);
    }
    // When the Rayleigh setting is on, the call stops here: XMAX keeps the short-term value, and
    // RESPBW and PEAKFR are left as they came.
    if (ss(SS_RAYLEIGH_LF) != 0) return;

    std::vector<float> total(static_cast<std::size_t>(n)), drift(total), wind(total), current(total), fixed(total);
    ENVIRONMENT_FORCE(total, drift, wind, current, fixed, POS, err, st);
    if (st < 0) {
        ISTAT = st;
        return;
    }
    // The drift direction comes from the first two drift components, mapped into [0, 2π).
    const float driftdir = ATAN2_0_2PI(PI_F, drift[1], drift[0]);
    // EXTCTS receives the model at the reference point together with POINT and ANGLES, and the
    // first NDOF standard deviations; it fills XMAX, RESPBW and PEAKFR and sets ISTAT.
    EXTCTS(out, NDOF, h.mass, m.BLIN, m.KLIN, m.EIGVAL, m.EIGVEC, m.MODFRC, m.SDRIFT, m.SWIND, m.FREQ, POINT, ANGLES,
           std::span<const float>(SIGMA.data(), nout), DURATION, driftdir, POS, XMAX, RESPBW, PEAKFR, ISTAT);
}

}  // namespace talvex
