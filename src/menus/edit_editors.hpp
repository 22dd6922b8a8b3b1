// Editors of the line characteristics, their segments and the buoys of the
// mooring model, with the selection dialogues they use.  They change
// MOORING_SYSTEM and MOORING_SIZES in place and only mark what they
// invalidate (chamod of a characteristic, inireq and tabok of a line); the
// mooring initialisation brings the tables up to date afterwards.
//
// Values are stored in SI units (N, N/m, N/m2, kg, rad) and asked in the
// dialogue's units (kN, kN/m, kN/m2, tonnes, degrees).
#pragma once

#include <span>
#include <string>

#include "model/mooring_system.hpp"

namespace talvex {

// ---- segment store ------------------------------------------------------------
// Sets IA(1..NP) to IVAL.  NP <= 0: nothing set, status -1 and a message on UNIT.
void CISET(std::span<int> IA, int NP, int IVAL, int UNIT, int& status);

// Releases the segment slots of characteristic ICDEL and moves the blocks
// that followed it down, so that slots 1..NUSED stay in use without gaps.
// ifseg and nseg of ICDEL itself are left for CRESEG to set.
void DELSEG(MOORING_SYSTEM& m, int ICDEL, int NLCHAR, int& NUSED, int UNIT, int& status);

// Gives characteristic ICNEW a block of NNSEG slots at the end of the store
// (NNSEG is cut down when the store has fewer free slots).
void CRESEG(MOORING_SYSTEM& m, int ICNEW, int& NNSEG, int NLCHAR, int& NUSED, int MAXSEG,
            int UNIT, int& status);

// Asks the data of segment ISEG of characteristic IC, the questions chosen
// by IFLAG (3 flags, the third unused) and RFLAG (9 flags).
void MODSEG(MOORING_SYSTEM& m, int ISEG, int IC, std::span<const int> IFLAG,
            std::span<const int> RFLAG, int MAXBUO, int UNIT, int& status);

// ---- selections -----------------------------------------------------------------
// Line characteristic numbers into LIST(1..NSEL); ICCHCK 1 old ones only,
// 0 also new numbers NLCHAR + 1, ...  status 0, or -1 after a reported error
// or an aborted question.
void REAMIC(int MAXCH, int NLCHAR, int MXRCHA, int ICCHCK, int& NSEL, std::span<int> LIST,
            std::string& PROMPT, int UNIT, int& status);

// Buoy numbers into list(1..nsel); oldonly 1 existing buoys only, 0 also new
// numbers nbuoy + 1, ...  status: that of the last question (negative: no
// answer was obtained).
void REAMIB(int maxbuoy, int nbuoy, int maxsel, int oldonly, int& nsel, std::span<int> list,
            std::string& prompt, int unit, int& status);

// ---- editors ----------------------------------------------------------------------
// The table of a direct-input characteristic: the first npocha points of
// the first level of five columns (stored in m and N).
void MODLCT(int NPOCHA, std::span<float> XLLC, std::span<float> TENSLC, std::span<float> TXLC,
            std::span<float> SUSPLC, std::span<float> TENALC, int UNIT, int& status);

// The LINE CHARACTERISTICS editor of the SYSTEM.MODIFY menu; UNIT is the
// output unit of the tables and error lines.
void MODCHA(int UNIT);

// The BUOY DATA editor of the SYSTEM.MODIFY menu.
void MODBUO(int UNIT);

// Marks (chamod 1) every segmented characteristic (type 2 or 3) that has a
// segment carrying buoy ib.
void IBCHCK(MOORING_SYSTEM& m, int ib, int nchar, int nsegused);

// The line that holds the direct-input table of characteristic c: the
// lowest-numbered line of line_list(1..nlin) that uses c; 0 when none.
int edit_char_slot_line(const MOORING_SYSTEM& m, int nlin, int c);

}  // namespace talvex
