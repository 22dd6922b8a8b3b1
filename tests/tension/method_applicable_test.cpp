// ctest-labels: tension_maxten
// Which tension method applies to which line: tension tables take the
// quasi-static method only, transfer functions read with the system serve
// their characteristics, the simplified dynamic model refuses a buoy.
#include <gtest/gtest.h>

#include "model/mooring_system.hpp"
#include "tension/method_applicable.hpp"

namespace method_applicable_tests {

using namespace talvex;

namespace {

TEST(MethodApplicable, ByCharacteristicKindBuoyAndTransferFunctions) {
    struct Case {
        std::string name;
        int lichar, type, buoy_on_second_segment;
        std::string method;
        int itrfil;
        bool want;
    };
    const std::vector<Case> cases{
        {"table, quasi-static", 3, 1, 0, "QS ", 0, true},
        {"table, simplified dynamic", 3, 1, 0, "QEL", 0, false},
        {"table, element", 3, 1, 0, "FEM", 0, false},
        {"table, simplified dynamic, served by the file", 3, 1, 0, "QEL", 5, false},
        {"catenary, every method", 3, 2, 0, "QEL", 0, true},
        {"element kind, element method", 3, 3, 0, "FEM", 0, true},
        {"catenary with buoy, simplified dynamic", 3, 2, 4, "QEL", 0, false},
        {"catenary with buoy, served by the file", 3, 2, 4, "QEL", 3, true},
        {"catenary with buoy, file up to 2 only", 3, 2, 4, "QEL", 2, false},
        {"catenary with buoy, quasi-static", 3, 2, 4, "QS ", 0, true},
        {"catenary with buoy, element", 3, 3, 4, "FEM", 0, true},
        {"unknown kind", 3, 5, 0, "QS ", 0, false},
        {"unknown kind served by the file", 3, 5, 0, "QS ", 3, true},
        {"no characteristic", 0, 2, 0, "QS ", 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_model_store();
        MOORING_SYSTEM& m = mooring_system();
        m.lichar(7) = c.lichar;
        m.linpty(3) = c.type;
        m.nseg(3) = 2;
        m.ifseg(3) = 5;
        m.ibuoy(6) = c.buoy_on_second_segment;
        EXPECT_EQ(METHOD_APPLICABLE(7, c.method, c.itrfil), c.want);
    }
    reset_model_store();
    EXPECT_FALSE(METHOD_APPLICABLE(0, "QS "));
    EXPECT_FALSE(METHOD_APPLICABLE(101, "QS "));
}

}  // namespace

}  // namespace method_applicable_tests
