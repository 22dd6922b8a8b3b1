// Loads and supports of the finite-element cable model, rebuilt from the node
// coordinates in every iteration: element loads (weight, buoyancy, current
// drag), load lumping and contact flags, the bottom springs, node springs,
// specified forces and bodies.  Forces added to resid act on the nodes.
//
// Layout as in the cable model: coord(3, nnod), conn(2, nel), idnum(3, nnod),
// elload(3, nel), crsdat(ldcrs, types), sysmat(neq, mband) upper band by rows,
// flat with the first index fastest; node, element and equation numbers are
// 1-based.  The sea surface is z = 0, z upward.
#pragma once

namespace talvex {

// Double forms of the table search and two-point line (one template serves
// every precision).
template <class T>
void bisect_table_t(const T* xx, int n, T x, int& j) {
    j = 0;
    if (n <= 0) return;
    int jl = 0;
    int ju = n + 1;
    const bool rising = xx[n - 1] > xx[0];
    while (ju - jl > 1) {
        const int jm = (jl + ju) / 2;
        if (rising ? (x >= xx[jm - 1]) : (x <= xx[jm - 1])) {
            jl = jm;
        } else {
            ju = jm;
        }
    }
    j = jl;
}
template <class T>
T linear_2point_t(T x0, T y0, T x1, T y1, T x) {
    return ((x1 - x) * y0 + (x - x0) * y1) / (x1 - x0);
}
template <class T>
T slope_2point_t(T x0, T y0, T x1, T y1) {
    return (y1 - y0) / (x1 - x0);
}
// BISECD, LIN2PD and SLP2PD: entry points of the cable library's table
// routines (bisection, two-point value and slope); the loads do not call them.
inline void BISECD(const double* xx, int n, double x, int& j) { bisect_table_t(xx, n, x, j); }
inline double LIN2PD(double x0, double y0, double x1, double y1, double x) {
    return linear_2point_t(x0, y0, x1, y1, x);
}
inline double SLP2PD(double x0, double y0, double x1, double y1) { return slope_2point_t(x0, y0, x1, y1); }

void ELLOAS(int nel, const int* icrsmt, const double* coord, const float* cuxvel, const float* cuyvel,
            const float* cuzvel, const float* curlev, int ncur, int lcur, const float* crsdat, int ldcrs,
            const int* conn, float* elload);

void ELLOAD(float x1, float x2, float y1, float y2, float z1, float z2, float w, float b, float cdn,
            float cdt, float ux, float uy, float uz, float& qx, float& qy, float& qz);

void CURPR2(const float* cuxvel, const float* cuyvel, const float* curlev, int ncur, float z, float& ux,
            float& uy);
void CURPR3(const float* cuxvel, const float* cuyvel, const float* cuzvel, const float* curlev, int ncur,
            float z, float& ux, float& uy, float& uz);
void CURIN2(const float* levels, const float* col1, const float* col2, int n, float z, float vbelow,
            float vabove, int optbelow, int optabove, float& out1, float& out2);
void CURIN3(const float* levels, const float* col1, const float* col2, const float* col3, int n, float z,
            float vbelow, float vabove, int optbelow, int optabove, float& out1, float& out2, float& out3);

void LUMPLD(int nel, const int* conn, float rlump, const int* icont, const int* idnum, const float* eleng,
            double* resid, float* elload);

void BOTFLG(int nnod, int nel, const int* conn, const double* coord, double an, double bn, double cn,
            double d0, double redfac, int* icont);

double PLNDST(double a, double b, double c, double d0, double x, double y, double z);
float PLNDSF(float a, float b, float c, float d0, float x, float y, float z);

void BOTSPR(int nnod, int neq, const int* idnum, const double* coord, double an, double bn, double cn,
            double d0, double bostif, double* sysmat, double* resid);

// kmat (n x n by columns) = k n n^T for n = 3, two-node form for n = 6.
void DYADK(double k, double nx, double ny, double nz, int n, double* kmat);

void SPRASM(int nspri, const int* isprdat, const int* isptyp, const double* sprcur, int neq,
            const double* coord, const int* idnum, double* sysmat, double* resid);
void SPRONE(int kdof, int type, const int* isptyp, const double* sprcur, int neq, const double* coord,
            const int* idnum, double* sysmat, double* resid);

void CURVLK(const double* x, const double* y, int n, double xv, double& value, double& slope);

void FORASM(const int* idnum, const int* ifordof, const double* force, int nforc, double* resid);

void BODASM(const double* coord, const float* cuxvel, const float* cuyvel, const float* cuzvel,
            const float* curlev, int ncur, int lcur, const int* idnum, int nbody, const int* ibodat,
            const float* btydat, double* resid);
void BODFRC(float ux, float uy, float uz, float w, float b, float cd, float z, float& fx, float& fy,
            float& fz);

}  // namespace talvex
