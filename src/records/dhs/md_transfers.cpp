// Word transfers of MD-files: through the buffer pool for a file with a
// positive sector word, directly on sector boundaries for a negative one.
// Pointers and counts are formed in 64 bits; a stretch that would reach
// beyond a 32-bit word address, or leave the pointer after it beyond one,
// is outside the file's limit.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/fio/format.hpp"
#include "records/dhs/buffer_pool.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/dhs/dhs_local.hpp"
#include "records/dhs/md_files.hpp"
#include "records/dhs/unit_open.hpp"
#include "records/dhs/unit_transfer.hpp"

namespace brakor {
namespace {

using namespace local;

struct TransferKind {
    const char* name;
    bool write;
    bool items;
};

constexpr TransferKind KIND_MAWS02{"MAWS02", true, false};
constexpr TransferKind KIND_MAWT02{"MAWT02", true, true};
constexpr TransferKind KIND_MAWI02{"MAWI02", true, true};
constexpr TransferKind KIND_MARS02{"MARS02", false, false};
constexpr TransferKind KIND_MARD02{"MARD02", false, true};
constexpr TransferKind KIND_MARI02{"MARI02", false, true};

// A failed transfer: its code and message.
struct TransferFailure {
    int code;
    std::string message;
};

class Transfer {
public:
    Transfer(const TransferKind& kind, int IFILE, int IPT, int NW) : k_(kind), ifile_(IFILE), ipt_in_(IPT), nw_in_(NW) {}
    int run(int& IPT, std::span<std::int32_t> ARRAY);

private:
    const TransferKind& k_;
    int ifile_, ipt_in_, nw_in_;
    int M_ = 0;

    int trace_level() const { return k_.items && k_.write ? 2 : 1; }
    std::string entry_line() const {
        return FIVE + "ENTERING " + k_.name + " : IFILE=" + I(ifile_, 4) + " IPT=" + I(ipt_in_, 15) + " NW=" +
               I(nw_in_, 10);
    }
    TransferFailure limit_error(std::int64_t L) const {
        if (&k_ == &KIND_MAWI02 || L > 0) return {-4, "Attempt to write outside file limit."};
        if (L < 0) return {-219, ""};
        return {-218, "File is not open. IFILE" + I(ifile_, 4)};
    }
    void pending(int unit) const;
    std::int64_t direct(std::int64_t p, std::int64_t n, std::span<std::int32_t> ARRAY);
    std::int64_t buffered(std::int64_t p, std::int64_t n, std::span<std::int32_t> ARRAY);
    void report(const TransferFailure& f) const;
};

// The status of a direct transfer still pending on the file.
void Transfer::pending(int unit) const {
    int& word = PW(M_, PK_TRANSFER);
    if (word == 0 || dhs_on(dhs_buffer_control().LMASY)) return;
    const int s = ICHK00(unit, M_ - DHS_LPACK + 1);
    if (s < 0) throw TransferFailure{-6, "Error status from direct transfer routine. IST=" + I(s, 8)};
    if (word > 0 && s != word) {
        dhs_write(std::string(" *** WARNING FROM ") + k_.name + " ***");
        dhs_write(std::string(k_.write && !k_.items ? "" : " ") + "Incomplete asynchronous transfer from MD-file" +
                  I(ifile_, 3) + " FILE IDENTIFIER" + I(M_ - DHS_LPACK + 1, 8) + " STATUS=" + I(s, 8) +
                  " NWTR=" + I(word, &k_ == &KIND_MAWT02 ? 12 : 8));
    }
}

// Sector transfers from word p (1-based) of n words; the pointer after them.
std::int64_t Transfer::direct(std::int64_t p, std::int64_t n, std::span<std::int32_t> ARRAY) {
    const std::int64_t S = -static_cast<std::int64_t>(PW(M_, PK_SECTOR));
    if ((p - 1) % S != 0) throw TransferFailure{-5, "Pointer is not a sector boundary on direct transfer."};
    const int unit = PW(M_, PK_UNIT_INDEX);
    const std::int64_t L = PW(M_, PK_MAXLEN);
    auto& b = dhs_buffer_control();
    std::int64_t done = 0;
    while (done < n) {
        pending(unit);
        const std::int64_t left = n - done;
        if (PW(M_, PK_TRANSFER) >= 0) PW(M_, PK_TRANSFER) = static_cast<int>(std::min<std::int64_t>(left, INT32_MAX));
        if (k_.write && p - 1 + left > L) throw limit_error(L);
        if (!k_.write && p - 1 + left > PW(M_, PK_HWM)) throw TransferFailure{-3, "Attempt to read outside written data."};
        b.N = static_cast<int>(std::min<std::int64_t>(left, INT32_MAX));
        b.IP = static_cast<int>(p - 1);
        b.IA = static_cast<int>(done + 1);
        if (dhs_control().IPSWMD != 0) DHS_TRACE_TRANSFER(5);
        const auto chunk = static_cast<int>(std::min<std::int64_t>(left, INT32_MAX - S));
        const auto part = ARRAY.subspan(static_cast<std::size_t>(done), static_cast<std::size_t>(chunk));
        const int s = k_.write ? IOUT00(unit, chunk, part, static_cast<int>(p - 1), M_ - DHS_LPACK + 1)
                               : IINP00(unit, chunk, part, static_cast<int>(p - 1), M_ - DHS_LPACK + 1);
        b.IST = s;
        if (PW(M_, PK_TRANSFER) > 0) PW(M_, PK_TRANSFER) = 0;
        if (s < 1) {
            if (s == -7 && k_.items && k_.write)
                throw TransferFailure{-7, "Unable to increase file size. IST=" + I(s, 8) + " INDF=" + I(unit, 8) + " MRC=" +
                                              I(PW(M_, PK_HWM), 12) + " KMAX=" + I(L, 12)};
            throw TransferFailure{-6, "Error status from direct transfer routine. IST=" + I(s, 8)};
        }
        // A write fills its last sector with zeros; only the words asked for count.
        const std::int64_t moved = std::min<std::int64_t>(s, left);
        done += moved;
        p += moved;
        if (k_.write && p - 1 > PW(M_, PK_HWM)) PW(M_, PK_HWM) = static_cast<int>(p - 1);
    }
    return S * ((p - 2) / S + 1) + 1;
}

// Transfers through the buffer pool; the part beyond the limit (writes) or
// the high-water mark (reads) is refused after the part before it moved.
std::int64_t Transfer::buffered(std::int64_t p, std::int64_t n, std::span<std::int32_t> ARRAY) {
    const std::int64_t limit = k_.write ? PW(M_, PK_MAXLEN) : PW(M_, PK_HWM);
    const std::int64_t can = std::clamp<std::int64_t>(limit - (p - 1), 0, n);
    if (can > 0) {
        int ip = static_cast<int>(p);
        const int s = k_.write ? IBWT02(M_, static_cast<int>(can), ARRAY, ip) : IBRD02(M_, static_cast<int>(can), ARRAY, ip);
        if (s < 1) {
            if (k_.items && k_.write && s == -7)
                throw TransferFailure{-7, "Unable to increase file size. IST=" + I(s, 8) + " INDF=" + I(PW(M_, PK_UNIT_INDEX), 8) +
                                              " MRC=" + I(PW(M_, PK_HWM), 12) + " KMAX=" + I(PW(M_, PK_MAXLEN), 12)};
            throw TransferFailure{-1, "Error from buffered transfer. IST=" + I(s, 8)};
        }
    }
    if (can < n) {
        if (k_.write) throw limit_error(limit);
        throw TransferFailure{-3, "Attempt to read outside written data."};
    }
    return p + n;
}

void Transfer::report(const TransferFailure& f) const {
    auto& c = dhs_control();
    c.IERR = f.code;
    for (int i = 0; i < 3; ++i) dhs_write("");
    dhs_write(std::string(" *** ERROR RETURN FROM ") + k_.name + " ***");
    if (f.code == -219) {
        dhs_write(FIVE + "ERROR FLAG =" + I(f.code, 5));
        dhs_write(FIVE + "File is protected against writing. IFILE=" + I(ifile_, 4));
        DHS_WALKBACK();
        return;
    }
    dhs_write(FIVE + f.message);
    dhs_write(FIVE + "ERROR FLAG =" + I(f.code, 5));
    const int mrc = M_ > 0 ? PW(M_, PK_HWM) : 0;
    if (k_.items)
        dhs_write(FIVE + "Input arguments: IFILE=" + I(ifile_, 4) + "  IPT=" + I(ipt_in_, 15) + "  NW=" + I(nw_in_, 10) +
                  "  MRC=" + I(mrc, 12));
    else
        dhs_write(entry_line() + " MRC=" + I(mrc, 12));
    if (M_ > 0) {
        auto& b = dhs_buffer_control();
        b.OPERATION = 3;
        b.INDX = M_;
        DHS_TRACE_TRANSFER(0);
    }
    DHS_WALKBACK();
}

int Transfer::run(int& IPT, std::span<std::int32_t> ARRAY) {
    auto& c = dhs_control();
    auto& b = dhs_buffer_control();
    if (c.IERR < 0) return c.IERR;
    if (c.IPSWMD >= trace_level()) dhs_write(entry_line());
    try {
        if (ifile_ < 1 || ifile_ > c.W_NMDF()) throw TransferFailure{-2, "Error in input argument."};
        M_ = DHS_LPACK * ifile_;
        b.INDX = M_;
        b.OPERATION = k_.write ? 4 : 5;
        if (nw_in_ == 0 && !k_.items) {
            b.TRANSFER_MODE = 2;
            return 0;
        }
        if (nw_in_ < 0 || IPT < 1) throw TransferFailure{-2, "Error in input argument."};
        if (nw_in_ == 0) {
            b.TRANSFER_MODE = 2;
            return 0;
        }
        std::int64_t w = 1;
        if (k_.items) {
            w = PW(M_, PK_CLASS) % 1000;
            if (w < 1) throw TransferFailure{-8, "Error in file control information."};
            if (k_.write && c.IPSWMD >= 1 && nw_in_ > 9999) {
                dhs_write(FIVE + "Large MD transfer:  IFILE=" + I(ifile_, 4) + "  IPT=" + I(IPT, 12) + "  NW=" +
                          I(nw_in_, 12));
                DHS_WALKBACK();
            }
        }
        const std::int64_t p = (static_cast<std::int64_t>(IPT) - 1) * w + 1;
        const std::int64_t n = static_cast<std::int64_t>(nw_in_) * w;
        if (static_cast<std::size_t>(n) > ARRAY.size()) {
            // Items wider than the caller's words are the file's own doing
            // (its control information gives the width): a file that is not
            // what the caller takes it for, refused before any word moves.
            if (w > 1) throw TransferFailure{-8, "Error in file control information."};
            throw std::logic_error("MD transfer: array shorter than NW");
        }
        if (n > INT32_MAX) throw TransferFailure{k_.write ? -4 : -3, k_.write ? "Attempt to write outside file limit."
                                                                              : "Attempt to read outside written data."};
        const std::int64_t L = PW(M_, PK_MAXLEN);
        if (k_.write && &k_ == &KIND_MAWS02 && L < 0) throw TransferFailure{-219, ""};
        if (k_.write && (p - 1 + n > INT32_MAX || (k_.items && p - 1 + n > L))) throw limit_error(L);
        // The pointer handed back (the word after the stretch, or with
        // direct transfers the start of the sector after it, in the count's
        // unit) must be a 32-bit word too: a stretch that would leave it
        // beyond one lies outside the file's limit or its written data (a
        // high-water mark near the largest integer is a damaged file's).
        const std::int64_t S = PW(M_, PK_SECTOR) < 0 ? -static_cast<std::int64_t>(PW(M_, PK_SECTOR)) : 1;
        if ((S * ((p + n - 2) / S + 1)) / w + 1 > INT32_MAX) {
            if (k_.write) throw limit_error(L);
            throw TransferFailure{-3, "Attempt to read outside written data."};
        }
        const std::int64_t end = PW(M_, PK_SECTOR) < 0 ? direct(p, n, ARRAY) : buffered(p, n, ARRAY);
        IPT = static_cast<int>((end - 1) / w + 1);
        if (c.IPSWMD >= trace_level()) dhs_write(FIVE + "LEAVING " + k_.name + " : IPT=" + I(IPT, 15) + " IPV=" + I(0, 15));
    } catch (const TransferFailure& f) {
        report(f);
    }
    b.TRANSFER_MODE = 2;
    return std::min(c.IERR, 0);
}

}  // namespace

int MAWS02(int IFILE, int& IPT, int NW, std::span<std::int32_t> ARRAY) {
    return Transfer(KIND_MAWS02, IFILE, IPT, NW).run(IPT, ARRAY);
}
int MAWT02(int IFILE, int& IPT, int NW, std::span<std::int32_t> ARRAY) {
    return Transfer(KIND_MAWT02, IFILE, IPT, NW).run(IPT, ARRAY);
}
int MAWI02(int IFILE, int& IPT, int NW, std::span<std::int32_t> ARRAY) {
    return Transfer(KIND_MAWI02, IFILE, IPT, NW).run(IPT, ARRAY);
}
int MARS02(int IFILE, int& IPT, int NW, std::span<std::int32_t> ARRAY) {
    return Transfer(KIND_MARS02, IFILE, IPT, NW).run(IPT, ARRAY);
}
int MARD02(int IFILE, int& IPT, int NW, std::span<std::int32_t> ARRAY) {
    return Transfer(KIND_MARD02, IFILE, IPT, NW).run(IPT, ARRAY);
}
int MARI02(int IFILE, int& IPT, int NW, std::span<std::int32_t> ARRAY) {
    return Transfer(KIND_MARI02, IFILE, IPT, NW).run(IPT, ARRAY);
}

int SWAP_TEXT_WORDS(int IFILE, std::span<std::int32_t> IWORDS) {
    if (DHS_SWAP_MODE(0, IFILE) <= 0 || IWORDS.empty()) return 0;
    const int m = IWORDS[0] % 256;
    const int last = std::min<int>(m, static_cast<int>(IWORDS.size()));
    for (int k = 1; k < last; ++k) {
        const auto u = static_cast<std::uint32_t>(IWORDS[static_cast<std::size_t>(k)]);
        IWORDS[static_cast<std::size_t>(k)] =
            static_cast<std::int32_t>((u >> 24) | ((u >> 8) & 0xFF00U) | ((u << 8) & 0xFF0000U) | (u << 24));
    }
    return m;
}

int MDCI02(int IFILE, int& IPT, int NW, int IVAL) {
    auto& c = dhs_control();
    if (c.IERR < 0) {
        dhs_buffer_control().TRANSFER_MODE = 2;
        return c.IERR;
    }
    const auto entry = [=] {
        return FIVE + "ENTERING MDCI02 : IFILE=" + I(IFILE, 6) + " IP=" + I(IPT, 6) + " NW=" + I(NW, 6) + " I =" +
               I(IVAL, 10);
    };
    if (c.IPSWMD >= 3) dhs_write(entry());
    auto fail = [&] {
        c.IERR = -1;
        dhs_write(" *** ERROR RETURN FROM MDCI02 ***");
        dhs_write(FIVE + "ERROR FLAG =" + I(-1, 3));
        dhs_write(entry());
        dhs_buffer_control().TRANSFER_MODE = 2;
        return -1;
    };
    // Without a sector length (a file that is not open, a bad number) no
    // chunk can be formed.
    const int s = NWSI02(IFILE);
    if (c.IERR < 0 || s == 0 || NW < 0) return fail();
    const std::int64_t L = std::abs(static_cast<std::int64_t>(s));
    // Chunks of whole sectors keep every write of a file with direct
    // transfers on a sector boundary: up to 1024 words normally, the size of
    // the real work area for long fills and for sectors above 1024 items.
    // The chunk is our own buffer, so no work area is borrowed and nothing
    // has to be saved and restored around the fill.
    std::int64_t chunk;
    const bool large = static_cast<std::int64_t>(NW) > 10LL * c.NWORK || (s < 0 && L > 1024);
    if (!large) {
        chunk = L > 1024 ? 1024 : (1024 / L) * L;
    } else {
        chunk = std::max<std::int64_t>(c.NWORK / L * L, L);
        chunk = std::min<std::int64_t>(chunk, std::max(NW, 1));
    }
    // A chunk of up to 1024 words (the usual one) lives on the stack.
    const auto size = static_cast<std::size_t>(std::min<std::int64_t>(chunk, std::max(NW, 1)));
    std::array<std::int32_t, 1024> small;
    std::vector<std::int32_t> heap;
    if (size > small.size()) heap.resize(size);
    const std::span<std::int32_t> buffer = size > small.size() ? std::span<std::int32_t>(heap)
                                                               : std::span<std::int32_t>(small.data(), size);
    std::fill(buffer.begin(), buffer.end(), IVAL);
    std::int64_t left = NW;
    while (left > 0) {
        const int n = static_cast<int>(std::min<std::int64_t>(left, chunk));
        if (MAWI02(IFILE, IPT, n, buffer) < 0) return fail();
        left -= n;
    }
    if (c.IPSWMD >= 3) dhs_write(FIVE + "LEAVING MDCI02 : IP=" + I(IPT, 6));
    dhs_buffer_control().TRANSFER_MODE = 2;
    return 0;
}

}  // namespace brakor
