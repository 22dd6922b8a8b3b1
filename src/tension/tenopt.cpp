// OPTIMUM LINE TENSIONS: a starting solution from a basis of three lines
// that balances the resultant with every other adjustable line at the
// minimum tension, then passes that shift tension from the critical
// loaded-side line to three others while the balance is kept.
#include "tension/tenopt.hpp"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/dlg_questions.hpp"
#include "dialogue/dlg_switches.hpp"
#include "numerics/characteristic_interp.hpp"
#include "numerics/kinematics.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "model/mooring_system.hpp"
#include "services/io_units.hpp"
#include "services/stats_settings.hpp"
#include "utility/math_constants.hpp"
#include "services/lts.hpp"
#include "services/tvqerr.hpp"
#include "tension/tension_services.hpp"

namespace talvex {
namespace {

// over_budget counts starting-solution trials and improvement passes in one counter, and the 201st
// call reports that no solution was found.
constexpr int BUDGET = 200;         // trials and passes together
constexpr int MAX_LTS_ITEMS = 100;  // items offered for long-term saving
constexpr int LTS_NAME_LENGTH = 64;
// Also added to the starting basis determinant before it is inverted, and used as the near-zero
// determinant threshold in the passes.
constexpr float COEF_SHIFT = 0.000001f;  // keeps every coefficient away from zero
// The step t is negative, and it is taken only when t <= -1000 N, i.e. when the critical line's
// tension drops by at least 1 kN.
constexpr float MIN_STEP = -1000.0f;     // a pass must move at least 1 kN
constexpr int SWITCH_IRESU = 4;
constexpr int SWITCH_QUESTION_KIND = 16;

// Determinant of the 3 x 3 matrix with columns a, b, c.
float det3(const float* a, const float* b, const float* c) {
    // Expansion along the first row of the matrix whose columns are a, b and c.
    return a[0] * (b[1] * c[2] - b[2] * c[1]) - b[0] * (a[1] * c[2] - a[2] * c[1]) +
           c[0] * (a[1] * b[2] - a[2] * b[1]);
}

// x = M^-1 r for M with columns a, b, c, by cofactors with the inverse
// determinant given.
void cofactor_solve(const float* a, const float* b, const float* c, const float* r, float inv, float* x) {
    // Cramer's rule: each unknown is the determinant with its column replaced by r. The caller
    // supplies inv, so a zero or near-zero determinant must be handled before this call.
    x[0] = det3(r, b, c) * inv;
    x[1] = det3(a, r, c) * inv;
    x[2] = det3(a, b, r) * inv;
}

// GETFR reads the file and result switches once in the constructor. Every question passes its
// value in as the default, and a false return makes TENOPT return with nothing written back.
struct Dialogue {
    int ifile = 0, iresu = 0;
    ResultUnits ru{};
    Dialogue() { GETFR(ifile, iresu); }

    // One real answer; a negative status ends the command.
    bool ask_real(std::string_view question, float lo, float hi, float& value) {
        const std::array<std::string, 1> names{std::string(question)};
        const std::array<float, 2> ranges{lo, hi};
        std::array<float, 1> r{value};
        std::array<int, 1> iv{0};
        std::array<std::string, 1> tv{};
        int status = 0;
        READ_PARAMETERS(ifile, iresu, ru, question, 1, "R", names, ranges, r, iv, tv, status);
        if (status < 0) return false;
        value = r[0];
        return true;
    }
    // This is the same as ask_real with kind "I"; the integer limits travel as floats in the range
    // table.
    bool ask_int(std::string_view question, int lo, int hi, int& value) {
        const std::array<std::string, 1> names{std::string(question)};
        const std::array<float, 2> ranges{static_cast<float>(lo), static_cast<float>(hi)};
        std::array<float, 1> r{0.0f};
        std::array<int, 1> iv{value};
        std::array<std::string, 1> tv{};
        int status = 0;
        READ_PARAMETERS(ifile, iresu, ru, question, 1, "I", names, ranges, r, iv, tv, status);
        if (status < 0) return false;
        value = iv[0];
        return true;
    }
    // The answer holds 1 or 0, with def offered as the default.
    bool yesno(std::string_view question, int def, int& answer) {
        int status = 0;
        YESNO(ifile, iresu, ru, question, def, answer, status);
        return status >= 0;
    }
    void pause() {
        int status = 0;
        PRESS_RETURN(ifile, iresu, ru, 1, status);
    }
};

// Prints the actual and required word counts, after which TENOPT returns.
void size_error(int out, int in, const char* what, int actual, int minimum) {
    fio::write_line(out, "");
    fio::write_line(out, "  ** ERROR **");
    fio::write_line(out, "");
    fio::write_line(out, std::string("  ") + what + " WORKING ARRAY IS TO SMALL");
    fio::write_line(out, "");
    fio::write_line(out, "  Actual  dimension =" + fio::edit_I(actual, 7));
    fio::write_line(out, "");
    fio::write_line(out, "  Minimum dimension =" + fio::edit_I(minimum, 7));
    GRTC(in, out, 1);
}

// The reason line is printed only when why is given.
void no_solution(int out, const char* why = nullptr) {
    fio::write_line(out, "");
    fio::write_line(out, "");
    fio::write_line(out, "       ** CANNOT FIND A SOLUTION **");
    if (why) fio::write_line(out, std::string("       ") + why);
}

}  // namespace

// Tables are reached two ways. lw(array, line) indexes per-line arrays by 1-based line number.
// IADJ, ILOAD, HNEW, DH, DELTA, WINCHED and the COEF triples are indexed by list position i-1.
// Steps: check the work areas, choose the adjustable lines, form the resultant of the rest, ask
// the limits, solve a starting basis, run the shift passes, then print, accept and save.
void TENOPT(const int* IOPT, float ANGDEF, float /*POS1*/, float /*POS2*/, float HEAD, int NLIN, const int* LIST,
            const int* LICHAR, const int* INTACT, const float* ALFA, float* TENS, float* HTENS, const float* XHOR,
            float* REAL5, float* REAL6, const float* TPX1, const float* TPX2, float* XWINCH, const int* IWIRUN,
            int NTAB, const int* NPOCHA, const float* XLLC, const float* TENSLC, const float* TXLC,
            const float* SUSPLC, const float* TZLC, int NVAR, float FEXT, float FDIR, float MEXT, float* DELTA,
            float* WINCHED, float* DH, float* HNEW, float* COEF, float PI, std::span<const int> IUNITS,
            std::string& TEXT1, std::string& TEXT2, int /*UNUSED40*/, float* RWORK, int NRWORK, int* IADJ,
            int* ILOAD, int NIWORK, int /*LTEXT1*/, int /*LTEXT2*/) {
    const int in = IUNITS[UV_INPUT - 1], out = IUNITS[UV_OUTPUT - 1], report = IUNITS[UV_REPORT - 1];
    const int msg = IUNITS[UV_MESSAGE - 1];
    const float deg = 180.0f / PI;

    // 1. Work areas.
    if (NIWORK < 2 * NLIN) {
        size_error(out, in, "INTEGER", NIWORK, 2 * NLIN);
        return;
    }
    if (NRWORK < 2 * NLIN) {
        size_error(out, in, "REAL", NRWORK, 2 * NLIN);
        return;
    }
    auto L = [&](int i) { return LIST[i - 1]; };  // line at list position i
    auto lw = [](const auto* words, int line) { return words[line - 1]; };
    const int per_line = NTAB * NVAR;
    auto col = [&](const float* c, int line) { return c + static_cast<std::ptrdiff_t>(line - 1) * per_line; };

    // 2. Conditions.
    const std::array<std::string, 4> conditions{
        "     Heading of Vessel ................. :" + fio::edit_F(HEAD * deg, 11, 1) + " deg",
        "     External Force: Magnitude ......... :" + fio::edit_F(FEXT / 1000.0f, 11, 1) + " kN",
        "                     Direction from North:" + fio::edit_F(ANGLE_0_2PI(FDIR + HEAD) * deg, 11, 1) + " deg",
        "     External Moment ................... :" + fio::edit_E(MEXT / 1000.0f, 11, 5) + " kNm"};
    // The same four condition lines go to TEXT1, to the screen now, and later into the report copy
    // of the table.
    TEXT1.clear();
    for (const std::string& c : conditions) TEXT1 += c + "\n";
    PRINT_TEXT_BLOCK(1, 0, 4, conditions);

    // 3. Adjustable lines.
    Dialogue dlg;
    int adjustable = 0, largest = 0;
    for (int i = 1; i <= NLIN; ++i) {
        // A line is adjustable only when its IWIRUN word is 1 and it is intact; largest bounds the
        // line number that may be asked for.
        IADJ[i - 1] = lw(IWIRUN, L(i)) == 1 && lw(INTACT, L(i)) != 0 ? 1 : 0;
        adjustable += IADJ[i - 1];
        largest = std::max(largest, L(i));
    }
    // While more than three lines are adjustable, the user may hold lines at their present tension
    // one at a time. A number LINOK cannot place (pos 0) is asked again, and naming an already
    // held line changes nothing.
    while (adjustable > 3) {
        const std::array<std::string, 2> block{"Give number of line to remain unchanged",
                                               "Program continues when \" 0 \" is given"};
        PRINT_TEXT_BLOCK(1, 1, 2, block);
        int number = 0;
        // A question that ends (abort, end of input) ends the command.
        if (!dlg.ask_int("Line number", 0, largest, number)) return;
        if (number == 0) break;
        int pos = 0;
        LINOK(number, NLIN, LIST, 1, out, pos);
        if (pos == 0) continue;
        if (IADJ[pos - 1] == 1) {
            IADJ[pos - 1] = 0;
            --adjustable;
        }
    }
    // Three unknowns are needed to balance the force in x and y and the moment.
    if (adjustable < 3) {
        fio::write_line(out, "");
        fio::write_line(out, "     Minimum 3 lines have to be in use");
        fio::write_line(out, "");
        return;
    }

    // 4. Resultant of the external load and the lines that keep their
    // tension.  A broken line carries no force.
    float rx = FEXT * std::cos(FDIR), ry = FEXT * std::sin(FDIR), rm = MEXT;
    for (int i = 1; i <= NLIN; ++i) {
        const int l = L(i);
        // HNEW starts at the present tension for every line, so held lines keep theirs; adjustable
        // lines are the unknowns and stay out of the resultant.
        HNEW[i - 1] = lw(HTENS, l);
        if (IADJ[i - 1] == 1 || lw(INTACT, l) == 0) continue;
        const float a = lw(ALFA, l), h = lw(HTENS, l);
        rx += h * std::cos(a);
        ry += h * std::sin(a);
        rm += h * (lw(TPX1, l) * std::sin(a) - lw(TPX2, l) * std::cos(a));
    }
    const float phir = ANGLE_0_2PI(ATAN2_0_2PI(PI, ry, rx));

    // 5. Questions.
    float hmin_kn = 100.0f, offset = 5.0f;
    DLG_SET_SWITCH(SWITCH_QUESTION_KIND, 1);
    if (!dlg.ask_real("Minimum horizontal line tension (kN)", 0.0f, 10000.0f, hmin_kn)) return;
    DLG_SET_SWITCH(SWITCH_QUESTION_KIND, 1);
    if (!dlg.ask_real("Offset corresponding to vessel motion (m)", 0.0f, 100.0f, offset)) return;
    // Option word 4 equal to 1 would take the default direction from the
    // given angle; the settings hold 0 or 2 there, so the resultant's
    // direction is the default.
    const float phi_default = IOPT[3] == 1 ? ANGLE_0_2PI(ANGDEF - HEAD) : phir;
    // The direction is asked relative to north (heading added, in degrees). theta turns the answer
    // back to the vessel frame, normalised to [0, 2pi) whatever was entered in -180..360.
    float direction = ANGLE_0_2PI(phi_default + HEAD) * deg;
    DLG_SET_SWITCH(SWITCH_QUESTION_KIND, 5);
    if (!dlg.ask_real("Offset direction rel. North (deg)", -180.0f, 360.0f, direction)) return;
    const float hmin = hmin_kn * 1000.0f;
    const float theta = ANGLE_0_2PI(direction / deg - HEAD);
    // f is the share of the critical line's offset increase counted in its target G.
    const float f = NLIN <= 8 ? 0.9f : 0.8f;

    // 6. Starting solution.
    float sum[3] = {0, 0, 0};
    bool positive = false, negative = false;
    auto c = [&](int i) { return COEF + 3 * (i - 1); };
    // side is the angle between a line and the direction opposite the resultant, folded to [0,
    // pi]. With phir 0, a line at 180 deg gives 0 and is marked loaded (ILOAD 1); a line at 0 deg
    // gives pi and is not.
    auto side = [&](int i) { return std::fabs(ANGLE_PM_PI(phir - PI - lw(ALFA, L(i)))); };
    for (int i = 1; i <= NLIN; ++i) {
        ILOAD[i - 1] = 0;
        if (IADJ[i - 1] != 1) continue;
        const float a = lw(ALFA, L(i));
        DH[i - 1] = 0.0f;
        DELTA[i - 1] = 0.0f;
        float* ci = c(i);
        ci[0] = std::cos(a) + COEF_SHIFT;
        ci[1] = std::sin(a) + COEF_SHIFT;
        // The moment coefficient is built from the shifted cosine and sine, so it matches the
        // force coefficients it is solved with.
        ci[2] = lw(TPX1, L(i)) * ci[1] - lw(TPX2, L(i)) * ci[0];
        for (int k = 0; k < 3; ++k) sum[k] += ci[k];
        positive = positive || ci[2] > 0.0f;
        negative = negative || ci[2] < 0.0f;
        ILOAD[i - 1] = side(i) < PI / 2.0f ? 1 : 0;
    }
    // Balancing the moment needs coefficients of both signs. If every moment coefficient is
    // exactly zero, no reason line is printed.
    if (!positive || !negative) {
        no_solution(out, positive ? "All lines give positive moments"
                                  : (negative ? "All lines give negative moments" : nullptr));
        return;
    }
    // The basis starts as the three adjustable lines most directly against the resultant. The
    // bound 200 exceeds any side value (at most pi), and ties go to the later position because of
    // <=.
    int basis[3] = {0, 0, 0};
    for (int b = 0; b < 3; ++b) {
        float best = 200.0f;
        for (int i = 1; i <= NLIN; ++i) {
            if (IADJ[i - 1] != 1 || i == basis[0] || i == basis[1]) continue;
            if (side(i) <= best) {
                best = side(i);
                basis[b] = i;
            }
        }
    }
    // sum includes the basis lines, so x is each basis line's tension above hmin that cancels the
    // resultant with every adjustable line at hmin.
    const float rhs[3] = {-rx - hmin * sum[0], -ry - hmin * sum[1], -rm - hmin * sum[2]};
    // Upper limit of a basis tension: five times the last tabulated total
    // tension of the first listed line, as the method has it (the other
    // lines' tables may reach further).
    const int first_points = NPOCHA[lw(LICHAR, L(1)) - 1];
    // std::max keeps a point count of 0 from indexing before the table.
    const float limit = 5.0f * col(TENSLC, L(1))[std::max(first_points, 1) - 1];
    // The search is cyclic from the position after from, wrapping NLIN back to 1 and skipping two
    // positions. It returns from when no other adjustable line exists; with NLIN 5 and from 5, it
    // tries 1, 2 and so on.
    auto next_adjustable = [&](int from, int skip1, int skip2) {
        int i = from;
        for (int n = 0; n < NLIN; ++n) {
            i = i % NLIN + 1;
            if (IADJ[i - 1] == 1 && i != skip1 && i != skip2) return i;
        }
        return from;
    };
    int iterations = 0;
    auto over_budget = [&] {
        if (++iterations <= BUDGET) return false;
        no_solution(out);
        dlg.pause();
        return true;
    };
    // A trial is feasible when all three x lie strictly between 0 and limit. Otherwise the third
    // member advances; once it wraps to start, the second member takes start and the third moves
    // on. After NLIN-1 such rounds the search gives up.
    int start = basis[2], rounds = 1;
    for (;;) {
        if (over_budget()) return;
        // Each trial first resets every adjustable line to hmin, so values from an earlier failed
        // basis do not remain.
        for (int i = 1; i <= NLIN; ++i) {
            if (IADJ[i - 1] != 1) continue;
            DH[i - 1] = 0.0f;
            HNEW[i - 1] = hmin;
        }
        float x[3];
        cofactor_solve(c(basis[0]), c(basis[1]), c(basis[2]), rhs,
                       1.0f / (det3(c(basis[0]), c(basis[1]), c(basis[2])) + COEF_SHIFT), x);
        bool feasible = true;
        for (int b = 0; b < 3; ++b) {
            DH[basis[b] - 1] = x[b];
            HNEW[basis[b] - 1] = hmin + x[b];
            feasible = feasible && x[b] > 0.0f && x[b] < limit;
        }
        if (feasible) break;
        basis[2] = next_adjustable(basis[2], basis[0], basis[1]);
        if (basis[2] == start) {
            basis[1] = start;
            basis[2] = next_adjustable(basis[1], basis[0], basis[1]);
            start = basis[2];
            // Every basis has failed; turning the offset direction would
            // not change the bases or their trials.
            if (++rounds >= NLIN) {
                no_solution(out);
                dlg.pause();
                return;
            }
        }
    }

    // 7. Improvement passes.
    auto table = [&](int line, float x, const float* abscissa, const float* result, float& value) {
        float a = 0, b = 0, cc = 0, d = 0;
        int st = 0;
        // The caller picks which table is the abscissa and which the result, so one look-up turns
        // tension into distance and back. A status of -2 makes TENOPT return at once.
        XLTEN(0, line, x, 1, col(TENSLC, line), result, col(SUSPLC, line), col(TZLC, line), abscissa,
              NPOCHA[lw(LICHAR, line) - 1], a, b, cc, d, st, in, out);
        value = b;
        return st != -2;
    };
    // These carry the critical line and the k of the step taken into the next pass.
    int previous_m = 1, taken_k = 0;
    for (;;) {
        if (over_budget()) return;
        int m = 0;
        float hoff_m = 0.0f;
        for (int i = 1; i <= NLIN; ++i) {
            if (IADJ[i - 1] != 1 || ILOAD[i - 1] != 1) continue;
            const int l = L(i);
            float d = 0.0f, hoff = 0.0f;
            if (!table(l, HNEW[i - 1], col(TXLC, l), col(XLLC, l), d)) return;
            // The offset is projected on the line direction. With offset 5 m and theta - alpha =
            // 60 deg, 2.5 m is added before the tension is read back.
            const float doff = d + offset * std::fabs(std::cos(theta - lw(ALFA, l)));
            if (!table(l, doff, col(XLLC, l), col(TXLC, l), hoff)) return;
            DELTA[i - 1] = hoff - HNEW[i - 1];
            // m is the loaded adjustable line with the highest offset tension, ties going to the
            // later position. With none, the passes end.
            if (m == 0 || hoff >= hoff_m) {
                m = i;
                hoff_m = hoff;
            }
        }
        if (m == 0) break;
        if (tension_services().TENOPT_PASS) tension_services().TENOPT_PASS(L(m), hoff_m);
        const bool same_m = m == previous_m;
        int last_k = same_m ? taken_k : 0;
        bool stepped = false;
        // G is the critical line's target: its present shift plus the share f of its offset
        // increase DELTA.
        const float G = f * DELTA[m - 1] + DH[m - 1];
        int examined = 0;
        // Triples i<j<k of adjustable lines other than m are tried, needing at least one loaded
        // member; the first triple that yields a step ends the search.
        for (int i = 1; i <= NLIN && !stepped; ++i) {
            if (IADJ[i - 1] != 1 || i == m) continue;
            for (int j = i + 1; j <= NLIN && !stepped; ++j) {
                if (IADJ[j - 1] != 1 || j == m) continue;
                for (int k = j + 1; k <= NLIN && !stepped; ++k) {
                    if (IADJ[k - 1] != 1 || k == m) continue;
                    if (ILOAD[i - 1] + ILOAD[j - 1] + ILOAD[k - 1] == 0) continue;
                    // A triple is skipped when its k equals the k of the previously examined
                    // triple. On entry with an unchanged m, that is the k taken in the last pass.
                    if (same_m && k == last_k) continue;
                    last_k = k;
                    ++examined;
                    // lambda solves c_i*l_i + c_j*l_j + c_k*l_k = -c_m. Moving m by t and each
                    // member by lambda*t keeps the x force, the y force and the moment balanced.
                    const float D = det3(c(i), c(j), c(k));
                    const float inv = std::fabs(D) <= COEF_SHIFT ? 1.0e6f : 1.0f / D;
                    const float cm[3] = {-c(m)[0], -c(m)[1], -c(m)[2]};
                    float lambda[3];
                    cofactor_solve(c(i), c(j), c(k), cm, inv, lambda);
                    const int member[3] = {i, j, k};
                    bool ruled_out = false;
                    // With t negative, a member already at hmin with lambda > 0 would drop below
                    // hmin, so the triple is ruled out.
                    for (int b = 0; b < 3; ++b)
                        ruled_out = ruled_out || (DH[member[b] - 1] == 0.0f && lambda[b] > 0.0f);
                    if (ruled_out) continue;
                    // t starts at -(f-0.6)*DH[m]; with f 0.9 and DH 20 kN that is -6 kN. Each max
                    // keeps only the least negative bound.
                    float t = -(f - 0.6f) * DH[m - 1];
                    for (int b = 0; b < 3; ++b) {
                        const int q = member[b] - 1;
                        // For lambda > 0, the bound keeps DH+lambda*t >= 0. For lambda <= 0,
                        // solving DH_q+lambda*t+DELTA_q <= G+t gives t >=
                        // (G-DH_q-DELTA_q)/(lambda-1), since lambda-1 < 0.
                        const float bound = lambda[b] > 0.0f ? -DH[q] / lambda[b]
                                                             : (G - DH[q] - DELTA[q]) / (lambda[b] - 1.0f);
                        t = std::max(t, bound);
                    }
                    if (t > MIN_STEP) continue;
                    DH[m - 1] += t;
                    HNEW[m - 1] = hmin + DH[m - 1];
                    for (int b = 0; b < 3; ++b) {
                        const int q = member[b] - 1;
                        DH[q] += lambda[b] * t;
                        HNEW[q] = hmin + DH[q];
                    }
                    taken_k = k;
                    stepped = true;
                }
            }
        }
        if (tension_services().TENOPT_PASS_END) tension_services().TENOPT_PASS_END(examined);
        previous_m = m;
        // A pass that finds no step ends the improvement.
        if (!stepped) break;
    }

    // 9. Results.
    float* tnew = RWORK;          // T' per list position
    float* total = RWORK + NLIN;  // total run length per list position
    for (int i = 1; i <= NLIN; ++i) {
        const int l = L(i);
        if (lw(INTACT, l) == 0) continue;
        // Mode 1 turns the new horizontal tension into the total tension and a distance d. The
        // total run is XHOR minus d, and the winched length is its change from XWINCH.
        if (IADJ[i - 1] == 1) {
            float a = 0, d = 0;
            int st = 0;
            // The fifth and sixth line words receive the look-up's C and D,
            // written only outside the table in this mode.
            XLTEN(1, l, HNEW[i - 1], 2, col(TENSLC, l), col(XLLC, l), col(SUSPLC, l), col(TZLC, l), col(TXLC, l),
                  NPOCHA[lw(LICHAR, l) - 1], a, d, REAL5[l - 1], REAL6[l - 1], st, in, out);
            if (st == -2) return;
            tnew[i - 1] = a;
            total[i - 1] = lw(XHOR, l) - d;
            WINCHED[i - 1] = total[i - 1] - lw(XWINCH, l);
        } else {
            tnew[i - 1] = lw(TENS, l);
            total[i - 1] = lw(XWINCH, l);
            WINCHED[i - 1] = 0.0f;
            HNEW[i - 1] = lw(HTENS, l);
        }
    }
    auto table_out = [&](int unit, bool with_conditions) {
        for (int n = 0; n < 4; ++n) fio::write_line(unit, "");
        fio::write_line(unit, "         * OPTIMUM LINE TENSIONS *");
        fio::write_line(unit, "         " + std::string(25, '-'));
        if (with_conditions) {
            for (const std::string& cl : conditions) fio::write_line(unit, cl);
            fio::write_line(unit, "");
        }
        fio::write_line(unit, "");
        fio::write_line(unit, "     Optimization for Offset ..... :" + fio::edit_F(offset, 10, 1) + " m");
        fio::write_line(unit, "");
        fio::write_line(unit, "     In Direction rel. North ..... :" + fio::edit_F(ANGLE_0_2PI(HEAD + theta) * deg, 10, 1) + " deg");
        fio::write_line(unit, "");
        fio::write_line(unit, "");
        fio::write_line(unit, "                 Tension (kN)        Winched        Total");
        fio::write_line(unit, "     Line     Hor.        Total      length (m)    length (m)");
        fio::write_line(unit, "");
        for (int i = 1; i <= NLIN; ++i) {
            const int l = L(i);
            if (lw(INTACT, l) == 0) {
                fio::write_line(unit, "     " + fio::edit_I(l, 3) + "        BROKEN");
                continue;
            }
            fio::write_line(unit, "     " + fio::edit_I(l, 3) + fio::edit_F(HNEW[i - 1] / 1000.0f, 11, 1) +
                                      fio::edit_F(tnew[i - 1] / 1000.0f, 12, 1) + "  " + fio::edit_F(WINCHED[i - 1], 10, 1) +
                                      "       (" + fio::edit_F(total[i - 1], 8, 1) + " )");
        }
    };
    // The screen table appears only when switch 4 is positive. The report copy adds the conditions
    // and whether the tensions are used.
    if (DLG_GET_SWITCH(SWITCH_IRESU) > 0) table_out(out, false);
    int accept = 1, to_file = 0;
    // Continue defaults to yes and file output to no; a question ending abnormally returns with
    // nothing written back.
    if (!dlg.yesno("Do you want to continue with these line tensions ?", 1, accept)) return;
    if (!dlg.yesno("Results to file ?", 0, to_file)) return;
    if (to_file == 1) {
        table_out(report, true);
        fio::write_line(report, "");
        fio::write_line(report, accept == 1 ? "     Used in further computations !" : "     NOT used in further computations !");
    }

    // 10. Acceptance.
    if (accept == 1) {
        // Results are written back by line number for intact winch lines; a held line receives its
        // own unchanged values.
        for (int i = 1; i <= NLIN; ++i) {
            const int l = L(i);
            if (lw(INTACT, l) == 0 || lw(IWIRUN, l) != 1) continue;
            TENS[l - 1] = tnew[i - 1];
            HTENS[l - 1] = HNEW[i - 1];
            XWINCH[l - 1] = total[i - 1];
        }
    }

    // 11. Long-term saving.
    if (LTS_ACTIVE() != 0) {
        std::vector<float> values;
        std::vector<std::string> names;
        auto name = [](std::string s) {
            s.resize(LTS_NAME_LENGTH, ' ');
            return s;
        };
        // Each line adds two items, and the +2 test keeps the count at or below MAX_LTS_ITEMS, so
        // at most 50 lines are offered.
        for (int i = 1; i <= NLIN && static_cast<int>(values.size()) + 2 <= MAX_LTS_ITEMS; ++i) {
            const int l = L(i);
            if (lw(INTACT, l) == 0 || lw(IWIRUN, l) != 1) continue;
            // The line number takes two columns, as the saved names have it.
            values.push_back(tnew[i - 1] / 1000.0f);
            names.push_back(name("Line" + fio::edit_I(l, 2) + " Tension (kN)"));
            values.push_back(total[i - 1]);
            names.push_back(name("Winch" + fio::edit_I(l, 2) + " Total run length (m)"));
        }
        int st = 0;
        LTS_PICK_ITEMS(values, names, st);
        // A negative status from the selection is reported on the message unit; the written-back
        // tensions stay.
        if (st < 0)
            TVQERR("TENOPT", 11, {std::string_view("Max number of values to be saved is exceeded")}, SEVERITY_ERROR,
                   msg);
    }
    TEXT2.clear();
}

namespace {
constexpr int INTEGER_WORK_WORDS = 1000;
}

void TENOPT(float force, float direction, float moment, std::span<float, 4> position, std::span<float> work) {
    MOORING_SYSTEM& ms = mooring_system();
    const int nlin = mooring_sizes()(MS_NLIN);
    int highest = 0;
    for (int i = 1; i <= nlin; ++i) highest = std::max(highest, ms.line_list(i));
    // Four sections of J words, the coefficient triples, then free space.
    const std::size_t J = static_cast<std::size_t>(highest), n = static_cast<std::size_t>(std::max(nlin, 0));
    // DELTA, WINCHED, DH and HNEW take J words each, then COEF takes 3 per line; the rest becomes
    // RWORK.
    const std::size_t fixed = 4 * J + 3 * n;
    std::vector<float> spare;
    if (work.size() < fixed + 1) {
        // Too small a vector still reaches the size check below.
        spare.assign(fixed + 1, 0.0f);
        // Here free_words becomes 1, so TENOPT's RWORK check reports the shortage.
        work = spare;
    }
    float* w = work.data();
    const int free_words = static_cast<int>(work.size() - fixed);
    std::vector<int> iwork(INTEGER_WORK_WORDS, 0);
    // IADJ starts at word 0 and ILOAD at word half, with half at most 500.
    const std::size_t half = std::min<std::size_t>(n, INTEGER_WORK_WORDS / 2);
    std::string text1, text2;
    const std::span<const int> units = io_units().unit_vector();
    // ANGDEF is passed as 0; it is read only when option word 4 is 1. The heading comes from
    // position[3].
    const int zero_angle_word = 0;
    TENOPT(stats_settings().word.data(), static_cast<float>(zero_angle_word), position[0], position[1],
           position[3], nlin, ms.line_list.data.data(), ms.line_int.column(LI_LICHAR).data(),
           ms.line_int.column(LI_INTACT).data(), ms.line_real.column(LR_ALFA).data(),
           ms.line_real.column(LR_TENS).data(), ms.line_real.column(LR_WORK3).data(),
           ms.line_real.column(LR_XHOR).data(), ms.line_real.column(LR_WORK5).data(),
           ms.line_real.column(LR_WORK6).data(), ms.line_real.column(LR_TPX1).data(),
           ms.line_real.column(LR_TPX2).data(), ms.line_real.column(LR_XWINCH).data(),
           ms.line_int.column(LI_IWIRUN).data(), MAX_TABLE_POINTS, ms.char_int.column(CI_NPOCHA).data(),
           ms.char_table[CT_XLLC - 1].data.data(), ms.char_table[CT_TENSLC - 1].data.data(),
           ms.char_table[CT_TXLC - 1].data.data(), ms.char_table[CT_SUSPLC - 1].data.data(),
           ms.char_table[CT_TZLC - 1].data.data(), MAX_LEVELS, force, direction, moment, w, w + J, w + 2 * J,
           w + 3 * J, w + 4 * J, PI_F, units, text1, text2, 0, w + fixed, free_words, iwork.data(),
           iwork.data() + half, INTEGER_WORK_WORDS, 80, 80);
}

}  // namespace talvex
