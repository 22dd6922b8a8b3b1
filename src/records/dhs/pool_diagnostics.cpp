// Diagnostics of the buffer pool: the check of the hashing table against the
// rings of buffers, and the transfer trace.
#include <cstdlib>
#include <string>

#include "platform/fio/format.hpp"
#include "records/dhs/buffer_pool.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/dhs/dhs_local.hpp"

namespace brakor {
namespace {

using namespace local;

// Each buffer line of the trace starts with these 61 blanks, ahead of the buffer's own columns.
const std::string BLANK61(61, ' ');

// A word address counts as a buffer only if all LNGTBF() words starting at it lie between W_NEXT()
// and top(). Hash entries and ring links are checked with this before their words are read as a
// buffer's; an entry that fails it is reported instead of being followed.
bool is_buffer(std::int64_t P) {
    auto& c = dhs_control();
    return P >= c.W_NEXT() && P + LNGTBF() - 1 <= c.top();
}

// The leaving line carries the high-water mark of the last file ring that was checked, or 0 if no
// ring was walked.
void hchk_leave(int hwm) {
    if (dhs_control().IPSWMD > 0) {
        dhs_write("");
        dhs_write(FIVE + "LEAVING HCHK02 : NW=" + I(hwm, 8));
    }
}

// Storing the code in IERR makes later calls that test IERR < 0 on entry return at once, as the MD
// transfers do.
int hchk_fail(int code, int hwm) {
    auto& c = dhs_control();
    c.IERR = code;
    for (int i = 0; i < 3; ++i) dhs_write("");
    dhs_write(" *** ERROR RETURN FROM HCHK02 ***");
    dhs_write("");
    dhs_write(FIVE + "ERROR FLAG =" + I(code, 5));
    hchk_leave(hwm);
    return code;
}

// The entries are printed ten to a line, with the last line shorter if needed: 25 entries give
// lines of 10, 10 and 5.
void print_table() {
    auto& c = dhs_control();
    const int n = W(c.W_IXHASH() + 1);
    dhs_write(FIVE + "Hashing table");
    std::string line;
    for (int t = 0; t < n; ++t) {
        line += I(hash_entry(t), 10);
        if (t % 10 == 9 || t == n - 1) {
            dhs_write(FIVE + line);
            line.clear();
        }
    }
}

}  // namespace

int HCHK02(bool print) {
    auto& c = dhs_control();
    auto& b = dhs_buffer_control();
    const int n = W(c.W_IXHASH() + 1);
    const int nbuf = c.W_NBUF();
    long long active = 0, previous = 0, collision = 0, unused = 0;
    bool wrong = false;
    for (int t = 0; t < n; ++t) {
        const int e = hash_entry(t);
        if (e > 0) {
            ++active;
            // A buffer's slot is (|W(e+1)| + W(e)) % n. With W(e)=37, W(e+1)=20 and n=16 that
            // gives 57 % 16 = 9, so the buffer must sit in slot 9. An entry that is not a buffer
            // gets -1, which never matches a slot, so it is reported as wrong.
            const long long ic = is_buffer(e) ? (std::abs(static_cast<long long>(W(e + 1))) + W(e)) % n : -1;
            if (ic != t) {
                wrong = true;
                dhs_write(" ERROR  HCHK02 Hash table entry is wrong.");
                dhs_write("        IC =" + I(ic, 6) + " is not equal to  IH =" + I(t, 6));
                dhs_write("        LAD=" + I(e, 8) + " NRBUF=" + I(is_buffer(e) ? W(e + 1) : 0, 8) +
                          " IBUF=" + I(is_buffer(e) ? W(e) : 0, 12));
            }
        } else if (e == -1) {
            ++previous;
        } else if (e < -1) {
            // An entry of -k adds k to the collision count, so -3 adds 3.
            collision -= e;
        } else {
            ++unused;
        }
    }
    if (print) {
        dhs_write(FIVE + "Hashing table size" + I(n, 6));
        dhs_write(FIVE + "Active entries    " + I(active, 6));
        dhs_write(FIVE + "Previous collision" + I(previous, 6));
        dhs_write(FIVE + "Collision entries " + I(collision, 6));
        dhs_write(FIVE + "Unused entries    " + I(unused, 6));
        // This can go negative when the entries outnumber the buffers; the next line reports that
        // case.
        dhs_write(FIVE + "Free Buffers      " + I(nbuf - collision - previous - active, 6));
    }
    if (active + collision + previous > nbuf) dhs_write(" ERROR  HCHK02 Number of Entries exceed Buffers.");
    if (c.IPSWMD > 2) {
        dhs_write("");
        dhs_write(FIVE + "ENTERING HCHK02 : IFILE=" + I(1, 5));
    }
    // The rings of the MD-files and of the master file.
    std::vector<int> heads;
    for (int f = 1; f <= c.W_NMDF(); ++f) heads.push_back(DHS_LPACK * f);
    const int master = dhs_cd_control().MASTER_PACKET;
    if (c.W_NCDF() > 0 && master > DHS_LPACK * c.W_NMDF()) heads.push_back(master);
    int hwm = 0;
    long long count = 0;
    for (const int M : heads) {
        // Files never used (high-water mark and limit both zero) are skipped. So are files with a
        // negative sector word, which transfer directly and keep no ring here.
        if ((PW(M, PK_HWM) == 0 && PW(M, PK_MAXLEN) == 0) || PW(M, PK_SECTOR) < 0) continue;
        hwm = PW(M, PK_HWM);
        // A pending write-behind is finished first so the ring is settled before it is walked. If
        // that fails, the check stops with -211.
        if (PW(M, PK_WRITE_BEHIND) < 0) {
            const int s = dhs_finish_pending(M);
            if (s < 0) {
                dhs_write(" *** Error from finish of asyncronous transfer. IST:" + I(s, 6));
                return hchk_fail(-211, hwm);
            }
        }
        // The ring is followed through W(X-1) from the head word W(M-1) until a link is not above
        // M. Counting more links than there are buffers means the ring loops back on itself.
        for (int X = W(M - 1); X > M; X = W(X - 1)) {
            if (++count > nbuf || !is_buffer(X)) {
                dhs_write(FIVE + "CHAIN OF BUFFERS IS LINKED IN LOOP. N:" + I(count, 8));
                return hchk_fail(-204, hwm);
            }
            const long long t = (static_cast<long long>(W(X)) + M) % n;
            auto& e = hash_entry(t);
            // A slot that holds this buffer or a collision count is accepted. A -1 slot is
            // repaired by storing X in it. Any other value means another buffer owns the slot.
            if (e == X || e < -1) continue;
            if (e == -1) {
                e = X;
                continue;
            }
            c.IERR = -255;
            dhs_write(" HCHK02 Undetected error in hashing table.");
            dhs_write("        Hash value        " + I(t, 8));
            dhs_write("        Hash table index  " + I(c.W_IXHASH(), 8));
            dhs_write("        Hash table entry L" + I(e, 8));
            dhs_write("        Buffer index   LAD" + I(X, 8));
            dhs_write("        NRBUF             " + I(W(X + 1), 8));
            dhs_write("        Record Address" + I(W(X), 12));
            // Operation 3 is traced whatever the switches are, and it lists the ring, so the dump
            // always appears.
            b.OPERATION = 3;
            b.INDX = M;
            b.LAD = X;
            DHS_TRACE_TRANSFER(9);
            print_table();
            DHS_WALKBACK();
            return hchk_fail(-255, hwm);
        }
    }
    // Wrong entries from the first pass are reported only now, after every ring has been walked
    // and its -1 slots repaired.
    if (wrong) return hchk_fail(-255, hwm);
    hchk_leave(hwm);
    return 0;
}

// The switches are taken by absolute value, so a negative switch of magnitude 3 or more also turns
// on block tracing.
bool dhs_blocks_traced() {
    const auto& c = dhs_control();
    return std::abs(c.IPSWCD) >= 3 || std::abs(c.IPSWMD) >= 3;
}

void DHS_TRACE_TRANSFER(int event) {
    auto& c = dhs_control();
    auto& b = dhs_buffer_control();
    const int op = b.OPERATION;
    const int cd = std::abs(c.IPSWCD);
    const int md = std::abs(c.IPSWMD);
    // Operations 1 to 9 index NAMES. Operation 3 always prints. Operations 1, 2 and 4 to 6 need
    // block tracing. Operations 7 to 9 need |IPSWMD| of 3 or more.
    if (op < 1 || op > 9) return;
    if (op != 3 && op <= 6 && !dhs_blocks_traced()) return;
    if (op >= 7 && md < 3) return;
    static const char* const NAMES[] = {"IBWT", "IBRD", "IERR", "MAWT", "MARD", "FLSH", "IAWT", "IARD", "ICHK"};
    const int M = b.INDX;
    // A column header is repeated before every 25th trace line.
    const bool header = b.TRACE_LINES % 25 == 0;
    const std::string head = std::string(" ") + NAMES[op - 1] + I(event, 3);
    const int nbuf = c.W_NBUF();
    // Operations 7 to 9 print the words just below INDX directly instead of the named packet
    // fields.
    if (op >= 7) {
        if (header)
            dhs_write(
                " TEXT OP UNIT INDX    N      IP   IA    INDI    IST       MRC     INDE    IPF    IPB     IPOS "
                "NWTR      NWSI");
        dhs_write(head + I(W(M - 3), 5) + I(M, 5) + I(b.N, 5) + I(b.IP, 8) + I(b.IA, 5) + I(b.LAD, 7) + I(b.IST, 8) +
                  I(W(M), 10) + std::string(8, ' ') + I(W(M - 2), 8) + I(W(M - 1), 8) + I(W(M - 9), 8) +
                  I(W(M - 8), 5) + std::string(8, ' ') + I(W(M - 5), 8));
        ++b.TRACE_LINES;
        if (md > 3) {
            int k = 0;
            // The count k, capped at nbuf, ends the listing even if the ring loops.
            for (int X = W(M - 1); X >= c.W_NEXT() && is_buffer(X) && k <= nbuf; X = W(X - 1), ++k)
                dhs_write(BLANK61 + I(X, 8) + I(W(X - 2), 8) + I(W(X - 1), 8) + I(W(X - 9), 8) + I(W(X - 8), 5));
        }
        return;
    }
    if (header)
        dhs_write(
            " TEXT OP UNIT INDX    N      IP   IA    LAD     IST       MRC     L       IRD    ISKR    IBUF NBUF"
            "   IACCL LADASY");
    dhs_write(head + I(PW(M, PK_UNIT_INDEX), 5) + I(M, 5) + I(b.N, 5) + I(b.IP, 8) + I(b.IA, 5) + I(b.LAD, 7) +
              I(b.IST, 8) + I(PW(M, PK_HWM), 10) + std::string(8, ' ') + I(PW(M, PK_RING_OLD), 8) +
              I(PW(M, PK_RING_NEW), 8) + std::string(21, ' ') + I(PW(M, PK_WRITE_BEHIND), 8));
    ++b.TRACE_LINES;
    // The ring is listed for the error operation or above trace level 3, and only when PK_RING_NEW
    // is positive.
    if ((op == 3 || cd > 3 || md > 3) && PW(M, PK_RING_NEW) > 0) {
        int k = 0;
        for (int X = W(M - 1); X >= c.W_NEXT() && is_buffer(X) && k <= nbuf; X = W(X - 1), ++k) {
            std::string line = BLANK61 + I(X, 8) + I(W(X - 2), 8) + I(W(X - 1), 8) + I(W(X), 8) + I(W(X + 1), 5);
            // Buffers whose |W(X+1)| is beyond the last MD-file packet index get four more words
            // printed; the others get only W(X+2).
            if (std::abs(W(X + 1)) > DHS_LPACK * c.W_NMDF())
                line += I(W(X + 2), 8) + I(W(X + 3), 8) + I(W(X + 4), 8) + I(W(X + 5), 8);
            else
                line += I(W(X + 2), 8);
            dhs_write(line);
        }
    }
}

}  // namespace brakor
