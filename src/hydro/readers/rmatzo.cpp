/*
 * Reads vessel mass and hydrostatic stiffness from a TARNO file, with NEXT_DATA_LINE delivering
 * every data line and skipping blanks and apostrophe comments. RMATZO rewinds the unit and looks
 * at the first five columns of each line. 11000 hands the reading to MassReader, which finds row
 * 11101, reads the structure matrix, then row 11201 and the added mass, and sums them into total.
 * 12000 reads the stiffness, 20000 reads the single record 22100, and 15000 is refused. Failures
 * are reported through TVQERR with ierr -1, or as fixed lines on iuerr through Formatted with ierr
 * 1.
 */
#include "hydro/readers/rmatzo.hpp"

#include <stdexcept>
#include <vector>

#include "hydro/readers/rwfmtzo.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "services/filadm.hpp"
#include "services/tvqerr.hpp"
#include "utility/count_words.hpp"

namespace talvex::rmatzo_reading {
namespace {

// Every data line is cut or blank-padded to this many characters by NEXT_DATA_LINE.
constexpr std::size_t kLineLength = 132;
constexpr const char* kMass = "RMATZO(R_MASS)";

bool end_of_file(int st) { return st == fio::IOS_EOF || st == fio::IOS_EOF_DURING_READ; }

// A unit that fails without moving on ends the reading as an end of file
// would.
bool stuck(int st) { return st == fio::IOS_NOT_OPEN || st == fio::IOS_INVALID_UNIT || st == fio::IOS_MIXED_ACCESS; }

// All-blank text gives an empty string; other text is returned up to its last non-blank.
std::string trimmed(const std::string& s) {
    const std::size_t n = s.find_last_not_of(' ');
    return n == std::string::npos ? std::string() : s.substr(0, n + 1);
}

// Reports at error severity through TVQERR under the given name.
void error(std::string_view name, std::string_view text) { TVQERR_TEXT(name, text, SEVERITY_ERROR); }
void error_with_line(std::string_view name, const std::string& line) {
    error(name, "Error in reading");
    error("Line:", trimmed(line));
}

// Identifier and values of a line, list-directed.
bool parse(const std::string& line, int& id, std::span<float> v) {
    // The identifier comes first; an empty span reads only the identifier.
    std::vector<fio::ListItem> items{fio::ListItem::of(id)};
    for (float& x : v) items.push_back(fio::ListItem::of(x));
    return fio::read_list(line, items) == 0;
}

// Holds the unit, the run's size, the caller's matrices and the current line, all shared by run,
// matrix and next_row_line.
struct MassReader {
    int lun;
    bool dof6;
    HydroArray<float>& total;
    HydroArray<float>& structure;
    std::string line;

    // Reads one matrix (structure or added mass) whose first row line is in
    // `line`; base is 11100 or 11200.  k values per row in the file.
    bool matrix(int base, int k, std::vector<float>& m, int n) {
        // File rows used: all six in a 6-DOF run, rows 1 to 3 from three-value rows, and rows 1, 2
        // and 6 from six-value rows in a 3-DOF run.
        std::vector<int> rows_in_file;  // file rows that are used, in order
        if (n == 6)
            rows_in_file = {1, 2, 3, 4, 5, 6};
        else if (k == 3)
            rows_in_file = {1, 2, 3};
        else
            rows_in_file = {1, 2, 6};
        // Columns follow the rows: with n 3 and k 6, values 1, 2 and 6 of each row are kept;
        // otherwise the first n are kept.
        const std::vector<int> columns = (n == 3 && k == 6) ? std::vector<int>{1, 2, 6} : std::vector<int>{1, 2, 3, 4, 5, 6};
        int file_row = 1;
        for (int r = 0; r < n; ++r) {
            const int wanted = rows_in_file[static_cast<std::size_t>(r)];
            // The rows between (3-DOF from 6-value rows) are read, not used.
            while (file_row < wanted) {
                if (!next_row_line()) return false;
                ++file_row;
            }
            // The first row's line is already in line, left there by run.
            if (r > 0 && !next_row_line()) return false;
            int id = 0;
            float v[6] = {};
            // Only k values are parsed; the rest of v stays 0.
            if (!parse(line, id, std::span<float>(v, static_cast<std::size_t>(k)))) {
                error_with_line(kMass, line);
                return false;
            }
            // The row is stored before its identifier is checked, so a wrong row stays in m when
            // false is returned.
            for (int c = 0; c < n; ++c) m[static_cast<std::size_t>(r * n + c)] = v[columns[static_cast<std::size_t>(c)] - 1];
            // Row identifiers are base plus the file row, so 11106 is the sixth row of the
            // structure mass.
            if (id != base + wanted) {
                error(kMass, "Mass data - wrong identifier: " + trimmed(line));
                return false;
            }
            ++file_row;
        }
        return true;
    }

    bool next_row_line() {
        int st = 0;
        NEXT_DATA_LINE(lun, line, kLineLength, st);
        // A stuck unit is treated as the end of the file.
        if (end_of_file(st) || stuck(st)) {
            error(kMass, "Unexpected end of file while reading TARNO file");
            return false;
        }
        if (st != 0) {
            error_with_line(kMass, line);
            return false;
        }
        return true;
    }

    void run(int& ierr) {
        ierr = 0;
        const int n = dof6 ? 6 : 3;
        int id = 0;
        // Any line before 11101 whose identifier does not read ends the search as not found.
        for (;;) {
            int st = 0;
            NEXT_DATA_LINE(lun, line, kLineLength, st);
            if (end_of_file(st) || stuck(st)) {
                error(kMass, "Structure mass not found");
                ierr = -1;
                return;
            }
            if (st != 0) {
                error_with_line(kMass, line);
                ierr = -1;
                return;
            }
            if (!parse(line, id, {})) {
                error(kMass, "Structure mass not found");
                ierr = -1;
                return;
            }
            if (id == 11101) break;
        }
        // Values per row are the word count less the identifier.
        const int k = COUNT_WORDS(line) - 1;
        // Six values are always accepted, three only in a 3-DOF run; a 6-DOF run with three-value
        // rows fails here.
        if (!(k == 6 || (!dof6 && k == 3))) {
            error(kMass, "Mass data - too few numbers: " + trimmed(line));
            ierr = -1;
            return;
        }
        // Row-major n x n work matrices; s is the structure mass and a the added mass.
        std::vector<float> s(static_cast<std::size_t>(n * n), 0.0f), a(s.size(), 0.0f);
        const bool ok = matrix(11100, k, s, n);
        // structure receives what was read even when matrix failed.
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) structure(i, j) = s[static_cast<std::size_t>((i - 1) * n + (j - 1))];
        if (!ok) {
            ierr = -1;
            return;
        }
        for (;;) {
            int st = 0;
            NEXT_DATA_LINE(lun, line, kLineLength, st);
            if (end_of_file(st) || stuck(st)) {
                error(kMass, dof6 ? "Unexpected end of file while reading TARNO file" : "Added mass not found");
                ierr = -1;
                return;
            }
            // Unlike the structure search, a line whose identifier does not read is treated as a
            // read error here.
            if (st != 0 || !parse(line, id, {})) {
                error_with_line(kMass, line);
                ierr = -1;
                return;
            }
            if (id == 11201) break;
        }
        if (!matrix(11200, k, a, n)) {
            ierr = -1;
            return;
        }
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                const std::size_t p = static_cast<std::size_t>((i - 1) * n + (j - 1));
                // total is the structure mass plus the added mass, element by element.
                total(i, j) = s[p] + a[p];
            }
    }
};

// Writes fixed-layout lines on iuerr; RMATZO sets ierr 1 after each report.
struct Formatted {
    int lun;
    int iuerr;
    void write(const std::string& s) const { fio::write_line(iuerr, s); }
    void closing() const {
        write("");
        write("");
        write("   **r*  ERROR RETURN FROM RMATZO  ***");
    }
    void end_of_file(int last_id) const {
        write("");
        write("");
        write("   ERROR CAUSED BY END OF INPUT TARNO FILE");
        write("   UNIT = " + fio::edit_I(lun, 4) + "    LAST IDENTIFIER :" + fio::edit_I(last_id, 6));
        closing();
    }
    void read_error(int ios, const std::string& line) const {
        write("");
        write("");
        write("   ERROR READING TARNO INPUT FILE");
        write("   UNIT=" + fio::edit_I(lun, 4) + "      IOSTAT=" + fio::edit_I(ios, 5));
        // A record that could not be read at all has no line to show.
        if (!trimmed(line).empty()) TVQERR_TEXT("Line:", trimmed(line), SEVERITY_ERROR);
        closing();
    }
    void wrong_identifier(int id) const {
        write("");
        write("");
        write("   ERROR READING VESSEL MASS FROM");
        write("   INPUT TARNO FILE ( UNIT = " + fio::edit_I(lun, 4) + " )");
        write("   IDENTIFIER =" + fio::edit_I(id, 7));
        write("   WANTED IDENTIFIER = 22100");
        closing();
    }
};

// Throws when either extent is below n, before anything is read.
void check_square(const HydroArray<float>& m, int n) {
    if (m.extent(1) < n || m.extent(2) < n) throw std::invalid_argument("RMATZO: matrix smaller than the run's degrees of freedom");
}

}  // namespace
}  // namespace talvex::rmatzo_reading

namespace talvex {

void NEXT_DATA_LINE(int lun, std::string& line, std::size_t length, int& ierr) {
    using namespace rmatzo_reading;
    for (;;) {
        ierr = fio::read_line(lun, line);
        // A line that is no text record gets the status NOT_A_TEXT_RECORD.
        if (ierr == 0 && !text_record(line)) ierr = NOT_A_TEXT_RECORD;
        if (ierr != 0) return;
        const std::size_t first = line.find_first_not_of(" \t");
        // Blank lines and comment lines (first non-blank an apostrophe) are skipped.
        if (first == std::string::npos || line[first] == '\'') continue;
        line.erase(0, first);
        // Example: "  11101 1.0" becomes "11101 1.0", padded with blanks to length.
        line.resize(length, ' ');
        return;
    }
}

void RMATZO(int lun, bool dof6, HydroArray<float>& total, HydroArray<float>& structure,
            std::array<float, 3>& mass_r, HydroArray<float>& stiffness, std::array<float, 2>& stif_r,
            std::string& mass_id, std::string& stif_id, int iuerr, int& ierr) {
    using namespace rmatzo_reading;
    const int n = dof6 ? 6 : 3;
    // Size checks come first, so a matrix that is too small leaves everything unread and
    // unchanged; stiffness is always 3 x 3.
    check_square(total, n);
    check_square(structure, n);
    check_square(stiffness, 3);
    ERRFLAG_CLEAR();
    ierr = 0;
    int last_id = 0;
    mass_r = {0.0f, 0.0f, 0.0f};
    fio::rewind(lun);
    const Formatted fmt{lun, iuerr};
    std::string line;
    // Lines with other heads are passed over; the loop ends only by a return.
    for (;;) {
        int st = 0;
        NEXT_DATA_LINE(lun, line, kLineLength, st);
        if (end_of_file(st) || stuck(st)) {
            fmt.end_of_file(last_id);
            ierr = 1;
            return;
        }
        if (st != 0) {
            // A record that cannot be read ends the search: skipping it
            // would read an endless stream (a device, a pipe) for ever.
            fmt.read_error(st, std::string());
            ierr = 1;
            return;
        }
        const std::string head = line.substr(0, 5);
        if (head == "11000") {
            // The title is the rest of the line, padded or cut to TARNO_TITLE_LENGTH.
            mass_id = line.substr(5);
            mass_id.resize(TARNO_TITLE_LENGTH, ' ');
            mass_r = {0.0f, 0.0f, 0.0f};
            MassReader m{lun, dof6, total, structure, {}};
            m.run(ierr);
            // A 3-DOF run ends after the mass. A 6-DOF run goes on to the stiffness section;
            // reaching the end of the file without it gives the end-of-file lines and ierr 1.
            if (ierr != 0 || !dof6) return;
        } else if (head == "12000") {
            stif_id = line.substr(5);
            stif_id.resize(TARNO_TITLE_LENGTH, ' ');
            // Inside the section, lines with other identifiers are skipped; 12100 may set stif_r
            // before 12101, and reading ends after the matrix.
            for (;;) {
                NEXT_DATA_LINE(lun, line, kLineLength, st);
                if (end_of_file(st) || stuck(st)) {
                    error("RMATZO", "Unexpected end of TARNO file");
                    ierr = -1;
                    return;
                }
                int id = 0;
                if (st != 0 || !parse(line, id, {})) {
                    error_with_line("RMATZO", line);
                    ierr = -1;
                    return;
                }
                last_id = id;
                if (id == 12100) {
                    float v[2];
                    // The 12100 line is read again, now with its two values.
                    if (!parse(line, id, v)) {
                        error_with_line("RMATZO", line);
                        ierr = -1;
                        return;
                    }
                    stif_r = {v[0], v[1]};
                } else if (id == 12101) {
                    // Exactly four words are required: the identifier and three values.
                    if (COUNT_WORDS(line) != 4) {
                        error("RMATZO-R_STIFF", "Expected stiffness matrix on file to be 3 x 3");
                        ierr = -1;
                        return;
                    }
                    for (int r = 1; r <= 3; ++r) {
                        // Rows 2 and 3 are the next two data lines; their identifiers are not
                        // compared, only kept in last_id.
                        if (r > 1) {
                            NEXT_DATA_LINE(lun, line, kLineLength, st);
                            if (end_of_file(st) || stuck(st)) {
                                error("RMATZO", "Unexpected end of TARNO file");
                                ierr = -1;
                                return;
                            }
                        }
                        float v[3];
                        if (st != 0 || !parse(line, id, v)) {
                            error_with_line("RMATZO", line);
                            ierr = -1;
                            return;
                        }
                        last_id = id;
                        for (int c = 1; c <= 3; ++c) stiffness(r, c) = v[c - 1];
                    }
                    return;
                }
            }
        } else if (head == "15000") {
            error("RMATZO", "Uncoupled roll + pitch extension no longer supported");
            ierr = -1;
            return;
        } else if (head == "20000") {
            if (dof6) {
                error("RMATZO", "Old TARNO file type incompatible with 6-DOF LF");
                ierr = -1;
                return;
            }
            mass_id = line.substr(5, 72);
            mass_id.resize(TARNO_TITLE_LENGTH, ' ');
            NEXT_DATA_LINE(lun, line, kLineLength, st);
            if (end_of_file(st) || stuck(st)) {
                fmt.end_of_file(last_id);
                ierr = 1;
                return;
            }
            int id = 0;
            const fio::ListItem first[] = {fio::ListItem::of(id)};
            // The line's read status, or else the status of reading its identifier, goes to
            // read_error.
            const int ios = st != 0 ? st : fio::read_list(line, first);
            if (ios != 0) {
                fmt.read_error(ios, line);
                ierr = 1;
                return;
            }
            last_id = id;
            if (id != 22100) {
                fmt.wrong_identifier(id);
                ierr = 1;
                return;
            }
            float v[5];
            std::vector<fio::ListItem> items{fio::ListItem::of(id)};
            for (float& x : v) items.push_back(fio::ListItem::of(x));
            // The line is read again with five values; an end-of-file status here gives the
            // end-of-file lines.
            const int vs = fio::read_list(line, items);
            if (end_of_file(vs)) {
                fmt.end_of_file(last_id);
                ierr = 1;
                return;
            }
            if (vs != 0) {
                fmt.read_error(vs, line);
                ierr = 1;
                return;
            }
            // Only the 3 x 3 corner is cleared; the diagonals are then set from the record.
            for (int i = 1; i <= 3; ++i)
                for (int j = 1; j <= 3; ++j) structure(i, j) = total(i, j) = 0.0f;
            structure(1, 1) = v[0];
            structure(2, 2) = v[0];
            structure(3, 3) = v[1];
            // The record's ratios scale the mass: v[0] 1000 and v[2] 0.05 give total(1,1) 1050.
            total(1, 1) = (1.0f + v[2]) * v[0];
            total(2, 2) = (1.0f + v[3]) * v[0];
            total(3, 3) = (1.0f + v[4]) * v[1];
            mass_r = {0.0f, 0.0f, 0.0f};
            return;
        }
    }
}

}  // namespace talvex
