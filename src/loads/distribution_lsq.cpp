/*
 * Distributes a force of three components (x, y and a moment about the origin, rows selectable by
 * mask) over thrusters and mooring lines as a weighted least-squares correction, using small
 * column-major float matrix helpers. OPTFOR builds the 3 x count component matrix A and the
 * weights D, then forms G = D A^T (A D A^T)^-1 through MULTADAT, INV3X3, MTRSP, MULT and MULTD. A,
 * D and G stay in the caller's work arrays while built is 1. Every call then starts from x0 and
 * adds G times the part of the force that x0 leaves unmet. The caller must clear built whenever
 * the inputs that feed A or D change, thr_dir of fixed-direction thrusters included.
 */
#include "loads/distribution_lsq.hpp"

#include <cmath>
#include <string>

#include "services/tvqerr.hpp"
#include "numerics/kinematics.hpp"
#include "platform/fio/format.hpp"

namespace talvex {

// Forms C = A diag(D) A^T for an N x M matrix A. Only j <= i is summed, and each sum is mirrored,
// so C is exactly symmetric.
void MULTADAT(const float* A, const float* D, float* C, int N, int M, int LDA, int LDC) {
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j <= i; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < M; ++k) sum += A[i + k * LDA] * D[k] * A[j + k * LDA];
            C[i + j * LDC] = sum;
            C[j + i * LDC] = sum;
        }
    }
}

// Inverts a column-major 3 x 3 matrix as its adjugate over the determinant. c11, c12 and c13 are
// the cofactors of row 1, and they give both the determinant and column 1 of the inverse.
void INV3X3(const float* A, float* AINV, int& status) {
    auto a = [A](int i, int j) { return A[(i - 1) + (j - 1) * 3]; };
    const float c11 = a(2, 2) * a(3, 3) - a(2, 3) * a(3, 2);
    const float c12 = a(2, 3) * a(3, 1) - a(2, 1) * a(3, 3);
    const float c13 = a(2, 1) * a(3, 2) - a(2, 2) * a(3, 1);
    const float det = a(1, 1) * c11 + a(1, 2) * c12 + a(1, 3) * c13;
    // A determinant that is tiny against the row lengths comes from a
    // matrix that is singular but for rounding; its inverse is noise.
    float rows = 1.0f;
    // By Hadamard's inequality |det| is at most the product of the row lengths, so the test below
    // does not depend on scale. For example, diag(1e-4, 1, 1) has det 1e-4 against a product of
    // 1e-4, and it passes.
    for (int i = 1; i <= 3; ++i)
        rows *= std::sqrt(a(i, 1) * a(i, 1) + a(i, 2) * a(i, 2) + a(i, 3) * a(i, 3));
    if (det == 0.0f || std::fabs(det) <= 1.0e-6f * rows) {
        status = -1;
        return;
    }
    status = 0;
    auto r = [AINV](int i, int j) -> float& { return AINV[(i - 1) + (j - 1) * 3]; };
    // The inverse is the transposed cofactor matrix over det, so entry (2,1) takes cofactor (1,2).
    r(1, 1) = c11 / det;
    r(2, 1) = c12 / det;
    r(3, 1) = c13 / det;
    r(1, 2) = (a(1, 3) * a(3, 2) - a(1, 2) * a(3, 3)) / det;
    r(2, 2) = (a(1, 1) * a(3, 3) - a(1, 3) * a(3, 1)) / det;
    r(3, 2) = (a(1, 2) * a(3, 1) - a(1, 1) * a(3, 2)) / det;
    r(1, 3) = (a(1, 2) * a(2, 3) - a(1, 3) * a(2, 2)) / det;
    r(2, 3) = (a(1, 3) * a(2, 1) - a(1, 1) * a(2, 3)) / det;
    r(3, 3) = (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) / det;
}

// AT becomes the NCOLA x NROWA transpose. The two leading dimensions are independent, which lets a
// 3-row A fill an ld-row AT.
void MTRSP(const float* A, float* AT, int NROWA, int NCOLA, int LDA, int LDAT) {
    for (int i = 0; i < NCOLA; ++i)
        for (int j = 0; j < NROWA; ++j) AT[i + j * LDAT] = A[j + i * LDA];
}

// Plain product C = A B of an N x K matrix and a K x M matrix, each with its own leading
// dimension.
void MULT(const float* A, const float* B, float* C, int N, int K, int M, int LDA, int LDB, int LDC) {
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < M; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < K; ++k) sum += A[i + k * LDA] * B[k + j * LDB];
            C[i + j * LDC] = sum;
        }
    }
}

// Scales row i of A by D[i], which is diag(D) times A.
void MULTD(const float* D, const float* A, float* C, int N, int M, int LDA, int LDC) {
    for (int j = 0; j < M; ++j)
        for (int i = 0; i < N; ++i) C[i + j * LDC] = D[i] * A[i + j * LDA];
}

namespace {

// The singular-matrix report: which message depends on which kinds of
// components take part.
void report_not_spanning(int unit, int L, int T, const int* mask) {
    int n = 0;
    for (int r = 0; r < 3; ++r)
        if (mask[r] != 0) ++n;
    const std::string dims = fio::edit_I(n, 2);
    if (T > 0 && L > 0) {
        TVQERR("OPTFOR", 1, {"Thrusters and mooring lines do not span" + dims + " dimensions"},
               SEVERITY_ERROR, unit);
    } else if (T > 0) {
        TVQERR("OPTFOR", 2, {"Thrusters do not span" + dims + " dimensions"}, SEVERITY_ERROR, unit);
    } else if (L > 0) {
        TVQERR("OPTFOR", 3, {"Mooring lines do not span" + dims + " dimensions"}, SEVERITY_ERROR, unit);
    } else {
        TVQERR("OPTFOR", 4, {"Error due to singular matrix"}, SEVERITY_ERROR, unit);
    }
}

}  // namespace

// On success status is 0 and y = x0 + G (f - A x0). Among all y with A y = f on the unmasked rows,
// this y minimises the sum of (y_k - x0_k)^2 / D_k, so a component with weight 0 keeps its x0
// value.
void OPTFOR(float PI, int unit, int L, const float* line_dir, const float* line_x,
            const float* line_y, const float* line_wfac, const float* line_level,
            const float* line_cap, const int* line_intact, const float* thr_cap, int T,
            const int* thr_type, const float* thr_x, const float* thr_y, const float* thr_factor,
            const float* force, const int* mask, float* line_tens, float* thr_force, float* thr_dir,
            int& built, int ld, float* G, float* A, float* AT, float* D, float* X0, float* Y,
            float* ATBI, int& status) {
    if (L < 0) L = 0;
    if (T < 0) T = 0;
    const int count = L + 2 * T;
    // ld is the leading dimension of AT, ATBI and G, each count x 3, so those arrays need at least
    // count rows.
    if (count > ld) {
        TVQERR("OPTFOR", 5, {"Too many force components for the work arrays"}, SEVERITY_ERROR, unit);
        status = -1;
        return;
    }

    if (built != 1) {
        // Component matrix and weights: thrusters first, then the lines.
        for (int k = 0; k < count; ++k) {
            D[k] = 0.0f;
            A[0 + 3 * k] = A[1 + 3 * k] = A[2 + 3 * k] = 0.0f;
        }
        for (int i = 0; i < T; ++i) {
            // Thruster i owns columns 2i and 2i + 1. For a thruster at (2, 1), a type-1 thruster
            // gets moment entries -1 (for Fx) and 2 (for Fy).
            float* c1 = A + 3 * (2 * i);
            float* c2 = A + 3 * (2 * i + 1);
            const float w = std::fabs(thr_factor[i] * thr_cap[i]);
            if (thr_type[i] == 1) {
                c1[0] = 1.0f;
                c1[1] = 0.0f;
                c1[2] = -thr_y[i];
                c2[0] = 0.0f;
                c2[1] = 1.0f;
                c2[2] = thr_x[i];
                D[2 * i] = w;
                D[2 * i + 1] = w;
            } else {
                // Any other type acts along thr_dir only. Its second column stays zero with weight
                // 0, so its second result is always 0.
                const float c = std::cos(thr_dir[i]), s = std::sin(thr_dir[i]);
                c1[0] = c;
                c1[1] = s;
                c1[2] = thr_x[i] * s - thr_y[i] * c;
                D[2 * i] = w;
                D[2 * i + 1] = 0.0f;
            }
        }
        for (int j = 0; j < L; ++j) {
            float* col = A + 3 * (2 * T + j);
            const float c = std::cos(line_dir[j]), s = std::sin(line_dir[j]);
            col[0] = c;
            col[1] = s;
            col[2] = line_x[j] * s - line_y[j] * c;
            // A line's weight is the margin from its level to its capacity, times line_wfac, and
            // is clipped at 0. For example, capacity 100, level 40 and factor 0.5 give 30.
            const float w = (line_cap[j] - line_level[j]) * line_wfac[j];
            D[2 * T + j] = w > 0.0f ? w : 0.0f;
        }

        // Scale the weights to at most 1.  No weight at all leaves nothing
        // to distribute over: reported like a singular system.
        float dmax = 0.0f;
        for (int k = 0; k < count; ++k)
            if (D[k] > dmax) dmax = D[k];
        if (!(dmax > 0.0f)) {
            report_not_spanning(unit, L, T, mask);
            status = -1;
            return;
        }
        // With a thruster weight of 50 and the line weight of 30 above, D becomes 1 and 0.6.
        for (int k = 0; k < count; ++k) D[k] /= dmax;

        // A row with mask 0 is zeroed, so that force component plays no part in the fit.
        for (int r = 0; r < 3; ++r) {
            if (mask[r] == 0)
                for (int k = 0; k < count; ++k) A[r + 3 * k] = 0.0f;
        }

        float B[9], BI[9];
        MULTADAT(A, D, B, 3, count, 3, 3);
        // A masked row of B is zero apart from this 1, which keeps B invertible. Its inverse has
        // the same pattern, so zeroing BI(r,r) afterwards drops that component from G.
        for (int r = 0; r < 3; ++r)
            if (mask[r] == 0) B[r + 3 * r] = 1.0f;
        int inv_status = 0;
        INV3X3(B, BI, inv_status);
        if (inv_status != 0) {
            report_not_spanning(unit, L, T, mask);
            status = -1;
            return;
        }
        for (int r = 0; r < 3; ++r)
            if (mask[r] == 0) BI[r + 3 * r] = 0.0f;

        // G = diag(D) A^T B^-1 is stored count x 3 with leading dimension ld.
        MTRSP(A, AT, 3, count, 3, ld);
        MULT(AT, BI, ATBI, count, 3, 3, ld, 3, ld);
        MULTD(D, ATBI, G, count, 3, ld, ld);
        // Marked built only now: a failed build is tried (and reported)
        // again at the next call.
        built = 1;
    }

    // Solve: y = x0 + G (f - A x0).
    for (int k = 0; k < 2 * T; ++k) X0[k] = 0.0f;
    // The starting point gives intact lines their level and everything else zero.
    for (int j = 0; j < L; ++j) X0[2 * T + j] = static_cast<float>(line_intact[j]) * line_level[j];
    float R[3];
    for (int r = 0; r < 3; ++r) {
        float f0 = 0.0f;
        for (int k = 0; k < count; ++k) f0 += A[r + 3 * k] * X0[k];
        R[r] = force[r] - f0;
    }
    for (int k = 0; k < count; ++k)
        Y[k] = X0[k] + G[k] * R[0] + G[k + ld] * R[1] + G[k + 2 * ld] * R[2];

    status = 0;
    for (int i = 0; i < T; ++i) {
        // A thruster with thr_factor not above 0 (or NaN) gets no output, and its thr_force and
        // thr_dir keep their values.
        if (!(thr_factor[i] > 0.0f)) continue;
        const float y1 = Y[2 * i], y2 = Y[2 * i + 1];
        if (thr_type[i] == 1) {
            thr_force[i] = std::sqrt(y1 * y1 + y2 * y2);
            // A type-1 thruster reports the length and the ATAN2_0_2PI direction of its (x, y)
            // pair. This overwrites thr_dir, which is only read for other types.
            thr_dir[i] = ATAN2_0_2PI(PI, y2, y1);
        } else {
            thr_force[i] = y1;
        }
    }
    for (int j = 0; j < L; ++j) line_tens[j] = Y[2 * T + j];
}

}  // namespace talvex
