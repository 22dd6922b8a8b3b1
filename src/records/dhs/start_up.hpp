// Start-up of the data handling system.
#pragma once

#include <span>
#include <string>

namespace brakor {

// Starts the system once a run: NCDA CD-arrays (0 ... 200), NMDF MD-files
// (0 ... 25), NSF save files (0 ... 25; a negative NSF restarts an earlier
// run with -NSF save files and is made positive).  NWR at 1 or below takes
// the run's sector length and returns it.  MNWSR: block sizes of the save
// files; MNWS: block-size requests of the MD-files (1 the run's NWR, above 1
// that size, negative direct transfers); MCDFU: units of the master file and
// the CD-file (a 0 means none); MMDFU: units of the MD-files (0 reserves the
// packet only); MSFU: units of the save files.  IERR 0, -2 ... -8 from the
// checks, or -1 when an opener failed.
void OPEN00(int NCDA, int NMDF, int& NSF, int& NWR, std::span<const int> MNWSR, std::span<const int> MNWS,
            std::span<const int> MCDFU, std::span<const int> MMDFU, std::span<const int> MSFU);

// "BRAKOR 8.4-02 /dd-MON-yyyy/DP", 29 characters with the build date.
std::string DHS_LIBRARY_IDENT();
struct DhsVersion {
    std::string ID, TITLE, VERSION, TEXT4, TEXT5, DATE;
};
// An entry point of the data handling system for its users: the program
// itself prints DHS_LIBRARY_IDENT.
DhsVersion DHS_VERSION_IDENT();

}  // namespace brakor
