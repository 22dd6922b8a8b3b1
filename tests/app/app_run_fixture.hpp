// Runs the main program in this process, in line mode in a scratch
// directory, with doubles installed in the command hooks.  Every test runs
// in a process of its own (ctest), so the run-wide blocks start fresh; the
// fixture still resets what the program's start-up does not set itself.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_main.hpp"
#include "services/io_units.hpp"
#include "services/lts.hpp"
#include "services/report_heading.hpp"
#include "app/top_menus.hpp"
#include "dialogue/dialogue.hpp"
#include "model/vessel_hydro_data.hpp"
#include "menus/loads_commands.hpp"
#include "model/mooring_system.hpp"
#include "menus/system_menu_commands.hpp"
#include "model/thruster_system.hpp"
#include "menus/motions_commands.hpp"
#include "services/stats_settings.hpp"
#include "platform/fio/fio.hpp"
#include "records/dhs/dhs_blocks.hpp"
#include "shell/options.hpp"
#include "menus/statics_commands.hpp"
#include "support/scratch.hpp"
#include "menus/tension_commands.hpp"
#include "utility/file_names.hpp"
#include "utility/params.hpp"
#include "utility/run_stop.hpp"

namespace app_test {

inline const std::string kStart = "N\n3\n\nN\nRun one\nSecond line\n";
inline const std::string kSystemHeading = " SYSTEM                                               TALVEX";
inline const std::string kMooringHeading = " MOORING SYSTEM COMPUTATION                          TALVEX";
inline const std::string kResponseHeading = " VESSEL RESPONSE COMPUTATION                          TALVEX";
inline const std::string kSingleLineHeading = " SINGLE LINE COMPUTATIONS                             TALVEX";
inline const std::string kFatal = " *********** ERROR  2 in TALVEX ************";
inline const std::string kBox = "         ***     T A L V E X    T E R M I N A T E D     ***";

class AppRun : public ::testing::Test {
protected:
    e2e::ScratchDir dir;
    std::filesystem::path old;

    void SetUp() override {
        old = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        fresh();
    }
    // Every block and hook back to the start (also between the cases of a
    // table within one test).
    void fresh() {
        fio::reset();
        talvex::reset_dialogue();
        talvex::reset_options();
        talvex::set_arg("INTERFACE", std::string("LINE"));
        talvex::reset_params();
        talvex::reset_file_names();
        talvex::reset_io_units();
        talvex::reset_lts();
        talvex::reset_run_heading();
        talvex::reset_app_run_state();
        talvex::reset_mooring_menu_kept();
        talvex::reset_model_store();
        talvex::reset_vessel_hydro_data();
        talvex::reset_stats_settings();
        talvex::reset_system_menu_commands();
        talvex::reset_motions_commands();
        talvex::reset_loads_commands();
        // The menus' routing is under test here, not the forces: the static
        // external forces that run on entering the MOORING menu stay quiet.
        talvex::loads_commands().EXTFOR = [](std::span<float>, std::span<float, 3>, std::span<float>,
                                             talvex::LoadsUnitVector) {};
        talvex::reset_tension_commands();
        talvex::reset_statics_commands();
        brakor::reset_dhs_blocks();
    }
    void TearDown() override {
        fio::reset();
        std::filesystem::current_path(old);
    }

    // Runs the program on the answers; returns its exit code.
    int run(const std::string& answers) {
        dir.write("TALVEX.INP", answers);
        int code = -1;
        try {
            code = talvex::AppMain();
        } catch (const talvex::StopRun& stop) {
            code = stop.code();
        }
        fio::close_all();
        return code;
    }

    // TALVEX.LIS, trailing blanks dropped.
    std::vector<std::string> lis() const {
        return e2e::split_lines(dir.read("TALVEX.LIS"), true);
    }
    int count(const std::string& line) const {
        const auto l = lis();
        return static_cast<int>(std::count(l.begin(), l.end(), line));
    }
    // Lines from the first one equal to `after` on (empty when absent).
    std::vector<std::string> lines_after(const std::string& after) const {
        const auto l = lis();
        auto it = std::find(l.begin(), l.end(), after);
        return it == l.end() ? std::vector<std::string>{} : std::vector<std::string>(it + 1, l.end());
    }
    // The headings of the menus in the order they were shown.
    std::vector<std::string> headings() const {
        std::vector<std::string> h;
        for (const auto& line : lis())
            if (line == kSystemHeading || line == kMooringHeading || line == kResponseHeading ||
                line == kSingleLineHeading)
                h.push_back(line);
        return h;
    }
    talvex::AppRunState& state() { return talvex::app_run_state(); }
};

}  // namespace app_test
