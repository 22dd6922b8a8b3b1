// The wave-drift damping options.  The data live in the vessel's
// hydrodynamic data; the estimate is CALC_WDDC's.
#include "menus/modify_wddc.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "services/io_units.hpp"
#include "services/tvqerr.hpp"
#include "dialogue/dialogue.hpp"
#include "hydro/import/calc_wddc.hpp"
#include "model/vessel_hydro_data.hpp"
#include "menus/modify_questions.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"

namespace talvex {

namespace {

// The answer of the menu's last use in this run.
int& last_answer() {
    // The menu default lives in this function-local static. It survives between calls within a run
    // and is cleared only by reset_modwddmp.
    static int answer = 0;
    return answer;
}

// Lists the damping table on the report unit.
void list_damping(const VESSEL_HYDRO_DATA& h, int report) {
    // The heading lines are written even when no table exists to list.
    fio::write_list(report, {std::string_view(
                                " ============= Wavedrift damping coefficients =============================")});
    fio::write_list(report, {});
    fio::write_list(report, {std::string_view(" IFRE IDIR IDOF   Freq    Dir         COEFF(IFRE,IDIR,IDOF,1:3)")});
    const HydroArray<float>& c = h.wddc;
    // Only an allocated four-index table is listed; otherwise the output stops after the headings.
    if (!c.allocated() || c.rank() != 4) return;
    // Never past the frequency and direction lists.
    const int nf = std::min(c.extent(1), h.cwad_fre.extent(1));
    const int nd = std::min(c.extent(2), h.cwad_dir.extent(1));
    // One line is written per frequency, direction and degree of freedom, each carrying the three
    // coefficients of that combination.
    for (int i = 1; i <= nf; ++i)
        for (int j = 1; j <= nd; ++j)
            for (int k = 1; k <= c.extent(3); ++k)
                fio::write_line(report, fio::edit_I(i, 5) + fio::edit_I(j, 5) + fio::edit_I(k, 5) +
                                            fio::edit_F(h.cwad_fre(i), 8, 4) + fio::edit_F(h.cwad_dir(j), 8, 2) +
                                            fio::edit_E(c(i, j, k, 1), 14, 5) + fio::edit_E(c(i, j, k, 2), 14, 5) +
                                            fio::edit_E(c(i, j, k, 3), 14, 5));
}

}  // namespace

void MODWDDMP(int& status) {
    // status is 0 unless a question is aborted or the estimate fails; the warning path also
    // returns 0.
    status = 0;
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    const int out = io_units().unit(UV_OUTPUT);
    const int report = io_units().unit(UV_REPORT);

    PRINT_TEXT_BLOCK(1, 1, 1,
                     std::vector<std::string>{h.wddc_status == 1 ? "     Wave-drift damping coefficients exist"
                                                                 : "     Wave-drift damping coefficients do not exist"});
    static const std::vector<std::string> items{"Turn off wave-drift damping",
                                                "Estimate damping coefficients from wave-drift coefficients?",
                                                "Use additional wavedrift/current interaction coefficients"};
    modify::Questions q;
    // The previous answer becomes the default, and it is remembered only after a menu that was not
    // aborted.
    int choice = last_answer();
    const int st = q.menu("Wave-drift damping", items, choice);
    if (st < 0) {
        status = st;
        return;
    }
    last_answer() = choice;
    if (choice == 0) return;

    if (choice == 1) {
        // Releasing a table cannot fail here: the table owns its storage.
        h.wddc_status = 0;
        if (h.wddc.allocated()) h.wddc.deallocate();
        fio::write_line(report, "");
        fio::write_line(report, "        Wave-drift damping turned off");
        fio::write_line(report, "");
    } else if (choice == 2) {
        // Estimating needs the mean wave-drift table both flagged and allocated; otherwise a
        // warning is issued and nothing changes.
        if (h.cwad_status == 0 || !h.cwad.allocated()) {
            TVQERR_TEXT("MODWDDMP", "Wave-drift coefficients must exist", SEVERITY_WARNING);
            return;
        }
        float length = h.wddc_length;
        const int sq = q.real("Characteristic length to use in calculation", length, 0.0f, 1.0e6f);
        if (sq < 0) {
            status = sq;
            return;
        }
        h.wddc_length = length;
        // CALC_WDDC builds h.wddc from the drift coefficients, frequencies and directions, using
        // the length just answered. If the table is still unallocated afterwards, the estimate is
        // treated as failed.
        CALC_WDDC(h.wddc, h.cwad, h.cwad_fre, h.cwad_dir, h.wddc_length);
        if (!h.wddc.allocated()) {
            // The estimate could not get its table (reported there).
            status = -1;
            return;
        }
        h.wddc_status = 1;
        const std::string done = "        Wave-drift damping coefficients calculated using Aranha's method";
        modify::write_out(out, "");
        modify::write_out(out, done);
        modify::write_out(out, "");
        fio::write_line(report, "");
        fio::write_line(report, done);
        fio::write_line(report, "");
    } else {
        PRINT_TEXT_BLOCK(1, 1, 1,
                         std::vector<std::string>{"     Additional wavedrift/current interaction coefficients exist"});
        // The flag is set before the rates are asked, so an aborted answer returns with the flag
        // at 1 and the rates unchanged.
        h.wddc_extra = 1;
        const std::vector<std::string> names{"Rate of relative change in surge ( 1/(m/s) )",
                                             "Rate of relative change in sway ( 1/(m/s) )"};
        // The limits come in pairs, one pair per rate: both surge and sway lie in -1..1 per m/s.
        const float ranges[4] = {-1.0f, 1.0f, -1.0f, 1.0f};
        float rv[2] = {h.wddc_rate[0], h.wddc_rate[1]};
        int iv[2] = {0, 0};
        std::string tv[2];
        int sr = 0;
        READ_PARAMETERS(q.ifile, q.iresu, q.ru, "Rate of relative change of wavedrift force with current speed", 2,
                        "RR", names, ranges, rv, iv, tv, sr);
        if (sr < 0) {
            status = sr;
            return;
        }
        h.wddc_rate[0] = rv[0];
        h.wddc_rate[1] = rv[1];
        fio::write_line(report, "");
        fio::write_line(report, std::string(8, ' ') + " Additional wavedrift/current interaction coefficients:");
        fio::write_line(report, "");
        fio::write_line(report, std::string(8, ' ') + " Surge: " + fio::edit_F(rv[0], 12, 4) + " 1/(m/s)" +
                                    std::string(8, ' ') + " Sway : " + fio::edit_F(rv[1], 12, 4) + " 1/(m/s)");
    }

    int ifile = 0, iresu = 0;
    GETFR(ifile, iresu);
    // The full table is listed only when GETFR reports input file 5 and damping exists, so turning
    // damping off never lists it.
    if (ifile == 5 && h.wddc_status == 1) list_damping(h, report);
}

// Resets the remembered menu answer so the next call defaults to 0 again.
void reset_modwddmp() { last_answer() = 0; }

}  // namespace talvex
