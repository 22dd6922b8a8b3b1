// Reading and writing CD-arrays, and the stack-like allocation of areas in
// them.  The allocation account of array k is its next free position, kept
// in CD-array 10 at position P0 + k - 1 (P0 is word 10 of CD-array 10).
#include "records/dhs/cd_arrays.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "platform/fio/format.hpp"
#include "records/dhs/buffer_pool.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/dhs/dhs_local.hpp"

namespace brakor {
namespace {

using namespace local;

constexpr int ACCOUNT_ARRAY = 10;
// CDAC01 writes its fill value from one stack piece of this many words, so NW = 650 goes out as
// two calls of 300 and one of 50.
constexpr int FILL_PIECE = 300;

// The directory entry of array IA; W of it holds the array's highest written position, and the
// words just below it hold the ring links.
std::int64_t head_of(int IA) { return dhs_cd_control().D + static_cast<std::int64_t>(dhs_cd_control().ENTRY_WIDTH) * IA; }
bool array_ok(int IA) { return IA >= 1 && IA <= dhs_cd_control().NCDA; }

// Stamps a buffer of a CD-array: the clock moves on unless the buffer
// already carries its value.
void stamp_array_buffer(int X, bool always) {
    auto& b = dhs_buffer_control();
    // Without always, a buffer that already carries the current clock keeps it, so repeated hits
    // on one buffer do not move the clock.
    if (!always && W(X + 2) == b.USE_CLOCK) return;
    ++b.USE_CLOCK;
    W(static_cast<std::int64_t>(X) + 2) = b.USE_CLOCK;
}

// Finds the buffer of position IP of the array with head H, bringing it in
// when needed; X receives the buffer, now the newest of the ring.  The
// offset of IP in the block, or a negative code (-1: reported by the block
// access; -255: the ring is damaged).
int locate(int IA, int IP, int H, int& X, bool& moved) {
    const int nwr = dhs_control().W_NWR();
    const int nbuf = dhs_control().W_NBUF();
    moved = false;
    int count = 0;
    // Walks from the newest buffer (W(H - 1)) back through the W(Y - 1) links until the walk
    // returns to the head.
    for (int Y = W(H - 1); Y != H; Y = W(Y - 1)) {
        // A link below the head, or more steps than there are buffers, ends the walk, and the
        // block access below then takes over.
        if (Y < H || ++count > nbuf) break;
        // W(Y + 3) is the first position held by the buffer, and positions start at word Y + 6;
        // with NWR = 100 and a first position of 195, IP = 200 gives d = 5.
        const std::int64_t d = static_cast<std::int64_t>(IP) - W(Y + 3);
        if (d >= 0 && d <= nwr - 4) {
            // The buffer is relinked only when it is not already the newest; moved tells the
            // caller that it changed place.
            if (Y != W(H - 1)) {
                ring_unlink(Y);
                ring_link_newest(H, Y);
                moved = true;
            }
            X = Y;
            return static_cast<int>(d);
        }
    }
    // IWRB01 leaves the block's buffer as the newest of the ring, which is why X is taken from W(H
    // - 1); any negative code it returns becomes -1 here.
    const int off = IWRB01(IA, IP, H);
    if (off < 0) return -1;
    X = W(H - 1);
    moved = true;
    return off;
}

std::string ncdr_entry(int IA, int IP, int NW) {
    return FIVE + "ENTERING NCDR01 : IA=" + I(IA, 4) + " IP=" + I(IP, 8) + " NW=" + I(NW, 20);
}

int ncdr_fail(int code, int IA, int IP, int NW) {
    auto& c = dhs_control();
    c.IERR = code;
    if (code == -2 || code == -3) {
        dhs_write("");
        dhs_write(code == -2 ? " *** Input argument in error." : " *** Attempt to read outside written data.");
    }
    dhs_write(" *** ERROR RETURN FROM NCDR01 ***");
    dhs_write(FIVE + "ERROR FLAG =" + I(code, 3));
    dhs_write(ncdr_entry(IA, IP, NW));
    DHS_WALKBACK();
    // Resetting the mode keeps a failed write from leaving the next NCDR01 call in write mode.
    dhs_buffer_control().TRANSFER_MODE = 2;
    return code;
}

// The error report of the other CD-array routines: the frame and the entry
// line with the arguments.
// The entry line is made only when it is printed.
template <class Entry>
void frame(int code, const std::string& routine, const Entry& entry) {
    dhs_control().IERR = code;
    dhs_error_frame(routine);
    dhs_write(entry());
}

}  // namespace

int NCDR01(int IA, int& IP, int NW, std::span<std::int32_t> A) {
    auto& c = dhs_control();
    auto& b = dhs_buffer_control();
    // A negative IERR is sticky: every routine here returns at once until it is cleared elsewhere.
    if (c.IERR < 0) {
        b.TRANSFER_MODE = 2;
        return c.IERR;
    }
    const int ip_in = IP;
    // A positive IERR is a pending warning, and the entry line is also printed then.
    if (c.IPSWCD >= 2 || c.IERR > 0) {
        dhs_write("");
        dhs_write(ncdr_entry(IA, IP, NW));
    }
    const bool writing = b.TRANSFER_MODE == 1;
    // The last position touched, IP - 1 + NW, must still fit in 32 bits.
    if (!array_ok(IA) || IP < 1 || NW < 0 || static_cast<std::int64_t>(IP) - 1 + NW > INT32_MAX)
        return ncdr_fail(-2, IA, ip_in, NW);
    if (static_cast<std::size_t>(NW) > A.size()) throw std::logic_error("NCDR01: array shorter than NW");
    const std::int64_t H = head_of(IA);
    if (NW > 0) {
        // Reads may not pass the highest written position W(H), but writes may, and they extend
        // the array.
        if (!writing && static_cast<std::int64_t>(IP) + NW - 1 > W(H)) return ncdr_fail(-3, IA, ip_in, NW);
        const int nwr = c.W_NWR();
        const int D = dhs_cd_control().D;
        std::int64_t left = NW;
        std::int64_t pos = 0;
        std::int64_t p = IP;
        while (left > 0) {
            int X = 0;
            bool moved = false;
            const int off = locate(IA, static_cast<int>(p), static_cast<int>(H), X, moved);
            if (off < 0) return ncdr_fail(-1, IA, ip_in, NW);
            // Only the words left in the current block are moved on each pass; with NWR = 100, off
            // = 95 and 10 words left, 2 go here and the other 8 start at offset 0 of the next
            // block.
            const std::int64_t n = std::min<std::int64_t>(left, nwr - 3 - off);
            if (writing) {
                std::copy_n(A.begin() + pos, n, &W(static_cast<std::int64_t>(X) + 6 + off));
                W(static_cast<std::int64_t>(X) + 1) = D;
            } else {
                std::copy_n(&W(static_cast<std::int64_t>(X) + 6 + off), n, A.begin() + pos);
            }
            stamp_array_buffer(X, false);
            left -= n;
            pos += n;
            p += n;
        }
        // IP ends one past the last word moved. Only a write can raise W(H); for example, IP = 1
        // and NW = 10 on an empty array give IP = 11 and W(H) = 10.
        IP = static_cast<int>(p);
        if (IP - 1 > W(H)) W(H) = IP - 1;
    }
    if (c.IPSWCD >= 2) {
        dhs_write("");
        dhs_write(FIVE + "LEAVING NCDR01 : IP=" + I(IP, 8));
        // Values are dumped only for short transfers, ten to a line.
        if (c.IPSWCD >= 3 && NW < 50) {
            std::string line;
            for (int i = 0; i < NW; ++i) {
                line += I(A[static_cast<std::size_t>(i)], 8);
                if (i % 10 == 9 || i == NW - 1) {
                    dhs_write(std::string(25, ' ') + line);
                    line.clear();
                }
            }
        }
    }
    // Write mode lasts for exactly one call, so every later NCDR01 reads unless NCDW01 sets mode 1
    // again.
    b.TRANSFER_MODE = 2;
    return 0;
}

int NCDW01(int IA, int& IP, int NW, std::span<std::int32_t> A) {
    auto& c = dhs_control();
    if (c.IERR < 0) return c.IERR;
    if (c.IPSWCD >= 2) {
        dhs_write("");
        dhs_write(FIVE + "ENTERING NCDW01 : IA=" + I(IA, 4) + " IP=" + I(IP, 7) + " NW=" + I(NW, 6));
    }
    // NCDR01 does the work; mode 1 makes it copy A into the array, and its result is judged
    // through IERR.
    dhs_buffer_control().TRANSFER_MODE = 1;
    NCDR01(IA, IP, NW, A);
    if (c.IERR < 0) {
        for (int i = 0; i < 3; ++i) dhs_write("");
        dhs_write(" *** ERROR RETURN FROM NCDW01 ***");
    }
    if (c.IPSWCD >= 2 || c.IERR > 0) {
        dhs_write("");
        dhs_write(FIVE + "LEAVING NCDW01 : IP=" + I(IP, 7));
    }
    // A positive warning flag is returned as 0.
    return std::min(c.IERR, 0);
}

int ICDR00(int IA, int IP) {
    auto& c = dhs_control();
    // A failure returns 0, which cannot be told apart from a stored 0, so callers must check IERR.
    if (c.IERR < 0) return 0;
    const auto entry = [=] { return FIVE + "ENTERING ICDR00 : IA=" + I(IA, 4) + " IP=" + I(IP, 15); };
    if (c.IPSWCD >= 1) dhs_write(entry());
    if (!array_ok(IA) || IP < 1) {
        frame(-2, "ICDR00", entry);
        return 0;
    }
    const std::int64_t H = head_of(IA);
    if (IP > W(H)) {
        frame(-3, "ICDR00", entry);
        return 0;
    }
    int X = 0;
    bool moved = false;
    const int off = locate(IA, IP, static_cast<int>(H), X, moved);
    if (off < 0) {
        frame(-1, "ICDR00", entry);
        return 0;
    }
    // A buffer that has just been moved to the newest place is always stamped; otherwise the stamp
    // is taken only when its clock is stale.
    stamp_array_buffer(X, moved);
    const int word = W(static_cast<std::int64_t>(X) + 6 + off);
    if (c.IPSWCD >= 1) dhs_write(FIVE + "LEAVING ICDR00 : ICDR00=" + I(word, 8));
    return word;
}

int CDAC01(int IARR, int& IP, int NW, int ICD) {
    auto& c = dhs_control();
    if (c.IERR < 0) return c.IERR;
    const auto entry = [=] {
        return FIVE + "ENTERING CDAC01 : IARR=" + I(IARR, 6) + " IP=" + I(IP, 6) + " NW=" + I(NW, 6) + " ICD=" +
               I(ICD, 6);
    };
    if (c.IPSWCD >= 1) dhs_write(entry());
    std::array<std::int32_t, FILL_PIECE> piece{};
    piece.fill(ICD);
    // NW = 0 still goes through NCDW01, which then moves nothing.
    if (NW <= FILL_PIECE) {
        NCDW01(IARR, IP, NW, piece);
    } else {
        // Stops after the first failure; when NW is a multiple of 300, the last call moves 0
        // words.
        for (int k = 0; k < NW / FILL_PIECE && c.IERR >= 0; ++k) NCDW01(IARR, IP, FILL_PIECE, piece);
        if (c.IERR >= 0) NCDW01(IARR, IP, NW % FILL_PIECE, piece);
    }
    // Any failure below is reported as -1, whatever its own code was.
    if (c.IERR < 0) {
        frame(-1, "CDAC01", entry);
        return -1;
    }
    if (c.IPSWCD >= 1) dhs_write(FIVE + "LEAVING CDAC01 : IP=" + I(IP, 6));
    return 0;
}

std::int64_t CD_ARRAY_ROOM(int IARR, int IP) {
    const int D = dhs_cd_control().D;
    const std::int64_t nwr = dhs_control().W_NWR();
    const std::int64_t L = W(D - DHS_LPACK + PK_MAXLEN);
    const std::int64_t M = W(D - DHS_LPACK + PK_HWM);
    // Words PK_MAXLEN and PK_HWM of the packet at D - DHS_LPACK give the blocks still free, each
    // worth NWR - 3 positions, plus the written positions from IP up to W(H). With NWR = 100, L =
    // 10000, M = 5000, W(H) = 200 and IP = 150: 49 * 97 + 51 = 4804.
    return ((L - M - 1) / nwr) * (nwr - 3) + W(head_of(IARR)) - IP + 1;
}

int IACD03(int IARR, int NW) {
    auto& c = dhs_control();
    auto& cd = dhs_cd_control();
    // While an error is pending, the previous allocation is repeated.
    if (c.IERR < 0) return cd.LAST_ALLOCATION;
    if (c.IERR > 0) c.IERR = 0;
    const auto entry = [=] { return FIVE + "ENTERING IACD03 : IARR=" + I(IARR, 6) + " NW=" + I(NW, 6); };
    if (c.IPSWAL >= 3) dhs_write(entry());
    if (!array_ok(IARR) || NW < 0) {
        frame(-2, "IACD03", entry);
        return cd.LAST_ALLOCATION;
    }
    const int P0 = ICDR00(ACCOUNT_ARRAY, 10);
    if (c.IERR < 0) return cd.LAST_ALLOCATION;
    // The account of array IARR is word P0 + IARR - 1 of array 10.
    const std::int64_t at = static_cast<std::int64_t>(P0) + IARR - 1;
    if (P0 < 1 || at > INT32_MAX) {
        frame(-1, "IACD03", entry);
        return cd.LAST_ALLOCATION;
    }
    int result = ICDR00(ACCOUNT_ARRAY, static_cast<int>(at));
    if (c.IERR < 0) return cd.LAST_ALLOCATION;
    // NW = 0 only reports the next free position and leaves the account alone.
    if (NW == 0) return cd.LAST_ALLOCATION = result;
    bool warned = false;
    // An account below 1, such as an unset 0, draws a warning and is treated as 1.
    if (result < 1) {
        dhs_write(entry());
        for (int i = 0; i < 3; ++i) dhs_write("");
        dhs_write(" *** WARNING FROM IACD03 *** FLAG =" + I(2, 3) + " ALLOCATION POINTER IS NEGATIVE. IP=" +
                  I(result, 6));
        result = 1;
        warned = true;
    }
    if (CD_ARRAY_ROOM(IARR, result) < NW || static_cast<std::int64_t>(result) + NW > INT32_MAX) {
        frame(-3, "IACD03", entry);
        return cd.LAST_ALLOCATION;
    }
    // The account moves on by NW: an account of 1 with NW = 20 returns 1 and leaves 21.
    std::array<std::int32_t, 1> v{result + NW};
    int ip = static_cast<int>(at);
    NCDW01(ACCOUNT_ARRAY, ip, 1, v);
    if (c.IERR < 0) {
        frame(-1, "IACD03", entry);
        return cd.LAST_ALLOCATION;
    }
    if (c.IPSWAL >= 3 || warned) dhs_write(FIVE + "LEAVING IACD03 : IP=" + I(result, 6));
    return cd.LAST_ALLOCATION = result;
}

int RECD03(int IARR, int IP, int NW) {
    auto& c = dhs_control();
    if (c.IERR < 0) return c.IERR;
    if (c.IERR > 0) c.IERR = 0;
    const auto entry = [=] {
        return FIVE + "ENTERING RECD03 : IARR=" + I(IARR, 6) + " IP=" + I(IP, 6) + " NW=" + I(NW, 6);
    };
    if (c.IPSWAL >= 3) dhs_write(entry());
    if (!array_ok(IARR) || IP <= 0 || NW <= 0) {
        frame(-2, "RECD03", entry);
        return -2;
    }
    const int P0 = ICDR00(ACCOUNT_ARRAY, 10);
    if (c.IERR < 0) return c.IERR;
    const std::int64_t at = static_cast<std::int64_t>(P0) + IARR - 1;
    if (P0 < 1 || at > INT32_MAX) {
        frame(-1, "RECD03", entry);
        return -1;
    }
    const int F = ICDR00(ACCOUNT_ARRAY, static_cast<int>(at));
    if (c.IERR < 0) return c.IERR;
    const std::int64_t end = static_cast<std::int64_t>(IP) + NW;
    // The area must lie wholly below the first free position F.
    if (end > F) {
        frame(-3, "RECD03", entry);
        dhs_write(FIVE + "FIRST FREE ELEMENT IN CD-ARRAY:" + I(F, 6));
        return -3;
    }
    // Only the top area is given back, and the account returns to IP; with F = 21, IP = 11 and NW
    // = 10 it becomes 11, while IP = 1 and NW = 10 leave it at 21 and still return 0.
    if (end == F) {
        std::array<std::int32_t, 1> v{IP};
        int ip = static_cast<int>(at);
        NCDW01(ACCOUNT_ARRAY, ip, 1, v);
        if (c.IERR < 0) {
            frame(-1, "RECD03", entry);
            return -1;
        }
    }
    if (c.IPSWAL >= 3) dhs_write(FIVE + "LEAVING RECD03");
    return 0;
}

}  // namespace brakor
