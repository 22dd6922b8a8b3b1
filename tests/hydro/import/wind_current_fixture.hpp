// Helpers of the wind and current import tests: a line-mode dialogue in a
// scratch directory (its pauses show as prompts in TALVEX.LIS), the vessel
// file on unit 10, the formatted messages on their own unit and the error
// reports on the error unit, each in its own file.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "hydro/readers/real_equal_tol.hpp"
#include "model/vessel_hydro_data.hpp"
#include "services/io_units.hpp"
#include "services/tvqerr.hpp"
#include "support/dialogue_harness.hpp"

namespace talvex::import_test {

inline constexpr int VESSEL_UNIT = 10;
inline constexpr int MESSAGE_UNIT = 41;
inline constexpr int ERROR_UNIT = 42;
inline constexpr int NOTICE_UNIT = 43;

inline std::string g9(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.9g", v);
    return b;
}

class ImportTest : public dlgtest::LineMode {
protected:
    void SetUp() override {
        dlgtest::LineMode::SetUp();
        reset_equal_tol();
        reset_io_units();
        ERRFLAG_CLEAR();
        // Enough answers for every pause of a test.
        start(std::string(40, '\n'));
        for (auto [unit, name] : {std::pair{MESSAGE_UNIT, "messages.txt"}, {ERROR_UNIT, "errors.txt"}, {NOTICE_UNIT, "notice.txt"}}) {
            fio::OpenOptions o;
            o.status = fio::OpenStatus::Unknown;
            ASSERT_EQ(fio::open(unit, name, o), 0);
        }
        io_units().error_unit() = ERROR_UNIT;
    }
    void TearDown() override {
        reset_equal_tol();
        reset_io_units();
        reset_vessel_hydro_data();
        reset_vessel_data_texts();
        dlgtest::LineMode::TearDown();
    }
    // Writes the vessel file and connects it to unit 10.
    void vessel(const std::string& contents) {
        fio::close(VESSEL_UNIT);
        dir.write("vessel.tzo", contents);
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Old;
        ASSERT_EQ(fio::open(VESSEL_UNIT, "vessel.tzo", o), 0);
    }
    std::string messages() { return file("messages.txt"); }
    std::string errors() { return file("errors.txt"); }
    int pauses() { return count_containing("Press <return> to continue"); }
};

// The report of TVQERR_TEXT or TVQERR for one message line.
inline std::string error_report(const std::string& routine, const std::string& line, int number = 0) {
    char head[80];
    if (number)
        std::snprintf(head, sizeof head, " *********** ERROR%3d in %s ************", number, routine.c_str());
    else
        std::snprintf(head, sizeof head, " *********** ERROR in %s ************", routine.c_str());
    return "\n" + std::string(head) + "\n " + line + "\n \n";
}

}  // namespace talvex::import_test
