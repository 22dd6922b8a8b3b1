// Loads and supports of the cable model.
#include "statics/cable_loads.hpp"

#include <cmath>

#include "statics/cable_element.hpp"
#include "numerics/tables.hpp"

namespace talvex {

// For each element, row icrsmt(e) of crsdat (row length ldcrs) supplies w, b, cdn and cdt in its
// first four entries, and the load is written as three floats per element. lcur chooses the
// current: 1 and 2 look the depth profile up at the element middle, and -1 averages per-node
// velocities of the two ends, only when the middle is below z = 0. ncur <= 0 or any other lcur
// leaves zero current.
void ELLOAS(int nel, const int* icrsmt, const double* coord, const float* cuxvel, const float* cuyvel,
            const float* cuzvel, const float* curlev, int ncur, int lcur, const float* crsdat, int ldcrs,
            const int* conn, float* elload) {
    for (int e = 1; e <= nel; ++e) {
        const float* cs = crsdat + static_cast<long>(ldcrs) * (icrsmt[e - 1] - 1);
        const int n1 = conn[2 * (e - 1)];
        const int n2 = conn[2 * (e - 1) + 1];
        const float x1 = static_cast<float>(coord[3 * (n1 - 1)]);
        const float y1 = static_cast<float>(coord[3 * (n1 - 1) + 1]);
        const float z1 = static_cast<float>(coord[3 * (n1 - 1) + 2]);
        const float x2 = static_cast<float>(coord[3 * (n2 - 1)]);
        const float y2 = static_cast<float>(coord[3 * (n2 - 1) + 1]);
        const float z2 = static_cast<float>(coord[3 * (n2 - 1) + 2]);
        float ux = 0.0f, uy = 0.0f, uz = 0.0f;
        if (ncur > 0) {
            float zm = (z1 + z2) / 2.0f;
            // An element crossing the surface with its middle in the air takes the
            // current just below the surface.
            if (zm > 0.0f && z1 * z2 < 0.0f) zm = -0.001f;
            // In modes 1 and 2 the velocity arrays run over current levels; in mode -1 they are
            // indexed by node.
            if (lcur == 1) {
                CURPR2(cuxvel, cuyvel, curlev, ncur, zm, ux, uy);
            } else if (lcur == 2) {
                CURPR3(cuxvel, cuyvel, cuzvel, curlev, ncur, zm, ux, uy, uz);
            } else if (lcur == -1) {
                if (zm < 0.0f) {
                    ux = (cuxvel[n1 - 1] + cuxvel[n2 - 1]) / 2.0f;
                    uy = (cuyvel[n1 - 1] + cuyvel[n2 - 1]) / 2.0f;
                    uz = (cuzvel[n1 - 1] + cuzvel[n2 - 1]) / 2.0f;
                }
            }
        }
        float* q = elload + 3 * (e - 1);
        ELLOAD(x1, x2, y1, y2, z1, z2, cs[0], cs[1], cs[2], cs[3], ux, uy, uz, q[0], q[1], q[2]);
    }
}

// The current splits into its component v along the chord and a normal remainder of size un.
// Normal drag cdn*l*un² acts along that remainder and tangential drag cdt*l*v|v| along the chord,
// keeping the sign of v. The weight w acts downward and the buoyancy b scales with the wet
// fraction l. Example: un = 2, cdn = 0.5, l = 1 gives fn = 2.
void ELLOAD(float x1, float x2, float y1, float y2, float z1, float z2, float w, float b, float cdn,
            float cdt, float ux, float uy, float uz, float& qx, float& qy, float& qz) {
    const float dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
    const float c = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A zero chord has no tangent: all current counts as normal (the element
    // itself refuses a zero chord).
    float tx = 0.0f, ty = 0.0f, tz = 0.0f;
    if (c > 0.0f) {
        tx = dx / c;
        ty = dy / c;
        tz = dz / c;
    }
    const float v = ux * tx + uy * ty + uz * tz;
    const float unx = ux - v * tx, uny = uy - v * ty, unz = uz - v * tz;
    const float un = std::sqrt(unx * unx + uny * uny + unz * unz);
    float nx = 0.0f, ny = 0.0f, nz = 0.0f;
    if (un > 0.0f) {
        nx = unx / un;
        ny = uny / un;
        nz = unz / un;
    }
    float l;
    // l is the wet fraction below z = 0. When the ends straddle it, linear interpolation gives it:
    // z1 = -3, z2 = 1 gives l = -3/(-4) = 0.75. Otherwise the sign of z1 alone decides, 1 when z1
    // < 0 and 0 otherwise.
    if (z1 * z2 < 0.0f) {
        l = z1 < 0.0f ? z1 / (z1 - z2) : z2 / (z2 - z1);
    } else {
        l = z1 < 0.0f ? 1.0f : 0.0f;
    }
    const float fn = cdn * l * un * un;
    const float ft = cdt * l * v * std::fabs(v);
    qx = fn * nx + ft * tx;
    qy = fn * ny + ft * ty;
    qz = fn * nz + ft * tz + (-w + l * b);
}

// Above the surface (z > 0), or with no levels, there is no current; one level gives a current
// that does not vary with depth. Otherwise the profile is interpolated with option 2 at both ends,
// so depths beyond the table take the nearest level's values.
void CURPR2(const float* cuxvel, const float* cuyvel, const float* curlev, int ncur, float z, float& ux,
            float& uy) {
    ux = 0.0f;
    uy = 0.0f;
    if (z > 0.0f || ncur < 1) return;
    if (ncur == 1) {
        ux = cuxvel[0];
        uy = cuyvel[0];
        return;
    }
    CURIN2(curlev, cuxvel, cuyvel, ncur, z, 0.0f, 0.0f, 2, 2, ux, uy);
}

// Three-component form of CURPR2 with the same cases.
void CURPR3(const float* cuxvel, const float* cuyvel, const float* cuzvel, const float* curlev, int ncur,
            float z, float& ux, float& uy, float& uz) {
    ux = 0.0f;
    uy = 0.0f;
    uz = 0.0f;
    if (z > 0.0f || ncur < 1) return;
    if (ncur == 1) {
        ux = cuxvel[0];
        uy = cuyvel[0];
        uz = cuzvel[0];
        return;
    }
    CURIN3(curlev, cuxvel, cuyvel, cuzvel, ncur, z, 0.0f, 0.0f, 3, 3, ux, uy, uz);
}

namespace {

// Interpolation of ncol columns at z with end options (1 extrapolate,
// 2 nearest end value, other the given constant).
void curin_n(const float* levels, const float* const* cols, int ncol, int n, float z, float vbelow,
             float vabove, int optbelow, int optabove, float* out) {
    // A single level cannot be interpolated, so its values hold at every z.
    if (n == 1) {
        for (int k = 0; k < ncol; ++k) out[k] = cols[k][0];
        return;
    }
    int j = 0;
    BISECT_TABLE(StridedView<const float>(levels, n), n, z, j);
    // j = 0 and j >= n mark z outside the table; otherwise the 1-based levels j and j+1 bound z,
    // stored at j-1 and j.
    if (j == 0) {
        for (int k = 0; k < ncol; ++k) {
            if (optbelow == 1) {
                out[k] = LINEAR_2POINT(levels[0], cols[k][0], levels[1], cols[k][1], z);
            } else if (optbelow == 2) {
                out[k] = cols[k][0];
            } else {
                out[k] = vbelow;
            }
        }
    } else if (j >= n) {
        for (int k = 0; k < ncol; ++k) {
            if (optabove == 1) {
                out[k] = LINEAR_2POINT(levels[n - 2], cols[k][n - 2], levels[n - 1], cols[k][n - 1], z);
            } else if (optabove == 2) {
                out[k] = cols[k][n - 1];
            } else {
                out[k] = vabove;
            }
        }
    } else {
        for (int k = 0; k < ncol; ++k) {
            out[k] = LINEAR_2POINT(levels[j - 1], cols[k][j - 1], levels[j], cols[k][j], z);
        }
    }
}

}  // namespace

void CURIN2(const float* levels, const float* col1, const float* col2, int n, float z, float vbelow,
            float vabove, int optbelow, int optabove, float& out1, float& out2) {
    // Gathering the columns into an array lets curin_n serve any column count.
    const float* cols[2] = {col1, col2};
    float out[2];
    curin_n(levels, cols, 2, n, z, vbelow, vabove, optbelow, optabove, out);
    out1 = out[0];
    out2 = out[1];
}

void CURIN3(const float* levels, const float* col1, const float* col2, const float* col3, int n, float z,
            float vbelow, float vabove, int optbelow, int optabove, float& out1, float& out2, float& out3) {
    const float* cols[3] = {col1, col2, col3};
    float out[3];
    curin_n(levels, cols, 3, n, z, vbelow, vabove, optbelow, optabove, out);
    out1 = out[0];
    out2 = out[1];
    out3 = out[2];
}

// For each element with icont > 0, the part 1 - rlump of its distributed load moves into resid as
// point forces on its two end nodes, each end taking half the element length, and the element
// keeps rlump times its load. Example: rlump = 0.25, length 10, qz = -2 gives -7.5 at each end and
// -0.5 left on the element, still -20 in all. The load is scaled in place, so each further call
// shifts more of it.
void LUMPLD(int nel, const int* conn, float rlump, const int* icont, const int* idnum, const float* eleng,
            double* resid, float* elload) {
    for (int e = 1; e <= nel; ++e) {
        if (icont[e - 1] <= 0) continue;
        float* q = elload + 3 * (e - 1);
        const float share = (1.0f - rlump) * eleng[e - 1] * 0.5f;
        const float f[3] = {share * q[0], share * q[1], share * q[2]};
        for (int k = 0; k < 3; ++k) q[k] = rlump * q[k];
        for (int end = 0; end < 2; ++end) {
            const int node = conn[2 * (e - 1) + end];
            for (int d = 0; d < 3; ++d) {
                const int I = idnum[3 * (node - 1) + d];
                if (I > 0) resid[I - 1] += f[d];
            }
        }
    }
}

// Signed distance to the plane a x + b y + c z + d0 = 0, positive on the side the normal (a, b, c)
// points to. Example: a = b = 0, c = 1, d0 = 10 at z = -4 gives 6.
double PLNDST(double a, double b, double c, double d0, double x, double y, double z) {
    return (a * x + b * y + c * z + d0) / std::sqrt(a * a + b * b + c * c);
}

float PLNDSF(float a, float b, float c, float d0, float x, float y, float z) {
    return (a * x + b * y + c * z + d0) / std::sqrt(a * a + b * b + c * c);
}

// A node counts as near when its signed distance is at most redfac, so nodes beneath the plane
// count too. Elements with icont >= 2 keep their value; each other element becomes 1 if either end
// is near and 0 otherwise, which is the flag LUMPLD tests.
void BOTFLG(int nnod, int nel, const int* conn, const double* coord, double an, double bn, double cn,
            double d0, double redfac, int* icont) {
    (void)nnod;
    auto near = [&](int node) {
        const double* p = coord + 3 * (node - 1);
        return PLNDST(an, bn, cn, d0, p[0], p[1], p[2]) <= redfac;
    };
    for (int e = 1; e <= nel; ++e) {
        if (icont[e - 1] >= 2) continue;
        icont[e - 1] = (near(conn[2 * (e - 1)]) || near(conn[2 * (e - 1) + 1])) ? 1 : 0;
    }
}

// n = 3 gives k v vT by columns; n = 6 gives the two-node spring matrix, with that block at both
// diagonal positions and its negative off the diagonal. Any other n writes nothing, and v is used
// as given, not normalised.
void DYADK(double k, double nx, double ny, double nz, int n, double* kmat) {
    const double v[3] = {nx, ny, nz};
    if (n == 3) {
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) kmat[i + 3 * j] = k * v[i] * v[j];
    } else if (n == 6) {
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                const double t = k * v[i] * v[j];
                kmat[i + 6 * j] = t;
                kmat[(i + 3) + 6 * (j + 3)] = t;
                kmat[i + 6 * (j + 3)] = -t;
                kmat[(i + 3) + 6 * j] = -t;
            }
        }
    }
}

// Every node on or below the plane (g <= 0) gets the stiffness bostif n nT and the force -bostif g
// n, which pushes it back along the unit normal. Example: g = -0.2, bostif = 1000, n = (0, 0, 1)
// gives the force (0, 0, 200). A non-positive or NaN bostif returns with nothing added.
void BOTSPR(int nnod, int neq, const int* idnum, const double* coord, double an, double bn, double cn,
            double d0, double bostif, double* sysmat, double* resid) {
    if (!(bostif > 0.0)) return;
    // The normal is made unit here because DYADK does not normalise it, while PLNDST already
    // divides by its length.
    const double nn = std::sqrt(an * an + bn * bn + cn * cn);
    const double n[3] = {an / nn, bn / nn, cn / nn};
    double kb[9];
    DYADK(bostif, n[0], n[1], n[2], 3, kb);
    for (int node = 1; node <= nnod; ++node) {
        const double* p = coord + 3 * (node - 1);
        const double g = PLNDST(an, bn, cn, d0, p[0], p[1], p[2]);
        if (g > 0.0) continue;
        const double f[3] = {-bostif * g * n[0], -bostif * g * n[1], -bostif * g * n[2]};
        // The node's three entries of idnum serve directly as its equation list.
        BNDASM(idnum + 3 * (node - 1), 3, neq, kb, sysmat, f, resid);
    }
}

// Double form of CURVLS, with the same end-segment extrapolation.
void CURVLK(const double* x, const double* y, int n, double xv, double& value, double& slope) {
    int j = 0;
    BISECD(x, n, xv, j);
    int a = j, b = j + 1;
    if (j <= 0) {
        a = 1;
        b = 2;
    } else if (j >= n) {
        a = n - 1;
        b = n;
    }
    value = LIN2PD(x[a - 1], y[a - 1], x[b - 1], y[b - 1], xv);
    slope = SLP2PD(x[a - 1], y[a - 1], x[b - 1], y[b - 1]);
}

// kdof is a 1-based global dof that indexes coord and idnum alike, so x is the coordinate along
// that dof. isptyp holds a (count, start) pair per spring type, and sprcur holds, from start,
// count forces followed by as many coordinates: count 3, start 5 puts the forces at sprcur[4..6]
// and the coordinates at sprcur[7..9]. |slope| goes on the diagonal and f into resid.
void SPRONE(int kdof, int type, const int* isptyp, const double* sprcur, int neq, const double* coord,
            const int* idnum, double* sysmat, double* resid) {
    (void)neq;
    const int I = idnum[kdof - 1];
    if (I <= 0) return;
    const double x = coord[kdof - 1];
    const int nsp = isptyp[2 * (type - 1)];
    const int start = isptyp[2 * (type - 1) + 1];
    const double* force = sprcur + (start - 1);
    const double* co = force + (nsp > 0 ? nsp : 0);
    double f = 0.0, slope = 0.0;
    if (nsp == 1) {
        f = force[0] * (x - co[0]);
        slope = force[0];
    } else if (nsp >= 2) {
        CURVLK(co, force, nsp, x, f, slope);
    }
    sysmat[I - 1] += std::fabs(slope);
    resid[I - 1] += f;
}

// isprdat holds one (dof, type) pair per spring.
void SPRASM(int nspri, const int* isprdat, const int* isptyp, const double* sprcur, int neq,
            const double* coord, const int* idnum, double* sysmat, double* resid) {
    for (int i = 0; i < nspri; ++i) {
        SPRONE(isprdat[2 * i], isprdat[2 * i + 1], isptyp, sprcur, neq, coord, idnum, sysmat, resid);
    }
}

// ifordof holds 1-based global dofs; forces on dofs without an equation are dropped.
void FORASM(const int* idnum, const int* ifordof, const double* force, int nforc, double* resid) {
    for (int i = 0; i < nforc; ++i) {
        const int I = idnum[ifordof[i] - 1];
        if (I > 0) resid[I - 1] += force[i];
    }
}

// At or above the surface (z >= 0) only the weight acts. Below it, drag cd u² acts along the
// current, plus the buoyancy b minus the weight. Example: u = (3, 0, 0), cd = 0.5 gives fx = 4.5.
void BODFRC(float ux, float uy, float uz, float w, float b, float cd, float z, float& fx, float& fy,
            float& fz) {
    if (z >= 0.0f) {
        fx = 0.0f;
        fy = 0.0f;
        fz = -w;
        return;
    }
    const float u = std::sqrt(ux * ux + uy * uy + uz * uz);
    fx = 0.0f;
    fy = 0.0f;
    fz = 0.0f;
    if (u > 0.0f) {
        fx = (ux / u) * cd * u * u;
        fy = (uy / u) * cd * u * u;
        fz = (uz / u) * cd * u * u;
    }
    fz += -w + b;
}

// Nodal counterpart of ELLOAS: the current is taken at the node's own depth, lcur = -1 uses that
// node's velocity without averaging, and btydat rows of three give w, b and cd.
void BODASM(const double* coord, const float* cuxvel, const float* cuyvel, const float* cuzvel,
            const float* curlev, int ncur, int lcur, const int* idnum, int nbody, const int* ibodat,
            const float* btydat, double* resid) {
    for (int i = 0; i < nbody; ++i) {
        const int node = ibodat[2 * i];
        const int type = ibodat[2 * i + 1];
        const float* bt = btydat + 3 * (type - 1);
        const float z = static_cast<float>(coord[3 * (node - 1) + 2]);
        float ux = 0.0f, uy = 0.0f, uz = 0.0f;
        if (ncur > 0) {
            if (lcur == 1) {
                CURPR2(cuxvel, cuyvel, curlev, ncur, z, ux, uy);
            } else if (lcur == 2) {
                CURPR3(cuxvel, cuyvel, cuzvel, curlev, ncur, z, ux, uy, uz);
            } else if (lcur == -1 && z < 0.0f) {
                ux = cuxvel[node - 1];
                uy = cuyvel[node - 1];
                uz = cuzvel[node - 1];
            }
        }
        float f[3];
        BODFRC(ux, uy, uz, bt[0], bt[1], bt[2], z, f[0], f[1], f[2]);
        for (int d = 0; d < 3; ++d) {
            const int I = idnum[3 * (node - 1) + d];
            if (I > 0) resid[I - 1] += f[d];
        }
    }
}

}  // namespace talvex
