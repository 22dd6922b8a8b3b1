/*
 * Formats error and warning messages into blocks of lines and writes them record by record to a
 * unit. The three TVQERR overloads turn their line lists into string views and pass them to
 * write_message, which builds a heading by severity, wraps the text lines at 79 characters and
 * ends every block with a blank record. TVQERR_LINES and TVQERR_TEXT write to the error-report
 * unit of the unit block and set the shared error flag for errors only. That flag lives in one
 * run-wide block, cleared to 0, set to -1 and read by the ERRFLAG routines.
 */
#include "services/tvqerr.hpp"

#include <cstdio>
#include <vector>

#include "services/io_units.hpp"
#include "platform/fio/fio.hpp"

namespace talvex {
namespace {

constexpr std::size_t kNameWidth = 40;
constexpr std::size_t kLineWidth = 79;

// NULs count as blanks, so padded or zero-filled texts trim alike.
std::string_view trim_right(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
    return s.substr(0, n);
}

// Integer right-aligned in w positions, or w stars when it does not fit.
std::string right_aligned(int value, int w) {
    std::string digits = std::to_string(value);
    // A minus sign counts as a digit: -12 in 3 positions gives "-12", and -123 gives "***".
    if (digits.size() > static_cast<std::size_t>(w)) return std::string(static_cast<std::size_t>(w), '*');
    return std::string(static_cast<std::size_t>(w) - digits.size(), ' ') + digits;
}

void write_message(std::string_view name, std::optional<int> ierr, const std::vector<std::string_view>& lines,
                   int severity, int unit) {
    // The name is trimmed first and then cut to 40 characters.
    const std::string nm(trim_right(name).substr(0, kNameWidth));
    std::vector<std::string> out;
    switch (severity) {
        case SEVERITY_ERROR:
            out.emplace_back("");
            if (ierr)
                out.push_back(" *********** ERROR" + right_aligned(*ierr, 3) + " in " + nm + " ************");
            else
                out.push_back(" *********** ERROR in " + nm + " ************");
            break;
        // A passed-up error has a fixed second line and never prints the caller's lines.
        case SEVERITY_PASSED_UP:
            out.emplace_back("");
            out.push_back(" ********** ERROR in " + nm + " *************");
            out.emplace_back(" Returned from lower level");
            break;
        case SEVERITY_WARNING:
            out.emplace_back("");
            if (ierr)
                out.push_back(" ********** WARNING" + right_aligned(*ierr, 3) + " from " + nm + " ************");
            else
                out.push_back(" *********** WARNING from " + nm + " ************");
            break;
        default:
            // An unknown severity gives only this line, with no leading blank record, and its text
            // lines are dropped.
            out.push_back("TVQERR: WRONG ERROR SEVERITY CODE:" + right_aligned(severity, 5) + " !");
            break;
    }
    if (severity == SEVERITY_ERROR || severity == SEVERITY_WARNING) {
        for (std::string_view line : lines) {
            std::string_view text = trim_right(line);
            // The count 2 puts the NUL into the set, which a plain C string would end at; an empty
            // or all-blank line is skipped.
            if (text.find_first_not_of(" \0", 0, 2) == std::string_view::npos) continue;  // all blank
            // A long line is broken at the last blank that fits, so that no
            // word is cut; a single word longer than a line (a long file
            // name) goes on in the next line after its first 79 characters.
            // Nothing of a message is dropped.
            while (text.size() > kLineWidth) {
                // The blank may sit right after the 79th character, so a 79-character first word
                // still fits. Example: the last blank within 80 characters at index 70 gives a
                // 70-character record, and the rest continues without its leading blanks.
                std::size_t cut = text.substr(0, kLineWidth + 1).find_last_of(' ');
                // With no blank to cut at, or only a leading one, the line is split hard after 79
                // characters.
                if (cut == std::string_view::npos || cut == 0) cut = kLineWidth;
                out.push_back(" " + std::string(trim_right(text.substr(0, cut))));
                text.remove_prefix(cut);
                while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
            }
            out.push_back(" " + std::string(text));
        }
    }
    // Every block, the unknown-severity one included, ends with a one-blank record.
    out.emplace_back(" ");
    for (const std::string& record : out) fio::write_line(unit, record);
}

}  // namespace

void TVQERR(std::string_view name, std::optional<int> ierr, std::span<const std::string> lines,
            int severity, int unit) {
    // The views point into the caller's strings, which live through the call.
    std::vector<std::string_view> v(lines.begin(), lines.end());
    write_message(name, ierr, v, severity, unit);
}

void TVQERR(std::string_view name, std::optional<int> ierr, std::span<const std::string_view> lines,
            int severity, int unit) {
    std::vector<std::string_view> v(lines.begin(), lines.end());
    write_message(name, ierr, v, severity, unit);
}

void TVQERR(std::string_view name, std::optional<int> ierr,
            std::initializer_list<std::string_view> lines, int severity, int unit) {
    std::vector<std::string_view> v(lines.begin(), lines.end());
    write_message(name, ierr, v, severity, unit);
}

void TVQERR_LINES(std::string_view name, std::span<const std::string> lines, int severity) {
    // The flag is set before the message is written; warnings and passed-up errors leave it as it
    // was.
    if (severity == SEVERITY_ERROR) ERRFLAG_SET();
    TVQERR(name, std::nullopt, lines, severity, io_units().error_unit());
}

void TVQERR_LINES(std::string_view name, std::initializer_list<std::string_view> lines,
                  int severity) {
    if (severity == SEVERITY_ERROR) ERRFLAG_SET();
    TVQERR(name, std::nullopt, lines, severity, io_units().error_unit());
}

void TVQERR_TEXT(std::string_view name, std::string_view text, int severity) {
    TVQERR_LINES(name, {text}, severity);
}

ErrorFlagBlock& error_flag() {
    static ErrorFlagBlock block;
    return block;
}

void ERRFLAG_CLEAR() { error_flag().flag = 0; }
void ERRFLAG_SET() { error_flag().flag = -1; }
// Returns -1 after an error report since the last clear, otherwise 0.
int ERRFLAG_TEST() { return error_flag().flag; }

}  // namespace talvex
