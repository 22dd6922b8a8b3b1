// ctest-labels: zvf_matrices_drift
// The matrices and drift readers of the interface file on generated files:
// the degrees of freedom taken, the unit factors, the lowest frequency,
// the choice of the drift data type, the body transformation and the
// wave-drift damping, checked against hand arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "support/dhs_files.hpp"
#include "zvf_session.hpp"

namespace zvf_matrices_drift_tests {

using namespace zvf_test;

namespace {

// ---- matrices -------------------------------------------------------------

struct Matrices {
    // Column-major n x n results of the reader, one vector per matrix kind; read_matrices prefills
    // them with -9, so an entry the reader never wrote stays -9 instead of passing as zero.
    std::vector<float> mass, added, damping, restoring;
    // Prefilled with -9 so that a centre of gravity the reader leaves unset cannot pass for a
    // computed one.
    std::array<float, 3> cog{-9, -9, -9};
    // n is the order passed to the reader and the leading dimension used by at().
    int text_length = 0, status = 0, n = 0;
    std::string text;
    talvex::ZvfMessages msg;
    // One-based (i, j) in column-major order with leading dimension n: for n = 3, element (2, 3)
    // is index 1 + 3 * 2 = 7; vector::at throws on an index past n * n.
    float at(const std::vector<float>& m, int i, int j) const { return m.at(static_cast<std::size_t>((i - 1) + n * (j - 1))); }
    // One-based message line; vector::at throws if the reader produced fewer lines, so a missing
    // line fails the test.
    std::string line(int k) const { return msg.at(static_cast<std::size_t>(k - 1)); }
};

// max_freq is the frequency-list limit handed to the reader; the default 200 is far above any file
// generated here, so only AddedMassOfTheLowestFrequencyOnly lowers it to force the overflow.
Matrices read_matrices(int body, int n, int max_freq = 200) {
    Matrices m;
    m.n = n;
    const auto nn = static_cast<std::size_t>(n * n);
    // All four matrices get the same -9 prefill, so a test that expects zeros proves the reader
    // cleared or wrote them.
    for (auto* v : {&m.mass, &m.added, &m.damping, &m.restoring}) v->assign(nn, -9.0f);
    // The reader fills the matrices, the centre of gravity, the text and its length, the messages
    // and the status for the body number and order n.
    talvex::RMASZVF(m.mass, m.cog, m.added, m.damping, m.restoring, body, max_freq, n, m.text_length, m.text, m.msg,
                    m.status);
    return m;
}

using ZvfMatrices = ZvfSession;

// Only 3 and 6 degrees of freedom are accepted; 4 is refused with status 116 and a three-line
// message followed by a blank line.
TEST_F(ZvfMatrices, DegreesOfFreedomMustBeThreeOrSix) {
    ASSERT_EQ(open_file(matrix_file(9.80665f, 1025.0f, {0.5f}), "ZVF"), 0);
    Matrices m = read_matrices(1, 4);
    EXPECT_EQ(m.status, 116);
    EXPECT_EQ(m.line(1), L80("Error reading Vandu Hydrodynamic Results File in RMASZVF."));
    EXPECT_EQ(m.line(2), L80("The number of degrees of freedom of system must be 3 or 6. Current value is: 4"));
    EXPECT_EQ(m.line(3), L80("Error flag: 116"));
    EXPECT_EQ(m.line(4), L80(""));
    // Each mass entry is expected to be zero even though it was prefilled with -9, so the refusal
    // still clears the output.
    for (float v : m.mass) EXPECT_EQ(v, 0.0f);
}

// With n = 3 the reader keeps degrees of freedom 1, 2 and 6: a ten_p_q element is 10 p + q, so
// reduced element (3, 3) is file element (6, 6) = 66 and (1, 3) is (1, 6) = 16.
TEST_F(ZvfMatrices, ThreeDegreesOfFreedomTakeSurgeSwayYaw) {
    ZvfFile f = matrix_file(9.80665f, 1025.0f, {0.5f});
    // A kind 11 record (the mass) for body 1, whose internal reference is 2 in both reference
    // words, at result case 0.
    f.add("W1MATRIX", 1, w1matrix(1, internal_ref(1), internal_ref(1), 0, 11, ten_p_q));
    ASSERT_EQ(open_file(f, "ZVU"), 0);
    Matrices m = read_matrices(1, 3);
    ASSERT_EQ(m.status, 0) << m.line(1) << m.line(2);
    // Reduced rows 1, 2, 3 come from file rows 1, 2, 6, and the columns are picked the same way.
    const float rows[3][3] = {{11, 12, 16}, {21, 22, 26}, {61, 62, 66}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(m.at(m.mass, i, j), rows[i - 1][j - 1]) << i << j;
    // The file has no kind 12 record, so the added mass is expected to be all zero rather than the
    // -9 prefill.
    for (float v : m.added) EXPECT_EQ(v, 0.0f);
    // The text comes back padded to 72 characters; text_length 8 counts "MATRICES" without its
    // trailing blanks.
    EXPECT_EQ(m.text.size(), 72u);
    EXPECT_EQ(m.text.substr(0, 9), "MATRICES ");
    EXPECT_EQ(m.text_length, 8);
}

// With a gravity of 32.174, every element of 1.0 is scaled by M, and by one factor of L for each
// rotational index (4 to 6) it carries.
TEST_F(ZvfMatrices, FeetAndLongTonsScaleByRotationCount) {
    ZvfFile f = matrix_file(32.174f, 0.028567f, {0.5f});
    int r = 1;
    // Kinds 11, 22 and 31 fill the mass, damping and restoring matrices with ones at result case
    // 0.
    for (int kind : {11, 22, 31}) f.add("W1MATRIX", 1, w1matrix(r++, internal_ref(1), internal_ref(1), 0, kind, [](int, int) { return 1.0f; }));
    // The kind 12 record belongs to result case 11, the only frequency of this file, and all its
    // elements are 2.0.
    f.add("W1MATRIX", 1, w1matrix(r, internal_ref(1), internal_ref(1), 11, 12, [](int, int) { return 2.0f; }));
    ASSERT_EQ(open_file(f, "ZVF"), 0);
    Matrices m = read_matrices(1, 6);
    ASSERT_EQ(m.status, 0) << m.line(1) << m.line(2);
    // M and L are the expected mass and length factors.
    const float M = 1016.0469f, L = 0.3048f;
    for (const auto* mat : {&m.mass, &m.damping, &m.restoring}) {
        EXPECT_FLOAT_EQ(m.at(*mat, 1, 1), M);
        // Worked example: element (1, 5) has one rotational index, so 1.0 becomes M * L =
        // 1016.0469 * 0.3048.
        EXPECT_FLOAT_EQ(m.at(*mat, 1, 5), M * L);
        EXPECT_FLOAT_EQ(m.at(*mat, 5, 1), M * L);
        EXPECT_FLOAT_EQ(m.at(*mat, 5, 5), M * L * L);
    }
    // Both indices 4 and 6 are rotational, so 2.0 becomes 2 M L^2.
    EXPECT_FLOAT_EQ(m.at(m.added, 4, 6), 2.0f * M * L * L);
    EXPECT_EQ(m.line(3), L80("Assumed mass unit of ZVF data is UK long ton (ton)."));
}

// Only the kind 12 record of the lowest-frequency case is kept; of two equal lowest frequencies,
// the earlier case (12) wins over case 13.
TEST_F(ZvfMatrices, AddedMassOfTheLowestFrequencyOnly) {
    // Frequencies 0.5, 0.2, 0.2, 1.0 of cases 11 ... 14: the first 0.2 wins.
    for (int c : {12, 13}) {
        ZvfFile f = matrix_file(9.80665f, 1025.0f, {0.5f, 0.2f, 0.2f, 1.0f});
        f.add("W1MATRIX", 1, w1matrix(1, internal_ref(1), internal_ref(1), c, 12, ten_p_q));
        // Each case gets its own file name, so the second file does not reuse the first one.
        ASSERT_EQ(open_file(f, "ZVF", "case" + std::to_string(c)), 0);
        Matrices m = read_matrices(1, 6);
        // A record for another frequency still belongs to the body: no 114.
        ASSERT_EQ(m.status, 0);
        // Element (2, 3) is 10 * 2 + 3 = 23 when the record sits at case 12; at case 13 the added
        // mass stays zero.
        EXPECT_EQ(m.at(m.added, 2, 3), c == 12 ? 23.0f : 0.0f);
    }
    // Too small a frequency list: status 1.
    Matrices small = read_matrices(1, 6, 3);
    EXPECT_EQ(small.status, 1);
    EXPECT_EQ(small.line(1), L80("Error reading Vandu Hydrodynamic Results File in RMASZVF. Data type WDRESREF"));
    EXPECT_EQ(small.line(3), L80("Limit on frequencies array       : 3"));
}

// Body 1 has internal reference 2: record 1 pairs references 2 and 1, and record 2 has references
// 1 and 1, so no record has both references equal to 2.
TEST_F(ZvfMatrices, RecordsOfAnotherBodyOnlyGive114) {
    ZvfFile f = matrix_file(9.80665f, 1025.0f, {0.5f});
    f.add("W1MATRIX", 1, w1matrix(1, internal_ref(1), internal_ref(2), 0, 11, ten_p_q));
    f.add("W1MATRIX", 1, w1matrix(2, internal_ref(2), internal_ref(2), 0, 11, ten_p_q));
    ASSERT_EQ(open_file(f, "ZVN"), 0);
    Matrices m = read_matrices(1, 6);
    // Status 114 is expected when W1MATRIX records exist but none of them belongs to the requested
    // body.
    EXPECT_EQ(m.status, 114);
    EXPECT_EQ(m.line(1), L80("Error reading Vandu Hydrodynamic Results File in RMASZVF. Data type W1MATRIX"));
    EXPECT_EQ(m.line(2), L80("Body is not found among the hydrodynamic matrix records on file."));
    EXPECT_EQ(m.line(3), L80("Body identification no.: 1"));
    // The message reports the internal reference found for body 1 through its WBODY record.
    EXPECT_EQ(m.line(4), L80("Internal reference no. : 2"));
    // No W1MATRIX at all: message D with the count status.
    ASSERT_EQ(open_file(matrix_file(9.80665f, 1025.0f, {0.5f}), "ZVN", "nomatrix"), 0);
    Matrices d = read_matrices(1, 6);
    EXPECT_GT(d.status, 0);
    EXPECT_EQ(d.line(1), L80("Error checking  Vandu Hydrodynamic Results File in RMASZVF. Data type W1MATRIX"));
}

// Records 1, 2 and 4 exist but record 3 does not: reading stops at the gap, so the kind 11 record
// 4 never reaches the mass.
TEST_F(ZvfMatrices, ReadingStopsAtTheFirstMissingRecord) {
    ZvfFile f = matrix_file(9.80665f, 1025.0f, {0.5f});
    f.add("W1MATRIX", 1, w1matrix(1, internal_ref(1), internal_ref(1), 0, 22, ten_p_q));
    f.add("W1MATRIX", 1, w1matrix(2, internal_ref(1), internal_ref(1), 0, 31, ten_p_q));
    f.add("W1MATRIX", 1, w1matrix(4, internal_ref(1), internal_ref(1), 0, 11, ten_p_q));
    ASSERT_EQ(open_file(f, "ZVN"), 0);
    Matrices m = read_matrices(1, 6);
    ASSERT_EQ(m.status, 0);
    // Damping (6, 6) comes from record 1 (kind 22): 10 * 6 + 6 = 66.
    EXPECT_EQ(m.at(m.damping, 6, 6), 66.0f);
    EXPECT_EQ(m.at(m.restoring, 1, 2), 12.0f);
    // Mass stays zero because its only record lies past the missing record 3.
    for (float v : m.mass) EXPECT_EQ(v, 0.0f);
}

// Body 2 sits at (1, 0, 0) in its own system; its transform turns local x into global y and then
// adds (5, 7, 0), so the point maps to (5, 8, 0), whereas a direction would only be rotated to (0,
// 1, 0).
TEST_F(ZvfMatrices, CentreOfGravityIsAPoint) {
    ZvfFile f = matrix_file(9.80665f, 1025.0f, {0.5f});
    f.add("W1MATRIX", 1, w1matrix(1, internal_ref(2), internal_ref(2), 0, 11, ten_p_q));
    ASSERT_EQ(open_file(f, "ZVF"), 0);
    Matrices m = read_matrices(2, 3);
    ASSERT_EQ(m.status, 0);
    EXPECT_FLOAT_EQ(m.cog[0], 5.0f);
    EXPECT_FLOAT_EQ(m.cog[1], 8.0f);
    EXPECT_FLOAT_EQ(m.cog[2], 0.0f);
}

// ---- drift ------------------------------------------------------------------

struct Drift {
    // Outputs sized from the limits: drift md x mf x n, damping md x mf x n x 3, one frequency per
    // slot of mf and one direction per slot of md.
    std::vector<float> drift, damping, fre, dir;
    // mf and md are the array limits handed to the reader; nfreq and ndir are the counts it
    // reports; the reader also writes indicator, which is passed in.
    int indicator = 0, nfreq = 0, ndir = 0, text_length = 0, status = 0, n = 0, mf = 0, md = 0;
    std::string text;
    talvex::ZvfMessages msg;
    // Direction position k varies fastest, then frequency position u, then degree of freedom d:
    // with md = 2 and mf = 3, at(2, 3, 1) is index 1 + 2 * 2 = 5.
    float at(int k, int u, int d) const {
        return drift.at(static_cast<std::size_t>((k - 1) + md * ((u - 1) + mf * (d - 1))));
    }
    // Like at() with one more index: d runs up to n and c from 1 to 3 and varies slowest, so
    // damp(1, 1, 1, 3) with md = 2, mf = 1 and n = 3 is index 2 * (0 + 1 * (0 + 3 * 2)) = 12.
    float damp(int k, int u, int d, int c) const {
        return damping.at(static_cast<std::size_t>((k - 1) + md * ((u - 1) + mf * ((d - 1) + n * (c - 1)))));
    }
    std::string line(int k) const { return msg.at(static_cast<std::size_t>(k - 1)); }
};

// indicator defaults to 5 so that the tests can see whether the reader replaced it (0, 1 or -1) or
// left it alone.
Drift read_drift(int body, int n, int mf, int md, int indicator = 5) {
    Drift d;
    d.n = n;
    d.mf = mf;
    d.md = md;
    d.indicator = indicator;
    // Each output is prefilled with -9 so that entries left unwritten stay apart from written
    // zeros.
    d.drift.assign(static_cast<std::size_t>(md * mf * n), -9.0f);
    d.damping.assign(static_cast<std::size_t>(md * mf * n * 3), -9.0f);
    d.fre.assign(static_cast<std::size_t>(mf), -9.0f);
    d.dir.assign(static_cast<std::size_t>(md), -9.0f);
    talvex::RWDCZVF(d.drift, d.damping, d.indicator, d.fre, d.dir, body, mf, md, n, d.nfreq, d.ndir, d.text_length,
                    d.text, d.msg, d.status);
    return d;
}

using ZvfDrift = ZvfSession;

// W2HDRIFT words 4 to 6 carry surge, sway and yaw; W2MDRIFT words 4 to 9 carry all six components.
TEST_F(ZvfDrift, ChoiceOfTheDriftDataType) {
    const std::vector<float> H{1, 2, 3}, M{10, 20, 30, 40, 50, 60};
    struct Case {
        const char* what;
        std::vector<float> h, m;
        int n;
        std::vector<float> expected;
        bool message_n;
    };
    // Choice, case by case: with 3 dof W2HDRIFT wins; W2MDRIFT alone gives words 4, 5 and 9. With
    // 6 dof, components 3 to 5 come from W2MDRIFT when it exists, and 1, 2 and 6 come from
    // W2HDRIFT when it exists.
    const Case cases[] = {
        {"3 dof, both: W2HDRIFT", H, M, 3, {1, 2, 3}, false},
        {"3 dof, W2MDRIFT only: words 4, 5, 9", {}, M, 3, {10, 20, 60}, false},
        {"6 dof, W2HDRIFT only", H, {}, 6, {1, 2, 0, 0, 0, 3}, true},
        {"6 dof, both", H, M, 6, {1, 2, 30, 40, 50, 3}, false},
        {"6 dof, W2MDRIFT only", {}, M, 6, {10, 20, 30, 40, 50, 60}, false},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DriftContent content;
        content.h = c.h;
        content.m = c.m;
        ASSERT_EQ(open_file(drift_file(content), "ZVF", "c" + std::to_string(k++)), 0);
        // mf = 1 and md = 2: the file has a single direction and a single frequency, so the limits
        // are large enough.
        Drift d = read_drift(1, c.n, 1, 2);
        EXPECT_EQ(d.status, 0) << d.line(1) << d.line(2);
        for (int dof = 1; dof <= c.n; ++dof) EXPECT_FLOAT_EQ(d.at(1, 1, dof), c.expected[static_cast<std::size_t>(dof - 1)]) << dof;
        // No damping on the file: indicator 0 and message M, unless N wins.
        EXPECT_EQ(d.indicator, 0);
        if (c.message_n) {
            EXPECT_EQ(d.line(1), L80("Reading Vandu Hydrodynamic Results File in RWDCZVF for 6 dof run."));
            EXPECT_EQ(d.line(2), L80("Data type W2MDRFT is not found. "));
            EXPECT_EQ(d.line(3), L80("Mean drift force coefficients available only for components 1, 2 and 6."));
            EXPECT_EQ(d.line(4), L80(" "));
        } else {
            EXPECT_EQ(d.line(1), L80("Reading Vandu Hydrodynamic Results File in RWDCZVF."));
            EXPECT_EQ(d.line(2), L80("Wave drift damping coefficients, data type W2WDDMAT. No record found."));
            EXPECT_EQ(d.line(3), L80("Number of degrees of freedom: " + std::to_string(c.n)));
        }
    }
    // Neither type: status sh and message E.
    ASSERT_EQ(open_file(drift_file({}), "ZVF", "neither"), 0);
    Drift d = read_drift(1, 3, 1, 2);
    EXPECT_GT(d.status, 0);
    // The error leaves the indicator at the 5 passed in.
    EXPECT_EQ(d.indicator, 5);
    EXPECT_EQ(d.line(1), L80("Error checking Vandu Hydrodynamic Results File in RWDCZVF."));
    EXPECT_EQ(d.line(2), L80("Mean drift force coefficients. Data types W2HDRFT, W2MDRFT."));
    EXPECT_EQ(d.line(3), L80("Data types not found or contain errors. Number of degrees of freedom: 3"));
    EXPECT_EQ(d.line(4), L80("Vandu error flags (W2HDRFT, W2MDRFT): " + std::to_string(d.status) + ", " +
                             std::to_string(d.status)));
    // And 116 for 4 degrees of freedom.
    EXPECT_EQ(read_drift(1, 4, 1, 1).status, 116);
}

// In these feet units surge and sway scale by 47.880257, and yaw by a further 0.3048: 3 *
// 47.880257 * 0.3048 = 43.7817.
TEST_F(ZvfDrift, FeetAndSlugs) {
    DriftContent c;
    c.g = 32.174f;
    c.rho = 1.9905f;
    c.h = {1, 2, 3};
    ASSERT_EQ(open_file(drift_file(c), "ZVU"), 0);
    Drift d = read_drift(1, 3, 1, 2);
    ASSERT_EQ(d.status, 0);
    EXPECT_NEAR(d.at(1, 1, 1), 47.880257f, 1e-4f);
    EXPECT_NEAR(d.at(1, 1, 2), 95.760513f, 1e-4f);
    EXPECT_NEAR(d.at(1, 1, 3), 43.781708f, 1e-4f);
}

// Body 2 is yawed 90 degrees: surge 1 becomes sway 1 and roll 2 becomes pitch 2, and the (5, 7, 0)
// translation adds no moment.
TEST_F(ZvfDrift, YawedBodyTurnsSurgeIntoSwayWithoutTranslation) {
    DriftContent c;
    c.m = {1, 0, 0, 2, 0, 0};
    ASSERT_EQ(open_file(drift_file(c), "ZVF"), 0);
    Drift d = read_drift(2, 6, 1, 2);
    ASSERT_EQ(d.status, 0);
    const float expected[6] = {0, 1, 0, 0, 2, 0};
    for (int dof = 1; dof <= 6; ++dof) EXPECT_FLOAT_EQ(d.at(1, 1, dof), expected[dof - 1]) << dof;
}

TEST_F(ZvfDrift, DampingByTheFrequencyAndGravity) {
    // Nine words from word 4 hold a 3 x 3 matrix by columns: word 4 + (p - 1) + 3 (q - 1), so (1,
    // 3) is word 10, which is index 6.
    std::vector<float> wdd(9, 0.0f);
    wdd[0] = 2.0f;  // word 4: (1, 1)
    wdd[6] = 3.0f;  // word 10: (1, 3)
    wdd[4] = 5.0f;  // word 8: (2, 2)
    struct Case {
        float g;
        bool global;
        int status;
    };
    int k = 0;
    // With g = 9.81 and with g = 0 the damping still comes out divided by 9.81; without a global
    // record the read fails with status 1.
    for (const Case& gc : {Case{9.81f, true, 0}, Case{0.0f, true, 0}, Case{9.81f, false, 1}}) {
        SCOPED_TRACE(::testing::Message() << "g " << gc.g << " global " << gc.global);
        DriftContent c;
        c.g = gc.g;
        c.rho = 1025.0f * 9.81f / 9.80665f;  // SI within the windows
        c.global = gc.global;
        c.h = {1, 2, 3};
        c.wdd = wdd;
        ASSERT_EQ(open_file(drift_file(c), "ZVF", "g" + std::to_string(k++)), 0);
        for (int n : {3, 6}) {
            Drift d = read_drift(1, n, 1, 2);
            EXPECT_EQ(d.status, gc.status);
            // The drift is read before the damping, so even the failing case has drift 1.
            EXPECT_FLOAT_EQ(d.at(1, 1, 1), 1.0f);  // the drift is read first
            if (gc.status == 1) {
                EXPECT_EQ(d.indicator, 5);
                EXPECT_EQ(d.line(1), L80("Error reading Vandu Hydrodynamic Results File in RWDCZVF. Data type WGLOBDEF"));
                EXPECT_EQ(d.line(4), L80("Vandu error flag                 : 1"));
                continue;
            }
            // Indicator 1 marks damping read from W2WDDMAT.
            EXPECT_EQ(d.indicator, 1);
            // N = M / (g L^2) = 1 / 9.81 either way when L = 1.
            EXPECT_NEAR(d.damp(1, 1, 1, 1), 2.0f * 0.5f / 9.81f, 1e-7f);
            EXPECT_NEAR(d.damp(1, 1, 1, 1), 0.10193679f, 1e-7f);
            // Column 3 is divided by the frequency instead: 3 / 0.5 = 6.
            EXPECT_FLOAT_EQ(d.damp(1, 1, 1, 3), 6.0f);
            const int yaw = n == 3 ? 3 : 6;
            // Element (2, 2) = 5 is scaled like (1, 1): 5 * 0.5 / 9.81.
            EXPECT_NEAR(d.damp(1, 1, 2, 2), 5.0f * 0.5f / 9.81f, 1e-7f);
            // The yaw row takes position 3 with 3 dof and 6 with 6 dof; its column 1 is zero.
            EXPECT_EQ(d.damp(1, 1, yaw, 1), 0.0f);
        }
    }
}

// At zero frequency the damping is refused but the drift is still returned.
TEST_F(ZvfDrift, ZeroFrequencyRefusesTheDampingOnly) {
    DriftContent c;
    c.h = {1, 2, 3};
    c.wdd = std::vector<float>(9, 1.0f);
    c.omega = 0.0f;
    ASSERT_EQ(open_file(drift_file(c), "ZVF"), 0);
    Drift d = read_drift(1, 3, 1, 2);
    EXPECT_EQ(d.status, 0);
    // Indicator -1 marks the refused damping, with status 0.
    EXPECT_EQ(d.indicator, -1);
    EXPECT_FLOAT_EQ(d.at(1, 1, 3), 3.0f);
    EXPECT_EQ(d.ndir, 1);
    EXPECT_EQ(d.line(1), L80("Reading Vandu Hydrodynamic Results File in RWDCZVF."));
    EXPECT_EQ(d.line(2), L80("Wave drift damping coefficients, data type W2WDDMAT. Zero or negative frequency."));
    EXPECT_EQ(d.line(3), L80("Internal frequency result case reference no.              : 1"));
    // Every damping entry is expected to be zero, so the -9 prefill was cleared.
    for (float v : d.damping) EXPECT_EQ(v, 0.0f);
}

// Cases 1 and 2 have frequencies 0.5 and 1.0, and record values are 10 b + c.
TEST_F(ZvfDrift, DampingOfTwoBodiesWithoutDefinitionLine) {
    // Formatted, no definition line for W2WDDMAT: the records of one body
    // for two result cases keep both references.
    ZvfFile f;
    global(f, 9.81f, 1025.0f, 0, 0);
    bodies(f);
    f.add("WDRESREF", 1, wdresref(1, {1, 0.0f}, {1, 0.5f}, true));
    f.add("WDRESREF", 1, wdresref(2, {1, 0.0f}, {2, 1.0f}, true));
    for (int b = 1; b <= 2; ++b)
        for (int c = 1; c <= 2; ++c) {
            f.add("W2HDRIFT", 2, per_case(internal_ref(b), c, {1, 2, 3}));
            f.add("W2WDDMAT", 2, per_case(internal_ref(b), c, std::vector<float>(9, static_cast<float>(10 * b + c))));
        }
    ASSERT_EQ(open_file(f, "ZVF"), 0);
    for (int b = 1; b <= 2; ++b) {
        // mf = 2 holds both frequencies.
        Drift d = read_drift(b, 3, 2, 2);
        ASSERT_EQ(d.status, 0);
        EXPECT_EQ(d.indicator, 1);
        // Body 2, case 1: 21 / 0.5 = 42 in column 3.
        EXPECT_FLOAT_EQ(d.damp(1, 1, 1, 3), static_cast<float>(10 * b + 1) / 0.5f) << b;
        EXPECT_FLOAT_EQ(d.damp(1, 2, 1, 3), static_cast<float>(10 * b + 2) / 1.0f) << b;
    }
}

// Six cases: direction i has value 0.5 i and frequency j has value 0.3 (4 - j), so j = 3 gives the
// lowest, 0.3; each drift record stores 10 i + j.
TEST_F(ZvfDrift, ListsAgainstTheMaxima) {
    ZvfFile f;
    global(f, 9.80665f, 1025.0f, 0, 0);
    bodies(f);
    int r = 1;
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j) {
            f.add("WDRESREF", 1, wdresref(r, {i, 0.5f * static_cast<float>(i)}, {j, 0.3f * static_cast<float>(4 - j)}, true));
            f.add("W2HDRIFT", 2, per_case(internal_ref(1), r, {static_cast<float>(10 * i + j), 0, 0}));
            ++r;
        }
    ASSERT_EQ(open_file(f, "ZVN"), 0);
    // mf = 1 is below the 3 frequencies: status 1, but the counts 3 and 2 are still reported.
    Drift first = read_drift(1, 3, 1, 1);
    EXPECT_EQ(first.status, 1);
    EXPECT_EQ(first.nfreq, 3);
    EXPECT_EQ(first.ndir, 2);
    EXPECT_EQ(first.line(1), L80("Error reading Vandu Hydrodynamic Results File in RWDCZVF. Data type WDRESREF"));
    EXPECT_EQ(first.line(2), L80("Number of frequencies on ZVF file: 3"));
    // mf is now large enough but md = 1 is below the 2 directions.
    Drift dirs = read_drift(1, 3, 3, 1);
    EXPECT_EQ(dirs.status, 1);
    EXPECT_EQ(dirs.line(2), L80("Number of wave directions on ZVF file: 2"));
    EXPECT_EQ(dirs.line(4), L80("Array is too small to contain all occurencies of wave directions on ZVF file."));
    // One direction slot more than needed, and indicator 0 passed in.
    Drift d = read_drift(1, 3, first.nfreq, first.ndir + 1, 0);
    ASSERT_EQ(d.status, 0);
    // Frequencies ascending: 0.3 (index 3) ... 0.9 (index 1).
    for (int k = 1; k <= 2; ++k)
        for (int u = 1; u <= 3; ++u) EXPECT_EQ(d.at(k, u, 1), static_cast<float>(10 * k + (4 - u))) << k << u;
    EXPECT_FLOAT_EQ(d.fre[0], 0.3f);
    // The directions are ascending too: 0.5 and then 1.0.
    EXPECT_FLOAT_EQ(d.dir[1], 1.0f);
}

// Sets the table position (IPTAB) of the WDRESREF header in a direct-access
// file: after the name's text item (2051, "WDRE", "SREF") come F, NRTAB and
// IPTAB.  False when the file has no such header.
bool damage_result_case_table(const std::string& file, std::int32_t iptab) {
    // The whole file as 32-bit words.
    auto w = dhs_test::read_words(file);
    const std::vector<std::int32_t> name{2051, zvn_test::chars4("WDRE"), zvn_test::chars4("SREF")};
    const auto at = std::search(w.begin(), w.end(), name.begin(), name.end());
    // IPTAB sits 5 words after the name's first word, so at least 6 words must follow from there.
    if (at == w.end() || w.end() - at <= 5) return false;
    // Offsets 3, 4 and 5 after the name's first word are F, NRTAB and IPTAB.
    at[5] = iptab;
    dhs_test::write_words(file, w);
    return true;
}

// A direct-access file whose WDRESREF table position, damaged, is a word at
// the edges of the integers: its entries lie beyond any file.  The readers
// meet the results layer's refusal of the read (-7324) when they list the
// result cases, and say so in their messages.
TEST_F(ZvfDrift, DamagedTablePositionOfTheResultCasesIsAFailedRead) {
    DriftContent c;
    c.h = {1, 2, 3};
    int k = 0;
    // Both edges of the 32-bit range, and one step inside each.
    for (const std::int32_t iptab : {INT32_MAX, INT32_MAX - 1, INT32_MIN, INT32_MIN + 1}) {
        SCOPED_TRACE(iptab);
        const std::string stem = "damaged" + std::to_string(++k), file = path(stem + ".ZVN");
        // Written directly as ZVN and damaged before opening, so open() takes the stem of a file
        // that already exists.
        drift_file(c).write_zvn(file);
        ASSERT_TRUE(damage_result_case_table(file, iptab));
        ASSERT_EQ(open(stem, "ZVN"), 0);
        Drift d = read_drift(1, 3, 1, 2);
        // -7324 is passed through as the reader's status.
        EXPECT_EQ(d.status, -7324);
        EXPECT_EQ(d.line(1), L80("Error reading Vandu Hydrodynamic Results File in RWDCZVF."));
        EXPECT_EQ(d.line(2), L80("Reading frequency/heading records. Vandu error flag: -7324   "));
        // The failed read left the record library's flag set for this file:
        // cleared, the matrices reader meets the damage for itself.
        brakor::dhs_control().IERR = 0;
        // Same damaged file, read by the matrices reader.
        Matrices m = read_matrices(1, 3);
        EXPECT_EQ(m.status, -7324);
        EXPECT_EQ(m.line(1), L80("Error reading Vandu Hydrodynamic Results File in RMASZVF."));
        EXPECT_EQ(m.line(2), L80("Reading frequency record. Vandu error flag: -7324"));
    }
}

// A read of a damaged file that fails in the record library leaves its
// error flag negative.  The next file opened is read as it is read alone,
// in each variant: the failure of the last one stays with it.
TEST_F(ZvfDrift, AFileAfterADamagedOneReadsAsAlone) {
    DriftContent c;
    c.h = {1, 2, 3};
    for (const char* variant : {"ZVN", "ZVF", "ZVU"}) {
        SCOPED_TRACE(variant);
        const std::string ext(variant);
        // Reads the intact file alone first, as the reference for the read after the damaged file.
        ASSERT_EQ(open_file(drift_file(c), variant, "good"), 0);
        const Drift alone = read_drift(1, 3, 1, 2);
        ASSERT_EQ(alone.status, 0) << alone.line(1);
        // A position inside the words a file may hold, past this file's.
        drift_file(c).write_zvn(path("damaged.ZVN"));
        ASSERT_TRUE(damage_result_case_table(path("damaged.ZVN"), INT32_MAX - 1));
        ASSERT_EQ(open("damaged", "ZVN"), 0);
        EXPECT_EQ(read_drift(1, 3, 1, 2).status, -7324);
        // The failed read must leave the library flag negative; otherwise the check that follows
        // would prove nothing.
        ASSERT_LT(brakor::dhs_control().IERR, 0);
        // Reopens the intact file in the variant under test.
        ASSERT_EQ(open("good", ext), 0) << messages();
        const Drift after = read_drift(1, 3, 1, 2);
        EXPECT_EQ(after.status, 0) << after.line(1);
        // The drift, frequencies and directions are expected to equal the read taken alone.
        EXPECT_EQ(after.drift, alone.drift);
        EXPECT_EQ(after.fre, alone.fre);
        EXPECT_EQ(after.dir, alone.dir);
        // A successful read leaves the library flag cleared.
        EXPECT_EQ(brakor::dhs_control().IERR, 0);
    }
}

}  // namespace

}  // namespace zvf_matrices_drift_tests
