// ctest-labels: statics-fe-core
// The elastic-catenary cable element against closed forms and finite
// differences.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "statics/cable_element.hpp"

namespace cable_element_tests {

namespace {

using namespace talvex;

// Closed-form elastic catenary: chord reached from end-1 force (H, V) that
// the node exerts on the element, load w along -z.  Internal horizontal
// tension Ht = -H, vertical tension -V at s = 0 growing by w per metre.
struct Chord {
    double x, z;
};
Chord elastic_catenary(double H, double V, double w, double L, double ea) {
    const double ht = std::fabs(H);
    const double sgn = H < 0 ? 1.0 : -1.0;
    const double v1 = -V, v2 = w * L - V;
    const double a = v2 / ht, b = v1 / ht;
    const double x = ht * L / ea + (ht / w) * (std::asinh(a) - std::asinh(b));
    // sqrt(1+a^2) - sqrt(1+b^2) without cancellation.
    const double dz = (a * a - b * b) / (std::sqrt(1 + a * a) + std::sqrt(1 + b * b));
    const double z = (v1 * L + w * L * L / 2.0) / ea + (ht / w) * dz;
    return {sgn * x, z};
}

struct CatCase {
    const char* name;
    double H, V, w, L, ea;
};
const CatCase kCatCases[] = {
    {"slack", -5000.0, 30000.0, 1000.0, 100.0, 1e8},
    {"taut", -1e6, 5e4, 1000.0, 100.0, 1e8},
    {"steep_down", -100.0, 3e5, 1000.0, 100.0, 1e8},
    {"steep_up", -100.0, -2e5, 1000.0, 100.0, 1e8},
    {"nearly_straight", -1e6, 5.0, 1.0, 10.0, 1e8},
    {"ocean_line", -783998.0, -73146.0, 698.094, 902.2, 384.243e6},
};

TEST(CableCatend, MatchesClosedFormElasticCatenary) {
    for (const auto& c : kCatCases) {
        SCOPED_TRACE(c.name);
        double h2, v2, xc, zc;
        CATEND(c.H, c.V, c.w, c.L, c.ea, h2, v2, xc, zc);
        const Chord ref = elastic_catenary(c.H, c.V, c.w, c.L, c.ea);
        const double scale = std::hypot(ref.x, ref.z);
        EXPECT_NEAR(xc, ref.x, 1e-12 * scale);
        EXPECT_NEAR(zc, ref.z, 1e-12 * scale);
        EXPECT_EQ(h2, -c.H);
        EXPECT_DOUBLE_EQ(v2, c.w * c.L - c.V);
    }
}

TEST(CableLocafx, RoundTripGivesTheEndForcesBack) {
    for (const auto& c : kCatCases) {
        SCOPED_TRACE(c.name);
        double h2, v2, xc, zc;
        CATEND(c.H, c.V, c.w, c.L, c.ea, h2, v2, xc, zc);
        double xs = xc, H, V, H2, V2, k2[4];
        int status = 9;
        LOCAFX(c.w, c.L, c.ea, xs, zc, 1e-12, 1, H, V, H2, V2, k2, 0, status);
        ASSERT_EQ(status, 0);
        const double t = std::hypot(c.H, c.V);
        EXPECT_NEAR(H, c.H, 1e-9 * t);
        EXPECT_NEAR(V, c.V, 1e-9 * t);
        EXPECT_EQ(xs, xc);  // restored
        // Stiffness is the inverse of the flexibility.
        double f[4];
        LOCAFX(c.w, c.L, c.ea, xs, zc, 1e-12, 2, H, V, H2, V2, f, 0, status);
        ASSERT_EQ(status, 0);
        EXPECT_NEAR(k2[0] * f[0] + k2[2] * f[1], 1.0, 1e-9);
        EXPECT_NEAR(k2[1] * f[2] + k2[3] * f[3], 1.0, 1e-9);
    }
}

TEST(CableLocafx, VerticalChordHasNoHorizontalForce) {
    // Hanging vertical elastic bar, chord Zs upward: T2 - T1 = wL and
    // Zs = L (1 + (T1 + T2) / (2 EA)).
    const double w = 100.0, L = 9.99, ea = 1e8, zs = 10.0;
    double xs = 0.0, H, V, H2, V2, k2[4];
    int status = 9;
    LOCAFX(w, L, ea, xs, zs, 1e-10, 1, H, V, H2, V2, k2, 0, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(H, 0.0);
    EXPECT_EQ(H2, 0.0);
    EXPECT_EQ(xs, 0.0);
    const double sum = 2.0 * ea * (zs / L - 1.0);
    const double t1 = (sum - w * L) / 2.0, t2 = (sum + w * L) / 2.0;
    EXPECT_NEAR(V, -t1, 1e-9 * t2);
    EXPECT_NEAR(V2, t2, 1e-9 * t2);
}

TEST(CableLocafx, NoConvergenceIsReportedAsFailure) {
    // A chord far beyond any reachable length with an absurdly tight limit
    // still converges; an unreachable request (negative EA) does not.
    double xs = 50.0, H, V, H2, V2, k2[4];
    int status = 0;
    LOCAFX(1000.0, 100.0, -1e8, xs, 120.0, 1e-12, 1, H, V, H2, V2, k2, 0, status);
    EXPECT_EQ(status, -1);
}

// Cubic of the taut start tension, y = 1/T.
double cubic(double wt, double L, double ea, double c, double y) {
    return (c * c * c * wt * wt / 24.0) * y * y * y - (wt * wt * L * L * L / (8.0 * ea)) * y * y +
           (c - L) * y - L / ea;
}

TEST(CableTautst, RootOfTheCubicOnBothBranches) {
    struct Case {
        double wt, L, ea, c;
    } cases[] = {{1000, 100, 1e8, 100.05}, {10, 100, 1e8, 99.99}, {1000, 100, 1e8, 99.0}};
    for (const auto& k : cases) {
        double t = 0;
        TAUTST(k.wt, k.L, k.ea, k.c, t);
        ASSERT_GT(t, 0.0);
        // Polish the root by Newton in double and compare: the start tension
        // takes its cube roots with the single-precision exponent 1/3f, so it
        // is accurate to a few parts in 1e7.
        double y = 1.0 / t;
        for (int i = 0; i < 50; ++i) {
            const double h = 1e-7 * y;
            const double d = (cubic(k.wt, k.L, k.ea, k.c, y + h) - cubic(k.wt, k.L, k.ea, k.c, y - h)) /
                             (2 * h);
            y -= cubic(k.wt, k.L, k.ea, k.c, y) / d;
        }
        EXPECT_NEAR(t, 1.0 / y, 1e-6 * t);
        double t2 = 0;
        TAUTS2(k.wt, k.L, k.ea, k.c, t2);
        EXPECT_NEAR(t2, 1.0 / y, 1e-10 * t2);
    }
}

// ---- element stiffness against finite differences --------------------------

struct Elem {
    const char* name;
    std::array<double, 3> q;
    std::array<double, 3> x1, x2;
    double L, ea;
};

void forces(const Elem& e, const std::array<double, 6>& u, std::array<double, 6>& f,
            double kel[36], int istiff) {
    int status = 9;
    // Accuracy 0: the element iteration runs to round-off, so that the
    // returned stiffness belongs to the converged state (a nearly vertical
    // element has a span far below any useful absolute chord tolerance).
    CAST3D(e.q[0], e.q[1], e.q[2], u[0], u[1], u[2], u[3], u[4], u[5], istiff, e.L, e.ea, 0.0,
           kel, f[0], f[1], f[2], f[3], f[4], f[5], 0, status);
    ASSERT_EQ(status, 0);
}

std::array<double, 3> rotate(const std::array<double, 3>& v, double a, double b, double c) {
    // Rz(c) Ry(b) Rx(a)
    double x = v[0], y = v[1], z = v[2];
    double y1 = std::cos(a) * y - std::sin(a) * z, z1 = std::sin(a) * y + std::cos(a) * z;
    double x2 = std::cos(b) * x + std::sin(b) * z1, z2 = -std::sin(b) * x + std::cos(b) * z1;
    double x3 = std::cos(c) * x2 - std::sin(c) * y1, y3 = std::sin(c) * x2 + std::cos(c) * y1;
    return {x3, y3, z2};
}

std::vector<Elem> stiffness_cases() {
    std::vector<Elem> base = {
        {"slack", {0, 0, -1000}, {0, 0, 0}, {80, 0, 20}, 100, 1e8},
        {"taut", {0, 0, -1000}, {0, 0, 0}, {99.5, 0, 10.0}, 100, 1e8},
        {"steep", {0, 0, -1000}, {0, 0, 0}, {3.0, 0, 100.1}, 100, 1e8},
        {"vertical", {0, 0, -1000}, {0, 0, 0}, {0, 0, 100.1}, 100, 1e8},
        {"slack_steep", {0, 0, -500}, {0, 0, 0}, {5.0, 0, 90.0}, 100, 1e7},
    };
    std::vector<Elem> out = base;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> ang(-3.0, 3.0);
    for (const auto& b : base) {
        for (int k = 0; k < 2; ++k) {
            const double a1 = ang(rng), a2 = ang(rng), a3 = ang(rng);
            Elem r = b;
            r.name = b.name;
            r.q = rotate(b.q, a1, a2, a3);
            r.x1 = {1.0, -2.0, 3.0};
            const auto d = rotate({b.x2[0], b.x2[1], b.x2[2]}, a1, a2, a3);
            r.x2 = {1.0 + d[0], -2.0 + d[1], 3.0 + d[2]};
            out.push_back(r);
        }
    }
    return out;
}

TEST(CableCast3d, TangentStiffnessMatchesFiniteDifferencesInPlane) {
    for (const auto& e : stiffness_cases()) {
        SCOPED_TRACE(e.name);
        std::array<double, 6> u = {e.x1[0], e.x1[1], e.x1[2], e.x2[0], e.x2[1], e.x2[2]};
        double kel[36], kd[36];
        std::array<double, 6> f0, fp, fm;
        forces(e, u, f0, kel, 1);
        const double h = 1e-6;
        double fd[36];
        for (int j = 0; j < 6; ++j) {
            auto up = u, um = u;
            up[j] += h;
            um[j] -= h;
            forces(e, up, fp, kd, 0);
            forces(e, um, fm, kd, 0);
            for (int i = 0; i < 6; ++i) fd[i + 6 * j] = (fp[i] - fm[i]) / (2 * h);
        }
        // Local y axis: across the plane of chord and load.
        double xl[3], yl[3], zl[3], w, xs, zs;
        CABAX3(e.q[0], e.q[1], e.q[2], u[0], u[1], u[2], u[3], u[4], u[5], xl, yl, zl, w, xs, zs);
        // Project the rows and columns of both matrices on the plane of chord
        // and load; across it the element uses a string stiffness (below).
        double P[6][6] = {};
        for (int b = 0; b < 2; ++b)
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) P[3 * b + i][3 * b + j] = (i == j) - yl[i] * yl[j];
        auto project = [&](const double* m, double* out) {
            double t[36];
            for (int i = 0; i < 6; ++i)
                for (int j = 0; j < 6; ++j) {
                    double s = 0;
                    for (int k = 0; k < 6; ++k) s += P[i][k] * m[k + 6 * j];
                    t[i + 6 * j] = s;
                }
            for (int i = 0; i < 6; ++i)
                for (int j = 0; j < 6; ++j) {
                    double s = 0;
                    for (int k = 0; k < 6; ++k) s += t[i + 6 * k] * P[k][j];
                    out[i + 6 * j] = s;
                }
        };
        double pk[36], pf[36];
        project(kel, pk);
        project(fd, pf);
        double kmax = 0;
        for (double v : pk) kmax = std::fmax(kmax, std::fabs(v));
        for (int k = 0; k < 36; ++k) EXPECT_NEAR(pk[k], pf[k], 1e-5 * kmax) << "entry " << k;
        // Across the plane: no coupling with the in-plane directions, and the
        // string stiffness (|H2 Xs| + |V2 Zs|) / (Xs^2 + Zs^2) on y_l y_l.
        const double H2 = f0[3] * xl[0] + f0[4] * xl[1] + f0[5] * xl[2];
        const double V2 = f0[3] * zl[0] + f0[4] * zl[1] + f0[5] * zl[2];
        const double kt = (std::fabs(H2 * xs) + std::fabs(V2 * zs)) / (xs * xs + zs * zs);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(kel[i + 6 * (j + 3)] - pk[i + 6 * (j + 3)], -kt * yl[i] * yl[j],
                            1e-9 * kmax);
    }
}

TEST(CableCast3d, HorizontalChordUnderVerticalLoadHasStringTermsAcross) {
    // Chord along global x, load along -z: local y is global y and the y terms
    // are (|H2|/Xs) [[1, -1], [-1, 1]]; here they equal the exact derivative.
    Elem e{"horizontal", {0, 0, -1000}, {0, 0, 0}, {95, 0, 0}, 100, 1e8};
    std::array<double, 6> u = {0, 0, 0, 95, 0, 0}, f0, fp, fm;
    double kel[36], kd[36];
    forces(e, u, f0, kel, 1);
    const double k = std::fabs(f0[3]) / 95.0;
    EXPECT_NEAR(kel[1 + 6 * 1], k, 1e-12 * k);
    EXPECT_NEAR(kel[4 + 6 * 4], k, 1e-12 * k);
    EXPECT_NEAR(kel[1 + 6 * 4], -k, 1e-12 * k);
    EXPECT_NEAR(kel[4 + 6 * 1], -k, 1e-12 * k);
    for (int j = 0; j < 6; ++j) {
        auto up = u, um = u;
        up[j] += 1e-6;
        um[j] -= 1e-6;
        forces(e, up, fp, kd, 0);
        forces(e, um, fm, kd, 0);
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(kel[i + 6 * j], (fp[i] - fm[i]) / 2e-6, 1e-5 * 1e6) << i << "," << j;
    }
}

TEST(CableCast3d, EndForcesBalanceTheElementLoad) {
    for (const auto& e : stiffness_cases()) {
        SCOPED_TRACE(e.name);
        std::array<double, 6> u = {e.x1[0], e.x1[1], e.x1[2], e.x2[0], e.x2[1], e.x2[2]}, f;
        double kel[36];
        forces(e, u, f, kel, 1);
        double tmax = 0;
        for (double v : f) tmax = std::fmax(tmax, std::fabs(v));
        for (int d = 0; d < 3; ++d) EXPECT_NEAR(f[d] + f[d + 3], -e.q[d] * e.L, 1e-9 * tmax);
    }
}

TEST(CableCast3d, ZeroLoadIsAnElasticBar) {
    double kel[36], f[6];
    int status = 9;
    // Stretched by 0.1 m along a skew chord.
    const double d[3] = {60, 0, 80};  // length 100
    const double L = 99.9, ea = 1e8, c = 100.0;
    CAST3D(0, 0, 0, 0, 0, 0, d[0], d[1], d[2], 1, L, ea, 1e-10, kel, f[0], f[1], f[2], f[3], f[4],
           f[5], 0, status);
    ASSERT_EQ(status, 0);
    const double T = ea * (c - L) / L;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(f[i], -T * d[i] / c, 1e-9 * T);
        EXPECT_NEAR(f[i + 3], T * d[i] / c, 1e-9 * T);
    }
    // Axial stiffness EA/L along the chord, T/c across (y is across).
    const double e[3] = {0.6, 0, 0.8};
    double axial = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) axial += e[i] * kel[i + 6 * j] * e[j];
    EXPECT_NEAR(axial, ea / L + 0.0, 1e-9 * ea / L);
    EXPECT_NEAR(kel[1 + 6 * 1], T / c, 1e-9 * T / c);
    // Slack: no force, no stiffness.
    CAST3D(0, 0, 0, 0, 0, 0, 50, 0, 0, 1, L, ea, 1e-10, kel, f[0], f[1], f[2], f[3], f[4], f[5], 0,
           status);
    ASSERT_EQ(status, 0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f[i], 0.0);
    for (int i = 0; i < 36; ++i) EXPECT_EQ(kel[i], 0.0);
}

TEST(CableCast3d, ZeroChordIsRefused) {
    double kel[36], f[6];
    int status = 0;
    CAST3D(0, 0, -100, 5, 5, 5, 5, 5, 5, 1, 10, 1e8, 1e-10, kel, f[0], f[1], f[2], f[3], f[4],
           f[5], 0, status);
    EXPECT_EQ(status, -1);
}

// ---- element loop and band assembly ------------------------------------------

TEST(CableCabsk3, AssemblesNegatedForcesAndSkipsSuppressedDofs) {
    // Two elements in a row, nodes 1 and 3 held, node 2 free (equations 1-3).
    const float eleng[2] = {50.0f, 50.0f};
    const int icrsmt[2] = {1, 1};
    const float ea[1] = {1e8f};
    const float elload[6] = {0, 0, -100, 0, 0, -100};
    const int conn[4] = {1, 2, 2, 3};
    const double coord[9] = {0, 0, 0, 49, 1, -5, 99, 0, 0};
    const int idnum[9] = {0, 0, 0, 1, 2, 3, 0, 0, 0};
    double sysmat[3 * 3] = {};
    double resid[3] = {};
    double elfor[12] = {};
    int status = 9;
    CABSK3(1, 1, 1, 2, eleng, icrsmt, ea, 3, elload, conn, coord, 1e-10f, idnum, sysmat, resid,
           elfor, 0, status);
    ASSERT_EQ(status, 0);
    // The node's unbalance is minus the sum of its end forces: end 2 of
    // element 1 and end 1 of element 2.
    for (int d = 0; d < 3; ++d) EXPECT_NEAR(resid[d], -(elfor[3 + d] + elfor[6 + d]), 1e-9);
    // Diagonal block = sum of the two elements' -k terms at the shared node.
    double kel[36], f[6];
    double k1[36], k2[36];
    CAST3D(0, 0, -100, 0, 0, 0, 49, 1, -5, 1, 50, 1e8, 1e-10, k1, f[0], f[1], f[2], f[3], f[4],
           f[5], 0, status);
    CAST3D(0, 0, -100, 49, 1, -5, 99, 0, 0, 1, 50, 1e8, 1e-10, k2, f[0], f[1], f[2], f[3], f[4],
           f[5], 0, status);
    (void)kel;
    // sysmat(I, J-I+1) = K(I, J) for J >= I.
    for (int i = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j) {
            const double expect = k1[(3 + i) + 6 * (3 + j)] + k2[i + 6 * j];
            EXPECT_NEAR(sysmat[i + 3 * (j - i)], expect, 1e-9 * std::fabs(expect) + 1e-9);
        }

    // Both nodes held: nothing changes.
    const int held[9] = {};
    double s2[9] = {}, r2[3] = {};
    CABSK3(1, 1, 1, 2, eleng, icrsmt, ea, 3, elload, conn, coord, 1e-10f, held, s2, r2, elfor, 0,
           status);
    for (double v : s2) EXPECT_EQ(v, 0.0);
    for (double v : r2) EXPECT_EQ(v, 0.0);
}

TEST(CableCabsk3, SwitchesSelectWhatIsComputedAndAssembled) {
    const float eleng[1] = {50.0f};
    const int icrsmt[1] = {1};
    const float ea[1] = {1e8f};
    const float elload[3] = {0, 0, -100};
    const int conn[2] = {1, 2};
    const double coord[6] = {0, 0, 0, 45, 0, -5};
    const int idnum[6] = {0, 0, 0, 1, 2, 3};
    struct Case {
        int istiff, iasm, istore;
        bool matrix, vector, stored;
    } cases[] = {
        {1, 1, 1, true, true, true},
        {0, 1, 1, false, true, true},
        {1, 0, 0, true, false, false},
        {0, 0, 1, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.istiff << c.iasm << c.istore);
        double sysmat[18] = {}, resid[3] = {}, elfor[6] = {};
        int status = 9;
        CABSK3(c.istiff, c.iasm, c.istore, 1, eleng, icrsmt, ea, 3, elload, conn, coord, 1e-10f,
               idnum, sysmat, resid, elfor, 0, status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(sysmat[0] != 0.0, c.matrix);
        EXPECT_EQ(resid[0] != 0.0, c.vector);
        EXPECT_EQ(elfor[3] != 0.0, c.stored);
        if (c.vector && c.stored) {
            EXPECT_EQ(resid[0], -elfor[3]);
        }
    }
}

}  // namespace

}  // namespace cable_element_tests
