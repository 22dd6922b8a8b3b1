#include "hydro/import/rdraco.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "dialogue/dlg_questions.hpp"
#include "hydro/readers/mirror_coef.hpp"
#include "hydro/readers/rdraco_old.hpp"
#include "hydro/readers/real_equal_tol.hpp"
#include "platform/fio/fio.hpp"
#include "services/filadm.hpp"
#include "services/tvqerr.hpp"
#include "utility/count_words.hpp"
#include "utility/math_constants.hpp"

namespace talvex::rdraco_steps {
namespace {

// Failure after the report: the reading ends without the completion.
struct Failed {};

std::string trimmed(const std::string& s) {
    const std::size_t n = s.find_last_not_of(' ');
    return n == std::string::npos ? std::string() : s.substr(0, n + 1);
}

// The shared tolerance is 1.0E-5 while the import compares directions and
// what it was before afterwards.
class ToleranceScope {
public:
    ToleranceScope() : saved_(equal_tol().tolerance) { SET_EQUAL_TOL(1.0e-5f); }
    ~ToleranceScope() { equal_tol().tolerance = saved_; }
    ToleranceScope(const ToleranceScope&) = delete;
    ToleranceScope& operator=(const ToleranceScope&) = delete;

private:
    float saved_;
};

// A current table as read: directions (degrees, then radians) and d values a row.
struct Table {
    int n = 0;
    std::vector<float> dir, rows;
};

class Reader {
public:
    Reader(int unit, int report_unit, int d) : unit_(unit), report_(report_unit), d_(d) {}

    // Reports under "RDRACO": error number, text, severity.
    void report(int number, const std::string& text, int severity = SEVERITY_ERROR) const {
        TVQERR("RDRACO", number, {std::string_view(text)}, severity, report_);
    }
    // The line report: the first 80 characters of the record last read.
    void line_report() const { report(914, line_.substr(0, std::min<std::size_t>(line_.size(), 80))); }
    [[noreturn]] void fail(int number, const std::string& text, bool with_line = false) const {
        report(number, text);
        if (with_line) line_report();
        throw Failed{};
    }
    [[noreturn]] void fail_line() const {
        line_report();
        throw Failed{};
    }
    [[noreturn]] void wrong_data() const { fail(911, "Wrong data in Tarno file: " + trimmed(line_)); }
    [[noreturn]] void unexpected_end() const { fail(902, "Unexpected end of TARNO-file"); }
    [[noreturn]] void wrong_count() const {
        fail(906, "TARNO file near line " + std::to_string(last_id_) + ": Wrong number of coefficients", true);
    }

    // The next record: 0, -1 at the end of the file, or the read status.
    int next() {
        int st = 0;
        READ_DATA_RECORD(unit_, line_, CURRENT_RECORD_LENGTH, st);
        return st;
    }
    // The next record, which must be there: the end of the file is 902.
    int next_required() {
        const int st = next();
        if (st < 0) unexpected_end();
        return st;
    }
    const std::string& line() const { return line_; }
    int d() const { return d_; }

    // The identifier (first word) of the record; false when it does not decode.
    bool identifier(int& id) {
        const fio::ListItem item = fio::ListItem::of(id);
        if (fio::read_list(line_, std::span(&item, 1)) != 0) return false;
        last_id_ = id;
        return true;
    }
    // Identifier and `count` reals of the record.
    bool values(int& id, float* v, int count) {
        std::vector<fio::ListItem> items{fio::ListItem::of(id)};
        for (int k = 0; k < count; ++k) items.push_back(fio::ListItem::of(v[k]));
        if (fio::read_list(line_, items) != 0) return false;
        last_id_ = id;
        return true;
    }

private:
    int unit_, report_, d_;
    std::string line_;
    int last_id_ = 0;
};

// A count of a header record: rounded, halves away from zero; a value that
// is no finite number within the integer range does not decode.
bool count_of(float v, int& n) {
    if (!std::isfinite(v) || std::fabs(v) >= static_cast<float>(std::numeric_limits<int>::max())) return false;
    n = static_cast<int>(std::lround(v));
    return true;
}

// One current table: the first record (identifier `first`) follows at
// once; its word count decides the layout.
Table read_table(Reader& r, int count, int first, int wrong_id_number, const char* wrong_id_text) {
    Table t;
    const int d = r.d();
    int values = 0;
    for (int i = 1; i <= count; ++i) {
        const int st = r.next_required();
        float dir = 0, c[6] = {};
        int id = 0;
        if (i == 1) {
            if (st > 0) r.fail_line();
            if (!r.identifier(id)) r.wrong_data();
            if (id != first) r.fail(wrong_id_number, wrong_id_text, true);
            values = COUNT_WORDS(r.line()) - 2;
            if (!(values == 6 || (d == 3 && values == 3))) r.wrong_data();
            float v[7];
            if (!r.values(id, v, values + 1)) r.wrong_data();
            dir = v[0];
            std::copy(v + 1, v + 1 + values, c);
        } else {
            float v[7];
            if (st > 0 || !r.values(id, v, values + 1)) r.wrong_count();
            dir = v[0];
            std::copy(v + 1, v + 1 + values, c);
        }
        t.dir.push_back(dir * RAD_PER_DEG_F);
        if (d == 3 && values == 6)
            t.rows.insert(t.rows.end(), {c[0], c[1], c[5]});
        else
            t.rows.insert(t.rows.end(), c, c + d);
        ++t.n;
    }
    return t;
}

// One coefficient of a damping record.
float damping_value(Reader& r) {
    int id = 0;
    float v = 0;
    if (!r.values(id, &v, 1)) r.wrong_count();
    return v;
}

enum class Step { Search,
                  QuadraticDamping,
                  LinearDamping,
                  Complete };

// Step after the quadratic damping: the records up to 23601 (linear
// damping) or 24100 (complete); the end of the file completes.
Step search_after_quadratic(Reader& r) {
    for (;;) {
        const int st = r.next();
        if (st < 0) return Step::Complete;
        if (st > 0) r.wrong_data();
        int id = 0;
        if (!r.identifier(id)) continue;
        if (id == 23601) return Step::LinearDamping;
        if (id == 24100) return Step::Complete;
    }
}

// The quadratic damping: the 23500 record in r.line().
Step quadratic_damping(Reader& r, HydroArray<float>& cdmpq, std::array<float, 3>& cdmpq_r) {
    {
        // Up to three reference values after the identifier; more are ignored.
        const std::string& line = r.line();
        std::size_t pos = line.find(' ');
        for (std::size_t k = 0; k < 3 && pos != std::string::npos; ++k) {
            const std::size_t start = pos + 1;
            pos = line.find(' ', start);
            const std::string word = line.substr(start, pos == std::string::npos ? std::string::npos : pos - start);
            if (word.empty()) break;
            float v = 0;
            const fio::ListItem item = fio::ListItem::of(v);
            if (fio::read_list(word, std::span(&item, 1)) != 0) r.fail_line();
            cdmpq_r[k] = v;
        }
    }
    const int d = r.d();
    for (int k = 1; k <= d; ++k) {
        if (r.next_required() > 0) r.wrong_count();
        cdmpq(k) = damping_value(r);
    }
    if (d == 6) return search_after_quadratic(r);
    // Three degrees of freedom: what follows the group decides.
    const int st = r.next();
    if (st < 0) r.unexpected_end();
    int id = 0;
    if (st > 0 || !r.identifier(id)) return Step::Complete;
    if (id == 23601) return Step::LinearDamping;
    if (id == 23504) {
        // Six records given: the sixth is the yaw (the fourth and fifth are skipped).
        for (int k = 5; k <= 6; ++k) {
            if (r.next_required() > 0) r.wrong_data();
            int rid = 0;
            float v = 0;
            if (!r.values(rid, &v, 1)) r.wrong_data();
            if (k == 6) cdmpq(3) = v;
        }
        return search_after_quadratic(r);
    }
    if (id == 24100) return Step::Complete;
    return search_after_quadratic(r);
}

// The linear damping rows from the 23601 record in r.line().
void linear_damping(Reader& r, HydroArray<float>& cdmpl) {
    const int d = r.d();
    const int values = COUNT_WORDS(r.line()) - 1;
    if (d == 6 && values != 6) r.wrong_count();
    if (d == 3 && values != 3 && values != 6) r.wrong_data();
    const int records = (d == 3 && values == 6) ? 6 : d;
    int row = 0;
    for (int k = 1; k <= records; ++k) {
        if (k > 1 && r.next_required() > 0) r.wrong_count();
        int id = 0;
        float v[6] = {};
        if (!r.values(id, v, values)) {
            if (k == 1) r.wrong_data();
            r.wrong_count();
        }
        if (records == 6 && d == 3 && k >= 3 && k <= 5) continue;  // rows of heave, roll and pitch
        ++row;
        if (d == 3 && values == 6) {
            cdmpl(row, 1) = v[0];
            cdmpl(row, 2) = v[1];
            cdmpl(row, 3) = v[5];
        } else {
            for (int c = 1; c <= d; ++c) cdmpl(row, c) = v[c - 1];
        }
    }
}

// The current layout, second pass.
void read_current_layout(Reader& r, Table& quadratic, Table& linear, HydroArray<float>& cdmpq,
                         std::array<float, 3>& cdmpq_r, HydroArray<float>& cdmpl, VesselText& ccurd_id) {
    Step step = Step::Search;
    bool main_loop = true;
    while (step != Step::Complete) {
        if (step == Step::QuadraticDamping) {
            step = quadratic_damping(r, cdmpq, cdmpq_r);
            continue;
        }
        if (step == Step::LinearDamping) {
            linear_damping(r, cdmpl);
            step = Step::Complete;
            continue;
        }
        const int st = r.next();
        if (st < 0) {
            if (main_loop) r.fail(915, "Current load coefficients not found");
            return;  // the search after the tables ends normally
        }
        if (st > 0) {
            // A record that cannot be read ends the search: skipping it
            // would read an endless stream (a device, a pipe) for ever.
            if (main_loop) r.fail_line();
            return;
        }
        int id = 0;
        if (!r.identifier(id)) continue;
        if (main_loop && (id == 20000 || id == 23000)) {
            set_vessel_text(ccurd_id, r.line().size() > 5 ? std::string_view(r.line()).substr(5) : std::string_view());
        } else if (main_loop && id == 23100) {
            int hid = 0, nq = 0, nl = 0;
            float v[2];
            if (!r.values(hid, v, 2) || !count_of(v[0], nq) || !count_of(v[1], nl)) r.wrong_data();
            if (nq >= 1)
                quadratic = read_table(r, nq, 23101, 903,
                                       "Wrong identifier encountered when reading quadratic current coefficients");
            if (nl >= 1)
                linear = read_table(r, nl, 23201, 904,
                                    "Wrong identifier encountered when reading linear current coefficients");
            main_loop = false;  // search for the damping
        } else if (id == 23500) {
            step = Step::QuadraticDamping;
        } else if (id == 23601 && !main_loop) {
            step = Step::LinearDamping;
        } else if (main_loop && (id == 23600 || id == 23601)) {
            main_loop = false;  // the search starts at the record after it
        }
    }
}

// Completion of one table: a half circle mirrored to 2n - 1 directions, a
// full circle kept.
void complete(Reader& r, const Table& t, HydroArray<float>& table, HydroArray<float>& dirs) {
    if (t.n < 1) return;
    const int d = r.d(), n = t.n;
    const float last = t.dir.back();
    int m = 0;
    if (REAL_EQUAL_TOL(last, PI_F))
        m = 2 * n - 1;
    else if (REAL_EQUAL_TOL(last, TWO_PI_F))
        m = n;
    else
        r.fail(907, "Current coefficients must be given for direction 180 deg or 360 deg", true);
    table.deallocate();
    dirs.deallocate();
    table.allocate({m, d});
    dirs.allocate({m});
    for (int i = 1; i <= n; ++i) {
        dirs(i) = t.dir[static_cast<std::size_t>(i - 1)];
        for (int k = 1; k <= d; ++k) table(i, k) = t.rows[static_cast<std::size_t>((i - 1) * d + k - 1)];
    }
    if (m > n) MIRROR_CURRENT_COEF(dirs, table);
}

void old_layout(Reader& r, std::span<const int> units, bool dof6, Table& quadratic, Table& linear,
                HydroArray<float>& cdmpq, HydroArray<float>& cdmpl, int& status) {
    fio::rewind(units[2]);
    for (;;) {
        const int st = r.next();
        if (st < 0) r.fail(915, "Current load coefficients not found");
        if (st > 0) r.fail_line();
        int id = 0;
        if (!r.identifier(id)) continue;
        if (id == 15000) {
            r.report(1, "Uncoupled roll + pitch extension is no longer supported", SEVERITY_WARNING);
            throw Failed{};
        }
        if (id == 20000) break;
    }
    if (dof6) r.fail(909, "Old Tarno file type does not contain 6 dof data", true);
    constexpr int N = OLD_CURRENT_DIRECTIONS;
    std::vector<float> dirc(N), dirl(N), cq(3 * N), cl(3 * N);
    cdmpl.deallocate();
    cdmpq.deallocate();
    cdmpl.allocate({3, 3});
    cdmpq.allocate({3});
    int ndc = 0, ndl = 0, st = 0;
    auto col = [&](std::vector<float>& v, int k) { return std::span<float>(v.data() + k * N, N); };
    RDRACO_OLD(units[2], units[1], N, ndc, dirc, col(cq, 0), col(cq, 1), col(cq, 2), ndl, dirl, col(cl, 0),
               col(cl, 1), col(cl, 2), cdmpq(1), cdmpl(1, 1), cdmpq(2), cdmpl(2, 2), cdmpl(2, 3), cdmpq(3),
               cdmpl(3, 3), cdmpl(3, 2), st);
    const std::vector<std::string> notice = {"* AN OLD TARNO FILE HAS BEEN READ",
                                             "* NOTE THAT YAW VELOCITY IS GIVEN IN (deg/s) AND",
                                             "* THAT DAMPING COEFFICIENTS MUST BE GIVEN ACCORDINGLY"};
    PRINT_TEXT_BLOCK(2, 2, 3, notice);
    int ifile = 0, iresu = 0, pst = 0;
    ResultUnits ru{};
    PRESS_RETURN(ifile, iresu, ru, 1, pst);
    fio::write_line(units[3], "");
    for (const auto& l : notice) fio::write_line(units[3], "        " + l);
    fio::write_line(units[3], "");
    if (st != 0 || pst < 0) {
        // The reader reported its failure (or the user ended the pause):
        // nothing is completed.
        status = st != 0 ? (st < 0 ? st : -1) : pst;
        throw Failed{};
    }
    for (auto [t, nd, dirs, cols] : {std::tuple{&quadratic, ndc, &dirc, &cq}, std::tuple{&linear, ndl, &dirl, &cl}}) {
        t->n = std::max(0, std::min(nd, N));
        for (int i = 0; i < t->n; ++i) {
            t->dir.push_back((*dirs)[static_cast<std::size_t>(i)]);
            for (int k = 0; k < 3; ++k) t->rows.push_back((*cols)[static_cast<std::size_t>(k * N + i)]);
        }
    }
}

}  // namespace
}  // namespace talvex::rdraco_steps

namespace talvex {

void RDRACO(std::span<const int> units, bool dof6, HydroArray<float>& ccurq, HydroArray<float>& ccurq_dir,
            HydroArray<float>& ccurl, HydroArray<float>& ccurl_dir, HydroArray<float>& cdmpq,
            std::array<float, 3>& cdmpq_r, HydroArray<float>& cdmpl, std::array<float, 3>& cdmpl_r,
            VesselText& ccurd_id, int& ccur_status, int& status) {
    using namespace rdraco_steps;
    if (units.size() < 11) throw std::invalid_argument("RDRACO: the unit vector has 11 entries");
    const ToleranceScope tolerance;
    const int d = dof6 ? 6 : 3;
    status = 0;
    ccur_status = 0;
    for (HydroArray<float>* t : {&ccurl, &cdmpq, &cdmpl, &ccurq_dir, &ccurl_dir, &ccurq}) t->deallocate();
    cdmpl.allocate({d, d});
    cdmpq.allocate({d});
    cdmpl_r = {};
    set_vessel_text(ccurd_id, "");
    const int unit = units[2];
    Reader r(unit, units[10], d);
    if (unit < 1) {
        r.report(901, "A ZVF file does not hold current coefficients", SEVERITY_WARNING);
        status = -1;
        return;
    }
    try {
        // First pass: which layout the file holds.
        fio::rewind(unit);
        bool older = true, old_marker = false;
        for (;;) {
            if (r.next() != 0) break;
            const std::string five = r.line().substr(0, std::min<std::size_t>(r.line().size(), 5));
            if (five == "23501") old_marker = true;
            if (five == "23000" || five == "23500" || five == "23504" || five == "23601") {
                older = false;
                break;
            }
            if (five == "24100") {
                older = old_marker;
                break;
            }
        }
        fio::rewind(unit);
        Table quadratic, linear;
        if (older)
            old_layout(r, units, dof6, quadratic, linear, cdmpq, cdmpl, status);
        else
            read_current_layout(r, quadratic, linear, cdmpq, cdmpq_r, cdmpl, ccurd_id);
        complete(r, quadratic, ccurq, ccurq_dir);
        complete(r, linear, ccurl, ccurl_dir);
        for (int i = 2; i <= ccurq_dir.extent(1); ++i)
            if (!(ccurq_dir(i) > ccurq_dir(i - 1)))
                r.fail(912, "Direction of current coefficients are not given in increasing order", true);
        ccur_status = 1;
    } catch (const Failed&) {
        if (status == 0) status = -1;
    }
}

}  // namespace talvex
