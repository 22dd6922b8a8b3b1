// Area allocation in MD-files.  The accounts live in CD-array 10: its
// header at positions 1 ... 10 (NWR, L = NWR - 3, seven zeros, P0), the
// account of MD-file f at 10f + 1 ... 10f + 10, the CD-array account at
// P0 ... P0 + NCDA - 1, and the free-area blocks of L positions (next
// block, count n, then n pairs start, end).  Areas are word stretches
// [s, e) of the file; sums are formed in 64 bits.
#include "records/dhs/allocation.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/fio/format.hpp"
#include "records/dhs/buffer_pool.hpp"
#include "records/dhs/cd_arrays.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/dhs/dhs_local.hpp"
#include "records/dhs/dhs_messages.hpp"

namespace brakor {
namespace {

using namespace local;

// Every get and put below reads or writes this CD-array, so a position such as 10f + w always
// means a word of the account array, not of the MD-file.
constexpr int ACCOUNTS = 10;  // the CD-array of the accounts

// Word offsets within the ten-word account of a file: account(f, w) = 10f + w, so for file 2
// STATUS is at 21 and IPRFI, the first free-list block, at 28.
enum Word { STATUS = 1,
            ISAV,
            IPSL1,
            IPSL2,
            IPL1,
            IPL2,
            IPLU,
            IPRFI };

// A failed access to CD-array 10 (the CD-array routines have reported it).
struct AccessFailure {};

// A word of CD-array 10, widened: the account words of a file opened with
// its account come from the file, and their sums and differences are formed
// in 64 bits whatever they hold.
std::int64_t get(std::int64_t position) {
    // ICDR00 returns the word itself, so a failed read shows only in the negative error flag. It
    // is turned into AccessFailure here so that each public routine stops at its catch instead of
    // carrying on from a bad value.
    const int v = ICDR00(ACCOUNTS, static_cast<int>(position));
    if (dhs_control().IERR < 0) throw AccessFailure{};
    return v;
}
void put(std::int64_t position, std::int64_t value) {
    // The value is stored as one 32-bit word; a nonzero return from NCDW01 counts as a failed
    // write.
    std::array<std::int32_t, 1> v{static_cast<std::int32_t>(value)};
    int ip = static_cast<int>(position);
    if (NCDW01(ACCOUNTS, ip, 1, v) != 0) throw AccessFailure{};
}
std::int64_t account(int f, Word w) { return 10LL * f + w; }
// With NWR = 512 a block has L = 509 positions: the next-block link, the count and room for (509 -
// 2) / 2 = 253 start/end pairs.
int L_block() { return dhs_control().W_NWR() - 3; }

// The entries of the free list, block by block.
struct Entry {
    std::int64_t block;  // position of the block
    int k;               // entry number (1 ... n)
    std::int64_t s, e;
};

// The entries in use of the free-area block at b: its count word, taken no
// further than the (L - 2) div 2 entries a block holds and as none when it
// is negative, so that a damaged count never leads outside the block.
int entry_count(std::int64_t b) {
    const std::int64_t n = get(b + 1);
    // With L = 509 a count word of 300 is read as 253, and one of -4 as 0.
    return static_cast<int>(std::clamp<std::int64_t>(n, 0, std::max(0, (L_block() - 2) / 2)));
}

// Every entry up to the count is listed, empty ones (start 0) included, so each caller skips
// starts <= 0 itself. The block and entry number let a caller write back to the same two
// positions.
std::vector<Entry> entries(int f) {
    std::vector<Entry> list;
    std::int64_t b = get(account(f, IPRFI));
    const int L = L_block();
    // The walk is cut off after this many hops, so a next-block chain that loops back on itself
    // still ends. The bound is the word at D + 40 of the CD control divided by L, plus one, and
    // never below one.
    const int blocks = std::max(1, dhs_control().W(dhs_cd_control().D + 4 * ACCOUNTS) / std::max(L, 1) + 1);
    for (int hops = 0; b > 0 && hops <= blocks; ++hops) {
        const int n = entry_count(b);
        for (int k = 1; k <= n; ++k) list.push_back({b, k, get(b + 2 * k), get(b + 2 * k + 1)});
        // Position b holds the next block; 0 or a negative value ends the chain.
        b = get(b);
    }
    return list;
}

// Empties entry k of block b; the count drops past trailing empty entries
// when it was the last one.
void clear_entry(std::int64_t b, int k) {
    // Clearing entry 5 of a block whose count is 5, while entries 3 and 4 are already empty,
    // leaves the count at 2. Clearing an inner entry leaves a hole that FILE_FREE_AREA fills
    // first.
    put(b + 2 * k, 0);
    put(b + 2 * k + 1, 0);
    std::int64_t n = get(b + 1);
    if (k != n) return;
    while (n > 0 && get(b + 2 * n) <= 0) --n;
    put(b + 1, n);
}

}  // namespace

// The area goes, in this order of preference, into an empty current area, into the first hole of
// any block, onto the end of the first block with room, or into a new block linked after the last
// one visited.
void FILE_FREE_AREA(int IFILE, int S, int E) {
    if (dhs_control().IERR < 0) return;
    try {
        // With no current area the stretch becomes current at once and the list is left alone.
        if (get(account(IFILE, IPSL1)) <= 0) {
            put(account(IFILE, IPSL1), S);
            put(account(IFILE, IPSL2), E);
            return;
        }
        const int L = L_block();
        std::int64_t b = get(account(IFILE, IPRFI));
        std::int64_t last = 0;
        const int limit = dhs_control().W(dhs_cd_control().D + 4 * ACCOUNTS) / std::max(L, 1) + 1;
        for (int hops = 0; b > 0 && hops <= limit; ++hops) {
            const int n = entry_count(b);
            for (int k = 1; k <= n; ++k)
                if (get(b + 2 * k) <= 0) {
                    put(b + 2 * k, S);
                    put(b + 2 * k + 1, E);
                    return;
                }
            // Entry n + 1 occupies b + 2n + 2 and b + 2n + 3, which must stay inside b ... b + L -
            // 1. With L = 509 a block with 252 entries takes one more (508 <= 509), while one with
            // 253 is full.
            if (2 * n + 4 <= L) {
                put(b + 1, n + 1);
                put(b + 2 * (n + 1), S);
                put(b + 2 * (n + 1) + 1, E);
                return;
            }
            last = b;
            b = get(b);
        }
        // IACD03 supplies L positions of CD-array 10 for the new block; a failure there is left in
        // the error flag and the area is not recorded.
        const int fresh = IACD03(ACCOUNTS, L);
        if (dhs_control().IERR < 0) return;
        int ip = fresh;
        // The new block goes through CDAC01 with 0 over all L positions before the link to it and
        // its first entry are written, the same call ALOP03 makes for the initial blocks.
        CDAC01(ACCOUNTS, ip, L, 0);
        // last is the final block visited, so the new block is appended to the chain; when the
        // file had no block at all it becomes the first one, in IPRFI.
        if (last > 0)
            put(last, fresh);
        else
            put(account(IFILE, IPRFI), fresh);
        put(fresh + 1, 1);
        put(fresh + 2, S);
        put(fresh + 3, E);
    } catch (const AccessFailure&) {
    }
}

// Of equal starts the first listed wins, and with no listed area the current area becomes 0, 0,
// which the other routines read as none. Callers in this file use it only once the current area is
// empty, since the old IPSL1 and IPSL2 are overwritten, not listed.
void TAKE_HIGHEST_FREE_AREA(int IFILE) {
    if (dhs_control().IERR < 0) return;
    try {
        const auto list = entries(IFILE);
        const Entry* best = nullptr;
        for (const auto& e : list)
            if (e.s > 0 && (best == nullptr || e.s > best->s)) best = &e;
        if (best == nullptr) {
            put(account(IFILE, IPSL1), 0);
            put(account(IFILE, IPSL2), 0);
            return;
        }
        // The entry is removed from the list before it becomes current, so the stretch is never
        // both current and listed.
        const Entry chosen = *best;
        clear_entry(chosen.block, chosen.k);
        put(account(IFILE, IPSL1), chosen.s);
        put(account(IFILE, IPSL2), chosen.e);
    } catch (const AccessFailure&) {
    }
}

// Prints the account words, then the current area and every used list entry with start, length and
// distance, then the totals. A failed read ends the dump silently at the catch.
void ACCOUNT_DUMP(int IFILE) {
    auto& c = dhs_control();
    dhs_write("");
    dhs_write(" " + FIVE + "Dump of allocation account of file" + I(IFILE, 3));
    if (c.IERR < 0) {
        dhs_write("");
        dhs_write(FIVE + "Dump is prohibited by the error flag");
        return;
    }
    try {
        // STATUS below 1 marks a file without an account; ALOP03 sets 1 only for files with a
        // positive unit.
        if (get(account(IFILE, STATUS)) < 1) {
            dhs_write("");
            dhs_write(FIVE + "This is a Non-Allocation file");
            return;
        }
        const std::int64_t cs = get(account(IFILE, IPSL1)), ce = get(account(IFILE, IPSL2));
        dhs_write(FIVE + "Main parameters:" + " ISAV=" + I(get(account(IFILE, ISAV)), 6) + " IPSL1=" + I(cs, 15) +
                  " IPSL2=" + I(ce, 15));
        dhs_write(FIVE + std::string(33, ' ') + " IPL1 =" + I(get(account(IFILE, IPL1)), 15) + " IPL2 =" +
                  I(get(account(IFILE, IPL2)), 15));
        dhs_write(FIVE + std::string(21, ' ') + " IPLU=" + I(get(account(IFILE, IPLU)), 6) + " IPRFI=" +
                  I(get(account(IFILE, IPRFI)), 12));
        dhs_write("");
        dhs_write(FIVE + "Internal free areas:   START      LENGTH    DISTANCE");
        long long total = 0;
        // The current area is listed first, without a distance, and counts in the total length.
        if (ce - cs > 0) {
            dhs_write(FIVE + std::string(16, ' ') + I(cs, 12) + I(ce - cs, 12));
            total += ce - cs;
        }
        int written = 0, empty = 0, used = 0;
        long long previous_end = 0;
        bool first = true;
        for (const auto& e : entries(IFILE)) {
            if (e.s <= 0) {
                ++empty;
                continue;
            }
            ++used;
            total += e.e - e.s;
            // Beyond 999 listed entries the lines stop unless the trace level is at least 3, but
            // the total and the counts still take in every entry.
            if (written < 999 || c.IPSWAL >= 3) {
                dhs_write(FIVE + std::string(16, ' ') + I(e.s, 12) + I(e.e - e.s, 12) +
                          I(first ? 0 : e.s - previous_end, 12));
                ++written;
            }
            previous_end = e.e;
            first = false;
        }
        if (used == 0) {
            dhs_write(FIVE + std::string(21, ' ') + "None");
        } else {
            dhs_write("");
            dhs_write(FIVE + "Internal free areas total length:" + I(total, 10) + "   Number of empty entries" +
                      I(empty, 6));
        }
    } catch (const AccessFailure&) {
    }
}

// Writes the header, one account per MD-file, the CD-array account and the initial free-list
// blocks into CD-array 10. Any failed write sets IERR -1 and leaves the words already written in
// place.
void ALOP03(int NWR, std::span<const int> MMDFU, std::span<const int> LENGTHS) {
    auto& c = dhs_control();
    if (c.IERR < 0) return;
    const int nmdf = c.W_NMDF();
    const int ncda = dhs_cd_control().NCDA;
    const std::int64_t L = NWR - 3;
    // p0 is the first position after the header (1 ... 10) and the accounts (11 ... 10·nmdf + 10):
    // with 3 MD-files it is 41.
    const std::int64_t p0 = 10LL * nmdf + 11;
    try {
        std::vector<std::int32_t> header{NWR, static_cast<std::int32_t>(L), 0, 0, 0, 0, 0, 0, 0,
                                         static_cast<std::int32_t>(p0)};
        int ip = 1;
        if (NCDW01(ACCOUNTS, ip, 10, header) != 0) throw AccessFailure{};
        // first is the smallest kL + 1 beyond the CD-array account's last position p0 + ncda - 1,
        // so free-list blocks start on L boundaries. With L = 509, p0 = 41 and ncda = 20 it is
        // 510.
        const std::int64_t first = L * ((p0 + ncda - 2) / L + 1) + 1;
        std::int64_t d = first;
        for (int i = 1; i <= nmdf; ++i) {
            std::vector<std::int32_t> words(10, 0);
            // The high-water mark and the lowest allocatable word both start at NWR + 1, so the
            // first NWR words of each file are never handed out. The limit is the file length plus
            // one, held to the 32-bit maximum.
            words[IPL1 - 1] = NWR + 1;
            words[IPLU - 1] = NWR + 1;
            words[IPL2 - 1] = static_cast<std::int32_t>(std::min<std::int64_t>(
                static_cast<std::int64_t>(LENGTHS[static_cast<std::size_t>(i - 1)]) + 1, INT32_MAX));
            // Only files with a positive unit get STATUS 1 and a free-list block. These blocks
            // follow one another L apart from first, so d ends as the first position after the
            // last block.
            if (MMDFU[static_cast<std::size_t>(i - 1)] > 0) {
                words[STATUS - 1] = 1;
                words[IPRFI - 1] = static_cast<std::int32_t>(d);
                d += L;
            }
            ip = 10 * i + 1;
            if (NCDW01(ACCOUNTS, ip, 10, words) != 0) throw AccessFailure{};
        }
        ip = static_cast<int>(p0);
        // The CD-array account is filled with 1 over its ncda positions, and the blocks with 0.
        if (ncda > 0 && CDAC01(ACCOUNTS, ip, ncda, 1) != 0) throw AccessFailure{};
        ip = static_cast<int>(first);
        if (d > first && CDAC01(ACCOUNTS, ip, static_cast<int>(d - first), 0) != 0) throw AccessFailure{};
        // The first position after the blocks is kept at p0 + 9.
        put(p0 + 9, d);
    } catch (const AccessFailure&) {
        c.IERR = -1;
        for (int i = 0; i < 3; ++i) dhs_write("");
        dhs_write(" *** ERROR RETURN FROM ALOP03 ***");
        dhs_write("");
        dhs_write(FIVE + "ERROR FLAG =" + I(-1, 3));
        return;
    }
    if (c.IPSWAL >= 0) {
        dhs_write(FIVE + "ALLOCATION ACCOUNT OPENED FOR" + I(ncda, 4) + " CD-ARRAYS");
        for (int i = 1; i <= nmdf; ++i)
            if (MMDFU[static_cast<std::size_t>(i - 1)] > 0)
                dhs_write(FIVE + "ALLOCATION ACCOUNT OPENED FOR MD-FILE NO." + I(i, 4));
    }
}

// On a restart this writes the word at position L and the limit of each file that has both a
// positive length and a positive unit. STATUS, the areas and the lists are left as they were.
void ALRE03(int NWR, std::span<const int> MMDFU, std::span<const int> LENGTHS) {
    auto& c = dhs_control();
    if (c.IERR < 0 || dhs_cd_control().NCDA < ACCOUNTS) return;
    const int L = NWR - 3;
    try {
        put(L, L);
        for (int i = 1; i <= c.W_NMDF(); ++i) {
            const int length = LENGTHS[static_cast<std::size_t>(i - 1)];
            if (length > 0 && MMDFU[static_cast<std::size_t>(i - 1)] > 0) {
                // The new limit counts items: length / width + 1, with a width of 0 taken as 1.
                // For example, 1000 words of width-2 items give 501, where ALOP03 gave 1001.
                int q = MDPR02(i);
                if (q == 0) q = 1;
                put(account(i, IPL2), length / q + 1);
            }
        }
    } catch (const AccessFailure&) {
        c.IERR = -1;
        for (int i = 0; i < 3; ++i) dhs_write("");
        dhs_write(" *** ERROR RETURN FROM ALRE03 ***");
        return;
    }
    if (c.IPSWAL >= 0)
        for (int i = 1; i <= c.W_NMDF(); ++i)
            if (MMDFU[static_cast<std::size_t>(i - 1)] > 0)
                dhs_write(FIVE + "ALLOCATION ACCOUNT MODIFIED FOR MD-FILE NO." + I(i, 4));
}

namespace {

// The enumerator order is used as an index into SMALL_SPACE_WARNED, so IAMS03, IAMI03 and IAMD03
// each give their warning once, independently.
enum class Unit { Words,
                  Integers,
                  Items };

const char* name_of(Unit u) { return u == Unit::Words ? "IAMS03" : u == Unit::Integers ? "IAMI03"
                                                                                       : "IAMD03"; }

// The file's sector length in items (1 when it has none) and item width.
int sector_of(int f) { return NWSI02(f); }
int width_of(int f) {
    const int q = MDPR02(f);
    return q == 0 ? 1 : q;
}

// One request in progress. IFILE refers to the caller's argument, F is the file being tried, J the
// request in words after rounding and v the limit in force for F; J and v are also printed by the
// failure report.
struct Allocation {
    Unit unit;
    int& IFILE;
    int NW;
    int F = 0;
    std::int64_t J = 0;
    std::int64_t v = 0;  // the limit in force

    std::int64_t request(int f) const {
        const std::int64_t L = std::abs(sector_of(f));
        const std::int64_t words = unit == Unit::Items ? static_cast<std::int64_t>(width_of(f)) * NW : NW;
        // Rounds up to whole sectors: sector 64, item width 2 and NW = 50 give 100 words and J =
        // 128.
        return L * ((words - 1) / L + 1);
    }
    // Steps 6 and 7: the current free area and the list.  0 when neither
    // holds J words.
    std::int64_t from_free_areas() {
        // IPLU bounds every start from below. An area is cut from the low end of the current area
        // when that area starts at or above IPLU, otherwise from its high end if that end stays at
        // or above IPLU. For example, cs = 100, ce = 300, J = 64 and w = 50 give start 100 and a
        // current area [164, 300).
        const std::int64_t w = get(account(F, IPLU));
        const std::int64_t cs = get(account(F, IPSL1)), ce = get(account(F, IPSL2));
        if (ce - cs >= J) {
            std::int64_t start = 0;
            if (cs >= w) {
                start = cs;
                put(account(F, IPSL1), cs + J);
            } else if (ce - J >= w) {
                start = ce - J;
                put(account(F, IPSL2), ce - J);
            }
            if (start > 0) {
                // An emptied current area is replaced at once by the listed area with the highest
                // start.
                if (get(account(F, IPSL2)) - get(account(F, IPSL1)) < 1) TAKE_HIGHEST_FREE_AREA(F);
                return start;
            }
        }
        // The list is searched only when the current area starts above IPLU. Each entry is cut by
        // the same low-end-then-high-end rule and cleared once emptied.
        if (cs > w) {
            for (const auto& e : entries(F)) {
                if (e.s <= 0 || e.e - e.s < J) continue;
                std::int64_t start = 0;
                if (e.s >= w) {
                    start = e.s;
                    put(e.block + 2 * e.k, e.s + J);
                } else if (e.e - J >= w) {
                    start = e.e - J;
                    put(e.block + 2 * e.k + 1, e.e - J);
                } else {
                    continue;
                }
                if (get(e.block + 2 * e.k + 1) - get(e.block + 2 * e.k) < 1) clear_entry(e.block, e.k);
                return start;
            }
        }
        return 0;
    }
    // Step 8: above the high-water mark, under the limit v.
    std::int64_t from_high_water(std::int64_t limit) {
        // For example, h = 100, w = 513, J = 64 and limit 1000: the gap [100, 513) becomes the
        // current area, the old current area goes to the list, the mark rises to 577 and 513 is
        // returned.
        const std::int64_t w = get(account(F, IPLU));
        const std::int64_t h = get(account(F, IPL1));
        // A result of 0 means the area would pass the limit; for a spill request that sends the
        // search on to the next file.
        if (limit - J < h) return 0;
        if (h >= w) {
            put(account(F, IPL1), h + J);
            return h;
        }
        if (limit - J < w) return 0;
        const std::int64_t cs = get(account(F, IPSL1)), ce = get(account(F, IPSL2));
        // The old current area is listed before being overwritten, so no free stretch is lost.
        if (ce - cs > 0) FILE_FREE_AREA(F, static_cast<int>(cs), static_cast<int>(ce));
        put(account(F, IPSL1), h);
        put(account(F, IPSL2), w);
        put(account(F, IPL1), w + J);
        return w;
    }
    // The file may take areas: it has an account that is not read-only.
    bool has_room_account() { return get(account(F, STATUS)) >= 1 && get(account(F, STATUS)) != 3; }
    std::int64_t limit_of(bool spill) {
        std::int64_t limit = get(account(F, IPL2));
        // A spill request stops at 80 % of the limit, in tenths rounded down: IPL2 = 10001 gives
        // 8000.
        if (spill) limit = (limit / 10) * 8;
        return limit;
    }
};

// Prints the failure of an allocation. Under a negative trace level -3 prints nothing, while -319
// is always printed and also sent to DHS_PRINT_LINE.
void allocation_report(Unit unit, int code, int IFILE, int NW, int F, std::int64_t v, std::int64_t J) {
    auto& c = dhs_control();
    const std::string name = name_of(unit);
    const bool quiet = code == -3 && c.IPSWAL < 0;
    if (!quiet) {
        dhs_write("");
        dhs_write("");
        dhs_write(FIVE + " *** ERROR RETURN FROM " + name + " ***");
    }
    if (code == -319) {
        const std::string text = FIVE + "File is protected against writing. IFILE=" + I(F, 5);
        dhs_write(text);
        std::string line = text;
        DHS_PRINT_LINE(line, static_cast<int>(line.size()));
        return;
    }
    if (quiet) return;
    dhs_write(FIVE + "ERROR FLAG =" + I(code, 3) + "  IFILE=" + I(IFILE, 5) + "  NW=" + I(NW, 8));
    if (code == -3) {
        const std::string first = FIVE + "Allocation not possible or space not available in file" + I(F, 5);
        dhs_write(first);
        const bool gb = unit != Unit::Words;
        // G is v reduced by integer divisions, v / 1024 + 1 then / 1024 / 1024, and multiplied by
        // NBYIN: v = 2^30 gives 1 times NBYIN.
        const long long G = ((v / 1024 + 1) / 1024 / 1024) * dhs_buffer_control().NBYIN;
        std::vector<std::string> lines{"", FIVE + " *** Error in DHS file area allocation.", first};
        if (F >= 1 && F <= c.W_NMDF() && c.W_NCDF() > 0) {
            // IERR is saved, set to 0 for the two reads and restored, so the caller's failure code
            // survives the report.
            const int saved = c.IERR;
            c.IERR = 0;
            const std::int64_t plu = ICDR00(ACCOUNTS, static_cast<int>(account(F, IPLU)));
            const std::int64_t pl1 = ICDR00(ACCOUNTS, static_cast<int>(account(F, IPL1)));
            c.IERR = saved;
            // This line is added when J words from IPLU or from IPL1 would pass v.
            if (v - J < plu || v - J < pl1) lines.push_back(FIVE + "Previous allocation plus the present request will exceed");
        }
        lines.push_back(FIVE + "allocation limit" + I(v, 20) + " corresponding to" + I(G, 10) +
                        (gb ? "GB file size." : "GByte file size."));
        lines.push_back(FIVE + "Largest integer pointer is" + I(2147483647LL, 20) +
                        (gb ? " on the current processor." : " on the current version."));
        for (auto& l : lines) DHS_PRINT_LINE(l, static_cast<int>(l.size()));
    }
    if (code == -3 || code == -1) {
        dhs_write(FIVE + "Dump of allocation account of file" + I(F, 5) + " is attempted");
        const int saved = c.IERR;
        c.IERR = 0;
        // ACCOUNT_DUMP refuses to run under a negative flag, hence the flag is cleared around it.
        if (F >= 1 && F <= c.W_NMDF() && c.W_NCDF() > 0) ACCOUNT_DUMP(F);
        c.IERR = saved;
    }
}

// Tries the file given. For a negative IFILE it moves on to later files with the same sector value
// and item width, each up to 80 % of its limit. As a last resort it takes the first file up to its
// full limit, from above its high-water mark.
int allocate(Unit unit, int& IFILE, int NW) {
    auto& c = dhs_control();
    if (c.IERR < 0) return 0;
    // A positive flag is a warning left by an earlier call and is cleared; a negative one makes
    // every call return 0 at once.
    if (c.IERR > 0) c.IERR = 0;
    const std::string name = name_of(unit);
    if (c.IPSWAL >= 3) {
        dhs_write("");
        dhs_write(FIVE + "ENTERING " + name + " : IFILE=" + I(IFILE, 5) + " NW=" + I(NW, 8));
    }
    Allocation a{unit, IFILE, NW};
    a.F = std::abs(IFILE);
    auto fail = [&](int code) {
        c.IERR = code;
        allocation_report(unit, code, IFILE, NW, a.F, a.v, a.J);
        return 0;
    };
    // A zero file number, one past the MD-file count, a non-positive NW or a file that is not open
    // all fail with -2.
    if (IFILE == 0 || a.F > c.W_NMDF() || NW < 1 || sector_of(a.F) == 0) {
        c.IERR = 0;
        return fail(-2);
    }
    const bool spill = IFILE < 0;
    const int S = sector_of(a.F);
    const int Q = width_of(a.F);
    std::int64_t start = 0;
    try {
        if (dhs_cd_control().NCDA < ACCOUNTS || c.W_NCDF() == 0) return fail(-3);
        for (;;) {
            a.J = a.request(a.F);
            if (a.has_room_account()) {
                if (c.IPSWAL >= 4) ACCOUNT_DUMP(a.F);
                a.v = a.limit_of(spill);
                if (a.v >= 0) {
                    start = a.from_free_areas();
                    if (start == 0) start = a.from_high_water(a.v);
                    if (start > 0) break;
                }
            }
            // No room in this file.
            if (!spill) {
                const std::int64_t status = get(account(a.F, STATUS));
                // A non-spill request that finds no room fails with -319 when the file is
                // write-protected or its limit is negative, otherwise with -3.
                return fail(status == 3 || get(account(a.F, IPL2)) < 0 ? -319 : -3);
            }
            int next = 0;
            for (int g = a.F + 1; g <= c.W_NMDF(); ++g)
                if (sector_of(g) == S && sector_of(g) != 0 && width_of(g) == Q) {
                    next = g;
                    break;
                }
            if (next > 0) {
                a.F = next;
                continue;
            }
            // Every like file is at 80 %: the first file up to its full limit.
            c.IERR = 3;
            auto& warned = dhs_cd_control().SMALL_SPACE_WARNED[static_cast<int>(unit)];
            if (!warned) {
                warned = true;
                dhs_write("");
                dhs_write("");
                dhs_write("   * WARNING from " + name + " *");
                dhs_write(FIVE + "Remaining space in MD-file" + I(std::abs(IFILE), 5) + " is small.");
                dhs_write("");
            }
            a.F = std::abs(IFILE);
            a.J = a.request(a.F);
            a.v = a.limit_of(false);
            // Only the high-water mark is tried here, now against the full limit.
            start = a.has_room_account() ? a.from_high_water(a.v) : 0;
            if (start > 0) break;
            return fail(get(account(a.F, STATUS)) == 3 ? -319 : -3);
        }
    } catch (const AccessFailure&) {
        return fail(-1);
    }
    // An address beyond the 32-bit range cannot be returned, so it fails as -3.
    if (start > INT32_MAX) return fail(-3);
    if (c.IPSWAL >= 4) ACCOUNT_DUMP(a.F);
    // IFILE reports the file actually used, which for a spill request can be a later one.
    IFILE = a.F;
    // Words become items by (start - 1) / Q + 1: start 129 with Q = 2 gives item 65, which release
    // turns back into word 129.
    const std::int64_t result = unit == Unit::Items ? (start - 1) / Q + 1 : start;
    if (c.IPSWAL >= 3) {
        dhs_write("");
        dhs_write(FIVE + "LEAVING " + name + " : " + name + "=" + I(result, 15) + " IFILE=" + I(IFILE, 4));
    }
    return static_cast<int>(result);
}

// Release: 0, a warning (1, 2) or a negative code.
int release(Unit unit, int IFILE, int IP, int NW) {
    // The flag carries the outcome too: 0, or 1 or 2 as a warning, or a negative code as an error.
    // A negative flag on entry is returned unchanged.
    auto& c = dhs_control();
    if (c.IERR < 0) return c.IERR;
    if (c.IERR > 0) c.IERR = 0;
    const std::string name = unit == Unit::Words ? "REMS03" : unit == Unit::Integers ? "REMI03"
                                                                                     : "REMD03";
    const int w1 = 5, w2 = unit == Unit::Integers ? 5 : 15, w3 = unit == Unit::Integers ? 5 : 10;
    const std::string args = " IFILE=" + I(IFILE, w1) + " IP=" + I(IP, w2) + " NW=" + I(NW, w3);
    if (c.IPSWAL >= 3) {
        dhs_write("");
        dhs_write(FIVE + "ENTERING " + name + " :" + args);
    }
    auto fail = [&](int code) {
        c.IERR = code;
        for (int i = 0; i < (unit == Unit::Items ? 2 : 3); ++i) dhs_write("");
        dhs_write(" *** ERROR RETURN FROM " + name + " ***");
        dhs_write(FIVE + "ERROR FLAG =" + I(code, 3) + args);
        if (IFILE >= 1 && IFILE <= c.W_NMDF() && c.W_NCDF() > 0) {
            dhs_write(FIVE + "DUMP OF ALLOCATION ACCOUNT OF FILE" + I(IFILE, 5) + " IS ATTEMPTED");
            const int saved = c.IERR;
            c.IERR = 0;
            ACCOUNT_DUMP(IFILE);
            c.IERR = saved;
        }
        if (c.IPSWAL >= 3) dhs_write(FIVE + "LEAVING " + name);
        return code;
    };
    auto warn = [&](int flag, const std::string& text) {
        c.IERR = flag;
        if (c.IPSWAL < 0) return flag;
        for (int i = 0; i < (unit == Unit::Items ? 2 : 3); ++i) dhs_write("");
        dhs_write(" *** WARNING FROM " + name + " ***");
        dhs_write(FIVE + text);
        dhs_write("");
        dhs_write(FIVE + (unit == Unit::Items ? "STATUS FLAG =" : "ERROR FLAG =") + I(flag, 3) + args);
        return flag;
    };
    if (IFILE < 1 || IFILE > c.W_NMDF()) return fail(-2);
    const int S = sector_of(IFILE);
    if (S == 0) {
        // For items a file that is not open is only reported, and the call returns 0.
        if (unit == Unit::Items) return warn(0, "Attempt to release area on file that was not open.");
        return fail(-2);
    }
    if (c.W_NCDF() == 0 || dhs_cd_control().NCDA < ACCOUNTS) return fail(-2);
    try {
        const std::int64_t status = get(account(IFILE, STATUS));
        // For items a file with STATUS 0 gives warning 2.
        if (unit == Unit::Items && status == 0) return warn(2, "Attempt to release area on file without allocation.");
        const std::int64_t L = std::abs(S);
        const std::int64_t Q = width_of(IFILE);
        std::int64_t ip = IP, nw = NW;
        if (unit == Unit::Items) {
            // Items are converted to words as allocate does: IP = 65 and NW = 10 with Q = 2 give
            // ip = 129 and nw = 20.
            ip = (static_cast<std::int64_t>(IP) - 1) * Q + 1;
            nw = static_cast<std::int64_t>(NW) * Q;
        }
        // lo rounds ip up to a sector start and hi adds whole sectors. With L = 64, ip = 129 gives
        // lo = 129 and hi = 193, while ip = 130 gives lo = 193 and is refused.
        std::int64_t lo = L * ((ip + L - 2) / L) + 1;
        std::int64_t hi = lo + L * ((nw - 1) / L + 1);
        if (IP <= 0 || NW <= 0 || ip != lo || status <= 0) return fail(-2);
        if (c.IPSWAL >= 4) ACCOUNT_DUMP(IFILE);
        const std::int64_t cs = get(account(IFILE, IPSL1)), ce = get(account(IFILE, IPSL2));
        const std::int64_t pl1 = get(account(IFILE, IPL1));
        const std::string not_allocated = "Attempt to release area that was not allocated.";
        // An area below the current one must overlap neither it nor any listed area; otherwise it
        // counts as a second release and gives warning 1.
        if (lo < cs) {
            if (hi > cs) return warn(1, not_allocated);
            // An area that ends where the current one starts joins it, and hi takes the current
            // end.
            const bool joins = hi == cs;
            if (joins) hi = ce;
            for (const auto& e : entries(IFILE)) {
                if (e.s <= 0) continue;
                if (e.s < hi && lo < e.e) return warn(1, not_allocated);
            }
            // Listed neighbours are merged: an entry starting at hi or ending at lo is absorbed
            // and cleared, so the released stretch goes back as one piece.
            for (const auto& e : entries(IFILE)) {
                if (e.s <= 0) continue;
                if (e.s == hi || e.e == lo) {
                    if (e.s == hi)
                        hi = e.e;
                    else
                        lo = e.s;
                    clear_entry(e.block, e.k);
                }
            }
            if (joins) {
                put(account(IFILE, IPSL1), lo);
                put(account(IFILE, IPSL2), hi);
            } else {
                FILE_FREE_AREA(IFILE, static_cast<int>(lo), static_cast<int>(hi));
            }
        } else {
            // Here lo >= cs. A start equal to the current start, or one inside the current area,
            // overlaps it.
            if ((cs > 0 && lo == cs) || lo < ce) return warn(1, not_allocated);
            if (ce == lo && cs > 0) {
                // An area right after the current area extends it when it ends below the mark.
                // When it ends at the mark, the two together are the top of the used words, so the
                // mark falls to cs and the highest listed area becomes current.
                if (hi < pl1) {
                    put(account(IFILE, IPSL2), hi);
                } else if (hi == pl1) {
                    put(account(IFILE, IPL1), cs);
                    put(account(IFILE, IPSL1), 0);
                    put(account(IFILE, IPSL2), 0);
                    TAKE_HIGHEST_FREE_AREA(IFILE);
                } else {
                    return warn(1, not_allocated);
                }
            } else {
                // Otherwise the area must lie wholly below the mark.
                if (lo >= pl1 || hi > pl1) return warn(1, not_allocated);
                if (hi < pl1) {
                    // A separate area below the mark becomes the current one, with the old current
                    // area going to the list; an area ending at the mark lowers the mark to lo.
                    if (cs > 0) FILE_FREE_AREA(IFILE, static_cast<int>(cs), static_cast<int>(ce));
                    put(account(IFILE, IPSL1), lo);
                    put(account(IFILE, IPSL2), hi);
                } else {
                    put(account(IFILE, IPL1), lo);
                }
            }
        }
    } catch (const AccessFailure&) {
        return fail(-1);
    }
    // At trace level 4 the account is dumped after each release.
    if (c.IPSWAL >= 4) {
        ACCOUNT_DUMP(IFILE);
        DHS_WALKBACK();
    }
    if (c.IPSWAL >= 3) dhs_write(FIVE + "LEAVING " + name);
    return 0;
}

}  // namespace

// Word and integer requests are counted in words, and item requests in items of the file's width.
int IAMS03(int& IFILE, int NW) { return allocate(Unit::Words, IFILE, NW); }
int IAMI03(int& IFILE, int NW) { return allocate(Unit::Integers, IFILE, NW); }
int IAMD03(int& IFILE, int NW) { return allocate(Unit::Items, IFILE, NW); }
int REMS03(int IFILE, int IP, int NW) { return release(Unit::Words, IFILE, IP, NW); }
int REMI03(int IFILE, int IP, int NW) { return release(Unit::Integers, IFILE, IP, NW); }
int REMD03(int IFILE, int IP, int NW) { return release(Unit::Items, IFILE, IP, NW); }

}  // namespace brakor
