// ctest-labels: slender_model
// The slender-element model file: hand-made files of counts, the reference
// height and element records, read through the list-directed layer.
#include <gtest/gtest.h>

#include <string>

#include "hydro/import/slender_model.hpp"
#include "platform/fio/fio.hpp"
#include "support/scratch.hpp"

namespace talvex::slender_model_tests {
namespace {

// The model file is opened on unit 10 for each read.
constexpr int UNIT = 10;

// The counts, zref and status start at -7 or 99 so a test can see which ones the reader wrote. The
// tables start all zero.
struct Model {
    int npon = -7, ncol = -7, ncyl = -7;
    float zref = -7.0f;
    PontoonTable pontoons{};
    ColumnTable columns{};
    CylinderTable cylinders{};
    int status = 99;
};

// Writes the contents to a scratch file, opens it as an existing file on UNIT, reads the model,
// and closes the unit.
Model read(const std::string& contents) {
    e2e::ScratchDir dir;
    dir.write("wam.inp", contents);
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Old;
    Model m;
    EXPECT_EQ(fio::open(UNIT, (dir / "wam.inp").string(), o), 0);
    READ_SLENDER_MODEL(UNIT, m.npon, m.ncol, m.ncyl, m.zref, m.pontoons, m.columns, m.cylinders, m.status);
    fio::close(UNIT);
    return m;
}

// True when every value of every record in the table is zero.
bool all_zero(const auto& table) {
    for (const auto& rec : table)
        for (float v : rec)
            if (v != 0.0f) return false;
    return true;
}

TEST(SlenderModelFile, ZeroCountsGiveAnEmptyModel) {
    const Model m = read("0 0 0\n-12.5\n");
    EXPECT_EQ(m.status, 0);
    EXPECT_EQ(m.npon, 0);
    EXPECT_EQ(m.ncol, 0);
    EXPECT_EQ(m.ncyl, 0);
    EXPECT_FLOAT_EQ(m.zref, -12.5f);
    EXPECT_TRUE(all_zero(m.pontoons));
    EXPECT_TRUE(all_zero(m.columns));
    EXPECT_TRUE(all_zero(m.cylinders));
}

TEST(SlenderModelFile, RecordsOverSeveralLinesAndTrailingValues) {
    // Pontoon 1 on two lines (5 + 4 values); pontoon 2 with a tenth value and
    // a comment, both dropped; a column whose ends are given top first; a
    // cylinder with its spare value; counts followed by a remark.
    const Model m = read(
        "2, 1, 1   counts: pontoons columns cylinders\n"
        "-5.0\n"
        "-18 -30 4 30 4\n"
        "6 10 2 2\n"
        "-17 -31 -4 31 -4 5 9 1.5 2.5 99.0 remark\n"
        "12.0 -3.0 5.0 -20.0 8.0 1.1\n"
        "1 2 -3 4 5 -6 0.5 777 1.2E0\n");
    ASSERT_EQ(m.status, 0);
    EXPECT_EQ(m.npon, 2);
    EXPECT_EQ(m.ncol, 1);
    EXPECT_EQ(m.ncyl, 1);
    EXPECT_FLOAT_EQ(m.zref, -5.0f);
    // Pontoon 2's tenth value, 99.0, and its remark are not stored.
    const std::array<float, 9> p1{-18, -30, 4, 30, 4, 6, 10, 2, 2};
    const std::array<float, 9> p2{-17, -31, -4, 31, -4, 5, 9, 1.5f, 2.5f};
    EXPECT_EQ(m.pontoons[0], p1);
    EXPECT_EQ(m.pontoons[1], p2);
    const std::array<float, 6> c1{12, -3, 5, -20, 8, 1.1f};
    EXPECT_EQ(m.columns[0], c1);
    const std::array<float, 9> y1{1, 2, -3, 4, 5, -6, 0.5f, 777, 1.2f};
    EXPECT_EQ(m.cylinders[0], y1);
    // Pontoon slots beyond the count stay zero.
    for (std::size_t i = 2; i < m.pontoons.size(); ++i) EXPECT_EQ(m.pontoons[i], (std::array<float, 9>{}));
}

// Negative counts are stored as read, no record is read, and the status is still 0.
TEST(SlenderModelFile, NegativeCountsReadNothing) {
    const Model m = read("-1 0 -3\n2.0\n");
    EXPECT_EQ(m.status, 0);
    EXPECT_EQ(m.npon, -1);
    EXPECT_EQ(m.ncyl, -3);
    EXPECT_TRUE(all_zero(m.pontoons));
}

// Malformed input gives SLENDER_READ_ERROR. More than 20 pontoons, 16 columns or 50 cylinders
// gives SLENDER_TOO_MANY, and then no table may be written.
TEST(SlenderModelFile, FailuresAreReturned) {
    const struct {
        const char* name;
        std::string file;
        int status;
    } cases[] = {
        {"empty file", "", SLENDER_READ_ERROR},
        {"no reference height", "0 0 0\n", SLENDER_READ_ERROR},
        {"cylinder without its spare value", "0 0 1\n0\n1 2 -3 4 5 -6 0.5 1.2\n", SLENDER_READ_ERROR},
        {"column cut short", "0 2 0\n0\n1 2 -3 4 5 6\n1 2 -3\n", SLENDER_READ_ERROR},
        {"letters for a number", "1 0 0\n0\n-18 -30 4 30 x 6 10 2 2\n", SLENDER_READ_ERROR},
        {"count that is no integer", "1.5 0 0\n0\n", SLENDER_READ_ERROR},
        {"21 pontoons", "21 0 0\n0\n", SLENDER_TOO_MANY},
        {"17 columns", "0 17 0\n0\n", SLENDER_TOO_MANY},
        {"51 cylinders", "0 0 51\n0\n", SLENDER_TOO_MANY},
    };
    for (const auto& c : cases) {
        const Model m = read(c.file);
        EXPECT_EQ(m.status, c.status) << c.name;
        if (c.status == SLENDER_TOO_MANY) {
            EXPECT_TRUE(all_zero(m.pontoons) && all_zero(m.columns) && all_zero(m.cylinders)) << c.name;
        }
    }
}

// Exactly at the limits (20, 16 and 50) the file is accepted.
TEST(SlenderModelFile, FullTablesAreAccepted) {
    std::string s = "20 16 50\n0\n";
    for (int i = 0; i < 20; ++i) s += "-1 0 0 1 0 1 1 1 1\n";
    for (int i = 0; i < 16; ++i) s += "0 0 -1 0 1 1\n";
    for (int i = 0; i < 50; ++i) s += "0 0 -1 1 1 -2 1 0 " + std::to_string(i) + "\n";
    const Model m = read(s);
    EXPECT_EQ(m.status, 0);
    // Cylinder record 50 was written with i = 49 as its last value, which is read at index CYL_CD.
    EXPECT_FLOAT_EQ(m.cylinders[49][CYL_CD], 49.0f);
}

}  // namespace
}  // namespace talvex::slender_model_tests
