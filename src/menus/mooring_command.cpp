/*
 * Prints the mooring force at a vessel position. The first part is a table of the six vessel-axis
 * components in kN and kNm, and the second gives the horizontal force with its direction and the
 * vertical force in global axes. A three-component position is widened to six, with zero heave,
 * roll and pitch. The page goes first to the output unit. A yes to the file question prints it
 * again to the report unit, with the force evaluated anew. Characteristic excursions are reset
 * before each evaluation and reported after the force lines.
 */
#include "statics/characteristic_tables.hpp"
#include "menus/mooring_command.hpp"

#include <array>
#include <cmath>
#include <string>

#include "services/io_units.hpp"
#include "services/tvqerr.hpp"
#include "dialogue/dlg_questions.hpp"
#include "numerics/kinematics.hpp"
#include "loads/mooring_force.hpp"
#include "services/stats_settings.hpp"
#include "platform/fio/format.hpp"

namespace talvex {

namespace {

// Writes the title and the column heads of the six-component table, so each pass of the loop
// starts a full page, including the copy on the report unit.
void title_and_header(int unit) {
    fio::write_line(unit, "");
    fio::write_line(unit, "");
    fio::write_line(unit, " " + std::string("            * STATIC MOORING FORCE *"));
    fio::write_line(unit, " " + std::string(55, '-'));
    fio::write_line(unit, "");
    fio::write_line(unit, " " + std::string(79, '-'));
    fio::write_line(unit, " ! Surge comp.! Sway comp. ! Heave comp.! Roll comp. ! Pitch comp.!  Yaw comp. !");
    fio::write_line(unit, " !    (kN)    !    (kN)    !    (kN)    !  (kNm)     !   (kNm)    !   (kNm)    !");
    fio::write_line(unit, " !------------!------------!------------!------------!------------!------------!");
}

}  // namespace

void MOORING_STATIC_FORCE(std::span<const float> pos, int& status) {
    IoUnitsBlock& io = io_units();
    const int error_unit = io.unit(UV_MESSAGE);

    std::array<float, 6> work{};
    if (pos.size() == 6) {
        for (std::size_t i = 0; i < 6; ++i) work[i] = pos[i];
    } else if (pos.size() == 3) {
        // A three-component position is (X1, X2, heading), so (100, 50, 0.3) becomes (100, 50, 0,
        // 0, 0, 0.3) and the force is still evaluated in six degrees of freedom.
        work = {pos[0], pos[1], 0.0f, 0.0f, 0.0f, pos[2]};
    } else {
        // The text and the count as a free-format write gives them, without
        // the record's leading blank.
        const std::string line =
            fio::list_directed({std::string_view("Wrong number of DOFs: "), static_cast<int>(pos.size())})
                .substr(1);
        TVQERR("MOORING_STATIC_FORCE", 1, {std::string_view(line)}, SEVERITY_ERROR, error_unit);
        status = -1;
        return;
    }
    // Status is cleared only once the position has an accepted length.
    status = 0;

    int unit = io.unit(UV_OUTPUT);
    // Runs at most twice: once on the output unit and, after a yes, once on the report unit, where
    // the check further down ends the loop.
    for (;;) {
        title_and_header(unit);
        // Without a mooring system only the title and note appear, and the status stays 0.
        if (MOORING_PRESENT() == 0) {
            const std::string text[] = {"  No mooring system exists"};
            PRINT_TEXT_BLOCK(1, 1, 1, text);
            return;
        }

        std::array<float, 6> F{};
        int fstatus = 0;
        // Resets before the force evaluation so that the excursion report below covers this
        // evaluation only.
        reset_characteristic_excursions();
        FMMOOR(work, F, error_unit, fstatus);
        if (fstatus < 0) {
            // The failure has been reported; a force summed over part of the
            // lines is no result and is not printed.
            status = -1;
            return;
        }

        std::string row = " !";
        // Forces in N and moments in Nm become kN and kNm, so a surge of 12500 N prints as 12.5 in
        // a 12-wide field.
        for (float f : F) row += fio::edit_G(f / 1000.0f, 12, 4) + "!";
        fio::write_line(unit, row);

        float G[3];
        // Rotates the force into global axes with the roll, pitch and heading angles work[3..5].
        // G[0] and G[1] are the horizontal components and G[2] the vertical one.
        ROTATE_6DOF(G, F.data(), work[3], work[4], work[5]);
        fio::write_line(unit, " " + std::string(79, '-'));
        fio::write_line(unit, "");

        // Horizontal magnitude in kN, so G = (3000, 4000) gives 5.0.
        const float horizontal = std::sqrt(G[0] * G[0] + G[1] * G[1]) / 1000.0f;
        float direction = ANGLE_0_2PI(ATAN2_0_2PI(PI_F, G[1], G[0])) * 180.0f / PI_F;
        // A direction that rounds to a full turn is printed as 0.0.
        if (direction >= 359.95f) direction = 0.0f;
        fio::write_line(unit, " Horizontal force component: " + fio::edit_G(horizontal, 12, 4) + " kN" +
                                  "   Direction rel. north: " + fio::edit_F(direction, 5, 1) + " deg");
        fio::write_line(unit, " Vertical component        : " + fio::edit_G(G[2] / 1000.0f, 12, 4) + " kN");
        fio::write_line(unit, "");
        // The blank separator line follows only when at least one excursion was reported.
        if (REPORT_CHARACTERISTIC_EXCURSIONS(unit, unit) > 0) fio::write_line(unit, "");

        // Also ends without the question when the output unit already is the report unit.
        if (unit == io.unit(UV_REPORT)) return;
        int ifile = 0, iresu = 0, answer = 0, qstatus = 0;
        ResultUnits result_units{};
        YESNO(ifile, iresu, result_units, "Result to file ?", 0, answer, qstatus);
        if (qstatus < 0) {
            status = qstatus;
            return;
        }
        if (answer != 1) return;
        // The next pass repeats the evaluation and the print on the report unit.
        unit = io.unit(UV_REPORT);
    }
}

}  // namespace talvex
