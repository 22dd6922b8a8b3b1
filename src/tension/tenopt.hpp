// OPTIMUM LINE TENSIONS: new horizontal pretensions for the lines whose
// winches may run, so that the mooring balances the external force and
// moment, every adjustable line keeps a minimum horizontal tension, and the
// largest loaded-side tension at a given offset is made small.  On
// acceptance the tensions and winch runs are written into the model.
#pragma once

#include <span>
#include <string>

namespace talvex {

// Per-line words (LICHAR .. IWIRUN) are indexed by line number (entry L - 1);
// the work arrays by the position of the line in LIST.  Table columns are
// (NTAB points, NVAR variants, line), variant 1 used.  Angles in rad, forces
// in N, moments in N m.  IUNITS: the unit vector (input, output, ..., report
// fourth, message eleventh).  The command keeps nothing between calls.
void TENOPT(const int* IOPT, float ANGDEF, float POS1, float POS2, float HEAD, int NLIN, const int* LIST,
            const int* LICHAR, const int* INTACT, const float* ALFA, float* TENS, float* HTENS, const float* XHOR,
            float* REAL5, float* REAL6, const float* TPX1, const float* TPX2, float* XWINCH, const int* IWIRUN,
            int NTAB, const int* NPOCHA, const float* XLLC, const float* TENSLC, const float* TXLC,
            const float* SUSPLC, const float* TZLC, int NVAR, float FEXT, float FDIR, float MEXT, float* DELTA,
            float* WINCHED, float* DH, float* HNEW, float* COEF, float PI, std::span<const int> IUNITS,
            std::string& TEXT1, std::string& TEXT2, int UNUSED40, float* RWORK, int NRWORK, int* IADJ,
            int* ILOAD, int NIWORK, int LTEXT1, int LTEXT2);

// The command as the MOORING SYSTEM COMPUTATION menu calls it: magnitude (N)
// and direction (rad, vessel axes) of the horizontal external force, yaw
// moment (N m), the menu's position copy (X1, X2, X3, yaw) and its work
// vector (at least 4 J + 5 nlin reals, J the highest line number), with the
// line words and tables of the model.
void TENOPT(float force, float direction, float moment, std::span<float, 4> position, std::span<float> work);

}  // namespace talvex
