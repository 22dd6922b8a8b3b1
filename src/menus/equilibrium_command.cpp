// The equilibrium position command.
#include "loads/mooring_force.hpp"
#include "menus/equilibrium_command.hpp"
#include "utility/math_constants.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "services/lts.hpp"
#include "services/tvqerr.hpp"
#include "dialogue/dlg_questions.hpp"
#include "loads/equilibrium_solver.hpp"
#include "numerics/kinematics.hpp"
#include "model/line_geometry.hpp"
#include "model/mooring_system.hpp"
#include "services/stats_settings.hpp"
#include "loads/wave_spectrum_store.hpp"
#include "model/vessel_hydro_data.hpp"
#include "platform/fio/fio.hpp"
#include "statics/characteristic_tables.hpp"

namespace talvex {

namespace {

// Label and unit texts indexed by table entry 0 to 5 (X, Y, Z, roll, pitch, yaw); a
// three-component position uses only entries 0, 1 and 5, through entry().
const char* const kLabel[6] = {"     XG   ", "     YG   ", "     ZG   ", "     ROLL ", "    PITCH ", "     YAW  "};
const char* const kUnit[6] = {"     (m)  ", "     (m)  ", "     (m)  ", "    (deg) ", "    (deg) ", "    (deg) "};
// Long-term item names of the equilibrium position, indexed by table entry like kLabel.
const char* const kItem[6] = {"X_pos Equilibrium", "Y_pos Equilibrium", "Z_pos Equilibrium",
                              "ROLL  Equilibrium", "PITCH Equilibrium", "YAW   Equilibrium"};
// Long-term item names of the reference point's position; EQPOS pads each to 17 characters, the
// length of the kItem names.
const char* const kItemRP[6] = {"X_Pos_RP Equil", "Y_Pos_RP Equil", "Z_Pos_RP Equil",
                                "ROLL_RP  Equil", "PITCH_RP Equil", "YAW_RP   Equil"};

// The table entry (0-based) of component i of an n-component position.
int entry(int n, int i) { return n == 3 ? (i == 2 ? 5 : i) : i; }
// Entries 3 to 5 are angles held in radians; dividing by this factor gives degrees. For a
// three-component position the heading sits at index 2 but maps to entry 5, so 1.5708 rad is
// divided by RAD_PER_DEG_F and prints as 90.00.
float factor(int k) { return k >= 3 ? RAD_PER_DEG_F : 1.0f; }

// An angle in degrees as it is printed with two decimals: a full turn that
// rounds to 360.00 is 0, and a value that rounds to zero has no sign.
float printed_angle(float deg) {
    // Example: 359.996 becomes -0.004, and then its magnitude is below 0.005, so 0.00 is printed
    // instead of 360.00 or -0.00.
    if (deg >= 359.995f) deg -= 360.0f;
    return std::fabs(deg) < 0.005f ? 0.0f : deg;
}

// Ten characters wide with two decimals, the same width as each label and unit column, so the rows
// stay aligned.
std::string f10(float v) {
    char b[64];
    std::snprintf(b, sizeof b, "%10.2f", static_cast<double>(v));
    return b;
}

// The label, unit, hyphen, value and change rows shared by both blocks.
void table_rows(int unit, int n, const float* values, const float* changes) {
    // Every row starts with a 15-character lead; the change row's lead is its own label, also 15
    // characters, so its values sit under the value row.
    std::string lab(15, ' '), uni(15, ' '), hyp(15, ' '), val(15, ' '), chg = "     Change:   ";
    for (int i = 0; i < n; ++i) {
        const int k = entry(n, i);
        lab += kLabel[k];
        uni += kUnit[k];
        hyp += std::string(10, '-');
        // Angles are turned into degrees and folded for print. Translations are printed as they
        // are.
        val += f10(k >= 3 ? printed_angle(values[i] / factor(k)) : values[i]);
        chg += f10(k >= 3 ? printed_angle(changes[i] / factor(k)) : changes[i]);
    }
    // The empty string gives a blank row between the values and the change row.
    for (const std::string& s : {lab, uni, hyp, val, std::string(), chg}) fio::write_line(unit, s);
}

// Two blank lines, the title and its underline come before the shared rows.
void position_block(int unit, int n, const float* values, const float* changes) {
    fio::write_line(unit, "");
    fio::write_line(unit, "");
    fio::write_line(unit, std::string(15, ' ') + "* EQUILIBRIUM POSITION *");
    fio::write_line(unit, std::string(15, ' ') + std::string(24, '-'));
    table_rows(unit, n, values, changes);
}

// The reference point is printed in the coordinates it was given, before the table of its global
// position.
void reference_block(int unit, int n, std::span<const float, 3> rp, const float* values, const float* changes) {
    fio::write_line(unit, "");
    fio::write_line(unit, "");
    fio::write_line(unit, std::string(15, ' ') + "* EQUILIBRIUM POSITION OF REFERENCE *");
    char b[96];
    std::snprintf(b, sizeof b, "  POINT(%8.2f,%8.2f,%8.2f)", static_cast<double>(rp[0]),
                  static_cast<double>(rp[1]), static_cast<double>(rp[2]));
    fio::write_line(unit, std::string(15, ' ') + b);
    fio::write_line(unit, std::string(15, ' ') + std::string(37, '-'));
    table_rows(unit, n, values, changes);
}

// Widens a three-component position (x, y, heading) to six components with zero Z, roll and pitch,
// so that BODY_POINTS_GLOBAL can take it. Any size other than 6 is read as three components.
std::array<float, 6> as_six(std::span<const float> x) {
    if (x.size() == 6) return {x[0], x[1], x[2], x[3], x[4], x[5]};
    return {x[0], x[1], 0.0f, 0.0f, 0.0f, x[2]};
}

}  // namespace

// Each point is rotated by R and then shifted by the position's translation. Example: yaw 90
// degrees with zero roll and pitch gives cp = 0, sp = 1, ct = 1, st = 0, so the point (1, 0, 0)
// maps to p + (0, 1, 0). The output stride is 6 and the input stride is 3.
void BODY_POINTS_GLOBAL(std::span<const float, 6> p, int m, const float* points, float* out) {
    const float cf = std::cos(p[3]), sf = std::sin(p[3]);
    const float ct = std::cos(p[4]), st = std::sin(p[4]);
    const float cp = std::cos(p[5]), sp = std::sin(p[5]);
    const float R[3][3] = {{cp * ct, cp * st * sf - sp * cf, cp * st * cf + sp * sf},
                           {sp * ct, sp * st * sf + cp * cf, sp * st * cf - cp * sf},
                           {-st, ct * sf, ct * cf}};
    for (int j = 0; j < m; ++j) {
        const float* q = points + 3 * j;
        float* o = out + 6 * j;
        for (int r = 0; r < 3; ++r) o[r] = p[r] + R[r][0] * q[0] + R[r][1] * q[1] + R[r][2] * q[2];
        o[3] = p[3];
        o[4] = p[4];
        o[5] = p[5];
    }
}

void UPDATE_TENS_ETC(std::span<const float> position, int unit, int& status) {
    MOORING_SYSTEM& m = mooring_system();
    const int nlin = mooring_sizes()(MS_NLIN);
    // The last component is the heading in both layouts: index 2 of a three-component position and
    // index 5 of a six-component one.
    const float psi = position.back();
    struct LineState {
        int line;
        float alfa, xhor, tens;
    };
    std::vector<LineState> state;
    // A lookup that fails raises the error flag (its report written); the
    // update stops at that line.  A flag left set by an earlier report does
    // not stop it (and is still set after).
    const ErrorFlagWatch flag;
    for (int k = 1; k <= nlin; ++k) {
        // Horizontal fairlead and anchor coordinates are stored per line, while the vertical ones
        // come from the line's characteristic c.
        const int L = m.line_list(k);
        const int c = m.lichar(L);
        const float f[3] = {m.tpx1(L), m.tpx2(L), m.tpx3(c)};
        const float a[3] = {m.x1ganc(L), m.x2ganc(L), m.x3ganc(c)};
        float h = 0, beta = 0, v = 0;
        int st = 0;
        // ANDIST_D gives the horizontal distance h, its direction beta and the vertical distance v
        // from the fairlead at this position to the anchor.
        ANDIST_D(f, position, a, h, beta, v, st);
        if (st < 0) {
            TVQERR("UPDATE_TENS_ETC", 1, {"Error in ANDIST_D. Wrong number of DOFS"}, SEVERITY_ERROR, unit);
            status = st;
            return;
        }
        float T = 0;
        // The lookup distance is h reduced by the line's winch offset, while xhor later stores h
        // itself.
        GET_LINESTATIC_FROM_DISTANCE(L, h - m.xwinch(L), v, &T);
        if (flag.raised()) {
            status = -1;
            return;
        }
        // The direction is stored relative to the heading. Example: beta 1.0 rad with psi 0.3 rad
        // gives 0.7 rad.
        state.push_back({L, beta - psi, h, T});
    }
    for (const LineState& s : state) {
        m.alfa(s.line) = s.alfa;
        m.xhor(s.line) = s.xhor;
        m.tens(s.line) = s.tens;
    }
}

// Units are taken from the unit vector at indices 1, 3 and 10 (zero-based): the screen output, the
// report copy and the error messages.
void EQPOS(std::span<float> position, std::span<float, 3> reference_point,
           std::span<int, UNIT_VECTOR_LENGTH> units, int& status) {
    const int n = static_cast<int>(position.size());
    const int out = units[1], rep = units[3], err = units[10];
    if (n != 3 && n != 6) {
        status = -1;
        TVQERR("EQPOS", 1, {" Wrong number of motion DOFS " + std::to_string(n)}, SEVERITY_ERROR, err);
        return;
    }
    status = 0;
    // X is the start position, Xe the solution, D the change shown on screen and Dfile the change
    // written to the report file.
    std::array<float, 6> X{}, Xe{}, D{}, Dfile{};
    std::copy(position.begin(), position.end(), X.begin());
    const std::span<const float> x(X.data(), static_cast<std::size_t>(n));
    int solve = 0;
    // A negative solver status is passed on as the command's status. Any other status that is not
    // EQL_CONVERGED means that no equilibrium was found.
    EQLSOLVE(n, x, std::span<float>(Xe.data(), static_cast<std::size_t>(n)), units, solve);
    if (solve < 0) {
        status = solve;
        return;
    }
    if (solve != EQL_CONVERGED) {
        // No equilibrium found: nothing is printed as if it were one.
        fio::write_line(out, "");
        fio::write_line(out, std::string(9, ' ') + "No equilibrium position found. Vessel is not moved.");
        status = 0;
        return;
    }
    // The changes are folded like the position. For three components only the heading (index 2) is
    // folded; for six, roll and pitch use ANGLE_PM_PI and yaw uses ANGLE_0_2PI.
    for (int i = 0; i < n; ++i) D[i] = Xe[i] - X[i];
    if (n == 3) {
        Xe[2] = ANGLE_0_2PI(Xe[2]);
        D[2] = ANGLE_0_2PI(D[2]);
    } else {
        for (int i : {3, 4}) {
            Xe[i] = ANGLE_PM_PI(Xe[i]);
            D[i] = ANGLE_PM_PI(D[i]);
        }
        Xe[5] = ANGLE_0_2PI(Xe[5]);
        D[5] = ANGLE_0_2PI(D[5]);
    }
    // The report's change is the folded position minus the start, without folding the difference,
    // so it can differ from the screen's change by a full turn.
    for (int i = 0; i < n; ++i) Dfile[i] = Xe[i] - X[i];
    position_block(out, n, Xe.data(), D.data());
    // Drift coefficients without a sea state give no drift force: said, so
    // that the position is not taken for one in waves.
    if (vessel_hydro_data().cwad_status == 1 && GET_WAVESPECTRUM().calm()) {
        fio::write_line(out, "");
        fio::write_line(out, std::string(9, ' ') +
                                 "Wave-drift coefficients are read, but no sea state is defined: no wave-drift");
        fio::write_line(out, std::string(9, ' ') + "force is included (define the waves with SYSTEM, DEFINE ENVIRONMENT).");
    }

    // The reference block appears only when the point lies more than 0.001 from the vessel origin;
    // a point at the origin gives no block.
    const float L = std::sqrt(reference_point[0] * reference_point[0] + reference_point[1] * reference_point[1] +
                              reference_point[2] * reference_point[2]);
    const bool with_rp = L > 0.001f;
    std::array<float, 6> g0{}, ge{}, gv{}, gd{};
    if (with_rp) {
        // Both the start and the solution are widened to six components, so the same rotation
        // serves both layouts.
        const std::array<float, 6> p0 = as_six(x), pe = as_six(std::span<const float>(Xe.data(), x.size()));
        BODY_POINTS_GLOBAL(p0, 1, reference_point.data(), g0.data());
        BODY_POINTS_GLOBAL(pe, 1, reference_point.data(), ge.data());
        // For a three-component position, gv[2] takes ge[5], the yaw copied by BODY_POINTS_GLOBAL.
        // The angle changes in gd are not folded.
        for (int i = 0; i < n; ++i) {
            const int k = entry(n, i);
            gv[i] = ge[k];
            gd[i] = ge[k] - g0[k];
        }
        reference_block(out, n, reference_point, gv.data(), gd.data());
    }

    // The lines at the position found: a line read past its characteristic
    // or above its breaking strength is said before the position is offered.
    {
        // Excursions are cleared first so that only this evaluation of the mooring force at the
        // solution is counted; the force values in F are not used afterwards.
        reset_characteristic_excursions();
        std::array<float, 6> F{};
        int fs = 0;
        FMMOOR(std::span<const float>(Xe.data(), x.size()), std::span<float>(F.data(), x.size()), err, fs);
        if (REPORT_CHARACTERISTIC_EXCURSIONS(out, rep) > 0)
            fio::write_line(out, std::string(9, ' ') + "The position found needs extrapolated line forces.");
    }

    int ifile = 0, iresu = 0, move = 0, to_file = 0;
    ResultUnits ru{0, 0};
    // The default answer is yes. Moving the vessel clears ENV_FORCES_VALID, since forces computed
    // earlier belong to the old position.
    YESNO(ifile, iresu, ru, "Move vessel to equilibrium position?", 1, move, status);
    if (status < 0) return;
    if (move == 1) ENV_FORCES_VALID() = 0;
    YESNO(ifile, iresu, ru, "Results to file ?", 0, to_file, status);
    if (to_file == 1) {
        // The report copy uses Dfile, not the screen's D.
        position_block(rep, n, Xe.data(), Dfile.data());
        if (with_rp) reference_block(rep, n, reference_point, gv.data(), gd.data());
        fio::write_line(rep, "");
        fio::write_line(rep, "");
        fio::write_line(rep, std::string(9, ' ') +
                                 (move == 1 ? "Vessel is moved to equilibrium position" : "Last position is retained."));
    }
    status = 0;
    if (move == 1) {
        // The line state is computed at the new position first; the
        // position changes only together with it.
        int st = 0;
        // The line state is computed before the position is copied, so a failure leaves both the
        // position and the line state as they were.
        UPDATE_TENS_ETC(std::span<const float>(Xe.data(), x.size()), err, st);
        if (st < 0) {
            status = -1;
            return;
        }
        std::copy(Xe.begin(), Xe.begin() + n, position.begin());
    }

    // The solution is offered as long-term items whether or not the vessel was moved. Angles are
    // given in degrees, and the reference point's items follow only when its block was printed.
    std::vector<float> values;
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) {
        const int k = entry(n, i);
        values.push_back(Xe[i] / factor(k));
        names.emplace_back(kItem[k]);
    }
    if (with_rp) {
        for (int i = 0; i < n; ++i) {
            const int k = entry(n, i);
            values.push_back(gv[i] / factor(k));
            std::string s = kItemRP[k];
            s.resize(17, ' ');
            names.push_back(s);
        }
    }
    // Any nonzero status from LTS_PICK_ITEMS is reported as too many values.
    LTS_PICK_ITEMS(values, names, status);
    if (status != 0) {
        TVQERR("EQPOS", 11, {" Number of values that can be saved is exceeded"}, SEVERITY_ERROR, err);
    }
}

}  // namespace talvex
