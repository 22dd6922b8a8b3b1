// The vessel's hydrodynamic data: status words and resizable tables
// (VESSEL_HYDRO_DATA), the identification texts, reference points and
// hydrostatic stiffness of the imported data (VESSEL_DATA_TEXTS), the water
// depth of the motion transfer functions, and the file-type code of a
// vessel data file.
//
// Tables are in SI units in the vessel's axes; frequencies in rad/s,
// directions in radians relative to the vessel, ascending.  NDOF is 6 when
// DOF6 is set and 3 otherwise (surge, sway, yaw).  The import drivers are the
// only writers of the tables; a status word is set only while the tables it
// names are allocated and filled.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <string>
#include <string_view>

#include "numerics/hydro_array.hpp"

namespace talvex {

struct VESSEL_HYDRO_DATA {
    std::int32_t wddc_extra = 0;       // 1: drift force also corrected with wddc_rate
    std::array<float, 2> wddc_rate{};  // relative change rate with current speed, surge and sway (1/(m/s))
    float wddc_length = 0.0f;          // characteristic length of the wave-drift damping estimate (m)
    std::int32_t wfm_isympr = 0;       // symmetry code of wfm (0 full circle after import)
    std::int32_t wff_isympr = 0;
    std::int32_t wfm_count = 0;     // successful transfer-function imports in this run
    std::int32_t precal_state = 0;  // 2 after the slender-model precalculation stored its results
    std::int32_t wfm_status = 0;    // 0 none, 2 transfer functions present
    std::int32_t wddc_status = 0;   // 0 none, 1 present, 2 to be estimated after the next drift import
    std::int32_t cwad_status = 0;   // 1 drift coefficients present
    std::int32_t cwin_status = 0;   // 1 wind coefficients present
    std::int32_t ccur_status = 0;   // 1 current and damping coefficients present
    std::int32_t mass_status = 0;   // 1 mass data present
    std::int32_t DOF6 = 0;          // -1 (all bits) in a 6-degree-of-freedom run, 0 otherwise

    HydroArray<std::complex<float>> wfm;  // (frequency, direction, 6) motion per unit wave amplitude
    HydroArray<std::complex<float>> wff;  // (6, direction, frequency) precalculation grid forces
    HydroArray<float> wddc;               // (frequency, direction, NDOF, 3) wave-drift damping
    HydroArray<float> bdamp;              // (6, 6, frequency)
    HydroArray<float> amass;              // (6, 6, frequency)
    HydroArray<float> cwad;               // (frequency, direction, NDOF) mean drift per squared amplitude
    HydroArray<float> cwin;               // (direction, NDOF) wind force per squared speed
    HydroArray<float> ccurl;              // (direction, NDOF) linear current coefficients
    HydroArray<float> ccurq;              // (direction, NDOF) quadratic current coefficients
    HydroArray<float> cdmpl;              // (NDOF, NDOF) linear damping
    HydroArray<float> smass;              // (NDOF, NDOF) structural mass
    HydroArray<float> mass;               // (NDOF, NDOF) total mass (structural + low-frequency added)
    HydroArray<float> wfm_dir, wfm_fre;
    HydroArray<float> wff_dir, wff_fre;
    HydroArray<float> cwad_fre, cwad_dir;
    HydroArray<float> cwin_dir;
    HydroArray<float> ccurl_dir;
    HydroArray<float> ccurq_dir;
    HydroArray<float> cdmpq;  // (NDOF) quadratic damping

    bool dof6() const { return (DOF6 & 1) != 0; }
    int ndof() const { return dof6() ? 6 : 3; }
};

VESSEL_HYDRO_DATA& vessel_hydro_data();

// Marks every table as not allocated (start-up); status words are left alone.
void NULLIFY_MODEL_ARRAYS();
// Back to the start-up state: tables released, every word zero (tests).
void reset_vessel_hydro_data();

// Water depth (m) for which the motion transfer functions hold; 1000.0 at start.
float& wfm_depth();

inline constexpr int VESSEL_TEXT_LENGTH = 132;
using VesselText = std::array<char, VESSEL_TEXT_LENGTH>;  // zero bytes until an import writes it

struct VESSEL_DATA_TEXTS {
    VesselText cwin_id{};
    VesselText wfm_id{};
    VesselText cwad_id{};
    VesselText ccurd_id{};
    std::array<float, 3> cdmpl_r{};  // reference point of the linear damping (m)
    std::array<float, 3> cdmpq_r{};  // X1, X2 of the quadratic damping and a third value read with them
    VesselText mass_id{};
    std::array<float, 3> mass_r{};
    VesselText stif_id{};
    std::array<float, 2> stif_r{};
    std::array<float, 9> stif{};  // 3 x 3 heave/roll/pitch restoring matrix, column by column
};

VESSEL_DATA_TEXTS& vessel_data_texts();
void reset_vessel_data_texts();

// Stores text blank-padded (or cut) to the 132 characters of an identification text.
void set_vessel_text(VesselText& field, std::string_view text);
// The text without trailing blanks and zero bytes.
std::string vessel_text(const VesselText& field);

// File-type codes of a vessel data file.
inline constexpr int FILE_TYPE_TARNO = 1;
inline constexpr int FILE_TYPE_ZVF = 2;
inline constexpr int FILE_TYPE_WAMIT = 3;

// The file-type code of a vessel data file, decided from the file-name
// part of its path (what follows the last "/"): the
// extension (the 3 characters after the first ".", or the name itself when
// it has no ".") ZVF/ZVN/ZVU in any case gives 2; a first extension
// character 4, 8 or 9 gives 3; a name ending in ".out" (lower case, exactly
// three characters after the dot) gives 3; anything else 1.
int FILE_TYPE_CODE(std::string_view path);

}  // namespace talvex
