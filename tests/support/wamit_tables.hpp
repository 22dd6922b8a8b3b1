// The WAMIT numeric readers called the way the import drivers call them:
// the scan pass, tables sized from it (one heading place more than the
// heading count), then the read pass.  Shared by the reader tests, the
// hydro_dump tool and the fuzz targets.
#pragma once

#include <array>
#include <complex>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "hydro/readers/rmawam.hpp"
#include "hydro/readers/wamit.hpp"

namespace talvex::wamit_test {

struct ScanCounts {
    int status = 0;     // of the last pass run
    bool read = false;  // the read pass ran
    int title_flag = 0, periods = 0, headings = 0, block = 0, period_order = 0, heading_order = 0;
    std::string title;
    std::vector<float> fre, dir;
};

struct DriftTables : ScanCounts {
    int dof = 6;
    std::vector<float> drift;  // (heading place, period, dof)
    float at(int heading, int period, int k) const {
        const std::size_t e = static_cast<std::size_t>(headings + 1), p = static_cast<std::size_t>(periods);
        return drift[static_cast<std::size_t>(heading - 1) + e * (static_cast<std::size_t>(period - 1) + p * static_cast<std::size_t>(k - 1))];
    }
};

struct RaoTables : ScanCounts {
    std::vector<std::complex<float>> motion;  // (mode, period, heading place)
    std::complex<float> at(int mode, int period, int heading) const {
        const std::size_t p = static_cast<std::size_t>(periods);
        return motion[static_cast<std::size_t>(mode - 1) + 6 * (static_cast<std::size_t>(period - 1) + p * static_cast<std::size_t>(heading - 1))];
    }
};

// Tables are allocated only when periods x (headings + 1) x 6 stays within
// max_cells; otherwise the read pass does not run.
inline constexpr std::size_t ANY_SIZE = std::numeric_limits<std::size_t>::max();

inline bool fits(const ScanCounts& s, std::size_t max_cells) {
    const double cells = static_cast<double>(s.periods) * (static_cast<double>(s.headings) + 1.0) * 6.0;
    return s.periods >= 1 && s.headings >= 1 && cells <= static_cast<double>(max_cells) && cells < 4.0e9;
}

inline DriftTables read_drift(int lun, int iuerr, float length, float gravity, float density, int dof,
                              std::size_t max_cells = ANY_SIZE) {
    DriftTables t;
    t.dof = dof;
    READ_WAMIT_DRIFT(lun, iuerr, 1, length, gravity, density, t.title_flag, t.periods, t.headings, t.block,
                     t.period_order, t.heading_order, dof, {}, {}, {}, t.title, t.status);
    if (t.status != 0 || !fits(t, max_cells)) return t;
    const std::size_t p = static_cast<std::size_t>(t.periods), e = static_cast<std::size_t>(t.headings + 1);
    t.fre.assign(p, 0.0f);
    t.dir.assign(e, -99.0f);  // the last place must stay untouched
    t.drift.assign(p * e * static_cast<std::size_t>(dof), 0.0f);
    int extent = t.headings + 1;
    READ_WAMIT_DRIFT(lun, iuerr, 2, length, gravity, density, t.title_flag, t.periods, extent, t.block,
                     t.period_order, t.heading_order, dof, t.fre, t.dir, t.drift, t.title, t.status);
    t.read = true;
    return t;
}

inline RaoTables read_rao(int lun, int iuerr, float length, std::size_t max_cells = ANY_SIZE) {
    RaoTables t;
    READ_WAMIT_RAO(lun, iuerr, 1, length, t.title_flag, t.periods, t.headings, t.period_order, t.heading_order, {},
                   {}, {}, t.title, t.status);
    if (t.status != 0 || !fits(t, max_cells)) return t;
    const std::size_t p = static_cast<std::size_t>(t.periods), e = static_cast<std::size_t>(t.headings + 1);
    t.fre.assign(p, 0.0f);
    t.dir.assign(e, -99.0f);
    t.motion.assign(6 * p * e, {});
    int extent = t.headings + 1;
    READ_WAMIT_RAO(lun, iuerr, 2, length, t.title_flag, t.periods, extent, t.period_order, t.heading_order, t.fre,
                   t.dir, t.motion, t.title, t.status);
    t.read = true;
    return t;
}

// The mass reader on the log on unit, with matrices of n degrees of freedom.
struct MassTables {
    int status = -9;
    HydroArray<float> total, structure, restoring;
    std::array<float, 3> mass_r{9, 9, 9};
    std::array<float, 2> stif_r{9, 9};
    std::string mass_id, stif_id;
};

inline MassTables read_mass(int unit, int n, int iuerr) {
    MassTables r;
    r.total.allocate({n, n});
    r.structure.allocate({n, n});
    r.restoring.allocate({3, 3});
    RMAWAM(unit, n, r.total, r.structure, r.mass_r, r.restoring, r.stif_r, r.mass_id, r.stif_id, iuerr, r.status);
    return r;
}

}  // namespace talvex::wamit_test
