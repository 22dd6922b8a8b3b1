// Reader of the current-force and damping coefficients of an old-type TARNO
// vessel file (records 23100 to 23503).
#pragma once

#include <span>

namespace talvex {

// Reads from the vessel file on unit lun (rewound first) the quadratic
// current coefficients (ndc directions, radians, and surge, sway, yaw), the
// linear ones (ndl directions; none given: 0 and pi with zero coefficients),
// the quadratic damping q1..q3 and the linear damping elements (1,1),
// (2,2), (2,3), (3,3), (3,2).  Yaw damping given per degree per second is
// converted to radians.  max_directions is the size of the direction
// lists; the lists and coefficient columns must hold at least that many
// entries.  status 0, or 1 after formatted lines on iuerr.
void RDRACO_OLD(int lun, int iuerr, int max_directions, int& ndc, std::span<float> dirc, std::span<float> cq_surge,
                std::span<float> cq_sway, std::span<float> cq_yaw, int& ndl, std::span<float> dirl,
                std::span<float> cl_surge, std::span<float> cl_sway, std::span<float> cl_yaw, float& q_surge,
                float& l11, float& q_sway, float& l22, float& l23, float& q_yaw, float& l33, float& l32,
                int& status);

}  // namespace talvex
