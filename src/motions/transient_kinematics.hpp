// The numerical services of the transient simulation after a line failure:
// the inverse of the vessel's mass matrix and one integration step of the
// six-degree-of-freedom motion in global axes and Euler angles (ZYX: yaw
// psi about the vertical, pitch theta about the new transverse axis, roll
// phi about the new longitudinal axis).  Matrices are column by column.
#pragma once

namespace talvex {

// Lower Cholesky factor A = L L^T over the lower triangle of A (N x N,
// leading dimension LDA); the upper triangle is not touched.  IERR 0, or -1
// when A is not positive definite.
void CHOLESKY_FACTOR(float* A, int N, int LDA, int& IERR);

// A := A^-1 for the symmetric positive definite A (N x N, leading dimension
// LDA), the full symmetric inverse.  IERR 0, or -1 when A is not positive
// definite (A then partly overwritten).  No message.
void MINPD(float* A, int N, int LDA, int& IERR);

// R (3 x 3) from vessel to global axes.
void EULER_ROTATION_MATRIX(float phi, float theta, float psi, float* R);
// Angular velocity (p, q, r) in vessel axes from the Euler-angle rates.
void BODY_ANGULAR_VELOCITY(float phi, float theta, float psi, const float* rates, float* pqr);
// out = A v for a 3 x 3 matrix.
void MATRIX_VECTOR_3(const float* A, const float* v, float* out);
// Euler-angle accelerations from the angular velocity pqr and acceleration
// alpha in vessel axes and the Euler-angle rates; a cosine of the pitch
// below 1e-8 in magnitude is taken as +-1e-8.
void EULER_ANGLE_ACCELERATION(float phi, float theta, float psi, const float* pqr, const float* alpha,
                              const float* rates, float* out);

inline constexpr float ACCAL_MAX_TRANSLATION = 100.0f;  // m/s^2

// One step of DT from step number ISTEP (time (ISTEP - 1) DT): accelerations
// AMINV F (AMINV 6 x 6, F in vessel axes) turned into global axes and Euler-
// angle accelerations; then V += A DT and X += V DT.  An acceleration whose
// magnitude exceeds 100 m/s^2 (translations) or 1/DT^2 (angles) stops the
// step with a warning on IUNIT, IERR -1, X and V unchanged.
void ACCAL(int ISTEP, float DT, const float* AMINV, const float* F, float* X, float* V, int IUNIT, int& IERR);

}  // namespace talvex
