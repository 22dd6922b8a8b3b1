// The four-line system with the line-mode dialogue in a scratch directory:
// answers from TALVEX.INP, the screen in TALVEX.LIS, the report file on its
// own unit and the error reports in a file of their own.  Used by the tests
// of the vessel move and of the equilibrium command on real line forces.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "services/lts.hpp"
#include "support/dialogue_harness.hpp"
#include "loads/mooring_fixture.hpp"
#include "model/mooring_system.hpp"
#include "support/scratch.hpp"

namespace eqltest {

using namespace talvex;
using namespace mooringtest;

inline constexpr int FOUR_LINES_REPORT_UNIT = 44;

class DialogueFourLines : public FourLines {
protected:
    std::filesystem::path old_;
    std::array<int, UNIT_VECTOR_LENGTH> units{};

    // Starts the line-mode dialogue with the answers of script in the
    // scratch directory, the error and report files reopened there.  A
    // non-zero batch switch makes a script that runs dry abort the question.
    void begin(const std::string& script, int batch = 0) {
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        dir_.write("TALVEX.INP", script);
        dlgtest::start_dialogue(true);
        if (batch != 0) dlg_switches()[SW_IBATCH] = batch;
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Unknown;
        ASSERT_EQ(fio::open(ERROR_UNIT, errors_, o), 0);
        ASSERT_EQ(fio::open(FOUR_LINES_REPORT_UNIT, "REPORT.DAT", o), 0);
        units.fill(6);
        units[3] = FOUR_LINES_REPORT_UNIT;
        units[10] = ERROR_UNIT;
    }
    // Back to the start directory between two runs of one test.
    void end() {
        fio::reset();
        if (!old_.empty()) std::filesystem::current_path(old_);
        old_.clear();
    }
    void TearDown() override {
        reset_lts();
        FourLines::TearDown();
        fio::reset();
        kvgl::set_dialogue_window(nullptr);
        if (!old_.empty()) std::filesystem::current_path(old_);
    }
    std::string lis() {
        fio::flush_all();
        return dir_.read("TALVEX.LIS");
    }
    std::string report() {
        fio::flush_all();
        return dir_.read("REPORT.DAT");
    }
    static std::vector<std::string> lines_of(const std::string& s) {
        return e2e::split_lines(s);
    }
    static int count_of(const std::string& text, const std::string& what) {
        int c = 0;
        for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++c;
        return c;
    }
    // Distances and tensions of the four lines, each sorted.
    static void line_state(std::vector<double>& x, std::vector<double>& t) {
        x.clear();
        t.clear();
        for (int k = 1; k <= 4; ++k) {
            const int L = mooring_system().line_list(k);
            x.push_back(mooring_system().xhor(L));
            t.push_back(mooring_system().tens(L));
        }
        std::sort(x.begin(), x.end());
        std::sort(t.begin(), t.end());
    }
    // Line state of the vessel at X1 = d (or X2 = d), heading 0, from the
    // closed form of the fixture.
    static void expect_offset_state(double d) {
        const double s = std::sqrt(500.0 * 500.0 + d * d);
        std::vector<double> want_x{500.0 - d, s, s, 500.0 + d};
        std::sort(want_x.begin(), want_x.end());
        std::vector<double> x, t;
        line_state(x, t);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(x[i], want_x[i], 1e-3) << i;
            EXPECT_NEAR(t[i], 1.25 * H(want_x[i]), 1e-5 * 1.25 * H(want_x[i])) << i;
        }
    }
    // The whole per-line state of the model, for bit-for-bit comparisons.
    struct LineSnapshot {
        decltype(MOORING_SYSTEM::line_real) real;
        decltype(MOORING_SYSTEM::line_int) ints;
    };
    static LineSnapshot snapshot() { return {mooring_system().line_real, mooring_system().line_int}; }
    static bool same(const LineSnapshot& a, const LineSnapshot& b) {
        return std::memcmp(a.real.data.data(), b.real.data.data(), sizeof a.real.data) == 0 &&
               std::memcmp(a.ints.data.data(), b.ints.data.data(), sizeof a.ints.data) == 0;
    }
};

}  // namespace eqltest
