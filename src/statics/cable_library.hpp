// Small vector, matrix, assembly, ramp and curve routines of the cable
// solver's library.  Reals are double unless the name says single (S).
// Every routine here is an entry point of the library; VADDD, VSUBD, VCOPSD,
// ICOPY, BNDASN, VECASN, ARTSPR and ELSTPR are not called by the solver
// itself, which does the same work in place.
#pragma once

namespace talvex {

void VABSD(double* x, int n);
void VAXPY(int n, double a, const double* x, double* y);                   // y += a x
void VXPAY(int n, const double* x, double a, const double* y, double* z);  // z = x + a y
void VADDD(int n, double* x, const double* y);                             // x += y
void VSUBD(int n, double* x, const double* y);                             // x -= y
double VDOTD(int n, const double* x, const double* y);
// Dot product with strides; sw > 0 adds it to val, sw < 0 subtracts it from
// val, otherwise the product alone.
double VDOTS(int n, const double* x, int incx, const double* y, int incy, double val, int sw);
void VCOPSD(const float* x, double* y, int n);
void VCOPDS(const double* x, float* y, int n);
void ICOPY(const int* x, int* y, int n);
void IGATHR(int n, const int* x, const int* index, int* y);  // y(i) = x(index(i))
// Largest |b(i)/a(i)| (|b(i)| where a(i) = 0) and its 1-based index.
void VMXRAT(int n, const double* a, const double* b, double& vmax, int& imax);
// Largest |(a(i) - b(i))/a(i)| (|a(i) - b(i)| where a(i) = 0) and its index.
void VMXREL(int n, const double* a, const double* b, double& vmax, int& imax);
// Norm of an n x n matrix (by columns): 1 column sums, 2 Frobenius, other row sums.
double MNORM(const double* a, int n, int type);

// Equation numbers through a node list (nnpe nodes, ndpn dofs per node) and
// the matching assembly into band storage and a vector.
void ELEQNM(const int* idnum, const int* nodes, int nnpe, int ndpn, int* lm);
void BNDASN(const int* lm, int n, int neq, const double* kel, double* sysmat);
void VECASN(const int* lm, int n, const double* fel, double* resid);

// Artificial diagonal stiffness: at it = 1 with astif <= 0 the mean diagonal
// (written on the standard output, and returned in astif); the ARTSTF factor
// is added.
void ARTSPR(int neq, double* sysmat, float cofac, float vafac, float pred, int ipred, int it, int maxit,
            float& astif);
// Adds a to the diagonal terms of the nodes whose flag is 1.
void ARTNOD(int nnod, const int* idnum, const int* flag, double a, double* sysmat);
// Adds a0 to the diagonal of dofs with status 0 and a1 to those with status 1.
void ARTSTA(int ndof, const int* idnum, const int* idofst, double a0, double a1, double* sysmat);

double SMOOTH(double t, double tt, int order);
float SMOOTHS(float t, float tt, int order);
double SMOOT5(double x);
float SMOOT5S(float x);
double POWDEC(double a, double p);
float POWDECS(float a, float p);
float EXPDCS(float x, float p, float pred);

// Spring force and absolute slope from a force-coordinate curve of n points
// (n = 1: linear spring force(1)*(x - co(1))).
void SPRFRC(const double* force, const double* co, int n, double x, double& f, double& slope);
void SPRFRS(const float* force, const float* co, int n, float x, float& f, float& slope);
void CURVLS(const float* x, const float* y, int n, float xv, float& value, float& slope);

// Print of one element's 6 x 6 stiffness (by columns) and end forces.
void ELSTPR(int unit, int element, const double* kel, const double* fel);

}  // namespace talvex
