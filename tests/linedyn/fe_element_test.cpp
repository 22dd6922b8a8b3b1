// ctest-labels: linedyn_assembly
// Element matrices against closed forms, hand values and an independent
// quadrature.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "linedyn/fe_assembly.hpp"
#include "linedyn/fe_model.hpp"
#include "linedyn/qel.hpp"
#include "services/io_units.hpp"
#include "support/captured.hpp"

namespace talvex::fe_element_tests {
namespace {

using e2e::captured;

// Determinant of a 3×3 matrix stored column-major, read through 1-based (row, column) indices and
// expanded along the first row; the axes test needs +1 here to prove the frame right-handed.
double det3(const double* R) {
    auto r = [&](int i, int j) { return R[(i - 1) + 3 * (j - 1)]; };
    return r(1, 1) * (r(2, 2) * r(3, 3) - r(2, 3) * r(3, 2)) - r(1, 2) * (r(2, 1) * r(3, 3) - r(2, 3) * r(3, 1)) +
           r(1, 3) * (r(2, 1) * r(3, 2) - r(2, 2) * r(3, 1));
}

// Checks BARSTIFF against the closed form of a bar: each 3×3 block is ±(EA/L t tᵀ + T/L I), with t
// the unit direction, T = EA·eps and eps = (L − L0)/L0, stored column-major as K[i + 6 j].
TEST(BarStiff, ClosedFormRigidTranslationAndAxialOnly) {
    // Offset 3 of the 24-entry segment row is nea (see the next test); with 1 the EA table holds a
    // single constant value.
    const std::vector<int> segtab = {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const float EA = 8.0e8f;
    const std::vector<float> ea = {EA};
    struct Case {
        double d[3];
        double L0;
    } cases[] = {{{10, 0, 0}, 9.99}, {{0, 0, -7}, 6.995}, {{3, -4, 12}, 12.99}, {{-1, 2, 0.5}, 2.2913}, {{5, 5, 5}, 8.660254037844386}};
    for (const Case& c : cases) {
        const double x1[3] = {1, 2, -3};
        const double x2[3] = {x1[0] + c.d[0], x1[1] + c.d[1], x1[2] + c.d[2]};
        double K[36], state[16] = {};
        int status = 0;
        // The arguments are L0, the segment row, the EA table and its length, the two end points,
        // the state and matrix outputs, an output unit (−1 wherever no message is expected) and
        // the status.
        BARSTIFF(c.L0, segtab, ea, 1, x1, x2, state, K, -1, status);
        ASSERT_EQ(status, 0);
        const double L = std::sqrt(c.d[0] * c.d[0] + c.d[1] * c.d[1] + c.d[2] * c.d[2]);
        const double eps = (L - c.L0) / c.L0, T = EA * eps;
        // state[0] holds the tension and state[6] the strain.
        EXPECT_DOUBLE_EQ(state[0], T);
        EXPECT_DOUBLE_EQ(state[6], eps);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // For (3, −4, 12): EA/L = 6.154e7 and t_x² = 9/169, so K[0] ≈ 3.277e6 plus T/L ≈
                // 4.74e4. The tolerance scales with the axial stiffness EA/L.
                const double k = EA / L * c.d[i] / L * c.d[j] / L + (i == j ? T / L : 0.0);
                EXPECT_NEAR(K[i + 6 * j], k, 1e-9 * EA / L);
                // The coupling block is the negative of the node block, which is what lets a rigid
                // translation cancel.
                EXPECT_NEAR(K[(i + 3) + 6 * j], -k, 1e-9 * EA / L);
            }
        // A rigid translation makes no force.
        for (int i = 0; i < 6; ++i) {
            double f = 0.0;
            // This translates both nodes by (−1.3, 0.7, 2.1), with j % 3 picking the component.
            // Each row meets +k and −k with the same displacement, so it must sum to zero.
            for (int j = 0; j < 6; ++j) f += K[i + 6 * j] * (j % 3 == 1 ? 0.7 : (j % 3 == 0 ? -1.3 : 2.1));
            EXPECT_NEAR(f, 0.0, 1e-6 * EA / L);
        }
        // Runs only when the written L0 compares equal to the computed length; then T = 0 and the
        // diagonal is the axial term alone.
        if (c.L0 == L) {
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(K[i + 6 * i], EA / L * c.d[i] * c.d[i] / (L * L), 1e-9 * EA);
        }
    }
    // Static length equal to the unstretched one: T = 0, only the axial term.
    const double x1[3] = {0, 0, 0}, x2[3] = {0, 3, 4};
    double K[36], state[16] = {};
    int status = 0;
    BARSTIFF(5.0, segtab, ea, 1, x1, x2, state, K, -1, status);
    // The 3-4-5 length is exact in double, so L − L0 is exactly zero and the tension can be
    // compared with EXPECT_EQ.
    EXPECT_EQ(state[0], 0.0);
    EXPECT_DOUBLE_EQ(K[0], 0.0);                      // x is across the element
    EXPECT_DOUBLE_EQ(K[1 + 6 * 1], EA / 5.0 * 0.36);  // t_y^2
    // The yz entry is t_y t_z = 0.6 · 0.8 = 0.48, times EA/5.
    EXPECT_DOUBLE_EQ(K[1 + 6 * 2], EA / 5.0 * 0.48);
}

// For nea 3 the EA table holds the three strains and then the three forces; strains past the last
// point follow the last interval's slope.
TEST(BarStiff, StrainTableExtendsItsLastIntervalAndTooShortElementsAreRefused) {
    std::vector<int> segtab(24, 0);
    segtab[3] = 3;  // nea
    // Strains 0, 0.01, 0.02; forces 0, 1e6, 3e6: last slope 2e8.
    const std::vector<float> ea = {0.0f, 0.01f, 0.02f, 0.0f, 1.0e6f, 3.0e6f};
    // A length of 10.3 over L0 = 10 is a strain of 0.03, beyond the table's last strain of 0.02.
    const double x1[3] = {0, 0, 0}, x2[3] = {10.3, 0, 0};
    double K[36], state[16] = {};
    int status = 0;
    BARSTIFF(10.0, segtab, ea, 6, x1, x2, state, K, -1, status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(state[0], 3.0e6 + 0.01 * 2.0e8, 1e-6 * 5.0e6);  // strain 0.03
    // With t = (1, 0, 0), the tangent EA term and the geometric T/L term both land on K[0]:
    // 2e8/10.3 ≈ 1.942e7 plus 5e6/10.3 ≈ 4.85e5.
    EXPECT_NEAR(K[0], 2.0e8 / 10.3 + state[0] / 10.3, 1e-6 * K[0]);

    // A deformed length of 5e-7 is refused with status −2 and a message that echoes the length.
    // State and K are left over from the call above, so only the status and the text are checked.
    const double y2[3] = {5e-7, 0, 0};
    const std::string out = captured([&](int u) { BARSTIFF(1.0, segtab, ea, 6, x1, y2, state, K, u, status); });
    EXPECT_EQ(status, -2);
    EXPECT_EQ(out,
              "   *** DEFORMED ELEMENT LENGTH IS TOO SMALL ***\n"
              "   ELDEF =   0.500000E-06\n"
              "   *** ERROR RETURN FROM ROUTINE - BARSTIFF ***\n");
    // A 2e12 length takes the overflow branch, also with status −2.
    const double z2[3] = {2e12, 0, 0};
    const std::string big = captured([&](int u) { BARSTIFF(1.0, segtab, ea, 6, x1, z2, state, K, u, status); });
    EXPECT_EQ(status, -2);
    EXPECT_EQ(big,
              "   *** OVERFLOW DETECTED DURING ANALYSIS, DEFORMED ELEMENT LENGTH IS TOO LARGE ***\n"
              "   ELDEF =   0.200000E+13\n"
              "   *** ERROR RETURN FROM ROUTINE - BARSTIFF ***\n");
    // nea 0 is refused inside AXIALSTIFF; its lines come first and BARSTIFF's own return line
    // follows.
    segtab[3] = 0;
    const std::string iea = captured([&](int u) { BARSTIFF(10.0, segtab, ea, 6, x1, x2, state, K, u, status); });
    EXPECT_EQ(status, -2);
    EXPECT_EQ(iea,
              "   *** ERROR ***,IEA OUT OF RANGE, IEA =     0\n"
              "   *** ERROR RETURN FROM ROUTINE - AXIALSTIFF ***\n"
              "   *** ERROR RETURN FROM ROUTINE - BARSTIFF ***\n");
}

// The rows of R must be orthonormal, with determinant +1, and row 0 must equal the unit tangent.
// The directions include exactly vertical, nearly vertical and general ones.
TEST(ElementAxes, OrthonormalRightHandedWithTheTangentFirst) {
    const double dirs[][3] = {{1, 0, 0}, {-3, 0.5, 0}, {0, 0, 1}, {0.05, 0.02, 1}, {0, 0.01, 1}, {2, 0, -1}, {0, 0, -1}, {-1, -2, -3}, {-4, 0, 1}};
    for (const auto& d : dirs) {
        const double x1[3] = {5, 6, 7}, x2[3] = {5 + d[0], 6 + d[1], 7 + d[2]};
        double R[9];
        ELEMENT_AXES_SETUP(R, x1, x2);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                double s = 0.0;
                // With column-major storage R[i + 3k] is entry (i, k), so s is the dot product of
                // rows i and j.
                for (int k = 0; k < 3; ++k) s += R[i + 3 * k] * R[j + 3 * k];
                EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-14);
            }
        EXPECT_NEAR(det3(R), 1.0, 1e-14);
        const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // R[3k] is entry (0, k), so the first row is the tangent.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(R[3 * k], d[k] / L, 1e-15);
    }
    const double x1[3] = {0, 0, 0}, x2[3] = {4, 0, 0};
    double R[9];
    ELEMENT_AXES_SETUP(R, x1, x2);
    // Along +x the frame must be exactly the identity; k % 4 == 0 selects entries 0, 4 and 8, the
    // diagonal.
    for (int k = 0; k < 9; ++k) EXPECT_EQ(R[k], k % 4 == 0 ? 1.0 : 0.0);
}

// Wet-length integrals of the linear shape functions by Simpson's rule on
// a fine grid, independent of the closed forms in the code.
void wet_integrals(double from, double to, double& i11, double& i22, double& i12) {
    // Composite Simpson needs an even count. With weights 1, 4, 2, …, 4, 1 and a factor of h/3 it
    // is exact for these quadratics, so only rounding separates it from the closed forms. When
    // from == to, h is 0 and all three integrals are zero, the dry case.
    const int n = 2000;
    const double h = (to - from) / n;
    i11 = i22 = i12 = 0.0;
    for (int k = 0; k <= n; ++k) {
        const double x = from + k * h, w = (k == 0 || k == n) ? 1.0 : (k % 2 ? 4.0 : 2.0);
        i11 += w * (1 - x) * (1 - x);
        i22 += w * x * x;
        i12 += w * x * (1 - x);
    }
    i11 *= h / 3;
    i22 *= h / 3;
    i12 *= h / 3;
}

// The expected mass per direction k is mL0/3 on each node diagonal and mL0/6 between the nodes,
// plus added[k]·L0 times the wet-part integral of the matching shape-function product.
TEST(ConsistentMass, DryWetAndCutElementsWithBuoyMass) {
    const double L0 = 12.0, m = 80.0;
    // The first direction has no added mass, so its entries check the structural part alone.
    const float added[3] = {0.0f, 9.0f, 9.0f};
    const double I3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const std::vector<int> attach = {3, 1, 0};
    // props[0] is the buoy mass and props[5..7] are the per-direction added masses that the buoy
    // check below expects.
    const std::vector<float> props = {500.0f, 2.0f, 0, 0, 0, 40.0f, 41.0f, 60.0f, 0};
    // Element along x: (f1, f2, state) and the wet interval in element coordinate.
    struct Case {
        double z1, z2;
        double from, to;  // wet part, 0 at node 1
    } cases[] = {{-5, -1, 0, 1}, {2, 6, 0, 0}, {-3, 1, 0, 0.75}, {1, -3, 0.25, 1}, {-1, 3, 0, 0.25}};
    for (const Case& c : cases) {
        const double x1[3] = {0, 0, c.z1}, x2[3] = {0.001, 0, c.z2};
        double f1, f2;
        int state;
        ELEMENT_IMMERSION(x1, x2, 0.0, f1, f2, state);
        double M[36];
        CONSISTENT_MASS(0, L0, m, added, attach, props, 1.0f, state, f1, f2, I3, M);
        double i11, i22, i12;
        wet_integrals(c.from, c.to, i11, i22, i12);
        for (int k = 0; k < 3; ++k) {
            const double a = added[k];
            // Fully wet with a = 9, i11 = 1/3, so the diagonal is 80·12/3 + 9·12/3 = 356 and the
            // coupling term is 160 + 18 = 178.
            EXPECT_NEAR(M[k + 6 * k], m * L0 / 3 + a * L0 * i11, 1e-9) << c.z1 << " " << k;
            EXPECT_NEAR(M[(k + 3) + 6 * (k + 3)], m * L0 / 3 + a * L0 * i22, 1e-9);
            EXPECT_NEAR(M[k + 6 * (k + 3)], m * L0 / 6 + a * L0 * i12, 1e-9);
            // The coupling blocks must be exactly symmetric, not just within tolerance.
            EXPECT_EQ(M[k + 6 * (k + 3)], M[(k + 3) + 6 * k]);
        }
    }
    // Node 1 lower, cut at three quarters of the height.
    const double x1[3] = {0, 0, -3}, x2[3] = {0, 0, 1};
    double f1, f2;
    int state;
    ELEMENT_IMMERSION(x1, x2, 0.0, f1, f2, state);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(f1, 1.0);
    EXPECT_EQ(f2, 0.5);
    // Buoy mass on the diagonal of node 1; its added mass only when wet.
    for (int st : {0, 1, 2, -1}) {
        double M[36], M0[36];
        CONSISTENT_MASS(1, L0, m, added, attach, props, 1.0f, st, 0.5, 0.5, I3, M);
        CONSISTENT_MASS(0, L0, m, added, attach, props, 1.0f, st, 0.5, 0.5, I3, M0);
        const bool wet = st == 1 || st == 2;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(M[k + 6 * k] - M0[k + 6 * k], 500.0 + (wet ? props[5 + k] : 0.0), 1e-9);
        // Node 2's first diagonal is unchanged, so the buoy acts on node 1 only.
        EXPECT_EQ(M[3 + 6 * 3], M0[3 + 6 * 3]);
    }
}

// Depths 0, 10, 30 with forces 1000, 900, 500 give slopes of −10 and −20, so the stiffness is 10
// and then 20. Depth 10 already takes the second interval, and depths outside the table extend the
// end intervals.
TEST(BuoyStiffness, MinusTheSlopeOfTheForceTable) {
    const std::vector<int> bi = {3, 1};
    const std::vector<float> br = {0.0f, 10.0f, 30.0f, 1000.0f, 900.0f, 500.0f, 0, 0, 0, 0, 0};
    struct Case {
        double depth, k;
    } cases[] = {{5, 10}, {10, 20}, {20, 20}, {-4, 10}, {50, 20}};
    for (const Case& c : cases) {
        int status = 0;
        EXPECT_DOUBLE_EQ(BUOY_STIFFNESS(c.depth, bi, br, -1, status), c.k) << c.depth;
        EXPECT_EQ(status, 0);
    }
    const std::vector<int> one = {1, 1};
    int status = 0;
    // With a first entry of 1 instead of 3, the result is zero.
    EXPECT_EQ(BUOY_STIFFNESS(3.0, one, br, -1, status), 0.0);
    // A repeated depth (10, 10) makes the interpolation fail with status −1. INTLIN's message is
    // followed by the buoy-stiffness failure line.
    const std::vector<float> bad = {0.0f, 10.0f, 10.0f, 1000.0f, 900.0f, 500.0f, 0, 0, 0, 0, 0};
    const std::string out = captured([&](int u) { BUOY_STIFFNESS(3.0, bi, bad, u, status); });
    EXPECT_EQ(status, -1);
    EXPECT_NE(out.find("INTLIN"), std::string::npos);
    EXPECT_NE(out.find("Arguments not in increasing order"), std::string::npos);
    EXPECT_NE(out.find("\n**** Calculating buoy stiffness failed ****\n\n"), std::string::npos);
    double y0, s;
    const double x0 = 1.0;
    // Calling the table interpolation directly with a count of one is refused, and the message
    // names the count.
    const std::string one_pt = captured([&](int u) {
        BUOY_TABLE_INTERP(u, 1, br, br, 1, std::span<const double>(&x0, 1), std::span<double>(&y0, 1),
                          std::span<double>(&s, 1), status);
    });
    EXPECT_EQ(status, -1);
    EXPECT_NE(one_pt.find("Number of arguments in array :  1"), std::string::npos);
}

// Nodes step by (3, 4, 12), so B = 5, L = 13 and the node z values are −100, −88, −76, −64 and
// −52. Element 2 joins the nodes at −88 and −76, and a node is in contact when it lies below the
// level.
TEST(BotStiff, SpringsAlongAcrossAndVerticalAtContactNodes) {
    // Four elements, horizontal direction (3, 4)/5 with B = 5 m, slope 12/5.
    FE_LINE_MODEL m;
    FE_COUNTS c{1, 4, 5, 15, 9, 0, 1};
    fe_size_model(m, c);
    // Key positions 16 and 69 carry the node and element counts, the slots two_segments fills from
    // NNOD and NEL; BUILDFEM lays out the equations and the skyline from them.
    m.FE_KEY_DATA[16 - 1] = 5;
    m.FE_KEY_DATA[69 - 1] = 4;
    int status = 0;
    BUILDFEM(m.FE_KEY_DATA, m.ASSEMBLY_PARAMS, m.ELEM_NODES, m.ELEM_NODE_START, m.MSC, m.NODE_DOF_START,
             m.CEQ_DOFS, m.MPMCEQ, m.DOF_EQUATION, m.MSKY, m.CEQ_COEFFS, -1, status);
    ASSERT_EQ(status, 0);
    for (int n = 0; n < 5; ++n) {
        m.NODE_COORDS[static_cast<std::size_t>(3 * n)] = 3.0 * n;
        m.NODE_COORDS[static_cast<std::size_t>(3 * n + 1)] = 4.0 * n;
        m.NODE_COORDS[static_cast<std::size_t>(3 * n + 2)] = -100.0 + 12.0 * n;
    }
    const double kv = 7.0, kt = 2.0, kl = 10.0, L = 13.0, B = 5.0;
    struct Case {
        double level;
        bool node2, node3;  // contact of element 2's nodes (model nodes 2, 3)
    } cases[] = {{-80.0, true, false}, {-70.0, true, true}, {-95.0, false, false}};
    for (const Case& cs : cases) {
        // sk starts at zero, so after BOTSTIFF it holds only element 2's springs. rhs has six
        // columns of nine equations, the layout PRESCRIBED_RHS has in the FREADM tests.
        std::vector<double> sk(static_cast<std::size_t>(m.ASSEMBLY_PARAMS[AP_NSKY - 1])), rhs(6 * 9);
        BOTSTIFF(2, kv, kt, kl, cs.level, 0.0, m.ASSEMBLY_PARAMS, m.ELEM_NODES, m.ELEM_NODE_START, m.NODE_DOF_START,
                 m.CEQ_DOFS, m.MPMCEQ, m.DOF_EQUATION, m.MSKY, m.CEQ_COEFFS, m.NODE_COORDS, sk, rhs, -1, status);
        ASSERT_EQ(status, 0);
        auto at = [&](int r, int col) {
            // MSKY[col−1] is the 1-based end of column col in sk, so the difference from the
            // previous entry is the column height h. Entry (r, col) with r ≤ col sits col − r
            // places above the diagonal and is zero beyond the height.
            const int h = m.MSKY[static_cast<std::size_t>(col - 1)] - (col > 1 ? m.MSKY[static_cast<std::size_t>(col - 2)] : 0);
            return col - r < h ? sk[static_cast<std::size_t>(m.MSKY[static_cast<std::size_t>(col - 1)] - (col - r) - 1)] : 0.0;
        };
        for (int node = 0; node < 2; ++node) {
            const bool in = node == 0 ? cs.node2 : cs.node3;
            const int e0 = 3 * node;  // equations of model node 2 are 1-3, node 3 are 4-6
            const double xx = at(e0 + 1, e0 + 1), yy = at(e0 + 2, e0 + 2), xy = at(e0 + 1, e0 + 2);
            // This projects the horizontal block onto e = (0.6, 0.8); across uses n = (−0.8, 0.6).
            // In contact, the expected values are 0.5·2·5 = 5 along, 25 across and 0.5·7·13 = 45.5
            // vertical.
            const double along = 0.36 * xx + 0.64 * yy + 2 * 0.48 * xy;
            const double across = 0.64 * xx + 0.36 * yy - 2 * 0.48 * xy;
            EXPECT_NEAR(along, in ? 0.5 * kt * B : 0.0, 1e-12);
            EXPECT_NEAR(across, in ? 0.5 * kl * B : 0.0, 1e-12);
            EXPECT_NEAR(at(e0 + 3, e0 + 3), in ? 0.5 * kv * L : 0.0, 1e-12);
        }
        // The springs act per node only, so nothing couples node 2's x to node 3's x.
        EXPECT_EQ(at(1, 4), 0.0);
    }
}

}  // namespace
}  // namespace talvex::fe_element_tests
