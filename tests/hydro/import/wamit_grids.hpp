// Runs of other periods built from the semi-submersible's run: each period
// of the run replaced by a period of a grid, in the numeric files (their
// first column written as the period or as the circular frequency, in
// WAMIT's form) and in the log's period list (printed to the decimals the
// grid gives).  The tables a run imports to are compared with a reading of
// its files made here.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "hydro/import/wamit_variants.hpp"
#include "hydro/wamit_form.hpp"

namespace talvex::import_test {

// A grid of the run: the period that replaces each period of the clean run,
// what the first column of the numeric files holds, and the decimals of the
// log's period list (four, as WAMIT prints it, unless a run says otherwise).
struct Grid {
    const char* name;
    std::function<double(double)> period;
    bool frequency_column = false;
    int log_decimals = 4;
};

// The numeric file with its first column replaced: the new period, or the
// circular frequency 2 pi / period, in WAMIT's form.
inline std::string with_grid(const std::string& text, const Grid& grid) {
    std::string out;
    for (const std::string& line : e2e::split_lines(text)) {
        std::istringstream in(line);
        double per = 0;
        in >> per;
        const double p = grid.period(per);
        out += hydro_test::wamit_e14_6(grid.frequency_column ? 2.0 * PI_D / p : p) + line.substr(14) + "\n";
    }
    return out;
}

// The log with each positive period of its list replaced, printed with
// `decimals` decimals in ten places (four, as WAMIT prints the list); -1
// and 0 kept.
inline std::string log_with_grid(const std::string& log, const std::function<double(double)>& period,
                                 int decimals = 4) {
    std::vector<std::string> lines = e2e::split_lines(log);
    std::size_t k = 0;
    while (k < lines.size() && lines[k].find("POTEN") == std::string::npos) ++k;
    for (k += 2; k < lines.size() && lines[k].find_first_not_of(" \r") != std::string::npos; ++k) {
        const double per = std::stod(lines[k].substr(0, 10));
        if (per <= 0.0) continue;
        char b[32];
        std::snprintf(b, sizeof b, "%10.*f", decimals, period(per));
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

// The fixture read with its first column taken as the period or as the
// circular frequency.
inline Reading read_fixture(const std::string& text, bool drift, bool frequency_column) {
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

// The fields of a line of a numeric file as the file writes them.
inline std::vector<std::string> fields_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> f;
    for (std::string w; in >> w;) f.push_back(w);
    return f;
}

// A heading as the readers' refusals give it.
inline std::string heading_text(const std::string& field) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", std::stod(field));
    return b;
}

// The refusal of the first record of a numeric file whose first column
// (as the file writes it), heading and mode a record above it has, the
// column named with `word` and `unit` ("frequency", "rad/s"): "Records of
// frequency 0.628317E-02 rad/s, heading 0 deg, mode 1 given twice in file
// <file> (lines 229 and 343)"; empty when no record repeats one above it.
inline std::string given_twice(const std::string& text, bool drift, const std::string& word, const std::string& unit,
                               const std::string& file) {
    std::map<std::tuple<std::string, std::string, std::string>, int> seen;
    int number = 0;
    for (const std::string& line : e2e::split_lines(text)) {
        ++number;
        const std::vector<std::string> f = fields_of(line);
        const std::string& mode = f[drift ? 3 : 2];
        const auto [at, first] = seen.try_emplace({f[0], f[1], mode}, number);
        if (first) continue;
        return "Records of " + word + " " + f[0] + " " + unit + ", heading " + heading_text(f[1]) + " deg, mode " +
               mode + " given twice in file " + file + " (lines " + std::to_string(at->second) + " and " +
               std::to_string(number) + ")";
    }
    return "";
}

// The vessel's value of degree of freedom d (1-6) at direction `dir`
// (degrees, 0 ... 360) of the half-circle file: waves travelling towards
// `dir` clockwise from the bow have WAMIT's heading 360 - dir, and a heading
// above 180 degrees is the port-starboard image of the one the file holds.
// The motions take the opposite sign of the axis change (the program's phase
// reference is half a cycle from WAMIT's); the drift takes the axis change,
// forces times rho g, moments times rho g L (L = 1, the log's g and rho).
inline std::complex<double> vessel_value(const Reading& r, double period, double dir, int d, bool drift) {
    // WAMIT's axes (y to port, z up) into the vessel's (y to starboard, z
    // down), and the port-starboard mirror of a hull symmetric about its
    // centre plane.
    constexpr double AXIS[6] = {1, -1, -1, 1, -1, -1};
    constexpr double MIRROR[6] = {1, -1, 1, -1, 1, -1};
    constexpr double G = 9.81, RHO = 1025.0;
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

// The imports of runs on grids, beside the run's own files.
class GridImportTest : public VariantImportTest {
protected:
    std::string motion_text, drift_text, log;
    // The run's periods, shortest first: 4.5 ... 100 s.
    std::vector<double> run_periods;

    void SetUp() override {
        VariantImportTest::SetUp();
        motion_text = e2e::read_file(hydro / "semisub.4");
        drift_text = e2e::read_file(hydro / "semisub.9");
        log = e2e::read_file(hydro / "semisub.out");
        for (const Block& b : motion_blocks) run_periods.push_back(b.period);
        std::sort(run_periods.begin(), run_periods.end());
        run_periods.erase(std::unique(run_periods.begin(), run_periods.end()), run_periods.end());
        ASSERT_EQ(run_periods.size(), 29u);
    }
    // The place of a period of the run, 0 for the shortest.
    std::size_t place(double per) const {
        return static_cast<std::size_t>(std::find(run_periods.begin(), run_periods.end(), per) - run_periods.begin());
    }
    // The motion and drift files of the grid (given a changed order of
    // their blocks where `order` is set) beside its log, as stem.4, stem.9
    // and stem.out; the texts of the two numeric files.
    std::pair<std::string, std::string> write_grid(
        const std::string& stem, const Grid& grid,
        const std::function<std::vector<Block>(std::vector<Block>)>& order = nullptr) {
        std::string motion = with_grid(motion_text, grid), drift_file = with_grid(drift_text, grid);
        if (order) {
            motion = text_of(order(blocks_of(motion)));
            drift_file = text_of(order(blocks_of(drift_file)));
        }
        const std::string grid_log = log_with_grid(log, grid.period, grid.log_decimals);
        write_variant(stem, "4", motion, grid_log);
        write_variant(stem, "9", drift_file, grid_log);
        return {motion, drift_file};
    }
    // Imports the grid's files and compares the tables with the reading of
    // the files made here, their first column taken as the period or as
    // the circular frequency.
    void expect_imported_as(const std::string& stem, const std::pair<std::string, std::string>& files,
                            bool frequency_column) {
        ASSERT_EQ(motions(stem + ".4"), 0) << lis();
        expect_reading(wfm, wfm_fre, wfm_dir, read_fixture(files.first, false, frequency_column), false);
        ASSERT_EQ(drift(stem + ".9"), 0) << lis();
        expect_reading(cwad, cwad_fre, cwad_dir, read_fixture(files.second, true, frequency_column), true);
    }
};

}  // namespace talvex::import_test
