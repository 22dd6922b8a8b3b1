#include "model/vessel_hydro_data.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace vessel_hydro_data_tests {

namespace {

using talvex::FILE_TYPE_CODE;

TEST(FileTypeCode, DecidedFromTheName) {
    struct Case {
        const char* name;
        int code;
    } cases[] = {
        {"vessel.ZVF", 2}, {"vessel.zvn", 2}, {"vessel.ZvU", 2},  // interface file in any case
        {"run.4", 3},
        {"run.8x", 3},
        {"run.9", 3},  // WAMIT numeric results
        {"run.out", 3},
        {"run.OUT", 1},   // only the lower-case log
        {"run.outx", 1},  // must end with the three characters
        {"4dof", 3},      // no dot: examined from the start
        {"INFILE.DAT", 1},
        {"vessel.tzo", 1},
        {"a.b.zvf", 1},     // the extension follows the first dot
        {"run.out   ", 3},  // trailing blanks do not count
        {"./run.d/vessel.zvf", 2},
        {"data.v2/4dof", 3},
        {"a.zvf/INFILE.DAT", 1},  // directories do not count
    };
    for (const auto& c : cases) EXPECT_EQ(FILE_TYPE_CODE(c.name), c.code) << c.name;
}

TEST(HydroArray, ColumnMajorOneBasedAndGuarded) {
    talvex::HydroArray<float> a;
    EXPECT_FALSE(a.allocated());
    EXPECT_EQ(a.extent(1), 0);
    a.allocate({2, 3, 4});
    EXPECT_EQ(a.size(), 24u);
    EXPECT_EQ(a(2, 3, 4), 0.0f);  // zero-filled
    a(2, 1, 1) = 1.0f;
    a(1, 2, 1) = 2.0f;
    a(1, 1, 2) = 3.0f;
    // First index fastest: (2,1,1) is element 1, (1,2,1) element 2, (1,1,2) element 6.
    EXPECT_EQ(a.data()[1], 1.0f);
    EXPECT_EQ(a.data()[2], 2.0f);
    EXPECT_EQ(a.data()[6], 3.0f);
    EXPECT_THROW(a(3, 1, 1), std::out_of_range);
    EXPECT_THROW(a(1, 1, 5), std::out_of_range);
    EXPECT_THROW(a(0, 1, 1), std::out_of_range);
    EXPECT_THROW(a(1, 1, 1, 2), std::out_of_range);  // beyond the rank only index 1 exists
    a.allocate({5});                                 // a new import replaces the shape
    EXPECT_EQ(a.rank(), 1);
    EXPECT_EQ(a.extent(1), 5);
    EXPECT_EQ(a(5), 0.0f);
}

TEST(VesselHydroData, StartStateAndDegreesOfFreedom) {
    talvex::reset_vessel_hydro_data();
    auto& v = talvex::vessel_hydro_data();
    EXPECT_EQ(v.ndof(), 3);
    EXPECT_EQ(talvex::wfm_depth(), 1000.0f);
    v.DOF6 = -1;
    EXPECT_EQ(v.ndof(), 6);
    v.cwad.allocate({10, 13, 6});
    v.mass_status = 1;
    talvex::NULLIFY_MODEL_ARRAYS();
    EXPECT_FALSE(v.cwad.allocated());
    EXPECT_EQ(v.mass_status, 1);  // status words are not the tables' business
    talvex::reset_vessel_hydro_data();
    EXPECT_EQ(v.DOF6, 0);
}

TEST(VesselDataTexts, PaddedToTheFieldAndReadBackTrimmed) {
    talvex::reset_vessel_data_texts();
    auto& t = talvex::vessel_data_texts();
    EXPECT_EQ(talvex::vessel_text(t.mass_id), "");  // zero bytes at start
    talvex::set_vessel_text(t.mass_id, "Semisub mass  ");
    EXPECT_EQ(t.mass_id[131], ' ');
    EXPECT_EQ(talvex::vessel_text(t.mass_id), "Semisub mass");
    talvex::set_vessel_text(t.wfm_id, std::string(200, 'x'));
    EXPECT_EQ(talvex::vessel_text(t.wfm_id).size(), 132u);
}

}  // namespace

}  // namespace vessel_hydro_data_tests
