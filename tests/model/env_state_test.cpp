// ctest-labels: model_env
// The sea-state block, its change count, GAMJON, the JONSWAP level and the
// ISO wind height limit, against hand calculations and closed forms.
#include <cmath>
#include <functional>
#include <limits>

#include "env_fixture.hpp"

namespace env_state_tests {

using namespace envtest;

namespace {

// No dialogue here: only the stored blocks, reset before and after each test.
class EnvState : public ::testing::Test {
protected:
    void SetUp() override { reset_environment(); }
    void TearDown() override { reset_environment(); }
    // Starts at -1 so a call that left c unwritten would show up as a failure.
    int count() {
        int c = -1;
        GET_ENV_CHANGE_COUNT(c);
        return c;
    }
};

// Reset values: type 3 with Tp 5, beta 1.25, gamma 3.3, siga 0.07, sigb 0.09; swell period 10 s
// and SD 1 s; change count 0.
TEST_F(EnvState, InitialState) {
    int type = 0, cp = -1;
    EnvParameters p{};
    float d = -1, sh = -1, stp = -1, ssd = -1, sdir = -1;
    GET_ENVIRONMENT(&type, p, &cp, &d, &sh, &stp, &ssd, &sdir);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(p, (EnvParameters{0.0f, 5.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f}));
    EXPECT_EQ(cp, 0);
    EXPECT_EQ(d, 0.0f);
    EXPECT_EQ(sh, 0.0f);
    EXPECT_EQ(stp, 10.0f);
    EXPECT_EQ(ssd, 1.0f);
    EXPECT_EQ(sdir, 0.0f);
    EXPECT_EQ(count(), 0);
    const WindParams& w = wind_params();
    EXPECT_EQ(w.mean_speed, 0.0f);
    EXPECT_EQ(w.reference_height, 10.0f);
    EXPECT_EQ(w.direction, 0.0f);
    EXPECT_EQ(w.scale_length, 1200.0f);
    EXPECT_EQ(w.surface_drag, 0.0025f);
    EXPECT_EQ(w.frequency_factor, 0.025f);
    EXPECT_EQ(w.spectrum_type, 'H');
    EXPECT_EQ(current_profile().NLCUR, 0);
    EXPECT_EQ(current_profile().profile_changed, 0);
}

// The count rises once per call that changes any stored field, however many fields change. Omitted
// arguments and equal values leave it unchanged, but NaN compares unequal to the stored NaN, so
// setting it twice counts twice.
TEST_F(EnvState, ChangeCountRisesOncePerChangingCall) {
    const EnvParameters initial{0.0f, 5.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f};
    EnvParameters only_p7 = initial;
    only_p7.alpha() = 0.5f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Step {
        const char* what;
        std::function<void()> call;
        int expected_count;
    };
    const std::vector<Step> steps{
        {"all absent", [] { SET_ENVIRONMENT(std::nullopt); }, 0},
        {"equal values",
         [&] { SET_ENVIRONMENT(3, &initial, 0, 0.0f, 0.0f, 10.0f, 1.0f, 0.0f); }, 0},
        {"three fields", [] { SET_ENVIRONMENT(2, nullptr, 4, 1.0f); }, 1},
        {"only p7", [&] { SET_ENVIRONMENT(std::nullopt, &only_p7); }, 2},
        {"NaN", [&] { SET_ENVIRONMENT(std::nullopt, nullptr, std::nullopt, nan); }, 3},
        {"NaN again", [&] { SET_ENVIRONMENT(std::nullopt, nullptr, std::nullopt, nan); }, 4},
        {"type 4", [] { SET_ENVIRONMENT(4); }, 5},
        {"type 4 again", [] { SET_ENVIRONMENT(4); }, 5},
    };
    for (const auto& s : steps) {
        s.call();
        EXPECT_EQ(count(), s.expected_count) << s.what;
    }
    // The state is what the steps left: type 4 from "type 4", spreading 4 from "three fields",
    // parameters from "only p7".
    int type = 0, cp = 0;
    EnvParameters p{};
    GET_ENVIRONMENT(&type, p, &cp);
    EXPECT_EQ(type, 4);
    EXPECT_EQ(cp, 4);
    EXPECT_EQ(p, only_p7);  // all seven stored
    EXPECT_EQ(count(), 5);  // reading never counts
}

// A NaN in the array makes the call count as a change every time, and all seven values are still
// stored.
TEST_F(EnvState, ParameterArrayWithNanIsStoredWhole) {
    EnvParameters p{1, 2, 3, 4, 5, 6, std::numeric_limits<float>::quiet_NaN()};
    SET_ENVIRONMENT(std::nullopt, &p);
    SET_ENVIRONMENT(std::nullopt, &p);
    EXPECT_EQ(count(), 2);
    EnvParameters q{};
    GET_ENVIRONMENT(nullptr, q);
    EXPECT_EQ(q.Hs(), 1.0f);
    EXPECT_TRUE(std::isnan(q.alpha()));
}

TEST_F(EnvState, Gamjon) {
    struct Case {
        float hs, tp, gamma;
    };
    // exp(5.75 - 1.15 tp/sqrt(hs)) by hand, clamped to [1, 5].
    const Case cases[] = {{4, 8, 3.158193f}, {4, 6, 5.0f}, {1, 10, 1.0f}, {6, 11, 1.796170f}, {12, 14, 3.011171f}, {2.5f, 8, 1.0f}};
    for (const auto& c : cases) {
        reset_gamjon();
        EXPECT_NEAR(GAMJON(c.hs, c.tp), c.gamma, 2e-5f * c.gamma) << c.hs << " " << c.tp;
    }
    // For Hs <= 0, GAMJON returns its previous result, which is 1 right after a reset.
    reset_gamjon();
    EXPECT_EQ(GAMJON(0.0f, 8.0f), 1.0f);  // no previous result
    EXPECT_NEAR(GAMJON(4, 8), 3.158193f, 1e-4f);
    EXPECT_NEAR(GAMJON(0.0f, 3.0f), 3.158193f, 1e-4f);  // the previous result
    EXPECT_NEAR(GAMJON(-1.0f, 3.0f), 3.158193f, 1e-4f);
}

TEST_F(EnvState, JonswapAlphaAgainstHandValueAndPublishedApproximation) {
    // ((2 pi/8)^2 * 4 / 39.24)^2 / (0.065 * 3.1582^0.803 + 0.135) by hand.
    EXPECT_NEAR(JONSWAP_ALPHA(4, 8, 3.1582f), 0.013238f, 2e-6f);
    EXPECT_EQ(JONSWAP_ALPHA(0, 8, 3.3f), 0.0f);
    struct Case {
        float hs, tp;
    };
    // The closed form 5.058 Hs^2/Tp^4 (1 - 0.287 ln gamma) has to agree within 1%, with gamma from
    // GAMJON as in the model.
    for (const Case c : {Case{4, 8}, Case{6, 11}, Case{12, 14}}) {
        reset_gamjon();
        const float g = GAMJON(c.hs, c.tp);
        const double approx = 5.058 * c.hs * c.hs / std::pow(c.tp, 4) * (1 - 0.287 * std::log(g));
        EXPECT_NEAR(JONSWAP_ALPHA(c.hs, c.tp, g), approx, 0.01 * approx) << c.hs;
    }
}

// The density with the derived alpha, integrated from 0.05 to 6 rad/s, must give 4 sqrt(m0) within
// 0.5% of Hs. jonswap_density does not use hs, so only alpha carries the height.
TEST_F(EnvState, JonswapWithDerivedAlphaHasItsSignificantHeight) {
    struct Case {
        float hs, tp;
    };
    for (const Case c : {Case{4, 8}, Case{6, 11}, Case{12, 14}}) {
        reset_gamjon();
        const double g = GAMJON(c.hs, c.tp);
        const double a = JONSWAP_ALPHA(c.hs, c.tp, static_cast<float>(g));
        // m0 by the trapezoid rule on a fine grid, double precision.
        double m0 = 0;
        const double dw = 0.0005;
        for (double w = 0.05; w < 6.0; w += dw)
            m0 += 0.5 * dw * (jonswap_density(w, c.hs, c.tp, g, a) + jonswap_density(w + dw, c.hs, c.tp, g, a));
        EXPECT_NEAR(4 * std::sqrt(m0), c.hs, 0.005 * c.hs) << c.hs << " " << c.tp;
    }
}

// The 1.1 lines check the scaled limit at the same wind speeds.
TEST_F(EnvState, IsoWindMinimumHeight) {
    EXPECT_EQ(ISO_WIND_MIN_HEIGHT(0.0f), 0.0f);
    EXPECT_NEAR(ISO_WIND_MIN_HEIGHT(10.0f), 0.03939f, 0.03939f * 1e-3f);
    EXPECT_NEAR(1.1f * ISO_WIND_MIN_HEIGHT(10.0f), 0.04333f, 0.04333f * 1e-3f);
    EXPECT_NEAR(ISO_WIND_MIN_HEIGHT(40.0f), 0.6744f, 0.6744f * 1e-3f);
    EXPECT_NEAR(1.1f * ISO_WIND_MIN_HEIGHT(40.0f), 0.7419f, 0.7419f * 1e-3f);
}

}  // namespace

}  // namespace env_state_tests
