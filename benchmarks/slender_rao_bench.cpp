// The viscous motion solution of the slender-element model: (a) a
// semi-submersible of 4 columns, 2 pontoons and 8 braces on 40 frequencies,
// 8 directions and a spectrum of 200 points; (b) the largest model the
// tables hold (20 pontoons, 16 columns, 50 cylinders) on 60 frequencies, 12
// directions and 300 spectrum points.  Reports the iterations per direction.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "hydro/import/slender_rao.hpp"
#include "platform/fio/fio.hpp"

namespace {

using namespace talvex;

// Holds every input and output of one SLENDER_RAO call. The coefficient and result tables are
// owned through unique_ptr, so the Case itself holds only pointers to them. npon, ncol and ncyl
// start at 0 until a model function fills the element tables.
struct Case {
    int nfre = 0, ndir = 0, nspec = 0;
    std::vector<float> omega, wavek, beta, wspec, sspec;
    std::unique_ptr<SlenderRaoTable> fexc = std::make_unique<SlenderRaoTable>();
    std::unique_ptr<SlenderMatrixTable> M = std::make_unique<SlenderMatrixTable>();
    std::unique_ptr<SlenderMatrixTable> B = std::make_unique<SlenderMatrixTable>();
    std::unique_ptr<SlenderMatrixTable> C = std::make_unique<SlenderMatrixTable>();
    std::unique_ptr<SlenderRaoTable> pot = std::make_unique<SlenderRaoTable>();
    std::unique_ptr<SlenderRaoTable> visc = std::make_unique<SlenderRaoTable>();
    PontoonTable pontoons{};
    ColumnTable columns{};
    CylinderTable cylinders{};
    int npon = 0, ncol = 0, ncyl = 0;

    Case(int nf, int nd, int ns) : nfre(nf), ndir(nd), nspec(ns) {
        for (int i = 0; i < nf; ++i) {
            // Frequencies run evenly from 0.2 to 1.6 rad/s, so nf must be at least 2. With nf = 40
            // the step is 1.4 / 39, about 0.036 rad/s.
            const float w = 0.2f + 1.4f * static_cast<float>(i) / static_cast<float>(nf - 1);
            omega.push_back(w);
            // Deep-water dispersion, k = omega^2 / g. For example, omega = 1.0 rad/s gives k of
            // about 0.102 rad/m.
            wavek.push_back(w * w / 9.81f);
        }
        // Directions cover the full circle without repeating 2 pi. With nd = 8 they fall every 45
        // degrees.
        for (int d = 0; d < nd; ++d) beta.push_back(2.0f * 3.1415927f * static_cast<float>(d) / static_cast<float>(nd));
        // Peak frequency of a 12 s peak period, about 0.524 rad/s.
        const double wp = 2 * M_PI / 12.0;
        for (int j = 0; j < ns; ++j) {
            const double w = 0.2 + 1.4 * j / (ns - 1);
            wspec.push_back(static_cast<float>(w));
            // Pierson-Moskowitz form with Hs^2 = 36. At omega = wp the value is 5/16 * 36 / wp *
            // exp(-1.25), about 6.2 m^2 s.
            sspec.push_back(static_cast<float>(5.0 / 16.0 * 36.0 * std::pow(wp, 4) / std::pow(w, 5) *
                                               std::exp(-1.25 * std::pow(wp / w, 4))));
        }
        // Only the diagonals are set, with the same values at every frequency. Stiffness is zero
        // in surge, sway and yaw.
        const float m[6] = {6e7f, 6e7f, 8e7f, 5.5e10f, 5.5e10f, 6e10f};
        const float b[6] = {1e6f, 1e6f, 2e6f, 1e9f, 1e9f, 1e9f};
        const float c[6] = {0, 0, 2e7f, 1.98e10f, 1.98e10f, 0};
        for (int f = 1; f <= nf; ++f) {
            const float w = omega[static_cast<std::size_t>(f - 1)];
            for (int k = 1; k <= 6; ++k) {
                (*M)(k, k, f) = m[k - 1];
                (*B)(k, k, f) = b[k - 1];
                (*C)(k, k, f) = c[k - 1];
            }
            // The excitation follows the heading: surge with cos beta, sway and roll with sin
            // beta, pitch with -cos beta, yaw with sin 2 beta. Heave depends only on the
            // frequency.
            for (int d = 1; d <= nd; ++d) {
                const float cb = std::cos(beta[static_cast<std::size_t>(d - 1)]);
                const float sb = std::sin(beta[static_cast<std::size_t>(d - 1)]);
                (*fexc)(f, d, 1) = {1e5f * w * w * cb, 3e4f * w * w * cb};
                (*fexc)(f, d, 2) = {1e5f * w * w * sb, 3e4f * w * w * sb};
                (*fexc)(f, d, 3) = {4e5f, 2e6f * (1 - 0.2f * w * w)};
                (*fexc)(f, d, 4) = {2.5e6f * w * w * sb, 5e6f * w * w * sb};
                (*fexc)(f, d, 5) = {-4e6f * w * w * cb, -8e6f * w * w * cb};
                (*fexc)(f, d, 6) = {1e6f * w * w * std::sin(2 * beta[static_cast<std::size_t>(d - 1)]), 0};
            }
        }
    }
    void run(int unit) {
        int status = 0;
        SLENDER_RAO(nfre, omega.data(), wavek.data(), ndir, beta.data(), -5.0f, 1025.0f, *fexc, *M, *B, *C, npon,
                    pontoons, ncol, columns, ncyl, cylinders, nspec, wspec.data(), sspec.data(), *pot, *visc, unit,
                    status);
    }
};

// Four columns stand at the corners of a 70 m square, and two pontoons run along y = +35 and y =
// -35. Each side carries two braces between neighbouring columns: one level at z = -12, one
// diagonal from -18 to -6.
void semisub(Case& c) {
    const float s[4][2] = {{35, 35}, {35, -35}, {-35, -35}, {-35, 35}};
    c.ncol = 4;
    for (int i = 0; i < 4; ++i) c.columns[static_cast<std::size_t>(i)] = {s[i][0], s[i][1], -20, 15, 12, 1};
    c.npon = 2;
    c.pontoons[0] = {-17, -45, 35, 45, 35, 8, 12, 2, 2};
    c.pontoons[1] = {-17, -45, -35, 45, -35, 8, 12, 2, 2};
    c.ncyl = 8;
    for (int i = 0; i < 4; ++i) {
        const auto& a = s[i];
        // The modulo closes the square, so the fourth side joins the last column back to the
        // first.
        const auto& b = s[(i + 1) % 4];
        c.cylinders[static_cast<std::size_t>(2 * i)] = {a[0], a[1], -12, b[0], b[1], -12, 1.5f, 0, 1};
        c.cylinders[static_cast<std::size_t>(2 * i + 1)] = {a[0], a[1], -18, b[0], b[1], -6, 1.2f, 0, 1};
    }
}

// Fills every element table up to its SLENDER_MAX_ count. Pontoons step 4 in y from -40, and
// columns and cylinders shift steadily with their index, so no two elements coincide.
void limit_model(Case& c) {
    c.npon = SLENDER_MAX_PONTOONS;
    for (int i = 0; i < c.npon; ++i) {
        const float y = -40.0f + 4.0f * static_cast<float>(i);
        c.pontoons[static_cast<std::size_t>(i)] = {-17, -45, y, 45, y + 1, 8, 12, 2, 2};
    }
    c.ncol = SLENDER_MAX_COLUMNS;
    for (int i = 0; i < c.ncol; ++i)
        c.columns[static_cast<std::size_t>(i)] = {-40.0f + 5.0f * static_cast<float>(i), 30.0f - 3.0f * static_cast<float>(i), -20, 15, 8, 1};
    c.ncyl = SLENDER_MAX_CYLINDERS;
    for (int i = 0; i < c.ncyl; ++i) {
        const float t = static_cast<float>(i);
        c.cylinders[static_cast<std::size_t>(i)] = {-40 + 1.5f * t, -30, -18, 40 - t, 30, -4 + 0.1f * t, 1.2f, 0, 1};
    }
}

template <void (*Model)(Case&)>
void BM_SlenderRao(benchmark::State& state) {
    // The three benchmark arguments are the number of frequencies, directions and spectrum points.
    Case c(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    Model(c);
    // Output goes to a scratch file under TMPDIR, or under /tmp when TMPDIR is unset.
    const std::string sink = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : std::string("/tmp")) +
                             "/slender_rao_bench.txt";
    constexpr int UNIT = 77;
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Unknown;
    fio::open(UNIT, sink, o);
    for (auto _ : state) {
        c.run(UNIT);
        benchmark::DoNotOptimize(c.visc->v.data());
    }
    double iterations = 0;
    // slender_rao_last_run holds the counts of the final timed call only. They are summed over the
    // ndir directions and averaged.
    for (int d = 0; d < c.ndir; ++d) iterations += slender_rao_last_run().iterations[static_cast<std::size_t>(d)];
    state.counters["iterations_per_direction"] = iterations / c.ndir;
    // The Delete disposition removes the scratch file together with the unit.
    fio::close(UNIT, fio::Disposition::Delete);
}

BENCHMARK(BM_SlenderRao<semisub>)->Name("SlenderRao/semisub")->Args({40, 8, 200})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlenderRao<limit_model>)->Name("SlenderRao/limit")->Args({60, 12, 300})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
