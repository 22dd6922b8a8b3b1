// ctest-labels: linedyn_fd_blocks
// Integration points, frequency grid and drag damping by hand values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linedyn/fd_points.hpp"
#include "linedyn/fe_model.hpp"
#include "linedyn/qel.hpp"
#include "support/captured.hpp"

namespace talvex::fd_points_tests {
namespace {

using e2e::captured;

// nel elements of 4 m along x at the given level, R = identity.
struct Straight {
    // fe_size_model sizes the model arrays and BUILDFEM fills them. The vectors below receive
    // BERNT's outputs and are read by HYDAMP.
    FE_LINE_MODEL m;
    int nel;
    std::vector<double> elen, x, y, z, w, om, ucur, xi;
    std::vector<int> ielpt;
    explicit Straight(double level, int nel_ = 3) : nel(nel_) {
        // nel elements give nel + 1 nodes, 3 (nel + 1) freedoms and 3 nel - 3 equations, so the
        // two end nodes get none. With nel 3, equations 1-3 belong to node 2 and 4-6 to node 3.
        FE_COUNTS c{1, nel, nel + 1, 3 * (nel + 1), 3 * nel - 3, 0, 1};
        fe_size_model(m, c);
        m.FE_KEY_DATA[16 - 1] = nel + 1;
        m.FE_KEY_DATA[69 - 1] = nel;
        int status = 0;
        BUILDFEM(m.FE_KEY_DATA, m.ASSEMBLY_PARAMS, m.ELEM_NODES, m.ELEM_NODE_START, m.MSC, m.NODE_DOF_START,
                 m.CEQ_DOFS, m.MPMCEQ, m.DOF_EQUATION, m.MSKY, m.CEQ_COEFFS, -1, status);
        // Node n lies at x = 4n on the given level. Its static x value 0.1 n is what BERNT
        // interpolates into ucur when its flag is 1.
        for (int n = 0; n <= nel; ++n) {
            m.NODE_COORDS[static_cast<std::size_t>(3 * n)] = 4.0 * n;
            m.NODE_COORDS[static_cast<std::size_t>(3 * n + 2)] = level;
            m.NODE_STATIC_VECTORS[static_cast<std::size_t>(3 * n)] = 0.1 * n;
        }
        // k = 0, 4, 8 is the diagonal of each element's 3 x 3 axes block, so R is the identity.
        for (int e = 0; e < nel; ++e)
            for (int k = 0; k < 9; k += 4) m.ELEMENT_AXES[static_cast<std::size_t>(9 * e + k)] = 1.0;
        // Three integration points per element, the count every call below uses; om holds up to
        // five frequencies.
        const auto pts = static_cast<std::size_t>(3 * nel);
        elen.resize(static_cast<std::size_t>(nel));
        x.resize(pts);
        y.resize(pts);
        z.resize(pts);
        w.resize(3);
        om.resize(5);
        ucur.resize(3 * pts);
        xi.resize(3);
        ielpt.resize(pts);
    }
    // Writes the band into FE_REAL_PARAMS entries 7 and 8 before each call. status starts at 9, so
    // a returned 0 shows BERNT set it.
    int bernt(int nfreq, int nip, int flag, float wmin, float wmax, int unit = -1) {
        m.FE_REAL_PARAMS[6] = wmin;
        m.FE_REAL_PARAMS[7] = wmax;
        int status = 9;
        BERNT(0, nfreq, nip, nel, flag, m.ELEM_NODES, m.ELEM_NODE_START, m.NODE_COORDS, m.NODE_STATIC_VECTORS,
              m.ELEMENT_AXES, m.FE_REAL_PARAMS, elen, x, y, z, w, om, ucur, xi, ielpt, 3 * nel, unit, status);
        return status;
    }
};

TEST(Bernt, PointsWeightsCurrentAndFrequencyGrid) {
    Straight s(-10.0);
    EXPECT_EQ(s.bernt(5, 3, 1, 0.0f, 2.0f), 0);
    // With wmin 0 the band 0-2 is split into steps of 0.5 and every frequency is lifted by 0.001,
    // so none is zero.
    const double want[] = {0.001, 0.501, 1.001, 1.501, 2.001};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(s.om[static_cast<std::size_t>(i)], want[i], 1e-12);
    // Simpson weights 1, 4, 1 are unnormalised, at xi 0, 0.5, 1. Neighbouring elements repeat
    // their shared node, so x holds 4 and 8 twice.
    EXPECT_EQ(s.w, (std::vector<double>{1, 4, 1}));
    EXPECT_EQ(s.xi, (std::vector<double>{0, 0.5, 1}));
    EXPECT_EQ(s.elen, (std::vector<double>{4, 4, 4}));
    EXPECT_EQ(s.x, (std::vector<double>{0, 2, 4, 4, 6, 8, 8, 10, 12}));
    EXPECT_EQ(s.ielpt, (std::vector<int>{1, 1, 1, 2, 2, 2, 3, 3, 3}));
    EXPECT_NEAR(s.ucur[3 * 1], 0.05, 1e-15);  // halfway between 0 and 0.1
    EXPECT_NEAR(s.ucur[3 * 3], 0.1, 1e-15);
    // Flag 0 leaves the current at zero. With one frequency om[0] is wmin, or 0.001 when wmin is
    // 0.
    EXPECT_EQ(s.bernt(1, 3, 0, 0.0f, 2.0f), 0);
    EXPECT_EQ(s.om[0], 0.001);
    for (double u : s.ucur) EXPECT_EQ(u, 0.0);
    EXPECT_EQ(s.bernt(1, 3, 0, 0.3f, 2.0f), 0);
    // The float limit 0.3f is widened to double as it stands.
    EXPECT_EQ(s.om[0], static_cast<double>(0.3f));
    int st = 0;
    // Only 3, 5, 7 or 9 points are allowed; 4 gives status -1 and the record.
    const std::string out = captured([&](int u) { st = s.bernt(5, 4, 1, 0.0f, 2.0f, u); });
    EXPECT_EQ(st, -1);
    EXPECT_EQ(out,
              "\n   *** ERROR RETURN FROM ROUTINE - BERNT - ***\n   *** AT OR NEAR LABEL  100, IERR =   -1   ***\n\n"
              "       *** NIP MUST BE 3, 5, 7 OR 9, NIP =   4\n");
}

TEST(Hydamp, UniformCoefficientsDryElementsAndTooShortElements) {
    // The same line below water (z = -10) and above it (z = 5); above water every damping entry
    // must be 0.
    for (double level : {-10.0, 5.0}) {
        Straight s(level);
        ASSERT_EQ(s.bernt(5, 3, 0, 0.1f, 2.0f), 0);
        // Three drag factors per element, one per direction. c holds 0.7 for each direction at
        // each of the 9 points.
        std::vector<float> drag = {2.0f, 3.0f, 5.0f, 2.0f, 3.0f, 5.0f, 2.0f, 3.0f, 5.0f};
        // damp is sized to the skyline and prefilled with 9.0, so the checks prove HYDAMP
        // overwrote it.
        std::vector<double> c(27, 0.7), ework(36), damp(static_cast<std::size_t>(s.m.ASSEMBLY_PARAMS[AP_NSKY - 1]), 9.0);
        int status = 9;
        HYDAMP(0, 3, s.m.ASSEMBLY_PARAMS, s.m.ELEM_NODES, s.m.ELEM_NODE_START, s.m.NODE_DOF_START, s.m.DOF_EQUATION,
               s.m.MPMCEQ, s.m.CEQ_DOFS, s.m.CEQ_COEFFS, s.m.MSKY, s.m.ELEMENT_AXES, drag, s.w, c, s.z, s.elen,
               ework, damp, -1, status);
        ASSERT_EQ(status, 0);
        // Equations 1-3: node 2, 4-6: node 3; element 2 couples them.
        const double wet = level < 0 ? 1.0 : 0.0;
        for (int d = 0; d < 3; ++d) {
            const double G = drag[static_cast<std::size_t>(d)], L = 4.0;
            // Node 2's diagonal: end of element 1 plus start of element 2.
            const int col = d + 1;
            // MSKY gives the 1-based position of each column's diagonal. Each element end adds L G
            // c / 3, so node 2, shared by elements 1 and 2, gets 2 x 4 x G x 0.7 / 3.
            EXPECT_NEAR(damp[static_cast<std::size_t>(s.m.MSKY[static_cast<std::size_t>(col - 1)] - 1)], wet * 2 * L * G * 0.7 / 3, 1e-12);
            const int col2 = d + 4;
            // Row col lies col2 - col = 3 above the diagonal of column col2. Its coupling is
            // element 2's integral of N1 N2, which is L/6.
            const int pos = s.m.MSKY[static_cast<std::size_t>(col2 - 1)] - (col2 - col) - 1;
            EXPECT_NEAR(damp[static_cast<std::size_t>(pos)], wet * L * G * 0.7 / 6, 1e-12);
        }
        // A length of 5e-7 is refused as too small, and the record names element 2.
        s.elen[1] = 5e-7;
        const std::string out = captured([&](int u) {
            HYDAMP(0, 3, s.m.ASSEMBLY_PARAMS, s.m.ELEM_NODES, s.m.ELEM_NODE_START, s.m.NODE_DOF_START,
                   s.m.DOF_EQUATION, s.m.MPMCEQ, s.m.CEQ_DOFS, s.m.CEQ_COEFFS, s.m.MSKY, s.m.ELEMENT_AXES, drag, s.w,
                   c, s.z, s.elen, ework, damp, u, status);
        });
        EXPECT_EQ(status, -1);
        EXPECT_EQ(out,
                  "\n   *** ERROR RETURN FROM ROUTINE - HYDAMP - ***\n   *** AT OR NEAR LABEL  910, IERR =   -1   ***\n\n"
                  "       *** ELEMENT LENGTH IS TOO SMALL\n       *** ELEMENT NUMBER :    2\n\n\n");
    }
}

// The damping matrix of one call of HYDAMP on s (NIP 3) with the
// coefficients c (3, NIPT) and drag factors G (3 per element).
std::vector<double> damping(Straight& s, const std::vector<double>& c, const std::vector<float>& G) {
    std::vector<double> ework(36), damp(static_cast<std::size_t>(s.m.ASSEMBLY_PARAMS[AP_NSKY - 1]), 9.0);
    int status = 9;
    HYDAMP(0, 3, s.m.ASSEMBLY_PARAMS, s.m.ELEM_NODES, s.m.ELEM_NODE_START, s.m.NODE_DOF_START, s.m.DOF_EQUATION,
           s.m.MPMCEQ, s.m.CEQ_DOFS, s.m.CEQ_COEFFS, s.m.MSKY, s.m.ELEMENT_AXES, G, s.w, c, s.z, s.elen, ework, damp,
           -1, status);
    EXPECT_EQ(status, 0);
    return damp;
}

TEST(Hydamp, CoefficientsLinearAlongTheElementGiveTheExactIntegral) {
    Straight s(-10.0);
    ASSERT_EQ(s.bernt(5, 3, 0, 0.1f, 2.0f), 0);
    // c = c0 + c1 s / L on element 2 only: the integrand is cubic, which
    // Simpson's rule integrates exactly.
    const double c0 = 0.4, c1 = 0.9, L = 4.0;
    std::vector<double> c(27, 0.0);
    // Index 3 (3 + k) + d covers points 3-5, element 2 at s/L = 0, 0.5, 1. Elements 1 and 3 keep c
    // = 0 and add nothing.
    for (int k = 0; k < 3; ++k)
        for (int d = 0; d < 3; ++d) c[static_cast<std::size_t>(3 * (3 + k) + d)] = c0 + c1 * 0.5 * k;
    const std::vector<float> G = {2.0f, 3.0f, 5.0f, 2.0f, 3.0f, 5.0f, 2.0f, 3.0f, 5.0f};
    const std::vector<double> damp = damping(s, c, G);
    auto at = [&](int r, int col) {
        return damp[static_cast<std::size_t>(s.m.MSKY[static_cast<std::size_t>(col - 1)] - (col - r) - 1)];
    };
    for (int d = 0; d < 3; ++d) {
        const double g = G[static_cast<std::size_t>(d)];
        // The integral of (1 - xi)^2 (c0 + c1 xi) L is L (c0/3 + c1/12). The coupling, with xi (1
        // - xi), is L (c0/6 + c1/12); the far end, with xi^2, is L (c0/3 + c1/4).
        EXPECT_NEAR(at(d + 1, d + 1), g * L * (c0 / 3 + c1 / 12), 1e-12) << d;  // node 2: start of element 2
        EXPECT_NEAR(at(d + 1, d + 4), g * L * (c0 / 6 + c1 / 12), 1e-12) << d;
        EXPECT_NEAR(at(d + 4, d + 4), g * L * (c0 / 3 + c1 / 4), 1e-12) << d;  // node 3: end of element 2
    }
}

TEST(Hydamp, TenElementLineSumsToTheInteriorLengthsAndAThirdOfTheEnds) {
    const int NEL = 10;
    Straight s(-10.0, NEL);
    // x = 3n + 0.1 n^2 gives element lengths 3 + 0.1 (2n + 1): 3.1, 3.3, ... 4.9.
    for (int n = 0; n <= NEL; ++n) s.m.NODE_COORDS[static_cast<std::size_t>(3 * n)] = 3.0 * n + 0.1 * n * n;
    ASSERT_EQ(s.bernt(5, 3, 0, 0.1f, 2.0f), 0);
    const double cu = 0.6;
    const std::vector<double> c(static_cast<std::size_t>(9 * NEL), cu);
    std::vector<float> G;
    for (int e = 0; e < NEL; ++e) G.insert(G.end(), {2.0f, 3.0f, 5.0f});
    const std::vector<double> damp = damping(s, c, G);
    const int NEQ = 3 * NEL - 3;
    double sum[3] = {};
    for (int col = 1; col <= NEQ; ++col) {
        // Column height from consecutive diagonal positions; rows col - h + 1 to col are the
        // stored part of the column.
        const int h = s.m.MSKY[static_cast<std::size_t>(col - 1)] - (col > 1 ? s.m.MSKY[static_cast<std::size_t>(col - 2)] : 0);
        for (int r = col - h + 1; r <= col; ++r) {
            const double v = damp[static_cast<std::size_t>(s.m.MSKY[static_cast<std::size_t>(col - 1)] - (col - r) - 1)];
            // Summing stored entries, with off-diagonals counted twice for symmetry, gives G c
            // times the integral of the squared sum of free shape functions. That is L for an
            // interior element and L/3 for an end element with one free node.
            if ((r - 1) % 3 == (col - 1) % 3)
                sum[(col - 1) % 3] += r == col ? v : 2.0 * v;
            else
                EXPECT_EQ(v, 0.0);  // directions do not couple with R = identity
        }
    }
    double interior = 0.0;
    for (int e = 2; e < NEL; ++e) interior += s.elen[static_cast<std::size_t>(e - 1)];
    const double ends = (s.elen[0] + s.elen[static_cast<std::size_t>(NEL - 1)]) / 3.0;
    for (int d = 0; d < 3; ++d)
        EXPECT_NEAR(sum[d], G[static_cast<std::size_t>(d)] * cu * (interior + ends), 1e-11) << d;
}

}  // namespace
}  // namespace talvex::fd_points_tests
