/*
 * Evaluates the static environmental loads (wind, wave drift, current, fixed force and their
 * total) at the present position through ENVIRONMENT_FORCE, and the thruster force through FMTHRU
 * at zero velocity. It then derives the horizontal resultants with their directions relative to
 * the vessel and to north, and moves every load to the reference point. ExtforPrintData carries
 * these results to extfor_print_lines, which builds the text once. EXTFOR writes that text to the
 * output unit and, on request, to the report unit, marks the environmental forces as valid, and
 * offers long-term items for the vessel origin and then for the reference point. A three-component
 * position is laid out as surge, sway and yaw; a six-component one gives separate force and moment
 * tables.
 */
#include "menus/extfor_command.hpp"
#include "utility/math_constants.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "services/lts.hpp"
#include "services/tvqerr.hpp"
#include "dialogue/dlg_questions.hpp"
#include "dialogue/dlg_switches.hpp"
#include "loads/envforce_current_wind.hpp"
#include "numerics/kinematics.hpp"
#include "loads/total_force_services.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"

namespace talvex {
namespace {

// The nine-space indent that starts every printed line.
const std::string P(9, ' ');
const std::string kSeparator = " ------------------------------------------------------------- ";
// Column titles: one for the three-component table, and one each for the force and moment tables
// of the six-component print.
const std::string kHeader3 = std::string("  Ext. Forces       Surge comp.     Sway comp.   ") + "  Yaw comp.    ";
const std::string kHeaderForces = std::string("  Ext. Forces       Surge comp.    Sway comp.   ") + "  Heave comp.  ";
const std::string kHeaderMoments = std::string("  Ext. Forces       Roll comp.     Pitch comp.  ") + "  Yaw comp.    ";
// The dash row after its 18-character label field.
const std::string kDashTail =
    std::string("  Wind                  -              -        ").substr(18) + "      -        ";
// A total label with empty value columns, used as the first row of each thruster block in the
// six-component print.
const std::string kTotalLabel = std::string("  Total                                         ") + "               ";
// Row labels indexed by Load.
const char* const kLabels[6] = {"  Wind", "  Wave", "  Current", "  Fixed", "  Total", "  Thrusters"};

// The order of the rows of loads and shifted in ExtforPrintData; print rows and long-term values
// are picked by these indices.
enum Load { WIND = 0,
            WAVE = 1,
            CURRENT = 2,
            FIXED = 3,
            TOTAL = 4,
            THRUST = 5 };

// Twenty-seven names: six components for each of wind, wave, current and total, then the resultant
// and its two directions, in the order EXTFOR pushes the values. The fixed force has no items.
const std::array<std::string, 27> kOrigin6 = {
    "Wind force surge,  kN",
    "Wind force sway,   kN",
    "Wind force heave,  kN",
    "Wind moment roll,  kNm",
    "Wind moment pitch, kNm",
    "Wind moment yaw,   kNm",
    "Wave drift surge, kN",
    "Wave drift sway,  kN",
    "Wave drift heave, kN",
    "Wave drift roll,  kNm",
    "Wave drift pitch, kNm",
    "Wave drift yaw,   kNm",
    "Current force surge,  kN",
    "Current force sway,   kN",
    "Current force heave,  kN",
    "Current moment roll,  kNm",
    "Current moment pitch, kNm",
    "Current moment yaw,   kNm",
    "Total force surge,  kN",
    "Total force sway,   kN",
    "Total force heave,  kN",
    "Total moment roll,  kNm",
    "Total moment pitch, kNm",
    "Total moment yaw,   kNm",
    "Total hor. force,  kN",
    "Force dir. rel vessel, deg",
    "Force dir. rel north,  deg"};

// Fifteen names: three components (surge, sway, yaw) for each of the four loads, then the
// resultant and its two directions.
const std::array<std::string, 15> kOrigin3 = {
    "Wind force surge, kN",
    "Wind force sway,  kN",
    "Wind force yaw,  kNm",
    "Wave drift surge, kN",
    "Wave drift sway,  kN",
    "Wave drift yaw,  kNm",
    "Current force surge, kN",
    "Current force sway,  kN",
    "Current force yaw,  kNm",
    "Total surge force,   kN",
    "Total sway force,    kN",
    "Total yaw moment,   kNm",
    "Total environmental force,    kN",
    "Force direction rel. vessel, deg",
    "Force direction rel. north,  deg"};

// Twenty-four names: six components of each of the four loads at the reference point, with no
// resultant items.
const std::array<std::string, 24> kRef6 = {
    "Wind force_RP surge,  kN",
    "Wind force_RP sway,   kN",
    "Wind force_RP heave,  kN",
    "Wind moment_RP roll,  kNm",
    "Wind moment_RP pitch, kNm",
    "Wind moment_RP yaw,   kNm",
    "Wave drift_RP surge, kN",
    "Wave drift_RP sway,  kN",
    "Wave drift_RP heave, kN",
    "Wave drift_RP roll,  kNm",
    "Wave drift_RP pitch, kNm",
    "Wave drift_RP yaw,   kNm",
    "Current force_RP surge,  kN",
    "Current force_RP sway,   kN",
    "Current force_RP heave,  kN",
    "Current moment_RP roll,  kNm",
    "Current moment_RP pitch, kNm",
    "Current moment_RP yaw,   kNm",
    "Total force_RP surge,  kN",
    "Total force_RP sway,   kN",
    "Total force_RP heave,  kN",
    "Total moment_RP roll,  kNm",
    "Total moment_RP pitch, kNm",
    "Total moment_RP yaw,   kNm"};

// Twelve names: surge, sway and yaw (components 0, 1 and 5 of the shifted loads) for each of the
// four loads.
const std::array<std::string, 12> kRef3 = {
    "Wind force_RP surge, kN",
    "Wind force_RP sway,  kN",
    "Wind force_RP yaw,  kNm",
    "Wave drift_RP surge, kN",
    "Wave drift_RP sway,  kN",
    "Wave drift_RP yaw,  kNm",
    "Current force_RP surge, kN",
    "Current force_RP sway,  kN",
    "Current force_RP yaw,   kNm",
    "Total force_RP surge,   kN",
    "Total force_RP sway,    kN",
    "Total moment_RP yaw,    kNm"};

// The label is padded to 18 columns, the width that kDashTail leaves out.
std::string label(int load) {
    std::string s = kLabels[load];
    s.resize(18, ' ');
    return s;
}

// Newtons to kilonewtons, ten wide with one decimal. Example: 12345 N prints as 12.3.
std::string kn(float v) { return fio::edit_F(v / 1000.0f, 10, 1); }
// Radians to degrees with one decimal in width w.
std::string deg(float v, int w) { return fio::edit_F(v / RAD_PER_DEG_F, w, 1); }

// A value row of three components with their unit texts.
std::string value_row(int load, const float* v, const int comp[3], const char* const units[3]) {
    std::string s = P + label(load);
    for (int i = 0; i < 3; ++i) s += kn(v[comp[i]]) + units[i];
    return s;
}

// A load whose tested components are all at most 0.1 N in magnitude is printed as a row of dashes
// instead of numbers.
bool shows_numbers(const float* v, int count) {
    for (int i = 0; i < count; ++i)
        if (std::fabs(v[i]) > 0.1f) return true;
    return false;
}

// A table is described by its load rows, how many components decide between numbers and dashes,
// which three components it prints and their unit texts.
struct Table {
    const float (*loads)[6];
    int test_count;  // components tested for a dash row
    int comp[3];
    const char* const* units;
};

// Only wind, wave, current and fixed are written here; the caller adds the total row and the
// thruster row between separators.
void load_rows(std::vector<std::string>& out, const Table& t) {
    for (int load = WIND; load <= FIXED; ++load) {
        if (shows_numbers(t.loads[load], t.test_count)) {
            out.push_back(value_row(load, t.loads[load], t.comp, t.units));
        } else {
            out.push_back(P + label(load) + kDashTail);
        }
    }
}

void add_lines(std::vector<std::string>& out, std::initializer_list<std::string> lines) {
    out.insert(out.end(), lines.begin(), lines.end());
}

}  // namespace

std::vector<std::string> extfor_print_lines(const ExtforPrintData& d) {
    static const char* const units3[3] = {" kN  ", " kN  ", " kNm "};
    static const char* const unitsF[3] = {" kN  ", " kN  ", " kN  "};
    static const char* const unitsM[3] = {" kNm ", " kNm ", " kNm "};
    const std::string sep = P + kSeparator;
    const std::string blank = " ";
    std::vector<std::string> out;
    // Two blank lines, then the title and its underline.
    add_lines(out, {"", "", P + "*       STATIC EXTERNAL FORCES        *", P + "--------------------------------------", ""});

    // The resultant of the total load in the vessel's plane and its directions, printed after each
    // total row of forces.
    const std::vector<std::string> env_summary = {
        "", P + "Tot. horizontal",
        P + "External Forces  :" + kn(d.R) + " kN  " + "Dir. rel. vessel : " + deg(d.beta, 6) + " deg",
        P + "-------------------------------  " + "Dir. rel. north  : " + deg(d.betaN, 6) + " deg", ""};
    std::vector<std::string> thrust_summary = {P + "Tot. horizontal"};
    // A resultant of exactly zero prints dashes for both directions; EXTFOR sets H to zero below
    // 10 N.
    if (d.H != 0.0f) {
        thrust_summary.push_back(P + "ATA + man. thrust:" + kn(d.H) + " kN  " + "Dir. rel. vessel : " +
                                 deg(d.gamma, 6) + " deg");
        thrust_summary.push_back(P + "-------------------------------  " + "Dir. rel. north  : " + deg(d.gammaN, 6) +
                                 " deg");
    } else {
        thrust_summary.push_back(P + "ATA + man. thrust:" + kn(d.H) + " kN  Dir. rel. vessel :    -    deg");
        thrust_summary.push_back(P + "-------------------------------  Dir. rel. north  :    -    deg");
    }
    thrust_summary.push_back("");

    const float rlen = std::sqrt(d.reference[0] * d.reference[0] + d.reference[1] * d.reference[1] +
                                 d.reference[2] * d.reference[2]);
    // The reference tables appear only when the reference point lies at least 0.001 from the
    // vessel origin.
    const bool reference = rlen >= 0.001f;
    const std::vector<std::string> reference_title = {
        "", "", P + "* STATIC EXTERNAL FORCES AND MOMENT ABOUT  *",
        P + "  REFERENCE POINT (" + fio::edit_F(d.reference[0], 7, 2) + "," + fio::edit_F(d.reference[1], 7, 2) +
            "," + fio::edit_F(d.reference[2], 7, 2) + ")",
        P + "--------------------------------------------", ""};

    // Any n other than 6 gives the single three-column table.
    if (d.n != 6) {
        const Table origin{d.loads, 3, {0, 1, 2}, units3};
        add_lines(out, {sep, P + kHeader3, sep});
        load_rows(out, origin);
        add_lines(out, {sep, value_row(TOTAL, d.loads[TOTAL], origin.comp, units3), sep});
        out.insert(out.end(), env_summary.begin(), env_summary.end());
        if (d.thrusters) {
            add_lines(out, {sep, value_row(THRUST, d.loads[THRUST], origin.comp, units3), sep, blank});
            out.insert(out.end(), thrust_summary.begin(), thrust_summary.end());
        }
        if (reference) {
            // Shifted loads are always six wide, so this table prints components 0, 1 and 5 and
            // tests all six before choosing dashes.
            const Table ref{d.shifted, 6, {0, 1, 5}, units3};
            out.insert(out.end(), reference_title.begin(), reference_title.end());
            add_lines(out, {sep, P + kHeader3, sep});
            load_rows(out, ref);
            add_lines(out, {sep, value_row(TOTAL, d.shifted[TOTAL], ref.comp, units3), sep, blank});
            if (d.thrusters) add_lines(out, {sep, value_row(THRUST, d.shifted[THRUST], ref.comp, units3), sep});
        }
        return out;
    }

    // Six degrees of freedom: a force table and a moment table.
    auto thruster_block = [&](const float(*loads)[6], const int comp[3], const char* const units[3]) {
        if (d.thrusters)
            add_lines(out, {sep, P + kTotalLabel, value_row(THRUST, loads[THRUST], comp, units), sep});
    };
    // Both tables read the same rows: forces from components 0 to 2 and moments from 3 to 5.
    const Table forces{d.loads, 6, {0, 1, 2}, unitsF};
    const Table moments{d.loads, 6, {3, 4, 5}, unitsM};
    add_lines(out, {sep, P + kHeaderForces, sep});
    load_rows(out, forces);
    add_lines(out, {sep, value_row(TOTAL, d.loads[TOTAL], forces.comp, unitsF), sep, blank});
    thruster_block(d.loads, forces.comp, unitsF);
    out.insert(out.end(), env_summary.begin(), env_summary.end());
    // In the six-component print, the thruster summary follows the environmental summary between
    // the force and moment tables.
    if (d.thrusters) out.insert(out.end(), thrust_summary.begin(), thrust_summary.end());
    add_lines(out, {blank, sep, P + kHeaderMoments, sep});
    load_rows(out, moments);
    add_lines(out, {sep, value_row(TOTAL, d.loads[TOTAL], moments.comp, unitsM), sep, blank});
    thruster_block(d.loads, moments.comp, unitsM);
    // The same force and moment layout is repeated for the loads moved to the reference point.
    if (reference) {
        const Table rf{d.shifted, 6, {0, 1, 2}, unitsF};
        const Table rm{d.shifted, 6, {3, 4, 5}, unitsM};
        out.insert(out.end(), reference_title.begin(), reference_title.end());
        add_lines(out, {sep, P + kHeaderForces, sep});
        load_rows(out, rf);
        add_lines(out, {value_row(TOTAL, d.shifted[TOTAL], rf.comp, unitsF), sep, blank});
        thruster_block(d.shifted, rf.comp, unitsF);
        add_lines(out, {blank, sep, P + kHeaderMoments, sep});
        load_rows(out, rm);
        add_lines(out, {sep, value_row(TOTAL, d.shifted[TOTAL], rm.comp, unitsM), sep, blank});
        thruster_block(d.shifted, rm.comp, unitsM);
    }
    return out;
}

void EXTFOR(std::span<float> position, std::span<float, 3> reference_point, std::span<float> total,
            std::span<int, UNIT_VECTOR_LENGTH> units) {
    const int out_unit = units[UV_OUTPUT - 1];
    const int report_unit = units[UV_REPORT - 1];
    const int n = static_cast<int>(position.size());
    // total is zeroed first, so an early return leaves zeros. A length outside 1 to 6 returns at
    // once.
    std::fill(total.begin(), total.end(), 0.0f);
    if (n < 1 || n > 6) return;
    const auto un = static_cast<std::size_t>(n);

    ExtforPrintData d;
    // Any length other than 6 uses the three-component layout.
    d.n = n == 6 ? 6 : 3;
    // A span of the first n entries of one load row, so each force routine writes only the
    // components of the position's layout.
    auto vec = [&](int load) { return std::span<float>(d.loads[load], un); };
    int status = 0;
    ENVIRONMENT_FORCE(vec(TOTAL), vec(WAVE), vec(WIND), vec(CURRENT), vec(FIXED), position, out_unit, status);
    // The total is handed back before the status check, so a failing evaluation still returns
    // whatever it wrote.
    std::copy_n(d.loads[TOTAL], std::min(total.size(), un), total.begin());
    if (status != 0) return;

    // The last component is the heading in both layouts.
    const float psi = position[un - 1];
    const float two_pi = 2.0f * PI_F;
    const float* T = d.loads[TOTAL];
    d.R = std::sqrt(T[0] * T[0] + T[1] * T[1]);
    d.beta = ATAN2_0_2PI(PI_F, T[1], T[0]);
    // The heading added to the direction relative to the vessel gives the direction relative to
    // north; adding 2 pi keeps the fmod argument positive. Example: beta 5.5 and psi 1.0 give 8.5
    // + 6.283 = 14.78, which becomes 2.217.
    d.betaN = std::fmod(d.beta + psi + two_pi, two_pi);

    const float zero_velocity[6] = {0, 0, 0, 0, 0, 0};
    // Thruster force at zero vessel velocity; a negative status ends the command without printing.
    total_force_services().FMTHRU(position, std::span<const float>(zero_velocity, un), vec(THRUST), out_unit, status);
    if (status < 0) return;
    const float* Pt = d.loads[THRUST];
    d.H = std::sqrt(Pt[0] * Pt[0] + Pt[1] * Pt[1]);
    // A horizontal thrust of 10 N or less is treated as none: H and gamma are set to zero, so the
    // print shows dashes and gammaN equals the heading folded into one turn.
    if (d.H > 10.0f) {
        d.gamma = ATAN2_0_2PI(PI_F, Pt[1], Pt[0]);
    } else {
        d.H = 0.0f;
        d.gamma = 0.0f;
    }
    d.gammaN = std::fmod(d.gamma + psi + two_pi, two_pi);

    // Every load widened to six components and moved to the reference point.
    for (int load = WIND; load <= THRUST; ++load) {
        float wide[6] = {0, 0, 0, 0, 0, 0};
        if (n == 6) {
            std::copy_n(d.loads[load], 6, wide);
        } else {
            wide[0] = d.loads[load][0];
            wide[1] = d.loads[load][1];
            wide[5] = d.loads[load][2];
        }
        // The load is moved to a single point, the reference point, and written into the six-wide
        // shifted row.
        SHIFT_LOAD_TO_POINTS(wide, 1, reference_point.data(), d.shifted[load]);
    }
    std::copy_n(reference_point.data(), 3, d.reference);
    TotalForceServices& hooks = total_force_services();
    // Thruster rows are shown when thrusters are present or the DP flag is at least 1.
    d.thrusters = hooks.THRUSTERS_PRESENT() == 1 || hooks.DP_FLAG() >= 1;

    int ifile = 0, iresu = 0;
    // With iresu below 1 nothing is printed; ENV_FORCES_VALID is not set and no long-term items
    // are offered.
    GETFR(ifile, iresu);
    if (iresu < 1) return;

    const std::vector<std::string> lines = extfor_print_lines(d);
    for (const auto& l : lines) fio::write_line(out_unit, l);
    ResultUnits result_units{0, 0};
    int answer = 0, ask_status = 0;
    YESNO(ifile, iresu, result_units, "Result to file ?", 0, answer, ask_status);
    // The report copy is the same text as the screen print.
    if (ask_status >= 0 && answer == 1)
        for (const auto& l : lines) fio::write_line(report_unit, l);
    // The forces are marked valid once printed, whatever the answer to the file question.
    hooks.ENV_FORCES_VALID() = 1;
    if (ask_status < 0 || LTS_ACTIVE() == 0) return;

    // Long-term items: the vessel origin, then the reference point.
    std::vector<float> values;
    const int m = d.n;
    // Fixed force is not saved. The values are wind, wave, current and total, then the resultant
    // in kN and both directions in degrees, matching kOrigin6 or kOrigin3.
    for (int load : {WIND, WAVE, CURRENT, TOTAL})
        for (int k = 0; k < m; ++k) values.push_back(d.loads[load][k] / 1000.0f);
    values.push_back(d.R / 1000.0f);
    values.push_back(d.beta / RAD_PER_DEG_F);
    values.push_back(d.betaN / RAD_PER_DEG_F);
    int lts_status = 0;
    if (m == 6) {
        LTS_PICK_ITEMS(values, kOrigin6, lts_status);
    } else {
        LTS_PICK_ITEMS(values, kOrigin3, lts_status);
    }
    auto full = [&] {
        TVQERR("EXTFOR", 11, {"Number of values to be saved is exceeded"}, SEVERITY_ERROR, out_unit);
    };
    // A nonzero status from either pick is reported on the output unit as too many values; the
    // second pick is still attempted.
    if (lts_status != 0) full();

    values.clear();
    // The three-component reference items take surge, sway and yaw from the six-wide shifted rows.
    static constexpr int comps3[3] = {0, 1, 5};
    for (int load : {WIND, WAVE, CURRENT, TOTAL}) {
        if (m == 6) {
            for (int k = 0; k < 6; ++k) values.push_back(d.shifted[load][k] / 1000.0f);
        } else {
            for (int k : comps3) values.push_back(d.shifted[load][k] / 1000.0f);
        }
    }
    lts_status = 0;
    if (m == 6) {
        LTS_PICK_ITEMS(values, kRef6, lts_status);
    } else {
        LTS_PICK_ITEMS(values, kRef3, lts_status);
    }
    if (lts_status != 0) full();
}

}  // namespace talvex
