// ctest-labels: tension_fem
// The element method of the dynamic line tension with doubles of the line
// configuration, the buoy forces and the frequency-domain line model: the
// geometry and currents handed to the model worked by hand, the trimming of
// the spectrum, the fairlead and anchor slots, and the segment rules.
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/env_state.hpp"
#include "statics/linecomp_dispatch.hpp"
#include "support/captured.hpp"
#include "tension/dynten_fixture.hpp"

namespace dynten_fem_tests {

using namespace talvex;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDeg = kPi / 180.0f;

// The error reports of the calls made while it lives.
class ErrorsCaptured {
public:
    ErrorsCaptured() : saved_(io_units().error_unit()) { io_units().error_unit() = out_.unit(); }
    ~ErrorsCaptured() { io_units().error_unit() = saved_; }
    std::string text() { return out_.text(); }

private:
    e2e::CapturedUnit out_;
    int saved_;
};

// What the line model received in one call.
struct FreadmCall {
    std::size_t n_sigma = 0, n_segi = 0, n_segr = 0, n_coords = 0, n_tens = 0, n_buoyi = 0, n_buoyr = 0,
                n_curr = 0, n_vrao = 0;
    float duration = 0, wave_dir = 0, depth = 0, x3ganc = 0;
    int nseg = 0, vkey = 0, ibotco = 0, unit = 0;
    std::vector<float> vespos, coords, tens, curr, sfreq, sdens;
};

class FemDynten : public dyntest::Dynten {
public:
    // The configuration the line statics returns (node 1 at the anchor).
    std::vector<float> node_t, node_w, node_coords;
    // The model's node statistics.
    std::vector<float> n_sig, n_sign, n_ext, n_tz;
    std::vector<float> fnode;  // FN(2, nseg)
    int fnode_status = 0, freadm_status = 0, config_status = 0;
    std::vector<FreadmCall> freadm_calls;
    int fnode_calls = 0;
    // Arguments of the last line configuration.
    int cfg_mode = 0, cfg_ncur = 0, cfg_unit = 0;
    float cfg_zanc = 0, cfg_zfair = 0, cfg_x = 0;
    std::vector<float> cfg_v1, cfg_v2;
    // A SAFFAC that scribbles over the node arrays it receives.
    bool saffac_scribbles = false;

    void SetUp() override {
        dyntest::Dynten::SetUp();
        mooring_system().brkstr(1) = 1.0e6f;
        mooring_system().brkstr(2) = 1.0e6f;
        install_fem();
    }

    // n nodes in segments of the given element counts.
    void nodes(const std::vector<int>& nel) {
        MOORING_SYSTEM& m = mooring_system();
        nseg = static_cast<int>(nel.size());
        m.nseg(1) = nseg;
        int total = 0;
        for (int s = 1; s <= nseg; ++s) {
            m.nel(s) = nel[static_cast<std::size_t>(s - 1)];
            total += m.nel(s);
        }
        m.nelsum(1) = total;
        const std::size_t nn = static_cast<std::size_t>(total + 1);
        node_t.assign(nn, 1.0e5f);
        node_w.assign(nn, 0.0f);
        node_coords.assign(3 * nn, 10.0f);
        n_sig.assign(nn, 0.0f);
        n_sign.assign(nn, 0.0f);
        n_ext.assign(nn, 0.0f);
        n_tz.assign(nn, 0.0f);
        fnode.assign(2 * static_cast<std::size_t>(nseg), 0.0f);
        share.assign(static_cast<std::size_t>(nseg), 1.0f);
        seg_corr.assign(static_cast<std::size_t>(nseg), 0.0f);
        factor.assign(static_cast<std::size_t>(nseg), 5.0f);
        TSEG.assign(static_cast<std::size_t>(25 * nseg), -7.0f);
    }

    void install_fem() {
        TensionServices& s = tension_services();
        s.LINE_CONFIGURATION = [this](int, int MODE, float ZANC, float ZFAIR, int, int NCUR, const float*,
                                      const float* V1, const float* V2, float* COORD, float* TENS, float* ANGLE,
                                      float* EXTRA, float& X, float&, float&, float&, float&, float&, float&,
                                      float&, int, float&, int&, int IUNIT, int& status) {
            cfg_mode = MODE;
            cfg_zanc = ZANC;
            cfg_zfair = ZFAIR;
            cfg_x = X;
            cfg_ncur = NCUR;
            cfg_unit = IUNIT;
            cfg_v1.assign(V1, V1 + NCUR);
            cfg_v2.assign(V2, V2 + NCUR);
            for (std::size_t n = 0; n < node_t.size(); ++n) {
                TENS[n] = node_t[n];
                EXTRA[n] = node_w[n];
                ANGLE[n] = 0.5f;
                for (std::size_t k = 0; k < 3; ++k) COORD[3 * n + k] = node_coords[3 * n + k];
            }
            status = config_status;
        };
        s.F_NODE = [this](int NSEG, int, const int*, float* FNODE, const float*, const float*, int, const float*,
                          const float*, const float*, const float*, int, int, int& status) {
            ++fnode_calls;
            for (int i = 0; i < 2 * NSEG; ++i) FNODE[i] = fnode[static_cast<std::size_t>(i)];
            status = fnode_status;
        };
        s.FREADM = [this](std::span<float> SIGMA, std::span<float> SIGNIF, std::span<float> EXTREME,
                          std::span<float> TZ, float DURATION, std::span<const float> VESPOS, float WAVE_DIR,
                          int NSEG, std::span<const int> SEGI, std::span<const float> SEGR,
                          std::span<const float> COORDS, std::span<const float> TENS, std::span<int> BUOYI,
                          std::span<float> BUOYR, std::span<const float> CURR, int VKEY,
                          std::span<const float> VRAO, std::span<const float>, std::span<const float>,
                          std::span<const float> SFREQ, std::span<const float> SDENS, float DEPTH, float X3GANC,
                          int IBOTCO, int UNIT, int& status) {
            FreadmCall c;
            c.n_sigma = std::min({SIGMA.size(), SIGNIF.size(), EXTREME.size(), TZ.size()});
            c.n_segi = SEGI.size();
            c.n_segr = SEGR.size();
            c.n_coords = COORDS.size();
            c.n_tens = TENS.size();
            c.n_buoyi = BUOYI.size();
            c.n_buoyr = BUOYR.size();
            c.n_curr = CURR.size();
            c.n_vrao = VRAO.size();
            c.duration = DURATION;
            c.wave_dir = WAVE_DIR;
            c.depth = DEPTH;
            c.x3ganc = X3GANC;
            c.nseg = NSEG;
            c.vkey = VKEY;
            c.ibotco = IBOTCO;
            c.unit = UNIT;
            c.vespos.assign(VESPOS.begin(), VESPOS.end());
            c.coords.assign(COORDS.begin(), COORDS.end());
            c.tens.assign(TENS.begin(), TENS.end());
            c.curr.assign(CURR.begin(), CURR.end());
            c.sfreq.assign(SFREQ.begin(), SFREQ.end());
            c.sdens.assign(SDENS.begin(), SDENS.end());
            freadm_calls.push_back(c);
            for (std::size_t n = 0; n < n_sig.size() && n < SIGMA.size(); ++n) {
                SIGMA[n] = n_sig[n];
                SIGNIF[n] = n_sign[n];
                EXTREME[n] = n_ext[n];
                TZ[n] = n_tz[n];
            }
            status = freadm_status;
        };
        // Scratch arrays of the segment safety factors: a double that writes
        // over them shows whether the line model's nodes are kept apart.
        auto plain = s.SAFFAC;
        s.SAFFAC = [this, plain](int IUNIT, int LINE, std::string_view MODE, int IFLAG, float T1, float T2,
                                 std::span<const float> POS, int NCUR, const float* ZLEV, const float* V1,
                                 const float* V2, float* COORD, float* TENS, float* ANGLE, float* R1, float* R2,
                                 float* R3, float* R4, int& status) {
            if (saffac_scribbles)
                for (std::size_t n = 0; n < node_t.size(); ++n) TENS[n] = 9.9e9f;
            plain(IUNIT, LINE, MODE, IFLAG, T1, T2, POS, NCUR, ZLEV, V1, V2, COORD, TENS, ANGLE, R1, R2, R3, R4,
                  status);
        };
    }

    void fem(const char* mode, bool lseg = false) {
        freadm_calls.clear();
        call(mode, "FEM", true, false, lseg);
    }
    float tseg(int k, int s) const { return seg(k, s); }
};

// ---- geometry and currents handed to the line model --------------------------

TEST_F(FemDynten, NodeGeometryAndVesselPositionByHand) {
    // Fairlead (30, 10), heading pi/2 and the vessel at (0, 5): the anchor
    // straight behind the vessel gives ANGREL = pi/2 and V = (5, 0, 0).
    MOORING_SYSTEM& m = mooring_system();
    m.tpx1(line) = 30.0f;
    m.tpx2(line) = 10.0f;
    m.x1ganc(line) = -10.0f - 1000.0f;
    m.x2ganc(line) = 35.0f;
    pos = {0.0f, 5.0f, 0.0f, 0.0f, 0.0f, kPi / 2};
    nodes({2, 2});
    node_coords[3 * 2 + 0] = 100.0f;
    node_coords[3 * 2 + 1] = 2.0f;
    node_coords[3 * 2 + 2] = 50.0f;
    fem("MAX");
    ASSERT_EQ(ISTAT, 0);
    EXPECT_NEAR(ANGREL, kPi / 2, 1e-5);
    ASSERT_EQ(freadm_calls.size(), 1u);
    const FreadmCall& c = freadm_calls[0];
    EXPECT_NEAR(c.coords[6], 33.0f, 1e-3);
    EXPECT_NEAR(c.coords[7], 110.0f, 1e-3);
    EXPECT_FLOAT_EQ(c.coords[8], 50.0f);
    const std::array<float, 6> want{5, 0, 0, 0, 0, 0};
    ASSERT_EQ(c.vespos.size(), 6u);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(c.vespos[k], want[k], 1e-5) << k;
    // The configuration is taken at the reference distance, anchor depth
    // 200 m, fairlead at the surface; node tensions pass unchanged.
    EXPECT_EQ(cfg_mode, 2);
    EXPECT_NEAR(cfg_x, 1000.0f, 1e-2);
    EXPECT_FLOAT_EQ(cfg_zanc, 200.0f);
    EXPECT_NEAR(cfg_zfair, 0.0f, 1e-3);
    EXPECT_EQ(c.tens, node_t);
    // Sizes and the fixed arguments.
    EXPECT_EQ(c.n_sigma, 5u);
    EXPECT_EQ(c.n_coords, 15u);
    EXPECT_EQ(c.n_tens, 5u);
    EXPECT_EQ(c.n_curr, 15u);
    EXPECT_EQ(c.nseg, 2);
    EXPECT_EQ(c.n_segi, 10u);
    EXPECT_EQ(c.n_segr, 58u);
    EXPECT_EQ(c.n_buoyi, 40u);
    EXPECT_EQ(c.n_buoyr, 340u);
    EXPECT_FLOAT_EQ(c.duration, 10800.0f);
    EXPECT_FLOAT_EQ(c.depth, 1000.0f);
    EXPECT_FLOAT_EQ(c.x3ganc, 200.0f);
    // The spectrum's direction (0) relative to the heading.
    EXPECT_NEAR(c.wave_dir, -kPi / 2, 1e-6);
    // No current: zero node currents.
    for (float x : c.curr) EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(cfg_ncur, 0);
}

TEST_F(FemDynten, NodeCurrentsAndCurrentInTheLinesAxesByHand) {
    // Levels 0, 100, 290 m with 0.8, 0.5, 0.2 m/s towards 70 degrees, the
    // vessel heading 30 degrees and the anchor along the heading (ANGREL 0).
    CurrentProfile& cp = current_profile();
    cp.NLCUR = 3;
    cp.ZLEV[0] = 0;
    cp.ZLEV[1] = 100;
    cp.ZLEV[2] = 290;
    cp.CURVEL[0] = 0.8f;
    cp.CURVEL[1] = 0.5f;
    cp.CURVEL[2] = 0.2f;
    for (int i = 0; i < 3; ++i) cp.CURDIR[static_cast<std::size_t>(i)] = 70.0f * kDeg;
    MOORING_SYSTEM& m = mooring_system();
    m.icurli(1) = 1;
    m.x1ganc(line) = 1000.0f * std::cos(30.0f * kDeg);
    m.x2ganc(line) = 1000.0f * std::sin(30.0f * kDeg);
    pos = {0, 0, 0, 0, 0, 30.0f * kDeg};
    nodes({2, 2});
    node_coords[3 * 1 + 2] = 50.0f;
    node_coords[3 * 3 + 2] = 300.0f;
    fem("MAX");
    ASSERT_EQ(ISTAT, 0);
    EXPECT_NEAR(ANGREL, 0.0f, 1e-5);
    ASSERT_EQ(cfg_ncur, 3);
    EXPECT_NEAR(cfg_v1[0], 0.61284f, 1e-4);
    EXPECT_NEAR(cfg_v2[0], 0.51423f, 1e-4);
    ASSERT_EQ(freadm_calls.size(), 1u);
    const std::vector<float>& cur = freadm_calls[0].curr;
    EXPECT_NEAR(cur[3], 0.49793f, 1e-4);
    EXPECT_NEAR(cur[4], 0.41781f, 1e-4);
    EXPECT_EQ(cur[5], 0.0f);
    // Beyond the deepest level the end value holds: 0.2 m/s.
    EXPECT_NEAR(std::hypot(cur[9], cur[10]), 0.2f, 1e-5);
    EXPECT_NEAR(std::atan2(cur[10], cur[9]), 40.0f * kDeg, 1e-4);
}

// ---- the spectrum handed to the line model ------------------------------------

TEST_F(FemDynten, SpectrumTrimmingAndDirections) {
    nodes({2, 2});
    struct Case {
        const char* name;
        std::vector<float> dens;
        std::vector<float> freq_want, dens_want;
    };
    const std::vector<float> f{0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
    const std::vector<Case> cases{
        {"leading zeros and a tiny density are dropped with the first that counts",
         {0.0f, 1e-9f, 0.5f, 1.0f, 0.3f},
         {0.6f, 0.7f},
         {1.0f, 0.3f, 0.0f, 0.0f}},
        {"a first density at the peak drops only the first frequency",
         {1.0f, 0.5f, 0.25f, 0.1f, 0.05f},
         {0.4f, 0.5f, 0.6f, 0.7f},
         {0.5f, 0.25f, 0.1f, 0.05f, 0, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SpectrumTable sea(6, 2);
        sea(1, 2) = 0.25f;
        for (int i = 2; i <= 6; ++i) {
            sea(i, 1) = f[static_cast<std::size_t>(i - 2)];
            sea(i, 2) = k.dens[static_cast<std::size_t>(i - 2)];
        }
        SET_WAVESPECTRUM(sea);
        fem("MAX");
        ASSERT_EQ(ISTAT, 0);
        ASSERT_EQ(freadm_calls.size(), 1u);
        EXPECT_EQ(freadm_calls[0].sfreq, k.freq_want);
        EXPECT_EQ(freadm_calls[0].sdens, k.dens_want);
        EXPECT_FLOAT_EQ(freadm_calls[0].wave_dir, 0.25f);
    }

    // Two directions: refused before the line model is built.
    SpectrumTable sea(4, 3);
    for (int i = 2; i <= 4; ++i) {
        sea(i, 1) = 0.4f + 0.1f * static_cast<float>(i);
        sea(i, 2) = 1.0f;
        sea(i, 3) = 1.0f;
    }
    sea(1, 3) = 1.0f;
    SET_WAVESPECTRUM(sea);
    ErrorsCaptured err;
    fem("MAX");
    EXPECT_EQ(ISTAT, -1);
    EXPECT_TRUE(freadm_calls.empty());
    EXPECT_NE(err.text().find("Only unidir. wave allowed with FEM line dynamics"), std::string::npos) << err.text();
    EXPECT_EQ(ERRFLAG_TEST(), -1);
}

// ---- fairlead and anchor slots -----------------------------------------------

TEST_F(FemDynten, FairleadAndAnchorSlotsFromTheEndNodes) {
    // A characteristic of the given tension law and anchor law (the anchor
    // tension less the free friction); node 11 at the fairlead, node 1 at
    // the anchor.
    auto line_of = [&](std::function<double(double)> law, std::function<double(double)> net) {
        build(law, 900.0, 20.0, 11, net);
        install_fem();
        nodes({5, 5});
        n_sig[10] = 30e3f, n_sign[10] = 60e3f, n_ext[10] = 110e3f, n_tz[10] = 7.0f;
        n_sig[0] = 25e3f, n_sign[0] = 50e3f, n_ext[0] = 90e3f, n_tz[0] = 7.5f;
    };
    // The anchor takes no load; the friction holds 20 kN in reserve.
    line_of([](double x) { return 1e6 + 5e4 * (x - 1000.0); },
            [](double x) { return 0.8 * (1e6 + 5e4 * (x - 1000.0)) - 0.82e6; });
    fem("MAX");
    ASSERT_EQ(ISTAT, 0);
    EXPECT_NEAR(fair(11), 1e6, 1.0);
    EXPECT_FLOAT_EQ(fair(12), 30e3f);
    EXPECT_FLOAT_EQ(fair(13), 60e3f);
    EXPECT_FLOAT_EQ(fair(14), 110e3f);
    EXPECT_FLOAT_EQ(fair(15), 7.0f);
    EXPECT_NEAR(fair(21), 1.11e6, 1.0);
    EXPECT_EQ(anch(11), 0.0f);
    EXPECT_FLOAT_EQ(anch(12), 5e3f);
    EXPECT_FLOAT_EQ(anch(13), 30e3f);
    EXPECT_FLOAT_EQ(anch(14), 70e3f);
    EXPECT_FLOAT_EQ(anch(15), 7.5f);
    EXPECT_NEAR(anch(21), 70e3, 1.0);  // the reserve taken once, in anch(14)
    EXPECT_EQ(fair(16), 0.0f);         // the motion's deviation is a quasi-static slot
    EXPECT_EQ(ELEV, -5.0f);            // not set by the element method
    EXPECT_EQ(XMOT, 0.0f);             // no motion statistics: both combinations 0

    // MIN on a line whose reference tension (100 kN) is below the extreme,
    // its anchor loaded with 100 kN (no reserve).
    line_of([](double x) { return 1e5 + 1e3 * (x - 1000.0); },
            [](double x) { return 1e5 + 1e3 * (x - 1000.0); });
    fem("MIN");
    ASSERT_EQ(ISTAT, 0);
    EXPECT_FLOAT_EQ(fair(14), -110e3f);
    EXPECT_EQ(fair(21), 0.0f);
    // At the anchor: its 100 kN less the whole extreme there (90 kN).
    EXPECT_NEAR(anch(21), 1e5 - 90e3, 1.0);

    // A failing line model fails the call before the WF slots are written.
    freadm_status = -1;
    fem("MAX");
    EXPECT_EQ(ISTAT, -1);
    EXPECT_EQ(fair(12), 0.0f);
    EXPECT_EQ(fair(22), 0.0f);
}

TEST_F(FemDynten, FailingConfigurationEndsTheCall) {
    nodes({2, 2});
    config_status = -2;
    fem("MAX");
    EXPECT_EQ(ISTAT, -2);
    EXPECT_TRUE(freadm_calls.empty());
}

TEST_F(FemDynten, SegmentCountsThatDoNotMakeTheNodesAreRefused) {
    nodes({2, 2});
    mooring_system().nelsum(1) = 5;  // six nodes claimed, five made
    ErrorsCaptured err;
    fem("MAX");
    EXPECT_EQ(ISTAT, -1);
    EXPECT_TRUE(freadm_calls.empty());
    EXPECT_NE(err.text().find("segment element counts do not match"), std::string::npos) << err.text();
}

// ---- segment rules ------------------------------------------------------------

struct SegmentCase {
    const char* name;
    const char* mode;
    int linpty;
    int buoy2;         // buoy number of segment 2
    float fn1, fn2;    // FN(1, 1), FN(1, 2) (kN)
    float brk1, brk2;  // breaking strengths (kN)
    float a0_1, a0_2;  // governing totals of the two segments (kN)
};

TEST_F(FemDynten, SegmentTotalsAndSafetyFactorsByHand) {
    // Nodes 1..5: segment 1 nodes 1-3, segment 2 nodes 3-5.
    const std::vector<SegmentCase> cases{
        {"no buoys, MAX", "MAX", 2, 0, 0, 0, 1000, 1000, 154, 198},
        {"no buoys, MIN", "MIN", 2, 0, 0, 0, 1000, 1000, 90, 126},
        {"element line: the buoy force tops segment 1", "MAX", 3, 1, 150, 0, 1000, 1000, 162, 198},
        {"catenary: segment 1 takes the extreme below the buoy", "MAX", 2, 1, 0, 145, 1000, 1000, 152, 198},
    };
    for (const SegmentCase& k : cases) {
        SCOPED_TRACE(k.name);
        nodes({2, 2});
        MOORING_SYSTEM& m = mooring_system();
        m.linpty(1) = k.linpty;
        m.ibuoy(2) = k.buoy2;
        fnode = {k.fn1 * 1e3f, 0.3f, k.fn2 * 1e3f, 0.3f};
        for (std::size_t n = 0; n < 5; ++n) {
            node_t[n] = (100.0f + 20.0f * static_cast<float>(n)) * 1e3f;
            n_ext[n] = (10.0f + 2.0f * static_cast<float>(n)) * 1e3f;
        }
        // Each segment in turn the weaker one: its factor and number come
        // out as the lowest.
        for (int weak = 1; weak <= 2; ++weak) {
            m.brkstr(1) = (weak == 1 ? k.brk1 : 100.0f * k.brk1) * 1e3f;
            m.brkstr(2) = (weak == 2 ? k.brk2 : 100.0f * k.brk2) * 1e3f;
            fem(k.mode, true);
            ASSERT_EQ(ISTAT, 0);
            const float a0 = weak == 1 ? k.a0_1 : k.a0_2, brk = weak == 1 ? k.brk1 : k.brk2;
            EXPECT_NEAR(fair(22), brk / a0, 1e-4) << "segment " << weak;
            EXPECT_EQ(fair(23), static_cast<float>(weak));
            EXPECT_NEAR(tseg(22, weak), brk / a0, 1e-4);
            EXPECT_NEAR(tseg(21, weak), a0 * 1e3f, 1.0f);
        }
        m.ibuoy(2) = 0;
        m.linpty(1) = 2;
    }
    // A segment whose total is 0 has the factor 99.99, as has a very strong
    // one.
    nodes({2, 2});
    for (float& e : n_ext) e = 200e3f;
    mooring_system().brkstr(2) = 1e12f;
    fem("MIN", true);
    ASSERT_EQ(ISTAT, 0);
    EXPECT_FLOAT_EQ(tseg(22, 1), 99.99f);
    EXPECT_FLOAT_EQ(tseg(22, 2), 99.99f);
    EXPECT_FLOAT_EQ(fair(22), 99.99f);
    EXPECT_EQ(fair(23), 1.0f);
}

TEST_F(FemDynten, FailingBuoyForcesEndTheCall) {
    nodes({2, 2});
    mooring_system().ibuoy(2) = 1;
    fnode_status = -1;
    fem("MAX");
    EXPECT_EQ(ISTAT, -1);
    EXPECT_EQ(fnode_calls, 1);
    EXPECT_EQ(fair(22), 0.0f);
    EXPECT_EQ(fair(23), 0.0f);
}

TEST_F(FemDynten, SegmentWaveSlotsAtTheGoverningNode) {
    nodes({2, 2});
    for (std::size_t n = 0; n < 5; ++n) {
        node_t[n] = (100.0f + 20.0f * static_cast<float>(n)) * 1e3f;
        node_w[n] = 5e3f;
        n_sig[n] = (3.0f + static_cast<float>(n)) * 1e3f;
        n_sign[n] = 2.0f * n_sig[n];
        n_ext[n] = (10.0f + 2.0f * static_cast<float>(n)) * 1e3f;
        n_tz[n] = 6.0f + static_cast<float>(n);
    }
    for (bool scribble : {false, true}) {
        SCOPED_TRACE(scribble ? "SAFFAC writes over its node arrays" : "plain SAFFAC");
        saffac_scribbles = scribble;
        fem("MAX", true);
        ASSERT_EQ(ISTAT, 0);
        // Governing nodes 3 and 5 (largest totals).
        EXPECT_NEAR(tseg(12, 1), 5e3f, 0.5f);
        EXPECT_NEAR(tseg(13, 1), 10e3f, 0.5f);
        EXPECT_NEAR(tseg(14, 1), 14e3f, 0.5f);
        EXPECT_FLOAT_EQ(tseg(15, 1), 8.0f);
        EXPECT_NEAR(tseg(21, 1), 149e3f, 0.5f);
        EXPECT_NEAR(tseg(12, 2), 7e3f, 0.5f);
        EXPECT_NEAR(tseg(14, 2), 18e3f, 0.5f);
        EXPECT_FLOAT_EQ(tseg(15, 2), 10.0f);
        EXPECT_NEAR(tseg(21, 2), 193e3f, 0.5f);
        // Static and reference slots come from SAFFAC at the fairlead tension.
        EXPECT_NEAR(tseg(1, 1), 1e6f, 1.0f);
        EXPECT_NEAR(tseg(11, 2), 1e6f, 1.0f);
        EXPECT_EQ(tseg(2, 1), 0.0f);
    }
    // MIN: the smallest totals (nodes 1 and 3) govern, the changes keep
    // their sign rule.
    saffac_scribbles = false;
    fem("MIN", true);
    ASSERT_EQ(ISTAT, 0);
    EXPECT_NEAR(tseg(12, 1), 3e3f, 0.5f);
    EXPECT_NEAR(tseg(14, 1), -10e3f, 0.5f);
    EXPECT_FLOAT_EQ(tseg(15, 1), 6.0f);
    EXPECT_NEAR(tseg(21, 1), 85e3f, 0.5f);
    EXPECT_NEAR(tseg(14, 2), -14e3f, 0.5f);
    EXPECT_NEAR(tseg(21, 2), 121e3f, 0.5f);
}

TEST_F(FemDynten, ElementMethodNeedsWfMotion) {
    nodes({2, 2});
    call("MAX", "FEM", false, false);
    EXPECT_EQ(ISTAT, -1);
    EXPECT_TRUE(freadm_calls.empty());
    EXPECT_EQ(TFAIR[0], -7.0f);  // before any slot is touched
}

}  // namespace

}  // namespace dynten_fem_tests
