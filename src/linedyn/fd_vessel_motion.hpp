// The vessel's motion at the line: the vessel transfer functions (model
// axes) interpolated onto the analysis frequencies and the wave directions,
// and carried as rigid-body motion to the vessel-connected nodes, where they
// become the prescribed displacements of the line model.
//
// Complex values are pairs of doubles, real part first.  The vessel values
// leave TRANOM as i conj(z) of the vessel data (the model works with
// exp(-i omega t)), with the sign of degrees of freedom 1 and 4 already
// turned by the set-up; every later step uses them in this form.
#pragma once

#include <span>

namespace talvex {

// Linear interpolation of the table X (single, NX), Y (NX) at XI (NXI) into
// YI, extrapolating through the end intervals.  A nonzero CHECK skips the
// order checks (done before); NX < 2 fills Y(1).  Abscissae not strictly
// increasing (the table: label 1011; the targets when NXI > 1: label 1012):
// status -1 after a report on unit, nothing interpolated.
void DLINT(std::span<const double> Y, std::span<double> YI, std::span<const float> X,
           std::span<const double> XI, int NX, int NXI, int& CHECK, int unit, int& status);

// RAO_AT_FREQS (2, NRD, NFREQ, 6): the vessel values RAO_VALUES (2, NRD,
// NRF, 6, single) interpolated over RAO_FREQS onto the analysis
// frequencies OMEGA, real and imaginary parts exchanged; beyond either end
// of RAO_FREQS the end value is held.  WORK holds at
// least 2 (NFREQ + NRF) values.  status 0, or -1 after a report.
void TRANOM(int print_level, int NRD, int NRF, int NFREQ, std::span<const float> RAO_FREQS,
            std::span<const double> OMEGA, std::span<const float> RAO_VALUES, std::span<double> RAO_AT_FREQS,
            std::span<double> WORK, int NWORK, int unit, int& status);

// Rigid-body motion of every vessel-connected node from the vessel motion
// RPXYZ (2, NWDIR, NFREQ, 6, NVES), stored for the prescribed degrees of
// freedom into PRESCRIBED_MOTIONS (2, NWDIR, NPRES, NFREQ); NWDIR2 is
// 2 NWDIR.  The lever arm is the node position minus the vessel record of
// FAIRLEAD_OFFSET (its first three values: the vessel reference position),
// the records starting at VESSEL_OFFSET, six values each.  A connected node
// with more than six degrees of freedom: status -1 after a report.
void CREPMA(int print_level, int NWDIR2, int NFREQ, int NPRES, int NNOD, std::span<const int> DOF_EQUATION,
            std::span<const int> NODE_DOF_START, std::span<const int> NODE_MARKS,
            std::span<const double> NODE_COORDS, std::span<const double> RPXYZ,
            std::span<double> PRESCRIBED_MOTIONS, std::span<const double> FAIRLEAD_OFFSET, int VESSEL_OFFSET,
            int unit, int& status);

// Brings the wave directions WAVE_DIRS (NWDIR) into the range of each
// vessel's directions (once +-2 pi), interpolates RAO_AT_FREQS (2, NRD,
// NFREQ, 6 NVES) over RAO_DIRS onto them into RPXYZ (2, NWDIR, NFREQ, 6,
// NVES) and calls CREPMA.  VESSEL_COUNTS holds (NRD, NRF) per vessel; the
// directions of the first vessel start at RAO_DIRS(VESSEL_OFFSET + 1).
// WORK holds at least 2 (NWDIR + NRD) values.  status 0, or -1 after a
// report.
void TRADIR(int print_level, int NVES, int NWDIR, int NFREQ, int NPRES, int NNOD,
            std::span<const int> DOF_EQUATION, std::span<const int> NODE_DOF_START,
            std::span<const int> NODE_MARKS, std::span<const int> VESSEL_COUNTS,
            std::span<const double> FAIRLEAD_OFFSET, int VESSEL_OFFSET, std::span<const float> RAO_DIRS,
            std::span<double> WAVE_DIRS, std::span<const double> NODE_COORDS,
            std::span<const double> RAO_AT_FREQS, std::span<double> RPXYZ, std::span<double> WORK,
            std::span<double> PRESCRIBED_MOTIONS, int NWORK, int unit, int& status);

}  // namespace talvex
