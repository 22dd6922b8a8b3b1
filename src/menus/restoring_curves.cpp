// The restoring-force command.
#include "statics/characteristic_tables.hpp"
#include "menus/restoring_curves.hpp"
#include "utility/math_constants.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "services/filadm.hpp"
#include "services/refused_output.hpp"
#include "services/io_units.hpp"
#include "services/tvqerr.hpp"
#include "dialogue/dlg_questions.hpp"
#include "dialogue/dlg_switches.hpp"
#include "numerics/kinematics.hpp"
#include "loads/mooring_force.hpp"
#include "presentation/result_plots.hpp"
#include "loads/restoring_stiffness.hpp"
#include "loads/thrust_forces.hpp"
#include "model/mooring_system.hpp"
#include "model/thruster_system.hpp"
#include "menus/menu_helpers.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"

namespace talvex {

namespace {

constexpr int NSTEP = RESTORING_CURVE_POINTS;
constexpr int TABLE_WIDTH = 67;        // header lines after the indentation
constexpr int TITLE_WIDTH = 28;        // column titles of the curve files
constexpr int VALUES_PER_RECORD = 10;  // rows of the line-tension file

// Each row is padded to TABLE_WIDTH by widened before it is printed under the indentation.
const char* const OFFSET_HEADER[] = {
    " -----------------------------------------------------------------",
    "  Offset    Force in    Force in       Moment    Maximum    Line",
    "            given       transverse               Tension   number",
    "            direction   direction",
    "   (m)        (kN)        (kN)          (kNm)     (kN)",
    " -----------------------------------------------------------------",
};
const char* const ROTATION_HEADER[] = {
    " -----------------------------------------------------------------",
    "  Rotation   Force   in Direction    Moment      Max.       Line",
    "                       rel. North               Tension    number",
    "    (deg)     (kN)        (deg)       (kNm)       (kN)",
    " -----------------------------------------------------------------",
};

// s blank-padded to w characters; a longer s is kept whole.
std::string widened(std::string s, int w) {
    // Padding only: "abc" with w 5 becomes "abc  ", and a string of w or more characters is
    // returned as it is.
    if (s.size() < static_cast<std::size_t>(w)) s.resize(static_cast<std::size_t>(w), ' ');
    return s;
}

// The eleven steps of one run of the command.
struct Curves {
    int mode = 0;            // 0 offsets, 1 rotations
    bool thrust = false;     // thruster force included
    float direction = 0.0f;  // offset direction as typed, deg
    // a holds the abscissa (m in offset mode, deg in rotation mode). In offset mode f1 and f2 are
    // the forces along and across the direction; in rotation mode f1 is the force magnitude and f2
    // its direction in deg. Forces are in N, moments in N·m.
    std::array<float, NSTEP> a{}, f1{}, f2{}, m{}, tmax{};
    // Line number of the largest tension at each step, 0 when no listed line has a positive
    // tension.
    std::array<int, NSTEP> lmax{};
    std::vector<int> lines;  // the line list, in list order
    // Tension of listed line j at step k: tension[k][j], N.
    std::array<std::array<float, MAX_LINES>, NSTEP> tension{};
    // Overwritten at every step, so the printout shows the thrust of the last step evaluated.
    float thrust_magnitude = 0.0f, thrust_direction = 0.0f, thrust_moment = 0.0f;
};

// One real through the parameter question whose name is the prompt.
int ask_prompted_real(int& ifile, int& iresu, ResultUnits& ru, const std::string& prompt, float& value, float lo,
                      float hi) {
    const std::array<std::string, 1> names{prompt};
    const std::array<float, 2> range{lo, hi};
    std::array<float, 1> r{value};
    std::array<int, 1> iv{0};
    std::array<std::string, 1> tv;
    int st = 0;
    READ_PARAMETERS(ifile, iresu, ru, prompt, 1, "R", names, range, r, iv, tv, st);
    // value changes only when the answer was not aborted; the status is returned for the caller to
    // test.
    if (st >= 0) value = r[0];
    return st;
}

// Force of the mooring (and thrusters) at the working position p (ndof
// components) in global axes (F1, F2) with the yaw moment; the line tensions
// go into step k of the table.  False after a failure (reported).
bool evaluate(Curves& c, int k, std::span<const float> p, int err, float& F1, float& F2, float& M) {
    // n is the number of degrees of freedom of the working position (3 or 6) and sizes every force
    // span.
    const std::size_t n = p.size();
    std::array<float, 6> fm{}, ft{}, tot{};
    std::array<float, MAX_LINES> tens{};
    int st = 0;
    FMMOOR(p, std::span<float>(fm.data(), n), err, st, tens);
    if (st < 0) {
        TVQERR("PDRES", std::nullopt, std::initializer_list<std::string_view>{}, SEVERITY_PASSED_UP, err);
        return false;
    }
    // Starting at 0 means lmax stays 0 when no tension is positive.
    float tmax = 0.0f;
    int lmax = 0;
    for (std::size_t j = 0; j < c.lines.size(); ++j) {
        // The line list holds 1-based line numbers, hence the -1 index into the tension array.
        const float T = tens[static_cast<std::size_t>(c.lines[j] - 1)];
        c.tension[static_cast<std::size_t>(k)][j] = T;
        // Only a strictly greater tension takes over: the first of equal
        // largest tensions stays.
        if (T > tmax) {
            tmax = T;
            lmax = c.lines[j];
        }
    }
    c.tmax[static_cast<std::size_t>(k)] = tmax;
    c.lmax[static_cast<std::size_t>(k)] = lmax;
    if (c.thrust) {
        const std::array<float, 6> still{};
        // Thrust is evaluated with zero velocity; its magnitude uses the first two components and
        // its moment the last, which is yaw in both 3 and 6 degrees of freedom.
        FMTHRU(p, std::span<const float>(still.data(), n), std::span<float>(ft.data(), n), err, st);
        if (st < 0) return false;  // FMTHRU has reported the cause
        c.thrust_magnitude = std::sqrt(ft[0] * ft[0] + ft[1] * ft[1]);
        c.thrust_direction = ATAN2_0_2PI(PI_F, ft[1], ft[0]);
        c.thrust_moment = ft[n - 1];
    }
    // With thrust off, ft stays zero and the total is the mooring force alone.
    for (std::size_t i = 0; i < n; ++i) tot[i] = fm[i] + ft[i];
    // In 6 degrees of freedom the force and moment triples are each rotated by roll, pitch and yaw
    // into global axes; in 3 the horizontal force is rotated by yaw p[2], and the yaw moment needs
    // no rotation.
    if (n == 6) {
        float g[3], h[3];
        ROTATE_6DOF(g, tot.data(), p[3], p[4], p[5]);
        ROTATE_6DOF(h, tot.data() + 3, p[3], p[4], p[5]);
        F1 = g[0];
        F2 = g[1];
        M = h[2];
    } else {
        float g[3] = {0.0f, 0.0f, 0.0f};
        ROTATE_2D(g, std::span<const float>(tot.data(), 2), p[2]);
        F1 = g[0];
        F2 = g[1];
        M = tot[2];
    }
    return true;
}

// Forces and moments are printed in kN and kNm; in rotation mode f2 is a direction in degrees and
// so is printed unscaled.
void print_block(int unit, const Curves& c) {
    const std::string in = blanks(9);
    for (int i = 0; i < 4; ++i) fio::write_line(unit, "");
    if (c.mode == 0) {
        fio::write_line(unit, in + "* RESTORING FORCE *");
        fio::write_line(unit, in + std::string(19, '-'));
    } else {
        fio::write_line(unit, in + "* RESTORING MOMENT *");
        fio::write_line(unit, in + std::string(20, '-'));
    }
    if (c.thrust) {
        fio::write_line(unit, in + "Thrust" + F(c.thrust_magnitude / 1000.0f, 9, 1) + " kN in" +
                                  F(c.thrust_direction * DEG_PER_RAD_F, 7, 1) + " deg. rel. vessel. " + "Moment =" +
                                  G(c.thrust_moment / 1000.0f, 10, 4) + " kNm");
    }
    fio::write_line(unit, "");
    if (c.mode == 0) {
        fio::write_line(unit, in + "Offset in Direction" + F(c.direction, 6, 0) + " deg. rel. " + "North");
        for (const char* h : OFFSET_HEADER) fio::write_line(unit, in + widened(h, TABLE_WIDTH));
    } else {
        for (const char* h : ROTATION_HEADER) fio::write_line(unit, in + widened(h, TABLE_WIDTH));
    }
    // One row per step, so each block has NSTEP rows.
    for (std::size_t k = 0; k < NSTEP; ++k) {
        if (c.mode == 0) {
            fio::write_line(unit, in + " " + F(c.a[k], 7, 1) + "  " + F(c.f1[k] / 1000.0f, 11, 1) + "  " +
                                      F(c.f2[k] / 1000.0f, 11, 1) + "  " + G(c.m[k] / 1000.0f, 10, 4) + "  " +
                                      F(c.tmax[k] / 1000.0f, 8, 1) + "  " + I(c.lmax[k], 5) + blanks(4));
        } else {
            fio::write_line(unit, in + " " + F(c.a[k], 8, 1) + "   " + F(c.f1[k] / 1000.0f, 9, 1) + "  " +
                                      F(c.f2[k], 10, 1) + "  " + G(c.m[k] / 1000.0f, 10, 4) + " " +
                                      F(c.tmax[k] / 1000.0f, 10, 1) + "  " + I(c.lmax[k], 5) + blanks(4));
        }
    }
    fio::write_line(unit, in + " " + std::string(65, '-') + " ");
}

// Record layout: a title, the column and block counts, six column titles (which the 6 matches),
// NSTEP, and then one row per step.
std::vector<std::string> restor_records(const Curves& c) {
    std::vector<std::string> r;
    if (c.mode == 0) {
        r.push_back(" Restoring force in" + F(c.direction, 7, 1) + " deg.");
        r.push_back("  " + I(6, 5) + I(1, 5));
        r.push_back(widened(" Offset (m)", TITLE_WIDTH));
        r.push_back(" Force (kN) in" + F(c.direction, 7, 1) + " deg.");
        r.push_back(widened(" Force in transv. dir. (kN)", TITLE_WIDTH));
    } else {
        r.push_back(" Restoring moment");
        r.push_back("  " + I(6, 5) + I(1, 5));
        r.push_back(widened(" Rotation (deg)", TITLE_WIDTH));
        r.push_back(widened(" Force (kN)", TITLE_WIDTH));
        r.push_back(widened(" Force dir. (deg)", TITLE_WIDTH));
    }
    r.push_back(widened(" Moment (kNm)", TITLE_WIDTH));
    r.push_back(widened(" Max. tens. (kN)", TITLE_WIDTH));
    r.push_back(widened(" Line number", TITLE_WIDTH));
    r.push_back(I(NSTEP, 5));
    for (std::size_t k = 0; k < NSTEP; ++k) {
        if (c.mode == 0) {
            r.push_back(F(c.a[k], 8, 2) + F(c.f1[k] / 1000.0f, 13, 1) + F(c.f2[k] / 1000.0f, 13, 1) +
                        G(c.m[k] / 1000.0f, 12, 4) + F(c.tmax[k] / 1000.0f, 10, 1) + I(c.lmax[k], 5));
        } else {
            r.push_back(F(c.a[k], 9, 2) + F(c.f1[k] / 1000.0f, 11, 1) + F(c.f2[k], 12, 1) +
                        G(c.m[k] / 1000.0f, 12, 4) + F(c.tmax[k] / 1000.0f, 12, 1) + I(c.lmax[k], 5));
        }
    }
    return r;
}

std::vector<std::string> ten_res_records(const Curves& c) {
    std::vector<std::string> r;
    const int nlin = static_cast<int>(c.lines.size());
    if (c.mode == 0)
        r.push_back(" Line tens. as a function of offset in" + F(c.direction, 7, 1) + " deg.");
    else
        r.push_back(" Line tens. as a function of rot. about z-axis");
    // The column count is one abscissa plus one tension per listed line.
    r.push_back("  " + I(nlin + 1, 5) + I(1, 5));
    r.push_back(widened(c.mode == 0 ? " Offset (m)" : " Rotation (deg)", TITLE_WIDTH));
    for (int L : c.lines) r.push_back(" Tension in line" + I(L, 3) + " (kN)");
    r.push_back(I(NSTEP, 5));
    for (std::size_t k = 0; k < NSTEP; ++k) {
        // The abscissa and every line's tension, ten values to a record.
        std::string rec = G(c.a[k], 13, 5);
        // The abscissa already counts as the first value. With 25 lines, step k fills records of
        // 10, 10 and 6 values: the abscissa and 9 tensions, then 10, then 6.
        int on_record = 1;
        for (int j = 0; j < nlin; ++j) {
            if (on_record == VALUES_PER_RECORD) {
                r.push_back(rec);
                rec.clear();
                on_record = 0;
            }
            rec += G(c.tension[k][static_cast<std::size_t>(j)] / 1000.0f, 13, 5);
            ++on_record;
        }
        // The last record is always pushed; with no lines it holds only the abscissa.
        r.push_back(rec);
    }
    return r;
}

// Writes the records to the named file on unit (replacing an existing one)
// and says on out what came of it.  False when the file could not be
// opened or written.
bool write_curve_file(int unit, int out, const std::string& name, const std::vector<std::string>& records,
                      const char* done) {
    // Opened as every result file is: never a file in use or a read-only
    // one, an earlier file kept as ".bak".
    if (const int ost = OPEN_WRITTEN_FILE(unit, name, true); ost != 0) {
        fio::write_line(out, "");
        fio::write_line(out, " *** WARNING ***");
        fio::write_line(out, " Unsuccessful attempt to open file" + fio::edit_A(name, 12));
        fio::write_line(out, " " + written_file_refusal(ost, name));
        report_refused_output(name, ost);
        return false;
    }
    int st = 0;
    for (const std::string& rec : records)
        if (st == 0) st = fio::write_line(unit, rec);
    // The unit is closed even after a failed write, and a failed close also counts as a failure.
    const int cst = fio::close(unit);
    if (st != 0 || cst != 0) {
        // A file that could not be written whole is not reported as written.
        fio::write_line(out, "");
        fio::write_line(out, " *** WARNING ***");
        fio::write_line(out, " Unsuccessful attempt to write file" + fio::edit_A(name, 12));
        return false;
    }
    fio::write_line(out, "");
    fio::write_line(out, std::string(done) + name);
    fio::write_line(out, "");
    return true;
}

void write_curve_files(int unit, int out, const Curves& c) {
    // The tension file is written only when the force file succeeded.
    if (!write_curve_file(unit, out, "restor.npl", restor_records(c),
                          " *** Restoring force has been written to file : "))
        return;
    write_curve_file(unit, out, "ten_res.npl", ten_res_records(c), " *** Line tensions have been written to file : ");
}

void print_stiffness(int unit, std::span<const float, 6> p0, const StiffnessMatrix& K) {
    fio::write_list(unit, {std::string_view(" ")});
    fio::write_list(unit, {std::string_view(" ***** Mooring stiffness at position"), p0[0], p0[1], p0[2], p0[3], p0[4],
                           p0[5], std::string_view(" *****")});
    fio::write_list(unit, {std::string_view(" ")});
    // Output line c lists column c of K, with the row index running along the line.
    for (int c = 0; c < 6; ++c) {
        std::string line;
        for (int r = 0; r < 6; ++r) line += fio::edit_E(static_cast<double>(K[r][c]), 13, 5);
        fio::write_line(unit, line);
    }
    fio::write_list(unit, {std::string_view(" ")});
}

}  // namespace

void PDRES(bool six_dof, std::span<const float> position) {
    IoUnitsBlock& io = io_units();
    const int out = io.unit(UV_OUTPUT), rep = io.unit(UV_REPORT), curve = io.unit(UV_FILE_2),
              err = io.unit(UV_MESSAGE);
    // Every later step reads six components of position, so any other length is refused before any
    // question is asked.
    if (position.size() != 6) {
        TVQERR("PDRES", 3, {" The vessel position must have 6 components"}, SEVERITY_ERROR, err);
        return;
    }
    const std::span<const float, 6> p0(position.data(), 6);

    Curves c;
    // Clamping to [0, MAX_LINES] keeps every list index within the rows of the tension table.
    const int nlin = std::clamp<int>(mooring_sizes()(MS_NLIN), 0, MAX_LINES);
    for (int j = 1; j <= nlin; ++j) c.lines.push_back(mooring_system().line_list(j));

    // Dialogue; a negative status (abort, end of input) ends the command.
    int ifile = 0, iresu = 0, st = 0, answer = 0;
    ResultUnits ru{0, 0};
    // The thruster question is asked only when thrusters exist, and its default answer is yes.
    if (thruster_arrays().nthrus > 0) {
        YESNO(ifile, iresu, ru, "Include forces from thrusters ?", 1, answer, st);
        if (st < 0) return;
        c.thrust = answer == 1;
    }
    YESNO(ifile, iresu, ru, "Do you want rotation about vertical axis ?", 0, answer, st);
    if (st < 0) return;
    c.mode = answer == 1 ? 1 : 0;
    // The defaults of 10 are offered as the initial answers.
    float max_rotation = 10.0f, max_offset = 10.0f;
    c.direction = 0.0f;
    if (c.mode == 1) {
        if (ask_prompted_real(ifile, iresu, ru, "Maximum rotation (deg)", max_rotation, -360.0f, 360.0f) < 0) return;
    } else {
        if (ask_prompted_real(ifile, iresu, ru, "Global offset direction (deg)", c.direction, -180.0f, 360.0f) < 0) return;
        if (ask_prompted_real(ifile, iresu, ru, "Maximum offset (m)", max_offset, 0.0f, 1000.0f) < 0) return;
    }

    // The eleven steps on a working copy of the position.
    const std::size_t ndof = six_dof ? 6 : 3;
    std::array<float, 6> p{};
    // In 3 degrees of freedom the working copy packs X1, X2 and yaw into its first three
    // components.
    if (six_dof)
        std::copy(position.begin(), position.end(), p.begin());
    else
        p = {position[0], position[1], position[5], 0.0f, 0.0f, 0.0f};
    // wp views p, so each move of p below is seen by the next evaluate.
    const std::span<const float> wp(p.data(), ndof);
    // Excursions are cleared before the steps so that the report after them covers only this run.
    reset_characteristic_excursions();
    if (c.mode == 0) {
        const float d = c.direction / DEG_PER_RAD_F;
        const float cs = std::cos(d), sn = std::sin(d);
        // Dividing by 10 makes step NSTEP - 1 reach the maximum. With 10 m at direction 0, offsets
        // run 0, 1, …, 10 m along X1, and f1 = F1 and f2 = F2.
        const float step = max_offset / 10.0f;
        for (int k = 0; k < NSTEP; ++k) {
            const std::size_t K = static_cast<std::size_t>(k);
            c.a[K] = static_cast<float>(k) * step;
            float F1 = 0, F2 = 0, M = 0;
            // The force is evaluated before p moves, so step 0 is the present position.
            if (!evaluate(c, k, wp, err, F1, F2, M)) return;
            c.f1[K] = F1 * cs + F2 * sn;
            c.f2[K] = F2 * cs - F1 * sn;
            c.m[K] = M;
            p[0] += step * cs;
            p[1] += step * sn;
        }
    } else {
        // With a maximum of 10 deg, each step turns the copy 1 deg; p[ndof - 1] is yaw in both 3
        // (index 2) and 6 (index 5) degrees of freedom.
        const float step = max_rotation / 10.0f;
        const float step_rad = step / DEG_PER_RAD_F;
        for (int k = 0; k < NSTEP; ++k) {
            const std::size_t K = static_cast<std::size_t>(k);
            c.a[K] = static_cast<float>(k) * step;
            float F1 = 0, F2 = 0, M = 0;
            if (!evaluate(c, k, wp, err, F1, F2, M)) return;
            c.f1[K] = std::sqrt(F1 * F1 + F2 * F2);
            c.f2[K] = ATAN2_0_2PI(PI_F, F2, F1) * DEG_PER_RAD_F;
            c.m[K] = M;
            p[ndof - 1] += step_rad;
        }
    }

    print_block(out, c);
    REPORT_CHARACTERISTIC_EXCURSIONS(out, rep);
    // Curve files are written only at file level 5 or above; the table goes to the report unit on
    // any yes.
    YESNO(ifile, iresu, ru, "Results to file ?", 0, answer, st);
    if (st < 0) return;
    if (answer == 1) {
        if (ifile >= 5) write_curve_files(curve, out, c);
        print_block(rep, c);
    }

    std::string text(80, ' ');
    // The screen plot is offered first, then the plot to file.
    for (const bool screen : {true, false}) {
        YESNO(ifile, iresu, ru, screen ? "Plot on screen ?" : "Plot to file ?", 0, answer, st);
        if (st < 0) return;
        if (answer == 1)
            RESTORING_PLOT(PI_F, io.unit_vector(), text, 0, c.mode, c.thrust ? 1 : 0, c.direction, position[0],
                           position[1], position[5], c.a, c.f1, c.m, c.tmax, screen);
    }

    // The stiffness question is asked only when iresu is 4 or more.
    if (iresu < 4) return;
    YESNO(ifile, iresu, ru, "Compute stiffness matrix of mooring system?", 0, answer, st);
    if (st < 0 || answer != 1) return;
    StiffnessMatrix K{};
    // The stiffness is taken at the caller's position p0, not at the stepped working copy.
    MOORING_STIFFNESS(p0, K, err, st);
    if (st < 0) {
        TVQERR("PDRES", std::nullopt, std::initializer_list<std::string_view>{}, SEVERITY_PASSED_UP, err);
        return;
    }
    print_stiffness(out, p0, K);
    YESNO(ifile, iresu, ru, "Print to file?", 0, answer, st);
    if (st < 0) return;
    if (answer == 1) print_stiffness(rep, p0, K);
}

}  // namespace talvex
