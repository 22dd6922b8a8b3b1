// Motion transfer-function import.  ZVF and WAMIT data share one path: the
// driver decides from the last heading how much of the circle the file
// covers, turns the headings into the vessel's direction convention with
// the signs of that coverage and lets RAO_STORE complete a half or quarter
// circle.  TARNO data carry their symmetry code; their rotations are given
// per wave slope and are made per wave amplitude with the wave number.
#include "hydro/import/rwfmtra.hpp"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "hydro/import/import_conventions.hpp"
#include "hydro/import/import_dialogue.hpp"
#include "hydro/import/import_readers.hpp"
#include "hydro/readers/index_sort.hpp"
#include "hydro/readers/rao_store.hpp"
#include "hydro/readers/real_equal_tol.hpp"
#include "numerics/zeroed_pages.hpp"
#include "hydro/readers/wamit.hpp"
#include "hydro/readers/wamit_text.hpp"
#include "numerics/kinematics.hpp"
#include "numerics/waves_angles.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "services/tvqerr.hpp"
#include "utility/text_words.hpp"
#include "utility/physical_constants.hpp"

namespace talvex::rwfmtra_steps {
namespace {

using namespace hydro_import;
using cf = std::complex<float>;

constexpr const char* kName = "RWFMTRA";
constexpr float kTolerance = 1.0e-5f;

void report(int number, const std::string& line, int out) {
    TVQERR(kName, number, {std::string_view(line)}, SEVERITY_ERROR, out);
}

// Error 2: the coverage of the headings h of the file cannot be decided.
void coverage_error(std::span<const float> h, const std::string& file, int out, int& status) {
    std::vector<std::string> lines{fio::list_directed(
        {std::string_view("Largest direction angle of transfer functions is"), h.empty() ? 0.0f : h.back()})};
    if (!h.empty()) {
        const std::vector<std::string> found = headings_found(h, file);
        lines.insert(lines.end(), found.begin(), found.end());
    }
    TVQERR(kName, 2, std::span<const std::string>(lines), SEVERITY_ERROR, out);
    status = -1;
}

// A reader failure: its four lines, a pause, and the reader's status.
void reader_failure(const ZvfMessages& lines, int reader_status, int out, int& status) {
    write_message_lines(out, lines);
    status = reader_status;
    import_pause(status);
}

// The table as read by the ZVF and WAMIT readers: W(d, f, h) over degree
// of freedom, frequency and heading place, and the heading list.
struct HeadingTable {
    int nf = 0, places = 0;
    ZeroedArray<cf> w;
    std::vector<float> h;
    void allocate(int frequencies, int heading_places) {
        nf = frequencies;
        places = heading_places;
        w.assign_zeros(static_cast<std::size_t>(6) * static_cast<std::size_t>(nf) * static_cast<std::size_t>(places));
        h.assign(static_cast<std::size_t>(places), 0.0f);
    }
    cf& operator()(int d, int f, int i) {
        return w[static_cast<std::size_t>(d - 1) +
                 6 * (static_cast<std::size_t>(f - 1) + static_cast<std::size_t>(nf) * static_cast<std::size_t>(i - 1))];
    }
    // Direction i of wfm (frequency, direction, degree of freedom) from
    // heading place `from`, each degree of freedom with its sign.
    void store_column(HydroArray<cf>& wfm, int i, int from, const Signs6& signs) const {
        const std::size_t n = static_cast<std::size_t>(nf), nd = static_cast<std::size_t>(wfm.extent(2));
        const cf* a = w.data() + 6 * n * static_cast<std::size_t>(from - 1);
        cf* out = wfm.data();
        for (std::size_t d = 0; d < 6; ++d) {
            cf* b = out + n * (static_cast<std::size_t>(i - 1) + nd * d);
            const float s = static_cast<float>(signs[d]);
            for (std::size_t f = 0; f < n; ++f) b[f] = s * a[d + 6 * f];
        }
    }
};

// The work tables of nf frequencies and nh headings read, with the place of
// a completed 360-degree heading, and the frequency list; without a
// frequency or a heading nothing can be stored (error 2).
bool size_tables(int nf, int nh, HeadingTable& t, HydroArray<float>& wfm_fre, int out, int& status) {
    if (nf < 1 || nh < 1) {
        coverage_error({}, "", out, status);
        return false;
    }
    t.allocate(nf, nh + 1);
    wfm_fre.allocate({nf});
    return true;
}

// Common steps of ZVF and WAMIT data: the text, the coverage, the direction
// map and the signs.  nh headings are read into t.
void store_headings(const std::string& file, HeadingTable& t, int nh, const VesselText& wfm_id, HydroArray<cf>& wfm,
                    HydroArray<float>& wfm_dir, std::int32_t& wfm_isympr, int out, int& status) {
    show_text_block(vessel_text(wfm_id));
    int pause_status = 0;
    import_pause(pause_status);

    const std::span<const float> read(t.h.data(), static_cast<std::size_t>(nh));
    const Coverage c = heading_coverage(read, equal_tol().tolerance);
    if (c == Coverage::None) {
        coverage_error(read, file, out, status);
        return;
    }
    if (c == Coverage::Append) {
        // Heading nh + 1 is 360 degrees with the values of heading 1.
        for (int f = 1; f <= t.nf; ++f)
            for (int d = 1; d <= 6; ++d) t(d, f, nh + 1) = t(d, f, 1);
        t.h[static_cast<std::size_t>(nh)] = TWO_PI_F;
        ++nh;
    }
    wfm_isympr = c == Coverage::Append ? 0 : static_cast<int>(c);
    const int nd = nh;
    wfm.allocate({t.nf, nd, 6});
    wfm_dir.allocate({nd});
    std::vector<int> index(static_cast<std::size_t>(nd));

    if (wfm_isympr == 0) {
        std::vector<float> dir(static_cast<std::size_t>(nd));
        for (int i = 0; i < nd; ++i) dir[static_cast<std::size_t>(i)] = ANGLE_0_2PI(zvf_full_circle(t.h[static_cast<std::size_t>(i)]));
        if (REAL_EQUAL_TOL(dir.front(), 0.0f)) dir.front() = TWO_PI_F;
        if (REAL_EQUAL_TOL(dir.back(), TWO_PI_F)) dir.back() = 0.0f;
        INDEX_SORT(dir, index);
        for (int i = 1; i <= nd; ++i) {
            const int from = index[static_cast<std::size_t>(i - 1)];
            wfm_dir(i) = dir[static_cast<std::size_t>(from - 1)];
            t.store_column(wfm, i, from, MOTION_ZVF_FULL);
        }
    } else {
        for (int i = 1; i <= nd; ++i) {
            wfm_dir(i) = t.h[static_cast<std::size_t>(i - 1)];
            t.store_column(wfm, i, i, MOTION_ZVF_PART);
        }
    }
}

void zvf_steps(const std::string& file, HydroArray<cf>& wfm, HydroArray<float>& wfm_fre, HydroArray<float>& wfm_dir,
               VesselText& wfm_id, std::int32_t& wfm_isympr, float& wfm_depth, int out, int& status) {
    int body = 1;
    ask_body_number(body, status);
    if (status < 0) return;

    ImportReaders& r = import_readers();
    ZvfMessages lines{};
    std::string text(VESSEL_TEXT_LENGTH, ' ');
    int text_length = 0, nf = 0, nh = 0, st = 0;
    std::array<cf, 6> one{};
    std::array<float, 1> f1{}, h1{};
    r.RWFMZVF(one, f1, h1, body, 1, 1, nf, nh, wfm_depth, text_length, text, lines, st);
    status = 0;
    HeadingTable t;
    if (!size_tables(nf, nh, t, wfm_fre, out, status)) return;
    lines = {};
    int nf_read = 0, nh_read = 0;
    std::span<float> fre(wfm_fre.data(), static_cast<std::size_t>(nf));
    r.RWFMZVF(t.w, fre, t.h, body, nf, nh + 1, nf_read, nh_read, wfm_depth, text_length, text, lines, st);
    if (st != 0) {
        reader_failure(lines, st, out, status);
        return;
    }
    set_vessel_text(wfm_id, text);
    nh_read = std::min(nh_read, nh + 1);
    if (nh_read < 1) {
        coverage_error({}, file, out, status);
        return;
    }
    store_headings(file, t, nh_read, wfm_id, wfm, wfm_dir, wfm_isympr, out, status);
}

void wamit_steps(const std::string& file, HydroArray<cf>& wfm, HydroArray<float>& wfm_fre,
                 HydroArray<float>& wfm_dir, VesselText& wfm_id, std::int32_t& wfm_isympr, float& wfm_depth,
                 int unit, int out, int& status) {
    const std::string log = wamit_log_name(file);
    if (open_wamit_log(WAMIT_LOG_UNIT, log) != 0) {
        report(6, "Could not open Wamit file " + log, out);
        status = -1;
        return;
    }
    ImportReaders& r = import_readers();
    // A log without a numeric water depth holds data for infinite depth.
    float gravity = 0.0f, length = 0.0f, depth = WAMIT_DEPTH_INFINITE, density = 0.0f;
    int st = 0;
    r.WAMPAR(WAMIT_LOG_UNIT, gravity, length, depth, density, out, st);
    if (st != 0) {
        status = st;
        return;
    }
    // A log in feet: the rotations would be per foot of wave amplitude and
    // the depth in feet.  Said, and the import goes on.
    if (wamit::not_si_gravity(gravity)) wamit::warn_not_si(kName, 8, gravity, log, out);
    status = 0;
    int title_flag = 0, nf = 0, nh = 0, period_order = 0, heading_order = 0;
    std::string title;
    const ZvfMessages blank{std::string(80, ' '), std::string(80, ' '), std::string(80, ' '),
                            std::string(80, ' ')};
    r.READ_WAMIT_RAO(unit, out, 1, length, title_flag, nf, nh, period_order, heading_order, {}, {}, {}, title, st);
    if (st != 0) {
        reader_failure(blank, st, out, status);
        return;
    }
    HeadingTable t;
    if (!size_tables(nf, nh, t, wfm_fre, out, status)) return;
    int periods = nf, places = nh + 1;
    std::span<float> fre(wfm_fre.data(), static_cast<std::size_t>(nf));
    r.READ_WAMIT_RAO(unit, out, 2, length, title_flag, periods, places, period_order, heading_order, fre, t.h, t.w,
                     title, st);
    if (st != 0) {
        reader_failure(blank, st, out, status);
        return;
    }
    const auto swap = [&t](int a, int b) {
        for (int i = 1; i <= t.places; ++i)
            for (int d = 1; d <= 6; ++d) std::swap(t(d, a, i), t(d, b, i));
    };
    std::vector<std::string> lines;
    if (wamit_first_column(WAMIT_LOG_UNIT, file, log, fre, swap, lines) < 0) {
        TVQERR(kName, 9, std::span<const std::string>(lines), SEVERITY_ERROR, out);
        status = -1;
        return;
    }
    // Periods that fit as frequencies too: said, and the import goes on.
    if (!lines.empty()) TVQERR(kName, 10, std::span<const std::string>(lines), SEVERITY_WARNING, out);
    set_vessel_text(wfm_id, title);
    wfm_depth = depth;
    store_headings(file, t, nh, wfm_id, wfm, wfm_dir, wfm_isympr, out, status);
}

void tarno_steps(HydroArray<cf>& wfm, HydroArray<float>& wfm_fre, HydroArray<float>& wfm_dir, VesselText& wfm_id,
                 std::int32_t& wfm_isympr, float& wfm_depth, int unit, int out, int& status) {
    std::string title = vessel_text(wfm_id);
    int isympr = wfm_isympr;
    import_readers().RWFMTZO(wfm, wfm_fre, wfm_dir, wfm_depth, title, isympr, unit, out, status);
    wfm_isympr = isympr;
    if (title != vessel_text(wfm_id)) set_vessel_text(wfm_id, title);
    if (status < 0) return;
    status = 0;

    const int nd = wfm_dir.extent(1), nf = wfm_fre.extent(1);
    if (nd < 1 || !REAL_EQUAL_TOL(wfm_dir(1), 0.0f)) {
        report(3, "Wave-to-motion transfer function: First direction must be 0.", out);
        status = -1;
        return;
    }
    // The dispersion relation has no solution for a depth of 0 or less.
    if (!(wfm_depth > 0.0f)) {
        report(7, "Wave-to-motion transfer function: Water depth must be positive.", out);
        status = -1;
        return;
    }
    std::vector<float> d(static_cast<std::size_t>(nd));
    for (int i = 1; i <= nd; ++i) d[static_cast<std::size_t>(i - 1)] = wfm_dir(i);
    std::vector<int> index(static_cast<std::size_t>(nd));

    // Rotations per wave slope become rotations per wave amplitude.
    for (int f = 1; f <= nf; ++f) {
        if (wfm_fre(f) == 0.0f) continue;
        const float k = WAVN(PI_F, wfm_fre(f), GRAVITY_F, wfm_depth);
        for (int i = 1; i <= nd; ++i)
            for (int dof = 4; dof <= 6; ++dof) wfm(f, i, dof) *= k;
    }

    const auto find = [&](float value) {
        for (int i = 1; i <= nd; ++i)
            if (REAL_EQUAL_TOL(d[static_cast<std::size_t>(i - 1)], value)) return i;
        return 0;
    };
    // Rearranges directions and columns through the index list, with signs.
    const auto rearrange = [&](const std::array<int, 6>* signs) {
        const HydroArray<cf> scaled = wfm;
        INDEX_SORT(d, index);
        for (int i = 1; i <= nd; ++i) {
            const int from = index[static_cast<std::size_t>(i - 1)];
            wfm_dir(i) = d[static_cast<std::size_t>(from - 1)];
            for (int dof = 1; dof <= 6; ++dof)
                for (int f = 1; f <= nf; ++f)
                    wfm(f, i, dof) = (signs ? static_cast<float>((*signs)[dof - 1]) : 1.0f) * scaled(f, from, dof);
        }
    };

    switch (wfm_isympr) {
        case 0: {
            if (!REAL_EQUAL_TOL(d.back(), TWO_PI_F)) {
                report(4, "Wave-to-motion transfer function: Last direction must be 360.", out);
                status = -1;
                return;
            }
            if (find(PI_F) == 0) {
                report(5, "Wave-to-motion transfer function: Direction 180 deg is missing.", out);
                status = -1;
                return;
            }
            for (float& v : d) {
                v = ANGLE_0_2PI(tarno_turned(v));
                if (REAL_EQUAL_TOL(v, TWO_PI_F)) v = 0.0f;
            }
            const int k = find(PI_F), j = find(0.0f);
            d[static_cast<std::size_t>(k - 1)] = TWO_PI_F;
            for (int dof = 1; dof <= 6; ++dof)
                for (int f = 1; f <= nf; ++f) wfm(f, k, dof) = wfm(f, j, dof);
            rearrange(nullptr);
            break;
        }
        case 1:
            for (float& v : d) {
                v = ANGLE_0_2PI(tarno_half(v));
                if (REAL_EQUAL_TOL(v, TWO_PI_F)) v = 0.0f;
            }
            rearrange(&MOTION_TARNO_HALF);
            break;
        case 2:
            for (int dof = 1; dof <= 6; ++dof)
                for (int i = 1; i <= nd; ++i)
                    for (int f = 1; f <= nf; ++f) wfm(f, i, dof) *= static_cast<float>(MOTION_TARNO_QUARTER[dof - 1]);
            break;
        default:
            break;
    }
}

}  // namespace
}  // namespace talvex::rwfmtra_steps

namespace talvex {

void RWFMTRA(const std::string& file, int code, HydroArray<std::complex<float>>& wfm, HydroArray<float>& wfm_fre,
             HydroArray<float>& wfm_dir, VesselText& wfm_id, std::int32_t& wfm_isympr, float& wfm_depth, int unit,
             int out, int& status) {
    using namespace rwfmtra_steps;
    status = 0;
    SET_EQUAL_TOL(kTolerance);
    wfm.deallocate();
    wfm_dir.deallocate();
    wfm_fre.deallocate();
    try {
        if (code == FILE_TYPE_ZVF) {
            zvf_steps(file, wfm, wfm_fre, wfm_dir, wfm_id, wfm_isympr, wfm_depth, out, status);
        } else if (code == FILE_TYPE_WAMIT) {
            wamit_steps(file, wfm, wfm_fre, wfm_dir, wfm_id, wfm_isympr, wfm_depth, unit, out, status);
        } else {
            tarno_steps(wfm, wfm_fre, wfm_dir, wfm_id, wfm_isympr, wfm_depth, unit, out, status);
        }
        if (status == 0) {
            RAO_STORE(wfm, wfm_dir, wfm_fre, wfm_isympr);
            // RAO_STORE has reported a completion it could not store.
            if (wfm_isympr != 0) status = -1;
        }
    } catch (const std::bad_alloc&) {
        report(1, fio::list_directed({std::string_view("Allocation/Deallocation error. ISTAT="), 1}), out);
        status = -1;
    } catch (const std::length_error&) {
        report(1, fio::list_directed({std::string_view("Allocation/Deallocation error. ISTAT="), 1}), out);
        status = -1;
    }
    fio::close(WAMIT_LOG_UNIT);
}

}  // namespace talvex
