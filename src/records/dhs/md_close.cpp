// Flush of the buffer pool and close of MD-files.
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/fio/format.hpp"
#include "records/dhs/buffer_pool.hpp"
#include "records/dhs/cd_arrays.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/dhs/dhs_local.hpp"
#include "records/dhs/md_files.hpp"
#include "records/dhs/unit_transfer.hpp"

namespace brakor {
namespace {

using namespace local;

constexpr int ACCOUNT_WORDS = 10;

// The system is running: start-up has set the pool up.
bool started() {
    auto& c = dhs_control();
    return c.W_NEXT() > 0 && c.W_IXHASH() > 0;
}

// Frees buffer P: out of its ring, into the free list as the head's
// forward neighbour, every word zero when `clear_data`.
void free_buffer(int P, bool clear_data) {
    auto& c = dhs_control();
    if (W(P - 2) > 0 && W(P - 1) > 0) ring_unlink(P);
    ring_link_oldest(c.W_IXHASH(), P);
    W(P) = 0;
    W(static_cast<std::int64_t>(P) + 1) = 0;
    W(static_cast<std::int64_t>(P) + 2) = 0;
    if (clear_data) {
        auto block = w_span(static_cast<std::int64_t>(P) + 3, c.W_NWR());
        std::fill(block.begin(), block.end(), 0);
    }
}

using Item = ChainItem;
bool read_item(int M, int p, Item& item) { return read_chain_item(M, p, item); }

bool write_words(int M, std::int64_t address, std::span<std::int32_t> words) {
    if (address < 1 || address > INT32_MAX) return false;
    int ip = static_cast<int>(address);
    return IBWT02(M, static_cast<int>(words.size()), words, ip) == static_cast<int>(words.size());
}

// The high-water mark into the identification value at p + h: value word 2,
// or value words 5 and 6 as a two-word integer (the mark, 0) for a file of
// integer data type 2.  A word beyond the value's length is never written:
// it is the head of the next item.
void write_mark(int M, int p, const Item& item, bool two_word) {
    std::array<std::int32_t, 2> mark{PW(M, PK_HWM), 0};
    if (two_word)
        write_words(M, static_cast<std::int64_t>(p) + item.h + 4,
                    std::span<std::int32_t>(mark.data(), item.n >= 6 ? 2 : 1));
    else
        write_words(M, static_cast<std::int64_t>(p) + item.h + 1, std::span<std::int32_t>(mark.data(), 1));
}

// The allocation account of file f back into the file, at the word address
// its second word names, when it is kept there (status above 1).
void write_account(int M, int f, int type) {
    if (dhs_control().W_NCDF() == 0) return;
    if (ICDR00(10, 10 * f + 1) <= 1) return;
    std::vector<std::int32_t> account(ACCOUNT_WORDS);
    int ip = 10 * f + 1;
    if (NCDR01(10, ip, ACCOUNT_WORDS, account) != 0) return;
    std::vector<std::int32_t> words;
    for (const std::int32_t w : account) {
        words.push_back(w);
        if (type == 2) words.push_back(0);
    }
    // The account was written into the file when it was made: an account
    // that begins or ends beyond the file's high-water mark is damage, and
    // writing there would grow the file to it (and, near the largest
    // integer, past the last word address a 32-bit mark can hold).
    const std::int64_t last = static_cast<std::int64_t>(account[1]) + static_cast<std::int64_t>(words.size()) - 1;
    if (account[1] < 1 || last > PW(M, PK_HWM)) return;
    write_words(M, account[1], words);
}

// Identification keys and the integer data type of their value.
bool identification(const Item& item) { return item.key == "BRAKOR  " || item.key == "SCRATCH "; }
int data_type(const Item& item) { return item.n >= 4 ? item.value[3] : 1; }

// Closing all files: the walk of the chain of file f.
void update_items(int M, int f) {
    int p = 1;
    int type = 1;
    for (int items = 0; items < MAX_CHAIN_ITEMS; ++items) {
        Item item;
        if (!read_item(M, p, item)) return;
        if (identification(item)) {
            type = data_type(item);
            write_mark(M, p, item, item.n >= 5 && type == 2);
        } else if (item.key == "ALLOCATE") {
            write_account(M, f, type);
            return;
        } else if (item.key != "FILENAME" && item.key != "UNKNOWN ") {
            return;
        }
        const std::int64_t next = static_cast<std::int64_t>(p) + item.h + item.n;
        if (next > PW(M, PK_HWM) || next > INT32_MAX) return;
        p = static_cast<int>(next);
    }
}

void error_frame() {
    for (int i = 0; i < 3; ++i) dhs_write("");
    dhs_write(" *** ERROR RETURN FROM MACL02 ***");
    dhs_write("");
    dhs_write(FIVE + "ERROR FLAG =" + I(dhs_control().IERR, 5));
}

void leave() {
    if (dhs_control().IPSWMD > 0) {
        dhs_write("");
        dhs_write(FIVE + "LEAVING MACL02 : NW=" + I(dhs_buffer_control().N, 8));
    }
}

// Length of the file at its close: the high-water mark, 0 for a negative
// block setting, -1 when it is open for reading only.
void close_unit(int M) {
    auto& b = dhs_buffer_control();
    b.N = PW(M, PK_MAXLEN) < 0 ? -1 : PW(M, PK_SECTOR) < 0 ? 0
                                                           : PW(M, PK_HWM);
    DHS_CLOSE_UNIT(PW(M, PK_UNIT_INDEX));
}

// Closing one file: its buffers written and given back; 0 or the code.
int release_buffers(int M) {
    auto& c = dhs_control();
    const int nwr = c.W_NWR();
    if (PW(M, PK_WRITE_BEHIND) < 0) {
        const int s = dhs_finish_pending(M);
        if (s < 0) {
            c.IERR = -211;
            dhs_write(" *** Error from finish of asyncronous transfer. IST:" + I(s, 6));
            return -211;
        }
    }
    int count = 0;
    for (int X = W(M - 1); X > M; X = W(M - 1)) {
        if (W(static_cast<std::int64_t>(X) + 1) > 0) {
            if (c.IPSWMD != 0) {
                dhs_buffer_control().LAD = X;
                DHS_TRACE_TRANSFER(2);
            }
            const int s = IOUT00(PW(M, PK_UNIT_INDEX), nwr, w_span(static_cast<std::int64_t>(X) + 3, nwr), W(X),
                                 M - DHS_LPACK + 1);
            if (s != nwr) {
                c.IERR = -2;
                dhs_write(" *** Error writing buffer to disk. IST:" + I(s, 6));
                return -2;
            }
        }
        const std::int64_t t = hash_of(M, W(X));
        if (!hash_remove(X, t)) {
            c.IERR = -255;
            dhs_write(" MACL02 Undetected error in hashing table.");
            dhs_write("        Hash value        " + I(t, 8));
            dhs_write("        Hash table index  " + I(c.W_IXHASH(), 8));
            dhs_write("        Hash table entry L" + I(hash_entry(t), 8));
            dhs_write("        Buffer index   LAD" + I(X, 8));
            dhs_write("        NRBUF=" + I(W(static_cast<std::int64_t>(X) + 1), 8));
            dhs_write("        Record address" + I(W(X), 12));
            dhs_buffer_control().OPERATION = 3;
            DHS_TRACE_TRANSFER(9);
            HCHK02();
            DHS_WALKBACK();
            c.IERR = -255;
            return -255;
        }
        free_buffer(X, false);
        if (++count > c.W_NBUF()) {
            c.IERR = -204;
            dhs_write(FIVE + "CHAIN OF BUFFERS IS LINKED IN LOOP. N:" + I(count, 8));
            return -204;
        }
    }
    return 0;
}

}  // namespace

void CLOS02() {
    auto& c = dhs_control();
    auto& b = dhs_buffer_control();
    if (c.IERR < 0 || !started()) return;
    const bool talk = c.IPSWCD > 0 || c.IPSWMD > 0;
    if (talk) {
        dhs_write("");
        dhs_write(FIVE + "ENTERING CLOS02");
    }
    b.OPERATION = 6;
    const int nwr = c.W_NWR();
    const int nbuf = c.W_NBUF();
    auto fail = [&](int code) {
        c.IERR = code;
        dhs_write("");
        dhs_write(" *** ERROR RETURN FROM CLOS02 ***");
        dhs_write(FIVE + "ERROR FLAG =" + I(code, 3));
        if (talk) {
            dhs_write("");
            dhs_write(FIVE + "LEAVING CLOS02");
        }
    };
    // Buffers never taken hold nothing and are in no ring.
    const int taken = pool_buffers_taken();
    for (int visit = 0; visit < taken; ++visit) {
        const int P = static_cast<int>(pool_buffer(visit));
        const int u = W(P + 1);
        if (u != 0) {
            const int M = std::abs(u);
            if (PW(M, PK_WRITE_BEHIND) < 0) {
                const int s = dhs_finish_pending(M);
                if (s < 0) {
                    dhs_write("");
                    dhs_write(FIVE + "ERROR RETURN FROM ICHK00. IST:" + I(s, 4) + " UNIT:" +
                              I(PW(M, PK_UNIT_INDEX), 10) + " INDT:" + I(M - DHS_LPACK + 1, 10));
                    dhs_write(FIVE + "NID:" + I(visit + 1, 10) + " NB:" + I(nbuf, 10) + " LAD:" + I(P, 10) +
                              " IX:" + I(M, 10));
                    fail(-11);
                    return;
                }
            }
            if (W(P + 1) > 0) {
                b.INDX = M;
                b.LAD = P;
                if (c.IPSWMD != 0) DHS_TRACE_TRANSFER(2);
                const int s =
                    IOUT00(PW(M, PK_UNIT_INDEX), nwr, w_span(static_cast<std::int64_t>(P) + 3, nwr), W(P), M - 18);
                if (s != nwr) {
                    fail(s == -7 ? -7 : -1);
                    return;
                }
            }
        }
        free_buffer(P, true);
    }
    // Every buffer is free and clear: the pool is as after its set-up.
    const int ix = c.W_IXHASH();
    W(ix - 2) = ix;
    W(ix - 1) = ix;
    W(ix + 2) = 0;
    b.USE_CLOCK = 1;
    hash_clear();
    if (talk) {
        dhs_write("");
        dhs_write(FIVE + "LEAVING CLOS02");
    }
}

void MACL02(int IFIL) {
    auto& c = dhs_control();
    if (c.IERR < 0 || !started()) return;
    const int f = IFIL % (1 << 30);
    if (c.IPSWMD > 2) {
        dhs_write("");
        dhs_write(FIVE + "ENTERING MACL02 : IFIL=" + I(f, 5));
    }
    const int nmdf = c.W_NMDF();
    if (f < 0 || f > nmdf) {
        c.IERR = -201;
        dhs_write(" *** FILE NUMBER IS WRONG" + I(f, 8) + " MAXIMUM" + I(nmdf, 8));
        error_frame();
        leave();
        return;
    }
    if (f == 0) {
        for (int g = 1; g <= nmdf; ++g) {
            const int M = DHS_LPACK * g;
            if (PW(M, PK_MAXLEN) > 0 && PW(M, PK_SECTOR) >= 0) update_items(M, g);
        }
        CLOS02();
        if (c.IERR < 0) {
            error_frame();
            leave();
            return;
        }
        for (int g = 1; g <= nmdf; ++g) {
            const int M = DHS_LPACK * g;
            if (PW(M, PK_MAXLEN) != 0) {
                close_unit(M);
                PW(M, PK_MAXLEN) = 0;
            }
            PW(M, PK_HWM) = 0;
        }
        if (c.W_NCDF() == 2) {
            auto& cd = dhs_cd_control();
            auto& b = dhs_buffer_control();
            const int nwr = c.W_NWR();
            const int master = cd.MASTER_PACKET;
            b.N = PW(master, PK_MAXLEN) < 0 ? -1 : cd.MASTER_BLOCKS * nwr;
            DHS_CLOSE_UNIT(PW(master, PK_UNIT_INDEX));
            b.N = PW(cd.D, PK_MAXLEN) < 0 ? -1 : cd.CD_BLOCKS * nwr;
            DHS_CLOSE_UNIT(PW(cd.D, PK_UNIT_INDEX));
            // The CD-files are gone: a later close has nothing of them left.
            c.W_NCDF() = 0;
        }
        leave();
        return;
    }
    const int M = DHS_LPACK * f;
    if (PW(M, PK_MAXLEN) == 0) {
        c.IERR = 209;
        if (c.IPSWMD >= 0) {
            dhs_write(" *** MD-FILE" + I(f, 5) + " IS NOT OPEN.");
            dhs_write(FIVE + "NIPREA" + I(PW(M, PK_CLASS), 4) + " MRC" + I(PW(M, PK_HWM), 12) + " KMAX" + I(0, 12));
        }
        PW(M, PK_HWM) = 0;
        leave();
        return;
    }
    if (PW(M, PK_MAXLEN) > 0 && PW(M, PK_HWM) >= 6 && PW(M, PK_SECTOR) >= 0) {
        Item item;
        if (read_item(M, 1, item)) {
            const int type = data_type(item);
            if (item.n < 4 || type == 1)
                write_mark(M, 1, item, false);
            else if (item.n >= 5 && type == 2)
                write_mark(M, 1, item, true);
            write_account(M, f, type);
        }
    }
    if (PW(M, PK_SECTOR) >= 0 && release_buffers(M) < 0) {
        error_frame();
        leave();
        return;
    }
    close_unit(M);
    PW(M, PK_MAXLEN) = 0;
    PW(M, PK_HWM) = 0;
    leave();
}

}  // namespace brakor
