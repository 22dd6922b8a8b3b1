// Catenary line solver: one line configuration with the distance or the
// tension given, and a 40-point characteristic, on a three-segment line with
// a clump weight (chain 500 m, wire 500 m, chain 100 m; anchor 300 m, fairlead
// 15 m deep).
#include <benchmark/benchmark.h>

#include <vector>

#include "model/mooring_system.hpp"
#include "statics/catline_characteristic.hpp"
#include "statics/catline_solver.hpp"

using namespace talvex;

namespace {

struct Seg {
    float len, w, ea, dia;
    int nel, buoy;
};

// Line 1 on catenary characteristic 1 of the given segments (anchor first),
// resting on a bottom of slope anbot (rad).
void build_line(const std::vector<Seg>& segs, float anchor_depth, float fairlead_depth, float anbot,
                float tmax) {
    reset_model_store();
    reset_licha1_state();
    auto& ms = mooring_system();
    mooring_sizes()(MS_NLIN) = 1;
    mooring_sizes()(MS_NCHAR) = 1;
    ms.line_list(1) = 1;
    ms.lichar(1) = 1;
    ms.linpty(1) = 2;
    ms.npocha(1) = 40;
    ms.nseg(1) = static_cast<int>(segs.size());
    ms.ifseg(1) = 1;
    ms.ibotco(1) = 1;
    ms.anbot(1) = anbot;
    ms.nvl(1) = 1;
    ms.tpx3(1) = fairlead_depth;
    ms.x3ganc(1) = anchor_depth;
    ms.tmax(1) = tmax;
    for (std::size_t k = 0; k < segs.size(); ++k) {
        const int m = static_cast<int>(k) + 1;
        const Seg& g = segs[k];
        ms.nel(m) = g.nel;
        ms.ibuoy(m) = g.buoy;
        ms.nea(m) = 1;
        ms.sleng(m) = g.len;
        ms.dia(m) = g.dia;
        ms.emod(m) = g.ea / (0.7853982f * g.dia * g.dia);
        ms.emfact(m) = 1.0f;
        ms.uwiw(m) = g.w;
        ms.watfac(m) = 0.87f;
        ms.cdn(m) = 1.2f;
        ms.cdl(m) = 0.2f;
    }
}

// The chain-wire-chain line with a 50 kN clump weight at the lower end of
// the wire, or with a 50 kN buoy there.
void build_s3(int element_factor, float tmax = 2.0e6f, bool buoy = false) {
    build_line({{500, 1200, 600e6f, 0.084f, 10 * element_factor, 0},
                {500, 300, 800e6f, 0.09f, 25 * element_factor, 1},
                {100, 1200, 600e6f, 0.084f, 5 * element_factor, 0}},
               300.0f, 15.0f, 0.0f, tmax);
    auto& ms = mooring_system();
    ms.nfz(1) = 1;
    ms.zbuoy(1, 1) = 0.0f;
    ms.fbuoy(1, 1) = buoy ? 50.0e3f : -50.0e3f;
    ms.cdh(1) = 0.0f;
    mooring_sizes()(MS_NBUOY) = 1;
}

// Times LICON1 on line 1 as built: ibcond 2 with the distance X given, 1
// with the tension T given; counter: shooting passes per call.
void time_licon1(benchmark::State& state, int ibcond, float anchor_depth, float fairlead_depth, float X0,
                 float T0) {
    const int nodes = LICON1_NODE_COUNT(1, 0);
    std::vector<float> coord(3 * nodes), tens(nodes), angle(nodes), defic(nodes), tseg(6);
    const float none[1] = {0};
    reset_catline_counters();
    long calls = 0;
    for (auto _ : state) {
        float X = X0, T = T0, TX, TZ, SUSP, GROUND, TANCH, A = 0.0f;
        int itouch = 0, status = 0;
        LICON1(1, ibcond, anchor_depth, fairlead_depth, 0, 0, 0, tseg.data(), 0, none, none, none,
               coord.data(), tens.data(), angle.data(), defic.data(), X, T, TX, TZ, SUSP, GROUND, TANCH, 0, A,
               itouch, -1, status);
        benchmark::DoNotOptimize(T);
        if (status < 0) state.SkipWithError("LICON1 failed");
        ++calls;
    }
    state.counters["passes_per_call"] =
        static_cast<double>(catline_counters().passes) / static_cast<double>(calls);
}

void licon1_call(benchmark::State& state) {
    build_s3(1, 2.0e6f, state.range(1) != 0);
    time_licon1(state, static_cast<int>(state.range(0)), 300.0f, 15.0f, 1040.0f, 993.43e3f);
}
BENCHMARK(licon1_call)->ArgsProduct({{2, 1}, {0, 1}})->ArgNames({"ibcond", "buoy"})->Unit(benchmark::kMicrosecond);

// One-segment lines side by side with MoorPy's catenary (tools/bench-vs-moorpy.sh):
// 0 the OC3-Hywind line at its published 848.67 m; 1 a slack chain (1000 m,
// 1.2 kN/m, anchor 100 m below the fairlead) at 986.6 m, more than half of
// it on the seabed; 2 the OC3 line on a bottom rising 5 degrees towards the
// fairlead; 3 the OC3 line near taut (856 m); 4 lifted off the seabed at the
// anchor (868 m); 5 a short taut line (500 m, 405 m span, 285 m deep);
// 6 the OC3 line with seabed friction 1.0; 7 the slack chain of 1 at
// 930 m, most of it on the seabed; 8 the OC3 line at 780 m on a bottom rising 5 degrees towards
// the anchor; 9 the same at 598 m, nearly slack (21 N of horizontal force, 0.27 m beyond its slack
// limit).
struct SingleCase {
    float length, weight, ea, dia, anchor_depth, fairlead_depth, slope_deg, X, fric;
};
constexpr int kSingleCases = 10;
constexpr SingleCase kSingle[kSingleCases] = {{902.2f, 698.094f, 384.243e6f, 0.09f, 320.0f, 70.0f, 0.0f, 848.67f, 0.0f},
                                              {1000.0f, 1200.0f, 600.0e6f, 0.084f, 100.0f, 0.0f, 0.0f, 986.6f, 0.0f},
                                              {902.2f, 698.094f, 384.243e6f, 0.09f, 320.0f, 70.0f, 5.0f, 848.67f, 0.0f},
                                              {902.2f, 698.094f, 384.243e6f, 0.09f, 320.0f, 70.0f, 0.0f, 856.0f, 0.0f},
                                              {902.2f, 698.094f, 384.243e6f, 0.09f, 320.0f, 70.0f, 0.0f, 868.0f, 0.0f},
                                              {500.0f, 300.0f, 800.0e6f, 0.09f, 300.0f, 15.0f, 0.0f, 405.0f, 0.0f},
                                              {902.2f, 698.094f, 384.243e6f, 0.09f, 320.0f, 70.0f, 0.0f, 848.67f, 1.0f},
                                              {1000.0f, 1200.0f, 600.0e6f, 0.084f, 100.0f, 0.0f, 0.0f, 930.0f, 0.0f},
                                              {902.2f, 698.094f, 384.243e6f, 0.09f, 320.0f, 70.0f, -5.0f, 780.0f, 0.0f},
                                              {902.2f, 698.094f, 384.243e6f, 0.09f, 320.0f, 70.0f, -5.0f, 598.0f, 0.0f}};

void build_single(const SingleCase& c) {
    build_line({{c.length, c.weight, c.ea, c.dia, 20, 0}}, c.anchor_depth, c.fairlead_depth,
               c.slope_deg * 3.14159265f / 180.0f, 3.0e6f);
    mooring_system().fric(1) = c.fric;
}

void licon1_single(benchmark::State& state) {
    const SingleCase& c = kSingle[state.range(0)];
    build_single(c);
    time_licon1(state, 2, c.anchor_depth, c.fairlead_depth, c.X, 1.0e6f);
}
BENCHMARK(licon1_single)->DenseRange(0, kSingleCases - 1)->ArgNames({"case"})->Unit(benchmark::kMicrosecond);

// The same lines with the tension given: the tension of the distance-given
// solution, so that both describe one configuration.
void licon1_single_tension(benchmark::State& state) {
    const SingleCase& c = kSingle[state.range(0)];
    build_single(c);
    const int nodes = LICON1_NODE_COUNT(1, 0);
    std::vector<float> coord(3 * nodes), tens(nodes), angle(nodes), defic(nodes), tseg(2);
    const float none[1] = {0};
    float X = c.X, T = 1.0e6f, TX, TZ, SUSP, GROUND, TANCH, A = 0.0f;
    int itouch = 0, status = 0;
    LICON1(1, 2, c.anchor_depth, c.fairlead_depth, 0, 0, 0, tseg.data(), 0, none, none, none, coord.data(),
           tens.data(), angle.data(), defic.data(), X, T, TX, TZ, SUSP, GROUND, TANCH, 0, A, itouch, -1,
           status);
    if (status < 0) state.SkipWithError("LICON1 failed");
    time_licon1(state, 1, c.anchor_depth, c.fairlead_depth, c.X, T);
}
BENCHMARK(licon1_single_tension)->DenseRange(0, kSingleCases - 1)->ArgNames({"case"})->Unit(benchmark::kMicrosecond);

void licha1_call(benchmark::State& state) {
    const int factor = static_cast<int>(state.range(0));
    const bool current = state.range(1) != 0;
    build_s3(factor, 2.0e6f, state.range(2) != 0);
    std::vector<float> xl(40), ten(40), tx(40), ty(40), tz(40), susp(40), tena(40), extra(40);
    int units[11] = {5, -1, 10, 20, 0, 14, 15, 16, 17, 72, -1};
    const float zlev[1] = {0.0f}, u[1] = {1.0f}, v[1] = {0.5f};
    const LineCurrent profile{.NCUR = current ? 1 : 0, .ZLEV = zlev, .U = u, .V = v};
    reset_catline_counters();
    long calls = 0;
    for (auto _ : state) {
        int status = 0;
        LICHA1(1, 0.0f, profile, 0.0f, xl.data(), ten.data(), tx.data(), ty.data(), tz.data(), susp.data(),
               tena.data(), extra.data(), 0, units, status);
        if (status != 0) state.SkipWithError("LICHA1 failed");
        ++calls;
    }
    state.counters["passes_per_call"] =
        static_cast<double>(catline_counters().passes) / static_cast<double>(calls);
}
BENCHMARK(licha1_call)
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({4, 0, 0})
    ->Args({4, 1, 0})
    ->Args({1, 0, 1})
    ->ArgNames({"elements_x", "current", "buoy"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
