// Lines for the single-line computation tests, written into the model
// store: line 1 on characteristic 1 of the given type and segments, with
// the line list, the fairlead and the anchor in place.
#pragma once

#include <vector>

#include "model/mooring_system.hpp"
#include "statics/fem_config.hpp"

namespace linecomp_test {

using namespace talvex;

struct Seg {
    float length, weight, ea, dia;
    int nel;
    int buoy = 0;
    float watfac = 0.87f;
};

// Line 1, characteristic 1 of type linpty (2 catenary, 3 finite elements);
// fairlead at (0, 0, fairlead_depth) in vessel axes, the anchor at distance
// x along global X1 at anchor_depth.
inline void build(int linpty, const std::vector<Seg>& segs, float anchor_depth, float fairlead_depth, int ibotco,
                  float x = 1000.0f, float tens = 1.0e6f) {
    reset_model_store();
    reset_fem_line_state();
    MOORING_SYSTEM& ms = mooring_system();
    mooring_sizes()(MS_NLIN) = 1;
    mooring_sizes()(MS_NCHAR) = 1;
    ms.line_list(1) = 1;
    ms.lichar(1) = 1;
    ms.intact(1) = 1;
    ms.tens(1) = tens;
    ms.xhor(1) = x;
    ms.x1ganc(1) = x;
    ms.linpty(1) = linpty;
    ms.npocha(1) = 40;
    ms.nvl(1) = 1;
    ms.nseg(1) = static_cast<int>(segs.size());
    ms.ifseg(1) = 1;
    ms.ibotco(1) = ibotco;
    ms.tpx3(1) = fairlead_depth;
    ms.x3ganc(1) = anchor_depth;
    ms.tmax(1) = 2.0e6f;
    int total = 0;
    for (std::size_t k = 0; k < segs.size(); ++k) {
        const int m = static_cast<int>(k) + 1;
        const Seg& s = segs[k];
        ms.ieltyp(m) = linpty == 3 ? 2 : 0;
        ms.nel(m) = s.nel;
        ms.ibuoy(m) = s.buoy;
        ms.nea(m) = 1;
        ms.sleng(m) = s.length;
        ms.dia(m) = s.dia;
        ms.emod(m) = s.ea / (0.7853982f * s.dia * s.dia);
        ms.emfact(m) = 1.0f;
        ms.uwiw(m) = s.weight;
        ms.watfac(m) = s.watfac;
        ms.cdn(m) = 1.2f;
        ms.cdl(m) = linpty == 3 ? 0.4f : 0.2f;
        total += s.nel;
    }
    ms.nelsum(1) = total;
    mooring_sizes()(MS_SEGUSED) = static_cast<int>(segs.size());
}

// Buoy b of constant vertical force (N, up positive) at every depth.
inline void set_buoy(int b, float force) {
    MOORING_SYSTEM& ms = mooring_system();
    ms.nfz(b) = 1;
    ms.zbuoy(b, 1) = 100.0f;
    ms.fbuoy(b, 1) = force;
    ms.cdh(b) = 0.0f;
    if (mooring_sizes()(MS_NBUOY) < b) mooring_sizes()(MS_NBUOY) = b;
}

// Line S3: chain 500 m, wire 500 m, chain 100 m, anchor 300 m and fairlead
// 15 m deep; element counts scaled by `fine`; a buoy number on one segment.
inline std::vector<Seg> s3(int fine, int buoy_segment, int buoy) {
    std::vector<Seg> s = {{500.0f, 1200.0f, 600e6f, 0.084f, 10 * fine},
                          {500.0f, 300.0f, 800e6f, 0.09f, 25 * fine},
                          {100.0f, 1200.0f, 600e6f, 0.084f, 5 * fine}};
    if (buoy_segment > 0) s[static_cast<std::size_t>(buoy_segment - 1)].buoy = buoy;
    return s;
}

// The published OC3-Hywind line.
inline Seg oc3(int nel) { return {902.2f, 698.094f, 384.243e6f, 0.09f, nel, 0, 0.916084f}; }

// One configuration through LICONF with its outputs.
struct Config {
    std::vector<float> coord, tens, angle, extra;
    float X = 0, T = 0, FX = 0, FY = 0, FZ = 0, SUSP = 0, GROUND = 0, TANCH = 0, A = 0;
    int ibot = 0, status = 99, nodes = 0;
};

}  // namespace linecomp_test
