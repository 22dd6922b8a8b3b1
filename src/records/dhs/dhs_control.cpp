/*
 * Keeps the process-wide control blocks of the data handling system and gives named access to
 * their parameters. The work area W lives in a WorkArea, an anonymous private mapping whose pages
 * stay zero until touched. lay_out writes the geometry words into it, and make_control,
 * reset_dhs_control and dhs_lay_out_work_area all reach it, reusing the mapping where assign_zero
 * can. IDHS00 reads or sets a parameter by searching a table of pointers into DHS_CONTROL and
 * DHS_BUFFER_CONTROL, and confirms settings on the print unit IW. MDIP02, MDPR02 and NWSI02 check
 * a file number against the running W(-3), then decode words 13 and 14 of that file's packet.
 */
#include "records/dhs/dhs_control.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "records/dhs/dhs_local.hpp"
#include "utility/file_names.hpp"
#include "utility/fixed_text.hpp"

namespace brakor {
namespace {

using namespace local;

// Lays out area as a new work area of LENGT words plus extra, every word
// zero but the layout words; the memory of the area is reused.
void lay_out(WorkArea& area, std::int64_t lengt, int nwr, std::int64_t extra) {
    // Negative sizes are clamped to zero, so the area is never smaller than the nine layout words
    // W(-8) ... W(0).
    if (lengt < 0) lengt = 0;
    if (extra < 0) extra = 0;
    // Nine words come before W(1), so area index i is W(i - 8). For example, LENGT 1000000 with
    // extra 0 gives 1000009 words and top() 1000000.
    area.assign_zero(static_cast<std::size_t>(lengt + extra + 9));
    area[0] = static_cast<std::int32_t>(lengt);  // W(-8) LENGT
    area[1] = 1;                                 // W(-7) NEXT
    area[3] = nwr;                               // W(-5) NWR
    area[8] = DHS_LPACK;                         // W(0) LPACK
}

// The control block of a new process, its work area in `area`'s memory.
DHS_CONTROL make_control(WorkArea area = WorkArea()) {
    DHS_CONTROL c;
    c.area = std::move(area);
    lay_out(c.area, c.LENGT, c.NWR, 0);
    // A new block has NEXT 0, while dhs_lay_out_work_area leaves it 1; the closing routines treat
    // NEXT > 0 as a sign that the system is running.
    c.area[1] = 0;  // NEXT is 0 until start-up
    return c;
}

}  // namespace

// Resizing from the empty state always maps afresh, so every word starts zero; 0 words maps
// nothing.
WorkArea::WorkArea(std::size_t words) { resize(words); }

WorkArea::~WorkArea() { release(); }

// The source is left with no pointer, size 0 and no mapping, so its destructor unmaps nothing.
WorkArea::WorkArea(WorkArea&& other) noexcept
    : words_(std::exchange(other.words_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_bytes_(std::exchange(other.mapped_bytes_, 0)) {}

WorkArea& WorkArea::operator=(WorkArea&& other) noexcept {
    if (this != &other) {
        // The old mapping is unmapped before this object takes over the other's.
        release();
        words_ = std::exchange(other.words_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_bytes_ = std::exchange(other.mapped_bytes_, 0);
    }
    return *this;
}

// The copy gets its own mapping of exactly the source's size; an empty source gives an empty copy
// with nothing mapped.
WorkArea::WorkArea(const WorkArea& other) {
    resize(other.size_);
    if (size_ > 0) std::memcpy(words_, other.words_, size_ * sizeof(std::int32_t));
}

WorkArea& WorkArea::operator=(const WorkArea& other) {
    // The copy is built in a temporary and then moved in, so a bad_alloc from mapping leaves *this
    // unchanged.
    if (this != &other) *this = WorkArea(other);
    return *this;
}

bool WorkArea::operator==(const WorkArea& other) const {
    // Only size and words are compared, not mapped capacity. The size_ == 0 test avoids memcmp on
    // null pointers.
    return size_ == other.size_ && (size_ == 0 || std::memcmp(words_, other.words_, size_ * sizeof(std::int32_t)) == 0);
}

void WorkArea::release() noexcept {
    // The unmapped length is the whole mapping, which may exceed size_.
    if (words_ != nullptr) ::munmap(words_, mapped_bytes_);
    words_ = nullptr;
    size_ = 0;
    mapped_bytes_ = 0;
}

void WorkArea::assign_zero(std::size_t words) {
    // A mapping of more than this is given back rather than kept resident.
    constexpr std::size_t KEEP_BYTES = std::size_t{64} << 20;
    // A fresh mapping is taken when nothing is mapped, when the request outgrows the mapping, or
    // when the mapping is above 64 MiB. For example, LENGT 1000000 is about 4 MB and is reused on
    // reset.
    if (words_ == nullptr || words * sizeof(std::int32_t) > mapped_bytes_ || mapped_bytes_ > KEEP_BYTES) {
        *this = WorkArea(words);
        return;
    }
    // Only pages in memory can hold anything but zeros (the words beyond
    // the size are zero already); pages never touched stay untouched.
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t used = size_ * sizeof(std::int32_t);
    // Counts the pages spanned by the old size. For example, 1000 words is 4000 bytes, which is 1
    // page of 4096.
    const std::size_t pages = (used + page - 1) / page;
    std::vector<unsigned char> resident(pages);
    auto* base = reinterpret_cast<unsigned char*>(words_);
    // Bit 0 of each mincore byte tells whether that page is resident. If the query fails, the area
    // is simply mapped afresh.
    if (pages > 0 && ::mincore(base, pages * page, resident.data()) != 0) {
        *this = WorkArea(words);
        return;
    }
    for (std::size_t k = 0; k < pages; ++k) {
        if (!(resident[k] & 1)) continue;
        unsigned char* p = base + k * page;
        // The last page may be only partly used, so n stops at the old size.
        const std::size_t n = std::min(page, used - k * page);
        // A page only read maps the shared zero page: writing it would
        // make it a page of its own.
        static constexpr std::array<unsigned char, 4096> ZEROS{};
        for (std::size_t at = 0; at < n; at += ZEROS.size()) {
            const std::size_t m = std::min(ZEROS.size(), n - at);
            // Comparing before writing leaves chunks that read as zero unwritten; only non-zero
            // 4096-byte chunks are cleared.
            if (std::memcmp(p + at, ZEROS.data(), m) != 0) std::memset(p + at, 0, m);
        }
    }
    // Every word up to the old size is now zero, and words beyond it already were, so any size
    // within the mapping reads all zeros.
    size_ = words;
}

void WorkArea::resize(std::size_t words) {
    const std::size_t bytes = words * sizeof(std::int32_t);
    // Shrinking, or growing within the mapping, keeps the same memory.
    if (bytes <= mapped_bytes_) {
        // Words given up are zeroed, so that growing again finds zeros.
        if (words < size_) std::memset(words_ + words, 0, (size_ - words) * sizeof(std::int32_t));
        size_ = words;
        return;
    }
    // A new mapping: its pages are zero until first touched.
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    auto* fresh = static_cast<std::int32_t*>(p);
    // The kept words are copied before the old mapping goes. The new mapping has no slack:
    // mapped_bytes_ equals the request.
    if (size_ > 0) std::memcpy(fresh, words_, size_ * sizeof(std::int32_t));
    release();
    words_ = fresh;
    size_ = words;
    mapped_bytes_ = bytes;
}

DHS_CONTROL& dhs_control_block() {
    // Made on the first call; dhs_control() caches the reference.
    static DHS_CONTROL block = make_control();
    return block;
}

void reset_dhs_control() {
    auto& c = dhs_control();
    // The old area is moved into the new block so assign_zero can reuse its mapping. Every other
    // field returns to its default.
    c = make_control(std::move(c.area));
}

void dhs_lay_out_work_area(std::int64_t extra_words) {
    auto& c = dhs_control();
    // Uses the current settings LENGT and NWR. NEXT becomes 1 and the rest of W is zero, so
    // packets, hash table and buffers are all wiped.
    lay_out(c.area, c.LENGT, c.NWR, extra_words);
}

DHS_CD_CONTROL& dhs_cd_control() {
    static DHS_CD_CONTROL block;
    return block;
}

// Returns every CD control word to its default, including the once-per-run small-space warnings.
void reset_dhs_cd_control() { dhs_cd_control() = DHS_CD_CONTROL{}; }

DHS_BUFFER_CONTROL& dhs_buffer_control_block() {
    static DHS_BUFFER_CONTROL block;
    return block;
}

// Also empties BLOCK_INDEX and puts the use clock back to 1.
void reset_dhs_buffer_control() { dhs_buffer_control() = DHS_BUFFER_CONTROL{}; }

void dhs_write(std::string_view line) { fio::write_line(dhs_control().IW, line); }

void DHS_WALKBACK() { talvex::WALK(); }

void dhs_error_frame(std::string_view routine) {
    for (int i = 0; i < 3; ++i) dhs_write("");
    dhs_write(" *** ERROR RETURN FROM " + std::string(routine) + " ***");
    dhs_write("");
    dhs_write(std::string(FIVE) + "ERROR FLAG =" + fio::edit_I(dhs_control().IERR, 3));
}

namespace {

enum class Kind { Plain,
                  Logical };

// word points straight into a live control block, so reads and writes through it act on the
// current value. settable false marks the running geometry counts.
struct Param {
    const char* name;
    int* word;
    bool settable;
    Kind kind = Kind::Plain;
};

// The parameters in the order of the search; the read-only counts point to
// the running geometry and are refused for setting.
std::vector<Param> parameters() {
    // Rebuilt on each call, so the NMDF, NSF and NCDF pointers address W's current mapping. W()
    // throws if the area has not been laid out.
    auto& c = dhs_control();
    auto& b = dhs_buffer_control();
    return {
        {"IERR", &c.IERR, true},
        {"IW", &c.IW, true},
        {"MAXSUB", &c.MAXSUB, true},
        {"NWORK", &c.NWORK, true},
        {"NIWORK", &c.NIWORK, true},
        {"IPSW01", &c.IPSW01, true},
        {"IPSW02", &c.IPSW02, true},
        {"IPSW03", &c.IPSW03, true},
        {"IPSW04", &c.IPSW04, true},
        {"IPSW05", &c.IPSW05, true},
        {"IPSW06", &c.IPSW06, true},
        {"IPSW07", &c.IPSW07, true},
        {"IPSW08", &c.IPSW08, true},
        {"IPSW09", &c.IPSW09, true},
        {"IPSWCD", &c.IPSWCD, true},
        {"IPSWMD", &c.IPSWMD, true},
        {"IPSWAL", &c.IPSWAL, true},
        {"IPSWSA", &c.IPSWSA, true},
        {"LENGT", &c.LENGT, true},
        {"NWR", &c.NWR, true},
        {"NMDF", &c.W_NMDF(), false},
        {"NSF", &c.W_NSF(), false},
        {"NCDF", &c.W_NCDF(), false},
        {"NCDA", &c.NCDA, false},
        {"NWS", &b.NWS, true},
        {"NIPRL", &b.NIPRL, true},
        {"LENEXT", &b.LENEXT, true},
        {"NBYIN", &b.NBYIN, true},
        {"LMASY", &b.LMASY, true, Kind::Logical},
        {"LASY", &b.LASY, true, Kind::Logical},
        {"LZERO", &b.LZERO, true, Kind::Logical},
        {"IZERO", &b.IZERO, true},
        {"DIRTRA", &b.DIRTRA, true},
        {"FSAVE", &b.FSAVE, true},
        {"MEMA", &b.MEMA, true},
        {"MEMH", &b.MEMH, true},
        {"MEMR", &b.MEMR, true},
        {"MEMP", &b.MEMP, true},
        {"MEMV", &b.MEMV, true},
    };
}

void trace_call(const char* verb, const std::string& name, int ipar, int iop) {
    dhs_write("");
    dhs_write(std::string(FIVE) + verb + " IDHS00: CPAR=" + name + " IPAR=" + fio::edit_I(ipar, 10) +
              " IOP=" + fio::edit_I(iop, 4));
}

void refuse(const std::string& text) {
    dhs_write("");
    dhs_write(std::string(FIVE) + text);
    dhs_write("");
    dhs_write("");
    // A refusal leaves IERR unchanged; the caller learns of it only from the print unit.
    dhs_write(" *** ERROR return from IDHS00 ***");
}

// The confirmation line of a setting (on the print unit after the change).
void confirm(const std::string& name) {
    const auto& c = dhs_control();
    const auto& b = dhs_buffer_control();
    const std::string f = FIVE;
    if (name == "IERR")
        dhs_write(f + "Error Flag:        IERR =" + fio::edit_I(c.IERR, 3));
    else if (name == "IW")
        dhs_write(f + "Print unit:        IW     =" + fio::edit_I(c.IW, 6));
    else if (name == "MAXSUB")
        dhs_write(f + "Submatrix size:    MAXSUB =" + fio::edit_I(c.MAXSUB, 6));
    else if (name == "NWORK")
        dhs_write(f + "Real work area:    NWORK  =" + fio::edit_I(c.NWORK, 8));
    else if (name == "NIWORK")
        dhs_write(f + "Integer work area: NIWORK =" + fio::edit_I(c.NIWORK, 8));
    else if (name == "LENGT")
        dhs_write(f + "Buffer area:       LENGT  =" + fio::edit_I(c.LENGT, 12));
    else if (name == "NWR") {
        // NWR and LENEXT are confirmed only at trace level IPSWAL 3 or more. Settable names not
        // listed here, such as NWS or the IPSW switches, print nothing.
        if (c.IPSWAL >= 3) dhs_write(f + "Buffer size:       NWR    =" + fio::edit_I(c.NWR, 6));
    } else if (name == "LENEXT") {
        if (c.IPSWAL >= 3)
            dhs_write(f + "Extended buffer:   LENEXT =" + fio::edit_I(b.LENEXT, 12) + " Numbers" +
                      fio::edit_F(b.EXTENDED_GB, 8, 2) + " GB");
    } else if (name == "DIRTRA") {
        dhs_write(f + "Direct transfer:   IDRTRA =" + fio::edit_I(b.DIRTRA, 6));
    }
}

}  // namespace

void IDHS00(std::string_view CPAR, int& IPAR, int IOP) {
    auto& c = dhs_control();
    auto& b = dhs_buffer_control();
    const std::string name = std::string(talvex::trimmed(CPAR));
    if (c.IPSWAL >= 3) trace_call("Entering", name, IPAR, IOP);

    const auto params = parameters();
    const Param* found = nullptr;
    for (const auto& p : params)
        if (name == p.name) found = &p;
    // An IPSW name that is not in the table, such as IPSW10, is tolerated rather than refused.
    const bool other_switch = !found && name.rfind("IPSW", 0) == 0;

    if (IOP == 1) {
        if (other_switch) {
            // A trace switch of another version of the system: accepted, no effect.
        } else if (!found || !found->settable) {
            refuse("Not allowed to change parameter: " + name);
            return;
        } else if (found->kind == Kind::Logical) {
            // A logical takes only 0 or 1, stored as DHS_FALSE or DHS_TRUE. Any other IPAR changes
            // nothing and prints nothing.
            if (IPAR == 0 || IPAR == 1) {
                *found->word = IPAR == 1 ? DHS_TRUE : DHS_FALSE;
                if (name == "LZERO") {
                    if (IPAR == 0)
                        dhs_write(std::string(FIVE) + "Files Not cleared: LZERO  =" + fio::edit_A("F", 8));
                    else
                        dhs_write(std::string(FIVE) + "Zeroing of files:  IZERO  =" + fio::edit_I(b.IZERO, 6));
                }
            }
        } else {
            *found->word = IPAR;
            // EXTENDED_GB is LENEXT divided by 2^27; for example, LENEXT 134217728 gives 1.00.
            if (name == "LENEXT") b.EXTENDED_GB = static_cast<float>(b.LENEXT) * std::ldexp(1.0F, -27);
            confirm(name);
        }
    } else if (IOP == 2) {
        if (other_switch) {
            // Unknown trace switch: IPAR is left as it is.
        } else if (!found) {
            refuse("Parameter name not recognized :" + name);
            return;
        } else if (found->kind == Kind::Logical) {
            // Reads back 1 whenever the lowest bit is set, so DHS_TRUE (-1) reads as 1.
            IPAR = dhs_on(*found->word) ? 1 : 0;
        } else {
            // Read-only names can be read, including the running counts in W.
            IPAR = *found->word;
        }
    } else {
        // Any IOP other than 1 or 2 writes this notice and leaves IPAR and every parameter
        // unchanged.
        dhs_write("");
        dhs_write(std::string(FIVE) + "Option value not recognized :" + fio::edit_I(IOP, 10));
    }
    if (c.IPSWAL >= 3) trace_call("Leaving", name, IPAR, IOP);
}

namespace {

// The packet of MD-file IFILE after the file-number check; nullptr (IERR -1
// and the report written) when the number is outside 1 ... NMDF.
bool file_number_ok(int IFILE, const char* routine, bool with_file) {
    auto& c = dhs_control();
    // The bound is the running count W(-3), not the requested NMDF_REQUESTED.
    if (IFILE >= 1 && IFILE <= c.W_NMDF()) return true;
    // Once IERR is -1, each of the three routines returns 0 at once until the flag is cleared.
    c.IERR = -1;
    dhs_error_frame(routine);
    if (with_file) {
        dhs_write("");
        dhs_write(std::string(FIVE) + " IFILE=" + fio::edit_I(IFILE, 5));
    }
    DHS_WALKBACK();
    return false;
}

}  // namespace

int MDIP02(int IFILE) {
    if (dhs_control().IERR < 0) return 0;
    if (!file_number_ok(IFILE, "MDIP02", false)) return 0;
    // Word 13 packs two decimal fields. For example, 2008 gives 2 here and 8 from MDPR02.
    return packet_word(IFILE, PK_CLASS) / 1000;
}

int MDPR02(int IFILE) {
    if (dhs_control().IERR < 0) return 0;
    if (!file_number_ok(IFILE, "MDPR02", false)) return 0;
    return packet_word(IFILE, PK_CLASS) % 1000;
}

int NWSI02(int IFILE) {
    if (dhs_control().IERR < 0) return 0;
    if (!file_number_ok(IFILE, "NWSI02", true)) return 0;
    // A file whose maximum length word is 0 gives 0.
    if (packet_word(IFILE, PK_MAXLEN) == 0) return 0;
    int width = packet_word(IFILE, PK_CLASS) % 1000;
    if (width == 0) width = 1;
    // Word 14 divided by the item width, with both a width of 0 and a quotient of 0 taken as 1.
    // For example, sector 1024 with class 2008 gives 128, and with class 2000 gives 1024.
    const int q = packet_word(IFILE, PK_SECTOR) / width;
    return q == 0 ? 1 : q;
}

}  // namespace brakor
