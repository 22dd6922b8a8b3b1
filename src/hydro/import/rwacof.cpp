// Wave-drift coefficient import.  ZVF and WAMIT data share one path: the
// coverage of the headings is decided from the last one, the headings are
// turned into the vessel's direction convention with the signs of that
// coverage, and a half or quarter circle is completed by the fore-aft and
// port-starboard mirrors.  TARNO data keep their signs and are only turned
// by 180 degrees.
#include "hydro/import/rwacof.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "dialogue/dlg_questions.hpp"
#include "hydro/import/import_conventions.hpp"
#include "hydro/import/import_dialogue.hpp"
#include "hydro/import/import_readers.hpp"
#include "hydro/import/rwfmtra.hpp"
#include "hydro/readers/index_sort.hpp"
#include "hydro/readers/real_equal_tol.hpp"
#include "hydro/readers/wamit_text.hpp"
#include "numerics/zeroed_pages.hpp"
#include "numerics/kinematics.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "services/tvqerr.hpp"
#include "utility/math_constants.hpp"
#include "utility/text_words.hpp"

namespace talvex::rwacof_steps {
namespace {

using namespace hydro_import;

constexpr const char* kName = "RWACOF";
// RWACOF installs this value as the shared comparison tolerance before any heading is compared, so
// every REAL_EQUAL_TOL call below uses it.
constexpr float kTolerance = 1.0e-4f;
constexpr float kSeaWater = 1025.0f;  // kg/m3
constexpr const char* kNot180 = "Wave drift coefficients not given for 180 deg direction";

// Defaults apply to every entry the span does not reach; a span of four entries keeps the message
// unit at 6.
struct Units {
    int output = 6, file = 10, report = 20, message = 6;
};

// The span is 0-based: entry 1 is the output unit, 2 the drift file, 3 the report and 10 the
// message unit.
Units units_of(std::span<const int> u) {
    Units r;
    if (u.size() > 1) r.output = u[1];
    if (u.size() > 2) r.file = u[2];
    if (u.size() > 3) r.report = u[3];
    if (u.size() > 10) r.message = u[10];
    return r;
}

// An error report with its pause; status -1 unless the pause was aborted.
void fail(int number, std::span<const std::string> lines, const Units& u, int& status) {
    TVQERR(kName, number, lines, SEVERITY_ERROR, u.message);
    status = -1;
    import_pause(status);
}
void fail(int number, const std::string& line, const Units& u, int& status) {
    fail(number, std::span<const std::string>(&line, 1), u, status);
}

// The tables as the ZVF and WAMIT readers deliver them: W(h, f, d) and
// V(h, f, d, k) over heading place, frequency, degree of freedom and
// velocity component, and the heading list.
struct HeadingTables {
    // places is one more than the headings read, which leaves room for a heading of 360 degrees
    // completed from the first one.
    int places = 0, nf = 0, ndof = 0;
    ZeroedArray<float> w, v;
    std::vector<float> h;
    void allocate(int heading_places, int frequencies, int dof, bool damping) {
        places = heading_places;
        nf = frequencies;
        ndof = dof;
        const std::size_t n = static_cast<std::size_t>(places) * static_cast<std::size_t>(nf) * static_cast<std::size_t>(ndof);
        w.assign_zeros(n);
        v.assign_zeros(damping ? 3 * n : 0);
        h.assign(static_cast<std::size_t>(places), 0.0f);
    }
    // The heading place varies fastest, then frequency, then degree of freedom: with places 5 and
    // nf 3, at(2,1,1) is 1, at(1,2,1) is 5 and at(1,1,2) is 15.
    std::size_t at(int i, int f, int d) const {
        return static_cast<std::size_t>(i - 1) +
               static_cast<std::size_t>(places) *
                   (static_cast<std::size_t>(f - 1) + static_cast<std::size_t>(nf) * static_cast<std::size_t>(d - 1));
    }
    float& W(int i, int f, int d) { return w[at(i, f, d)]; }
    // V's three velocity components lie in three consecutive blocks, each the size of w; without
    // damping v is empty and V must not be called.
    float& V(int i, int f, int d, int k) { return v[at(i, f, d) + static_cast<std::size_t>(k - 1) * w.size()]; }
};

// The work tables of nf frequencies and nh headings read, with the place of
// a completed 360-degree heading, and the frequency list; without a
// frequency or a heading nothing can be stored (error 2).
bool size_tables(int nf, int nh, int ndof, bool damping, HeadingTables& t, HydroArray<float>& cwad_fre,
                 const Units& u, int& status) {
    // A count below 1 from the sizing read is reported as the missing 180-degree direction, error
    // 2.
    if (nf < 1 || nh < 1) {
        fail(2, kNot180, u, status);
        return false;
    }
    t.allocate(nh + 1, nf, ndof, damping);
    cwad_fre.allocate({nf});
    return true;
}

// Common steps of ZVF and WAMIT data.  nh headings are read into t;
// indicator is the damping indicator of the reader.
void store_headings(const std::string& file, HeadingTables& t, int nh, int indicator, const std::string& text,
                    const ZvfMessages& lines, bool dof6, HydroArray<float>& cwad, HydroArray<float>& cwad_dir, HydroArray<float>& wddc,
                    std::int32_t& wddc_status, VesselText& cwad_id, const Units& u, int& status) {
    const int nf = t.nf, ndof = t.ndof;
    // The heading is shown in degrees rounded to two decimals, for example 15.004 degrees is shown
    // as 15.
    if (!REAL_EQUAL_TOL(t.h[0], 0.0f)) {
        char first[24];
        const float degrees = std::round(t.h[0] * DEG_PER_RAD_F * 100.0f) / 100.0f;
        std::snprintf(first, sizeof first, "%g", static_cast<double>(degrees));
        const std::vector<std::string> lines{"Drift force coeff: First direction must be 0.",
                                             "The first heading of file " + rtrim(file) + " is " + first + " deg."};
        fail(3, lines, u, status);
        return;
    }
    set_vessel_text(cwad_id, text);
    show_text_block(vessel_text(cwad_id));
    // A negative damping indicator lists the reader's messages before the import goes on.
    if (indicator < 0) {
        const std::vector<std::string> shown(lines.begin(), lines.end());
        PRINT_TEXT_BLOCK(1, 1, 4, shown);
    }
    // The scan covers every heading place, including the still-zero extra one, and stops at the
    // first nonzero heave, roll or pitch value; the warning goes to the screen and, indented by
    // eight blanks, to the report.
    if (dof6) {
        bool none = true;
        for (int d = 3; d <= 5 && none; ++d)
            for (int f = 1; f <= nf && none; ++f)
                for (int i = 1; i <= t.places && none; ++i) none = t.W(i, f, d) == 0.0f;
        if (none) {
            const std::string first = " Warning: Wave-drift coefficients are not available for";
            const std::string second = "          heave, roll and pitch";
            const std::vector<std::string> shown{first, second};
            PRINT_TEXT_BLOCK(1, 1, 2, shown);
            const std::string eight(8, ' ');
            fio::write_line(u.report, "");
            fio::write_line(u.report, eight + first);
            fio::write_line(u.report, eight + second);
            fio::write_line(u.report, "");
            fio::write_line(u.report, "");
        }
    }
    // The import goes on after this pause whatever it returns; its status only decides wddc_status
    // at the end.
    import_pause(status);

    // Only the nh headings read decide the coverage, not the spare place.
    const std::span<const float> read(t.h.data(), static_cast<std::size_t>(nh));
    const Coverage c = heading_coverage(read, equal_tol().tolerance);
    if (c == Coverage::None) {
        std::vector<std::string> lines{kNot180};
        const std::vector<std::string> found = headings_found(read, file);
        lines.insert(lines.end(), found.begin(), found.end());
        TVQERR(kName, 2, std::span<const std::string>(lines), SEVERITY_ERROR, u.message);
        status = -1;
        import_pause(status);
        return;
    }
    const bool damping = indicator == 1;
    // The data of heading 0 are copied into the spare place as heading 2 pi; twelve headings 0 to
    // 330 degrees in 30-degree steps become thirteen ending at 360.
    if (c == Coverage::Append) {
        for (int d = 1; d <= ndof; ++d)
            for (int f = 1; f <= nf; ++f) {
                t.W(nh + 1, f, d) = t.W(1, f, d);
                if (damping)
                    for (int k = 1; k <= 3; ++k) t.V(nh + 1, f, d, k) = t.V(1, f, d, k);
            }
        t.h[static_cast<std::size_t>(nh)] = TWO_PI_F;
        ++nh;
    }
    // An appended circle is sized as a full one from the grown heading count.
    const int nd = completed_directions(c == Coverage::Append ? Coverage::Full : c, nh);
    cwad.allocate({nf, nd, ndof});
    cwad_dir.allocate({nd});
    wddc.allocate({nf, nd, ndof, 3});
    std::vector<int> index(static_cast<std::size_t>(nd));

    // Direction `to` of the stored tables becomes direction `from` with signs.
    const auto mirror = [&](int to, int from, const DriftSigns& s) {
        for (int d = 1; d <= ndof; ++d) {
            const float sd = static_cast<float>(s.s(dof6, d));
            for (int f = 1; f <= nf; ++f) {
                cwad(f, to, d) = sd * cwad(f, from, d);
                if (damping)
                    for (int k = 1; k <= 3; ++k) wddc(f, to, d, k) = sd * static_cast<float>(s.v[k - 1]) * wddc(f, from, d, k);
            }
        }
    };
    // Direction i of the stored tables from heading place `from` of t.
    const auto take = [&](int i, int from, const DriftSigns& s) {
        for (int d = 1; d <= ndof; ++d) {
            const float sd = static_cast<float>(s.s(dof6, d));
            for (int f = 1; f <= nf; ++f) {
                cwad(f, i, d) = sd * t.W(from, f, d);
                if (damping)
                    for (int k = 1; k <= 3; ++k) wddc(f, i, d, k) = sd * static_cast<float>(s.v[k - 1]) * t.V(from, f, d, k);
            }
        }
    };

    if (c == Coverage::Full || c == Coverage::Append) {
        std::vector<float> h(t.h.begin(), t.h.begin() + nh);
        // After conversion and wrapping into 0 to 2 pi, a first heading at 0 is stored as 2 pi and
        // a last one at 2 pi as 0; the sorted order then fixes the sequence of directions and
        // which place feeds each one.
        for (float& a : h) a = ANGLE_0_2PI(zvf_full_circle(a));
        if (REAL_EQUAL_TOL(h.front(), 0.0f)) h.front() = TWO_PI_F;
        if (REAL_EQUAL_TOL(h.back(), TWO_PI_F)) h.back() = 0.0f;
        // The index entries are used as 1-based places, as the subtraction of one below shows.
        INDEX_SORT(h, index);
        for (int i = 1; i <= nd; ++i) {
            const int from = index[static_cast<std::size_t>(i - 1)];
            cwad_dir(i) = h[static_cast<std::size_t>(from - 1)];
            take(i, from, DRIFT_ZVF_FULL);
        }
    } else {
        // Half and quarter coverage keep the headings read as they are and only apply the
        // partial-coverage signs.
        for (int i = 1; i <= nh; ++i) {
            cwad_dir(i) = t.h[static_cast<std::size_t>(i - 1)];
            take(i, i, DRIFT_ZVF_PART);
        }
        if (c == Coverage::Quarter) {
            // With nh = 4, places 1 to 3 are mirrored into 7, 6 and 5, and nh becomes 7.
            for (int j = 1; j <= nh - 1; ++j) {
                cwad_dir(2 * nh - j) = fore_aft_mirror(cwad_dir(j));
                mirror(2 * nh - j, j, DRIFT_FORE_AFT);
            }
            nh = 2 * nh - 1;
        }
        // The port-starboard mirror then fills places 2nh-1 down to nh+1, so 7 directions grow to
        // 13.
        for (int j = 1; j <= nh - 1; ++j) {
            cwad_dir(2 * nh - j) = port_starboard_mirror(cwad_dir(j));
            mirror(2 * nh - j, j, DRIFT_PORT_STARBOARD);
        }
    }
    // An abort at the pause makes the import a failure: the status word stays.
    if (status == 0) wddc_status = damping ? 1 : 0;
}

void zvf_steps(const std::string& file, bool dof6, HydroArray<float>& cwad, HydroArray<float>& cwad_dir,
               HydroArray<float>& cwad_fre, HydroArray<float>& wddc, std::int32_t& wddc_status, VesselText& cwad_id, const Units& u,
               int& status) {
    const int ndof = dof6 ? 6 : 3;
    int indicator = 0, body = 1;
    ask_body_number(body, status);
    if (status < 0) return;

    ImportReaders& r = import_readers();
    ZvfMessages lines{};
    std::string text(VESSEL_TEXT_LENGTH, ' ');
    int nf = 0, nh = 0, length = 0, st = 0;
    {
        std::vector<float> w1(static_cast<std::size_t>(ndof)), v1(static_cast<std::size_t>(3 * ndof));
        std::array<float, 1> f1{}, h1{};
        // This sizing read with one-element buffers only learns nf and nh; its values are not
        // kept.
        r.RWDCZVF(w1, v1, indicator, f1, h1, body, 1, 1, ndof, nf, nh, length, text, lines, st);
    }
    // The reader's title, cut to its clamped length, and its messages go to the message unit
    // before the status is set and the pause runs.
    const auto reader_failure = [&](int reader_status) {
        const std::size_t n = static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(text.size())));
        fio::write_list(u.message, {std::string_view(text).substr(0, n)});
        write_message_lines(u.message, lines);
        status = reader_status;
        import_pause(status);
    };
    if (st < 0) {
        reader_failure(st);
        return;
    }
    HeadingTables t;
    if (!size_tables(nf, nh, ndof, true, t, cwad_fre, u, status)) return;
    // The title buffer and the messages are reset so that the second read's output is not mixed
    // with the sizing read's.
    text.assign(VESSEL_TEXT_LENGTH, ' ');
    lines = {};
    int nf_read = 0, nh_read = 0;
    st = status;
    std::span<float> fre(cwad_fre.data(), static_cast<std::size_t>(nf));
    // The second read may use one more heading place than the sizing read reported, the spare one.
    r.RWDCZVF(t.w, t.v, indicator, fre, t.h, body, nf, nh + 1, ndof, nf_read, nh_read, length, text, lines, st);
    // Every status other than 0 is a failure: a positive one (the body is
    // not on the file, a data type is missing) leaves nothing to store.
    if (st != 0) {
        reader_failure(st < 0 ? st : -1);
        return;
    }
    // The heading count of the second read is held within the places allocated; a count below 1 is
    // error 2.
    nh_read = std::min(nh_read, nh + 1);
    if (nh_read < 1) {
        fail(2, kNot180, u, status);
        return;
    }
    const std::size_t n = static_cast<std::size_t>(std::clamp(length, 0, VESSEL_TEXT_LENGTH));
    store_headings(file, t, nh_read, indicator, text.substr(0, std::min(n, text.size())), lines, dof6, cwad, cwad_dir,
                   wddc, wddc_status, cwad_id, u, status);
}

void wamit_steps(const std::string& file, bool dof6, HydroArray<float>& cwad, HydroArray<float>& cwad_dir,
                 HydroArray<float>& cwad_fre, HydroArray<float>& wddc, std::int32_t& wddc_status,
                 VesselText& cwad_id, const Units& u, int& status) {
    const int ndof = dof6 ? 6 : 3;
    // The WAMIT log is derived from the file name and opened on WAMIT_LOG_UNIT; RWACOF closes that
    // unit on every return.
    const std::string log = wamit_log_name(file);
    ImportReaders& r = import_readers();
    float gravity = 0.0f, length = 0.0f, depth = 0.0f, density = 0.0f;
    int st = open_wamit_log(WAMIT_LOG_UNIT, log) != 0 ? -1 : 0;
    if (st == 0) r.WAMPAR(WAMIT_LOG_UNIT, gravity, length, depth, density, u.message, st);
    if (st != 0) {
        fail(5, "Error in reading Wamit parameters from file " + log, u, status);
        return;
    }
    // A gravity that is not in SI units only warns; the pause uses its own status, so the import
    // carries on whatever the pause returns.
    if (wamit::not_si_gravity(gravity)) {
        wamit::warn_not_si(kName, 6, gravity, log, u.message);
        int own = 0;
        import_pause(own);
    }
    if (density == 0.0f) {
        // Many logs give no water density (the reader refuses one of 0 or
        // less): the coefficients are made dimensional with sea water.
        density = kSeaWater;
        const std::string first = " Water density not given in file " + log;
        const std::string second = " 1025 kg/m3 taken for the drift coefficients";
        TVQERR(kName, 7, {std::string_view(first), std::string_view(second)}, SEVERITY_WARNING, u.message);
        int own = 0;
        import_pause(own);
    }
    status = 0;
    int title_flag = 0, nf = 0, nh = 0, block = 0, period_order = 0, heading_order = 0;
    std::string text;
    constexpr const char* kReadError = "Error in reading drift force coeff. from WAMIT file";
    // Pass 1 only reports the counts nf and nh, hence the empty buffers; pass 2 reads frequencies,
    // headings and coefficients into the sized tables.
    r.READ_WAMIT_DRIFT(u.file, u.output, 1, length, gravity, density, title_flag, nf, nh, block, period_order,
                       heading_order, ndof, {}, {}, {}, text, st);
    if (st != 0) {
        fail(4, kReadError, u, status);
        return;
    }
    HeadingTables t;
    if (!size_tables(nf, nh, ndof, false, t, cwad_fre, u, status)) return;
    int periods = nf, places = nh + 1;
    std::span<float> fre(cwad_fre.data(), static_cast<std::size_t>(nf));
    r.READ_WAMIT_DRIFT(u.file, u.message, 2, length, gravity, density, title_flag, periods, places, block,
                       period_order, heading_order, ndof, fre, t.h, t.w, text, st);
    if (st != 0) {
        fail(4, kReadError, u, status);
        return;
    }
    // swap exchanges two frequency rows of the coefficients across every heading place and degree
    // of freedom, for wamit_first_column's use of it.
    const auto swap = [&t](int a, int b) {
        for (int d = 1; d <= t.ndof; ++d)
            for (int i = 1; i <= t.places; ++i) std::swap(t.W(i, a, d), t.W(i, b, d));
    };
    std::vector<std::string> lines;
    // A negative result is error 8 with the lines it returned; otherwise any lines are only a
    // warning.
    if (wamit_first_column(WAMIT_LOG_UNIT, file, log, fre, swap, lines) < 0) {
        fail(8, lines, u, status);
        return;
    }
    // Periods that fit as frequencies too: said, and the import goes on
    // without a pause, so that stored answer scripts keep their questions.
    if (!lines.empty()) TVQERR(kName, 9, std::span<const std::string>(lines), SEVERITY_WARNING, u.message);
    // WAMIT data pass indicator 0, so wddc is sized but left unfilled and wddc_status becomes 0 on
    // success.
    store_headings(file, t, nh, 0, text, ZvfMessages{}, dof6, cwad, cwad_dir, wddc, wddc_status, cwad_id, u, status);
}

void tarno_steps(bool dof6, HydroArray<float>& cwad, HydroArray<float>& cwad_dir, HydroArray<float>& cwad_fre,
                 HydroArray<float>& wddc, std::int32_t& wddc_status, VesselText& cwad_id, const Units& u,
                 int& status) {
    HydroArray<float> drift, dirs, damping;
    std::string title = vessel_text(cwad_id);
    int damping_status = wddc_status, st = 0;
    // The reader's damping status is copied back before its own status is checked, so it stays
    // even when the read fails.
    import_readers().RWCTZO(u.file, dof6, drift, dirs, cwad_fre, damping, damping_status, title, u.message, st);
    wddc_status = damping_status;
    if (title != vessel_text(cwad_id)) set_vessel_text(cwad_id, title);
    if (st < 0) {
        status = st;
        return;
    }
    const int n = dirs.extent(1);
    // Only frequencies present both in the list and in the drift table are used.
    const int nf = std::min(cwad_fre.extent(1), drift.extent(1));
    const int ndof = drift.extent(3);
    std::vector<float> d(static_cast<std::size_t>(n));
    int k = 0;
    for (int i = 1; i <= n; ++i) {
        d[static_cast<std::size_t>(i - 1)] = dirs(i);
        // k is the first direction equal to pi within the tolerance; without one, or with fewer
        // drift directions than listed, error 2 follows.
        if (k == 0 && REAL_EQUAL_TOL(dirs(i), PI_F)) k = i;
    }
    if (k == 0 || drift.extent(2) < n) {
        fail(2, kNot180, u, status);
        return;
    }
    // Damping is copied only when the reader flagged it and its table covers every frequency,
    // direction, DOF and velocity component used.
    const bool with_damping = wddc_status == 1 && damping.extent(1) >= nf && damping.extent(2) >= n &&
                              damping.extent(3) >= ndof && damping.extent(4) >= 3;
    for (float& a : d) a = ANGLE_0_2PI(tarno_turned(a));
    // With the five directions 0, 90, 180, 270 and 360 degrees, k is 3: after turning, place 3
    // becomes 0 and place 5 becomes 360 and takes place 3's data, so the last place's own data are
    // replaced.
    d[static_cast<std::size_t>(k - 1)] = 0.0f;
    d[static_cast<std::size_t>(n - 1)] = TWO_PI_F;
    for (int c = 1; c <= ndof; ++c)
        for (int f = 1; f <= nf; ++f) {
            drift(f, n, c) = drift(f, k, c);
            if (with_damping)
                for (int l = 1; l <= 3; ++l) damping(f, n, c, l) = damping(f, k, c, l);
        }
    std::vector<int> index(static_cast<std::size_t>(n));
    INDEX_SORT(d, index);
    // wddc is allocated even without damping and then keeps whatever the allocation holds.
    cwad.allocate({nf, n, ndof});
    cwad_dir.allocate({n});
    wddc.allocate({nf, n, ndof, 3});
    for (int i = 1; i <= n; ++i) {
        const int from = index[static_cast<std::size_t>(i - 1)];
        cwad_dir(i) = d[static_cast<std::size_t>(from - 1)];
        for (int c = 1; c <= ndof; ++c)
            for (int f = 1; f <= nf; ++f) {
                cwad(f, i, c) = drift(f, from, c);
                if (with_damping)
                    for (int l = 1; l <= 3; ++l) wddc(f, i, c, l) = damping(f, from, c, l);
            }
    }
}

}  // namespace
}  // namespace talvex::rwacof_steps

namespace talvex {

void RWACOF(const std::string& file, int code, bool dof6, HydroArray<float>& cwad, HydroArray<float>& cwad_dir,
            HydroArray<float>& cwad_fre, HydroArray<float>& wddc, std::int32_t& wddc_status, VesselText& cwad_id,
            std::span<const int> units, int& status) {
    using namespace rwacof_steps;
    // All outputs except the title and wddc_status are released first, so each return path starts
    // from empty tables.
    cwad.deallocate();
    cwad_fre.deallocate();
    cwad_dir.deallocate();
    wddc.deallocate();
    SET_EQUAL_TOL(kTolerance);
    const Units u = units_of(units);
    // For ZVF and WAMIT, the damping status is restored after an allocation failure; the TARNO
    // reader has already set its own.
    const int before = wddc_status;
    status = 0;
    try {
        if (code == FILE_TYPE_TARNO) {
            tarno_steps(dof6, cwad, cwad_dir, cwad_fre, wddc, wddc_status, cwad_id, u, status);
        } else if (code == FILE_TYPE_WAMIT) {
            wamit_steps(file, dof6, cwad, cwad_dir, cwad_fre, wddc, wddc_status, cwad_id, u, status);
        } else {
            zvf_steps(file, dof6, cwad, cwad_dir, cwad_fre, wddc, wddc_status, cwad_id, u, status);
        }
    } catch (const std::bad_alloc&) {
        fail(1, "Allocation error", u, status);
        if (code != FILE_TYPE_TARNO) wddc_status = before;
    } catch (const std::length_error&) {
        fail(1, "Allocation error", u, status);
        if (code != FILE_TYPE_TARNO) wddc_status = before;
    }
    // A failed import leaves no drift table behind.
    if (status != 0) {
        cwad.deallocate();
        cwad_dir.deallocate();
        wddc.deallocate();
    }
    fio::close(WAMIT_LOG_UNIT);
}

}  // namespace talvex
