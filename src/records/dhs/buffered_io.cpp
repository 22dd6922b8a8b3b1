/*
 * Reads and writes stretches of words of a file through the buffer pool, walking the file address
 * one block at a time. A pooled block is copied straight to or from its buffer. A long aligned
 * stretch goes directly to the file: when reading, pooled blocks are laid over the words that came
 * in; when writing, they are discarded first. An unpooled results-file block may come from the
 * file's mapping. Any other block gets a buffer, filled from the file or with IZERO and entered in
 * the hashing table. A pending write of the file is completed before any block missing from the
 * pool is fetched. The buffer control words (OPERATION, INDX, LAD, N, IP, IA, IST) track the
 * running transfer for the trace and the error lines.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/fio/format.hpp"
#include "records/dhs/buffer_pool.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/dhs/dhs_messages.hpp"
#include "records/dhs/unit_transfer.hpp"
#include "records/dhs/dhs_local.hpp"

namespace brakor {
namespace {

using namespace local;

// Gives buffer P the next use stamp, so the newest access carries the highest stamp and the clock
// advances once per access.
void stamp(int P) {
    auto& b = dhs_buffer_control();
    W(static_cast<std::int64_t>(P) + 2) = b.USE_CLOCK;
    ++b.USE_CLOCK;
}

// True when a block read at address a would start at or beyond the known
// end of the file: it holds no words there, and the read is not made.
bool beyond_end(int unit, std::int64_t a) {
    // A negative length means the end is not known, and then no address counts as beyond it.
    const std::int64_t length = unit_word(unit, PK_LENGTH);
    return length >= 0 && a >= length;
}

// With a sector size above 1, a direct transfer needs only a sector-aligned address, which may
// start inside a block; otherwise the address must start a block (r, the offset in it, is 0).
bool aligned(int M, std::int64_t a, std::int64_t r) {
    const int s = PW(M, PK_SECTOR);
    return s > 1 ? a % s == 0 : r == 0;
}

// The running words of the transfer, for the trace and the CD-array block
// access (LAD is the buffer of the last copy).
void progress(std::int64_t n, std::int64_t a, std::int64_t ia) {
    // IA is stored 1-based: an array index ia of 0 is reported as 1.
    auto& b = dhs_buffer_control();
    b.N = static_cast<int>(n);
    b.IP = static_cast<int>(a);
    b.IA = static_cast<int>(ia + 1);
}

void trace(int event) {
    // Only the MD print switch decides whether a trace line is written at all.
    if (dhs_control().IPSWMD != 0) DHS_TRACE_TRANSFER(event);
}

// Writes behind the file's oldest modified buffer when LASY is on.
int write_behind(int M) {
    auto& c = dhs_control();
    if (!dhs_on(dhs_buffer_control().LASY)) return 0;
    const int X = PW(M, PK_RING_OLD);
    // Nothing is started when the file already has a pending write, when M is not a results-file
    // packet, or when the ring is empty. It is also skipped when the oldest buffer is linked
    // straight to the head, is not modified (owner not +M), or has non-positive links.
    if (PW(M, PK_WRITE_BEHIND) < 0 || M > DHS_LPACK * c.W_NMDF() || X == M || W(X - 2) == M || W(X + 1) <= 0 ||
        W(X - 2) <= 0 || W(X - 1) <= 0)
        return 0;
    // B is the oldest buffer's backward neighbour; after the unlink, both of the buffer's links
    // hold -B, and the negative links mark it as detached from any ring.
    const int B = W(X - 1);
    ring_unlink(X);
    W(X - 2) = -B;
    W(X - 1) = -B;
    // Packet word -X marks the pending write that dhs_finish_pending completes later; until then X
    // is in no ring.
    PW(M, PK_WRITE_BEHIND) = -X;
    const int unit = PW(M, PK_UNIT_INDEX);
    DHS_MARK_PENDING(unit);
    dhs_buffer_control().IST = W(X);
    const int nwr = c.W_NWR();
    trace(7);
    // Any negative status from starting the output becomes -12.
    const int s = IOUT00(unit, nwr, w_span(X + 3, nwr), W(X), pend_of(M));
    return s < 0 ? -12 : 0;
}

// Prints the IBRD02 error frame with the caller's original IP, shows the walkback, and hands the
// code back unchanged as the read's result.
int read_failure(int code, int M, int NW, int IP) {
    for (int i = 0; i < 3; ++i) dhs_write("");
    dhs_write(" *** ERROR RETURN FROM IBRD02 ***");
    dhs_write("");
    dhs_write(FIVE + "ERROR FLAG =" + fio::edit_I(code, 3));
    dhs_write("");
    dhs_write(FIVE + "INPUT ARGUMENTS : INDX=" + fio::edit_I(M, 4) + " NW=" + fio::edit_I(NW, 5) + " IP=" +
              fio::edit_I(IP, 15));
    DHS_WALKBACK();
    return code;
}

void write_frame_head(int code) {
    dhs_write("");
    dhs_write("");
    dhs_write(" *** ERROR RETURN FROM IBWT02 ***");
    dhs_write(FIVE + "ERROR FLAG =" + fio::edit_I(code, 3));
}

// The specific line, when given, goes between the error flag and the arguments; the walkback is
// shown only when walk is set.
int write_failure(int code, int M, int NW, int IP, const std::string& specific = {}, bool walk = false) {
    write_frame_head(code);
    if (!specific.empty()) dhs_write(specific);
    dhs_write(FIVE + "Input arguments: INDX=" + fio::edit_I(M, 12) + " NW=" + fio::edit_I(NW, 12) + " IP=" +
              fio::edit_I(IP, 12));
    if (walk) DHS_WALKBACK();
    return code;
}

}  // namespace

int IBRD02(int M, int NW, std::span<std::int32_t> ARRAY, int& IP) {
    auto& c = dhs_control();
    auto& bcw = dhs_buffer_control();
    const int nwr = c.W_NWR();
    const int ip_in = IP;
    bcw.OPERATION = 2;
    bcw.INDX = M;
    bcw.LAD = 0;
    progress(NW, static_cast<std::int64_t>(IP) - 1, 0);
    trace(0);
    // The read may end at most one word past the high-water mark. Example: HWM 100, IP 1, NW 102
    // gives 100 - 102 - 0 = -2, so -20 is returned with no print.
    if (static_cast<std::int64_t>(PW(M, PK_HWM)) - NW - (static_cast<std::int64_t>(IP) - 1) < -1) return -20;
    if (NW < 0) return read_failure(-4, M, NW, ip_in);
    if (static_cast<std::size_t>(NW) > ARRAY.size()) throw std::logic_error("IBRD02: array shorter than NW");
    std::int64_t n = NW;
    std::int64_t a = static_cast<std::int64_t>(IP) - 1;
    std::int64_t ia = 0;
    while (n > 0) {
        // r is the offset inside the block and b the block's start. Example: NWR 512 and a 1000
        // give r 488, b 512, and at most 24 words from this block.
        const std::int64_t r = a % nwr;
        const std::int64_t b = a - r;
        int nn = static_cast<int>(std::min<std::int64_t>(n, INT32_MAX));
        int P = IBTS02(M, static_cast<int>(a), nn);
        if (P > 0) {
        copy:
            const std::int64_t k = std::min<std::int64_t>(nwr - r, n);
            bcw.LAD = P;
            progress(n, a, ia);
            trace(1);
            std::copy_n(&W(P + 3 + r), k, ARRAY.begin() + ia);
            stamp(P);
            a += k;
            ia += k;
            n -= k;
            continue;
        }
        // The block may be the one whose write is still pending, so the write is completed first
        // and the same address is looked up again, without advancing.
        if (PW(M, PK_WRITE_BEHIND) < 0) {
            if (dhs_finish_pending(M) < 0) return read_failure(-11, M, NW, ip_in);
            continue;
        }
        if (n >= bcw.DIRTRA && bcw.DIRTRA >= 0 && n >= nwr && aligned(M, a, r) &&
            !beyond_end(PW(M, PK_UNIT_INDEX), a)) {
            // The stretch runs up to the last whole block boundary. Example: NWR 512, r 100, n
            // 1300 gives (1400 / 512) * 512 - 100 = 924 words, ending at b + 1024.
            const std::int64_t cnt = ((n + r) / nwr) * nwr - r;
            std::int64_t got = 0;
            bool eof = false;
            while (got < cnt) {
                // Chunks stop NWR short of INT32_MAX, so each chunk's address and count stay
                // within int.
                const auto chunk = static_cast<int>(std::min<std::int64_t>(cnt - got, INT32_MAX - nwr));
                const int s = IINP00(PW(M, PK_UNIT_INDEX), chunk, ARRAY.subspan(ia + got, chunk),
                                     static_cast<int>(a + got), pend_of(M));
                bcw.IST = s;
                if (s == -3) {
                    // The end of the file: the stretch goes through the buffers.
                    auto& c2 = dhs_control();
                    const int level = c2.IPSWMD;
                    // This trace line is written with IPSWMD at -3, and the level is restored
                    // after it. The block then falls through to the mapped or buffered path below.
                    c2.IPSWMD = -3;
                    DHS_TRACE_TRANSFER(4);
                    c2.IPSWMD = level;
                    eof = true;
                    break;
                }
                trace(5);
                if (s < 1) return read_failure(-1, M, NW, ip_in);
                got += s;
            }
            if (!eof) {
                // Pooled blocks of the stretch overlay what came from the file.
                std::int64_t done = 0;
                while (done < cnt) {
                    int want = static_cast<int>(cnt - done);
                    // A negative Q means the next pooled block is further on, and want now holds
                    // the distance to it, which is skipped. A zero Q means no more of the stretch
                    // is pooled.
                    const int Q = IBTS02(M, static_cast<int>(a + done), want);
                    if (Q <= 0) {
                        if (Q == 0) break;
                        done += want;
                        continue;
                    }
                    const std::int64_t off = a + done - W(Q);
                    const std::int64_t k = std::min<std::int64_t>(nwr - off, cnt - done);
                    // A free buffer found through the hashing table is reported as -7.
                    if (W(Q + 1) == 0) return read_failure(-7, M, NW, ip_in);
                    // Only a modified buffer (owner +M) holds words newer than the file; a buffer
                    // with owner -M already matches what was read.
                    if (W(Q + 1) > 0) std::copy_n(&W(Q + 3 + off), k, ARRAY.begin() + ia + done);
                    stamp(Q);
                    done += k;
                }
                a += cnt;
                ia += cnt;
                n -= cnt;
                continue;
            }
        }
        // A block of a results file that is not pooled is copied from the
        // file's mapping as far as the request needs it, without a buffer:
        // the file holds its words, as every modified block is pooled and
        // no write is pending.  Control-array files keep their blocks in
        // buffers (their block access works on the buffer), and a traced
        // run shows every block read.
        if (!dhs_blocks_traced() && M <= DHS_LPACK * c.W_NMDF()) {
            const std::int64_t k = std::min<std::int64_t>(nwr - r, n);
            // When mapped_input declines, the block falls through to the buffered path.
            if (mapped_input(PW(M, PK_UNIT_INDEX), static_cast<int>(k), ARRAY.subspan(ia, k), a)) {
                a += k;
                ia += k;
                n -= k;
                continue;
            }
        }
        P = IBGT02(M, static_cast<int>(b), 0);
        // -7 from IBGT02 gets its own line; every other failure to get a buffer is reported as -6.
        if (P == -7) {
            dhs_write(FIVE + "Unable to extend file size.");
            return read_failure(-7, M, NW, ip_in);
        }
        if (P < 0) return read_failure(-6, M, NW, ip_in);
        W(P) = static_cast<std::int32_t>(b);
        // Owner -M marks the buffer as holding the file's words, so it need not be written back.
        W(P + 1) = -M;
        hash_add(P, M, b);
        bcw.LAD = P;
        trace(3);
        int s = beyond_end(PW(M, PK_UNIT_INDEX), b)
                    ? 0
                    : IINP00(PW(M, PK_UNIT_INDEX), nwr, w_span(P + 3, nwr), static_cast<int>(b), pend_of(M));
        // Reaching the end of the file counts as 0 words, and the whole block becomes IZERO. A
        // block starting at or past the known end is not read at all.
        if (s == -3) s = 0;
        if (s < 0 || s > nwr) return read_failure(-3, M, NW, ip_in);
        std::fill_n(&W(P + 3 + s), nwr - s, bcw.IZERO);
        // Continues at the copy step above, with r and b unchanged.
        goto copy;
    }
    IP = static_cast<int>(a + 1);
    // The write-behind is offered only after the whole read succeeded; its failure is reported as
    // -12.
    const int wb = write_behind(M);
    if (wb < 0) return read_failure(wb, M, NW, ip_in);
    return NW;
}

// Writes NW words from ARRAY and raises the high-water mark to the end of the words written, so
// later reads see them.
int IBWT02(int M, int NW, std::span<std::int32_t> ARRAY, int& IP) {
    auto& c = dhs_control();
    auto& bcw = dhs_buffer_control();
    const int nwr = c.W_NWR();
    const int ip_in = IP;
    bcw.OPERATION = 1;
    bcw.INDX = M;
    bcw.LAD = 0;
    progress(NW, static_cast<std::int64_t>(IP) - 1, 0);
    trace(0);
    if (NW < 0) return write_failure(-4, M, NW, ip_in);
    if (static_cast<std::size_t>(NW) > ARRAY.size()) throw std::logic_error("IBWT02: array shorter than NW");
    std::int64_t n = NW;
    std::int64_t a = static_cast<std::int64_t>(IP) - 1;
    std::int64_t ia = 0;
    const int unit = PW(M, PK_UNIT_INDEX);
    auto raise_hwm = [&](std::int64_t end) {
        if (end > PW(M, PK_HWM)) PW(M, PK_HWM) = static_cast<std::int32_t>(end);
    };
    while (n > 0) {
        const std::int64_t r = a % nwr;
        const std::int64_t b = a - r;
        // The lookup is made at the block's start with r added to the count, so the stretch is
        // measured from the block boundary.
        int nn = static_cast<int>(std::min<std::int64_t>(n + r, INT32_MAX));
        int P = IBTS02(M, static_cast<int>(b), nn);
        if (P > 0) {
        copy:
            // Owner +M marks the buffer as modified, to be written back before it is reused.
            W(P + 1) = M;
            const std::int64_t k = std::min<std::int64_t>(nwr - r, n);
            bcw.LAD = P;
            progress(n, a, ia);
            trace(1);
            std::copy_n(ARRAY.begin() + ia, k, &W(P + 3 + r));
            stamp(P);
            a += k;
            raise_hwm(a);
            ia += k;
            n -= k;
            continue;
        }
        if (PW(M, PK_WRITE_BEHIND) < 0) {
            const int s = dhs_finish_pending(M);
            // A -7 from the completion is passed through; every other failure becomes -11.
            if (s < 0) return write_failure(s == -7 ? -7 : -11, M, NW, ip_in);
            continue;
        }
        if (PW(M, PK_HWM) < 0) return write_failure(-9, M, NW, ip_in);
        const std::int64_t hwm = PW(M, PK_HWM);
        // kmax is the high-water mark rounded up to whole blocks. Example: HWM 1000 and NWR 512
        // give ((999 / 512) + 1) * 512 = 1024; HWM 0 gives 0.
        const std::int64_t kmax = hwm == 0 ? 0 : ((hwm - 1) / nwr + 1) * nwr;
        // With LZERO on, a block beyond kmax takes the buffered path, so the gap before it is
        // cleared there.
        if ((!dhs_on(bcw.LZERO) || b <= kmax) && n >= bcw.DIRTRA && n >= nwr && aligned(M, a, r)) {
            const std::int64_t cnt = nwr * ((n + r) / nwr) - r;
            // Pooled blocks of the stretch are discarded first.
            for (;;) {
                int want = static_cast<int>(std::min<std::int64_t>(nwr * ((n + r) / nwr), INT32_MAX));
                // A pooled first block (Q > 0) is written through its buffer instead of directly.
                const int Q = IBTS02(M, static_cast<int>(b), want);
                if (Q > 0) {
                    P = Q;
                    break;
                }
                if (Q == 0) break;
                const int X = -Q;
                // Each later pooled block lies wholly inside the stretch, so the direct write
                // replaces all its words and the buffer is dropped unwritten.
                if (!hash_remove(X, hash_of(M, W(X)))) {
                    DHS_WALKBACK();
                    return write_failure(-255, M, NW, ip_in, FIVE + "Undetected error in hashing table.");
                }
                W(X) = 0;
                ring_unlink(X);
                // The dropped buffer goes back on the free list with address, owner and stamp
                // zeroed.
                ring_link_oldest(c.W_IXHASH(), X);
                W(X + 1) = 0;
                W(X + 2) = 0;
            }
            if (P > 0) goto copy;
            std::int64_t put = 0;
            while (put < cnt) {
                const auto chunk = static_cast<int>(std::min<std::int64_t>(cnt - put, INT32_MAX - nwr));
                const int s = IOUT00(unit, chunk, ARRAY.subspan(ia + put, chunk), static_cast<int>(a + put),
                                     pend_of(M));
                bcw.IST = s;
                trace(5);
                if (s < 1) {
                    // -7 from the output passes through; any other failure becomes -1.
                    const int code = s == -7 ? -7 : -1;
                    write_frame_head(code);
                    dhs_write(FIVE + "Error from direct transfer. IST=" + fio::edit_I(s, 12) + " INDF=" +
                              fio::edit_I(unit, 12) + " IP=" + fio::edit_I(a + put, 12) + " NO=" +
                              fio::edit_I(chunk, 12));
                    DHS_WALKBACK();
                    dhs_error_print_line(M, a + put, chunk);
                    return code;
                }
                put += s;
            }
            a += cnt;
            ia += cnt;
            n -= cnt;
            raise_hwm(a);
            continue;
        }
        P = IBGT02(M, static_cast<int>(b), 0);
        if (P < 0) return write_failure(-6, M, NW, ip_in);
        W(P) = static_cast<std::int32_t>(b);
        hash_add(P, M, b);
        auto block = w_span(P + 3, nwr);
        // A block at or past kmax was never written, so it starts as IZERO and is not read.
        if (b >= kmax) {
            std::fill(block.begin(), block.end(), bcw.IZERO);
        } else if (r != 0 || n < nwr) {
            bcw.LAD = P;
            trace(3);
            int s = beyond_end(unit, b) ? 0 : IINP00(unit, nwr, block, static_cast<int>(b), pend_of(M));
            if (s == -3) s = 0;
            if (s < 0 || s > nwr) {
                bcw.OPERATION = 3;
                return write_failure(-3, M, NW, ip_in, {}, true);
            }
            std::fill(block.begin() + s, block.end(), bcw.IZERO);
        }
        W(P + 1) = M;
        // Past the file's end (nothing was ever written from kmax on) the
        // gap reads back as zero words by itself.
        if (b > kmax && dhs_on(bcw.LZERO) && !(bcw.IZERO == 0 && beyond_end(unit, kmax))) {
            // The blocks between the written part and this one are cleared
            // on the file first, so that no stale words show through; up to
            // 256 blocks a write, not one system call per block of the gap.
            const std::int64_t gap_blocks = std::min<std::int64_t>(256, (b - kmax + nwr - 1) / nwr);
            // The gap between kmax and b is a whole number of blocks. Example: NWR 512, kmax 1024,
            // b 4096 gives 6 blocks, so 3072 IZERO words are written in one call.
            std::vector<std::int32_t> zeros(static_cast<std::size_t>(gap_blocks * nwr), bcw.IZERO);
            std::int64_t k = kmax;
            while (k < b) {
                const int count = static_cast<int>(std::min<std::int64_t>(b - k, static_cast<std::int64_t>(zeros.size())));
                const int s = IOUT00(unit, count, zeros, static_cast<int>(k), pend_of(M));
                bcw.IST = s;
                trace(4);
                if (s < 1) {
                    const int code = s == -7 ? -7 : -2;
                    write_frame_head(code);
                    dhs_write(FIVE + "Error clearing a block on file. IST=" + fio::edit_I(s, 12) + " INDF=" +
                              fio::edit_I(unit, 12) + " L=" + fio::edit_I(k, 12) + " NWR=" + fio::edit_I(count, 12));
                    DHS_WALKBACK();
                    dhs_error_print_line(M, k, count);
                    return code;
                }
                k += s;
            }
            // If a write reports more words than it was asked for, k passes b and the call fails
            // with -4.
            if (k != b) return write_failure(-4, M, NW, ip_in);
        }
        goto copy;
    }
    IP = static_cast<int>(a + 1);
    // The file error line is printed with the advanced IP and NW before -12 is returned.
    if (write_behind(M) < 0) {
        dhs_error_print_line(M, IP, NW);
        return -12;
    }
    return NW;
}

}  // namespace brakor
