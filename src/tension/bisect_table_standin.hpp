// Stand-in for the numerical library's table bisection until that library
// is available to this folder: same conventions (J = 0 before the table,
// N at or past its end, direction decided by XX(N) > XX(1)).
#pragma once

namespace talvex::tension_standin {

inline void BISECT_TABLE(const float* XX, int N, float X, int& J) {
    int jl = 0;
    int ju = N + 1;
    if (N <= 0) {
        J = 0;
        return;
    }
    const bool rising = XX[N - 1] > XX[0];
    while (ju - jl > 1) {
        const int jm = (jl + ju) / 2;
        const bool move_low = rising ? (X >= XX[jm - 1]) : (X <= XX[jm - 1]);
        if (move_low)
            jl = jm;
        else
            ju = jm;
    }
    J = jl;
}

}  // namespace talvex::tension_standin
