// Incremental Newton-Raphson solution of the cable model: the increments
// remove the unbalanced force of the start configuration step by step; in
// each iteration the tangent system is rebuilt from the coordinates, solved
// in band storage and the correction added to the coordinates.
#include "statics/cable_solver.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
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
            std::vector<std::byte>* dumpbuf, int& status) {
    BottomPlane bp;
    if (m.ibot > 0) bp = bottom_plane(m);
    const int maxit_in = maxit;
    const int itmax = std::max(maxit_in, 1);
    int assemblies = 0;
    status = 0;
    const int neq = m.neq;
    double* r = resid.data();
    double* k = m.sysmat.data();
    for (int it = 1;; ++it) {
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
        if (st != 0) break;  // error exit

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
        if (iudump > 0) write_dump(m, iudump, dumpbuf);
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
        if (test <= tol) {
            maxit = assemblies;
            status = 0;
            return;
        }
        if (it + 1 > itmax) {
            status = 1;
            maxit = assemblies;
            if (m.unit >= 1) {
                cable_message(m.unit, "** Warning from routine BCAFE3 **");
                cable_message(m.unit, "Number of iterations ........: " + std::to_string(assemblies));
                cable_message(m.unit, fmt("Specified tolerance..........: %13.5E", tol));
                cable_message(m.unit, fmt("Obtained accuracy............: %13.5E", test));
            }
            return;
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
        int used = pass.maxit;
        BCAFE3(m, m.resid, tol, springs, ipred, cofac, vafac, pred, astif, used, start, dump_unit, &dumpbuf,
               status);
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
