// The semi-submersible model of the force benchmarks, set up in a scratch
// directory under TMPDIR: examples/semisub (8 lines, characteristics from the
// mooring initialisation), its four thrusters under allocation by the
// automatic thruster assistance, and a fixture vessel with current, wind,
// drift and wave-drift damping coefficients on a JONSWAP cos^2 sea with
// swell (12 spectrum directions, 200 frequencies).
// The force tests build the same model.
#pragma once

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_paths.hpp"
#include "bench_support.hpp"
#include "services/io_units.hpp"
#include "services/lts.hpp"
#include "services/tvqerr.hpp"
#include "dialogue/dialogue.hpp"
#include "dialogue/dlg_macro.hpp"
#include "dialogue/dlg_switches.hpp"
#include "model/vessel_hydro_data.hpp"
#include "loads/equilibrium_solver.hpp"
#include "loads/mooring_force.hpp"
#include "loads/total_force.hpp"
#include "loads/total_force_services.hpp"
#include "loads/wave_spectrum_store.hpp"
#include "model/env_state.hpp"
#include "statics/inimoor.hpp"
#include "model/mooring_system.hpp"
#include "menus/sysread_menu.hpp"
#include "model/sysread_readers.hpp"
#include "model/system_reader.hpp"
#include "model/thruster_system.hpp"
#include "model/wind_params.hpp"
#include "services/stats_settings.hpp"
#include "platform/fio/fio.hpp"
#include "model/fixed_force.hpp"
#include "shell/options.hpp"

namespace semisub_bench {

using namespace talvex;
namespace fs = std::filesystem;

inline constexpr float PI = 3.1415927f;
inline constexpr float DEG = PI / 180.0f;
inline constexpr int IN_UNIT = 150;

using bench::read_system;
using bench::ScratchDir;

// The dialogue in line mode: empty answers for every pause, the screen in
// TALVEX.LIS.
inline void start_dialogue() { bench::line_dialogue(std::string(5000, '\n')); }

inline void reset_everything() {
    reset_model_store();
    reset_stats_settings();
    reset_vessel_hydro_data();
    reset_vessel_data_texts();
    reset_fixed_force();
    reset_total_force_services();
    reset_equilibrium_services();
    reset_env_state();
    reset_current_profile();
    reset_wind_params();
    reset_wave_spectrum();
    reset_thruster_arrays();
    reset_ata_system();
    reset_io_units();
    ERRFLAG_CLEAR();
    reset_lts();
}

// ---- vessel: coefficient tables every 30 degrees, 6 components ---------------

inline void fill_list(HydroArray<float>& a, const std::vector<float>& v) {
    a.allocate({static_cast<int>(v.size())});
    for (std::size_t i = 0; i < v.size(); ++i) a(static_cast<int>(i + 1)) = v[i];
}

inline std::vector<float> directions() {
    std::vector<float> d;
    for (int k = 0; k <= 12; ++k) d.push_back(static_cast<float>(k) * 30.0f * DEG);
    return d;
}

// Table (direction, 6) of value(beta, component) with beta the direction.
inline void fill_dir_table(HydroArray<float>& table, HydroArray<float>& dirs, const std::function<float(float, int)>& value) {
    const std::vector<float> d = directions();
    fill_list(dirs, d);
    table.allocate({static_cast<int>(d.size()), 6});
    for (int i = 1; i <= static_cast<int>(d.size()); ++i)
        for (int q = 1; q <= 6; ++q) table(i, q) = value(d[static_cast<std::size_t>(i - 1)], q);
}

// A semi-submersible of about 40000 t: force coefficients of plausible
// size and the usual symmetry (surge ~ cos, sway ~ sin, yaw ~ sin 2 beta).
inline void fixture_vessel() {
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    h.DOF6 = -1;
    // Heel and trim moments follow the horizontal forces at a lever arm.
    auto shape = [](float beta, int q, float fx, float fy, float mz, float arm) {
        const float c = std::cos(beta), s = std::sin(beta);
        switch (q) {
            case 1: return fx * c;
            case 2: return fy * s;
            case 3: return 0.0f;
            case 4: return -arm * fy * s;
            case 5: return arm * fx * c;
            default: return mz * std::sin(2.0f * beta);
        }
    };
    // Current: N / (m/s)^2 and N / (m/s); linear and quadratic damping.
    fill_dir_table(h.ccurq, h.ccurq_dir, [&](float b, int q) { return shape(b, q, 2.0e5f, 2.4e5f, 1.5e6f, 10.0f); });
    fill_dir_table(h.ccurl, h.ccurl_dir, [&](float b, int q) { return shape(b, q, 1.0e4f, 1.2e4f, 5.0e4f, 10.0f); });
    h.cdmpl.allocate({6, 6});
    const float lin[6] = {2.0e5f, 2.0e5f, 5.0e5f, 1.0e8f, 1.0e8f, 2.0e8f};
    for (int k = 1; k <= 6; ++k) h.cdmpl(k, k) = lin[k - 1];
    fill_list(h.cdmpq, {1.0e6f, 1.0e6f, 2.0e6f, 1.0e9f, 1.0e9f, 5.0e9f});
    h.ccur_status = 1;
    // Wind: N / (m/s)^2, the centre of pressure 30 m up.
    fill_dir_table(h.cwin, h.cwin_dir, [&](float b, int q) { return shape(b, q, 2.5e3f, 3.0e3f, 2.0e4f, 30.0f); });
    h.cwin_status = 1;
    // Mean drift per squared amplitude on 30 frequencies (0.2 to 1.65
    // rad/s), rising with the frequency; wave-drift damping on the same
    // grid.
    std::vector<float> fre;
    for (int k = 0; k < 30; ++k) fre.push_back(0.2f + 0.05f * static_cast<float>(k));
    const std::vector<float> dir = directions();
    fill_list(h.cwad_fre, fre);
    fill_list(h.cwad_dir, dir);
    const int nf = static_cast<int>(fre.size()), nd = static_cast<int>(dir.size());
    h.cwad.allocate({nf, nd, 6});
    h.wddc.allocate({nf, nd, 6, 3});
    for (int f = 1; f <= nf; ++f)
        for (int d = 1; d <= nd; ++d) {
            const float w = fre[static_cast<std::size_t>(f - 1)];
            const float level = 1.0e4f * w * w / (1.0f + w * w);
            for (int q = 1; q <= 6; ++q) {
                h.cwad(f, d, q) = shape(dir[static_cast<std::size_t>(d - 1)], q, level, 1.2f * level, 8.0f * level,
                                        5.0f);
                for (int k = 1; k <= 3; ++k) h.wddc(f, d, q, k) = 0.02f * w * static_cast<float>(k);
            }
        }
    h.cwad_status = 1;
    h.wddc_status = 1;
    // Hydrostatic restoring: heave 6.0e6 N/m, roll and pitch 1.2e9 N m/rad.
    std::array<float, 9>& stif = vessel_data_texts().stif;
    stif.fill(0.0f);
    stif[0] = 6.0e6f;
    stif[4] = 1.2e9f;
    stif[8] = 1.2e9f;
}

// Mass of a semi-submersible of about 40000 t with its LF added mass, for
// the LF model (n = 6 or 3 degrees of freedom).
inline void fixture_mass(int n) {
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    const std::vector<double> m6{5.0e7, 5.5e7, 8.0e7, 4.0e10, 4.2e10, 6.0e10};
    const std::vector<double> m3{5.0e7, 5.5e7, 6.0e10};
    const std::vector<double>& m = n == 6 ? m6 : m3;
    h.mass.allocate({n, n});
    for (int i = 1; i <= n; ++i) h.mass(i, i) = static_cast<float>(m[static_cast<std::size_t>(i - 1)]);
    h.mass_status = 1;
}

// The sea state, current and wind of examples/semisub/ENV.DAT: JONSWAP Hs 6
// m, Tp 11 s from 70 degrees with cos^2 spreading, swell 2 m at 14 s from
// 100 degrees; current 0.8 m/s and wind 25 m/s towards 70 degrees.
inline void environment() {
    const EnvParameters p{6.0f, 11.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f};
    SET_ENVIRONMENT(SPECTRUM_JONSWAP, &p, 2, 70.0f * DEG, 2.0f, 14.0f, 1.0f, 100.0f * DEG);
    CurrentProfile& cp = current_profile();
    cp.current_speed = 0.8f;
    cp.current_direction = 70.0f * DEG;
    WindParams& wp = wind_params();
    wp.mean_speed = 25.0f;
    wp.direction = 70.0f * DEG;
}

// ---- mooring ------------------------------------------------------------------

// The semi-submersible's lines with their characteristics from the mooring
// initialisation.
inline void semisub_mooring() {
    read_system(bench::source_dir() / "examples/semisub/semisub.tvq");
    const std::array<float, 6> position{};
    int status = 0;
    INIMOOR(status, position, 0);
    if (status != 0) throw std::runtime_error("mooring initialisation failed");
}

// n lines evenly spread, fairleads 40 m from the vessel origin, anchors
// 500 m beyond them, each on a tabulated characteristic of 9 points:
// horizontal tension 1000 + 5 (x - 500) kN, vertical 0.75 of it.
inline void table_mooring(int n) {
    std::ostringstream s;
    s << "VESSEL POSITION\n"
      << n << " lines on tabulated characteristics\n0.0 0.0 0.0 0.0\n";
    for (int l = 1; l <= n; ++l) {
        const double a = 2.0 * 3.14159265358979 * (l - 0.5) / n;
        s << "LINE DATA\n"
          << l << " " << l << " 3 1 1\n";
        s << 40.0 * std::cos(a) << " " << 40.0 * std::sin(a) << "\n";
        s << 540.0 * std::cos(a) << " " << 540.0 * std::sin(a) << " 0\n";
        s << "LINE CHARACTERISTICS\n"
          << l << "\n1 9\n";
        for (int p = 0; p < 9; ++p) {
            const double x = 400.0 + 25.0 * p, H = 1000.0 + 5.0 * (x - 500.0);
            s << x << " " << 1.25 * H << " " << H << " 0 " << 0.75 * H << " " << 450.0 + 0.5 * (x - 400.0) << " "
              << H << "\n";
        }
    }
    s << "END\n";
    const fs::path file = fs::current_path() / "lines.tvq";
    std::ofstream(file) << s.str();
    read_system(file);
}

// ---- thrusters ------------------------------------------------------------------

// The four azimuth thrusters of examples/semisub/thrusters.tvq under
// allocation by the automatic thruster assistance.
inline void thrusters() {
    const fs::path file = bench::source_dir() / "examples/semisub/thrusters.tvq";
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Old;
    if (fio::open(IN_UNIT, file.string(), o) != 0) throw std::runtime_error("cannot open " + file.string());
    std::string text;
    int status = 0;
    THRUSTER_ARRAYS& t = thruster_arrays();
    RTHRUS(IN_UNIT, 6, MAX_FILE_THRUSTERS, t, THRUSTER_SPLIT_LENGTH, text, status);
    if (status == 0) READ_ATA_SECTION(IN_UNIT, 6, text, ata_system(), t, status);
    fio::close(IN_UNIT);
    if (status != 0) throw std::runtime_error("thruster data not read");
    THRUSTERS_PRESENT() = 1;
    t.dp_work_status = 0;
    ata_system().ata_state = ATA_ON;
    DP_FLAG() = ATA_ON;
    REASYS_DP_CHECK(6, status);
    if (status != 0 || DP_FLAG() != ATA_ON_CONTROLLED) throw std::runtime_error("no thrust allocation");
}

// The whole model: 0 for the semi-submersible, else n lines on tables.
inline void build_model(int table_lines) {
    start_dialogue();
    reset_everything();
    fixture_vessel();
    environment();
    if (table_lines == 0)
        semisub_mooring();
    else
        table_mooring(table_lines);
    thrusters();
}

// A position a little off the origin with a small velocity, so that every
// term (damping and the DP control law included) has work to do.
inline const std::array<float, 6> kPosition{3.0f, -2.0f, 0.2f, 0.5f * DEG, -0.3f * DEG, 4.0f * DEG};
inline const std::array<float, 6> kVelocity{0.1f, 0.05f, 0.0f, 0.0f, 0.0f, 0.001f};

}  // namespace semisub_bench
