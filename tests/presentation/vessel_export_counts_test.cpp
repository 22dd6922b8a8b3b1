// ctest-labels: import_real_logs
// The TARNO export of tables whose count of frequencies or directions does
// not fit the five columns of its count fields (an import of 10^5 periods):
// refused with a message before the file is opened, so that an existing file
// of that name is kept as it was and no count is written as stars.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/shared_blocks.hpp"
#include "model/vessel_hydro_data.hpp"
#include "platform/fio/fio.hpp"
#include "presentation/vessel_export.hpp"
#include "support/dialogue_harness.hpp"

namespace vessel_export_counts_tests {

namespace {

using namespace talvex;

using ExportCounts = dlgtest::LineMode;

TEST_F(ExportCounts, TablesBeyondFiveColumnsAreRefusedBeforeTheFileIsOpened) {
    constexpr int kPeriods = 100000;  // one more place than five columns hold
    struct Case {
        const char* name;
        std::function<void(VESSEL_HYDRO_DATA&)> fill;
    };
    const auto frequencies = [](HydroArray<float>& fre) {
        fre.allocate({kPeriods});
        for (int t = 1; t <= kPeriods; ++t) fre(t) = 0.001f * static_cast<float>(t);
    };
    const auto directions = [](HydroArray<float>& dir) {
        dir.allocate({5});
        for (int k = 1; k <= 5; ++k) dir(k) = 1.5707964f * static_cast<float>(k - 1);
    };
    const std::vector<Case> cases = {
        {"motion transfer functions",
         [&](VESSEL_HYDRO_DATA& h) {
             h.wfm_status = 2;
             frequencies(h.wfm_fre);
             directions(h.wfm_dir);
             h.wfm.allocate({kPeriods, 5, 6});
         }},
        {"wave-drift coefficients",
         [&](VESSEL_HYDRO_DATA& h) {
             h.cwad_status = 1;
             frequencies(h.cwad_fre);
             directions(h.cwad_dir);
             h.cwad.allocate({kPeriods, 5, 6});
         }},
    };
    for (const Case& c : cases) {
        for (const bool six : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (six ? " (6 dof)" : " (3 dof)"));
            reset_run_state();
            VESSEL_HYDRO_DATA& h = vessel_hydro_data();
            h.DOF6 = six ? -1 : 0;
            c.fill(h);
            dir.write("out.tzo", "keep\n");
            begin("out.tzo\n", 1);
            if (six) {
                EXPORT_TARNO_MASS();
            } else {
                EXPORT_TARNO_DAMPING();
            }
            fio::flush_all();
            EXPECT_EQ(file("out.tzo"), "keep\n");
            EXPECT_FALSE(std::filesystem::exists(dir / "out.tzo.bak"));
            EXPECT_EQ(count_containing("A table of 100000 frequencies or directions does not fit a TARNO file"),
                      1)
                << lis();
            EXPECT_EQ(count_containing("(at most 99999): nothing written to out.tzo"), 1) << lis();
        }
    }
    reset_run_state();
}

}  // namespace

}  // namespace vessel_export_counts_tests
