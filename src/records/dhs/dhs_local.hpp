// Short forms used inside the data handling routines: a word of W, a word
// of the packet whose node is M, the five blanks that indent information
// lines, and an integer edited as Iw.
#pragma once

#include <cstdint>
#include <string>

#include "platform/fio/format.hpp"
#include "records/dhs/dhs_control.hpp"

namespace brakor::local {

inline std::int32_t& W(std::int64_t k) { return dhs_control().W(k); }
inline std::int32_t& PW(int M, int w) { return W(static_cast<std::int64_t>(M) - DHS_LPACK + w); }
// The packet index (first word) of the packet whose node is M, for the
// pending count of the sector transfers.
inline int pend_of(int M) { return M - DHS_LPACK + 1; }
// The most items one walk along a file's chain of identification items
// reads (the walk stops there, so a chain that loops cannot hold it).
inline constexpr int MAX_CHAIN_ITEMS = 256;
inline const std::string FIVE = "     ";
inline std::string I(long long v, int w) { return fio::edit_I(v, w); }

// Words 11 and 13 ... 19 of the packet of node M for a file (or, with
// unit 0 and length 0, for none): an empty ring and a high-water mark of 0.
inline void fill_packet(int M, int transfer, int class_word, int sector, int length, int unit) {
    PW(M, PK_TRANSFER) = transfer;
    PW(M, PK_CLASS) = class_word;
    PW(M, PK_SECTOR) = sector;
    PW(M, PK_MAXLEN) = length;
    PW(M, PK_UNIT_INDEX) = unit;
    PW(M, PK_RING_OLD) = M;
    PW(M, PK_RING_NEW) = M;
    PW(M, PK_HWM) = 0;
}

}  // namespace brakor::local
