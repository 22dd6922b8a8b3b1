/*
 * Reads the transfer-function block of a vessel file into a complex table indexed by frequency,
 * direction and one of six motions. It finds the start line, then reads the frequency list
 * (30100), the direction list with its symmetry code (30200), the optional 30300 value and finally
 * the amplitude and phase records. Each step reads the line after the previous one, so the block
 * must follow this order. Status stays 0 on success, becomes -1 on read and layout errors and -2
 * on allocation, list-reading and ordering errors. Arrays allocated before a failure keep what was
 * read.
 */
#include "hydro/readers/rwfmtzo.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <span>
#include <vector>

#include "hydro/readers/tarno_read5.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "services/filadm.hpp"
#include "services/tvqerr.hpp"
#include "utility/math_constants.hpp"

namespace talvex::rwfmtzo_reading {
namespace {

constexpr const char* kName = "RWFMTZO";
// Every line read by this reader is cut to this length before it is parsed.
constexpr std::size_t kLineLength = 132;

void error(std::string_view text) { TVQERR_TEXT(kName, text, SEVERITY_ERROR); }

// The expected identifier comes first and the one found second.
void wrong_identifier(int expected, int got) {
    error("ERROR wrong identifier - Expected " + fio::edit_I(expected, 5) + ", got " + fio::edit_I(got, 5));
}

void error_on_line(int ident) {
    // The identifier follows in free format, as a list-directed write lays it out.
    const std::string text = fio::list_directed({std::string_view("Reading transfer functions: Error on line"), ident});
    error(text);
}

// Reads the next raw line of the block, cut at 132 characters.  False at the
// end of the file (reported) or after a read error (reported as an error on
// the line of the last identifier).
bool next_line(int lun, std::string& line, int last_ident, int& status) {
    // No line is skipped, so a blank or comment line inside the block fails as a wrong or
    // unreadable identifier.
    const int ios = fio::read_line(lun, line);
    if (ios == fio::IOS_EOF || ios == fio::IOS_EOF_DURING_READ) {
        error("Unexpected end of vessel file in transfer-function block");
        status = -1;
        return false;
    }
    if (ios != 0) {
        error_on_line(last_ident);
        status = -1;
        return false;
    }
    if (line.size() > kLineLength) line.resize(kLineLength);
    return true;
}

// The identifier of a line, read list-directed; false when it cannot be read.
bool line_identifier(const std::string& line, int& ident) {
    const fio::ListItem items[] = {fio::ListItem::of(ident)};
    return fio::read_list(line, items) == 0;
}

template <class T>
bool try_allocate(HydroArray<T>& array, std::initializer_list<int> extents, int& status) {
    try {
        array.allocate(extents);
        return true;
    } catch (const std::bad_alloc&) {
        error("Memory allocation error increasing order");
        status = -2;
        return false;
    }
}

}  // namespace
}  // namespace talvex::rwfmtzo_reading

namespace talvex {

void RWFMTZO(HydroArray<std::complex<float>>& wfm, HydroArray<float>& fre, HydroArray<float>& dir,
             float& value_30300, std::string& title, int& isympr, int lun, int iuerr, int& status) {
    using namespace rwfmtzo_reading;
    fre.deallocate();
    dir.deallocate();
    wfm.deallocate();
    ERRFLAG_CLEAR();
    status = 0;
    fio::rewind(lun);

    // The block starts at a line with 30000 in columns 1 to 5.
    std::string line;
    for (;;) {
        int ios = fio::read_line(lun, line);
        // A line that is not a text record is handled like a read error and ends the search.
        if (ios == 0 && !text_record(line)) ios = NOT_A_TEXT_RECORD;
        if (ios == fio::IOS_EOF || ios == fio::IOS_EOF_DURING_READ) {
            TVQERR_TEXT(kName, "Transfer functions (ID 30000) not found in vessel file.", SEVERITY_WARNING);
            status = -1;
            return;
        }
        if (ios != 0) {
            // A line that cannot be read ends the search: skipping it would
            // read an endless stream (a device, a pipe) for ever.
            error_on_line(0);
            status = -1;
            return;
        }
        if (line.size() > kLineLength) line.resize(kLineLength);
        int ident = 0;
        const fio::FmtTarget target[] = {fio::FmtTarget::of(ident)};
        // Only columns 1 to 5 are read as I5, so "30000 HULL" starts the block but a 30000 further
        // right does not. A line shorter than five characters is read whole.
        if (fio::read_fmt(std::string_view(line).substr(0, 5), "(I5)", target) == 0 && ident == 30000) break;
    }
    title = line.size() > 5 ? line.substr(5) : std::string();
    title.resize(TARNO_TITLE_LENGTH, ' ');

    // 30100: the number of frequencies, then the frequencies.
    int ident = 30000;
    if (!next_line(lun, line, ident, status)) return;
    if (!line_identifier(line, ident)) {
        error_on_line(ident);
        status = -1;
        return;
    }
    if (ident != 30100) {
        wrong_identifier(30100, ident);
        status = -1;
        return;
    }
    float value = 0.0f;
    long long nfre = 0;
    {
        const fio::ListItem items[] = {fio::ListItem::of(ident), fio::ListItem::of(value)};
        // The count is read as a real and turned into an integer by rounded_count, so "30100 12."
        // gives 12.
        if (fio::read_list(line, items) != 0 || !rounded_count(value, nfre)) {
            error_on_line(ident);
            status = -1;
            return;
        }
        nfre = std::max(nfre, 0LL);  // a negative count reads no frequency
    }
    // The check runs before allocation so the count fits the int extent.
    if (nfre > TARNO_MAX_TABLE_VALUES) {
        error("Memory allocation error increasing order");
        status = -2;
        return;
    }
    if (!try_allocate(fre, {static_cast<int>(nfre)}, status)) return;
    int ierr = 0;
    // The frequencies are read under identifier 30100 by READ5, and any nonzero ierr from it
    // becomes status -2.
    READ5(std::span<float>(fre.data(), fre.size()), 30100, "WF-frequencies", lun, iuerr, ierr);
    if (ierr != 0) {
        error("ERROR return from READ5");
        status = -2;
        return;
    }
    if (!strictly_increasing(std::span<const float>(fre.data(), fre.size()))) {
        error("Frequencies of transfer functions are not in increasing order");
        status = -2;
        return;
    }

    // 30200: the number of directions and the symmetry code, then the directions.
    if (!next_line(lun, line, ident, status)) return;
    if (!line_identifier(line, ident)) {
        error_on_line(ident);
        status = -1;
        return;
    }
    if (ident != 30200) {
        wrong_identifier(30200, ident);
        status = -1;
        return;
    }
    float code = 0.0f;
    long long ndir = 0;
    {
        const fio::ListItem items[] = {fio::ListItem::of(ident), fio::ListItem::of(value), fio::ListItem::of(code)};
        long long code_rounded = 0;
        // The symmetry code must be finite and within ±2e9 so that rounding and the int conversion
        // stay in range. For example, 1.6 becomes 2.
        if (fio::read_list(line, items) != 0 || !rounded_count(value, ndir) || !std::isfinite(code) ||
            std::fabs(code) > 2.0e9f) {
            error_on_line(ident);
            status = -1;
            return;
        }
        ndir = std::max(ndir, 0LL);  // a negative count reads no direction
        code_rounded = std::llround(code);
        isympr = static_cast<int>(code_rounded);
    }
    // This bounds the nfre × ndir × 6 transfer-function table before any direction is stored.
    if (ndir > TARNO_MAX_TABLE_VALUES || nfre * ndir * 6 > TARNO_MAX_TABLE_VALUES) {
        error("Memory allocation error increasing order");
        status = -2;
        return;
    }
    if (!try_allocate(dir, {static_cast<int>(ndir)}, status)) return;
    READ5(std::span<float>(dir.data(), dir.size()), 30200, "WF-directions", lun, iuerr, ierr);
    if (ierr != 0) {
        error("ERROR return from READ5");
        status = -2;
        return;
    }
    if (!strictly_increasing(std::span<const float>(dir.data(), dir.size()))) {
        error("Directions of transfer functions are not in increasing order");
        status = -2;
        return;
    }

    // The optional record 30300, or the first transfer function 31101.
    if (!next_line(lun, line, ident, status)) return;
    if (!line_identifier(line, ident)) {
        // Every path except a successfully read 30300 record leaves value_30300 at 1.0e6.
        value_30300 = 1.0e6f;
        error_on_line(ident);
        status = -1;
        return;
    }
    if (ident == 30300) {
        float v = 0.0f;
        const fio::ListItem items[] = {fio::ListItem::of(ident), fio::ListItem::of(v)};
        if (fio::read_list(line, items) != 0) {
            error_on_line(ident);
            status = -1;
            return;
        }
        value_30300 = v;
    } else if (ident == 31101) {
        value_30300 = 1.0e6f;
        // Stepping back makes the 31101 line the first transfer-function record read by the loop
        // below.
        fio::backspace(lun);
    } else {
        value_30300 = 1.0e6f;
        error_on_line(ident);
        status = -1;
        return;
    }

    // The transfer functions: direction, then motion, then frequency.
    if (!try_allocate(wfm, {static_cast<int>(nfre), static_cast<int>(ndir), 6}, status)) return;
    const int nf = static_cast<int>(nfre);
    const int nd = static_cast<int>(ndir);
    // The file lists, for each direction, the six motions, each with nf records of identifier,
    // amplitude and phase. The identifiers are read but not checked.
    for (int j = 1; j <= nd; ++j)
        for (int m = 1; m <= 6; ++m)
            for (int i = 1; i <= nf; ++i) {
                int id = 0;
                float a = 0.0f, p = 0.0f;
                const fio::ListItem items[] = {fio::ListItem::of(id), fio::ListItem::of(a), fio::ListItem::of(p)};
                if (fio::read_list(lun, items) != 0) {
                    error("ERROR in reading TRANSFER function");
                    status = -2;
                    return;
                }
                // The phase is given in degrees, so amplitude 2 at phase 90 gives (0, 2).
                const float phase = p * RAD_PER_DEG_F;
                wfm(i, j, m) = std::complex<float>(a * std::cos(phase), a * std::sin(phase));
            }

    // Directions are converted to radians only after the whole table is read, so 180 becomes π. A
    // failure earlier leaves them in degrees.
    for (std::size_t k = 0; k < dir.size(); ++k) dir.data()[k] = dir.data()[k] * PI_F / 180.0f;
}

}  // namespace talvex
