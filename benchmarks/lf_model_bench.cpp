// The LF linear model kernels: one response covariance (eigen-solution,
// modal integration over 100 spectrum frequencies, modal combination) in 3
// and 6 degrees of freedom, the share of the eigen-solution as a counter;
// the linearisation's own work per force sample with a force model that
// costs almost nothing; one transient integration step.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <span>
#include <vector>

#include "motions/lf_linearisation.hpp"
#include "motions/lf_modal.hpp"
#include "motions/motion_services.hpp"
#include "motions/transient_kinematics.hpp"

namespace {

using namespace talvex;

// Holds the mass, damping and stiffness matrices of order n, an nf x n x n spectrum and its nf
// frequencies.
struct Fixture {
    LfMatrix M, B, K;
    HydroArray<float> S;
    std::vector<float> freq;
};

Fixture model(int n) {
    Fixture f;
    f.M.allocate({n, n});
    f.B.allocate({n, n});
    f.K.allocate({n, n});
    if (n == 3) {
        // Each of the three tables is symmetric, so copying them through data() in stored order
        // gives the same matrix in either storage order.
        const double m[9] = {1e8, 0, 0, 0, 1.2e8, 2e9, 0, 2e9, 1.5e11};
        const double b[9] = {5e5, 0, 0, 0, 6e5, 1e6, 0, 1e6, 4e8};
        const double k[9] = {5e5, 0, 2e6, 0, 6e5, 1e6, 2e6, 1e6, 3e8};
        for (int i = 0; i < 9; ++i) {
            f.M.data()[i] = static_cast<float>(m[i]);
            f.B.data()[i] = static_cast<float>(b[i]);
            f.K.data()[i] = static_cast<float>(k[i]);
        }
    } else {
        // A semi-submersible-like diagonal with weak symmetric coupling.
        const double md[6] = {5e7, 5e7, 6e7, 5e10, 5e10, 6e10};
        const double kd[6] = {8e5, 8e5, 1e8, 2e10, 2e10, 3e8};
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                // The off-diagonal factor is symmetric in i and j, so M and K stay symmetric. For
                // example, i = 1, j = 2 gives 0.02 sin 3 ≈ 0.0028.
                const double c = i == j ? 1.0 : 0.02 * std::sin(i + j);
                f.M(i, j) = static_cast<float>(c * std::sqrt(md[i - 1] * md[j - 1]));
                f.K(i, j) = static_cast<float>(c * std::sqrt(kd[i - 1] * kd[j - 1]));
                // On the diagonal this is 0.1 sqrt(m k). For DOF 1 that is 0.1 x sqrt(5e7 x 8e5) ≈
                // 6.3e5.
                f.B(i, j) = static_cast<float>(0.05 * c * 2 * std::sqrt(std::sqrt(md[i - 1] * kd[i - 1]) * std::sqrt(md[j - 1] * kd[j - 1])));
            }
    }
    const int nf = 100;
    f.S.allocate({nf, n, n});
    for (int k = 0; k < nf; ++k) {
        // The frequencies run from 0.002 (k = 0) to 0.2 (k = 99) in steps of 0.002.
        f.freq.push_back(0.002f * static_cast<float>(k + 1));
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                f.S(k + 1, i, j) = static_cast<float>((i == j ? 1.0 : 0.3) * 1e10 * std::exp(-0.02 * k));
    }
    return f;
}

void BM_Covcal(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Fixture f = model(n);
    LfMatrix Cxx, Cvv;
    LfComplex lam, psi, gam;
    double modal = 0.0, total = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        int st = 0;
        // MODALREP alone lies between t0 and t1, and st is cleared before each iteration.
        MODALREP(6, f.M, f.B, f.K, lam, psi, gam, st);
        const auto t1 = std::chrono::steady_clock::now();
        // COVCAL is timed from t1 to t2 and is handed the lam, psi and gam just computed.
        COVCAL(f.M, f.B, f.K, f.freq, f.S, Cxx, Cvv, lam, psi, gam, 6, st);
        const auto t2 = std::chrono::steady_clock::now();
        modal += std::chrono::duration<double>(t1 - t0).count();
        total += std::chrono::duration<double>(t2 - t1).count();
        benchmark::DoNotOptimize(Cxx.data());
    }
    // The timed region holds one MODALREP alone and one COVCAL; the
    // counter is the share of the eigen-solution in a COVCAL.
    state.counters["modalrep_share"] = total > 0 ? modal / total : 0.0;
    // This is the total COVCAL seconds x 1e6 over the iteration count, which is the mean
    // microseconds of one COVCAL.
    state.counters["covcal_us"] = benchmark::Counter(total * 1e6 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Covcal)->Arg(3)->Arg(6)->Unit(benchmark::kMicrosecond);

void BM_Eqvlin(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    HydroArray<float> p, w;
    int st = 0;
    GAUSHERM(n, 3, p, w, 6, st);
    // A linear force that costs almost nothing.
    motions_services().FMTOT = [](std::span<float> F, std::span<const float> x, std::span<const float> v, int,
                                  int& s, std::span<float>) {
        // A linear spring and dashpot per DOF, F = -1e5 x - 1e3 v, which always reports status 0.
        for (std::size_t i = 0; i < F.size(); ++i) F[i] = -1e5f * x[i] - 1e3f * v[i];
        s = 0;
    };
    HydroArray<float> C, B, K;
    C.allocate({n, n});
    // Only the diagonal is set to 0.5. The same C is passed as both covariances to EQVLIN.
    for (int i = 1; i <= n; ++i) C(i, i) = 0.5f;
    std::vector<float> pos(static_cast<std::size_t>(n), 0.0f), mean(static_cast<std::size_t>(n));
    for (auto _ : state) {
        EQVLIN(pos, C, C, p, w, B, K, mean, 6, st);
        benchmark::DoNotOptimize(K.data());
    }
    // FMTOT is restored so that later benchmarks get the default force model rather than this
    // lambda.
    reset_motions_services();
    state.counters["samples"] = static_cast<double>(2 * p.extent(2));
    // kIsRate divides by elapsed time and kInvert flips the ratio, so the value is seconds per
    // sample, shown with an SI prefix.
    state.counters["ns_per_sample"] = benchmark::Counter(
        static_cast<double>(2 * p.extent(2)) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Eqvlin)->Arg(3)->Arg(6)->Unit(benchmark::kMicrosecond);

void BM_AccalStep(benchmark::State& state) {
    std::array<float, 36> aminv{};
    // Indices 0, 7, …, 35 are the diagonal of a 6 x 6 array, giving an inverse mass of 1e-7 per
    // DOF.
    for (int i = 0; i < 6; ++i) aminv[static_cast<std::size_t>(7 * i)] = 1e-7f;
    const std::array<float, 6> F{1e5f, -2e4f, 1e3f, 1e3f, -1e3f, 5e2f};
    std::array<float, 6> X{0, 0, 0, 0.01f, -0.02f, 0.3f}, V{};
    int ierr = 0, step = 0;
    for (auto _ : state) {
        // The step number passed grows by one with each call.
        ACCAL(++step, 0.1f, aminv.data(), F.data(), X.data(), V.data(), 6, ierr);
        // Every 1000 steps X and V return to their start values, so the timed steps do not work on
        // a state that keeps growing over millions of iterations.
        if (step % 1000 == 0) {
            X = {0, 0, 0, 0.01f, -0.02f, 0.3f};
            V = {};
        }
        benchmark::DoNotOptimize(X.data());
    }
}
BENCHMARK(BM_AccalStep)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
