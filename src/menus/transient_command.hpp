// The transient motion command after a line failure: simulation from the
// present position, its summary, the motion and tension presentations, the
// data they use, and the choice to keep the last position of the transient.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "model/mooring_system.hpp"
#include "numerics/strided.hpp"
#include "services/io_units.hpp"

namespace talvex {

// Kept from one transient command to the next (zero at the start of a run):
// the fixed point (global X1, X2, X3, m) and the critical direction (rad,
// from X1 towards X2) of the data menu, and the vessel point of the motion
// presentation (vessel axes, m).
struct TransientKept {
    std::array<float, 3> fixed_point{};
    float critical_direction = 0.0f;
    std::array<float, 3> point{};
};
TransientKept& transient_kept();
void reset_transient_kept();

// The dynamic line tension of the tension presentation, DYNTEN by default
// (tests install doubles).
using DyntenFunction = std::function<void(
    int IL, std::string_view MODE, std::span<const int, UNIT_VECTOR_LENGTH> IUNITS, int ITRFIL, int IPRINT, bool LWF,
    bool& LLF, std::string_view METHOD, std::span<const float> POS, bool L6DOF, bool& NEWLIN, bool LSEG,
    float DURATION, float& XMOT, float& ANGREL, float& ELEV, std::span<float> TFAIR, std::span<float> TANCH,
    StridedView2<float> TSEG, bool LCOMB, int& ISTAT)>;
struct TransientServices {
    DyntenFunction DYNTEN;
};
TransientServices& transient_services();
void reset_transient_services();

// The command: asks the time step and the simulation time, simulates
// (TRACAL), prints the summary of the largest tension and the smallest
// safety factor, runs the TRANSIENT menu and finally asks whether the
// vessel shall remain in the last position of the transient.  On yes the
// line state is updated there first, and only when that succeeds the
// position (6 components) becomes the last row and the static external
// forces are marked for recomputation (ENV_FORCES_VALID 0).  After a failed
// simulation the presentations see the rows computed and the position stays.
void TRAADM(std::span<int, UNIT_VECTOR_LENGTH> units, std::span<float> position);

// The data menu of the transient: the fixed point and the critical
// direction (degrees in the dialogue, radians kept).  pi is 3.1415927.
void TRANSIENT_DATA_MODIFICATION(std::span<int, UNIT_VECTOR_LENGTH> units, float pi, std::string& text,
                                 std::span<float, 3> fixed_point, float& critical_direction);

// The motion presentation of a vessel point over the K rows: fills columns
// 1 to 3 of transient_degrees with the point's global coordinates.
void TRAMOT(std::span<int, UNIT_VECTOR_LENGTH> units, float dt, int K, StridedView2<const float> transient_positions,
            StridedView2<float> transient_degrees, std::span<float> transient_time_axis, float critical_direction,
            std::span<const float, 3> fixed_point);

// The tension presentation of one intact line: line_pair holds the default
// line first; transient_line_tension (kN) is refilled; lf switches on the LF
// part of the maximum tension.
void TRATEN(std::span<int, UNIT_VECTOR_LENGTH> units, float dt, int K, StridedView2<const float> transient_positions,
            std::span<float> transient_time_axis, std::span<const int, 2> line_pair,
            std::span<const float, MAX_LINES> line_max_tension, std::span<const float, MAX_LINES> line_max_tension_time,
            std::span<float> transient_line_tension, bool lf);

}  // namespace talvex
