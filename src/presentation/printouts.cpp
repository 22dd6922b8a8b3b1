// Printouts of the print/draw/store menu.
//
// A printout is written once on the output unit, with the waits for return
// between its blocks, and then, on request, once more on the report unit
// without the waits.  Model-scale printouts divide lengths by the scale and
// forces by scale cubed times the water density.
#include "presentation/printouts.hpp"

#include <cmath>
#include <complex>
#include <functional>
#include <initializer_list>
#include <vector>

#include "dialogue/dlg_questions.hpp"
#include "dialogue/dlg_switches.hpp"
#include "model/mooring_system.hpp"
#include "model/thruster_system.hpp"
#include "model/vessel_hydro_data.hpp"
#include "numerics/kinematics.hpp"
#include "numerics/waves_angles.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "presentation/record_out.hpp"
#include "services/io_units.hpp"
#include "services/lts.hpp"
#include "services/report_heading.hpp"
#include "services/stats_settings.hpp"
#include "services/tvqerr.hpp"
#include "utility/math_constants.hpp"
#include "utility/physical_constants.hpp"

namespace talvex {
namespace {

// One printout on one unit; waits only on the output unit.
struct Printer {
    // The fio unit that every line of this printout goes to.
    int unit;
    // Only the copy for the output unit is built with true. The report copy uses false, so pause()
    // does nothing there.
    bool waits;
    void put(std::string_view line) const { fio::write_line(unit, line); }
    void put(std::initializer_list<std::string_view> lines) const {
        for (std::string_view l : lines) put(l);
    }
    // fio::format_records applies a Fortran-style edit descriptor and can return several records.
    // Each record is written as its own line.
    void fmt(std::string_view format, std::initializer_list<fio::Value> values) const {
        for (const std::string& r : fio::format_records(format, values)) put(r);
    }
    void pause() const {
        if (waits) presentation_pause();
    }
};

// The answer to "Results to file ?": 1 yes, 0 no, -1 aborted.
int results_to_file() {
    // The file and result-unit arguments are zero dummies. A negative status gives -1 whatever the
    // answer was, so an aborted question never counts as a "no".
    int ifile = 0, iresu = 0, answer = 0, st = 0;
    ResultUnits ru{};
    YESNO(ifile, iresu, ru, "Results to file ?", 0, answer, st);
    return st < 0 ? -1 : answer;
}

std::string numbered(const char* word, int n, const char* rest) { return word + fio::edit_I(n, 2) + rest; }

// ---- PRSYS ----------------------------------------------------------------------

struct SystemScale {
    // The defaults of 1 and model false mean full scale. scale_of sets force to lambda cubed times
    // rho and moment to force times lambda.
    float lambda = 1.0f, rho = 1.0f, force = 1.0f, moment = 1.0f;
    bool model = false;
};

// The moment about the origin is x1*Fy - x2*Fx, with the thrust pointing at angle tdir. For
// example, force 100 at x1 10, x2 0 and tdir pi/2 gives 100*(10*1 - 0) = 1000.
float thruster_moment(const THRUSTER_ARRAYS& t, int j) {
    return t.tforce(j) * (t.ttpx1(j) * std::sin(t.tdir(j)) - t.ttpx2(j) * std::cos(t.tdir(j)));
}

// thruster_mode holds the type names in fixed 8-character slots, so type 2 reads characters 8..15.
// A type below 1, or one whose slot runs past the end of the string, gives 8 blanks, which keeps
// the columns aligned.
std::string thruster_type(int ithrty) {
    const std::string& names = run_heading().thruster_mode;
    if (ithrty < 1 || static_cast<std::size_t>(ithrty) * 8 > names.size()) return std::string(8, ' ');
    return names.substr(static_cast<std::size_t>(ithrty - 1) * 8, 8);
}

// Writes the position, ATA state, line table, line initialization table and thruster table,
// pausing between blocks. In model scale, lengths are divided by lambda, forces by the force
// factor and moments by the moment factor. At full scale, forces are divided by 1000 to give kN.
void print_system(const Printer& p, const SystemScale& s, std::span<const float, 6> pos) {
    MOORING_SYSTEM& m = mooring_system();
    const THRUSTER_ARRAYS& t = thruster_arrays();
    const float lam = s.lambda;

    p.put({"", "", "", "     * POSITIONING SYSTEM *", "     ----------------------"});
    // The model-scale heading gives the scale and the density. The blank line below is written
    // only at full scale, so both layouts have the same spacing.
    if (s.model) {
        p.put("");
        p.fmt("(5X,'SCALE     = 1 :',F5.1)", {s.lambda});
        p.fmt("(5X,'Water density :',F5.3,' (ton/m**3)')", {s.rho});
        p.put("     =================================");
    }
    if (!s.model) p.put("");
    p.put({"", "     VESSEL POSITION :", "     -----------------", ""});
    // Model lengths are smaller, so they get three decimals instead of one. Angles are only
    // converted to degrees and are never scaled.
    const char* lf = s.model ? "F8.3" : "F8.1";
    const float x1 = s.model ? pos[0] / lam : pos[0];
    const float x2 = s.model ? pos[1] / lam : pos[1];
    const float x3 = s.model ? pos[2] / lam : pos[2];
    p.fmt(std::string("(5X,'X1  (Northwards) ....... :',") + lf + ",' m')", {x1});
    p.fmt(std::string("(5X,'X2  (Eastwards) ........ :',") + lf + ",' m')", {x2});
    p.fmt(std::string("(5X,'X3  .................... :',") + lf + ",' m')", {x3});
    p.fmt("(5X,'Roll ................... :',F8.1,' deg.')", {pos[3] * DEG_PER_RAD_F});
    p.fmt("(5X,'Pitch .................. :',F8.1,' deg.')", {pos[4] * DEG_PER_RAD_F});
    p.fmt("(5X,'Heading (rel. North).... :',F8.1,' deg.')", {pos[5] * DEG_PER_RAD_F});
    p.put("");
    p.pause();

    // -1 means undefined, 0 means defined but off, and a positive value means on. Any other
    // negative value prints nothing.
    const int ata = ata_system().ata_state;
    if (ata == -1) p.put({"", "     (ATA system has not been defined)", ""});
    if (ata == 0) p.put({"", "     ATA system has been defined. System is OFF", ""});
    if (ata > 0) p.put({"", "     ATA system is ON"});

    const int nlin = line_views().nlin();
    if (MOORING_PRESENT() == 1) {
        p.put({"     LINE DATA:", "     ----------", "",
               "     Line   Line charac-  Whinch   Line      Fairlead Coordinates",
               "     no.    teristic      may be   intact/    X(m)     Y(m)",
               "            data no.      run      broken", ""});
        // line_list maps a list position to a line number. The loop stops at MAX_LINES even if
        // nlin is larger, and it skips entries outside 1..MAX_LINES.
        for (int i = 1; i <= nlin && i <= MAX_LINES; ++i) {
            const int l = m.line_list(i);
            if (l < 1 || l > MAX_LINES) continue;
            // Values other than 1 or 0 print blanks of the same width, so the columns stay
            // aligned.
            const char* winch = m.iwirun(l) == 1 ? "Yes" : (m.iwirun(l) == 0 ? "No " : "   ");
            const char* state = m.intact(l) == 1 ? "Intact" : (m.intact(l) == 0 ? "Broken" : "      ");
            if (s.model) {
                p.fmt("(5X,I3,4X,I3,11X,A,6X,A,F9.3,F9.3)",
                      {l, int(m.lichar(l)), winch, state, m.tpx1(l) / lam, m.tpx2(l) / lam});
            } else {
                p.fmt("(5X,I3,4X,I3,11X,A,6X,A,1X,F8.2,1X,F8.2)",
                      {l, int(m.lichar(l)), winch, state, m.tpx1(l), m.tpx2(l)});
            }
        }
        p.put("");
        p.pause();

        p.put({"     LINE INITIALIZING DATA:", "     -----------------------", "",
               "     Line   Dir.    Tension  Horizontal      Anchor coordinates   Run length",
               s.model ? "     no     (deg)   (N)      distance (m)    XG(m)    YG(m)       of winch (m)"
                       : "     no     (deg)   (kN)     distance (m)    XG(m)    YG(m)       of winch (m)",
               ""});
        for (int i = 1; i <= nlin && i <= MAX_LINES; ++i) {
            const int l = m.line_list(i);
            if (l < 1 || l > MAX_LINES) continue;
            // Markers after direction, tension, distance, anchor X, anchor Y, run length.
            bool mk[6] = {false, false, false, false, false, false};
            // inilin picks the parameters marked as used in initialization. Case 1 marks
            // direction, tension and run length; case 2 marks direction, distance and run length;
            // case 3 marks both anchor coordinates and run length. Any other value marks nothing.
            switch (m.inilin(l)) {
                case 1: mk[0] = mk[1] = mk[5] = true; break;
                case 2: mk[0] = mk[2] = mk[5] = true; break;
                case 3: mk[3] = mk[4] = mk[5] = true; break;
                default: break;
            }
            // An unmarked column gets four spaces, the same width as the marker.
            auto a = [&](int k) -> std::string_view { return mk[k] ? " *) " : "    "; };
            // The direction goes through ANGLE_0_2PI before it is converted to degrees.
            const float dir = ANGLE_0_2PI(m.alfa(l)) * DEG_PER_RAD_F;
            if (s.model) {
                // Model tension is in N, divided by lambda cubed times rho. For example, with
                // lambda 50 and rho 1.025 the factor is 128125, so 1.28125e6 N at full scale
                // prints as 10 N.
                p.fmt("(4X,I3,2X,F6.1,A,F8.3,A,F8.3,A,F8.3,A,F8.3,A,F6.3,A)",
                      {l, dir, a(0), m.tens(l) / s.force, a(1), m.xhor(l) / lam, a(2), m.x1ganc(l) / lam, a(3),
                       m.x2ganc(l) / lam, a(4), m.xwinch(l) / lam, a(5)});
            } else {
                p.fmt("(4X,I3,2X,F6.1,A,F8.2,A,F8.2,A,F8.2,A,F8.2,A,F7.2,A)",
                      {l, dir, a(0), m.tens(l) / 1000.0f, a(1), m.xhor(l), a(2), m.x1ganc(l), a(3), m.x2ganc(l),
                       a(4), m.xwinch(l), a(5)});
            }
        }
        p.put({"", "      *) This parameter is used in initialization"});
        p.pause();
    } else {
        p.put({"", "     NO mooring system !"});
    }

    if (t.nthrus > 0) {
        p.put({"", "  Thruster  ATA  Type    Coordinates    Force   Dir.   Moment    Capacity",
               s.model ? "          contr.         X(m)   Y(m)     (N)   (deg)    (Nm)       (N)"
                       : "          contr.         X(m)   Y(m)     (kN)  (deg)    (kNm)      (kN)",
               ""});
        for (int j = 1; j <= t.nthrus && j <= MAX_THRUSTERS; ++j) {
            // ithrdp 2 prints "y" (ATA-controlled) and 1 prints "n". Any other value prints a
            // blank.
            const char* ata_c = t.ithrdp(j) == 2 ? "y" : (t.ithrdp(j) == 1 ? "n" : " ");
            const std::string type = thruster_type(t.ithrty(j));
            const float mom = thruster_moment(t, j);
            // The moment column is divided by s.moment, which is the force factor times lambda.
            // Force and capacity use the force factor.
            if (s.model) {
                p.fmt("(5X,I4,3X,A1,1X,A8,F7.3,F7.3,F9.3,F7.1,G13.5,F9.3)",
                      {j, ata_c, std::string_view(type), t.ttpx1(j) / lam, t.ttpx2(j) / lam, t.tforce(j) / s.force,
                       t.tdir(j) * DEG_PER_RAD_F, mom / s.moment, t.ftmax(j) / s.force});
            } else {
                p.fmt("(5X,I4,3X,A1,2X,A8,F6.1,F7.1,F9.1,F7.1,G13.5,F9.1)",
                      {j, ata_c, std::string_view(type), t.ttpx1(j), t.ttpx2(j), t.tforce(j) / 1000.0f,
                       t.tdir(j) * DEG_PER_RAD_F, mom / 1000.0f, t.ftmax(j) / 1000.0f});
            }
        }
    } else {
        p.put({"", "     (NO THRUSTERS)"});
    }
}

// One save-list offer; false when the dialogue was aborted.
bool pick(const std::vector<float>& values, const std::vector<std::string>& names) {
    // A non-negative status counts as picked. A negative status while the save list is already
    // full is reported as error 11, sets the error flag and still returns true, so the following
    // menus are offered. Any other negative status means abort.
    int st = 0;
    LTS_PICK_ITEMS(values, names, st);
    if (st >= 0) return true;
    if (lts_saved_values().count >= LTS_MAX_VALUES) {
        TVQERR("PRSYS", 11, {"Number of values to be saved is exceeded"}, SEVERITY_ERROR,
               io_units().unit(UV_MESSAGE));
        ERRFLAG_SET();
        return true;
    }
    return false;
}

// A save-list menu shown until it returns 0; false when aborted.
bool save_menu(const char* heading, const std::vector<std::string>& items,
               const std::function<void(int, std::vector<float>&, std::vector<std::string>&)>& build) {
    // The menu is offered again until the user returns with choice 0 (true) or aborts it or a pick
    // (false). Each nonzero choice builds fresh value and name lists through build.
    for (;;) {
        int ifile = 0, iresu = 0, choice = 0, st = 0;
        ResultUnits ru{};
        MENU(ifile, iresu, ru, heading, static_cast<int>(items.size()), items, MENU_WITH_RETURN, choice, st);
        if (st < 0) return false;
        if (choice == 0) return true;
        std::vector<float> values;
        std::vector<std::string> names;
        build(choice, values, names);
        if (!pick(values, names)) return false;
    }
}

// The values are offered in order: the position first, then mooring line items, then thruster
// items. An abort at any stage skips the stages after it. Lengths stay unscaled here and angles
// are in degrees.
void long_term_picks(std::span<const float, 6> pos) {
    MOORING_SYSTEM& m = mooring_system();
    const THRUSTER_ARRAYS& t = thruster_arrays();
    const std::vector<float> pv{pos[0], pos[1], pos[2], pos[3] * DEG_PER_RAD_F, pos[4] * DEG_PER_RAD_F, pos[5] * DEG_PER_RAD_F};
    const std::vector<std::string> pn{"X1 POSITION", "X2 POSITION", "X3 POSITION", "ROLL", "PITCH", "HEADING"};
    if (!pick(pv, pn)) return;

    const int nlin = line_views().nlin();
    if (nlin > 0) {
        const std::vector<std::string> items{"Line directions", "Tension", "Hor. dist. to anchor", "Anchor coord.",
                                             "Run length of winch"};
        const bool go = save_menu("SAVE MOORING SYSTEM PARAMETERS", items,
                                  [&](int c, std::vector<float>& v, std::vector<std::string>& n) {
                                      for (int i = 1; i <= nlin && i <= MAX_LINES; ++i) {
                                          const int l = m.line_list(i);
                                          if (l < 1 || l > MAX_LINES) continue;
                                          switch (c) {
                                              case 1:
                                                  v.push_back(m.alfa(l) * DEG_PER_RAD_F);
                                                  n.push_back(numbered("Line", l, " Direction (deg)"));
                                                  break;
                                              case 2:
                                                  // A broken line is saved with zero tension, not its
                                                  // stored tension.
                                                  v.push_back(m.intact(l) == 0 ? 0.0f : m.tens(l) / 1000.0f);
                                                  n.push_back(numbered("Line", l, " Tension (kN)"));
                                                  break;
                                              case 3:
                                                  v.push_back(m.xhor(l));
                                                  n.push_back(numbered("Line", l, " Hor. dist. to anchor"));
                                                  break;
                                              case 4:
                                                  v.push_back(m.x1ganc(l));
                                                  n.push_back(numbered("Anchor", l, " X-pos."));
                                                  v.push_back(m.x2ganc(l));
                                                  n.push_back(numbered("Anchor", l, " Y-pos."));
                                                  break;
                                              case 5:
                                                  v.push_back(m.xwinch(l));
                                                  n.push_back(numbered("Winch", l, " Run-length"));
                                                  break;
                                              default: break;
                                          }
                                      }
                                  });
        if (!go) return;
    }
    if (t.nthrus > 0) {
        const std::vector<std::string> items{"Force", "Thrust dir.", "Moment"};
        // The result is not checked, because nothing follows this menu.
        save_menu("SAVE THRUSTER DATA", items, [&](int c, std::vector<float>& v, std::vector<std::string>& n) {
            for (int j = 1; j <= t.nthrus && j <= MAX_THRUSTERS; ++j) {
                switch (c) {
                    case 1:
                        v.push_back(t.tforce(j) / 1000.0f);
                        n.push_back(numbered("Thruster", j, " Force (kN)"));
                        break;
                    case 2:
                        v.push_back(t.tdir(j) * DEG_PER_RAD_F);
                        n.push_back(numbered("Thruster", j, " Thrust dir (deg)"));
                        break;
                    case 3:
                        v.push_back(thruster_moment(t, j) / 1000.0f);
                        n.push_back(numbered("Thruster", j, " Moment (kNm)"));
                        break;
                    default: break;
                }
            }
        });
    }
}

// ---- PRINT_CHAR_BUOY ---------------------------------------------------------------

void print_chars_buoys(const Printer& p, const SystemScale& s, float deg) {
    MOORING_SYSTEM& m = mooring_system();
    const float lam = s.lambda, rho = s.rho;
    const int nchar = line_views().nchar();
    const char* banner[] = {"", "", "", "", "         * LINE CHARACTERISTIC DATA *",
                            "         -----------------------------"};
    // Writes exactly six entries, which matches both banner arrays.
    auto put_banner = [&](const char* const* b) {
        for (int i = 0; i < 6; ++i) p.put(b[i]);
    };

    // With no characteristics, only the banner, a note and a pause are written.
    if (nchar <= 0) {
        put_banner(banner);
        p.put("     (No line characteristic data)");
        p.pause();
    } else {
        // The scale is printed here with F7.3, while PRSYS uses F5.1.
        if (s.model) {
            p.put("");
            p.fmt("(5X,'SCALE     = 1 :',F7.3)", {lam});
            p.fmt("(5X,'Water density :',F5.3,' (ton/m**3)')", {rho});
            p.put("     =================================");
        }
        for (int c = 1; c <= nchar && c <= MAX_CHARS; ++c) {
            // The banner is written only before the first characteristic, so it comes after the
            // scale heading.
            if (c == 1) put_banner(banner);
            const int linpty = m.linpty(c);
            p.put("");
            p.fmt("(5X,'DATA FOR LINE CHARACTERISTIC NUMBER. . :',I5)", {c});
            p.put("");
            p.fmt("(5X,'Input type . . . . . . . . . . . . . . .:',I5,1X,A)",
                  {linpty, linpty == 1 ? "Table is direct input" : " (Computed by TALVEX)"});
            p.put("     Number of points in the line");
            p.fmt("(5X,'characteristic table - horizontally  . .:',I5)", {int(m.npocha(c))});
            p.fmt("(5X,'                      - vertically . . .:',I5)", {int(m.nvl(c))});
            // A characteristic given as a direct table shows only its point counts. The rest of
            // the loop body is skipped.
            if (linpty == 1) {
                p.put({"", "     NOTE: Line characteristic data can be printed and ",
                       "     plotted by module SINGLE LINE COMPUTATION", ""});
                p.pause();
                continue;
            }
            const int nseg = m.nseg(c);
            const int ib = m.ibotco(c);
            p.fmt("(5X,'Number of segments . . . . . . . . . . .:',I5)", {nseg});
            p.fmt("(5X,'Bottom tangent option. . . . . . . . . .:',I5,1X,A)",
                  {ib, ib == 1 ? " (Bottom tangent possible)" : (ib == 0 ? " (No bottom tangent)" : "")});
            const int ic = m.icurli(c);
            p.fmt("(5X,'Current forces included. . . . . . . . .:',A)",
                  {ic == 1 ? "Yes" : (ic == 0 ? "No " : "   ")});
            // The bottom angle is converted with the caller's deg_per_rad argument, not with
            // DEG_PER_RAD_F.
            p.fmt("(5X,'Angle from horizontal to bottom (deg). .:',F7.2)", {m.anbot(c) * deg});
            if (s.model) {
                p.fmt("(5X,'Z-coordinate of fairlead (m) . . . . . .:',F7.3)", {m.tpx3(c) / lam});
                p.fmt("(5X,'Z-coordinate of anchor (m) . . . . . . .:',F7.3)", {m.x3ganc(c) / lam});
                p.fmt("(5X,'Max tension in line charct. table (N). .:',F9.3)", {m.tmax(c) / s.force});
            } else {
                p.fmt("(5X,'Z-coordinate of fairlead (m) . . . . . .:',F7.2)", {m.tpx3(c)});
                p.fmt("(5X,'Z-coordinate of anchor (m) . . . . . . .:',F7.2)", {m.x3ganc(c)});
                p.fmt("(5X,'Max tension in line charct. table (kN) .:',F9.2)", {m.tmax(c) / 1000.0f});
            }
            p.fmt("(5X,'Friction coefficient at bottom . . . . .:',F7.2)", {m.fric(c)});
            p.pause();

            p.put({"", "     Segment   Segment   Number of    Buoy   Segment      Breaking",
                   s.model ? "     number    type      elements     number length (m)   load (N)"
                           : "     number    type      elements     number length (m)   load (kN)"});
            // The segments of characteristic c occupy consecutive slots starting at ifseg(c). For
            // example, with ifseg 5 and three segments the slots are 5, 6 and 7. Both segment
            // loops stop at the first slot outside 1..MAX_SEG_SLOTS.
            const int first = m.ifseg(c);
            auto slot = [&](int i) { return first + i - 1; };
            auto slot_ok = [&](int k) { return k >= 1 && k <= MAX_SEG_SLOTS; };
            for (int i = 1; i <= nseg; ++i) {
                const int k = slot(i);
                if (!slot_ok(k)) break;
                const int it = m.ieltyp(k);
                const char* type = it == 0 ? "Catenary" : (it == 1 ? "Rigid   " : "        ");
                if (s.model) {
                    p.fmt("(5X,I3,7X,A,2X,I3,8X,I3,6X,F8.3,F13.3)",
                          {i, type, int(m.nel(k)), int(m.ibuoy(k)), m.sleng(k) / lam, m.brkstr(k) / s.force});
                } else {
                    p.fmt("(5X,I3,7X,A,2X,I3,8X,I3,6X,F8.2,F13.1)",
                          {i, type, int(m.nel(k)), int(m.ibuoy(k)), m.sleng(k), m.brkstr(k) / 1000.0f});
                }
            }
            // An extra pause is added only when the segment table has more than six rows.
            if (nseg > 6) p.pause();

            if (s.model) {
                p.put({"", "     Segment  Diameter  Elastic   Factor of  Unit weight  Weight   Drag coeff.",
                       "     number   (mm)      modulus   elasticity in water     in water normal",
                       "                         (N/(m)2)           (N/m)   (p/m) and air  /longitudinal"});
            } else {
                p.put({"", "     Segment  Diameter  Elastic   Factor of  Unit weight  Weight   Drag coeff.",
                       "     number   (m)       modulus   elasticity in water     in water normal",
                       "                        (kN/(m)2)            (kN/m)       and air  /longitudinal"});
            }
            for (int i = 1; i <= nseg; ++i) {
                const int k = slot(i);
                if (!slot_ok(k)) break;
                const int nea = m.nea(k);
                // Weight per length is divided by lambda squared times rho. pm is that value times
                // 1000 divided by gravity; with GRAVITY_F at 9.81, 0.981 N/m gives 100. pm is
                // printed only in the model layout.
                const float uw_model = m.uwiw(k) / (lam * lam * rho);
                const float pm = 1000.0f * uw_model / GRAVITY_F;
                // A single modulus is printed inline. Otherwise the modulus column shows a dash
                // and a stress-strain table follows.
                if (nea == 1) {
                    if (s.model) {
                        p.fmt("(5X,I3,F12.2,G14.4,F6.2,F9.3,F9.2,F7.3,F7.3,F6.3)",
                              {i, m.dia(k) * 1000.0f / lam, m.emod(k) / (lam * rho), m.emfact(k), uw_model, pm,
                               m.watfac(k), m.cdn(k), m.cdl(k)});
                    } else {
                        p.fmt("(5X,I3,F12.3,G14.4,F6.2,G15.4,F8.3,F9.3,F6.3)",
                              {i, m.dia(k), m.emod(k) / 1000.0f, m.emfact(k), m.uwiw(k) / 1000.0f, m.watfac(k),
                               m.cdn(k), m.cdl(k)});
                    }
                    continue;
                }
                if (s.model) {
                    p.fmt("(5X,I3,F12.1,9X,'-',4X,F6.2,F9.3,F9.2,F7.3,F7.3,F6.3)",
                          {i, m.dia(k) * 1000.0f / lam, m.emfact(k), uw_model, pm, m.watfac(k), m.cdn(k), m.cdl(k)});
                    p.put("     Stress(N/(m)2)    Strain");
                } else {
                    p.fmt("(5X,I3,F12.3,9X,'-',4X,F6.2,G15.4,F8.3,F9.3,F6.3)",
                          {i, m.dia(k), m.emfact(k), m.uwiw(k) / 1000.0f, m.watfac(k), m.cdn(k), m.cdl(k)});
                    p.put("     Stress(kN/(m)2)   Strain");
                }
                // At most MAX_STRESS_POINTS rows are printed, even if nea is larger.
                for (int j = 1; j <= nea && j <= MAX_STRESS_POINTS; ++j) {
                    // Stress is scaled like the elastic modulus: divided by lambda times rho in
                    // model scale, or by 1000 for kN at full scale.
                    const float stress = s.model ? m.stress(k, j) / (lam * rho) : m.stress(k, j) / 1000.0f;
                    p.fmt("(G17.5,G15.5)", {stress, m.strain(k, j)});
                }
            }
            p.pause();
        }
    }

    const char* bbanner[] = {"", "", "", "", "         * BUOY DATA *", "         --------------"};
    const int nbuoy = line_views().nbuoy();
    // With no buoys, the function writes the banner and a note, pauses and returns.
    if (nbuoy <= 0) {
        put_banner(bbanner);
        p.put("     (No buoy data)");
        p.pause();
        return;
    }
    for (int b = 1; b <= nbuoy && b <= MAX_BUOYS; ++b) {
        if (b == 1) put_banner(bbanner);
        const int nfz = m.nfz(b);
        p.fmt("(5X,'Data for buoy number. . . . . . . . . . :',I5)", {b});
        p.put("");
        p.fmt("(5X,'Number of points in vert.force table . .:',I5)", {nfz});
        p.fmt("(5X,'Type of drag forces. . . . . . . . . . .:',I5)", {int(m.ibdty(b))});
        p.put({"", "     Vertical force - vertical postion table",
               s.model ? "     ZBUOY (m)         FBUOY (N)" : "     ZBUOY (m)         FBUOY (kN)"});
        // The rows are limited to MAX_BUOY_POINTS, even if nfz is larger.
        for (int k = 1; k <= nfz && k <= MAX_BUOY_POINTS; ++k) {
            if (s.model) {
                p.fmt("(5X,G10.4,9X,G10.4)", {m.zbuoy(b, k) / lam, m.fbuoy(b, k) / s.force});
            } else {
                p.fmt("(5X,G10.4,9X,G10.4)", {m.zbuoy(b, k), m.fbuoy(b, k) / 1000.0f});
            }
        }
        p.put("");
        if (s.model) {
            // Drag coefficients are force per squared velocity, so they are divided by lambda
            // squared times rho.
            const float f = lam * lam * rho;
            p.fmt("(5X,'Horizontal dragforce coeff. (N/(m/s)2) .:',G10.4)", {m.cdh(b) / f});
            p.fmt("(5X,'Vertical dragforce coeff. (N/(m/s)2) . .:',G10.4)", {m.cdv(b) / f});
        } else {
            p.fmt("(5X,'Horizontal dragforce coeff.(kN/(m/s)2) .:',G10.4)", {m.cdh(b) / 1000.0f});
            p.fmt("(5X,'Vertical dragforce coeff.(kN/(m/s)2) . .:',G10.4)", {m.cdv(b) / 1000.0f});
        }
        p.put("");
        p.pause();
    }
}

// Only a scale above 1 counts as model scale, so a scale of 1 or less prints full-scale units. For
// example, scale 50 and density 1.025 give a force factor of 128125 and a moment factor of
// 6406250.
SystemScale scale_of(std::span<const float, 2> sd) {
    SystemScale s;
    s.lambda = sd[0];
    s.rho = sd[1];
    s.model = s.lambda > 1.0f;
    s.force = s.lambda * s.lambda * s.lambda * s.rho;
    s.moment = s.force * s.lambda;
    return s;
}

// ---- PRINT_TRANSFER_FUNCS ------------------------------------------------------------

void print_transfer(const Printer& p, int comp, bool dimensionless, int nfre, int ndir, float depth,
                    const std::string& text) {
    // comp counts from 1, so 1 to 6 select SURGE through YAW.
    static const char* const names[6] = {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    // The identification is cut to 72 characters and padded with blanks to exactly 72.
    std::string id = text.substr(0, std::min<std::size_t>(text.size(), 72));
    id.resize(72, ' ');
    p.put({"", "", std::string(20, ' ') + "TRANSFER FUNCTIONS IN " + names[comp - 1], "", "",
           "   \"" + id + "\""});
    // The requested counts are limited by the table extents, so a larger nfre or ndir only prints
    // what is stored.
    const int nf = std::min(nfre, h.wfm.extent(1));
    const int nd = std::min(ndir, h.wfm.extent(2));
    // Components 4 to 6 are rotations, the only ones the dimensionless option affects.
    const bool rotation = comp >= 4;
    for (int d = 1; d <= nd && d <= h.wfm_dir.extent(1); ++d) {
        p.put("");
        p.fmt("(20X,'WAVE DIRECTION ',F6.1,' DEG.')", {h.wfm_dir(d) * 180.0f / PI_F});
        p.put({"", "               FRQUENCY      PERIOD    AMPL. RATIO    PHASE", "               (RAD/SEC)      (SEC)",
               ""});
        for (int f = 1; f <= nf && f <= h.wfm_fre.extent(1); ++f) {
            const float w = h.wfm_fre(f);
            const std::complex<float> H = h.wfm(f, d, comp);
            float amp = std::abs(H);
            // For rotations, dimensionless output divides the amplitude by the wave number from
            // WAVN at this depth. The division is skipped when the wave number is not above 1e-8.
            if (rotation && dimensionless) {
                const float k = WAVN(PI_F, w, GRAVITY_F, depth);
                if (k > 1.0e-8f) amp /= k;
            }
            // For example, 0.5 rad/s gives a period of about 12.57 s.
            const float period = 2.0f * PI_F / w;
            // The phase comes from ARCTAN of the imaginary and real parts and is printed in
            // degrees.
            const float phase = ARCTAN(H.imag(), H.real()) * DEG_PER_RAD_F;
            p.fmt("(17X,F5.3,8X,F5.2,6X,G8.3,6X,F6.1)", {w, period, amp, phase});
        }
        p.pause();
    }
}

}  // namespace

void PRSYS(std::span<const float, 2> scale_density, std::span<const float, 6> position) {
    const SystemScale s = scale_of(scale_density);
    IoUnitsBlock& io = io_units();
    // The output and report units come from the io_units block here. The other printouts read them
    // from the unit table they are given.
    const int out = io.unit(UV_OUTPUT);
    const int report = io.unit(UV_REPORT);
    int ifile = 0, iresu = 0;
    // The screen copy is printed only when GETFR returns a positive result flag.
    GETFR(ifile, iresu);
    if (iresu > 0) print_system(Printer{out, true}, s, position);
    // When output and report are the same unit, there is no file question, no save list and no
    // second copy.
    if (out == report) return;
    const int yes = results_to_file();
    if (yes < 0) return;
    // The save list is offered in a long-term run even when the answer was "no". Only an abort
    // skips it.
    if (LTS_ACTIVE() != 0) long_term_picks(position);
    // The report copy is written without the waits.
    if (yes == 1) print_system(Printer{report, false}, s, position);
}

void PRINT_CHAR_BUOY(std::span<const float, 2> scale_density, float deg_per_rad, int /*text_length*/,
                     std::span<int> units) {
    const SystemScale s = scale_of(scale_density);
    // Entries 2 and 4 of the unit table hold output and report. Units 6 and 20 are used when the
    // table is too short.
    const int out = units.size() > 1 ? units[1] : 6;
    const int report = units.size() > 3 ? units[3] : 20;
    // The screen copy is printed without any result-flag check.
    print_chars_buoys(Printer{out, true}, s, deg_per_rad);
    if (out == report) return;
    if (results_to_file() == 1) print_chars_buoys(Printer{report, false}, s, deg_per_rad);
}

void PRINT_TRANSFER_FUNCS(std::span<int> units, int nfre, int ndir, float depth, const std::string& text) {
    const int out = units.size() > 1 ? units[1] : 6;
    const int report = units.size() > 3 ? units[3] : 20;
    // Depths below 10 m are replaced by 10000 m for the wave number.
    const float h = depth < 10.0f ? 10000.0f : depth;
    // The dimensionless choice is kept between menu rounds and offered as the default next time.
    bool dimensionless = false;
    const std::vector<std::string> items{"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};
    for (;;) {
        int ifile = 0, iresu = 0, choice = 0, st = 0;
        ResultUnits ru{};
        MENU(ifile, iresu, ru, "PRINT TRANSFER FUNCTIONS", 6, items, MENU_WITH_RETURN, choice, st);
        // Choice 0 from the return entry, or an abort, ends the routine.
        if (st < 0 || choice < 1 || choice > 6) return;
        if (choice >= 4) {
            int answer = 0;
            YESNO(ifile, iresu, ru, "Dimensionless relative to wave slope ?", dimensionless ? 1 : 0, answer, st);
            // An aborted question goes back to the menu without printing.
            if (st < 0) continue;
            dimensionless = answer == 1;
        }
        int answer = 0;
        YESNO(ifile, iresu, ru, "Write to screen ?", 0, answer, st);
        if (st < 0) continue;
        if (answer == 1) print_transfer(Printer{out, true}, choice, dimensionless, nfre, ndir, h, text);
        // The answer variable is reused, and the file question is asked whether or not the screen
        // copy was printed.
        YESNO(ifile, iresu, ru, "Write to file ?", 0, answer, st);
        if (st < 0) continue;
        if (answer == 1) print_transfer(Printer{report, false}, choice, dimensionless, nfre, ndir, h, text);
    }
}

}  // namespace talvex
