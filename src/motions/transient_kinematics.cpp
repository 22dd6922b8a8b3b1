// Mass-matrix inverse and the integration step of the transient motion.
#include "motions/transient_kinematics.hpp"

#include <cmath>
#include <cstddef>

#include "numerics/lapack.hpp"
#include "platform/fio/format.hpp"
#include "services/tvqerr.hpp"

namespace talvex {

void CHOLESKY_FACTOR(float* A, int N, int LDA, int& IERR) {
    IERR = lapack::spotrf('L', N, A, LDA) == 0 ? 0 : -1;
}

// Factors in place, then LAPACK spotri overwrites only the lower triangle with the inverse, so the
// loop copies it to the upper triangle to give a full symmetric matrix; a failure of either call
// leaves IERR -1 and A partly overwritten.
void MINPD(float* A, int N, int LDA, int& IERR) {
    CHOLESKY_FACTOR(A, N, LDA, IERR);
    if (IERR < 0) return;
    if (lapack::spotri('L', N, A, LDA) != 0) {
        IERR = -1;
        return;
    }
    // The index sits in column-major order: A[i + j*ld] is row i, column j with i < j, so each
    // upper entry takes its mirror A[j + i*ld]; for N = 2 only A[0 + ld] = A[1] is copied.
    const std::size_t ld = static_cast<std::size_t>(LDA);
    for (std::size_t j = 1; j < static_cast<std::size_t>(N); ++j)
        for (std::size_t i = 0; i < j; ++i) A[i + j * ld] = A[j + i * ld];
}

// The columns of R are the vessel axes in global axes, stored column by column as R = Rz(psi)
// Ry(theta) Rx(phi); all three angles at 0 give the identity.
void EULER_ROTATION_MATRIX(float phi, float theta, float psi, float* R) {
    const float cf = std::cos(phi), sf = std::sin(phi);
    const float ct = std::cos(theta), st = std::sin(theta);
    const float cp = std::cos(psi), sp = std::sin(psi);
    R[0] = ct * cp;
    R[1] = ct * sp;
    R[2] = -st;
    R[3] = sf * st * cp - cf * sp;
    R[4] = cf * cp + sf * st * sp;
    R[5] = sf * ct;
    R[6] = cf * st * cp + sf * sp;
    R[7] = cf * st * sp - sf * cp;
    R[8] = cf * ct;
}

// The rates are ordered (roll, pitch, yaw); only roll and pitch enter the transformation, so psi
// is not read.
void BODY_ANGULAR_VELOCITY(float phi, float theta, float /*psi*/, const float* rates, float* pqr) {
    const float cf = std::cos(phi), sf = std::sin(phi);
    const float ct = std::cos(theta), st = std::sin(theta);
    pqr[0] = rates[0] - st * rates[2];
    pqr[1] = cf * rates[1] + sf * ct * rates[2];
    pqr[2] = cf * ct * rates[2] - sf * rates[1];
}

// A is read column by column, so A[i + 3] is row i, column 2.
void MATRIX_VECTOR_3(const float* A, const float* v, float* out) {
    for (int i = 0; i < 3; ++i) out[i] = A[i] * v[0] + A[i + 3] * v[1] + A[i + 6] * v[2];
}

void EULER_ANGLE_ACCELERATION(float phi, float theta, float /*psi*/, const float* pqr, const float* alpha,
                              const float* rates, float* out) {
    const float cf = std::cos(phi), sf = std::sin(phi), st = std::sin(theta);
    float C = std::cos(theta);
    // Near a pitch of 90 degrees the angles are singular; the cosine is
    // kept away from zero with its sign.
    if (std::fabs(C) < 1.0e-8f) C = C >= 0.0f ? 1.0e-8f : -1.0e-8f;
    // T is tan(theta), taken from the guarded cosine, so it stays finite at any pitch.
    const float T = st / C;
    const float q = pqr[1], r = pqr[2];
    const float u = q * sf + r * cf;
    const float w = q * cf - r * sf;
    const float a4 = alpha[0], a5 = alpha[1], a6 = alpha[2];
    out[0] = a4 + T * (a5 * sf + a6 * cf + rates[0] * w) + rates[1] * u / (C * C);
    out[1] = a5 * cf - a6 * sf - rates[0] * u;
    out[2] = (a5 * sf + a6 * cf + rates[0] * w + T * rates[1] * u) / C;
}

void ACCAL(int ISTEP, float DT, const float* AMINV, const float* F, float* X, float* V, int IUNIT, int& IERR) {
    IERR = 0;
    // a holds the accelerations in vessel axes and A their global and Euler-angle forms; only A is
    // checked and integrated.
    float R[9], pqr[3], a[6], A[6];
    EULER_ROTATION_MATRIX(X[3], X[4], X[5], R);
    BODY_ANGULAR_VELOCITY(X[3], X[4], X[5], V + 3, pqr);
    for (int i = 0; i < 6; ++i) {
        float s = 0.0f;
        // AMINV is read column by column: a = AMINV F over all 6 components, also in a
        // 3-degree-of-freedom run.
        for (int k = 0; k < 6; ++k) s += AMINV[i + 6 * k] * F[k];
        a[i] = s;
    }
    // Only the translational part is rotated to global axes; the angular part goes through
    // EULER_ANGLE_ACCELERATION, which needs the body rates pqr and the current Euler rates
    // V[3..5].
    MATRIX_VECTOR_3(R, a, A);
    EULER_ANGLE_ACCELERATION(X[3], X[4], X[5], pqr, a + 3, V + 3, A + 3);

    // Plausibility: the first component beyond its limit, either sign,
    // stops the step.
    const float angular = 1.0f / (DT * DT);
    for (int k = 0; k < 6; ++k) {
        const float limit = k < 3 ? ACCAL_MAX_TRANSLATION : angular;
        if (std::fabs(A[k]) > limit) {
            // ISTEP 1 is the start, time 0.
            const float time = static_cast<float>(ISTEP - 1) * DT;
            TVQERR("ACCAL", 1,
                   {"Too large acceleration", "Acceleration" + fio::edit_E(A[k], 13, 5) + " in IDOF" +
                                                  fio::edit_I(k + 1, 2) + " Time =" + fio::edit_F(time, 8, 2)},
                   SEVERITY_WARNING, IUNIT);
            IERR = -1;
            return;
        }
    }
    // All limits are checked before this loop runs, so a rejected step leaves X and V untouched. V
    // is updated first and X uses the new V (semi-implicit Euler).
    for (int k = 0; k < 6; ++k) {
        V[k] += A[k] * DT;
        X[k] += V[k] * DT;
    }
}

}  // namespace talvex
