// The print, draw and store menu: dispatches to the printouts, drawings,
// distance calculations and export files, and keeps the scale and water
// density of model-scale printouts for one visit.
#include "menus/print_menu.hpp"
#include "utility/math_constants.hpp"

#include <array>
#include <string>
#include <vector>

#include "services/io_units.hpp"
#include "dialogue/dlg_questions.hpp"
#include "dialogue/dlg_switches.hpp"
#include "model/vessel_hydro_data.hpp"
#include "model/env_print.hpp"
#include "model/mooring_system.hpp"
#include "model/reader_text.hpp"
#include "model/sysread_flags.hpp"
#include "presentation/distance_calc.hpp"
#include "presentation/printouts.hpp"
#include "presentation/projection_plots.hpp"
#include "presentation/system_file_writer.hpp"
#include "presentation/vessel_export.hpp"
#include "menus/menu_helpers.hpp"

namespace talvex {

namespace {

// Written as a text block above the menu on each pass of the loop.
constexpr const char* PRINT_HEADING = "PRINT/DRAW/STORE SYSTEM DATA                         TALVEX";

// Entry order matches the case numbers of the switch; the twelfth entry is offered only when the
// IRESU switch is 5.
const std::vector<std::string> ENTRIES = {
    "POSITIONING SYSTEM PRINTOUT",
    "LINE CHARACTERISTICS PRINTOUT",
    "ENVIRONMENTAL CONDITIONS PRINTOUT",
    "DRAW HORIZONTAL PROJECTION OF VESSEL",
    "DRAW VERTICAL PROJECTION OF VESSEL",
    "MOORING SYSTEM TO FILE",
    "THRUSTER DATA TO FILE",
    "STORE LINE GEOMETRY ON FILE",
    "DISTANCE CALCULATIONS",
    "TRANSFER FUNCTION PRINTOUT",
    "WRITE DATA TO TARNO FILE",
    "SET SCALE AND WATER DENSITY",
};

}  // namespace

// Worked example: n 1000, m 10 gives start 56, length 945 and area 315, so three areas fill the
// length exactly. Any n below 5m + 8 leaves length under 3 and area below 1, which cases 8 and 9
// refuse.
CurveWorkSplit curve_work_split(long long n, long long m) {
    CurveWorkSplit s;
    s.start = 5 * m + 6;
    s.length = n - 5 * m - 5;
    s.area = s.length / 3;
    return s;
}

void PRINT_SYSTEM_MENU(std::span<float> work, std::span<float> position, float& depth) {
    IoUnitsBlock& io = io_units();
    std::span<int> units = io.unit_vector();
    const int out = io.unit(UV_OUTPUT);
    const int report = io.unit(UV_REPORT);

    // Up to six components are copied; any the caller does not supply stay zero, including the
    // heading at index 5.
    std::array<float, 6> pos{};
    for (std::size_t i = 0; i < pos.size() && i < position.size(); ++i) pos[i] = position[i];
    const float x1 = pos[0], x2 = pos[1], x3 = pos[2], heading = pos[5];
    // Scale (full over model) and density of salt water, for this visit.
    std::array<float, 2> scale_density{1.0f, 1.025f};
    // Computed once before the loop, so every curve-file and distance call of this visit gets the
    // same split.
    const CurveWorkSplit split =
        curve_work_split(static_cast<long long>(work.size()), mooring_sizes()(MS_MAXNELSUM));

    for (;;) {
        text_block(2, 0, {PRINT_HEADING});
        // The dialogue state starts fresh on each pass.
        int ifile = 0, iresu = 0, choice = 0, st = 0;
        ResultUnits ru{};
        // Twelve entries when the IRESU switch is 5, otherwise eleven, which hides SET SCALE AND
        // WATER DENSITY.
        const int n = DLG_GET_SWITCH(SW_IRESU) == 5 ? 12 : 11;
        MENU(ifile, iresu, ru, "PRINT/DRAW/STORE POSITIONING SYSTEM DATA", n,
             std::span<const std::string>(ENTRIES.data(), std::size_t(n)), MENU_WITH_RETURN, choice, st);
        // Choice 0 is Return; a negative status (abort) also leaves the menu.
        if (st < 0 || choice == 0) return;

        switch (choice) {
            case 1: PRSYS(scale_density, pos); break;
            case 2:
                if (MOORING_PRESENT() == 1) {
                    PRINT_CHAR_BUOY(scale_density, DEG_PER_RAD_NEAREST, 72, units);
                } else {
                    put_line(out, "");
                    put_line(out, "      NO MOORING SYSTEM !");
                    put_line(out, "");
                    put_line(out, "");
                    press_return();
                }
                break;
            case 3: {
                // The screen printout needs IRESU above 0, and the report-file copy needs both a
                // yes and IFILE above 0.
                if (DLG_GET_SWITCH(SW_IRESU) > 0) PRINT_ENVIRONMENT(out, -1);
                int answer = 0;
                st = 0;
                YESNO(ifile, iresu, ru, "Result to file ?", 0, answer, st);
                if (st < 0) return;
                if (answer == 1 && DLG_GET_SWITCH(SW_IFILE) > 0) PRINT_ENVIRONMENT(report, 0);
                break;
            }
            case 4:
                st = 0;
                HORMOO(pos, st);
                break;
            case 5:
                st = 0;
                VRTMOO(pos, st);
                break;
            // The final argument selects the mooring system (-1) or the thruster data (0), as the
            // entries read.
            case 6: SYSTEM_FILE_WRITER(x1, x2, x3, heading, units, -1); break;
            case 7: SYSTEM_FILE_WRITER(x1, x2, x3, heading, units, 0); break;
            case 8:
            case 9: {
                if (split.area < 1) {
                    put_line(out, "");
                    put_line(out, " Work space too small for the curve data of finite-element lines");
                    put_line(out, "");
                    press_return();
                    break;
                }
                // split.start is 1-based, hence the -1: start 56 gives offset 55 and a span of
                // `length` values.
                const std::span<float> areas =
                    work.subspan(static_cast<std::size_t>(split.start - 1), static_cast<std::size_t>(split.length));
                st = 0;
                if (choice == 8) {
                    STCUDA(units, static_cast<int>(split.area), areas, x1, x2, x3, heading, st);
                } else {
                    DISTCA(units, static_cast<int>(split.area), areas, x1, x2, x3, heading, st);
                }
                break;
            }
            case 10:
                // State 0 means no motion transfer functions have been read.
                if (PRECAL_STATE() == 0) {
                    text_block(2, 0, {"Motion transfer functions have not been read"});
                } else {
                    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
                    std::string id = vessel_text(vessel_data_texts().wfm_id);
                    // resize pads the identifier with blanks to VESSEL_TEXT_LENGTH and also cuts a
                    // longer one.
                    id.resize(VESSEL_TEXT_LENGTH, ' ');
                    PRINT_TRANSFER_FUNCS(units, static_cast<int>(h.wfm_fre.size()),
                                         static_cast<int>(h.wfm_dir.size()), depth, id);
                }
                break;
            case 11:
                // A six-degree-of-freedom vessel exports mass data; any other exports damping
                // data.
                if (vessel_hydro_data().dof6()) {
                    EXPORT_TARNO_MASS();
                } else {
                    EXPORT_TARNO_DAMPING();
                }
                break;
            case 12: {
                text_block(1, 0, {"THE POSITIONING SYSTEM DATA and", "the LINE CHARACTERISTICS data", "may be printed in model scale"});
                text_block(1, 1, {"If the scale is set to 1.0,", "the density of water will also be 1.0", "(The input density is then dummy.)"});
                std::array<float, 2> values = scale_density;
                // A stored scale of 1 or less is offered as 50, so the question suggests a model
                // scale.
                if (values[0] <= 1.0f) values[0] = 50.0f;
                const std::vector<std::string> names{"Scale (Full/model)", "Density of salt water"};
                // Allowed ranges: scale 1 to 1000, density 1 to 2.
                const std::array<float, 4> ranges{1.0f, 1000.0f, 1.0f, 2.0f};
                std::array<int, 2> ints{};
                std::array<std::string, 2> texts{};
                st = 0;
                READ_PARAMETERS(ifile, iresu, ru, "Scale and Density of salt water", 2, "RR", names,
                                ranges, values, ints, texts, st);
                // An aborted answer leaves the menu with the earlier values unchanged.
                if (st < 0) return;
                // Kept only until the menu returns, since scale_density is local to this call.
                scale_density = values;
                break;
            }
            default: break;
        }
    }
}

}  // namespace talvex
