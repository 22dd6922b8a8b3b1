// ctest-labels: tension_dynten
// Dynamic line tension of every line of the semi-submersible example: the
// real LF model, WF statistics, simplified dynamic model and segment safety
// factors on a fixture vessel (unit surge, sway and heave transfer
// functions, mass, mean wave drift, linear damping) in a JONSWAP sea.
#include <array>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "loads/envforce_fixture.hpp"
#include "loads/wave_spectrum_store.hpp"
#include "model/inimoor_fixture.hpp"
#include "model/vessel_hydro_data.hpp"
#include "motions/lf_motion_stats.hpp"
#include "services/stats_settings.hpp"
#include "tension/dynten.hpp"
#include "tension/tension_services.hpp"

namespace dynten_semisub_tests {

namespace {

using namespace talvex;

// Each test starts from the semi-submersible example: the base setup runs first, then the
// environment, wave spectrum, stored LF model and tension services are reset before the example is
// read, so nothing from an earlier test reaches the mooring run or the vessel data filled after
// it.
class DyntenSemisub : public inimoortest::Inimoor {
protected:
    void SetUp() override {
        Inimoor::SetUp();
        envtest::reset_all();
        reset_wave_spectrum();
        reset_lf_stored_model();
        reset_tension_services();
        read_semisub();
        // The example must run before any vessel data is written; a fatal failure here skips the
        // test body, and the listing is shown to explain it.
        ASSERT_EQ(run(), 0) << lis();
        MOORING_PRESENT() = 1;
        // Six degrees of freedom; heave, roll and pitch held by hydrostatics.
        VESSEL_HYDRO_DATA& h = vessel_hydro_data();
        h.DOF6 = -1;
        // One value per degree of freedom, in order 1 to 6.
        envtest::fill_mass({5.0e7, 5.5e7, 8.0e7, 4.0e10, 4.2e10, 6.0e10});
        h.cdmpl.allocate({6, 6});
        const float lin[6] = {2.0e5f, 2.0e5f, 5.0e5f, 1.0e8f, 1.0e8f, 2.0e8f};
        // Only the diagonal of the 6 by 6 linear damping is set.
        for (int k = 1; k <= 6; ++k) h.cdmpl(k, k) = lin[k - 1];
        std::array<float, 9>& stif = vessel_data_texts().stif;
        // Zeroing first leaves every entry except 0, 4 and 8 at zero.
        stif.fill(0.0f);
        stif[0] = 6.0e6f;
        stif[4] = 1.2e9f;
        stif[8] = 1.2e9f;
        std::vector<float> fre, dirs;
        // Thirty frequencies, 0.2 to 1.65 in steps of 0.05, and thirteen headings from 0 to 2π in
        // steps of π/6, so 0 and 2π both appear.
        for (int k = 0; k < 30; ++k) fre.push_back(0.2f + 0.05f * static_cast<float>(k));
        for (int k = 0; k <= 12; ++k) dirs.push_back(static_cast<float>(k) * envtest::PI / 6.0f);
        envtest::fill_drift(fre, dirs, 6, [&](int f, int d, int q) {
            const float w = fre[static_cast<std::size_t>(f - 1)], b = dirs[static_cast<std::size_t>(d - 1)];
            // The drift level rises with frequency towards 1e4: at w = 1 it is 5000, at 0.2 it is
            // about 385.
            const float level = 1.0e4f * w * w / (1.0f + w * w);
            switch (q) {
                case 1: return level * std::cos(b);
                case 2: return 1.2f * level * std::sin(b);
                case 6: return 8.0f * level * std::sin(2 * b);
                // Only components 1, 2 and 6 carry drift; every other component returns 0.
                default: return 0.0f;
            }
        });
        envtest::fill_wddc(6, [&](int f, int, int, int k) {
            return 0.02f * fre[static_cast<std::size_t>(f - 1)] * static_cast<float>(k);
        });
        // Linear and quadratic damping act through the current force terms.
        const std::vector<float> quarter = envtest::kQuarterDirs;
        envtest::fill_dir_table(h.ccurq, h.ccurq_dir, quarter, 6, [](int, int) { return 0.0f; });
        envtest::fill_dir_table(h.ccurl, h.ccurl_dir, quarter, 6, [](int, int) { return 0.0f; });
        envtest::fill_list(h.cdmpq, {1.0e6f, 1.0e6f, 2.0e6f, 1.0e9f, 1.0e9f, 5.0e9f});
        h.ccur_status = 1;
        // Components 1 to 3 get a unit transfer function, components 4 to 6 none.
        envtest::fill_wfm(fre, dirs, [](int, int, int c) {
            return c <= 3 ? std::complex<float>(1.0f, 0.0f) : std::complex<float>(0.0f, 0.0f);
        });
        const EnvParameters p{4.0f, 10.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f};
        SET_ENVIRONMENT(SPECTRUM_JONSWAP, &p, 0, 0.0f);
    }
    // Resets run in the same order as in SetUp, and the base teardown comes last.
    void TearDown() override {
        envtest::reset_all();
        reset_wave_spectrum();
        reset_lf_stored_model();
        Inimoor::TearDown();
    }
};

// Two methods, two modes and eight lines give 32 calls, each checked on its own.
TEST_F(DyntenSemisub, EveryLineInBothModesAndMethods) {
    const int nlin = mooring_sizes()(MS_NLIN);
    ASSERT_EQ(nlin, 8);
    for (const char* method : {"QS ", "QEL"}) {
        for (const char* mode : {"MAX", "MIN"}) {
            // Only the first line of each method and mode sweep is called with newlin true; DYNTEN
            // is expected to clear it.
            bool newlin = true;
            for (int i = 1; i <= nlin; ++i) {
                const int il = mooring_system().line_list(i);
                SCOPED_TRACE(std::string(method) + mode + " line " + std::to_string(il));
                // The segment count comes from the line's characteristic, and TSEG holds 25 slots
                // for each segment.
                const int nseg = mooring_system().nseg(mooring_system().lichar(il));
                std::vector<float> TFAIR(23), TANCH(21), TSEG(static_cast<std::size_t>(25 * nseg));
                float XMOT = 0, ANGREL = 0, ELEV = 0;
                bool LLF = true;
                int status = 9;
                DYNTEN(il, mode, io_units().unit_vector(), 0, 0, true, LLF, method, position, true, newlin, true,
                       10800.0f, XMOT, ANGREL, ELEV, TFAIR, TANCH, StridedView2<float>(TSEG.data(), 25, nseg), false,
                       status);
                ASSERT_EQ(status, 0) << lis();
                ASSERT_TRUE(LLF);
                EXPECT_FALSE(newlin);
                for (float x : TFAIR) ASSERT_TRUE(std::isfinite(x));
                for (float x : TANCH) ASSERT_TRUE(std::isfinite(x));
                for (float x : TSEG) ASSERT_TRUE(std::isfinite(x));
                // Indices are zero-based: index 0 is slot 1 (the static tension), 1 is slot 2 and
                // 11 is slot 12.
                EXPECT_GT(TFAIR[0], 0.0f);
                EXPECT_GT(TFAIR[1], 0.0f);   // LF motion moves the tension
                EXPECT_GT(TFAIR[11], 0.0f);  // and so does WF motion
                // With "QS " the total at slot 21 lies on the mode's side of the static tension;
                // with "QEL" it is only required to be non-negative.
                if (std::string(method) == "QS ") {
                    if (std::string(mode) == "MAX")
                        EXPECT_GE(TFAIR[20], TFAIR[0]);
                    else
                        EXPECT_LE(TFAIR[20], TFAIR[0]);
                } else {
                    EXPECT_GE(TFAIR[20], 0.0f);
                }
                // Segment factors and the lowest of them.
                float lowest = 1e30f;
                int at = 0;
                for (int s = 1; s <= nseg; ++s) {
                    // Slot 22 of each segment holds its safety factor.
                    const float f = TSEG[static_cast<std::size_t>(25 * (s - 1) + 21)];
                    EXPECT_GT(f, 0.0f);
                    EXPECT_LE(f, 99.99f);
                    // The strict comparison keeps the lower segment number on a tie, the same rule
                    // the fairlead slots 22 and 23 follow.
                    if (f < lowest) {
                        lowest = f;
                        at = s;
                    }
                }
                EXPECT_FLOAT_EQ(TFAIR[21], lowest);
                EXPECT_EQ(static_cast<int>(TFAIR[22]), at);
            }
        }
    }
}

}  // namespace

}  // namespace dynten_semisub_tests
