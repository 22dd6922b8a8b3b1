// ctest-labels: linedyn_assembly
// FREADM up to the assembled system: the skyline matrices against an
// independent dense assembly, rigid translation, the vessel copy's key,
// failures and refused segment data.
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "line_fixture.hpp"
#include "linedyn/freadm.hpp"
#include "linedyn/qel.hpp"
#include "support/captured.hpp"

namespace talvex::freadm_tests {
namespace {

using e2e::captured;
using namespace linedyn_test;

// status starts at 99 so that a run which never sets it cannot pass as 0; built records whether
// the model_built hook fired.
struct FreadmRun {
    int status = 99;
    std::string out;
    FE_LINE_MODEL model;
    bool built = false;
};

// The vessel transfer data has 2 directions and 3 frequencies, with 0.5 everywhere, in the part ×
// direction × frequency × dof layout of the prep test.
const std::vector<float> kVdir = {0.0f, 1.0f}, kVfreq = {0.2f, 0.5f, 1.0f};
const std::vector<float> kVrao(2 * 2 * 3 * 6, 0.5f);
const std::vector<float> kSfreq = {0.2f, 0.4f, 0.6f}, kSdens = {1, 2, 1, 0, 0, 0};

FreadmRun run_freadm(Line& l, int ibotco, float x3ganc = 150.0f, int key = 1) {
    FreadmRun r;
    // The hook copies the finished model. It captures r by reference, so the services are reset
    // before returning and the hook never outlives r.
    linedyn_services().model_built = [&](const FE_LINE_MODEL& m) {
        r.model = m;
        r.built = true;
    };
    std::vector<float> s(static_cast<std::size_t>(l.NNOD)), g(s), x(s), t(s);
    r.out = captured([&](int u) {
        FREADM(s, g, x, t, 10800.0f, l.vespos, 0.3f, l.NSEG, l.segi, l.segr, l.coords, l.tens, l.buoyi, l.buoyr,
               l.curr, key, kVrao, kVfreq, kVdir, kSfreq, kSdens, 1000.0f, x3ganc, ibotco, u, r.status);
    });
    reset_linedyn_services();
    return r;
}

// The services, the vessel table and FREADM's work arrays persist between calls, so each test
// starts and ends with all three reset.
class Freadm : public ::testing::Test {
protected:
    void SetUp() override {
        reset_linedyn_services();
        reset_fem_vessel_rao();
        reset_freadm_work();
    }
    void TearDown() override {
        reset_linedyn_services();
        reset_fem_vessel_rao();
        reset_freadm_work();
    }
};

// Reads a symmetric skyline matrix by swapping into the upper triangle; MSKY holds the 1-based end
// of each column.
double sky(const std::vector<double>& s, const std::vector<int>& msky, int r, int c) {
    if (r > c) std::swap(r, c);
    const int h = msky[static_cast<std::size_t>(c - 1)] - (c > 1 ? msky[static_cast<std::size_t>(c - 2)] : 0);
    return c - r < h ? s[static_cast<std::size_t>(msky[static_cast<std::size_t>(c - 1)] - (c - r) - 1)] : 0.0;
}

TEST_F(Freadm, SkylineSystemEqualsADenseAssemblyOfTheElementMatrices) {
    Line l = three_segment_line(4, true);
    // The contact level lies 10 m above the anchor: the first nodes touch.
    const float x3ganc = 140.0f;
    FreadmRun r = run_freadm(l, 1, x3ganc);
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_TRUE(r.built);
    const FE_LINE_MODEL& m = r.model;
    // With four elements per segment there are 12 elements, 13 nodes and 39 dofs; the six dofs of
    // the two end nodes are prescribed, leaving 33 equations.
    const int NEL = 12, NNOD = 13, N = 3 * NNOD, NEQ = 3 * NEL - 3;
    // Node 2's columns have heights 1, 2 and 3 (6 entries), and each later node's have 4, 5 and 6
    // (15 entries): 6 + 10·15 = 156 = 15·12 − 24.
    ASSERT_EQ(m.ASSEMBLY_PARAMS[AP_NSKY - 1], 15 * NEL - 24);
    EXPECT_EQ(m.SYSTEM_STIFFNESS.size(), static_cast<std::size_t>(15 * NEL - 24));
    EXPECT_EQ(m.SYSTEM_MASS.size(), static_cast<std::size_t>(15 * NEL - 24));
    std::vector<double> K(static_cast<std::size_t>(N * N)), M(K.size());
    // Element e joins nodes e and e + 1, so its 6×6 column-major block lands on global dofs 3(e−1)
    // to 3(e−1) + 5.
    auto add = [&](std::vector<double>& G, int e, const double* em) {
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 6; ++i) G[static_cast<std::size_t>((3 * (e - 1) + i) + N * (3 * (e - 1) + j))] += em[i + 6 * j];
    };
    for (int e = 1; e <= NEL; ++e) {
        add(K, e, m.ELEMENT_STIFFNESS.data() + 36 * (e - 1));
        add(M, e, m.ELEMENT_MASS.data() + 36 * (e - 1));
    }
    // Sea-bed springs: along and across the horizontal direction, vertical.
    const float D1 = 0.12f, w1 = 2500.0f;
    // kv = 2500/0.06 ≈ 41667; kt is 1 % of it, formed in float, and kl equals kv.
    const double kv = w1 / (0.5f * D1), kt = 0.01f * static_cast<float>(kv), kl = kv;
    int contacts = 0;
    for (int e = 1; e <= NEL; ++e) {
        // The second segment uses 350 and 0.85 for the area A, and the other two use 2500 and
        // 0.87.
        const int s = (e - 1) / 4;
        const double A = (s == 1) ? (350.0 / (9.81 * 0.85) - 350.0 / 9.81) / 1025.0 : (2500.0 / (9.81 * 0.87) - 2500.0 / 9.81) / 1025.0;
        // The level adds the half diameter derived from A to 0.5·D1 − x3ganc; a node counts as in
        // contact when its z is below the level.
        const double level = (0.5f * D1 - x3ganc) + 0.5 * std::sqrt(4.0 * A / 3.141592653589793);
        const double* p1 = m.NODE_COORDS.data() + 3 * (e - 1);
        const double* p2 = p1 + 3;
        const double dx = p2[0] - p1[0], dy = p2[1] - p1[1], dz = p2[2] - p1[2];
        // B is the horizontal projection and L the full length; each node in contact takes half of
        // the element's springs.
        const double B = std::hypot(dx, dy), L = std::sqrt(dx * dx + dy * dy + dz * dz);
        const double ex = dx / B, ey = dy / B;
        for (int n = 0; n < 2; ++n) {
            if (!((n == 0 ? p1 : p2)[2] < level)) continue;
            ++contacts;
            const int o = 3 * (e - 1 + n);
            auto at = [&](int i, int j) -> double& { return K[static_cast<std::size_t>((o + i) + N * (o + j))]; };
            const double ta = 0.5 * kt * B, tc = 0.5 * kl * B;
            // The horizontal springs rotate into model axes as ta·e eᵀ + tc·n nᵀ, with n = (−ey,
            // ex).
            at(0, 0) += ta * ex * ex + tc * ey * ey;
            at(1, 1) += ta * ey * ey + tc * ex * ex;
            at(0, 1) += (ta - tc) * ex * ey;
            at(1, 0) += (ta - tc) * ex * ey;
            at(2, 2) += 0.5 * kv * L;
        }
    }
    EXPECT_GE(contacts, 3);  // the anchor node and at least one free node
    // Free equations are the global dofs 4 .. N - 3 in order.
    double kmax = 0.0, mmax = 0.0;
    for (double v : K) kmax = std::max(kmax, std::abs(v));
    for (double v : M) mmax = std::max(mmax, std::abs(v));
    // Equation r is global dof r + 2 (0-based), which skips node 1's three dofs; the tolerances
    // scale with the largest dense entry.
    for (int c = 1; c <= NEQ; ++c)
        for (int r = 1; r <= c; ++r) {
            const std::size_t g = static_cast<std::size_t>((r + 2) + N * (c + 2));
            EXPECT_NEAR(sky(m.SYSTEM_STIFFNESS, m.MSKY, r, c), K[g], 1e-12 * kmax) << r << "," << c;
            EXPECT_NEAR(sky(m.SYSTEM_MASS, m.MSKY, r, c), M[g], 1e-12 * mmax) << r << "," << c;
        }
    // The prescribed dofs belong to node 1 and the last node; column k of PRESCRIBED_RHS holds the
    // free rows' coupling to pdof[k].
    const int pdof[6] = {0, 1, 2, N - 3, N - 2, N - 1};
    for (int k = 0; k < 6; ++k)
        for (int q = 1; q <= NEQ; ++q)
            EXPECT_NEAR(m.PRESCRIBED_RHS[static_cast<std::size_t>((q - 1) + NEQ * k)],
                        K[static_cast<std::size_t>((q + 2) + N * pdof[k])], 1e-12 * kmax);
    // Column 1 of the force matrix gives the force along the element at
    // node 1: for the displacements (-t, t) it is -2 t^T k t.
    const double* F = m.ELEMENT_FORCE_MATRIX.data() + 36 * 5;
    const double* R = m.ELEMENT_AXES.data() + 9 * 5;
    const double* Ke = m.ELEMENT_STIFFNESS.data() + 36 * 5;
    double f = 0.0, tkt = 0.0;
    for (int i = 0; i < 3; ++i) {
        f += F[i + 3] * R[3 * i] - F[i] * R[3 * i];
        for (int j = 0; j < 3; ++j) tkt += R[3 * i] * Ke[i + 6 * j] * R[3 * j];
    }
    EXPECT_NEAR(f, -2.0 * tkt, 1e-9 * tkt);
}

// Moving every node, free and prescribed, by one unit along dir must give zero in every row. Bed
// springs act on single nodes and would break this sum, so contact is off.
TEST_F(Freadm, RigidTranslationMakesNoForce) {
    Line l = three_segment_line(5, false);
    FreadmRun r = run_freadm(l, 0);
    ASSERT_EQ(r.status, 0) << r.out;
    const FE_LINE_MODEL& m = r.model;
    const int NEQ = 3 * 15 - 3;
    double kmax = 0.0;
    for (double v : m.SYSTEM_STIFFNESS) kmax = std::max(kmax, std::abs(v));
    for (int dir = 0; dir < 3; ++dir)
        for (int q = 1; q <= NEQ; ++q) {
            // The prescribed columns dir (node 1) and dir + 3 (the last node) carry the end nodes'
            // share.
            double s = m.PRESCRIBED_RHS[static_cast<std::size_t>((q - 1) + NEQ * dir)] +
                       m.PRESCRIBED_RHS[static_cast<std::size_t>((q - 1) + NEQ * (dir + 3))];
            for (int c = 1; c <= NEQ; ++c)
                if ((c - 1) % 3 == dir) s += sky(m.SYSTEM_STIFFNESS, m.MSKY, q, c);
            EXPECT_NEAR(s, 0.0, 1e-9 * kmax) << dir << " " << q;
        }
}

// The work arrays are kept between calls: a short line analysed after a
// longer one (with a buoy and bottom contact) must see nothing of it.
TEST_F(Freadm, KeptWorkArraysCarryNothingIntoTheNextLine) {
    Line small = three_segment_line(2, false), large = three_segment_line(9, true);
    const FreadmRun fresh = run_freadm(small, 0);
    ASSERT_EQ(fresh.status, 0) << fresh.out;
    ASSERT_EQ(run_freadm(large, 1, 140.0f).status, 0);
    const FreadmRun again = run_freadm(small, 0);
    ASSERT_EQ(again.status, 0) << again.out;
    const FE_LINE_MODEL &a = fresh.model, &b = again.model;
    // The comparison is exact, so any value left over from the larger run shows up.
    EXPECT_EQ(a.SYSTEM_STIFFNESS, b.SYSTEM_STIFFNESS);
    EXPECT_EQ(a.SYSTEM_MASS, b.SYSTEM_MASS);
    EXPECT_EQ(a.PRESCRIBED_RHS, b.PRESCRIBED_RHS);
    EXPECT_EQ(a.ELEMENT_STATE, b.ELEMENT_STATE);
    EXPECT_EQ(a.BUOY_ATTACH, b.BUOY_ATTACH);
    EXPECT_EQ(a.FE_ENVIRONMENT, b.FE_ENVIRONMENT);
    EXPECT_EQ(a.ASSEMBLY_PARAMS, b.ASSEMBLY_PARAMS);
    EXPECT_EQ(a.MSKY, b.MSKY);
}

TEST_F(Freadm, VesselCopyIsRebuiltOnlyForANewKey) {
    int preps = 0;
    Line l = three_segment_line(2, false);
    // For keys 7, 7, 8, 8, only the first call with each key rebuilds the vessel copy, hence two
    // preps.
    for (int key : {7, 7, 8, 8}) {
        // Set on every pass because run_freadm resets the services after each call; the hook
        // counts and then forwards to the real routine.
        linedyn_services().FEM_VESSEL_RAO_PREP = [&](auto a, auto b, auto c, auto d, auto e, auto f) {
            ++preps;
            FEM_VESSEL_RAO_PREP(a, b, c, d, e, f);
        };
        FreadmRun r = run_freadm(l, 0, 150.0f, key);  // resets the table after the call
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.model.FE_KEY_DATA[8 - 1], 0);  // no buoys
        EXPECT_TRUE(r.model.BUOY_PROPERTIES.empty());
    }
    EXPECT_EQ(preps, 2);
    // The vessel table keeps the last key and its data after the runs, until the fixture resets
    // it.
    EXPECT_EQ(fem_vessel_rao().key, 8);
    // kVdir {0, 1}, reversed and mirrored, puts 2π − 1 first.
    EXPECT_FLOAT_EQ(fem_vessel_rao().RAO_DIRS[0], 6.2831855f - 1.0f);
    EXPECT_EQ(fem_vessel_rao().RAO_VALUES[0], -0.5f);  // surge changes sign
}

TEST_F(Freadm, FailuresStopTheCallWithTheirMessages) {
    Line l = three_segment_line(2, true);
    {
        bool sys = false;
        // The hook passes on a status array whose fifth entry is 3, which is refused for dof 5;
        // BUILDSYS and the model hook must then never run.
        linedyn_services().PRASS = [](auto a, auto b, auto c, auto msc, auto e, auto f, int u, auto g, auto h,
                                      auto i, int& ierr) {
            std::vector<int> bad(msc.begin(), msc.end());
            bad[4] = 3;
            PRASS(a, b, c, bad, e, f, u, g, h, i, ierr);
        };
        linedyn_services().BUILDSYS = [&](auto&&...) { sys = true; };
        FreadmRun r = run_freadm(l, 0);
        EXPECT_EQ(r.status, -1);
        EXPECT_FALSE(sys);
        EXPECT_FALSE(r.built);
        EXPECT_NE(r.out.find("Illegal status code encountered for  d o f  no.       5"), std::string::npos);
        EXPECT_NE(r.out.find("   *** ERROR RETURN FROM ROUTINE - BUILDFEM ***\n ERROR in FREADM: Error return from BUILDFEM\n"),
                  std::string::npos);
    }
    // Throwing when the probe sees n must stop FREADM with only the memory message.
    for (int n : {1, 17, 28, 34}) {
        // Cleared on each pass so that every run starts with an empty vessel table.
        reset_fem_vessel_rao();
        linedyn_services().allocation_probe = [n](int k) {
            if (k == n) throw std::bad_alloc();
        };
        FreadmRun r = run_freadm(l, 0);
        EXPECT_EQ(r.status, -1);
        EXPECT_FALSE(r.built);
        EXPECT_EQ(r.out, " ERROR in FREADM: Memory allocation failed\n") << n;
    }
    {
        // A zero-length element is refused by the bar stiffness.
        Line z = three_segment_line(2, false);
        // Moving node 4 (offsets 9–11) onto node 3 (offsets 6–8) gives element 3 zero length;
        // BARSTIFF's refusal reaches FREADM through BUILDSYS.
        for (int k = 0; k < 3; ++k) z.coords[static_cast<std::size_t>(9 + k)] = z.coords[static_cast<std::size_t>(6 + k)];
        FreadmRun r = run_freadm(z, 0);
        EXPECT_EQ(r.status, -1);
        EXPECT_NE(r.out.find("   *** DEFORMED ELEMENT LENGTH IS TOO SMALL ***\n"), std::string::npos);
        EXPECT_NE(r.out.find("   *** ERROR RETURN FROM ROUTINE - BUILDSYS ***\n ERROR in FREADM: Error return from BUILDSYS\n"),
                  std::string::npos);
    }
}

TEST_F(Freadm, InvalidSegmentDataIsRefusedBeforeTheSetUp) {
    struct Case {
        int field;  // 0-based field of segment 2's real row, -1: tensions
        float value;
    } cases[] = {{1, 0.0f}, {1, -0.1f}, {5, 0.0f}, {-1, 0.0f}};
    for (const Case& c : cases) {
        Line l = three_segment_line(2, false);
        if (c.field >= 0) {
            // Segment 2's real row starts at offset 29.
            l.segr[static_cast<std::size_t>(29 + c.field)] = c.value;
        } else {
            l.tens[3] = -3.0e9f;  // EA0 + mean tension below zero in segment 2
            l.tens[4] = -3.0e9f;
        }
        int built = 0;
        // Counting BUILDFEM calls shows that the refusal comes before the model is set up.
        linedyn_services().BUILDFEM = [&](auto&&...) { ++built; };
        FreadmRun r = run_freadm(l, 0);
        EXPECT_EQ(r.status, -1);
        EXPECT_EQ(built, 0);
        EXPECT_EQ(r.out, " ERROR in FREADM: Invalid data in segment  2\n");
    }
    // A negative weight ratio is legal (a buoyant segment).
    Line l = three_segment_line(2, false);
    // Field 5 at −0.5 is accepted, unlike 0.
    l.segr[29 + 5] = -0.5f;
    EXPECT_EQ(run_freadm(l, 0).status, 0);
}

}  // namespace
}  // namespace talvex::freadm_tests
