// The buffer pool: equal buffers of NWR words carved from the work area W,
// a hashing table that finds the buffer of a block of a file, a free list,
// and for every file a ring of its buffers ordered by use.
//
// A node X has its forward link in W(X - 2) and its backward link in
// W(X - 1).  A file's ring is headed by its packet node M (packet words 17
// and 18); walking backward from the head gives the newest buffer first.
// The free list is headed by IXHASH; freed buffers go in as the head's
// forward neighbour and are taken from its backward side.
//
// Buffer P: W(P) block address (0-based, a multiple of NWR), W(P + 1)
// owner (0 free, +M holds words not yet written to the file of packet M,
// -M holds the file's words), W(P + 2) use stamp, W(P + 3) ... the block.
#pragma once

#include <cstdint>
#include <span>

namespace brakor {

// Sets up the pool after the packets and the directory are placed (NEXT is
// the first unused word).  IERR -5 when W holds fewer than 3 buffers.
// Buffers enter the free list only when first taken: W(IXHASH + 2) counts
// the buffers taken so far, in the pool's order (pool_buffer); the others
// are in no ring and their words are untouched.
void BUOP01();
// Word index of buffer k (0-based) of the pool: the main area, then the
// extended area.
std::int64_t pool_buffer(int k);
// The number of buffers taken at least once since the set-up.
int pool_buffers_taken();
// Looks up 0-based file address LAD of the file of packet node M, NW words
// wanted: P (the buffer of LAD's block, NW := 0), -P (a later block of the
// stretch is in buffer P, NW := W(P) - LAD), 0 (none), or a negative status
// of a failed completion of a pending write.
int IBTS02(int M, int LAD, int& NW);
// Gives a free buffer to the file of packet node M (IBUF > 0: that buffer),
// linked in as its newest; a negative result is a failure.
int IBGT02(int M, int LAD, int IBUF);
// A new control packet copying the packet of M, linked into M's ring.  An
// entry point of the data handling system: its transfers here complete each
// write before the next, so none needs a second packet.
int DHS_EXTRA_PACKET(int M);

// Buffered read and write of NW words at 1-based file address IP of the
// file of packet node M; IP advances by NW.  NW or a negative code.
int IBRD02(int M, int NW, std::span<std::int32_t> ARRAY, int& IP);
int IBWT02(int M, int NW, std::span<std::int32_t> ARRAY, int& IP);

// Completes the pending write of the file of packet node M (packet word 12
// holds -Q): buffer Q matches the file afterwards and, when relink is set,
// goes back into the ring it was detached from as the oldest buffer.
// 0 or the negative status of the completion.
int dhs_finish_pending(int M, bool relink = true);

// The print line " *** Error writing to file" for count words at 0-based
// address of the file of packet node M, with the file size in gigabytes.
void dhs_error_print_line(int M, std::int64_t address, std::int64_t count);

// Checks the hashing table against the files' rings, repairing the entries
// that still mark a previous collision; prints the table's statistics when
// print is set.  0 or the negative code (also left in IERR).
int HCHK02(bool print = true);
// One line of the transfer trace for the running operation (event codes:
// 0 start or error, 1 words copied, 2 buffer written, 3 block read, 4 block
// cleared or direct read abandoned, 5 direct transfer, 7 write-behind,
// 9 hashing-table error).
void DHS_TRACE_TRANSFER(int event);
// Whether DHS_TRACE_TRANSFER shows the block transfers of reads and writes
// (print switches of the MD- or CD-files at level 3 or more): a traced run
// moves blocks one by one, as its trace shows them.
bool dhs_blocks_traced();

// Hashing-table entry operations (for the flush and the tests).
std::int32_t& hash_entry(std::int64_t t);
// Buffer P now holds block b of the file of packet node M.
void hash_add(int P, int M, std::int64_t b);
// false: the entry was another buffer's index (a table error).
bool hash_remove(int P, std::int64_t t);
std::int64_t hash_of(int M, std::int64_t b);
// Every entry zero and the block index empty: no block is pooled.
void hash_clear();

// Ring operations.
void ring_unlink(int X);
void ring_link_newest(int head, int X);
void ring_link_oldest(int head, int X);

// W(k) ... W(k + n - 1) as a span.
std::span<std::int32_t> w_span(std::int64_t k, std::int64_t n);

// Length of a buffer, NWR + 5.
int LNGTBF();

}  // namespace brakor
