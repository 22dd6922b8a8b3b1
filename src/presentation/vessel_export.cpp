// Writer of the TARNO vessel data text file.
//
// Blocks are written in the order mass, stiffness (six degrees of freedom,
// with the mass data), current and damping, wind, transfer functions, wave
// drift with its wave-drift damping, each only when its data are held.
// Wind, transfer-function and drift directions are turned by half a circle,
// sorted, and closed by the first direction plus 360.  Record identifiers
// wrap the direction digit modulo 10 and the frequency digits modulo 100,
// so that every identifier fits its five columns.
#include "presentation/vessel_export.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "dialogue/dlg_questions.hpp"
#include "model/vessel_hydro_data.hpp"
#include "numerics/waves_angles.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "presentation/record_out.hpp"
#include "services/filadm.hpp"
#include "services/refused_output.hpp"
#include "services/tvqerr.hpp"
#include "utility/file_names.hpp"
#include "utility/math_constants.hpp"
#include "utility/physical_constants.hpp"

namespace talvex {
namespace {

struct Variant {
    bool six;  // six degrees of freedom
    int n;     // values per coefficient row
    const char* name;
    const char* row() const { return six ? "(I5,9G13.5)" : "(I5,9E13.5)"; }
    const char* dir_row() const { return six ? "(I5,7G13.5)" : "(I5,F12.2,5G13.5)"; }
    const char* dir_list() const { return six ? "(I5,9G13.5)" : "(I5,5F12.3)"; }
    const char* tf_row() const { return six ? "(I5,9G13.5)" : "(I5,E12.5,F12.3)"; }
};

constexpr const char* COUNTS = "(I5,2(5X,I5))";
constexpr const char* REF = "(I5,4F15.4)";

// An identification text as the file carries it: all 132 characters in the
// six-degree-of-freedom file, trimmed in the other.
std::string title_text(const VesselText& t, bool six) {
    std::string s(t.begin(), t.end());
    for (char& c : s)
        if (c == '\0') c = ' ';
    return six ? s : rtrim_blanks(s);
}

// The readers take a title from the record's sixth character on, two
// places before I5,2X puts it, so a text read back begins with two more
// blanks than it was written with.  Up to two leading blanks of the stored
// text are dropped here (its length kept): a title gains at most one blank
// on its first export and import and then keeps its form, instead of
// growing by two blanks on every export and import.
void title(RecordOut& f, int id, std::string text) {
    const std::size_t length = text.size();
    std::size_t lead = 0;
    while (lead < 2 && lead < length && text[lead] == ' ') ++lead;
    text.erase(0, lead);
    if (length == static_cast<std::size_t>(VESSEL_TEXT_LENGTH)) text.resize(length, ' ');
    f.line(fio::edit_I(id, 5) + "  " + text);
}

void values_record(RecordOut& f, const char* format, int id, const std::vector<float>& v) {
    std::vector<fio::Value> vals;
    vals.reserve(v.size() + 1);
    vals.emplace_back(id);
    for (float x : v) vals.emplace_back(x);
    f.fmt(format, vals);
}

// A list written five values per record, identifiers base + 1, base + 2, ...
void list_records(RecordOut& f, const char* format, int base, const std::vector<float>& v) {
    for (std::size_t i = 0, r = 1; i < v.size(); i += 5, ++r) {
        const std::vector<float> part(v.begin() + static_cast<long>(i),
                                      v.begin() + static_cast<long>(std::min(v.size(), i + 5)));
        values_record(f, format, base + static_cast<int>(r), part);
    }
}

// The written directions (degrees) of a closed circle of stored directions,
// with the stored position (1-based) whose data each carries.
struct Circle {
    std::vector<float> deg;
    std::vector<int> from;
};

Circle closed_circle(const HydroArray<float>& dir) {
    Circle c;
    const int m = dir.extent(1);
    if (m < 1) return c;
    if (m == 1) {
        c.deg.push_back(dir(1) * DEG_PER_RAD_F);
        c.from.push_back(1);
        return c;
    }
    std::vector<float> d(static_cast<std::size_t>(m - 1));
    for (int i = 1; i <= m - 1; ++i) {
        float x = dir(i) * DEG_PER_RAD_F + 180.0f;
        if (x > 359.9f) x -= 360.0f;
        if (std::fabs(x) < 0.1f) x = 0.0f;
        d[static_cast<std::size_t>(i - 1)] = x;
    }
    std::vector<int> p(static_cast<std::size_t>(m - 1));
    INDEX_HEAPSORT(m - 1, d, p);
    for (int k = 0; k < m - 1; ++k) {
        c.deg.push_back(d[static_cast<std::size_t>(p[static_cast<std::size_t>(k)] - 1)]);
        c.from.push_back(p[static_cast<std::size_t>(k)]);
    }
    c.deg.push_back(d[static_cast<std::size_t>(p[0] - 1)] + 360.0f);
    c.from.push_back(p[0]);
    return c;
}

int ndof_of(const HydroArray<float>& a, int dim, int n) { return std::min(n, a.extent(dim)); }

void mass_block(RecordOut& f, const Variant& v) {
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    title(f, 11000, title_text(vessel_data_texts().mass_id, v.six));
    const int n = std::min(ndof_of(h.smass, 1, v.n), ndof_of(h.mass, 1, v.n));
    for (int i = 1; i <= n; ++i) {
        std::vector<float> row;
        for (int j = 1; j <= n; ++j) row.push_back(h.smass(i, j));
        values_record(f, v.row(), 11100 + i, row);
    }
    for (int i = 1; i <= n; ++i) {
        std::vector<float> row;
        for (int j = 1; j <= n; ++j) row.push_back(h.mass(i, j) - h.smass(i, j));
        values_record(f, v.row(), 11200 + i, row);
    }
}

void stiffness_block(RecordOut& f) {
    const VESSEL_DATA_TEXTS& t = vessel_data_texts();
    std::string text = title_text(t.stif_id, true);
    if (t.stif_id[0] == '\0' || text.find_first_not_of(' ') == std::string::npos) {
        text = "Hydrostatic stiffness";
        text.resize(VESSEL_TEXT_LENGTH, ' ');
    }
    title(f, 12000, text);
    values_record(f, REF, 12100, {t.stif_r[0], t.stif_r[1]});
    for (int i = 0; i < 3; ++i) values_record(f, "(I5,9G13.5)", 12101 + i, {t.stif[i], t.stif[i + 3], t.stif[i + 6]});
}

void current_block(RecordOut& f, const Variant& v) {
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    const VESSEL_DATA_TEXTS& t = vessel_data_texts();
    title(f, 20000, title_text(t.ccurd_id, v.six));
    const int nq = h.ccurq.allocated() ? h.ccurq_dir.extent(1) : 0;
    const int nl = h.ccurl.allocated() ? h.ccurl_dir.extent(1) : 0;
    f.fmt(COUNTS, {23100, nq, nl});
    auto table = [&](int base, const HydroArray<float>& c, const HydroArray<float>& dir, int count) {
        const int n = ndof_of(c, 2, v.n);
        for (int k = 1; k <= count; ++k) {
            std::vector<float> row{dir(k) * DEG_PER_RAD_F};
            for (int j = 1; j <= n; ++j) row.push_back(c(k, j));
            values_record(f, v.dir_row(), base + k, row);
        }
    };
    table(23100, h.ccurq, h.ccurq_dir, nq);
    table(23200, h.ccurl, h.ccurl_dir, nl);
    if (h.cdmpq.allocated()) {
        std::vector<float> ref{t.cdmpq_r[0], t.cdmpq_r[1]};
        if (v.six) ref.push_back(t.cdmpq_r[2]);
        values_record(f, REF, 23500, ref);
        for (int k = 1; k <= ndof_of(h.cdmpq, 1, v.n); ++k) values_record(f, v.row(), 23500 + k, {h.cdmpq(k)});
    }
    if (h.cdmpl.allocated()) {
        values_record(f, REF, 23600, {t.cdmpl_r[0], t.cdmpl_r[1], t.cdmpl_r[2]});
        const int n = ndof_of(h.cdmpl, 1, v.n);
        for (int i = 1; i <= n; ++i) {
            std::vector<float> row;
            for (int j = 1; j <= n; ++j) row.push_back(h.cdmpl(i, j));
            values_record(f, v.row(), 23600 + i, row);
        }
    }
}

void wind_block(RecordOut& f, const Variant& v, bool current_written) {
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    // The wind import takes its title from a 20000 record before 24100.
    if (!current_written) title(f, 20000, title_text(vessel_data_texts().cwin_id, v.six));
    const Circle c = closed_circle(h.cwin_dir);
    const int m = static_cast<int>(c.deg.size());
    f.fmt(COUNTS, {24100, m});
    const int n = ndof_of(h.cwin, 2, v.n);
    for (int k = 1; k <= m; ++k) {
        std::vector<float> row{c.deg[static_cast<std::size_t>(k - 1)]};
        const int d = c.from[static_cast<std::size_t>(k - 1)];
        for (int j = 1; j <= n; ++j) row.push_back(h.cwin(d, j));
        values_record(f, v.dir_row(), 24100 + k, row);
    }
}

void transfer_block(RecordOut& f, const Variant& v) {
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    title(f, 30000, title_text(vessel_data_texts().wfm_id, v.six));
    const int nf = std::min(h.wfm_fre.extent(1), h.wfm.extent(1));
    std::vector<float> fre;
    for (int t = 1; t <= nf; ++t) fre.push_back(h.wfm_fre(t));
    f.fmt(COUNTS, {30100, nf});
    list_records(f, v.row(), 30100, fre);
    const Circle c = closed_circle(h.wfm_dir);
    const int m = static_cast<int>(c.deg.size());
    f.fmt(COUNTS, {30200, m, 0});
    list_records(f, v.dir_list(), 30200, c.deg);
    // The depth of the wave numbers; the import scales the rotations back
    // with the depth of this record, so both must be the same.  A shallow
    // depth is kept as stored; only a depth that no import gives (0 or
    // less) is written as the start-up depth.
    const float depth = wfm_depth() > 0.0f ? wfm_depth() : 1000.0f;
    values_record(f, v.row(), 30300, {depth});
    std::vector<float> kappa;
    for (float w : fre) kappa.push_back(WAVN(PI_F, w, GRAVITY_F, depth));
    for (int k = 1; k <= m; ++k) {
        const int d = c.from[static_cast<std::size_t>(k - 1)];
        if (d > h.wfm.extent(2)) break;
        for (int j = 1; j <= 6 && j <= h.wfm.extent(3); ++j) {
            for (int t = 1; t <= nf; ++t) {
                const std::complex<float> H = h.wfm(t, d, j);
                float amp = std::sqrt(H.real() * H.real() + H.imag() * H.imag());
                const float kap = kappa[static_cast<std::size_t>(t - 1)];
                // A zero frequency has no wave number: its amplitude stays as it is.
                if (j > 3 && kap != 0.0f) amp /= kap;
                const float phase = ARCTAN(H.imag(), H.real()) * DEG_PER_RAD_F;
                const int id = 30000 + 1000 * (k % 10) + 100 * j + (t % 100);
                f.fmt(v.tf_row(), {id, amp, phase});
            }
        }
    }
}

void drift_block(RecordOut& f, const Variant& v) {
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    title(f, 40000, title_text(vessel_data_texts().cwad_id, v.six));
    const int nf = std::min(h.cwad_fre.extent(1), h.cwad.extent(1));
    const Circle c = closed_circle(h.cwad_dir);
    const int m = static_cast<int>(c.deg.size());
    const bool damping = h.wddc_status == 1;
    if (v.six) {
        f.fmt("(I5,2(5X,I5),1X,A9,1X,F6.1)",
              {40100, nf, m, damping ? "DAMPCOEFF" : "", damping ? h.wddc_length : 0.0f});
    } else {
        f.fmt("(I5,2(5X,I5),A12)", {40100, nf, m, damping ? "DAMPCOEFF" : ""});
    }
    std::vector<float> fre;
    for (int t = 1; t <= nf; ++t) fre.push_back(h.cwad_fre(t));
    list_records(f, v.row(), 40200, fre);
    list_records(f, v.dir_list(), 40300, c.deg);
    const int n = ndof_of(h.cwad, 3, v.n);
    for (int k = 1; k <= m; ++k) {
        const int d = c.from[static_cast<std::size_t>(k - 1)];
        if (d > h.cwad.extent(2)) break;
        for (int t = 1; t <= nf; ++t) {
            std::vector<float> row;
            for (int j = 1; j <= n; ++j) row.push_back(h.cwad(t, d, j));
            values_record(f, v.row(), 41000 + 100 * (k % 10) + (t % 100), row);
        }
    }
    // The wave-drift damping, one record per frequency and direction in the
    // order of the drift records: the rows of every degree of freedom held
    // (surge, sway, yaw; or all six), each with its three velocity
    // components surge, sway, yaw.
    if (h.wddc_status == 0 || !h.wddc.allocated()) return;
    const char* damping_row = v.six ? "(I5,18G13.5)" : "(I5,9E13.5)";
    const int rows = ndof_of(h.wddc, 3, v.n);
    for (int k = 1; k <= m; ++k) {
        const int d = c.from[static_cast<std::size_t>(k - 1)];
        if (d > h.wddc.extent(2)) break;
        for (int t = 1; t <= nf && t <= h.wddc.extent(1); ++t) {
            std::vector<float> row;
            for (int i = 1; i <= rows; ++i)
                for (int j = 1; j <= 3 && j <= h.wddc.extent(4); ++j) row.push_back(h.wddc(t, d, i, j));
            values_record(f, damping_row, 42000 + 100 * (k % 10) + (t % 100), row);
        }
    }
}

// The largest count of frequencies or directions that the blocks of the
// data held would write.
constexpr int MAX_COUNT = 99999;
int largest_count() {
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    int n = 0;
    if (h.ccur_status == 1)
        n = std::max({n, h.ccurq.allocated() ? h.ccurq_dir.extent(1) : 0, h.ccurl.allocated() ? h.ccurl_dir.extent(1) : 0});
    if (h.cwin_status == 1) n = std::max(n, h.cwin_dir.extent(1) + 1);
    if (h.wfm_status > 0) n = std::max({n, h.wfm_fre.extent(1), h.wfm_dir.extent(1) + 1});
    if (h.cwad_status == 1) n = std::max({n, h.cwad_fre.extent(1), h.cwad_dir.extent(1) + 1});
    return n;
}

void export_tarno(const Variant& v) {
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    // Without any vessel data there is nothing to write: no file is named,
    // opened or cut.
    if (h.mass_status != 1 && h.ccur_status != 1 && h.cwin_status != 1 && h.wfm_status <= 0 &&
        h.cwad_status != 1) {
        TVQERR_LINES(v.name, {"No vessel data have been read: nothing to write to a TARNO file"},
                     SEVERITY_WARNING);
        return;
    }
    int ifile = 0, iresu = 0, st = 0;
    ResultUnits ru{};
    const std::vector<std::string> names{"Name of TARNO file"};
    const std::vector<float> ranges{0.0f, 0.0f};
    std::vector<float> reals(1, 0.0f);
    std::vector<int> ints(1, 0);
    std::vector<std::string> texts{TARNO_DEFAULT_NAME};
    READ_PARAMETERS(ifile, iresu, ru, "Name of TARNO file", 1, "F", names, ranges, reals, ints, texts, st);
    if (st < 0) return;
    const std::string name = rtrim_blanks(texts[0]);
    // Every count of the file stands in five columns: a table that does
    // not fit is refused before the file is opened, so that nothing is
    // written (or cut) and no count is written as stars.
    const int largest = largest_count();
    if (largest > MAX_COUNT) {
        TVQERR_LINES(v.name,
                     {"A table of " + std::to_string(largest) + " frequencies or directions does not fit a TARNO file",
                      "(at most " + std::to_string(MAX_COUNT) + "): nothing written to " + name},
                     SEVERITY_ERROR);
        return;
    }

    // Opened as every result file is: never the running answer file or a
    // file in use, never a read-only one, an earlier file kept as ".bak".
    const int ost = OPEN_WRITTEN_FILE(TARNO_EXPORT_UNIT, name, true);
    if (ost != 0) {
        TVQERR_LINES(v.name, {"Cannot open TARNO file " + name, written_file_refusal(ost, name)}, SEVERITY_ERROR);
        report_refused_output(name, ost);
        return;
    }
    RecordOut f(TARNO_EXPORT_UNIT);
    if (h.mass_status == 1) mass_block(f, v);
    // The stiffness comes with the mass data: without them it was never read.
    if (v.six && h.mass_status == 1) stiffness_block(f);
    const bool current = h.ccur_status == 1;
    if (current) current_block(f, v);
    if (h.cwin_status == 1) wind_block(f, v, current);
    if (h.wfm_status > 0) transfer_block(f, v);
    if (h.cwad_status == 1) drift_block(f, v);
    int wst = f.finish();
    // An existing longer file ends after the last record written.
    if (wst == 0) wst = fio::endfile(TARNO_EXPORT_UNIT);
    const int cst = fio::close(TARNO_EXPORT_UNIT);
    if (wst == 0) wst = cst;
    if (wst != 0) TVQERR_LINES(v.name, {"Error writing TARNO file " + name, io_error_text(wst)}, SEVERITY_ERROR);
}

}  // namespace

void INDEX_HEAPSORT(int n, std::span<const float> values, std::span<int> index) {
    if (n < 1) return;
    auto val = [&](int i) { return values[static_cast<std::size_t>(i - 1)]; };
    auto idx = [&](int i) -> int& { return index[static_cast<std::size_t>(i - 1)]; };
    for (int j = 1; j <= n; ++j) idx(j) = j;
    if (n == 1) return;
    int l = n / 2 + 1, r = n;
    for (;;) {
        int t;
        float q;
        if (l > 1) {
            --l;
            t = idx(l);
            q = val(t);
        } else {
            t = idx(r);
            q = val(t);
            idx(r) = idx(1);
            --r;
            if (r == 1) {
                idx(1) = t;
                return;
            }
        }
        int i = l, j = 2 * l;
        while (j <= r) {
            if (j < r && val(idx(j)) < val(idx(j + 1))) ++j;
            if (q < val(idx(j))) {
                idx(i) = idx(j);
                i = j;
                j = 2 * j;
            } else {
                j = r + 1;
            }
        }
        idx(i) = t;
    }
}

void EXPORT_TARNO_MASS() { export_tarno(Variant{true, 6, "EXPORT_TARNO_MASS"}); }

void EXPORT_TARNO_DAMPING() { export_tarno(Variant{false, 3, "EXPORT_TARNO_DAMPING"}); }

}  // namespace talvex
