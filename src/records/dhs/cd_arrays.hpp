// CD-arrays: numbered word arrays 1 ... NCDA of the data handling system,
// addressed by position from 1 and growing as they are written.  They live
// in blocks of NWR words on the CD-file: word 1 the first position of the
// block, words 2 and 3 the addresses of the array's previous and next block,
// words 4 ... NWR the NWR - 3 positions.  The master file keeps for every
// array a chain of index blocks (root k - 1 for array k): word 2 the
// previous, word 3 the next index block, words 4 ... NWR the addresses of the
// data blocks in order.  The blocks are paged through the buffer pool; the
// buffers of array k form a ring headed by its directory entry H = D + 4k
// (W(H - 3) the CD-file's unit record, W(H - 2) and W(H - 1) the ring links,
// W(H) the highest written position).
#pragma once

#include <cstdint>
#include <span>

namespace brakor {

// Brings the block of position JJ of CD-array IA (directory entry INDI)
// into a buffer, creating it and the blocks before it when they do not
// exist; the buffer is then the newest of the array's ring.  Returns the
// offset of JJ in the block (from 0), or -1 (a bad ring link), -2 (a failed
// or inconsistent read on the CD-file), -3 (a failed transfer on the master
// file or a failed write on the CD-file), each reported.
int IWRB01(int IA, int JJ, int INDI);

// Reads NW words of CD-array IA from position IP into A (copies A into the
// array while a write of NCDW01 is in progress); IP advances by NW.
// 0 or the negative error flag.
int NCDR01(int IA, int& IP, int NW, std::span<std::int32_t> A);
int NCDW01(int IA, int& IP, int NW, std::span<std::int32_t> A);
// Word IP of CD-array IA; 0 after a failure.
int ICDR00(int IA, int IP);
// Sets NW words of CD-array IARR from position IP to ICD; IP advances.
int CDAC01(int IARR, int& IP, int NW, int ICD);
// Allocates NW words at the top of CD-array IARR; returns their position.
int IACD03(int IARR, int NW);
// Releases the area of NW words at IP of CD-array IARR when it is the top
// area; 0 or the negative error flag.
int RECD03(int IARR, int IP, int NW);
// Words that can still be written in CD-array IARR from position IP.
std::int64_t CD_ARRAY_ROOM(int IARR, int IP);

}  // namespace brakor
