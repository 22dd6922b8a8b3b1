// ctest-labels: spectra
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "services/io_units.hpp"
#include "services/tvqerr.hpp"
#include "dialogue/dlg_switches.hpp"
#include "model/env_state.hpp"
#include "loads/spectrum_support.hpp"
#include "loads/wave_spectrum_store.hpp"
#include "platform/fio/fio.hpp"
#include "support/captured.hpp"
#include "support/scratch.hpp"

namespace spectrum_store_tests {

namespace {

using namespace talvex;

// Unit number that SetUp makes the error unit and opens on err.txt; the refusal test rewinds,
// truncates and reads this unit after each case.
constexpr int ERR_UNIT = 42;

// Fresh blocks; the error unit and the report unit on scratch files.
class WaveSpectrumStore : public ::testing::Test {
protected:
    // Every global block is reset before anything is opened, so each test starts with no
    // environment and a change count of 0. The error unit is assigned before the files are opened,
    // so err.txt and report.txt receive what the store writes.
    void SetUp() override {
        fio::reset();
        reset_env_state();
        reset_wave_spectrum();
        reset_dlg_switches();
        reset_io_units();
        ERRFLAG_CLEAR();
        io_units().error_unit() = ERR_UNIT;
        fio::OpenOptions o;
        o.status = fio::OpenStatus::New;
        ASSERT_EQ(fio::open(ERR_UNIT, (dir / "err.txt").string(), o), 0);
        ASSERT_EQ(fio::open(io_units().unit(UV_REPORT), (dir / "report.txt").string(), o), 0);
    }
    // Repeats the resets so that the state of the global blocks left by one test does not carry
    // into the next.
    void TearDown() override {
        fio::reset();
        reset_env_state();
        reset_wave_spectrum();
        reset_dlg_switches();
        reset_io_units();
        ERRFLAG_CLEAR();
    }
    // Buffered fio output is flushed first; without it the file could be read before the store's
    // text reaches it.
    std::string read(const std::string& name) {
        fio::flush_all();
        return e2e::read_file(dir / name);
    }
    // c starts at -1, so an output the macro never wrote would show up as -1 instead of passing as
    // 0.
    static int count() {
        int c = -1;
        GET_WAVESPECTRUM_CHANGE_COUNT(c);
        return c;
    }
    // A table of nf frequencies and nd directions with recognisable values.
    static SpectrumTable table(int nf, int nd, float base = 0.0f) {
        // The table has one extra row and column: row 1 holds directions and column 1 holds
        // frequencies, and the corner is left unset. Example: table(3, 2, 1000) has frequencies
        // 0.1, 0.2, 0.3 in rows 2..4, directions 0.01, 0.02 in columns 2..3, and cell (4, 3) =
        // 1000 + 403 = 1403.
        SpectrumTable t(nf + 1, nd + 1);
        for (int i = 2; i <= nf + 1; ++i) t(i, 1) = 0.1f * static_cast<float>(i - 1);
        for (int j = 2; j <= nd + 1; ++j) t(1, j) = 0.01f * static_cast<float>(j - 1);
        for (int i = 2; i <= nf + 1; ++i)
            for (int j = 2; j <= nd + 1; ++j) t(i, j) = base + static_cast<float>(i * 100 + j);
        return t;
    }
    e2e::ScratchDir dir;
};

// With no environment set, the getter returns a 1 x 1 view holding 0 and counts no computation.
TEST_F(WaveSpectrumStore, NoEnvironmentGivesZeroView) {
    const WaveSpectrumView v = GET_WAVESPECTRUM();
    EXPECT_EQ(v.rows, 1);
    EXPECT_EQ(v.cols, 1);
    EXPECT_EQ(v(1, 1), 0.0f);
    EXPECT_EQ(count(), 0);
}

TEST_F(WaveSpectrumStore, RecomputesOnlyAfterAnEnvironmentChange) {
    EnvParameters p{5.0f, 10.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f};
    SET_ENVIRONMENT(std::nullopt, &p);
    // The first get after an environment change computes and counts once. The 201 x 2 shape is 200
    // frequency rows plus a header row, and one density column beside the frequencies.
    const WaveSpectrumView v = GET_WAVESPECTRUM();
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(v.rows, 201);
    EXPECT_EQ(v.cols, 2);
    // The view against SPEC on its own table.
    spectra_test::Sea sea;
    sea.p = p;
    sea.run();
    // Exact equality with a direct SPEC run on the same parameters ties each view cell to SPEC's
    // frequency (column 0) and density (column 1).
    for (int i = 1; i <= 200; ++i) {
        ASSERT_EQ(v(i + 1, 1), sea(i, 0));
        ASSERT_EQ(v(i + 1, 2), sea(i, 1));
    }
    // A get with no change in between returns the kept table, so the count stays at 1.
    GET_WAVESPECTRUM();
    EXPECT_EQ(count(), 1);
    // A wave height of 0 and no swell still evaluates (both flags 0).
    p.Hs() = 0.0f;
    SET_ENVIRONMENT(std::nullopt, &p);
    const WaveSpectrumView calm = GET_WAVESPECTRUM();
    EXPECT_EQ(count(), 2);
    // The calm case still counts as a computation, but its view shrinks to 2 rows and 1 column.
    EXPECT_EQ(calm.rows, 2);
    EXPECT_EQ(calm.cols, 1);
}

TEST_F(WaveSpectrumStore, SetRefusalsInOrderWithTheirTexts) {
    struct Case {
        int nf, nd;
        bool accepted;
        std::string line;
    };
    // Limits are at least 2 and at most 500 frequencies, and at least 1 and at most 72 directions.
    // The {1, 0} and {501, 80} cases break two limits each and report only the frequency one, so
    // frequencies are checked first and only one message is written.
    const std::vector<Case> cases = {
        {1, 1, false, " Less than 2 frequencies in wave spectrum"},
        {1, 0, false, " Less than 2 frequencies in wave spectrum"},
        {2, 0, false, " Wave spectrum must be given for at least one wave direction"},
        {2, 1, true, ""},
        {500, 1, true, ""},
        {501, 80, false, " Too many (         501 ) frequencies in wave spectrum. Max is          500"},
        {2, 72, true, ""},
        {2, 73, false, " Wave spectrum given for too many (          73 ) directions. Max is          72"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nf) + " x " + std::to_string(c.nd));
        // Each case starts from a known 3 x 2 table that has been read back. The error flag and
        // err.txt are then cleared, so the case sees only its own refusal text.
        const SpectrumTable before = table(3, 2, 1000.0f);
        SET_WAVESPECTRUM(before);
        GET_WAVESPECTRUM();
        ERRFLAG_CLEAR();
        fio::rewind(ERR_UNIT);
        fio::endfile(ERR_UNIT);
        const int n0 = count();
        SET_WAVESPECTRUM(table(c.nf, c.nd));
        const std::string err = read("err.txt");
        const WaveSpectrumView v = GET_WAVESPECTRUM();
        if (c.accepted) {
            EXPECT_EQ(err, "");
            EXPECT_EQ(ERRFLAG_TEST(), 0);
            EXPECT_EQ(count(), n0 + 1);
            EXPECT_EQ(v.rows, c.nf + 1);
            EXPECT_EQ(v.cols, c.nd + 1);
            // The last cell checks the whole table was taken, e.g. 500 x 1 gives (501 * 100 + 2) =
            // 50102.
            EXPECT_EQ(v(c.nf + 1, c.nd + 1), static_cast<float>((c.nf + 1) * 100 + c.nd + 1));
        } else {
            EXPECT_EQ(err, "\n *********** ERROR in SET_WAVESPECTRUM ************\n" + c.line + "\n \n");
            EXPECT_NE(ERRFLAG_TEST(), 0);
            // A refused set counts nothing and leaves the earlier 4 x 3 table readable, cell for
            // cell.
            EXPECT_EQ(count(), n0);
            ASSERT_EQ(v.rows, 4);
            ASSERT_EQ(v.cols, 3);
            for (int i = 1; i <= 4; ++i)
                for (int j = 1; j <= 3; ++j) ASSERT_EQ(v(i, j), before(i, j));
        }
    }
}

TEST_F(WaveSpectrumStore, SecondStoreWhileNumericalNeedsNoRecomputation) {
    SET_WAVESPECTRUM(table(4, 2));
    int env = 0;
    GET_ENV_CHANGE_COUNT(env);
    // Storing a table switches the environment to the numeric type, which bumps the environment
    // change count once.
    EXPECT_EQ(env, 1);  // type 3 -> 4
    int type = 0;
    EnvParameters p{};
    GET_ENVIRONMENT(&type, p);
    EXPECT_EQ(type, SPECTRUM_NUMERIC);
    GET_WAVESPECTRUM();
    // Once already numeric, a second store leaves the environment count at 1 and adds only its own
    // count.
    EXPECT_EQ(count(), 2);  // the store and the recomputation that keeps it
    SET_WAVESPECTRUM(table(5, 3, 7.0f));
    GET_ENV_CHANGE_COUNT(env);
    EXPECT_EQ(env, 1);
    const WaveSpectrumView v = GET_WAVESPECTRUM();
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(v.rows, 6);
    EXPECT_EQ(v.cols, 4);
    // 7 + (6 * 100 + 4) from table(5, 3, 7). Row 1 gives direction 3 * 0.01 and column 1 gives
    // frequency 5 * 0.1.
    EXPECT_EQ(v(6, 4), 7.0f + 604.0f);
    EXPECT_EQ(v(1, 4), 0.03f);
    EXPECT_EQ(v(6, 1), 0.5f);
}

TEST_F(WaveSpectrumStore, EightDirectionsListInTwoBlocks) {
    // With this switch at 5, reading the table back writes its listing to the report unit.
    dlg_switches()[SW_IFILE] = 5;
    SpectrumTable t(3, 9);
    t(2, 1) = 0.25f;
    t(3, 1) = 0.5f;
    for (int j = 2; j <= 9; ++j) {
        // Directions are given in radians in steps of pi/4 and listed in degrees. The listing puts
        // six directions in a block, so eight directions split 6 + 2. Densities 1.5 * j run from
        // 3.0 (j = 2) to 13.5 (j = 9).
        t(1, j) = static_cast<float>(j - 2) * 0.7853982f;  // 0, 45, ... 315 deg
        t(2, j) = 1.5f * static_cast<float>(j);
        t(3, j) = 0.0f;
    }
    SET_WAVESPECTRUM(t);
    GET_WAVESPECTRUM();
    const std::string expected =
        "\n"
        "    ========================= WAVE SPECTRUM =========================\n"
        "\n"
        "   (Frequency in radians per. second, direction in degrees,\n"
        "    spectral densities in m2 s/rad)\n"
        "\n"
        "\n"
        "                Dir 1      Dir 2      Dir 3      Dir 4      Dir 5      Dir 6\n"
        "     Freq.       0.00      45.00      90.00     135.00     180.00     225.00\n"
        "\n"
        "     0.250  0.300E+01  0.450E+01  0.600E+01  0.750E+01  0.900E+01  0.105E+02\n"
        "     0.500  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00\n"
        "\n"
        "                Dir 7      Dir 8\n"
        "     Freq.     270.00     315.00\n"
        "\n"
        "     0.250  0.120E+02  0.135E+02\n"
        "     0.500  0.000E+00  0.000E+00\n";
    EXPECT_EQ(read("report.txt"), expected);
    // PRINT_WAVESPECTRUM writes the same on any unit.
    const std::string again = e2e::captured([](int unit) { PRINT_WAVESPECTRUM(unit); });
    EXPECT_EQ(again, expected);
}

// The listing of a short-crested JONSWAP sea read back: 11 directions in
// two blocks whose row sums integrate to the grid variance.
TEST_F(WaveSpectrumStore, ShortCrestedJonswapListingReadBack) {
    dlg_switches()[SW_IFILE] = 5;
    EnvParameters p{5.0f, 10.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f};
    SET_ENVIRONMENT(SPECTRUM_JONSWAP, &p, 2, 0.0f);
    GET_WAVESPECTRUM();
    const std::string text = read("report.txt");
    EXPECT_NE(text.find("     Jonswap spectrum\n"), std::string::npos);

    std::istringstream in(text);
    std::string line;
    std::vector<double> freq;
    std::vector<double> rowsum;
    int blocks = 0, block_rows = 0, directions = 0;
    bool in_rows = false;
    while (std::getline(in, line)) {
        // A "Freq." header starts a block. Its width after the 10-character label, in 11-character
        // fields, gives the block's direction count.
        if (line.rfind("     Freq.", 0) == 0) {
            ++blocks;
            directions += static_cast<int>((line.size() - 10) / 11);
            block_rows = 0;
            in_rows = false;
            continue;
        }
        if (blocks == 0) continue;
        // The blank line right after a header opens the data rows. A blank line after rows have
        // been read closes them until the next header.
        if (line.empty()) {
            in_rows = block_rows == 0 ? true : false;
            continue;
        }
        if (!in_rows || line.find("Dir") != std::string::npos) continue;
        const double f = std::stod(line.substr(0, 10));
        const auto k = static_cast<std::size_t>(block_rows);
        double s = 0.0;
        // Sums every 11-character density field after the 10-character frequency field.
        for (std::size_t pos = 10; pos + 11 <= line.size(); pos += 11) s += std::stod(line.substr(pos, 11));
        // The first block records frequencies in order. Later blocks must repeat the same
        // frequencies row by row and add their sums into the same rows.
        if (blocks == 1) {
            freq.push_back(f);
            rowsum.push_back(s);
        } else {
            ASSERT_LT(k, freq.size());
            ASSERT_EQ(freq[k], f);
            rowsum[k] += s;
        }
        ++block_rows;
    }
    EXPECT_EQ(blocks, 2);
    EXPECT_EQ(directions, 11);
    ASSERT_EQ(freq.size(), 200u);
    double m0 = 0.0;
    // Trapezoid rule over the listed frequencies on the row sums of all directions. Printed values
    // are rounded, hence the tolerance below.
    for (std::size_t i = 0; i + 1 < freq.size(); ++i) m0 += 0.5 * (rowsum[i] + rowsum[i + 1]) * (freq[i + 1] - freq[i]);
    // 25/16 is 5 squared over 16; the grid integral is expected to come out at about 0.9983 of it.
    EXPECT_NEAR(m0 / (25.0 / 16.0), 0.9983, 0.001);
}

}  // namespace

}  // namespace spectrum_store_tests
