// Opening the files of the data handling system.
//
// ICAT00 opens one file, either a sequential unformatted unit of the record
// I/O layer (organisation 1) or a direct word file (organisation 2), and
// writes its unit record (words 1 ... 7 of the control packet at INDU).  On
// the way it keeps the predecessor of a new sequential file as ".bak", gives
// scratch files generated names in the temporary directory, and recognises
// results files (".ZVN") written in the other byte order, which are then
// read with byte reversal and, opened OLD, for reading only.
#pragma once

#include <string_view>

namespace brakor {

// Status codes of ICAT00 (the word-file access codes of direct files).
inline constexpr int ST_NEW = 1;
inline constexpr int ST_OLD = 2;
inline constexpr int ST_UNKNOWN = 3;
inline constexpr int ST_EMPTY_NEW = 4;  // returned only: an empty file after NEW or UNKNOWN
inline constexpr int ST_SCRATCH = 5;
inline constexpr int ST_READ = 6;  // on input; on return, a swapped OLD file
inline constexpr int ORG_SEQUENTIAL = 1;
inline constexpr int ORG_DIRECT = 2;
inline constexpr int MXPHYS_DIRECT = 2147483640;
inline constexpr int MXPHYS_SEQUENTIAL = 1000000000;
inline constexpr int DHS_FILE_NAME_LENGTH = 260;
inline constexpr int DHS_SWAP_FILES = 100;

// Full form: opens CNAME (blank: a generated name) for the packet at INDU.
// Returns 0, or -1 ... -5 for an argument error, -1 for a failed direct
// open, -iostat for a failed sequential open.
int ICAT00(int INDU, int NWS, int& MXPHYS, int IUINP, std::string_view CNAME, int& ISTAT, int IORG);
// Scratch form: the packet index is NEXT of the control block, the unit
// |IUINP| (sequential when IUINP is negative); IUINP receives the packet
// index on success.
int ICAT00(int& IUINP, int NWS, int& MXPHYS);
// Before a NEW open of a named direct file: keeps an existing file as
// name + ".bak" (replacing an older one).  0, or -205 after a failed rename.
int DAOP00(std::string_view CNAME, int ISTAT);
// Byte-order mode of file number IFILE (1 ... 100): mode 0 returns it, any
// other mode stores it.  -2 test at the next open, 2 swapped, other negative
// values native.
int DHS_SWAP_MODE(int mode, int IFILE);
void reset_dhs_swap_mode();

// The magic word of the MD-file header: the characters "BRAK" as stored.
int dhs_magic_word();

}  // namespace brakor
