/*
 * Reads a vessel's wind force coefficients from an opened input unit and turns them into a table
 * over directions from 0 to 2 pi. RWINCO rewinds the unit and scans for title record 20000 and
 * header record 24100, which gives the record count. It then reads the numbered coefficient
 * records and checks their directions. Half-circle data are completed by MIRROR_CURRENT_COEF, and
 * the table is turned by 180 degrees and re-sorted. Failures are reported either through the
 * Blocks text or TVQERR_TEXT, and the caller receives status -1 or a negative pause status.
 */
#include "hydro/import/rwinco.hpp"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "dialogue/dlg_questions.hpp"
#include "hydro/readers/mirror_coef.hpp"
#include "hydro/readers/real_equal_tol.hpp"
#include "numerics/kinematics.hpp"
#include "numerics/waves_angles.hpp"
#include "platform/fio/fio.hpp"
#include "services/filadm.hpp"
#include "services/tvqerr.hpp"
#include "utility/count_words.hpp"
#include "utility/math_constants.hpp"

namespace talvex::rwinco_steps {
namespace {

constexpr const char* kName = "RWINCO";
// Record identifiers: 20000 carries the title, 24100 the header, and 24100 + i the i-th
// coefficient record.
constexpr int kTitle = 20000;
constexpr int kHeader = 24100;

// Formats one integer into a 48-byte buffer; snprintf truncates longer output instead of
// overrunning.
std::string fmt(const char* format, int v) {
    char b[48];
    std::snprintf(b, sizeof b, format, v);
    return b;
}

// The formatted blocks on the message unit; every non-empty line after
// three blanks.
struct Blocks {
    // msg is where the text goes; unit is only quoted in the text as the input unit.
    int msg, unit;
    void line(const std::string& s) const { fio::write_line(msg, "   " + s); }
    void two_empty() const {
        fio::write_line(msg, "");
        fio::write_line(msg, "");
    }
    void closing() const { line("***  ERROR RETURN FROM RWINCO  ***"); }
    void wrong_identifier(int found, int wanted) const {
        two_empty();
        line("ERROR READING WIND FORCE COEFFICIENTS FROM");
        line("INPUT FILE  ( UNIT = " + fmt("%4d", unit) + ")");
        line("IDENTIFIER =" + fmt("%7d", found));
        line("WANTED IDENTIFIER =" + fmt("%5d", wanted));
        closing();
    }
    void end_of_file(int last) const {
        two_empty();
        line("ERROR CAUSED BY END OF INPUT FILE");
        line("UNIT=" + fmt("%4d", unit) + " LAST IDENTIFIER : " + fmt("%6d", last));
        closing();
    }
    void bad_record(int ierr) const {
        two_empty();
        line("UNIT=" + fmt("%4d", unit) + " IERR=" + fmt("%5d", ierr));
        closing();
    }
};

// Waits for the user; only a negative status from PRESS_RETURN replaces the caller's status.
void pause(int& status) {
    int ifile = 0, iresu = 0, st = 0;
    ResultUnits units{};
    PRESS_RETURN(ifile, iresu, units, 1, st);
    if (st < 0) status = st;
}

void error(const char* text) { TVQERR_TEXT(kName, text, SEVERITY_ERROR); }
// Shows at most the first 80 characters of the offending record.
void line_report(const std::string& line) { TVQERR_TEXT("Line: ", line.substr(0, std::min<std::size_t>(line.size(), 80)), SEVERITY_ERROR); }

// The identifier in characters 1 to 5 of a record, or 0.
int leading_identifier(const std::string& line) {
    int id = 0;
    std::string five = line.substr(0, std::min<std::size_t>(line.size(), 5));
    const fio::ListItem item = fio::ListItem::of(id);
    // A first field that does not decode counts as identifier 0, so such a record is never taken
    // as a title.
    if (fio::read_list(five, std::span(&item, 1)) != 0) return 0;
    return id;
}

// The first word of a record as an identifier; false when it does not decode.
bool first_identifier(const std::string& line, int& id) {
    const fio::ListItem item = fio::ListItem::of(id);
    return fio::read_list(line, std::span(&item, 1)) == 0;
}

}  // namespace
}  // namespace talvex::rwinco_steps

namespace talvex {

void RWINCO(int unit, bool dof6, HydroArray<float>& cwin, HydroArray<float>& cwin_dir, VesselText& cwin_id,
            int message_unit, int& status) {
    using namespace rwinco_steps;
    status = 0;
    cwin.deallocate();
    cwin_dir.deallocate();
    // Three degrees of freedom per direction unless dof6 is set.
    const int d = dof6 ? 6 : 3;
    set_vessel_text(cwin_id, "");
    SET_EQUAL_TOL(1.0e-5f);
    // The search always starts from the first record, whatever was read from the unit before.
    fio::rewind(unit);
    const Blocks blocks{message_unit, unit};
    // Sets status -1; with a pause, a negative abort status from the pause overrides it.
    auto fail = [&](bool with_pause) {
        status = -1;
        if (with_pause) pause(status);
    };

    // Title and header: the last 20000 before the first 24100 gives the
    // title; a header without any title record keeps a blank title.
    std::string line;
    int last_id = 0;
    for (;;) {
        int st = 0;
        READ_DATA_RECORD(unit, line, WIND_RECORD_LENGTH, st);
        if (st < 0) {
            blocks.end_of_file(last_id);
            return fail(true);
        }
        if (st > 0) {
            // A record that cannot be read ends the search: skipping it
            // would read an endless stream (a device, a pipe) for ever.
            blocks.bad_record(st);
            return fail(true);
        }
        if (leading_identifier(line) == kTitle) {
            last_id = kTitle;
            // The title is everything after the five identifier characters; a later 20000 record
            // replaces an earlier one.
            set_vessel_text(cwin_id, line.size() > 5 ? std::string_view(line).substr(5) : std::string_view());
            continue;
        }
        int id = 0;
        // Records whose first word is no integer are skipped.
        if (!first_identifier(line, id)) continue;
        last_id = id;
        if (id == kHeader) break;
    }
    int id = 0;
    float announced = 0;
    {
        const fio::ListItem items[] = {fio::ListItem::of(id), fio::ListItem::of(announced)};
        // A count that is no finite number within the integer range is
        // refused like one that does not decode.
        if (fio::read_list(line, items) != 0 || !std::isfinite(announced) ||
            std::fabs(announced) >= static_cast<float>(std::numeric_limits<int>::max())) {
            line_report(line);
            return fail(false);
        }
    }
    // The count is read as a real and rounded, so 7.0 or 6.6 both give 7.
    const int n = static_cast<int>(std::lround(announced));
    if (n < 1) {
        error("Wind force coefficients not given for direction180 degrees");
        return fail(true);
    }

    // The coefficient records; the tables grow as they arrive.
    std::vector<float> dirs, rows;  // rows: d values per record
    int values = 0;                 // coefficients per record in the file
    for (int i = 1; i <= n; ++i) {
        int st = 0;
        READ_DATA_RECORD(unit, line, WIND_RECORD_LENGTH, st);
        if (st < 0) {
            blocks.end_of_file(last_id);
            return fail(true);
        }
        if (st > 0) {
            blocks.bad_record(st);
            fail(true);
            line_report(line);
            return;
        }
        if (i == 1) {
            // The identifier and direction words are not coefficients, so a record of 8 words
            // gives 6 values.
            values = COUNT_WORDS(line) - 2;
            if (!(values == 6 || (!dof6 && values == 3))) {
                error("Error reading wind force coefficients");
                return fail(true);
            }
        }
        float direction = 0, c[6] = {};
        // id is overwritten by each record and later checked against the expected sequence.
        std::vector<fio::ListItem> items{fio::ListItem::of(id), fio::ListItem::of(direction)};
        for (int k = 0; k < values; ++k) items.push_back(fio::ListItem::of(c[k]));
        st = fio::read_list(line, items);
        if (st == fio::IOS_EOF) {
            blocks.end_of_file(last_id);
            return fail(true);
        }
        if (st != 0) {
            blocks.bad_record(0);
            fail(true);
            line_report(line);
            return;
        }
        last_id = id;
        // Identifiers must run 24101, 24102, and so on, in file order.
        if (id != kHeader + i) {
            blocks.wrong_identifier(id, kHeader + i);
            return fail(true);
        }
        dirs.push_back(direction);
        if (d == 3 && values == 6) {
            // A 3-degree table taken from 6-value records keeps values 1, 2 and 6.
            rows.insert(rows.end(), {c[0], c[1], c[5]});
        } else {
            rows.insert(rows.end(), c, c + d);
        }
    }

    // Directions: strictly increasing, from 0 to 180 or 360 degrees.
    for (int i = 1; i < n; ++i)
        if (!(dirs[static_cast<std::size_t>(i)] > dirs[static_cast<std::size_t>(i - 1)])) {
            error("Directions of wind force coefficients are not given in increasing order");
            return fail(false);
        }
    // Directions are converted from degrees to radians only after the order check.
    for (float& a : dirs) a *= RAD_PER_DEG_F;
    if (!REAL_EQUAL_TOL(dirs.front(), 0.0f)) {
        error("Wind force coefficients not given for direction0 degrees");
        return fail(true);
    }
    int m = 0;
    // A full circle keeps n rows; a half circle needs 2n - 1, for example 0 to 180 in 30-degree
    // steps gives 7 records and 13 rows.
    if (REAL_EQUAL_TOL(dirs.back(), TWO_PI_F))
        m = n;
    else if (REAL_EQUAL_TOL(dirs.back(), PI_F))
        m = 2 * n - 1;
    else {
        error("Wind force coefficients not given for direction180 or 360 degrees");
        return fail(true);
    }
    cwin.allocate({m, d});
    cwin_dir.allocate({m});
    for (int i = 1; i <= n; ++i) {
        cwin_dir(i) = dirs[static_cast<std::size_t>(i - 1)];
        for (int k = 1; k <= d; ++k) cwin(i, k) = rows[static_cast<std::size_t>((i - 1) * d + k - 1)];
    }
    // MIRROR_CURRENT_COEF is called only when half-circle data left rows beyond n to complete.
    if (m > n) MIRROR_CURRENT_COEF(cwin_dir, cwin);

    // Turned by 180 degrees: the table begins and ends with the file's
    // 180-degree coefficients.
    int K = 0;
    // K is the first row whose direction is 180 degrees.
    for (int i = 1; i <= m && K == 0; ++i)
        if (REAL_EQUAL_TOL(cwin_dir(i), PI_F)) K = i;
    if (K == 0) {
        error("Wind force coefficients not given for direction180 degrees");
        return fail(true);
    }
    // Example for 0, 90, 180, 270, 360 with K = 3: the directions become 180, 270, 0 or 360, 90,
    // 180. Row 3 is then set to 0 and row 5 to 360 with row 3's values.
    for (int i = 1; i <= m; ++i) cwin_dir(i) = ANGLE_0_2PI(cwin_dir(i) + PI_F);
    cwin_dir(K) = 0.0f;
    cwin_dir(m) = TWO_PI_F;
    for (int k = 1; k <= d; ++k) cwin(m, k) = cwin(K, k);

    // Sorted by direction; equal directions keep their order.
    std::vector<int> order(static_cast<std::size_t>(m));
    std::vector<float> sorted_dirs(cwin_dir.data(), cwin_dir.data() + m);
    SORT(m, StridedView<const float>(sorted_dirs.data(), m), StridedView<int>(order.data(), m));
    // The sort only returns an order, so rows are copied from a saved table to avoid overwriting
    // rows not yet moved.
    const HydroArray<float> source = cwin;
    for (int i = 1; i <= m; ++i) {
        const int from = order[static_cast<std::size_t>(i - 1)];
        cwin_dir(i) = sorted_dirs[static_cast<std::size_t>(from - 1)];
        for (int k = 1; k <= d; ++k) cwin(i, k) = source(from, k);
    }
}

}  // namespace talvex
