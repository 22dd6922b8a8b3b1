// The tension command on the four-line test system (tension tables, vessel
// at the origin, every line 500 m from its anchor) in line mode: the output
// unit is TALVEX.LIS (unit 6), the report unit REPORT.DAT (unit 20), and a
// DYNTEN double fills every slot with a value that names the line, the
// slot and the segment, so that each printed column shows where it came
// from.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "loads/mooring_fixture.hpp"
#include "menus/maxten.hpp"
#include "model/mooring_system.hpp"
#include "model/vessel_hydro_data.hpp"
#include "services/io_units.hpp"
#include "services/lts.hpp"
#include "services/stats_settings.hpp"
#include "services/tvqerr.hpp"
#include "support/dialogue_harness.hpp"

namespace maxtentest {

using namespace talvex;

// Right-trimmed copy.
inline std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

struct DyntenCall {
    int line, itrfil, iprint;
    bool lwf, llf, lseg, newlin, lcomb;
    std::string mode, method;
    float duration;
};

class MaxtenRun : public dlgtest::LineMode {
protected:
    std::vector<DyntenCall> calls;
    std::vector<int> failing;     // lines whose DYNTEN fails
    std::vector<int> zero_total;  // lines whose slot 21 stays 0
    float scale = 1.0f;           // multiplies every value of the double
    std::array<float, 6> pos{};
    int status = 99;
    int output_unit = 6;

    void SetUp() override {
        LineMode::SetUp();
        reset_model_store();
        reset_stats_settings();
        reset_vessel_hydro_data();
        reset_lts();
        reset_io_units();
        reset_maxten_services();
        ERRFLAG_CLEAR();
    }
    void TearDown() override {
        reset_maxten_services();
        reset_model_store();
        reset_stats_settings();
        reset_vessel_hydro_data();
        reset_lts();
        reset_io_units();
        LineMode::TearDown();
    }

    // The four lines read as the system reader reads them; mass, drift
    // coefficients and motion transfer functions marked present, so that
    // LF and WF motion may be chosen.
    void load() {
        const int wait = dlg_switches()[SW_IWAIT];
        dlg_switches()[SW_IWAIT] = 0;
        std::string out;
        ASSERT_EQ(mooringtest::load_fixture(out), 0) << out;
        dlg_switches()[SW_IWAIT] = wait;
        LINK_LINE_VIEWS();
        MOORING_PRESENT() = 1;
        vessel_hydro_data().cwad_status = 1;
        vessel_hydro_data().wfm_status = 2;
        vessel_hydro_data().mass_status = 1;
    }
    // Characteristic k becomes a catenary kind of n segments starting at
    // segment slot first.
    static void catenary(int k, int n, int first) {
        MOORING_SYSTEM& m = mooring_system();
        m.linpty(k) = 2;
        m.nseg(k) = n;
        m.ifseg(k) = first;
    }

    // The double: TFAIR slot s of line L = 1000 (100 L + s) N, slot 22 =
    // 1.5 + L, slot 23 = 2; TANCH slot s = 1000 (100 L + s + 50) N; TSEG
    // slot s of segment i = 1000 (100 L + 10 i + s) N, slot 22 = i + 0.25.
    void install_double() {
        maxten_services().DYNTEN = [this](int IL, std::string_view MODE, std::span<const int, UNIT_VECTOR_LENGTH>,
                                          int ITRFIL, int IPRINT, bool LWF, bool& LLF, std::string_view METHOD,
                                          std::span<const float>, bool, bool& NEWLIN, bool LSEG, float DURATION,
                                          float&, float&, float&, std::span<float> TFAIR, std::span<float> TANCH,
                                          StridedView2<float> TSEG, bool LCOMB, int& ISTAT) {
            calls.push_back({IL, ITRFIL, IPRINT, LWF, LLF, LSEG, NEWLIN, LCOMB, std::string(MODE),
                             std::string(METHOD), DURATION});
            NEWLIN = false;
            if (std::count(failing.begin(), failing.end(), IL) != 0) {
                ISTAT = -1;
                return;
            }
            for (int s = 1; s <= 21; ++s) {
                TFAIR[static_cast<std::size_t>(s - 1)] = scale * 1000.0f * static_cast<float>(100 * IL + s);
                TANCH[static_cast<std::size_t>(s - 1)] = scale * 1000.0f * static_cast<float>(100 * IL + s + 50);
            }
            if (std::count(zero_total.begin(), zero_total.end(), IL) != 0) TFAIR[20] = 0.0f;
            TFAIR[21] = 1.5f + static_cast<float>(IL);
            TFAIR[22] = 2.0f;
            if (LSEG)
                for (std::ptrdiff_t i = 1; i <= TSEG.extent2; ++i) {
                    for (int s = 1; s <= 21; ++s)
                        TSEG(s, i) = scale * 1000.0f * static_cast<float>(100 * IL + 10 * i + s);
                    TSEG(22, i) = static_cast<float>(i) + 0.25f;
                }
            ISTAT = 0;
        };
    }

    // Starts the dialogue on the answers, loads the system, installs the
    // double and runs the command once.
    void run(const std::string& answers, const std::string& mode = "MAX", std::function<void()> setup = {}) {
        begin(answers);
        load();
        install_double();
        if (setup) setup();
        command(mode);
    }
    void command(const std::string& mode) {
        std::array<int, UNIT_VECTOR_LENGTH> units{};
        std::copy(io_units().unit_vector().begin(), io_units().unit_vector().end(), units.begin());
        units[UV_OUTPUT - 1] = output_unit;
        units[UV_REPORT - 1] = 20;
        MAXTEN(units, mode, pos, 0, 10800.0f, status);
    }

    // TALVEX.LIS, right-trimmed, from the first line equal to `from` up to
    // (not including) the first later line starting with `until`.
    std::vector<std::string> lis_block(const std::string& from, const std::string& until, int skip = 0) {
        std::vector<std::string> v;
        for (auto& l : lis_lines()) v.push_back(rtrim(l));
        auto it = std::find(v.begin(), v.end(), from);
        for (int i = 0; i < skip && it != v.end(); ++i) it = std::find(it + 1, v.end(), from);
        if (it == v.end()) return {};
        auto end = std::find_if(it + 1, v.end(), [&](const std::string& l) { return l.rfind(until, 0) == 0; });
        return std::vector<std::string>(it, end);
    }
    int lis_count(const std::string& line) {
        int n = 0;
        for (auto& l : lis_lines())
            if (rtrim(l) == line) ++n;
        return n;
    }
};

}  // namespace maxtentest
