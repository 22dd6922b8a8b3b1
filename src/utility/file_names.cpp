/*
 * Gives the utility library its name handling: fixed-field file names, the stem for temporary
 * files, renaming, and the texts of I/O status numbers and scratch-file failures. Two values are
 * kept in one shared state: the input and print unit pair, and the temporary stem once it has been
 * built. reset_file_names returns both to their starting values. Texts go into caller-sized fields
 * through fill_field; the lower-case wrappers size such a field and return it without trailing
 * blanks.
 */
#include "utility/file_names.hpp"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include <unistd.h>

#include "shell/options.hpp"
#include "shell/windows.hpp"
#include "utility/fixed_text.hpp"
#include "utility/system_ident.hpp"

namespace talvex {
namespace {

// A status number and its text; IO_ERROR_TEXT searches the entries in table order.
struct IoErrorEntry {
    int number;
    const char* text;
};

// The input/output status table.
constexpr IoErrorEntry IO_ERRORS[IO_ERROR_TABLE_SIZE] = {
    {21, "DUPLICATE FILE SPECIFICATIONS"},
    {22, "INPUT RECORD TOO LONG"},
    {23, "BACKSPACE ERROR"},
    {24, "END-OF-FILE DURING READ"},
    {25, "RECORD NUMBER OUTSIDE RANGE"},
    {26, "OPEN OR DEFINE FILE REQUIRED"},
    {27, "TOO MANY RECORDS IN I/O STATEMEMT"},
    {28, "CLOSE ERROR"},
    {29, "FILE NOT FOUND"},
    {30, "OPEN FAILURE"},
    {31, "MIXED FILE ACCESS MODE"},
    {32, "INVALID LOGICAL UNIT NUMBER"},
    {33, "ENDFILE ERROR"},
    {34, "UNIT ALREADY OPEN"},
    {35, "SEGMENTED RECORD FORMAT ERROR"},
    {36, "ATTEMPT TO ACCESS NON-EXISTENT RECORD"},
    {37, "INCONSISTENT RECORD LENGTH"},
    {38, "ERROR DURING WRITE"},
    {39, "ERROR DURING READ"},
    {40, "RECURSIVE I/O OPERATION"},
    {41, "INSUFFICIENT VIRTUAL MEMORY"},
    {42, "NO SUCH DEVICE"},
    {43, "FILE NAME SPECIFICATION ERROR"},
    {44, "INCONSISTENT RECORD TYPE"},
    {45, "KEYWORD VALUE ERROR IN OPEN STATEMENT"},
    {46, "INCONSISTENT OPEN/CLOSE PARAMETERS"},
    {47, "WRITE TO READONLY FILE"},
    {48, "INVALID ARGUMENT TO FORTRAN RUN-TIME LIBRARY"},
    {49, "INVALID KEY SPECIFICATION"},
    {50, "INCONSISTENT KEY CHANGE OR DUPLICATE KEY"},
    {51, "INCONSISTENT FILE ORGANIZATION"},
    {52, "SPECIFIED RECORD LOCKED"},
    {53, "NO CURRENT RECORD"},
    {54, "REWRITE ERROR"},
    {55, "DELETE ERROR"},
    {56, "UNLOCK ERROR"},
    {57, "FIND ERROR"},
    {59, "LIST-DIRECTED I/O SYNTAX ERROR"},
    {60, "INFINITE FORMAT LOOP"},
    {61, "FORMAT/VARIABLE-TYPE MISMATCH"},
    {62, "SYNTAX ERROR IN FORMAT"},
    {63, "OUTPUT CONVERSION ERROR"},
    {64, "INPUT CONVERSION ERROR"},
    {66, "OUTPUT STATEMENT OVERFLOWS RECORD"},
    {67, "INPUT STATEMENT REQUIRES TOO MUCH DATA"},
    {68, "VARIABLE FORMAT EXPRESSION VALUE ERROR"},
    {600, "ACCESS NOT ALLOWED"},
    {601, "FILE ALREADY EXISTS"},
    {602, "FILE NOT FOUND"},
    {603, "TOO MANY OPEN FILES"},
    {605, "ILLEGAL STRUCTURE FOR UNFORMATTED FILE"},
    {607, "FILE READ-ONLY OR LOCKED AGAINST WRITING"},
    {608, "NO SPACE LEFT ON DEVICE"},
    {612, "FILE NOT OPEN FOR READING OR FILE LOCKED"},
    {613, "END OF FILE ENCOUNTERED"},
    {616, "INVALID NUMBER IN INPUT"},
};

// An integer right-aligned in six positions; asterisks when it does not fit.
std::string i6(int v) {
    // Any value that needs more than six characters, such as 1234567 or -123456, becomes all
    // asterisks.
    char buf[32];
    int n = std::snprintf(buf, sizeof buf, "%6d", v);
    if (n > 6) return "******";
    return buf;
}

struct FileNameState {
    int input_unit = 5;
    int print_unit = 6;
    // Stays unset until the first TEMP_FILE_NAME call and is then reused for the rest of the run.
    std::optional<std::string> temp_name;  // whole
};

FileNameState& file_name_state() {
    static FileNameState s;
    return s;
}

}  // namespace

int TRIM_LENGTH(std::string_view text) { return static_cast<int>(trimmed(text).size()); }

void UPCASE(std::string& text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
}

// The three parts are trimmed and then joined, so inner blanks stay and only trailing blanks and
// NULs are dropped; for example "dir/ " + "run  " + ".dat" gives "dir/run.dat", cut to result's
// size.
void BUILD_FILE_NAME(std::string_view prefix, std::string_view name, std::string_view extension,
                     std::string& result) {
    std::string joined;
    joined.append(trimmed(prefix));
    joined.append(trimmed(name));
    joined.append(trimmed(extension));
    fill_field(result, joined);
}

// A field of length blanks takes the joined name; trimming then removes the padding, so a name
// shorter than length comes back without it.
std::string build_file_name(std::string_view prefix, std::string_view name, std::string_view extension,
                            std::size_t length) {
    std::string field(length, ' ');
    BUILD_FILE_NAME(prefix, name, extension, field);
    return std::string(trimmed(field));
}

// The operation code selects the direction: 1 stores the arguments, 2 fills them in, and any other
// value changes nothing.
void IO_UNITS_GETSET(int operation, int& input_unit, int& print_unit) {
    auto& s = file_name_state();
    if (operation == 1) {
        s.input_unit = input_unit;
        s.print_unit = print_unit;
    } else if (operation == 2) {
        input_unit = s.input_unit;
        print_unit = s.print_unit;
    }
}

void RENAME_FILE(std::string_view old_name, std::string_view new_name, int& status) {
    std::string_view from = trimmed(old_name);
    std::string_view to = trimmed(new_name);
    // The length test is made on the trimmed names, so trailing blanks in a caller's field do not
    // count toward the 255.
    if (from.size() > static_cast<std::size_t>(FILE_NAME_LENGTH) ||
        to.size() > static_cast<std::size_t>(FILE_NAME_LENGTH)) {
        status = -2;
        return;
    }
    std::error_code ec;
    const std::filesystem::path src{std::string(from)};
    // symlink_status is used so that a dangling symbolic link still counts as an existing file and
    // is renamed itself; an error from the status query counts as no file.
    if (from.empty() || !std::filesystem::exists(std::filesystem::symlink_status(src, ec))) {
        status = 1;
        return;
    }
    // rename() replaces an existing file of the new name in one step, so
    // there is no moment at which neither file exists.
    status = std::rename(std::string(from).c_str(), std::string(to).c_str()) == 0 ? 0 : -1;
}

void TEMP_FILE_NAME(std::string& result) {
    auto& s = file_name_state();
    // Later calls skip the build, so TMPDIR, the user name and the process id are read once per
    // run, or again after reset_file_names.
    if (!s.temp_name) {
        // TMPDIR whole, however long: the folder made of its beginning
        // would be another one.
        std::string directory(trimmed(env_value("TMPDIR").value_or("")));
        // Joined with "/": a backslash would make a file of that name in
        // the working directory on Linux.
        if (!directory.empty()) directory += "/";
        // USER_NAME fills a blank field of USER_NAME_LENGTH characters, which is trimmed
        // afterwards.
        std::string user(USER_NAME_LENGTH, ' ');
        USER_NAME(user);
        std::string user_part(trimmed(user));
        if (user_part.empty()) user_part = "TMP";
        char digits[16];
        // Ten zero-padded digits, of which characters 7 to 10 are kept: process id 12345 gives
        // "0000012345" and the digits "2345".
        std::snprintf(digits, sizeof digits, "%010d", process_id());
        const std::string_view four = std::string_view(digits).substr(6, 4);
        // The field length is the exact sum of the three parts, so nothing is cut.
        s.temp_name = build_file_name(directory, user_part, four, directory.size() + user_part.size() + four.size());
    }
    // The stored stem is cut or blank-padded to the caller's field.
    fill_field(result, *s.temp_name);
}

void SCRATCH_FILE_FAILED(std::string_view file, bool writing, int error_number) {
    auto without_end_slashes = [](std::string path) {
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        return path;
    };
    // TMPDIR as it is set, whole.
    const std::string tmpdir = without_end_slashes(std::string(trimmed(env_value("TMPDIR").value_or(""))));
    const std::string name(trimmed(file));
    const std::size_t slash = name.rfind('/');
    std::string folder;
    if (slash == std::string::npos) {
        std::error_code ec;
        // A name without a slash lies in the working directory; when that cannot be found, "." is
        // reported instead.
        folder = std::filesystem::current_path(ec).string();
        if (ec) folder = ".";
    } else {
        // The part up to the last slash, without its end slashes: "/tmp/run/abc" gives "/tmp/run".
        folder = without_end_slashes(name.substr(0, slash + 1));
    }
    std::string where = "the folder " + folder;
    // The comparison is textual, so a TMPDIR written another way, through a link or with "..", is
    // not marked.
    if (!tmpdir.empty() && folder == tmpdir)
        where += " (TMPDIR)";
    else if (tmpdir.empty() && slash == std::string::npos)
        where += " (TMPDIR is not set)";
    char reason[128];
    // The last byte is set to NUL by hand, so the reason ends inside the buffer whatever
    // errno_text leaves there.
    errno_text(error_number, reason, sizeof reason - 1);
    reason[sizeof reason - 1] = '\0';
    const std::string text = writing ? "The scratch file of the interface-file copy cannot be written in " + where +
                                           ": " + reason
                                     : "No scratch file for the interface-file copy can be made in " + where + ": " +
                                           reason;
    message_box(BOX_ERROR, text, static_cast<int>(text.size()));
}

// The field is blanked first, so an unmatched number leaves no earlier text behind.
void IO_ERROR_TEXT(int status_number, std::string& text) {
    fill_field(text, "");
    const std::string key = i6(status_number);
    for (const auto& e : IO_ERRORS) {
        // Both sides go through i6, so a number wider than six characters becomes asterisks and
        // matches no entry.
        if (i6(e.number) == key) {
            // For example 29 gives "    29:FILE NOT FOUND", padded to 72 characters and then cut
            // to the caller's field.
            fill_field(text, padded(key + ":" + e.text, IO_ERROR_ENTRY_LENGTH));
            return;
        }
    }
    fill_field(text, "OPERATING SYSTEM MESSAGE NO.:");
    // The prefix fills columns 1 to 29 and column 30 stays blank; the six-character number goes in
    // columns 31 to 36. A shorter field keeps only the cut prefix.
    if (text.size() >= 36) text.replace(30, 6, key);
}

std::string io_error_text(int status_number) {
    // 80 characters hold any table entry and the operating-system form.
    std::string text(80, ' ');
    IO_ERROR_TEXT(status_number, text);
    return std::string(trimmed(text));
}

int close_descriptor(int descriptor) { return ::close(descriptor); }

void reset_file_names() { file_name_state() = FileNameState{}; }

}  // namespace talvex
