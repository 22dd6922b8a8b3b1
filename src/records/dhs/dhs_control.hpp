// The control block of the data handling system and its named parameters.
//
// DHS_CONTROL holds the error flag, the print unit, the trace levels, the
// sizes chosen at start-up and the work area W, in which the control packets
// of the files, the CD-array directory, the hashing table and the buffers
// live.  W is indexed from 1; W(0) is LPACK and W(-1) ... W(-8) are the
// running geometry (NCDF, NSF, NMDF, number of buffers, NWR, IXHASH, NEXT,
// LENGT).  The fields LENGT and NWR of the block are the settings that
// IDHS00 reads and writes; start-up copies them into W(-8) and W(-5), and
// every routine that addresses W uses the copies, so a later setting takes
// effect only at the next start-up.
//
// All words are 32-bit signed integers; logical switches hold -1 (true) or
// 0 (false) and only their lowest bit is tested.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brakor {

inline constexpr int DHS_LPACK = 19;  // words of a control packet
inline constexpr int DHS_MAX_MD_FILES = 25;
inline constexpr int DHS_MAX_SAVE_FILES = 25;
inline constexpr int DHS_MAX_CD_ARRAYS = 200;
inline constexpr int DHS_TRUE = -1;
inline constexpr int DHS_FALSE = 0;

inline bool dhs_on(int logical) { return (logical & 1) != 0; }

// The words of W.  The memory is mapped from the system and its pages are
// made (zero-filled) only when first touched, so a run, a test or a reset
// pays for the part of the million words it uses, not for all of them.
// Indexing is unchecked; W() checks.
class WorkArea {
public:
    WorkArea() = default;
    explicit WorkArea(std::size_t words);  // words zero words
    ~WorkArea();
    WorkArea(WorkArea&& other) noexcept;
    WorkArea& operator=(WorkArea&& other) noexcept;
    WorkArea(const WorkArea& other);
    WorkArea& operator=(const WorkArea& other);

    std::size_t size() const { return size_; }
    std::int32_t* data() { return words_; }
    const std::int32_t* data() const { return words_; }
    std::int32_t& operator[](std::size_t i) { return words_[i]; }
    std::int32_t operator[](std::size_t i) const { return words_[i]; }
    // New words are zero; the words kept keep their values.
    void resize(std::size_t words);
    // words words, every one zero, in the memory already held where it
    // suffices (a reset costs what the area's last use touched).
    void assign_zero(std::size_t words);
    bool operator==(const WorkArea& other) const;

private:
    void release() noexcept;
    std::int32_t* words_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_bytes_ = 0;
};

struct DHS_CONTROL {
    int IERR = 0;
    int IW = 6;
    int MAXSUB = 36;
    int NWORK = 1000000;
    int NCDA = 0;
    int NMDF_REQUESTED = 0;
    int NSF_REQUESTED = 0;
    int NIWORK = 1000000;
    int IPSW01 = 0, IPSW02 = 0, IPSW03 = 0, IPSW04 = 0, IPSW05 = 0, IPSW06 = 0, IPSW07 = 0, IPSW08 = 0,
        IPSW09 = 0;
    int IPSWCD = 0;
    int IPSWMD = 0;
    int IPSWAL = 0;
    int IPSWSA = 0;
    // Settings of the work area; the running values are W(-8) and W(-5).
    int LENGT = 1000000;
    int NWR = 1024;

    // W(-8) ... W(LENGT) and, after start-up, the extended area beyond.
    WorkArea area;

    std::int32_t& W(std::int64_t k) {
        const std::int64_t i = k + 8;
        if (i < 0 || i >= static_cast<std::int64_t>(area.size()))
            throw std::logic_error("work area index " + std::to_string(k) + " outside W");
        return area[static_cast<std::size_t>(i)];
    }
    // Highest index of W in use (LENGT and any extended area).
    std::int64_t top() const { return static_cast<std::int64_t>(area.size()) - 9; }

    std::int32_t& W_LENGT() { return W(-8); }
    std::int32_t& W_NEXT() { return W(-7); }
    std::int32_t& W_IXHASH() { return W(-6); }
    std::int32_t& W_NWR() { return W(-5); }
    std::int32_t& W_NBUF() { return W(-4); }
    std::int32_t& W_NMDF() { return W(-3); }
    std::int32_t& W_NSF() { return W(-2); }
    std::int32_t& W_NCDF() { return W(-1); }
    std::int32_t& W_LPACK() { return W(0); }

    bool operator==(const DHS_CONTROL&) const = default;
};

// The block of the process, made at its first use; dhs_control() is the
// cheap way to it that the word accesses of every transfer take.
DHS_CONTROL& dhs_control_block();
inline DHS_CONTROL& dhs_control() {
    static DHS_CONTROL& block = dhs_control_block();
    return block;
}
void reset_dhs_control();
// Lays W out afresh from the settings: LENGT words (plus extra words beyond
// it for the extended area), all zero, the geometry words copied from the
// settings, NEXT 1.  Start-up calls it first.
void dhs_lay_out_work_area(std::int64_t extra_words = 0);

// Word w (1 ... 19) of the control packet of file f: W(19f - 19 + w).
inline std::int32_t& packet_word(int file, int word) {
    return dhs_control().W(static_cast<std::int64_t>(DHS_LPACK) * file - DHS_LPACK + word);
}
// Word w (1 ... 7) of the unit record that starts at packet index INDU.
inline std::int32_t& unit_word(int indu, int word) {
    return dhs_control().W(static_cast<std::int64_t>(indu) + word - 1);
}

// Words of the packet (numbered 1 ... 19).
inline constexpr int PK_LENGTH = 1;      // unit record: length word
inline constexpr int PK_POSITION = 2;    //   next position of a sequential unit
inline constexpr int PK_UNIT = 3;        //   unit number
inline constexpr int PK_NWS = 4;         //   words per sector or record
inline constexpr int PK_ORG = 5;         //   organisation 1 sequential, 2 direct
inline constexpr int PK_PENDING = 6;     //   pending-transfer status
inline constexpr int PK_DESCRIPTOR = 7;  //   word-file descriptor or unit
inline constexpr int PK_CONTINUE = 9;
inline constexpr int PK_STATE = 10;
inline constexpr int PK_TRANSFER = 11;
inline constexpr int PK_WRITE_BEHIND = 12;
inline constexpr int PK_CLASS = 13;
inline constexpr int PK_SECTOR = 14;
inline constexpr int PK_MAXLEN = 15;
inline constexpr int PK_UNIT_INDEX = 16;
inline constexpr int PK_RING_OLD = 17;
inline constexpr int PK_RING_NEW = 18;
inline constexpr int PK_HWM = 19;

// The control words of the work arrays, set at start-up.
struct DHS_CD_CONTROL {
    int MASTER_BLOCKS = 0;    // blocks in use on the master file
    int CD_BLOCKS = 0;        // blocks in use on the CD-file
    int MASTER_PACKET = 0;    // index of the master file's control packet
    int D = 0;                // index of the CD-file's packet, base of the directory
    int ENTRY_WIDTH = 4;      // words of a directory entry
    int NCDA = 0;             // number of CD-arrays
    int LAST_ALLOCATION = 0;  // position returned by the last allocation in a CD-array
    // The small-space warning of the word, integer and item allocations, once a run each.
    bool SMALL_SPACE_WARNED[3] = {false, false, false};

    bool operator==(const DHS_CD_CONTROL&) const = default;
};
DHS_CD_CONTROL& dhs_cd_control();
void reset_dhs_cd_control();

// The words of the buffer pool's block that named parameters set; the pool
// keeps its own words here too.
struct DHS_BUFFER_CONTROL {
    int NWS = 64;
    int DIRTRA = 16000;
    int LENEXT = 0;
    int NBYIN = 8;
    int NIPRL = 1;
    int LMASY = DHS_FALSE;
    int LASY = DHS_FALSE;
    int LZERO = DHS_TRUE;
    int IZERO = 0;
    // Memory settings, stored and returned only.
    int FSAVE = 0, MEMA = 0, MEMH = 0, MEMR = 0, MEMP = 0, MEMV = 0;
    // Size of the extended area in gigabytes, LENEXT * 2**-27.
    float EXTENDED_GB = 0.0F;
    // Kept by the pool and the transfers.
    int USE_CLOCK = 1;
    int OPERATION = 0;  // 1 IBWT, 2 IBRD, 3 IERR, 4 MAWT, 5 MARD, 6 FLSH, 7 IAWT, 8 IARD, 9 ICHK
    int INDX = 0;
    int N = 0;
    int IP = 0;
    int IA = 0;
    int LAD = 0;
    int IST = 0;
    int TRACE_LINES = 0;
    int TRANSFER_MODE = 2;            // CD-arrays: 1 while a write is in progress, 2 otherwise
    bool EXTENDED_REQUESTED = false;  // once per run
    std::int64_t EXTENDED_WORDS = 0;
    // The buffer holding each pooled block: key (packet node << 32) | block
    // address, value the buffer's word index.  Kept with every entry and
    // removal of the hashing table (hash_add, hash_remove) and emptied with
    // the pool, so that a lookup never walks a file's ring of buffers.
    std::unordered_map<std::uint64_t, int> BLOCK_INDEX;

    bool operator==(const DHS_BUFFER_CONTROL&) const = default;
};
DHS_BUFFER_CONTROL& dhs_buffer_control_block();
inline DHS_BUFFER_CONTROL& dhs_buffer_control() {
    static DHS_BUFFER_CONTROL& block = dhs_buffer_control_block();
    return block;
}
void reset_dhs_buffer_control();

// Reads (IOP 2) or sets (IOP 1) the named parameter CPAR.
void IDHS00(std::string_view CPAR, int& IPAR, int IOP);

// Integer width, sector size in items and item width of MD-file IFILE.
int MDIP02(int IFILE);
int NWSI02(int IFILE);
int MDPR02(int IFILE);

// Writes one line on the print unit IW.
void dhs_write(std::string_view line);
// The error frame of the system: three blank lines, " *** ERROR RETURN FROM
// <routine> ***", a blank line and "ERROR FLAG =" with IERR.
void dhs_error_frame(std::string_view routine);
// The walkback that ends every error report.
void DHS_WALKBACK();

}  // namespace brakor
