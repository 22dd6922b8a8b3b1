// The environment printout.
#include "model/env_print.hpp"
#include "utility/math_constants.hpp"

#include <cmath>
#include <string>

#include "dialogue/dialogue.hpp"
#include "numerics/kinematics.hpp"
#include "model/env_state.hpp"
#include "model/wind_params.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"

namespace talvex {

namespace {

// Writes every line to the one unit; title indents by 9 blanks and value by 24, so each section's
// heading and its key-value lines sit in two fixed columns.
struct Printer {
    int unit;
    void line(const std::string& s) const { fio::write_line(unit, s); }
    void title(const std::string& s) const { line(std::string(9, ' ') + s); }
    void value(const std::string& s) const { line(std::string(24, ' ') + s); }
};

// Every number in the printout goes through this fixed-point editor, with field width w and d
// decimals.
std::string F(float v, int w, int d) { return fio::edit_F(v, w, d); }

// The pause taken between blocks; the file and result arguments are zeroed locals, and the
// returned status is not looked at.
void pause_now() {
    int ifile = 0, iresu = 0, st = 0;
    ResultUnits ru{0, 0};
    PRESS_RETURN(ifile, iresu, ru, 1, st);
}

}  // namespace

void PRINT_ENVIRONMENT(int unit, int pause) {
    const Printer p{unit};
    // Any odd value turns the two pauses on, a negative one as well, since -1 % 2 is -1 and so not
    // 0; 0, 2 or 4 give none.
    const bool pauses = pause % 2 != 0;

    p.line("");
    p.line("");
    p.line("");
    p.title("* ENVIRONMENTAL CONDITIONS *");
    p.title("----------------------------");
    p.line("");
    p.title("NOTE !  Propagation direction  ( 0 deg : towards North)");
    p.line(std::string(40, ' ') + "(90 deg : towards East )");

    // Wind.
    const WindParams& w = wind_params();
    p.line("");
    // A mean speed of zero or below counts as no wind, and the spectrum type is then never looked
    // at.
    if (w.mean_speed <= 0.0f) {
        p.title("NO WIND");
        p.line("");
    } else {
        const char t = w.spectrum_type;
        const char* title = t == 'D'                 ? "WIND           DAVENPORT SPECTRUM"
                            : t == 'H'               ? "WIND           HARRIS SPECTRUM"
                            : (t == 'I' || t == 'N') ? "WIND           ISO SPECTRUM"
                            : t == 'A'               ? "WIND           API SPECTRUM"
                                                     : nullptr;
        if (title) {
            p.title(title);
            p.value("Mean speed ........................ : " + F(w.mean_speed, 7, 2) + " m/s");
            p.value("Height above mean water level...... : " + F(w.reference_height, 7, 2) +
                    " m");
            // Directions are stored in radians and multiplied to degrees only for printing, here
            // and in every block below.
            p.value("Direction ......................... : " + F(w.direction * DEG_PER_RAD_F, 7, 2) +
                    " deg.");
            // Only Davenport and Harris add scale length and drag coefficient, and only API adds
            // the frequency factor; ISO stops after speed, height and direction.
            if (t == 'D' || t == 'H') {
                p.value("Scale length ...................... : " + F(w.scale_length, 7, 0) +
                        " m");
                p.value("Surface drag coefficent ........... : " + F(w.surface_drag, 7, 4));
            } else if (t == 'A') {
                p.value("Frequency factor .................. : " + F(w.frequency_factor, 7, 4));
            }
        }
    }

    // Current on the vessel.
    const CurrentProfile& c = current_profile();
    p.line("");
    // The vessel current and the line profile are tested separately, so a zero vessel speed still
    // lets a profile be printed below.
    if (c.current_speed <= 0.0f) {
        p.title("NO CURRENT ACTING ON VESSEL");
        p.line("");
    } else {
        p.title("CURRENT ACTING ON VESSEL");
        p.value("Speed ............................. : " + F(c.current_speed, 7, 2) + " m/s");
        p.value("Direction ......................... : " + F(c.current_direction * DEG_PER_RAD_F, 7, 2) +
                " deg.");
    }

    // Current profile on the lines.
    p.line("");
    p.value("Current profile :");
    // Clamping to MAX_CURRENT_LEVELS keeps the loop inside ZLEV, CURVEL and CURDIR whatever NLCUR
    // holds; a negative count falls into the no-current branch.
    const int nl = std::min(c.NLCUR, MAX_CURRENT_LEVELS);
    if (nl <= 0) {
        p.value("No current acting on mooring lines");
    } else if (nl == 1) {
        p.value("Constant current profile used");
        p.value("Speed ............................. : " + F(c.CURVEL[0], 7, 2) + " m/s");
        p.value("Direction ......................... : " + F(c.CURDIR[0] * DEG_PER_RAD_F, 7, 2) + " deg.");
    } else {
        p.value("Current profile");
        p.value("Number    Depth     Speed      Direction rel.");
        p.value("           (m)      (m/s)       north (deg)");
        p.line("");
        // Rows are numbered from 1 while k counts from 0, so row 3 prints ZLEV[2], CURVEL[2] and
        // CURDIR[2].
        for (int i = 1; i <= nl; ++i) {
            const std::size_t k = static_cast<std::size_t>(i - 1);
            p.line(std::string(26, ' ') + fio::edit_I(i, 2) + std::string(7, ' ') +
                   F(c.ZLEV[k], 7, 2) + "  " + F(c.CURVEL[k], 6, 3) + std::string(6, ' ') +
                   F(c.CURDIR[k] * DEG_PER_RAD_F, 7, 2));
        }
    }
    if (pauses) pause_now();

    // Waves.
    int type = 0, cos_power = 0;
    EnvParameters q{};
    float dir = 0, sh = 0, stp = 0, ssd = 0, sdir = 0;
    // All seven outputs are passed, so each local is filled; the wind and current above come from
    // their own stores instead.
    GET_ENVIRONMENT(&type, q, &cos_power, &dir, &sh, &stp, &ssd, &sdir);
    p.line("");
    // Built once because most of the spectrum cases print these same two lines.
    const std::string hs = "Significant wave height (HS) ...... : " + F(q.Hs(), 7, 2) + " m";
    const std::string dl = "Direction ......................... : " + F(dir * DEG_PER_RAD_F, 7, 2) + " deg";
    // Set only where a wind-sea block was printed; it decides whether the crest line after the
    // switch appears.
    bool waves = false;
    auto no_waves = [&]() {
        p.title("NO WAVES");
        p.line("");
    };
    switch (type) {
        case SPECTRUM_PM1:
            // For the parametric spectra an Hs of zero or below prints NO WAVES instead of the
            // block.
            if (q.Hs() <= 0.0f) {
                no_waves();
            } else {
                p.title("WAVE           PM-1 (One parameter Pierson-Moskowitz spectrum)");
                p.value(hs);
                p.value("Direction.......................... : " + F(dir * DEG_PER_RAD_F, 7, 2) + " deg");
                waves = true;
            }
            break;
        case SPECTRUM_PM2:
            if (q.Hs() <= 0.0f) {
                no_waves();
            } else {
                p.title("WAVE           PM-2 (Two parameter Pierson-Moskowitz spectrum)");
                p.value(hs);
                p.value("Zero up-crossing period (TZ) ...... : " + F(q.Tz(), 7, 2) + " s");
                p.value(dl);
                waves = true;
            }
            break;
        case SPECTRUM_JONSWAP:
            if (q.Hs() <= 0.0f) {
                no_waves();
            } else {
                p.title("WAVE           JONSWAP SPECTRUM,");
                p.value(hs);
                p.value("Peak period (TP) .................. : " + F(q.Tp(), 7, 3) + " s");
                p.value("Phillip constant (ALPHA) .......... : " + F(q.alpha(), 7, 5));
                p.value("Form parameter (BETA) ............. : " + F(q.beta(), 7, 3));
                p.value("Peakedness parameter (GAMMA) ...... : " + F(q.gamma(), 7, 3));
                p.value("Spectrum width parameter (SIGA) ... : " + F(q.sigma_a(), 7, 3));
                p.value("Spectrum width parameter (SIGB) ... : " + F(q.sigma_b(), 7, 3));
                p.value(dl);
                waves = true;
            }
            break;
        // Has no height test. The counts are stored as reals, so lround turns them back into
        // integers for the edit. waves stays false here, so no crest line follows.
        case SPECTRUM_NUMERIC:
            p.title("WAVE           NUMERIC SPECTRUM");
            p.value("Number of directions .............. : " +
                    fio::edit_I(std::lround(q.directions()), 7));
            p.value("Number of frequencies  .............: " +
                    fio::edit_I(std::lround(q.frequencies()), 7));
            break;
        case SPECTRUM_DPS:
            if (q.Hs() <= 0.0f) {
                no_waves();
            } else {
                p.title("WAVE           DPS(Double-Peaked Spectrum)");
                p.value(hs);
                p.value("Peak period (TP) .................. : " + F(q.Tp(), 7, 2) + " s");
                p.value(dl);
                waves = true;
            }
            break;
        case SPECTRUM_OH:
            // NO WAVES only when both heights are zero or below; either system alone is enough for
            // the block.
            if (q.Hs1() <= 0.0f && q.Hs2() <= 0.0f) {
                no_waves();
            } else {
                p.title("WAVE           OCHI-HUBBLE SPECTRUM,");
                p.value("Significant wave height HS1 ....... : " + F(q.Hs1(), 7, 2) + " m");
                p.value("Peak period TP1 ................... : " + F(q.Tp1(), 7, 3) + " s");
                p.value("Peakedness parameter LAMBDA1 ...... : " + F(q.lambda1(), 7, 5));
                p.value("Direction 1 ....................... : " + F(dir * DEG_PER_RAD_F, 7, 3));
                p.value("Significant wave height HS2 ....... : " + F(q.Hs2(), 7, 3));
                p.value("Peak period TP2 ................... : " + F(q.Tp2(), 7, 3));
                p.value("Peakedness parameter LAMBDA2 ...... : " + F(q.lambda2(), 7, 3));
                // The second direction goes through ANGLE_0_2PI before the degree conversion,
                // which the other directions here do not.
                p.value("Direction 2 ....................... : " + F(ANGLE_0_2PI(q.direction2()) * DEG_PER_RAD_F, 7, 2) +
                        " deg");
                waves = true;
            }
            break;
        // A type code outside the six cases prints neither a wave heading nor NO WAVES.
        default: break;
    }
    if (waves) {
        // 0 means long-crested. Powers 1 to 9 are edited with width 1 and anything else with width
        // 2, so 4 prints as COS^4 and 10 as COS^10.
        if (cos_power == 0)
            p.value("Long crested waves ");
        else if (cos_power >= 1 && cos_power <= 9)
            p.value("Short-crested representation ...... :  COS^" + fio::edit_I(cos_power, 1));
        else
            p.value("Short crested representation ...... :  COS^" + fio::edit_I(cos_power, 2));
    }

    // Swell.
    p.line("");
    // A swell height of zero or below prints NO SWELL, and the period, deviation and direction are
    // then left out.
    if (sh <= 0.0f) {
        p.title("NO SWELL           ");
        p.line("");
    } else {
        p.title("SWELL          Gauss distribution in frequency-domain");
        p.value("Swell height (HSS) ................ : " + F(sh, 7, 2) + " m");
        p.value("Peak period (TPS) ................. : " + F(stp, 7, 2) + " s");
        p.value("Standard Deviation in TPS (SIGS) .. : " + F(ssd, 7, 2) + " s");
        p.value("Direction ......................... : " + F(sdir * DEG_PER_RAD_F, 7, 2) + " deg ");
    }
    // The second pause comes after the swell block, at the very end of the printout.
    if (pauses) pause_now();
}

}  // namespace talvex
