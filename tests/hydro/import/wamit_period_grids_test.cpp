// ctest-labels: import_round5
// The WAMIT motion and drift imports on runs of short or closely spaced
// periods, built here from the semi-submersible's run: the run at model
// scale (its periods divided by 8, Froude scale 1:64, and by 16) and the run
// moved onto an even grid of frequencies up to 20 rad/s, each beside a log
// whose period list is printed to four decimals as WAMIT prints it, with the
// first column of the numeric files written as the period or as the
// circular frequency.  The imported tables are compared value by value with
// a reading of the fixture made here; a file whose periods lie 1 % off the
// log's list is refused with the period named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <tuple>

#include "hydro/import/wamit_variants.hpp"

namespace talvex::import_test::wamit_period_grids_tests {
namespace {

// WAMIT's axes (y to port, z up) into the vessel's (y to starboard, z down),
// and the port-starboard mirror of a hull symmetric about its centre plane.
constexpr double AXIS[6] = {1, -1, -1, 1, -1, -1};
constexpr double MIRROR[6] = {1, -1, 1, -1, 1, -1};
// The log's gravity and water density.
constexpr double G = 9.81, RHO = 1025.0;

// A grid of the run: the period that replaces each period of the clean run,
// and what the first column of the numeric files holds.
struct Grid {
    const char* name;
    std::function<double(double)> period;
    bool frequency_column = false;
};

// The numeric file with its first column replaced: the new period, or the
// circular frequency 2 pi / period, in WAMIT's form.
std::string with_grid(const std::string& text, const Grid& grid) {
    std::string out;
    for (const std::string& line : e2e::split_lines(text)) {
        std::istringstream in(line);
        double per = 0;
        in >> per;
        const double p = grid.period(per);
        char b[32];
        std::snprintf(b, sizeof b, "%14.6E", grid.frequency_column ? 2.0 * PI_D / p : p);
        out += b + line.substr(14) + "\n";
    }
    return out;
}

// The log with each positive period of its list replaced (printed to four
// decimals in ten places, as WAMIT prints the list); -1 and 0 kept.
std::string log_with_grid(const std::string& log, const std::function<double(double)>& period) {
    std::vector<std::string> lines = e2e::split_lines(log);
    std::size_t k = 0;
    while (k < lines.size() && lines[k].find("POTEN") == std::string::npos) ++k;
    for (k += 2; k < lines.size() && lines[k].find_first_not_of(" \r") != std::string::npos; ++k) {
        const double per = std::stod(lines[k].substr(0, 10));
        if (per <= 0.0) continue;
        char b[32];
        std::snprintf(b, sizeof b, "%10.4f", period(per));
        lines[k] = b + lines[k].substr(10);
    }
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// What the fixture holds, read here: the periods (decreasing, so that the
// frequencies increase) and the values of each period, heading (degrees)
// and mode: motion RE + i IM, drift RE.
struct Reading {
    std::vector<double> periods;
    std::map<std::tuple<double, double, int>, std::complex<double>> value;
    std::complex<double> at(double period, double heading, int mode) const {
        const auto it = value.find({period, heading, mode});
        EXPECT_NE(it, value.end()) << period << " " << heading << " " << mode;
        return it == value.end() ? 0.0 : it->second;
    }
};

Reading read_fixture(const std::string& text, bool drift, bool frequency_column) {
    Reading r;
    std::vector<double> periods;
    for (const std::string& line : e2e::split_lines(text)) {
        std::istringstream in(line);
        double first = 0, beta = 0, beta2 = 0, mod = 0, pha = 0, re = 0, im = 0;
        int mode = 0;
        in >> first >> beta;
        if (drift) in >> beta2;
        in >> mode >> mod >> pha >> re >> im;
        EXPECT_TRUE(static_cast<bool>(in)) << line;
        const double period = frequency_column ? 2.0 * PI_D / first : first;
        periods.push_back(period);
        if (mode >= 1) r.value[{period, beta, mode}] = drift ? std::complex<double>(re) : std::complex<double>(re, im);
    }
    std::sort(periods.begin(), periods.end(), std::greater<>());
    periods.erase(std::unique(periods.begin(), periods.end()), periods.end());
    r.periods = periods;
    return r;
}

// The vessel's value of degree of freedom d (1-6) at direction `dir`
// (degrees, 0 ... 360) of the half-circle file: waves travelling towards
// `dir` clockwise from the bow have WAMIT's heading 360 - dir, and a heading
// above 180 degrees is the port-starboard image of the one the file holds.
// The motions take the opposite sign of the axis change (the program's phase
// reference is half a cycle from WAMIT's); the drift takes the axis change,
// forces times rho g, moments times rho g L (L = 1).
std::complex<double> vessel_value(const Reading& r, double period, double dir, int d, bool drift) {
    double heading = std::fmod(360.0 - dir, 360.0);
    double sign = 1.0;
    if (heading > 180.0) {
        heading = 360.0 - heading;
        sign = MIRROR[d - 1];
    }
    const std::complex<double> v = sign * AXIS[d - 1] * r.at(period, heading, d);
    return drift ? v * RHO * G : -v;
}

// The imported table against the reading: frequencies, directions 0 ... 360
// by 10 degrees and every value, within 1e-5 of the table's largest value
// (WAMIT's noise in the antisymmetric modes at 0 and 180 degrees, whose sign
// the axis change and the mirror may differ in, is 4e-6 of it).
template <class T>
void expect_reading(const HydroArray<T>& table, const HydroArray<float>& fre, const HydroArray<float>& dirs,
                    const Reading& r, bool drift) {
    const int np = static_cast<int>(r.periods.size());
    ASSERT_EQ(fre.extent(1), np);
    for (int f = 1; f <= np; ++f) {
        const double want = 2.0 * PI_D / r.periods[std::size_t(f - 1)];
        ASSERT_NEAR(fre(f), want, 2e-6 * want) << "frequency " << f;
    }
    ASSERT_EQ(dirs.extent(1), 37);
    for (int i = 1; i <= 37; ++i) ASSERT_NEAR(dirs(i), rad(10.0 * (i - 1)), 2e-6) << "direction " << i;
    double largest = 0.0;
    for (int f = 1; f <= np; ++f)
        for (int i = 1; i <= 37; ++i)
            for (int d = 1; d <= 6; ++d)
                largest = std::max(largest, std::abs(vessel_value(r, r.periods[std::size_t(f - 1)], 10.0 * (i - 1), d, drift)));
    ASSERT_GT(largest, 0.0);
    for (int f = 1; f <= np; ++f)
        for (int i = 1; i <= 37; ++i)
            for (int d = 1; d <= 6; ++d) {
                const std::complex<double> want = vessel_value(r, r.periods[std::size_t(f - 1)], 10.0 * (i - 1), d, drift);
                const std::complex<double> got(table(f, i, d));
                ASSERT_LE(std::abs(got - want), 1e-5 * largest + 1e-6 * std::abs(want))
                    << "frequency " << f << ", direction " << i << ", mode " << d << ": " << got << " for " << want;
            }
}

using PeriodGrids = VariantImportTest;

TEST_F(PeriodGrids, ShortAndCloselySpacedPeriodsImportAsTheFixtureHoldsThem) {
    // The run's periods, shortest first: 4.5 ... 100 s.
    std::vector<double> run_periods;
    for (const Block& b : motion_blocks) run_periods.push_back(b.period);
    std::sort(run_periods.begin(), run_periods.end());
    run_periods.erase(std::unique(run_periods.begin(), run_periods.end()), run_periods.end());
    ASSERT_EQ(run_periods.size(), 29u);
    // The even frequency grid 0.35 ... 20 rad/s: the longest period of the
    // run takes the lowest frequency (17.95 s), the shortest 20 rad/s (0.314 s).
    const auto on_grid = [run_periods](double per) {
        const auto at = std::find(run_periods.begin(), run_periods.end(), per);
        const double k = static_cast<double>(run_periods.end() - at - 1);  // 0 for the longest period
        return 2.0 * PI_D / (0.35 + k * (20.0 - 0.35) / 28.0);
    };
    const std::vector<Grid> grids = {
        {"the run's own periods", [](double per) { return per; }},
        {"model scale 1:64, periods", [](double per) { return per / 8.0; }},
        {"model scale 1:256, periods", [](double per) { return per / 16.0; }},
        {"model scale 1:256, frequencies", [](double per) { return per / 16.0; }, true},
        {"frequency grid up to 20 rad/s, periods", on_grid},
        {"frequency grid up to 20 rad/s, frequencies", on_grid, true},
    };
    const std::string motion_text = e2e::read_file(hydro / "semisub.4"), drift_text = e2e::read_file(hydro / "semisub.9");
    const std::string log = e2e::read_file(hydro / "semisub.out");
    int serial = 0;
    for (const Grid& grid : grids) {
        SCOPED_TRACE(grid.name);
        const std::string stem = "grid" + std::to_string(++serial);
        const std::string motion = with_grid(motion_text, grid), drift_file = with_grid(drift_text, grid);
        write_variant(stem, "4", motion, log_with_grid(log, grid.period));
        write_variant(stem, "9", drift_file, log_with_grid(log, grid.period));
        ASSERT_EQ(motions(stem + ".4"), 0) << lis();
        expect_reading(wfm, wfm_fre, wfm_dir, read_fixture(motion, false, grid.frequency_column), false);
        ASSERT_EQ(drift(stem + ".9"), 0) << lis();
        expect_reading(cwad, cwad_fre, cwad_dir, read_fixture(drift_file, true, grid.frequency_column), true);
    }
    EXPECT_EQ(count_containing("holds neither"), 0) << lis();
}

TEST_F(PeriodGrids, FileOnePercentOffTheLogsListIsRefusedWithThePeriodNamed) {
    const Grid off{"1 % off", [](double per) { return 1.01 * per; }};
    write_variant("off", "4", with_grid(e2e::read_file(hydro / "semisub.4"), off));
    write_variant("off", "9", with_grid(e2e::read_file(hydro / "semisub.9"), off));
    EXPECT_EQ(motions("off.4"), -1) << lis();
    EXPECT_FALSE(wfm.allocated());
    EXPECT_NE(drift("off.9"), 0) << lis();
    EXPECT_FALSE(cwad.allocated());
    // The refusal of each names the shortest period of the file, 1.01 x 4.5 s,
    // and the log's period nearest to it.
    for (const char* file : {"off.4", "off.9"}) {
        const int at = find_line(" File " + std::string(file) + " holds neither the periods nor the frequencies of off.out");
        ASSERT_GE(at, 0) << lis();
        EXPECT_EQ(lis_lines()[std::size_t(at + 1)], " Period 4.545 s of the file is not in the log's list (nearest 4.5 s)");
    }
}

}  // namespace
}  // namespace talvex::import_test::wamit_period_grids_tests
