// Transfers on units: whole sectors of a direct word file moved through the
// unit record that ICAT00 left in a control packet, with the file's length
// word and the pending-transfer count of a packet kept up to date.
#pragma once

#include <cstdint>
#include <span>

namespace brakor {

// Moves NW words between BUF and the file of the unit record at |INDU|,
// from word address IADR (a multiple of the sector size).  IOUT00 writes for
// a positive INDU and reads for a negative one; IINP00 the other way round.
// IPEND is the packet index whose pending count collects the words moved.
// A write of a part sector fills the rest of the last sector with zeros.
// Returns the words moved, 0 for NW 0 (a warning), or -1 (argument or
// transfer failure), -3 (a read found no words), -7 (device full, IERR -7)
// or -100 (a write moved nothing), each reported on IW but -3.
int IOUT00(int INDU, int NW, std::span<std::int32_t> BUF, int IADR, int IPEND);
int IINP00(int INDU, int NW, std::span<std::int32_t> BUF, int IADR, int IPEND);

// Copies NW words at word address IADR (any address) of the direct file of
// the unit record at |INDU| from the file's read mapping; false, nothing
// copied, where the words are not all on the file or it is not mapped.
bool mapped_input(int INDU, int NW, std::span<std::int32_t> BUF, std::int64_t IADR);

// Pending-transfer status (word 6 of the unit record).
int DHS_MARK_PENDING(int INDU);
int ICHK00(int IPHYS, int INDU);
int IWAT00(int INDU);
// Closes the unit of the record (a scratch file disappears); returns 0.
int DHS_CLOSE_UNIT(int INDU);

}  // namespace brakor
