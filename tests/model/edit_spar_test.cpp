// ctest-labels: model_char_editors
// From an empty model, the editors build the spar's line characteristic and
// buoy; the result equals what the reader makes of the spar's system file.
#include <set>
#include <sstream>

#include "menus/edit_fixture.hpp"
#include "model_dump.hpp"
#include "reader_fixture.hpp"

namespace edit_spar_tests {

using namespace edittest;

namespace {

const std::string kSpar = std::string(TALVEX_SOURCE_DIR) + "/examples/spar/spar.tvq";

// The characteristic, segment and buoy entries of the dump and the counts
// 4, 7, 9 and 10; without the entries the editor cannot give (istrain, the
// stress-strain curve of segment 2 and its nea).
std::string part_of_dump() {
    static const std::set<std::string> names = {
        "linpty", "npocha", "nseg", "ifseg", "nelsum", "ibotco", "icurli", "chamod", "nvl",
        "anbot", "tpx3", "x3ganc", "tmax", "fric", "ieltyp", "nel", "ibuoy", "nea",
        "sleng", "dia", "emod", "emfact", "uwiw", "watfac", "cdn", "cdl", "brkstr",
        "seg_real", "nfz", "ibdty", "zbuoy", "fbuoy", "cdh", "cdv", "bmass", "cmh",
        "cmv", "buoy_real"};
    static const std::set<std::string> sizes = {"mooring_sizes(4)", "mooring_sizes(7)",
                                                "mooring_sizes(9)", "mooring_sizes(10)"};
    std::istringstream in(talvex::test::model_dump());
    std::string line, out;
    while (std::getline(in, line)) {
        const std::string key = line.substr(0, line.find(' '));
        const std::string name = key.substr(0, key.find('('));
        if (key == "nea(2)") continue;
        if (sizes.count(key) || names.count(name)) out += line + "\n";
    }
    return out;
}

TEST_F(EditorTest, TheEditorsBuildTheSparsCharacteristicAndBuoy) {
    const std::string seg1 = "20\n0\n500\n0.12\n0.5437E+08\n2.0\n2.446\n0.87\n2.4\n1.15\n13573\n";
    const std::string seg2 = "60\n1\n1700\n0.2\n0.1000E+07\n1.0\n0.065\n0.277\n1.2\n0.01\n12000\n";
    const std::string seg3 = "10\n0\n100\n0.12\n0.5437E+08\n2.0\n2.446\n0.87\n2.4\n1.15\n13573\n";
    start(std::string("y\n1\n") +  // create characteristic 1
          "3\n1\n2\n30\n1\n" +     // CAT, 30 points, 1 level
          "5\n1\ny\n0\n1\n" +      // contact, slope 0, friction 1
          "6\n1\nn\n" +            // no current
          "7\n1\n90\n" + "8\n1\n1000\n" + "9\n1\n8000\n" +
          "10\n1\n3\n" + seg1 + seg2 + seg3 + "0\n" +
          "y\n1\n" +                  // create buoy 1
          "3\n1\n1\n250\n" +          // one point, 250 kN
          "4\n1\n2\n2\n15\n1\n1\n" +  // cdh, cdv, mass, cmh, cmv
          "0\n");
    MODCHA(6);
    MODBUO(6);
    // Buoy 1, carried by segment 2, keeps the characteristic marked.
    EXPECT_EQ(m.chamod(1), 1);
    std::string edited = part_of_dump();
    if (std::getenv("EDIT_TEST_SHOW")) std::fputs(edited.c_str(), stderr);
    // Not an empty comparison: the values entered are there, in SI units.
    for (const char* entry : {"tmax(1) = 8000000", "sleng(2) = 1700", "emod(1) = 5.437E+10",
                              "uwiw(2) = 65", "fbuoy(1,1) = 250000", "bmass(1) = 15000",
                              "mooring_sizes(7) = 3", "mooring_sizes(10) = 90"})
        EXPECT_NE(edited.find(std::string(entry) + "\n"), std::string::npos) << entry;
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(m.istrain(k), 1);

    reset_model_store();
    talvex::test::reset_dialogue_switches();
    const auto r = talvex::test::read_system("", kSpar);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string read = part_of_dump();
    // The file's stress-strain curve of segment 2 is the only further entry.
    std::istringstream in(read);
    std::string line, read_without_curve;
    while (std::getline(in, line)) {
        if (line.rfind("stress(2,", 0) == 0 || line.rfind("strain(2,", 0) == 0) continue;
        if (line.rfind("seg_real(2,", 0) == 0) continue;
        read_without_curve += line + "\n";
    }
    EXPECT_EQ(edited, read_without_curve);
}

}  // namespace

}  // namespace edit_spar_tests
