// Small line models for the line-dynamics tests: segment rows, buoy
// tables and a static shape in the caller's axes (z is depth, down).
#pragma once

#include <cmath>
#include <vector>

#include "linedyn/fe_model.hpp"

namespace linedyn_test {

struct Segment {
    int nel;
    int ibuoy = 0;
    float length = 100.0f, dia = 0.1f, emod = 2.0e11f, emfact = 1.0f, uwiw = 500.0f, watfac = 0.87f;
    float cdn = 1.2f, cdl = 0.4f;
    std::vector<float> stresses = {}, strains = {};  // nea > 1 when given
};

struct Line {
    int NSEG = 0;
    std::vector<int> segi;    // (5, NSEG)
    std::vector<float> segr;  // (29, NSEG)
    std::vector<int> buoyi = std::vector<int>(2 * 20);
    std::vector<float> buoyr = std::vector<float>(17 * 20);
    std::vector<float> coords, tens, curr;  // (3, NNOD), NNOD, (3, NNOD)
    std::vector<float> vespos = std::vector<float>(6);
    int NNOD = 0;
};

inline Line make_line(const std::vector<Segment>& segs) {
    Line l;
    l.NSEG = static_cast<int>(segs.size());
    for (const Segment& s : segs) {
        const int nea = s.stresses.empty() ? 1 : static_cast<int>(s.stresses.size());
        l.segi.insert(l.segi.end(), {1, s.nel, s.ibuoy, nea, 0});
        std::vector<float> r(29, 0.0f);
        r[0] = s.length;
        r[1] = s.dia;
        r[2] = s.emod;
        r[3] = s.emfact;
        r[4] = s.uwiw;
        r[5] = s.watfac;
        r[6] = s.cdn;
        r[7] = s.cdl;
        r[8] = 1e7f;
        for (int k = 0; k < nea && nea > 1; ++k) {
            r[static_cast<std::size_t>(9 + k)] = s.stresses[static_cast<std::size_t>(k)];
            r[static_cast<std::size_t>(9 + nea + k)] = s.strains[static_cast<std::size_t>(k)];
        }
        l.segr.insert(l.segr.end(), r.begin(), r.end());
        l.NNOD += s.nel;
    }
    l.NNOD += 1;
    l.coords.assign(static_cast<std::size_t>(3 * l.NNOD), 0.0f);
    l.tens.assign(static_cast<std::size_t>(l.NNOD), 0.0f);
    l.curr.assign(static_cast<std::size_t>(3 * l.NNOD), 0.0f);
    return l;
}

// Buoy b with the force table (z, F) and its coefficients.
inline void set_buoy(Line& l, int b, const std::vector<float>& z, const std::vector<float>& f, float cdh,
                     float cdv, float bmass, float cmh, float cmv) {
    const int nfz = static_cast<int>(z.size());
    l.buoyi[static_cast<std::size_t>(2 * (b - 1))] = nfz;
    l.buoyi[static_cast<std::size_t>(2 * (b - 1) + 1)] = 1;
    float* r = l.buoyr.data() + 17 * (b - 1);
    for (int k = 0; k < nfz; ++k) {
        r[k] = z[static_cast<std::size_t>(k)];
        r[nfz + k] = f[static_cast<std::size_t>(k)];
    }
    r[2 * nfz] = cdh;
    r[2 * nfz + 1] = cdv;
    r[2 * nfz + 2] = bmass;
    r[2 * nfz + 3] = cmh;
    r[2 * nfz + 4] = cmv;
}

// Nodes evenly along a sagging curve from the anchor (0, 0, depth) to the
// fairlead (span, 0, fairlead_depth), with a uniform static tension.
inline void sag_shape(Line& l, float span, float depth, float fairlead_depth, float sag, float tension) {
    for (int n = 0; n < l.NNOD; ++n) {
        const double s = static_cast<double>(n) / (l.NNOD - 1);
        const double z = depth + (fairlead_depth - depth) * s + sag * 4.0 * s * (1.0 - s);
        l.coords[static_cast<std::size_t>(3 * n)] = static_cast<float>(span * s);
        l.coords[static_cast<std::size_t>(3 * n + 1)] = static_cast<float>(0.1 * span * s * s);
        l.coords[static_cast<std::size_t>(3 * n + 2)] = static_cast<float>(z);
        l.tens[static_cast<std::size_t>(n)] = tension;
    }
}

// Chain - wire - chain, the middle segment carrying buoy 1 at its start.
inline Line three_segment_line(int nel_each, bool buoy) {
    Segment chain{nel_each};
    chain.dia = 0.12f;
    chain.uwiw = 2500.0f;
    chain.emod = 6.0e10f;
    chain.cdn = 2.4f;
    chain.cdl = 1.15f;
    Segment wire{nel_each};
    wire.dia = 0.09f;
    wire.uwiw = 350.0f;
    wire.watfac = 0.85f;
    wire.emod = 1.0e11f;
    wire.ibuoy = buoy ? 1 : 0;
    Line l = make_line({chain, wire, chain});
    if (buoy) set_buoy(l, 1, {0.0f, 50.0f, 100.0f}, {2.0e5f, 1.9e5f, 1.7e5f}, 0.6f, 0.8f, 20000.0f, 0.5f, 0.7f);
    sag_shape(l, 600.0f, 150.0f, 10.0f, 30.0f, 1.0e6f);
    return l;
}

}  // namespace linedyn_test
