// The vessel motion statistics command.
#include "motions/vessel_motion.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "dialogue/dlg_questions.hpp"
#include "dialogue/dlg_switches.hpp"
#include "loads/wave_spectrum_store.hpp"
#include "model/line_selection.hpp"
#include "model/mooring_system.hpp"
#include "model/vessel_hydro_data.hpp"
#include "motions/lf_motion_stats.hpp"
#include "motions/wf_stats.hpp"
#include "numerics/kinematics.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "services/lts.hpp"
#include "services/stats_settings.hpp"
#include "services/tvqerr.hpp"
#include "utility/math_constants.hpp"
#include "utility/text_words.hpp"

namespace talvex {

// One object lives for the whole program run, so values such as the chosen fairlead line carry
// over from one call of the command to the next until reset_vessel_motion_kept.
VesselMotionKept& vessel_motion_kept() {
    static VesselMotionKept kept;
    return kept;
}

void reset_vessel_motion_kept() { vessel_motion_kept() = VesselMotionKept{}; }

namespace {

// A nine-blank indent that starts every result line.
const std::string P9(9, ' ');
// The values equal the item numbers of the location menu, so the MENU answer compares directly
// with them.
enum Place { ORIGIN = 1,
             POINT = 2,
             DIRECTION = 3,
             FAIRLEAD = 4 };

// The results of one degree of freedom. The WF fields are sd, significant, maximum, tz and width;
// the LF fields are sd, significant, maximum, tz, bandwidth and peak; combined holds the LF + WF
// maximum.
struct Component {
    std::string name, unit;  // 11 and 9 characters
    float sd = 0, significant = 0, maximum = 0, tz = 0, width = 0, bandwidth = 0, peak = 0, combined = 0;
};

// The dialogue state that the helpers share; out and report are overwritten from the unit list at
// the start of the command.
struct Session {
    int out = 6, report = 20;
    int ifile = 0, iresu = 0;
    ResultUnits ru{0, 0};
};

void motion_report(const Session& s, int number, std::string_view text, int severity) {
    TVQERR("MOTION", number, {text}, severity, s.out);
}

// Waits for the user; the status of the wait is not checked.
void pause(Session& s) {
    int st = 0;
    PRESS_RETURN(s.ifile, s.iresu, s.ru, 1, st);
}

// One real parameter; false on a negative status (stored in status).
bool ask_real(Session& s, std::string_view prompt, float lo, float hi, float& value, int& status) {
    const std::array<std::string, 1> names{std::string(prompt)};
    const std::array<float, 2> ranges{lo, hi};
    std::array<float, 1> r{value};
    std::array<int, 1> iv{0};
    std::array<std::string, 1> tv{};
    int st = 0;
    // The current value is passed in as the default, and the answer must lie in lo..hi.
    READ_PARAMETERS(s.ifile, s.iresu, s.ru, prompt, 1, "R", names, ranges, r, iv, tv, st);
    if (st < 0) {
        status = st;
        return false;
    }
    value = r[0];
    return true;
}

// Kind 0 gives expected, 1 most probable, anything else the quantile. A QUANTILE of 0.9 gives "
// 0.900 QUANTILE", padded to 20 characters.
std::string extreme_label() {
    STATS_SETTINGS& ss = stats_settings();
    const int kind = ss(SS_EXTREME_KIND);
    std::string l = kind == 0 ? "EXPECTED MAX." : kind == 1 ? "MOST PROBABLE"
                                                            : fio::edit_F(ss.QUANTILE, 7, 3) + " QUANTILE";
    l.resize(20, ' ');
    return l;
}

std::string f72(float v) { return fio::edit_F(v, 7, 2); }

// The lines of a result block of components.
void component_lines(std::vector<std::string>& L, int k, const std::string& statistic, const Component& c,
                     int minutes, float maximum, bool full, bool width) {
    // maximum is passed separately so the LF + WF block can show c.combined. full false stops
    // after the maximum; width false drops the spectrum width, which only WF results carry.
    L.push_back("");
    L.push_back(P9 + "Statistics of       :   " + pad(statistic, 30));
    L.push_back(P9 + fio::edit_I(k, 1) + ". degree of freedom:   " + c.name);
    L.push_back(P9 + "Estimated maximum amplitude (" + fio::edit_I(minutes, 5) + " min. ) .. :" + f72(maximum) + c.unit);
    if (!full) return;
    L.push_back(P9 + "Significant amplitude ...................... :" + f72(c.significant) + c.unit);
    L.push_back(P9 + "Zero crossing period  ...................... :" + f72(c.tz) + " s");
    if (width) L.push_back(P9 + "Spectrum width parameter ................... :" + fio::edit_F(c.width, 7, 4));
    L.push_back(P9 + "Standard deviation ......................... :" + f72(c.sd) + c.unit);
}

}  // namespace

void VESSEL_MOTION_STATS(std::span<int, UNIT_VECTOR_LENGTH> units, std::span<float> position, float& duration,
                         int& status) {
    status = 0;
    Session s;
    s.out = units[UV_OUTPUT - 1];
    s.report = units[UV_REPORT - 1];
    // The length of position sets the degrees of freedom: (X1, X2, yaw) for 3, all six for 6. The
    // heading is therefore its last element.
    const int ndof = static_cast<int>(position.size());
    if (ndof != 3 && ndof != 6) {
        motion_report(s, 1, "Number of degrees of freedom must be 3 or 6", SEVERITY_ERROR);
        status = -1;
        return;
    }
    const float heading = position[static_cast<std::size_t>(ndof - 1)];
    const std::string label = extreme_label();
    STATS_SETTINGS& ss = stats_settings();

    // The calculation menu. Option 4 only changes the Rayleigh setting and shows the menu again;
    // any choice outside 1..4 ends the command with status 0.
    for (;;) {
        // Calculation menu.
        const std::array<std::string, 1> title{"VESSEL MOTION  -  STATISTICS                          TALVEX"};
        PRINT_TEXT_BLOCK(2, 0, 1, title);
        const std::vector<std::string> kinds{"WF MOTION", "LF MOTION", "WF + LF MOTION", "CALCULATION OPTION, LF motions"};
        int kind = 0, st = 0;
        MENU(s.ifile, s.iresu, s.ru, "CALCULATION OF VESSEL MOTION", 4, kinds, MENU_WITH_RETURN, kind, st);
        if (st < 0) {
            status = st;
            return;
        }
        if (kind < 1 || kind > 4) return;
        if (kind == 4) {
            const std::vector<std::string> a{"TALVEX may calculate EXPECTED EXTREMES (default) or",
                                             "MOST PROBABLE extremes. If MOST PROBABLE extreme",
                                             "is wanted, this has to be set in menu",
                                             "SET STATISTICAL PARAMETERS below MODIFY SYSTEM"};
            const std::vector<std::string> b{"Calculation of maximum LF offset can be based on the",
                                             "assumption that the motion peaks are Rayleigh-distributed", "or NOT."};
            PRINT_TEXT_BLOCK(2, 0, 4, a);
            PRINT_TEXT_BLOCK(1, 0, 3, b);
            // The current setting is offered as the default answer, and the answer is stored back
            // into the shared statistics settings.
            int def = ss(SS_RAYLEIGH_LF) != 0 ? 1 : 0, answer = 0;
            YESNO(s.ifile, s.iresu, s.ru, "Assume Rayleigh-distributed LF peaks ?", def, answer, st);
            if (st < 0) {
                status = st;
                return;
            }
            ss(SS_RAYLEIGH_LF) = answer;
            continue;
        }
        const bool wf = kind == 1 || kind == 3;
        const bool lf = kind == 2 || kind == 3;

        // The location menu repeats after each presentation. Leaving it ends the whole command
        // with a return, not a return to the calculation menu.
        for (;;) {
            // Location menu.
            std::array<float, 3> point{0, 0, 0};
            std::array<float, 2> angles{0, 0};
            const char* titles[3] = {"WF MOTION                                           TALVEX",
                                     "LF MOTION                                           TALVEX",
                                     "WF + LF MOTION                                      TALVEX"};
            const std::array<std::string, 1> t{titles[kind - 1]};
            PRINT_TEXT_BLOCK(2, 0, 1, t);
            const std::vector<std::string> places{"VESSEL ORIGIN", "POINT (3 coordinates)",
                                                  "POINT AND DIRECTION (3 coordinates and 2 angles)",
                                                  "FAIRLEAD (along horizontal projection of mooring line)"};
            int place = 0;
            st = 0;
            MENU(s.ifile, s.iresu, s.ru, "VESSEL MOTION", 4, places, MENU_WITH_RETURN, place, st);
            if (st < 0) {
                status = st;
                return;
            }
            if (place < ORIGIN || place > FAIRLEAD) return;

            // The counts of reported components: 6 WF and ndof LF at the origin; 3 WF and 3 or 2
            // LF at a point (a 3-degree-of-freedom LF run has no heave); and one projected
            // component for a direction or a fairlead.
            int kWF = 6, kLF = ndof;
            std::vector<std::string> wf_names{" SURGE", " SWAY", " HEAVE", " ROLL", " PITCH", " YAW"};
            std::vector<std::string> lf_names = ndof == 6 ? wf_names : std::vector<std::string>{" SURGE", " SWAY", " YAW"};
            if (place == POINT) {
                kWF = 3;
                kLF = ndof == 6 ? 3 : 2;
                wf_names = lf_names = {" SURGE", " SWAY", " HEAVE"};
            } else if (place == DIRECTION || place == FAIRLEAD) {
                kWF = kLF = 1;
                wf_names = lf_names = {place == DIRECTION ? "Pt&Dir" : " LINE PROJ."};
            }
            const bool lf6 = lf && ndof == 6;

            if (place == POINT || place == DIRECTION) {
                if (!ask_real(s, "X1-coordinate (positive towards bow)  (m)", -1000, 1000, point[0], status)) return;
                if (!ask_real(s, "X2-coordinate (positive towards starboard) (m)", -1000, 1000, point[1], status))
                    return;
                // X3 is asked only when heave enters the result, that is for WF motion or
                // 6-degree-of-freedom LF motion; otherwise it stays 0.
                if ((wf || lf6) &&
                    !ask_real(s, "X3-coordinate (positive downwards)  (m)", -1000, 1000, point[2], status))
                    return;
            }
            if (place == DIRECTION) {
                if (wf || lf6) {
                    const std::vector<std::string> note{"NOTE !", "First rotation about X3-axis then about X2-axis"};
                    PRINT_TEXT_BLOCK(1, 1, 2, note);
                }
                float a = 0, b = 0;
                if (!ask_real(s, "Rotation about X3-axis (degrees)", -180, 360, a, status)) return;
                // The rotation about X2 is asked only for WF motion; an LF-only run keeps it at 0.
                if (wf) {
                    if (!ask_real(s, "Rotation about X2-axis (degrees)", -180, 360, b, status)) return;
                    const std::vector<std::string> note{"The response spectrum will be written to the report",
                                                        "file if  the KOLP parameter IFILE is set >= 4"};
                    PRINT_TEXT_BLOCK(1, 1, 2, note);
                }
                angles = {a * RAD_PER_DEG_F, b * RAD_PER_DEG_F};
            }
            // The previously chosen fairlead line is offered again as the preselection.
            int line = vessel_motion_kept().fairlead_line;
            if (place == FAIRLEAD) {
                MOORING_SYSTEM& m = mooring_system();
                // The list is capped at MAX_LINES, the size of the per-line tables.
                const int nlin = std::min(mooring_sizes()(MS_NLIN), MAX_LINES);
                std::vector<int> list;
                for (int i = 1; i <= nlin; ++i) list.push_back(m.line_list(i));
                int nsel = line > 0 ? 1 : 0, sel[1] = {line}, rst = 0;
                std::string prompt;
                std::vector<std::string> help(3);
                // mx is the last entry of the line list, or 0 for an empty list.
                const int mx = list.empty() ? 0 : list.back();
                REAMIL(mx, static_cast<int>(list.size()), list.data(), nsel, sel, 1, 1, prompt, help, s.out, rst);
                // No line chosen: back to the location menu.
                if (rst < 0 || nsel < 1 || sel[0] < 1 || sel[0] > MAX_LINES) continue;
                line = sel[0];
                vessel_motion_kept().fairlead_line = line;
                // The fairlead coordinates in vessel axes; the vertical one is looked up through
                // the line's characteristic index.
                point = {m.tpx1(line), m.tpx2(line), m.tpx3(m.lichar(line))};
                float xg = 0, yg = 0, hor = 0, dir = 0;
                ANDIST(PI_F, point[0], point[1], position[0], position[1], heading, m.x1ganc(line), m.x2ganc(line), xg,
                       yg, hor, dir);
                // The global direction from ANDIST is turned by pi and taken relative to the
                // heading, then brought into 0..2pi; dir = 0 with heading 0 gives pi.
                angles = {ANGLE_0_2PI(dir + PI_F - heading), 0.0f};
            }

            // Kind of WF statistic.
            int iexpd = 0;
            // The kind of WF statistic is asked only for WF-only runs, because LF and combined
            // results are positions. An answer outside 0..2 is clamped.
            if (wf && !lf) {
                const std::vector<std::string> lines{"Calculation of POSITIONS     IEXPD = 0",
                                                     "               VELOCITIES    IEXPD = 1",
                                                     "               ACCELERATIONS IEXPD = 2"};
                PRINT_TEXT_BLOCK(1, 1, 3, lines);
                const std::array<std::string, 1> names{"IEXPD"};
                const std::array<float, 2> ranges{0, 2};
                std::array<float, 1> r{0};
                std::array<int, 1> iv{0};
                std::array<std::string, 1> tv{};
                st = 0;
                READ_PARAMETERS(s.ifile, s.iresu, s.ru, "IEXPD", 1, "I", names, ranges, r, iv, tv, st);
                if (st < 0) {
                    status = st;
                    return;
                }
                iexpd = std::clamp(iv[0], 0, 2);
            }
            const std::string statistic = iexpd == 0 ? "POSITION" : iexpd == 1 ? "VELOCITY"
                                                                               : "ACCELERATION";
            // The suffix extends the length unit, for example " m/s^2" for accelerations.
            const std::string suffix = iexpd == 0 ? "" : iexpd == 1 ? "/s"
                                                                    : "/s^2";

            std::vector<Component> W(static_cast<std::size_t>(kWF)), Lc(static_cast<std::size_t>(kLF));
            for (int k = 0; k < kWF; ++k) {
                W[static_cast<std::size_t>(k)].name = pad(wf_names[static_cast<std::size_t>(k)], 11);
                // Components from the fourth on are angles; point and direction runs have at most
                // three components, so they are all in metres.
                W[static_cast<std::size_t>(k)].unit = pad((k < 3 ? " m" : " deg") + suffix, 9);
            }
            for (int k = 0; k < kLF; ++k) {
                // The angular LF components are roll, pitch and yaw of a 6-degree-of-freedom
                // origin run, or the third component (yaw) of a 3-degree-of-freedom origin run.
                const bool rot = (kLF == 6 && k >= 3) || (place == ORIGIN && ndof == 3 && k == 2);
                Lc[static_cast<std::size_t>(k)].name = pad(lf_names[static_cast<std::size_t>(k)], 11);
                Lc[static_cast<std::size_t>(k)].unit = pad(rot ? " deg" : " m", 9);
            }

            // WF statistics.
            if (wf) {
                const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
                // A state of 0 means no transfer functions are available, and the command ends
                // with status -1.
                if (PRECAL_STATE() == 0) {
                    motion_report(s, 21, "No transfer functions read - Motion calculation impossible", SEVERITY_WARNING);
                    pause(s);
                    status = -1;
                    return;
                }
                const WaveSpectrumView S = GET_WAVESPECTRUM();
                const int nf = S.nfre();
                std::vector<float> resp;
                try {
                    // At least one row of 6 is allocated even when the spectrum has no
                    // frequencies. An allocation failure ends the command without setting status.
                    resp.assign(static_cast<std::size_t>(std::max(nf, 1)) * 6, 0.0f);
                } catch (const std::bad_alloc&) {
                    motion_report(s, 2, "Failed to allocate workspace for WFSTAT", SEVERITY_WARNING);
                    pause(s);
                    return;
                }
                std::array<float, 6> sd{}, sig{}, ext{}, tz{}, width{};
                st = 0;
                WFSTAT(units, kWF, 2 * iexpd, heading, h.wfm,
                       StridedView<const float>(h.wfm_fre.data(), h.wfm_fre.extent(1)),
                       StridedView<const float>(h.wfm_dir.data(), h.wfm_dir.extent(1)),
                       S.densities(), S.frequencies(), S.directions(),
                       duration, point, angles[0], angles[1], sd.data(), sig.data(), ext.data(), tz.data(),
                       width.data(), StridedView2<float>(resp.data(), nf, 6, std::max(nf, 1)), st);
                if (st < 0) {
                    motion_report(s, 31, "Calculation of WF-motion failed", SEVERITY_WARNING);
                    pause(s);
                    status = st;
                    return;
                }
                // Zero statistics from a calm sea are a result, but not one
                // to be taken for the motion in waves.
                if (S.calm())
                    TVQERR("MOTION", 22, NO_SEA_STATE, SEVERITY_WARNING, s.out);
                for (int k = 0; k < kWF; ++k) {
                    Component& c = W[static_cast<std::size_t>(k)];
                    const std::size_t u = static_cast<std::size_t>(k);
                    // Only origin results have angular components, converted here from rad to deg;
                    // the components at a point, direction or fairlead are lengths and are left as
                    // they are.
                    const float f = place == ORIGIN && k >= 3 ? 1.0f / RAD_PER_DEG_F : 1.0f;
                    c.sd = sd[u] * f;
                    c.significant = sig[u] * f;
                    c.maximum = ext[u] * f;
                    c.tz = tz[u];
                    c.width = width[u];
                }
            }

            // LF statistics.
            bool stable = false;
            if (lf) {
                std::array<float, 6> sd{}, sig{}, mx{}, tz{}, bw{}, pk{};
                bool newlin = true;
                st = 0;
                LFSTAT(units, kLF, newlin, true, duration, position, point.data(), angles, sd, sig, mx, tz, bw, pk,
                       stable, st);
                if (st < 0) {
                    motion_report(s, 41, "Calculation of LF-motion failed", SEVERITY_WARNING);
                    pause(s);
                    status = st;
                    return;
                }
                for (int k = 0; k < kLF; ++k) {
                    Component& c = Lc[static_cast<std::size_t>(k)];
                    const std::size_t u = static_cast<std::size_t>(k);
                    // The same angular components as in the unit labels, which are converted to
                    // degrees.
                    const bool rot = (kLF == 6 && k >= 3) || (kLF == 3 && ndof == 3 && k == 2);
                    const float f = rot ? 1.0f / RAD_PER_DEG_F : 1.0f;
                    c.sd = sd[u] * f;
                    c.significant = sig[u] * f;
                    c.maximum = mx[u] * f;
                    c.tz = tz[u];
                    c.bandwidth = bw[u];
                    c.peak = pk[u];
                }
                // The combined maximum takes the larger of WF significant plus LF maximum and WF
                // maximum plus LF significant. With WF 2 and 3.7 and LF 5 and 9 it is max(11, 8.7)
                // = 11. In a 3-degree-of-freedom origin run, LF yaw (k = 2) pairs with WF yaw
                // (index 5).
                if (wf && stable)
                    for (int k = 0; k < kLF; ++k) {
                        const int j = place == ORIGIN && ndof == 3 && k == 2 ? 5 : k;
                        const Component& a = W[static_cast<std::size_t>(j)];
                        Component& b = Lc[static_cast<std::size_t>(k)];
                        b.combined = std::max(a.significant + b.maximum, a.maximum + b.significant);
                    }
            }

            // Presentation.
            const int minutes = static_cast<int>(duration / 60.0f);
            // Writes the result blocks to the screen (out) or to the report. Only the report gets
            // the header of a transformed location, and only the screen pauses.
            auto blocks = [&](bool on_report) {
                std::vector<std::string> L;
                if (on_report && place != ORIGIN) {
                    L.insert(L.end(), {"", "", P9 + "# TRANSFORMED MOTION #", P9 + "----------------------"});
                    if (place == FAIRLEAD) {
                        L.push_back("");
                        L.push_back(P9 + "Fairlead No." + fio::edit_I(line, 3) + " along hor. projection of line.");
                    } else {
                        L.insert(L.end(), {"", P9 + "Specified point : X1 =" + f72(point[0]) + " m" + "       (vessel long. axis)",
                                           P9 + "                  X2 =" + f72(point[1]) + " m" + "       (vessel transv. axis)",
                                           P9 + "                  X3 =" + f72(point[2]) + " m" + "       (positive downwards)"});
                    }
                    if (place == DIRECTION)
                        L.insert(L.end(), {"", P9 + "Specified rotation about X3 - axis :" + f72(angles[0] / RAD_PER_DEG_F) + " deg.",
                                           P9 + "and then  rotation about X2 - axis :" + f72(angles[1] / RAD_PER_DEG_F) + " deg."});
                }
                struct Block {
                    std::vector<std::string> lines;
                    std::vector<std::size_t> pause_after;  // line counts after which the screen waits
                };
                std::vector<Block> out_blocks;
                // A pause is marked after every second component except when k equals kWF; kWF is
                // used for the LF blocks too.
                auto block = [&](const std::string& title, const std::string& dashes, int count, auto each) {
                    Block b;
                    b.lines = {"", "", P9 + title, P9 + dashes};
                    for (int k = 1; k <= count; ++k) {
                        each(b.lines, k);
                        if (k % 2 == 0 && k != kWF) b.pause_after.push_back(b.lines.size());
                    }
                    out_blocks.push_back(std::move(b));
                };
                if (wf)
                    block("* WF MOTION *", "-------------", kWF, [&](std::vector<std::string>& v, int k) {
                        const Component& c = W[static_cast<std::size_t>(k - 1)];
                        component_lines(v, k, statistic, c, minutes, c.maximum, true, true);
                    });
                // The LF blocks, including the LF + WF block, are shown only when LFSTAT reports
                // stable.
                if (lf && stable) {
                    block("* LF MOTION *", "-------------", kLF, [&](std::vector<std::string>& v, int k) {
                        const Component& c = Lc[static_cast<std::size_t>(k - 1)];
                        component_lines(v, k, "Position", c, minutes, c.maximum, true, false);
                    });
                    if (wf)
                        block("* LF + WF MOTION *", "------------------", kLF, [&](std::vector<std::string>& v, int k) {
                            const Component& c = Lc[static_cast<std::size_t>(k - 1)];
                            component_lines(v, k, "Position", c, minutes, c.combined, false, false);
                        });
                    std::string lbl = label;
                    while (!lbl.empty() && lbl.back() == ' ') lbl.pop_back();
                    Block off;
                    // The text says Rayleigh-based only for a setting of exactly 1.
                    off.lines = {"", "", P9 + lbl + " LF offset, " + (ss(SS_RAYLEIGH_LF) == 1 ? std::string("Rayleigh-based    ") : std::string("Non-Rayleigh based")),
                                 ""};
                    out_blocks.push_back(std::move(off));
                }
                const int u = on_report ? s.report : s.out;
                for (const std::string& l : L) fio::write_line(u, l);
                for (const Block& b : out_blocks)
                    for (std::size_t i = 0; i < b.lines.size(); ++i) {
                        fio::write_line(u, b.lines[i]);
                        if (!on_report &&
                            std::find(b.pause_after.begin(), b.pause_after.end(), i + 1) != b.pause_after.end())
                            pause(s);
                    }
            };
            // The screen blocks are shown only when iresu is above 0, as returned by GETFR.
            GETFR(s.ifile, s.iresu);
            if (s.iresu > 0) blocks(false);
            int answer = 0;
            st = 0;
            YESNO(s.ifile, s.iresu, s.ru, "Results to file ?", 0, answer, st);
            if (st < 0) {
                status = st;
                return;
            }

            // Long-term items.
            if (LTS_ACTIVE() != 0) {
                std::string where = "Vessel origin";
                if (place != ORIGIN) {
                    where = "Point=" + fio::edit_F(point[0], 6, 1) + "," + fio::edit_F(point[1], 6, 1) + "," +
                            fio::edit_F(point[2], 6, 1);
                    if (place == DIRECTION || place == FAIRLEAD)
                        where += " Dir=" + fio::edit_F(angles[0] / RAD_PER_DEG_F, 6, 1) + "," + fio::edit_F(angles[1] / RAD_PER_DEG_F, 6, 1);
                }
                where = pad(where, 60);
                int n = 60, used = 0;
                SQUEEZE_BLANKS(where, n, used);
                const std::string loc = "(" + where.substr(0, static_cast<std::size_t>(used)) + ")";
                auto rtrim = [](std::string x) {
                    while (!x.empty() && x.back() == ' ') x.pop_back();
                    return x;
                };
                std::vector<float> values;
                std::vector<std::string> names;
                // The first three letters of the statistic, for example POS, VEL or ACC.
                const std::string abbr = statistic.substr(0, 3);
                if (wf)
                    for (const Component& c : W) {
                        const std::string head = "WF " + rtrim(c.name) + " " + abbr + " ";
                        for (auto [word, v] : {std::pair<const char*, float>{"MAX     ", c.maximum}, {"TZ      ", c.tz}, {"SP WIDTH", c.width}, {"STD DEV ", c.sd}}) {
                            names.push_back(head + word + " " + loc);
                            values.push_back(v);
                        }
                    }
                if (lf && stable) {
                    for (int k = 1; k <= kLF; ++k) {
                        const Component& c = Lc[static_cast<std::size_t>(k - 1)];
                        // The WF set's name of the same degree of freedom.
                        const std::string wname =
                            place == ORIGIN && ndof == 3 && k == 3 ? " YAW" : W[static_cast<std::size_t>(k - 1)].name;
                        const std::string head = "LF " + rtrim(wname) + " POS ";
                        for (auto [word, v] :
                             {std::pair<const char*, float>{"MAX     ", c.maximum}, {"TZ      ", c.tz}, {"STD DEV ", c.sd}}) {
                            names.push_back(head + word + " " + loc);
                            values.push_back(v);
                        }
                        names.push_back("LF Dof" + fio::edit_I(k, 1) + "_BW");
                        values.push_back(c.bandwidth);
                        names.push_back("LF Dof" + fio::edit_I(k, 1) + "_TP");
                        // The period is 2 pi over the peak value, so 0.0628 gives about 100 s; a
                        // peak of 0 or below is saved as 0.
                        values.push_back(c.peak > 0.0f ? TWO_PI_F / c.peak : 0.0f);
                    }
                    if (wf)
                        for (const Component& c : Lc) {
                            names.push_back("TOT" + rtrim(c.name) + " POS MAX      " + loc);
                            values.push_back(c.combined);
                        }
                }
                int lst = 0;
                // A nonzero status means too many values were offered for saving; this is reported
                // and the command goes on.
                LTS_PICK_ITEMS(values, names, lst);
                if (lst != 0)
                    motion_report(s, 11, fio::list_directed({std::string_view("Max number of values to be saved is exceeded")}),
                                  SEVERITY_ERROR);
            }
            // The report copy is written only when the user answered yes and ifile is at least 1;
            // after that the location menu appears again.
            if (answer == 1 && s.ifile >= 1) blocks(true);
        }
    }
}

}  // namespace talvex
