// Incremental Newton-Raphson solution of the cable model: the increments
// remove the unbalanced force of the start configuration step by step; in
// each iteration the tangent system is rebuilt from the coordinates, solved
// in band storage and the correction added to the coordinates.
#include "statics/cable_solver.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "platform/fio/fio.hpp"
#include "statics/cable_band.hpp"
#include "statics/cable_element.hpp"
#include "statics/cable_loads.hpp"
#include "numerics/zero_real8_array.hpp"

namespace talvex {

namespace {

constexpr double kPivotTolerance = double(5e-10f);

std::string fmt(const char* f, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

int nearest_int(float v) { return static_cast<int>(std::lround(v)); }

struct BottomPlane {
    double an = 0, bn = 0, cn = 0, d0 = 0, bostif = 0, redfac = 0;
};

BottomPlane bottom_plane(const CABLE_MODEL& m) {
    BottomPlane p;
    const float* b = m.botdat;
    p.an = b[3];
    p.bn = b[4];
    p.cn = b[5];
    p.d0 = static_cast<double>(-(b[0] * b[3] + b[1] * b[4] + b[2] * b[5]));
    p.bostif = b[6];
    p.redfac = b[7];
    return p;
}

void write_dump(const CABLE_MODEL& m, int iudump, std::vector<std::byte>* buf) {
    if (iudump < 1 || buf == nullptr) return;
    const std::size_t nc = 3 * static_cast<std::size_t>(m.nnod) * sizeof(double);
    const std::size_t nl = 3 * static_cast<std::size_t>(m.nel) * sizeof(float);
    const std::size_t nf = 6 * static_cast<std::size_t>(m.nel) * sizeof(double);
    if (buf->size() < nc + nl + nf) return;
    std::memcpy(buf->data(), m.coord.data(), nc);
    std::memcpy(buf->data() + nc, m.elload.data(), nl);
    std::memcpy(buf->data() + nc + nl, m.elfor.data(), nf);
    fio::write_record(iudump, buf->data(), nc + nl + nf);
}

bool check_fail(const CABLE_MODEL& m, const std::string& why) {
    cable_message(m.unit, "** Error in routine CABSOL **");
    cable_message(m.unit, " " + why);
    return true;
}

// Line search along a step d: g(a) = d . r(u + a d), the work of the
// unbalanced force r on the step, falls from g(0) > 0 (a descent direction of
// the potential energy) and changes sign at the energy minimum along d.  A
// trial is accepted when |g(a)| <= kSlopeRatio g(0), or when the full step
// still falls short of the minimum; otherwise the minimum is bracketed and
// the next trial taken inside the bracket, at most kMaxTrials times per step.
constexpr int kMaxTrials = 3;
constexpr double kSlopeRatio = 0.5;
constexpr double kMinCut = 0.25;
// Steps that move no node further than this (m) are taken as they are: their
// work is down at the rounding of the unbalanced force.
constexpr double kSmallStep = 0.01;
// Most assemblies of a first increment whose start belongs to the path of
// the predictor.
constexpr int kEasyIncrement = 3;

double dot(const double* x, const double* y, int n) {
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += x[i] * y[i];
    return s;
}

// Coordinates += f * step for every free dof.
void move_nodes(CABLE_MODEL& m, double f) {
    const double* d = m.step.data();
    for (int k = 0; k < m.ndof; ++k) {
        const int I = m.idnum[k];
        if (I > 0) m.coord[k] += f * d[I - 1];
    }
}

void not_converged(const CABLE_MODEL& m, double tol, int assemblies, double test, int& maxit, int& status) {
    status = 1;
    maxit = assemblies;
    if (m.unit >= 1) {
        cable_message(m.unit, "** Warning from routine BCAFE3 **");
        cable_message(m.unit, "Number of iterations ........: " + std::to_string(assemblies));
        cable_message(m.unit, fmt("Specified tolerance..........: %13.5E", tol));
        cable_message(m.unit, fmt("Obtained accuracy............: %13.5E", test));
    }
}

}  // namespace

double VNORM(const double* x, int n, int inorm) {
    double s = 0.0;
    if (n <= 0) return 0.0;
    if (inorm == 1) {
        for (int i = 0; i < n; ++i) s += std::fabs(x[i]);
    } else if (inorm == 2) {
        for (int i = 0; i < n; ++i) s += x[i] * x[i];
        s = std::sqrt(s);
    } else {
        for (int i = 0; i < n; ++i) s = std::max(s, std::fabs(x[i]));
    }
    return s;
}

double EXPDEC(double x, double p, double pred) {
    const double em1 = double(1.7182817f);
    const double e = double(2.7182817f);
    const double c = 1.0 - em1 * p / (1.0 - p);
    const double v = (c - std::exp(std::pow(x, pred))) / (c - e);
    return std::clamp(v, 0.0, 1.0);
}

double ARTSTF(float cofac, float vafac, float pred, int ipred, int it, int maxit, float astif) {
    double b = 1.0;
    if (it > 1) {
        const double lnp = std::log(static_cast<double>(it)) * std::log(static_cast<double>(pred));
        if (ipred == 1) {
            b = lnp < 20.0 ? std::pow(static_cast<double>(it), -static_cast<double>(pred)) : 0.0;
        } else if (ipred == 2) {
            if (lnp < 20.0) {
                double pw = 1.0;
                for (int k = 0; k < it; ++k) pw *= pred;
                b = 1.0 / pw;
            } else {
                b = 0.0;
            }
        } else {
            const float x = 1.0f - static_cast<float>(it) / static_cast<float>(std::max(maxit, 1));
            b = EXPDEC(x, 0.0, pred);
        }
    }
    return static_cast<double>(astif) * (static_cast<double>(cofac) + static_cast<double>(vafac) * b);
}

void ADDDIA(int n, double* sysmat, double a) {
    for (int i = 0; i < n; ++i) sysmat[i] += a;
}

double DIAMEA(const double* sysmat, int n) {
    if (n <= 0) return 0.0;
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += sysmat[i];
    return s / n;
}

void UPDCRD(int ndof, const int* idnum, double* coord, const double* resid) {
    for (int k = 0; k < ndof; ++k) {
        if (idnum[k] > 0) coord[k] += resid[idnum[k] - 1];
    }
}

void NODPRT(const CABLE_MODEL& m) {
    cable_message(m.unit, "  Node            X               Y               Z");
    char buf[96];
    for (int n = 1; n <= m.nnod; ++n) {
        const double* p = m.coord.data() + 3 * (n - 1);
        std::snprintf(buf, sizeof buf, "%6d %15.6E %15.6E %15.6E", n, p[0], p[1], p[2]);
        cable_message(m.unit, buf);
    }
}

void ELFPRT(const CABLE_MODEL& m) {
    cable_message(m.unit, " Element       FX1         FY1         FZ1         FX2         FY2         FZ2");
    char buf[128];
    for (int e = 1; e <= m.nel; ++e) {
        const double* f = m.elfor.data() + 6 * (e - 1);
        std::snprintf(buf, sizeof buf, "%6d %11.4E %11.4E %11.4E %11.4E %11.4E %11.4E", e, f[0], f[1], f[2],
                      f[3], f[4], f[5]);
        cable_message(m.unit, buf);
    }
}

void ELQPRT(const CABLE_MODEL& m) {
    cable_message(m.unit, " Element       QX          QY          QZ");
    char buf[96];
    for (int e = 1; e <= m.nel; ++e) {
        const float* q = m.elload.data() + 3 * (e - 1);
        std::snprintf(buf, sizeof buf, "%6d %11.4E %11.4E %11.4E", e, double(q[0]), double(q[1]),
                      double(q[2]));
        cable_message(m.unit, buf);
    }
}

int cable_model_check(const CABLE_MODEL& m) {
    auto fail = [&](const std::string& why) {
        check_fail(m, why);
        return -1;
    };
    auto sz = [](const auto& v) { return static_cast<long>(v.size()); };
    if (m.nel < 0 || m.nnod < 0 || m.neq < 0 || m.mband < 0) return fail("Negative model size");
    if (m.ndof != 3 * m.nnod) return fail("Number of dofs is not three per node");
    if (m.neq > m.ndof) return fail("More unknowns than dofs");
    if (m.neq > 0 && m.mband < 1) return fail("Band width below 1");
    if (sz(m.coord) < 3L * m.nnod || sz(m.idnum) < 3L * m.nnod) return fail("Node arrays too short");
    if (sz(m.conn) < 2L * m.nel || sz(m.icrsmt) < m.nel || sz(m.eleng) < m.nel || sz(m.elload) < 3L * m.nel ||
        sz(m.elfor) < 6L * m.nel)
        return fail("Element arrays too short");
    if ((m.ilump == 1 || m.ibot > 1) && sz(m.icont) < m.nel) return fail("Contact flags too short");
    if (sz(m.resid) < m.neq || sz(m.resst) < m.neq || sz(m.res0) < m.neq ||
        sz(m.sysmat) < static_cast<long>(m.neq) * m.mband)
        return fail("Work arrays too short");
    if (m.ldcrs < 4) return fail("Cross-section data need four rows");
    for (int k = 0; k < m.ndof; ++k) {
        if (m.idnum[k] < 0 || m.idnum[k] > m.neq) return fail("Equation number out of range");
    }
    for (int e = 1; e <= m.nel; ++e) {
        const int t = m.icrsmt[e - 1];
        if (t < 1 || t > sz(m.ea) || static_cast<long>(t) * m.ldcrs > sz(m.crsdat))
            return fail("Cross-section type out of range in element " + std::to_string(e));
        int lo = 0, hi = 0;
        for (int end = 0; end < 2; ++end) {
            const int n = m.conn[2 * (e - 1) + end];
            if (n < 1 || n > m.nnod) return fail("Node out of range in element " + std::to_string(e));
            for (int d = 0; d < 3; ++d) {
                const int I = m.idnum[3 * (n - 1) + d];
                if (I > 0) {
                    lo = lo == 0 ? I : std::min(lo, I);
                    hi = std::max(hi, I);
                }
            }
        }
        if (lo > 0 && hi - lo + 1 > m.mband)
            return fail("Band width too small for element " + std::to_string(e));
    }
    if (m.ibot > 0) {
        const float* b = m.botdat;
        if (b[3] == 0.0f && b[4] == 0.0f && b[5] == 0.0f) return fail("Zero bottom normal");
        for (int n = 1; n <= m.nnod; ++n) {
            int lo = 0, hi = 0;
            for (int d = 0; d < 3; ++d) {
                const int I = m.idnum[3 * (n - 1) + d];
                if (I > 0) {
                    lo = lo == 0 ? I : std::min(lo, I);
                    hi = std::max(hi, I);
                }
            }
            if (lo > 0 && hi - lo + 1 > m.mband) return fail("Band width too small for bottom springs");
        }
    }
    if (m.ncur > 0 && (m.lcur == 1 || m.lcur == 2 || m.lcur == -1)) {
        const long need = m.lcur == -1 ? m.nnod : m.ncur;
        if (m.lcur == -1 && m.ncur != m.nnod) return fail("Current per node needs one vector per node");
        if (sz(m.cuxvel) < need || sz(m.cuyvel) < need || (m.lcur != 1 && sz(m.cuzvel) < need) ||
            (m.lcur != -1 && sz(m.curlev) < need))
            return fail("Current arrays too short");
    }
    if (m.nspri > 0) {
        if (sz(m.isprdat) < 2L * m.nspri || sz(m.isptyp) < 2L * m.nsprit)
            return fail("Spring arrays too short");
        for (int i = 0; i < m.nspri; ++i) {
            const int k = m.isprdat[2 * i], t = m.isprdat[2 * i + 1];
            if (k < 1 || k > m.ndof || t < 1 || t > m.nsprit) return fail("Spring dof or type out of range");
        }
        for (int t = 0; t < m.nsprit; ++t) {
            const long nsp = m.isptyp[2 * t], start = m.isptyp[2 * t + 1];
            if (nsp > 0 && (start < 1 || start - 1 + 2 * nsp > sz(m.sprcur)))
                return fail("Spring curve out of range");
        }
    }
    if (m.nforc > 0) {
        if (sz(m.ifordof) < m.nforc || sz(m.force) < m.nforc) return fail("Force arrays too short");
        for (int i = 0; i < m.nforc; ++i) {
            if (m.ifordof[i] < 1 || m.ifordof[i] > m.ndof) return fail("Force dof out of range");
        }
    }
    if (m.nbody > 0) {
        if (sz(m.ibodat) < 2L * m.nbody || sz(m.btydat) < 3L * m.nbtyp) return fail("Body arrays too short");
        for (int i = 0; i < m.nbody; ++i) {
            const int n = m.ibodat[2 * i], t = m.ibodat[2 * i + 1];
            if (n < 1 || n > m.nnod || t < 1 || t > m.nbtyp) return fail("Body node or type out of range");
        }
    }
    return 0;
}

void BCAFE3(CABLE_MODEL& m, std::vector<double>& resid, double tol, bool springs, int ipred, float cofac,
            float vafac, float pred, float& astif, int& maxit, bool use_start, int iudump,
            std::vector<std::byte>* dumpbuf, int& status, double predicted) {
    BottomPlane bp;
    if (m.ibot > 0) bp = bottom_plane(m);
    const int maxit_in = maxit;
    const int itmax = std::max(maxit_in, 1);
    int assemblies = 0;
    status = 0;
    const int neq = m.neq;
    double* r = resid.data();
    double* k = m.sysmat.data();
    // Line search: after a Newton step (or the caller's predictor) the next
    // assembly is a trial of the new coordinates; when it overshoots the
    // energy minimum along the step, the coordinates go back along the step.
    bool trial = predicted > 0.0 && maxit_in > 0 && neq > 0 && static_cast<long>(m.step.size()) >= neq &&
                 VNORM(m.step.data(), neq, 3) > kSmallStep;
    double alpha = 1.0;
    double g0 = predicted;
    double lo = 0.0, glo = g0;   // lower end of the bracket: g(lo) > 0
    double hi = 1.0, ghi = 0.0;  // upper end: the last overshoot
    int backtracks = 0;
    double last_test = 0.0;
    // Next trial inside [lo, alpha] after a trial that overshot with g (or
    // failed, g infinite): the secant root, kept within the first half of the
    // bracket and at least kMinCut of it in.
    auto step_back = [&](double g) {
        const double w = alpha - lo;
        double a = lo + 0.5 * w;
        if (std::isfinite(g)) a = lo + std::clamp(w * glo / (glo - g), kMinCut * w, 0.5 * w);
        move_nodes(m, a - alpha);
        alpha = a;
        ++backtracks;
    };
    for (int it = 1;;) {
        if (use_start) {
            VCOPYD(m.resst.data(), r, neq);
        } else {
            ZERO_REAL8_ARRAY(r, neq, 1);
        }
        ZERO_REAL8_ARRAY(k, neq * m.mband, 1);

        ELLOAS(m.nel, m.icrsmt.data(), m.coord.data(), m.cuxvel.data(), m.cuyvel.data(), m.cuzvel.data(),
               m.curlev.data(), m.ncur, m.lcur, m.crsdat.data(), m.ldcrs, m.conn.data(), m.elload.data());
        if (m.ilump == 1 || m.ibot > 1) {
            LUMPLD(m.nel, m.conn.data(), m.rlump, m.icont.data(), m.idnum.data(), m.eleng.data(), r,
                   m.elload.data());
        }
        int st = 0;
        CABSK3(1, 1, 1, m.nel, m.eleng.data(), m.icrsmt.data(), m.ea.data(), neq, m.elload.data(),
               m.conn.data(), m.coord.data(), m.epsel, m.idnum.data(), k, r, m.elfor.data(), m.unit, st);
        if (st != 0) {
            // An element that fails at trial coordinates sends them back along
            // the step (no assembly was made); anywhere else it is the error
            // exit.
            if (trial && backtracks < kMaxTrials) {
                hi = alpha;
                ghi = std::numeric_limits<double>::infinity();
                step_back(ghi);
                continue;
            }
            break;
        }

        if (neq <= 0) {
            maxit = 0;
            return;
        }
        if (springs) {
            if (it == 1 && astif <= 0.0f) astif = static_cast<float>(DIAMEA(k, neq));
            ADDDIA(neq, k, ARTSTF(cofac, vafac, pred, ipred, it, itmax, astif));
        }
        if (m.ibot > 0) {
            BOTSPR(m.nnod, neq, m.idnum.data(), m.coord.data(), bp.an, bp.bn, bp.cn, bp.d0, bp.bostif, k, r);
        }
        if (m.nspri > 0) {
            SPRASM(m.nspri, m.isprdat.data(), m.isptyp.data(), m.sprcur.data(), neq, m.coord.data(),
                   m.idnum.data(), k, r);
        }
        if (m.nforc > 0) FORASM(m.idnum.data(), m.ifordof.data(), m.force.data(), m.nforc, r);
        if (m.nbody > 0) {
            BODASM(m.coord.data(), m.cuxvel.data(), m.cuyvel.data(), m.cuzvel.data(), m.curlev.data(), m.ncur,
                   m.lcur, m.idnum.data(), m.nbody, m.ibodat.data(), m.btydat.data(), r);
        }
        ++assemblies;

        if (maxit_in <= 0) {
            maxit = 1;
            return;
        }
        // One dump record per assembly (trials of the line search included),
        // so that the records count the iterations used.
        if (iudump > 0) write_dump(m, iudump, dumpbuf);
        if (trial) {
            const double g = dot(m.step.data(), r, neq);
            const bool over = !(g >= -kSlopeRatio * g0);
            const bool under = g > kSlopeRatio * g0 && alpha < 1.0;
            if ((over || under) && backtracks < kMaxTrials) {
                if (assemblies >= itmax) {
                    not_converged(m, tol, assemblies, last_test, maxit, status);
                    return;
                }
                if (under) {
                    // Short of the minimum inside the bracket: the trial is the
                    // new lower end; the upper end is the last overshoot.
                    const double a = hi;
                    lo = alpha;
                    glo = g;
                    move_nodes(m, a - alpha);
                    alpha = a;
                    step_back(ghi);
                    continue;
                }
                hi = alpha;
                ghi = g;
                step_back(g);
                continue;
            }
            trial = false;
        }
        // The unbalanced force is kept in step while the solve overwrites
        // resid with the correction.
        const bool search = static_cast<long>(m.step.size()) >= neq;
        if (search) VCOPYD(r, m.step.data(), neq);
        const double fnorm = VNORM(r, neq, m.inorm);
        int mode = 2;
        BNDSOL(k, r, kPivotTolerance, neq, m.mband, 1, m.unit, mode, st);
        if (st != 0) break;  // error exit
        UPDCRD(m.ndof, m.idnum.data(), m.coord.data(), r);
        const double dnorm = VNORM(r, neq, m.inorm);
        if (m.iprint >= 1 && m.unit >= 1) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "IT=%4d Fnorm = %13.5E Dnorm = %13.5E", it, fnorm, dnorm);
            cable_message(m.unit, buf);
            if (m.iprint > 4) {
                NODPRT(m);
                ELFPRT(m);
                ELQPRT(m);
            }
        }
        const double test = m.icon == 1 ? dnorm : fnorm;
        last_test = test;
        if (test <= tol) {
            maxit = assemblies;
            status = 0;
            return;
        }
        if (assemblies >= itmax) {
            not_converged(m, tol, assemblies, test, maxit, status);
            return;
        }
        ++it;
        // The next assembly judges this step.
        if (search) {
            g0 = dot(m.step.data(), r, neq);
            VCOPYD(r, m.step.data(), neq);
            trial = std::isfinite(g0) && g0 > 0.0 && VNORM(r, neq, 3) > kSmallStep;
            alpha = 1.0;
            lo = 0.0;
            glo = g0;
            backtracks = 0;
        }
    }
    status = -1;
    if (m.iprint >= 1) cable_message(m.unit, "** Error in routine BCAFE3 **");
    maxit = assemblies;
}

int CABSOL(CABLE_MODEL& m, const CablePassControl& pass, int& ndump, int& status,
           std::vector<CableIncrementTrace>* trace) {
    status = 0;
    int total = 0;
    if (cable_model_check(m) != 0) {
        status = -1;
        return 0;
    }
    const int incmet = pass.incmet;
    float delta = std::min(std::max(pass.ds, 1e-4f), 1.0f);
    float dmin = delta, dmax = delta;
    int n = 1;
    if (incmet == 1) {
        n = nearest_int(1.0f / delta);
    } else if (incmet == 2) {
        dmin = std::min(delta, pass.dsmin);
        dmax = std::max(delta, pass.dsmax);
        n = nearest_int(1.0f / dmin);
    }
    if ((incmet != 1 && incmet != 2) || m.neq == 0 || n < 1) n = 1;

    BottomPlane bp;
    if (m.ibot == 2) bp = bottom_plane(m);

    std::vector<std::byte> dumpbuf;
    if (m.idump == 1 || m.idump == 2) {
        dumpbuf.resize(3 * static_cast<std::size_t>(m.nnod) * sizeof(double) +
                       3 * static_cast<std::size_t>(m.nel) * sizeof(float) +
                       6 * static_cast<std::size_t>(m.nel) * sizeof(double));
    }
    const int dump_unit = m.idump == 2 ? m.iudump : 0;

    float astif = pass.astif;
    float cofac0 = pass.cofac, cofac = pass.cofac, vafac = pass.vafac, pred = pass.pred;
    int ipred = nearest_int(pass.ipred);

    // Work arrays of the line search and the predictor.
    const std::size_t uneq = static_cast<std::size_t>(std::max(m.neq, 0));
    const std::size_t ncrd = m.coord.size();
    if (m.step.size() != uneq) m.step.assign(uneq, 0.0);
    if (m.prev.size() != 2 * ncrd) m.prev.assign(2 * ncrd, 0.0);

    // Adaptive incrementation: the line-searched Newton iteration is first
    // asked for the whole start unbalance at once, within maxdir iterations;
    // only when that fails do the increments run, from the start
    // configuration.  The result is the same equilibrium (the increments are
    // a path to it, not part of it).
    if (incmet == 2 && n >= 2 && pass.maxdir > 0) {
        // What the increments start from: coordinates, contact flags and the
        // artificial stiffness of the pass.
        std::copy(m.coord.begin(), m.coord.end(), m.prev.begin());
        if (m.ibot == 2) {
            if (m.icont0.size() != static_cast<std::size_t>(m.nel)) m.icont0.assign(m.nel, 0);
            std::copy(m.icont.begin(), m.icont.begin() + m.nel, m.icont0.begin());
            BOTFLG(m.nnod, m.nel, m.conn.data(), m.coord.data(), bp.an, bp.bn, bp.cn, bp.d0, bp.redfac,
                   m.icont.data());
        }
        int used = std::min(pass.maxit, pass.maxdir);
        int st = 0;
        BCAFE3(m, m.resid, m.tolnor, 1 <= pass.idiag, ipred, cofac, vafac, pred, astif, used, false, dump_unit,
               &dumpbuf, st);
        total += used;
        if (m.idump == 2) ndump += used;
        if (trace != nullptr) {
            trace->push_back(CableIncrementTrace{0, 1.0f, 0.0f, m.tolnor, 1 <= pass.idiag, used, st});
        }
        if (st == 0) {
            if (m.idump == 1) {
                write_dump(m, m.iudump, &dumpbuf);
                ndump += 1;
            }
            status = 0;
            if (m.iprint >= 1) cable_message(m.unit, "Total number of iterations : " + std::to_string(total));
            return total;
        }
        std::copy(m.prev.begin(), m.prev.begin() + static_cast<long>(ncrd), m.coord.begin());
        if (m.ibot == 2) std::copy(m.icont0.begin(), m.icont0.end(), m.icont.begin());
        astif = pass.astif;
    }

    bool start = false;
    double tol = m.tolnor;
    if (n >= 2) {
        int mx = 0;
        int st = 0;
        float astif_start = astif;
        BCAFE3(m, m.res0, tol, false, ipred, cofac, vafac, pred, astif_start, mx, false, 0, nullptr, st);
        if (st < 0) {
            status = -1;
            cable_message(m.unit, "** Error in routine CABSOL **");
            return total;
        }
        start = true;
        tol = pass.tolinc;
    }

    // Predictor: each increment starts from the extrapolation, in the scaling
    // factor, of the converged states of the increments before (a straight
    // line through two of them, a parabola through three); the line search of
    // BCAFE3 checks that start.  The first increment counts as part of the
    // path only when it came easily: from a straight chord the line takes its
    // sag there, along a path of its own.
    double* u1 = m.prev.data();         // the last converged state before the present one
    double* u2 = m.prev.data() + ncrd;  // and the one before it
    double s1 = 1.0, s2 = 1.0, s_cur = 1.0;
    int chain = 1;   // converged states on the path, ending with the present one
    int points = 0;  // of them kept in u1, u2
    if (n >= 2) std::copy(m.coord.begin(), m.coord.end(), u1);

    float s = 1.0f;
    for (int i = 1;; ++i) {
        if (incmet == 1 && m.iramp == 1) {
            cofac = static_cast<float>(n - i) * cofac0 / static_cast<float>(n);
            vafac = 0.0f;
        }
        s = s - delta;
        if (s <= 0.0f || i == n) {
            start = false;
            tol = m.tolnor;
            s = 0.0f;
        } else if (start) {
            for (int k = 0; k < m.neq; ++k) m.resst[k] = -static_cast<double>(s) * m.res0[k];
        }
        const bool springs = i <= pass.idiag;
        if (m.ibot == 2) {
            BOTFLG(m.nnod, m.nel, m.conn.data(), m.coord.data(), bp.an, bp.bn, bp.cn, bp.d0, bp.redfac,
                   m.icont.data());
        }
        if (m.iprint >= 1 && m.unit >= 1) {
            char buf[120];
            std::snprintf(buf, sizeof buf, "Increment no : %5d  Increment : %12.5E  Scaling factor : %12.5E",
                          i, double(delta), double(s));
            cable_message(m.unit, buf);
        }
        double predicted = 0.0;
        if (n >= 2 && points > 0) {
            // Weights of the kept states in the extrapolation to s.
            const double x = s;
            double w1 = (x - s_cur) / (s1 - s_cur), w2 = 0.0;
            if (points == 2) {
                w1 = (x - s_cur) * (x - s2) / ((s1 - s_cur) * (s1 - s2));
                w2 = (x - s_cur) * (x - s1) / ((s2 - s_cur) * (s2 - s1));
            }
            for (int k = 0; k < m.ndof; ++k) {
                const int I = m.idnum[k];
                if (I > 0) m.step[I - 1] = w1 * (u1[k] - m.coord[k]) + w2 * (u2[k] - m.coord[k]);
            }
            // At the converged state of the increment before, the unbalanced
            // force of this increment is (s_cur - s) res0; the extrapolation
            // is taken only where that force does work on it.
            predicted = (s_cur - x) * dot(m.step.data(), m.res0.data(), m.neq);
        }
        if (n >= 2 && i > 1) {
            std::copy(u1, u1 + ncrd, u2);
            std::copy(m.coord.begin(), m.coord.end(), u1);
            s2 = s1;
            s1 = s_cur;
        }
        if (predicted > 0.0) {
            move_nodes(m, 1.0);
        } else {
            predicted = 0.0;
        }
        int used = pass.maxit;
        BCAFE3(m, m.resid, tol, springs, ipred, cofac, vafac, pred, astif, used, start, dump_unit, &dumpbuf,
               status, predicted);
        if (status != 0) {
            chain = 0;  // no path through this state
        } else if (i == 1 && used > kEasyIncrement) {
            chain = 1;
        } else {
            chain = std::min(chain + 1, 3);
        }
        points = std::max(chain - 1, 0);
        s_cur = s;
        if (trace != nullptr) {
            trace->push_back(CableIncrementTrace{i, delta, s, tol, springs, used, status});
        }
        if (status < 0) {
            status = -1;
            cable_message(m.unit, "** Error in routine CABSOL **");
            return total;
        }
        total += used;
        if (m.idump == 1) {
            write_dump(m, m.iudump, &dumpbuf);
            ndump += 1;
        } else if (m.idump == 2) {
            ndump += used;
        }
        if (!start) break;
        if (incmet == 2) {
            if (used < 3 && delta < dmax) {
                delta = std::min(2.0f * delta, dmax);
            } else if (used > 7 && delta > dmin) {
                delta = std::max(delta / 2.0f, dmin);
            }
        }
        if (i + 1 > n) break;
    }
    if (m.iprint >= 1) cable_message(m.unit, "Total number of iterations : " + std::to_string(total));
    return total;
}

}  // namespace talvex
