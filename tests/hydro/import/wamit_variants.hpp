// Blocks of a WAMIT numeric file (the records of one period and heading, in
// file order) for the tests that build variants of the semi-submersible's
// .4 and .9 files: read, written back, mirrored to the other side and
// chosen by heading; a log with a text replaced; the fixture that writes a
// variant beside a log, and the comparison of the tables a variant imports
// to.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "hydro/import/import_fixture.hpp"
#include "hydro/readers/wamit_fixture.hpp"
#include "hydro/wamit_form.hpp"
#include "support/e2e.hpp"

namespace talvex::import_test {

// The records of one period and heading, in file order.
struct Block {
    double period = 0, heading = 0;
    std::vector<std::string> lines;
};

inline std::vector<Block> blocks_of(const std::string& text) {
    std::vector<Block> blocks;
    for (const std::string& line : e2e::split_lines(text)) {
        std::istringstream in(line);
        double per = 0, beta = 0;
        in >> per >> beta;
        if (blocks.empty() || blocks.back().period != per || blocks.back().heading != beta)
            blocks.push_back(Block{per, beta, {}});
        blocks.back().lines.push_back(line);
    }
    return blocks;
}

inline std::string text_of(const std::vector<Block>& blocks) {
    std::string s;
    for (const Block& b : blocks)
        for (const std::string& l : b.lines) s += l + "\n";
    return s;
}

// The port-starboard image of a block at heading -beta: sway, roll and yaw
// (modes 2, 4, 6 and their negatives) change sign, their phase by 180.
inline Block mirrored(const Block& b, bool drift) {
    Block m{b.period, -b.heading, {}};
    for (const std::string& line : b.lines) {
        std::istringstream in(line);
        double per = 0, beta = 0, beta2 = 0, mod = 0, pha = 0, re = 0, im = 0;
        int mode = 0;
        in >> per >> beta;
        if (drift) in >> beta2;
        in >> mode >> mod >> pha >> re >> im;
        const bool odd = std::abs(mode) == 2 || std::abs(mode) == 4 || std::abs(mode) == 6;
        const double s = odd ? -1.0 : 1.0;
        double phase = odd ? pha + 180.0 : pha;
        if (phase > 180.0) phase -= 360.0;
        // The period and the headings in WAMIT's form, the values 1P,E14.6.
        char values[120];
        std::snprintf(values, sizeof values, "%6d%14.6E%14.6E%14.6E%14.6E", mode, mod, phase, s * re, s * im);
        m.lines.push_back(hydro_test::wamit_e14_6(per) + hydro_test::wamit_e14_6(-beta) +
                          (drift ? hydro_test::wamit_e14_6(-beta) : "") + values);
    }
    return m;
}

// The blocks of the headings `keep` (degrees, as the file gives them) and
// the port-side images of the headings `mirror` (written as -heading), in
// order of period and heading.
inline std::vector<Block> with_headings(const std::vector<Block>& blocks, const std::set<double>& keep,
                                        const std::set<double>& mirror, bool drift) {
    std::vector<Block> out;
    for (const Block& b : blocks) {
        if (mirror.count(b.heading)) out.push_back(mirrored(b, drift));
        if (keep.count(b.heading)) out.push_back(b);
    }
    std::stable_sort(out.begin(), out.end(), [](const Block& x, const Block& y) {
        return x.period != y.period ? x.period < y.period : x.heading < y.heading;
    });
    return out;
}

// A text (a log) with the first occurrence of `from` replaced by `to`.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The largest modulus of a table.
template <class T>
float largest(const HydroArray<T>& a) {
    float m = 0.0f;
    for (std::size_t n = 0; n < a.size(); ++n) m = std::max(m, static_cast<float>(std::abs(a.data()[n])));
    return m;
}

// Two tables equal within tol of the largest value (0: exactly).
template <class T>
void expect_same(const HydroArray<T>& got, const HydroArray<T>& want, float tol, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    const float limit = tol * largest(want);
    for (std::size_t n = 0; n < want.size(); ++n)
        ASSERT_LE(std::abs(got.data()[n] - want.data()[n]), limit) << what << " at " << n;
}

// The imports on variants of the run: its blocks read, the dialogue begun,
// each variant written beside a log in the scratch directory.
class VariantImportTest : public WamitImportTest {
protected:
    std::vector<Block> motion_blocks, drift_blocks;

    void SetUp() override {
        WamitImportTest::SetUp();
        TALVEX_REQUIRE_HYDRO(hydro, "");
        copy_run();
        motion_blocks = blocks_of(e2e::read_file(hydro / "semisub.4"));
        drift_blocks = blocks_of(e2e::read_file(hydro / "semisub.9"));
        dialogue();
    }
    // A numeric file beside a copy of the log (the log as given, or the run's).
    void write_variant(const std::string& stem, const std::string& ext, const std::string& text,
                       const std::string& log = "") {
        dir.write(stem + "." + ext, text);
        dir.write(stem + ".out", log.empty() ? e2e::read_file(hydro / "semisub.out") : log);
    }
    std::string path_of(const std::string& name) const { return (dir.path() / name).string(); }
};

}  // namespace talvex::import_test
