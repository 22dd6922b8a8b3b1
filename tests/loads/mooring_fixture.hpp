// The four-line test system: lines at right angles, fairleads 10 m from the
// vessel origin, anchors 500 m beyond them, each line on its own tabulated
// characteristic whose columns are linear in the distance, so that the
// three-point interpolation reproduces them exactly:
//   horizontal tension H(x) = 1000 + 5 (x - 500) kN,
//   vertical tension 0.75 H, total tension 1.25 H, no transverse tension.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "services/io_units.hpp"
#include "services/tvqerr.hpp"
#include "model/mooring_system.hpp"
#include "dialogue/dlg_line.hpp"
#include "dialogue/dlg_switches.hpp"
#include "model/system_reader.hpp"
#include "services/stats_settings.hpp"
#include "platform/fio/fio.hpp"
#include "statics/characteristic_tables.hpp"
#include "support/scratch.hpp"

namespace mooringtest {

inline constexpr int ERROR_UNIT = 43;

// Horizontal tension of the fixture's characteristic at distance x (N).
inline double H(double x) { return 1000.0e3 + 5.0e3 * (x - 500.0); }

inline std::string fixture_path() { return std::string(TALVEX_SOURCE_DIR) + "/tests/loads/mooring_four_lines.txt"; }

// The dialogue as at start-up in line mode, without pauses.
inline void reset_dialogue() {
    talvex::reset_dlg_line();
    talvex::dlg_line_state().read_mode = 1;
    talvex::dlg_line_state().write_mode = 1;
    talvex::reset_dlg_switches();
    talvex::dlg_switches()[talvex::SW_IRCK] = 1;
    talvex::dlg_switches()[talvex::SW_NWCK] = 5;
    talvex::dlg_switches()[talvex::SW_CON_IN] = 5;
    talvex::dlg_switches()[talvex::SW_CON_OUT] = 6;
}

// Reads the fixture file into the model store; returns the reader's status
// and its messages in `out`.
inline int load_fixture(std::string& out) {
    e2e::ScratchDir dir;
    const int in = 150;
    int msg = 151;
    if (fio::open(in, fixture_path(), {.status = fio::OpenStatus::Old}) != 0) return -99;
    fio::open(msg, (dir / "out.txt").string(), {.status = fio::OpenStatus::New});
    talvex::dlg_switches()[talvex::SW_CON_OUT] = msg;
    float x1 = 0, x2 = 0, x3 = 0, heading = 0;
    std::string text;
    int status = 0;
    talvex::READ_SYSTEM_FILE(in, msg, x1, x2, x3, heading, text, status);
    fio::close(in);
    fio::close(msg);
    talvex::dlg_switches()[talvex::SW_CON_OUT] = 6;
    out = dir.read("out.txt");
    return status;
}

// A model store holding the four-line system, mooring present, the error
// reports of every kind captured in one scratch file.
class FourLines : public ::testing::Test {
protected:
    void SetUp() override {
        talvex::reset_model_store();
        reset_dialogue();
        talvex::reset_stats_settings();
        talvex::reset_xlzlten_hint();
        talvex::ERRFLAG_CLEAR();
        talvex::reset_io_units();
        std::string out;
        ASSERT_EQ(load_fixture(out), 0) << out;
        ASSERT_EQ(talvex::mooring_sizes()(talvex::MS_NLIN), 4);
        talvex::LINK_LINE_VIEWS();
        talvex::line_views().vessel_x3_init = 0.0f;
        talvex::MOORING_PRESENT() = 1;
        errors_ = (dir_ / "errors.txt").string();
        fio::OpenOptions o;
        o.status = fio::OpenStatus::New;
        ASSERT_EQ(fio::open(ERROR_UNIT, errors_, o), 0);
        talvex::io_units().error_unit() = ERROR_UNIT;
        talvex::io_units().unit(talvex::UV_MESSAGE) = ERROR_UNIT;
    }
    void TearDown() override {
        fio::close(ERROR_UNIT);
        talvex::reset_io_units();
        talvex::ERRFLAG_CLEAR();
        talvex::reset_stats_settings();
        talvex::reset_model_store();
    }
    // Everything reported so far.
    std::string errors() {
        fio::flush(ERROR_UNIT);
        return e2e::read_file(errors_);
    }

    e2e::ScratchDir dir_;
    std::string errors_;
};

// The closed form of the fixture with the vessel at X1 = d, X2 = 0,
// heading 0 (N, N m): surge, heave and pitch.
struct ClosedForm {
    double surge, heave, pitch;
};
inline ClosedForm closed_form(double d) {
    const double s = std::sqrt(500.0 * 500.0 + d * d);
    const double a = H(500.0 - d), b = H(500.0 + d), c = H(s);
    return {a - b - 2.0 * c * d / s, 0.75 * (a + b + 2.0 * c), 10.0 * 0.75 * (b - a)};
}

}  // namespace mooringtest
