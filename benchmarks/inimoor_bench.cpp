// The mooring initialisation INIMOOR on the shipped semi-submersible
// (8 lines of one chain-wire-chain characteristic, 30 points, 2 levels),
// every line stale as after a system read:
//   - with the real line statics: no current (1 computation, 7 copies), the
//     three-level current of examples/semisub/ENV.DAT (8 computations), a
//     generated 100-line spread of the same characteristic with and without
//     current, and the characteristic switched to finite elements;
//   - with a small recording double in place of the line statics, which
//     leaves only the cost of INIMOOR itself (its decisions, the text it
//     writes, the table copies it hands on).
// Counter "s_per_char": the time per characteristic computation (the whole
// call divided by the number of computations).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench_paths.hpp"
#include "bench_support.hpp"
#include "services/io_units.hpp"
#include "dialogue/dialogue.hpp"
#include "model/env_state.hpp"
#include "statics/inimoor.hpp"
#include "model/mooring_system.hpp"
#include "model/system_reader.hpp"
#include "platform/fio/fio.hpp"
#include "shell/options.hpp"
#include "statics/catline_characteristic.hpp"
#include "statics/fem_config.hpp"

namespace {

using namespace talvex;

constexpr float kDeg = 3.14159265f / 180.0f;

// examples/semisub/semisub.tvq of the source tree.
std::string semisub_path() { return (bench::source_dir() / "examples/semisub/semisub.tvq").string(); }

// The dialogue in line mode with every output unit on /dev/null; no
// question is asked on these paths.
void quiet_dialogue() {
    bench::start_line_dialogue("/dev/null", 0);
    reset_io_units();
}

std::vector<float> g_position(6, 0.0f);

bool read_semisub() {
    reset_model_store();
    reset_current_profile();
    reset_inimoor_services();
    reset_licha1_state();
    reset_fem_line_state();
    quiet_dialogue();
    const int in = 150, out = 151;
    fio::OpenOptions old;
    old.status = fio::OpenStatus::Old;
    if (fio::open(in, semisub_path(), old) != 0) return false;
    fio::OpenOptions any;
    any.status = fio::OpenStatus::Unknown;
    fio::open(out, "/dev/null", any);
    float x1 = 0, x2 = 0, x3 = 0, heading = 0;
    std::string text;
    int status = 0;
    READ_SYSTEM_FILE(in, out, x1, x2, x3, heading, text, status);
    fio::close(in);
    fio::close(out);
    g_position = {x1, x2, x3, 0.0f, 0.0f, heading};
    LINK_LINE_VIEWS();
    return status == 0;
}

// The current profile of examples/semisub/ENV.DAT: 0.8, 0.5 and 0.2 m/s at
// 0, 100 and 290 m, towards 70 degrees.
void env_dat_profile() {
    CurrentProfile& cp = current_profile();
    cp.NLCUR = 3;
    cp.ZLEV[0] = 0.0f;
    cp.ZLEV[1] = 100.0f;
    cp.ZLEV[2] = 290.0f;
    cp.CURVEL[0] = 0.8f;
    cp.CURVEL[1] = 0.5f;
    cp.CURVEL[2] = 0.2f;
    for (int i = 0; i < 3; ++i) cp.CURDIR[static_cast<std::size_t>(i)] = 70.0f * kDeg;
}

// Lines 1..n, copies of the first line of the semi-submersible, spread
// evenly around the vessel with their fairleads on a 37.5 m square.
void spread(int n) {
    MOORING_SYSTEM& m = mooring_system();
    for (int l = 2; l <= n; ++l) {
        for (int f = 1; f <= LINE_INT_FIELDS; ++f) m.line_int(l, f) = m.line_int(1, f);
        for (int f = 1; f <= LINE_REAL_FIELDS; ++f) m.line_real(l, f) = m.line_real(1, f);
    }
    for (int l = 1; l <= n; ++l) {
        const float a = (static_cast<float>(l) - 0.5f) * 360.0f / static_cast<float>(n) * kDeg;
        m.line_list(l) = l;
        m.alfa(l) = a;
        m.tpx1(l) = std::copysign(37.5f, std::cos(a));
        m.tpx2(l) = std::copysign(37.5f, std::sin(a));
    }
    mooring_sizes()(MS_NLIN) = n;
    LINK_LINE_VIEWS();
}

// Every line stale, as right after reading the system.
void make_stale() {
    MOORING_SYSTEM& m = mooring_system();
    for (int i = 1; i <= mooring_sizes()(MS_NLIN); ++i) {
        const int l = m.line_list(i);
        m.tabok(l) = 0;
        m.inireq(l) = 1;
    }
    m.chamod(1) = 1;
    current_profile().profile_changed = 1;
}

// Counts the characteristic computations (one stored table set each) and
// passes the call on to the routine installed before.
std::int64_t g_computations = 0;
void count_computations() {
    InimoorServices& s = inimoor_services();
    auto inner = s.set_characteristic;
    s.set_characteristic = [inner](int line, std::optional<CharLevelsIn> zl, CharTableIn xl,
                                   std::optional<CharTableIn> ten, std::optional<CharTableIn> tx,
                                   std::optional<CharTableIn> ty, std::optional<CharTableIn> tz,
                                   std::optional<CharTableIn> tena, std::optional<CharTableIn> susp) {
        ++g_computations;
        inner(line, zl, xl, ten, tx, ty, tz, tena, susp);
    };
}

// A recording double of the line statics: each call is noted (routine and
// line) and succeeds at once.
struct Recorded {
    char what;
    int line;
};
std::vector<Recorded> g_calls;
void install_recording_double() {
    g_calls.reserve(1024);
    InimoorServices& s = inimoor_services();
    s.LINK_LINE_VIEWS = [] { g_calls.push_back({'k', 0}); };
    s.LICHA1 = [](int line, float, const LineCurrent&, float, float* xl, float*, float*, float*, float*,
                  float*, float*, float*, int, const int*, int& status) {
        g_calls.push_back({'1', line});
        xl[0] = 1.0f;
        status = 0;
    };
    s.LICHA2 = [](int line, int, std::span<const float>, std::span<const float>, std::span<const float>, float,
                  float, std::span<float>, std::span<float>, std::span<float>, std::span<float>,
                  std::span<float>, std::span<float>, std::span<float>, std::span<float>, int, int& status) {
        g_calls.push_back({'2', line});
        status = 0;
    };
    s.set_characteristic = [](int line, std::optional<CharLevelsIn>, CharTableIn, std::optional<CharTableIn>,
                              std::optional<CharTableIn>, std::optional<CharTableIn>,
                              std::optional<CharTableIn>, std::optional<CharTableIn>,
                              std::optional<CharTableIn>) {
        ++g_computations;
        g_calls.push_back({'s', line});
    };
    s.copy_characteristic = [](int target, int) { g_calls.push_back({'c', target}); };
    s.LININI = [](int line, int, float&, float&, float&, float&, float&, float&, float&, float&, const float*,
                  float*, float, const float*, int, int& status) {
        g_calls.push_back({'p', line});
        status = 0;
    };
}

struct Setup {
    int lines = 8;          // 8: the semi-submersible as read; more: a generated spread
    bool current = false;   // the three-level current acts on the lines
    bool fem = false;       // the characteristic computed by finite elements
    bool stand_in = false;  // the recording double in place of the line statics
};

void run(benchmark::State& state, Setup setup) {
    if (!read_semisub()) {
        state.SkipWithError("examples/semisub/semisub.tvq could not be read");
        return;
    }
    if (setup.lines != 8) spread(setup.lines);
    if (setup.fem) mooring_system().linpty(1) = 3;
    if (setup.current) env_dat_profile();
    if (setup.stand_in)
        install_recording_double();
    else
        count_computations();
    g_computations = 0;
    std::int64_t failures = 0;
    for (auto _ : state) {
        make_stale();
        g_calls.clear();
        int status = 0;
        INIMOOR(status, g_position, 0);
        failures += status < 0 ? 1 : 0;
        benchmark::DoNotOptimize(mooring_system().x1ganc(1));
    }
    if (failures > 0) state.SkipWithError("INIMOOR reported a failure");
    const double per_call = static_cast<double>(g_computations) / static_cast<double>(state.iterations());
    state.counters["computations"] = per_call;
    state.counters["s_per_char"] =
        benchmark::Counter(static_cast<double>(g_computations), benchmark::Counter::kIsRate |
                                                                    benchmark::Counter::kInvert);
    reset_inimoor_services();
    fio::reset();
}

void BM_Inimoor_Semisub_NoCurrent(benchmark::State& s) { run(s, {}); }
void BM_Inimoor_Semisub_Current3(benchmark::State& s) { run(s, {.current = true}); }
void BM_Inimoor_Spread100_NoCurrent(benchmark::State& s) { run(s, {.lines = 100}); }
void BM_Inimoor_Spread100_Current3(benchmark::State& s) { run(s, {.lines = 100, .current = true}); }
void BM_Inimoor_Semisub_FiniteElements(benchmark::State& s) { run(s, {.fem = true}); }
void BM_Inimoor_Overhead_Semisub_Current3(benchmark::State& s) {
    run(s, {.current = true, .stand_in = true});
}
void BM_Inimoor_Overhead_Spread100_Current3(benchmark::State& s) {
    run(s, {.lines = 100, .current = true, .stand_in = true});
}

}  // namespace

BENCHMARK(BM_Inimoor_Semisub_NoCurrent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inimoor_Semisub_Current3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inimoor_Spread100_NoCurrent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inimoor_Spread100_Current3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inimoor_Semisub_FiniteElements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inimoor_Overhead_Semisub_Current3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Inimoor_Overhead_Spread100_Current3)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
