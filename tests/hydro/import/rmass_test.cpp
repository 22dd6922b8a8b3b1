// ctest-labels: import_mass_motion_drift
// The mass import: the axis change of ZVF matrices element by element
// (hand-made reader matrices), the stiffness pattern, the body question,
// the error block and the listing of a body that is not on the file (byte
// for byte), and the physics of the public semi-submersible log with its
// mass matrix put in (vessel axes: X3 down).
#include <gtest/gtest.h>

#include <cmath>

#include "hydro/import/import_fixture.hpp"
#include "hydro/import/rmass.hpp"
#include "hydro/readers/wamit_fixture.hpp"

namespace talvex::import_test::rmass_tests {
namespace {

class Rmass : public ImportDriverTest {
protected:
    HydroArray<float> mass, smass;
    std::array<float, 3> mass_r{9, 9, 9};
    std::array<float, 9> stif{};
    std::array<float, 2> stif_r{9, 9};
    VesselText mass_id{}, stif_id{};
    int body = 0, reader_calls = 0;
    int reader_status = 0;

    // A ZVF reader with structural mass 10p + q, added mass 1000 + 10p + q
    // and restoring 100p + q at file element (p, q) of the six; 3-DOF runs
    // take rows and columns 1, 2, 6.
    void install_zvf() {
        import_readers().RMASZVF = [this](std::span<float> m, std::array<float, 3>& cog, std::span<float> added,
                                          std::span<float>, std::span<float> restoring, int b, int max_fre, int n,
                                          int& length, std::string& text, ZvfMessages& lines, int& st) {
            ++reader_calls;
            body = b;
            EXPECT_EQ(max_fre, 200);
            EXPECT_EQ(text.size(), 72u);
            const int dofs6[6] = {1, 2, 3, 4, 5, 6}, dofs3[3] = {1, 2, 6};
            const int* D = n == 6 ? dofs6 : dofs3;
            for (int j = 1; j <= n; ++j)
                for (int i = 1; i <= n; ++i) {
                    const std::size_t at = std::size_t(i - 1 + n * (j - 1));
                    const float pq = static_cast<float>(10 * D[i - 1] + D[j - 1]);
                    m[at] = pq;
                    added[at] = 1000.0f + pq;
                    restoring[at] = static_cast<float>(100 * D[i - 1] + D[j - 1]);
                }
            cog = {1, 2, 3};
            text = "ZVF mass of the body" + std::string(52, ' ');
            length = 20;
            st = reader_status;
            if (st != 0) lines = {"Body identification number 3 is not found on ZVF file", "line two", "", "line four"};
        };
    }
    int run(int code, bool dof6, int unit = 10) {
        int status = 99;
        RMASS(code, unit, dof6, mass, smass, mass_r, stif, stif_r, mass_id, stif_id, 6, status);
        return status;
    }
};

TEST_F(Rmass, ZvfMatricesInTheVesselsAxes) {
    dialogue("4\n");
    install_zvf();
    stif.fill(5.0f);
    ASSERT_EQ(run(FILE_TYPE_ZVF, true), 0);
    EXPECT_EQ(body, 4);
    ASSERT_EQ(mass.extent(1), 6);
    // Signs (1, -1, -1, 1, -1, -1): sway-yaw keeps its sign, surge-heave
    // changes it, roll-roll keeps it; mass = added + structural.
    EXPECT_EQ(smass(2, 6), 26.0f);
    EXPECT_EQ(smass(1, 3), -13.0f);
    EXPECT_EQ(smass(4, 4), 44.0f);
    EXPECT_EQ(mass(2, 6), 1026.0f + 26.0f);
    EXPECT_EQ(mass(1, 3), -(1013.0f + 13.0f));
    EXPECT_EQ(mass(5, 1), -(1051.0f + 51.0f));
    EXPECT_EQ(mass(4, 4), 1044.0f + 44.0f);
    // stif = ((R33, -R34, R35), (-R43, R44, -R45), (R53, -R54, R55)), column by column.
    const std::array<float, 9> expected{303, -403, 503, -304, 404, -504, 305, -405, 505};
    EXPECT_EQ(stif, expected);
    EXPECT_EQ(mass_r, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(stif_r, (std::array<float, 2>{0, 0}));
    EXPECT_EQ(vessel_text(mass_id), "ZVF mass of the body");
    EXPECT_EQ(vessel_text(stif_id), "");
    EXPECT_EQ(dlg_switches()[SW_NWCK], 5);
    EXPECT_EQ(count_containing("Body number"), 1);
}

TEST_F(Rmass, ZvfThreeDegreesOfFreedom) {
    dialogue();
    install_zvf();
    stif.fill(5.0f);
    ASSERT_EQ(run(FILE_TYPE_ZVF, false), 0);
    EXPECT_EQ(body, 1);
    ASSERT_EQ(smass.extent(1), 3);
    EXPECT_EQ(smass(1, 2), -12.0f);  // surge-sway
    EXPECT_EQ(smass(1, 3), -16.0f);  // surge-yaw
    EXPECT_EQ(smass(2, 3), 26.0f);   // sway-yaw
    EXPECT_EQ(smass(3, 3), 66.0f);
    EXPECT_EQ(mass(3, 1), -(1061.0f + 61.0f));
    EXPECT_EQ(stif, (std::array<float, 9>{}));
}

TEST_F(Rmass, BodyNotOnTheFileIsListedAndReturned) {
    dialogue();
    install_zvf();
    reader_status = 113;
    EXPECT_EQ(run(FILE_TYPE_ZVF, true), 113);
    const std::string text = lis();
    const std::string expected =
        " ZVF mass of the body\n"
        " Body identification number 3 is not found on ZVF file\n"
        " line two\n"
        " \n"
        " line four\n";
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    EXPECT_EQ(mass.extent(1), 6);
}

TEST_F(Rmass, ErrorBlockOfAFailedReader) {
    dialogue();
    install_zvf();
    reader_status = -4;
    mass.allocate({2, 2});
    mass(1, 1) = 7.0f;
    EXPECT_EQ(run(FILE_TYPE_ZVF, true), -4);
    const std::string pad72 = std::string(72 - 40, ' ');
    const auto line80 = [](const std::string& s) { return " " + s + std::string(80 - s.size(), ' ') + "\n"; };
    const std::string block =
        "\n\n       ***** Error in routine RMASS *****\n\n"
        " Error in reading mass data from ZVF file" +
        pad72 + "\n" +
        line80("Body identification number 3 is not found on ZVF file") + line80("line two") +
        line80("") + line80("line four");
    const std::string text = lis();
    EXPECT_NE(text.find(block), std::string::npos) << text;
    // Always reallocated and zeroed: nothing of the earlier table is left.
    ASSERT_EQ(mass.extent(1), 6);
    EXPECT_EQ(mass(1, 1), 0.0f);
    EXPECT_EQ(smass(1, 1), 11.0f);  // as read
}

TEST_F(Rmass, AbortedBodyQuestionMakesNoReaderCall) {
    dialogue("");
    install_zvf();
    EXPECT_LT(run(FILE_TYPE_ZVF, true), 0);
    EXPECT_EQ(reader_calls, 0);
    EXPECT_EQ(mass.extent(1), 6);
}

TEST_F(Rmass, TarnoAndWamitReaderFailuresWriteTheirBlocks) {
    dialogue();
    import_readers().RMATZO = [](int, bool, HydroArray<float>&, HydroArray<float>&, std::array<float, 3>&,
                                 HydroArray<float>&, std::array<float, 2>&, std::string&, std::string&, int, int& st) {
        st = -1;
    };
    import_readers().RMAWAM = [](int, int, HydroArray<float>&, HydroArray<float>&, std::array<float, 3>&,
                                 HydroArray<float>&, std::array<float, 2>&, std::string&, std::string&, int, int& st) {
        st = 1;
    };
    EXPECT_EQ(run(FILE_TYPE_TARNO, true), -1);
    EXPECT_EQ(run(FILE_TYPE_WAMIT, false), 1);
    EXPECT_EQ(count_containing("***** Error in routine RMASS *****"), 2);
    EXPECT_TRUE(lis_has(" Error in reading mass data from TARNO file" + std::string(72 - 42, ' ')));
    EXPECT_TRUE(lis_has(" Error in reading mass data from WAMIT file" + std::string(72 - 42, ' ')));
    EXPECT_EQ(mass.extent(1), 3);
}

TEST_F(Rmass, SemisubLogWithItsMassMatrixInVesselAxes) {
    using namespace wamit_test;
    std::filesystem::path log, frc;
    TALVEX_REQUIRE_HYDRO(log, "semisub.out");
    TALVEX_REQUIRE_HYDRO(frc, "semisub.frc");
    std::vector<std::string> lines = semisub_lines(log);
    const std::vector<std::string> frc_lines = semisub_lines(frc);
    std::vector<std::string> rows = {" External mass matrix:"};
    rows.insert(rows.end(), frc_lines.begin() + 5, frc_lines.begin() + 11);
    lines.insert(lines.begin() + 95, rows.begin(), rows.end());
    dir.write("with_mass.out", join_lines(lines));
    dialogue();
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Old;
    o.read_only = true;
    ASSERT_EQ(fio::open(31, (dir.path() / "with_mass.out").string(), o), 0);
    ASSERT_EQ(run(FILE_TYPE_WAMIT, true, 31), 0) << lis();
    // m zG with zG = 0.5 m below the origin in the vessel's axes (WAMIT's
    // z upwards gives -25 989 900).
    EXPECT_EQ(smass(1, 5), 25989900.0f);
    EXPECT_EQ(smass(5, 1), 25989900.0f);
    EXPECT_EQ(smass(1, 1), 51979800.0f);
    // Plus A11 of the infinite period (zero frequency), 1.308480E+04 in the log.
    EXPECT_NEAR(mass(1, 1), 51979800.0 + 1025.0 * 1.308480e4, 1e-6 * 65391720.0);
    EXPECT_EQ(vessel_text(mass_id), "WAMIT mass data (struct.+amass_LF)");
}

}  // namespace
}  // namespace talvex::import_test::rmass_tests
