// COMPUTATION OF LINE DATA and the characteristic printout and plot of the
// SINGLE LINE menu.
#include "menus/linecomp_single.hpp"
#include "utility/math_constants.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <string_view>

#include "services/io_units.hpp"
#include "services/lts.hpp"
#include "services/tvqerr.hpp"
#include "dialogue/dlg_questions.hpp"
#include "dialogue/dlg_switches.hpp"
#include "numerics/kinematics.hpp"
#include "model/line_geometry.hpp"
#include "model/mooring_system.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "presentation/plot_frame.hpp"
#include "presentation/result_plots.hpp"
#include "statics/characteristic_tables.hpp"
#include "statics/catline_solver.hpp"
#include "statics/linecomp_dispatch.hpp"
#include "utility/fixed_text.hpp"

namespace talvex {

namespace {

// The nine-space indent that starts every printed line.
const std::string kIndent(9, ' ');

// A label, a value eleven wide with two decimals, and its unit text.
void value_line(int unit, std::string_view label, float value, std::string_view unit_text) {
    fio::write_line(unit, kIndent + std::string(label) + fio::edit_F(value, 11, 2) + std::string(unit_text));
}

void connection_lines(int unit, const LineDataBlock& b) {
    for (const LineDataBlock::Connection& c : b.connections) {
        // d is the upper segment of the connection, so the connection between segments 2 and 3 has
        // lower = 2.
        const int d = c.lower + 1;
        if (c.buoy) {
            // Catenary: the node tension belongs to the segment below the
            // connection; finite elements: to the segment above.
            const bool cat = b.linpty == 2;
            // The two layouts store the node tension on opposite sides of a buoy, so below and
            // above are swapped between them. The other side is the tension beyond the buoy.
            const float below = cat ? c.node_tension : c.beyond;
            const float above = cat ? c.beyond : c.node_tension;
            fio::write_line(unit, kIndent + "Tension at connection between segments" + fio::edit_I(c.lower, 2) + " and" +
                                      fio::edit_I(d, 2) + " :");
            fio::write_line(unit, kIndent + std::string(35, ' ') + "- segment" + fio::edit_I(c.lower, 2) + " :" +
                                      fio::edit_F(below / 1000.0f, 11, 2) + " kN");
            fio::write_line(unit, kIndent + std::string(35, ' ') + "- segment" + fio::edit_I(d, 2) + " :" +
                                      fio::edit_F(above / 1000.0f, 11, 2) + " kN");
        } else {
            // A connection without a buoy has a single tension, printed on one line.
            fio::write_line(unit, kIndent + "Tension at connection between segments " + fio::edit_I(c.lower, 2) + " and" +
                                      fio::edit_I(d, 2) + ":" + fio::edit_F(c.node_tension / 1000.0f, 10, 2) + " kN");
        }
    }
}

}  // namespace

// linpty 3 prints the finite-element layout; any other type prints the catenary layout. The
// finite-element layout has no horizontal projection and marks its grounded and suspended lengths
// with the footnote printed below.
void WRITE_LINE_DATA_BLOCK(int unit, const LineDataBlock& b) {
    const bool fem = b.linpty == 3;
    for (int i = 0; i < 4; ++i) fio::write_line(unit, "");
    fio::write_line(unit, kIndent + (fem ? "* COMPUTATION OF LINE DATA (FEM - analysis) *"
                                         : "* COMPUTATION OF LINE DATA (CAT - analysis) *"));
    fio::write_line(unit, kIndent + std::string(45, '-'));
    fio::write_line(unit, "");
    fio::write_line(unit, kIndent + "Line number .................................. :" + fio::edit_I(b.line, 7));
    value_line(unit, "Line tension ................................. :", b.tension / 1000.0f, " kN");
    if (!fem) {
        value_line(unit, "Horizontal component of tension  ............. :", b.horizontal / 1000.0f, " kN");
        value_line(unit, "Vertical component of tension ................ :", b.vertical / 1000.0f, " kN");
        value_line(unit, "Tension at anchor ............................ :", b.anchor_tension / 1000.0f, " kN");
        value_line(unit, "Horizontal distance to anchor ................ :", b.distance, " m");
        value_line(unit, "Length on seabed ............................. :", b.bottom_length, " m");
        value_line(unit, "Suspended length ............................. :", b.suspended, " m");
        value_line(unit, "Horizontal projection of suspended length..... :", b.xp, " m");
        value_line(unit, "Vertical projection of suspended length....... :", b.zp, " m");
        value_line(unit, "Angle at upper end from vertical ............. :", b.angle * DEG_PER_RAD_F, " deg");
    } else {
        value_line(unit, "Horizontal component of tension .............. :", b.horizontal / 1000.0f, " kN");
        value_line(unit, "Vertical component of tension ................ :", b.vertical / 1000.0f, " kN");
        value_line(unit, "Tension at anchor ............................ :", b.anchor_tension / 1000.0f, " kN");
        value_line(unit, "Horizontal distance to anchor ................ :", b.distance, " m");
        value_line(unit, "Line length from anchor to first lift-off .... :", b.bottom_length, " m *)");
        value_line(unit, "Suspended length from fairl. to first touchdown:", b.suspended, " m *)");
        value_line(unit, "Vertical projection of suspended length ...... :", b.zp, " m");
        value_line(unit, "Angle from vertical at upper end ............. :", b.angle * DEG_PER_RAD_F, " deg");
    }
    connection_lines(unit, b);
    if (fem) {
        fio::write_line(unit, "");
        fio::write_line(unit, kIndent + "* Accuracy is within the length of the element where ");
        fio::write_line(unit, kIndent + "  touchdown or lift-off occurs");
        // The friction note is printed only for finite-element lines with a positive coefficient.
        if (b.friction > 0.0f) {
            // The element model lays the grounded part without friction;
            // only the anchor tension is reduced by it afterwards.
            fio::write_line(unit, kIndent + "* Seabed friction (coefficient" + fio::edit_F(b.friction, 6, 2) + ") is not");
            fio::write_line(unit, kIndent + "  included in the finite-element line shape; only the");
            fio::write_line(unit, kIndent + "  tension at anchor is reduced by it");
        }
    }
}

void LINE_DATA_SAVE_LIST(const LineDataBlock& b, std::span<const float> segment_tensions,
                         std::vector<float>& values, std::vector<std::string>& names) {
    values.clear();
    names.clear();
    const std::string head = " Line" + fio::edit_I(b.line, 2);
    auto add = [&](float v, const std::string& name) {
        values.push_back(v);
        names.push_back(padded(head + name, LTS_ITEM_NAME_LENGTH));
    };
    add(b.tension / 1000.0f, " TENSION, kN");
    add(b.horizontal / 1000.0f, " HTENS0, kN");
    add(b.vertical / 1000.0f, " VTENS0, kN");
    add(b.anchor_tension / 1000.0f, " TENSA0, kN");
    add(b.distance, " DIST.ANCH.");
    add(b.bottom_length, " BTM.LGTH. ");
    add(b.suspended, " SUSPL ");
    add(b.xp, " XCHORD ");
    add(b.zp, " ZCHORD ");
    add(b.angle * DEG_PER_RAD_F, " CATANG, deg");
    // Segment tensions beyond the save limit, or beyond the supplied list, are not offered.
    const int n = std::min(static_cast<int>(segment_tensions.size()), COLIDA_MAX_SAVE_SEGMENTS);
    for (int i = 1; i <= n; ++i)
        add(segment_tensions[static_cast<std::size_t>(i - 1)] / 1000.0f,
            " Seg" + fio::edit_I(i, 2) + " AXFCAT, kN ");
}

namespace {

// The work tables of one line-data command, sized for the line's nodes.
struct Work {
    // coord holds three values per node; tens, angle and extra hold one per node; fnode holds two
    // per segment.
    std::vector<float> coord, tens, angle, extra, fnode;
};

}  // namespace

// Runs the line-data menu until the user returns or an error occurs. Every error path sets status
// to -1, usually through error_exit, which also waits for the user.
void COLIDA(int IL, int NCUR, const float* V1, const float* V2, const float* ZLEV, float TENS0, float DIST0,
            std::span<const float> POS, int& status) {
    status = 0;
    const int out = io_units().unit(UV_OUTPUT);
    const int report = io_units().unit(UV_REPORT);
    const int input = io_units().unit(UV_INPUT);
    const int err_unit = io_units().unit(UV_MESSAGE);
    auto error_exit = [&] {
        status = -1;
        fio::write_line(out, "");
        fio::write_line(out, kIndent + "*** Error in routine COLIDA ***");
        fio::write_line(out, kIndent + "IERR = " + fio::edit_I(-1, 5));
        GRTC(input, out, 1);
    };
    // A warning is printed and the user is waited for; the caller then goes back to the menu.
    auto warning = [&](const std::string& text) {
        fio::write_line(out, "");
        fio::write_line(out, kIndent + "*** Warning from routine COLIDA ***");
        fio::write_line(out, kIndent + text);
        GRTC(input, out, 1);
    };

    // 1. The characteristic and the work tables.
    MOORING_SYSTEM& ms = mooring_system();
    // A line number out of range gives characteristic 0, hence type 0 and the error report below.
    const int c = IL >= 1 && IL <= MAX_LINES ? ms.lichar(IL) : 0;
    const int linpty = c >= 1 && c <= MAX_CHARS ? ms.linpty(c) : 0;
    const std::vector<int> segi = segment_rows(c);
    // Only characteristics of type 2 or 3 with segment rows, and a current level count from 0 to
    // LICON1_MAX_CURRENT_LEVELS, proceed.
    if ((linpty != 2 && linpty != 3) || segi.empty() || NCUR < 0 || NCUR > LICON1_MAX_CURRENT_LEVELS) {
        TVQERR("COLIDA", 2,
               {" Line" + fio::edit_I(IL, 4) + " has no characteristic computed from segments", std::string(" ")},
               SEVERITY_ERROR, err_unit);
        return error_exit();
    }
    const int nseg = ms.nseg(c);
    // first_node[k-1] is the 1-based node at the lower end of segment k. Example: elements 10, 5
    // and 8 give 1, 11 and 16, and the extra last entry stays 1.
    std::vector<int> first_node(static_cast<std::size_t>(nseg) + 1, 1);  // lower-end node of segment k
    for (int k = 1; k <= nseg; ++k) {
        const int nel = segi[static_cast<std::size_t>(SEGI_ROWS * (k - 1) + SEGI_NEL - 1)];
        if (nel < 1 || nel > MAX_ELEMENTS_PER_SEG) {
            TVQERR("COLIDA", 2, {" Segment" + fio::edit_I(k, 3) + " has" + fio::edit_I(nel, 6) + " elements", std::string(" ")},
                   SEVERITY_ERROR, err_unit);
            return error_exit();
        }
        if (k < nseg) first_node[static_cast<std::size_t>(k)] = first_node[static_cast<std::size_t>(k - 1)] + nel;
    }
    // One node more than the total number of elements, for example 24 nodes for 10 + 5 + 8
    // elements.
    int nnode = 1;
    for (int k = 1; k <= nseg; ++k) nnode += segi[static_cast<std::size_t>(SEGI_ROWS * (k - 1) + SEGI_NEL - 1)];
    const std::size_t n = static_cast<std::size_t>(nnode);
    Work w;
    // An allocation failure is reported and ends the command with status -1, without the
    // error_exit screen message.
    try {
        w.coord.assign(3 * n, 0.0f);
        w.tens.assign(n, 0.0f);
        w.angle.assign(n, 0.0f);
        w.extra.assign(n, 0.0f);
        w.fnode.assign(2 * static_cast<std::size_t>(nseg), 0.0f);
    } catch (const std::bad_alloc&) {
        TVQERR("COLIDA", 1, {" Allocation/Deallocation error. STAT=" + fio::edit_I(1, 6)}, SEVERITY_ERROR,
               err_unit);
        status = -1;
        return;
    }

    static const std::vector<std::string> items{"Tension", "Distance to anchor"};
    static const std::vector<std::string> heading{"COMPUTATION OF LINE DATA                             TALVEX"};
    int ifile = 0, iresu = 0;
    ResultUnits ru{0, 0};
    // The horizontal fairlead and anchor coordinates are per line; the vertical ones belong to the
    // characteristic.
    const float fairlead[3] = {ms.tpx1(IL), ms.tpx2(IL), ms.tpx3(c)};
    const float anchor[3] = {ms.x1ganc(IL), ms.x2ganc(IL), ms.x3ganc(c)};
    const float zanc = ms.x3ganc(c);
    for (;;) {
        // 2.1 The menu.
        PRINT_TEXT_BLOCK(2, 0, 1, heading);
        int mode = 1, step_status = 0;
        MENU(ifile, iresu, ru, "COMPUTATION OF LINE DATA", 2, items, MENU_WITH_RETURN, mode, step_status);
        fio::write_line(out, "");
        fio::write_line(out, "");
        if (step_status < 0) {
            status = -1;
            return;
        }
        if (mode == 0) return;
        // A choice other than 0, 1 or 2 shows the menu again.
        if (mode != 1 && mode != 2) continue;

        // 2.2 Vertical distance fairlead to anchor at the present position.
        float hor = 0.0f, dir = 0.0f, dz = 0.0f;
        // Only dz, the vertical distance between fairlead and anchor at POS, is used further; hor
        // and dir are not.
        ANDIST_D(fairlead, POS, anchor, hor, dir, dz, step_status);
        if (step_status < 0) return error_exit();

        // 2.3 / 2.4 The tension or the distance.
        float X = 0.0f, T = 0.0f, FX = 0.0f, FY = 0.0f, FZ = 0.0f;
        float rv[1] = {0.0f};
        int iv[1] = {0};
        std::vector<std::string> tv{std::string()};
        if (mode == 1) {
            float t0 = 0.0f;
            // t0, the tension at zero horizontal distance, is the lowest tension accepted. The
            // highest is 100000 kN, and TENS0 is the default.
            if (GET_LINESTATIC_FROM_DISTANCE(IL, 0.0f, dz, &t0) < 0) return error_exit();
            static const std::vector<std::string> names{"Tension  (kN)"};
            const float ranges[2] = {t0 / 1000.0f, 100000.0f};
            rv[0] = TENS0 / 1000.0f;
            READ_PARAMETERS(ifile, iresu, ru, "Tension  (kN)", 1, "R", names, ranges, rv, iv, tv,
                            step_status);
            // An aborted input shows the menu again.
            if (step_status < 0) continue;
            T = rv[0] * 1000.0f;
            if (linpty == 3) {
                // The finite-element configuration takes the horizontal
                // fairlead force that belongs to the tension.
                float comp[3] = {0.0f, 0.0f, 0.0f};
                if (GET_LINESTATICS_FROM_TENSION(IL, T, dz, nullptr, comp) < 0) return error_exit();
                FX = comp[0];
            }
        } else {
            static const std::vector<std::string> names{"Distance to anchor (m)"};
            // Accepted distances run from 0.01 m to 100000 m, with DIST0 as the default.
            const float ranges[2] = {0.01f, 100000.0f};
            rv[0] = DIST0;
            READ_PARAMETERS(ifile, iresu, ru, "Distance to anchor (m)", 1, "R", names, ranges, rv, iv, tv,
                            step_status);
            if (step_status < 0) continue;
            X = rv[0];
        }

        // 2.5 The configuration.
        static const float none[1] = {0.0f};
        float susp = 0.0f, ground = 0.0f, tanch = 0.0f, a = 0.0f;
        int ibot = 0, cstat = 0;
        // mode 1 gives the tension and mode 2 the distance. The fairlead depth is zanc - dz.
        // Without current levels, one-element zero arrays are passed in place of the profile.
        LICONF(IL, mode, zanc, zanc - dz, 0, NCUR, NCUR > 0 ? ZLEV : none, NCUR > 0 ? V1 : none,
               NCUR > 0 ? V2 : none, w.coord.data(), w.tens.data(), w.angle.data(), w.extra.data(), X, T, FX,
               FY, FZ, susp, ground, tanch, 0, a, ibot, out, cstat);

        // 2.6 Its status.
        if (cstat <= -10) {
            warning("TOO LOW TENSION, TRY TO INCREASE DISTANCE OR TENSION");
            continue;
        }
        if (cstat < 0) return error_exit();
        // A finite-element status above 0 means its outputs were not written.
        if (cstat == 2 || (linpty == 3 && cstat > 0)) {
            warning("Possibly because tension is too low, try to increase distance or tension");
            continue;
        }

        // 2.7 Tensions beyond the buoys.
        if (nseg > 1) {
            int fstat = 0;
            F_NODE(nseg, linpty, segi.data(), w.fnode.data(), w.tens.data(), w.angle.data(), nnode,
                   w.coord.data(), NCUR > 0 ? V1 : none, NCUR > 0 ? V2 : none, NCUR > 0 ? ZLEV : none, NCUR,
                   err_unit, fstat);
        }

        // 2.8 Projections of the suspended part.
        LineDataBlock b;
        b.line = IL;
        b.linpty = linpty;
        b.tension = T;
        b.horizontal = std::sqrt(FX * FX + FY * FY);
        b.vertical = FZ;
        b.anchor_tension = tanch;
        // A catenary line reads its distance from the first coordinate of node 1; a finite-element
        // line uses X.
        b.distance = linpty == 2 ? w.coord[0] : X;
        b.bottom_length = ground;
        b.suspended = susp;
        // With bottom contact, the grounded length along the slope anbot is removed from both
        // projections. Example: X 800, ground 200 and anbot 0 give xp 600.
        if (ms.ibotco(c) != 0) {
            b.xp = X - ground * std::cos(ms.anbot(c));
            b.zp = ms.x3ganc(c) - ms.tpx3(c) - ground * std::sin(ms.anbot(c));
        } else {
            b.xp = X;
            b.zp = ms.x3ganc(c) - ms.tpx3(c);
        }
        // The last node is the upper end, so its angle is the one at the fairlead.
        b.angle = w.angle[n - 1];
        if (ms.ibotco(c) == 1) b.friction = ms.fric(c);
        // Connection d lies between segments d-1 and d. Its node tension is read at the lower node
        // of segment d, and the value beyond it is the first of the fnode pair in column d for a
        // catenary, or d-1 for finite elements.
        for (int d = 2; d <= nseg; ++d) {
            LineDataBlock::Connection cn;
            cn.lower = d - 1;
            cn.buoy = segi[static_cast<std::size_t>(SEGI_ROWS * (d - 1) + SEGI_IBUOY - 1)] != 0;
            cn.node_tension = w.tens[static_cast<std::size_t>(first_node[static_cast<std::size_t>(d - 1)] - 1)];
            const int col = linpty == 2 ? d : d - 1;
            cn.beyond = w.fnode[static_cast<std::size_t>(2 * (col - 1))];
            b.connections.push_back(cn);
        }

        // 2.9 The result passes: the output unit, then on request the report.
        int unit = out;
        // The first pass writes to the output unit only when the SW_IRESU switch is positive; a
        // yes to the file question gives one more pass to the report unit, which always writes.
        // Long-term items are offered only on the first pass.
        for (;;) {
            if (DLG_GET_SWITCH(SW_IRESU) > 0 || unit == report) WRITE_LINE_DATA_BLOCK(unit, b);
            if (unit == report) break;
            int answer = 0;
            YESNO(ifile, iresu, ru, "Results to file ?", 0, answer, step_status);
            if (step_status < 0) return error_exit();
            if (LTS_ACTIVE() != 0) {
                std::vector<float> seg_t;
                // One tension per segment, read at the segment's lower node.
                for (int k = 1; k <= nseg; ++k)
                    seg_t.push_back(w.tens[static_cast<std::size_t>(first_node[static_cast<std::size_t>(k - 1)] - 1)]);
                std::vector<float> values;
                std::vector<std::string> names;
                LINE_DATA_SAVE_LIST(b, seg_t, values, names);
                int lstat = 0;
                LTS_PICK_ITEMS(values, names, lstat);
                // -1 means the save list is full; any other negative status ends the command
                // without that message.
                if (lstat == -1) {
                    TVQERR("COLIDA", 11, {std::string("Number of values to be saved is exceeded")},
                           SEVERITY_ERROR, err_unit);
                    return error_exit();
                }
                if (lstat < 0) return error_exit();
            }
            if (answer != 1) break;
            unit = report;
        }

        // 2.10 / 2.11 Profile print and plots.
        int answer = 0;
        YESNO(ifile, iresu, ru, "Print profile ?", 0, answer, step_status);
        if (step_status < 0) return error_exit();
        // The profile copies: distance from the fairlead, lateral offset,
        // depth; the plot takes the elevations.
        std::vector<float> xdist(n), lateral(n), depth(n), elevation(n);
        for (std::size_t i = 0; i < n; ++i) {
            xdist[i] = w.coord[3 * i];
            lateral[i] = w.coord[3 * i + 1];
            depth[i] = w.coord[3 * i + 2];
            elevation[i] = -depth[i];
        }
        if (answer == 1) {
            LINE_PROFILE_DATA(xdist, lateral, depth, linpty, w.fnode, w.tens, w.angle, nnode, T, IL, nseg, segi,
                              io_units().unit_vector(), step_status);
            // A failed profile print goes back to the menu without the plot questions.
            if (step_status < 0) continue;
        }
        std::string text(80, ' ');
        bool left = false;
        // The screen plot is offered first, then the file plot. An aborted question leaves both
        // and goes back to the menu.
        for (const bool screen : {true, false}) {
            YESNO(ifile, iresu, ru, screen ? "Plot on screen ?" : "Plot to file ?", 0, answer, step_status);
            if (step_status < 0) {
                left = true;
                break;
            }
            if (answer != 1) continue;
            // An aborted plot question leaves that plot only.
            LINE_PROFILE_PLOT(io_units().unit_vector(), text, IL, xdist, elevation, nnode, nseg, SEGI_ROWS, segi,
                              ibot, T, ms.anbot(c), screen, step_status);
        }
        if (left) continue;
    }
}

namespace {

// Four blank lines, the title with the line number, its underline, and the two column heading
// rows.
void characteristic_header(int unit, int IL) {
    for (int i = 0; i < 4; ++i) fio::write_line(unit, "");
    fio::write_line(unit, kIndent + "* LINE CHARACTERISTICS OF LINE NUMBER: " + fio::edit_I(IL, 3) + " *");
    fio::write_line(unit, kIndent + std::string(48, '-'));
    fio::write_line(unit, "");
    fio::write_line(unit, "    Distance    Tension    H.tens_X  H.tens_Y   Vert. tens   Suspl    Ten.anch");
    fio::write_line(unit, "      (m)         (kN)        (kN)      (kN)       (kN)       (m)       (kN)");
    fio::write_line(unit, "");
}

}  // namespace

// Prints the characteristic on the output unit, pausing for the user before every fifteenth row (j
// = 14, 29, ...). If the user answers yes, it then prints the same table to the report unit
// without pauses.
void PRINT_CHARACTERISTIC(int IL, std::span<const float> TXLC, std::span<const float> TYLC,
                          std::span<const float> TZLC, std::span<const float> SUSPLC,
                          std::span<const float> TENSLC, std::span<const float> TENALC,
                          std::span<const float> XLLC, std::span<const int> IOUNITS, int NPOINT) {
    const int out = IOUNITS[UV_OUTPUT - 1];
    const int report = IOUNITS[UV_REPORT - 1];
    // Rows beyond the shortest column are not printed.
    std::size_t rows = static_cast<std::size_t>(std::max(NPOINT, 0));
    for (auto col : {TXLC, TYLC, TZLC, SUSPLC, TENSLC, TENALC, XLLC}) rows = std::min(rows, col.size());
    int ifile = 0, iresu = 0, status = 0;
    ResultUnits ru{0, 0};
    auto table = [&](int unit, bool pauses) {
        characteristic_header(unit, IL);
        for (std::size_t j = 0; j < rows; ++j) {
            if (pauses && (j + 1) % 15 == 0) {
                PRESS_RETURN(ifile, iresu, ru, 1, status);
                if (status < 0) return false;
            }
            fio::write_line(unit, "   " + fio::edit_F(XLLC[j], 8, 2) + fio::edit_F(TENSLC[j] / 1000.0f, 12, 1) +
                                      fio::edit_F(TXLC[j] / 1000.0f, 11, 1) + fio::edit_F(TYLC[j] / 1000.0f, 11, 1) +
                                      fio::edit_F(TZLC[j] / 1000.0f, 11, 1) + fio::edit_F(SUSPLC[j], 12, 1) +
                                      fio::edit_F(TENALC[j] / 1000.0f, 10, 1));
        }
        return true;
    };
    // An aborted pause ends the command without offering the report copy.
    if (!table(out, true)) return;
    int answer = 0;
    YESNO(ifile, iresu, ru, "Results to file ?", 0, answer, status);
    if (status < 0 || answer != 1) return;
    table(report, false);
}

// Gives a title padded to 50 characters and four caption lines; the water-depth line is blank for
// LINPTY 1.
CharacteristicPlotTexts characteristic_plot_texts(int IL, int LINPTY, float DEPTH) {
    CharacteristicPlotTexts t;
    t.title = padded(std::string(14, ' ') + "LINE CHARACTERISTIC", 50);
    auto caption = [](std::string s) {
        // 62 characters of text and the graphics terminator.
        s.resize(62, ' ');
        return s + "*.";
    };
    t.caption[0] = caption("    Tension/displacement characteristics of line no." + fio::edit_I(IL, 3));
    t.caption[1] = caption("");
    t.caption[2] = caption("    Total and horizontal tension  (solid and dashed line)");
    // DEPTH is printed eight wide with one decimal, for example "    Net water depth   250.0 m".
    t.caption[3] = caption(LINPTY == 1 ? std::string() : "    Net water depth" + fio::edit_F(DEPTH, 8, 1) + " m");
    return t;
}

void PLOT_CHARACTERISTIC(std::span<int> IOUNITS, std::string& TEXT, int IL, int LINPTY, float DEPTH,
                         std::span<const float> TENSLC, std::span<const float> TXLC, std::span<const float> XLLC,
                         int NPOINT, std::span<const float> /*EXTRA*/, bool SCREEN) {
    const CharacteristicPlotTexts t = characteristic_plot_texts(IL, LINPTY, DEPTH);
    reset_plot_caption();
    for (int i = 1; i <= 4; ++i) set_caption_line(plot_caption().text, i, t.caption[static_cast<std::size_t>(i - 1)]);
    // TEXT is handed back set to the plot device prompt.
    TEXT = PLOT_DEVICE_PROMPT;
    // Points beyond the shortest column are not drawn.
    std::size_t points = static_cast<std::size_t>(std::max(NPOINT, 0));
    for (auto col : {TENSLC, TXLC, XLLC}) points = std::min(points, col.size());
    // A curve needs at least two points. With fewer, a message is written to the output unit and
    // nothing is drawn.
    if (points < 2) {
        fio::write_line(IOUNITS[UV_OUTPUT - 1], " *** Fewer than two points in the characteristic: no plot made");
        return;
    }
    // A scratch buffer with one entry per drawn point, passed to DCHAR.
    std::vector<float> work(points, 0.0f);
    int status = 0;
    // A screen plot or a numbered file plot. plot_in_frame supplies the orientation and box, and
    // DCHAR receives the horizontal tension, total tension and distance columns cut to the common
    // number of points.
    plot_in_frame(
        IOUNITS, SCREEN ? PlotKind::Screen : PlotKind::Numbered, t.title,
        [&](int orientation, const PlotBox& box) {
            DCHAR(orientation, box, TXLC, TENSLC, XLLC, static_cast<int>(points), work);
        },
        status);
}

}  // namespace talvex
