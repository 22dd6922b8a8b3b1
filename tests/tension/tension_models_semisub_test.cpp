// ctest-labels: tension_models
// The segment safety factors and the simplified dynamic line model with the
// real line statics, on the shipped semi-submersible (chain 1000 m, wire
// 1300 m, chain 150 m; anchor 300 m, fairlead 15 m deep) as the mooring
// initialisation leaves it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "model/inimoor_fixture.hpp"
#include "statics/characteristic_tables.hpp"
#include "tension/dynlin.hpp"
#include "tension/line_tension_models.hpp"
#include "tension/tension_services.hpp"

namespace inimoortest::tension_models_semisub_tests {
namespace {

class SemisubModels : public Inimoor {
protected:
    void SetUp() override {
        Inimoor::SetUp();
        reset_tension_services();
        read_semisub();
        ASSERT_EQ(run(), 0) << lis();
    }
    void TearDown() override {
        reset_tension_services();
        Inimoor::TearDown();
    }
    int nodes() { return mooring_system().nelsum(mooring_system().lichar(1)) + 1; }
};

// At the 1200 kN pretension, mode "MAX": each segment is governed by its
// upper end, where the tension follows the statics of a hanging line,
// dT = w dz (submerged weight w per metre, z up).
TEST_F(SemisubModels, SafetyFactorsAtThePretension) {
    MOORING_SYSTEM& m = mooring_system();
    const int c = m.lichar(1), nseg = m.nseg(c), first = m.ifseg(c);
    ASSERT_EQ(nseg, 3);
    const auto n = static_cast<std::size_t>(nodes());
    std::vector<float> coord(3 * n), tens(n), angle(n), r1(3, -1), r2(3, -1), r3(3, -1), r4(3, -1);
    const float zero = 0;
    int status = 9;
    SAFFAC(6, 1, "MAX", 0, 1200.0e3f, 0.0f, position, 0, &zero, &zero, &zero, coord.data(), tens.data(),
           angle.data(), r1.data(), r2.data(), r3.data(), r4.data(), status);
    ASSERT_EQ(status, 0) << lis();
    EXPECT_LT(r2[0], r2[1]);
    EXPECT_LT(r2[1], r2[2]);
    // The upper ends: the fairlead, and the nodes where chain and wire meet.
    const int top_lower = 1 + m.nel(first) + m.nel(first + 1);  // node of the wire's upper end
    const int wire_lower = 1 + m.nel(first);
    auto z = [&](int node) { return coord[static_cast<std::size_t>(3 * (node - 1) + 2)]; };
    const double rise_top = std::fabs(z(int(n)) - z(top_lower)),
                 rise_wire = std::fabs(z(top_lower) - z(wire_lower));
    EXPECT_NEAR(r2[2] + r3[2], 1200.0e3, 0.001 * 1200.0e3);
    const double t_wire_top = 1200.0e3 - m.uwiw(first + 2) * rise_top;
    EXPECT_NEAR(r2[1] + r3[1], t_wire_top, 0.001 * t_wire_top);
    const double t_chain_top = t_wire_top - m.uwiw(first + 1) * rise_wire;
    EXPECT_NEAR(r2[0] + r3[0], t_chain_top, 0.001 * t_chain_top);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(r1[static_cast<std::size_t>(s)], r2[static_cast<std::size_t>(s)]);
        const float f = std::min(m.brkstr(first + s) / r1[static_cast<std::size_t>(s)], 99.99f);
        EXPECT_FLOAT_EQ(r4[static_cast<std::size_t>(s)], f) << s;
    }
}

// The dynamic transfer function tends at low frequency to the quasi-static
// secant of the line's own characteristic table, and never exceeds the
// elastic stiffness of the three segments in series (249 822 N/m).
TEST_F(SemisubModels, DynamicTransferFunctionMeetsTheCharacteristic) {
    MOORING_SYSTEM& m = mooring_system();
    const int c = m.lichar(1);
    const float X = m.xhor(1) - m.xwinch(1), zf = m.tpx3(c), za = m.x3ganc(c), zl = za - zf;
    // The line's direction at the fairlead from the table's tension
    // components; the fairlead moves outwards and upwards along it.
    float t0 = 0, comp[3] = {0, 0, 0};
    ASSERT_EQ(GET_LINESTATIC_FROM_DISTANCE(1, X, zl, &t0, comp), 0);
    const float theta = std::atan2(comp[2], comp[0]);
    const float sigx = 0.05f;
    float t1 = 0;
    ASSERT_EQ(
        GET_LINESTATIC_FROM_DISTANCE(1, X + 2 * sigx * std::cos(theta), zl + 2 * sigx * std::sin(theta), &t1),
        0);
    const double secant = (t1 - t0) / (2.0 * sigx);

    const int nf = 100;
    std::vector<float> w(nf), S(nf, 0.0f), T(nf, -1.0f);
    for (int i = 0; i < nf; ++i) {
        w[static_cast<std::size_t>(i)] = 0.01f + 0.01f * float(i);
        // A motion spectrum around 0.5 rad/s.
        const float d = w[static_cast<std::size_t>(i)] - 0.5f;
        S[static_cast<std::size_t>(i)] = 0.01f * std::exp(-d * d / 0.02f);
    }
    std::vector<int> segi;
    std::vector<float> segr;
    LINE_SEGMENT_TABLES(c, segi, segr);
    const auto n = static_cast<std::size_t>(nodes());
    std::vector<float> cu(3 * n), cm(3 * n), tu(n), tm(n), wk(n);
    float gdampq = 0, upstv = 0, dampf = 0, share = 0;
    int status = 9;
    DYNLIN(1, 1025.0f, m.tens(1), X, -theta, nf, w.data(), S.data(), sigx, 10.0f, m.nseg(c), int(n) - 1,
           m.ibotco(c), m.anbot(c), zf, za, SEG_INT_FIELDS, segi.data(), segr.data(), m.linpty(c), cu.data(),
           cm.data(), tu.data(), tm.data(), wk.data(), T.data(), gdampq, upstv, dampf, share, 6, status);
    ASSERT_EQ(status, 0) << lis();
    // The table's own secant is good to about 1.5 % only (the interpolated
    // characteristic gives 43.6 kN/m over +-0.01 m and 44.2 kN/m over
    // +-0.5 m), while the model's low-frequency value comes from two
    // configurations solved to 0.001 m: 3 % covers both.
    EXPECT_NEAR(T[0], secant, 0.03 * secant);
    for (float t : T) EXPECT_LE(t, 249822.0f * 1.0001f);
}

}  // namespace
}  // namespace inimoortest::tension_models_semisub_tests
