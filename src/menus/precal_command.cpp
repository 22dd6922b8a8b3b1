/*
 * Runs the steps needed before mooring computations: a pending viscous precalculation, an optional
 * listing of the wave-to-motion transfer functions, and the mooring initialisation when a mooring
 * system is present. The initialisation routine is held in a replaceable service record whose
 * default is INIMOOR.
 */
#include "menus/precal_command.hpp"
#include "utility/math_constants.hpp"

#include <algorithm>
#include <complex>
#include <string>
#include <vector>

#include "services/filadm.hpp"
#include "services/refused_output.hpp"
#include "services/io_units.hpp"
#include "services/tvqerr.hpp"
#include "dialogue/dlg_switches.hpp"
#include "model/vessel_hydro_data.hpp"
#include "numerics/kinematics.hpp"
#include "statics/inimoor.hpp"
#include "hydro/import/slender_wamadm.hpp"
#include "loads/wave_spectrum_store.hpp"
#include "services/stats_settings.hpp"
#include "platform/fio/format.hpp"

namespace talvex {

namespace {

InimoorRoutine default_inimoor() { return INIMOOR; }

// The file level that asks for listing files.
constexpr int IFILE_LISTINGS = 5;

}  // namespace

// The record is built on the first call and shared by every later one; reset_precal_services puts
// back the default routine.
PrecalServices& precal_services() {
    static PrecalServices services{default_inimoor()};
    return services;
}

void reset_precal_services() { precal_services() = PrecalServices{default_inimoor()}; }

void VISCOUS_PRECALCULATION() {
    const WaveSpectrumView S = GET_WAVESPECTRUM();
    // The spectrum must have exactly one density column besides the frequency column.
    if (S.cols - 1 != 1) {
        TVQERR_TEXT("PRECAL", "Calculation of viscous excitation and damping only for unidirectional sea",
                    SEVERITY_WARNING);
        return;
    }
    // Frequencies in column 1 and densities in column 2, from row 2 on.
    const int nspec = S.rows - 1;
    // Uses the spectrum rows after the first, nspec of them, clamped to none when the spectrum has
    // no such rows.
    std::vector<float> wspec(static_cast<std::size_t>(nspec > 0 ? nspec : 0));
    std::vector<float> sspec(wspec.size());
    for (int i = 1; i <= nspec; ++i) {
        wspec[static_cast<std::size_t>(i - 1)] = S(i + 1, 1);
        sspec[static_cast<std::size_t>(i - 1)] = S(i + 1, 2);
    }
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    const IoUnitsBlock& units = io_units();
    int status = 0;
    WAMADM(h.wfm, h.wfm_fre, h.wfm_dir, h.wfm_isympr, h.wff_fre, h.wff_dir, h.wff_isympr, 0, h.smass,
           vessel_data_texts().stif, h.amass, h.bdamp, h.wff, nspec, wspec.data(), sspec.data(),
           SLENDER_MODEL_FILE, units.unit_vector(), status);
    // Only a non-negative status marks the precalculation done and sets wfm_status to 2. Otherwise
    // the state is unchanged, so a pending calculation is tried again on the next PRECAL.
    if (status >= 0) {
        PRECAL_STATE() = PRECAL_DONE;
        h.wfm_status = 2;
    }
}

// Returns false when the file is refused or when a write or the close fails.
bool WRITE_WFMTRAN_FILE() {
    const int u = WFMTRAN_UNIT;
    // Opened as every result file is: never a file in use or a read-only
    // one, the earlier listing kept as ".bak".
    if (const int ost = OPEN_WRITTEN_FILE(u, WFMTRAN_FILE, true); ost != 0) {
        report_refused_output(WFMTRAN_FILE, ost);
        return false;
    }

    int ios = 0;
    // Once a record fails to write, put skips the rest and keeps that status.
    auto put = [&](const std::string& record) {
        if (ios == 0) ios = fio::write_line(u, record);
    };
    put("  ");
    put("  ============= Wave-to-motion transfer functions (WAMIT form) ============");
    put("  ");
    put("  Order: Period (s), Direction (deg), Motion No., (Mod,Arg), (Re,Im)");
    put("  ");

    // The table's extents and its lists must agree; only what both hold is
    // listed, so a short list can never be read past.
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    const int nfre = std::min<int>(h.wfm.extent(1), static_cast<int>(h.wfm_fre.size()));
    const int ndir = std::min<int>(h.wfm.extent(2), static_cast<int>(h.wfm_dir.size()));
    const int nmot = std::min(h.wfm.extent(3), 6);
    // Frequencies are listed in reverse order, each as a period of 2π/ω; for example, ω 0.5 rad/s
    // gives 12.57 s.
    for (int i = nfre; i >= 1; --i) {
        const float period = 2.0f * PI_F / h.wfm_fre(i);
        for (int j = 1; j <= ndir; ++j) {
            const float direction = h.wfm_dir(j) * DEG_PER_RAD_F;
            for (int m = 1; m <= nmot; ++m) {
                const std::complex<float> H = h.wfm(i, j, m);
                const float v[2] = {H.real(), H.imag()};
                // Each record holds the period, the direction in degrees, the motion number, the
                // modulus and argument of the complex value, and its real and imaginary parts.
                put(fio::format("(F8.2,F8.2,I5,4E14.5)",
                                {period, direction, m, VECLEN_2D(v), DIRECTION_DEG(v), v[0], v[1]}));
            }
        }
    }
    put("  ");
    const int closed = fio::close(u);
    return ios == 0 && closed == 0;
}

void PRECAL(std::span<const float> position, int single_line, int& status) {
    status = 0;
    if (PRECAL_STATE() == PRECAL_PENDING) VISCOUS_PRECALCULATION();
    // The listing is written only at file level 5. A failure is only a warning and does not stop
    // the remaining steps.
    if (DLG_GET_SWITCH(SW_IFILE) == IFILE_LISTINGS && !WRITE_WFMTRAN_FILE()) {
        TVQERR("PRECAL", std::nullopt, {"Could not write file wfmtran.out"}, SEVERITY_WARNING,
               io_units().unit(UV_MESSAGE));
    }
    // status stays 0 unless the mooring initialisation sets it.
    if (MOORING_PRESENT() == 1) precal_services().INIMOOR(status, position, single_line);
}

}  // namespace talvex
