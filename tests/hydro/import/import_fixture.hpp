// Helpers of the import-driver tests: a line-mode dialogue in a scratch
// directory (batch mode, so that pauses never wait and an exhausted script
// aborts a question), the vessel tables the drivers fill, and hand-made
// reader doubles that deliver a vessel symmetric in both planes.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "hydro/import/import_conventions.hpp"
#include "hydro/import/import_readers.hpp"
#include "hydro/import/rmass.hpp"
#include "hydro/import/rwacof.hpp"
#include "hydro/import/rwfmtra.hpp"
#include "hydro/readers/real_equal_tol.hpp"
#include "model/vessel_hydro_data.hpp"
#include "platform/fio/fio.hpp"
#include "services/io_units.hpp"
#include "support/dialogue_harness.hpp"

namespace talvex::import_test {

using cf = std::complex<float>;
constexpr double PI_D = 3.14159265358979323846;

inline double rad(double degrees) { return degrees * PI_D / 180.0; }

// Headings from `first` to `last` degrees by `step`.
inline std::vector<double> degrees(double first, double last, double step) {
    std::vector<double> v;
    for (double a = first; a <= last + 1e-9; a += step) v.push_back(a);
    return v;
}

// ---- the symmetric vessel ---------------------------------------------------------

// Direction dependence of the six degrees of freedom (surge, sway, heave,
// roll, pitch, yaw) of a vessel symmetric about both vertical planes:
// surge and pitch change sign under the fore-aft mirror (b to pi - b), sway,
// roll and yaw under the port-starboard mirror (b to -b), yaw under both.
inline double h6(int d, double b) {
    switch (d) {
        case 1: return std::cos(b);
        case 2: return std::sin(b);
        case 3: return 1.0 + 0.3 * std::cos(2 * b);
        case 4: return std::sin(b);
        case 5: return std::cos(b);
        default: return std::sin(2 * b);
    }
}
// Surge, sway, yaw.
inline double h3(int d, double b) { return d == 1 ? std::cos(b) : d == 2 ? std::sin(b)
                                                                         : std::sin(2 * b); }
inline double h_dof(bool dof6, int d, double b) { return dof6 ? h6(d, b) : h3(d, b); }
// Velocity components surge, sway, yaw rate of the damping.
inline double u3(int k, double b) { return h3(k, b); }

// Frequency dependence.
inline std::complex<double> g_motion(double w) { return {1.0 + w, 0.5 - w}; }
inline double g_drift(double w) { return 1.0 + w * w; }
inline double g_damping(double w) { return 2.0 + w; }

// ---- what a reader double delivers ------------------------------------------------

struct FileData {
    std::vector<double> headings_deg;  // as the file gives them
    std::vector<double> headings_rad;  // overrides headings_deg when not empty
    std::vector<double> fre{0.3, 0.6, 1.1};
    bool damping = false;         // drift files: damping records present
    int damping_indicator = -99;  // when set (not -99), the indicator returned
    int reading_status = 0;       // status of the reading call
    std::string text = "Symmetric test vessel";
    float depth = 250.0f;
    bool zero_hrp = false;  // drift: heave, roll and pitch all zero
    // Value overriding the symmetric function: (d, f, heading index) -> value.
    std::function<double(int, int, int)> value;

    std::vector<double> h() const {
        if (!headings_rad.empty()) return headings_rad;
        std::vector<double> v;
        for (double a : headings_deg) v.push_back(rad(a));
        return v;
    }
    int nf() const { return static_cast<int>(fre.size()); }
    int nh() const { return static_cast<int>(h().size()); }
    std::complex<double> motion(int d, int f, int i) const {
        if (value) return value(d, f, i);
        return g_motion(fre[std::size_t(f - 1)]) * h6(d, h()[std::size_t(i - 1)]);
    }
    double drift(bool dof6, int d, int f, int i) const {
        if (value) return value(d, f, i);
        if (zero_hrp && dof6 && d >= 3 && d <= 5) return 0.0;
        return g_drift(fre[std::size_t(f - 1)]) * h_dof(dof6, d, h()[std::size_t(i - 1)]);
    }
    double damp(bool dof6, int d, int k, int f, int i) const {
        const double b = h()[std::size_t(i - 1)];
        return g_damping(fre[std::size_t(f - 1)]) * h_dof(dof6, d, b) * u3(k, b);
    }
};

// Counts of the reader calls.
struct Calls {
    int zvf = 0, wamit = 0, tarno = 0, wampar = 0;
};

// The counts of an interface-file reader double: false (status 1, as the
// reader's counting call) when they do not fit the maxima.
inline bool counted(const FileData& data, Calls& calls, int maxf, int maxd, int& nf, int& nd, ZvfMessages& lines,
                    int& st) {
    ++calls.zvf;
    nf = data.nf();
    nd = data.nh();
    if (nf <= maxf && nd <= maxd) return true;
    lines[0] = "Array is too small";
    st = 1;
    return false;
}

// Installs doubles of the interface-file and WAMIT readers of motions and
// drift that deliver data, and of the TARNO motion reader for code
// isympr (directions delivered as given).
inline void install_readers(const FileData& data, Calls& calls, int tarno_isympr = 0, float wamit_gravity = 9.81f) {
    ImportReaders& r = import_readers();
    r.RWFMZVF = [&data, &calls](std::span<cf> motion, std::span<float> fre, std::span<float> dir, int, int maxf,
                                int maxd, int& nf, int& nd, float& depth, int& length, std::string& text,
                                ZvfMessages& lines, int& st) {
        if (!counted(data, calls, maxf, maxd, nf, nd, lines, st)) return;
        depth = data.depth;
        for (int f = 1; f <= nf; ++f) fre[std::size_t(f - 1)] = static_cast<float>(data.fre[std::size_t(f - 1)]);
        for (int i = 1; i <= nd; ++i) {
            dir[std::size_t(i - 1)] = static_cast<float>(data.h()[std::size_t(i - 1)]);
            for (int f = 1; f <= nf; ++f)
                for (int d = 1; d <= 6; ++d) {
                    const std::complex<double> v = data.motion(d, f, i);
                    motion[std::size_t(d - 1) + 6 * (std::size_t(f - 1) + std::size_t(maxf) * std::size_t(i - 1))] =
                        cf(static_cast<float>(v.real()), static_cast<float>(v.imag()));
                }
        }
        text = data.text;
        text.resize(132, ' ');
        length = static_cast<int>(data.text.size());
        st = data.reading_status;
        if (st != 0) lines = {"Reader line 1", "Reader line 2", "Reader line 3", "Reader line 4"};
    };
    r.WAMPAR = [&calls, wamit_gravity, &data](int, float& g, float& length, float& depth, float& density, int,
                                              int& st) {
        ++calls.wampar;
        g = wamit_gravity;
        length = 1.0f;
        depth = data.depth;
        density = 1025.0f;
        st = 0;
    };
    r.READ_WAMIT_RAO = [&data, &calls](int, int, int pass, float, int&, int& periods, int& headings, int&, int&,
                                       std::span<float> fre, std::span<float> dir, std::span<cf> motion,
                                       std::string& title, int& st) {
        ++calls.wamit;
        title = data.text;
        if (pass < 2) {
            periods = data.nf();
            headings = data.nh();
            return;
        }
        for (int f = 1; f <= data.nf(); ++f) fre[std::size_t(f - 1)] = static_cast<float>(data.fre[std::size_t(f - 1)]);
        for (int i = 1; i <= data.nh(); ++i) {
            dir[std::size_t(i - 1)] = static_cast<float>(data.h()[std::size_t(i - 1)]);
            for (int f = 1; f <= data.nf(); ++f)
                for (int d = 1; d <= 6; ++d) {
                    const std::complex<double> v = data.motion(d, f, i);
                    motion[std::size_t(d - 1) + 6 * (std::size_t(f - 1) + std::size_t(periods) * std::size_t(i - 1))] =
                        cf(static_cast<float>(v.real()), static_cast<float>(v.imag()));
                }
        }
        st = data.reading_status;
    };
    r.RWFMTZO = [&data, &calls, tarno_isympr](HydroArray<cf>& wfm, HydroArray<float>& fre, HydroArray<float>& dir,
                                              float& depth, std::string& title, int& isympr, int, int, int& st) {
        ++calls.tarno;
        const int nf = data.nf(), nd = data.nh();
        wfm.allocate({nf, nd, 6});
        fre.allocate({nf});
        dir.allocate({nd});
        for (int f = 1; f <= nf; ++f) fre(f) = static_cast<float>(data.fre[std::size_t(f - 1)]);
        for (int i = 1; i <= nd; ++i) {
            dir(i) = static_cast<float>(data.h()[std::size_t(i - 1)]);
            for (int f = 1; f <= nf; ++f)
                for (int d = 1; d <= 6; ++d) {
                    const std::complex<double> v = data.motion(d, f, i);
                    wfm(f, i, d) = cf(static_cast<float>(v.real()), static_cast<float>(v.imag()));
                }
        }
        depth = data.depth;
        title = data.text;
        title.resize(132, ' ');
        isympr = tarno_isympr;
        st = 0;
    };
    r.RWDCZVF = [&data, &calls](std::span<float> drift, std::span<float> damping, int& indicator,
                                std::span<float> fre, std::span<float> dir, int, int maxf, int maxd, int n, int& nf,
                                int& nd, int& length, std::string& text, ZvfMessages& lines, int& st) {
        if (!counted(data, calls, maxf, maxd, nf, nd, lines, st)) return;
        const bool dof6 = n == 6;
        const std::size_t md = std::size_t(maxd), mf = std::size_t(maxf), nn = std::size_t(n);
        for (int f = 1; f <= nf; ++f) fre[std::size_t(f - 1)] = static_cast<float>(data.fre[std::size_t(f - 1)]);
        for (int i = 1; i <= nd; ++i) {
            dir[std::size_t(i - 1)] = static_cast<float>(data.h()[std::size_t(i - 1)]);
            for (int f = 1; f <= nf; ++f)
                for (int d = 1; d <= n; ++d) {
                    const std::size_t at = std::size_t(i - 1) + md * (std::size_t(f - 1) + mf * std::size_t(d - 1));
                    drift[at] = static_cast<float>(data.drift(dof6, d, f, i));
                    if (data.damping)
                        for (int k = 1; k <= 3; ++k)
                            damping[at + md * mf * nn * std::size_t(k - 1)] =
                                static_cast<float>(data.damp(dof6, d, k, f, i));
                }
        }
        indicator = data.damping_indicator != -99 ? data.damping_indicator : (data.damping ? 1 : 0);
        text = data.text;
        text.resize(132, ' ');
        length = static_cast<int>(data.text.size());
        lines = {"Damping line 1", "Damping line 2", "Damping line 3", "Damping line 4"};
        st = data.reading_status;
    };
    r.READ_WAMIT_DRIFT = [&data, &calls](int, int, int pass, float, float, float, int&, int& periods,
                                         int& headings, int&, int&, int&, int n, std::span<float> fre,
                                         std::span<float> dir, std::span<float> drift, std::string& title, int& st) {
        ++calls.wamit;
        if (pass < 2) {
            periods = data.nf();
            headings = data.nh();
            return;
        }
        const bool dof6 = n == 6;
        const std::size_t e = std::size_t(headings), p = std::size_t(periods);
        for (int f = 1; f <= data.nf(); ++f) fre[std::size_t(f - 1)] = static_cast<float>(data.fre[std::size_t(f - 1)]);
        for (int i = 1; i <= data.nh(); ++i) {
            dir[std::size_t(i - 1)] = static_cast<float>(data.h()[std::size_t(i - 1)]);
            for (int f = 1; f <= data.nf(); ++f)
                for (int d = 1; d <= n; ++d)
                    drift[std::size_t(i - 1) + e * (std::size_t(f - 1) + p * std::size_t(d - 1))] =
                        static_cast<float>(data.drift(dof6, d, f, i));
        }
        title = " Identifier : Drift force coeff. from WAMIT file";
        title.resize(132, ' ');
        st = data.reading_status;
    };
}

// ---- the fixture -----------------------------------------------------------------

class ImportDriverTest : public dlgtest::LineMode {
protected:
    Calls calls;
    FileData data;
    // The vessel's tables as the drivers fill them.
    HydroArray<cf> wfm;
    HydroArray<float> wfm_fre, wfm_dir;
    VesselText wfm_id{};
    std::int32_t isympr = 7;
    float depth = 1000.0f;
    HydroArray<float> cwad, cwad_dir, cwad_fre, wddc;
    std::int32_t wddc_status = 5;
    VesselText cwad_id{};
    std::array<int, 11> units{5, 6, 10, 20, -2190, 14, 15, 16, 17, 72, 6};

    void SetUp() override {
        LineMode::SetUp();
        reset_import_readers();
        reset_equal_tol();
    }
    void TearDown() override {
        reset_import_readers();
        reset_equal_tol();
        reset_io_units();
        LineMode::TearDown();
    }
    // The dialogue in batch mode with the script's answers (a blank answer
    // keeps the body number 1); the report file REPORT.DAT on unit 20.
    void dialogue(const std::string& script = "\n\n\n\n") { begin(script, 1); }
    // A WAMIT file beside its log: the log exists in the scratch directory.
    std::string wamit_file(const std::string& name = "hull.4") {
        dir.write("hull.out", " WAMIT log stand-in\n");
        return name;
    }
};

// The WAMIT imports of the drivers on a file of the scratch directory,
// opened on unit 10 as the menu opens it, beside the semi-submersible's run.
class WamitImportTest : public ImportDriverTest {
protected:
    std::filesystem::path hydro;
    // The run's motion, drift and log files into the scratch directory.
    bool copy_run() {
        for (const char* name : {"semisub.4", "semisub.9", "semisub.out"})
            std::filesystem::copy_file(hydro / name, dir.path() / name,
                                       std::filesystem::copy_options::overwrite_existing);
        return true;
    }
    void open_numeric(const std::string& name) {
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Old;
        o.read_only = true;
        ASSERT_EQ(fio::open(10, (dir.path() / name).string(), o), 0) << name;
    }
    int motions(const std::string& name) {
        open_numeric(name);
        int status = 99;
        RWFMTRA(name, FILE_TYPE_WAMIT, wfm, wfm_fre, wfm_dir, wfm_id, isympr, depth, 10, 6, status);
        fio::close(10);
        return status;
    }
    int drift(const std::string& name) {
        open_numeric(name);
        int status = 99;
        RWACOF(name, FILE_TYPE_WAMIT, true, cwad, cwad_dir, cwad_fre, wddc, wddc_status, cwad_id, units, status);
        fio::close(10);
        return status;
    }
    // The mass import of a log, opened by its name as the menu opens it.
    HydroArray<float> mass_table, smass;
    std::array<float, 3> mass_r{};
    std::array<float, 9> stif{};
    std::array<float, 2> stif_r{};
    VesselText mass_id{}, stif_id{};
    int mass(const std::string& log) {
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Old;
        o.read_only = true;
        if (fio::open(10, log, o) != 0) return 99;
        int status = 99;
        RMASS(FILE_TYPE_WAMIT, 10, true, mass_table, smass, mass_r, stif, stif_r, mass_id, stif_id, 6, status);
        fio::close(10);
        return status;
    }
};

}  // namespace talvex::import_test
