// Mass data import.  TARNO files are in the vessel's axes already; ZVF and
// WAMIT matrices are turned into them element by element with the signs of
// their two degrees of freedom.  A ZVF body's total mass is its structural
// mass plus the added mass at the lowest frequency on the file.
#include "hydro/import/rmass.hpp"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "hydro/import/import_conventions.hpp"
#include "hydro/import/import_dialogue.hpp"
#include "hydro/import/import_readers.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "services/tvqerr.hpp"

namespace talvex::rmass_steps {
namespace {

using namespace hydro_import;

// Width of the ZVF reader's title buffer and of the text line in the error block; kLineLength is
// the width of each reader message line there.
constexpr int kTextLength = 72;
constexpr int kLineLength = 80;
constexpr int kFrequencyLimit = 200;

// Cuts the text to length characters or pads it with blanks up to them, so "abc" at length 5
// becomes "abc  ".
std::string padded(std::string_view text, std::size_t length) {
    std::string s(text.substr(0, std::min(text.size(), length)));
    s.resize(length, ' ');
    return s;
}

// The error block of the driver on unit out.
void error_block(int out, std::string_view text, const ZvfMessages& lines) {
    fio::write_line(out, "");
    fio::write_line(out, "");
    fio::write_line(out, "       ***** Error in routine RMASS *****");
    fio::write_line(out, "");
    fio::write_line(out, " " + padded(text, kTextLength));
    for (const std::string& line : lines) fio::write_line(out, " " + padded(line, kLineLength));
}

// i is 1-based and must lie within 1 to 6 with dof6, else 1 to 3, as it indexes the sign table of
// that size directly.
int sign(bool dof6, int i) { return dof6 ? ZVF_SIGN_6[i - 1] : ZVF_SIGN_3[i - 1]; }

// M(i, j) := s(i) s(j) M(i, j).
void axis_change(HydroArray<float>& m, bool dof6) {
    // n is taken from the first extent, so the matrix must be square; each element is scaled by
    // the product of its row and column signs, and a diagonal element is scaled by the square of
    // one sign.
    const int n = m.extent(1);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) m(i, j) *= static_cast<float>(sign(dof6, i) * sign(dof6, j));
}

// The nine values are copied in storage order into a fresh 3 x 3 table, so the reader sees the
// stiffness in the same column-by-column layout it is handed back in.
HydroArray<float> stiffness_table(const std::array<float, 9>& stif) {
    HydroArray<float> t;
    t.allocate({3, 3});
    std::copy(stif.begin(), stif.end(), t.data());
    return t;
}

// A TARNO or WAMIT reader on the vessel's stiffness and texts: the reader
// takes the 3 x 3 stiffness as a table and the texts as strings; what it
// writes comes back into the fields.
template <class Read>
void read_into_fields(std::array<float, 9>& stif, VesselText& mass_id, VesselText& stif_id, Read&& read) {
    // The texts are written back only when the reader changed them, so an unchanged field is not
    // rewritten.
    HydroArray<float> s = stiffness_table(stif);
    std::string mid = vessel_text(mass_id), sid = vessel_text(stif_id);
    read(s, mid, sid);
    std::copy(s.data(), s.data() + 9, stif.begin());
    if (mid != vessel_text(mass_id)) set_vessel_text(mass_id, mid);
    if (sid != vessel_text(stif_id)) set_vessel_text(stif_id, sid);
}

void tarno_steps(int unit, bool dof6, HydroArray<float>& mass, HydroArray<float>& smass,
                 std::array<float, 3>& mass_r, std::array<float, 9>& stif, std::array<float, 2>& stif_r,
                 VesselText& mass_id, VesselText& stif_id, int out, int& status) {
    // RMATZO fills mass, smass and mass_r directly and sets status; TARNO data get no axis change
    // here.
    read_into_fields(stif, mass_id, stif_id, [&](HydroArray<float>& s, std::string& mid, std::string& sid) {
        import_readers().RMATZO(unit, dof6, mass, smass, mass_r, s, stif_r, mid, sid, out, status);
    });
    // Any status other than 0, positive or negative, gets the error block, without reader message
    // lines.
    if (status != 0) error_block(out, "Error in reading mass data from TARNO file", ZvfMessages{});
}

void zvf_steps(bool dof6, HydroArray<float>& mass, HydroArray<float>& smass, std::array<float, 3>& mass_r,
               std::array<float, 9>& stif, std::array<float, 2>& stif_r, VesselText& mass_id, VesselText& stif_id,
               int out, int& status) {
    // ask_body_number may leave the default body 1; a negative status means the question was
    // aborted, and nothing is read or changed then.
    const int n = dof6 ? 6 : 3;
    int body = 1;
    ask_body_number(body, status);
    if (status < 0) return;

    // The added-mass, damping and restoring buffers start at zero, so a body that is not on the
    // file leaves zero matrices behind.
    const std::size_t nn = static_cast<std::size_t>(n * n);
    std::vector<float> added(nn, 0.0f), damping(nn, 0.0f), restoring(nn, 0.0f);
    std::array<float, 3> cog{};
    ZvfMessages lines{};
    std::string text(kTextLength, ' ');
    int length = kTextLength;
    status = 0;
    // The structural mass is read straight into the storage of smass, which RMASS has just
    // allocated n x n.
    import_readers().RMASZVF(std::span<float>(smass.data(), nn), cog, added, damping, restoring, body,
                             kFrequencyLimit, n, length, text, lines, status);
    if (status < 0) {
        error_block(out, "Error in reading mass data from ZVF file", lines);
        return;
    }
    // The reader's text length is clamped to 0 to 72 before it is used to cut the title, so a
    // negative or too long value cannot overrun the buffer.
    const std::size_t used = static_cast<std::size_t>(std::clamp(length, 0, kTextLength));
    const std::string shown = text.substr(0, std::min(used, text.size()));
    // A positive status lists the title and the reader messages; the pause works on its own
    // status, so the caller still sees the positive value.
    if (status > 0) {
        fio::write_list(out, {std::string_view(shown)});
        write_message_lines(out, lines);
        int own = 0;
        import_pause(own);
    }
    // The total mass is summed in the file's axes, before both tables get the same axis change.
    for (std::size_t k = 0; k < nn; ++k) mass.data()[k] = added[k] + smass.data()[k];
    mass_r = {0.0f, 0.0f, 0.0f};
    axis_change(smass, dof6);
    axis_change(mass, dof6);
    // The ZVF path always clears the stiffness, its reference point and its text; only the 6-DOF
    // case then refills stif.
    stif_r = {0.0f, 0.0f};
    stif.fill(0.0f);
    set_vessel_text(stif_id, "");
    set_vessel_text(mass_id, shown);
    // With n = 6, c = 1 and r = 1 read restoring element 14, which is row 3, column 3 when stored
    // column by column; c = 2, r = 3 put row 5, column 4 into stif[5]. With 3 DOF stif stays zero.
    if (dof6) {
        // Heave, roll and pitch: rows and columns 3 to 5 of the restoring matrix.
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r)
                stif[static_cast<std::size_t>((c - 1) * 3 + (r - 1))] =
                    static_cast<float>(STIFFNESS_ZVF[r - 1] * STIFFNESS_ZVF[c - 1]) *
                    restoring[static_cast<std::size_t>((c + 1) * n + (r + 1))];
    }
}

void wamit_steps(int unit, bool dof6, HydroArray<float>& mass, HydroArray<float>& smass,
                 std::array<float, 3>& mass_r, std::array<float, 9>& stif, std::array<float, 2>& stif_r,
                 VesselText& mass_id, VesselText& stif_id, int out, int& status) {
    // RMAWAM is given the matrix size, not dof6; the axis change afterwards needs dof6 for its
    // signs.
    const int n = dof6 ? 6 : 3;
    read_into_fields(stif, mass_id, stif_id, [&](HydroArray<float>& s, std::string& mid, std::string& sid) {
        import_readers().RMAWAM(unit, n, mass, smass, mass_r, s, stif_r, mid, sid, out, status);
    });
    if (status != 0) {
        error_block(out, "Error in reading mass data from WAMIT file", ZvfMessages{});
        return;
    }
    axis_change(mass, dof6);
    axis_change(smass, dof6);
}

}  // namespace
}  // namespace talvex::rmass_steps

namespace talvex {

// code 1 is TARNO and code 2 is ZVF; any other value takes the WAMIT path.
void RMASS(int code, int unit, bool dof6, HydroArray<float>& mass, HydroArray<float>& smass,
           std::array<float, 3>& mass_r, std::array<float, 9>& stif, std::array<float, 2>& stif_r,
           VesselText& mass_id, VesselText& stif_id, int out, int& status) {
    using namespace rmass_steps;
    const int n = dof6 ? 6 : 3;
    try {
        // Both tables are reallocated before any reader runs, so a failed import still leaves n x
        // n tables, never the old sizes.
        mass.deallocate();
        mass.allocate({n, n});
        smass.deallocate();
        smass.allocate({n, n});
        if (code == FILE_TYPE_TARNO) {
            tarno_steps(unit, dof6, mass, smass, mass_r, stif, stif_r, mass_id, stif_id, out, status);
        } else if (code == FILE_TYPE_ZVF) {
            zvf_steps(dof6, mass, smass, mass_r, stif, stif_r, mass_id, stif_id, out, status);
        } else {
            wamit_steps(unit, dof6, mass, smass, mass_r, stif, stif_r, mass_id, stif_id, out, status);
        }
    } catch (const std::bad_alloc&) {
        // Only an allocation failure is caught here; it is reported through TVQERR and sets status
        // to -1.
        TVQERR("RMASS", 1, {std::string_view("Allocation error")}, SEVERITY_ERROR, out);
        status = -1;
    }
}

}  // namespace talvex
