// Start-up of the data handling system: the control packets of the
// MD-files, the save files, the master file and the CD-file laid out in W,
// the files opened as scratch files, the buffer pool, the allocation
// accounts and the control items of the MD-files opened here.
#include "records/dhs/start_up.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fio/format.hpp"
#include "records/dhs/allocation.hpp"
#include "records/dhs/buffer_pool.hpp"
#include "records/dhs/cd_arrays.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/dhs/dhs_local.hpp"
#include "records/dhs/md_files.hpp"
#include "records/dhs/unit_open.hpp"
#include "records/dhs/unit_transfer.hpp"

namespace brakor {
namespace {

using namespace local;

constexpr int SMALLEST_NWR = 64;  // the control items must fit the first sector

// The build date as day, month in capitals and year: "13-DEC-2026".
std::string build_date() {
    // __DATE__ pads a one-digit day with a blank. atoi skips the blank, so " 5" becomes 5 and is
    // printed as 05. The year starts at offset 7.
    const char* d = __DATE__;  // "Mmm dd yyyy"
    std::string month(d, 3);
    for (auto& ch : month) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const int day = std::atoi(d + 4);
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%s-%s", day, month.c_str(), d + 7);
    return text;
}

// A packet of node M with no file.
void reserve_packet(int M, int sector) { fill_packet(M, -1, dhs_buffer_control().NIPRL, sector, 0, 0); }

// The error report of the open routines, with the error code given.
void open_error_frame(const char* routine, int code) {
    for (int i = 0; i < 3; ++i) dhs_write("");
    dhs_write(std::string(" *** ERROR RETURN FROM ") + routine + " ***");
    dhs_write(FIVE + "ERROR FLAG =" + I(code, 3));
}

// Each buffer takes NWR+5 words out of the space from W_NEXT to W_LENGT. With W_LENGT 10000,
// W_NEXT 1001 and NWR 512: 9000 / 517 = 17 buffers. The result is also stored in W_NBUF.
int buffers_after_packets() {
    auto& c = dhs_control();
    const std::int64_t n = (static_cast<std::int64_t>(c.W_LENGT()) - c.W_NEXT() + 1) / (c.W_NWR() + 5);
    c.W_NBUF() = static_cast<int>(n);
    return static_cast<int>(n);
}

// The MD-files: packets, and the files with a unit opened as scratch files.
int MDOP00(int NMDF, int NWR, std::span<const int> MNWS, std::span<const int> MMDFU, std::vector<int>& LENGTHS) {
    auto& c = dhs_control();
    // The work area is laid out afresh and packets start at word 1. Each file, whether used or
    // only reserved, advances W_NEXT by DHS_LPACK.
    dhs_lay_out_work_area();
    c.W_NWR() = NWR;
    c.W_NMDF() = NMDF;
    c.W_NEXT() = 1;
    LENGTHS.assign(static_cast<std::size_t>(NMDF), 0);
    auto fail = [&](int code, const std::string& text) {
        dhs_write(FIVE + text);
        open_error_frame("MDOP00", code);
        return code;
    };
    for (int i = 1; i <= NMDF; ++i) {
        const int M = DHS_LPACK * i;
        // The sign of the unit is ignored here. A zero unit only reserves the packet.
        const int u = std::abs(MMDFU[static_cast<std::size_t>(i - 1)]);
        const int s = MNWS[static_cast<std::size_t>(i - 1)];
        const int index = c.W_NEXT();
        if (u == 0) {
            reserve_packet(M, s);
            if (c.IPSWMD >= 0) dhs_write(FIVE + "MD-FILE" + I(i, 5) + " RESERVED IO PACKET WITH INDEX" + I(index, 5));
            c.W_NEXT() += DHS_LPACK;
            continue;
        }
        if (s == 0) return fail(-6, "*** MNWS(I)=0 I=" + I(i, 4) + " ILLEGAL FOR STANDARD VERSION ***");
        // A negative sector word gives the block size by its magnitude, 1 stands for NWR, and any
        // other value is used as is. With NWR 512: 1 gives 512, and -2048 gives 2048.
        const int block = s < 0 ? -s : s == 1 ? NWR
                                              : s;
        int unit = u, mx = 0;
        // ICAT00 takes the unit by reference and returns the file's maximum length in mx. A
        // negative result means the file could not be opened.
        const int code = ICAT00(unit, block, mx);
        if (code < 0) return fail(-1, "*** FILE NOT ESTABLISHED. STATUS:" + I(code, 6) + " WORDS ***");
        fill_packet(M, 0, 1000 + dhs_buffer_control().NIPRL % 1000, s, mx, unit);
        LENGTHS[static_cast<std::size_t>(i - 1)] = mx;
        if (c.IPSWMD >= 0)
            dhs_write(FIVE + "MD-FILE" + I(i, 5) + " OPENED ON UNIT" + I(u, 4) + " WITH INDEX" + I(index, 4) +
                      " MAX LENGTH=" + I(mx, 12) + " WORDS AND BLOCKSIZE=" + I(block, 6));
        c.W_NEXT() += DHS_LPACK;
        // This test comes after the packet is filled and W_NEXT is advanced, so a refused file
        // still holds its packet.
        if (mx == MXPHYS_SEQUENTIAL)
            return fail(-3, "*** ADDRESSABLE FILE ON MAGNETIC TAPE ILLEGAL FOR STANDARD VERSION ***");
    }
    // Fewer than three buffers left after the packets is a failure.
    if (buffers_after_packets() < 3)
        return fail(-2, "*** BUFFER AREA" + I(static_cast<long long>(c.W_LENGT()) - c.W_NEXT() + 1, 10) +
                            " WORDS TOO SMALL FOR BUFFER SIZE" + I(NWR + 5, 6) + " WORDS ***");
    return 0;
}

// The save files: packets after those of the MD-files.
int SAOP00(int NSF, std::span<const int> MNWSR, std::span<const int> MSFU) {
    auto& c = dhs_control();
    c.W_NSF() = NSF;
    // A zero W_NEXT means no MD-file laid out the area, so it is laid out here.
    if (c.W_NEXT() == 0) {
        dhs_lay_out_work_area();
        c.W_NEXT() = 1;
    }
    for (int i = 1; i <= NSF; ++i) {
        const int M = DHS_LPACK * (c.W_NMDF() + i);
        const int u = MSFU[static_cast<std::size_t>(i - 1)];
        const int size = MNWSR[static_cast<std::size_t>(i - 1)];
        const int index = c.W_NEXT();
        if (u == 0) {
            if (c.IPSWSA >= 0) dhs_write(FIVE + "SAVE-FILE" + I(i, 3) + " RESERVED IO PACKET WITH INDEX" + I(index, 5));
            c.W_NEXT() += DHS_LPACK;
            PW(M, PK_SECTOR) = size;
            PW(M, PK_MAXLEN) = size;
            PW(M, PK_UNIT_INDEX) = 0;
            continue;
        }
        // A positive unit marks the state -1 before the open. The unit is handed to ICAT00
        // negated, and after the open the state is set again from whether the file is sequential.
        PW(M, PK_STATE) = u > 0 ? -1 : 0;
        int unit = -u, mx = 0;
        if (ICAT00(unit, size, mx) < 0) {
            open_error_frame("SAOP00", -1);
            return -1;
        }
        const bool sequential = mx == MXPHYS_SEQUENTIAL;
        PW(M, PK_STATE) = sequential ? -1 : 0;
        if (c.IPSWSA >= 0) {
            if (sequential)
                dhs_write(FIVE + "SAVE-FILE" + I(i, 3) + " OPENED ON UNIT" + I(u, 4) + " WITH INDEX" + I(index, 4) +
                          " ON MAGNETIC TAPE WITH BLOCKSIZE=" + I(size, 6) + " WORDS");
            else
                dhs_write(FIVE + "SAVE-FILE" + I(i, 3) + " OPENED ON UNIT" + I(u, 4) + " WITH INDEX" + I(index, 4) +
                          " MAX LENGTH=" + I(mx, 10) + " WORDS AND BLOCKSIZE=" + I(size, 6) + " WORDS");
        }
        c.W_NEXT() += DHS_LPACK;
        PW(M, PK_SECTOR) = size;
        PW(M, PK_MAXLEN) = mx;
        PW(M, PK_UNIT_INDEX) = unit;
        unit_word(unit, PK_PENDING) = 0;
    }
    return 0;
}

// The master file, the CD-file and the CD-array directory.
int CDOP00(int NCDA, int NWR, std::span<const int> MCDFU) {
    auto& c = dhs_control();
    auto& cd = dhs_cd_control();
    // A negative NCDA marks a restart, in which the master file's blocks are not cleared.
    const bool restart = NCDA < 0;
    NCDA = std::abs(NCDA);
    c.W_NWR() = NWR;
    cd.MASTER_BLOCKS = NCDA;
    cd.CD_BLOCKS = 0;
    cd.ENTRY_WIDTH = 4;
    cd.NCDA = NCDA;
    const int packets = c.W_NMDF() + c.W_NSF();
    if (packets > 0) {
        // The CD packets follow those of the MD-files and save files.
        c.W_NEXT() = packets * DHS_LPACK + 1;
    } else {
        dhs_lay_out_work_area();
        c.W_NEXT() = 1;
    }
    const int u1 = MCDFU[0], u2 = MCDFU[1];
    auto fail = [&](int code) {
        open_error_frame("CDOP00", code);
        dhs_write(FIVE + "MASTER-FILE AND CD-FILE OPENED ON UNITS" + I(u1, 4) + " AND" + I(u2, 4) + " FOR" +
                  I(NCDA, 4) + " CD-ARRAYS WITH BLOCKSIZE " + I(NWR, 6));
        return code;
    };
    const int first = c.W_NEXT();
    cd.MASTER_PACKET = first + 18;
    cd.D = first + 37;
    for (int M : {cd.MASTER_PACKET, cd.D}) reserve_packet(M, NWR);
    // Without both units there are no CD files. Each array header H = D + 4k gets both of its link
    // words pointing to itself, an empty ring.
    if (u1 == 0 || u2 == 0) {
        c.W_NCDF() = 0;
        for (int k = 1; k <= NCDA; ++k) {
            const int H = cd.D + 4 * k;
            W(H - 2) = H;
            W(H - 1) = H;
        }
        c.W_NEXT() = cd.D + 4 * NCDA + 1;
        return 0;
    }
    c.W_NCDF() = 2;
    for (const auto& [M, u] : {std::pair{cd.MASTER_PACKET, u1}, std::pair{cd.D, u2}}) {
        int unit = u, mx = 0;
        if (ICAT00(unit, NWR, mx) < 0) return fail(-1);
        if (mx == MXPHYS_SEQUENTIAL) return fail(-4);
        PW(M, PK_TRANSFER) = 0;
        PW(M, PK_SECTOR) = NWR;
        PW(M, PK_MAXLEN) = mx;
        PW(M, PK_UNIT_INDEX) = unit;
        c.W_NEXT() += DHS_LPACK;
    }
    for (int k = 1; k <= NCDA; ++k) {
        const int H = cd.D + 4 * k;
        W(H - 3) = cd.D - 18;
        W(H - 2) = H;
        W(H - 1) = H;
        W(H) = 0;
        if (c.IPSWCD > 0) dhs_write(FIVE + "CD-ARRAY INDX=" + I(H, 6));
    }
    c.W_NEXT() = cd.D + 4 * NCDA + 1;
    // The master file must hold one block of NWR words per array: NWR 512 with 12 arrays needs
    // 6144 words.
    if (static_cast<std::int64_t>(PW(cd.MASTER_PACKET, PK_MAXLEN)) < static_cast<std::int64_t>(NWR) * NCDA)
        return fail(-3);
    // A fresh start writes each block as zeros; each write must return NWR or the open fails with
    // -7. A restart keeps the blocks as they are.
    if (!restart) {
        std::vector<std::int32_t> zeros(static_cast<std::size_t>(NWR), 0);
        const int unit = PW(cd.MASTER_PACKET, PK_UNIT_INDEX);
        for (int k = 0; k < NCDA; ++k)
            if (IOUT00(unit, NWR, zeros, k * NWR, cd.MASTER_PACKET - 18) != NWR) return fail(-7);
    }
    // The high-water mark covers all the blocks, whether they were cleared or kept.
    PW(cd.MASTER_PACKET, PK_HWM) = NWR * NCDA;
    if (buffers_after_packets() < 3) return fail(-2);
    if (c.IPSWCD >= 0) {
        dhs_write(FIVE + "MASTER-FILE AND CD-FILE OPENED ON UNITS" + I(u1, 4) + " AND" + I(u2, 4) + " FOR" +
                  I(NCDA, 4) + " CD-ARRAYS WITH BLOCKSIZE " + I(NWR, 6));
        dhs_write("");
    }
    return 0;
}

// The control items of the MD-files opened at start-up.
int WRITE_FILE_HEADERS() {
    auto& c = dhs_control();
    for (int i = 1; i <= c.W_NMDF(); ++i) {
        const int M = DHS_LPACK * i;
        // Files that were not opened (zero limit) and direct-transfer files (negative sector word)
        // get no control items.
        if (PW(M, PK_MAXLEN) == 0 || PW(M, PK_SECTOR) < 0) continue;
        std::vector<std::int32_t> chain;
        auto key = [&](const char* k) {
            std::string text = k;
            std::array<std::int32_t, 3> w{};
            int nchar = 0, nwords = 0;
            TEXT_WORDS_CODE(text, nchar, w, nwords, 1);
            chain.insert(chain.end(), w.begin(), w.end());
        };
        key("SCRATCH ");
        // Each item is three key words followed by a count word that counts itself and its values:
        // SCRATCH is 3 + 6 = 9 words. The chain is 17 words, or 31 with ALLOCATE, well within the
        // first sector.
        for (std::int32_t v : {6, PW(M, PK_HWM), PW(M, PK_CLASS), 1, 0, 0}) chain.push_back(v);
        // The ten account words are read from CD-array 10 only when ICDR00 is positive for this
        // file's item 10*i+1.
        if (ICDR00(10, 10 * i + 1) > 0) {
            key("ALLOCATE");
            chain.push_back(11);
            std::vector<std::int32_t> account(10);
            int ip = 10 * i + 1;
            if (NCDR01(10, ip, 10, account) != 0) return -1;
            chain.insert(chain.end(), account.begin(), account.end());
        }
        // A failure raised while the account was read is caught here, before anything is written.
        if (c.IERR < 0) return -1;
        key("IEND    ");
        for (std::int32_t v : {5, 0, 0, 0, 0}) chain.push_back(v);
        int ipt = 1;
        // The items are written at word 1 through the buffered MD path.
        if (MAWS02(i, ipt, static_cast<int>(chain.size()), chain) != 0) return -1;
    }
    return 0;
}

void entry_trace(int NCDA, int NMDF, int NSF, int NWR, std::span<const int> MNWSR, std::span<const int> MNWS,
                 std::span<const int> MCDFU, std::span<const int> MMDFU, std::span<const int> MSFU) {
    dhs_write(FIVE + "ENTERING OPEN00 : NCDA=" + I(NCDA, 4) + " NMDF=" + I(NMDF, 4) + " NSF=" + I(NSF, 4) +
              " NWR=" + I(NWR, 5));
    // Each array is cut to the given count and to the span's size, and printed 20 values to a
    // line. MCDFU shows its two units only when NCDA is not zero.
    auto array = [](const char* title, std::span<const int> values, std::size_t count) {
        count = std::min(count, values.size());
        if (count == 0) return;
        dhs_write("");
        dhs_write(FIVE + title);
        std::string line;
        for (std::size_t i = 0; i < count; ++i) {
            line += I(values[i], 6);
            if (i % 20 == 19 || i + 1 == count) {
                dhs_write(line);
                line.clear();
            }
        }
    };
    array(" MNWSR=", MNWSR, static_cast<std::size_t>(std::max(NSF, 0)));
    array(" MNWS=", MNWS, static_cast<std::size_t>(std::max(NMDF, 0)));
    array(" MCDFU=", MCDFU, NCDA != 0 ? 2 : 0);
    array(" MMDFU=", MMDFU, static_cast<std::size_t>(std::max(NMDF, 0)));
    array(" MSFU=", MSFU, static_cast<std::size_t>(std::max(NSF, 0)));
}

}  // namespace

std::string DHS_LIBRARY_IDENT() { return "BRAKOR 8.4-02 /" + build_date() + "/DP"; }

DhsVersion DHS_VERSION_IDENT() { return {"BRAKORD", "General Finite Element Library", "8.4-02", "", "", build_date()}; }

void OPEN00(int NCDA, int NMDF, int& NSF, int& NWR, std::span<const int> MNWSR, std::span<const int> MNWS,
            std::span<const int> MCDFU, std::span<const int> MMDFU, std::span<const int> MSFU) {
    auto& c = dhs_control();
    c.IERR = 0;
    bool restart = false;
    const std::string ident = DHS_LIBRARY_IDENT();
    // A negative NSF requests a restart. It is flipped so the caller gets the positive count back.
    if (NSF < 0) {
        NSF = -NSF;
        restart = true;
    }
    if (c.IPSWAL >= 0) {
        dhs_write("1    CONTROL INFORMATION FROM BRAKOR DATA HANDLING SYSTEM.");
        dhs_write(FIVE + std::string(53, '*'));
        dhs_write("");
        dhs_write(FIVE + "Subroutine library version : " + ident);
    }
    const int nwr_in = NWR;
    if (c.IPSWAL > 2) entry_trace(NCDA, NMDF, NSF, nwr_in, MNWSR, MNWS, MCDFU, MMDFU, MSFU);
    c.NCDA = NCDA;
    c.NMDF_REQUESTED = NMDF;
    c.NSF_REQUESTED = NSF;
    const int run_nwr = c.NWR;
    // An NWR of 1 or less takes the run's sector length and hands it back to the caller. A larger
    // value replaces the run's length.
    if (NWR <= 1)
        NWR = c.NWR;
    else
        c.NWR = NWR;
    if (c.IPSWAL >= 0) dhs_write(FIVE);
    // The work area is laid out afresh: nothing of an earlier start remains.
    reset_dhs_cd_control();
    dhs_lay_out_work_area();
    c.W_NEXT() = 0;
    auto uses_sectors = [&] {
        if (NCDA >= 1) return true;
        for (int i = 0; i < std::min<int>(NMDF, static_cast<int>(MNWS.size())); ++i)
            if (MNWS[static_cast<std::size_t>(i)] >= 1) return true;
        return false;
    };
    auto any_unit = [&] {
        for (int i = 0; i < std::min<int>(NMDF, static_cast<int>(MMDFU.size())); ++i)
            if (MMDFU[static_cast<std::size_t>(i)] >= 1) return true;
        return false;
    };
    int code = 0;
    // The checks run in order, and the first one that fails sets the code.
    if (NCDA < 0 || NCDA > DHS_MAX_CD_ARRAYS)
        code = -2;
    else if (NMDF < 0 || NMDF > DHS_MAX_MD_FILES || MNWS.size() < static_cast<std::size_t>(NMDF) ||
             MMDFU.size() < static_cast<std::size_t>(NMDF))
        code = -3;
    else if (NSF > DHS_MAX_SAVE_FILES || MNWSR.size() < static_cast<std::size_t>(NSF) ||
             MSFU.size() < static_cast<std::size_t>(NSF))
        code = -4;
    else if (uses_sectors() && (NWR < SMALLEST_NWR || NWR >= c.LENGT))
        code = -5;
    else {
        for (int i = 0; i < NSF && code == 0; ++i) {
            const std::int64_t r = MNWSR[static_cast<std::size_t>(i)];
            // A save record of r words needs 2r+111 within NIWORK. With NIWORK 1135, r can be up
            // to 512.
            if (r < 1 || 2 * r + 111 > c.NIWORK) code = -6;
        }
        if (code == 0 && NCDA >= 1 && (MCDFU.size() < 2 || MCDFU[0] < 0 || MCDFU[1] < 0)) code = -8;
        // Opened MD-files need at least ten CD-arrays, because their accounts are kept in array
        // 10.
        if (code == 0 && any_unit() && NCDA < 10) code = -2;
    }
    // Only a refused sector length restores the run's NWR; other refusals keep the new value.
    if (code == -5) c.NWR = run_nwr;  // a refused sector length is not kept
    std::vector<int> lengths;
    if (code == 0 && NMDF >= 1 && MDOP00(NMDF, NWR, MNWS, MMDFU, lengths) != 0) code = -1;
    if (code == 0 && c.IPSWAL >= 0) dhs_write("");
    if (code == 0 && NSF >= 1) {
        if (SAOP00(NSF, MNWSR, MSFU) != 0)
            code = -1;
        else if (c.IPSWAL >= 0)
            dhs_write("");
    }
    if (code == 0 && NCDA >= 1 && CDOP00(restart ? -NCDA : NCDA, NWR, MCDFU) != 0) code = -1;
    if (code == 0) {
        // With no packets at all, W_NEXT is still 0 here, and it must be set to 1 before the
        // buffer pool is set up.
        if (c.W_NEXT() == 0) c.W_NEXT() = 1;
        c.W_NWR() = NWR;
        BUOP01();
        if (c.IERR < 0) code = -1;
    }
    // The accounts live in CD-array 10: with fewer arrays there are none.
    if (code == 0 && NCDA >= 10) {
        // A restart with both CD units positive takes ALRE03; any other start takes ALOP03.
        if (restart && MCDFU[0] > 0 && MCDFU[1] > 0)
            ALRE03(NWR, MMDFU.first(static_cast<std::size_t>(NMDF)), lengths);
        else
            ALOP03(NWR, MMDFU.first(static_cast<std::size_t>(NMDF)), lengths);
        if (c.IERR < 0)
            code = -1;
        else if (c.IPSWAL >= 0)
            dhs_write("");
        // Control items are written only on a fresh start; a restart leaves the files' existing
        // items in place.
        if (code == 0 && !restart && WRITE_FILE_HEADERS() != 0) code = -1;
    }
    if (code == 0) {
        if (c.IPSWAL >= 0) dhs_write("");
        if (c.IPSWAL > 2) dhs_write(FIVE + "LEAVING OPEN00");
        return;
    }
    // A failure leaves its code in IERR, so later DHS calls return at once, and the entry
    // arguments are printed with the error.
    c.IERR = code;
    open_error_frame("OPEN00", code);
    entry_trace(NCDA, NMDF, NSF, nwr_in, MNWSR, MNWS, MCDFU, MMDFU, MSFU);
    if (c.IPSWAL > 2) dhs_write(FIVE + "LEAVING OPEN00");
}

}  // namespace brakor
