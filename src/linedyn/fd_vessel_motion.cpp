// Vessel transfer functions at the line: interpolation over frequency and
// direction, and the rigid-body motion of the vessel-connected nodes.
#include "linedyn/fd_vessel_motion.hpp"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "linedyn/fe_model.hpp"
#include "numerics/zero_real8_array.hpp"
#include "platform/fio/format.hpp"
#include "utility/math_constants.hpp"

namespace talvex {

namespace {

void order_failure(int label, int unit, int& status) {
    // Returns nothing, so callers can write "return order_failure(...)" and leave with status -1.
    status = -1;
    FD_ERROR_REPORT("DLINT ", label, unit, status);
    fio::write_line(unit, "       ARGUMENTS NOT IN INCREASING ORDER");
}

void check_work(int NWORK, std::span<double> WORK, long needed, const char* who) {
    // Both the declared length NWORK and the span's real size must reach the need, or a
    // std::logic_error is thrown.
    if (NWORK < needed || WORK.size() < ix(needed))
        throw std::logic_error(std::string(who) + ": interpolation work vector shorter than 2 max(NFREQ + NRF, NWDIR + NRD)");
}

}  // namespace

void DLINT(std::span<const double> Y, std::span<double> YI, std::span<const float> X, std::span<const double> XI,
           int NX, int NXI, int& CHECK, int unit, int& status) {
    status = 0;
    // CHECK = 0 requests a one-time validation of both abscissa sets, and CHECK is then set to 1.
    // Later calls with the same CHECK variable skip the checks, so callers reset it for each new
    // table.
    if (CHECK == 0) {
        if (NX < 2) {
            // With fewer than 2 table points every target gets Y[0], and CHECK is left at 0.
            for (int j = 0; j < NXI; ++j) YI[ix(j)] = Y[0];
            return;
        }
        // The table must strictly increase (label 1011), and so must the targets when there are
        // more than one (label 1012). A NaN difference also fails.
        for (int j = 1; j < NX; ++j)
            if (!(X[ix(j)] - X[ix(j - 1)] > 0.0f)) return order_failure(1011, unit, status);
        if (NXI != 1)
            for (int i = 1; i < NXI; ++i)
                if (!(XI[ix(i)] - XI[ix(i - 1)] > 0.0)) return order_failure(1012, unit, status);
        CHECK = 1;
    }
    if (NXI <= 0) return;
    const double xl = X[ix(NX - 1)], x1 = X[0];
    int f = 1;  // 0-based index of the upper end of the current interval
    for (int j = 0; j < NXI; ++j) {
        const double v = XI[ix(j)];
        double y;
        // Beyond the last point the end pair is extended linearly. X = 1, 2, 3, Y = 10, 20, 40 and
        // v = 4 give d = -1 and y = 40 + 1 × (-20) / (-1) = 60.
        if (v >= xl) {
            // Differences of two table abscissae are formed in single precision.
            const double d = static_cast<double>(X[ix(NX - 2)] - X[ix(NX - 1)]);
            y = Y[ix(NX - 1)] + (v - xl) * (Y[ix(NX - 2)] - Y[ix(NX - 1)]) / d;
        } else if (v < x1) {
            const double d = static_cast<double>(X[1] - X[0]);
            y = Y[0] + (v - x1) * (Y[1] - Y[0]) / d;
        } else {
            // Forward search from the interval of the previous target (back
            // to the start should the targets not increase).
            if (v < static_cast<double>(X[ix(f - 1)])) f = 1;
            while (!(v < static_cast<double>(X[ix(f)]))) ++f;
            const double d = static_cast<double>(X[ix(f)] - X[ix(f - 1)]);
            y = Y[ix(f - 1)] + (v - X[ix(f - 1)]) * (Y[ix(f)] - Y[ix(f - 1)]) / d;
        }
        YI[ix(j)] = y;
    }
}

void TRANOM(int /*print_level*/, int NRD, int NRF, int NFREQ, std::span<const float> RAO_FREQS,
            std::span<const double> OMEGA, std::span<const float> RAO_VALUES, std::span<double> RAO_AT_FREQS,
            std::span<double> WORK, int NWORK, int unit, int& status) {
    status = 0;
    // Work layout: imaginary table [0, NRF), real table [NRF, 2 NRF), imaginary results [2 NRF, 2
    // NRF + NFREQ), and real results after those.
    check_work(NWORK, WORK, 2L * (NFREQ + NRF), "TRANOM");
    // A read-only view of WORK lets DLINT take its table and its output from the same vector.
    const std::span<const double> work_c(WORK.data(), WORK.size());
    for (int m = 1; m <= 6; ++m) {
        for (int g = 1; g <= NRD; ++g) {
            // Reset for each mode and direction. The first DLINT call validates RAO_FREQS and
            // OMEGA, and the second then skips the checks.
            int check = 0;
            for (int r = 1; r <= NRF; ++r) {
                // RAO_VALUES is complex over (direction g, frequency r, mode m), g fastest.
                const std::size_t v = 2 * ix((g - 1) + NRD * ((r - 1) + static_cast<long>(NRF) * (m - 1)));
                WORK[ix(r - 1)] = RAO_VALUES[v + 1];
                WORK[ix(NRF + r - 1)] = RAO_VALUES[v];
            }
            const std::span<double> im_out = WORK.subspan(ix(2 * NRF), ix(NFREQ));
            const std::span<double> re_out = WORK.subspan(ix(2 * NRF + NFREQ), ix(NFREQ));
            int st = 0;
            DLINT(work_c.subspan(0, ix(NRF)), im_out, RAO_FREQS, OMEGA, NRF, NFREQ, check, unit, st);
            if (st < 0) {
                status = -1;
                FD_ERROR_REPORT("TRANOM", 1000 + m, unit, status);
                return;
            }
            DLINT(work_c.subspan(ix(NRF), ix(NRF)), re_out, RAO_FREQS, OMEGA, NRF, NFREQ, check, unit, st);
            if (st < 0) {
                status = -1;
                FD_ERROR_REPORT("TRANOM", 2000 + m, unit, status);
                return;
            }
            // The interpolated imaginary part becomes the real part and the
            // real part the imaginary one: z leaves as i conj(z).  Outside
            // the vessel's frequency range the end values are held: a
            // straight line through the end pair grows without bound over
            // a sea that reaches far beyond the hydrodynamic run's range.
            for (int f = 1; f <= NFREQ; ++f) {
                // RAO_AT_FREQS is complex over (direction, analysis frequency, mode), direction
                // fastest, with NRD as the leading dimension.
                const std::size_t o = 2 * ix((g - 1) + NRD * ((f - 1) + static_cast<long>(NFREQ) * (m - 1)));
                const double w = OMEGA[ix(f - 1)];
                // With RAO_FREQS running from 0.2 to 2.0, w = 0.1 gives end = 1, and w = 2.5 gives
                // end = NRF. Both parts then come from that table end rather than from DLINT's
                // extrapolation.
                const int end = w < RAO_FREQS[0] ? 1 : (w > RAO_FREQS[ix(NRF - 1)] ? NRF : 0);
                RAO_AT_FREQS[o] = end != 0 ? WORK[ix(end - 1)] : im_out[ix(f - 1)];
                RAO_AT_FREQS[o + 1] = end != 0 ? WORK[ix(NRF + end - 1)] : re_out[ix(f - 1)];
            }
        }
    }
}

void CREPMA(int /*print_level*/, int NWDIR2, int NFREQ, int NPRES, int NNOD, std::span<const int> DOF_EQUATION,
            std::span<const int> NODE_DOF_START, std::span<const int> NODE_MARKS,
            std::span<const double> NODE_COORDS, std::span<const double> RPXYZ,
            std::span<double> PRESCRIBED_MOTIONS, std::span<const double> FAIRLEAD_OFFSET, int VESSEL_OFFSET,
            int unit, int& status) {
    status = 0;
    // NWDIR2 counts doubles per prescribed column and frequency: real and imaginary for each
    // direction.
    const int NWDIR = NWDIR2 / 2;
    // Zeroed first, so dofs of nodes with no vessel, and frequencies and directions not written
    // below, stay zero.
    ZERO_REAL8_ARRAY(PRESCRIBED_MOTIONS.data(), NWDIR2 * NPRES * NFREQ, 1);
    for (int n = 1; n <= NNOD; ++n) {
        // A nonzero mark gives the 1-based vessel the node moves with. 0 leaves the node out.
        const int v = NODE_MARKS[ix(n - 1)];
        if (v == 0) continue;
        const int d0 = NODE_DOF_START[ix(n - 1)];
        const int ndof = NODE_DOF_START[ix(n)] - d0;
        // The rigid motion has six components, so a node with more than 6 dofs is rejected with
        // status -1.
        if (ndof > 6) {
            fio::write_line(unit, "");
            fio::write_line(unit, " *** Too many dofs at intermediate node" + fio::edit_I(n, 6));
            status = -1;
            FD_ERROR_REPORT("CREPMA", 1000, unit, status);
            return;
        }
        // Lever arm from the vessel's reference point to the node.
        const std::size_t rec = ix(VESSEL_OFFSET + 6 * (v - 1));
        const double rx = NODE_COORDS[ix(3 * (n - 1))] - FAIRLEAD_OFFSET[rec];
        const double ry = NODE_COORDS[ix(3 * (n - 1) + 1)] - FAIRLEAD_OFFSET[rec + 1];
        const double rz = NODE_COORDS[ix(3 * (n - 1) + 2)] - FAIRLEAD_OFFSET[rec + 2];
        for (int f = 1; f <= NFREQ; ++f) {
            for (int d = 1; d <= NWDIR; ++d) {
                // Real and imaginary parts are handled separately; the map from vessel motion to
                // node motion is linear.
                for (int part = 0; part < 2; ++part) {
                    double q[6];
                    // RPXYZ is complex over (wave direction, frequency, mode, vessel), direction
                    // fastest.
                    for (int m = 1; m <= 6; ++m)
                        q[m - 1] = RPXYZ[2 * ix((d - 1) + static_cast<long>(NWDIR) *
                                                              ((f - 1) + static_cast<long>(NFREQ) *
                                                                             ((m - 1) + 6L * (v - 1)))) +
                                         ix(part)];
                    // Translation plus rotation × lever arm, with q[3..5] the rotations. A pure
                    // yaw q[5] = 1 at r = (1, 0, 0) moves the node 1 in y.
                    const double motion[6] = {q[0] + q[4] * rz - q[5] * ry, q[1] + q[5] * rx - q[3] * rz,
                                              q[2] + q[3] * ry - q[4] * rx, q[3], q[4], q[5]};
                    for (int k = 1; k <= ndof; ++k) {
                        const int eq = DOF_EQUATION[ix(d0 + k - 2)];
                        // Only dofs with a negative equation number are prescribed. Their column
                        // is minus that number.
                        if (eq >= 0) continue;
                        const int c = -eq;
                        // PRESCRIBED_MOTIONS is complex over (wave direction, prescribed column,
                        // frequency).
                        PRESCRIBED_MOTIONS[2 * ix((d - 1) + static_cast<long>(NWDIR) *
                                                                ((c - 1) + static_cast<long>(NPRES) * (f - 1))) +
                                           ix(part)] = motion[k - 1];
                    }
                }
            }
        }
    }
}

void TRADIR(int print_level, int NVES, int NWDIR, int NFREQ, int NPRES, int NNOD,
            std::span<const int> DOF_EQUATION, std::span<const int> NODE_DOF_START,
            std::span<const int> NODE_MARKS, std::span<const int> VESSEL_COUNTS,
            std::span<const double> FAIRLEAD_OFFSET, int VESSEL_OFFSET, std::span<const float> RAO_DIRS,
            std::span<double> WAVE_DIRS, std::span<const double> NODE_COORDS,
            std::span<const double> RAO_AT_FREQS, std::span<double> RPXYZ, std::span<double> WORK,
            std::span<double> PRESCRIBED_MOTIONS, int NWORK, int unit, int& status) {
    status = 0;
    int label = 0;
    // Advances through RAO_DIRS vessel by vessel, NRD directions each.
    int first_dir = VESSEL_OFFSET;
    // The counts of the vessels lie two apart in VESSEL_COUNTS. The first vessel's count serves as
    // the leading dimension of RAO_AT_FREQS for every vessel.
    const int NRD1 = NVES > 0 ? VESSEL_COUNTS[0] : 0;  // leading dimension of RAO_AT_FREQS
    const std::span<const double> work_c(WORK.data(), WORK.size());
    for (int v = 1; v <= NVES; ++v) {
        const int NRD = VESSEL_COUNTS[ix(2 * (v - 1))];
        check_work(NWORK, WORK, 2L * (NWDIR + NRD), "TRADIR");
        const std::span<const float> dirs = RAO_DIRS.subspan(ix(first_dir), ix(NRD));
        first_dir += NRD;
        // Wave directions into the vessel's range, shifted once.
        for (int d = 0; d < NWDIR && NRD > 0; ++d) {
            double& w = WAVE_DIRS[ix(d)];
            if (w < static_cast<double>(dirs[0]))
                w += static_cast<double>(TWO_PI_F);
            else if (w > static_cast<double>(dirs[ix(NRD - 1)]))
                w -= static_cast<double>(TWO_PI_F);
        }
        const std::span<const double> targets(WAVE_DIRS.data(), ix(NWDIR));
        for (int m = 1; m <= 6; ++m) {
            for (int f = 1; f <= NFREQ; ++f) {
                // Reset for each mode and frequency, so RAO_DIRS and the wave directions are
                // validated on the first call of each.
                int check = 0;
                for (int g = 1; g <= NRD; ++g) {
                    const std::size_t o =
                        2 * ix((g - 1) + NRD1 * ((f - 1) + static_cast<long>(NFREQ) * ((m - 1) + 6L * (v - 1))));
                    WORK[ix(g - 1)] = RAO_AT_FREQS[o];
                    WORK[ix(NRD + g - 1)] = RAO_AT_FREQS[o + 1];
                }
                const std::span<double> re_out = WORK.subspan(ix(2 * NRD), ix(NWDIR));
                const std::span<double> im_out = WORK.subspan(ix(2 * NRD + NWDIR), ix(NWDIR));
                int st = 0;
                // The label records which interpolation failed. After CREPMA the last label set is
                // reported, which is 0 when there is no vessel.
                label = 1000 + m;
                DLINT(work_c.subspan(0, ix(NRD)), re_out, dirs, targets, NRD, NWDIR, check, unit, st);
                if (st >= 0) {
                    label = 2000 + m;
                    DLINT(work_c.subspan(ix(NRD), ix(NRD)), im_out, dirs, targets, NRD, NWDIR, check, unit, st);
                }
                if (st < 0) {
                    status = -1;
                    FD_ERROR_REPORT("TRADIR", label, unit, status);
                    return;
                }
                for (int d = 1; d <= NWDIR; ++d) {
                    // Same (direction, frequency, mode, vessel) layout that CREPMA reads.
                    const std::size_t o = 2 * ix((d - 1) + static_cast<long>(NWDIR) *
                                                               ((f - 1) + static_cast<long>(NFREQ) *
                                                                              ((m - 1) + 6L * (v - 1))));
                    RPXYZ[o] = re_out[ix(d - 1)];
                    RPXYZ[o + 1] = im_out[ix(d - 1)];
                }
            }
        }
    }
    // CREPMA expects doubles per column, hence twice the direction count.
    CREPMA(print_level, 2 * NWDIR, NFREQ, NPRES, NNOD, DOF_EQUATION, NODE_DOF_START, NODE_MARKS, NODE_COORDS,
           RPXYZ, PRESCRIBED_MOTIONS, FAIRLEAD_OFFSET, VESSEL_OFFSET, unit, status);
    if (status != 0) {
        status = -1;
        FD_ERROR_REPORT("TRADIR", label, unit, status);
    }
}

}  // namespace talvex
