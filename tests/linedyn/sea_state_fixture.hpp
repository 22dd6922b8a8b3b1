// Shared pieces of the sea-state tests: a horizontal line and a fixture
// that puts the line-dynamics state back before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_fixture.hpp"
#include "linedyn/freadm.hpp"
#include "linedyn/linedyn_services.hpp"
#include "services/stats_settings.hpp"
#include "support/captured.hpp"

namespace linedyn_test {

// A horizontal line at 50 m depth along x of nel elements of 50 m with a
// uniform static tension, drag coefficient cd across and along.
inline Line horizontal_line(int nel, float cd, float tension = 1.0e6f) {
    Segment s{nel};
    s.length = 50.0f * nel;
    s.cdn = s.cdl = cd;
    Line l = make_line({s});
    for (int n = 0; n < l.NNOD; ++n) {
        l.coords[static_cast<std::size_t>(3 * n)] = 50.0f * n;
        l.coords[static_cast<std::size_t>(3 * n + 2)] = 50.0f;
        l.tens[static_cast<std::size_t>(n)] = tension;
    }
    return l;
}

// A unit surge motion at one direction and four vessel frequencies.
inline const std::vector<float> kSurgeDirs = {0.0f}, kSurgeFreqs = {0.01f, 0.5f, 1.0f, 2.0f};
inline std::vector<float> surge_rao() {
    std::vector<float> v(2 * kSurgeDirs.size() * kSurgeFreqs.size() * 6, 0.0f);
    for (std::size_t r = 0; r < kSurgeFreqs.size(); ++r) v[2 * r] = 1.0f;  // DOF 1, real part 1
    return v;
}

struct SeaStateRun {
    int status = 9;
    std::string out;
    std::vector<float> sigma, signif, extreme, tz;
};

// FREADM on line l in the sea of frequencies sfreq and densities sdens
// (both spectral columns), the vessel in a unit surge.
inline SeaStateRun run_sea_state(Line& l, const std::vector<float>& sfreq, const std::vector<float>& sdens,
                                 const std::vector<float>& vfreq = kSurgeFreqs) {
    SeaStateRun r;
    const auto n = static_cast<std::size_t>(l.NNOD);
    r.sigma.assign(n, -1.0f);
    r.signif = r.extreme = r.tz = r.sigma;
    const std::vector<float> rao = surge_rao();
    r.out = e2e::captured([&](int u) {
        talvex::FREADM(r.sigma, r.signif, r.extreme, r.tz, 10800.0f, l.vespos, 0.0f, l.NSEG, l.segi, l.segr, l.coords, l.tens,
                       l.buoyi, l.buoyr, l.curr, 7, rao, vfreq, kSurgeDirs, sfreq, sdens, 1000.0f, 200.0f, 0, u, r.status);
    });
    return r;
}

class LineAnalysisTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        talvex::reset_linedyn_services();
        talvex::reset_fem_vessel_rao();
        talvex::reset_freadm_work();
        talvex::reset_stats_settings();
    }
};

}  // namespace linedyn_test
