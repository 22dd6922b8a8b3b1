// The environment dialogue: main menu, wind, current, waves and swell.
#include "menus/env_dialogue.hpp"
#include "utility/math_constants.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "services/io_units.hpp"
#include "services/lts.hpp"
#include "services/tvqerr.hpp"
#include "dialogue/dialogue.hpp"
#include "model/column_array_reader.hpp"
#include "loads/wave_spectrum_store.hpp"
#include "model/env_state.hpp"
#include "model/wind_params.hpp"
#include "menus/menu_helpers.hpp"
#include "menus/modify_questions.hpp"
#include "numerics/tables.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"

namespace talvex {

namespace {

using modify::say;

// Defaults of wave questions that are the last answers given.
struct KeptDefaults {
    // These seed the wave questions and are overwritten by each answer, so they persist across
    // sessions until reset_env_dialogue.
    float beta = 1.25f;
    float sigma_a = 0.07f;
    float sigma_b = 0.09f;
    float lambda1 = 1.0f;
    float hs2 = 0.0f;
    float tp2 = 10.0f;
    float dir2_deg = 0.0f;
};

// level, macro_in and macro_out are the caller's switches, stored by ENVIRO only when
// caller_state[0] is 1; SET_DIALOGUE_STATE and RESTORE_DIALOGUE_STATE read them.
struct DialogueKeep {
    KeptDefaults defaults;
    int level = 0, macro_in = 0, macro_out = 0;  // the caller's switches 8, 11, 12
};

// A function-local static gives one instance for the whole process.
DialogueKeep& keep() {
    static DialogueKeep k;
    return k;
}

// One dialogue session of ENVIRO.
class Enviro {
public:
    // unchanged and caller_state are held by reference, so the session must not outlive ENVIRO's
    // arguments.
    Enviro(int& unchanged, const EnvCallerState& cs) : unchanged_(unchanged), cs_(cs) {}

    void run(int& status);

private:
    int& unchanged_;
    const EnvCallerState& cs_;
    // These three are handed unchanged to every MENU, READ_PARAMETERS and READ_FILE_NAME call of
    // the session.
    int ifile_ = 0, iresu_ = 0;
    ResultUnits ru_{0, 0};
    bool error_ = false;  // a fatal error ended ENVIRO (status -1)

    // ---- questions ----
    // One real; returns the status (0 new, 10 kept, negative aborted).
    int ask_real(const std::string& name, float& value, float lo, float hi) {
        // Only status 0 stores the answer and clears the caller's unchanged flag; status 10 leaves
        // value as it was.
        std::vector<std::string> names{name};
        float r[1] = {value};
        int iv[1] = {0};
        std::string tv[1];
        const float range[2] = {lo, hi};
        int st = 0;
        READ_PARAMETERS(ifile_, iresu_, ru_, name, 1, "R", names, range, r, iv, tv, st);
        if (st == 0) {
            value = r[0];
            unchanged_ = 0;
        }
        return st;
    }
    // Same contract as ask_real: value and unchanged_ change only on status 0.
    int ask_int(const std::string& name, int& value, int lo, int hi) {
        std::vector<std::string> names{name};
        float r[1] = {0.0f};
        int iv[1] = {value};
        std::string tv[1];
        const float range[2] = {static_cast<float>(lo), static_cast<float>(hi)};
        int st = 0;
        READ_PARAMETERS(ifile_, iresu_, ru_, name, 1, "I", names, range, r, iv, tv, st);
        if (st == 0) {
            value = iv[0];
            unchanged_ = 0;
        }
        return st;
    }
    // Unlike the numeric forms, the text is copied back whatever the status and unchanged_ is left
    // to the caller.
    int ask_text(const std::string& name, std::string& value) {
        std::vector<std::string> names{name};
        float r[1] = {0.0f};
        int iv[1] = {0};
        std::string tv[1] = {value};
        const float range[2] = {0.0f, 0.0f};
        int st = 0;
        READ_PARAMETERS(ifile_, iresu_, ru_, name, 1, "C", names, range, r, iv, tv, st);
        value = tv[0];
        return st;
    }

    // Offers values to the long-term list; false after error 11.
    bool pick(std::vector<float> values, std::vector<std::string> names) {
        // With caller_state[0] equal to 1, the caller's stored switches are in force during the
        // pick and the dialogue's own are set again afterwards.
        const bool redirected = cs_[0] == 1;
        if (redirected) RESTORE_DIALOGUE_STATE();
        int st = 0;
        // When LTS is inactive nothing is offered, st stays 0 and the pick succeeds.
        if (LTS_ACTIVE() != 0) LTS_PICK_ITEMS(values, names, st);
        if (redirected) SET_DIALOGUE_STATE();
        // A failing pick marks error_, which makes run end ENVIRO with status -1 once the current
        // item returns.
        if (st != 0) {
            TVQERR("ENVIRO", 11, {"Number of values to be saved is exceeded"}, SEVERITY_ERROR,
                   io_units().error_unit());
            error_ = true;
            return false;
        }
        return true;
    }

    void wind();
    void current();
    void wave();
    void numeric_spectrum(EnvParameters p);
    void swell();
};

void Enviro::run(int& status) {
    static const std::vector<std::string> heading{
        "SYSTEM.MODIFY.ENVIRONMENTAL CONDITIONS                  TALVEX", "  ",
        "  NOTE !  Propagation directions", "  ( 0 deg. towards North)",
        "  (90 deg. towards East)"};
    static const std::vector<std::string> items{"Wind", "Current", "Wave", "Swell"};
    // The menu repeats until choice 0, a negative status, or an item that set error_.
    for (;;) {
        PRINT_TEXT_BLOCK(2, 0, 5, heading);
        int choice = 0;
        status = 0;
        MENU(ifile_, iresu_, ru_, "DEFINE/MODIFY ENVIRONMENT", 4, items, MENU_WITH_RETURN, choice,
             status);
        if (status < 0 || choice == 0) return;
        switch (choice) {
            case 1: wind(); break;
            case 2: current(); break;
            case 3: wave(); break;
            case 4: swell(); break;
            default: break;
        }
        if (error_) {
            status = -1;
            return;
        }
    }
}

// ---- wind ---------------------------------------------------------------
void Enviro::wind() {
    WindParams& w = wind_params();
    {
        const char t = w.spectrum_type;
        const std::string name = t == 'D'                 ? "Davenport"
                                 : t == 'H'               ? "Harris"
                                 : (t == 'I' || t == 'N') ? "ISO"
                                 : t == 'A'               ? "API"
                                                          : "";
        std::vector<std::string> lines{
            "WIND:  Spectrum type........... : " + name,
            "       Mean speed ............. : " + F(w.mean_speed, 7, 2) + " m/s",
            "       Heightion .............. : " + F(w.reference_height, 7, 1) + " m",
            "       Direction .............. : " +
                F(std::fmod(w.direction, TWO_PI_F) * DEG_PER_RAD_F, 7, 2) + " deg."};
        if (t == 'D' || t == 'H') {
            lines.push_back("       Scale length ........... : " + F(w.scale_length, 7, 0) + " m");
            lines.push_back("       Surface drag coefficient : " + F(w.surface_drag, 7, 4));
        } else if (t == 'A') {
            lines.push_back("       Frequency factor ....... : " + F(w.frequency_factor, 7, 4));
        }
        PRINT_TEXT_BLOCK(1, 1, static_cast<int>(lines.size()), lines);
    }

    // Type question, asked again on a wrong letter; a negative status ends
    // the item with nothing changed.
    static const std::vector<std::string> types{
        "Spectrum types:  D = Davenport", "                 H = Harris",
        "                 I = ISO", "                 A = API"};
    char letter = w.spectrum_type;
    for (;;) {
        PRINT_TEXT_BLOCK(1, 1, 4, types);
        std::string answer(1, letter);
        // Switch NWCK is 4 only for this question and is restored before the status is checked, so
        // an abort restores it too.
        int nwck = DLG_GET_SWITCH(SW_NWCK);
        DLG_SET_SWITCH(SW_NWCK, 4);
        const int st = ask_text("Choose type (D, H, I or A)", answer);
        DLG_SET_SWITCH(SW_NWCK, nwck);
        if (st < 0) return;
        if (st == 0) unchanged_ = 0;
        const std::string a = squeezed(answer, answer.size());
        letter = a.empty() ? ' ' : a[0];
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
        // Lower-case letters are raised first, then N is taken as I; any other letter prints an
        // error and asks again.
        if (letter == 'N') letter = 'I';
        if (letter == 'D' || letter == 'H' || letter == 'I' || letter == 'A') break;
        PRINT_TEXT_BLOCK(1, 1, 1, std::vector<std::string>{" *** ERROR ***"});
    }
    // The type is stored before the next questions, so a later abort keeps the new type.
    w.spectrum_type = letter;

    if (ask_real("Mean wind speed (m/s)", w.mean_speed, 0.0f, 500.0f) < 0) return;
    // For ISO the lowest height follows from the speed just given; at 10 m/s ISO_WIND_MIN_HEIGHT
    // gives about 0.039 m, so the bound is about 0.043 m.
    const float hmin = letter == 'I' ? 1.1f * ISO_WIND_MIN_HEIGHT(w.mean_speed) : 0.1f;
    if (ask_real("Height (m)", w.reference_height, hmin, 100000.0f) < 0) return;
    float deg = std::fmod(w.direction, TWO_PI_F) * DEG_PER_RAD_F;
    const int st = ask_real("Wind direction (deg)", deg, -360.0f, 360.0f);
    if (st < 0) return;
    // Only a new answer is converted back, so a kept default leaves the stored radians untouched.
    if (st == 0) w.direction = std::fmod(deg * RAD_PER_DEG_F, TWO_PI_F);
    if (!pick({w.mean_speed, w.reference_height, w.direction * DEG_PER_RAD_F},
              {"MEAN WIND SPEED", "REF HEIGHT", "WIND DIR"}))
        return;
    if (letter == 'D' || letter == 'H') {
        if (ask_real("Scale length (m)", w.scale_length, 1.0f, 100000.0f) < 0) return;
        if (ask_real("Surface drag coefficient", w.surface_drag, 0.0f, 0.2f) < 0) return;
    } else if (letter == 'A') {
        if (ask_real("Frequency parameter", w.frequency_factor, 0.0001f, 10.0f) < 0) return;
    }
}

// ---- current --------------------------------------------------------------
void Enviro::current() {
    CurrentProfile& c = current_profile();
    PRINT_TEXT_BLOCK(1, 1, 2,
                     std::vector<std::string>{
                         "CURRENT    Speed     :" + F(c.current_speed, 7, 2) + " m/s",
                         "           Direction :" + F(c.current_direction * DEG_PER_RAD_F, 7, 2) + " deg."});
    if (ask_real("Current speed (m/s)", c.current_speed, 0.0f, 10.0f) < 0) return;
    float deg = c.current_direction * DEG_PER_RAD_F;
    const int sd = ask_real("Current direction (deg)", deg, -360.0f, 360.0f);
    if (sd < 0) return;
    if (sd == 0) c.current_direction = deg * RAD_PER_DEG_F;
    PRINT_TEXT_BLOCK(
        1, 1, 4,
        std::vector<std::string>{
            "Data used to calc. current forces on mooring lines (char. and profile)",
            "NLCUR = 0 : No current ",
            "      = 1 : Constant current profile, Depth of current is dummy input",
            "      > 1 : Current may vary in depth and direction"});
    // n is reloaded from NLCUR on each pass, so a rejected answer is not proposed again.
    int n = c.NLCUR;
    for (;;) {
        n = c.NLCUR;
        if (ask_int("Number of current depths, NLCUR: ", n, 0, MAX_CURRENT_LEVELS) < 0) return;
        // The profile holds 30 levels whatever the range check says.
        if (n >= 0 && n <= MAX_CURRENT_LEVELS) break;
        say("");
        say(" *** ERROR *** NLCUR must be 0 to" + I(MAX_CURRENT_LEVELS, 3));
        say("");
    }
    // The flag records a changed level count, but any NLCUR of 1 or more sets it to 1 again below;
    // it stays 0 only when NLCUR is 0 and unchanged.
    c.profile_changed = n != c.NLCUR ? 1 : 0;
    c.NLCUR = n;
    // A failing pick returns after NLCUR is already updated and before any level is asked.
    if (!pick({c.current_speed, c.current_direction * DEG_PER_RAD_F}, {"CURRENT SPEED", "CURRENT DIR"}))
        return;
    if (c.NLCUR >= 2) {
        PRINT_TEXT_BLOCK(1, 0, 7,
                         std::vector<std::string>{
                             "ZLEV is water depth (pos. downwards)",
                             "The first depth is the upper one, normally = 0. (surface)",
                             "The current velocity is ZERO outside the given depth range", "",
                             "Linear interpolation in depth is performed on vel. comp.",
                             " but the calc. vel. components are adjusted",
                             " to obtain correct total velocity."});
        PRINT_TEXT_BLOCK(1, 0, 8,
                         std::vector<std::string>{
                             " Example of input :  ZLEV   CURVEL   CURDIR",
                             "                       0.      1.       0.",
                             "                     100.      1.     180.",
                             " This input results in current vel. 1 m/s at all depths",
                             " Current direction will be 0 or 180 deg.",
                             " If a linear decreasing velocity is wanted, increase",
                             " number of depths and add the following input :",
                             "                     50.      0.       0."});
    }
    if (c.NLCUR >= 1) {
        c.profile_changed = 1;
        static const std::vector<std::string> names{"Depth for current specification (m)",
                                                    "Current velocity comp. (m/s)",
                                                    "Direction of current (deg)"};
        for (int i = 1; i <= c.NLCUR; ++i) {
            const std::size_t k = static_cast<std::size_t>(i - 1);
            float r[3] = {c.ZLEV[k], c.CURVEL[k], c.CURDIR[k] * DEG_PER_RAD_F};
            float lo = 0.0f;
            // Each depth's lower bound is the previous depth, so the levels run downward from the
            // first.
            if (i > 1) {
                lo = c.ZLEV[k - 1];
                // When a stored depth is not below the previous one, all three defaults come from
                // the previous level, with the depth 1000 deeper for two levels or 100 deeper
                // otherwise: NLCUR 2 with both depths 0 proposes 1000.
                if (c.ZLEV[k - 1] >= c.ZLEV[k]) {
                    r[0] = c.ZLEV[k - 1] + (c.NLCUR == 2 ? 1000.0f : 100.0f);
                    r[1] = c.CURVEL[k - 1];
                    r[2] = c.CURDIR[k - 1] * DEG_PER_RAD_F;
                }
            }
            const float range[6] = {lo, 1e8f, 0.0f, 1e8f, -360.0f, 360.0f};
            int iv[3] = {0, 0, 0};
            std::string tv[3];
            int st = 0;
            READ_PARAMETERS(ifile_, iresu_, ru_, "ZLEV, CURVEL, CURDIR at depth " + I(i, 2), 3,
                            "RRR", names, range, r, iv, tv, st);
            if (st < 0) return;
            if (st == 0) unchanged_ = 0;
            // The defaults shown count as given values for this level.
            c.ZLEV[k] = r[0];
            c.CURVEL[k] = r[1];
            c.CURDIR[k] = r[2] * RAD_PER_DEG_F;
        }
    }
}

// ---- waves ----------------------------------------------------------------
void Enviro::wave() {
    int type = 0, cos_power = 0;
    EnvParameters p{};
    float dir = 0, sh = 0, stp = 0, ssd = 0, sdir = 0;
    // Wave and swell are read together; the swell values go back unchanged through
    // SET_ENVIRONMENT.
    GET_ENVIRONMENT(&type, p, &cos_power, &dir, &sh, &stp, &ssd, &sdir);

    {
        std::vector<std::string> lines;
        const std::string hs = "HS    = " + F(p.Hs(), 7, 2) + " m   (Significant wave height)";
        const std::string dl = "DIR   = " + F(dir * DEG_PER_RAD_F, 7, 2) + " deg";
        const std::string tp = "TP    = " + F(p.Tp(), 6, 3) + " s     (Peak period)";
        switch (type) {
            case SPECTRUM_PM1:
                lines = {"WAVE    : PM-1 (One-parameter Pierson-Moskowitz spectrum)", "", hs, dl};
                break;
            case SPECTRUM_PM2:
                lines = {"WAVE    : PM-2 (Two-parameter Pierson-Moskowitz spectrum)", "", hs,
                         "TZ    = " + F(p.Tz(), 7, 2) + " s   (Zero crossing period)", dl};
                break;
            case SPECTRUM_JONSWAP:
                lines = {"WAVE    : JONSWAP SPECTRUM", "", hs, tp,
                         "BETA  = " + F(p.beta(), 6, 3) + "       (Form parameter)",
                         "GAMMA = " + F(p.gamma(), 6, 3) + "       (Peakedness parameter)",
                         "SIGA  = " + F(p.sigma_a(), 6, 3) + "       (Spectrum width parameter)",
                         "SIGB  = " + F(p.sigma_b(), 6, 3) + "       (Spectrum width parameter)", dl};
                break;
            case SPECTRUM_NUMERIC:
                lines = {"WAVE    : NUMERIC SPECTRUM", "",
                         "NDIR  = " + I(static_cast<int>(std::lround(p.directions())), 7),
                         "NFRE  = " + I(static_cast<int>(std::lround(p.frequencies())), 7)};
                break;
            case SPECTRUM_DPS:
                lines = {"WAVE    : DPS (Double-Peaked Spectrum)", "", hs, tp, dl};
                break;
            case SPECTRUM_OH:
                lines = {"WAVE    : OH (Ochi-Hubble Spectrum)", "",
                         "HS1     = " + F(p.Hs1(), 6, 2) + " m   (Significant wave height 1)",
                         "TP1     = " + F(p.Tp1(), 6, 2) + " s   (Peak period 1)",
                         "LAMBDA1 = " + F(p.lambda1(), 6, 2) + "     (Peakedness 1)",
                         "DIR1    = " + F(dir * DEG_PER_RAD_F, 6, 2) + " deg (Propagation direction 1)",
                         "HS2     = " + F(p.Hs2(), 6, 2) + " m   (Significant wave height 2)",
                         "TP2     = " + F(p.Tp2(), 6, 2) + " s   (Peak period 2)",
                         "LAMBDA2 = " + F(p.lambda2(), 6, 2) + "     (Peakedness 2)",
                         "DIR2    = " + F(p.direction2() * DEG_PER_RAD_F, 6, 2) + " deg (Propagation direction 2)"};
                break;
            default: break;
        }
        // The short-crested line is added for every type, including types with no lines of their
        // own.
        lines.push_back(std::string(10, ' ') + "Short-crested representation : COS^(" +
                        I(cos_power, 2) + ")");
        PRINT_TEXT_BLOCK(1, 1, static_cast<int>(lines.size()), lines);
    }

    // Spectrum type, matched by the beginning of the answer.
    static const char* const kDefaults[] = {"PM-1", "PM-2", "JONSWAP", "NUMERIC", "DPS", "OH"};
    static const char* const kKeys[] = {"PM-1", "PM-2", "JO", "NUM", "DPS", "OH"};
    int new_type = 0;
    for (;;) {
        // The proposal is the current type's full name, or empty when the stored type is outside 1
        // to 6.
        std::string answer = (type >= 1 && type <= 6) ? kDefaults[type - 1] : "";
        const int st = ask_text("Wave spectrum (PM-1, PM-2, JO, DPS, OH or NUM)", answer);
        if (st < 0) return;
        std::string a = upper(squeezed(answer, answer.size()));
        for (int t = 1; t <= 6; ++t)
            if (a.rfind(kKeys[t - 1], 0) == 0) new_type = t;
        if (new_type != 0) {
            // A match from a kept proposal (status 10) does not count as a change.
            if (st != 10) unchanged_ = 0;
            break;
        }
        // A kept answer that matches nothing keeps the stored type; any other unmatched answer is
        // asked again.
        if (st == 10 && type >= 1 && type <= 6) {
            new_type = type;
            break;
        }
    }
    type = new_type;
    KeptDefaults& kd = keep().defaults;

    switch (type) {
        case SPECTRUM_PM1:
            if (ask_real("Significant wave height  (m)", p.Hs(), 0.0f, 100.0f) < 0) return;
            // For PM-1 the zero-crossing period is not asked but derived: Hs 4 m gives 5 × 2 /
            // 1.408, about 7.10 s.
            p.Tz() = 5.0f * std::sqrt(p.Hs()) / 1.408f;
            if (!pick({p.Hs(), p.Tz()}, {"SIGNIFICANT WAVE HEIGHT", "ZERO CROSSING PERIOD"})) return;
            break;
        case SPECTRUM_PM2:
            if (ask_real("Significant wave height (m)", p.Hs(), 0.0f, 100.0f) < 0) return;
            if (ask_real("Zero crossing period (s)", p.Tz(), 0.0f, 100.0f) < 0) return;
            if (!pick({p.Hs(), p.Tz()}, {"SIGNIFICANT WAVE HEIGHT", "ZERO CROSSING PERIOD"})) return;
            break;
        case SPECTRUM_JONSWAP: {
            if (ask_real("Significant wave height (m)", p.Hs(), 0.0f, 100.0f) < 0) return;
            if (ask_real("Peak period (s)", p.Tp(), 0.0f, 100.0f) < 0) return;
            if (p.Hs() >= 0.01f && p.Tp() < 0.01f) {
                // alpha would divide by the peak period.
                p.Tp() = 5.0f;
                say(" ** WARNING ** Peak period below 0.01 s, 5 s used");
            }
            // Beta, sigma A and sigma B are proposed from the kept values, not from the stored
            // spectrum, and kept after each answer.
            p.beta() = kd.beta;
            if (ask_real("Beta ", p.beta(), 0.0f, 10.0f) < 0) return;
            kd.beta = p.beta();
            // Gamma is proposed from GAMJON of the wave height and peak period just given, and is
            // not kept.
            p.gamma() = GAMJON(p.Hs(), p.Tp());
            if (ask_real("Gamma ", p.gamma(), 0.0f, 10.0f) < 0) return;
            p.sigma_a() = kd.sigma_a;
            if (ask_real("Sigma A", p.sigma_a(), 0.0f, 1.0f) < 0) return;
            kd.sigma_a = p.sigma_a();
            p.sigma_b() = kd.sigma_b;
            if (ask_real("Sigma B", p.sigma_b(), 0.0f, 1.0f) < 0) return;
            kd.sigma_b = p.sigma_b();
            // Alpha follows from the final height, period and gamma, so it is never asked.
            p.alpha() = JONSWAP_ALPHA(p.Hs(), p.Tp(), p.gamma());
            if (!pick({p.Hs(), p.Tp(), p.beta(), p.gamma()},
                      {"SIGNIFICANT WAVE HEIGHT", "PEAK PERIOD", "BETA", "GAMMA"}))
                return;
            break;
        }
        case SPECTRUM_DPS:
            if (ask_real("Significant wave height (m)", p.Hs(), 0.0f, 100.0f) < 0) return;
            if (ask_real("Peak period (s)", p.Tp(), 0.0f, 100.0f) < 0) return;
            if (!pick({p.Hs(), p.Tp()}, {"SIGNIFICANT WAVE HEIGHT", "PEAK PERIOD"})) return;
            break;
        case SPECTRUM_OH: {
            if (ask_real("Significant wave height 1 (m)", p.Hs1(), 0.0f, 100.0f) < 0) return;
            if (ask_real("Peak period 1 (s)", p.Tp1(), 0.0f, 100.0f) < 0) return;
            p.lambda1() = kd.lambda1;
            if (ask_real("Peakedness parameter Lambda 1", p.lambda1(), 0.0f, 100.0f) < 0) return;
            kd.lambda1 = p.lambda1();
            float d1 = dir * DEG_PER_RAD_F;
            const int sd = ask_real("Direction 1 (deg)", d1, -360.0f, 360.0f);
            if (sd < 0) return;
            // Direction 1 of OH shares the single wave direction, which is why the general
            // direction question is skipped for OH.
            if (sd == 0) dir = d1 * RAD_PER_DEG_F;
            p.Hs2() = kd.hs2;
            if (ask_real("Significant wave height 2 (m)", p.Hs2(), 0.0f, 100.0f) < 0) return;
            kd.hs2 = p.Hs2();
            p.Tp2() = kd.tp2;
            if (ask_real("Peak period 2 (s)", p.Tp2(), 0.0f, 100.0f) < 0) return;
            kd.tp2 = p.Tp2();
            // Lambda 2 is always proposed as 6, while height 2, period 2 and direction 2 come from
            // the kept values.
            p.lambda2() = 6.0f;
            if (ask_real("Peakedness parameter Lambda 2", p.lambda2(), 0.0f, 100.0f) < 0) return;
            float d2 = kd.dir2_deg;
            if (ask_real("Direction 2 (deg)", d2, -360.0f, 360.0f) < 0) return;
            kd.dir2_deg = d2;
            p.direction2() = d2 * RAD_PER_DEG_F;
            if (!pick({p.Hs1(), p.Tp1(), p.lambda1(), dir * DEG_PER_RAD_F, p.Hs2(), p.Tp2(), p.lambda2(),
                       p.direction2() * DEG_PER_RAD_F},
                      {"SIGNIFICANT WAVE 1", "PEAK PERIOD 1", "LAMBDA 1", "WAVE DIR 1",
                       "SIGNIFICANT WAVE 2", "PEAK PERIOD 2", "LAMBDA 2", "WAVE DIR 2"}))
                return;
            break;
        }
        case SPECTRUM_NUMERIC:
            // A numeric spectrum is read from a file and stored by numeric_spectrum, which takes a
            // copy of p; the direction and short-crested questions are not asked.
            numeric_spectrum(p);
            return;
        default: return;
    }

    if (type != SPECTRUM_OH) {
        float d = dir * DEG_PER_RAD_F;
        const int sd = ask_real("Wave direction (deg)", d, -360.0f, 360.0f);
        if (sd < 0) return;
        if (sd == 0) dir = d * RAD_PER_DEG_F;
    }
    PRINT_TEXT_BLOCK(1, 1, 2,
                     std::vector<std::string>{
                         "Short-crested representation (COS^" + I(cos_power, 2) + ")",
                         "     0 => Long crested waves"});
    if (ask_int("Short-crested representation", cos_power, 0, 100) < 0) return;
    // Every earlier return skips this, so an abort leaves the stored environment as it was, though
    // kept defaults may already hold new answers.
    SET_ENVIRONMENT(type, &p, cos_power, dir, sh, stp, ssd, sdir);
    // The pick result is not checked here, but a failure still sets error_.
    pick({dir * DEG_PER_RAD_F, static_cast<float>(cos_power)}, {"WAVE DIRECTION", "SHORT-CRESTED PARAMETER"});
}

void Enviro::numeric_spectrum(EnvParameters p) {
    IoUnitsBlock& io = io_units();
    const int out = io.unit(UV_OUTPUT);
    const int report = io.unit(UV_REPORT);
    std::string name = "numspec.dat";
    int st = 0;
    READ_FILE_NAME(ifile_, iresu_, ru_, "File containing wave spectrum", 50, name, st);
    if (st < 0) return;
    name = squeezed(name, 50);

    auto read_error = [&]() {
        fio::write_line(out, "");
        fio::write_line(out, std::string(9, ' ') + "*** ERROR when reading wave spectrum");
        fio::write_line(out, std::string(9, ' ') + "from file: " + name);
        fio::write_line(out, "");
    };

    constexpr int ND1 = NUMSPEC_MAX_ROWS, ND2 = NUMSPEC_MAX_COLS;
    std::vector<float> T;
    // A failed allocation is reported on the output unit only; error_ stays false and the menu
    // goes on.
    try {
        T.assign(static_cast<std::size_t>(ND1) * ND2, 0.0f);
    } catch (const std::bad_alloc&) {
        fio::write_line(out, "");
        fio::write_line(out, std::string(9, ' ') + "*** ERROR in allocation of arrays");
        fio::write_line(out, "");
        return;
    }
    // t is one-based and column-major with ND1 rows, so t(2, 3) is element 1 + 2·ND1.
    auto t = [&](int i, int j) -> float& {
        return T[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * ND1];
    };

    const int unit = io.unit(UV_FILE_4);
    int nsamp = 0, nhead = 0, ncol = 0, nrow = 0, rst = 0;
    float samp = 0.0f;
    // The scan pass finds rows, columns and header lines; the read pass below fills T.
    RASCIIN(RASCIIN_SCAN, 1, unit, name, ND1, ND2, 0, nsamp, nhead, T, ncol, nrow, samp, 1,
            ifile_, out, report, rst);
    // The size limits are checked only after a good scan; exceeding one marks error_ and ends
    // ENVIRO with status -1.
    if (rst >= 0 && nhead >= 0) {
        auto too_many = [&](int err, const char* what, int count, int max) {
            TVQERR("ENVIRO", err,
                   {fio::list_directed({std::string_view(what), count}).substr(1),
                    fio::list_directed({std::string_view("Maximum is "), max}).substr(1)},
                   SEVERITY_ERROR, io.error_unit());
            error_ = true;
        };
        if (nrow > ND1) {
            too_many(12, "Numeric spectrum has too many rows: ", nrow, ND1);
            return;
        }
        if (ncol > ND2) {
            too_many(13, "Numeric spectrum has too many columns: ", ncol, ND2);
            return;
        }
    }
    if (rst < 0 || nhead < 0) {
        read_error();
        return;
    }
    // Asking for as many samples as the scan found rows makes the read take the whole file.
    nsamp = nrow;
    RASCIIN(RASCIIN_READ, 1, unit, name, ND1, ND2, ncol, nsamp, nhead, T, ncol, nrow, samp, 1,
            ifile_, out, report, rst);
    if (rst < 0) {
        read_error();
        return;
    }
    nrow = nsamp;
    // The resampling needs two frequencies and a positive last one.  A file
    // without direction columns is passed on: the spectrum store refuses it
    // with its own message and the run goes on.
    if (nrow - 1 < 2 || t(nrow, 1) <= 0.0f) {
        read_error();
        return;
    }
    // Row 1 holds the directions and column 1 the frequencies, so each count is one less than the
    // table size.
    p.directions() = static_cast<float>(ncol - 1);
    p.frequencies() = static_cast<float>(nrow - 1);
    fio::write_line(report, "");
    fio::write_line(report, std::string(9, ' ') + "Wave spectrum read from file: " + name);
    fio::write_line(report, "");

    // A first cell of 2 multiplies the frequencies by 2π and divides every density by 2π, which
    // keeps each column's integral over frequency.
    if (static_cast<int>(t(1, 1)) == 2) {
        for (int i = 2; i <= nrow; ++i) {
            t(i, 1) *= TWO_PI_F;
            for (int j = 2; j <= ncol; ++j) t(i, j) /= TWO_PI_F;
        }
    }
    // The direction headers in row 1 are converted from degrees to radians.
    for (int j = 2; j <= ncol; ++j) t(1, j) *= RAD_PER_DEG_F;

    // Resampling on an even frequency step from dw to the last frequency.
    // Below the first file frequency the densities of the first one are
    // taken.
    const int nfile = nrow - 1;
    // The number of points is the file's frequency count held between the resampling limits, and
    // the step spreads them up to the last frequency: with 100 points and a last frequency of 2.0
    // the step is 0.02.
    const int n = std::min(std::max(nfile, NUMSPEC_MIN_RESAMPLED), NUMSPEC_MAX_RESAMPLED);
    const float dw = t(nrow, 1) / static_cast<float>(n);
    // Row 1 of S holds the directions and rows 2 to n + 1 the frequencies q·dw with their
    // interpolated densities.
    SpectrumTable S(n + 1, ncol);
    std::vector<float> slopes(static_cast<std::size_t>(ncol - 1));
    // Both views start at row 2 to skip the direction row; the densities step ND1 between columns.
    const StridedView<const float> xtab(&t(2, 1), nfile);
    const StridedView2<const float> dens(&t(2, 2), nfile, ncol - 1, ND1);
    // The hint carries over between calls, as the frequencies rise with q.
    int hint = 1;
    std::vector<float> row(static_cast<std::size_t>(ncol - 1));
    for (int q = 1; q <= n; ++q) {
        const float w = static_cast<float>(q) * dw;
        S(q + 1, 1) = w;
        INTERP_COLUMN_HINT(StridedView<float>(row), StridedView<float>(slopes), w, xtab, dens,
                           nfile, hint);
        for (int j = 2; j <= ncol; ++j) S(q + 1, j) = row[static_cast<std::size_t>(j - 2)];
    }
    for (int j = 2; j <= ncol; ++j) S(1, j) = t(1, j);

    // The environment gets the numeric type and the counts in p, with 0 for the short-crested
    // power, the direction and all four swell values.
    SET_ENVIRONMENT(SPECTRUM_NUMERIC, &p, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    unchanged_ = 0;
    SET_WAVESPECTRUM(S);
}

// ---- swell ----------------------------------------------------------------
void Enviro::swell() {
    int type = 0, cos_power = 0;
    EnvParameters p{};
    float dir = 0, sh = 0, stp = 0, ssd = 0, sdir = 0;
    GET_ENVIRONMENT(&type, p, &cos_power, &dir, &sh, &stp, &ssd, &sdir);
    PRINT_TEXT_BLOCK(1, 1, 6,
                     std::vector<std::string>{
                         "SWELL  : Gauss distribution in frequency-domain", "",
                         "HSS   = " + F(sh, 7, 2) + " m   (Swell height)",
                         "TPS   = " + F(stp, 7, 2) + " s   (Peak period)",
                         "SIGS  = " + F(ssd, 6, 2) + " s   (Standard deviation of TPS)",
                         "DIR   = " + F(sdir * DEG_PER_RAD_F, 7, 2) + " deg "});
    if (ask_real("Significant swell height (m)", sh, 0.0f, 100.0f) < 0) return;
    if (ask_real("Peak period of swell (s)", stp, 0.0f, 100.0f) < 0) return;
    // The deviation is proposed as a tenth of the peak period just given: 12 s proposes 1.2 s.
    ssd = 0.1f * stp;
    if (ask_real("Standard dev. in period (s)", ssd, 0.0f, 10.0f) < 0) return;
    float d = sdir * DEG_PER_RAD_F;
    const int sd = ask_real("Swell direction (deg)", d, -360.0f, 360.0f);
    if (sd < 0) return;
    if (sd == 0) sdir = d * RAD_PER_DEG_F;
    // Checked only for a positive swell height: a period of 8 s with a deviation of 9 s is reset
    // to 0.8 s.
    if (sh > 0.0f && ssd >= stp) {
        // The Gauss distribution needs a deviation below the peak period.
        ssd = 0.1f * stp;
        say(" ** WARNING ** Standard deviation must be below the peak period");
    }
    // The wave values read at the start are passed back unchanged.
    SET_ENVIRONMENT(type, &p, cos_power, dir, sh, stp, ssd, sdir);
    pick({sh, stp, ssd, sdir * DEG_PER_RAD_F}, {"SIGN SWELL HEIGHT", "SWELL PEAK PERIOD",
                                                "STANDARD DEVIATION IN PERIOD", "SWELL DIRECTION"});
}

}  // namespace

// Level is one above the caller's stored level, macro input 1 and macro output 0.
void SET_DIALOGUE_STATE() {
    DLG_SET_SWITCH(SW_LEVEL, keep().level + 1);
    DLG_SET_SWITCH(SW_MACRO_IN, 1);
    DLG_SET_SWITCH(SW_MACRO_OUT, 0);
}

// Puts back the switches last stored by ENVIRO, or zeros when none were stored since the last
// reset.
void RESTORE_DIALOGUE_STATE() {
    DLG_SET_SWITCH(SW_LEVEL, keep().level);
    DLG_SET_SWITCH(SW_MACRO_IN, keep().macro_in);
    DLG_SET_SWITCH(SW_MACRO_OUT, keep().macro_out);
}

// Stored switches are replaced only when caller_state[0] is 1; otherwise earlier values remain for
// the two state functions.
void ENVIRO(int& unchanged, const EnvCallerState& caller_state, int& status) {
    if (caller_state[0] == 1) {
        keep().level = caller_state[1];
        keep().macro_in = caller_state[2];
        keep().macro_out = caller_state[3];
    }
    Enviro e(unchanged, caller_state);
    status = 0;
    e.run(status);
}

// Returns 0 when the discriminant is negative or the root is not positive; otherwise it returns
// 10·exp(-√x / 0.0573). At u = 10: c = 2.5, b ≈ -24.94, x ≈ 0.1007, giving about 0.039.
float ISO_WIND_MIN_HEIGHT(float u) {
    const float c = 1.0f + 0.15f * u;
    const float third = 1.0f / 3.0f;
    const float b = -6.75f * ((third - c) * (third - c) - 1.0f);
    const float disc = b * b / 4.0f - c;
    if (disc < 0.0f) return 0.0f;
    const float x = -b / 2.0f - std::sqrt(disc);
    if (x > 0.0f) return 10.0f * std::exp(-std::sqrt(x) / 0.0573f);
    return 0.0f;
}

// With hs 4, tp 10 and gamma 1: wp ≈ 0.6283, a ≈ 0.04024, and the result is a² / 0.2, about
// 0.0081. Below hs 0.01 a fixed wp replaces the division by tp.
float JONSWAP_ALPHA(float hs, float tp, float gamma) {
    const float wp = hs < 0.01f ? 1.2566371f : TWO_PI_F / tp;
    const float a = wp * wp * hs / 39.24f;
    return a * a / (0.065f * std::pow(gamma, 0.803f) + 0.135f);
}

// Restores the first-use wave defaults and zeros the stored caller switches.
void reset_env_dialogue() { keep() = DialogueKeep{}; }

}  // namespace talvex
