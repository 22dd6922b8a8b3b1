// Moving the vessel to a typed position.
#include "statics/characteristic_tables.hpp"
#include "menus/move_vessel.hpp"
#include "utility/math_constants.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace talvex {

namespace {

// The first value of a free-form read of text: the leading item up to a
// blank, comma or slash must be a complete real number.
bool free_form_real(std::string_view text, float& v) {
    // Leading blanks are skipped, and a blank or empty text has no value.
    std::size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return false;
    // The item ends at the first blank, comma or slash, so "12.5, 3" reads 12.5 and the rest is
    // ignored.
    std::size_t e = text.find_first_of(" ,/", b);
    if (e == std::string_view::npos) e = text.size();
    // A text whose first non-blank is a comma or slash, such as ",5", has no value.
    if (e == b) return false;
    std::string item(text.substr(b, e - b));
    // Fortran exponent letters D and Q read as E.
    for (char& c : item)
        if (c == 'd' || c == 'D' || c == 'q' || c == 'Q') c = 'E';
    errno = 0;
    char* end = nullptr;
    const float x = std::strtof(item.c_str(), &end);
    // The whole item must be consumed, so "12a" fails. errno is cleared first so that only a range
    // error from this call rejects, and infinite results are refused as well.
    if (end != item.c_str() + item.size() || errno == ERANGE || !std::isfinite(x)) return false;
    // strtof accepts forms a Fortran read does not (hex, inf, nan).
    if (item.find_first_of("xXiInN") != std::string::npos) return false;
    v = x;
    return true;
}

}  // namespace

bool MOVE_READ_COORDINATE(std::string_view answer, float current, float& value) {
    // Both letter cases mark a relative answer.
    const std::size_t lo = answer.find('r'), up = answer.find('R');
    std::size_t at = std::string_view::npos;
    if (lo != std::string_view::npos && up != std::string_view::npos) {
        // With both letters present the later one is used, so "r5R2" reads as relative 2.
        at = std::max(lo, up);
    } else if (lo != std::string_view::npos) {
        at = lo;
    } else {
        at = up;
    }
    float x = 0;
    if (at != std::string_view::npos) {
        // Only the text after the letter is read, and anything before it is ignored. With current
        // 10, "r-3" gives 7, while a bare "r" fails because nothing follows it.
        if (!free_form_real(answer.substr(at + 1), x)) return false;
        value = current + x;
        return true;
    }
    // Without the letter the answer is an absolute value, and a failed read leaves value as it
    // was.
    if (!free_form_real(answer, x)) return false;
    value = x;
    return true;
}

}  // namespace talvex

// ---------------------------------------------------------------------------
// The command.

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "services/lts.hpp"
#include "services/tvqerr.hpp"
#include "dialogue/dlg_questions.hpp"
#include "dialogue/dlg_switches.hpp"
#include "menus/equilibrium_command.hpp"
#include "numerics/kinematics.hpp"
#include "model/line_geometry.hpp"
#include "loads/mooring_force.hpp"
#include "loads/mooring_horizontal.hpp"
#include "menus/loads_commands.hpp"
#include "model/mooring_system.hpp"
#include "menus/menu_helpers.hpp"
#include "services/stats_settings.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"

namespace talvex {

namespace {

// Each work column is indexed by line number minus 1, and the assertion makes sure every line
// number up to MAX_LINES has a slot.
constexpr int WORK_TABLE_LENGTH = 100;
static_assert(WORK_TABLE_LENGTH >= MAX_LINES);

// The default answer of a coordinate question: always readable again, also
// where a 7-position field would overflow.
std::string default_text(float v) {
    char b[64];
    // The field widens instead of overflowing: 123456.78 gives "123456.78", which
    // MOVE_READ_COORDINATE can read back as the answer.
    std::snprintf(b, sizeof b, "%7.2f", static_cast<double>(v));
    return b;
}

// Fortran editing of the printed fields: a value too wide for its field
// shows as stars, as the layouts of the report expect.

// A text with a number in a field of width w between head and tail, as
// "Line 3 Tension (kN)".
std::string line_item(const char* head, int number, const char* tail, int w = 2) {
    std::string s(head);
    s.append(I(number, w)).append(tail);
    return s;
}

void reference_point_block(int unit, std::span<const float, 3> rp, float x1, float x2, float psi) {
    // Skipped when |rp[0]| + |rp[1]| is at most 0.001. The long-term offer uses 0.1 instead, so rp
    // = (0.05, 0) is printed but not offered.
    if (std::fabs(rp[0]) + std::fabs(rp[1]) <= 0.001f) return;
    float g1 = 0, g2 = 0;
    // Gives the point's global coordinates for the vessel at (x1, x2, psi).
    TPXGL(x1, x2, psi, rp[0], rp[1], g1, g2);
    fio::write_line(unit, "");
    fio::write_line(unit, blanks(9) + "Global position of reference point:");
    fio::write_line(unit, blanks(9) + "              X1 (Northwards) .... :" + fio::edit_F(g1, 8, 1) + " m");
    fio::write_line(unit, blanks(9) + "              X2 (Eastwards) ..... :" + fio::edit_F(g2, 8, 1) + " m");
}

void table_header(int unit) {
    fio::write_line(unit, "");
    fio::write_line(unit, "");
    fio::write_line(unit, blanks(52) + "Run length of winches rel.");
    fio::write_line(unit, blanks(9) + "Line no.   Direction (deg)    Tension (kN)    Initial position (m)");
    fio::write_line(unit, "");
}

// A broken line shows only its number. For intact lines dir is converted from radians to degrees,
// while value and winch are printed as given.
void table_row(int unit, int line, bool intact, float dir, float value, float winch) {
    if (!intact) {
        fio::write_line(unit, blanks(12) + I(line, 2) + "        BROKEN");
        return;
    }
    fio::write_line(unit, blanks(12) + I(line, 2) + blanks(8) + fio::edit_F(dir * DEG_PER_RAD_F, 8, 1) + blanks(4) +
                              fio::edit_F(value, 13, 1) + blanks(12) + "(" + fio::edit_F(winch, 8, 1) + " )");
}

// The line state at the new position and whether each line's winch runs.
struct MoveWork {
    // Filled by evaluate_lines in this order: w[0] direction, w[1] tension (N), w[2] horizontal
    // tension, w[3] anchor tension, w[4] suspended length and w[5] horizontal distance. For run
    // lines w[5] is replaced by the new winch run length.
    std::array<std::vector<float>, 6> w;  // w1..w6, indexed by line number - 1
    // run holds a flag per line number minus 1, and nrun counts the set flags. winch records the
    // user's yes to running the winches.
    std::vector<char> run;
    int nrun = 0;
    bool winch = false;
};

// Prints the line tables of the 3-degree-of-freedom move on unit.
void line_tables(int unit, const MoveWork& k) {
    MOORING_SYSTEM& m = mooring_system();
    const int nlin = mooring_sizes()(MS_NLIN);
    auto W = [&](int i, int L) { return k.w[static_cast<std::size_t>(i)][static_cast<std::size_t>(L - 1)]; };
    bool any_not_run = false;
    // The second table is printed only if at least one listed line is not run.
    for (int j = 1; j <= nlin; ++j)
        if (!k.run[static_cast<std::size_t>(m.line_list(j) - 1)]) any_not_run = true;
    // The winch table appears only after a yes. Its middle column is the change in run length, W5
    // minus xwinch: with xwinch 20 and a new run length of 30 it shows 10, and the bracketed
    // column shows 30.
    if (k.winch) {
        fio::write_line(unit, "");
        fio::write_line(unit, "");
        if (k.nrun > 0) {
            fio::write_line(unit, blanks(39) + "Run length of        Relative");
            fio::write_line(unit, blanks(9) + "Line no.   Direction (deg)     winches (m)    initial position (m)");
            fio::write_line(unit, "");
            for (int j = 1; j <= nlin; ++j) {
                const int L = m.line_list(j);
                if (!k.run[static_cast<std::size_t>(L - 1)]) continue;
                table_row(unit, L, m.intact(L) != 0, ANGLE_0_2PI(W(0, L)), W(5, L) - m.xwinch(L), W(5, L));
            }
        } else {
            fio::write_line(unit, blanks(9) + "No lines are allowed to be run");
        }
    }
    // Lines not run are listed with their tension in kN at the new position and their unchanged
    // winch setting.
    if (!any_not_run) return;
    table_header(unit);
    for (int j = 1; j <= nlin; ++j) {
        const int L = m.line_list(j);
        if (k.run[static_cast<std::size_t>(L - 1)]) continue;
        table_row(unit, L, m.intact(L) != 0, ANGLE_0_2PI(W(0, L)), W(1, L) / 1000.0f, m.xwinch(L));
    }
}

// All listed lines evaluated at (x1, x2, heading) into the given tables.
void evaluate_lines(float x1, float x2, float psi, LineReals xhor, LineReals alfa, LineReals tens,
                    LineReals tens_hor, LineReals tens_anchor, LineReals susp_len, int in, int out) {
    MOORING_SYSTEM& ms = mooring_system();
    const int nlin = mooring_sizes()(MS_NLIN);
    // Only the first nlin entries of the line list are evaluated.
    const std::span<const std::int32_t> list(ms.line_list.data.data(), static_cast<std::size_t>(nlin));
    float f1 = 0, f2 = 0, ym = 0, tmax = 0;
    int lmax = 0;
    const LineStateView state{.xhor = xhor,
                              .alfa = alfa,
                              .tens = tens,
                              .tens_hor = tens_hor,
                              .tens_anchor = tens_anchor,
                              .susp_len = susp_len};
    // Evaluates the three-degree-of-freedom line state into the given tables. The resultant forces
    // and the largest tension come back too but are not used here.
    TOTAL_LINE_FORCE(3, x1, x2, psi, line_tables_view(ms), nlin, list, in, out, PI_F, state, f1, f2, ym, tmax,
                     lmax);
}

// Asks one coordinate until its answer can be read; status negative on an
// abort.
void ask_coordinate(int& ifile, int& iresu, ResultUnits& ru, const std::string& prompt, float& value,
                    const char* wrong, int& status) {
    // Asks again with the same default after each unreadable answer, and returns only on a
    // readable answer or an abort.
    for (;;) {
        const std::array<std::string, 1> names{prompt};
        const std::array<float, 2> ranges{0.0f, 0.0f};
        std::array<float, 1> reals{};
        std::array<int, 1> ints{};
        std::array<std::string, 1> texts{default_text(value)};
        int st = 0;
        // The answer comes back as text in texts[0], so that the relative prefix can be read.
        READ_PARAMETERS(ifile, iresu, ru, "", 1, "C", names, ranges, reals, ints, texts, st);
        if (st < 0) {
            status = st;
            return;
        }
        // value is both the current value and the result, so a relative answer adds to the
        // previous value. A failed read leaves it unchanged.
        if (MOVE_READ_COORDINATE(texts[0], value, value)) return;
        const std::array<std::string, 1> msg{wrong};
        PRINT_TEXT_BLOCK(1, 1, 1, msg);
    }
}

// Declared ahead because MOVE_3DOF calls it before its definition.
void accept_3dof(std::span<float> position, const MoveWork& k, float nx1, float nx2, float nhd, bool moored);

// The global X1 and X2 of the reference point at the position (x1, x2,
// heading psi), added to the long-term offer when |x| + |y| of the point
// exceeds 0.1 m.
void position_reference_items(std::span<const float, 3> rp, float x1, float x2, float psi,
                              std::vector<float>& values, std::vector<std::string>& names) {
    if (std::fabs(rp[0]) + std::fabs(rp[1]) <= 0.1f) return;
    float g1 = 0, g2 = 0;
    TPXGL(x1, x2, psi, rp[0], rp[1], g1, g2);
    values.push_back(g1);
    values.push_back(g2);
    names.emplace_back(" Ref. point X1, m");
    names.emplace_back(" Ref. point X2, m");
}

// Writes the present line state into the model and asks X1, X2 and heading. It then evaluates the
// lines at the new position into work tables kept apart from the model. The model and position
// change only on acceptance, through accept_3dof. Any negative status from a question returns
// before that point.
void MOVE_3DOF(std::span<float> position, std::span<float, 3> reference_point,
               std::span<int, UNIT_VECTOR_LENGTH> units, int& status) {
    MOORING_SYSTEM& m = mooring_system();
    // The unit vector is indexed by the UV_ constant minus 1.
    const int in = units[UV_INPUT - 1], out = units[UV_OUTPUT - 1], rep = units[UV_REPORT - 1];
    const int nlin = mooring_sizes()(MS_NLIN);
    const bool moored = MOORING_PRESENT() > 0;
    int ifile = 0, iresu = 0;
    ResultUnits ru{0, 0};
    // A positive iresu is what enables the screen prints below and the report.
    GETFR(ifile, iresu);

    // The present line state, written into the model.
    if (moored)
        evaluate_lines(position[0], position[1], position[2], m.line_real.column(LR_XHOR),
                       m.line_real.column(LR_ALFA), m.line_real.column(LR_TENS), tens_hor_field(m),
                       tens_anchor_field(m), susp_len_field(m), in, out);

    if (iresu > 0) {
        reference_point_block(out, reference_point, position[0], position[1], position[2]);
        fio::write_line(out, "");
        fio::write_line(out, "");
        fio::write_line(out, blanks(5) + "(The vessel will not be in equilibrium after move)");
        fio::write_line(out, "");
        fio::write_line(out, blanks(5) + "Current position of vessel in global system :");
        fio::write_line(out, "");
        fio::write_line(out, blanks(5) + "X1      =" + fio::edit_F(position[0], 8, 1) + " m");
        fio::write_line(out, blanks(5) + "X2      =" + fio::edit_F(position[1], 8, 1) + " m");
        // The heading is held in radians and shown in degrees.
        fio::write_line(out, blanks(5) + "HEADING =" + fio::edit_F(position[2] * DEG_PER_RAD_F, 8, 1) + " deg");
        fio::write_line(out, "");
        fio::write_line(out, blanks(5) + "Use prefix 'r' to move relative to current position");
    }

    // The heading is asked in degrees as the default text and converted back to radians after the
    // last answer.
    float nx1 = position[0], nx2 = position[1], nhd = position[2] * DEG_PER_RAD_F;
    const char* wrong_x = "               ****** WRONG INPUT ****** ";
    const char* wrong_h = "                  ****** WRONG INPUT *******";
    ask_coordinate(ifile, iresu, ru, "X1 (m)", nx1, wrong_x, status);
    if (status < 0) return;
    ask_coordinate(ifile, iresu, ru, "X2 (m)", nx2, wrong_x, status);
    if (status < 0) return;
    ask_coordinate(ifile, iresu, ru, "Heading (deg)", nhd, wrong_h, status);
    if (status < 0) return;
    nhd /= DEG_PER_RAD_F;

    MoveWork k;
    // Every column gets its full length, so the MAX_LINES-long spans given to evaluate_lines fit.
    for (auto& t : k.w) t.assign(WORK_TABLE_LENGTH, 0.0f);
    k.run.assign(WORK_TABLE_LENGTH, 0);
    if (moored) {
        const std::array<std::string, 1> note{"If winches are run the line tensions will not be changed."};
        PRINT_TEXT_BLOCK(1, 1, 1, note);
        int winch = 0;
        YESNO(ifile, iresu, ru, "Run winches ?", 0, winch, status);
        if (status < 0) return;
        k.winch = winch == 1;
        auto col = [&](int i) { return LineReals(k.w[static_cast<std::size_t>(i)].data(), MAX_LINES); };
        // Evaluates at the typed position into the work tables, leaving the model's line state as
        // written above.
        evaluate_lines(nx1, nx2, nhd, col(5), col(0), col(1), col(2), col(3), col(4), in, out);
        if (k.winch) {
            // For a line with iwirun 1, the change in horizontal distance goes into the winch run
            // length. Old xhor 500, new 510 and xwinch 20 give 30, and the tension stays as it
            // was.
            for (int j = 1; j <= nlin; ++j) {
                const int L = m.line_list(j);
                if (m.iwirun(L) != 1) continue;
                float& w6 = k.w[5][static_cast<std::size_t>(L - 1)];
                w6 = w6 - m.xhor(L) + m.xwinch(L);
                k.run[static_cast<std::size_t>(L - 1)] = 1;
                ++k.nrun;
            }
        }
        if (iresu > 0) line_tables(out, k);
    }

    int accept = 0, to_file = 0;
    YESNO(ifile, iresu, ru, "Use this position in further computations ?", 1, accept, status);
    if (status < 0) return;
    YESNO(ifile, iresu, ru, "Results to file ?", 0, to_file, status);
    if (status < 0) return;
    // The report is written only when the results are printed at all, that is when iresu is
    // positive.
    if (to_file == 1 && iresu > 0) {
        for (int i = 0; i < 4; ++i) fio::write_line(rep, "");
        fio::write_line(rep, blanks(9) + "* MOVE VESSEL *");
        fio::write_line(rep, blanks(9) + std::string(15, '-'));
        fio::write_line(rep, "");
        fio::write_line(rep, blanks(9) + "New Position  X1 (Northwards) .... :" + fio::edit_F(nx1, 8, 1) + " m");
        fio::write_line(rep, blanks(9) + "              X2 (Eastwards) ..... :" + fio::edit_F(nx2, 8, 1) + " m");
        fio::write_line(rep, blanks(9) + "Heading .......................... :" + fio::edit_F(nhd * DEG_PER_RAD_F, 8, 1) +
                                 " deg");
        reference_point_block(rep, reference_point, nx1, nx2, nhd);
        if (moored) {
            line_tables(rep, k);
            fio::write_line(rep, "");
            fio::write_line(rep, blanks(9) + (accept == 1 ? "Vessel is moved to New Position !"
                                                          : "Vessel is NOT moved to New Position !"));
        }
    }
    // Reports of the long-term offer go where the print went.
    const int unit = to_file == 1 && iresu > 0 ? rep : out;
    status = 0;
    // Acceptance moves the line state and the position together. Without it the model keeps the
    // present-position state written at the start.
    if (accept == 1) accept_3dof(position, k, nx1, nx2, nhd, moored);

    if (LTS_ACTIVE() == 0) return;
    std::vector<float> values;
    std::vector<std::string> names;
    for (int j = 1; j <= nlin; ++j) {
        const int L = m.line_list(j);
        const std::size_t i = static_cast<std::size_t>(L - 1);
        const float intact = m.intact(L) != 0 ? 1.0f : 0.0f;
        // Offered values come from the typed position's work tables, whether or not the move was
        // accepted.
        values.push_back(ANGLE_0_2PI(k.w[0][i]) * DEG_PER_RAD_F);
        names.push_back(line_item("Line", L, " Direction (deg)"));
        if (k.winch) {
            // Run lines offer their new run length and other lines their old one. A broken line
            // offers 0 through the intact factor, as it also does for tension.
            values.push_back((k.run[i] ? k.w[5][i] : m.xwinch(L)) * intact);
            names.push_back(line_item("Winch", L, " Total run length (m)"));
        } else {
            // Tension in kN, for example 250000 N gives 250.
            values.push_back(k.w[1][i] / 1000.0f * intact);
            names.push_back(line_item("Line", L, " Tension (kN)"));
        }
    }
    LTS_PICK_ITEMS(values, names, status);
    if (status != 0) {
        // When the line items cannot be taken, the error is passed up and the position items are
        // not offered.
        TVQERR("MOVE_3DOF", 11, {}, SEVERITY_PASSED_UP, unit);
        return;
    }
    // Uses position, which after acceptance already holds the new values.
    values = {position[0], position[1], position[2] * DEG_PER_RAD_F};
    names = {" Position X1, m", " Position X2, m", " Heading, deg"};
    position_reference_items(reference_point, position[0], position[1], position[2], values, names);
    LTS_PICK_ITEMS(values, names, status);
    if (status != 0)
        TVQERR("MOVE_3DOF", 11, {" Number of values to be saved is exceeded"}, SEVERITY_ERROR, unit);
}

// The accepted 3-degree-of-freedom move: the line state and the position
// take the values at the new position.
void accept_3dof(std::span<float> position, const MoveWork& k, float nx1, float nx2, float nhd, bool moored) {
    // Each line takes the new direction. A run line keeps its tension fields, and its horizontal
    // distance shifts by the change in run length: 500 − 20 + 30 = 510. Every other line takes all
    // of its work values.
    MOORING_SYSTEM& m = mooring_system();
    const int nlin = mooring_sizes()(MS_NLIN);
    if (moored) {
        for (int j = 1; j <= nlin; ++j) {
            const int L = m.line_list(j);
            const std::size_t i = static_cast<std::size_t>(L - 1);
            m.alfa(L) = k.w[0][i];
            if (k.run[i]) {
                m.xhor(L) = m.xhor(L) - m.xwinch(L) + k.w[5][i];
                m.xwinch(L) = k.w[5][i];
            } else {
                m.tens(L) = k.w[1][i];
                tens_hor_field(m)[i] = k.w[2][i];
                tens_anchor_field(m)[i] = k.w[3][i];
                susp_len_field(m)[i] = k.w[4][i];
                m.xhor(L) = k.w[5][i];
            }
        }
    }
    // Cleared on every accepted move, because the position changes.
    ENV_FORCES_VALID() = 0;
    position[0] = nx1;
    position[1] = nx2;
    position[2] = nhd;
}

// The six-component move asks each component within a range and computes the line directions and
// tensions at the new position without changing the model. Afterwards it updates the model's line
// state to whichever position is kept.
void MOVE_6DOF(std::span<float> position, std::span<float, 3> reference_point,
               std::span<int, UNIT_VECTOR_LENGTH> units, int& status) {
    MOORING_SYSTEM& m = mooring_system();
    const int out = units[UV_OUTPUT - 1], rep = units[UV_REPORT - 1], err = units[UV_MESSAGE - 1];
    const int nlin = mooring_sizes()(MS_NLIN);
    const bool moored = MOORING_PRESENT() > 0;
    int ifile = 0, iresu = 0;
    ResultUnits ru{0, 0};
    GETFR(ifile, iresu);
    std::array<float, 6> nx{};
    // Requires at least six position components.
    std::copy(position.begin(), position.begin() + 6, nx.begin());

    if (iresu > 0) {
        // The heading is position[5] in the six-component layout.
        reference_point_block(out, reference_point, position[0], position[1], position[5]);
        fio::write_line(out, "");
        fio::write_line(out, "");
        fio::write_line(out, blanks(5) + "The vessel will not be in equilibrium position after move.");
        fio::write_line(out, "");
        fio::write_line(out, blanks(5) + "Current position of vessel in global system :");
        fio::write_line(out, "");
        for (int i = 0; i < 6; ++i)
            fio::write_line(out, blanks(5) + "X" + std::to_string(i + 1) + "      =" +
                                     fio::edit_F(i < 3 ? position[static_cast<std::size_t>(i)] : position[static_cast<std::size_t>(i)] * DEG_PER_RAD_F,
                                                 8, 1) +
                                     (i < 3 ? " m" : " deg"));
        fio::write_line(out, "");
    }
    // Translations are limited to ±10000 m and angles to −180..360 deg. Angles are asked in
    // degrees and stored back in radians.
    for (int i = 0; i < 6; ++i) {
        const bool length = i < 3;
        const std::array<std::string, 1> names{line_item("X", i + 1, length ? " (m)" : " (deg)", 1)};
        const std::array<float, 2> ranges = length ? std::array<float, 2>{-10000.0f, 10000.0f}
                                                   : std::array<float, 2>{-180.0f, 360.0f};
        std::array<float, 1> reals{length ? nx[static_cast<std::size_t>(i)] : nx[static_cast<std::size_t>(i)] * DEG_PER_RAD_F};
        std::array<int, 1> ints{};
        std::array<std::string, 1> texts{};
        int st = 0;
        READ_PARAMETERS(ifile, iresu, ru, "", 1, "R", names, ranges, reals, ints, texts, st);
        if (st < 0) {
            status = st;
            return;
        }
        nx[static_cast<std::size_t>(i)] = length ? reals[0] : reals[0] / DEG_PER_RAD_F;
    }

    // Directions and tensions at the new position, held apart from the
    // model's line state until the move is decided.
    std::array<float, MAX_LINES> dir{}, tens{};
    // Prints each line's direction relative to the new heading nx[5], its tension in kN and its
    // unchanged winch setting.
    auto show = [&](int unit) {
        table_header(unit);
        for (int j = 1; j <= nlin; ++j) {
            const int L = m.line_list(j);
            const std::size_t i = static_cast<std::size_t>(L - 1);
            table_row(unit, L, m.intact(L) != 0, ANGLE_0_2PI(dir[i] - nx[5]), tens[i] / 1000.0f, m.xwinch(L));
        }
    };
    if (moored) {
        for (int j = 1; j <= nlin; ++j) {
            const int L = m.line_list(j);
            // The vertical fairlead and anchor coordinates are read at index c from lichar(L),
            // while the horizontal ones are read at L.
            const int c = m.lichar(L);
            const float f[3] = {m.tpx1(L), m.tpx2(L), m.tpx3(c)};
            const float a[3] = {m.x1ganc(L), m.x2ganc(L), m.x3ganc(c)};
            float h = 0, v = 0;
            int st = 0;
            // Only the direction is kept from this call.
            ANDIST_D(f, nx, a, h, dir[static_cast<std::size_t>(L - 1)], v, st);
        }
        std::array<float, 6> force{};
        int st = 0;
        // Fills tens with each line's tension at nx, and the resulting force is not used. A
        // failure ends the command before acceptance is asked.
        FMMOOR(nx, force, err, st, std::span<float, MAX_LINES>(tens));
        if (st < 0) {
            TVQERR("MOVE_6DOF", std::nullopt, {}, SEVERITY_PASSED_UP, out);
            status = st;
            return;
        }
        if (iresu > 0) show(out);
    }

    int accept = 0, to_file = 0;
    YESNO(ifile, iresu, ru, "Use this position in further computations ?", 1, accept, status);
    if (status < 0) return;
    YESNO(ifile, iresu, ru, "Results to file ?", 0, to_file, status);
    if (status < 0) return;
    if (to_file == 1 && iresu > 0) {
        static const char* const labels[6] = {
            "New Position  X1 (Northwards) .... :", "              X2 (Eastwards) ..... :",
            "              X3 (Downwards) ..... :", "              X4 (Roll) .......... :",
            "              X5 (Pitch) ......... :", "              X6 (Yaw) ........... :"};
        for (int i = 0; i < 4; ++i) fio::write_line(rep, "");
        fio::write_line(rep, blanks(9) + "* MOVE VESSEL *");
        fio::write_line(rep, blanks(9) + std::string(15, '-'));
        fio::write_line(rep, "");
        for (int i = 0; i < 6; ++i)
            fio::write_line(rep, blanks(9) + labels[i] +
                                     fio::edit_F(i < 3 ? nx[static_cast<std::size_t>(i)] : nx[static_cast<std::size_t>(i)] * DEG_PER_RAD_F, 8, 1) +
                                     (i < 3 ? " m" : " deg"));
        reference_point_block(rep, reference_point, nx[0], nx[1], nx[5]);
        if (moored) {
            show(rep);
            fio::write_line(rep, "");
            fio::write_line(rep, blanks(9) + (accept == 1 ? "Vessel is moved to New Position !"
                                                          : "Vessel is NOT moved to New Position !"));
        }
    }
    const int unit = to_file == 1 && iresu > 0 ? rep : out;
    status = 0;
    // The line state follows the position the vessel keeps; the position
    // changes only together with it.
    int st = 0;
    // Called on rejection too, so the model's line state is recomputed at the unchanged position.
    UPDATE_TENS_ETC(accept == 1 ? std::span<const float>(nx) : std::span<const float>(position), err, st);
    if (st < 0) {
        TVQERR("MOVE_6DOF", std::nullopt, {}, SEVERITY_PASSED_UP, unit);
        status = st;
        return;
    }
    // The position is copied only after the line-state update has succeeded.
    if (accept == 1) {
        ENV_FORCES_VALID() = 0;
        std::copy(nx.begin(), nx.end(), position.begin());
    }

    if (LTS_ACTIVE() == 0) return;
    std::vector<float> values;
    std::vector<std::string> names;
    for (int j = 1; j <= nlin; ++j) {
        const int L = m.line_list(j);
        const float intact = m.intact(L) != 0 ? 1.0f : 0.0f;
        // Unlike the three-component move, these values come from the model's line state, not from
        // the tables of the typed position.
        values.push_back(ANGLE_0_2PI(m.alfa(L)) * DEG_PER_RAD_F);
        names.push_back(line_item("Line", L, " Direction (deg)"));
        values.push_back(m.tens(L) / 1000.0f * intact);
        names.push_back(line_item("Line", L, " Tension (kN)"));
    }
    LTS_PICK_ITEMS(values, names, status);
    // A failure here is reported, but the position items are still offered.
    if (status != 0)
        TVQERR("MOVE_6DOF", 11, {" Number of values to be saved is exceeded"}, SEVERITY_ERROR, unit);
    // Roll, pitch and heading are offered in degrees.
    values = {position[0], position[1], position[2], position[3] * DEG_PER_RAD_F, position[4] * DEG_PER_RAD_F, position[5] * DEG_PER_RAD_F};
    names = {" Position X1, m", " Position X2, m", " Position X3, m", " Roll, deg", " Pitch, deg", " Heading, deg"};
    position_reference_items(reference_point, position[0], position[1], position[5], values, names);
    LTS_PICK_ITEMS(values, names, status);
    if (status != 0)
        TVQERR("MOVE_6DOF", 11, {" Number of values to be saved is exceeded"}, SEVERITY_ERROR, unit);
}

}  // namespace

// Dispatches on the position length. Any other length returns with status 0, having done nothing
// beyond resetting the excursions.
void MOVE(std::span<float> position, std::span<float, 3> reference_point, std::span<int, UNIT_VECTOR_LENGTH> units,
          int& status) {
    status = 0;
    reset_characteristic_excursions();
    if (position.size() == 3)
        MOVE_3DOF(position, reference_point, units, status);
    else if (position.size() == 6)
        MOVE_6DOF(position, reference_point, units, status);
    else
        return;
    // The excursion report is written even when the command ended with a negative status.
    REPORT_CHARACTERISTIC_EXCURSIONS(units[UV_OUTPUT - 1], units[UV_REPORT - 1]);
    if (status < 0) return;
    // The thruster state follows the vessel position; the force itself is
    // not needed here.
    std::array<float, 6> force{};
    int st = 0;
    // Runs the thruster routine on the final position, with a force buffer sized to the position
    // length. Its status is not used.
    loads_commands().FMTHRU(position, std::span<float>(force.data(), position.size()), st);
}

}  // namespace talvex
