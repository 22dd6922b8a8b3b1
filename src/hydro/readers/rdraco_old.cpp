/*
 * Reads the current-force and damping coefficients of an old-type vessel file in one fixed order.
 * The unit is rewound, its first record passed over, and records are scanned for the identifier
 * 23100 in columns 1 to 5. A backspace then lets expect read that header again list-directed,
 * followed by records 23101 onward, 23201 onward and 23501 to 23503. CurrentReader keeps the unit,
 * the last record and the last identifier for its error reports. After the argument check, each
 * failure writes lines on iuerr and returns with status 1.
 */
#include "hydro/readers/rdraco_old.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialogue/dlg_questions.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "services/filadm.hpp"
#include "utility/math_constants.hpp"

namespace talvex::rdraco_old_reading {
namespace {

// Length handed to READ_DATA_RECORD for each record.
constexpr std::size_t kRecordLength = 200;
// Upper bound on records scanned for the 23100 header; when it is reached, the following expect
// meets a record other than the header and fails.
constexpr int kSearchLimit = 999999;

// State shared by the reading steps and their error reports; record holds the last record read and
// is overwritten by every read.
struct CurrentReader {
    int lun;
    int iuerr;
    std::string record;
    // Identifier of the last record understood, set by the header search and by expect, and shown
    // by end_of_file.
    int last_id = 0;

    void write(const std::string& s) const { fio::write_line(iuerr, s); }
    void closing() const { write("   ***  ERROR RETURN FROM RDRACO_OLD  ***"); }
    void end_of_file() const {
        write("");
        write("");
        write("   ERROR CAUSED BY END OF INPUT FILE");
        write("   UNIT=" + fio::edit_I(lun, 4) + " LAST IDENTIFIER : " + fio::edit_I(last_id, 6));
        closing();
    }
    void read_error(int ierr) const {
        write("");
        write("");
        write("   UNIT=" + fio::edit_I(lun, 4) + " IERR=" + fio::edit_I(ierr, 5));
        // Shows at most 80 characters, up to the last non-blank; for an all-blank record
        // find_last_not_of gives npos, npos + 1 wraps to 0, and the line shows nothing.
        write("    Line: " + record.substr(0, std::min<std::size_t>(80, record.find_last_not_of(' ') + 1)));
        closing();
    }
    void wrong_identifier(int got, int wanted) const {
        write("");
        write("");
        write("   ERROR READING CURRENT FORCE COEFFICIENTS FROM");
        write("   INPUT FILE  ( UNIT = " + fio::edit_I(lun, 4) + ")");
        write("   IDENTIFIER =" + fio::edit_I(got, 7));
        write("   WANTED IDENTIFIER =" + fio::edit_I(wanted, 5));
        closing();
    }

    // 0 with a record, -1 at the end of the file (reported), or the
    // positive read status (not reported).
    int next_raw() {
        int st = 0;
        READ_DATA_RECORD(lun, record, kRecordLength, st);
        // Both end-of-file statuses count alike; other nonzero statuses are handed back for the
        // caller to judge.
        if (st == fio::IOS_EOF || st == fio::IOS_EOF_DURING_READ) {
            end_of_file();
            return -1;
        }
        return st;
    }
    bool next() {
        const int st = next_raw();
        // Unlike next_raw, a positive status is reported here, so every failure that next returns
        // has already been reported.
        if (st > 0) read_error(st);
        return st == 0;
    }

    // The identifier and values of the record just read.
    bool parse(int& id, std::span<float> v) {
        std::vector<fio::ListItem> items{fio::ListItem::of(id)};
        for (float& x : v) items.push_back(fio::ListItem::of(x));
        return fio::read_list(record, items) == 0;
    }

    // The next record, which must carry `wanted`, with n values (a record
    // with fewer than n but at least n_min values gets 0 for the rest).
    bool expect(int wanted, std::span<float> v, std::size_t n_min) {
        if (!next()) return false;
        int id = 0;
        // Values not reached by a shorter parse stay 0 instead of keeping an earlier record's
        // numbers.
        std::fill(v.begin(), v.end(), 0.0f);
        bool ok = parse(id, v);
        // Retries with one value fewer each time, down to n_min. Example: a 23502 record with two
        // values fails the three-value parse, succeeds with two, and d[2] stays 0; when v.size()
        // equals n_min, no retry happens.
        for (std::size_t n = v.size() - 1; !ok && n >= n_min; --n) {
            std::fill(v.begin(), v.end(), 0.0f);
            ok = parse(id, v.first(n));
        }
        if (!ok) {
            // A record that parses with none of the allowed counts is reported with IERR 0.
            read_error(0);
            return false;
        }
        last_id = id;
        if (id != wanted) {
            wrong_identifier(id, wanted);
            return false;
        }
        return true;
    }
};

// A count read as a real, truncated towards zero (clamped to the int range).
int truncated(float v) {
    // NaN and infinities give 0.
    if (!std::isfinite(v)) return 0;
    // The clamp keeps the cast inside the int range; trunc goes towards zero, so 3.9 gives 3 and
    // -2.7 gives -2.
    return static_cast<int>(std::clamp(std::trunc(v), -2.0e9f, 2.0e9f));
}

}  // namespace
}  // namespace talvex::rdraco_old_reading

namespace talvex {

void RDRACO_OLD(int lun, int iuerr, int max_directions, int& ndc, std::span<float> dirc, std::span<float> cq_surge,
                std::span<float> cq_sway, std::span<float> cq_yaw, int& ndl, std::span<float> dirl,
                std::span<float> cl_surge, std::span<float> cl_sway, std::span<float> cl_yaw, float& q_surge,
                float& l11, float& q_sway, float& l22, float& l23, float& q_yaw, float& l33, float& l32,
                int& status) {
    using namespace rdraco_old_reading;
    // The shortest of the eight direction and coefficient lists bounds every index written below.
    const std::size_t room = std::min({dirc.size(), cq_surge.size(), cq_sway.size(), cq_yaw.size(), dirl.size(),
                                       cl_surge.size(), cl_sway.size(), cl_yaw.size()});
    // At least two entries are needed because the default linear list writes two directions.
    if (max_directions < 2 || room < static_cast<std::size_t>(max_directions))
        throw std::invalid_argument("RDRACO_OLD: direction lists shorter than their maximum");
    status = 0;
    CurrentReader r{lun, iuerr, {}};
    std::string name;
    int fst = 0;
    FILADM(FILADM_REWIND, FILE_EXTERNAL_READ, lun, 0, name, 0, 0, iuerr, fst);
    if (fst < 0) {
        r.closing();
        status = 1;
        return;
    }
    // The first data record is passed over.
    if (r.next_raw() < 0) {
        status = 1;
        return;
    }
    // Search for the header 23100.
    for (int count = 0; count < kSearchLimit; ++count) {
        const int st = r.next_raw();
        if (st < 0) {
            status = 1;
            return;
        }
        if (st > 0) {
            // A record that cannot be read ends the search: skipping it would
            // read an endless stream (a device, a pipe) for ever.
            r.read_error(st);
            status = 1;
            return;
        }
        int id = 0;
        const fio::FmtTarget target[] = {fio::FmtTarget::of(id)};
        // Only columns 1 to 5 are read as I5; a record that does not read that way is skipped
        // without changing last_id.
        if (fio::read_fmt(std::string_view(r.record).substr(0, 5), "(I5)", target) != 0) continue;
        r.last_id = id;
        if (id == 23100) break;
    }
    // Steps back one record so that expect reads the header record again, this time list-directed
    // with its two counts.
    FILADM(FILADM_BACKSPACE, FILE_EXTERNAL_READ, lun, 0, name, 0, 0, iuerr, fst);
    if (fst < 0) {
        r.closing();
        status = 1;
        return;
    }
    float counts[2];
    if (!r.expect(23100, counts, 2)) {
        status = 1;
        return;
    }
    ndc = truncated(counts[0]);
    ndl = truncated(counts[1]);
    // Checked before any direction is stored, so index k - 1 stays below room; a count of 0 or
    // less stores nothing.
    if (ndc > max_directions) {
        r.write("   NDIRCU =" + fio::edit_I(ndc, 5) + "   MAX. NDIRCU =" + fio::edit_I(max_directions, 5));
        r.closing();
        status = 1;
        return;
    }
    float v[4];
    // With ndc 3, records 23101 to 23103 are read, each with exactly four values.
    for (int k = 1; k <= ndc; ++k) {
        if (!r.expect(23100 + k, v, 4)) {
            status = 1;
            return;
        }
        const std::size_t p = static_cast<std::size_t>(k - 1);
        // Directions are given in degrees and stored in radians.
        dirc[p] = v[0] * RAD_PER_DEG_F;
        cq_surge[p] = v[1];
        cq_sway[p] = v[2];
        cq_yaw[p] = v[3];
    }
    // With no linear records, two directions, 0 and pi, get zero coefficients, and nothing is read
    // for them.
    if (ndl < 1) {
        ndl = 2;
        dirl[0] = 0.0f;
        dirl[1] = PI_F;
        for (std::size_t p = 0; p < 2; ++p) cl_surge[p] = cl_sway[p] = cl_yaw[p] = 0.0f;
    } else if (ndl > max_directions) {
        r.write("   NDIRLI=" + fio::edit_I(ndl, 5) + "   MAX. NDIRLI =" + fio::edit_I(max_directions, 5));
        r.closing();
        status = 1;
        return;
    } else {
        for (int k = 1; k <= ndl; ++k) {
            if (!r.expect(23200 + k, v, 4)) {
                status = 1;
                return;
            }
            const std::size_t p = static_cast<std::size_t>(k - 1);
            dirl[p] = v[0] * RAD_PER_DEG_F;
            cl_surge[p] = v[1];
            cl_sway[p] = v[2];
            cl_yaw[p] = v[3];
        }
    }
    // Damping; a 23502 or 23503 record of two values has 0 as its third.
    float d[3];
    // 23501 is read as exactly two values; d[2] is not written here.
    if (!r.expect(23501, std::span<float>(d, 2), 2)) {
        status = 1;
        return;
    }
    q_surge = d[0];
    l11 = d[1];
    if (!r.expect(23502, d, 2)) {
        status = 1;
        return;
    }
    q_sway = d[0];
    l22 = d[1];
    // The third value is divided by RAD_PER_DEG_F; a two-value record gives 0.
    l23 = d[2] / RAD_PER_DEG_F;
    if (!r.expect(23503, d, 2)) {
        status = 1;
        return;
    }
    // q_yaw and l33 are divided by fixed factors; l32 is taken as read, or 0 for a two-value
    // record.
    q_yaw = d[0] / 0.00030461742f;
    l33 = d[1] / RAD_PER_DEG_F;
    l32 = d[2];
    int ifile = 0, iresu = 0, st = 0;
    ResultUnits units{};
    // Reached only after every record was read; st is not examined, and status stays 0.
    PRESS_RETURN(ifile, iresu, units, 1, st);
}

}  // namespace talvex
