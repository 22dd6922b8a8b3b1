// The segment store: picture segments kept by key in a workspace of blocks
// of the dynamic word store, each block holding the records from position
// 9 upwards and, at its end, a B+-tree index from segment key to record
// position.
//
// Workspace block of n words (positions 1..n):
//   1 first block of the chain (0 in the first block itself)
//   2 position of the free record        3 n
//   4 free words left for records        5 words held by deleted records
//   6 number of the block in the chain (first block: minus the maximum
//     number of blocks)                   7 next block, 0 for the last
//   8 size of further blocks             9.. records, then the free record
//   n-4 .. n the index header: h (its store index) holds the descriptor
//     offset, h+1 the freed-node list, h+2 the allocation offset, h+3 h,
//     h+4 the magic 12345.
// Index nodes hang below h at negative offsets: a tree node of 53 words
// (ring next, ring previous, level, count, 24 pairs of key and data).
//
// A segment key is picture + (slot - 1) x 2^28; a record's tag is the key +
// 2^30 while it lives and 0 once deleted.  Keys compare as signed 32-bit.
//
// Store indices are 1-based 32-bit words inside the blocks; every index
// computed from them is formed in 64 bits and checked against the store, so
// a damaged block is reported as a system error instead of being written
// through.
#pragma once

#include <array>
#include <cstdint>

namespace kvgl {

inline constexpr int INDEX_MAGIC = 12345;
inline constexpr int INDEX_ENTRIES = 24;                        // per node
inline constexpr int INDEX_NODE_WORDS = INDEX_ENTRIES * 2 + 5;  // 53
inline constexpr int INDEX_DESCRIPTOR_WORDS = 10;
inline constexpr int INDEX_MAX_DEPTH = 16;
inline constexpr int BLOCK_HEADER_WORDS = 8;
inline constexpr int FIRST_RECORD_POSITION = 9;
// A block whose free words fall below this takes no new segment.
inline constexpr int MIN_SEGMENT_WORDS = 10;
inline constexpr std::int32_t SLOT_KEY_SPAN = 1 << 28;           // keys per slot
inline constexpr std::int32_t PICTURE_MASK = SLOT_KEY_SPAN - 1;  // the picture number in a key
inline constexpr std::int32_t LIVE_TAG = 1 << 30;                // tag bit 30: visible / live

// The path of an index search and the position a walk goes on from.
struct IndexCursor {
    int h = 0;  // the index header's store index
    int depth = 0;
    std::array<int, INDEX_MAX_DEPTH> node{};  // node offsets, root first
    std::array<int, INDEX_MAX_DEPTH> pos{};   // entry chosen per level
    bool found = false;
    int leaf_pos = 0;  // in the leaf: the entry found, or the last smaller (0 none)
};

struct SEGMENT_STORE {
    int current_block = 0;   // the block a new segment goes into
    int current_record = 0;  // position of the segment being written, 0 none
    IndexCursor cursor;      // the path of the last index search
    // The recording flags saved by a record announcement.
    bool saved_device_output = true;
    bool saved_recording = false;
    bool saved_recording_with_output = false;
    int saved_slot = 0;
};
SEGMENT_STORE& segment_store();
void reset_segment_store();

// ---- index operations on the index of one block (h its header) -------------

// Searches key; the cursor keeps the path.  True when found.
bool INDEX_SEARCH(int h, std::int32_t key, IndexCursor& c);
// The data word of key, or false when absent.
bool INDEX_GET(int h, std::int32_t key, std::int32_t& data);
// Overwrites the data word of key; false when absent.
bool INDEX_SET(int h, std::int32_t key, std::int32_t data);
// Inserts key with data (the key must be absent).
void INDEX_INSERT(int h, std::int32_t key, std::int32_t data);
// Removes key; false when absent.
bool INDEX_DELETE(int h, std::int32_t key);
// The next entry with a key above the given one: with search set, the key
// is searched first; without, the walk goes on from the cursor.
bool INDEX_WALK(int h, std::int32_t key, bool search, IndexCursor& c, std::int32_t& out_key,
                std::int32_t& out_data);
// Lays out an empty index in a block of n words (header, descriptor and an
// empty root leaf); returns the allocation offset afterwards (-62).
int INIT_BLOCK_INDEX(int block, int n);
// The store index of the index header of a block (0 and a system error
// when the block is damaged).
int BLOCK_INDEX_HEADER(int block);

// ---- the workspace -----------------------------------------------------------

// Word k (1-based) of block b; a reference outside the store is a system
// error (code 194).
std::int32_t& block_word(int block, int position);
// Adds a block of n words at the end of the chain (194 when the store is
// exhausted); returns it.
int ADD_WORKSPACE_BLOCK(int n);
// Compacts the deleted records out of a block.
void COMPACT_BLOCK(int block);

struct SlotSegment {
    int picture = 0;   // 0 when the walk is over
    int position = 0;  // record position in block
    int block = 0;
    int h = 0;
};
// The next segment of slot s after picture last, over the chain from block
// (the chain head when block is 0).
SlotSegment SLOT_WALK(int slot, int last_picture, int block);

// Announces a record to the current device (control 68): length 0 or more
// saves and sets the recording flags first; a negative length only restores
// them.  flags bit 0 makes the record's workstation current before, bit 1
// the saved one current again after.
void ANNOUNCE_RECORD(int length, int block, int position, int flags);

// Releases every block of the workspace chain and clears the chain head
// (the close of all workstations); reports nothing, so that it is safe
// inside the report of a fatal error.
void RELEASE_WORKSPACE();

// Deletes the segments of slot whose device window (record word 3) is
// window (the device-window clear).
void PURGE_WINDOW_SEGMENTS(int slot, int window);

// SEGMENT_CONTROL (kvgl_device.hpp): codes 1 open (and any code outside
// 1..6), 2 close, 3 delete, 4 clear a slot, 5 replay a picture, 6 move the
// open segment (argument -1 when that is not possible).

}  // namespace kvgl
