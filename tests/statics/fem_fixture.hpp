// Lines for the finite-element line tests, written into the model store,
// and the closed-form elastic catenary on a level frictionless seabed as the
// independent truth.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "model/mooring_system.hpp"
#include "statics/fem_config.hpp"

namespace fem_fixture {

struct Segment {
    float length, weight, ea, dia;
    int nel;
    int buoy = 0;
};

struct Buoy {
    int number;
    std::vector<float> depth, force;  // force > 0 lifts
};

// Line 1 with characteristic 1 (finite elements) of the given segments,
// from the anchor up.
inline void define_line(const std::vector<Segment>& segs, int ibotco, float anbot, float fric,
                        float anchor_depth, float tmax, const std::vector<Buoy>& buoys = {}) {
    using namespace talvex;
    reset_model_store();
    reset_fem_line_state();
    MOORING_SYSTEM& ms = mooring_system();
    ms.lichar(1) = 1;
    ms.linpty(1) = 3;
    ms.npocha(1) = 40;
    ms.nseg(1) = static_cast<int>(segs.size());
    ms.ifseg(1) = 1;
    int total = 0;
    for (std::size_t k = 0; k < segs.size(); ++k) {
        const int s = static_cast<int>(k) + 1;
        const Segment& g = segs[k];
        ms.ieltyp(s) = 2;
        ms.nel(s) = g.nel;
        ms.ibuoy(s) = g.buoy;
        ms.nea(s) = 1;
        ms.sleng(s) = g.length;
        ms.dia(s) = g.dia;
        ms.emfact(s) = 1.0f;
        ms.emod(s) = g.ea / (0.7853982f * g.dia * g.dia);
        ms.uwiw(s) = g.weight;
        ms.watfac(s) = 0.87f;
        ms.cdn(s) = 1.2f;
        ms.cdl(s) = 0.4f;
        total += g.nel;
    }
    ms.nelsum(1) = total;
    ms.ibotco(1) = ibotco;
    ms.anbot(1) = anbot;
    ms.fric(1) = fric;
    ms.x3ganc(1) = anchor_depth;
    ms.tmax(1) = tmax;
    ms.nvl(1) = 1;
    for (const Buoy& b : buoys) {
        ms.nfz(b.number) = static_cast<int>(b.depth.size());
        for (std::size_t i = 0; i < b.depth.size(); ++i) {
            ms.zbuoy(b.number, static_cast<int>(i) + 1) = b.depth[i];
            ms.fbuoy(b.number, static_cast<int>(i) + 1) = b.force[i];
        }
        ms.cdh(b.number) = 0.0f;
    }
}

// The published OC3-Hywind line: anchor 320 m, fairlead 70 m deep.
inline Segment oc3(int nel) { return {902.2f, 698.094f, 384.243e6f, 0.09f, nel}; }

// Results of one LICON2 call.
struct Result {
    int istat = 99;
    float xdist = 0, ttop = 0, fxtop = 0, fytop = 0, fztop = 0, suspl = 0, botlen = 0, tanc = 0,
          angtop = 0;
    int itdn = -7;
    std::vector<float> prof, ntens, angl, comp;
    float depth(int node) const { return prof[3 * (node - 1) + 2]; }
};

inline Result licon2(int mode, float zanc, float zfair, float given, int istart = 0,
                     int nodes = 400, int lunit = 0, int ncur = 0,
                     std::vector<float> dep = {}, std::vector<float> cx = {},
                     std::vector<float> cy = {}) {
    Result r;
    r.prof.assign(3 * nodes, -1.0f);
    r.ntens.assign(nodes, -1.0f);
    r.angl.assign(nodes, -1.0f);
    r.comp.assign(nodes, -1.0f);
    if (mode == 1)
        r.fxtop = given;
    else
        r.xdist = given;
    talvex::LICON2(1, mode, zanc, zfair, ncur, dep, cx, cy, r.prof, r.ntens, r.angl, r.comp,
                   r.xdist, r.ttop, r.fxtop, r.fytop, r.fztop, r.suspl, r.botlen, r.tanc, istart,
                   r.angtop, r.itdn, lunit, r.istat);
    return r;
}

// Closed-form elastic catenary between an anchor on a level frictionless
// seabed and a fairlead h above it at horizontal distance X: horizontal
// force H, fairlead vertical force V, grounded unstretched length LB.
struct Catenary {
    double H = 0, V = 0, LB = 0;
    double T() const { return std::hypot(H, V); }
};

// Root of a rising function f on [lo, hi] by bisection.
template <class F>
double rising_root(F f, double lo, double hi) {
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (f(mid) < 0.0 ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// For a horizontal force H: the distance X, fairlead vertical force V and
// grounded length LB of the line that spans the height h.
inline Catenary seabed_shape(double H, double h, double L, double w, double ea, double& X) {
    Catenary c;
    c.H = H;
    auto height_grounded = [&](double Ls) {
        const double V = w * Ls;
        return (H / w) * (std::sqrt(1.0 + (V / H) * (V / H)) - 1.0) + V * V / (2.0 * ea * w) - h;
    };
    if (height_grounded(L) >= 0.0) {
        const double Ls = rising_root(height_grounded, 0.0, L);
        c.V = w * Ls;
        c.LB = L - Ls;
        X = c.LB + (H / w) * std::asinh(c.V / H) + H * L / ea;
    } else {
        // Fully suspended: the anchor force has the upward part Va >= 0.
        auto height = [&](double Va) {
            const double Vt = Va + w * L;
            return (std::hypot(H, Vt) - std::hypot(H, Va)) / w + (Vt * Vt - Va * Va) / (2.0 * w * ea) - h;
        };
        const double Va = rising_root(height, 0.0, 1e10);
        c.V = Va + w * L;
        c.LB = 0.0;
        X = (H / w) * (std::asinh(c.V / H) - std::asinh(Va / H)) + H * L / ea;
    }
    return c;
}

inline Catenary seabed_catenary(double X, double h, double L, double w, double ea) {
    // X rises with H: bisection on H in log scale.
    double lo = std::log(1.0), hi = std::log(1e10);
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        double x = 0.0;
        seabed_shape(std::exp(mid), h, L, w, ea, x);
        (x < X ? lo : hi) = mid;
    }
    double x = 0.0;
    return seabed_shape(std::exp(0.5 * (lo + hi)), h, L, w, ea, x);
}

}  // namespace fem_fixture
