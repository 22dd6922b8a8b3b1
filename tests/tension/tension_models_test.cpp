// ctest-labels: tension_models
// The simplified dynamic line model, the tabulated line transfer functions,
// the WF tension statistics and the segment safety factors, checked against
// closed forms, hand values and the Fortran editing of gfortran.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogue/dlg_switches.hpp"
#include "loads/stats_short_term.hpp"
#include "model/line_rao_data.hpp"
#include "model/mooring_system.hpp"
#include "model/sysread_readers.hpp"
#include "platform/fio/fio.hpp"
#include "services/io_units.hpp"
#include "services/stats_settings.hpp"
#include "support/captured.hpp"
#include "support/scratch.hpp"
#include "tension/dynlin.hpp"
#include "tension/line_tension_models.hpp"
#include "tension/tension_services.hpp"
#include "support/oracle.hpp"

namespace tension_models_tests {

using namespace talvex;

namespace {

// ---- the linearised response ---------------------------------------------

std::vector<float> tension_of(float kE, const std::vector<float>& A, const std::vector<float>& B) {
    std::vector<float> T;
    for (std::size_t i = 0; i < A.size(); ++i) T.push_back(kE * std::hypot(1.0f - A[i], B[i]));
    return T;
}

TEST(LinearisedResponse, UndampedLineFollowsTheClosedForm) {
    const std::vector<float> w{0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f}, S(6, 2.0f);
    std::vector<float> A(6), B(6), C(6);
    float y = 0.0f;
    LINEARISED_LINE_RESPONSE(0.0f, 0.0f, 0.0f, 4e5f, 1e5f, 6, w.data(), S.data(), 1.0f, y, A.data(), B.data(),
                             C.data());
    // H = kE/K = 0.8 everywhere: y = 0.8 sqrt(trapezoid of 2 w^2) = 0.8 sqrt(0.585).
    EXPECT_NEAR(y, 0.8 * std::sqrt(0.585), 1e-5);
    for (float t : tension_of(4e5f, A, B)) EXPECT_NEAR(t, 80000.0, 0.5);  // kT = kE kG/K

    // A large normal mass leaves no response above sqrt(kE/Mn) = 0.7746:
    // the tension is kE itself there.
    LINEARISED_LINE_RESPONSE(0.0f, 0.0f, 666667.0f, 4e5f, 1e5f, 6, w.data(), S.data(), 1.0f, y, A.data(),
                             B.data(), C.data());
    const std::vector<float> T = tension_of(4e5f, A, B);
    EXPECT_LT(T[0], 4e5f);
    for (int i = 3; i < 6; ++i) EXPECT_EQ(T[static_cast<std::size_t>(i)], 4e5f) << w[static_cast<std::size_t>(i)];

    // One frequency spans no interval.
    LINEARISED_LINE_RESPONSE(0.0f, 0.0f, 0.0f, 4e5f, 1e5f, 1, w.data(), S.data(), 1.0f, y, A.data(), B.data(),
                             C.data());
    EXPECT_EQ(y, 0.0f);
}

TEST(LinearisedResponse, PegasusFindsTheDampedFixedPoint) {
    const double kE = 4e5, kG = 1e5, K = kE + kG, Cq = 5e6, w = 0.6;
    const std::vector<float> om{0.55f, 0.6f, 0.65f}, S{0.0f, 2.0f, 0.0f};
    std::vector<float> A(3), B(3), C(3);
    auto response = [&](float x) {
        float y = 0.0f;
        LINEARISED_LINE_RESPONSE(float(Cq), 0.0f, 0.0f, float(kE), float(kG), 3, om.data(), S.data(), x, y,
                                 A.data(), B.data(), C.data());
        return y;
    };
    // y^2 (K^2 + Cq^2 w^2 y^2) = a kE^2 with a = 0.05 w^2 Sx: a quadratic in y^2.
    const double a = 0.05 * w * w * 2.0, q = Cq * Cq * w * w;
    const double ystar = std::sqrt((-K * K + std::sqrt(K * K * K * K + 4.0 * q * a * kE * kE)) / (2.0 * q));
    ASSERT_NEAR(ystar, 0.12236, 1e-4);
    const float vs = float(kE / K * 6.2831855 * 0.05 / 10.0);
    float y = 0.0f;
    int steps = 0;
    ASSERT_TRUE(PEGASUS_LINEARISE(response, vs, DYNLIN_MAXITE, y, steps));
    EXPECT_NEAR(y, ystar, 0.01 * ystar);
    EXPECT_GT(steps, 1);
    const double cw = Cq * y * w;
    const double Tstar = kE * std::hypot(kG, cw) / std::hypot(K, cw);
    EXPECT_NEAR(tension_of(float(kE), A, B)[1], Tstar, 0.02 * Tstar);
    EXPECT_NEAR(Tstar, 245341.0, 0.01 * 245341.0);

    // sigma_x and Tz taken from the spectrum itself (m0 = 0.05 Sx, m2 = w^2 m0)
    // put vs at the undamped response 0.8 sqrt(0.036), above the root: the
    // usual start pair brackets it and gives the same fixed point.
    const double m0 = 0.05 * 2.0, m2 = w * w * m0;
    const double sig = std::sqrt(m0), tz = 6.283185307 * std::sqrt(m0 / m2);
    const float vs_spec = float(kE / K * 6.2831855 * sig / tz);
    EXPECT_NEAR(vs_spec, 0.8 * std::sqrt(0.036), 1e-5);
    ASSERT_TRUE(PEGASUS_LINEARISE(response, vs_spec, DYNLIN_MAXITE, y, steps));
    EXPECT_NEAR(y, ystar, 0.01 * ystar);
    EXPECT_NEAR(std::fabs(y - response(y)), 0.0, 0.01 * ystar);

    // A response that never comes within 1 % of the identity (twice the
    // assumed velocity plus one) exhausts the steps.
    int n = 0;
    EXPECT_FALSE(PEGASUS_LINEARISE([](float x) { return 2.0f * x + 1.0f; }, 1.0f, 300, y, n));
    EXPECT_EQ(n, 300);
}

// ---- stiffness ---------------------------------------------------------------

struct Segments {
    std::vector<int> segi;
    std::vector<float> segr;
    // One segment: L (m), D (m), E (Pa), emfact; nea 1 unless a curve is given.
    void add(float L, float D, float E, float emfact, int nel = 1, std::vector<float> stresses = {},
             std::vector<float> strains = {}, int istrain = 0) {
        const int nea = stresses.empty() ? 1 : int(stresses.size());
        segi.insert(segi.end(), {0, nel, 0, nea, istrain});
        std::vector<float> r(SEG_REAL_FIELDS, 0.0f);
        r[SR_SLENG - 1] = L;
        r[SR_DIA - 1] = D;
        r[SR_EMOD - 1] = E;
        r[SR_EMFACT - 1] = emfact;
        r[SR_UWIW - 1] = 1000.0f;
        r[SR_WATFAC - 1] = 0.87f;
        r[SR_CDN - 1] = 1.2f;
        r[SR_CDL - 1] = 0.1f;
        r[SR_BRKSTR - 1] = 5e6f;
        for (int i = 0; i < nea && !stresses.empty(); ++i) {
            r[static_cast<std::size_t>(SR_STRESS0 + i)] = stresses[static_cast<std::size_t>(i)];
            r[static_cast<std::size_t>(SR_STRESS0 + nea + i)] = strains[static_cast<std::size_t>(i)];
        }
        segr.insert(segr.end(), r.begin(), r.end());
    }
    int n() const { return int(segi.size()) / SEG_INT_FIELDS; }
};

// The diameter whose area pi (D/2)^2 is a.
float dia_of_area(double a) { return float(2.0 * std::sqrt(a / 3.14159265358979)); }

TEST(DynlinStiffness, SegmentsInSeriesAndSecantModulus) {
    Segments s;
    const float D = dia_of_area(1.0);  // A_s = emfact
    s.add(100.0f, D, 1e8f, 1.0f);
    s.add(200.0f, D, 1e8f, 2.0f);
    s.add(400.0f, D, 1e8f, 4.0f);
    const std::vector<float> t(4, 0.0f);
    // 1 / (100/1e8 + 200/2e8 + 400/4e8) = 333 333 N/m.
    EXPECT_NEAR(ELASTIC_STIFFNESS(s.n(), s.segi.data(), s.segr.data(), t.data(), t.data()), 333333.3, 1.0);

    // The example's chain-wire-chain line (emod in kN/m^2 in the file).
    Segments ex;
    ex.add(1000.0f, 0.084f, 0.5437e11f, 2.0f, 40);
    ex.add(1300.0f, 0.084f, 1.120e11f, 1.0f, 40);
    ex.add(150.0f, 0.084f, 0.5437e11f, 2.0f, 10);
    const std::vector<float> t91(91, 0.0f);
    EXPECT_NEAR(ELASTIC_STIFFNESS(ex.n(), ex.segi.data(), ex.segr.data(), t91.data(), t91.data()), 249822.0,
                3.0);

    // Three-point curve: the secant between 0.5e8 and 2e8 Pa runs from strain
    // 0.005 to 0.015, E = 1.5e8 / 0.01.
    const std::vector<float> sig{0.0f, 1e8f, 3e8f}, eps{0.0f, 0.01f, 0.02f};
    EXPECT_NEAR(SECANT_MODULUS(3, sig.data(), eps.data(), 0.5e8f, 2e8f), 1.5e10, 1e6);
    // Below the first stress the strain is 0, beyond the last it is linear.
    const std::vector<float> sig2{1e8f, 3e8f}, eps2{0.01f, 0.02f};
    EXPECT_NEAR(SECANT_MODULUS(2, sig2.data(), eps2.data(), 0.5e8f, 4e8f), 3.5e8 / 0.025, 1e6);

    // As a segment's curve: tensions at the segment's last node over A_s.
    for (int istrain : {0, 1}) {
        Segments c;
        c.add(100.0f, D, 7e10f, 1.0f, 2, sig, eps, istrain);
        const std::vector<float> tm{0.0f, 0.0f, 0.5e8f}, tu{0.0f, 0.0f, 2e8f};
        const double E = istrain == 1 ? 7e10 : 1.5e10;
        EXPECT_NEAR(ELASTIC_STIFFNESS(1, c.segi.data(), c.segr.data(), tm.data(), tu.data()), E / 100.0,
                    1e-5 * E / 100.0)
            << istrain;
    }
}

// ---- DYNLIN with a line-statics double -------------------------------------

// A straight two-node line: anchor (node 1) at the given horizontal
// distance from the fairlead and the anchor depth, fairlead at (0, ZF); the
// fairlead tension rises by k per m of distance from X0.
struct StraightLine {
    float T0 = 1e6f, X0 = 1000.0f, k = 1e5f;
    int calls = 0;
    std::vector<int> starts;
    void install() {
        tension_services().LINE_CONFIGURATION = [this](int, int, float ZANC, float ZFAIR, int, int, const float*,
                                                       const float*, const float*, float* COORD, float* TENS,
                                                       float*, float*, float& X, float& T, float&, float&, float&,
                                                       float& SUSP, float&, float&, int ISTART, float&, int& IBOT,
                                                       int, int& status) {
            ++calls;
            starts.push_back(ISTART);
            COORD[0] = X;
            COORD[1] = 0.0f;
            COORD[2] = ZANC;
            COORD[3] = 0.0f;
            COORD[4] = 0.0f;
            COORD[5] = ZFAIR;
            T = T0 + k * (X - X0);
            TENS[0] = TENS[1] = T;
            SUSP = std::hypot(X, ZANC - ZFAIR);
            IBOT = 0;
            status = 0;
        };
    }
};

class Dynlin : public ::testing::Test {
protected:
    void SetUp() override { reset_tension_services(); }
    void TearDown() override { reset_tension_services(); }
    StraightLine line;
    Segments segs;
    std::vector<float> cu = std::vector<float>(6), cm = std::vector<float>(6), tu = std::vector<float>(2),
                       tm = std::vector<float>(2), wk = std::vector<float>(2);
    float gdampq = -1, upstv = -1, dampf = -1, share = -1;
    int status = 99;

    std::string run(int nf, float zf, float za, float tz, std::vector<float>& T, float EA = 1e9f) {
        line.install();
        segs = Segments();
        segs.add(1000.0f, dia_of_area(1.0), EA, 1.0f);
        std::vector<float> w(static_cast<std::size_t>(nf)), S(static_cast<std::size_t>(nf), 1.0f);
        for (int i = 0; i < nf; ++i) w[static_cast<std::size_t>(i)] = 0.01f + 0.002f * float(i);
        T.assign(static_cast<std::size_t>(nf), -7.0f);
        return e2e::captured([&](int u) {
            DYNLIN(1, 1025.0f, 1e6f, 1000.0f, 0.0f, nf, w.data(), S.data(), 0.5f, tz, 1, 1, 0, 0.0f, zf, za, 5,
                   segs.segi.data(), segs.segr.data(), 2, cu.data(), cm.data(), tu.data(), tm.data(), wk.data(),
                   T.data(), gdampq, upstv, dampf, share, u, status);
        });
    }
};

TEST_F(Dynlin, SecantAndElasticStiffnessGiveTheShares) {
    std::vector<float> T;
    // kT = 1e5 N/m; kE = EA/L = 1e6 N/m: kG = kT kE / (kE - kT).
    EXPECT_EQ(run(500, 10.0f, 300.0f, 10.0f, T), "");
    ASSERT_EQ(status, 0);
    const double kE = 1e6, kT = 1e5, kG = kT * kE / (kE - kT);
    EXPECT_NEAR(share, kE / (kE + kG), 1e-5);
    EXPECT_EQ(line.calls, 2);
    EXPECT_EQ(line.starts, (std::vector<int>{0, 1}));  // catenary: the upper call starts from the mean
    // At the lowest frequency T tends to kT; it never exceeds kE.
    EXPECT_NEAR(T[0], kT, 0.02 * kT);
    for (float t : T) EXPECT_LE(t, kE * 1.0000001);
    EXPECT_GE(upstv, 0.0f);

    // kE not above kT is raised to 1.001 kT: kG = 1001 kT.
    run(20, 10.0f, 300.0f, 10.0f, T, 5e7f);  // kE = 5e4 < kT
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(share, 1.001 / (1.001 + 1001.0), 1e-6);
}

TEST_F(Dynlin, FailuresWriteTheirLinesAndLeaveTheResults) {
    std::vector<float> T;
    const std::string head = "\n\n       ***** ERROR IN ROUTINE DYNLIN *****\n\n";
    EXPECT_EQ(run(501, 10.0f, 300.0f, 10.0f, T),
              head +
                  "             Number of frequencies greater than\n"
                  "             maximum number of frequencies ! MAXFRE =  500\n");
    EXPECT_EQ(status, -1);
    EXPECT_EQ(line.calls, 0);
    EXPECT_EQ(T[0], -7.0f);
    EXPECT_EQ(share, -1.0f);

    // The reference point level with the fairlead: no lever.
    EXPECT_EQ(run(20, 300.0f, 300.0f, 10.0f, T),
              head +
                  "             Degenerate line geometry or motion period:\n"
                  "             LV =  0.0000E+00 XR =  0.1001E+04 TZ =  0.1000E+02\n");
    EXPECT_EQ(status, -1);
    EXPECT_EQ(gdampq, -1.0f);
    // No motion period.
    run(20, 10.0f, 300.0f, 0.0f, T);
    EXPECT_EQ(status, -1);

    // A failing configuration adds no cause lines.
    line.install();
    tension_services().LINE_CONFIGURATION = [](int, int, float, float, int, int, const float*, const float*,
                                               const float*, float*, float*, float*, float*, float&, float&, float&,
                                               float&, float&, float&, float&, float&, int, float&, int&, int,
                                               int& st) { st = -1; };
    std::vector<float> w{0.1f, 0.2f}, S{1.0f, 1.0f}, TT(2, -7.0f);
    const std::string out = e2e::captured([&](int u) {
        DYNLIN(1, 1025.0f, 1e6f, 1000.0f, 0.0f, 2, w.data(), S.data(), 0.5f, 10.0f, 1, 1, 0, 0.0f, 10.0f, 300.0f,
               5, segs.segi.data(), segs.segr.data(), 2, cu.data(), cm.data(), tu.data(), tm.data(), wk.data(),
               TT.data(), gdampq, upstv, dampf, share, u, status);
    });
    EXPECT_EQ(out, head);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(TT[0], -7.0f);
}

// ---- TABLE_TENSION_TF --------------------------------------------------------

// A "RAO - LINE" section of the given grids; every record carries a value
// more than there are frequencies (99999, never used).
std::string rao_section(const std::vector<float>& T, const std::vector<float>& s, const std::vector<float>& d,
                        const std::vector<float>& w, const std::function<double(double, double, double, double)>& V) {
    auto list = [](const std::vector<float>& v) {
        std::string r = std::to_string(v.size()) + "\n";
        for (float x : v) r += std::to_string(x) + " ";
        return r + "\n";
    };
    std::string f = "RAO - LINE\nTest transfer functions\n" + list(T) + list(s) + list(d) + list(w) + "'table\n";
    for (float t : T)
        for (float m : s)
            for (float z : d) {
                f += "'combination\n";
                for (float om : w) f += std::to_string(V(t, m, z, om)) + " ";
                f += "99999\n";
            }
    return f;
}

void load_rao(const std::string& text) {
    e2e::ScratchDir dir;
    dir.write("rao.tvq", text);
    const int in = 150, out = 151;
    ASSERT_EQ(fio::open(in, (dir / "rao.tvq").string(), {.status = fio::OpenStatus::Old}), 0);
    ASSERT_EQ(fio::open(out, (dir / "out.txt").string(), {.status = fio::OpenStatus::New}), 0);
    int status = 9;
    reset_line_rao_data();
    READ_LINE_RAO_SECTION(line_rao_data(), out, in, status);
    fio::close(out);
    ASSERT_EQ(status, 0) << dir.read("out.txt");
}

double linear_rao(double T, double s, double d, double w) { return 100 + 0.2 * T + 30 * s - 0.1 * d + 50 * w; }

class TableTransfer : public ::testing::Test {
protected:
    void SetUp() override { reset_line_rao_data(); }
    void TearDown() override { reset_line_rao_data(); }
    int status = 9;
    float at(float tkn, float sig, float depth, float w, std::string* out = nullptr, int print = 0) {
        float T = -1.0f;
        const std::string text = e2e::captured([&](int u) {
            TABLE_TENSION_TF(3, 5, u, print, u, tkn * 1000.0f, sig, depth, &w, 1, &T, status);
        });
        if (out) *out = text;
        return T;
    }
};

TEST_F(TableTransfer, TrilinearTableIsExactAndClamped) {
    load_rao(rao_section({500, 1000, 2000}, {0.5f, 1.5f}, {200, 300}, {0.2f, 0.6f, 1.0f, 1.4f}, linear_rao));
    struct Case {
        float T, s, d, w;
        double want;
    } cases[] = {
        {1500, 1.0f, 250, 0.8f, 445000},  // inside
        {1500, 1.0f, 250, 0.1f, 410000},  // below the first frequency
        {1500, 1.0f, 250, 2.0f, 505000},  // beyond the last (the 99999 never shows)
        {2500, 1.0f, 250, 0.8f, 645000},  // tension beyond the table
        {400, 2.0f, 350, 0.8f, 1000 * linear_rao(400, 2, 350, 0.8)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(at(c.T, c.s, c.d, c.w), c.want, 2e-6 * c.want) << c.T << " " << c.w;
        EXPECT_EQ(status, 0);
    }
    // Negative values are clamped to 0.
    load_rao(rao_section({500, 1000}, {0.5f, 1.5f}, {200, 300}, {0.2f, 0.6f, 1.0f},
                         [](double, double, double, double w) { return 50 - 100 * w; }));
    EXPECT_EQ(at(700, 1.0f, 250, 0.8f), 0.0f);
    EXPECT_NEAR(at(700, 1.0f, 250, 0.3f), 20000.0, 0.1);
    // One point in every grid: the same value for any line and sea state.
    load_rao(rao_section({1000}, {1.0f}, {300}, {0.5f}, [](double, double, double, double) { return 250; }));
    for (float w : {0.05f, 0.5f, 3.0f}) EXPECT_EQ(at(50, 0.1f, 20, w), 250000.0f);
}

TEST_F(TableTransfer, EmptyCountReportsOnceAndPrintMatchesTheOracle) {
    std::string out;
    EXPECT_EQ(at(1000, 1.0f, 300, 0.5f, &out), -1.0f);
    EXPECT_EQ(status, -1);
    EXPECT_NE(out.find("RAO - LINE table incomplete. Counts N1 N2 N3 NF =  0  0  0  0"), std::string::npos) << out;
    EXPECT_NE(out.find("TABLE_TENSION_TF"), std::string::npos);
    EXPECT_EQ(out.find("POL"), std::string::npos);

    load_rao(rao_section({500, 1000, 2000}, {0.5f, 1.5f}, {200, 300}, {0.2f, 0.6f, 1.0f, 1.4f}, linear_rao));
    at(1500, 1.0f, 250, 0.8f, &out, 1);
    EXPECT_EQ(out, e2e::oracle_blocks("tension_print_oracle")["table_print"]);
}

// ---- SIMPLEDYN ------------------------------------------------------------------

class Simpledyn : public ::testing::Test {
protected:
    void SetUp() override {
        reset_line_rao_data();
        reset_stats_settings();
        reset_tension_services();
        tension_services().LINE_CONFIGURATION = [this](int, int, float, float, int, int, const float*,
                                                       const float*, const float*, float*, float*, float*, float*,
                                                       float&, float&, float&, float&, float&, float&, float&,
                                                       float&, int, float&, int&, int, int& st) {
            ++configurations;
            st = -1;
        };
    }
    void TearDown() override {
        reset_line_rao_data();
        reset_stats_settings();
        reset_tension_services();
    }
    int configurations = 0;
    std::vector<int> units = std::vector<int>(UNIT_VECTOR_LENGTH, 0);
    float sigt = -1, signif = -1, extreme = -1, tzt = -1, width = -1, dconst = -1, dampf = -1, share = -1;
    int status = 9;
    std::string run(int method, float sigx, const std::vector<float>& w, const std::vector<float>& S) {
        const Segments s;
        return e2e::captured([&](int u) {
            units.assign(UNIT_VECTOR_LENGTH, u);
            SIMPLEDYN(4, std::span<const int, UNIT_VECTOR_LENGTH>(units.data(), UNIT_VECTOR_LENGTH), method, 0, u,
                      1e6f, 0.0f, 1000.0f, sigx, 9.5f, 10800.0f, int(w.size()), w.data(), S.data(), s.segi.data(),
                      s.segr.data(), 2, 0, 0, 1, 0.0f, 15.0f, 300.0f, sigt, signif, extreme, tzt, width, dconst,
                      dampf, share, status);
        });
    }
};

TEST_F(Simpledyn, ThresholdTableMethodAndErrors) {
    const std::vector<float> w{0.3f, 0.5f, 0.7f, 0.9f}, S{1.0f, 4.0f, 3.0f, 0.5f};
    // Below 2 cm of motion: zeros and the motion's period, no method called.
    EXPECT_EQ(run(0, 0.019f, w, S), "");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(configurations, 0);
    EXPECT_EQ(sigt, 0.0f);
    EXPECT_EQ(extreme, 0.0f);
    EXPECT_EQ(dconst, 0.0f);
    EXPECT_EQ(tzt, 9.5f);
    // 0.02 is processed (the failing configuration shows it).
    run(0, 0.02f, w, S);
    EXPECT_EQ(configurations, 1);
    EXPECT_EQ(status, -1);

    // Table method with one constant value V: sigma_T = 1000 V sqrt(m0 of Sx).
    load_rao(rao_section({1000}, {1.0f}, {300}, {0.5f}, [](double, double, double, double) { return 250; }));
    dconst = -5.0f;
    EXPECT_EQ(run(1, 0.5f, w, S), "");
    ASSERT_EQ(status, 0);
    float m0 = 0, m1 = 0, m2 = 0, m4 = 0, wd = 0, wd2 = 0;
    SPECTRAL_MOMENTS(S.data(), w.data(), 4, m0, m1, m2, m4, wd, wd2);
    const double trap = 0.2 * (0.5 * 1.0 + 4.0 + 3.0 + 0.5 * 0.5);
    EXPECT_NEAR(sigt, 250000.0 * std::sqrt(trap), 1e-5 * sigt);
    // The extreme is the short-term statistics' own (no drag correction with
    // the table), and the drag ratio keeps its value.
    float sig_e = 0, ext_e = 0, tz_e = 0;
    SHORT_TERM_EXTREME(EXTREME_KIND(), stats_settings().QUANTILE, 6.25e10f * m0, 6.25e10f * m2, 10800.0f, sig_e,
                       ext_e, tz_e);
    EXPECT_NEAR(extreme, ext_e, 1e-5 * ext_e);
    EXPECT_NEAR(tzt, tz_e, 1e-5 * tz_e);
    EXPECT_EQ(dconst, -5.0f);

    // A motion spectrum of zeros: zero statistics, period 1 s.
    run(1, 0.5f, w, std::vector<float>(4, 0.0f));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(sigt, 0.0f);
    EXPECT_EQ(tzt, 1.0f);

    // Method 2 is refused.
    const std::string out = run(2, 0.5f, w, S);
    EXPECT_EQ(status, -1);
    EXPECT_NE(out.find("Parameter ITRFIL out of allowable range: ITRFIL= 2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("SIMPLEDYN"), std::string::npos);

    // An empty table gives no statistics.
    reset_line_rao_data();
    sigt = -1;
    run(1, 0.5f, w, S);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(sigt, -1.0f);
}

TEST(NonRayleigh, HandValuesAndTheRayleighLimit) {
    // sigma_T = 1e5 N, AA = GDAMPQ UPSTV^2 = 2e4 N, Tz 10 s over 3 hours.
    const NonRayleighExtreme e = NON_RAYLEIGH_EXTREME(2e4f / 0.25f, 0.5f, 1e5f, 10.0f, 10800.0f);
    EXPECT_NEAR(e.DCONST, 0.21320, 1e-4);
    EXPECT_NEAR(e.Q0, 2.2000, 1e-3);
    EXPECT_NEAR(e.QQ, 3.8939, 1e-3);
    EXPECT_NEAR(e.extreme, 389389.0, 100.0);
    EXPECT_FLOAT_EQ(e.RNMAX, 1080.0f);
    // No drag: the Rayleigh most probable factor.
    const NonRayleighExtreme r = NON_RAYLEIGH_EXTREME(0.0f, 0.5f, 1e5f, 10.0f, 10800.0f);
    EXPECT_EQ(r.Q0, 1.0e10f);
    EXPECT_NEAR(r.QQ, std::sqrt(2.0 * std::log(1080.0)), 2e-4);
}

// ---- SAFFAC with doubles ------------------------------------------------------

// One line of two segments (2 elements each, nodes 1..5) on a catenary
// characteristic; the double gives chosen node tensions and corrections.
class Saffac : public ::testing::Test {
protected:
    void SetUp() override {
        reset_model_store();
        reset_tension_services();
        MOORING_SYSTEM& m = mooring_system();
        mooring_sizes()(MS_NLIN) = 1;
        m.line_list(1) = 1;
        m.lichar(1) = 1;
        m.tpx1(1) = 10.0f;
        m.x1ganc(1) = 1000.0f;
        m.linpty(1) = 2;
        m.nseg(1) = 2;
        m.ifseg(1) = 1;
        m.nelsum(1) = 4;
        m.tpx3(1) = 15.0f;
        m.x3ganc(1) = 300.0f;
        for (int s = 1; s <= 2; ++s) {
            m.nel(s) = 2;
            m.nea(s) = 1;
        }
        m.brkstr(1) = 5e6f;
        m.brkstr(2) = 1e9f;
    }
    void TearDown() override {
        reset_model_store();
        reset_tension_services();
    }
    std::vector<float> tens{1e6f, 1.1e6f, 1.2e6f, 1.3e6f, 1.4e6f}, W{0, 0, 0, 0, 0};
    std::vector<float> fn{0, 0, 0, 0};
    int config_status = 0, fnode_status = 0, fnode_calls = 0;
    float tension_asked = 0;
    void install() {
        tension_services().LINE_CONFIGURATION = [this](int, int MODE, float, float, int, int, const float*,
                                                       const float*, const float*, float*, float* TENS, float*,
                                                       float* EXTRA, float&, float& T, float&, float&, float&,
                                                       float&, float&, float&, int, float&, int&, int, int& st) {
            EXPECT_EQ(MODE, 1);
            tension_asked = T;
            for (int i = 0; i < 5; ++i) {
                TENS[i] = tens[static_cast<std::size_t>(i)];
                EXTRA[i] = W[static_cast<std::size_t>(i)];
            }
            st = config_status;
        };
        tension_services().F_NODE = [this](int, int, const int*, float* FN, const float*, const float*, int,
                                           const float*, const float*, const float*, const float*, int, int,
                                           int& st) {
            ++fnode_calls;
            for (int i = 0; i < 4; ++i) FN[i] = fn[static_cast<std::size_t>(i)];
            st = fnode_status;
        };
    }
    std::vector<float> r1 = std::vector<float>(2, -1), r2 = std::vector<float>(2, -1),
                       r3 = std::vector<float>(2, -1), r4 = std::vector<float>(2, -1);
    int status = 9;
    std::string run(const char* mode, int flag = 0, float t1 = 1.4e6f, float t2 = 0.0f) {
        install();
        std::vector<float> coord(15), tn(5), ang(5), pos{0, 0, 0};
        const float z = 0;
        return e2e::captured([&](int u) {
            SAFFAC(u, 1, mode, flag, t1, t2, pos, 0, &z, &z, &z, coord.data(), tn.data(), ang.data(), r1.data(),
                   r2.data(), r3.data(), r4.data(), status);
        });
    }
};

TEST_F(Saffac, GoverningEndsOffsetsAndFactors) {
    // Equal end tensions in segment 2: "MAX" takes the end node, "MIN" the start (R3 tells).
    tens = {1e6f, 1.1e6f, 1.2e6f, 1.3e6f, 1.2e6f};
    W = {0, 0, 1.0f, 0, 2.0f};
    tens[2] += 1.0f;
    tens[4] += 2.0f;
    run("MAX");
    ASSERT_EQ(status, 0);
    EXPECT_EQ(r3[1], 2.0f);
    EXPECT_EQ(r2[1], 1.2e6f);
    EXPECT_EQ(r2[0], 1.2e6f);  // segment 1: nodes 1 and 3, the larger
    EXPECT_FLOAT_EQ(r4[0], 5e6f / 1.2e6f);
    EXPECT_EQ(r4[1], 99.99f);  // a very strong segment
    run("MIN");
    EXPECT_EQ(r3[1], 1.0f);
    EXPECT_EQ(r2[0], 1e6f);

    // Flag 1: the configuration at T2, every R1 raised by T1 - T2.
    run("MAX", 1, 1.45e6f, 1.4e6f);
    EXPECT_EQ(tension_asked, 1.4e6f);
    EXPECT_EQ(r2[0], 1.2e6f);
    EXPECT_FLOAT_EQ(r1[0], 1.25e6f);
    EXPECT_FLOAT_EQ(r4[0], 5e6f / 1.25e6f);

    // A zero governing tension: R1 = R2 = 0 and 99.99.
    tens = {-5.0f, 0, 0, 0, 0};
    W = {0, 0, 0, 0, 0};
    run("MIN");
    EXPECT_EQ(r1[0], 0.0f);
    EXPECT_EQ(r4[0], 99.99f);

    // A buoy at the start of segment 2 of a catenary line: its force there.
    mooring_system().ibuoy(2) = 1;
    tens = {1e6f, 1.1e6f, 1.2e6f, 1.3e6f, 1.4e6f};
    fn = {0, 0, 2e6f, 0};
    run("MAX");
    EXPECT_EQ(r2[1], 2e6f);
}

TEST_F(Saffac, TabulatedLineAndFailures) {
    // Tabulated characteristic: element 1 only; zero tension gives 99.99.
    mooring_system().linpty(1) = 1;
    run("MAX", 0, 0.0f);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(r4[0], 99.99f);
    EXPECT_EQ(r3[0], -1.0f);
    EXPECT_EQ(r1[1], -1.0f);
    run("MAX", 1, 1e6f, 0.8e6f);
    EXPECT_EQ(r1[0], 1e6f);
    EXPECT_EQ(r2[0], 0.8e6f);
    EXPECT_FLOAT_EQ(r4[0], 5.0f);
    mooring_system().linpty(1) = 2;

    // A failing node-force computation ends it with its status.
    r1 = {-1, -1};
    fnode_status = -3;
    run("MAX");
    EXPECT_EQ(status, -3);
    EXPECT_EQ(r1[0], -1.0f);
    EXPECT_EQ(r4[1], -1.0f);

    // A failing configuration is reported.
    fnode_status = 0;
    config_status = -1;
    const std::string out = run("MAX");
    EXPECT_EQ(status, -1);
    EXPECT_NE(out.find("SAFFAC"), std::string::npos);
    EXPECT_NE(out.find("Error returned from LICONF"), std::string::npos);
    EXPECT_EQ(fnode_calls, 1);  // from the run above only
    EXPECT_EQ(r1[0], -1.0f);
}

}  // namespace

}  // namespace tension_models_tests
