/*
 * Opens one file for a control packet. The arguments are checked, a name is built and
 * length-checked, and the file is opened either through the fio sequential layer or as a cio word
 * file. The unit record words of the packet at INDU are then written. A per-file byte-order mode
 * is kept in a static table that starts at -2 ("test at next open"). The file number is derived
 * from the packet index, and old direct ".ZVN" files still at -2 are probed for the other byte
 * order. The scratch form of ICAT00 wraps the full form, and DAOP00 is a separate rename step.
 */
#include "records/dhs/unit_open.hpp"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "platform/fio/keep_backup.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/dhs/dhs_messages.hpp"
#include "records/dhs/word_files.hpp"
#include "utility/file_names.hpp"
#include "utility/fixed_text.hpp"

namespace brakor {
namespace {

// One mode per file number 1 ... DHS_SWAP_FILES, filled with -2 on first use and shared by
// DHS_SWAP_MODE and reset_dhs_swap_mode.
std::array<int, DHS_SWAP_FILES>& swap_modes() {
    static std::array<int, DHS_SWAP_FILES> modes = [] {
        std::array<int, DHS_SWAP_FILES> m{};
        m.fill(-2);
        return m;
    }();
    return modes;
}

// ICAT00 rejects unknown codes before calling this, so the empty text is not reached from there.
const char* status_text(int istat) {
    switch (istat) {
        case ST_NEW: return "NEW";
        case ST_OLD: return "OLD";
        case ST_UNKNOWN: return "UNKNOWN";
        case ST_SCRATCH: return "SCRATCH";
        case ST_READ: return "READ";
        default: return "";
    }
}

// The value is edited in a 10-wide field after the text, and the caller's code is returned, so -1
// ... -5 tell which check failed first.
int open_argument_error(int code, const char* text, int value) {
    std::string line = dhs_message_line();
    dhs_put(line, 1, std::string(text) + fio::edit_I(value, 10));
    dhs_report("  ** ERROR **, ICAT00 has detected an error ", line);
    DHS_WALKBACK();
    return code;
}

// Compares case-insensitively and needs more than four characters, so a bare ".ZVN" does not
// count.
bool ends_with_zvn(const std::string& name) {
    std::string upper = name;
    talvex::UPCASE(upper);
    return upper.size() > 4 && upper.compare(upper.size() - 4, 4, ".ZVN") == 0;
}

}  // namespace

// The four characters are copied as stored, so the integer value follows this machine's byte
// order; ICAT00 compares it with a word read without reversal.
int dhs_magic_word() {
    std::int32_t w;
    std::memcpy(&w, "BRAK", 4);
    return w;
}

// An out-of-range file number returns -2 and stores nothing. Since mode 0 only reads, 0 can never
// be stored as a mode.
int DHS_SWAP_MODE(int mode, int IFILE) {
    if (IFILE < 1 || IFILE > DHS_SWAP_FILES) return -2;
    if (mode != 0) swap_modes()[static_cast<std::size_t>(IFILE - 1)] = mode;
    return swap_modes()[static_cast<std::size_t>(IFILE - 1)];
}

void reset_dhs_swap_mode() { swap_modes().fill(-2); }

// The checks run in argument order, so the code returned names the first bad argument even when
// several are wrong.
int ICAT00(int INDU, int NWS, int& MXPHYS, int IUINP, std::string_view CNAME, int& ISTAT, int IORG) {
    if (INDU <= 0) return open_argument_error(-1, "     INDU less equal 0 ", INDU);
    if (NWS <= 0) return open_argument_error(-2, "     NWS less equal 0 ", NWS);
    if (ISTAT != ST_NEW && ISTAT != ST_OLD && ISTAT != ST_UNKNOWN && ISTAT != ST_SCRATCH && ISTAT != ST_READ)
        return open_argument_error(-3, "     Illegal ISTAT :", ISTAT);
    if (IORG != ORG_SEQUENTIAL && IORG != ORG_DIRECT) return open_argument_error(-4, "     Illegal IORG : ", IORG);
    if (IUINP < 0) return open_argument_error(-5, "     Negative unit number :", IUINP);

    auto& c = dhs_control();
    (void)unit_word(INDU, PK_DESCRIPTOR);  // the packet must lie inside W
    std::string status = status_text(ISTAT);
    std::string name{talvex::trimmed(CNAME)};
    // A blank name becomes the unit number padded to four digits. For example, IUINP 7 gives
    // "SCR0007" for a scratch file and "DHS0007" otherwise.
    if (name.empty()) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%04d", IUINP);
        name = std::string(ISTAT == ST_SCRATCH ? "SCR" : "DHS") + digits;
    }
    // A scratch name containing '/' is used as given; any other gets the trimmed stem from
    // TEMP_FILE_NAME in front.
    if (ISTAT == ST_SCRATCH && name.find('/') == std::string::npos) {
        std::string stem(talvex::TEMP_NAME_LENGTH, ' ');
        talvex::TEMP_FILE_NAME(stem);
        name = std::string(talvex::trimmed(stem)) + name;
    }
    // A name longer than a file name may be is refused, never cut: the cut
    // name would be another file, for a scratch file under a long TMPDIR
    // one outside that folder.  An unnamed sequential scratch unit uses no
    // name.
    if (name.size() > DHS_FILE_NAME_LENGTH && !(IORG == ORG_SEQUENTIAL && ISTAT == ST_SCRATCH)) {
        if (ISTAT == ST_SCRATCH) talvex::SCRATCH_FILE_FAILED(name, false, ENAMETOOLONG);
        std::string line = dhs_message_line();
        // The name itself would be cut by the message line: the callers
        // name the file (the scratch folder is said on standard error).
        dhs_put(line, 1, "     File name of " + std::to_string(name.size()) + " characters, longer than " + std::to_string(DHS_FILE_NAME_LENGTH));
        dhs_report(" *** ERROR *** ICAT00 cannot open the file:", line);
        DHS_WALKBACK();
        return -1;
    }

    // Stored as the packet's length word: the file size from cio_open for direct files, and -1 or
    // 0 for sequential ones. Transfers grow a negative value as minus the highest end reached.
    int length_word = 0;
    // Stays the unit number for sequential units; for direct files cio_open replaces it with its
    // own descriptor.
    int descriptor = IUINP;
    if (IORG == ORG_SEQUENTIAL) {
        fio::OpenOptions o;
        o.form = fio::Form::Unformatted;
        o.access = fio::Access::Sequential;
        int iostat = 0;
        if (ISTAT == ST_SCRATCH) {
            o.status = fio::OpenStatus::Scratch;
            // The generated name is not passed on, and ISTAT stays ST_SCRATCH.
            iostat = fio::open(IUINP, "", o);
        } else {
            if (ISTAT == ST_READ) {
                status = "OLD";
                o.read_only = true;
            }
            // The open that follows fails on its own when the earlier
            // file could not be kept.
            if (ISTAT == ST_NEW) (void)fio::keep_backup(name, fio::BackupBy::Move);
            o.status = ISTAT == ST_NEW       ? fio::OpenStatus::New
                       : ISTAT == ST_UNKNOWN ? fio::OpenStatus::Unknown
                                             : fio::OpenStatus::Old;
            iostat = fio::open(IUINP, name, o);
            // Set to 0 after every non-scratch sequential open, before its outcome is known.
            ISTAT = 0;
        }
        if (iostat != 0) {
            std::string line = dhs_message_line();
            dhs_put(line, 1, "    Seq. FORTRAN OPEN failed, IOSTAT = " + fio::edit_I(iostat, 10));
            dhs_report(" *** ERROR *** ICAT00 has detected Fortran I/O  error:", line);
            dhs_report_iostat(iostat);
            DHS_WALKBACK();
            // The result is always negative: IOSTAT 29 gives -29, and a negative IOSTAT is
            // returned as it is.
            return iostat < 0 ? iostat : -iostat;
        }
        // READ was renamed to "OLD" above, so it too starts with length -1.
        length_word = status == "OLD" ? -1 : 0;
        MXPHYS = MXPHYS_SEQUENTIAL;
        if (c.IPSWSA >= 0)
            dhs_write(" Sequential file opened (CNAME,IU,NWS,STATUS) : " + name + fio::edit_I(IUINP, 6) +
                      fio::edit_I(NWS, 10) + " " + status);
    } else {
        int errnum = 0;
        int size = 0;
        // Failure shows as a negative descriptor, which is returned as the code, with errnum
        // reported.
        cio_open(ISTAT, errnum, descriptor, size, name);
        if (descriptor < 0) {
            std::string line = dhs_message_line();
            dhs_put(line, 1, "     Direct access CIO OPEN failed, IOSTAT = " + fio::edit_I(descriptor, 10));
            dhs_report(" *** ERROR ***, ICAT00 has detected CIO I/O  error:", line);
            dhs_report_errno(errnum);
            DHS_WALKBACK();
            return descriptor;
        }
        // Byte reversal starts off and is switched on only by the header probe below.
        cio_set_swap(descriptor, 0);
        length_word = size;
        // For example, a NEW file of size 0 gets ISTAT ST_EMPTY_NEW and length 0. An OLD or READ
        // file of size 0 is then changed to ISTAT 0 and length -1.
        if (ISTAT != ST_SCRATCH) ISTAT = size > 0 ? 3 : ST_EMPTY_NEW;
        if ((status == "OLD" || status == "READ") && size == 0) {
            ISTAT = 0;
            length_word = -1;
        }
        MXPHYS = MXPHYS_DIRECT;
        if (c.IPSWMD >= 0) {
            dhs_write(" Direct file opened: " + name);
            dhs_write(" (IUINP,NWS,IUIDNT,MXPHYS,STATUS) :  " + fio::edit_I(IUINP, 10) + fio::edit_I(NWS, 10) +
                      fio::edit_I(descriptor, 6) + fio::edit_I(length_word, 20) + "   " + status);
        }
    }

    // The packet index is rounded up in steps of DHS_LPACK, so packets 1 ... DHS_LPACK map to file
    // 1.
    const int file = (INDU + DHS_LPACK - 1) / DHS_LPACK;
    // A swapped mode left by an earlier open returns to -2 so the file is probed afresh, while a
    // stored native mode other than -2 is kept.
    if (DHS_SWAP_MODE(0, file) == 2) DHS_SWAP_MODE(-2, file);
    if (IORG == ORG_DIRECT) {
        if ((status == "OLD" || status == "READ") && ends_with_zvn(name) && DHS_SWAP_MODE(0, file) == -2) {
            std::array<std::int32_t, 2> head{0, 0};
            int errnum = 0;
            int done = 0;
            cio_transfer(descriptor, 2, 0, 2, head, errnum, done);
            // A short read of the two header words counts as no header, so the file stays native.
            if (done < 2) head = {0, 0};
            // Swapped only when the second word equals the magic word and the first exceeds 65535.
            // An OLD open then returns ISTAT 6.
            if (head[1] == dhs_magic_word() && head[0] > 65535) {
                DHS_SWAP_MODE(2, file);
                cio_set_swap(descriptor, 1);
                if (status == "OLD") {
                    ISTAT = 6;
                    dhs_write(" File is swapped, only read access is allowed.");
                }
            }
        }
        if (c.IPSWMD >= 0) {
            const int mode = DHS_SWAP_MODE(0, file);
            if (mode == 2)
                dhs_write(" File is swapped (autodetect)");
            else if (mode < 0)
                dhs_write(" File is native");
        }
    }

    // Written only on success. A pending word of -1 makes ICHK00 report 0 until DHS_MARK_PENDING
    // sets it to 0.
    unit_word(INDU, PK_LENGTH) = length_word;
    unit_word(INDU, PK_POSITION) = 1;
    unit_word(INDU, PK_UNIT) = IUINP;
    unit_word(INDU, PK_NWS) = NWS;
    unit_word(INDU, PK_ORG) = IORG;
    unit_word(INDU, PK_PENDING) = -1;
    unit_word(INDU, PK_DESCRIPTOR) = descriptor;
    return 0;
}

// The sign of IUINP picks the organisation, and the name is generated. For example, IUINP -12
// opens a sequential scratch file on unit 12, and IUINP becomes the packet index only when the
// code is 0.
int ICAT00(int& IUINP, int NWS, int& MXPHYS) {
    const int indu = dhs_control().W_NEXT();
    const int org = IUINP < 0 ? ORG_SEQUENTIAL : ORG_DIRECT;
    const int unit = IUINP < 0 ? -IUINP : IUINP;
    int istat = ST_SCRATCH;
    const int code = ICAT00(indu, NWS, MXPHYS, unit, "", istat, org);
    if (code == 0) IUINP = indu;
    return code;
}

// Acts only for NEW with a non-blank name. A failed cio_replace, reported by a negative result,
// gives -205.
int DAOP00(std::string_view CNAME, int ISTAT) {
    if (ISTAT != ST_NEW) return 0;
    const std::string name = std::string(talvex::trimmed(CNAME));
    if (name.empty()) return 0;
    int errnum = 0;
    int result = 0;
    cio_replace(name, name + ".bak", errnum, result);
    if (result >= 0) return 0;
    std::string line = dhs_message_line();
    dhs_put(line, 1, " *** ERROR ***, DAOP00 has detected CIO Rename  error:");
    CMSG00(line, DHS_MESSAGE_LENGTH);
    DHS_PRINT_LINE(line, DHS_MESSAGE_LENGTH);
    dhs_report_errno(errnum);
    DHS_WALKBACK();
    return -205;
}

}  // namespace brakor
