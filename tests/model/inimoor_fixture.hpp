// Fixture of the mooring-initialisation tests: line-mode dialogue in a
// scratch directory (output in TALVEX.LIS), a clean model store, and a
// recording double of the line-statics services.
#pragma once

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "support/dialogue_harness.hpp"
#include "services/io_units.hpp"
#include "model/env_state.hpp"
#include "statics/inimoor.hpp"
#include "services/stats_settings.hpp"
#include "model/mooring_system.hpp"
#include "services/stats_settings.hpp"
#include "reader_fixture.hpp"
#include "statics/catline_characteristic.hpp"

namespace inimoortest {

using namespace talvex;

// Input file that read_semisub passes to read_system as the second argument, with an empty first
// argument.
inline const std::string kSemisub =
    std::string(TALVEX_SOURCE_DIR) + "/examples/semisub/semisub.tvq";
inline constexpr double kPi = 3.14159265358979323846;
// Degrees-to-radians factor. For example, 70 * kDeg is about 1.2217 rad, the value env_dat_profile
// stores in every CURDIR entry.
inline constexpr double kDeg = kPi / 180.0;

// One recorded call of a line-statics service.
struct Call {
    // Each recording lambda starts with Call(tag, line) and fills only the fields its service
    // supplies, so every other field stays zero or empty.
    Call(std::string w = {}, int l = 0) : what(std::move(w)), line(l) {}
    std::string what;  // "LICHA1", "LICHA2", "set", "copy", "LININI", "link"
    int line = 0;
    // For "copy", line is the target and other the source; for "LININI", other holds the inilin
    // argument.
    int other = 0;   // copy: source line; LINI: inilin
    float zoff = 0;  // LICHA1 level offset
    float zl = 0;    // LICHA2 level height
    int ncur = 0;
    int request = 0;
    std::vector<float> along, across, zlev, heights;
};

// install puts lambdas capturing this into inimoor_services(), so the services must be reset
// before the Recorder is destroyed; the fixture's TearDown does this first.
class Recorder {
public:
    std::vector<Call> calls;
    // Line (and level count so far) at which LICHA1/LICHA2 fail: 0 none.
    int fail_line = 0;
    // When set, every LICHA1 and LICHA2 call reports status -1, whatever fail_line says.
    bool fail_always = false;
    // LININI reports status -1 only when its line equals this value.
    int lininit_fail_line = 0;

    void install() {
        InimoorServices& s = inimoor_services();
        // Records the call, then forwards to the real LINK_LINE_VIEWS, so the views still get
        // linked.
        s.LINK_LINE_VIEWS = [this] {
            calls.push_back(Call("link"));
            LINK_LINE_VIEWS();
        };
        // Copies the first NCUR entries of ZLEV, U and V at call time, so the record keeps the
        // projection as passed. Of all outputs, only xl[0] is written, with 1.
        s.LICHA1 = [this](int line, float zoff, const LineCurrent& current, float, float* xl, float*, float*,
                          float*, float*, float*, float*, float*, int mode, const int*, int& status) {
            Call c{"LICHA1", line};
            c.zoff = zoff;
            c.ncur = current.NCUR;
            c.request = mode;
            // With NCUR 0 (no current on the lines) zlev, along and across stay empty.
            c.zlev.assign(current.ZLEV, current.ZLEV + current.NCUR);
            c.along.assign(current.U, current.U + current.NCUR);
            c.across.assign(current.V, current.V + current.NCUR);
            calls.push_back(c);
            xl[0] = 1.0f;
            status = fails(line) ? -1 : 0;
        };
        // Unlike LICHA1, this service gets the profile as spans plus the level height zl, which is
        // recorded instead of an offset.
        s.LICHA2 = [this](int line, int ncur, std::span<const float> zlev,
                          std::span<const float> u, std::span<const float> v, float, float zl,
                          std::span<float>, std::span<float>, std::span<float>, std::span<float>,
                          std::span<float>, std::span<float>, std::span<float>, std::span<float>,
                          int mode, int& status) {
            Call c{"LICHA2", line};
            c.zl = zl;
            c.ncur = ncur;
            c.request = mode;
            c.zlev.assign(zlev.begin(), zlev.begin() + ncur);
            c.along.assign(u.begin(), u.begin() + ncur);
            c.across.assign(v.begin(), v.begin() + ncur);
            calls.push_back(c);
            status = fails(line) ? -1 : 0;
        };
        // Only the level heights are kept, read 1-based from zl. An absent zl leaves heights
        // empty, and the tables themselves are not recorded.
        s.set_characteristic = [this](int line, std::optional<CharLevelsIn> zl, CharTableIn,
                                      std::optional<CharTableIn>, std::optional<CharTableIn>,
                                      std::optional<CharTableIn>, std::optional<CharTableIn>,
                                      std::optional<CharTableIn>, std::optional<CharTableIn>) {
            Call c{"set", line};
            if (zl)
                for (std::ptrdiff_t k = 1; k <= zl->size(); ++k) c.heights.push_back((*zl)(k));
            calls.push_back(c);
        };
        s.copy_characteristic = [this](int target, int source) {
            Call c{"copy", target};
            c.other = source;
            calls.push_back(c);
        };
        // Records the line and inilin and leaves every output reference untouched.
        s.LININI = [this](int line, int inilin, float&, float&, float&, float&, float&, float&,
                          float&, float&, const float*, float*, float, const float*, int,
                          int& status) {
            Call c{"LININI", line};
            c.other = inilin;
            calls.push_back(c);
            status = line == lininit_fail_line ? -1 : 0;
        };
    }
    // Counts the recorded calls with this tag; for example, semisub after reading gives 8 for
    // "LININI".
    int count(const std::string& what) const {
        int n = 0;
        for (const auto& c : calls) n += c.what == what ? 1 : 0;
        return n;
    }
    // Returns copies in call order, so an index follows the sequence of that service's calls.
    std::vector<Call> of(const std::string& what) const {
        std::vector<Call> v;
        for (const auto& c : calls)
            if (c.what == what) v.push_back(c);
        return v;
    }

private:
    bool fails(int line) const { return fail_always || line == fail_line; }
};

// Each test starts from reset stores, resets the services, and collects the dialogue output in the
// LIS file.
class Inimoor : public dlgtest::LineMode {
protected:
    Recorder rec;
    // Six entries: X1, X2, X3, two zeros and the heading once read_semisub has run; all zero
    // otherwise.
    std::vector<float> position = std::vector<float>(6, 0.0f);

    void SetUp() override {
        LineMode::SetUp();
        reset_model_store();
        reset_current_profile();
        reset_stats_settings();
        reset_inimoor_services();
        reset_licha1_state();
        reset_io_units();
        // Sixty blank answers, so each pause in the dialogue is answered without blocking.
        start(std::string(60, '\n'));  // answers for the pauses
    }
    void TearDown() override {
        // Services are reset first so no lambda capturing rec outlives the fixture.
        reset_inimoor_services();
        reset_model_store();
        reset_current_profile();
        reset_stats_settings();
        LineMode::TearDown();
    }
    void read_semisub() {
        talvex::test::ReadResult r = talvex::test::read_system("", kSemisub);
        ASSERT_EQ(r.status, 0) << r.out;
        position = {r.x1, r.x2, r.x3, 0.0f, 0.0f, r.heading};
    }
    // The current profile of examples/semisub/ENV.DAT: 0.8, 0.5 and 0.2 m/s
    // at 0, 100 and 290 m, all towards 70 degrees.
    static void env_dat_profile(int changed) {
        CurrentProfile& cp = current_profile();
        cp.NLCUR = 3;
        cp.ZLEV = {0.0f, 100.0f, 290.0f};
        cp.CURVEL = {0.8f, 0.5f, 0.2f};
        for (int i = 0; i < 3; ++i) cp.CURDIR[static_cast<std::size_t>(i)] = float(70.0 * kDeg);
        // The caller's changed flag goes into profile_changed.
        cp.profile_changed = changed;
    }
    // status starts at the sentinel 77, so a return of 77 shows INIMOOR left it untouched.
    int run(int ask = 0, int status = 77) {
        INIMOOR(status, position, ask);
        return status;
    }
    // Each LIS line counts once, however often the text appears in it.
    int count_lines_containing(const std::string& text) {
        int n = 0;
        for (const auto& l : lis_lines()) n += l.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    std::vector<int> lines() {
        std::vector<int> v;
        // Follows line_list from 1 to NLIN, so the result is in listing order, not sorted.
        for (int i = 1; i <= mooring_sizes()(MS_NLIN); ++i) v.push_back(mooring_system().line_list(i));
        return v;
    }
};

}  // namespace inimoortest
