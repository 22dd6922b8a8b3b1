// The transient motion command, its data menu and its presentations.
#include "menus/transient_command.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <vector>

#include "dialogue/dlg_questions.hpp"
#include "loads/mooring_force.hpp"
#include "menus/equilibrium_command.hpp"
#include "menus/modify_questions.hpp"
#include "model/vessel_hydro_data.hpp"
#include "menus/menu_helpers.hpp"
#include "motions/motion_services.hpp"
#include "motions/transient.hpp"
#include "numerics/kinematics.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "presentation/plot_frame.hpp"
#include "presentation/transient_plots.hpp"
#include "services/lts.hpp"
#include "services/stats_settings.hpp"
#include "services/tvqerr.hpp"
#include "tension/dynten.hpp"
#include "utility/math_constants.hpp"

namespace talvex {

// A function-local static, created on first call and shared by every caller. It keeps the selected
// point, the fixed point and the critical direction from one transient command to the next.
TransientKept& transient_kept() {
    static TransientKept kept;
    return kept;
}
// Value-initialises the kept data again, so later commands start from the struct's defaults.
void reset_transient_kept() { transient_kept() = TransientKept{}; }

namespace {
// The default table holds only DYNTEN. dynamic_tension reaches it through transient_services(), so
// a replaced entry takes effect on the next call.
TransientServices default_transient_services() { return TransientServices{DYNTEN}; }
}  // namespace

// Same pattern as transient_kept: one static table, built from the defaults on first use.
TransientServices& transient_services() {
    static TransientServices services = default_transient_services();
    return services;
}
void reset_transient_services() { transient_services() = default_transient_services(); }

namespace {

using Lines = std::vector<std::string>;
using modify::Questions;

// Indent prefixes of 5, 6 and 9 blanks for the printed blocks.
const std::string B5(5, ' '), B6(6, ' '), B9(9, ' ');
// Every DYNTEN call in this file uses one hour as the short-term duration.
constexpr float DURATION = 3600.0f;  // s, short-term duration of the dynamic tensions

void write_lines(int unit, const Lines& lines) {
    for (const std::string& l : lines) fio::write_line(unit, l);
}

// The long-term items of a command; a full list is reported under name.
void pick_items(std::string_view name, const std::vector<float>& values, const Lines& names, int msg_unit) {
    // With long-term statistics inactive, nothing is offered. values and names are parallel lists.
    // A nonzero status means the list of saved values is full; it is reported as error 11 under
    // the given command name on the message unit.
    if (LTS_ACTIVE() == 0) return;
    int st = 0;
    LTS_PICK_ITEMS(values, names, st);
    if (st != 0)
        TVQERR(name, 11, {fio::list_directed({std::string_view("Number of values to be saved is exceeded")})},
               SEVERITY_ERROR, msg_unit);
}

// Three real parameters under one heading; false on a negative status.
bool ask_three(Questions& q, std::string_view heading, const std::array<std::string, 3>& names, float lo, float hi,
               std::array<float, 3>& values) {
    // One lo/hi pair per parameter, all three with the same range.
    const float ranges[6] = {lo, hi, lo, hi, lo, hi};
    // The dialogue works on a copy, so a cancelled question (negative status) leaves the caller's
    // values untouched.
    std::array<float, 3> r = values;
    int iv[3] = {0, 0, 0};
    std::string tv[3];
    int st = 0;
    READ_PARAMETERS(q.ifile, q.iresu, q.ru, heading, 3, "RRR", names, ranges, r, iv, tv, st);
    if (st < 0) return false;
    values = r;
    return true;
}

// The 6-component position of row i of the position table, and the form
// the force routines take in the run's degrees of freedom.
std::array<float, 6> row_of(StridedView2<const float> table, int i) {
    // The table is 1-based in both row and column; columns 1 to 6 form the vessel position.
    std::array<float, 6> p{};
    for (int c = 1; c <= 6; ++c) p[static_cast<std::size_t>(c - 1)] = table(i, c);
    return p;
}
// The returned span views either p or the caller's p3, so both must outlive its use. In three
// degrees of freedom the form is X1, X2 and the sixth component; for example, p = {1,2,3,4,5,6}
// gives {1,2,6}.
std::span<const float> run_form(const std::array<float, 6>& p, std::array<float, 3>& p3, bool six) {
    if (six) return std::span<const float>(p);
    p3 = {p[0], p[1], p[5]};
    return std::span<const float>(p3);
}

// ---- motion presentation ----------------------------------------------------

std::string point_text(const std::array<float, 3>& p, std::string_view sep) {
    // print_results_lines joins the coordinates with commas; print_transient passes an empty
    // separator.
    return F(p[0], 7, 2) + std::string(sep) + F(p[1], 7, 2) + std::string(sep) + F(p[2], 7, 2);
}

Lines print_results_lines(const std::array<float, 3>& point, const TransientPointExtremes& e, float direction,
                          std::span<const float, 3> fixed) {
    // The fixed point's text is shared by the maximum-distance and minimum-distance lines. The
    // direction is held in radians and printed in degrees.
    const std::string fp = "(" + F(fixed[0], 7, 2) + " m," + F(fixed[1], 7, 2) + " m, " + F(fixed[2], 7, 2) + " m) :";
    return {"",
            B6 + "TRANSIENT MOTION OF POINT (" + point_text(point, ",") + ") (m) IN THE VESSEL",
            B6 + std::string(70, '-'),
            "",
            B6 + "Maximum offset in direction" + F(direction * DEG_PER_RAD_F, 7, 1) + " deg :",
            B6 + F(e.offset, 7, 2) + " m, after" + F(e.offset_time, 7, 1) + " s",
            "",
            B6 + "Maximum distance from point " + fp,
            B6 + F(e.far, 7, 2) + " m, after" + F(e.far_time, 7, 1) + " s",
            "",
            B6 + "Minimum distance from point " + fp,
            B6 + F(e.near, 7, 2) + " m, after" + F(e.near_time, 7, 1) + " s"};
}

// The printed transient; on the screen a pause before each row whose
// number modulo 26 is 25.
void print_transient(Questions& q, int unit, bool screen, const std::array<float, 3>& point, float dt, int K,
                     StridedView2<const float> pos, StridedView2<const float> deg, bool six) {
    // In six degrees of freedom, a row takes the point's coordinates from columns 1-3 of deg and
    // the rotations from columns 4-6 of pos, converted to degrees. In three, it takes deg columns
    // 1, 2 and 6; TRAADM has already put yaw in degrees into column 6.
    write_lines(unit, {"", "", B9 + "TRANSIENT MOTION OF POINT (" + point_text(point, "") + ") (m) IN THE VESSEL", "",
                       B5 + "Global coordinates"});
    if (six)
        fio::write_line(unit, "  Time    X1G(m)      X2G(m)      X3G(m)    X4G(deg)    X5G(deg)    X6G(deg)");
    else
        fio::write_line(unit, "    Time    X1G(m)       X2G(m)       X6G(deg)");
    float t = 0.0f;
    for (int i = 1; i <= K; ++i) {
        // The pause comes before writing rows 25, 51, 77 and so on, and only on the screen.
        if (screen && i % 26 == 25) q.press_return();
        std::string row;
        if (six) {
            row = F(t, 7, 2);
            for (int c = 1; c <= 3; ++c) row += fio::edit_G(deg(i, c), 12, 4);
            for (int c = 4; c <= 6; ++c) row += fio::edit_G(pos(i, c) * DEG_PER_RAD_F, 12, 4);
        } else {
            row = " " + F(t, 8, 2) + fio::edit_G(deg(i, 1), 13, 5) + fio::edit_G(deg(i, 2), 13, 5) +
                  fio::edit_G(deg(i, 6), 13, 5);
        }
        fio::write_line(unit, row);
        // Time is summed rather than multiplied, so row i shows (i-1)·dt up to rounding.
        t += dt;
    }
}

// ---- tension presentation ---------------------------------------------------

struct MaximumTension {
    // line is a line number; tmax is its time (s); Tmax and brk are its static maximum tension and
    // breaking strength (N).
    int line = 0;
    float tmax = 0.0f, Tmax = 0.0f, brk = 0.0f;
    // These flags record whether the WF and the combined DYNTEN calls succeeded. They decide which
    // blocks are printed and which values are offered; the T_ values are in N.
    bool wf_ok = false, lf_ok = false;
    float T_WF = 0.0f, T_LF = 0.0f, T_LW = 0.0f;
};

// The safety factor is brk/T. For example, brk = 2 000 000 N and T = 500 000 N give 4.00.
std::string safety_line(float brk, float T) {
    return B9 + "Corresponding safety factor .......................... :" + F(brk / T, 8, 2);
}

Lines maximum_tension_lines(const MaximumTension& m) {
    // Tensions are held in N and printed in kN; for example, 812 345 N prints as 812.3.
    Lines L{"", "", "", "", B9 + "MAXIMUM TENSION DURING TRANSIENT MOTION", B9 + std::string(39, '-'), "",
            B9 + "Line No." + I3(m.line) + " at time ................................ " + " :" + F(m.tmax, 8, 1) +
                " s",
            B9 + "Max. static tension .................................. :" + F(m.Tmax / 1000.0f, 8, 1) + " kN",
            safety_line(m.brk, m.Tmax)};
    // A failed WF call replaces the WF block with a single message line.
    if (!m.wf_ok) {
        L.push_back(B9 + "Not possible to calculate WF tension");
    } else {
        L.push_back("");
        L.push_back(B9 + "Max. tension incl. significant WF motion ............. :" + F(m.T_WF / 1000.0f, 8, 1) + " kN");
        L.push_back(safety_line(m.brk, m.T_WF));
    }
    // The LF block carries both the LF-only tension and the combined LF and WF tension; both
    // depend on the third DYNTEN call.
    if (!m.lf_ok) {
        L.push_back(B9 + "Not possible to calculate LF tension");
    } else {
        L.push_back("");
        L.push_back(B9 + "Max. tension incl. significant LF motion ............. :" + F(m.T_LF / 1000.0f, 8, 1) + " kN");
        L.push_back(safety_line(m.brk, m.T_LF));
        L.push_back("");
        L.push_back(B9 + "Max. tension incl. sign. LF and sign. WF motion ...... :" + F(m.T_LW / 1000.0f, 8, 1) + " kN");
        L.push_back(safety_line(m.brk, m.T_LW));
    }
    return L;
}

// Slots (1-based) of DYNTEN's fairlead results: the significant LF and WF
// tension amplitudes.
constexpr std::size_t SLOT_LF_SIGNIFICANT = 3, SLOT_WF_SIGNIFICANT = 13;

// One DYNTEN call in mode "MAX" at position p; the significant LF and WF
// tensions (N) out.  false when it failed.
bool dynamic_tension(std::span<const int, UNIT_VECTOR_LENGTH> units, int line, std::string_view method, bool wf,
                     bool lf, const std::array<float, 6>& p, bool& newlin, float& s_lf, float& s_wf) {
    // DYNTEN's output buffers are local. Only the two significant fairlead amplitudes leave this
    // function; tseg is passed as a table of 2 columns.
    std::array<float, DYNTEN_FAIR_SLOTS> tfair{};
    std::array<float, DYNTEN_ANCH_SLOTS> tanch{};
    std::array<float, DYNTEN_FAIR_SLOTS * 2> tseg{};
    float xmot = 0.0f, angrel = 0.0f, elev = 0.0f;
    // The caller's lf goes through a local copy.
    bool llf = lf;
    int st = 0;
    // newlin is passed by reference, so a sequence of calls from maximum_tension shares one value.
    transient_services().DYNTEN(line, "MAX", units, 0, 0, wf, llf, method, p, vessel_hydro_data().dof6(), newlin,
                                false, DURATION, xmot, angrel, elev, tfair, tanch,
                                StridedView2<float>(tseg.data(), DYNTEN_FAIR_SLOTS, 2), true, st);
    // On failure, s_lf and s_wf keep whatever the caller had in them.
    if (st < 0) return false;
    // The slot constants are 1-based, hence minus one.
    s_lf = tfair[SLOT_LF_SIGNIFICANT - 1];
    s_wf = tfair[SLOT_WF_SIGNIFICANT - 1];
    return true;
}

void maximum_tension(Questions& q, std::span<int, UNIT_VECTOR_LENGTH> units, float dt, int K,
                     StridedView2<const float> pos, int line, float Tmax, float tmax, bool lf) {
    const int out = units[UV_OUTPUT - 1], msg = units[UV_MESSAGE - 1];
    MaximumTension m;
    m.line = line;
    m.Tmax = Tmax;
    m.tmax = tmax;
    m.brk = mooring_system().brklin(line);
    // This gives the row at the time of the maximum: truncate (tmax+0.001)/dt and add one, clamped
    // to 1..K. For example, tmax = 12.0 and dt = 2 give 6.0005 → 6 → row 7, which is time 12.0.
    // The 0.001 keeps a value such as 11.9999 from dropping a row.
    const int r = std::clamp(static_cast<int>((tmax + 0.001f) / dt) + 1, 1, K);
    const std::array<float, 6> P = row_of(pos, r);
    bool newlin = true;
    float s_lf = 0.0f, s_wf = 0.0f;
    // The first call is WF only at row P, and starts with newlin true.
    m.wf_ok = dynamic_tension(units, line, "QEL", true, false, P, newlin, s_lf, s_wf);
    // The WF figure is the static maximum plus the significant WF amplitude.
    if (m.wf_ok) m.T_WF = Tmax + s_wf;
    // With lf set, a call with method "QS " and LF only, at the first row, comes before the
    // combined call. Only newlin carries over from it.
    if (lf) {
        float a = 0.0f, b = 0.0f;
        dynamic_tension(units, line, "QS ", false, true, row_of(pos, 1), newlin, a, b);
    }
    // The combined call overwrites s_wf when it succeeds. T_WF was already taken from the first
    // call.
    m.lf_ok = dynamic_tension(units, line, "QEL", true, true, P, newlin, s_lf, s_wf);
    if (m.lf_ok) {
        m.T_LF = Tmax + s_lf;
        // The significant amplitudes are added as a root sum of squares. For example, Tmax = 500
        // kN, LF 30 and WF 40 kN give 550 kN.
        m.T_LW = Tmax + std::sqrt(s_lf * s_lf + s_wf * s_wf);
    }
    // The block always goes to the output before the question. The report receives the same block
    // only after a yes.
    const Lines block = maximum_tension_lines(m);
    write_lines(out, block);
    int answer = 0;
    // A cancelled question leaves without offering values or writing the report.
    if (q.yesno("Results to file ?", 0, answer) < 0) return;

    // The four basic values, plus 2 with WF and 4 with LF, giving 4, 6, 8 or 10 items. They are
    // offered for any answer.
    std::vector<float> values{static_cast<float>(line), tmax, Tmax / 1000.0f, m.brk / Tmax};
    Lines names{"TRANSIENT Line T_max", "TRANSIENT Time T_max", "TRANSIENT Max Static tension",
                "TRANSIENT Safety T_static"};
    if (m.wf_ok) {
        values.insert(values.end(), {m.T_WF / 1000.0f, m.brk / m.T_WF});
        names.insert(names.end(), {"TRANSIENT T_max sign_WF incl", "TRANSIENT Safety sign_WF incl"});
    }
    if (m.lf_ok) {
        values.insert(values.end(), {m.T_LF / 1000.0f, m.brk / m.T_LF, m.T_LW / 1000.0f, m.brk / m.T_LW});
        names.insert(names.end(), {"TRANSIENT T_max sign_LF incl", "TRANSIENT Safety sign_LF incl",
                                   "TRANSIENT T_max LF and WF incl", "TRANSIENT Safety LF and WF incl"});
    }
    pick_items("TRATEN", values, names, msg);
    if (answer == 1) write_lines(units[UV_REPORT - 1], block);
}

// The tension series is already in kN.
void print_tension(Questions& q, int unit, bool screen, int line, float dt, int K, std::span<const float> tension) {
    write_lines(unit, {"", "", B9 + "TENSION IN LINE" + I3(line) + " DURING TRANSIENT", B9 + std::string(42, '-'), "",
                       "", B9 + "  Time (s)    Tension (kN )"});
    float t = 0.0f;
    for (int i = 1; i <= K; ++i) {
        fio::write_line(unit, std::string(10, ' ') + F(t, 9, 2) + "  " + F(tension[static_cast<std::size_t>(i - 1)], 12, 1));
        // Here the pause comes after rows 25, 51 and so on, unlike print_transient, which pauses
        // before them.
        if (screen && i % 26 == 25) q.press_return();
        t += dt;
    }
}

// ---- transient command ------------------------------------------------------

// The result tables of one transient command.
struct TransientTables {
    // K is the row count used by the views. It can drop below the allocated rows once TRACAL
    // reports fewer.
    int K = 0;
    std::vector<float> positions, degrees, time_axis, line_tension;
    // Per-line tables, indexed by line number minus one.
    std::array<float, MAX_LINES> max_tension{}, max_tension_time{}, min_safety{}, min_safety_time{};

    // The views are rebuilt on each call, so they follow the current K.
    StridedView2<float> pos() { return StridedView2<float>(positions.data(), K, TRANSIENT_COLUMNS); }
    StridedView2<float> deg() { return StridedView2<float>(degrees.data(), K, TRANSIENT_COLUMNS); }
};

// Allocates the tables of K rows, zero-filled, and sets the per-line tables
// to their start values; false (reported) when memory runs out.
bool allocate_tables(TransientTables& t, int K) {
    // All four tables are zero-filled to K rows; row i is time (i-1)·dt.
    try {
        const std::size_t n = static_cast<std::size_t>(K);
        t.positions.assign(n * TRANSIENT_COLUMNS, 0.0f);
        t.degrees.assign(n * TRANSIENT_COLUMNS, 0.0f);
        t.time_axis.assign(n, 0.0f);
        t.line_tension.assign(n, 0.0f);
    } catch (const std::bad_alloc&) {
        // On failure, the partly filled tables are dropped and the error is reported as STAT=1.
        t = TransientTables{};
        TVQERR_TEXT("TRAADM", fio::list_directed({std::string_view("Memory allocation error, STAT="), 1}),
                    SEVERITY_ERROR);
        return false;
    }
    // K is set only after every allocation succeeded.
    t.K = K;
    t.max_tension.fill(0.0f);
    t.max_tension_time.fill(0.0f);
    // The minimum safety factors start at TRANSIENT_NO_SAFETY rather than zero, since summary
    // picks the smallest.
    t.min_safety.fill(TRANSIENT_NO_SAFETY);
    t.min_safety_time.fill(0.0f);
    return true;
}

// Asks the time step and the simulation time; false on a negative status.
bool ask_times(Questions& q, int out, float& dt, float& T) {
    // Each pass re-offers 2 s as the default step.
    for (;;) {
        dt = 2.0f;
        if (q.real("Time step (s)", dt, TRANSIENT_MIN_STEP, TRANSIENT_MAX_STEP) < 0) return false;
        // Without the dialogue's range check the value is taken as typed;
        // a step outside its range would make the row count meaningless.
        if (dt >= TRANSIENT_MIN_STEP && dt <= TRANSIENT_MAX_STEP) break;
        write_lines(out, {"", B5 + "The time step must be between 0.01 and 10.00 s"});
    }
    for (;;) {
        T = 200.0f;
        // The lower bound of the simulation time is the chosen step.
        if (q.real("Simulation time (s)", T, dt, TRANSIENT_MAX_TIME) < 0) return false;
        // A time that is too long is refused with the maximum shown, and the question is asked
        // again.
        if (T > TRANSIENT_MAX_TIME) {
            write_lines(out, {"", B5 + "The specified simulation time is too long !",
                              B5 + "Maximum simulation time is " + F(TRANSIENT_MAX_TIME, 10, 2) + " s "});
            continue;
        }
        // Accepted when T is at least dt; otherwise the question is asked again.
        if (T >= dt) return true;
        write_lines(out, {"", B5 + "The simulation time must be at least the time step"});
    }
}

struct Summary {
    // Line numbers of the largest tension and the smallest safety factor; both stay 0 when there
    // are no lines.
    int lmax = 0, lsf = 0;
};

// The line with the largest tension and the one with the smallest safety
// factor, the first of equal lines winning; printed on the output and the
// report unit and offered to the long-term list.
Summary summary(std::span<int, UNIT_VECTOR_LENGTH> units, const TransientTables& t) {
    // With no lines, nothing is printed or offered and both numbers stay 0.
    const int nlin = mooring_sizes()(MS_NLIN);
    Summary s;
    if (nlin < 1) return s;
    const auto& list = mooring_system().line_list;
    s.lmax = s.lsf = list(1);
    for (int n = 2; n <= nlin; ++n) {
        const int L = list(n);
        if (t.max_tension[static_cast<std::size_t>(L - 1)] > t.max_tension[static_cast<std::size_t>(s.lmax - 1)])
            s.lmax = L;
        if (t.min_safety[static_cast<std::size_t>(L - 1)] < t.min_safety[static_cast<std::size_t>(s.lsf - 1)])
            s.lsf = L;
    }
    // Indices into the per-line tables (line number minus one).
    const std::size_t a = static_cast<std::size_t>(s.lmax - 1), b = static_cast<std::size_t>(s.lsf - 1);
    const Lines L{"",
                  B5 + "Maximum tension during transient occurs in line" + I3(s.lmax) + " at t =" +
                      F(t.max_tension_time[a], 7, 1) + " s",
                  B5 + "Maximum tension =" + F(t.max_tension[a] / 1000.0f, 9, 1) + " kN",
                  "",
                  B5 + "Minimum safety factor during transient occurs in line" + I3(s.lsf) + " at t =" +
                      F(t.min_safety_time[b], 6, 1) + " s",
                  B5 + "Minimum safety factor =" + F(t.min_safety[b], 8, 2),
                  ""};
    // The summary goes to both the output and the report, without a question.
    write_lines(units[UV_OUTPUT - 1], L);
    write_lines(units[UV_REPORT - 1], L);
    pick_items("TRAADM",
               {static_cast<float>(s.lmax), t.max_tension_time[a], t.max_tension[a] / 1000.0f, static_cast<float>(s.lsf),
                t.min_safety_time[b], t.min_safety[b]},
               {"TRANSIENT Line with T_max", "TRANSIENT Time line T_max", "TRANSIENT T_max line",
                "TRANSIENT Line Min safety", "TRANSIENT Time Min safety", "TRANSIENT Min safety"},
               units[UV_MESSAGE - 1]);
    return s;
}

// Moves the vessel to the last row: the line state first, the position only
// when that succeeded; then the force there at rest, without line tensions.
void remain_in_last_position(std::span<int, UNIT_VECTOR_LENGTH> units, std::span<float> position,
                             StridedView2<const float> pos, int K) {
    // Order matters: the line state is updated first, and a failure there leaves position and the
    // force flag untouched.
    const int msg = units[UV_MESSAGE - 1];
    const bool six = vessel_hydro_data().dof6();
    const std::array<float, 6> last = row_of(pos, K);
    std::array<float, 3> p3{};
    const std::span<const float> form = run_form(last, p3, six);
    int st = 0;
    UPDATE_TENS_ETC(form, msg, st);
    if (st < 0) return;
    // All six components are copied, even in a three-degree-of-freedom run.
    std::copy(last.begin(), last.end(), position.begin());
    // Marks the environment forces as no longer valid for the new position.
    ENV_FORCES_VALID() = 0;
    // force and zero take the run's form length, 3 or 6 components.
    std::array<float, 6> force{}, zero{};
    motions_services().FMTOT(std::span<float>(force.data(), form.size()), form,
                             std::span<const float>(zero.data(), form.size()), msg, st, {});
}

}  // namespace

void TRANSIENT_DATA_MODIFICATION(std::span<int, UNIT_VECTOR_LENGTH>, float pi, std::string&,
                                 std::span<float, 3> fixed_point, float& critical_direction) {
    // The menu repeats until it is cancelled or choice 0 is picked.
    Questions q;
    const std::vector<std::string> items{"Coordinates of fixed point", "Critical direction"};
    for (;;) {
        int choice = 0;
        if (q.menu("TRANSIENT. DATA MODIFICATION", items, choice) < 0 || choice == 0) return;
        if (choice == 2) {
            // The direction is asked in degrees and stored in radians, only on a non-negative
            // status. For example, pi/2 shows as 90 and is stored back as pi/2.
            float deg = critical_direction * 180.0f / pi;
            if (q.real("Critical direction (deg)", deg, -180.0f, 360.0f) >= 0) critical_direction = deg * pi / 180.0f;
        } else {
            // A copy, so the fixed point changes only when all three coordinates were accepted.
            std::array<float, 3> p{fixed_point[0], fixed_point[1], fixed_point[2]};
            if (ask_three(q, "Global coordinates of fixed point",
                          {"X1-coordinate (m)", "X2-coordinate (m)", "X3-coordinate (m)"}, -10000.0f, 10000.0f, p))
                std::copy(p.begin(), p.end(), fixed_point.begin());
        }
    }
}

void TRAMOT(std::span<int, UNIT_VECTOR_LENGTH> units, float dt, int K, StridedView2<const float> transient_positions,
            StridedView2<float> transient_degrees, std::span<float> transient_time_axis, float critical_direction,
            std::span<const float, 3> fixed_point) {
    Questions q;
    const int out = units[UV_OUTPUT - 1], report = units[UV_REPORT - 1];
    PRINT_TEXT_BLOCK(1, 0, 1, Lines{"Transient motion can be computed for a given point in the vessel"});
    // A reference into the kept data: the point chosen last time is the default, and the new
    // answer is kept for the next command.
    std::array<float, 3>& point = transient_kept().point;
    if (!ask_three(q, "Specify point (3 coordinates)", {"X1 - coord. (m)", "X2 - coord. (m)", "X3 - coord. (m)"},
                   -1000.0f, 1000.0f, point))
        return;
    const StridedView2<const float>& pos = transient_positions;
    // Fills deg columns 1-3 with the point's global coordinates at every row. Columns 4-6 keep the
    // rotations in degrees that TRAADM stored.
    for (int i = 1; i <= K; ++i)
        TRANSIENT_POINT_POSITION(pos(i, 1), pos(i, 2), pos(i, 3), pos(i, 4), pos(i, 5), pos(i, 6), point[0], point[1],
                                 point[2], transient_degrees(i, 1), transient_degrees(i, 2), transient_degrees(i, 3));
    const StridedView2<const float> deg = transient_degrees;
    const bool six = vessel_hydro_data().dof6();
    const std::array<std::string, TRANSIENT_CAPTION_LINES> caption{
        "  Transient of point :" + F(point[0], 7, 1) + F(point[1], 7, 1) + F(point[2], 7, 1) + " m on vessel*.",
        " *.", " *.", " *."};
    // Columns of the tables as series.
    auto column = [K](StridedView2<const float> t, int c) {
        return std::span<const float>(&t(1, c), static_cast<std::size_t>(K));
    };
    const Lines items{"PRINT RESULTS", "PRINT TRANSIENT", "DRAW MOTION IN NORTH - EAST SYSTEM",
                      "DRAW TIME SERIES OF TRANSIENT MOTION"};
    for (;;) {
        int choice = 0;
        if (q.menu("TRANSIENT. MOTION PRESENTATION", items, choice) < 0 || choice == 0) return;
        int answer = 0;
        // Choice 2 prints to the screen with pauses, then to the report without pauses after a
        // yes.
        if (choice == 2) {
            print_transient(q, out, true, point, dt, K, pos, deg, six);
            if (q.yesno("Results to file ?", 0, answer) < 0) continue;
            if (answer == 1) print_transient(q, report, false, point, dt, K, pos, deg, six);
        } else if (choice == 3 || choice == 4) {
            if (K < 1) continue;
            // The screen plot is offered first, then the file plot. A cancelled question leaves
            // both, and a no skips only that one.
            for (const bool screen : {true, false}) {
                if (q.yesno(screen ? "Plot on screen ?" : "Plot to file ?", screen ? 1 : 0, answer) < 0) break;
                if (answer != 1) continue;
                std::string text(80, ' ');
                if (choice == 3) {
                    // The track uses north and east from deg and yaw from pos column 6, which is
                    // in radians. continue then skips the device question.
                    TRANSIENT_TRACK_PLOT(units, text, 0, PI_F, column(deg, 1), column(deg, 2), column(pos, 6),
                                         caption, K, dt, 0.0f, 0.0f, screen);
                    continue;
                }
                // The device is asked here, with the screen or the numbered-plot
                // code as default; a question left leaves the plot.
                int code = units[(screen ? UV_SCREEN_PLOT : UV_NEXT_PLOT) - 1], status = 0;
                ASK_PLOT_DEVICE(text, code, status);
                if (status < 0) continue;
                const std::string title = "              TRANSIENT MOTION*.";
                // Six degrees of freedom give two plots, translations then rotations; three give
                // one plot with yaw.
                if (six) {
                    PLTRTI(code, units, title, "X1: Northwards (m)*.", "X2: Eastwards (m)*.", "Z-position (m)*.",
                           caption, column(deg, 1), column(deg, 2), column(deg, 3), K, dt, transient_time_axis,
                           screen);
                    PLTRTI(code, units, title, "Roll (deg)*.", "Pitch (deg)*.", "Yaw (deg)*.", caption, column(deg, 4),
                           column(deg, 5), column(deg, 6), K, dt, transient_time_axis, screen);
                } else {
                    PLTRTI(code, units, title, "X1: Northwards (m)*.", "X2: Eastwards (m)*.", "Yaw (deg)*.", caption,
                           column(deg, 1), column(deg, 2), column(deg, 6), K, dt, transient_time_axis, screen);
                }
            }
        } else {
            if (K < 1) continue;
            // Choice 1 computes the offset along the critical direction and the distances to the
            // fixed point over all K rows.
            const TransientPointExtremes e = TRANSIENT_POINT_EXTREMES(dt, K, deg, critical_direction, fixed_point);
            const Lines block = print_results_lines(point, e, critical_direction, fixed_point);
            write_lines(out, block);
            if (q.yesno("Results to file ?", 0, answer) < 0) continue;
            // Items are offered once the question is answered, whatever the answer; the report
            // gets the block only on a yes.
            pick_items("TRAMOT", {e.offset, e.offset_time, e.far, e.far_time, e.near, e.near_time},
                       {"TRANSIENT Max offset in dir", "TRANSIENT Time offset in dir", "TRANSIENT Max dist from point",
                        "TRANSIENT Time max dist point", "TRANSIENT Min dist from point",
                        "TRANSIENT Time min dist point"},
                       units[UV_MESSAGE - 1]);
            if (answer == 1) write_lines(report, block);
        }
    }
}

void TRATEN(std::span<int, UNIT_VECTOR_LENGTH> units, float dt, int K, StridedView2<const float> transient_positions,
            std::span<float> transient_time_axis, std::span<const int, 2> line_pair,
            std::span<const float, MAX_LINES> line_max_tension, std::span<const float, MAX_LINES> line_max_tension_time,
            std::span<float> transient_line_tension, bool lf) {
    Questions q;
    const int out = units[UV_OUTPUT - 1], msg = units[UV_MESSAGE - 1];
    MOORING_SYSTEM& ms = mooring_system();
    const int nlin = mooring_sizes()(MS_NLIN);
    PRINT_TEXT_BLOCK(1, 1, 1, Lines{"Line Tension During Transient"});

    // Only listed lines count. When all are broken, the command ends before asking for a line.
    bool any_intact = false;
    for (int n = 1; n <= nlin; ++n) any_intact = any_intact || ms.intact(ms.line_list(n)) != 0;
    if (!any_intact) {
        write_lines(out, {"", "** All lines are broken **"});
        return;
    }

    // The line: listed and intact.
    const int first = ms.line_list(1), last = ms.line_list(nlin);
    // The default is the first entry of line_pair; TRAADM passes the line of largest tension.
    int line = line_pair[0];
    for (;;) {
        // The range runs from the first to the last listed line. LINOK then checks that the number
        // is actually listed, and where = 0 asks again.
        if (q.integer("Line number", line, std::min(first, last), std::max(first, last)) < 0) return;
        int where = 0;
        LINOK(line, nlin, ms.line_list.data.data(), 1, out, where);
        if (where == 0) continue;
        if (ms.intact(line) != 0) break;
        // A broken line is refused and the question is asked again.
        write_lines(out, {"", "** Line number " + I3(line) + " is broken **", ""});
    }

    // The tension series of the line.
    const bool six = vessel_hydro_data().dof6();
    std::array<float, MAX_LINES> tensions{};
    // FMMOOR fills the tensions of every line at each row. Only the chosen line's value is kept,
    // converted to kN; a failing row ends the command.
    for (int m = 1; m <= K; ++m) {
        const std::array<float, 6> p = row_of(transient_positions, m);
        std::array<float, 3> p3{};
        const std::span<const float> form = run_form(p, p3, six);
        std::array<float, 6> force{};
        int st = 0;
        FMMOOR(form, std::span<float>(force.data(), form.size()), msg, st, tensions);
        if (st < 0) return;
        transient_line_tension[static_cast<std::size_t>(m - 1)] = tensions[static_cast<std::size_t>(line - 1)] / 1000.0f;
    }

    // The maximum and its time come from the caller's per-line tables, not from the series just
    // computed.
    const std::size_t l = static_cast<std::size_t>(line - 1);
    write_lines(out, {"", B9 + "Maximum tension in line" + I3(line),
                      B9 + F(line_max_tension[l] / 1000.0f, 11, 2) + " kN at time" + F(line_max_tension_time[l], 9, 1) +
                          " s",
                      ""});

    const Lines items{"PRINT TENSION DURING TRANSIENT", "DRAW LINE TENSION", "MAXIMUM TENSION"};
    // Only the first K entries of the tension table are presented.
    const std::span<const float> series(transient_line_tension.data(), static_cast<std::size_t>(K));
    for (;;) {
        // The heading is printed again before each menu.
        PRINT_TEXT_BLOCK(2, 0, 1, Lines{"TRANSIENT. TENSION PRESENTATION          TALVEX"});
        int choice = 0;
        if (q.menu("TRANSIENT. TENSION PRESENTATION", items, choice) < 0 || choice == 0) return;
        int answer = 0;
        if (choice == 1) {
            print_tension(q, out, true, line, dt, K, series);
            if (q.yesno("Results to file ?", 0, answer) < 0) continue;
            if (answer == 1) print_tension(q, units[UV_REPORT - 1], false, line, dt, K, series);
        } else if (choice == 2) {
            for (const bool screen : {true, false}) {
                if (q.yesno(screen ? "Plot to screen ?" : "Plot to file ?", screen ? 1 : 0, answer) < 0) break;
                if (answer != 1) continue;
                std::string text(80, ' ');
                TRANSIENT_TENSION_PLOT(units, text, 0, K, dt, series, transient_time_axis, line, screen);
            }
        } else {
            // The static maximum and its time for the chosen line are passed on, with the caller's
            // lf flag.
            maximum_tension(q, units, dt, K, transient_positions, line, line_max_tension[l], line_max_tension_time[l],
                            lf);
        }
    }
}

void TRAADM(std::span<int, UNIT_VECTOR_LENGTH> units, std::span<float> position) {
    // The position must have six components; TRACAL and remain_in_last_position read or write all
    // six.
    if (position.size() < 6) throw std::logic_error("TRAADM: the position has 6 components");
    Questions q;
    const int out = units[UV_OUTPUT - 1];
    write_lines(out, {"", "", "NOTE !", "Present position may be restored after transient."});

    float dt = 0.0f, T = 0.0f;
    if (!ask_times(q, out, dt, T)) return;

    TransientTables t;
    // The row count comes from dt and T; an allocation failure ends the command.
    if (!allocate_tables(t, transient_rows(dt, T))) return;

    const int nlin = mooring_sizes()(MS_NLIN);
    int K = t.K;
    int status = 0;
    // TRACAL fills the position table and the per-line extremes, starting from the present
    // position; K is passed in and read back below as the row count.
    TRACAL(units, dt, K, std::span<const float, 6>(position.data(), 6), t.pos(), nlin,
           std::span<const std::int32_t>(mooring_system().line_list.data), t.max_tension, t.max_tension_time,
           t.min_safety, t.min_safety_time, status);
    // Only a complete run offers, at the end, to keep the vessel in the last position.
    const bool complete = status == 0;
    // After a failure the presentations see the rows computed; with none
    // there is nothing to present.
    if (K < 1) return;
    // The presentations see only the rows TRACAL reports.
    t.K = K;
    StridedView2<float> pos = t.pos(), deg = t.deg();
    // Rotations are stored in degrees in deg columns 4-6; columns 1-3 are filled per point by
    // TRAMOT.
    for (int i = 1; i <= K; ++i)
        for (int c = 4; c <= 6; ++c) deg(i, c) = pos(i, c) * DEG_PER_RAD_F;

    // The summary is computed once; its two lines seed TRATEN's line question.
    const Summary s = summary(units, t);

    TransientKept& kept = transient_kept();
    const Lines items{"DATA MODIFICATION", "TRANSIENT MOTION OF SELECTED POINT", "TENSION DURING TRANSIENT"};
    for (;;) {
        int choice = 0;
        // A cancelled menu returns at once, skipping the last-position question; choice 0 goes on
        // to it.
        if (q.menu("TRANSIENT", items, choice) < 0) return;
        if (choice == 0) break;
        if (choice == 2) {
            TRAMOT(units, dt, K, pos, deg, t.time_axis, kept.critical_direction, kept.fixed_point);
        } else if (choice == 3) {
            const std::array<int, 2> pair{s.lmax, s.lsf};
            // line_pair holds the largest-tension line, then the smallest-safety line. lf is
            // always true here.
            TRATEN(units, dt, K, pos, t.time_axis, pair, t.max_tension, t.max_tension_time, t.line_tension, true);
        } else {
            std::string text(80, ' ');
            // Changes go into the kept data, so the next TRAMOT and later commands use them.
            TRANSIENT_DATA_MODIFICATION(units, PI_F, text, kept.fixed_point, kept.critical_direction);
        }
    }
    if (!complete) return;

    int answer = 0;
    // The default answer is no; only an explicit yes moves the vessel.
    if (q.yesno("Shall vessel remain in last position of transient ?", 0, answer) < 0 || answer != 1) return;
    remain_in_last_position(units, position, pos, K);
}

}  // namespace talvex
