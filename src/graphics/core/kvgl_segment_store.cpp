/*
 * Keeps picture segments as records inside a chain of workspace blocks in the shared word store,
 * each block ending in its own multi-level index from segment key to record position. Records grow
 * upward from FIRST_RECORD_POSITION and end in a free record whose length counts the words up to
 * the index, while index nodes are carved downward from a header near the block's end. Opening a
 * segment hands the whole free record of the roomiest block to the driver through the device
 * parameters, and closing trims it to the words used. Deletion zeroes a record's tag and counts
 * its words until COMPACT_BLOCK slides live records down. The index functions share one cursor in
 * the segment store, so each search overwrites the path left by the one before.
 */
#include "graphics/core/kvgl_segment_store.hpp"

#include <algorithm>
#include <cstdint>
#include <span>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_driver_support.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_picture_memory.hpp"
#include "graphics/core/kvgl_state.hpp"

namespace kvgl {
namespace {

constexpr int SYSTEM_ERROR = 194;  // error 019, severity 4
constexpr int COPY_PIECE = 30;     // words moved at a time

// Store word at a 64-bit index; outside the store is a damaged block.
std::int32_t& word_at(std::int64_t index) {
    WORD_STORE& s = word_store();
    if (index < 1 || index >= static_cast<std::int64_t>(s.words.size())) {
        REPORT_GRAPHICS_ERROR(SYSTEM_ERROR, static_cast<int>(std::clamp<std::int64_t>(index, INT32_MIN, INT32_MAX)));
        // Severity 4 ends the run; should the report ever return, the
        // reference must still be a valid word.
        return s.words.at(0);
    }
    return s.words[static_cast<std::size_t>(index)];
}

// Word w (1-based) of the node at offset o below header h.
std::int32_t& node_word(int h, int o, int w) { return word_at(std::int64_t{h} + o + w - 1); }
// Header word 0 holds the descriptor's offset, word 1 the free-node list head, and word 2 the
// lowest offset claimed so far, which only decreases in the shown code.
std::int32_t& hdr(int h, int k) { return word_at(std::int64_t{h} + k); }

// Node offsets are negative, so nodes lie below the header; words 1 and 2 link the node ring (word
// 2 is the free-list link once freed), word 3 is the level, word 4 the count, and key/data pairs
// start at word 5.
std::int32_t& entry_key(int h, int o, int i) { return node_word(h, o, 5 + 2 * (i - 1)); }
std::int32_t& entry_data(int h, int o, int i) { return node_word(h, o, 6 + 2 * (i - 1)); }
std::int32_t& node_level(int h, int o) { return node_word(h, o, 3); }
std::int32_t& node_count(int h, int o) { return node_word(h, o, 4); }

int descriptor(int h) { return hdr(h, 0); }
// The descriptor's word 6 holds the root, which never moves because a root split reuses the root
// node.
int root_of(int h) { return node_word(h, descriptor(h), 6); }

// A count or level outside its range is a damaged index.
int checked_count(int h, int o) {
    const int n = node_count(h, o);
    if (n < 0 || n > INDEX_ENTRIES) REPORT_GRAPHICS_ERROR(SYSTEM_ERROR, n);
    return n;
}

// Links node o right after the descriptor in the circular node list; the descriptor's ring starts
// pointing at itself, so the first insert links both ways.
void ring_insert_front(int h, int o) {
    const int d = descriptor(h);
    const int first = node_word(h, d, 1);
    node_word(h, o, 1) = first;
    node_word(h, o, 2) = d;
    node_word(h, first, 2) = o;
    node_word(h, d, 1) = o;
}

void ring_remove(int h, int o) {
    const int next = node_word(h, o, 1), prev = node_word(h, o, 2);
    node_word(h, prev, 1) = next;
    node_word(h, next, 2) = prev;
}

// Reuses the most recently freed node if there is one, else claims INDEX_NODE_WORDS more words
// below the lowest claimed offset; e.g. with header word 2 at -40 and 20-word nodes, the node
// takes offsets -59..-40 and word 2 becomes -60.
int allocate_node(int h, int level) {
    int o = hdr(h, 1);
    if (o != 0) {
        hdr(h, 1) = node_word(h, o, 2);
    } else {
        const int offset = hdr(h, 2) - INDEX_NODE_WORDS;
        hdr(h, 2) = offset;
        o = offset + 1;
    }
    for (int w = 1; w <= INDEX_NODE_WORDS; ++w) node_word(h, o, w) = 0;
    node_level(h, o) = level;
    ring_insert_front(h, o);
    return o;
}

// Unlinks the node from the ring and pushes it on the free list through word 2; its words are
// cleared only when allocate_node hands it out again.
void free_node(int h, int o) {
    ring_remove(h, o);
    node_word(h, o, 2) = hdr(h, 1);
    hdr(h, 1) = o;
}

// Binary search of the store's sorted table: the last entry whose key is not above key,
// or entry 1 when all are above.
int node_search(int h, int o, int n, std::int32_t key) {
    // top stays equal to hi - 1, so each mid lies above lo and the loop ends; e.g. keys 10, 20, 30
    // and key 25: mid 2 sets lo to 2, mid 3 sets top to 2, and entry 2 is returned.
    int lo = 1, hi = n + 1, top = n;
    while (lo < top) {
        const int mid = (lo + hi) / 2;
        if (entry_key(h, o, mid) > key) {
            top = mid - 1;
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return lo;
}

// Puts the pair after entry after (0 puts it first), shifting later entries up one; callers must
// leave room, as INDEX_INSERT splits a full leaf before calling.
void insert_entry(int h, int o, int after, std::int32_t key, std::int32_t data) {
    const int n = checked_count(h, o);
    for (int i = n; i > after; --i) {
        entry_key(h, o, i + 1) = entry_key(h, o, i);
        entry_data(h, o, i + 1) = entry_data(h, o, i);
    }
    entry_key(h, o, after + 1) = key;
    entry_data(h, o, after + 1) = data;
    node_count(h, o) = n + 1;
}

// Splits the full node at path level lv (0 = root) of the cursor.
void split(int h, IndexCursor& c, int lv) {
    const int o = c.node[static_cast<std::size_t>(lv)];
    const int level = node_level(h, o);
    const int n = checked_count(h, o);
    // The node keeps the first half, rounded up; e.g. 7 entries leave 4 here and move 3 out.
    const int keep = (n + 1) / 2;
    if (lv == 0) {
        // The root keeps its place and becomes an inner node one level up.
        const int a = allocate_node(h, level), b = allocate_node(h, level);
        for (int i = 1; i <= n; ++i) {
            const int target = i <= keep ? a : b;
            const int j = i <= keep ? i : i - keep;
            entry_key(h, target, j) = entry_key(h, o, i);
            entry_data(h, target, j) = entry_data(h, o, i);
        }
        node_count(h, a) = keep;
        node_count(h, b) = n - keep;
        node_level(h, o) = level + 1;
        node_count(h, o) = 2;
        // As the leftmost entry of an inner level, -1 sends every key below b's first key to a.
        entry_key(h, o, 1) = -1;
        entry_data(h, o, 1) = a;
        entry_key(h, o, 2) = entry_key(h, b, 1);
        entry_data(h, o, 2) = b;
        return;
    }
    const int m = allocate_node(h, level);
    for (int i = keep + 1; i <= n; ++i) {
        entry_key(h, m, i - keep) = entry_key(h, o, i);
        entry_data(h, m, i - keep) = entry_data(h, o, i);
    }
    node_count(h, m) = n - keep;
    node_count(h, o) = keep;
    const int parent = c.node[static_cast<std::size_t>(lv - 1)];
    // The new node's entry goes right after the parent's entry for o, which is where the cursor's
    // path came down.
    insert_entry(h, parent, c.pos[static_cast<std::size_t>(lv - 1)], entry_key(h, m, 1), m);
    // A parent filled to INDEX_ENTRIES splits at once using the path above it, still valid since
    // only lower levels changed; the path below is stale afterwards, so INDEX_INSERT searches
    // again.
    if (node_count(h, parent) >= INDEX_ENTRIES) split(h, c, lv - 1);
}

// Removes entry i of the node at path level lv, with first-key
// propagation and the freeing of emptied nodes.
void remove_entry(int h, IndexCursor& c, int lv, int i) {
    const int o = c.node[static_cast<std::size_t>(lv)];
    const int n = checked_count(h, o);
    // The leftmost node of an inner level keeps -1 as its first key.
    const bool leftmost = i == 1 && entry_key(h, o, 1) == -1;
    for (int k = i; k < n; ++k) {
        entry_key(h, o, k) = entry_key(h, o, k + 1);
        entry_data(h, o, k) = entry_data(h, o, k + 1);
    }
    entry_key(h, o, n) = 0;
    entry_data(h, o, n) = 0;
    node_count(h, o) = n - 1;
    // An emptied non-root node is freed and its entry removed from the parent in turn, which can
    // cascade up to the root.
    if (n - 1 == 0) {
        if (lv == 0) {
            node_level(h, o) = 1;  // an empty root is an empty leaf
            return;
        }
        free_node(h, o);
        remove_entry(h, c, lv - 1, c.pos[static_cast<std::size_t>(lv - 1)]);
        return;
    }
    // When the -1 entry itself went, the entry now first takes -1 so keys below it still route
    // into this node.
    if (leftmost) {
        entry_key(h, o, 1) = -1;
    } else if (i == 1) {
        const std::int32_t first = entry_key(h, o, 1);
        for (int up = lv - 1; up >= 0; --up) {
            const int p = c.pos[static_cast<std::size_t>(up)];
            std::int32_t& above = entry_key(h, c.node[static_cast<std::size_t>(up)], p);
            if (above == -1) break;
            above = first;
            if (p != 1) break;
        }
    }
}

// Steps the cursor to the next leaf entry; false at the end.
bool step(int h, IndexCursor& c, std::int32_t& key, std::int32_t& data) {
    // A leaf_pos of 0 steps to entry 1, so after INDEX_SEARCH a step yields the first key strictly
    // above the search key; e.g. leaf keys 10, 20, 30 and search 20 give 30, search 5 gives 10.
    const int leaf = c.node[static_cast<std::size_t>(c.depth - 1)];
    if (c.leaf_pos < checked_count(h, leaf)) {
        ++c.leaf_pos;
    } else {
        // At a leaf's end, climb to the deepest level that has a later entry, take it, and come
        // down through entry 1 of each node below.
        int lv = c.depth - 2;
        while (lv >= 0 && c.pos[static_cast<std::size_t>(lv)] >= checked_count(h, c.node[static_cast<std::size_t>(lv)])) --lv;
        if (lv < 0) return false;
        ++c.pos[static_cast<std::size_t>(lv)];
        for (int e = lv + 1; e < c.depth; ++e) {
            c.node[static_cast<std::size_t>(e)] =
                entry_data(h, c.node[static_cast<std::size_t>(e - 1)], c.pos[static_cast<std::size_t>(e - 1)]);
            c.pos[static_cast<std::size_t>(e)] = 1;
        }
        c.leaf_pos = 1;
        if (checked_count(h, c.node[static_cast<std::size_t>(c.depth - 1)]) < 1) return false;
    }
    const int o = c.node[static_cast<std::size_t>(c.depth - 1)];
    // The leaf level's pos mirrors leaf_pos so later steps and removals see the same place.
    c.pos[static_cast<std::size_t>(c.depth - 1)] = c.leaf_pos;
    key = entry_key(h, o, c.leaf_pos);
    data = entry_data(h, o, c.leaf_pos);
    return true;
}

// Block words used here: 1 the chain's first block, 2 the free record's position, 3 the block
// size, 4 a low mark of the free length, 5 words held by deleted records, 6 the block number (the
// first block keeps the negated block limit), 7 the next block, 8 the size for added blocks.
int block_size(int block) { return block_word(block, 3); }

// The number of a block in the chain (the first block counts 0).
int block_number(int block) { return std::max(0, static_cast<int>(block_word(block, 6))); }

// Follows word 7 to the block with no successor, 0 without a chain; a walk past 2^20 blocks is
// reported as a damaged chain.
int last_block() {
    int b = graphics_state().picture_memory_handle;
    for (int guard = 0; b != 0 && block_word(b, 7) != 0; ++guard) {
        if (guard > 1 << 20) REPORT_GRAPHICS_ERROR(SYSTEM_ERROR, b);
        b = block_word(b, 7);
    }
    return b;
}

// The last block's number plus one must stay below the limit; e.g. limit 3 allows blocks 0, 1 and
// 2, and no block is added in workspace_mode 1.
bool may_add_block() {
    const int head = graphics_state().picture_memory_handle;
    if (head == 0 || graphics_state().workspace_mode == 1) return false;
    const int max_blocks = -block_word(head, 6);
    return block_number(last_block()) + 1 < max_blocks;
}

// Words the index of a block may still claim.
int index_reserve(int block) {
    const int h = BLOCK_INDEX_HEADER(block);
    int freed = 0;
    // An insert that splits every level takes one node per level plus a second at the root, level
    // + 1 in all; free-list nodes count against that, e.g. root level 2 and one free node leave 2
    // nodes' words to reserve.
    for (int o = hdr(h, 1); o != 0 && freed <= INDEX_MAX_DEPTH; o = node_word(h, o, 2)) ++freed;
    const int need = node_level(h, root_of(h)) + 1 - freed;
    return need > 0 ? need * INDEX_NODE_WORDS : 0;
}

// Searches key in every block of the chain; the block holding it, or 0.
int find_in_chain(std::int32_t key, std::int32_t& position) {
    for (int b = graphics_state().picture_memory_handle, guard = 0; b != 0; b = block_word(b, 7), ++guard) {
        if (guard > 1 << 20) REPORT_GRAPHICS_ERROR(SYSTEM_ERROR, b);
        // position receives the record's position in that block; blocks are tried in chain order.
        if (INDEX_GET(BLOCK_INDEX_HEADER(b), key, position)) return b;
    }
    return 0;
}

// Inserts key into a block's index; when nodes were claimed, the free
// record at u (which the new segment now starts) and position 4 give them up.
void insert_and_claim(int block, std::int32_t key, int u) {
    const int h = BLOCK_INDEX_HEADER(block);
    const int before = hdr(h, 2);
    INDEX_INSERT(h, key, u);
    // Nodes taken from the free list leave header word 2 unchanged, so only words newly carved
    // below the records shrink the free record.
    const int m = before - hdr(h, 2);
    if (m > 0) {
        block_word(block, u) -= m;
        block_word(block, 4) -= m;
    }
}

// Moves words in pieces of COPY_PIECE; toward lower positions within one block, as COMPACT_BLOCK
// does, each piece is read whole before it is written and later pieces lie above every word
// written so far.
void copy_words(int from_block, int from, int to_block, int to, int n) {
    std::array<std::int32_t, COPY_PIECE> piece{};
    for (int done = 0; done < n; done += COPY_PIECE) {
        const int k = std::min(COPY_PIECE, n - done);
        for (int i = 0; i < k; ++i) piece[static_cast<std::size_t>(i)] = block_word(from_block, from + done + i);
        for (int i = 0; i < k; ++i) block_word(to_block, to + done + i) = piece[static_cast<std::size_t>(i)];
    }
}

// Answers an open or move through device parameters 1 to 6: the record's store index, its length,
// words in use, kind, block and position.
void set_reply(int first_index, int free_words, int used, int kind, int block, int position) {
    DEVICE_INTERFACE& d = device_interface();
    d.param(1) = first_index;
    d.param(2) = free_words;
    d.param(3) = used;
    d.param(4) = kind;
    d.param(5) = block;
    d.param(6) = position;
}

// The recording flags for the current workstation's storage kind.
void set_recording_flags() {
    DEVICE_INTERFACE& d = device_interface();
    const int slot = graphics_state().current_slot;
    if (slot < 1 || slot > SLOTS) return;
    const int kind = d.info(slot, SLOT_STORAGE_KIND);
    // Kind 4 records without device output; kind 2 records alongside output unless storing_switch
    // is negative; other kinds leave the flags alone.
    if (kind == 4) {
        d.device_output = false;
        d.recording = true;
        d.recording_with_output = false;
    } else if (kind == 2 && d.storing_switch >= 0) {
        d.recording_with_output = true;
    }
}

void delete_segment_record(int block, int position, std::int32_t key) {
    // The record's words are counted as reclaimable in word 5 and its zero tag marks it for
    // COMPACT_BLOCK; its space stays in place until then.
    block_word(block, 5) += block_word(block, position);
    block_word(block, position + 1) = 0;
    INDEX_DELETE(BLOCK_INDEX_HEADER(block), key);
}

void open_segment(int picture) {
    GRAPHICS_STATE& g = graphics_state();
    SEGMENT_STORE& s = segment_store();
    if (g.current_slot < 1 || g.current_slot > SLOTS) return;
    // Keys group pictures by slot; e.g. slot 2, picture 7 gives 7 + SLOT_KEY_SPAN.
    const std::int32_t key = picture + (g.current_slot - 1) * SLOT_KEY_SPAN;
    std::int32_t found = 0;
    // A picture already stored for this slot is reported and deleted, so the new segment replaces
    // it.
    if (find_in_chain(key, found) != 0) {
        REPORT_GRAPHICS_ERROR(102, picture);
        int p = picture;
        SEGMENT_CONTROL(3, p);
    }
    if (s.current_block == 0) return;
    int best = 0, best_free = 0;
    // Each block is weighed by its free record less its index reserve; one whose deleted words
    // exceed its free record is compacted and counted with them; the largest total wins, the
    // earliest block on ties.
    for (int b = g.picture_memory_handle; b != 0; b = block_word(b, 7)) {
        const int free_len = block_word(b, block_word(b, 2));
        int free_words = free_len - index_reserve(b);
        if (free_len < block_word(b, 5)) {
            free_words += block_word(b, 5);
            COMPACT_BLOCK(b);
        }
        if (best == 0 || free_words > best_free) {
            best = b;
            best_free = free_words;
        }
    }
    s.current_block = best;
    // Too little room anywhere adds a block of the best block's word-8 size when the limit allows;
    // otherwise nothing is opened, the reply is zeroed and error 13 reported.
    if (best_free < MIN_SEGMENT_WORDS) {
        if (!may_add_block()) {
            s.current_record = 0;
            set_reply(0, 0, 0, 0, 0, 0);
            REPORT_GRAPHICS_ERROR(13, picture);
            return;
        }
        s.current_block = ADD_WORKSPACE_BLOCK(block_word(best, 8));
    }
    const int b = s.current_block;
    const int u = block_word(b, 2);
    // The record is tagged live with its key; its length word still holds the free record's
    // length, so the driver gets every free word and close_segment trims it.
    block_word(b, u + 1) = key + LIVE_TAG;
    s.current_record = u;
    // Claimed index words shrink that length before the reply reads it; the reply's 2 words in use
    // are the length and tag.
    insert_and_claim(b, key, u);
    set_reply(static_cast<int>(std::int64_t{b} + u - 1), block_word(b, u), 2, 2, b, u);
    set_recording_flags();
}

void close_segment() {
    SEGMENT_STORE& s = segment_store();
    DEVICE_INTERFACE& d = device_interface();
    const int u = s.current_record, b = s.current_block;
    if (u <= 0) return;
    const int given = block_word(b, u);
    // given is the whole room handed out at open; the driver reports in parameter 1 how many words
    // it filled, 0 meaning just the length and tag.
    int w = d.param(1);
    if (w == 0) w = 2;
    // A word count beyond the record given is a driver fault: the record
    // keeps what it was given, nothing past it is claimed.
    w = std::clamp(w, 2, given);
    // The rest becomes the new free record right behind; e.g. given 500 and w 120 leave a 380-word
    // free record at u + 120.
    block_word(b, u) = w;
    block_word(b, u + w) = given - w;
    block_word(b, 2) = u + w;
    block_word(b, 4) = std::min<std::int32_t>(given - w, block_word(b, 4));
    s.current_record = 0;
    // Output returns to the device with recording off.
    d.device_output = true;
    d.recording = false;
    d.recording_with_output = false;
}

void delete_segment(int picture) {
    GRAPHICS_STATE& g = graphics_state();
    if (g.current_slot < 1 || g.current_slot > SLOTS) return;
    const std::int32_t key = picture + (g.current_slot - 1) * SLOT_KEY_SPAN;
    std::int32_t u = 0;
    const int b = find_in_chain(key, u);
    if (b == 0) {
        REPORT_GRAPHICS_ERROR(92, picture);
        return;
    }
    // The device is told of the record and sent one instruction word built from the picture
    // number; ANNOUNCE_RECORD(-1) then restores the flags the first call saved.
    ANNOUNCE_RECORD(0, b, u, 0);
    DEVICE_INTERFACE& d = device_interface();
    d.word(1) = static_cast<std::int32_t>(9u + 16u * static_cast<std::uint32_t>(picture));
    d.count_word() = 1;
    OUTPUT_INSTRUCTION();
    ANNOUNCE_RECORD(-1, 0, 0, 0);
    delete_segment_record(b, u, key);
}

void clear_slot(int slot) {
    if (graphics_state().picture_memory_handle == 0) return;
    int last = 0, block = 0;
    for (;;) {
        // Each walk resumes after the last picture within its block, so deleting the record just
        // found keeps the order.
        const SlotSegment seg = SLOT_WALK(slot, last, block);
        if (seg.picture == 0) break;
        delete_segment_record(seg.block, seg.position, seg.picture + (slot - 1) * SLOT_KEY_SPAN);
        last = seg.picture;
        block = seg.block;
    }
}

void move_segment(int& flag) {
    SEGMENT_STORE& s = segment_store();
    const int old_block = s.current_block, u = s.current_record;
    // flag -1 tells the caller the record was not moved: nothing open, or no block may be added.
    if (u <= 0 || !may_add_block()) {
        flag = -1;
        return;
    }
    // The record's length still holds the whole room handed out at open, all of which is copied.
    const int given = block_word(old_block, u);
    const std::int32_t tag = block_word(old_block, u + 1);
    const int nb = ADD_WORKSPACE_BLOCK(block_word(last_block(), 8));
    INDEX_DELETE(BLOCK_INDEX_HEADER(old_block), tag - LIVE_TAG);
    const int v = block_word(nb, 2);
    // The new block must offer more than the current room.
    if (block_word(nb, v) <= given) {
        flag = -1;
        return;
    }
    block_word(nb, v + 1) = tag;
    insert_and_claim(nb, tag - LIVE_TAG, v);
    // Words after length and tag are copied; the moved record keeps the new block's larger free
    // length, and the reply reports given words in use.
    copy_words(old_block, u + 2, nb, v + 2, given - 2);
    s.current_block = nb;
    s.current_record = v;
    set_reply(static_cast<int>(std::int64_t{nb} + v - 1), block_word(nb, v), given, 2, nb, v);
    SEND_CONTROL(6, CTRL_PICTURE_STATE);
}

}  // namespace

SEGMENT_STORE& segment_store() {
    static SEGMENT_STORE store;
    return store;
}
void reset_segment_store() { segment_store() = SEGMENT_STORE{}; }

// Position 1 is the block's own first word, so position p is store word block + p - 1.
std::int32_t& block_word(int block, int position) { return word_at(std::int64_t{block} + position - 1); }

// The index header sits 5 words before the block's end and word n must hold INDEX_MAGIC; a block
// too small for header, one node and the descriptor is reported and gives 0.
int BLOCK_INDEX_HEADER(int block) {
    const int n = block_size(block);
    if (n < BLOCK_HEADER_WORDS + INDEX_NODE_WORDS + INDEX_DESCRIPTOR_WORDS + 5) {
        REPORT_GRAPHICS_ERROR(SYSTEM_ERROR, block);
        return 0;
    }
    const std::int64_t h = std::int64_t{block} + n - 5;
    if (block_word(block, n) != INDEX_MAGIC) REPORT_GRAPHICS_ERROR(SYSTEM_ERROR, static_cast<int>(h));
    return static_cast<int>(h);
}

// Word n - 1 keeps the header's store index and word n the magic; the descriptor lies just below
// the header with its ring on itself, and one empty leaf becomes the root. The returned lowest
// claimed offset lets the caller size the first free record.
int INIT_BLOCK_INDEX(int block, int n) {
    const int h = static_cast<int>(std::int64_t{block} + n - 5);
    block_word(block, n - 1) = h;
    block_word(block, n) = INDEX_MAGIC;
    hdr(h, 1) = 0;
    hdr(h, 2) = -INDEX_DESCRIPTOR_WORDS;
    const int d = -INDEX_DESCRIPTOR_WORDS + 1;
    hdr(h, 0) = d;
    for (int w = 1; w <= INDEX_DESCRIPTOR_WORDS - 1; ++w) node_word(h, d, w) = 0;
    node_word(h, d, 1) = d;
    node_word(h, d, 2) = d;
    node_word(h, d, 4) = 1;
    node_word(h, d, 5) = 1;
    const int leaf = allocate_node(h, 1);
    node_word(h, d, 6) = leaf;
    return hdr(h, 2);
}

// Records the path in the cursor, one node and entry per level; the leaf level's entry is the last
// key not above the search key, or 0 when all are above. An empty root stops at depth 1 with pos
// 0, and a path deeper than INDEX_MAX_DEPTH is a damaged index.
bool INDEX_SEARCH(int h, std::int32_t key, IndexCursor& c) {
    c.h = h;
    c.depth = 0;
    c.found = false;
    c.leaf_pos = 0;
    int o = root_of(h);
    for (;;) {
        if (c.depth >= INDEX_MAX_DEPTH) {
            REPORT_GRAPHICS_ERROR(SYSTEM_ERROR, h);
            return false;
        }
        const int n = checked_count(h, o);
        const auto lv = static_cast<std::size_t>(c.depth++);
        c.node[lv] = o;
        if (n == 0) {
            c.pos[lv] = 0;
            return false;
        }
        const int i = node_search(h, o, n, key);
        c.pos[lv] = i;
        if (node_level(h, o) <= 1) {
            const std::int32_t k = entry_key(h, o, i);
            c.found = k == key;
            // e.g. leaf keys 10, 20, 30: key 20 gives leaf_pos 2 and found, key 5 gives 0, the
            // place before entry 1.
            c.leaf_pos = k <= key ? i : i - 1;
            c.pos[lv] = c.leaf_pos;
            return c.found;
        }
        o = entry_data(h, o, i);
    }
}

// Uses the store's shared cursor, overwriting any path kept there.
bool INDEX_GET(int h, std::int32_t key, std::int32_t& data) {
    IndexCursor& c = segment_store().cursor;
    if (!INDEX_SEARCH(h, key, c)) return false;
    data = entry_data(h, c.node[static_cast<std::size_t>(c.depth - 1)], c.leaf_pos);
    return true;
}

bool INDEX_SET(int h, std::int32_t key, std::int32_t data) {
    IndexCursor& c = segment_store().cursor;
    if (!INDEX_SEARCH(h, key, c)) return false;
    entry_data(h, c.node[static_cast<std::size_t>(c.depth - 1)], c.leaf_pos) = data;
    return true;
}

// An existing key is not replaced: the new pair goes right after it, so the old entry must be
// removed first.
void INDEX_INSERT(int h, std::int32_t key, std::int32_t data) {
    IndexCursor& c = segment_store().cursor;
    INDEX_SEARCH(h, key, c);
    const int leaf = c.node[static_cast<std::size_t>(c.depth - 1)];
    // A full leaf is split first and the search repeated, since the split leaves the path and
    // leaf_pos stale.
    if (checked_count(h, leaf) >= INDEX_ENTRIES) {
        split(h, c, c.depth - 1);
        INDEX_SEARCH(h, key, c);
    }
    insert_entry(h, c.node[static_cast<std::size_t>(c.depth - 1)], c.leaf_pos, key, data);
}

bool INDEX_DELETE(int h, std::int32_t key) {
    IndexCursor& c = segment_store().cursor;
    if (!INDEX_SEARCH(h, key, c)) return false;
    remove_entry(h, c, c.depth - 1, c.leaf_pos);
    return true;
}

// With search false the walk continues from a cursor left by an earlier call on the same header; a
// cursor for another index or never set yields false.
bool INDEX_WALK(int h, std::int32_t key, bool search, IndexCursor& c, std::int32_t& out_key,
                std::int32_t& out_data) {
    if (search) INDEX_SEARCH(h, key, c);
    if (c.h != h || c.depth == 0) return false;
    return step(h, c, out_key, out_data);
}

// The new block is linked after the last one and numbered one past it; word 1 names the chain's
// first block, which is last itself when last's word 6 is not positive.
int ADD_WORKSPACE_BLOCK(int n) {
    const int last = last_block();
    const int b = n >= BLOCK_HEADER_WORDS + INDEX_NODE_WORDS + INDEX_DESCRIPTOR_WORDS + 5 ? ALLOCATE_WORDS(n) : 0;
    if (b == 0) {
        REPORT_GRAPHICS_ERROR(SYSTEM_ERROR, n);
        return 0;
    }
    block_word(last, 7) = b;
    block_word(b, 1) = block_word(last, 6) <= 0 ? last : block_word(last, 1);
    block_word(b, 2) = FIRST_RECORD_POSITION;
    block_word(b, 3) = n;
    block_word(b, 5) = 0;
    block_word(b, 6) = block_number(last) + 1;
    block_word(b, 7) = 0;
    block_word(b, 8) = block_word(last, 8);
    const int offset = INIT_BLOCK_INDEX(b, n);
    // The first record is the free record, reaching from the record area to just below the index
    // nodes; word 4 starts at the same length.
    block_word(b, FIRST_RECORD_POSITION) = n - 13 + offset;
    block_word(b, 4) = n - 13 + offset;
    return b;
}

// Slides live records down over deleted ones in one pass, updating each moved record's index
// position and announcing the move; the free record then absorbs every skipped word, and the
// device flags changed by the announcements are put back.
void COMPACT_BLOCK(int block) {
    DEVICE_INTERFACE& d = device_interface();
    const bool out = d.device_output, rec = d.recording, both = d.recording_with_output;
    const int free_pos = block_word(block, 2);
    int to = FIRST_RECORD_POSITION, skipped = 0;
    for (int r = FIRST_RECORD_POSITION; r < free_pos;) {
        const int len = block_word(block, r);
        if (len < 2 || std::int64_t{r} + len > free_pos) {
            // A record length that leaves the records area: the block is broken.
            REPORT_GRAPHICS_ERROR(SYSTEM_ERROR, r);
            return;
        }
        const std::int32_t tag = block_word(block, r + 1);
        if (tag == 0) {
            skipped += len;
        } else {
            if (to != r) {
                // Flag 1 switches to the record's slot before the announcement and flag 2 switches
                // back after it.
                ANNOUNCE_RECORD(1, block, r, 1);
                copy_words(block, r, block, to, len);
                INDEX_SET(BLOCK_INDEX_HEADER(block), tag - LIVE_TAG, to);
                ANNOUNCE_RECORD(2, block, to, 2);
            }
            to += len;
        }
        r += len;
    }
    const int free_len = block_word(block, free_pos);
    block_word(block, 2) = to;
    block_word(block, 5) = 0;
    // e.g. a 100-word free record and 40 deleted words give a 140-word free record at to.
    block_word(block, to) = free_len + skipped;
    d.device_output = out;
    d.recording = rec;
    d.recording_with_output = both;
}

// Returns the slot's next picture after last_picture, looking in block (0 for the chain head) and
// then in later blocks from the slot's first key; picture 0 means none left. Within a block
// pictures come in increasing order, across blocks in chain order.
SlotSegment SLOT_WALK(int slot, int last_picture, int block) {
    const int head = graphics_state().picture_memory_handle;
    SlotSegment seg;
    if (head == 0 || slot < 1 || slot > SLOTS) return seg;
    int b = block == 0 ? head : block;
    std::int32_t from = (slot - 1) * SLOT_KEY_SPAN + last_picture;
    const std::int32_t end = slot * SLOT_KEY_SPAN;
    IndexCursor c;
    for (int guard = 0; b != 0; ++guard) {
        if (guard > 1 << 20) REPORT_GRAPHICS_ERROR(SYSTEM_ERROR, b);
        const int h = BLOCK_INDEX_HEADER(b);
        std::int32_t key = 0, data = 0;
        // Keys strictly between the slot's base and the next slot's base belong to it, so picture
        // 0 is never returned.
        if (INDEX_WALK(h, from, true, c, key, data) && key < end && key > (slot - 1) * SLOT_KEY_SPAN) {
            seg.picture = key - (slot - 1) * SLOT_KEY_SPAN;
            seg.position = data;
            seg.block = b;
            seg.h = h;
            return seg;
        }
        // The next block starts from the slot's first key again.
        from = (slot - 1) * SLOT_KEY_SPAN;
        b = block_word(b, 7);
    }
    return seg;
}

// A negative length restores the device flags saved by the previous call; any other call saves
// them, sets the recording flags, and sends length, block, position and the record's store index
// to the device when a slot is current.
void ANNOUNCE_RECORD(int length, int block, int position, int flags) {
    SEGMENT_STORE& s = segment_store();
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    if (length < 0) {
        d.device_output = s.saved_device_output;
        d.recording = s.saved_recording;
        d.recording_with_output = s.saved_recording_with_output;
        return;
    }
    s.saved_device_output = d.device_output;
    s.saved_recording = d.recording;
    s.saved_recording_with_output = d.recording_with_output;
    if ((flags & 1) != 0) {
        s.saved_slot = g.current_slot;
        // The slot is taken from the record's tag word; a slot with no device keeps the current
        // one.
        const int slot = block_word(block, position + 1) / SLOT_KEY_SPAN % 4 + 1;
        if (d.slot_device[static_cast<std::size_t>(slot - 1)] > 0) {
            g.current_slot = slot;
            d.device_index = d.slot_device[static_cast<std::size_t>(slot - 1)];
        }
    }
    set_recording_flags();
    d.param(1) = length;
    d.param(2) = block;
    d.param(3) = position;
    d.param(4) = static_cast<int>(std::int64_t{block} + position - 1);
    if (g.current_slot > 0) SEND_CONTROL(4, CTRL_PICTURE_STORE);
    if ((flags & 2) != 0 && s.saved_slot > 0) {
        g.current_slot = s.saved_slot;
        d.device_index = d.slot_device[static_cast<std::size_t>(s.saved_slot - 1)];
    }
}

// The chain is cut from the state first; each block's next link (word 7, store word b + 6) is read
// before release_words, and a link outside the store ends the walk.
void RELEASE_WORKSPACE() {
    GRAPHICS_STATE& g = graphics_state();
    WORD_STORE& ws = word_store();
    int b = g.picture_memory_handle;
    g.picture_memory_handle = 0;
    segment_store().current_block = 0;
    segment_store().current_record = 0;
    for (int guard = 0; b > 0 && guard < 1 << 20; ++guard) {
        const std::int64_t next_at = std::int64_t{b} + 6;
        const int next = next_at < static_cast<std::int64_t>(ws.words.size()) ? ws.words[static_cast<std::size_t>(next_at)] : 0;
        release_words(b);
        b = next;
    }
}

void PURGE_WINDOW_SEGMENTS(int slot, int window) {
    if (graphics_state().picture_memory_handle == 0) return;
    int last = 0, block = 0;
    for (;;) {
        const SlotSegment seg = SLOT_WALK(slot, last, block);
        if (seg.picture == 0) break;
        // Word 3 of each record is compared with window; only matching segments of the slot are
        // deleted.
        if (block_word(seg.block, seg.position + 2) == window)
            delete_segment_record(seg.block, seg.position, seg.picture + (slot - 1) * SLOT_KEY_SPAN);
        last = seg.picture;
        block = seg.block;
    }
}

// Codes 2 to 6 close, delete, clear a slot, replay and move; any other code opens a segment for
// the picture in argument. Deleting and opening need a workspace chain, and only code 6 writes
// back to argument.
void SEGMENT_CONTROL(int code, int& argument) {
    GRAPHICS_STATE& g = graphics_state();
    switch (code) {
        case 2:
            close_segment();
            break;
        case 3:
            if (g.picture_memory_handle != 0) delete_segment(argument);
            break;
        case 4:
            clear_slot(argument);
            break;
        case 5: {
            int operation = argument;
            REPLAY_PICTURE(operation);
            break;
        }
        case 6:
            move_segment(argument);
            break;
        default:
            if (g.picture_memory_handle != 0) open_segment(argument);
            break;
    }
}

}  // namespace kvgl
