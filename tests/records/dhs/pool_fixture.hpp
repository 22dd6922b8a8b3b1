// A small control block for the buffer-pool and CD-array tests: direct
// scratch files for the MD-file packets 1 ... nfiles and, when asked, the
// master file and the CD-file with their directory, laid out as start-up
// lays them out, then the pool over a work area of lengt words.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dhs_fixture.hpp"
#include "records/dhs/buffer_pool.hpp"
#include "records/dhs/cd_arrays.hpp"
#include "records/dhs/unit_transfer.hpp"

namespace dhs_test {

// Overwrites word `address` (1-based) of a raw file in the machine's order.
inline void patch_word(const std::string& path, std::int64_t address, std::int32_t value) {
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp((address - 1) * 4);
    f.write(reinterpret_cast<const char*>(&value), 4);
}

class PoolTest : public DhsTest {
protected:
    void start(int nfiles, int lengt, int nwr = 1024, int ncda = 0) {
        using namespace brakor;
        auto& c = dhs_control();
        c.LENGT = lengt;
        c.NWR = nwr;
        dhs_lay_out_work_area();
        c.W_NMDF() = nfiles;
        for (int f = 1; f <= nfiles; ++f) open_packet(DHS_LPACK * f, "f" + std::to_string(f));
        int next = DHS_LPACK * nfiles + 1;
        if (ncda > 0) {
            auto& cd = dhs_cd_control();
            cd.MASTER_PACKET = next + 18;
            cd.D = next + 37;
            cd.NCDA = ncda;
            cd.MASTER_BLOCKS = ncda;
            cd.CD_BLOCKS = 0;
            c.NCDA = ncda;
            c.W_NCDF() = 2;
            open_packet(cd.MASTER_PACKET, "master");
            open_packet(cd.D, "cdfile");
            for (int k = 1; k <= ncda; ++k) {
                const int H = cd.D + 4 * k;
                c.W(H - 3) = cd.D - 18;
                c.W(H - 2) = H;
                c.W(H - 1) = H;
                c.W(H) = 0;
            }
            std::vector<std::int32_t> zeros(static_cast<std::size_t>(nwr), 0);
            for (int k = 0; k < ncda; ++k)
                ASSERT_EQ(IOUT00(cd.MASTER_PACKET - 18, nwr, zeros, k * nwr, cd.MASTER_PACKET - 18), nwr);
            c.W(cd.MASTER_PACKET) = nwr * ncda;  // high-water word
            next = cd.D + 4 * ncda + 1;
        }
        c.W_NEXT() = next;
        c.IPSWAL = -1;
        c.IPSWMD = -1;
        BUOP01();
        ASSERT_EQ(c.IERR, 0);
    }
    // The account of CD-array 10 as start-up opens it: word 10 is P0, the
    // next free position of every array 1.
    void open_cd_accounts() {
        using namespace brakor;
        const int ncda = dhs_cd_control().NCDA;
        std::vector<std::int32_t> words(static_cast<std::size_t>(10 + ncda), 1);
        for (int i = 0; i < 9; ++i) words[static_cast<std::size_t>(i)] = 0;
        words[9] = 11;
        int ip = 1;
        ASSERT_EQ(NCDW01(10, ip, static_cast<int>(words.size()), words), 0);
    }
    // Writes every buffer that holds unwritten words.
    void flush() {
        using namespace brakor;
        auto& c = dhs_control();
        const int nwr = c.W_NWR();
        for (int j = 0; j < c.W_NBUF(); ++j) {
            const int P = c.W_NEXT() + j * LNGTBF();
            const int owner = c.W(P + 1);
            if (owner > 0) {
                ASSERT_EQ(IOUT00(owner - 18, nwr, w_span(P + 3, nwr), c.W(P), owner - 18), nwr);
                c.W(P + 1) = -owner;
            }
        }
    }
    // Flushes, then gives every buffer back to the free list.
    void drop_buffers() {
        using namespace brakor;
        flush();
        auto& c = dhs_control();
        for (int j = 0; j < c.W_NBUF(); ++j) {
            const int P = c.W_NEXT() + j * LNGTBF();
            const int owner = std::abs(c.W(P + 1));
            if (owner == 0) continue;
            ASSERT_TRUE(hash_remove(P, hash_of(owner, c.W(P))));
            ring_unlink(P);
            ring_link_newest(c.W_IXHASH(), P);
            c.W(P) = 0;
            c.W(P + 1) = 0;
            c.W(P + 2) = 0;
        }
    }
    void TearDown() override {
        using namespace brakor;
        auto& c = dhs_control();
        for (int f = 1; f <= c.W_NMDF(); ++f) DHS_CLOSE_UNIT(DHS_LPACK * f - 18);
        if (c.W_NCDF() > 0) {
            DHS_CLOSE_UNIT(dhs_cd_control().MASTER_PACKET - 18);
            DHS_CLOSE_UNIT(dhs_cd_control().D - 18);
        }
        DhsTest::TearDown();
    }

private:
    void open_packet(int M, const std::string& name) {
        using namespace brakor;
        auto& c = dhs_control();
        const int nwr = c.NWR;
        int mx = 0, istat = ST_UNKNOWN;
        const int indu = M - 18;
        ASSERT_EQ(ICAT00(indu, nwr, mx, 20 + M / DHS_LPACK, path(name), istat, ORG_DIRECT), 0);
        auto pw = [&](int w) -> std::int32_t& { return c.W(M - DHS_LPACK + w); };
        pw(PK_SECTOR) = 1;
        pw(PK_MAXLEN) = mx;
        pw(PK_UNIT_INDEX) = indu;
        pw(PK_RING_OLD) = M;
        pw(PK_RING_NEW) = M;
        pw(PK_TRANSFER) = -1;
    }
};

}  // namespace dhs_test
