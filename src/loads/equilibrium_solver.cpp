// Damped Newton iteration for the static equilibrium of the vessel.
#include "loads/equilibrium_solver.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "services/tvqerr.hpp"
#include "dialogue/dlg_questions.hpp"
#include "loads/total_force.hpp"
#include "numerics/kinematics.hpp"
#include "numerics/lapack.hpp"

namespace talvex {

namespace {

// Counters of one EQLSOLVE call: EQLSOLVE zeroes them on entry and stores the pass count at the
// end, so equilibrium_solver_stats reads the last call.
EquilibriumSolverStats g_stats;

// Wraps the free function FMTOT so the services struct can be built and reset to it; a test
// replaces the member, not this function.
EquilibriumForceFunction default_force_function() {
    return [](std::span<float> force, std::span<const float> position, std::span<const float> velocity, int unit,
              int& status) { FMTOT(force, position, velocity, unit, status); };
}

// Working state of one EQLSOLVE call.
class Solver {
public:
    // With n_ = 6 the constant tables are taken in order; with n_ = 3 entries 0, 1 and 5, so the
    // heading gets the yaw constants (nominal step 0.01, tolerance 0.0001).
    Solver(int n, std::span<float> X, std::span<const int, UNIT_VECTOR_LENGTH> units)
        : n_(n), X_(X), error_unit_(units[10]), report_unit_(units[3]) {
        // 3 degrees of freedom use the surge, sway and yaw entries.
        static constexpr int map3[3] = {0, 1, 5};
        for (int i = 0; i < n_; ++i) {
            const int k = n_ == 3 ? map3[i] : i;
            nominal_[i] = EQL_NOMINAL_STEP[k];
            max_step_[i] = EQL_MAX_STEP[k];
            scale_[i] = EQL_FORCE_SCALE[k];
            tol_[i] = EQL_POSITION_TOLERANCE[k];
        }
        // Every force evaluation is made at this zero velocity.
        zero_velocity_.assign(static_cast<std::size_t>(n_), 0.0f);
    }

    void run(std::span<const float> X0, int& status);
    int count() const { return count_; }

private:
    std::span<const float> nominal() const { return {nominal_.data(), static_cast<std::size_t>(n_)}; }
    std::span<const float> scales() const { return {scale_.data(), static_cast<std::size_t>(n_)}; }
    std::span<const float> max_steps() const { return {max_step_.data(), static_cast<std::size_t>(n_)}; }
    float rms(const std::array<float, 6>& v) const {
        return EQL_SCALED_RMS(std::span<const float>(v.data(), static_cast<std::size_t>(n_)), scales());
    }

    // Residual at Y: the force turned into global axes, moments kept in
    // vessel axes.
    void force(std::span<const float> Y, std::array<float, 6>& R, int& status) {
        std::array<float, 6> F{};
        ++g_stats.evaluations;
        int st = 0;
        equilibrium_services().FMTOT(std::span<float>(F.data(), static_cast<std::size_t>(n_)), Y,
                                     zero_velocity_, error_unit_, st);
        status = st;
        if (st < 0) return;
        R = F;
        if (n_ == 3) {
            ROTATE_2D(R.data(), std::span<const float>(F.data(), 3), Y[2]);
        } else {
            ROTATE_6DOF(R.data(), F.data(), Y[3], Y[4], Y[5]);
        }
    }

    void fmtot_failed() { TVQERR("EQLSOLVE", 2, {"Error in FMTOT"}, SEVERITY_PASSED_UP, error_unit_); }

    // Central differences about X_: column j uses forces at X_j + h/2 and X_j - h/2, with h =
    // step_scale_ times the nominal step. It is stored column-major (J_[j*n_ + i] = dR_i/dX_j),
    // the layout sgesv reads. Each Jacobian costs 2n_ evaluations, and the final += h/2 restores
    // Y_j before the next column.
    void jacobian(int& status) {
        ++g_stats.jacobians;
        std::array<float, 6> Y{};
        std::copy(X_.begin(), X_.end(), Y.begin());
        const std::span<const float> y(Y.data(), static_cast<std::size_t>(n_));
        for (int j = 0; j < n_; ++j) {
            const float h = step_scale_ * nominal_[j];
            std::array<float, 6> Rp{}, Rm{};
            Y[j] += h / 2;
            force(y, Rp, status);
            if (status < 0) return;
            Y[j] -= h;
            force(y, Rm, status);
            if (status < 0) return;
            for (int i = 0; i < n_; ++i) J_[j * n_ + i] = (Rp[i] - Rm[i]) / h;
            Y[j] += h / 2;
        }
    }

    // kbar is the mean |diagonal of J| weighted by nominal squared. Example with n_ = 3, nominal
    // {1, 1, 0.01}, scale {100, 100, 1000} and diagonal {10, 10, 1000}: num = 20.1, den = 2.0001,
    // kbar ≈ 10.05 and fs = 210. The scale becomes 210 / 20.1 ≈ 10.45, above the floor
    // max(tol/nominal) = 0.01, and serves the next Jacobian and the march.
    void update_step_scale() {
        float num = 0, den = 0, fs = 0, lower = 0;
        for (int i = 0; i < n_; ++i) {
            const float w = nominal_[i] * nominal_[i];
            num += w * std::fabs(J_[i * n_ + i]);
            den += w;
            fs += scale_[i] * nominal_[i];
            lower = std::max(lower, tol_[i] / nominal_[i]);
        }
        const float kbar = num / den;
        // Without any diagonal stiffness the scale cannot be formed; the
        // previous one is kept.
        if (!(kbar > 0) || !std::isfinite(kbar)) return;
        step_scale_ = std::max(fs / (kbar * den), lower);
    }

    // Counts a trial; true when the iteration limit has been reached (the
    // warning is then given).
    bool count_trial() {
        // count_ is shared with the outer pass head, so passes and trials use up the same
        // EQL_MAX_ITERATIONS.
        ++count_;
        if (count_ % 100 == 0) {
            char line[64];
            std::snprintf(line, sizeof line, "Equilibrium iteration step number %4d", count_);
            PRINT_TEXT_BLOCK(0, 0, 1, std::vector<std::string>{line});
        }
        if (count_ >= EQL_MAX_ITERATIONS) {
            limit_warning();
            return true;
        }
        return false;
    }

    void limit_warning() {
        char line[64];
        std::snprintf(line, sizeof line, "Max number of iterations (%4d) exceeded", EQL_MAX_ITERATIONS);
        TVQERR("EQLSOLVE", 1, {std::string_view(line)}, SEVERITY_WARNING, error_unit_);
        TVQERR("EQLSOLVE", 1, {std::string_view(line)}, SEVERITY_WARNING, report_unit_);
    }

    // Marks the degrees of freedom with neither stiffness nor load (a zero
    // row of J and a residual within its scale): they are held at
    // their present value and the others are solved.  Said once per call.
    void find_held(const std::array<float, 6>& R) {
        // big is the largest entry of J in force-scale units per nominal step; a row has no
        // stiffness when each scaled entry is within 1e-5 of it. With J all zero nothing is held,
        // and the solve then reports singular.
        float big = 0;
        for (int i = 0; i < n_; ++i)
            for (int j = 0; j < n_; ++j)
                big = std::max(big, std::fabs(J_[j * n_ + i]) * nominal_[j] / scale_[i]);
        const float small = 1e-5f * big;
        for (int i = 0; i < n_; ++i) {
            bool none = std::fabs(R[i]) <= scale_[i];
            for (int j = 0; j < n_ && none; ++j)
                none = std::fabs(J_[j * n_ + i]) * nominal_[j] / scale_[i] <= small;
            held_[i] = none && big > 0;
            if (held_[i] && !held_said_[i]) {
                held_said_[i] = true;
                static constexpr const char* names3[3] = {"X1", "X2", "Heading"};
                static constexpr const char* names6[6] = {"X1", "X2", "X3", "Roll", "Pitch", "Yaw"};
                const std::string line = std::string(n_ == 3 ? names3[i] : names6[i]) +
                                         " has neither stiffness nor load: held at its present value";
                PRINT_TEXT_BLOCK(0, 0, 1, std::vector<std::string>{line});
            }
        }
    }

    int n_;
    std::array<bool, 6> held_{}, held_said_{};
    std::span<float> X_;
    int error_unit_, report_unit_;
    std::array<float, 6> nominal_{}, max_step_{}, scale_{}, tol_{};
    std::vector<float> zero_velocity_;
    // Column-major n_ by n_ Jacobian of the global-axes residual; only the first n_*n_ entries are
    // used.
    std::array<float, 36> J_{};
    float step_scale_ = 1.0f;
    int count_ = 0;
};

void Solver::run(std::span<const float> X0, int& status) {
    status = 0;
    const std::size_t un = static_cast<std::size_t>(n_);
    std::copy(X0.begin(), X0.begin() + n_, X_.begin());
    std::array<float, 6> R{};
    force(X_, R, status);
    if (status < 0) {
        fmtot_failed();
        return;
    }
    for (;;) {
        // Head of an outer pass.
        ++count_;
        // Tested before convergence, so reaching the limit at a pass head returns the
        // iteration-limit status even when R would pass.
        if (count_ >= EQL_MAX_ITERATIONS) {
            limit_warning();
            status = EQL_ITERATION_LIMIT;
            return;
        }
        if (rms(R) <= 1.0f) return;

        jacobian(status);
        // On a failed evaluation the run returns right after, so a step scale set here is then not
        // used.
        update_step_scale();
        if (status < 0) {
            fmtot_failed();
            return;
        }

        // Newton step: J dx = -R over the degrees of freedom that are not
        // held, on a copy of J.
        find_held(R);
        // free lists the indices of the DOFs that are not held, in order, and A is J cut to those
        // rows and columns.
        std::array<int, 6> free{};
        int nf = 0;
        for (int i = 0; i < n_; ++i)
            if (!held_[i]) free[nf++] = i;
        std::array<float, 36> A{};
        for (int j = 0; j < nf; ++j)
            for (int i = 0; i < nf; ++i) A[j * nf + i] = J_[free[j] * n_ + free[i]];
        std::array<int, 6> ipiv{};
        std::array<float, 6> rhs{}, dx{};
        for (int i = 0; i < nf; ++i) rhs[i] = -R[free[i]];
        // sgesv returns the step in rhs. A nonzero info, or any non-finite component, ends the run
        // with EQL_SINGULAR; with no free DOF, info is set to 1 here.
        const int info = nf > 0 ? lapack::sgesv(nf, 1, A.data(), nf, ipiv.data(), rhs.data(), nf) : 1;
        for (int i = 0; i < nf; ++i) dx[free[i]] = rhs[i];
        bool finite = true;
        for (int i = 0; i < n_; ++i) finite = finite && std::isfinite(dx[i]);
        if (info != 0 || !finite) {
            TVQERR("EQLSOLVE", 3, {"Singular Jacobian"}, SEVERITY_ERROR, error_unit_);
            status = EQL_SINGULAR;
            return;
        }

        bool newton = true;
        // The Newton step is taken only when every component moves the way its force points (R_i
        // dx_i > 0), or is below its tolerance, absolute or relative to |X_i|. Otherwise the pass
        // marches along the force instead.
        for (int i = 0; i < n_; ++i) {
            const bool ok = R[i] * dx[i] > 0 || std::fabs(dx[i]) < std::fabs(X_[i] * tol_[i]) ||
                            std::fabs(dx[i]) < tol_[i];
            if (!ok) newton = false;
        }

        if (newton) {
            EQL_LIMIT_STEP(std::span<float>(dx.data(), un), max_steps());
            const float r0 = rms(R);
            for (int i = 0; i < n_; ++i) X_[i] += dx[i];
            force(X_, R, status);
            if (status < 0) {
                fmtot_failed();
                return;
            }
            float r = rms(R);
            if (r <= 1.0f) return;
            if (count_trial()) {
                status = EQL_ITERATION_LIMIT;
                return;
            }
            // While the scaled RMS exceeds that of the start and each free component of dx is
            // above its tolerance, dx is halved and X_ pulled back, to start + dx/2, then start +
            // dx/4, and so on.
            for (;;) {
                bool all_large = true;
                for (int i = 0; i < n_; ++i) all_large = all_large && (held_[i] || std::fabs(dx[i]) > tol_[i]);
                if (!(r > r0 && all_large)) break;
                for (int i = 0; i < n_; ++i) {
                    dx[i] /= 2;
                    X_[i] -= dx[i];
                }
                force(X_, R, status);
                if (status < 0) {
                    fmtot_failed();
                    return;
                }
                if (count_trial()) {
                    status = EQL_ITERATION_LIMIT;
                    return;
                }
                r = rms(R);
            }
            continue;
        }

        // March along the scaled force direction with a doubling multiplier
        // until a force component changes sign.
        std::array<float, 6> W = R;
        float alpha = 1.0f;
        // W holds the previous residual; on the first trip W equals R, so at least one step is
        // taken.
        for (;;) {
            bool sign_change = false;
            for (int i = 0; i < n_; ++i) sign_change = sign_change || R[i] * W[i] < 0;
            if (sign_change) break;
            std::array<float, 6> d{}, lim{};
            for (int i = 0; i < n_; ++i) {
                // Example with n_ = 3, R {300, 0, 0}, nominal {1, 1, 0.01} and step scale 10: d =
                // 300 is cut to the limit 10. With alpha doubling and R unchanged, the steps would
                // be 10, 20 and 40, each capped at the max step 5.
                d[i] = held_[i] ? 0.0f : R[i] * nominal_[i] * nominal_[i];
                lim[i] = step_scale_ * nominal_[i];
            }
            EQL_LIMIT_STEP(std::span<float>(d.data(), un), std::span<const float>(lim.data(), un));
            for (int i = 0; i < n_; ++i) dx[i] = alpha * d[i];
            EQL_LIMIT_STEP(std::span<float>(dx.data(), un), max_steps());
            ++g_stats.marches;
            for (int i = 0; i < n_; ++i) X_[i] += dx[i];
            W = R;
            force(X_, R, status);
            if (status < 0) {
                fmtot_failed();
                return;
            }
            if (rms(R) <= 1.0f) break;
            if (count_trial()) {
                status = EQL_ITERATION_LIMIT;
                return;
            }
            alpha *= 2;
        }
    }
}

}  // namespace

// Built with the default force function on the first call; each evaluation reads the member
// through here, so a replacement applies from the next evaluation.
EquilibriumServices& equilibrium_services() {
    static EquilibriumServices services{default_force_function()};
    return services;
}

void reset_equilibrium_services() { equilibrium_services() = EquilibriumServices{default_force_function()}; }

const EquilibriumSolverStats& equilibrium_solver_stats() { return g_stats; }

float EQL_SCALED_RMS(std::span<const float> v, std::span<const float> scale) {
    double s = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const double q = v[i] / scale[i];
        s += q * q;
    }
    return static_cast<float>(std::sqrt(s / static_cast<double>(v.size())));
}

// Example with v {10, 1, 0.05} and s {5, 5, 0.1}: c = max(2, 0.2, 0.5) = 2, so v becomes {5, 0.5,
// 0.025}, keeping its direction.
void EQL_LIMIT_STEP(std::span<float> v, std::span<const float> s) {
    float c = 0;
    for (std::size_t i = 0; i < v.size(); ++i) c = std::max(c, std::fabs(v[i] / s[i]));
    if (c <= 1.0f) return;
    for (float& x : v) x /= c;
}

void EQLSOLVE(int n, std::span<const float> X0, std::span<float> X,
              std::span<const int, UNIT_VECTOR_LENGTH> units, int& status) {
    g_stats = {};
    status = 0;
    if ((n != 3 && n != 6) || X0.size() < static_cast<std::size_t>(n) || X.size() < static_cast<std::size_t>(n)) {
        TVQERR("EQLSOLVE", 4, {"Wrong number of degrees of freedom"}, SEVERITY_ERROR, units[10]);
        status = -1;
        return;
    }
    // The solver sees and writes only the first n entries of X.
    Solver s(n, X.first(static_cast<std::size_t>(n)), units);
    s.run(X0, status);
    g_stats.count = s.count();
}

}  // namespace talvex
