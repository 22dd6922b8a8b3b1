// The four top-level menus: SYSTEM, VESSEL RESPONSE COMPUTATION, SINGLE
// LINE COMPUTATIONS and MOORING SYSTEM COMPUTATIONS.  The main program calls
// the menu that TOP_MENU_STATE selects; each shows its heading and items
// repeatedly, runs the chosen command and returns when the user picks
// another top-level menu (TOP_MENU_STATE 1 to 4) or "Terminate" (5), or
// when a failure ends the menu (RUN_STATUS negative).
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "services/io_units.hpp"

namespace talvex {

using UnitVector = std::span<int, UNIT_VECTOR_LENGTH>;

// The values TOP_MENU_STATE takes.
inline constexpr int STATE_SYSTEM = 1;
inline constexpr int STATE_RESPONSE = 2;
inline constexpr int STATE_SINGLE_LINE = 3;
inline constexpr int STATE_MOORING = 4;
inline constexpr int STATE_END = 5;

inline constexpr int SYSTM_WORK_REALS = 25000;
inline constexpr int SYSTM_WORK_WORDS = 1000;
inline constexpr int MOORING_WORK_REALS = 10000;

// Values the MOORING SYSTEM menu keeps between its calls.
struct MooringMenuKept {
    // Static external force vector (with 3 degrees of freedom only
    // components 1, 2 and 6 are used).
    std::array<float, 6> external_force{};
    // The menu's copy of the position: X1, X2, X3, yaw.
    std::array<float, 4> position_copy{};
    // Work vector of OPTIMUM LINE TENSIONS.
    std::vector<float> work = std::vector<float>(MOORING_WORK_REALS, 0.0f);
    // Kept for OPTIMUM FORCES IN POSITIONING SYSTEM between calls.
    std::array<int, 3> optadm_words{};
    std::vector<float> optadm_work;
};
MooringMenuKept& mooring_menu_kept();
void reset_mooring_menu_kept();

// position: VESSEL_POSITION (6 components).
void SYSTM(UnitVector units, std::span<float, 6> position, float& short_term_duration,
           std::span<float, 3> reference_point, int& top_menu_state, int& run_status);

// position: 6 components, or the 3-vector X1, X2, yaw with 3 degrees of
// freedom.
void RESPONSE_MENU(UnitVector units, std::span<float> position, float& short_term_duration,
                   std::span<float, 3> reference_point, int& top_menu_state, int& run_status);

// When the mooring force cannot be computed on entry, the menu does not
// run: interactively TOP_MENU_STATE becomes 1 (SYSTEM next), in batch mode
// RUN_STATUS becomes -1.
void SILICO(std::span<float, 6> position, int& top_menu_state, int& run_status);

// six_dof: the six-degrees-of-freedom flag (0 for 3, -1 for 6).
void MOORING_MENU(std::span<float, 6> position, int six_dof, int& top_menu_state,
                  float& short_term_duration, std::span<float, 3> reference_point, UnitVector units,
                  int& run_status);

}  // namespace talvex
