// Block access of the CD-arrays: finding, creating and paging in the block
// that holds a position.  Addresses here are 1-based word addresses on the
// master file or the CD-file; block k of either begins at k * NWR + 1.
// Every address read from a file is checked before it is followed: a word
// that is not the start of a block in use on its file is refused as
// inconsistent, so that a damaged file gives an error, never a wild access.
#include <array>
#include <cstdint>
#include <string>

#include "platform/fio/format.hpp"
#include "records/dhs/buffer_pool.hpp"
#include "records/dhs/cd_arrays.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/dhs/dhs_local.hpp"

namespace brakor {
namespace {

using namespace local;

// A failure of the block access: the code and the status that goes with it.
struct Failure {
    int code;
    int status;
};

class BlockAccess {
public:
    BlockAccess(int IA, int JJ, int H)
        : IA_(IA), JJ_(JJ), H_(H), D_(dhs_cd_control().D), master_(dhs_cd_control().MASTER_PACKET), nwr_(dhs_control().W_NWR()), m_(nwr_ - 3) {}

    int run();

private:
    int IA_, JJ_, H_, D_, master_;
    std::int64_t nwr_, m_;
    int warnings_ = 0;
    int last_status_ = 0;

    std::int64_t root() const { return (static_cast<std::int64_t>(IA_) - 1) * nwr_ + 1; }

    // An address is a block start in use on its file.
    bool block_start(std::int64_t a, int blocks) const { return a >= 1 && (a - 1) % nwr_ == 0 && (a - 1) / nwr_ < blocks; }
    void check_master(std::int64_t a) const {
        if (!block_start(a, dhs_cd_control().MASTER_BLOCKS)) throw Failure{-2, static_cast<int>(a)};
    }
    void check_cd(std::int64_t a) const {
        if (!block_start(a, dhs_cd_control().CD_BLOCKS)) throw Failure{-2, static_cast<int>(a)};
    }

    std::int32_t read_master(std::int64_t a) {
        std::array<std::int32_t, 1> v{};
        int ip = static_cast<int>(a);
        const int s = IBRD02(master_, 1, v, ip);
        if (s != 1) throw Failure{-3, s};
        return v[0];
    }
    void write_master(std::int64_t a, std::span<std::int32_t> words) {
        int ip = static_cast<int>(a);
        const int s = IBWT02(master_, static_cast<int>(words.size()), words, ip);
        if (s != static_cast<int>(words.size())) throw Failure{-3, s};
    }
    std::int32_t read_cd(std::int64_t a) {
        std::array<std::int32_t, 1> v{};
        int ip = static_cast<int>(a);
        const int s = IBRD02(D_, 1, v, ip);
        if (s != 1) throw Failure{-2, s};
        return v[0];
    }
    void write_cd(std::int64_t a, std::span<std::int32_t> words) {
        int ip = static_cast<int>(a);
        const int s = IBWT02(D_, static_cast<int>(words.size()), words, ip);
        if (s != static_cast<int>(words.size())) throw Failure{-3, s};
    }

    int walk_ring();
    std::int64_t index_walk();
    std::int64_t create(std::int64_t cur, std::int64_t q);
    int read_block(std::int64_t B);
    std::int64_t new_block(int& counter) {
        const std::int64_t a = static_cast<std::int64_t>(counter) * nwr_ + 1;
        if (a > INT32_MAX - nwr_) throw Failure{-3, counter};
        ++counter;
        return a;
    }
};

[[noreturn]] void pointer_error(int D, int H, int X, int a, int b) {
    dhs_write(FIVE + "A buffer pointer has an impossible value.");
    dhs_write(std::string(25, ' ') + " INDX=" + fio::edit_I(D, 6) + " INDI=" + fio::edit_I(H, 6) + " LAD =" +
              fio::edit_I(X, 6) + fio::edit_I(a, 6) + fio::edit_I(b, 6));
    DHS_WALKBACK();
    throw Failure{-1, 0};
}

// Step 2: the buffers of the array; the offset, or -1 when the ring does
// not lead to the block (the index decides then).
int BlockAccess::walk_ring() {
    const int nbuf = dhs_control().W_NBUF();
    int count = 0;
    for (int X = W(D_ - 1); X != D_; X = W(X - 1)) {
        if (X < D_ || ++count > nbuf) pointer_error(D_, H_, X, W(X - 2), W(X - 1));
        const std::int64_t d = static_cast<std::int64_t>(JJ_) - W(X + 3);
        if (d >= 0 && d < m_) {
            ring_unlink(X);
            ring_link_newest(D_, X);
            return static_cast<int>(d);
        }
        if (d >= m_ && d < 2 * m_) {
            const std::int64_t next = W(X + 5);
            if (next < 0) throw Failure{-2, static_cast<int>(next)};
            if (next == 0) return -1;
            check_cd(next);
            return read_block(next);
        }
        if (d >= -m_ && d < 0) {
            const std::int64_t prev = W(X + 4);
            if (prev <= 0) throw Failure{-2, static_cast<int>(prev)};
            check_cd(prev);
            return read_block(prev);
        }
    }
    return -1;
}

// Step 3: through the index on the master file to the data block's address
// (creating index blocks and data blocks on the way).
std::int64_t BlockAccess::index_walk() {
    auto& cd = dhs_cd_control();
    std::int64_t q = (static_cast<std::int64_t>(JJ_) - 1) / m_;
    std::int64_t cur = root();
    while (q >= m_) {
        const std::int64_t link = cur + 2;
        std::int64_t N = read_master(link);
        if (N < 0) throw Failure{-2, static_cast<int>(N)};
        if (N == 0) {
            N = new_block(cd.MASTER_BLOCKS);
            std::array<std::int32_t, 1> v{static_cast<std::int32_t>(N)};
            write_master(link, v);
            std::array<std::int32_t, 3> piece{0, static_cast<std::int32_t>(cur), 0};
            for (std::int64_t w = 0; w < nwr_; w += 3) {
                const auto k = static_cast<std::size_t>(std::min<std::int64_t>(3, nwr_ - w));
                write_master(N + w, std::span<std::int32_t>(piece.data(), k));
                piece = {0, 0, 0};
            }
        } else {
            check_master(N);
        }
        cur = N;
        q -= m_;
    }
    const std::int64_t B = read_master(cur + 3 + q);
    if (B < 0) throw Failure{-2, static_cast<int>(B)};
    if (B == 0) return create(cur, q);
    check_cd(B);
    return B;
}

// Step 4: the data block of entry q of index block cur does not exist; it
// and the missing blocks before it are created in order, each linked to its
// predecessor.  Returns the address of the target's block.
std::int64_t BlockAccess::create(std::int64_t cur, std::int64_t q) {
    auto& cd = dhs_cd_control();
    // The nearest entry before the target that holds a block.
    std::int64_t blk = cur;
    std::int64_t e = q - 1;
    std::int64_t B0 = 0;
    int hops = 0;
    for (;;) {
        for (; e >= 0; --e) {
            const std::int64_t v = read_master(blk + 3 + e);
            if (v < 0) throw Failure{-2, static_cast<int>(v)};
            if (v > 0) {
                check_cd(v);
                B0 = v;
                break;
            }
        }
        if (B0 > 0) break;
        const std::int64_t prev = read_master(blk + 1);
        if (prev == 0) {
            if (blk != root()) throw Failure{-2, 0};
            break;
        }
        if (prev < 0 || ++hops > cd.MASTER_BLOCKS) throw Failure{-2, static_cast<int>(prev)};
        check_master(prev);
        blk = prev;
        e = m_ - 1;
    }
    std::int64_t f0 = 1;
    if (B0 == 0) {
        // The array has no data block yet: block 0 first.
        B0 = new_block(cd.CD_BLOCKS);
        std::array<std::int32_t, 3> header{1, 0, 0};
        write_cd(B0, header);
        std::array<std::int32_t, 1> v{static_cast<std::int32_t>(B0)};
        blk = root();
        e = 0;
        write_master(blk + 3, v);
        if (blk == cur && q == 0) return B0;
    } else {
        f0 = read_cd(B0);
    }
    std::int64_t steps = 0;
    while (!(blk == cur && e == q)) {
        if (++e == m_) {
            const std::int64_t next = read_master(blk + 2);
            if (next <= 0) throw Failure{-2, static_cast<int>(next)};
            check_master(next);
            blk = next;
            e = 0;
        }
        if (++steps > m_ * (static_cast<std::int64_t>(cd.MASTER_BLOCKS) + 1)) throw Failure{-2, 0};
        const std::int64_t N = new_block(cd.CD_BLOCKS);
        std::array<std::int32_t, 1> link{static_cast<std::int32_t>(N)};
        write_cd(B0 + 2, link);
        if (f0 + m_ > INT32_MAX) throw Failure{-2, 0};
        std::array<std::int32_t, 3> header{static_cast<std::int32_t>(f0 + m_), static_cast<std::int32_t>(B0), 0};
        write_cd(N, header);
        B0 = N;
        f0 += m_;
        write_master(blk + 3 + e, link);
    }
    return B0;
}

// Step 5: the block at B into a buffer; the offset of JJ in it.
int BlockAccess::read_block(std::int64_t B) {
    std::array<std::int32_t, 1> v{};
    int ip = static_cast<int>(B);
    const int s = IBRD02(D_, 1, v, ip);
    last_status_ = s;
    if (s == -20) return -20;
    if (s != 1) throw Failure{-2, s};
    const int X = dhs_buffer_control().LAD;
    const std::int64_t d = static_cast<std::int64_t>(JJ_) - W(X + 3);
    if (d < 0 || d >= m_) throw Failure{-2, W(X + 3)};
    return static_cast<int>(d);
}

int BlockAccess::run() {
    auto& c = dhs_control();
    int off = walk_ring();
    for (;;) {
        if (off >= 0) return off;
        if (off == -1) {
            off = read_block(index_walk());
            continue;
        }
        // The block lies beyond the written part of the CD-file.
        c.IERR = 0;
        warnings_ -= 20;
        for (int i = 0; i < 3; ++i) dhs_write("");
        dhs_write(" *** WARNING FROM IWRB01 ***");
        dhs_write(FIVE + "FLAG =" + fio::edit_I(warnings_, 3));
        dhs_write("");
        dhs_write(FIVE + "INPUT ARGUMENTS : IA=" + fio::edit_I(IA_, 4) + " JJ=" + fio::edit_I(JJ_, 8) +
                  " INDI=" + fio::edit_I(H_, 5));
        if (warnings_ < -1000) throw Failure{-2, -20};
        off = read_block(index_walk());
    }
}

// Moves the ring of head `from` to head `to` (whose ring is empty).
void move_ring(int from, int to) {
    const int A = W(from - 2);
    const int B = W(from - 1);
    if (B != from) {
        W(to - 2) = A;
        W(to - 1) = B;
        W(A - 1) = to;
        W(B - 2) = to;
    } else {
        W(to - 2) = to;
        W(to - 1) = to;
    }
    W(from - 2) = from;
    W(from - 1) = from;
}

}  // namespace

int IWRB01(int IA, int JJ, int INDI) {
    const int H = INDI;
    const int D = dhs_cd_control().D;
    int code = 0;
    int status = 0;
    try {
        // The array's buffers go to the CD-file's packet for the transfers.
        if (W(H - 2) < H || W(H - 1) < H || W(D - 1) != D || W(D - 2) != D)
            pointer_error(D, H, W(H - 1), W(H - 2), W(H - 1));
        move_ring(H, D);
        BlockAccess access(IA, JJ, H);
        const int off = access.run();
        move_ring(D, H);
        return off;
    } catch (const Failure& f) {
        code = f.code;
        status = f.status;
    }
    if (code == -2) dhs_write(FIVE + "Error reading from CD-file. ISTUS=" + fio::edit_I(status, 6));
    if (code == -3) dhs_write(FIVE + "Error reading from Master-file. ISTUS=" + fio::edit_I(status, 6));
    for (int i = 0; i < 3; ++i) dhs_write("");
    dhs_write(" *** ERROR RETURN FROM IWRB01 ***");
    dhs_write(FIVE + "ERROR FLAG =" + fio::edit_I(code, 3));
    dhs_write("");
    dhs_write(FIVE + "INPUT ARGUMENTS : IA=" + fio::edit_I(IA, 4) + " JJ=" + fio::edit_I(JJ, 8) + " INDI=" +
              fio::edit_I(INDI, 5));
    return code;
}

}  // namespace brakor
