// Opening of a ZVF results interface file for the readers: the direct-access
// variant (ZVN) as it is, the sequential variants (ZVF formatted, ZVU
// unformatted) copied whole into a scratch MD-file first.
#include <array>
#include <cctype>
#include <string>

#include "hydro/readers/zvf_readers.hpp"
#include "hydro/readers/zvf_records.hpp"
#include "msglib/messag.hpp"
#include "platform/fio/fio.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/results/result_table.hpp"
#include "records/results/results_layer.hpp"
#include "records/results/toolkit.hpp"
#include "utility/file_names.hpp"

namespace talvex {

namespace {

struct DataType {
    const char* name;
    int nref;
};
// The data types of an interface file, defined in the scratch copy before a
// sequential file is copied into it.  "W2WDDMAT" is among them so that its
// per-body records keep both references when the file has no definition
// line for it.
constexpr std::array<DataType, 23> INTERFACE_TYPES{{
    {"WGLOBDEF", 0},
    {"WBODCON ", 1},
    {"WDRESREF", 1},
    {"WFKPOINT", 1},
    {"WFLUIDKN", 2},
    {"WBODY   ", 1},
    {"WSECTION", 2},
    {"W1SFORCE", 3},
    {"W1EXFORC", 2},
    {"W1MOTION", 2},
    {"W2HDRIFT", 2},
    {"W2MDRIFT", 2},
    {"W1MATRIX", 1},
    {"WGRESPON", 3},
    {"WSCATTER", 2},
    {"W2EXFDIF", 2},
    {"W2EXFSUM", 2},
    {"W1PANPRE", 3},
    {"WSURFACE", 2},
    {"GCOORD  ", 1},
    {"GELMNT1 ", 1},
    {"GNODE   ", 1},
    {"W2WDDMAT", 2},
}};

void failure(const std::string& text, const std::string* file_line) {
    MSGPUT(text);
    if (file_line) MSGPUT(*file_line);
    MSGUSE(2);
}

std::string without_trailing_blanks(const std::string& s) {
    const std::size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// MD-file 1 is open in the data handling system.
bool md_file_1_open() {
    auto& c = brakor::dhs_control();
    return c.top() >= brakor::DHS_LPACK && c.W_NMDF() >= 1 && brakor::packet_word(1, brakor::PK_MAXLEN) != 0;
}

void forget_copy() {
    auto& state = zvf_reader_state();
    state.copied_file = FileStamp{};
    state.copied_extension.clear();
    state.copy_serial = 0;
}

// The sequential file is the one whose whole copy MD-file 1 still is: the
// copy was completed, nothing has opened, closed or dropped a results file
// since, and the file on disk has the same identity, size and time of
// change as when it was copied.
bool copy_still_open(const std::string& prefix, const std::string& name, const std::string& extension) {
    const auto& state = zvf_reader_state();
    if (!state.copied_file.valid() || state.copy_serial != brakor::result_file_table().files_serial) return false;
    if (brakor::dhs_control().IERR < 0 || !md_file_1_open()) return false;
    if (upper(extension) != state.copied_extension) return false;
    const std::string file = without_trailing_blanks(prefix) + without_trailing_blanks(name) + "." + extension;
    return file_stamp(fio::resolve_existing_name(file)) == state.copied_file;
}

}  // namespace

void WZVFDF(int& status) {
    status = 0;
    for (const DataType& d : INTERFACE_TYPES) {
        int st = 0;
        brakor::PTAB73(d.name, {10, 10, 10}, d.nref, st);
        if (st < 0) {
            status = st;
            return;
        }
    }
}

void WZVFCR(const std::string& prefix, const std::string& name, const std::string& extension, int unit,
            int& status) {
    status = 0;
    forget_copy();
    const std::string ext = upper(extension);
    const std::string dotted = "." + extension;
    // The whole name, for the open and for the message line: a name longer
    // than a message line goes on in the next one, never cut.
    const std::string file = without_trailing_blanks(prefix) + without_trailing_blanks(name) + dotted;
    if (ext == "ZVN") {
        // The unit layer's rule for read opens: the exact name, else a
        // case-insensitive match in the same directory.
        std::string st = "OLD";
        brakor::OPEN73(1, "", fio::resolve_existing_name(file), "", st);
        if (st == "ERROR") {
            failure("Cannot open Results Interface File", &file);
            status = -1;
            return;
        }
        int isup = 0, ierr = 0;
        brakor::CSEL73(isup, ierr);
        if (ierr != 0) {
            failure("Cannot set current Result Interface File", &file);
            status = -1;
            return;
        }
        int in = 1, out = 1, ignored = 0;
        brakor::SELECT_RESULT_FILES(in, "BRAKOR", out, "BRAKOR", 0, ignored);
        return;
    }
    if (ext != "ZVF" && ext != "ZVU") {
        MSGPUT("Result file $$$ type does not exist");
        MSG_FIELD_TEXT(extension);
        MSGUSE(2);
        status = -1;
        return;
    }
    const std::string form = ext == "ZVF" ? "FORMATTED" : "UNFORMATTED";
    // Taken before the open: a file changed while it is copied differs
    // from it afterwards and is copied again at the next open.
    const FileStamp stamp = file_stamp(fio::resolve_existing_name(file));
    int iostat = 0;
    // A name the unit layer would cut is refused rather than opened cut.
    if (file.size() > static_cast<std::size_t>(FILE_NAME_LENGTH))
        iostat = fio::IOS_FILE_NAME_ERROR;
    else
        OPEN_SEQ_FILE(unit, "", file, "", "OLD", form, iostat);
    if (iostat != 0) {
        failure("Cannot open Result Interface File", &file);
        status = -1;
        return;
    }
    std::string st = "SCRATCH";
    brakor::OPEN73(1, "", "", "ZVN", st);
    if (st == "ERROR") {
        failure("Cannot open scratch zvn file", nullptr);
        status = -1;
        return;
    }
    int in = unit, out = 1, ignored = 0;
    brakor::SELECT_RESULT_FILES(in, form, out, "BRAKOR", 0, ignored);
    int def = 0;
    WZVFDF(def);
    if (def != 0) {
        status = -1;
        return;
    }
    int ierr = 0;
    brakor::MRES73(0, ierr);
    if (ierr < 0) {
        failure("Cannot transfer global Result data", nullptr);
        status = -1;
        return;
    }
    in = 1;
    out = 1;
    brakor::SELECT_RESULT_FILES(in, "BRAKOR", out, "BRAKOR", 0, ignored);
    auto& state = zvf_reader_state();
    state.copied_file = stamp;
    state.copied_extension = ext;
    state.copy_serial = brakor::result_file_table().files_serial;
}

void WZVFIN(int output_unit, const std::array<int, 4>& units, const std::string& prefix,
            const std::string& name, const std::string& extension, int& status) {
    status = 0;
    auto& state = zvf_reader_state();
    // Units are determined anew for every file.
    state.units_known = false;
    state.gravity = 0.0f;
    state.density = 0.0f;
    if (!state.opened_before) {
        state.opened_before = true;
        int nstars = 5, mstaru = 2;
        MESSAG(output_unit, nstars, mstaru);
        MSGDSU(2);
        int ncda = 10;
        const std::array<int, 2> cd{units[0], units[1]};
        const std::array<int, 1> md{units[2]};
        brakor::ZVFTOL(output_unit, -1, ncda, cd, 1, md, status);
        if (status != 0) return;
        state.toolkit_open = true;
    } else if (copy_still_open(prefix, name, extension)) {
        // The copy of this very file is still MD-file 1: it is selected
        // again as a fresh open leaves it instead of being made anew.
        int in = 1, out = 1, ignored = 0;
        brakor::SELECT_RESULT_FILES(in, "BRAKOR", out, "BRAKOR", 0, ignored);
        return;
    } else {
        // A read of the last file that failed (a damaged file) leaves the
        // record library's error flag negative, and while it is, every
        // routine of the library refuses at once: this file too, and the
        // close of the last one.  That failure was reported when it
        // happened; each file starts with the flag clear.  (A toolkit that
        // did not open leaves the library unstarted, and the flag as it is.)
        if (state.toolkit_open) brakor::dhs_control().IERR = 0;
        int ignored = 0;
        brakor::CLOS73(0, ignored);
    }
    WZVFCR(prefix, name, extension, units[3], status);
}

}  // namespace talvex
