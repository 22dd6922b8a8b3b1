// The DP system editor.  Each question stores its answer only when a new
// value was given; a question that ends with a negative status (abort, end
// of input) ends the item and returns to the menu.
#include "menus/modify_dp.hpp"

#include <string>
#include <vector>

#include "dialogue/dialogue.hpp"
#include "menus/modify_questions.hpp"
#include "platform/fio/format.hpp"

namespace talvex {

namespace {

using modify::Questions;

// Holds references to the caller's controller arrays and flags, so every answer is written
// straight into them; one object serves one MODIFY_ATA_MENU call, and all its questions share the
// one Questions state.
class AtaEditor {
public:
    AtaEditor(Grid2<float, 3, 3>& k, Grid2<float, 3, 3>& c, Vec1<float, 3>& g, Vec1<float, 2>& v,
              Vec1<float, 3>& f, Vec1<std::int32_t, 3>& mask, std::int32_t& prio, std::int32_t& state,
              std::span<const int> units, float dpr)
        : k_(k), c_(c), g_(g), v_(v), f_(f), mask_(mask), prio_(prio), state_(state), dpr_(dpr) {
        // The second entry of the unit list is the output unit; a shorter list falls back to the
        // dialogue's console output switch.
        out_ = units.size() >= 2 ? units[1] : DLG_GET_SWITCH(SW_CON_OUT);
    }

    void run();

private:
    Grid2<float, 3, 3>& k_;
    Grid2<float, 3, 3>& c_;
    Vec1<float, 3>& g_;
    Vec1<float, 2>& v_;
    Vec1<float, 3>& f_;
    Vec1<std::int32_t, 3>& mask_;
    std::int32_t& prio_;
    std::int32_t& state_;
    // Degrees per radian: the heading is stored in radians and shown in degrees.
    float dpr_;
    int out_;
    Questions q_;

    // A value asked as stored / factor and stored as answer * factor.
    int scaled(const std::string& name, float& stored, float factor, float lo, float hi) {
        // Only status 0 (a new value) writes back, so a kept default or an abort leaves the stored
        // value as it was; with factor 1000, a stored 2.5e6 is asked as 2500, and an answer of
        // 3000 is stored as 3.0e6.
        float v = stored / factor;
        const int st = q_.real(name, v, lo, hi);
        if (st == 0) stored = v * factor;
        return st;
    }
    void matrix(Grid2<float, 3, 3>& m, const std::vector<std::string>& help, const std::string& prompt);
    void control_mask();
    std::string mask_line(const char* text) {
        return fio::list_directed({std::string_view(text), mask_(1), mask_(2), mask_(3)});
    }
};

// The element numbers are written right after the prompt text ("Stiffness
// element " ends in column 18, "Damping element " in column 16) as I1, 1X, I1.
void AtaEditor::matrix(Grid2<float, 3, 3>& m, const std::vector<std::string>& help, const std::string& prompt) {
    PRINT_TEXT_BLOCK(1, 1, 3, help);
    // Elements are asked row by row, (1,1) to (3,3), in kN units through a factor of 1000 with
    // limits of plus or minus 1e8; a negative status stops the walk, and elements already answered
    // keep their new values.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            if (scaled(prompt + fio::edit_I(i, 1) + " " + fio::edit_I(j, 1), m(i, j), 1000.0f, -1.0e8f, 1.0e8f) < 0)
                return;
}

void AtaEditor::control_mask() {
    modify::write_out(out_, mask_line(" Present control mask: "));
    const std::vector<std::string> names{"Control surge ? (0=no, 1=yes)", "Control sway ? (0=no, 1=yes)",
                                         "Control yaw ? (0=no, 1=yes)"};
    const float ranges[6] = {0, 1, 0, 1, 0, 1};
    float rv[3] = {0, 0, 0};
    // The present mask is the default of each of the three integer answers, each limited to 0 to 1
    // by the range pairs above.
    int iv[3] = {mask_(1), mask_(2), mask_(3)};
    std::string tv[3];
    int st = 0;
    READ_PARAMETERS(q_.ifile, q_.iresu, q_.ru, "Control mask for surge, sway and yaw (three binary digits)", 3,
                    "III", names, ranges, rv, iv, tv, st);
    // An aborted question leaves the mask unchanged and prints no new mask line.
    if (st < 0) return;
    for (int i = 1; i <= 3; ++i) mask_(i) = iv[i - 1];
    modify::write_out(out_, mask_line(" New control mask:     "));
}

void AtaEditor::run() {
    static const std::vector<std::string> items{
        "STIFFNESS MATRIX", "DAMPING MATRIX", "GLOBAL REFERENCE POSITION", "REFERENCE POSITION IN VESSEL",
        "STATIC FORCE", "CONTROL MASK", "HEADING PRIORITY"};
    const std::vector<std::string> heading{modify::screen_heading("SYSTEM.MODIFY.DP SYSTEM")};
    // The heading is redrawn before each menu; the loop ends only on Return or an aborted menu
    // answer.
    for (;;) {
        PRINT_TEXT_BLOCK(2, 0, 1, heading);
        int choice = 0;
        if (q_.menu("MODIFY ATA SYSTEM", items, choice) < 0) return;
        switch (choice) {
            // Return switches the ATA on whatever its earlier state; an aborted menu has already
            // returned above without touching state_.
            case 0: state_ = ATA_ON; return;
            case 1:
                matrix(k_,
                       {"Units for stiffness matrix (kN/m) (kN/rad) (kNm/rad)", "Diagonal elements are normally positive",
                        "Elment (3,1) mult. with diff. in Surge position gives Yaw moment"},
                       "Stiffness element ");
                break;
            case 2:
                matrix(c_,
                       {"Units for damping matrix (kNs/m) (kNs/rad) (kNms/rad)", "Diagonal elements are normally positive",
                        "Elment (3,1) mult. with Surge velocity gives Yaw moment"},
                       "Damping element ");
                break;
            case 3:
                // Positions use factor 1, so they are asked in their stored units; an abort at any
                // coordinate skips the rest of the item.
                if (scaled("X-coord. global ref. pos.", g_(1), 1.0f, -5000.0f, 5000.0f) < 0) break;
                if (scaled("Y-coord. global ref. pos.", g_(2), 1.0f, -5000.0f, 5000.0f) < 0) break;
                {
                    // The heading is shown in degrees and divided back to radians only on a new
                    // value, so an answer of 90 is stored as 90 / dpr_.
                    float deg = g_(3) * dpr_;
                    if (q_.real("Heading (deg) global ref. pos.", deg, -360.0f, 360.0f) == 0) g_(3) = deg / dpr_;
                }
                break;
            case 4:
                if (scaled("X-coord. : Ref. pos. on vessel", v_(1), 1.0f, -1000.0f, 1000.0f) < 0) break;
                scaled("Y-coord. : Ref. pos. on vessel", v_(2), 1.0f, -1000.0f, 1000.0f);
                break;
            case 5:
                // Forces are stored in N and Nm and asked in kN and kNm, so the 900000 limits
                // apply to the kN value.
                if (scaled("Surge force (kN)", f_(1), 1000.0f, -900000.0f, 900000.0f) < 0) break;
                if (scaled("Sway force (kN)", f_(2), 1000.0f, -900000.0f, 900000.0f) < 0) break;
                scaled("Yaw moment (kNm)", f_(3), 1000.0f, -900000.0f, 900000.0f);
                break;
            case 6: control_mask(); break;
            case 7: {
                // The answer goes through a local int and reaches the flag only on a new value.
                int v = prio_;
                if (q_.integer("Heading priority ? (0=no, 1=yes)", v, 0, 1) == 0) prio_ = v;
                break;
            }
            default: break;
        }
    }
}

}  // namespace

void MODIFY_ATA_MENU(Grid2<float, 3, 3>& ata_stiffness, Grid2<float, 3, 3>& ata_damping,
                     Vec1<float, 3>& ata_global_ref, Vec1<float, 2>& ata_vessel_ref,
                     Vec1<float, 3>& ata_static_force, Vec1<std::int32_t, 3>& control_mask,
                     std::int32_t& heading_priority, std::int32_t& ata_state, std::span<const int> units,
                     float deg_per_rad) {
    // A temporary editor lives only for this call; its questions write through to the caller's
    // arguments.
    AtaEditor(ata_stiffness, ata_damping, ata_global_ref, ata_vessel_ref, ata_static_force, control_mask,
              heading_priority, ata_state, units, deg_per_rad)
        .run();
}

}  // namespace talvex
