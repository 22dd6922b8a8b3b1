#include "graphics/core/kvgl_segment_file.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <span>
#include <vector>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_driver_support.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "platform/fio/fio.hpp"

namespace kvgl {
namespace {

constexpr int IO_DONE = 0, IO_END = 5, IO_ERROR = 10;
// Buffer header words.
constexpr int B_NEXT = 1, B_PREV = 2, B_MODIFIED = 3, B_PAGE = 4, B_UNIT = 5, B_SEQUENCE = 6, B_KEY = 11;

PageBuffer& buf(int i) { return segment_file_state().buffers.at(static_cast<std::size_t>(i - 1)); }
std::int32_t& hw(int i, int k) { return buf(i).w.at(static_cast<std::size_t>(k)); }

void chain_init() {
    SEGMENT_FILE_STATE& s = segment_file_state();
    if (s.head != 0) return;
    for (int i = 1; i <= PAGE_BUFFERS; ++i) {
        hw(i, B_NEXT) = i < PAGE_BUFFERS ? i + 1 : 0;
        hw(i, B_PREV) = i - 1;
    }
    s.head = 1;
    s.tail = PAGE_BUFFERS;
}

void unlink(int i) {
    SEGMENT_FILE_STATE& s = segment_file_state();
    const int next = hw(i, B_NEXT), prev = hw(i, B_PREV);
    if (prev != 0)
        hw(prev, B_NEXT) = next;
    else
        s.head = next;
    if (next != 0)
        hw(next, B_PREV) = prev;
    else
        s.tail = prev;
}

void to_front(int i) {
    SEGMENT_FILE_STATE& s = segment_file_state();
    unlink(i);
    hw(i, B_PREV) = 0;
    hw(i, B_NEXT) = s.head;
    if (s.head != 0) hw(s.head, B_PREV) = i;
    s.head = i;
    if (s.tail == 0) s.tail = i;
}

int io_status(int iostat) { return iostat == 0 ? IO_DONE : iostat == fio::IOS_EOF ? IO_END
                                                                                  : IO_ERROR; }

// The descriptor's count of page transfers stops at the largest number
// (a damaged descriptor may start it there).
void count_transfer(std::int32_t* desc) {
    if (desc[DESC_TRANSFERS] < INT_MAX) ++desc[DESC_TRANSFERS];
}

int page_write(std::int32_t* desc, int page, const std::int32_t* words) {
    count_transfer(desc);
    return io_status(fio::write_direct(desc[DESC_UNIT], page + 1L, words, PAGE_WORDS * sizeof(std::int32_t)));
}

int page_read(std::int32_t* desc, int page, std::int32_t* words) {
    count_transfer(desc);
    return io_status(fio::read_direct(desc[DESC_UNIT], page + 1L, words, PAGE_WORDS * sizeof(std::int32_t)));
}

int write_back(int i) {
    if (hw(i, B_MODIFIED) != 1) return IO_DONE;
    std::int32_t* desc = library_descriptor(hw(i, B_UNIT));
    if (desc == nullptr) return IO_ERROR;
    const int st = page_write(desc, hw(i, B_PAGE), &buf(i).page(1));
    if (st == IO_DONE) hw(i, B_MODIFIED) = 0;
    return st;
}

void clear_buffer(int i) {
    for (int k = 3; k <= BUFFER_HEADER_WORDS + PAGE_WORDS; ++k) hw(i, k) = 0;
}

int find_buffer(int unit, int page) {
    for (int i = 1; i <= PAGE_BUFFERS; ++i)
        if (hw(i, B_UNIT) == unit && hw(i, B_PAGE) == page && page > 0) return i;
    return 0;
}

// A buffer for page of unit: found, or the least recently used one taken
// (written first when modified) and, with read set, filled from the file.
int take_page(int unit, int page, int key, bool read, int& status) {
    chain_init();
    status = IO_DONE;
    int i = find_buffer(unit, page);
    if (i != 0) {
        to_front(i);
        return i;
    }
    i = segment_file_state().tail;
    if ((status = write_back(i)) != IO_DONE) return 0;
    clear_buffer(i);
    hw(i, B_PAGE) = page;
    hw(i, B_UNIT) = unit;
    hw(i, B_KEY) = key;
    to_front(i);
    if (read) {
        std::int32_t* desc = library_descriptor(unit);
        status = page_read(desc, page, &buf(i).page(1));
        if (status != IO_DONE) {
            clear_buffer(i);
            return 0;
        }
    }
    return i;
}

bool page_available(const std::int32_t* desc) { return desc[DESC_FREE_HEAD] > 0 || desc[DESC_NEVER_USED] != -1; }

// The last page of a unit: the last whole page its file holds or, when
// higher, the last page a buffer holds for it (a new page not yet written);
// -1 when the file's size cannot be had.
long last_page(const std::int32_t* desc) {
    const int unit = desc[DESC_UNIT];
    const long records = fio::direct_record_count(unit);
    if (records < 0) return -1;
    long last = std::max(records - 1, 0L);  // record 1 is the descriptor
    for (int i = 1; i <= PAGE_BUFFERS; ++i)
        if (hw(i, B_UNIT) == unit) last = std::max(last, static_cast<long>(hw(i, B_PAGE)));
    return last;
}

int bucket_word(const std::int32_t* desc, int key) {
    // Bits 4-7 of the key, or the key modulo 2 (0 or 1 for a key below 0
    // too: the bucket is never a word before the directory).
    const int bucket = desc[DESC_MODE] == 1 ? (key >> 4) & 15 : key & 1;
    return DESC_DIRECTORY + bucket;
}

// The buckets of the directory that keys can fall into.
int bucket_count(const std::int32_t* desc) { return desc[DESC_MODE] == 1 ? 16 : 2; }

// Watches the pages of a chain for a loop (a damaged file): a page seen
// again ends the walk within twice the chain's length (Brent's method),
// without a second pass over the file.
class LoopWatch {
public:
    bool looped(int page) {
        if (page == kept_) return true;
        if (++steps_ == span_) {
            kept_ = page;
            span_ *= 2;
            steps_ = 0;
        }
        return false;
    }

private:
    int kept_ = 0;
    long span_ = 1, steps_ = 0;
};

// The index pages of a unit, as far as its directory tells them: every
// page on the bucket chains, each chain followed until it ends, loops or
// cannot be read (a damaged chain tells no more).  The pages are read from
// their buffers where buffered, else straight from the file, so that the
// buffers and the transfer count stay as they were.
class IndexPages {
public:
    explicit IndexPages(const std::int32_t* desc) : desc_(desc) {}

    // Whether page is one of them (the directory walked at the first ask).
    bool holds(int page) {
        if (!walked_) walk();
        return std::find(pages_.begin(), pages_.end(), page) != pages_.end();
    }

private:
    void walk() {
        walked_ = true;
        const int unit = desc_[DESC_UNIT];
        for (int b = 0; b < bucket_count(desc_); ++b) {
            LoopWatch watch;
            for (int page = desc_[DESC_DIRECTORY + b]; page > 0 && !watch.looped(page);) {
                pages_.push_back(page);
                std::int32_t next = 0;
                if (const int i = find_buffer(unit, page); i != 0)
                    next = buf(i).page(1);
                else if (fio::read_direct(unit, page + 1L, &next, sizeof next) != 0)
                    break;
                page = next;
            }
        }
    }

    const std::int32_t* desc_;
    bool walked_ = false;
    std::vector<int> pages_;
};

// Whether a page number taken from the file can be a data page of the
// unit: not the descriptor's record, not past the last page, and not an
// index page.
bool data_page_possible(const std::int32_t* desc, int page, IndexPages& index) {
    return page >= 1 && page <= last_page(desc) && !index.holds(page);
}

// Where the next new page comes from: the head of the free-page list, else
// the never-used counter.  Status IO_DONE with the page, -3 when the size
// limit is reached and no page is free, or IO_ERROR for a descriptor that
// names a page that cannot be the next: a free-page head that is not a
// data page of the file, or a never-used counter other than the page after
// the unit's last page or beyond a positive size limit (where it would
// have become -1).  Nothing changes here.
int page_source(const std::int32_t* desc, IndexPages& index, int& page, bool& from_free) {
    page = 0;
    from_free = desc[DESC_FREE_HEAD] > 0;
    if (from_free) {
        if (!data_page_possible(desc, desc[DESC_FREE_HEAD], index)) return IO_ERROR;
        page = desc[DESC_FREE_HEAD];
        return IO_DONE;
    }
    const int counter = desc[DESC_NEVER_USED];
    if (counter == -1) return -3;
    const long last = last_page(desc);
    if (last < 0 || counter != last + 1 || counter == INT_MAX || (desc[DESC_LIMIT] > 0 && counter > desc[DESC_LIMIT]))
        return IO_ERROR;
    page = counter;
    return IO_DONE;
}

// A new page (from the free list, else never used), cleared in a buffer.
int new_page(std::int32_t* desc, int key, int& page, int& status) {
    const int unit = desc[DESC_UNIT];
    IndexPages index(desc);
    bool from_free = false;
    status = page_source(desc, index, page, from_free);
    if (status != IO_DONE) {
        page = 0;
        return 0;
    }
    if (from_free) {
        const int i = take_page(unit, page, key, true, status);
        if (i == 0) return 0;
        desc[DESC_FREE_HEAD] = buf(i).page(1);
        clear_buffer(i);
        hw(i, B_PAGE) = page;
        hw(i, B_UNIT) = unit;
        hw(i, B_KEY) = key;
        hw(i, B_MODIFIED) = 1;
        return i;
    }
    // The counter moves on once the page is in a buffer (a buffer that
    // could not be had leaves no page unwritten behind it).
    const int i = take_page(unit, page, key, false, status);
    if (i == 0) return 0;
    hw(i, B_MODIFIED) = 1;
    ++desc[DESC_NEVER_USED];
    if (desc[DESC_LIMIT] > 0 && desc[DESC_NEVER_USED] > desc[DESC_LIMIT]) desc[DESC_NEVER_USED] = -1;
    return i;
}

struct PairPlace {
    int page = 0, pair = 0;
};

// Looks key up in its bucket: its pair, and the first free pair seen and
// the last index page of the chain.
int find_pair(std::int32_t* desc, int key, PairPlace& found, PairPlace& free_pair, int& last_index) {
    int status = IO_DONE;
    last_index = 0;
    LoopWatch watch;
    for (int page = desc[bucket_word(desc, key)]; page > 0;) {
        if (watch.looped(page)) return IO_ERROR;
        const int i = take_page(desc[DESC_UNIT], page, 0, true, status);
        if (i == 0) return status;
        for (int p = 1; p <= INDEX_PAIRS; ++p) {
            const int k = buf(i).page(2 * p);
            if (k == key && key != 0) {
                found = {page, p};
                return IO_DONE;
            }
            if (k == 0 && free_pair.page == 0) free_pair = {page, p};
        }
        last_index = page;
        page = buf(i).page(1);
    }
    return IO_DONE;
}

int first_page_of(std::int32_t* desc, int key, int& status) {
    PairPlace found, free_pair;
    int last = 0;
    status = find_pair(desc, key, found, free_pair, last);
    if (status != IO_DONE || found.page == 0) return 0;
    const int i = take_page(desc[DESC_UNIT], found.page, 0, true, status);
    return i == 0 ? 0 : buf(i).page(2 * found.pair + 1);
}

// Status 0, -1 unit not open, -2 key present, -3 no page.
int store_new_key(int unit, int key) {
    std::int32_t* desc = library_descriptor(unit);
    if (desc == nullptr) return -1;
    if (!page_available(desc)) return -3;
    // A count of segments at the end of the numbers takes no more; one
    // below 0 is a damaged descriptor.  Either leaves the file as it is.
    if (desc[DESC_SEGMENTS] == INT_MAX) return -3;
    if (desc[DESC_SEGMENTS] < 0) return IO_ERROR;
    PairPlace found, free_pair;
    int last = 0;
    int st = find_pair(desc, key, found, free_pair, last);
    if (st != IO_DONE) return st;
    if (found.page != 0) return -2;
    if (free_pair.page == 0) {
        int np = 0;
        const int i = new_page(desc, 0, np, st);
        if (i == 0) return st == IO_DONE ? -3 : st;
        if (last > 0) {
            const int j = take_page(unit, last, 0, true, st);
            if (j == 0) return st;
            buf(j).page(1) = np;
            hw(j, B_MODIFIED) = 1;
        } else {
            desc[bucket_word(desc, key)] = np;
        }
        free_pair = {np, 1};
    }
    int fp = 0;
    const int d = new_page(desc, key, fp, st);
    if (d == 0) return st == IO_DONE ? -3 : st;
    buf(d).page(1) = -1;
    buf(d).page(2) = -1;
    buf(d).page(3) = 1;
    buf(d).page(4) = 0;
    hw(d, B_SEQUENCE) = 1;
    const int i = take_page(unit, free_pair.page, 0, true, st);
    if (i == 0) return st;
    buf(i).page(2 * free_pair.pair) = key;
    buf(i).page(2 * free_pair.pair + 1) = fp;
    hw(i, B_MODIFIED) = 1;
    ++desc[DESC_SEGMENTS];
    return IO_DONE;
}

// Status 0, -1 unit not open, -4 key absent, or a transfer status.
int delete_key(int unit, int key) {
    std::int32_t* desc = library_descriptor(unit);
    if (desc == nullptr) return -1;
    PairPlace found, free_pair;
    int last = 0;
    int st = find_pair(desc, key, found, free_pair, last);
    if (st != IO_DONE) return st;
    if (found.page == 0) return -4;
    // A key in the file is counted among the segments: a count below 1 is
    // a damaged descriptor.
    if (desc[DESC_SEGMENTS] < 1) return IO_ERROR;
    int i = take_page(unit, found.page, 0, true, st);
    if (i == 0) return st;
    const int first = buf(i).page(2 * found.pair + 1);
    // The page chain is checked whole before anything changes: its pages
    // are data pages of the file (not the descriptor's record, not past the
    // last page, not index pages) carrying the sequence numbers 1, 2, ...
    // A damaged chain is reported and the key stays.
    IndexPages index(desc);
    int page = first;
    for (int seq = 1;; ++seq) {
        if (!data_page_possible(desc, page, index)) return IO_ERROR;
        i = take_page(unit, page, key, true, st);
        if (i == 0) return st;
        if (buf(i).page(3) != seq) return IO_ERROR;
        const int next = buf(i).page(1);
        if (next <= 0) break;
        page = next;
    }
    // The pair is freed and the chain goes in front of the free-page list
    // (its last page gets the former head).
    i = take_page(unit, found.page, 0, true, st);
    if (i == 0) return st;
    buf(i).page(2 * found.pair) = 0;
    buf(i).page(2 * found.pair + 1) = 0;
    hw(i, B_MODIFIED) = 1;
    i = take_page(unit, page, key, true, st);
    if (i == 0) return st;
    buf(i).page(1) = desc[DESC_FREE_HEAD];
    hw(i, B_MODIFIED) = 1;
    desc[DESC_FREE_HEAD] = first;
    for (int b = 1; b <= PAGE_BUFFERS; ++b) {
        if (hw(b, B_UNIT) == unit && hw(b, B_KEY) == key && hw(b, B_PAGE) > 0) {
            if ((st = write_back(b)) != IO_DONE) return st;
            clear_buffer(b);
        }
    }
    --desc[DESC_SEGMENTS];
    return IO_DONE;
}

void hand_over_transfer_buffer(int used) {
    DEVICE_INTERFACE& d = device_interface();
    const int block = location_of(FixedArea::LIBRARY_TRANSFER_BUFFER);
    d.param(1) = block;
    d.param(2) = LIBRARY_TRANSFER_WORDS;
    d.param(3) = used;
    d.param(4) = 3;
    d.param(5) = block;
    d.param(6) = 1;
}

bool append_transfer_buffer(int words) {
    const int block = location_of(FixedArea::LIBRARY_TRANSFER_BUFFER);
    std::array<std::int32_t, LIBRARY_TRANSFER_WORDS> data{};
    const int n = std::min(words, LIBRARY_TRANSFER_WORDS);
    if (copy_store_words(block, 1, std::span<std::int32_t>(data), n, 0) != 0) return false;
    return SEGMENT_TRANSFER(graphics_state().library_unit, segment_file_state().current_segment, 0, n, data.data(),
                            true) == 0;
}

void close_unit(std::int32_t* desc) {
    for (int i = 1; i <= PAGE_BUFFERS; ++i) {
        if (hw(i, B_UNIT) != desc[DESC_UNIT] || hw(i, B_PAGE) <= 0) continue;
        if (write_back(i) != IO_DONE) return;
        clear_buffer(i);
    }
    desc[DESC_TRANSFERS] = 0;
    fio::write_direct(desc[DESC_UNIT], 1, &desc[1], DESCRIPTOR_WORDS * sizeof(std::int32_t));
    SEGMENT_FILE_STATE& s = segment_file_state();
    std::fill(desc, desc + DESCRIPTOR_WORDS + 1, 0);
    if (s.free_hint == 0)
        for (int k = 0; k < LIBRARY_UNITS; ++k)
            if (s.descriptors[static_cast<std::size_t>(k)].data() == desc) s.free_hint = k + 1;
}

}  // namespace

SEGMENT_FILE_STATE& segment_file_state() {
    static SEGMENT_FILE_STATE state;
    return state;
}
void reset_segment_file_state() { segment_file_state() = SEGMENT_FILE_STATE{}; }

std::int32_t* library_descriptor(int unit) {
    for (auto& d : segment_file_state().descriptors)
        if (d[DESC_STATE] == LIBRARY_OPEN && d[DESC_UNIT] == unit && unit != 0) return d.data();
    return nullptr;
}

int SEGMENT_TRANSFER(int unit, int key, int start, int count, std::int32_t* array, bool write) {
    std::int32_t* desc = library_descriptor(unit);
    if (desc == nullptr) return -1;
    if (count <= 0) return 0;
    int st = IO_DONE;
    const int first = first_page_of(desc, key, st);
    if (st != IO_DONE) return st;
    if (first <= 0) return -4;
    // The pages of the chain are data pages of the file: not past its last
    // page and not index pages (a damaged index or chain).
    IndexPages index(desc);
    if (!data_page_possible(desc, first, index)) return IO_ERROR;
    int i = take_page(unit, first, key, true, st);
    if (i == 0) return st;
    const int length = buf(i).page(4);
    // A damaged first page: a length below 0, or a first page that is not
    // the first of its chain.
    if (length < 0 || buf(i).page(3) != 1) return IO_ERROR;
    if (!write && start <= 0) return -3;
    if (write) {
        // An append starts after the last word; no word of a segment lies
        // beyond the largest number (a length there gives no more).
        const long long from = start <= 0 ? length + 1LL : start;
        if (from + count > INT_MAX) return -3;
        start = static_cast<int>(from);
        // A write that runs past the pages of the length takes new pages:
        // a descriptor that names one that cannot be had refuses it before
        // any word is written.  (Where the size limit leaves none, the
        // write fills what the chain holds, as it always did.)
        const long long held = length > 0 ? (length - 1LL) / PAGE_DATA_WORDS + 1 : 1;
        if ((from + count - 2) / PAGE_DATA_WORDS + 1 > held) {
            int p = 0;
            bool from_free = false;
            if (const int source = page_source(desc, index, p, from_free); source != IO_DONE && source != -3)
                return source;
        }
    }
    int wanted = count;
    if (!write) wanted = std::min(count, length - start + 1);
    if (wanted <= 0) return write ? 0 : -5;
    // From the nearest buffered page of the segment at or below the target.
    const int target = (start - 1) / PAGE_DATA_WORDS + 1;
    int page = first, seq = 1;
    for (int b = 1; b <= PAGE_BUFFERS; ++b) {
        const int s = hw(b, B_SEQUENCE);
        if (hw(b, B_UNIT) == unit && hw(b, B_KEY) == key && hw(b, B_PAGE) > 0 && s > seq && s <= target) {
            seq = s;
            page = hw(b, B_PAGE);
        }
    }
    int done = 0, t = start;
    while (done < wanted) {
        i = take_page(unit, page, key, true, st);
        if (i == 0) return st;
        // Each page of the chain carries the next sequence number: a page
        // that does not (a looped or crossed chain in a damaged file) ends
        // the transfer as an input/output error.
        if (buf(i).page(3) != seq) return IO_ERROR;
        hw(i, B_SEQUENCE) = seq;
        const int want_seq = (t - 1) / PAGE_DATA_WORDS + 1;
        if (seq < want_seq) {
            int next = buf(i).page(1);
            if (next <= 0) {
                if (!write) return -5;
                // The chain holds every word of the length: one that ends
                // before (a length damaged on the file) would have the
                // append lay new pages up to the length.
                if (seq < (length > 0 ? (length - 1) / PAGE_DATA_WORDS + 1 : 1)) return IO_ERROR;
                int np = 0;
                const int j = new_page(desc, key, np, st);
                if (j == 0) return st == IO_DONE ? -3 : st;
                buf(j).page(1) = -1;
                buf(j).page(2) = page;
                buf(j).page(3) = seq + 1;
                hw(j, B_SEQUENCE) = seq + 1;
                i = take_page(unit, page, key, true, st);
                if (i == 0) return st;
                buf(i).page(1) = np;
                hw(i, B_MODIFIED) = 1;
                next = np;
            } else if (!data_page_possible(desc, next, index)) {
                return IO_ERROR;  // the next page the file names cannot be one of the chain
            }
            page = next;
            ++seq;
            continue;
        }
        const int offset = t - PAGE_DATA_WORDS * (seq - 1);  // 1..252
        const int n = std::min(PAGE_DATA_WORDS - offset + 1, wanted - done);
        for (int k = 0; k < n; ++k) {
            if (write)
                buf(i).page(4 + offset + k) = array[done + k];
            else
                array[done + k] = buf(i).page(4 + offset + k);
        }
        if (write) hw(i, B_MODIFIED) = 1;
        done += n;
        t += n;
    }
    if (write && t - 1 > length) {
        i = take_page(unit, first, key, true, st);
        if (i == 0) return st;
        buf(i).page(4) = t - 1;
        hw(i, B_MODIFIED) = 1;
    }
    return !write && done < count ? -5 : 0;
}

void G1LIB(int code, int argument) {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    SEGMENT_FILE_STATE& s = segment_file_state();
    switch (code) {
        case 2: {
            const int words = d.param(1);
            if (words > 0 && s.current_segment != 0 && !append_transfer_buffer(words))
                REPORT_GRAPHICS_ERROR(384, g.library_unit);
            s.current_segment = 0;
            break;
        }
        case 3: {
            const int st = delete_key(g.library_unit, argument);
            if (st == -4)
                REPORT_GRAPHICS_ERROR(92, argument);
            else if (st != 0)
                REPORT_GRAPHICS_ERROR(352, g.library_unit);
            break;
        }
        case 4:
            if (s.current_segment == 0 || !append_transfer_buffer(LIBRARY_TRANSFER_WORDS)) {
                REPORT_GRAPHICS_ERROR(384, g.library_unit);
                break;
            }
            hand_over_transfer_buffer(0);
            SEND_CONTROL(6, CTRL_PICTURE_STATE);
            break;
        case 5:
            // Every open library file, whatever its unit number: units chosen
            // at run time lie above 99, and a file left out would lose its
            // buffered pages and its descriptor.
            for (auto& desc : s.descriptors)
                if (desc[DESC_STATE] == LIBRARY_OPEN) close_unit(desc.data());
            break;
        case 6:
            PRINT_ERROR_LINE("G1LIB: Illegal code", 0, 0, 19);
            break;
        default: {
            int st = store_new_key(g.library_unit, argument);
            if (st == -2) {
                REPORT_GRAPHICS_ERROR(102, argument);
                G1LIB(3, argument);
                st = store_new_key(g.library_unit, argument);
            }
            if (st != 0) {
                s.current_segment = 0;
                REPORT_GRAPHICS_ERROR(373, g.library_unit);
                break;
            }
            const int block = location_of(FixedArea::LIBRARY_TRANSFER_BUFFER);
            const int slot = g.current_slot;
            std::array<std::int32_t, 1> type{slot >= 1 && slot <= SLOTS ? d.current_type : 0};
            copy_store_words(block, 1, std::span<std::int32_t>(type), 1, 1);
            hand_over_transfer_buffer(1);
            s.current_segment = argument;
            break;
        }
    }
}

}  // namespace kvgl
