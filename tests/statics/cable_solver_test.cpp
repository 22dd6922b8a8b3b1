// ctest-labels: statics-fe-core
// Incremental Newton solution of whole cable models against closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/fio/fio.hpp"
#include "statics/cable_solver.hpp"
#include "support/scratch.hpp"

namespace cable_solver_tests {

namespace {

using namespace talvex;

// A line of nel equal elements on the straight chord from a to b, both end
// nodes held, no current, no bottom, no lumping.
CABLE_MODEL make_line(int nel, const double a[3], const double b[3], double length, float w,
                      float ea) {
    CABLE_MODEL m;
    m.nel = nel;
    m.nnod = nel + 1;
    m.ndof = 3 * m.nnod;
    m.ldcrs = 4;
    m.ncrsmt = 1;
    m.icrsmt.assign(nel, 1);
    m.crsdat = {w, 0.0f, 0.0f, 0.0f};
    m.ea = {ea};
    m.eleng.assign(nel, static_cast<float>(length / nel));
    m.coord.resize(m.ndof);
    for (int n = 0; n < m.nnod; ++n)
        for (int d = 0; d < 3; ++d) m.coord[3 * n + d] = a[d] + (b[d] - a[d]) * n / nel;
    m.conn.resize(2 * nel);
    for (int e = 0; e < nel; ++e) {
        m.conn[2 * e] = e + 1;
        m.conn[2 * e + 1] = e + 2;
    }
    m.idnum.assign(m.ndof, 0);
    m.idofst.assign(m.ndof, 1);
    int eq = 0;
    for (int n = 1; n < m.nnod - 1; ++n)
        for (int d = 0; d < 3; ++d) {
            m.idnum[3 * n + d] = ++eq;
            m.idofst[3 * n + d] = 0;
        }
    m.neq = eq;
    m.mband = 6;
    m.epsel = 1e-16f;
    m.inorm = 3;
    m.tolnor = 1e-4f;
    m.icon = 1;
    m.elfor.assign(6 * nel, 0.0);
    m.elload.assign(3 * nel, 0.0f);
    m.icont.assign(nel, 0);
    m.resid.assign(m.neq, 0.0);
    m.resst.assign(m.neq, 0.0);
    m.res0.assign(m.neq, 0.0);
    m.sysmat.assign(static_cast<size_t>(m.neq) * m.mband, 0.0);
    return m;
}

CablePassControl first_attempt() {
    CablePassControl p;
    p.maxit = 100;
    p.idiag = 0;
    p.incmet = 2;
    p.cofac = 0.0f;
    p.vafac = 0.0f;
    p.ipred = 3.0f;
    p.pred = 0.0f;
    p.astif = -1.0f;
    p.ds = 0.049999997f;
    p.tolinc = 0.001f;
    p.dsmin = 0.01f;
    p.dsmax = 0.25f;
    return p;
}

const double kBottom[3] = {0, 0, -100};
const double kTop[3] = {0, 0, 0};

TEST(CableSolver, VerticalTautLineIsAnExactElasticBar) {
    auto m = make_line(10, kBottom, kTop, 99.9, 100.0f, 1e8f);
    int ndump = 0, status = 9;
    const int its = CABSOL(m, first_attempt(), ndump, status);
    ASSERT_EQ(status, 0);
    EXPECT_GT(its, 0);
    // Mean tension EA (d - L) / L, varying by w L over the length.  The
    // element lengths are single precision (9.99f), which moves the tensions
    // by 2.3 N from those of L = 99.9 exactly (95105.1 N and 105095.1 N).
    const double L = 10.0 * double(9.99f), mean = 1e8 * (100.0 - L) / L;
    const double bottom = mean - 100.0 * L / 2.0, top = mean + 100.0 * L / 2.0;
    const double L0 = 99.9, mean0 = 1e8 * (100.0 - L0) / L0;
    EXPECT_NEAR(mean0 - 100.0 * L0 / 2.0, 95105.1, 0.1);
    EXPECT_NEAR(mean0 + 100.0 * L0 / 2.0, 105095.1, 0.1);
    EXPECT_NEAR(bottom, 95105.1, 3.0);
    // The node pulls the element's end 1 down at the bottom, end 2 up at the top.
    EXPECT_NEAR(-m.elfor[2], bottom, 1e-6 * bottom);
    EXPECT_NEAR(m.elfor[6 * 9 + 5], top, 1e-6 * top);
    for (int e = 0; e < 10; ++e) {
        EXPECT_NEAR(m.elfor[6 * e + 0], 0.0, 1e-6 * top);
        EXPECT_NEAR(m.elfor[6 * e + 1], 0.0, 1e-6 * top);
    }
    // Nodes stay on the vertical; node positions follow the stretched bar.
    for (int n = 0; n < 11; ++n) {
        EXPECT_NEAR(m.coord[3 * n], 0.0, 1e-9);
        EXPECT_NEAR(m.coord[3 * n + 1], 0.0, 1e-9);
        const double s = L * n / 10.0;
        const double t0 = bottom;
        const double z = -100.0 + s + (t0 * s + 100.0 * s * s / 2.0) / 1e8;
        EXPECT_NEAR(m.coord[3 * n + 2], z, 1e-6);
    }
}

// Closed-form elastic catenary of a suspended line: anchor at the origin,
// horizontal tension H, vertical force Va at the anchor (along the line).
struct Catenary {
    double H, Va, w, ea;
    double x(double s) const {
        return H * s / ea + (H / w) * (std::asinh((Va + w * s) / H) - std::asinh(Va / H));
    }
    double z(double s) const {
        const double a = (Va + w * s) / H, b = Va / H;
        return (Va * s + w * s * s / 2.0) / ea + (H / w) * (std::sqrt(1 + a * a) - std::sqrt(1 + b * b));
    }
};

Catenary solve_catenary(double X, double Z, double L, double w, double ea) {
    Catenary c{700e3, -50e3, w, ea};
    for (int it = 0; it < 100; ++it) {
        const double fx = c.x(L) - X, fz = c.z(L) - Z;
        if (std::hypot(fx, fz) < 1e-11) break;
        const double h = 1e-3;
        Catenary ch = c, cv = c;
        ch.H += h;
        cv.Va += h;
        const double a11 = (ch.x(L) - c.x(L)) / h, a12 = (cv.x(L) - c.x(L)) / h;
        const double a21 = (ch.z(L) - c.z(L)) / h, a22 = (cv.z(L) - c.z(L)) / h;
        const double det = a11 * a22 - a12 * a21;
        c.H -= (fx * a22 - fz * a12) / det;
        c.Va -= (a11 * fz - a21 * fx) / det;
    }
    return c;
}

TEST(CableSolver, SuspendedOc3LineMatchesTheElasticCatenary) {
    const double L = 902.2, w = 698.094, ea = 384.243e6;
    const double anchor[3] = {0, 0, -320}, fairlead[3] = {848.67, 0, -70};
    const Catenary ref = solve_catenary(848.67, 250.0, L, w, ea);
    // Published fairlead forces of this line without seabed.
    EXPECT_NEAR(ref.H, 783.998e3, 1e-3 * 783.998e3);
    EXPECT_NEAR(ref.Va + w * L, 556.675e3, 1e-3 * 556.675e3);
    for (int nel : {20, 80}) {
        SCOPED_TRACE(nel);
        auto m = make_line(nel, anchor, fairlead, L, static_cast<float>(w), static_cast<float>(ea));
        int ndump = 0, status = 9;
        CABSOL(m, first_attempt(), ndump, status);
        ASSERT_EQ(status, 0);
        const double* f2 = &m.elfor[6 * (nel - 1) + 3];
        EXPECT_NEAR(f2[0], 783.998e3, 1e-3 * 783.998e3);
        EXPECT_NEAR(f2[2], 556.675e3, 1e-3 * 556.675e3);
        EXPECT_NEAR(f2[1], 0.0, 1e-6);
        // The load: the elements' weight is single precision.
        const double wf = static_cast<float>(w);
        const Catenary exact = solve_catenary(848.67, 250.0, nel * double(float(L / nel)), wf, double(float(ea)));
        for (int n = 0; n <= nel; ++n) {
            const double s = n * double(float(L / nel));
            EXPECT_NEAR(m.coord[3 * n], exact.x(s), 0.05) << "node " << n;
            EXPECT_NEAR(m.coord[3 * n + 1], 0.0, 1e-9);
            EXPECT_NEAR(m.coord[3 * n + 2], -320.0 + exact.z(s), 0.05) << "node " << n;
            // And the curve of the published data in double precision.
            const double s0 = n * L / nel;
            EXPECT_NEAR(m.coord[3 * n], ref.x(s0), 0.05) << "node " << n;
            EXPECT_NEAR(m.coord[3 * n + 2], -320.0 + ref.z(s0), 0.05) << "node " << n;
        }
    }
}

TEST(CableSolver, LineOnTheSeabedApproachesTheCatenaryWithTouchdown) {
    // OC3 line at 800 m with a level seabed through the anchor: bottom
    // springs, contact flags every increment and load lumping near the
    // bottom, kept fraction lowered from 1 to 0.01 in stages.
    const double L = 902.2, w = 698.094, ea = 384.243e6, X = 800.0, Z = 250.0;
    const int nel = 40;
    const double anchor[3] = {0, 0, -320}, fairlead[3] = {X, 0, -70};
    auto m = make_line(nel, anchor, fairlead, L, static_cast<float>(w), static_cast<float>(ea));
    m.ibot = 2;
    m.ilump = 1;
    const float bot[9] = {0, 0, -320, 0, 0, 1, static_cast<float>(L / nel * w / 0.045), 0.1f, 1e-6f};
    std::copy(bot, bot + 9, m.botdat);
    int ndump = 0, status = 9;
    for (float r : {1.0f, 0.5f, 0.1f, 0.01f}) {
        m.rlump = r;
        CABSOL(m, first_attempt(), ndump, status);
        ASSERT_EQ(status, 0) << r;
    }
    // Closed form without friction: the grounded part carries H unchanged.
    auto fx = [&](double H, double V) {
        return L - V / w + (H / w) * std::asinh(V / H) + H * L / ea - X;
    };
    auto fz = [&](double H, double V) {
        return (H / w) * (std::sqrt(1 + (V / H) * (V / H)) - 1) + V * V / (2 * ea * w) - Z;
    };
    double H = 400e3, V = 460e3;
    for (int it = 0; it < 60; ++it) {
        const double a = fx(H, V), b = fz(H, V), h = 1.0;
        const double a11 = (fx(H + h, V) - a) / h, a12 = (fx(H, V + h) - a) / h;
        const double a21 = (fz(H + h, V) - b) / h, a22 = (fz(H, V + h) - b) / h;
        const double det = a11 * a22 - a12 * a21;
        H -= (a * a22 - b * a12) / det;
        V -= (a11 * b - a21 * a) / det;
    }
    ASSERT_LT(std::fabs(fx(H, V)) + std::fabs(fz(H, V)), 1e-6);
    const double* f2 = &m.elfor[6 * (nel - 1) + 3];
    // Touchdown resolved to one element of 22.6 m and the springs' give.
    EXPECT_NEAR(f2[0], H, 0.01 * H);
    EXPECT_NEAR(f2[2], V, 0.01 * V);
    // Nodes on the grounded part rest on the bottom, none far below it.
    for (int n = 0; n <= nel; ++n) EXPECT_GT(m.coord[3 * n + 2], -320.1) << n;
    EXPECT_NEAR(m.coord[3 * 10 + 2], -320.0, 0.1);
}

TEST(CableSolver, FixedIncrementSchedule) {
    auto m = make_line(10, kBottom, kTop, 99.9, 100.0f, 1e8f);
    auto p = first_attempt();
    p.incmet = 1;
    p.ds = 0.05f;
    std::vector<CableIncrementTrace> trace;
    int ndump = 0, status = 9;
    const int its = CABSOL(m, p, ndump, status, &trace);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(trace.size(), 20u);
    int sum = 0;
    for (int i = 0; i < 19; ++i) {
        EXPECT_NEAR(trace[i].scale, 1.0 - 0.05 * (i + 1), 1e-6) << i;
        EXPECT_EQ(trace[i].tolerance, double(0.001f));
        sum += trace[i].iterations;
    }
    EXPECT_EQ(trace[19].scale, 0.0f);
    EXPECT_EQ(trace[19].tolerance, double(1e-4f));
    EXPECT_EQ(its, sum + trace[19].iterations);

    struct Case {
        float ds;
        size_t increments;
        float delta;
    } cases[] = {{2.0f, 1, 1.0f}, {1.0f, 1, 1.0f}, {0.5f, 2, 0.5f}};
    for (const auto& c : cases) {
        auto mm = make_line(10, kBottom, kTop, 99.9, 100.0f, 1e8f);
        p.ds = c.ds;
        trace.clear();
        CABSOL(mm, p, ndump, status, &trace);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(trace.size(), c.increments);
        EXPECT_EQ(trace[0].delta, c.delta);
        EXPECT_EQ(trace.back().scale, 0.0f);
    }
    // Below 1e-4 the increment is 1e-4: ten thousand increments, one
    // iteration each here.
    auto mm = make_line(2, kBottom, kTop, 99.9, 100.0f, 1e8f);
    p.ds = 1e-5f;
    p.maxit = 1;
    trace.clear();
    CABSOL(mm, p, ndump, status, &trace);
    EXPECT_EQ(trace[0].delta, 1e-4f);
    EXPECT_EQ(trace.size(), 10000u);
}

TEST(CableSolver, AdaptiveIncrementsStayWithinTheirLimits) {
    const double anchor[3] = {0, 0, -320}, fairlead[3] = {848.67, 0, -70};
    auto m = make_line(20, anchor, fairlead, 902.2, 698.094f, 384.243e6f);
    std::vector<CableIncrementTrace> trace;
    int ndump = 0, status = 9;
    auto p = first_attempt();
    p.tolinc = 1e-6f;  // make the increments work
    p.maxdir = 0;      // no attempt on the whole unbalance first
    CABSOL(m, p, ndump, status, &trace);
    ASSERT_EQ(status, 0);
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[0].delta, 0.049999997f);
    for (size_t i = 1; i < trace.size(); ++i) {
        const float d = trace[i - 1].delta;
        float expect = d;
        if (trace[i - 1].iterations < 3) expect = std::min(2.0f * d, 0.25f);
        if (trace[i - 1].iterations > 7) expect = std::max(d / 2.0f, 0.01f);
        EXPECT_EQ(trace[i].delta, expect) << i;
        EXPECT_GE(trace[i].delta, 0.01f);
        EXPECT_LE(trace[i].delta, 0.25f);
    }
    EXPECT_EQ(trace.back().scale, 0.0f);
    EXPECT_EQ(trace.back().tolerance, double(1e-4f));
}

TEST(CableSolver, AllDofsHeldSolvesNothing) {
    auto m = make_line(3, kBottom, kTop, 99.9, 100.0f, 1e8f);
    std::fill(m.idnum.begin(), m.idnum.end(), 0);
    m.neq = 0;
    m.resid.clear();
    m.sysmat.clear();
    const auto before = m.coord;
    int ndump = 0, status = 9;
    EXPECT_EQ(CABSOL(m, first_attempt(), ndump, status), 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(m.coord, before);
    EXPECT_LT(m.elfor[2], 0.0);  // the element forces are there
}

TEST(CableSolver, FailuresEndWithStatusMinusOne) {
    {
        // A free node that no element holds: singular system.
        auto m = make_line(2, kBottom, kTop, 99.9, 100.0f, 1e8f);
        m.nnod += 1;
        m.ndof += 3;
        m.coord.insert(m.coord.end(), {5, 5, -50});
        m.idnum.insert(m.idnum.end(), {4, 5, 6});
        m.idofst.insert(m.idofst.end(), {0, 0, 0});
        m.neq = 6;
        m.resid.assign(6, 0);
        m.resst.assign(6, 0);
        m.res0.assign(6, 0);
        m.sysmat.assign(36, 0);
        int ndump = 0, status = 0;
        CABSOL(m, first_attempt(), ndump, status);
        EXPECT_EQ(status, -1);
    }
    {
        // A band too narrow for the elements is refused before anything is
        // written past the matrix.
        auto m = make_line(4, kBottom, kTop, 99.9, 100.0f, 1e8f);
        m.mband = 3;
        m.sysmat.assign(static_cast<size_t>(m.neq) * 3, 0.0);
        int ndump = 0, status = 0;
        CABSOL(m, first_attempt(), ndump, status);
        EXPECT_EQ(status, -1);
    }
    {
        // A node number beyond the model.
        auto m = make_line(4, kBottom, kTop, 99.9, 100.0f, 1e8f);
        m.conn[3] = 99;
        int ndump = 0, status = 0;
        CABSOL(m, first_attempt(), ndump, status);
        EXPECT_EQ(status, -1);
    }
    {
        // Two nodes on top of each other: the zero chord is refused.
        auto m = make_line(2, kBottom, kTop, 99.9, 100.0f, 1e8f);
        for (int d = 0; d < 3; ++d) m.coord[3 + d] = m.coord[d];
        int ndump = 0, status = 0;
        CABSOL(m, first_attempt(), ndump, status);
        EXPECT_EQ(status, -1);
    }
}

TEST(CableSolver, NonConvergenceOfTheLastIncrementIsStatusOne) {
    const double anchor[3] = {0, 0, -320}, fairlead[3] = {848.67, 0, -70};
    auto m = make_line(20, anchor, fairlead, 902.2, 698.094f, 384.243e6f);
    auto p = first_attempt();
    p.incmet = 0;  // one step from the straight chord
    p.maxit = 2;
    int ndump = 0, status = 0;
    const int its = CABSOL(m, p, ndump, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(its, 2);
}

TEST(CableSolver, SpringsForcesAndBottomTakePart) {
    // One free node between two held ones, pulled down by a specified force
    // onto a bottom spring: equilibrium by hand.
    const double a[3] = {0, 0, -10}, b[3] = {20, 0, -10};
    auto m = make_line(2, a, b, 30.0, 1e-3f, 1e3f);  // slack, nearly weightless
    m.nforc = 1;
    m.ifordof = {6};  // node 2, z
    m.force = {-500.0};
    m.ibot = 1;
    const float bot[9] = {0, 0, -11, 0, 0, 1, 1e4f, 0.5f, 0};
    std::copy(bot, bot + 9, m.botdat);
    // A linear spring on node 2 x, holding it at x = 10.
    m.nsprit = 1;
    m.nspri = 1;
    m.isptyp = {1, 1};
    m.sprcur = {-1e3, 10.0};
    m.isprdat = {4, 1};
    int ndump = 0, status = 9;
    CABSOL(m, first_attempt(), ndump, status);
    ASSERT_EQ(status, 0);
    // The slack line carries (almost) nothing: the bottom takes the force.
    EXPECT_NEAR(m.coord[5], -11.0 - 500.0 / 1e4, 1e-3);
    EXPECT_NEAR(m.coord[3], 10.0, 1e-6);
}

TEST(CableSolver, MessagesAndTestPrintsOnTheOutputUnit) {
    e2e::ScratchDir dir;
    const int unit = 141;
    ASSERT_EQ(fio::open(unit, (dir / "cable.lis").string(), {}), 0);
    {
        auto m = make_line(2, kBottom, kTop, 99.9, 100.0f, 1e8f);
        for (int d = 0; d < 3; ++d) m.coord[3 + d] = m.coord[d];  // zero chord
        m.iprint = 1;
        m.unit = unit;
        int ndump = 0, status = 0;
        CABSOL(m, first_attempt(), ndump, status);
        EXPECT_EQ(status, -1);
    }
    {
        auto m = make_line(10, kBottom, kTop, 99.9, 100.0f, 1e8f);
        m.iprint = 1;
        m.unit = unit;
        auto p = first_attempt();
        p.incmet = 0;
        p.maxit = 1;  // too few to converge: the warning block
        int ndump = 0, status = 0;
        CABSOL(m, p, ndump, status);
        EXPECT_EQ(status, 1);
    }
    fio::close(unit);
    const std::string text = e2e::read_file(dir / "cable.lis");
    for (const char* line :
         {"** Error in routine CAST3D **", "** Error in routine CABSK3 **",
          "** Error in routine BCAFE3 **", "** Error in routine CABSOL **", "Increment no : ",
          "IT=", "Total number of iterations : 1", "** Warning from routine BCAFE3 **",
          "Number of iterations ........: 1", "Specified tolerance..........: ",
          "Obtained accuracy............: "}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    // The CABSK3 block names the failing element and its nodes.
    EXPECT_NE(text.find("Element      1"), std::string::npos);
}

TEST(CableSolver, DumpRecordsPerIncrementOrPerIteration) {
    e2e::ScratchDir dir;
    const int unit = 142;
    fio::OpenOptions unformatted;
    unformatted.form = fio::Form::Unformatted;
    for (int idump : {1, 2}) {
        SCOPED_TRACE(idump);
        ASSERT_EQ(fio::open(unit, (dir / "dump.bin").string(), unformatted), 0);
        auto m = make_line(4, kBottom, kTop, 99.9, 100.0f, 1e8f);
        m.idump = idump;
        m.iudump = unit;
        std::vector<CableIncrementTrace> trace;
        int ndump = 0, status = 0;
        const int its = CABSOL(m, first_attempt(), ndump, status, &trace);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(ndump, idump == 1 ? static_cast<int>(trace.size()) : its);
        fio::rewind(unit);
        // Each record: coordinates, element loads, end forces.
        const std::size_t bytes = 15 * sizeof(double) + 12 * sizeof(float) + 24 * sizeof(double);
        int records = 0;
        std::vector<std::byte> rec;
        while (fio::read_record(unit, rec) == 0) {
            EXPECT_EQ(rec.size(), bytes);
            ++records;
        }
        EXPECT_EQ(records, ndump);
        if (idump == 1) {
            // The last record holds the final coordinates.
            double z2;
            std::memcpy(&z2, rec.data() + 5 * sizeof(double), sizeof z2);
            EXPECT_EQ(z2, m.coord[5]);
        }
        fio::close(unit, fio::Disposition::Delete);
    }
}

}  // namespace

}  // namespace cable_solver_tests
