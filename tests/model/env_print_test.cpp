// ctest-labels: model_env
// The environment printout against texts written by hand from its layout.
#include <string>
#include <vector>

#include "env_fixture.hpp"
#include "support/scratch.hpp"

namespace env_print_tests {

using namespace envtest;

namespace {

// Unit for the printout; print() opens and closes it on each call.
constexpr int kPrint = 50;

class PrintEnv : public EnvDialogue {
protected:
    // Closing the unit before reading makes sure everything PRINT_ENVIRONMENT wrote is in
    // PRINT.TXT; the result is split into lines so whole lines can be compared.
    std::vector<std::string> print(int pause = 0) {
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Unknown;
        fio::open(kPrint, "PRINT.TXT", o);
        PRINT_ENVIRONMENT(kPrint, pause);
        fio::close(kPrint);
        return e2e::split_lines(dir.read("PRINT.TXT"));
    }
    // Titles are indented 9 spaces and values 24, the two indents all the expected texts are built
    // from.
    static std::string title(const std::string& s) { return std::string(9, ' ') + s; }
    static std::string value(const std::string& s) { return std::string(24, ' ') + s; }
    // The eight lines every printout begins with: three blank lines, the title and its underline,
    // a blank line and the two-line direction note, the second aligned at column 40.
    static std::vector<std::string> heading() {
        return {"", "", "", title("* ENVIRONMENTAL CONDITIONS *"),
                title("----------------------------"), "",
                title("NOTE !  Propagation direction  ( 0 deg : towards North)"),
                std::string(40, ' ') + "(90 deg : towards East )"};
    }
    // Exact whole-line match, so padding and trailing blanks count (e.g. "NO SWELL" with its
    // trailing spaces, "deg " after the swell direction).
    static bool has(const std::vector<std::string>& v, const std::string& line) {
        for (const auto& l : v)
            if (l == line) return true;
        return false;
    }
};

// From reset state, every block prints its "no" form, and the current profile still prints its
// header with the no-current line.
TEST_F(PrintEnv, InitialState) {
    begin("");
    std::vector<std::string> expected = heading();
    for (const std::string& s :
         {std::string(""), title("NO WIND"), std::string(""), std::string(""),
          title("NO CURRENT ACTING ON VESSEL"), std::string(""), std::string(""),
          value("Current profile :"), value("No current acting on mooring lines"),
          std::string(""), title("NO WAVES"), std::string(""), std::string(""),
          title("NO SWELL           "), std::string("")})
        expected.push_back(s);
    EXPECT_EQ(print(), expected);
}

// Directions are set in radians and printed in degrees: pi/2 gives 90.00, 70*pi/180 gives 70.00.
// Height, scale length and drag are the reset values of wind_params.
TEST_F(PrintEnv, JonswapHarrisProfileAndSwell) {
    begin("");
    WindParams& w = wind_params();
    w.mean_speed = 20.0f;
    w.direction = static_cast<float>(kPi / 2);
    CurrentProfile& c = current_profile();
    c.current_speed = 0.8f;
    c.current_direction = static_cast<float>(70 * kPi / 180);
    c.NLCUR = 3;
    c.ZLEV = {0.0f, 100.0f, 290.0f};
    c.CURVEL = {0.8f, 0.5f, 0.2f};
    for (int i = 0; i < 3; ++i) c.CURDIR[static_cast<std::size_t>(i)] = static_cast<float>(70 * kPi / 180);
    // The order is Hs, Tp, beta, gamma, siga, sigb, alpha; the printout shows alpha before beta.
    const EnvParameters p{4.0f, 8.0f, 1.25f, 3.1582f, 0.07f, 0.09f, 0.013238f};
    // Type 3 with spreading 0 prints "Long crested waves"; the wave direction pi prints as 180.00,
    // and the swell is 2 m, 12 s, SD 1.2 s, towards pi/2 (90.00).
    SET_ENVIRONMENT(3, &p, 0, static_cast<float>(kPi), 2.0f, 12.0f, 1.2f,
                    static_cast<float>(kPi / 2));
    std::vector<std::string> expected = heading();
    // Profile rows start at column 26, then a level number, depth, speed and direction, with fixed
    // gaps between them.
    const std::string level = std::string(26, ' ');
    for (const std::string& s : {
             std::string(""),
             title("WIND           HARRIS SPECTRUM"),
             value("Mean speed ........................ :   20.00 m/s"),
             value("Height above mean water level...... :   10.00 m"),
             value("Direction ......................... :   90.00 deg."),
             value("Scale length ...................... :   1200. m"),
             value("Surface drag coefficent ........... :  0.0025"),
             std::string(""),
             title("CURRENT ACTING ON VESSEL"),
             value("Speed ............................. :    0.80 m/s"),
             value("Direction ......................... :   70.00 deg."),
             std::string(""),
             value("Current profile :"),
             value("Current profile"),
             value("Number    Depth     Speed      Direction rel."),
             value("           (m)      (m/s)       north (deg)"),
             std::string(""),
             level + " 1       " + "   0.00" + "  " + " 0.800" + "      " + "  70.00",
             level + " 2       " + " 100.00" + "  " + " 0.500" + "      " + "  70.00",
             level + " 3       " + " 290.00" + "  " + " 0.200" + "      " + "  70.00",
             std::string(""),
             title("WAVE           JONSWAP SPECTRUM,"),
             value("Significant wave height (HS) ...... :    4.00 m"),
             value("Peak period (TP) .................. :   8.000 s"),
             value("Phillip constant (ALPHA) .......... : 0.01324"),
             value("Form parameter (BETA) ............. :   1.250"),
             value("Peakedness parameter (GAMMA) ...... :   3.158"),
             value("Spectrum width parameter (SIGA) ... :   0.070"),
             value("Spectrum width parameter (SIGB) ... :   0.090"),
             value("Direction ......................... :  180.00 deg"),
             value("Long crested waves "),
             std::string(""),
             title("SWELL          Gauss distribution in frequency-domain"),
             value("Swell height (HSS) ................ :    2.00 m"),
             value("Peak period (TPS) ................. :   12.00 s"),
             value("Standard Deviation in TPS (SIGS) .. :    1.20 s"),
             value("Direction ......................... :   90.00 deg "),
         })
        expected.push_back(s);
    EXPECT_EQ(print(), expected);
}

// Type 6 takes Hs1, Tp1, lambda1, Hs2, Tp2, lambda2 and direction 2 from the parameters, and
// direction 1 from the argument (pi/4 prints 45.000). HS1 0 still prints the first system.
TEST_F(PrintEnv, OchiHubbleWithoutFirstSystem) {
    begin("");
    const EnvParameters p{0.0f, 10.0f, 1.0f, 2.0f, 12.0f, 6.0f, static_cast<float>(-kPi / 2)};
    SET_ENVIRONMENT(6, &p, 2, static_cast<float>(kPi / 4));
    const auto v = print();
    EXPECT_TRUE(has(v, title("WAVE           OCHI-HUBBLE SPECTRUM,")));
    EXPECT_TRUE(has(v, value("Significant wave height HS1 ....... :    0.00 m")));
    EXPECT_TRUE(has(v, value("Peak period TP1 ................... :  10.000 s")));
    EXPECT_TRUE(has(v, value("Peakedness parameter LAMBDA1 ...... : 1.00000")));
    EXPECT_TRUE(has(v, value("Direction 1 ....................... :  45.000")));
    EXPECT_TRUE(has(v, value("Significant wave height HS2 ....... :   2.000")));
    EXPECT_TRUE(has(v, value("Peakedness parameter LAMBDA2 ...... :   6.000")));
    // Direction 2 is the one direction reduced before printing.
    EXPECT_TRUE(has(v, value("Direction 2 ....................... :  270.00 deg")));
    EXPECT_TRUE(has(v, value("Short-crested representation ...... :  COS^2")));
}

// For type 4 the first two parameters are the direction and frequency counts (72, 500); no COS^
// line is printed even with spreading power 12.
TEST_F(PrintEnv, NumericSpectrumAndCosPowers) {
    begin("");
    const EnvParameters p{72.0f, 500.0f, 0, 0, 0, 0, 0};
    SET_ENVIRONMENT(4, &p, 12);
    auto v = print();
    EXPECT_TRUE(has(v, title("WAVE           NUMERIC SPECTRUM")));
    EXPECT_TRUE(has(v, value("Number of directions .............. :      72")));
    EXPECT_TRUE(has(v, value("Number of frequencies  .............:     500")));
    for (const auto& l : v) EXPECT_EQ(l.find("COS^"), std::string::npos) << l;

    const EnvParameters q{3.0f, 6.0f, 0, 0, 0, 0, 0};
    // The second parameter prints as TZ for type 2, and as TP for type 5 below. Types 1 and 2
    // spell "Short-crested" and "Short crested" differently.
    SET_ENVIRONMENT(2, &q, 12);
    v = print();
    EXPECT_TRUE(has(v, value("Short crested representation ...... :  COS^12")));
    EXPECT_TRUE(has(v, value("Zero up-crossing period (TZ) ...... :    6.00 s")));
    // No direction is passed, and none was set since the reset, so direction 0.00 is printed.
    SET_ENVIRONMENT(1, &q, 2);
    v = print();
    EXPECT_TRUE(has(v, title("WAVE           PM-1 (One parameter Pierson-Moskowitz spectrum)")));
    EXPECT_TRUE(has(v, value("Direction.......................... :    0.00 deg")));
    EXPECT_TRUE(has(v, value("Short-crested representation ...... :  COS^2")));
    SET_ENVIRONMENT(5, &q, 0);
    v = print();
    EXPECT_TRUE(has(v, title("WAVE           DPS(Double-Peaked Spectrum)")));
    EXPECT_TRUE(has(v, value("Peak period (TP) .................. :    6.00 s")));
}

// begin gives three empty answers; pause 0 prompts none of them, while -1 asks for <return> twice
// in one printout.
TEST_F(PrintEnv, PausesWhenOdd) {
    begin("\n\n\n");
    print(0);
    EXPECT_EQ(count_containing("Press <return> to continue"), 0);
    print(-1);
    EXPECT_EQ(count_containing("Press <return> to continue"), 2);
}

}  // namespace

}  // namespace env_print_tests
