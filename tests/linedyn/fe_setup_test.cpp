// ctest-labels: linedyn_assembly
// Set-up of the line model: control arrays, segment and buoy tables by
// hand, the vessel transfer functions in model axes, the error report.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "line_fixture.hpp"
#include "linedyn/fe_model.hpp"
#include "services/io_units.hpp"
#include "support/captured.hpp"

namespace talvex::fe_setup_tests {
namespace {

using e2e::captured;
using namespace linedyn_test;

// A negative IERR gives an error report and keeps its value. Zero gives an error marked with '?'
// and is decremented to −1 with a note. A positive value gives a warning and keeps its value.
TEST(FdErrorReport, ThreeFormsByteForByte) {
    struct Case {
        int ierr_in, ierr_out;
        const char* text;
    } cases[] = {
        {-3, -3,
         "\n   *** ERROR RETURN FROM ROUTINE - FD_TVQ - ***\n   *** AT OR NEAR LABEL 7200, IERR =   -3   ***\n\n"},
        {0, -1,
         "\n   *** ERROR RETURN FROM ROUTINE - FD_TVQ - ***\n   *** AT OR NEAR LABEL 7200, IERR =    0?  ***\n"
         "   *** NB - IERR DECREMENTED TO -1          ***\n\n"},
        {5, 5, "\n   *** WARNING FROM ROUTINE - FD_TVQ -      ***\n   *** AT OR NEAR LABEL 7200, IERR =    5   ***\n\n"},
    };
    for (const Case& c : cases) {
        int ierr = c.ierr_in;
        // The expected strings include every blank line and padding space, so any change in
        // spacing fails.
        EXPECT_EQ(captured([&](int u) { FD_ERROR_REPORT("FD_TVQ", 7200, u, ierr); }), c.text);
        EXPECT_EQ(ierr, c.ierr_out);
    }
}

// Bundles the input line, its counts and the model, so that two_segments can return them together
// after INISYS.
struct Model {
    Line line;
    FE_COUNTS c;
    FE_LINE_MODEL m;
};

// Two segments: one linear (nea 1) and one with a four-point table
// carrying buoy 3 at its start.
Model two_segments(float bmass) {
    // a holds the first two elements and b the third, as ELEMENT_SEGMENT {1, 1, 2} below confirms.
    // a is linear through emod, and b uses the table.
    Segment a{2};
    a.dia = 0.2f;
    a.uwiw = 981.0f;
    a.watfac = 0.5f;
    a.cdl = 0.5f;
    a.cdn = 1.0f;
    a.emod = 1.0e9f;
    Segment b{1};
    b.ibuoy = 3;
    b.dia = 0.1f;
    b.emfact = 2.0f;
    // With emfact 2 and the area of diameter 0.1, these stresses become the forces of the EA
    // table; the strains are copied unchanged.
    b.stresses = {0.0f, 1.0e8f, 3.0e8f, 6.0e8f};
    b.strains = {0.0f, 0.001f, 0.002f, 0.003f};
    Model md{make_line({a, b}), {}, {}};
    // bmass sets the first buoy value and enters the volume; with 100 the volume cannot be found
    // (see the second test below).
    set_buoy(md.line, 3, {0.0f, 20.0f}, {1000.0f, 1962.0f}, 0.6f, 0.8f, bmass, 0.5f, 0.25f);
    // Nodes are at (10n, 2, 50 − n), so every element is √101 long; every node gets the same
    // current.
    for (int n = 0; n < 4; ++n) {
        md.line.coords[static_cast<std::size_t>(3 * n)] = 10.0f * n;
        md.line.coords[static_cast<std::size_t>(3 * n + 1)] = 2.0f;
        md.line.coords[static_cast<std::size_t>(3 * n + 2)] = 50.0f - n;
        md.line.curr[static_cast<std::size_t>(3 * n)] = 0.5f;
        md.line.curr[static_cast<std::size_t>(3 * n + 1)] = 0.25f;
        md.line.curr[static_cast<std::size_t>(3 * n + 2)] = 0.125f;
    }
    // Element 3 sees the mean of 1e6 and 3e6, which is 2e6, while elements 1 and 2 see none.
    md.line.tens = {0.0f, 0.0f, 1.0e6f, 3.0e6f};
    md.line.vespos = {1, 2, 3, 4, 5, 6};
    // The counts come from the segment rows. INISYS reads its sizes from the key positions below,
    // so these must be filled before the call.
    md.c = fe_counts(2, md.line.segi);
    fe_size_model(md.m, md.c);
    auto& KD = md.m.FE_KEY_DATA;
    KD[1 - 1] = 2;
    KD[4 - 1] = md.c.NEA;
    KD[7 - 1] = 3;
    KD[8 - 1] = md.c.NB;
    KD[16 - 1] = md.c.NNOD;
    KD[46 - 1] = 1;
    KD[69 - 1] = md.c.NEL;
    KD[76 - 1] = md.c.NEQ;
    FE_LINE_MODEL& m = md.m;
    INISYS(m.FE_KEY_DATA, m.SEGMENT_TABLE, m.SEGMENT_PROPERTIES, m.EA_TABLE, m.EA_TABLE_START, m.ELEMENT_GEOMETRY,
           m.ELEMENT_SEGMENT, m.BUOY_ATTACH, m.BUOY_PROPERTIES, m.NODE_COORDS, m.FE_ENVIRONMENT,
           m.NODE_STATIC_VECTORS, m.INERTIA_COEFFS, m.DRAG_FACTORS, md.line.segi, md.line.segr, md.line.buoyi,
           md.line.buoyr, md.line.coords, md.line.tens, md.line.curr, md.line.vespos, m.FAIRLEAD_OFFSET, 1000.0f,
           60.0f);
    return md;
}

TEST(Inisys, TwoSegmentLineAgainstHandTables) {
    Model md = two_segments(410.0f);
    const FE_LINE_MODEL& m = md.m;
    // NEA 9 is one EA value for segment 1 plus four strains and four forces for segment 2.
    EXPECT_EQ(md.c.NEL, 3);
    EXPECT_EQ(md.c.NB, 3);
    EXPECT_EQ(md.c.NEA, 9);
    // Segment table: first and last element, nea, buoy.
    const int st1[] = {1, 1, 2, 1}, st2[] = {1, 3, 3, 4};
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(m.SEGMENT_TABLE[static_cast<std::size_t>(f)], st1[f]);
        EXPECT_EQ(m.SEGMENT_TABLE[static_cast<std::size_t>(24 + f)], st2[f]);
    }
    EXPECT_EQ(m.SEGMENT_TABLE[24 + 10], 3);
    EXPECT_EQ(m.SEGMENT_TABLE[12], 1);
    // m = 981 / (9.81 0.5) = 200 kg/m; A = (200 - 100) / 1025.
    const float* sp = m.SEGMENT_PROPERTIES.data();
    EXPECT_FLOAT_EQ(sp[2], 200.0f);
    EXPECT_FLOAT_EQ(sp[3], 100.0f / 1025.0f);
    EXPECT_FLOAT_EQ(sp[6], 51.25f);  // 512.5 * 0.5 * 0.2
    EXPECT_FLOAT_EQ(sp[7], 102.5f);
    EXPECT_FLOAT_EQ(sp[11], 32.2013256f);  // 1025 pi / 4 * 0.04
    EXPECT_EQ(sp[10], 0.0f);
    EXPECT_FLOAT_EQ(sp[21], 1962.0f);
    EXPECT_FLOAT_EQ(sp[22], 981.0f);
    EXPECT_FLOAT_EQ(m.DRAG_FACTORS[0], 81.783167f);
    EXPECT_FLOAT_EQ(m.DRAG_FACTORS[1], 163.566334f);
    // 1025·A = 100; the second coefficient adds the 32.2 of sp[11].
    EXPECT_FLOAT_EQ(m.INERTIA_COEFFS[0], 100.0f);
    EXPECT_FLOAT_EQ(m.INERTIA_COEFFS[1], 132.2013256f);
    // EA tables: one value, then 4 strains and 4 forces (pi/4 0.01 * 2 * stress).
    EXPECT_EQ(m.EA_TABLE_START, (std::vector<int>{1, 2, 10}));
    // EA = 1e9·π/4·0.04 ≈ 3.14e7; at that size neighbouring floats are 2 apart, hence the
    // tolerance of 4.
    EXPECT_NEAR(m.EA_TABLE[0], 3.14159265e7, 4.0);
    const float strains[] = {0.0f, 0.001f, 0.002f, 0.003f}, stresses[] = {0.0f, 1.0e8f, 3.0e8f, 6.0e8f};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(m.EA_TABLE[static_cast<std::size_t>(1 + k)], strains[k]);
        EXPECT_NEAR(m.EA_TABLE[static_cast<std::size_t>(5 + k)], stresses[k] * 0.015707963, 1e-6 * stresses[k]);
    }
    EXPECT_EQ(m.ELEMENT_SEGMENT, (std::vector<int>{1, 1, 2}));
    // Unstretched lengths: tension 0 keeps the length; element 3 shrinks by EA0 / (EA0 + 2e6).
    const double L = std::sqrt(101.0);
    // ELEMENT_GEOMETRY has ten values per element; at zero tension the first value is the node
    // distance √101.
    EXPECT_NEAR(m.ELEMENT_GEOMETRY[0], L, 1e-5);
    // 2e6 lies between the table forces 1.571e6 and 4.712e6, in the second interval. That
    // interval's slope of 2e11 times the 0.00785 area, doubled by emfact, is about 3.14e9.
    const double EA3 = 2.0e11 * 0.0078539816 * 2.0;
    EXPECT_NEAR(m.ELEMENT_GEOMETRY[20], L * EA3 / (EA3 + 2.0e6), 1e-5);
    EXPECT_EQ(m.ELEMENT_GEOMETRY[21], 1.0);
    EXPECT_EQ(m.ELEMENT_GEOMETRY[25], 1.0);
    // Buoy 3 only; records 1 and 2 stay zero but are attached.
    for (int k = 0; k < 18; ++k) EXPECT_EQ(m.BUOY_PROPERTIES[static_cast<std::size_t>(k)], 0.0f);
    EXPECT_EQ(m.BUOY_ATTACH, (std::vector<int>{3, 1, 0, 3, 1, 0, 3, 1, 0}));
    const float want_b[] = {410.0f, 210.0f / 1025.0f, 0.6f, 0.6f, 0.8f, 205.0f, 205.0f, 102.5f, -1962.0f};
    for (int k = 0; k < 9; ++k) EXPECT_FLOAT_EQ(m.BUOY_PROPERTIES[static_cast<std::size_t>(18 + k)], want_b[k]);
    // Model axes: (x, -y, -z).
    EXPECT_EQ(m.NODE_COORDS[3], 10.0);
    EXPECT_EQ(m.NODE_COORDS[4], -2.0);
    EXPECT_EQ(m.NODE_COORDS[5], -49.0);
    EXPECT_EQ(m.NODE_STATIC_VECTORS[7], -0.25);
    EXPECT_EQ(m.NODE_STATIC_VECTORS[8], -0.125);
    // Both triples of the vessel position have y and z flipped.
    EXPECT_EQ(m.FAIRLEAD_OFFSET, (std::vector<double>{1, -2, -3, 4, -5, -6}));
    const float env[] = {9.81f, 1025.0f, 1.0f, 9810.0f, 1000.0f, 9.81f, 0.1f - 60.0f, 98.1f, 9810.0f};
    for (int k = 0; k < 9; ++k) EXPECT_FLOAT_EQ(m.FE_ENVIRONMENT[static_cast<std::size_t>(k)], env[k]) << k;
}

TEST(Inisys, BuoyWithoutVolumeIsWarnedAndGetsTenthOfACubicMetre) {
    // Inside the run the error unit is redirected to the captured unit; it is reset on both sides
    // so that no other test writes there.
    reset_io_units();
    Model md;
    const std::string out = captured(
        [&](int u) {
            io_units().error_unit() = u;
            md = two_segments(100.0f);
        },
        42);
    reset_io_units();
    // Offset 1 of buoy record 3 takes 0.1 when the volume could not be found.
    EXPECT_FLOAT_EQ(md.m.BUOY_PROPERTIES[18 + 1], 0.1f);
    EXPECT_NE(out.find("INISYS"), std::string::npos);
    EXPECT_NE(out.find(" Volume of buoy No.           3 cannot be calculated"), std::string::npos);
}

TEST(FemControlInit, ParameterTables) {
    FE_LINE_MODEL m;
    FE_COUNTS c{1, 4, 5, 15, 9, 0, 1};
    fe_size_model(m, c);
    m.FE_KEY_DATA[7 - 1] = 3;
    m.FE_KEY_DATA[16 - 1] = 5;
    m.FE_KEY_DATA[46 - 1] = 1;
    m.FE_KEY_DATA[69 - 1] = 4;
    m.FE_KEY_DATA[76 - 1] = 9;
    // Pre-filled with 7, so the whole-vector comparisons below show that every entry is written,
    // not only the listed ones.
    m.FE_INT_PARAMS_1.assign(50, 7);
    m.FE_REAL_WORK.assign(35, 7.0f);
    const std::vector<float> freqs = {0.2f, 0.3f, 0.4f};
    FEM_CONTROL_INIT(m.FE_KEY_DATA, m.FE_INT_PARAMS_1, m.FE_INT_PARAMS_2, m.ELEMENT_MARKS, m.FE_REAL_WORK,
                     m.FE_REAL_PARAMS, m.NODE_MARKS, 250.0f, freqs, 3);
    std::vector<int> p1(50), p2(50);
    const int p1v[][2] = {{1, 3}, {2, 3}, {3, 100}, {4, 1}, {5, 4}, {8, 4}, {9, 6}, {10, 1}};
    for (auto [i, v] : p1v) p1[static_cast<std::size_t>(i - 1)] = v;
    const int p2v[][2] = {{1, 1}, {2, 1}, {3, 2}, {4, 1}, {6, 3}, {8, 1}, {9, 1}, {11, 1}, {12, 1}, {14, 100}, {15, 3}, {16, 12}, {17, 9}, {18, 3}, {19, 6}, {20, 6}, {21, 1}};
    for (auto [i, v] : p2v) p2[static_cast<std::size_t>(i - 1)] = v;
    EXPECT_EQ(m.FE_INT_PARAMS_1, p1);
    EXPECT_EQ(m.FE_INT_PARAMS_2, p2);
    EXPECT_EQ(m.FE_REAL_WORK, std::vector<float>(35, 0.0f));
    std::vector<float> rp(50, 0.0f);
    rp[0] = 0.005f;
    rp[2] = 0.05f;
    rp[3] = 250.0f;
    rp[6] = 0.2f;
    rp[7] = 0.4f;
    rp[8] = 9.81f;
    // The expected values are the 250 passed in, the first and last frequencies (0.2 and 0.4), and
    // 9.81.
    EXPECT_EQ(m.FE_REAL_PARAMS, rp);
    EXPECT_EQ(m.ELEMENT_MARKS, std::vector<int>(4, 1));
    // All four elements are marked, and only the last of the five nodes.
    EXPECT_EQ(m.NODE_MARKS, (std::vector<int>{0, 0, 0, 0, 1}));
}

// The part index runs fastest, then direction, frequency and degree of freedom. Each value encodes
// its own indices, so every output can be traced to its source.
TEST(FemVesselRaoPrep, MirroredDirectionsInReverseOrderAndSignsOfSurgeAndRoll) {
    const float pi = 3.14159265f;
    const std::vector<float> dirs = {0.0f, pi / 2, pi}, freqs = {0.3f, 0.6f};
    // value(part, dir, freq, dof) = part + 10 dir + 100 freq + 1000 dof (1-based).
    std::vector<float> v(2 * 3 * 2 * 6), out(v.size()), of(2), od(3);
    for (int j = 1; j <= 6; ++j)
        for (int f = 1; f <= 2; ++f)
            for (int d = 1; d <= 3; ++d)
                for (int p = 1; p <= 2; ++p)
                    v[static_cast<std::size_t>((p - 1) + 2 * ((d - 1) + 3 * ((f - 1) + 2 * (j - 1))))] =
                        static_cast<float>(p + 10 * d + 100 * f + 1000 * j);
    // The directions come out as 2π − dirs in reverse order (π, 1.5π, 2π), so they stay ascending;
    // the frequencies pass through unchanged.
    FEM_VESSEL_RAO_PREP(out, of, od, v, freqs, dirs);
    EXPECT_EQ(of, freqs);
    EXPECT_FLOAT_EQ(od[0], pi);
    EXPECT_FLOAT_EQ(od[1], 1.5f * pi);
    EXPECT_FLOAT_EQ(od[2], 2.0f * pi);
    for (int j = 1; j <= 6; ++j)
        for (int f = 1; f <= 2; ++f)
            for (int k = 1; k <= 3; ++k)
                for (int p = 1; p <= 2; ++p) {
                    // Output direction k reads input direction 4 − k, and degrees of freedom 1 and
                    // 4 change sign for both parts. For example, j = f = k = p = 1 gives −(1 + 30
                    // + 100 + 1000) = −1131.
                    const float sign = (j == 1 || j == 4) ? -1.0f : 1.0f;
                    EXPECT_EQ(out[static_cast<std::size_t>((p - 1) + 2 * ((k - 1) + 3 * ((f - 1) + 2 * (j - 1))))],
                              sign * static_cast<float>(p + 10 * (4 - k) + 100 * f + 1000 * j));
                }
}

}  // namespace
}  // namespace talvex::fe_setup_tests
