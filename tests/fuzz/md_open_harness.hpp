// Fuzz harness of the MD-file opener: the first byte chooses the open
// status (OLD, READ, RESTART, EXTEND), the other bytes are the file
// "f.zvn".  On a freshly started small system the file is opened; when the
// open succeeds its words (and the last one at its mark) and its
// allocation account are read, the account printed, and an area taken
// from it and given back; then every MD-file is closed and every block of
// the data handling system reset.  The integer data type that the opener
// met last is kept from one input to the next, as it is kept from one open
// to the next in a run, so that inputs replayed in one process also try
// what one file leaves for the next.  A refusal is an accepted outcome; a
// crash, a sanitizer report or a read beyond the work area is a finding.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.hpp"
#include "msglib/messag.hpp"
#include "records/dhs/allocation.hpp"
#include "records/dhs/cd_arrays.hpp"
#include "records/dhs/dhs_blocks.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/dhs/md_files.hpp"
#include "records/dhs/start_up.hpp"

namespace talvex::fuzz {

inline int fuzz_md_open(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static constexpr std::array<const char*, 4> statuses{"OLD", "READ", "RESTART", "EXTEND"};
    FuzzFiles files(data + 1, size - 1);
    const std::string name = (files.dir() / "f.zvn").string();
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));

    // The opener reports a file of the other byte order through the
    // message library.
    reset_message_state();
    int nstars = 1, mstaru = 1;
    MESSAG(ERR_UNIT, nstars, mstaru);
    using namespace brakor;
    reset_dhs_blocks();
    auto& c = dhs_control();
    c.LENGT = 50000;
    dhs_lay_out_work_area();
    c.IW = ERR_UNIT;
    int nsf = 0, nwr = 0;
    OPEN00(30, 1, nsf, nwr, {}, std::vector<int>{1}, std::vector<int>{30, 31}, std::vector<int>{0}, {});
    if (c.IERR == 0) {
        std::string file = name, status = statuses[data[0] % statuses.size()];
        MAOP02(1, 1, 21, file, status);
        if (c.IERR == 0) {
            const int hwm = std::clamp(packet_word(1, PK_HWM), 0, 4096);
            std::vector<std::int32_t> words(static_cast<std::size_t>(std::max(hwm, 1)));
            int ipt = 1;
            if (hwm > 0) MARS02(1, ipt, hwm, words);
            c.IERR = 0;
            // The last written word, wherever the file's mark puts it.
            ipt = packet_word(1, PK_HWM);
            MARS02(1, ipt, 1, words);
            c.IERR = 0;
            for (int k = 11; k <= 20; ++k) ICDR00(10, k);
            c.IERR = 0;
            // The allocation account as the file left it: printed, and an
            // area taken from it and given back.
            ACCOUNT_DUMP(1);
            c.IERR = 0;
            int f = 1;
            if (const int at = IAMS03(f, 10); at > 0) {
                c.IERR = 0;
                REMS03(f, at, 10);
            }
        }
        c.IERR = 0;
        MACL02(0);
    }
    reset_dhs_blocks();
    reset_message_state();
    return 0;
}

}  // namespace talvex::fuzz
