// Vessel data, environment and hook fixtures of the environmental and total
// force tests.  Tables are filled the way the import leaves them: 1-based,
// column by column, directions ascending from 0 to 2 pi inclusive.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "services/io_units.hpp"
#include "services/tvqerr.hpp"
#include "model/vessel_hydro_data.hpp"
#include "loads/total_force_services.hpp"
#include "loads/wave_spectrum_store.hpp"
#include "model/env_state.hpp"
#include "model/mooring_system.hpp"
#include "numerics/strided.hpp"
#include "services/stats_settings.hpp"
#include "model/wind_params.hpp"
#include "model/fixed_force.hpp"

namespace envtest {

using namespace talvex;

constexpr float PI = 3.1415927f;
// Five directions 0, 90, 180, 270, 360 degrees.
inline const std::vector<float> kQuarterDirs{0.0f, PI / 2, PI, 1.5f * PI, 2.0f * PI};

inline void fill_list(HydroArray<float>& a, const std::vector<float>& v) {
    a.allocate({static_cast<int>(v.size())});
    for (std::size_t i = 0; i < v.size(); ++i) a(static_cast<int>(i + 1)) = v[i];
}

// A (direction, n) table from value(direction index, component), both 1-based.
inline void fill_dir_table(HydroArray<float>& table, HydroArray<float>& dirs, const std::vector<float>& d, int n,
                           const std::function<float(int, int)>& value) {
    fill_list(dirs, d);
    table.allocate({static_cast<int>(d.size()), n});
    for (int i = 1; i <= static_cast<int>(d.size()); ++i)
        for (int q = 1; q <= n; ++q) table(i, q) = value(i, q);
}

// Drift coefficients cwad(f, d, q) = value(f, d, q).
inline void fill_drift(const std::vector<float>& freqs, const std::vector<float>& dirs, int n,
                       const std::function<float(int, int, int)>& value) {
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    fill_list(h.cwad_fre, freqs);
    fill_list(h.cwad_dir, dirs);
    h.cwad.allocate({static_cast<int>(freqs.size()), static_cast<int>(dirs.size()), n});
    for (int f = 1; f <= static_cast<int>(freqs.size()); ++f)
        for (int d = 1; d <= static_cast<int>(dirs.size()); ++d)
            for (int q = 1; q <= n; ++q) h.cwad(f, d, q) = value(f, d, q);
    h.cwad_status = 1;
}

// A spectrum table in the layout of the wave-spectrum view.
struct SpectrumFixture {
    int nf = 0, nd = 0;
    std::vector<float> v;  // (nf + 1) x (nd + 1), column by column
    SpectrumFixture(const std::vector<float>& freqs, const std::vector<float>& dirs,
                    const std::function<float(int, int)>& density) {
        nf = static_cast<int>(freqs.size());
        nd = static_cast<int>(dirs.size());
        v.assign(static_cast<std::size_t>((nf + 1) * (nd + 1)), 0.0f);
        for (int i = 1; i <= nf; ++i) at(i + 1, 1) = freqs[static_cast<std::size_t>(i - 1)];
        for (int j = 1; j <= nd; ++j) at(1, j + 1) = dirs[static_cast<std::size_t>(j - 1)];
        for (int i = 1; i <= nf; ++i)
            for (int j = 1; j <= nd; ++j) at(i + 1, j + 1) = density(i, j);
    }
    float& at(int i, int j) { return v[static_cast<std::size_t>((i - 1) + (j - 1) * (nf + 1))]; }
    StridedView<const float> freq() const { return StridedView<const float>(v.data() + 1, nf); }
    StridedView<const float> dirs() const { return StridedView<const float>(v.data() + nf + 1, nd, nf + 1); }
    StridedView2<const float> dens() const {
        return StridedView2<const float>(v.data() + nf + 2, nf, nd, nf + 1);
    }
    // Stores this table as the numerical spectrum in force.
    void install() const {
        SpectrumTable S(nf + 1, nd + 1);
        S.v = v;
        SET_WAVESPECTRUM(S);
    }
};

// Everything the force routines read, back to the start of a run.
inline void reset_all() {
    reset_vessel_hydro_data();
    reset_vessel_data_texts();
    reset_fixed_force();
    reset_total_force_services();
    reset_env_state();
    reset_wave_spectrum();
    reset_current_profile();
    reset_wind_params();
    reset_stats_settings();
    ERRFLAG_CLEAR();
}

class EnvForceTest : public ::testing::Test {
protected:
    void SetUp() override { reset_all(); }
    void TearDown() override { reset_all(); }
    static void dof6(bool six) { vessel_hydro_data().DOF6 = six ? -1 : 0; }
};

}  // namespace envtest

namespace envtest {

// Mass matrix (n x n) from its diagonal; mass data present.
inline void fill_mass(const std::vector<double>& diagonal) {
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    const int n = static_cast<int>(diagonal.size());
    h.mass.allocate({n, n});
    for (int i = 1; i <= n; ++i) h.mass(i, i) = static_cast<float>(diagonal[static_cast<std::size_t>(i - 1)]);
    h.mass_status = 1;
}

// Wave-drift damping wddc(f, d, q, c) = value(f, d, q, c) on the drift
// coefficients' lists (fill_drift first); damping given (status 1).
inline void fill_wddc(int n, const std::function<float(int, int, int, int)>& value) {
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    const int nf = h.cwad_fre.extent(1), nd = h.cwad_dir.extent(1);
    h.wddc.allocate({nf, nd, n, 3});
    for (int f = 1; f <= nf; ++f)
        for (int d = 1; d <= nd; ++d)
            for (int q = 1; q <= n; ++q)
                for (int c = 1; c <= 3; ++c) h.wddc(f, d, q, c) = value(f, d, q, c);
    h.wddc_status = 1;
}

// Wind coefficients cwin(d, q) = value(d, q); wind coefficients present.
inline void fill_wind(const std::vector<float>& dirs, int n, const std::function<float(int, int)>& value) {
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    fill_dir_table(h.cwin, h.cwin_dir, dirs, n, value);
    h.cwin_status = 1;
}

// Motion transfer functions wfm(f, d, c) = value(f, d, c); present (2).
inline void fill_wfm(const std::vector<float>& freqs, const std::vector<float>& dirs,
                     const std::function<std::complex<float>(int, int, int)>& value) {
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    fill_list(h.wfm_fre, freqs);
    fill_list(h.wfm_dir, dirs);
    h.wfm.allocate({static_cast<int>(freqs.size()), static_cast<int>(dirs.size()), 6});
    for (int f = 1; f <= static_cast<int>(freqs.size()); ++f)
        for (int d = 1; d <= static_cast<int>(dirs.size()); ++d)
            for (int c = 1; c <= 6; ++c) h.wfm(f, d, c) = value(f, d, c);
    h.wfm_status = 2;
}

}  // namespace envtest
