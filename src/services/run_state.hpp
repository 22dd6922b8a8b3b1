// The run-wide values of the main program: run status, top-level menu
// state, vessel position, duration of the short-term statistics, reference
// point, report file name, run text and the program identification.  Owned
// by the main program, handed by reference through the top-level menus to
// the commands.
#pragma once

#include <array>
#include <string>

namespace talvex {

inline constexpr int REPORT_NAME_LENGTH = 72;
inline constexpr int RUN_TEXT_LENGTH = 100;
inline constexpr float DEFAULT_SHORT_TERM_DURATION = 10800.0f;     // s (3 hours)
inline constexpr float DEFAULT_TRANSFER_FUNCTION_DEPTH = 1000.0f;  // m

// The run-wide values of the main program, handed by reference through the
// top-level menus to the commands.
struct AppRunState {
    int RUN_STATUS = 0;
    int TOP_MENU_STATE = 1;
    std::array<float, 6> VESSEL_POSITION{};  // X1, X2, X3 (m), roll, pitch, yaw (rad)
    float SHORT_TERM_DURATION = DEFAULT_SHORT_TERM_DURATION;
    std::array<float, 3> REFERENCE_POINT{};  // m
    std::string report_name = "REPORT.DAT";
    std::string run_text = std::string(RUN_TEXT_LENGTH, ' ');
    // From PROGRAM_IDENT: name (6), description (160), version (10), two
    // further texts (10, 80) and build date (11).
    std::string program_name = std::string(6, ' ');
    std::string description = std::string(160, ' ');
    std::string version = std::string(10, ' ');
    std::string text4 = std::string(10, ' ');
    std::string text5 = std::string(80, ' ');
    std::string build_date = std::string(11, ' ');
    // Set when results could not be written to the report or print file:
    // the run then ends with a failure exit code.
    bool output_lost = false;
};

AppRunState& app_run_state();
// Back to the initial values (tests).
void reset_app_run_state();

}  // namespace talvex
