// Fixture of the vessel editor tests: the dialogue in line mode in a
// scratch directory (answers from TALVEX.INP, transcript in TALVEX.LIS),
// the report file open on unit 20, every block the editors touch back at
// its start values, and a test-only dump of the thruster and DP data.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/dialogue_harness.hpp"
#include "services/io_units.hpp"
#include "services/report_heading.hpp"
#include "model/vessel_hydro_data.hpp"
#include "menus/modify_dp.hpp"
#include "menus/modify_statistics.hpp"
#include "menus/modify_thrusters.hpp"
#include "menus/modify_wddc.hpp"
#include "model/thruster_system.hpp"
#include "services/stats_settings.hpp"
#include "support/scratch.hpp"

namespace modtest {

using namespace talvex;

inline constexpr float DEG_PER_RAD = 57.29578f;

inline void reset_blocks() {
    reset_thruster_arrays();
    reset_ata_system();
    reset_stats_settings();
    reset_vessel_hydro_data();
    reset_modwddmp();
    reset_io_units();
    reset_run_heading();
}

inline std::string dump_value(double v) {
    char b[48];
    std::snprintf(b, sizeof b, "%.7G", v);
    return b;
}

// The thrusters in use, the DP data and DP_FLAG, one "name(index) = value"
// per line; zero entries are left out.
inline std::string thruster_dump() {
    std::ostringstream o;
    const THRUSTER_ARRAYS& t = thruster_arrays();
    const ATA_SYSTEM& a = ata_system();
    auto put = [&](const std::string& name, double v) {
        if (v != 0.0) o << name << " = " << dump_value(v) << "\n";
    };
    auto idx = [](const char* n, int i) { return std::string(n) + "(" + std::to_string(i) + ")"; };
    auto idx2 = [](const char* n, int i, int j) {
        return std::string(n) + "(" + std::to_string(i) + "," + std::to_string(j) + ")";
    };
    put("nthrus", t.nthrus);
    for (int j = 1; j <= t.nthrus && j <= MAX_THRUSTERS; ++j) {
        put(idx("ttpx1", j), t.ttpx1(j));
        put(idx("ttpx2", j), t.ttpx2(j));
        put(idx("ttpx3", j), t.ttpx3(j));
        put(idx("tforce", j), t.tforce(j));
        put(idx("tdir", j), t.tdir(j));
        put(idx("ftmax", j), t.ftmax(j));
        put(idx("ithrty", j), t.ithrty(j));
        put(idx("ithrdp", j), t.ithrdp(j));
    }
    for (int i = 1; i <= 3; ++i) put(idx("control_mask", i), t.control_mask(i));
    put("heading_priority", t.heading_priority);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) put(idx2("ata_stiffness", i, j), a.ata_stiffness(i, j));
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) put(idx2("ata_damping", i, j), a.ata_damping(i, j));
    for (int i = 1; i <= 3; ++i) put(idx("ata_global_ref", i), a.ata_global_ref(i));
    for (int i = 1; i <= 2; ++i) put(idx("ata_vessel_ref", i), a.ata_vessel_ref(i));
    for (int i = 1; i <= 3; ++i) put(idx("ata_static_force", i), a.ata_static_force(i));
    put("ata_state", a.ata_state);
    put("DP_FLAG", DP_FLAG());
    return o.str();
}

// Thruster j with distinct values in every field.
inline void put_thruster(int j, float x, float y, float z, float force, float dir, float cap, int type, int ata) {
    THRUSTER_ARRAYS& t = thruster_arrays();
    t.ttpx1(j) = x;
    t.ttpx2(j) = y;
    t.ttpx3(j) = z;
    t.tforce(j) = force;
    t.tdir(j) = dir;
    t.ftmax(j) = cap;
    t.ithrty(j) = type;
    t.ithrdp(j) = ata;
}
inline void numbered_thrusters(int n) {
    for (int j = 1; j <= n; ++j)
        put_thruster(j, 10.0f * j + 1, 10.0f * j + 2, 10.0f * j + 3, 1000.0f * j, 0.1f * j, 1.0e5f * j,
                     j % 2 + 1, j % 3 == 0 ? 2 : 1);
    thruster_arrays().nthrus = n;
}

inline void run_thruster_editor() {
    MODIFY_THRUSTER_MENU(12, thruster_arrays(), DP_FLAG(), run_heading().thruster_mode,
                         io_units().unit_vector(), DEG_PER_RAD);
}
inline void run_ata_editor() {
    ATA_SYSTEM& a = ata_system();
    THRUSTER_ARRAYS& t = thruster_arrays();
    MODIFY_ATA_MENU(a.ata_stiffness, a.ata_damping, a.ata_global_ref, a.ata_vessel_ref, a.ata_static_force,
                    t.control_mask, t.heading_priority, a.ata_state, io_units().unit_vector(), DEG_PER_RAD);
}

class VesselEditors : public dlgtest::LineMode {
protected:
    float duration = 10800.0f;

    void SetUp() override {
        LineMode::SetUp();
        reset_blocks();
    }
    void TearDown() override {
        reset_blocks();
        LineMode::TearDown();
    }
    void run_stats() { SET_STATISTICS_MENU(stats_settings().word, stats_settings().QUANTILE, duration); }
    std::vector<std::string> report_lines() {
        return e2e::split_lines(file("REPORT.DAT"));
    }
    // The transcript lines of a question: they begin with a blank and its text.
    std::vector<std::string> prompts(const std::string& question) {
        std::vector<std::string> v;
        for (const auto& l : lis_lines())
            if (l.rfind(" " + question, 0) == 0) v.push_back(l);
        return v;
    }
};

// The integer value field of a question's prompt.
inline std::string int_default(int v) {
    char b[32];
    std::snprintf(b, sizeof b, "( %16d )", v);
    return b;
}

}  // namespace modtest
