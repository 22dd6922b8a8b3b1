#include "hydro/readers/rwctzo.hpp"
#include "hydro/readers/tarno_read5.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <new>
#include <vector>

#include "dialogue/dlg_questions.hpp"
#include "hydro/readers/mirror_coef.hpp"
#include "hydro/readers/real_equal_tol.hpp"
#include "hydro/readers/rwfmtzo.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "services/filadm.hpp"
#include "services/tvqerr.hpp"
#include "utility/math_constants.hpp"
#include "utility/count_words.hpp"

namespace talvex::rwctzo_reading {
namespace {

constexpr const char* kName = "RWCTZO";
constexpr std::size_t kRecordLength = 200;
// A damping record of all six degrees of freedom: the identifier and 18
// values of up to 13 characters each.
constexpr std::size_t kDampingRecordLength = 256;
// Signs of the port-starboard mirror: the six degrees of freedom (rows of a
// six-row damping table) and the velocity components surge, sway, yaw.
constexpr float kMirrorRow6[6] = {1.0f, -1.0f, 1.0f, -1.0f, 1.0f, -1.0f};
constexpr float kMirrorVelocity[3] = {1.0f, -1.0f, -1.0f};

// The reading state of one call: the units, the record last read and the
// last identifier taken from a record.
struct DriftReader {
    int lun;
    int iuerr;
    std::string record;
    int last_id = 0;

    void write(const std::string& line) const { fio::write_line(iuerr, line); }
    void closing() const {
        write("");
        write("");
        write("   *** ERROR RETURN FROM RWACOF ***");
    }
    void end_of_file() const {
        write("");
        write("");
        write("   ERROR CAUSED BY END OF INPUT TARNO FILE");
        write("   UNIT =" + fio::edit_I(lun, 4) + "  LAST IDENTIFIER : " + fio::edit_I(last_id, 6));
        closing();
    }
    void read_error(int ierr) const {
        write("");
        write("");
        write("   ERROR READING INPUT TARNO FILE");
        write("   UNIT =" + fio::edit_I(lun, 4) + " IERR =" + fio::edit_I(ierr, 5));
        write("   AT OR NEAR IDENTIFIER = " + fio::edit_I(last_id, 7));
        closing();
        TVQERR_TEXT("Line: ", std::string_view(record).substr(0, 80), SEVERITY_ERROR);
    }
    void wrong_identifier(int got, int expected) const {
        write("");
        write("");
        write("   ERROR READING DRIFT COEFFICIENTS FROM");
        write("   INPUT TARNO FILE ( UNIT = " + fio::edit_I(lun, 4) + ")");
        write("   IDENTIFIER =" + fio::edit_I(got, 7));
        write("   EXPECTED IDENTIFIER =" + fio::edit_I(expected, 5));
        closing();
    }

    // The next data record (its first `length` characters); false after the
    // end-of-file or read-error report.
    bool next(std::size_t length = kRecordLength) {
        int st = 0;
        READ_DATA_RECORD(lun, record, length, st);
        if (st == fio::IOS_EOF || st == fio::IOS_EOF_DURING_READ) {
            end_of_file();
            return false;
        }
        if (st != 0) {
            read_error(st);
            return false;
        }
        return true;
    }

    // The identifier and values of the record just read; false after the
    // read-error report (a record with too few values included).
    bool values(int& id, std::span<float> v) {
        std::vector<fio::ListItem> items{fio::ListItem::of(id)};
        for (float& x : v) items.push_back(fio::ListItem::of(x));
        if (fio::read_list(record, items) != 0) {
            read_error(0);
            return false;
        }
        last_id = id;
        return true;
    }

    // A list given five to a record under base + 1, base + 2, ...
    bool list(int base, std::span<float> out) {
        int expected = base + 1;
        for (std::size_t first = 0; first < out.size(); first += 5, ++expected) {
            if (!next()) return false;
            int id = 0;
            if (!values(id, out.subspan(first, std::min<std::size_t>(5, out.size() - first)))) return false;
            if (id != expected) {
                wrong_identifier(id, expected);
                return false;
            }
        }
        return true;
    }
};

}  // namespace
}  // namespace talvex::rwctzo_reading

namespace talvex {

void RWCTZO(int lun, bool dof6, HydroArray<float>& drift, HydroArray<float>& dir, HydroArray<float>& fre,
            HydroArray<float>& damping, int& damping_status, std::string& title, int iuerr, int& status) {
    using namespace rwctzo_reading;
    status = 0;
    ERRFLAG_CLEAR();
    SET_EQUAL_TOL(0.001f);
    dir.deallocate();
    fre.deallocate();
    drift.deallocate();
    damping.deallocate();
    const int ndof = dof6 ? 6 : 3;
    fio::rewind(lun);
    DriftReader r{lun, iuerr, {}};

    // The block starts at record 40000; the roll + pitch extension (15000)
    // is refused.
    for (;;) {
        if (!r.next()) {
            status = -1;
            return;
        }
        int id = 0;
        const fio::ListItem item[] = {fio::ListItem::of(id)};
        if (fio::read_list(r.record, item) != 0) continue;
        r.last_id = id;
        if (id == 15000) {
            TVQERR_TEXT(kName, "Uncoupled roll + pitch extension no  longer supported", SEVERITY_WARNING);
            status = -1;
            return;
        }
        if (id == 40000) break;
    }
    title = r.record.size() > 5 ? r.record.substr(5) : std::string();
    title.resize(TARNO_TITLE_LENGTH, ' ');

    // 40100: counts and the optional damping keyword.
    if (!r.next()) {
        status = -1;
        return;
    }
    int id = 0;
    float fnf = 0.0f, fnd = 0.0f;
    char keyword[9];
    std::fill(std::begin(keyword), std::end(keyword), ' ');
    const bool with_keyword = COUNT_WORDS(r.record) >= 4;
    std::vector<fio::ListItem> items{fio::ListItem::of(id), fio::ListItem::of(fnf), fio::ListItem::of(fnd)};
    if (with_keyword) items.push_back(fio::ListItem::text(keyword, sizeof keyword));
    long long nf = 0, nd = 0;
    if (fio::read_list(r.record, items) != 0 || !rounded_count(fnf, nf) || !rounded_count(fnd, nd)) {
        TVQERR_TEXT("Line: ", std::string_view(r.record).substr(0, 80), SEVERITY_ERROR);
        status = -1;
        return;
    }
    r.last_id = id;
    if (id != 40100) {
        r.wrong_identifier(id, 40100);
        status = -1;
        return;
    }
    // Any record without the keyword DAMPCOEFF announces no damping records.
    std::string word(keyword, sizeof keyword);
    word.erase(0, word.find_first_not_of(' ') == std::string::npos ? word.size() : word.find_first_not_of(' '));
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    damping_status = with_keyword && word.rfind("DAMPCOEFF", 0) == 0 ? 1 : 0;

    if (nf < 2) {
        TVQERR_TEXT(kName,
                    " Wrong number of frequencies read from file: " +
                        fio::list_directed({static_cast<int>(std::clamp<long long>(nf, -2147483647, 2147483647))})
                            .substr(1),
                    SEVERITY_ERROR);
        int ifile = 0, iresu = 0, st = 0;
        ResultUnits units{};
        PRESS_RETURN(ifile, iresu, units, 1, st);
        status = st < 0 ? st : -1;
        return;
    }
    const long long nd2_max = std::max<long long>(2 * nd - 1, nd);
    if (nf > TARNO_MAX_TABLE_VALUES || nd > TARNO_MAX_TABLE_VALUES ||
        nf * std::max<long long>(nd2_max, 1) * ndof * 3 > TARNO_MAX_TABLE_VALUES) {
        TVQERR_TEXT(kName, "Memory allocation error", SEVERITY_ERROR);
        status = -1;
        return;
    }

    try {
        fre.allocate({static_cast<int>(nf)});
    } catch (const std::bad_alloc&) {
        TVQERR_TEXT(kName, "Memory allocation error", SEVERITY_ERROR);
        status = -1;
        return;
    }
    if (!r.list(40200, std::span<float>(fre.data(), fre.size()))) {
        status = -1;
        return;
    }
    if (!strictly_increasing(std::span<const float>(fre.data(), fre.size()))) {
        TVQERR_TEXT(kName, "Frequencies of wavedrift coefficients are not in increasing order", SEVERITY_ERROR);
        status = -1;
        return;
    }

    std::vector<float> degrees(static_cast<std::size_t>(std::max<long long>(nd, 0)));
    if (!r.list(40300, degrees)) {
        status = -1;
        return;
    }
    if (!strictly_increasing(degrees)) {
        TVQERR_TEXT(kName, "Directions of wavedrift coefficients are not in increasing order", SEVERITY_ERROR);
        status = -1;
        return;
    }
    const bool half = !degrees.empty() && REAL_EQUAL_TOL(degrees.back(), 180.0f);
    if (degrees.empty() || !REAL_EQUAL_TOL(degrees.front(), 0.0f) ||
        !(half || REAL_EQUAL_TOL(degrees.back(), 360.0f))) {
        TVQERR_TEXT(kName, "Directions 0, 180 or 360 of wave drift coefficients are missing", SEVERITY_ERROR);
        status = -1;
        return;
    }

    const int nfi = static_cast<int>(nf);
    const int ndi = static_cast<int>(nd);
    const int nd2 = half ? 2 * ndi - 1 : ndi;
    try {
        dir.allocate({nd2});
        drift.allocate({nfi, nd2, ndof});
        if (damping_status == 1)
            damping.allocate({nfi, nd2, ndof, 3});
        else
            damping.allocate({0, 0, 0, 0});
    } catch (const std::bad_alloc&) {
        TVQERR_TEXT(kName, "Memory allocation error", SEVERITY_ERROR);
        status = -1;
        return;
    }
    for (int k = 1; k <= ndi; ++k) dir(k) = degrees[static_cast<std::size_t>(k - 1)] * PI_F / 180.0f;

    // The drift records; in a 3-DOF run a record of seven words holds all
    // six values, of which surge, sway and yaw are taken.
    if (!r.next()) {
        status = -1;
        return;
    }
    const bool six_of_three = !dof6 && COUNT_WORDS(r.record) == 7;
    fio::backspace(lun);
    float v[9];
    const std::size_t nvalues = six_of_three ? 6 : static_cast<std::size_t>(ndof);
    for (int j = 1; j <= ndi; ++j)
        for (int i = 1; i <= nfi; ++i) {
            if (!r.next() || !r.values(id, std::span<float>(v, nvalues))) {
                status = -1;
                return;
            }
            if (six_of_three) {
                drift(i, j, 1) = v[0];
                drift(i, j, 2) = v[1];
                drift(i, j, 3) = v[5];
            } else {
                for (int l = 1; l <= ndof; ++l) drift(i, j, l) = v[l - 1];
            }
        }

    // The damping matrices, row by row.  A record holds the rows surge, sway
    // and yaw (nine values) or the rows of all six degrees of freedom
    // (eighteen values, nineteen words with the identifier), decided by the
    // first record; each row has the velocity components surge, sway, yaw.
    // In a 3-DOF run the surge, sway and yaw rows of a six-row record are
    // taken; in a 6-DOF run the third row of a three-row record is yaw.
    if (damping_status == 1) {
        if (!r.next(kDampingRecordLength)) {
            status = -1;
            return;
        }
        const bool six_rows = COUNT_WORDS(r.record) == 19;
        fio::backspace(lun);
        // The table row of each record row (0: not kept).
        static constexpr int kRows[2][2][6] = {{{1, 2, 3, 0, 0, 0}, {1, 2, 6, 0, 0, 0}},
                                               {{1, 2, 0, 0, 0, 3}, {1, 2, 3, 4, 5, 6}}};
        const int* row_of = kRows[six_rows ? 1 : 0][dof6 ? 1 : 0];
        const int record_rows = six_rows ? 6 : 3;
        float w[18];
        for (int j = 1; j <= ndi; ++j)
            for (int i = 1; i <= nfi; ++i) {
                if (!r.next(kDampingRecordLength) ||
                    !r.values(id, std::span<float>(w, static_cast<std::size_t>(3 * record_rows)))) {
                    status = -1;
                    return;
                }
                for (int a = 1; a <= record_rows; ++a)
                    if (row_of[a - 1] > 0)
                        for (int b = 1; b <= 3; ++b)
                            damping(i, j, row_of[a - 1], b) = w[(a - 1) * 3 + (b - 1)];
            }
    }

    if (half) {
        MIRROR_DRIFT_COEF(dir, drift);
        // The damping matrices by the matrix rule; the direction list is
        // complete already and is set to the same values again.  A six-row
        // table takes the signs of the six degrees of freedom by row.
        if (damping_status == 1 && !dof6) MIRROR_COEF_MATRICES(dir, damping);
        if (damping_status == 1 && dof6)
            for (int k = 1; k <= ndi - 1; ++k)
                for (int a = 1; a <= 6; ++a)
                    for (int b = 1; b <= 3; ++b)
                        for (int i = 1; i <= nfi; ++i)
                            damping(i, ndi + k, a, b) =
                                kMirrorRow6[a - 1] * kMirrorVelocity[b - 1] * damping(i, ndi - k, a, b);
    }
}

}  // namespace talvex
