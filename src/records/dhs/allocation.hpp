// Area allocation in MD-files through the accounts kept in CD-array 10.
//
// Each MD-file with an account has a high-water mark IPL1 (first word above
// every allocated word), a limit IPL2, a lowest allocatable word IPLU, a
// current free area [IPSL1, IPSL2) and a list of further free areas in
// blocks of NWR - 3 positions of CD-array 10.  Allocations are rounded up
// to whole sectors of the file.
#pragma once

#include <span>

namespace brakor {

// Opens the accounts at start-up (MMDFU: the units of the MD-files, a
// positive unit asks for an account; LENGTHS: their lengths in words), and
// restores them on a restart.
void ALOP03(int NWR, std::span<const int> MMDFU, std::span<const int> LENGTHS);
void ALRE03(int NWR, std::span<const int> MMDFU, std::span<const int> LENGTHS);

// Allocates NW words (IAMS03, IAMI03) or items (IAMD03) in MD-file IFILE
// and returns the area's word (item) address; IFILE comes back as the file
// used.  A negative IFILE lets the area go to a later file of the same
// sector and item width once the file is at 80 % of its limit.  0 after a
// failure (IERR -2, -3, -319 or -1); IERR 3 after the small-space warning.
int IAMS03(int& IFILE, int NW);
int IAMI03(int& IFILE, int NW);
int IAMD03(int& IFILE, int NW);
// Releases NW words (items) at IP; 0, a warning (IERR 1 or 2) or a negative code.
int REMS03(int IFILE, int IP, int NW);
int REMI03(int IFILE, int IP, int NW);
int REMD03(int IFILE, int IP, int NW);

// Puts [S, E) into the account of IFILE (as the current area when there is
// none); makes the listed area with the highest start the current one.
void FILE_FREE_AREA(int IFILE, int S, int E);
void TAKE_HIGHEST_FREE_AREA(int IFILE);
// Writes the account of IFILE on the print unit.
void ACCOUNT_DUMP(int IFILE);

}  // namespace brakor
