/*
 * Keeps a pool of NWR-word block buffers in the work area W for the DHS files. Each buffer P is
 * framed by five control words: two ring links at P - 2 and P - 1, the block address at P, the
 * owner's packet node at P + 1 (positive while modified, negative once written) and an ordering
 * word at P + 2; the data words follow from P + 3. BUOP01 lays out a hash table and the pool after
 * W_NEXT, plus an optional extended area after LENGT. IBTS02 finds a block's buffer through
 * BLOCK_INDEX, and IBGT02 takes a buffer and writes it back first when modified. Each owner's
 * buffers form a ring headed by its packet node, and a pending write behind is finished before its
 * buffer is found or reused.
 */
#include "records/dhs/buffer_pool.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/fio/format.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/dhs/dhs_messages.hpp"
#include "records/dhs/unit_transfer.hpp"
#include "records/dhs/dhs_local.hpp"
#include "utility/params.hpp"

namespace brakor {
namespace {

using namespace local;

DHS_CONTROL& ctl() { return dhs_control(); }
DHS_BUFFER_CONTROL& bc() { return dhs_buffer_control(); }
// Word w (1 ... 19) of the packet whose node is M.
int NWHASH() { return W(ctl().W_IXHASH() + 1); }

// Moves X to the newest end of M's ring, so the oldest end, which IBGT02 takes from, holds the
// buffers longest unused.
void make_newest(int M, int X) {
    ring_unlink(X);
    ring_link_newest(M, X);
}

// The most blocks one write-back takes.
constexpr int CLUSTER_BLOCKS = 32;
int indexed_buffer(int M, std::int64_t b);

// Writes the modified block of buffer P back to its file, together with
// the modified pooled blocks that follow it there, in one transfer: a file
// written from start to end goes out in long stretches, not block by
// block.  The followers stay pooled, unmodified once written; after a
// failed transfer they are still modified.  A traced run writes block by
// block, as its trace shows.  expected: the words the transfer must move.
int write_back(int P, int& expected) {
    auto& c = ctl();
    // P's owner is positive here, since only modified buffers are written, and each follower must
    // name the same owner positively.
    const int owner = W(static_cast<std::int64_t>(P) + 1);
    const int nwr = c.W_NWR();
    std::array<int, CLUSTER_BLOCKS> blocks{P};
    int n = 1;
    for (const bool traced = dhs_blocks_traced(); n < CLUSTER_BLOCKS && !traced; ++n) {
        const int Q = indexed_buffer(owner, static_cast<std::int64_t>(W(P)) + static_cast<std::int64_t>(n) * nwr);
        // Only a modified block in the owner's ring; a buffer out of the
        // ring is a write behind still pending.
        if (Q <= 0 || W(static_cast<std::int64_t>(Q) + 1) != owner || W(Q - 2) <= 0 || W(Q - 1) <= 0 ||
            PW(owner, PK_WRITE_BEHIND) == -Q)
            break;
        blocks[static_cast<std::size_t>(n)] = Q;
    }
    // expected tells IBGT02 how many words count as success: 3 blocks of NWR = 512 require 1536.
    expected = n * nwr;
    if (n == 1) return IOUT00(PW(owner, PK_UNIT_INDEX), nwr, w_span(P + 3, nwr), W(P), pend_of(owner));
    // The stretch vector is kept per thread and reused across calls.
    static thread_local std::vector<std::int32_t> stretch;
    stretch.resize(static_cast<std::size_t>(expected));
    for (int k = 0; k < n; ++k) {
        const auto words = w_span(static_cast<std::int64_t>(blocks[static_cast<std::size_t>(k)]) + 3, nwr);
        std::copy(words.begin(), words.end(), stretch.begin() + static_cast<std::ptrdiff_t>(k) * nwr);
    }
    const int s = IOUT00(PW(owner, PK_UNIT_INDEX), expected, stretch, W(P), pend_of(owner));
    // Followers are marked written (negative owner) only after a full transfer; P itself is reset
    // by IBGT02.
    if (s == expected)
        for (int k = 1; k < n; ++k) W(static_cast<std::int64_t>(blocks[static_cast<std::size_t>(k)]) + 1) = -owner;
    return s;
}

}  // namespace

// Waits for the owner's write behind. A negative ICHK00 result is returned with nothing changed;
// otherwise the buffer becomes written (owner -M). When relink is set and both its links are
// negative, it goes back as the oldest of the ring named by -W(Q - 1).
int dhs_finish_pending(int M, bool relink) {
    const int Q = -PW(M, PK_WRITE_BEHIND);
    const int unit = PW(M, PK_UNIT_INDEX);
    const int s = ICHK00(unit, pend_of(M));
    if (s < 0) return s;
    IWAT00(unit);
    PW(M, PK_WRITE_BEHIND) = 0;
    W(static_cast<std::int64_t>(Q) + 1) = -M;
    if (relink && W(Q - 2) < 0 && W(Q - 1) < 0) {
        const int node = -W(Q - 1);
        W(Q - 2) = 0;
        W(Q - 1) = 0;
        ring_link_oldest(node, Q);
    }
    return 0;
}

void dhs_error_print_line(int M, std::int64_t address, std::int64_t count) {
    // The size is kilowords times bytes per word over 2^20: an end at word 2^20 with NBYIN 4 gives
    // 1025 × 4 / 1048576, about 0.004 GB.
    const std::int64_t kw = (address + count) / 1024 + 1;
    const float gb = static_cast<float>(kw) * static_cast<float>(bc().NBYIN) * std::ldexp(1.0F, -20);
    std::string line(132, ' ');
    dhs_put(line, 1,
            " *** Error writing to file" + fio::edit_I(M / DHS_LPACK, 2) + " at pointer" + fio::edit_I(address, 20) +
                " length" + fio::edit_I(count, 10) + " file size" + fio::edit_F(gb, 8, 3) + "GB");
    DHS_PRINT_LINE(line, 132);
}

// NWR data words plus the five control words from P - 2 to P + 2.
int LNGTBF() { return dhs_control().W_NWR() + 5; }

std::span<std::int32_t> w_span(std::int64_t k, std::int64_t n) {
    auto& c = dhs_control();
    if (n < 0 || k - 8 < -8 - 8 || k + 8 < 0 || k + n - 1 > c.top())
        throw std::logic_error("work area span outside W");
    // Work-area word k is kept at area[k + 8], so indices down to -8 are valid; a span outside W
    // throws logic_error.
    return std::span<std::int32_t>(c.area.data() + (k + 8), static_cast<std::size_t>(n));
}

// The slot is (M + b) mod NWHASH, which BUOP01 makes an odd prime.
std::int64_t hash_of(int M, std::int64_t b) { return (static_cast<std::int64_t>(M) + b) % NWHASH(); }
std::int32_t& hash_entry(std::int64_t t) { return W(ctl().W_IXHASH() + 3 + t); }

namespace {
// M goes in the high 32 bits and b in the low, so each file and block pair gets its own key.
std::uint64_t block_key(int M, std::int64_t b) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(M)) << 32) |
           static_cast<std::uint32_t>(static_cast<std::int32_t>(b));
}
// The buffer of block b of the file of packet node M from the block index
// (0 when none).  An entry whose buffer no longer holds that block is
// dropped, so that a stale entry can never be taken for the block.
int indexed_buffer(int M, std::int64_t b) {
    auto& index = bc().BLOCK_INDEX;
    const auto it = index.find(block_key(M, b));
    if (it == index.end()) return 0;
    const int P = it->second;
    if (P > 0 && W(P) == b && std::abs(W(static_cast<std::int64_t>(P) + 1)) == M) return P;
    index.erase(it);
    return 0;
}
}  // namespace

// A slot holds 0 when empty, the buffer when one block hashes there, and minus the number of
// buffers once two or more do: a second buffer turns P into -2, a third turns it into -3.
void hash_add(int P, int M, std::int64_t b) {
    auto& e = hash_entry(hash_of(M, b));
    if (e == 0)
        e = P;
    else if (e > 0)
        e = -2;
    else
        e -= 1;
    bc().BLOCK_INDEX[block_key(M, b)] = P;
}

// Returns false when the slot holds a different single buffer, which IBGT02 treats as a damaged
// table. A collided slot only has its count reduced, so -2 becomes -1.
bool hash_remove(int P, std::int64_t t) {
    auto& index = bc().BLOCK_INDEX;
    const auto it = index.find(block_key(std::abs(W(static_cast<std::int64_t>(P) + 1)), W(P)));
    if (it != index.end() && it->second == P) index.erase(it);
    auto& e = hash_entry(t);
    if (e == P)
        e = 0;
    else if (e < 0)
        e += 1;
    else
        return false;
    return true;
}

void hash_clear() {
    const int n = NWHASH();
    for (int t = 0; t < n; ++t) hash_entry(t) = 0;
    bc().BLOCK_INDEX.clear();
}

// X's own links are left as they are; callers that keep X out of every ring clear them.
void ring_unlink(int X) {
    const int A = W(X - 2);
    const int B = W(X - 1);
    W(A - 1) = B;
    W(B - 2) = A;
}

// X goes between head and the previous newest B, so W(head - 1) then names X.
void ring_link_newest(int head, int X) {
    const int B = W(head - 1);
    W(X - 1) = B;
    W(X - 2) = head;
    W(B - 2) = X;
    W(head - 1) = X;
}

// X becomes the oldest, named by W(head - 2).
void ring_link_oldest(int head, int X) {
    const int A = W(head - 2);
    W(X - 2) = A;
    W(X - 1) = head;
    W(A - 1) = X;
    W(head - 2) = X;
}

// The extended area's size is settled once per run from the DHSBUF memory setting or LENEXT. Then
// the hash table is placed two words after W_NEXT, and the buffers after it.
void BUOP01() {
    auto& c = ctl();
    auto& b = bc();
    const int nwr = c.W_NWR();
    const int lngtbf = nwr + 5;
    const std::int64_t lengt = c.W_LENGT();
    if (c.IPSWAL > 1) {
        dhs_write("");
        dhs_write(FIVE + "ENTERING BUOP01");
    }
    b.USE_CLOCK = 1;

    // The extended area: one block of words directly after W, requested
    // once per run and kept for a later set-up.
    std::int64_t F = 0;
    std::int64_t L = -1;
    if (!b.EXTENDED_REQUESTED) {
        b.EXTENDED_REQUESTED = true;
        int s = 0;
        talvex::MEMORY_SIZE_SETTING("DHSBUF  ", s);
        std::int64_t bytes = s;
        const int nbyin = std::max(b.NBYIN, 1);
        // A setting of 0 falls back to LENEXT units; otherwise LENEXT grows to the setting but
        // never shrinks.
        if (bytes == 0)
            bytes = static_cast<std::int64_t>(b.NBYIN) * b.LENEXT;
        else if (b.LENEXT < 1)
            b.LENEXT = static_cast<int>(bytes / nbyin);
        else
            b.LENEXT = static_cast<int>(std::max<std::int64_t>(bytes / nbyin, b.LENEXT));
        // EXTENDED_WORDS is LENEXT · NBYIN / 4, and is set only when LENEXT exceeds NWR.
        if (b.LENEXT > nwr) b.EXTENDED_WORDS = static_cast<std::int64_t>(b.LENEXT) * b.NBYIN / 4;
    }
    if (b.EXTENDED_WORDS > 0) {
        c.area.resize(static_cast<std::size_t>(lengt + 9 + b.EXTENDED_WORDS));
        F = lengt + 1 + 2;
        L = lengt + b.EXTENDED_WORDS - 1;
        if ((L - F) / lngtbf < 1) {
            dhs_write("   * WARNING FROM BUOP01 * EXTENDED BUFFER AREA NOT ALLOCATED.");
            dhs_write(FIVE + "REQUESTED BYTES:" + fio::edit_I(b.EXTENDED_WORDS * 4, 10) + "  GRANTED BYTES:" +
                      fio::edit_I(b.EXTENDED_WORDS * 4, 10));
        }
    }

    const std::int64_t e = c.W_NEXT();
    const int ix = static_cast<int>(e + 2);
    c.W_IXHASH() = ix;
    W(ix - 2) = ix;
    W(ix - 1) = ix;
    // Extended buffers are used only when at least three fit between F and L.
    const std::int64_t next_ext = F > 0 ? std::max<std::int64_t>(0, (L - F + 1) / lngtbf) : 0;
    // nb is a first estimate that charges each buffer NWR + 8 words and three hash entries,
    // keeping 199 words in reserve; fewer than three buffers fail with -5.
    const std::int64_t nb = (lengt - (e + 3) - 3 * next_ext - 199) / (nwr + 8);
    if (nb < 3) {
        c.IERR = -5;
        c.W_NEXT() = static_cast<int>(e + 3);
        c.W_NBUF() = static_cast<int>(nb);
        for (int i = 0; i < 3; ++i) dhs_write("");
        dhs_write(" *** ERROR RETURN FROM BUOP01 *** ERROR FLAG =" + fio::edit_I(-5, 3));
        dhs_write("");
        dhs_write(FIVE + "Insufficient buffer area: LENGTH=" + fio::edit_I(lengt, 6) + " NEXT=" +
                  fio::edit_I(e + 3, 5) + " LNGTBF=" + fio::edit_I(lngtbf, 5));
        dhs_write("    " + std::string(" BUFFER AREA=") + fio::edit_I(lengt - e - 3, 8) + " BUFFER SIZE=" +
                  fio::edit_I(nwr, 6) + " NUMBER OF BUFFERS=" + fio::edit_I(nb, 5));
        dhs_write("");
        dhs_write(FIVE + "LEAVING BUOP01");
        DHS_WALKBACK();
        return;
    }
    std::int64_t m = 3 * (nb + next_ext);
    if (m % 2 == 0) m += 1;
    // NWHASH is the first odd number above m with no odd divisor up to its rounded square root
    // plus one: 10 buffers give m = 31 and NWHASH = 37, passing 33 and 35.
    std::int64_t nwhash = m + 2;
    for (;; nwhash += 2) {
        const auto limit = static_cast<std::int64_t>(std::lround(std::sqrt(static_cast<float>(nwhash)))) + 1;
        bool prime = true;
        for (std::int64_t d = 3; d <= limit && d < nwhash; d += 2)
            if (nwhash % d == 0) {
                prime = false;
                break;
            }
        if (prime) break;
    }
    // W(ix) holds the extended area's start or 0, W(ix + 1) the table size and W(ix + 2) the count
    // of buffers taken so far; the entries follow at ix + 3.
    W(ix) = static_cast<std::int32_t>(next_ext >= 3 ? F : 0);
    W(ix + 1) = static_cast<std::int32_t>(nwhash);
    if (c.IPSWAL >= 0)
        dhs_write("    " + std::string(" HASHING TABLE WITH ") + fio::edit_I(nwhash, 6) + " ENTRIES AT INDEX" +
                  fio::edit_I(ix, 5));
    // The first buffer's link word P - 2 comes right after the last table entry.
    const std::int64_t p0 = e + nwhash + 7;
    c.W_NEXT() = static_cast<int>(p0);
    // nb2 equals the count pool_buffer derives, (LENGT - W_NEXT - 197) / LNGTBF, so the two agree
    // on where the extended buffers start.
    const std::int64_t nb2 = (lengt - (e + nwhash + 5) - 199) / lngtbf;
    c.W_NBUF() = static_cast<int>(std::max<std::int64_t>(nb2, 0));
    // The buffers join the free list when first taken (IBGT02), in the
    // order of the pool, so that the set-up touches none of them.
    W(ix + 2) = 0;
    b.BLOCK_INDEX.clear();
    b.BLOCK_INDEX.reserve(static_cast<std::size_t>(std::max<std::int64_t>(nb2 + next_ext, 0)));
    if (c.IPSWAL >= 0)
        dhs_write("    " + std::string(" BUFFER AREA=") + fio::edit_I(lengt - c.W_NEXT(), 8) + " BUFFER SIZE=" +
                  fio::edit_I(nwr, 6) + " NUMBER OF BUFFERS=" + fio::edit_I(nb2, 5));
    if (next_ext >= 3) {
        c.W_NBUF() = static_cast<int>(nb2 + next_ext);
        if (c.IPSWAL >= 0) {
            dhs_write("    " + std::string(" EXTENDED BUFFER AREA=") + fio::edit_I(L - F, 12) + " BUFFER SIZE=" +
                      fio::edit_I(nwr, 6) + " NUMBER OF BUFFERS=" + fio::edit_I(next_ext, 5));
            dhs_write("");
        }
    }
    if (c.IPSWAL > 1) {
        dhs_write("");
        dhs_write(FIVE + "LEAVING BUOP01");
    }
}

// Buffer k in pool order: the main buffers first, then those of the extended area from W(ix).
std::int64_t pool_buffer(int k) {
    auto& c = ctl();
    const std::int64_t main_count =
        std::max<std::int64_t>(0, (static_cast<std::int64_t>(c.W_LENGT()) - c.W_NEXT() - 197) / LNGTBF());
    return k < main_count ? c.W_NEXT() + static_cast<std::int64_t>(k) * LNGTBF()
                          : W(c.W_IXHASH()) + (k - main_count) * LNGTBF();
}

int pool_buffers_taken() { return W(ctl().W_IXHASH() + 2); }

// On a hit, returns the buffer of the block holding LAD with NW = 0. On a miss, returns minus the
// buffer of the nearest pooled later block within the NW words from LAD, with NW cut to the words
// before it, or 0 when there is none.
int IBTS02(int M, int LAD, int& NW) {
    auto& c = ctl();
    const int ix = c.W_IXHASH();
    const int nwr = c.W_NWR();
    if (ix < 1 || NWHASH() < 1) {
        dhs_write(" *** ERROR Hashing table is corrupted. IXHASH:" + fio::edit_I(ix, 8) + " NWHASH:" +
                  fio::edit_I(ix < 1 ? 0 : NWHASH(), 8));
        DHS_WALKBACK();
        return 0;
    }
    if (nwr < 1) {
        dhs_write(" *** ERROR NWR is wrong: " + fio::edit_I(nwr, 8));
        DHS_WALKBACK();
        return 0;
    }
    // The block is the multiple of NWR at or below LAD: NWR 100 and LAD 250 give b = 200 and r =
    // 50.
    const std::int64_t r = LAD % nwr;
    const std::int64_t b = LAD - r;
    const std::int64_t t = hash_of(M, b);
    const int e = indexed_buffer(M, b);
    if (e > 0) {
        // An entry left at -1 by an earlier collision names the buffer again.
        auto& entry = hash_entry(t);
        if (entry == 0) {
            entry = e;
            DHS_WALKBACK();
        } else if (entry == -1) {
            entry = e;
        }
        // A block whose own write behind is pending has it finished and is relinked before use.
        if (PW(M, PK_WRITE_BEHIND) == -e) {
            const int s = dhs_finish_pending(M, true);
            if (s < 0) return s;
        }
        make_newest(M, e);
        NW = 0;
        return e;
    }
    // The nearest later block of the stretch: looked up block by block, or
    // for a stretch longer than the pool by one walk of the file's ring.
    const std::int64_t blocks = (static_cast<std::int64_t>(NW) + r - 1) / nwr;
    if (blocks <= static_cast<std::int64_t>(bc().BLOCK_INDEX.size())) {
        for (std::int64_t k = 1; k <= blocks; ++k) {
            const int y = indexed_buffer(M, b + k * nwr);
            if (y > 0) {
                NW = static_cast<int>(W(y) - static_cast<std::int64_t>(LAD));
                return -y;
            }
        }
        return 0;
    }
    std::int64_t limit = NW;
    int best = 0;
    int count = 0;
    int X = W(M - 1);
    while (X != M && X != 0) {
        // A ring member below its packet node ends the walk with IERR -1, and more steps than
        // buffers ends it with IERR -2.
        if (X < M) {
            c.IERR = -1;
            dhs_write(FIVE + "ERROR RETURN FROM IBTS02 ERROR FLAG:" + fio::edit_I(-1, 4));
            dhs_write(FIVE + "A buffer in front of control packet. INDX:" + fio::edit_I(M, 8) + " LAD:" +
                      fio::edit_I(X, 12));
            DHS_WALKBACK();
            c.IPSWMD = 4;
            bc().OPERATION = 3;
            DHS_TRACE_TRANSFER(0);
            return 0;
        }
        if (++count > c.W_NBUF()) {
            c.IERR = -2;
            dhs_write(FIVE + "ERROR RETURN FROM IBTS02 ERROR FLAG:" + fio::edit_I(-2, 4));
            dhs_write(FIVE + "Chain of buffers is linked in loop. N:" + fio::edit_I(count, 8));
            DHS_WALKBACK();
            return 0;
        }
        const std::int64_t d = static_cast<std::int64_t>(W(X)) - LAD;
        // limit starts at NW, so only blocks the stretch reaches count, and each closer block
        // shrinks it.
        if (d > 0 && d < limit) {
            best = -X;
            limit = d;
        }
        X = W(X - 1);
    }
    NW = static_cast<int>(limit);
    return best;
}

// Takes a buffer for packet node M and links it as the newest in M's ring, with address, owner and
// ordering word 0. A negative return is a failed write-back, a failed wait or a damaged table.
int IBGT02(int M, int LAD, int IBUF) {
    auto& c = ctl();
    const int ix = c.W_IXHASH();
    const int nwr = c.W_NWR();
    int P = 0;
    bool taken_pending = false;
    if (IBUF > 0) {
        P = IBUF;
    } else if (W(ix + 2) < c.W_NBUF()) {
        // A buffer never taken before: every buffer before it in the pool
        // has been, and free buffers go to the end of the free list.
        P = static_cast<int>(pool_buffer(W(ix + 2)++));
        W(P) = 0;
        W(P + 1) = 0;
        W(P + 2) = 0;
        goto assign;
    } else if (W(ix - 2) > ix && W(ix - 1) > ix) {
        P = W(ix - 1);
        if (c.IPSWMD < -3)
            dhs_write(" IBGT02 FREE BUFFER: I=" + fio::edit_I(M, 6) + " K=" + fio::edit_I(W(P + 1), 6) + " LAD=" +
                      fio::edit_I(P, 6) + fio::edit_I(W(P - 2), 6) + fio::edit_I(W(P - 1), 6));
        ring_unlink(P);
        goto assign;
    } else {
        // Otherwise the buffer comes from the oldest end of a ring: of each file packet with a
        // non-negative sector word, of the CD master packet and of each CD-array entry. The one
        // with the lowest word at P + 2 wins, starting from the first pool buffer.
        const int next = c.W_NEXT();
        P = next;
        for (int f = 1; f <= c.W_NMDF(); ++f) {
            const int Mf = DHS_LPACK * f;
            if (PW(Mf, PK_SECTOR) < 0) continue;
            const int X = W(Mf - 2);
            if (X >= next && W(X + 2) < W(P + 2)) P = X;
        }
        if (c.W_NCDF() > 0) {
            const auto& cd = dhs_cd_control();
            std::vector<int> heads{cd.MASTER_PACKET};
            for (int k = 1; k <= cd.NCDA; ++k) heads.push_back(cd.D + cd.ENTRY_WIDTH * k);
            for (int h : heads) {
                if (h <= 0) continue;
                const int X = W(h - 2);
                if (X >= next && W(X + 2) < W(P + 2)) P = X;
            }
        }
    }
    {
        // The owner's write behind, if any, is finished first; its buffer
        // is taken instead when it was used no later.
        const int owner = std::abs(W(P + 1));
        if (owner != 0 && PW(owner, PK_WRITE_BEHIND) < 0) {
            const int Q = -PW(owner, PK_WRITE_BEHIND);
            // The pending buffer is taken when its P + 2 word is no higher; it then needs neither
            // relink nor write-back.
            const bool take_q = W(Q + 2) <= W(P + 2);
            const int s = dhs_finish_pending(owner, !take_q);
            if (s < 0) {
                dhs_write(" *** ERROR RETURN FROM IBGT02 ***");
                dhs_write(FIVE + "ERROR FLAG =" + fio::edit_I(s, 3));
                if (s == -7) {
                    dhs_write(FIVE + "Unable to extend file size.");
                    c.IERR = -7;
                }
                DHS_WALKBACK();
                return -std::abs(s);
            }
            if (take_q) {
                W(Q - 2) = 0;
                W(Q - 1) = 0;
                P = Q;
                taken_pending = true;
            }
        }
    }
    // Only buffers still in a ring are unlinked, since a pending buffer carries negative links.
    if (!taken_pending && W(P - 2) > 0 && W(P - 1) > 0) ring_unlink(P);
assign:
    // A positive owner means modified words, so the block is written first, together with the
    // following modified blocks of the same file.
    if (!taken_pending && W(P + 1) > 0) {
        const int owner = W(P + 1);
        bc().LAD = P;
        if (c.IPSWMD != 0) DHS_TRACE_TRANSFER(2);
        int expected = nwr;
        const int s = write_back(P, expected);
        bc().IST = s;
        if (s != expected) {
            dhs_write(" *** ERROR FROM IBGT02 ***");
            dhs_write(" ERROR WRITING BUFFER TO FILE" + fio::edit_I(s, 10) + fio::edit_I(LAD, 10) +
                      fio::edit_I(nwr, 10));
            c.IPSWMD = 3;
            bc().OPERATION = 3;
            DHS_TRACE_TRANSFER(3);
            c.IPSWMD = 0;
            DHS_WALKBACK();
            if (s == -7) c.IERR = -7;
            dhs_error_print_line(owner, W(P), nwr);
            // The buffer keeps its words and goes back to its owner.
            ring_link_newest(owner, P);
            return -std::abs(s);
        }
    }
    // The old block's hash and index entries go before the buffer takes its new role; a mismatch
    // returns -255 after HCHK02.
    if (W(P + 1) != 0) {
        const int owner = std::abs(W(P + 1));
        const std::int64_t t = hash_of(owner, W(P));
        if (!hash_remove(P, t)) {
            dhs_write(" IBGT02 Undetected error in hashing table." + fio::edit_I(hash_entry(t), 6) +
                      fio::edit_I(P, 6) + fio::edit_I(t, 6) + fio::edit_I(owner, 6));
            DHS_WALKBACK();
            HCHK02(true);
            return -255;
        }
    }
    W(P) = 0;
    W(P + 1) = 0;
    W(P + 2) = 0;
    ring_link_newest(M, P);
    return P;
}

// Looks down from LENGT in steps of DHS_LPACK for a slot above the last buffer whose words T - 8,
// T - 2 and T - 1 are 0. It copies the DHS_LPACK words of packet M from M - 18 on into it and
// links it into M's ring as newest; with no slot, IERR is -1 and 0 is returned.
int DHS_EXTRA_PACKET(int M) {
    auto& c = ctl();
    const std::int64_t last = c.W_NEXT() + static_cast<std::int64_t>(c.W_NBUF()) * LNGTBF();
    for (std::int64_t T = c.W_LENGT(); T - 18 > last; T -= DHS_LPACK) {
        if (W(T - 8) != 0 || W(T - 2) != 0 || W(T - 1) != 0) continue;
        for (int w = 0; w < DHS_LPACK; ++w) W(T - 18 + w) = W(static_cast<std::int64_t>(M) - 18 + w);
        ring_link_newest(M, static_cast<int>(T));
        W(T - 8) = 0;
        return static_cast<int>(T);
    }
    c.IERR = -1;
    dhs_error_frame("DHS_EXTRA_PACKET");
    dhs_write(FIVE + "No free slot for an extra control packet.");
    DHS_WALKBACK();
    return 0;
}

}  // namespace brakor
