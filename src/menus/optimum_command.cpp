/*
 * Computes, at the vessel's present position, a new split of the horizontal force among the
 * thrusters and the mooring lines whose winches can run, and can then take that split over into
 * the model. OPTADM_WRAP copies the first table set of every line and sets up the dialogue units.
 * OPTADM sums the present line and thruster forces into a required force in vessel axes and
 * removes what the fixed lines carry. It then gathers wanted tensions, capacities and weights
 * through the dialogue helpers and solves the distribution with OPTFOR. The results are shown,
 * offered to the value store, optionally written to the report unit and, if the user accepts,
 * written back to the mooring system and thruster arrays. Any aborted question ends the command
 * before anything is written back.
 */
#include "menus/optimum_command.hpp"
#include "utility/math_constants.hpp"

#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "services/lts.hpp"
#include "services/tvqerr.hpp"
#include "dialogue/dlg_questions.hpp"
#include "dialogue/dlg_switches.hpp"
#include "loads/distribution_lsq.hpp"
#include "numerics/kinematics.hpp"
#include "loads/mooring_horizontal.hpp"
#include "loads/thrust_forces.hpp"
#include "model/mooring_system.hpp"
#include "model/thruster_system.hpp"
#include "platform/fio/format.hpp"
#include "numerics/characteristic_interp.hpp"

namespace talvex {
namespace {

constexpr std::string_view OPTIMUM_HEADING = "OPTIMUM FORCES IN POSITIONING SYSTEM";
// Two 8-character fields: characters 0–7 name thruster type 1 and characters 8–15 name every other
// type.
constexpr std::string_view TYPE_NAMES = "AZIMUTH FIXED   ";

// The first table set of every line, copied for the command.
struct TableCopy {
    CharGrid xllc, tenslc, txlc, susplc, tenalc;
};

const float* line_column(const CharGrid& g, int line) {
    return &g.data[static_cast<std::size_t>(line - 1) * MAX_TABLE_POINTS * MAX_LEVELS];
}

std::string type_name(int type) {
    return std::string(TYPE_NAMES.substr(type == 1 ? 0 : 8, 8));
}

// File levels and units for one run of the command. OPTADM_WRAP replaces the unit defaults with
// the caller's unit vector and fills ifile and iresu from GETFR.
struct Dialogue {
    int ifile = 0, iresu = 0;
    ResultUnits ru{};
    int in = 5, out = 6, rep = 20, err = 6;
};

// One integer or one real through the parameter dialogue; false on an
// abort (negative status), which ends the command.
bool ask_int(Dialogue& d, const std::string& name, int lo, int hi, int& value) {
    const std::string names[1] = {name};
    const float ranges[2] = {static_cast<float>(lo), static_cast<float>(hi)};
    float reals[1] = {0.0f};
    // The current value is passed in as the default, and it is replaced only when the dialogue
    // does not abort.
    int ints[1] = {value};
    std::string texts[1];
    int st = 0;
    READ_PARAMETERS(d.ifile, d.iresu, d.ru, OPTIMUM_HEADING, 1, "I", names, ranges, reals, ints, texts, st);
    if (st < 0) return false;
    value = ints[0];
    return true;
}

// Works the same way as ask_int but for one real, with the current value offered as the default
// and kept on an abort.
bool ask_real(Dialogue& d, const std::string& name, float lo, float hi, float& value) {
    const std::string names[1] = {name};
    const float ranges[2] = {lo, hi};
    float reals[1] = {value};
    int ints[1] = {0};
    std::string texts[1];
    int st = 0;
    READ_PARAMETERS(d.ifile, d.iresu, d.ru, OPTIMUM_HEADING, 1, "R", names, ranges, reals, ints, texts, st);
    if (st < 0) return false;
    value = reals[0];
    return true;
}

// The answer starts at the default so it holds a defined value even on an abort. The function
// returns true unless the status is negative.
bool ask_yes(Dialogue& d, std::string_view question, int default_answer, int& answer) {
    int st = 0;
    int def = default_answer;
    answer = def;
    YESNO(d.ifile, d.iresu, d.ru, question, def, answer, st);
    return st >= 0;
}

void texts(std::initializer_list<std::string> lines) {
    std::vector<std::string> v(lines);
    PRINT_TEXT_BLOCK(1, 0, static_cast<int>(v.size()), v);
}

// Rows in blocks of ten, a blank line between blocks.
void block_break(int out, int row) {
    // Rows count from 0, so a blank line comes before rows 10, 20 and so on, and never before row
    // 0.
    if (row > 0 && row % 10 == 0) fio::write_line(out, "");
}

// The free lines of the command with their per-line values (index i of
// every vector is free line i in list order).
struct FreeLines {
    // n is set to the size of line once all the vectors are filled, and the loops use it as the
    // count.
    int n = 0;
    std::vector<int> line, intact;
    std::vector<float> level, cap, weight;  // total tension N, N, factor
    // Gives the number of the last free line, not a count, or 0 when there are none. The menus use
    // it as the cut between answers that pick one line and answers that mean all lines.
    int last() const { return n > 0 ? line[static_cast<std::size_t>(n - 1)] : 0; }
    // Gives the position of line l in the free list, or -1 for a fixed line, by linear search.
    int index_of(int l) const {
        for (int i = 0; i < n; ++i)
            if (line[static_cast<std::size_t>(i)] == l) return i;
        return -1;
    }
};

// Wanted tension levels.  false: the dialogue was aborted.
bool WANTED_TENSION_INPUT(Dialogue& d, FreeLines& fl) {
    const int nlast = fl.last();
    for (;;) {
        fio::write_line(d.out, "");
        fio::write_line(d.out, "Line number     Wanted tension (kN)");
        for (int i = 0; i < fl.n; ++i) {
            block_break(d.out, i);
            const auto ui = static_cast<std::size_t>(i);
            if (fl.intact[ui] != 0)
                fio::write_fmt(d.out, "(5X,I3,17X,F7.1)", {fl.line[ui], fl.level[ui] / 1000.0f});
            else
                fio::write_fmt(d.out, "(5X,I3,'    BROKEN       ',F7.1)", {fl.line[ui], fl.level[ui] / 1000.0f});
        }
        texts({"Neg. number => CONTINUE", "          0 => New level in all lines",
               fio::format("('       > ',I2,' => All lines are given the same value')", {nlast})});
        // The table is shown again after each change until a negative answer. Levels are kept in N
        // but shown and asked in kN.
        int answer = -1;
        if (!ask_int(d, "Give line number", -1, 5 * nlast, answer)) return false;
        if (answer < 0) return true;
        // An answer of 0 asks each free line in list order, broken ones included, with a wider
        // upper bound than the single-line question.
        if (answer == 0) {
            for (int i = 0; i < fl.n; ++i) {
                const auto ui = static_cast<std::size_t>(i);
                float v = fl.level[ui] / 1000.0f;
                if (!ask_real(d, fio::format("('Wanted tension level in line',I3,' ( kN )')", {fl.line[ui]}), 0.0f,
                              100000.0f, v))
                    return false;
                fl.level[ui] = v * 1000.0f;
            }
        } else if (answer <= nlast) {
            int pos = 0;
            // LINOK turns the line number into its 1-based list position. It gives 0 for a number
            // that is not a free line, and the table is then shown again.
            LINOK(answer, fl.n, fl.line.data(), 1, d.out, pos);
            if (pos == 0) continue;
            const auto ui = static_cast<std::size_t>(pos - 1);
            float v = fl.level[ui] / 1000.0f;
            if (!ask_real(d, fio::format("('Wanted tension level in line',I3,' ( kN )')", {fl.line[ui]}), 0.0f,
                          10000.0f, v))
                return false;
            fl.level[ui] = v * 1000.0f;
        } else {
            // The first line's level is offered as the default for the common value.
            float v = fl.n > 0 ? fl.level[0] / 1000.0f : 0.0f;
            if (!ask_real(d, "Wanted tension level (kN)", 0.0f, 10000.0f, v)) return false;
            for (int i = 0; i < fl.n; ++i) fl.level[static_cast<std::size_t>(i)] = v * 1000.0f;
        }
    }
}

// Capacities (mode 1) or weight factors (mode 2) of the free lines.
bool WMOD(Dialogue& d, int mode, FreeLines& fl) {
    // Uses the same menu scheme as the wanted tensions, except that 0 sets one value for all lines
    // and answers above nlast ask each line in turn. Capacities are held in N and shown in kN
    // beside the breaking strength; weight factors are unscaled.
    MOORING_SYSTEM& ms = mooring_system();
    const int nlast = fl.last();
    // values refers to the vector being edited, so ask_line and the common-value branch write
    // straight into fl.
    std::vector<float>& values = mode == 1 ? fl.cap : fl.weight;
    const float scale = mode == 1 ? 1000.0f : 1.0f;
    auto ask_line = [&](int i) {
        const auto ui = static_cast<std::size_t>(i);
        if (fl.intact[ui] == 0) texts({fio::format("('Line',I3,' is BROKEN !')", {fl.line[ui]})});
        float v = values[ui] / scale;
        const std::string prompt = mode == 1
                                       ? fio::format("('Capacity of line',I3,' ( kN )')", {fl.line[ui]})
                                       : fio::format("('Weight factor of line',I3)", {fl.line[ui]});
        if (!ask_real(d, prompt, 0.0f, 10000.0f, v)) return false;
        values[ui] = v * scale;
        return true;
    };
    for (;;) {
        fio::write_line(d.out, "");
        if (mode == 1) {
            fio::write_line(d.out, "MODIFICATION OF CAPACITIES OF MOORING LINES");
            fio::write_line(d.out, "");
            fio::write_line(d.out, "               CAPACITY (kN )             BREAKING");
            fio::write_line(d.out, "  LINE      ( maximum tension )         STRENGTH (kN)");
        } else {
            fio::write_line(d.out, "MODIFICATION OF WEIGHT FACTORS OF MOORING LINES");
            fio::write_line(d.out, "");
            fio::write_line(d.out, "               Rel. weight factor");
            fio::write_line(d.out, "  LINE     to be used in allocation");
        }
        for (int i = 0; i < fl.n; ++i) {
            block_break(d.out, i);
            const auto ui = static_cast<std::size_t>(i);
            const int l = fl.line[ui];
            if (fl.intact[ui] == 0)
                fio::write_fmt(d.out, "(I5,12X,'BROKEN')", {l});
            else if (mode == 1)
                fio::write_fmt(d.out, "(I5,F19.1,10X,F16.1)", {l, fl.cap[ui] / 1000.0f, ms.brklin(l) / 1000.0f});
            else
                fio::write_fmt(d.out, "(I5,F19.3)", {l, fl.weight[ui]});
        }
        texts({"Neg. number => CONTINUE", "          0 => All lines are given the same value",
               fio::format("(7X,'>',I3,' => All lines are modified')", {nlast})});
        int answer = -1;
        if (!ask_int(d, "Line Number", -1, 5 * nlast, answer)) return false;
        if (answer < 0) return true;
        if (answer == 0) {
            float v = fl.n > 0 ? values[0] / scale : 0.0f;
            if (!ask_real(d, mode == 1 ? "Line capacities ( kN )" : "Line weight factors", 0.0f, 10000.0f, v))
                return false;
            for (int i = 0; i < fl.n; ++i) {
                const auto ui = static_cast<std::size_t>(i);
                // Multiplying by the intact flag makes a common value 0 for lines whose flag is 0.
                values[ui] = v * scale * static_cast<float>(fl.intact[ui]);
            }
        } else if (answer > nlast) {
            for (int i = 0; i < fl.n; ++i)
                if (!ask_line(i)) return false;
        } else {
            int pos = 0;
            LINOK(answer, fl.n, fl.line.data(), 1, d.out, pos);
            if (pos == 0) continue;
            if (!ask_line(pos - 1)) return false;
        }
    }
}

// Thruster weights and, when lines take part, the line capacities and
// weight factors.
bool WEIGHTS_INPUT(Dialogue& d, bool thrusters, bool lines, FreeLines& fl, std::vector<float>& tweight) {
    // Thrusters are numbered from 1, and thruster i's weight is held at tweight[i - 1].
    THRUSTER_ARRAYS& th = thruster_arrays();
    const int T = th.nthrus;
    if (thrusters) {
        for (;;) {
            fio::write_line(d.out, "");
            fio::write_line(d.out, "                        WEIGHT FACTOR");
            fio::write_line(d.out, "THRUSTER     TYPE       OF THRUSTERS");
            int row = 0;
            for (int i = 1; i <= T; ++i) {
                // Thrusters with ithrdp 2 are neither listed nor editable, and their weights are
                // set back to 0 after the loop.
                if (th.ithrdp(i) == 2) continue;
                block_break(d.out, row++);
                fio::write_fmt(d.out, "(2X,I3,5X,A,F14.3)",
                               {i, std::string_view(type_name(th.ithrty(i))), tweight[static_cast<std::size_t>(i - 1)]});
            }
            texts({"Neg. number => CONTINUE", "          0 => All thrusters are given the same weight",
                   fio::format("(6X,' >',I3,' => All thrust weights are modified')", {T})});
            int answer = -1;
            // Answers 1..T pick one thruster, 0 sets one weight for all listed thrusters, and
            // larger answers ask each listed thruster in turn.
            if (!ask_int(d, "Thruster number", -1, 5 * T, answer)) return false;
            if (answer < 0) break;
            auto ask_one = [&](int i) {
                float v = tweight[static_cast<std::size_t>(i - 1)];
                if (!ask_real(d, fio::format("('Weight of thruster',I3)", {i}), 0.0f, 100.0f, v)) return false;
                tweight[static_cast<std::size_t>(i - 1)] = v;
                return true;
            };
            if (answer == 0) {
                float v = T > 0 ? tweight[0] : 1.0f;
                if (!ask_real(d, "Thruster weight", 0.0f, 100.0f, v)) return false;
                for (int i = 1; i <= T; ++i)
                    if (th.ithrdp(i) != 2) tweight[static_cast<std::size_t>(i - 1)] = v;
            } else if (answer <= T) {
                if (th.ithrdp(answer) != 2 && !ask_one(answer)) return false;
            } else {
                for (int i = 1; i <= T; ++i)
                    if (th.ithrdp(i) != 2 && !ask_one(i)) return false;
            }
        }
        for (int i = 1; i <= T; ++i)
            if (th.ithrdp(i) == 2) tweight[static_cast<std::size_t>(i - 1)] = 0.0f;
    }
    if (lines) {
        // Weights restart from the intact flags before WMOD runs, so broken lines begin with
        // weight 0. Capacities are asked first, then weight factors.
        for (int i = 0; i < fl.n; ++i)
            fl.weight[static_cast<std::size_t>(i)] = static_cast<float>(fl.intact[static_cast<std::size_t>(i)]);
        if (!WMOD(d, 1, fl)) return false;
        if (!WMOD(d, 2, fl)) return false;
    }
    return true;
}

// Results of the distribution, per free line and per thruster.
struct Outcome {
    // hor, total, run and change are indexed by free-line position; force and dir are indexed by
    // thruster.
    std::vector<float> hor, total, run, change;  // per free line
    std::vector<float> force, dir;               // per thruster (1..T at i - 1)
    bool capacity_exceeded = false;
};

// Writes the result tables to either the screen or the report unit. With report true, it also
// states whether each result was taken over.
void write_tables(int unit, bool report, bool thrusters, bool lines, const FreeLines& fl, const Outcome& o,
                  int thr_taken, int lines_taken, Dialogue& d) {
    MOORING_SYSTEM& ms = mooring_system();
    THRUSTER_ARRAYS& th = thruster_arrays();
    const LineReals tens_hor = tens_hor_field(ms);
    fio::write_fmt(unit,
                   "(/,/,/,/,9X,'* OPTIMUM DISTRIBUTION OF FORCES IN POSITIONING SYSTEM *',/,9X,"
                   "'--------------------------------------------------------')",
                   {});
    if (thrusters) {
        fio::write_fmt(unit, "(/,/,9X,'* THRUSTER FORCES :')", {});
        if (o.capacity_exceeded) fio::write_fmt(unit, "(/,9X,'*** WARNING *** : Thrust capacity is exceeded.')", {});
        fio::write_fmt(unit,
                       "(/,45X,'Direction rel.',/,7X,'Thruster     Type       Force (kN)     vessel  (deg.)',/)",
                       {});
        for (int i = 1; i <= th.nthrus; ++i) {
            if (th.ithrdp(i) == 2) continue;
            const std::string name = type_name(th.ithrty(i));
            const auto ui = static_cast<std::size_t>(i - 1);
            fio::write_fmt(unit, "(8X,I4,5X,2A4,F13.1,F15.1)",
                           {i, std::string_view(name).substr(0, 4), std::string_view(name).substr(4, 4),
                            o.force[ui] / 1000.0f, o.dir[ui] * DEG_PER_RAD_F});
        }
        if (report) {
            if (thr_taken != 0)
                fio::write_fmt(unit, "(/,9X,'thruster forces are used in further computations !')", {});
            else
                fio::write_fmt(unit, "(/,9X,'thruster forces are ','NOT used in further computations !')", {});
        } else if (lines) {
            int st = 0;
            PRESS_RETURN(d.ifile, d.iresu, d.ru, 1, st);
        }
    }
    if (lines) {
        fio::write_fmt(unit, "(/,/,9X,'* LINE TENSIONS :')", {});
        fio::write_fmt(unit,
                       "(/,/,19X,'Tension (kN)        Run length of     Relative to',/,9X,"
                       "'Line     Hor.      Total       winches (m)     initial ','length (m) ',/)",
                       {});
        // Lines appear in model order. Broken lines show as BROKEN, fixed lines show the model's
        // present tensions and winch run, and free lines show the distribution's results.
        const int nlin = mooring_sizes()(MS_NLIN);
        for (int k = 1; k <= nlin; ++k) {
            const int l = ms.line_list(k);
            const int fi = fl.index_of(l);
            if (ms.intact(l) == 0 || (fi >= 0 && fl.intact[static_cast<std::size_t>(fi)] == 0)) {
                fio::write_fmt(unit, "(9X,I3,'        BROKEN')", {l});
            } else if (fi < 0) {
                fio::write_fmt(unit, "(9X,I3,F11.1,F12.1,4X,F10.1,8X,'(',F8.1,' )')",
                               {l, tens_hor[static_cast<std::size_t>(l - 1)] / 1000.0f, ms.tens(l) / 1000.0f,
                                ms.xwinch(l), ms.xwinch(l)});
            } else {
                const auto ui = static_cast<std::size_t>(fi);
                fio::write_fmt(unit, "(9X,I3,F11.1,F12.1,4X,F10.1,8X,'(',F8.1,' )')",
                               {l, o.hor[ui] / 1000.0f, o.total[ui] / 1000.0f, o.run[ui], o.change[ui]});
            }
        }
        if (report) {
            if (lines_taken != 0)
                fio::write_fmt(unit, "(/,9X,'Line tensions are used in further computations !')", {});
            else
                fio::write_fmt(unit, "(/,9X,'Line tensions are NOT used in further computations !')", {});
        }
    }
}

// Runs the whole command. Every return before the taking-over step leaves the mooring system and
// thruster arrays unchanged.
void OPTADM(float x1, float x2, float heading, const TableCopy& tc, Dialogue& d) {
    MOORING_SYSTEM& ms = mooring_system();
    THRUSTER_ARRAYS& th = thruster_arrays();
    const int nlin = mooring_sizes()(MS_NLIN);
    const int T = th.nthrus;

    PRINT_TEXT_BLOCK(1, 1, 1, std::vector<std::string>{std::string(OPTIMUM_HEADING)});

    // Checks the size against OPTADM_WORK_WORDS (1000). For example, 12 lines and 20 thrusters
    // need 19*12 + 32*20 = 868 words and pass, while 20 lines and 20 thrusters need 1020 and stop
    // with an error.
    const int need = 19 * nlin + 32 * T;
    if (need > OPTADM_WORK_WORDS) {
        fio::write_fmt(d.out, "(/,3X,'** ERROR **',/,3X,'REAL WORKING ARRAY IS TO SMALL')", {});
        fio::write_fmt(d.out, "(/,3X,'Actual  dimension =',I7,/,3X,'Minimum dimension =',I7,/)",
                       {OPTADM_WORK_WORDS, need});
        GRTC(d.in, d.out, 1);
        return;
    }

    const std::span<const std::int32_t> list(ms.line_list.data.data(), static_cast<std::size_t>(nlin));
    const LineReals tens_hor = tens_hor_field(ms);
    const LineInts intact = ms.line_int.column(LI_INTACT);
    const LineRealsIn alfa = ms.line_real.column(LR_ALFA);
    const LineRealsIn tpx1 = ms.line_real.column(LR_TPX1);
    const LineRealsIn tpx2 = ms.line_real.column(LR_TPX2);

    // Required force: lines at the present position plus the user's thrusters.
    float g1 = 0.0f, g2 = 0.0f, ym = 0.0f, tmax = 0.0f;
    int lmax = 0;
    // The line tables of the model with the copy of the characteristic tables.
    LineTablesView tables = line_tables_view(ms);
    tables.tenslc = &tc.tenslc;
    tables.txlc = &tc.txlc;
    tables.susplc = &tc.susplc;
    tables.tenalc = &tc.tenalc;
    tables.xllc = &tc.xllc;
    // TOTAL_LINE_FORCE gives the present line force in global axes (g1, g2) and the moment ym.
    // ROTATE turns the force into vessel axes by the heading before the thruster sum is added.
    TOTAL_LINE_FORCE(1, x1, x2, heading, tables, nlin, list, d.in, d.out, PI_F, line_state_view(ms), g1, g2,
                     ym, tmax, lmax);
    float req[3];
    ROTATE(g1, g2, heading, req[0], req[1]);
    req[2] = ym;
    float t1 = 0.0f, t2 = 0.0f, tm = 0.0f;
    THRUSTER_FORCE_SUM(T, th.tforce.data.data(), th.tdir.data.data(), th.ttpx1.data.data(), th.ttpx2.data.data(),
                       th.ithrdp.data.data(), 1, t1, t2, tm);
    req[0] += t1;
    req[1] += t2;
    req[2] += tm;

    // Only a thruster with ithrdp 1 makes the thrusters take part. Thrusters with ithrdp 2 get
    // factor 0 and weight 0, and are skipped in the listings, the capacity check and the taking
    // over.
    bool thr_part = false;
    for (int i = 1; i <= T; ++i)
        if (th.ithrdp(i) == 1) thr_part = true;
    bool lines_part = nlin > 0;

    FreeLines fl;
    std::vector<int> fixed;
    if (lines_part) {
        // Lines with iwirun 0 cannot run their winch, so they are fixed. Their present force is
        // taken off the requirement because the distribution cannot change it.
        for (int k = 1; k <= nlin; ++k)
            if (ms.iwirun(ms.line_list(k)) == 0) fixed.push_back(ms.line_list(k));
        // With every line fixed and no thruster with ithrdp 1, there is nothing left to vary.
        if (static_cast<int>(fixed.size()) == nlin && !thr_part) {
            fio::write_fmt(d.out,
                           "(/,/,5X,'*** WARNING ***',/,5X,'NB! No optimization possible.',/,5X,"
                           "'All lines fixed. No thrusters exist.',/,/)",
                           {});
            return;
        }
        float f1 = 0.0f, f2 = 0.0f, m = 0.0f;
        LINFOR(static_cast<int>(fixed.size()), fixed, intact, tens_hor, alfa, tpx1, tpx2, f1, f2, m);
        req[0] -= f1;
        req[1] -= f2;
        req[2] -= m;
        bool any_intact = false;
        for (int k = 1; k <= nlin; ++k) {
            const int l = ms.line_list(k);
            if (ms.iwirun(l) == 0) continue;
            fl.line.push_back(l);
            fl.intact.push_back(ms.intact(l));
            // Each free line starts with a wanted total tension of 600 kN, a capacity of one third
            // of its breaking strength, and a weight equal to its intact flag.
            fl.level.push_back(600.0e3f);
            fl.cap.push_back(ms.brklin(l) / 3.0f);
            fl.weight.push_back(static_cast<float>(ms.intact(l)));
            if (ms.intact(l) != 0) any_intact = true;
        }
        fl.n = static_cast<int>(fl.line.size());
        // If every free line is broken, the lines drop out of the distribution.
        if (!any_intact) lines_part = false;
    }

    if (lines_part && thr_part) {
        int yes = 0;
        if (!ask_yes(d, "Include thrusters in optimisation ?", 0, yes)) return;
        // Leaving the thrusters out takes their present force off the requirement, so that force
        // stays as it is.
        if (yes == 0) {
            thr_part = false;
            req[0] -= t1;
            req[1] -= t2;
            req[2] -= tm;
        }
        if (!ask_yes(d, "Include line tensions in optimisation ?", 0, yes)) return;
        if (yes == 0) lines_part = false;
    }
    // When lines do not take part, the free lines' present force is removed as well, and the
    // thrusters balance what remains.
    if (!lines_part) {
        float f1 = 0.0f, f2 = 0.0f, m = 0.0f;
        LINFOR(fl.n, fl.line, intact, tens_hor, alfa, tpx1, tpx2, f1, f2, m);
        req[0] -= f1;
        req[1] -= f2;
        req[2] -= m;
    }
    // nl is the number of free lines in the distribution, or 0 when the lines are out.
    const int nl = lines_part ? fl.n : 0;

    // Thruster weights of the dialogue.  They do not reach the distribution,
    // which gives the user's thrusters the factor 1 and the ATA thrusters 0.
    std::vector<float> tweight(static_cast<std::size_t>(T > 0 ? T : 0), 1.0f);
    for (int i = 1; i <= T; ++i)
        if (th.ithrdp(i) == 2) tweight[static_cast<std::size_t>(i - 1)] = 0.0f;
    if (lines_part && !WANTED_TENSION_INPUT(d, fl)) return;
    if (!WEIGHTS_INPUT(d, thr_part, lines_part, fl, tweight)) return;

    // Levels and capacities as horizontal tensions.
    std::vector<float> hlevel(static_cast<std::size_t>(nl)), hcap(static_cast<std::size_t>(nl));
    std::vector<float> dir(static_cast<std::size_t>(nl)), fx(static_cast<std::size_t>(nl)),
        fy(static_cast<std::size_t>(nl));
    for (int i = 0; i < nl; ++i) {
        const auto ui = static_cast<std::size_t>(i);
        const int l = fl.line[ui];
        const int np = ms.npocha(ms.lichar(l));
        // Converts a total tension to a horizontal one with XLTEN in mode 0 on the copied tables.
        // bx is taken as the horizontal value, and negative values are clamped to 0.
        auto horizontal = [&](float total) {
            float ax = 0.0f, bx = 0.0f, cx = 0.0f, dx = 0.0f;
            int st = 0;
            XLTEN(0, l, total, 1, line_column(tc.xllc, l), line_column(tc.txlc, l), line_column(tc.susplc, l),
                  line_column(tc.tenalc, l), line_column(tc.tenslc, l), np, ax, bx, cx, dx, st, d.in, d.out);
            return bx > 0.0f ? bx : 0.0f;
        };
        hcap[ui] = horizontal(fl.cap[ui]);
        // A broken line's wanted horizontal level is 0; its capacity is still converted.
        hlevel[ui] = fl.intact[ui] != 0 ? horizontal(fl.level[ui]) : 0.0f;
        dir[ui] = ms.alfa(l);
        fx[ui] = ms.tpx1(l);
        fy[ui] = ms.tpx2(l);
    }

    // Counts one unknown per free line, two per type-1 thruster (force and direction) and one per
    // other thruster not marked 2. The three components of req need at least three: one free line
    // and one type-1 thruster give 3 and pass, while two other thrusters alone give 2 and stop.
    int unknowns = nl;
    if (thr_part)
        for (int i = 1; i <= T; ++i)
            if (th.ithrdp(i) != 2) unknowns += th.ithrty(i) == 1 ? 2 : 1;
    if (unknowns < 3) {
        fio::write_list(d.out, {std::string_view("*** Error: Too few thrusters and mooring lines")});
        fio::write_list(d.out, {std::string_view("           to do optimization ***")});
        return;
    }

    // Distribution.
    const int Tn = thr_part ? T : 0;
    // count = nl + 2*Tn sizes the work array. A and AT take 3*count each, and D, X0 and Y take
    // count each, so ATBI gets the last 3*count of the 12*count words. For example, nl 4 and Tn 3
    // give count 10 and 120 words, with ATBI starting at word 90.
    const int count = nl + 2 * Tn;
    const int ld = count;
    std::vector<float> work(static_cast<std::size_t>(12 * count));
    std::vector<float> gain(static_cast<std::size_t>(3 * ld));
    float* wA = work.data();
    float* wAT = wA + 3 * count;
    float* wD = wAT + 3 * ld;
    float* wX0 = wD + count;
    float* wY = wX0 + count;
    float* wATBI = wY + count;
    std::vector<float> factor(static_cast<std::size_t>(T > 0 ? T : 0));
    // factor is 1 for every thruster not marked 2 and 0 for the rest.
    for (int i = 1; i <= T; ++i) factor[static_cast<std::size_t>(i - 1)] = th.ithrdp(i) != 2 ? 1.0f : 0.0f;
    Outcome o;
    // Forces and directions start at the present thruster values, and these same arrays are passed
    // to OPTFOR for its results.
    o.force.assign(th.tforce.data.begin(), th.tforce.data.begin() + (T > 0 ? T : 0));
    o.dir.assign(th.tdir.data.begin(), th.tdir.data.begin() + (T > 0 ? T : 0));
    o.hor.assign(static_cast<std::size_t>(nl), 0.0f);
    std::vector<float> weights(fl.weight.begin(), fl.weight.begin() + nl);
    // All three components of req are to be matched.
    const int mask[3] = {1, 1, 1};
    int built = 0, st = 0;
    OPTFOR(PI_F, d.err, nl, dir.data(), fx.data(), fy.data(), weights.data(), hlevel.data(), hcap.data(),
           fl.intact.data(), th.ftmax.data.data(), Tn, th.ithrty.data.data(), th.ttpx1.data.data(),
           th.ttpx2.data.data(), factor.data(), req, mask, o.hor.data(), o.force.data(), o.dir.data(), built, ld,
           gain.data(), wA, wAT, wD, wX0, wY, wATBI, st);
    // A nonzero status is reported as a singular matrix and ends the command.
    if (st != 0) {
        fio::write_fmt(d.out, "(/,/,5X,'*** ERROR ***',/,5X,'Singular matrix. No solution can be found')", {});
        GRTC(d.in, d.out, 1);
        return;
    }
    if (thr_part) {
        for (int i = 1; i <= T; ++i) {
            const auto ui = static_cast<std::size_t>(i - 1);
            // The flag is set when a thruster not marked 2 gets an absolute force above its ftmax.
            // It only produces a warning in the tables.
            if (th.ithrdp(i) != 2 && std::fabs(o.force[ui]) > th.ftmax(i)) o.capacity_exceeded = true;
        }
    }
    if (lines_part) {
        bool clipped = false;
        for (int i = 0; i < nl; ++i) {
            const auto ui = static_cast<std::size_t>(i);
            // A line cannot hold a negative horizontal tension, so it is set to 0 and the user is
            // warned.
            if (fl.intact[ui] != 0 && o.hor[ui] < 0.0f) {
                o.hor[ui] = 0.0f;
                clipped = true;
            }
        }
        if (clipped) {
            fio::write_fmt(d.out, "(/,/,5X,'*** WARNING ***',/,5X,'Difficult to find a solution')", {});
            fio::write_fmt(d.out, "(5X,'Try to increase pretension level')", {});
            GRTC(d.in, d.out, 1);
        }
        // Total tension and winch run length at the new horizontal tension.
        o.total.assign(static_cast<std::size_t>(nl), 0.0f);
        o.run.assign(static_cast<std::size_t>(nl), 0.0f);
        o.change.assign(static_cast<std::size_t>(nl), 0.0f);
        for (int i = 0; i < nl; ++i) {
            const auto ui = static_cast<std::size_t>(i);
            const int l = fl.line[ui];
            if (fl.intact[ui] == 0) continue;
            float dist = 0.0f, total = 0.0f, cx = 0.0f, dx = 0.0f;
            int xst = 0;
            // Converts back in mode 1 from the new horizontal tension, taking dist and total as
            // the horizontal distance and total tension. The tenslc and txlc columns are passed in
            // swapped places compared with the first call.
            XLTEN(1, l, o.hor[ui], 2, line_column(tc.xllc, l), line_column(tc.tenslc, l), line_column(tc.susplc, l),
                  line_column(tc.tenalc, l), line_column(tc.txlc, l), ms.npocha(ms.lichar(l)), dist, total, cx, dx,
                  xst, d.in, d.out);
            o.total[ui] = total;
            // The run length is xhor minus the new distance, and change is measured from the
            // present winch run. For example, xhor 1500, dist 1200 and xwinch 280 give run 300 and
            // change 20.
            o.run[ui] = ms.xhor(l) - dist;
            o.change[ui] = o.run[ui] - ms.xwinch(l);
        }
    }

    // Presentation on the screen and the questions.
    if (DLG_GET_SWITCH(SW_IRESU) > 0)
        write_tables(d.out, false, thr_part, lines_part, fl, o, 0, 0, d);
    int take_thr = 0, take_lines = 0;
    // Upper bound on the saved items: two per thruster and two per line.
    const int n_items_max = 2 * (T > 0 ? T : 0) + 2 * nlin;
    std::vector<float> values;
    std::vector<std::string> names;
    values.reserve(static_cast<std::size_t>(n_items_max));
    names.reserve(static_cast<std::size_t>(n_items_max));
    // Hands the collected values and names to LTS_PICK_ITEMS. A negative status is reported as too
    // many values, and the lists are then cleared for the next group.
    auto offer = [&]() {
        int lst = 0;
        LTS_PICK_ITEMS(values, names, lst);
        if (lst < 0)
            TVQERR("OPTADM", 11, {"Number of values to be saved is exceeded"}, SEVERITY_ERROR, d.err);
        values.clear();
        names.clear();
    };
    if (thr_part) {
        if (!ask_yes(d, "Continue with these thruster forces ?", 1, take_thr)) return;
        for (int i = 1; i <= T; ++i) {
            const auto ui = static_cast<std::size_t>(i - 1);
            // Every thruster is offered, including those marked 2, in kN and degrees.
            values.push_back(o.force[ui] / 1000.0f);
            names.push_back(fio::format("('Thruster',I2,' Force (kN)')", {i}));
            values.push_back(o.dir[ui] * DEG_PER_RAD_F);
            names.push_back(fio::format("('Thruster',I2,' Dir. (deg.) rel. vessel')", {i}));
        }
        offer();
    }
    if (lines_part) {
        if (!ask_yes(d, "Continue with these line tensions ?", 1, take_lines)) return;
        // Each model line offers a tension and a run length: present values for fixed lines,
        // results for free lines, and 0 for broken lines.
        for (int k = 1; k <= nlin; ++k) {
            const int l = ms.line_list(k);
            const int fi = fl.index_of(l);
            float tv = 0.0f, rv = 0.0f;
            if (ms.intact(l) != 0) {
                if (fi < 0) {
                    tv = ms.tens(l) / 1000.0f;
                    rv = ms.xwinch(l);
                } else {
                    tv = o.total[static_cast<std::size_t>(fi)] / 1000.0f;
                    rv = o.run[static_cast<std::size_t>(fi)];
                }
            }
            values.push_back(tv);
            names.push_back(fio::format("('Line',I2,' Tension (kN)')", {l}));
            values.push_back(rv);
            names.push_back(fio::format("('Winch',I2,' Total run length (m)')", {l}));
        }
        offer();
    }
    int to_file = 0;
    if (!ask_yes(d, "Results to file ?", 0, to_file)) return;
    // The report copy records whether each result was accepted.
    if (to_file == 1) write_tables(d.rep, true, thr_part, lines_part, fl, o, take_thr, take_lines, d);

    // Taking over.
    if (thr_part && take_thr == 1) {
        for (int i = 1; i <= T; ++i) {
            if (th.ithrdp(i) == 2) continue;
            const auto ui = static_cast<std::size_t>(i - 1);
            th.tforce(i) = o.force[ui];
            if (th.ithrty(i) == 1) th.tdir(i) = o.dir[ui];
        }
    }
    // Intact free lines get the new total tension, winch run and horizontal tension; broken and
    // fixed lines are left as they are.
    if (lines_part && take_lines == 1) {
        for (int i = 0; i < nl; ++i) {
            const auto ui = static_cast<std::size_t>(i);
            if (fl.intact[ui] == 0) continue;
            const int l = fl.line[ui];
            ms.tens(l) = o.total[ui];
            ms.xwinch(l) = o.run[ui];
            tens_hor[static_cast<std::size_t>(l - 1)] = o.hor[ui];
        }
    }
}

}  // namespace

void OPTADM_WRAP(std::span<float> position, std::array<int, 3>&, std::span<int, UNIT_VECTOR_LENGTH> units,
                 std::vector<float>&, std::string&, int) {
    // The table copy is allocated on the heap, and a failed allocation is reported and ends the
    // command.
    std::unique_ptr<TableCopy> tc;
    try {
        tc = std::make_unique<TableCopy>();
    } catch (const std::bad_alloc&) {
        TVQERR_TEXT("OPTADM_WRAP", "Memory allocation error", SEVERITY_ERROR);
        return;
    }
    MOORING_SYSTEM& ms = mooring_system();
    // Level 1 of every line slot up to MAX_LINES is copied, so the command works on that one table
    // set.
    for (int l = 1; l <= MAX_LINES; ++l) {
        for (int p = 1; p <= MAX_TABLE_POINTS; ++p) {
            tc->xllc(p, 1, l) = ms.xllc(p, 1, l);
            tc->tenslc(p, 1, l) = ms.tenslc(p, 1, l);
            tc->txlc(p, 1, l) = ms.txlc(p, 1, l);
            tc->susplc(p, 1, l) = ms.susplc(p, 1, l);
            tc->tenalc(p, 1, l) = ms.tenalc(p, 1, l);
        }
    }
    // At least x1, x2 and the heading are needed.
    if (position.size() < 3) return;
    Dialogue d;
    GETFR(d.ifile, d.iresu);
    // The unit vector positions are 1-based constants, hence the - 1.
    d.in = units[UV_INPUT - 1];
    d.out = units[UV_OUTPUT - 1];
    d.rep = units[UV_REPORT - 1];
    d.err = units[UV_MESSAGE - 1];
    // The heading is the last component: index 5 for six components, index 2 for three.
    OPTADM(position[0], position[1], position[position.size() - 1], *tc, d);
}

}  // namespace talvex
