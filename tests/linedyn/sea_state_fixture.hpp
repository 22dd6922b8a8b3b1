// Shared pieces of the sea-state tests: a horizontal line and a fixture
// that puts the line-dynamics state back before and after each test.
#pragma once

#include <gtest/gtest.h>

#include "line_fixture.hpp"
#include "linedyn/freadm.hpp"
#include "linedyn/linedyn_services.hpp"
#include "services/stats_settings.hpp"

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
