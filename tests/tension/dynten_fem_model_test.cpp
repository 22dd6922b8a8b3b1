// ctest-labels: tension_fem
// The element method through the real line configuration and the real
// frequency-domain line model: the tension command's element method on the
// semi-submersible's lines (against the simplified dynamic model), a taut
// one-segment wire whose fairlead follows a slow sea quasi-statically (the
// element model then agrees with the line characteristic), the
// transfer-function copy kept under the vessel-data key across the lines of
// a command, and a failing model.
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "linedyn/freadm.hpp"
#include "menus/maxten.hpp"
#include "linedyn/linedyn_services.hpp"
#include "loads/envforce_fixture.hpp"
#include "loads/wave_spectrum_store.hpp"
#include "model/inimoor_fixture.hpp"
#include "model/vessel_hydro_data.hpp"
#include "support/captured.hpp"
#include "tension/dynten.hpp"
#include "tension/tension_services.hpp"

namespace dynten_fem_model_tests {

namespace {

using namespace talvex;

// The blocks of the line model and of the commands around it, fresh for
// every test; the mooring read and initialised in line mode.
class RealLineModel : public inimoortest::Inimoor {
protected:
    void SetUp() override {
        Inimoor::SetUp();
        reset_blocks();
    }
    void TearDown() override {
        reset_blocks();
        Inimoor::TearDown();
    }
    static void reset_blocks() {
        reset_maxten_services();
        reset_tension_services();
        reset_linedyn_services();
        reset_fem_vessel_rao();
        reset_freadm_work();
        reset_wave_spectrum();
        envtest::reset_all();
    }
};

// The lines of the semi-submersible example in a JONSWAP sea (Hs 4 m, Tp
// 10 s, from ahead) on a vessel with unit surge, sway and heave transfer
// functions.
class FemSemisub : public RealLineModel {
protected:
    void SetUp() override {
        RealLineModel::SetUp();
        read_semisub();
        ASSERT_EQ(run(), 0) << lis();
        std::vector<float> fre, dirs;
        for (int k = 0; k < 30; ++k) fre.push_back(0.2f + 0.05f * static_cast<float>(k));
        for (int k = 0; k <= 12; ++k) dirs.push_back(static_cast<float>(k) * envtest::PI / 6.0f);
        envtest::fill_wfm(fre, dirs, [](int, int, int c) {
            return c <= 3 ? std::complex<float>(1.0f, 0.0f) : std::complex<float>(0.0f, 0.0f);
        });
        vessel_hydro_data().DOF6 = -1;
        vessel_hydro_data().wfm_count = 1;
        const EnvParameters p{4.0f, 10.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f};
        SET_ENVIRONMENT(SPECTRUM_JONSWAP, &p, 0, 0.0f);
    }
};

TEST_F(FemSemisub, TensionCommandElementMethodOnEveryLine) {
    // The command's dynamic tension is the real one; the results of every
    // line are kept per method.
    struct Line {
        int il = 0;
        std::vector<float> fair, anch, seg;
    };
    std::array<std::vector<Line>, 2> got;
    maxten_services().DYNTEN = [&got](int IL, std::string_view MODE, std::span<const int, UNIT_VECTOR_LENGTH> U,
                                      int ITRFIL, int IPRINT, bool LWF, bool& LLF, std::string_view METHOD,
                                      std::span<const float> POS, bool L6DOF, bool& NEWLIN, bool LSEG,
                                      float DURATION, float& XMOT, float& ANGREL, float& ELEV, std::span<float> TFAIR,
                                      std::span<float> TANCH, StridedView2<float> TSEG, bool LCOMB, int& ISTAT) {
        DYNTEN(IL, MODE, U, ITRFIL, IPRINT, LWF, LLF, METHOD, POS, L6DOF, NEWLIN, LSEG, DURATION, XMOT, ANGREL,
               ELEV, TFAIR, TANCH, TSEG, LCOMB, ISTAT);
        EXPECT_EQ(ISTAT, 0) << "line " << IL;
        Line l{IL, {TFAIR.begin(), TFAIR.end()}, {TANCH.begin(), TANCH.end()}, {}};
        for (std::ptrdiff_t j = 1; j <= TSEG.extent2; ++j)
            for (int k = 1; k <= 22; ++k) l.seg.push_back(TSEG(k, j));
        got[METHOD == "FEM" ? 1 : 0].push_back(l);
    };
    // ALL LINES, WF MOTION, the simplified model and then the element
    // method, no transfer-function table, per-segment results, no anchor
    // loads, no report file, no plots.
    for (const char* method : {"2", "3"}) {
        SCOPED_TRACE(method);
        begin(std::string("1\n1\n") + method + "\nN\nY\nN\nN\nN\nN\nN\nN\nN\n");
        std::array<int, UNIT_VECTOR_LENGTH> units{};
        std::copy(io_units().unit_vector().begin(), io_units().unit_vector().end(), units.begin());
        int status = 99;
        MAXTEN(units, "MAX", position, 1, 10800.0f, status);
        EXPECT_EQ(status, 0) << lis();
    }

    // The element method's table, one row of finite values for every
    // segment of every line, and the note on the model.
    EXPECT_EQ(count_containing("WF tensions calculated using element model"), 1) << lis();
    const std::vector<std::string> v = lis_lines();
    auto at = std::find_if(v.begin(), v.end(), [](const std::string& l) {
        return l.rfind("  No.  No. Static   StD_WF   Max_WF  Max_Tot  factor", 0) == 0;
    });
    ASSERT_NE(at, v.end()) << lis();
    int rows = 0;
    for (++at; at != v.end() && at->find("Show load on anchor") == std::string::npos; ++at) {
        if (at->find_first_not_of(' ') == std::string::npos) continue;
        std::istringstream row(*at);
        int line = 0, segment = 0;
        std::array<double, 5> x{};
        row >> line >> segment >> x[0] >> x[1] >> x[2] >> x[3] >> x[4];
        ASSERT_FALSE(row.fail()) << *at;
        EXPECT_EQ(line, 1 + rows / 3);
        EXPECT_EQ(segment, 1 + rows % 3);
        for (double value : x) EXPECT_TRUE(std::isfinite(value)) << *at;
        EXPECT_GT(x[1], 0.0) << *at;
        ++rows;
    }
    EXPECT_EQ(rows, 24) << lis();

    // Every line computed by both methods; the element model's standard
    // deviation of the WF tension within a factor 3 of the simplified one.
    ASSERT_EQ(got[0].size(), 8u);
    ASSERT_EQ(got[1].size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        const Line &qel = got[0][i], &fem = got[1][i];
        SCOPED_TRACE("line " + std::to_string(fem.il));
        for (const std::vector<float>* t : {&fem.fair, &fem.anch, &fem.seg})
            for (float x : *t) ASSERT_TRUE(std::isfinite(x));
        EXPECT_GT(fem.fair[11], qel.fair[11] / 3.0f) << "QEL " << qel.fair[11] << " N, FEM " << fem.fair[11];
        EXPECT_LT(fem.fair[11], qel.fair[11] * 3.0f) << "QEL " << qel.fair[11] << " N, FEM " << fem.fair[11];
        // The segments: factors in range, the lowest of them reported.
        float lowest = 1e30f;
        for (std::size_t s = 0; s < fem.seg.size() / 22; ++s) {
            const float f = fem.seg[22 * s + 21];
            EXPECT_GT(f, 0.0f);
            EXPECT_LE(f, 99.99f);
            lowest = std::min(lowest, f);
        }
        EXPECT_FLOAT_EQ(fem.fair[21], lowest);
    }
}

// Two taut wires along the surge axis, fore and aft: 400 m of 80 mm wire
// (drag free, EA = 1e5 kN) from fairleads 10 m deep to anchors 150 m deep,
// pretension 1000 kN, fully suspended.
const char* const kTwoWires = R"( VESSEL POSITION
 'Text describing positioning system
 Two taut wires
 '  x1ves        x2ves        x3ves        head
   0.0000       0.0000       0.0000       0.0000
 ------------------------------------------------------------------------------
 LINE DATA
 '  iline lichar inilin iwirun intact
      1      1      1      1      1
 '  tpx1         tpx2
   40.000       0.0000
 ' alfa         tens         xwinch
   0.0000       1000.0       0.0000
 ------------------------------------------------------------------------------
 LINE DATA
 '  iline lichar inilin iwirun intact
      2      1      1      1      1
 '  tpx1         tpx2
  -40.000       0.0000
 ' alfa         tens         xwinch
   180.00       1000.0       0.0000
 ------------------------------------------------------------------------------
 LINE CHARACTERISTIC DATA
 ' lichar
      1
 'linpty  npocha   nvl
      2     30      2
 ' nseg    ibotco icurli
      1      0      0
 'anbot        tpx3          x3ganc       tmax         fric
   0.0000       10.000       150.00       3000.0       1.0000
 ' iseg    ieltyp  nel   ibuoy  sleng     nea   brkstr   istrain
      1      0     20      0   400.00      1     5000.0     2
 'iseg  dia     emod      emfact   uwiw       watfac   cdn      cdl
   1  0.0800  0.1989E+08  1.0000  0.3000      0.8700  0.0000  0.0000
 'End of data
 END
)";

class FemModel : public RealLineModel {
protected:
    void SetUp() override {
        RealLineModel::SetUp();
        talvex::test::ReadResult r = talvex::test::read_system(kTwoWires);
        ASSERT_EQ(r.status, 0) << r.out;
        position = {r.x1, r.x2, r.x3, 0.0f, 0.0f, r.heading};
        ASSERT_EQ(run(), 0) << lis();
        // A unit surge transfer function from every direction.
        const std::vector<float> fre{0.01f, 0.03f, 0.05f, 0.07f, 0.1f, 0.5f, 1.0f, 2.0f};
        const std::vector<float> dirs{0.0f, envtest::PI / 2, envtest::PI, 1.5f * envtest::PI, 2.0f * envtest::PI};
        envtest::fill_wfm(fre, dirs, [](int, int, int c) {
            return c == 1 ? std::complex<float>(1.0f, 0.0f) : std::complex<float>(0.0f, 0.0f);
        });
        vessel_hydro_data().wfm_count = 1;
        // A long-crested sea from ahead confined to 0.04 - 0.06 rad/s:
        // sin^2 density, 0.2 m standard deviation of the elevation.
        const int n = 41;
        SpectrumTable sea(n + 1, 2);
        for (int i = 1; i <= n; ++i) {
            const float w = 0.04f + 0.0005f * static_cast<float>(i - 1);
            const float s = std::sin(envtest::PI * static_cast<float>(i - 1) / static_cast<float>(n - 1));
            sea(i + 1, 1) = w;
            sea(i + 1, 2) = 4.0f * s * s;
        }
        SET_WAVESPECTRUM(sea);

        // Recording seams of the line model's steps.
        LinedynServices& l = linedyn_services();
        auto prep = l.FEM_VESSEL_RAO_PREP;
        l.FEM_VESSEL_RAO_PREP = [this, prep](std::span<float> a, std::span<float> b, std::span<float> c,
                                             std::span<const float> d, std::span<const float> e,
                                             std::span<const float> f) {
            ++prep_calls;
            prep(a, b, c, d, e, f);
        };
        auto buildfem = l.BUILDFEM;
        l.BUILDFEM = [this, buildfem](FE_LINE_MODEL& m, int unit, int& status) {
            ++buildfem_calls;
            buildfem(m, unit, status);
            if (fail_buildfem) status = -1;
        };
        auto buildsys = l.BUILDSYS;
        l.BUILDSYS = [this, buildsys](FE_LINE_MODEL& m, std::span<int> bi, std::span<float> br, int unit,
                                      int& status) {
            ++buildsys_calls;
            buildsys(m, bi, br, unit, status);
        };
        auto fd = l.FD_TVQ;
        l.FD_TVQ = [this, fd](FE_LINE_MODEL& m, float heading, std::span<float> s1, std::span<float> s2,
                              std::span<float> s3, std::span<float> s4, float dur, int unit, int& status) {
            ++fd_calls;
            fd(m, heading, s1, s2, s3, s4, dur, unit, status);
        };
    }
    int prep_calls = 0, buildfem_calls = 0, buildsys_calls = 0, fd_calls = 0;
    bool fail_buildfem = false;

    struct Result {
        std::vector<float> TFAIR = std::vector<float>(23), TANCH = std::vector<float>(21),
                           TSEG = std::vector<float>(25);
        float XMOT = 0, ANGREL = 0, ELEV = -5;
        int status = 9;
    };
    // One line; the model's messages go to out_unit (0: the run's output unit).
    Result tension(int il, const char* method, int out_unit = 0) {
        Result r;
        bool LLF = false, newlin = true;
        std::array<int, UNIT_VECTOR_LENGTH> units{};
        const auto run_units = io_units().unit_vector();
        std::copy(run_units.begin(), run_units.end(), units.begin());
        if (out_unit != 0) units[1] = out_unit;
        DYNTEN(il, "MAX", units, 0, 0, true, LLF, method, position, true, newlin, true, 10800.0f, r.XMOT, r.ANGREL,
               r.ELEV, r.TFAIR, r.TANCH, StridedView2<float>(r.TSEG.data(), 25, 1), false, r.status);
        return r;
    }
};

TEST_F(FemModel, SlowSeaGivesTheQuasiStaticTension) {
    const Result qs = tension(1, "QS ");
    ASSERT_EQ(qs.status, 0) << lis();
    const Result fem = tension(1, "FEM");
    ASSERT_EQ(fem.status, 0) << lis();
    // The fairlead moves about 0.2 m; the wire answers with tens of kN.
    EXPECT_GT(qs.TFAIR[11], 1.0e4f);
    EXPECT_NEAR(fem.TFAIR[11], qs.TFAIR[11], 0.05f * qs.TFAIR[11])
        << "QS " << qs.TFAIR[11] << " N, FEM " << fem.TFAIR[11] << " N";
    // The same reference tension, and a zero-crossing period inside the
    // sea's band (105 - 157 s).
    EXPECT_FLOAT_EQ(fem.TFAIR[10], qs.TFAIR[10]);
    EXPECT_GT(fem.TFAIR[14], 100.0f);
    EXPECT_LT(fem.TFAIR[14], 160.0f);
    // The anchor of a taut wire sees nearly the fairlead's dynamics.
    EXPECT_NEAR(fem.TANCH[11], fem.TFAIR[11], 0.1f * fem.TFAIR[11]);
    // One segment: its governing total is the fairlead's, whose factor is
    // the lowest.
    EXPECT_NEAR(fem.TSEG[20], fem.TFAIR[20], 0.01f * fem.TFAIR[20]);
    EXPECT_NEAR(fem.TFAIR[21], 5.0e6f / fem.TSEG[20], 1e-3f);
    EXPECT_EQ(fem.TFAIR[22], 1.0f);
}

TEST_F(FemModel, TransferFunctionsConvertedOncePerVesselDataSet) {
    for (int il : {1, 2}) {
        const Result r = tension(il, "FEM");
        ASSERT_EQ(r.status, 0) << lis();
        EXPECT_GT(r.TFAIR[11], 0.0f);
    }
    EXPECT_EQ(prep_calls, 1);
    EXPECT_EQ(fd_calls, 2);
    // Fore and aft wires see the same surge: the same dynamic tension.
    // A new import of the vessel data converts again.
    vessel_hydro_data().wfm_count = 2;
    ASSERT_EQ(tension(1, "FEM").status, 0);
    EXPECT_EQ(prep_calls, 2);
    EXPECT_EQ(fem_vessel_rao().key, 2);
}

TEST_F(FemModel, FailingModelBuildFailsTheLine) {
    fail_buildfem = true;
    e2e::CapturedUnit out;
    const Result r = tension(1, "FEM", out.unit());
    const std::string text = out.text();
    EXPECT_EQ(r.status, -1);
    EXPECT_NE(text.find(" ERROR in FREADM: Error return from BUILDFEM"), std::string::npos) << text;
    EXPECT_EQ(buildfem_calls, 1);
    EXPECT_EQ(buildsys_calls, 0);
    EXPECT_EQ(fd_calls, 0);
    // Only the static tension was written.
    EXPECT_GT(r.TFAIR[0], 0.0f);
    for (int k : {11, 12, 13, 14, 20, 21, 22}) EXPECT_EQ(r.TFAIR[static_cast<std::size_t>(k)], 0.0f) << k;
    // The next line builds again.
    fail_buildfem = false;
    EXPECT_EQ(tension(2, "FEM").status, 0);
}

TEST_F(FemModel, SeaTooShortForTheModelFailsTheLine) {
    // Fewer than two frequencies left after the trimming: the model cannot
    // integrate the sea and says so; the line fails, nothing else happens.
    const std::vector<std::vector<float>> seas{{1.0f, 2.0f}, {0.0f, 2.0f}, {0.0f, 0.0f, 1.0f}};
    for (const std::vector<float>& dens : seas) {
        SpectrumTable sea(static_cast<int>(dens.size()) + 1, 2);
        for (std::size_t i = 0; i < dens.size(); ++i) {
            sea(static_cast<int>(i) + 2, 1) = 0.04f + 0.01f * static_cast<float>(i);
            sea(static_cast<int>(i) + 2, 2) = dens[i];
        }
        SET_WAVESPECTRUM(sea);
        e2e::CapturedUnit out;
        const Result r = tension(1, "FEM", out.unit());
        const std::string text = out.text();
        EXPECT_EQ(r.status, -1);
        EXPECT_NE(text.find(" ERROR in FREADM: Error return from FD_TVQ"), std::string::npos) << text;
        EXPECT_EQ(r.TFAIR[11], 0.0f);
    }
}

}  // namespace

}  // namespace dynten_fem_model_tests
