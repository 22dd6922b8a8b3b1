// Mooring models of the catenary line tests: lines built segment by segment
// in the model store, and a call of LICON1 with its outputs.
#pragma once

#include <vector>

#include "model/mooring_system.hpp"
#include "statics/catline_characteristic.hpp"
#include "statics/catline_solver.hpp"

namespace catline_test {

using namespace talvex;

struct SegSpec {
    float length, weight_in_water, ea, dia;
    int nel;
    int buoy = 0;          // buoy at the segment's lower end (0 none)
    float watfac = 0.87f;  // weight in water / weight in air
    int ieltyp = 0;
};

// Line 1 with characteristic 1 made of the given segments (anchor first).
// EA is given directly: emod is set so that emod * pi/4 * dia^2 = EA.
inline void build_line(const std::vector<SegSpec>& segs, float anchor_depth, float fairlead_depth,
                       int ibotco, float anbot = 0.0f, float fric = 0.0f, int npocha = 40,
                       float tmax = 2.0e6f) {
    reset_model_store();
    reset_licha1_state();
    auto& ms = mooring_system();
    mooring_sizes()(MS_NLIN) = 1;
    mooring_sizes()(MS_NCHAR) = 1;
    ms.line_list(1) = 1;
    ms.lichar(1) = 1;
    ms.linpty(1) = 2;
    ms.npocha(1) = npocha;
    ms.nseg(1) = static_cast<int>(segs.size());
    ms.ifseg(1) = 1;
    ms.ibotco(1) = ibotco;
    ms.nvl(1) = 1;
    ms.anbot(1) = anbot;
    ms.fric(1) = fric;
    ms.tpx3(1) = fairlead_depth;
    ms.x3ganc(1) = anchor_depth;
    ms.tmax(1) = tmax;
    int nelsum = 0;
    for (std::size_t k = 0; k < segs.size(); ++k) {
        const int m = static_cast<int>(k) + 1;
        const SegSpec& s = segs[k];
        ms.ieltyp(m) = s.ieltyp;
        ms.nel(m) = s.nel;
        ms.ibuoy(m) = s.buoy;
        ms.nea(m) = 1;
        ms.sleng(m) = s.length;
        ms.dia(m) = s.dia;
        ms.emod(m) = s.ea / (0.7853982f * s.dia * s.dia);
        ms.emfact(m) = 1.0f;
        ms.uwiw(m) = s.weight_in_water;
        ms.watfac(m) = s.watfac;
        ms.cdn(m) = 1.2f;
        ms.cdl(m) = 0.2f;
        nelsum += s.nel;
    }
    ms.nelsum(1) = nelsum;
    mooring_sizes()(MS_SEGUSED) = static_cast<int>(segs.size());
}

// A one-point buoy record: constant vertical force fbuoy (N, up positive).
inline void set_buoy(int b, float fbuoy, float cdh = 0.0f) {
    auto& ms = mooring_system();
    ms.nfz(b) = 1;
    ms.zbuoy(b, 1) = 0.0f;
    ms.fbuoy(b, 1) = fbuoy;
    ms.cdh(b) = cdh;
    if (mooring_sizes()(MS_NBUOY) < b) mooring_sizes()(MS_NBUOY) = b;
}

struct Result {
    std::vector<float> coord, tens, angle, defic, tseg;
    float X = 0, T = 0, TX = 0, TZ = 0, SUSP = 0, GROUND = 0, TANCH = 0, A = 0;
    int itouch = 0, status = 99;
    float x(int n) const { return coord[3 * (n - 1)]; }
    float depth(int n) const { return coord[3 * (n - 1) + 2]; }
};

// LICON1 on line 1: ibcond 1 with T (N), 2 with X (m).
inline Result licon1(int ibcond, float value, float anchor_depth, float fairlead_depth,
                     int unit = -1, int ncur = 0, const float* zlev = nullptr,
                     const float* u = nullptr, const float* v = nullptr, int idefa = 0,
                     float a = 0.0f) {
    Result r;
    const int nodes = LICON1_NODE_COUNT(1, 0);
    const int n = nodes > 0 ? nodes : 1;
    r.coord.assign(3 * n, 0.0f);
    r.tens.assign(n, 0.0f);
    r.angle.assign(n, 0.0f);
    r.defic.assign(n, 0.0f);
    r.tseg.assign(2 * 20, 0.0f);
    if (ibcond == 1)
        r.T = value;
    else
        r.X = value;
    r.A = a;
    static const float none[1] = {0.0f};
    LICON1(1, ibcond, anchor_depth, fairlead_depth, 0, 0, 1, r.tseg.data(), ncur,
           zlev ? zlev : none, u ? u : none, v ? v : none, r.coord.data(), r.tens.data(),
           r.angle.data(), r.defic.data(), r.X, r.T, r.TX, r.TZ, r.SUSP, r.GROUND, r.TANCH, idefa,
           r.A, r.itouch, unit, r.status);
    return r;
}

}  // namespace catline_test
