// Table interpolation family: engine, one- and two-dimensional members.
#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "numerics/table_interp.hpp"
#include "numerics/unit_output.hpp"

namespace talvex::table_interp_tests {
namespace {

using cf = std::complex<float>;

// Drops trailing blanks so that fixed-length, blank-padded messages compare with plain text. An
// all-blank string gives npos + 1 = 0, and so "".
std::string text(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

// Every test starts from a fresh family state and captures the trace.
struct InterpFixture : ::testing::Test {
    // Every record the family writes, in order. The writer also checks that each record goes to
    // unit 6.
    std::vector<std::string> trace;
    void SetUp() override {
        // Clears the remembered index and the failure text, since both change how the next search
        // and call behave.
        table_interp_state().reset();
        set_unit_record_writer([this](int unit, std::string_view r) {
            EXPECT_EQ(unit, 6);
            trace.emplace_back(r);
        });
    }
    // Detaches the writer, whose lambda captures this fixture.
    void TearDown() override { set_unit_record_writer(nullptr); }
};

// ------------------------------------------------------------- engine ----

using EngineTest = InterpFixture;

TEST_F(EngineTest, SearchRulesAndRememberedIndex) {
    const std::vector<float> xt{0, 1, 2, 3};
    // Runs one search over xt = {0,1,2,3} (NT = 4) with ix preset to -9, so any entry left
    // unwritten shows up.
    auto search = [&](std::vector<float> x) {
        std::vector<int> ix(x.size(), -9);
        BISECT_LAST_INDEX(x, xt, ix);
        return ix;
    };
    // Indices are 1-based intervals: 0 below XT(1) and NT above XT(NT). Only the first point is
    // bisected, so -1 gives 0. Each later point walks forward to the first interval whose upper
    // end reaches it: 0 stays 0, 1 gives 1 and 3 gives 3.
    EXPECT_EQ(search({-1, 0, 0.5f, 1, 2.5f, 3, 4}), (std::vector<int>{0, 0, 1, 1, 3, 3, 4}));
    // The remembered index is the one found for the first point of the last search, here 0 for -1.
    EXPECT_EQ(table_interp_state().interp_last_index, 0);
    EXPECT_EQ(search({0}), (std::vector<int>{1}));  // a first point at XT(1) is inside
    EXPECT_EQ(search({3}), (std::vector<int>{3}));  // a first point at XT(NT) gets NT - 1 ...
    EXPECT_EQ(search({5}), (std::vector<int>{4}));
    // After querying 5, the remembered index is NT = 4. The first point 3, at XT(NT), therefore
    // keeps 4, and 2, which is below its predecessor, stays there too.
    EXPECT_EQ(search({3, 2}), (std::vector<int>{4, 4}));        // ... unless NT was remembered
    EXPECT_EQ(search({2.5f, 0.5f}), (std::vector<int>{3, 3}));  // the walk never moves back
    // Empty query: nothing changes.
    EXPECT_TRUE(search({}).empty());
    EXPECT_EQ(table_interp_state().interp_last_index, 3);
    // Too few points.
    const std::vector<float> one{1};
    std::vector<int> ix{-9};
    // A one-point table has no interval. The index array stays -9, the state is marked failed, and
    // the 80-character error buffer holds the too-few message.
    BISECT_LAST_INDEX(std::vector<float>{1}, one, ix);
    EXPECT_EQ(ix[0], -9);
    EXPECT_TRUE(table_interp_state().failed());
    EXPECT_EQ(text(std::string(table_interp_state().interp_error_text.data(), 80)),
              INTERP_MSG_TOO_FEW);
}

TEST_F(EngineTest, RandomSearchesAgreeWithTheRules) {
    std::mt19937 rng(99);
    // Queries from -2 to 12 reach past both ends of XT = 0..10.
    std::uniform_real_distribution<float> u(-2, 12);
    std::vector<float> xt;
    for (int i = 0; i <= 10; ++i) xt.push_back(static_cast<float>(i));
    for (int t = 0; t < 200; ++t) {
        // Each trial has 1 to 30 sorted queries. The state is not reset between trials.
        std::vector<float> x(1 + static_cast<std::size_t>(t % 30));
        for (float& e : x) e = u(rng);
        std::sort(x.begin(), x.end());
        std::vector<int> ix(x.size());
        BISECT_LAST_INDEX(x, xt, ix);
        // XT(i) = i - 1: the first point is bisected, the others take the
        // first interval at or after their predecessor's whose upper end
        // reaches them.
        for (std::size_t k = 0; k < x.size(); ++k) {
            int expect;
            if (k == 0) {
                // First point: 0 below, 11 above, otherwise floor + 1 capped at 10. So 3.4 gives 4
                // (XT(4) = 3), and 10 gives NT - 1 = 10.
                expect = x[0] < 0 ? 0 : x[0] > 10 ? 11
                                                  : std::min(10, static_cast<int>(std::floor(x[0])) + 1);
            } else {
                // Later points use ceil. So 3 gives interval 3, whose upper end XT(4) = 3 reaches
                // it, and 3.4 gives 4. Taking the max with the predecessor's index keeps the walk
                // from moving back.
                expect = std::max(ix[k - 1], std::min(11, static_cast<int>(std::ceil(x[k]))));
            }
            EXPECT_EQ(ix[k], expect) << x[k];
        }
    }
}

TEST_F(EngineTest, WeightsAndLetters) {
    const std::vector<float> xt{0, 2, 4};
    const std::vector<float> x{-1, 1, 5};
    std::vector<int> ix{0, 1, 3};
    std::vector<float> w1(3, 9), w2(3, 9);
    // The core clamps indices into 1..NT-1 and forms weights w1 and w2 on the interval ends. -1 in
    // [0, 2] gives w2 = (x - 0)/2 = -0.5 and w1 = 1.5. 5 in [2, 4] gives w2 = 1.5 and w1 = -0.5.
    TABLE_INTERP_CORE(ix, x, xt, 'l', {'l', 'l'}, w1, w2);
    EXPECT_FALSE(table_interp_state().failed());
    EXPECT_EQ(ix, (std::vector<int>{1, 1, 2}));
    EXPECT_FLOAT_EQ(w2[0], -0.5f);  // half an interval below: linear rule
    EXPECT_FLOAT_EQ(w1[0], 1.5f);
    EXPECT_FLOAT_EQ(w2[1], 0.5f);
    EXPECT_FLOAT_EQ(w2[2], 1.5f);
    EXPECT_FLOAT_EQ(w1[2], -0.5f);
    // ix must be reset because the previous call overwrote it with clamped indices.
    ix = {0, 1, 3};
    // The zero rule below sets both weights to 0. The constant rule above puts all the weight on
    // the upper node: w1 = 0, w2 = 1.
    TABLE_INTERP_CORE(ix, x, xt, 'l', {'z', 'c'}, w1, w2);
    EXPECT_EQ(w1[0], 0.0f);
    EXPECT_EQ(w2[0], 0.0f);
    EXPECT_EQ(w1[2], 0.0f);
    EXPECT_EQ(w2[2], 1.0f);
    // Only A to Z are lowered; digits, '-' and '[' pass through unchanged.
    EXPECT_EQ(LOWER_OPTION_LETTER("AbZ-9["), "abz-9[");
}

// --------------------------------------------------- one-dimensional ----

using OneDTest = InterpFixture;

TEST_F(OneDTest, PointMemberRulesAtTheUpperEnd) {
    const std::vector<float> xt{0, 1, 2}, ft{0, 10, 20};
    std::string msg(20, ' ');
    float f = -1;
    // With no option, the constant rule holds 2.5 at FT(NT) = 20. Linear gives 20 + 0.5 * 10 = 25
    // and the zero rule gives 0. Success leaves the message untouched.
    TABLE_INTERP_1D_REAL_POINT(xt, ft, 2.5f, f, msg);
    EXPECT_FLOAT_EQ(f, 20.0f);
    TABLE_INTERP_1D_REAL_POINT(xt, ft, 2.5f, f, msg, ExtrapOption{"c", "l"});
    EXPECT_FLOAT_EQ(f, 25.0f);
    TABLE_INTERP_1D_REAL_POINT(xt, ft, 2.5f, f, msg, ExtrapOption{"c", "z"});
    EXPECT_EQ(f, 0.0f);
    EXPECT_EQ(msg, std::string(20, ' '));
    // At XT(NT) after a first point above the table: above under the zero rule.
    TABLE_INTERP_1D_REAL_POINT(xt, ft, 2.0f, f, msg, ExtrapOption{"c", "z"});
    EXPECT_EQ(f, 0.0f);
    table_interp_state().reset();
    TABLE_INTERP_1D_REAL_POINT(xt, ft, 2.0f, f, msg, ExtrapOption{"c", "z"});
    EXPECT_EQ(f, 20.0f);
    // A first point at XT(1) is inside the table, so the zero rule below does not apply and FT(1)
    // is returned.
    TABLE_INTERP_1D_REAL_POINT(xt, ft, 0.0f, f, msg, ExtrapOption{"z", "z"});
    EXPECT_EQ(f, 0.0f + 0.0f);
    EXPECT_EQ(f, ft[0]);
}

// The edge cases of the family as one table: options, message order,
// untouched outputs.
TEST_F(OneDTest, FailureAndOptionCases) {
    const std::vector<float> xt3{0, 1, 2}, ft3{0, 10, 20};
    const std::vector<float> xt1{0}, ft1{5}, ft2{1, 2};
    // The rows fix the order of checks: sizes before too-few, and extrapolation letters before the
    // method. Letters are only checked when a query needs them: an unknown upper letter fails only
    // with a point above XT(NT), and a method only with a point inside.
    struct Case {
        const char* name;
        const std::vector<float>* xt;
        const std::vector<float>* ft;
        std::vector<float> x;
        OptExtrap extrap;
        OptMethod method;
        std::string_view message;  // empty: success
        std::vector<float> result;
    } cases[] = {
        {"one point", &xt1, &ft1, {0.5f}, {}, {}, INTERP_MSG_TOO_FEW, {}},
        {"sizes before too few", &xt1, &ft2, {0.5f}, {}, {}, INTERP_MSG_SIZES, {}},
        {"sizes", &xt3, &ft2, {0.5f}, {}, {}, INTERP_MSG_SIZES, {}},
        {"unknown upper letter unused", &xt3, &ft3, {-1, 0.5f}, ExtrapOption{"c", "q"}, {}, {}, {0, 5}},
        {"unknown upper letter used", &xt3, &ft3, {0.5f, 3}, ExtrapOption{"c", "q"}, {}, INTERP_MSG_EXTRAP, {}},
        {"unknown lower letter used", &xt3, &ft3, {-1, 0.5f}, ExtrapOption{"?", "c"}, {}, INTERP_MSG_EXTRAP, {}},
        {"empty extrap text", &xt3, &ft3, {3}, ExtrapOption{"c", ""}, {}, INTERP_MSG_EXTRAP, {}},
        {"method unused outside", &xt3, &ft3, {-1, 3}, {}, "spline", {}, {0, 20}},
        {"method used inside", &xt3, &ft3, {-1, 1.5f}, {}, "spline", INTERP_MSG_METHOD, {}},
        {"empty method text", &xt3, &ft3, {1.5f}, {}, "", INTERP_MSG_METHOD, {}},
        {"extrap before method", &xt3, &ft3, {1.5f, 3}, ExtrapOption{"c", "x"}, "q", INTERP_MSG_EXTRAP, {}},
        {"capitals, first letter only", &xt3, &ft3, {-1, 0.5f, 3}, ExtrapOption{"Zero", "Lin"}, "LINEAR", {}, {0, 5, 30}},
        {"later point at XT(1) after points below", &xt3, &ft3, {-1, 0, 0.5f}, ExtrapOption{"z", "c"}, {}, {}, {0, 0, 5}},
        {"smaller than predecessor", &xt3, &ft3, {1.5f, 0.5f}, ExtrapOption{"z", "z"}, {}, {}, {15, 5}},
        {"inside point after one above", &xt3, &ft3, {3, 1.5f}, ExtrapOption{"z", "z"}, {}, {}, {0, 0}},
        {"empty query", &xt3, &ft3, {}, {}, {}, {}, {}},
        {"last node", &xt3, &ft3, {2}, ExtrapOption{"z", "z"}, {}, {}, {20}},
    };
    // In "smaller than predecessor", 0.5 stays on the interval [1, 2] and is extrapolated there:
    // 10 * 1.5 + 20 * (-0.5) = 5. In "inside point after one above", 1.5 stays above the table and
    // gets 0 under the zero rule.
    for (const Case& c : cases) {
        // Reset per row, because the remembered index left by the previous row would change the
        // intervals found.
        table_interp_state().reset();
        std::string msg = "keep me";
        std::vector<float> f(c.x.size(), -7.0f);
        TABLE_INTERP_1D_REAL(*c.xt, *c.ft, c.x, f, msg, c.extrap, c.method);
        if (c.message.empty()) {
            EXPECT_EQ(msg, "keep me") << c.name;
            ASSERT_EQ(f.size(), c.result.size());
            for (std::size_t i = 0; i < f.size(); ++i) EXPECT_FLOAT_EQ(f[i], c.result[i]) << c.name << " " << i;
        } else {
            // "keep me" has 7 characters, so the message is cut to its first 7.
            EXPECT_EQ(msg, std::string(c.message.substr(0, 7))) << c.name;  // cut to the caller's length
            for (float v : f) EXPECT_EQ(v, -7.0f) << c.name;
            std::string long_msg(100, '#');
            TABLE_INTERP_1D_REAL(*c.xt, *c.ft, c.x, f, long_msg, c.extrap, c.method);
            // A 100-character buffer receives the whole message, padded with blanks.
            EXPECT_EQ(long_msg, std::string(c.message) + std::string(100 - c.message.size(), ' ')) << c.name;
        }
    }
}

TEST_F(OneDTest, GuardedResultAndColumns) {
    const std::vector<float> xt{0, 1, 2};
    // Column-major 3 x 2: FT(i,1) = 0, 10, 20 and FT(i,2) = 1, 2, 3. The one-column view below
    // reads only the first three.
    std::vector<float> ft{0, 10, 20, 1, 2, 3};  // 3 x 2
    std::string msg(70, ' ');
    // Result shorter than the queries: refused, nothing written.
    std::vector<float> x{0.5f, 1.5f}, f1{-1};
    // Two queries but a one-element result.
    TABLE_INTERP_1D_REAL(xt, StridedView<const float>(ft.data(), 3), x, f1, msg);
    EXPECT_EQ(text(msg), INTERP_MSG_SIZES);
    EXPECT_EQ(f1[0], -1.0f);
    // Result asking for three functions of a two-function table: refused.
    msg.assign(70, ' ');
    std::vector<float> f3(6, -1);
    // The table holds 2 functions, but the 2 x 3 result asks for 3.
    TABLE_INTERP_1D_REAL_COLUMNS(xt, StridedView2<const float>(ft.data(), 3, 2), x,
                                 StridedView2<float>(f3.data(), 2, 3), msg);
    EXPECT_EQ(text(msg), INTERP_MSG_SIZES);
    for (float v : f3) EXPECT_EQ(v, -1.0f);
    // One column of the result: only the first function.
    msg.assign(70, ' ');
    // A single result column takes only the first function: 0.5 gives 5 and 1.5 gives 15. f3[2],
    // where a second column would start, keeps -1.
    TABLE_INTERP_1D_REAL_COLUMNS(xt, StridedView2<const float>(ft.data(), 3, 2), x,
                                 StridedView2<float>(f3.data(), 2, 1), msg);
    EXPECT_EQ(text(msg), "");
    EXPECT_FLOAT_EQ(f3[0], 5.0f);
    EXPECT_FLOAT_EQ(f3[1], 15.0f);
    EXPECT_EQ(f3[2], -1.0f);
    // No columns: nothing written, nothing reported.
    TABLE_INTERP_1D_REAL_COLUMNS(xt, StridedView2<const float>(ft.data(), 3, 2), x,
                                 StridedView2<float>(f3.data(), 2, 0), msg);
    EXPECT_EQ(text(msg), "");
    EXPECT_EQ(f3[2], -1.0f);
}

// All eight one-dimensional members on FT = 2 XT + 1 (and its companions for
// complex parts and further functions), through arrays, single points and
// strided views.
TEST_F(OneDTest, EveryMemberReproducesALinearFunction) {
    // xt is unevenly spaced from -1 to 5, and the queries reach -3 and 7 outside it.
    const std::vector<float> xt{-1, 0, 2, 5};
    // A straight line in x for each function k, e.g. fn(7, 1) = 2*7 + 1 + 3 = 18. Linear
    // extrapolation must reproduce it everywhere.
    auto fn = [](float x, int k) { return 2.0f * x + 1.0f + 3.0f * static_cast<float>(k); };
    // Table as rows of a larger matrix: FT(i, k) at storage[(k-1) + 4 (i-1)].
    std::vector<float> store(4 * 4, 1e30f);
    std::vector<cf> cstore(4 * 4, cf(1e30f, 1e30f));
    for (int i = 1; i <= 4; ++i)
        for (int k = 1; k <= 3; ++k) {
            store[static_cast<std::size_t>((k - 1) + 4 * (i - 1))] = fn(xt[static_cast<std::size_t>(i - 1)], k);
            cstore[static_cast<std::size_t>((k - 1) + 4 * (i - 1))] =
                cf(fn(xt[static_cast<std::size_t>(i - 1)], k), -fn(xt[static_cast<std::size_t>(i - 1)], k + 1));
        }
    // Stride 4 between rows i and stride 1 between functions k, matching the layout above.
    const StridedView2<const float> ft(store.data(), 4, 3, 4, 1);
    // The imaginary part is -fn(x, k+1), so the real and imaginary parts come from different
    // lines.
    const StridedView2<const cf> cft(cstore.data(), 4, 3, 4, 1);
    const std::vector<float> x{-3, -1, -0.5f, 0, 1, 2, 4.5f, 5, 7};
    const ExtrapOption lin{"l", "l"};
    std::string msg(60, ' ');

    std::vector<float> f(x.size());
    std::vector<cf> g(x.size());
    std::vector<float> fc(x.size() * 3);
    std::vector<cf> gc(x.size() * 3);
    for (int k = 1; k <= 3; ++k) {
        TABLE_INTERP_1D_REAL(xt, ft.column(k), x, f, msg, lin);
        TABLE_INTERP_1D_COMPLEX(xt, cft.column(k), x, g, msg, lin);
        for (std::size_t i = 0; i < x.size(); ++i) {
            EXPECT_NEAR(f[i], fn(x[i], k), 1e-5f);
            EXPECT_NEAR(g[i].real(), fn(x[i], k), 1e-5f);
            EXPECT_NEAR(g[i].imag(), -fn(x[i], k + 1), 1e-5f);
        }
    }
    // The results form a 9 x 3 column-major matrix: query i and function k sit at i + 9 (k - 1).
    TABLE_INTERP_1D_REAL_COLUMNS(xt, ft, x, StridedView2<float>(fc.data(), 9, 3), msg, lin);
    TABLE_INTERP_1D_COMPLEX_COLUMNS(xt, cft, x, StridedView2<cf>(gc.data(), 9, 3), msg, lin);
    for (std::size_t i = 0; i < x.size(); ++i) {
        for (int k = 1; k <= 3; ++k) {
            float p = 0;
            cf q;
            TABLE_INTERP_1D_REAL_POINT(xt, ft.column(k), x[i], p, msg, lin);
            TABLE_INTERP_1D_COMPLEX_POINT(xt, cft.column(k), x[i], q, msg, lin);
            const auto at = i + 9 * static_cast<std::size_t>(k - 1);
            EXPECT_NEAR(fc[at], fn(x[i], k), 1e-5f);
            // Point members must match the array members bit for bit, not just to a tolerance.
            EXPECT_EQ(p, fc[at]);
            EXPECT_EQ(q, gc[at]);  // complex: exactly the same arithmetic
        }
        std::vector<float> pr(3);
        std::vector<cf> qr(3);
        // Several-function point members return one value per function.
        TABLE_INTERP_1D_REAL_COLUMNS_POINT(xt, ft, x[i], pr, msg, lin);
        TABLE_INTERP_1D_COMPLEX_COLUMNS_POINT(xt, cft, x[i], qr, msg, lin);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(pr[static_cast<std::size_t>(k - 1)], fc[i + 9 * static_cast<std::size_t>(k - 1)]);
            EXPECT_EQ(qr[static_cast<std::size_t>(k - 1)], gc[i + 9 * static_cast<std::size_t>(k - 1)]);
        }
    }
    // No call in this test failed, so the 60 blanks remain.
    EXPECT_EQ(text(msg), "");
    // Complex under the zero and constant rules.
    cf q;
    // 9 lies above XT(NT) = 5. The zero rule gives (0, 0), and the default constant rule gives the
    // last node FT(4, 1).
    TABLE_INTERP_1D_COMPLEX_POINT(xt, cft.column(1), 9.0f, q, msg, ExtrapOption{"z", "z"});
    EXPECT_EQ(q, cf(0, 0));
    TABLE_INTERP_1D_COMPLEX_POINT(xt, cft.column(1), 9.0f, q, msg);
    EXPECT_EQ(q, cft(4, 1));
}

// --------------------------------------------------- two-dimensional ----

// Calls one of the sixteen members on a real table given per function, and
// returns F(i, j, k) for the MX x MY query grid (complex members carry the
// value in the real part and its negative double in the imaginary part;
// XPOINT/YPOINT/POINT members are called once per single value).
struct Member2D {
    const char* name;
    // complex: complex table and result. columns: several functions per node. xpoint/ypoint: that
    // direction is queried with one value per call.
    bool complex, columns, xpoint, ypoint;
};

// Every combination of the four flags appears once. The complex, several-function array member is
// the one named TABLE_INTERP_2D.
const Member2D members2d[] = {
    {"REAL", false, false, false, false},
    {"REAL_POINT", false, false, true, true},
    {"REAL_XPOINT", false, false, true, false},
    {"REAL_YPOINT", false, false, false, true},
    {"COMPLEX", true, false, false, false},
    {"COMPLEX_POINT", true, false, true, true},
    {"COMPLEX_XPOINT", true, false, true, false},
    {"COMPLEX_YPOINT", true, false, false, true},
    {"REAL_COLUMNS", false, true, false, false},
    {"REAL_COLUMNS_POINT", false, true, true, true},
    {"REAL_COLUMNS_XPOINT", false, true, true, false},
    {"REAL_COLUMNS_YPOINT", false, true, false, true},
    {"TABLE_INTERP_2D", true, true, false, false},
    {"COMPLEX_COLUMNS_POINT", true, true, true, true},
    {"COMPLEX_COLUMNS_XPOINT", true, true, true, false},
    {"COMPLEX_COLUMNS_YPOINT", true, true, false, true},
};

struct Grid2D {
    std::vector<float> xt, yt;
    int nf = 1;
    // fn(x, y, k) is tabulated at each node for function k. nf is used only by several-function
    // members.
    std::function<float(float, float, int)> fn;
};

struct Options2D {
    // Extrapolation and method for each direction. Empty fields leave each member's defaults.
    OptExtrap xe, ye;
    OptMethod xm, ym;
};

// Result grid (mx x my x nf, real part) and the message.
struct Result2D {
    // Kept complex for every member so that real and complex results share one layout. -777 marks
    // entries that were never written.
    std::vector<cf> f;
    std::string msg;
};

Result2D run_member(const Member2D& m, const Grid2D& g, const std::vector<float>& x,
                    const std::vector<float>& y, const Options2D& o) {
    const int nx = static_cast<int>(g.xt.size()), ny = static_cast<int>(g.yt.size());
    const int nf = m.columns ? g.nf : 1;
    std::vector<float> ft(static_cast<std::size_t>(nx * ny * nf));
    std::vector<cf> cft(ft.size());
    for (int k = 1; k <= nf; ++k)
        for (int j = 1; j <= ny; ++j)
            for (int i = 1; i <= nx; ++i) {
                const float v = g.fn(g.xt[static_cast<std::size_t>(i - 1)], g.yt[static_cast<std::size_t>(j - 1)], k);
                // Column-major FT(i, j, k) sits at (i-1) + nx((j-1) + ny(k-1)). The complex table
                // carries (v, -2v).
                const auto at = static_cast<std::size_t>((i - 1) + nx * ((j - 1) + ny * (k - 1)));
                ft[at] = v;
                cft[at] = cf(v, -2.0f * v);
            }
    const std::size_t mx = x.size(), my = y.size();
    Result2D r;
    // The sentinel preset lets the failure tests see that nothing was written.
    r.f.assign(mx * my * static_cast<std::size_t>(nf), cf(-777.0f, -777.0f));
    r.msg.assign(80, ' ');
    std::span<char> msg(r.msg);
    const StridedView2<const float> ft2(ft.data(), nx, ny);
    const StridedView2<const cf> cft2(cft.data(), nx, ny);
    const StridedView3<const float> ft3(ft.data(), nx, ny, nf);
    const StridedView3<const cf> cft3(cft.data(), nx, ny, nf);

    // Loops over the single-value directions; each call fills a block of
    // the result through a view with the right strides.
    const std::size_t xi_count = m.xpoint ? mx : 1, yi_count = m.ypoint ? my : 1;
    for (std::size_t yi = 0; yi < yi_count; ++yi) {
        for (std::size_t xi = 0; xi < xi_count; ++xi) {
            // The query extent one call sees: 1 in a scalar direction.
            const std::ptrdiff_t mxa = m.xpoint ? 1 : static_cast<std::ptrdiff_t>(mx);
            const std::ptrdiff_t mya = m.ypoint ? 1 : static_cast<std::ptrdiff_t>(my);
            const StridedView<const float> xv(x.data() + xi, mxa), yv(y.data() + yi, mya);
            // Start of this call's block within the full mx x my x nf result.
            cf* base = r.f.data() + xi + mx * yi;
            const std::ptrdiff_t s1 = 1, s2 = static_cast<std::ptrdiff_t>(mx), s3 = static_cast<std::ptrdiff_t>(mx * my);
            // Real members write to a contiguous buffer of their own size, which is then copied
            // into the complex result.
            std::vector<float> tmp(static_cast<std::size_t>(mxa * mya * nf), -777.0f);
            const StridedView3<float> tv(tmp.data(), mxa, mya, nf);
            const StridedView3<cf> cv(base, mxa, mya, nf, s1, s2, s3);
            if (!m.complex) {
                if (!m.columns) {
                    if (!m.xpoint && !m.ypoint) TABLE_INTERP_2D_REAL(g.xt, g.yt, ft2, xv, yv, StridedView2<float>(tmp.data(), mxa, mya), msg, o.xe, o.ye, o.xm, o.ym);
                    if (m.xpoint && m.ypoint) TABLE_INTERP_2D_REAL_POINT(g.xt, g.yt, ft2, xv(1), yv(1), tmp[0], msg, o.xe, o.ye, o.xm, o.ym);
                    if (m.xpoint && !m.ypoint) TABLE_INTERP_2D_REAL_XPOINT(g.xt, g.yt, ft2, xv(1), yv, StridedView<float>(tmp.data(), mya), msg, o.xe, o.ye, o.xm, o.ym);
                    if (!m.xpoint && m.ypoint) TABLE_INTERP_2D_REAL_YPOINT(g.xt, g.yt, ft2, xv, yv(1), StridedView<float>(tmp.data(), mxa), msg, o.xe, o.ye, o.xm, o.ym);
                } else {
                    if (!m.xpoint && !m.ypoint) TABLE_INTERP_2D_REAL_COLUMNS(g.xt, g.yt, ft3, xv, yv, tv, msg, o.xe, o.ye, o.xm, o.ym);
                    if (m.xpoint && m.ypoint) TABLE_INTERP_2D_REAL_COLUMNS_POINT(g.xt, g.yt, ft3, xv(1), yv(1), StridedView<float>(tmp.data(), nf), msg, o.xe, o.ye, o.xm, o.ym);
                    if (m.xpoint && !m.ypoint) TABLE_INTERP_2D_REAL_COLUMNS_XPOINT(g.xt, g.yt, ft3, xv(1), yv, StridedView2<float>(tmp.data(), mya, nf), msg, o.xe, o.ye, o.xm, o.ym);
                    if (!m.xpoint && m.ypoint) TABLE_INTERP_2D_REAL_COLUMNS_YPOINT(g.xt, g.yt, ft3, xv, yv(1), StridedView2<float>(tmp.data(), mxa, nf), msg, o.xe, o.ye, o.xm, o.ym);
                }
                for (std::ptrdiff_t k = 1; k <= nf; ++k)
                    for (std::ptrdiff_t j = 1; j <= mya; ++j)
                        for (std::ptrdiff_t i = 1; i <= mxa; ++i)
                            cv(i, j, k) = tv(i, j, k) == -777.0f ? cf(-777.0f, -777.0f) : cf(tv(i, j, k), -2.0f * tv(i, j, k));
            } else {
                // Complex members write straight into the result through views that carry its
                // strides s1, s2 and s3.
                const StridedView2<cf> c2(base, mxa, mya, s1, s2);
                if (!m.columns) {
                    if (!m.xpoint && !m.ypoint) TABLE_INTERP_2D_COMPLEX(g.xt, g.yt, cft2, xv, yv, c2, msg, o.xe, o.ye, o.xm, o.ym);
                    if (m.xpoint && m.ypoint) TABLE_INTERP_2D_COMPLEX_POINT(g.xt, g.yt, cft2, xv(1), yv(1), *base, msg, o.xe, o.ye, o.xm, o.ym);
                    if (m.xpoint && !m.ypoint) TABLE_INTERP_2D_COMPLEX_XPOINT(g.xt, g.yt, cft2, xv(1), yv, StridedView<cf>(base, mya, s2), msg, o.xe, o.ye, o.xm, o.ym);
                    if (!m.xpoint && m.ypoint) TABLE_INTERP_2D_COMPLEX_YPOINT(g.xt, g.yt, cft2, xv, yv(1), StridedView<cf>(base, mxa, s1), msg, o.xe, o.ye, o.xm, o.ym);
                } else {
                    if (!m.xpoint && !m.ypoint) TABLE_INTERP_2D(g.xt, g.yt, cft3, xv, yv, cv, msg, o.xe, o.ye, o.xm, o.ym);
                    // The several-function scalar member writes nf values, one per function, s3
                    // apart.
                    if (m.xpoint && m.ypoint) TABLE_INTERP_2D_COMPLEX_COLUMNS_POINT(g.xt, g.yt, cft3, xv(1), yv(1), StridedView<cf>(base, nf, s3), msg, o.xe, o.ye, o.xm, o.ym);
                    if (m.xpoint && !m.ypoint) TABLE_INTERP_2D_COMPLEX_COLUMNS_XPOINT(g.xt, g.yt, cft3, xv(1), yv, StridedView2<cf>(base, mya, nf, s2, s3), msg, o.xe, o.ye, o.xm, o.ym);
                    if (!m.xpoint && m.ypoint) TABLE_INTERP_2D_COMPLEX_COLUMNS_YPOINT(g.xt, g.yt, cft3, xv, yv(1), StridedView2<cf>(base, mxa, nf, s1, s3), msg, o.xe, o.ye, o.xm, o.ym);
                }
            }
        }
    }
    return r;
}

// Each test below runs once for every entry of members2d, each time on a fresh fixture.
class Members2DTest : public InterpFixture, public ::testing::WithParamInterface<Member2D> {};

TEST_P(Members2DTest, SumTableGivesXPlusYInsideAndOutside) {
    const Member2D& m = GetParam();
    // Function k is x + y + 10(k-1) on xt = {0,1,3,4} and yt = {-2,0,5}. Bilinear weights
    // reproduce it exactly, so linear extrapolation must too.
    Grid2D g{{0, 1, 3, 4}, {-2, 0, 5}, 2, [](float x, float y, int k) { return x + y + 10.0f * static_cast<float>(k - 1); }};
    const std::vector<float> x{-2, 0, 0.5f, 3, 4, 6}, y{-3, -2, 1, 5, 7};
    // "L" in capitals for y checks that upper case is accepted.
    const Result2D lin = run_member(m, g, x, y, {ExtrapOption{"l", "l"}, ExtrapOption{"L", "L"}, {}, {}});
    const Result2D def = run_member(m, g, x, y, {});
    EXPECT_EQ(text(lin.msg), "");
    EXPECT_EQ(text(def.msg), "");
    const int nf = m.columns ? 2 : 1;
    for (int k = 1; k <= nf; ++k)
        for (std::size_t j = 0; j < y.size(); ++j)
            for (std::size_t i = 0; i < x.size(); ++i) {
                const cf v = lin.f[i + x.size() * (j + y.size() * static_cast<std::size_t>(k - 1))];
                const float expect = x[i] + y[j] + 10.0f * static_cast<float>(k - 1);
                EXPECT_NEAR(v.real(), expect, 1e-5f) << m.name << " " << x[i] << "," << y[j];
                // The imaginary part is -2 times the value, so the tolerance is doubled.
                EXPECT_NEAR(v.imag(), -2 * expect, 2e-5f);
                // Constant rule: the query clamped into the grid.
                const cf d = def.f[i + x.size() * (j + y.size() * static_cast<std::size_t>(k - 1))];
                // The constant rule equals clamping: x = 6, y = 7, k = 2 gives 4 + 5 + 10 = 19,
                // where the linear rule gives 23.
                const float clamped = std::clamp(x[i], 0.0f, 4.0f) + std::clamp(y[j], -2.0f, 5.0f) + 10.0f * static_cast<float>(k - 1);
                EXPECT_NEAR(d.real(), clamped, 1e-5f) << m.name << " " << x[i] << "," << y[j];
            }
}

TEST_P(Members2DTest, SingleValueMembersEqualArrayMembers) {
    const Member2D& m = GetParam();
    // A non-linear function, so the weights and the choice of nodes matter.
    Grid2D g{{0, 1, 3, 4}, {-2, 0, 5}, 3, [](float x, float y, int k) {
                 return std::sin(x * static_cast<float>(k)) * std::cos(y) + x * y;
             }};
    const std::vector<float> x{-1, 0.3f, 1, 2.7f, 4, 4.5f}, y{-2, -1.1f, 0.4f, 5, 6};
    // Mixed rules: zero below and linear above in x, linear below and constant above in y. The
    // queries reach past all four ends.
    const Options2D o{ExtrapOption{"z", "l"}, ExtrapOption{"l", "c"}, {}, {}};
    Member2D array_form = m;
    // The same member in array form in both directions serves as the reference.
    array_form.xpoint = array_form.ypoint = false;
    const Result2D a = run_member(array_form, g, x, y, o);
    const Result2D b = run_member(m, g, x, y, o);
    ASSERT_EQ(a.f.size(), b.f.size());
    // Exact equality: single-value members must do the same arithmetic as the array form.
    for (std::size_t i = 0; i < a.f.size(); ++i) EXPECT_EQ(a.f[i], b.f[i]) << m.name << " " << i;
    // Several functions equal the one-function member per function: exactly
    // for complex values, to rounding for real ones.
    if (m.columns) {
        Member2D single = m;
        single.columns = false;
        for (int k = 1; k <= 3; ++k) {
            Grid2D gk = g;
            gk.nf = 1;
            // Captures g and k so that function 1 of the one-function grid is function k of g.
            gk.fn = [&g, k](float xx, float yy, int) { return g.fn(xx, yy, k); };
            const Result2D s = run_member(single, gk, x, y, o);
            for (std::size_t i = 0; i < s.f.size(); ++i) {
                // Function k's block in the several-function result starts at (k - 1) * mx * my.
                const cf v = b.f[i + s.f.size() * static_cast<std::size_t>(k - 1)];
                if (m.complex) {
                    EXPECT_EQ(v, s.f[i]) << m.name;
                } else {
                    EXPECT_NEAR(v.real(), s.f[i].real(), 1e-5f) << m.name;
                }
            }
        }
    }
}

// Every failure must set its message and leave every entry at -777.
TEST_P(Members2DTest, FailuresLeaveTheResultAlone) {
    const Member2D& m = GetParam();
    auto fn = [](float x, float y, int) { return x * y; };
    struct Case {
        const char* name;
        Grid2D g;
        std::vector<float> x, y;
        Options2D o;
        std::string_view message;
    } cases[] = {
        {"NX = 1", {{0}, {0, 1}, 1, fn}, {0.5f}, {0.5f}, {}, INTERP_MSG_TOO_FEW},
        {"NY = 1", {{0, 1}, {0}, 1, fn}, {0.5f}, {0.5f}, {}, INTERP_MSG_TOO_FEW},
        {"x method", {{0, 1}, {0, 1}, 1, fn}, {0.5f}, {0.5f}, {{}, {}, "cubic", {}}, INTERP_MSG_METHOD},
        {"y extrap", {{0, 1}, {0, 1}, 1, fn}, {0.5f}, {2}, {{}, ExtrapOption{"c", "w"}, {}, {}}, INTERP_MSG_EXTRAP},
        {"x extrap before y method", {{0, 1}, {0, 1}, 1, fn}, {-1}, {0.5f}, {ExtrapOption{"k", "c"}, {}, {}, "n"}, INTERP_MSG_EXTRAP},
    };
    // The rows cover: NX or NY of 1; an x method with a point inside; an unknown upper y letter
    // needed at y = 2; and an unknown lower x letter at x = -1, which is reported before the y
    // method "n".
    for (const Case& c : cases) {
        const Result2D r = run_member(m, c.g, c.x, c.y, c.o);
        EXPECT_EQ(text(r.msg), c.message) << m.name << " " << c.name;
        for (const cf& v : r.f) EXPECT_EQ(v, cf(-777.0f, -777.0f)) << m.name << " " << c.name;
    }
    // Accepted unknown letters while no point needs them.
    Grid2D g{{0, 1}, {0, 1}, 1, fn};
    // The "spline" method for y is never consulted, because both y queries lie outside [0, 1].
    const Result2D ok = run_member(m, g, {0.5f}, {-1, 3}, {{}, {}, {}, "spline"});
    EXPECT_EQ(text(ok.msg), "") << m.name;
    // The unknown upper x letter is never needed, since no x lies above 1. At f[1], x = 0.5 and y
    // = 0.5 give 0.5 * 0.5 = 0.25.
    const Result2D ok2 = run_member(m, g, {-1, 0.5f}, {0.5f}, {ExtrapOption{"c", "?"}, {}, {}, {}});
    EXPECT_EQ(text(ok2.msg), "") << m.name;
    EXPECT_FLOAT_EQ(ok2.f[1].real(), 0.25f);
}

// Each instance is named after its member, so a failure shows which of the sixteen broke.
INSTANTIATE_TEST_SUITE_P(AllMembers, Members2DTest, ::testing::ValuesIn(members2d),
                         [](const ::testing::TestParamInfo<Member2D>& info) {
                             return std::string(info.param.name);
                         });

using TwoDTest = InterpFixture;

TEST_F(TwoDTest, SizesAndGuards) {
    // NX = 3 and NY = 2, so a 3 x 2 table is the only accepted shape. ft holds 12 ones so that
    // every view below fits in it.
    const std::vector<float> xt{0, 1, 2}, yt{0, 1};
    std::vector<float> ft(12, 1.0f);
    const std::vector<float> x{0.5f, 1.5f}, y{0.5f};
    std::vector<float> f(4, -1.0f);
    // Longer than any message, so the full text can be compared.
    std::string msg = "caller text that is long enough to hold the whole sizes message...";
    const std::string before = msg;
    // NX x (NY + 1) and (NX + 1) x NY tables.
    TABLE_INTERP_2D_REAL(xt, yt, StridedView2<const float>(ft.data(), 3, 3), x, y,
                         StridedView2<float>(f.data(), 2, 1), msg);
    EXPECT_EQ(text(msg), INTERP_MSG_SIZES);
    msg = before;
    TABLE_INTERP_2D_REAL(xt, yt, StridedView2<const float>(ft.data(), 4, 2), x, y,
                         StridedView2<float>(f.data(), 2, 1), msg);
    EXPECT_EQ(text(msg), INTERP_MSG_SIZES);
    // Result with fewer rows than x query points.
    msg = before;
    TABLE_INTERP_2D_REAL(xt, yt, StridedView2<const float>(ft.data(), 3, 2), x, y,
                         StridedView2<float>(f.data(), 1, 1), msg);
    EXPECT_EQ(text(msg), INTERP_MSG_SIZES);
    // Table with fewer functions than the result asks for.
    msg = before;
    std::vector<cf> cft(6), cfres(6, cf(-1, -1));
    // A one-function table for a result that asks for two functions.
    TABLE_INTERP_2D(xt, yt, StridedView3<const cf>(cft.data(), 3, 2, 1), x, y,
                    StridedView3<cf>(cfres.data(), 2, 1, 2), msg);
    EXPECT_EQ(text(msg), INTERP_MSG_SIZES);
    for (const cf& v : cfres) EXPECT_EQ(v, cf(-1, -1));
    for (float v : f) EXPECT_EQ(v, -1.0f);
    // Failed calls write no trace records.
    EXPECT_TRUE(trace.empty());
    // Success keeps the caller's text.
    msg = before;
    TABLE_INTERP_2D_REAL(xt, yt, StridedView2<const float>(ft.data(), 3, 2), x, y,
                         StridedView2<float>(f.data(), 2, 1), msg);
    // Success leaves the caller's text alone. The all-ones table gives 1.
    EXPECT_EQ(msg, before);
    EXPECT_FLOAT_EQ(f[0], 1.0f);
}

TEST_F(TwoDTest, SearchOrderAndRememberedIndexAcrossDirections) {
    const std::vector<float> xt{0, 1, 2}, yt{10};
    std::vector<float> ft(3, 0.0f), f(1, -1.0f);
    std::string msg(50, ' ');
    const std::vector<float> x{1.0f}, y{10.0f};
    // NY = 1: reported after the x search, which has set the remembered index.
    TABLE_INTERP_2D_REAL(xt, yt, StridedView2<const float>(ft.data(), 3, 1), x, y,
                         StridedView2<float>(f.data(), 1, 1), msg);
    EXPECT_EQ(text(msg), INTERP_MSG_TOO_FEW);
    EXPECT_EQ(table_interp_state().interp_last_index, 2);  // x = XT(2)
    // NX = 1: reported before y is looked at.
    table_interp_state().reset();
    const std::vector<float> xt1{0}, yt2{0, 1};
    // NX = 1 is rejected before any search, so the reset value -1 stays.
    TABLE_INTERP_2D_REAL(xt1, yt2, StridedView2<const float>(ft.data(), 1, 2), x, y,
                         StridedView2<float>(f.data(), 1, 1), msg);
    EXPECT_EQ(table_interp_state().interp_last_index, -1);
    // After a call, the index is that of the first y point.
    const std::vector<float> yt3{0, 5, 10, 15};
    std::vector<float> ft3(12, 1.0f);
    // The y search runs last. 12 lies in [10, 15], interval 3, which overwrites the x index.
    TABLE_INTERP_2D_REAL(xt, yt3, StridedView2<const float>(ft3.data(), 3, 4), x,
                         std::vector<float>{12.0f}, StridedView2<float>(f.data(), 1, 1), msg);
    EXPECT_EQ(table_interp_state().interp_last_index, 3);
}

TEST_F(TwoDTest, GridNodesEndsAndZeroRule) {
    const std::vector<float> xt{0, 1, 2}, yt{0, 10};
    // FT(i, j) = 100 i + j.
    std::vector<float> ft;
    for (int j = 1; j <= 2; ++j)
        for (int i = 1; i <= 3; ++i) ft.push_back(static_cast<float>(100 * i + j));
    const StridedView2<const float> t(ft.data(), 3, 2);
    std::string msg(60, ' ');
    float f = 0;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 2; ++j) {
            TABLE_INTERP_2D_REAL_POINT(xt, yt, t, xt[static_cast<std::size_t>(i - 1)], yt[static_cast<std::size_t>(j - 1)], f, msg);
            EXPECT_EQ(f, t(i, j));
        }
    TABLE_INTERP_2D_REAL_POINT(xt, yt, t, -1.0f, 5.0f, f, msg);  // below x: first row at y
    // x = -1 clamps to row 1, and y = 5 is halfway along [0, 10]: (101 + 102)/2 = 101.5.
    EXPECT_FLOAT_EQ(f, 101.5f);
    TABLE_INTERP_2D_REAL_POINT(xt, yt, t, 3.0f, -1.0f, f, msg);  // beyond both ends
    EXPECT_EQ(f, t(3, 1));
    for (float y : {-5.0f, 5.0f, 15.0f}) {
        // The zero rule above in x makes the result 0 whatever y is, even for y outside the table.
        TABLE_INTERP_2D_REAL_POINT(xt, yt, t, 2.5f, y, f, msg, ExtrapOption{"c", "z"});
        EXPECT_EQ(f, 0.0f) << y;
    }
    EXPECT_EQ(text(msg), "");
}

TEST_F(TwoDTest, TraceOfTheRealOneFunctionMembers) {
    const std::vector<float> xt{0, 1, 2}, yt{0, 10};
    std::vector<float> ft(6, 1.0f), f(4, 0.0f);
    std::string msg(60, ' ');
    // 0.5 lies in interval 1, and 3.0, above the table, is clamped to interval 2.
    TABLE_INTERP_2D_REAL(xt, yt, StridedView2<const float>(ft.data(), 3, 2), std::vector<float>{0.5f, 3.0f},
                         std::vector<float>{2.5f}, StridedView2<float>(f.data(), 2, 1), msg);
    // Nine records: a blank line, the index and two weight lines for x, a blank line, the same
    // three for y, and a closing blank line.
    ASSERT_EQ(trace.size(), 9u);
    EXPECT_EQ(trace[0], " ");
    EXPECT_EQ(trace[1].rfind(" IX = ", 0), 0u);
    EXPECT_EQ(trace[2].rfind(" WX1= ", 0), 0u);
    EXPECT_EQ(trace[3].rfind(" WX2= ", 0), 0u);
    EXPECT_EQ(trace[4], " ");
    EXPECT_EQ(trace[5].rfind(" IY = ", 0), 0u);
    EXPECT_EQ(trace[6].rfind(" WY1= ", 0), 0u);
    EXPECT_EQ(trace[7].rfind(" WY2= ", 0), 0u);
    EXPECT_EQ(trace[8], " ");
    // The clamped indices 1 and 2.
    EXPECT_NE(trace[1].find('1'), std::string::npos);
    EXPECT_NE(trace[1].find('2'), std::string::npos);
    // An empty x query array: no result, no message, the trace with empty x lines.
    trace.clear();
    // An empty y query and result give no values and no message, but the trace is still written,
    // with an empty IY line.
    TABLE_INTERP_2D_REAL_XPOINT(xt, yt, StridedView2<const float>(ft.data(), 3, 2), 0.5f,
                                StridedView<const float>(), StridedView<float>(), msg);
    ASSERT_EQ(trace.size(), 9u);
    EXPECT_EQ(trace[5], " IY = ");
    trace.clear();
    // With an empty x query, the IX line is empty.
    TABLE_INTERP_2D_REAL(xt, yt, StridedView2<const float>(ft.data(), 3, 2), StridedView<const float>(),
                         std::vector<float>{2.5f}, StridedView2<float>(f.data(), 0, 1), msg);
    ASSERT_EQ(trace.size(), 9u);
    EXPECT_EQ(trace[1], " IX = ");
    EXPECT_EQ(text(msg), "");
    // Complex and several-function members write nothing.
    trace.clear();
    std::vector<cf> cft(6), cres(2);
    // Only the real one-function members write a trace.
    TABLE_INTERP_2D_COMPLEX(xt, yt, StridedView2<const cf>(cft.data(), 3, 2), std::vector<float>{0.5f, 1.5f},
                            std::vector<float>{1.0f}, StridedView2<cf>(cres.data(), 2, 1), msg);
    EXPECT_TRUE(trace.empty());
}

TEST_F(TwoDTest, StridedRowEqualsContiguousCopy) {
    // Tabulated arguments and queries taken as rows of column-major matrices.
    const std::vector<float> xt_c{0, 1, 3}, x_c{-0.5f, 0.5f, 2, 3.5f};
    std::vector<float> xt_m(3 * 4, 99.0f), x_m(4 * 3, 99.0f);
    // xt_m is a column-major 4 x 3 matrix, so its row 3 sits at 2 + 4i. x_m is 3 x 4, so its row 2
    // sits at 1 + 3i. All other entries are 99.
    for (std::size_t i = 0; i < 3; ++i) xt_m[2 + 4 * i] = xt_c[i];  // row 3 of a 4 x 3 matrix
    for (std::size_t i = 0; i < 4; ++i) x_m[1 + 3 * i] = x_c[i];    // row 2 of a 3 x 4 matrix
    const std::vector<float> yt{0, 2};
    std::vector<cf> ft;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i) ft.emplace_back(static_cast<float>(i * i + j), static_cast<float>(j - i));
    std::vector<cf> a(4), b(8, cf(5, 5));
    std::string msg(60, ' ');
    TABLE_INTERP_2D_COMPLEX_YPOINT(xt_c, yt, StridedView2<const cf>(ft.data(), 3, 2), x_c, 1.0f, a, msg,
                                   ExtrapOption{"l", "l"});
    // The same data goes through views with strides 4 and 3, and the result is written with stride
    // 2 starting at b[1].
    TABLE_INTERP_2D_COMPLEX_YPOINT(StridedView<const float>(xt_m.data() + 2, 3, 4), yt,
                                   StridedView2<const cf>(ft.data(), 3, 2),
                                   StridedView<const float>(x_m.data() + 1, 4, 3), 1.0f,
                                   StridedView<cf>(b.data() + 1, 4, 2), msg, ExtrapOption{"l", "l"});
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(a[i], b[1 + 2 * i]);
        // The even entries of b lie between the strided results and must keep (5, 5).
        EXPECT_EQ(b[2 * i], cf(5, 5));
    }
    EXPECT_EQ(text(msg), "");
}

// The specific-force scale: complex transfer functions on 40 frequencies x
// 36 directions x 6 motions, carried to 500 x 72 sorted queries reaching
// beyond both ends, against a clamped bilinear interpolation per point.
TEST_F(TwoDTest, SpecificForceScaleAgainstNaiveBilinear) {
    // 6 functions of 500 x 72 queries give 216000 complex values to compare.
    const int nx = 40, ny = 36, nf = 6, mx = 500, my = 72;
    std::vector<float> xt(nx), yt(ny), x(mx), y(my);
    // The spacing grows with i: xt runs from 0.2 to 0.2 + 1.95 + 1.521 = 3.671, while x runs from
    // 0.1 to 3.8425, past both ends.
    for (int i = 0; i < nx; ++i) xt[static_cast<std::size_t>(i)] = 0.2f + 0.05f * static_cast<float>(i) + 0.001f * static_cast<float>(i * i);
    // yt is evenly spaced from 0 to about 6.109, while y runs from -0.5 to 6.6, so y also
    // overshoots both ends.
    for (int j = 0; j < ny; ++j) yt[static_cast<std::size_t>(j)] = 0.17453292f * static_cast<float>(j);
    for (int i = 0; i < mx; ++i) x[static_cast<std::size_t>(i)] = 0.1f + 0.0075f * static_cast<float>(i);
    for (int j = 0; j < my; ++j) y[static_cast<std::size_t>(j)] = -0.5f + 0.1f * static_cast<float>(j);
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> u(-2, 2);
    std::vector<cf> ft(static_cast<std::size_t>(nx * ny * nf));
    for (cf& v : ft) v = cf(u(rng), u(rng));
    std::vector<cf> f(static_cast<std::size_t>(mx * my * nf));
    std::string msg(80, ' ');
    // Default options, so the constant rule applies outside the table in both directions.
    TABLE_INTERP_2D(xt, yt, StridedView3<const cf>(ft.data(), nx, ny, nf), x, y,
                    StridedView3<cf>(f.data(), mx, my, nf), msg);
    ASSERT_EQ(text(msg), "");

    // Reference lookup by linear scan. Below the first node: interval 0 with weight 0. Above the
    // last node: the final interval with weight 1 (the constant rule). Otherwise: the first
    // interval whose upper node is at least q, with the weight computed in double.
    auto locate = [](const std::vector<float>& t, float q, int& lo, double& w) {
        const int n = static_cast<int>(t.size());
        if (q <= t.front()) {
            lo = 0;
            w = 0;
            return;
        }
        if (q >= t.back()) {
            lo = n - 2;
            w = 1;
            return;
        }
        lo = 0;
        while (t[static_cast<std::size_t>(lo + 1)] < q) ++lo;
        w = (double(q) - t[static_cast<std::size_t>(lo)]) / (double(t[static_cast<std::size_t>(lo + 1)]) - t[static_cast<std::size_t>(lo)]);
    };
    double worst = 0;
    for (int k = 0; k < nf; ++k)
        for (int j = 0; j < my; ++j) {
            int b;
            double wy;
            locate(yt, y[static_cast<std::size_t>(j)], b, wy);
            for (int i = 0; i < mx; ++i) {
                int a;
                double wx;
                locate(xt, x[static_cast<std::size_t>(i)], a, wx);
                auto at = [&](int ii, int jj) {
                    return std::complex<double>(ft[static_cast<std::size_t>(ii + nx * (jj + ny * k))]);
                };
                // Bilinear blend of the four corners, in double.
                const std::complex<double> e = (1 - wx) * (1 - wy) * at(a, b) + (1 - wx) * wy * at(a, b + 1) +
                                               wx * (1 - wy) * at(a + 1, b) + wx * wy * at(a + 1, b + 1);
                const std::complex<double> got(f[static_cast<std::size_t>(i + mx * (j + my * k))]);
                worst = std::max(worst, std::abs(got - e));
            }
        }
    // The largest modulus error over all values must stay below 2e-5.
    EXPECT_LT(worst, 2e-5);
}

}  // namespace
}  // namespace talvex::table_interp_tests
