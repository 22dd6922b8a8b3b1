// A small running data handling system for tests: direct scratch files for
// the MD-file packets 1 ... nfiles (named f1, f2, ... in a directory) and,
// when asked, the master file and the CD-file with the CD-array directory,
// laid out as start-up lays them out, then the buffer pool over a work area
// of lengt words.  Used until the tests can start the system through its
// own start-up.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "records/dhs/buffer_pool.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/dhs/unit_open.hpp"
#include "records/dhs/unit_transfer.hpp"

namespace dhs_test {

inline std::vector<unsigned char> read_bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Four characters as one word, in the order they are stored.
inline std::int32_t chars(const char* four) {
    std::int32_t w;
    std::memcpy(&w, four, 4);
    return w;
}

// The words of a raw file in the machine's byte order.
inline std::vector<std::int32_t> read_words(const std::string& path) {
    const auto b = read_bytes(path);
    std::vector<std::int32_t> w(b.size() / 4);
    for (std::size_t i = 0; i < w.size(); ++i)
        w[i] = static_cast<std::int32_t>(std::uint32_t(b[4 * i]) | std::uint32_t(b[4 * i + 1]) << 8 |
                                         std::uint32_t(b[4 * i + 2]) << 16 | std::uint32_t(b[4 * i + 3]) << 24);
    return w;
}

// A raw file of the given words in the machine's byte order.
inline void write_words(const std::string& path, const std::vector<std::int32_t>& words) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(words.size() * 4));
}

// The packet of node M on a direct file `path` with sectors of the run's NWR.
inline void open_packet(int M, const std::string& path) {
    using namespace brakor;
    auto& c = dhs_control();
    int mx = 0, istat = ST_UNKNOWN;
    const int indu = M - 18;
    ASSERT_EQ(ICAT00(indu, c.NWR, mx, 20 + M / DHS_LPACK, path, istat, ORG_DIRECT), 0);
    auto pw = [&](int w) -> std::int32_t& { return c.W(M - DHS_LPACK + w); };
    pw(PK_SECTOR) = 1;
    pw(PK_MAXLEN) = mx;
    pw(PK_UNIT_INDEX) = indu;
    pw(PK_RING_OLD) = M;
    pw(PK_RING_NEW) = M;
    pw(PK_TRANSFER) = -1;
}

inline void start_files(const std::string& dir, int nfiles, int lengt, int nwr = 1024, int ncda = 0) {
    using namespace brakor;
    auto& c = dhs_control();
    c.LENGT = lengt;
    c.NWR = nwr;
    dhs_lay_out_work_area();
    c.W_NMDF() = nfiles;
    for (int f = 1; f <= nfiles; ++f) open_packet(DHS_LPACK * f, dir + "/f" + std::to_string(f));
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
        open_packet(cd.MASTER_PACKET, dir + "/master");
        open_packet(cd.D, dir + "/cdfile");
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

// Closes the units of the files (whatever is still open).
inline void close_files() {
    using namespace brakor;
    auto& c = dhs_control();
    for (int f = 1; f <= c.W_NMDF(); ++f) DHS_CLOSE_UNIT(DHS_LPACK * f - 18);
    if (c.W_NCDF() > 0) {
        DHS_CLOSE_UNIT(dhs_cd_control().MASTER_PACKET - 18);
        DHS_CLOSE_UNIT(dhs_cd_control().D - 18);
    }
}

}  // namespace dhs_test
