/*
 * Writes a diagnostic listing of one group of the imported vessel data to unit 6; the group is
 * chosen by code. The listing is a title record, then the group's identification text, reference
 * points and tables, then an end record. Small helpers copy tables into vectors and write them
 * either as list-directed records or as rows of fixed 12-wide, 2-decimal fields. Directions are
 * shown in degrees and frequencies as periods only where the helpers convert them. The model
 * blocks are only read.
 */
#include "model/vessel_texts_dump.hpp"
#include "utility/math_constants.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "model/vessel_hydro_data.hpp"
#include "platform/fio/format.hpp"

namespace talvex {

namespace {

constexpr int STDOUT_UNIT = 6;

// Writes one list-directed record holding the given mixed values.
void list(std::initializer_list<fio::Value> values) { fio::write_list(STDOUT_UNIT, values); }

// A label followed by the values on one list-directed record.
void list(std::string_view label, const std::vector<float>& values) {
    std::vector<fio::Value> v;
    v.emplace_back(label);
    for (float x : values) v.emplace_back(x);
    fio::write_list(STDOUT_UNIT, v);
}

void list(const std::vector<float>& values) {
    std::vector<fio::Value> v;
    for (float x : values) v.emplace_back(x);
    fio::write_list(STDOUT_UNIT, v);
}

// A table row: an optional lead, then the values in fields of 12 with 2
// decimals, `per_line` to a line; further lines are indented by the lead's
// width.
void row(const std::string& lead, const std::vector<float>& values, int per_line = 6) {
    std::string line = lead;
    int on_line = 0;
    for (float x : values) {
        // The wrap check comes before the value is appended, so a line holds exactly per_line
        // fields. For example, 8 values with per_line 6 give one line of 6 and a second line of 2,
        // indented by the lead's width. No values at all still writes one line holding just the
        // lead.
        if (on_line == per_line) {
            fio::write_line(STDOUT_UNIT, line);
            line.assign(lead.size(), ' ');
            on_line = 0;
        }
        line += fio::edit_F(x, 12, 2);
        ++on_line;
    }
    fio::write_line(STDOUT_UNIT, line);
}

std::vector<float> values(const HydroArray<float>& a) {
    // Flat copy in the table's storage order, whatever its rank.
    return std::vector<float>(a.data(), a.data() + a.size());
}

std::vector<float> degrees(const HydroArray<float>& a) {
    std::vector<float> v;
    // Each entry is converted from radians to degrees in double and then narrowed back to float.
    for (std::size_t i = 0; i < a.size(); ++i) v.push_back(float(double(a.data()[i]) * DEG_PER_RAD_D));
    return v;
}

// Row i of a 2-dimensional table (at most `columns` entries).
std::vector<float> table_row(const HydroArray<float>& a, int i, int columns) {
    std::vector<float> v;
    // The count is capped at the table's second extent. Asking for 6 columns of a 3-column table
    // gives 3 values rather than reading past the row.
    const int n = std::min(columns, a.extent(2));
    for (int j = 1; j <= n; ++j) v.push_back(a(i, j));
    return v;
}

// Rows of a square matrix: ndof rows of ndof values, as far as the table holds them.
void matrix_rows(const HydroArray<float>& a, int ndof) {
    // The rows are capped the same way at the table's first extent.
    const int rows = std::min(ndof, a.extent(1));
    for (int i = 1; i <= rows; ++i) row("", table_row(a, i, ndof));
}

// Per direction: the direction in degrees and its row of coefficients.
void direction_rows(const HydroArray<float>& table, const HydroArray<float>& dirs, int ndof) {
    // Only as many rows as there are both directions and table rows. Each row's lead is its
    // direction in degrees, 9 wide with 1 decimal, so continuation lines are indented by 9.
    const int n = std::min<int>(int(dirs.size()), table.extent(1));
    for (int i = 1; i <= n; ++i) {
        row(fio::edit_F(double(dirs(i)) * DEG_PER_RAD_D, 9, 1), table_row(table, i, ndof));
    }
}

void transfer_function_lists(const HydroArray<float>& dir, const HydroArray<float>& fre, int isympr) {
    list({std::string_view("ndir"), int(dir.size())});
    list({std::string_view("nfre"), int(fre.size())});
    list({std::string_view("isympr"), isympr});
    list("dir", degrees(dir));
    std::vector<float> periods;
    // Frequencies in rad/s are listed as periods 2π/ω in seconds; for example, 0.5 rad/s lists as
    // about 12.57.
    for (std::size_t i = 0; i < fre.size(); ++i) periods.push_back(TWO_PI_F / fre.data()[i]);
    list("fre", periods);
}

}  // namespace

void DUMP_VESSEL_DAT(int& code) {
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    const VESSEL_DATA_TEXTS& t = vessel_data_texts();
    const int ndof = h.ndof();
    const bool dof6 = h.dof6();
    // An empty list-directed record puts a blank line before the title.
    list({});
    list({std::string_view("###### VESSEL_DAT-DUMP #####")});
    switch (code) {
        case 1: {
            list({std::string_view("# DOF6:    "), dof6});
            const std::string mass_id = vessel_text(t.mass_id);
            list({std::string_view("# mass_id: "), std::string_view(mass_id)});
            list("# mass_r:  ", {t.mass_r.begin(), t.mass_r.end()});
            matrix_rows(h.mass, ndof);
            const std::string stif_id = vessel_text(t.stif_id);
            list({std::string_view("# stif_id: "), std::string_view(stif_id)});
            list("# stif_r:  ", {t.stif_r.begin(), t.stif_r.end()});
            // stif is stored column by column, so printed row i takes elements i, i+3 and i+6. Row
            // 0, for example, is stif[0], stif[3], stif[6].
            for (int i = 0; i < 3; ++i) {
                row("", {t.stif[std::size_t(i)], t.stif[std::size_t(i + 3)], t.stif[std::size_t(i + 6)]}, 3);
            }
            break;
        }
        case 2: {
            list({std::string_view("# DOF6:    "), dof6});
            const std::string id = vessel_text(t.ccurd_id);
            list({std::string_view("# ccurd_id:"), std::string_view(id)});
            // Each current table is listed as its direction count, then the directions in degrees,
            // then one row per direction.
            list({std::string_view("# ccurq : "), int(h.ccurq_dir.size())});
            list(degrees(h.ccurq_dir));
            direction_rows(h.ccurq, h.ccurq_dir, ndof);
            list({std::string_view("# ccurl : "), int(h.ccurl_dir.size())});
            list(degrees(h.ccurl_dir));
            direction_rows(h.ccurl, h.ccurl_dir, ndof);
            list("# cdmpl_r:", {t.cdmpl_r.begin(), t.cdmpl_r.end()});
            matrix_rows(h.cdmpl, ndof);
            list("# cdmpq_r:", {t.cdmpq_r.begin(), t.cdmpq_r.end()});
            // Quadratic damping is a single vector, written as one row wrapped at 6 fields.
            row("", values(h.cdmpq));
            break;
        }
        case 3: {
            list({std::string_view("# DOF6:    "), dof6});
            list({std::string_view("# cwin : "), int(h.cwin_dir.size())});
            // Unlike the current directions, the wind directions are listed as stored, not
            // converted to degrees.
            list(values(h.cwin_dir));
            const int n = h.cwin.extent(1);
            // Wind rows use the table's full second extent rather than ndof.
            for (int i = 1; i <= n; ++i) row("", table_row(h.cwin, i, h.cwin.extent(2)));
            break;
        }
        case 4: {
            // First the second and third extents of the drift table, which by its layout are the
            // direction and degree-of-freedom counts.
            list({h.cwad.extent(2), h.cwad.extent(3)});
            list({std::string_view("# cwad"), int(h.cwad_fre.size()), int(h.cwad_dir.size())});
            list({std::string_view("# status"), h.cwad_status});
            const std::string id = vessel_text(t.cwad_id);
            list({std::string_view(id)});
            list(values(h.cwad_fre));
            list(values(h.cwad_dir));
            for (int i = 1; i <= h.cwad.extent(1); ++i) {
                for (int j = 1; j <= h.cwad.extent(2); ++j) {
                    std::vector<float> v;
                    for (int k = 1; k <= h.cwad.extent(3); ++k) v.push_back(h.cwad(i, j, k));
                    // Each row is led by its frequency index and direction index, 3 characters
                    // each, followed by the values along the third extent.
                    row(fio::edit_I(i, 3) + fio::edit_I(j, 3), v);
                }
            }
            break;
        }
        // For the transfer functions only the counts, the symmetry code, the directions in degrees
        // and the periods are listed; the complex values themselves are not.
        case 5:
            list({std::string_view("# wff:")});
            transfer_function_lists(h.wff_dir, h.wff_fre, h.wff_isympr);
            break;
        case 6:
            list({std::string_view("# wfm:")});
            transfer_function_lists(h.wfm_dir, h.wfm_fre, h.wfm_isympr);
            break;
        // Any other code writes nothing between the two title records.
        default:
            break;
    }
    list({std::string_view("###### END VESSEL_DAT-DUMP #####")});
}

}  // namespace talvex
