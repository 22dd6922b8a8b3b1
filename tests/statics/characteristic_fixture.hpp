// Shared helpers of the characteristic-table tests: a fresh model store,
// capture of the reports written on a unit, and tables built from closed
// forms.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/shared_blocks.hpp"
#include "services/io_units.hpp"
#include "services/tvqerr.hpp"
#include "model/mooring_system.hpp"
#include "platform/fio/fio.hpp"
#include "statics/characteristic_tables.hpp"
#include "support/scratch.hpp"

namespace chartest {

inline constexpr int REPORT_UNIT = 41;

// A clean model store, hint and error flag; the short error reports
// (TVQERR_LINES) go to a scratch file on REPORT_UNIT, read back by
// reports().
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        talvex::reset_run_state();
        talvex::ERRFLAG_CLEAR();
        talvex::reset_io_units();
        file_ = (dir_ / "reports.txt").string();
        fio::OpenOptions o;
        o.status = fio::OpenStatus::New;
        ASSERT_EQ(fio::open(REPORT_UNIT, file_, o), 0);
        talvex::io_units().error_unit() = REPORT_UNIT;
    }
    void TearDown() override {
        fio::close(REPORT_UNIT);
        talvex::reset_io_units();
        talvex::ERRFLAG_CLEAR();
    }
    // Everything reported so far (the unit is flushed first).
    std::string reports() {
        fio::flush(REPORT_UNIT);
        return e2e::read_file(file_);
    }
    // Defines line `line` with characteristic c of npocha points and nvl
    // levels.
    static void define_line(int line, int c, int npocha, int nvl) {
        talvex::MOORING_SYSTEM& m = talvex::mooring_system();
        m.lichar(line) = c;
        m.npocha(c) = npocha;
        m.nvl(c) = nvl;
    }

    e2e::ScratchDir dir_;
    std::string file_;
};

// A (points, levels) table, point index fastest.
struct Table {
    int P = 0, L = 0;
    std::vector<float> v;
    Table() = default;
    Table(int p, int l, float fill = 0.0f) : P(p), L(l), v(static_cast<std::size_t>(p * l), fill) {}
    float& operator()(int p, int l) { return v[static_cast<std::size_t>((l - 1) * P + p - 1)]; }
    float operator()(int p, int l) const { return v[static_cast<std::size_t>((l - 1) * P + p - 1)]; }
    talvex::CharTableIn in() const { return talvex::CharTableIn(v.data(), P, L); }
    talvex::CharTableOut out() { return talvex::CharTableOut(v.data(), P, L); }
};

// The seven tables of a characteristic, in storage order names.
struct Characteristic {
    Table xl, ten, tx, ty, tz, susp, tena;
    std::vector<float> zl;
    Characteristic(int p, int l)
        : xl(p, l), ten(p, l), tx(p, l), ty(p, l), tz(p, l), susp(p, l), tena(p, l), zl(static_cast<std::size_t>(l), 0.0f) {}
    int P() const { return xl.P; }
    int L() const { return xl.L; }
};

// Column k (0 ten, 1 tx, 2 ty, 3 tz, 4 susp, 5 tena) of level l: a rising
// quadratic in x times scale, which every three-point parabola reproduces.
inline double quadratic_column(int k, int l, double x, double scale = 1.0) {
    const double a = 1000.0 * (k + 1) + 300.0 * l, b = 3.0 + k + 2.0 * l, c = 0.002 * (k + 1) + 0.001 * l;
    return scale * (a + b * x + c * x * x);
}

// Two levels (z = 100 and 120 m) of those columns tabulated at different
// distances: level 1 on 40 points spaced quadratically over 300..1200 m,
// level 2 on 40 points evenly over 250..1500 m, so that a distance sits at
// different indices on the two levels.
inline Characteristic two_grids(double scale = 1.0) {
    Characteristic c(40, 2);
    for (int p = 1; p <= 40; ++p) {
        const double s = (p - 1) / 39.0;
        c.xl(p, 1) = static_cast<float>(300.0 + 900.0 * s * s);
        c.xl(p, 2) = static_cast<float>(250.0 + 1250.0 * s);
        for (int l = 1; l <= 2; ++l) {
            const double x = c.xl(p, l);
            Table* cols[6] = {&c.ten, &c.tx, &c.ty, &c.tz, &c.susp, &c.tena};
            for (int k = 0; k < 6; ++k) (*cols[k])(p, l) = static_cast<float>(quadratic_column(k, l, x, scale));
        }
    }
    c.zl = {100.0f, 120.0f};
    return c;
}

// Direct lookup in c through XLZLTEN; results in storage order.
struct Lookup {
    float ten = -1, tx = -1, ty = -1, tz = -1, susp = -1, tena = -1;
    int outside = 77, status = 77;
};

inline Lookup xlzlten(const Characteristic& c, int mode, float x, float z, int unit = 6,
                      std::optional<int> npocha = std::nullopt,
                      std::optional<int> nvl = std::nullopt) {
    Lookup r;
    talvex::XLZLTEN(mode, x, z, c.ten.in(), c.tx.in(), c.ty.in(), c.tz.in(), c.susp.in(),
                    c.tena.in(), c.xl.in(), npocha.value_or(c.P()), c.zl.data(),
                    nvl.value_or(c.L()), r.ten, r.tx, r.ty, r.tz, r.susp, r.tena, r.outside,
                    r.status, unit);
    return r;
}

// The inverse use: tension as abscissa, distance in the place of the first
// ordinate (returned in ten).
inline Lookup xlzlten_inverse(const Characteristic& c, int mode, float t, float z) {
    Lookup r;
    talvex::XLZLTEN(mode, t, z, c.xl.in(), c.tx.in(), c.ty.in(), c.tz.in(), c.susp.in(),
                    c.tena.in(), c.ten.in(), c.P(), c.zl.data(), c.L(), r.ten, r.tx, r.ty, r.tz,
                    r.susp, r.tena, r.outside, r.status, 6);
    return r;
}

// ---- closed-form elastic catenary with a frictionless seabed --------------------
// Line of unstretched length Lu, weight in water w per metre, axial stiffness
// EA, fairlead h above the anchor, horizontal distance X.  Part of the line
// may rest on the seabed.  Solved in double precision by Newton's method on
// the fairlead tension components (H, V).
struct CatenaryState {
    double H = 0, V = 0;  // fairlead components, N
    double T() const { return std::hypot(H, V); }
    double anchor = 0;     // tension at the anchor, N
    double suspended = 0;  // unstretched suspended length, m
};

struct ElasticCatenary {
    double Lu, w, EA, h;

    // Fairlead position (x, z) relative to the anchor for components (H, V).
    void shape(double H, double V, double& x, double& z) const {
        const double vh = V / H;
        if (V < w * Lu) {
            // Resting part Lu - V/w on a frictionless bottom.
            x = Lu - V / w + H / w * std::asinh(vh) + H * Lu / EA;
            z = H / w * (std::sqrt(1.0 + vh * vh) - 1.0) + V * V / (2.0 * EA * w);
        } else {
            const double va = (V - w * Lu) / H;
            x = H / w * (std::asinh(vh) - std::asinh(va)) + H * Lu / EA;
            z = H / w * (std::sqrt(1.0 + vh * vh) - std::sqrt(1.0 + va * va)) +
                (V * Lu - w * Lu * Lu / 2.0) / EA;
        }
    }

    // The state with horizontal tension H: V from the fairlead height by
    // bisection (z rises with V), then X.
    CatenaryState at_horizontal(double H, double& X) const {
        double lo = 0.0, hi = 1.0;
        double x = 0, z = 0;
        do {
            hi *= 2.0;
            shape(H, hi * w, x, z);
        } while (z < h);
        hi *= w;
        for (int it = 0; it < 200; ++it) {
            const double mid = 0.5 * (lo + hi);
            shape(H, mid, x, z);
            (z < h ? lo : hi) = mid;
        }
        const double V = 0.5 * (lo + hi);
        shape(H, V, X, z);
        CatenaryState s;
        s.H = H;
        s.V = V;
        s.suspended = std::min(Lu, V / w);
        s.anchor = V < w * Lu ? H : std::hypot(H, V - w * Lu);
        return s;
    }

    CatenaryState at(double X, double H0 = 5.0e5, double V0 = 5.0e5) const {
        double H = H0, V = V0;
        for (int it = 0; it < 100; ++it) {
            double x = 0, z = 0;
            shape(H, V, x, z);
            const double fx = x - X, fz = z - h;
            if (std::fabs(fx) < 1e-10 && std::fabs(fz) < 1e-10) break;
            const double dH = 1e-3 * H, dV = 1e-3 * V;
            double xh = 0, zh = 0, xv = 0, zv = 0;
            shape(H + dH, V, xh, zh);
            shape(H, V + dV, xv, zv);
            const double a = (xh - x) / dH, b = (xv - x) / dV, c = (zh - z) / dH, d = (zv - z) / dV;
            const double det = a * d - b * c;
            double sH = (d * fx - b * fz) / det;
            double sV = (a * fz - c * fx) / det;
            // Keep the tensions positive.
            while (H - sH <= 0 || V - sV <= 0) {
                sH *= 0.5;
                sV *= 0.5;
            }
            H -= sH;
            V -= sV;
        }
        CatenaryState s;
        s.H = H;
        s.V = V;
        s.suspended = std::min(Lu, V / w);
        s.anchor = V < w * Lu ? H : std::hypot(H, V - w * Lu);
        return s;
    }
};

// The OC3-Hywind mooring line: 902.2 m, 698.094 N/m in water, EA 384.243 MN,
// fairlead 250 m above the anchor.
inline ElasticCatenary oc3_line() { return ElasticCatenary{902.2, 698.094, 384.243e6, 250.0}; }

}  // namespace chartest
