// Element mechanics of the catenary solution.
#include "statics/catenary_elements.hpp"
#include "utility/math_constants.hpp"

#include <algorithm>
#include <cmath>

#include "numerics/kinematics.hpp"
#include "statics/catenary_listing.hpp"

namespace talvex {

using catenary_listing::put;
using catenary_listing::real_line;

namespace {

// ln(1 + x) of a single-precision x: for |x| above 2^-29 (an element not
// taken as straight forms x of about its weight over its tension, 1e-4 and
// more) 1 + x is exact in double precision, and the double logarithm is
// both exact enough and quicker than the single-precision log1p.
float log1p_float(float x) {
    if (std::fabs(x) < 1.9e-9f) return std::log1p(x);
    return static_cast<float>(std::log(1.0 + static_cast<double>(x)));
}

}  // namespace

void MLOCAB(float& T1, float H, float V1, float W, float S, float EA, float& T2, float& H2,
            float& V2, float& DX, float& DZ, float& SLEN) {
    // A buoyant element is solved turned by 180 degrees.
    const bool turned = W < 0.0f;
    const float w = turned ? -W : W;
    const float h = turned ? -H : H;
    const float v1 = turned ? -V1 : V1;

    const float wt = w * S;
    const float u = wt - v1;  // vertical force at end 2
    T1 = std::sqrt(h * h + v1 * v1);
    T2 = std::sqrt(h * h + u * u);
    const float tsum = T1 + T2;
    // Reciprocals formed once: an element is solved for every node of every
    // pass, and divisions are its dearest arithmetic after the logarithm.
    const float inv_tsum = 1.0f / tsum;
    const float r = wt * inv_tsum;

    float dx = 0.0f, dz = 0.0f;
    if (w == 0.0f || r < 1.0e-4f) {
        // Nearly straight: the chord runs along the mean of the end tangents.
        SLEN = S * (1.0f + tsum / (2.0f * EA));
        float cx = 0.0f, cz = 0.0f;
        if (T1 > 0.0f && T2 > 0.0f) {
            cx = -h / T1 - h / T2;
            cz = -v1 / T1 + u / T2;
        }
        const float len = std::sqrt(cx * cx + cz * cz);
        if (len > 0.0f) {
            cx /= len;
            cz /= len;
        }
        const float q = r * cx;
        const float chord = SLEN * (1.0f - q * q / 6.0f);
        dx = chord * cx;
        dz = chord * cz;
    } else {
        // T2 - T1 and the logarithms are formed without cancellation: for a
        // light element (small r) the plain differences of nearly equal
        // tensions would lose most of their digits in single precision.
        const float d = wt * (wt - 2.0f * v1) * inv_tsum;  // T2 - T1
        float g;
        if (u < 0.0f && v1 >= 0.9f * T1 && u <= -0.9f * T2) {
            // Steeply downward from end 1: the equal form
            // ln((V1 + T1) / (T2 - (Wt - V1))).
            g = log1p_float((wt - d) / (T2 - u));
        } else if (v1 > 0.0f) {
            // T1 - V1 of an end hanging near the vertical (V1 close to
            // T1) taken as H^2 / (T1 + V1): the plain difference keeps no
            // digit of it in single precision.  The floor only keeps a
            // vertical element (H = 0, no span) finite.
            const float hh = h * h, tv = T1 + v1;
            if (hh >= 1.0e-30f * T1 * tv)
                g = log1p_float((wt + d) * tv / hh);  // ln((Wt - V1 + T2) / (T1 - V1))
            else
                g = std::log((u + T2) / (1.0e-30f * T1));
        } else {
            g = log1p_float((wt + d) / (T1 - v1));
        }
        const float inv_w = 1.0f / w, inv_ea = 1.0f / EA;
        dx = -h * (g * inv_w + S * inv_ea);
        dz = d * inv_w * (1.0f + 0.5f * tsum * inv_ea);
        SLEN = S + (h * h * g + T2 * u + T1 * v1) * (0.5f * inv_w * inv_ea);
    }
    float h2 = -h;
    float v2 = wt - v1;
    if (turned) {
        h2 = -h2;
        v2 = -v2;
        dx = -dx;
        dz = -dz;
    }
    H2 = h2;
    V2 = v2;
    DX = dx;
    DZ = dz;
}

namespace {

void cabel1_header(int IUNIT, const char* reason) {
    put(IUNIT, "");
    put(IUNIT, "     ** Error in routine CABEL1 **");
    put(IUNIT, std::string("     ") + reason);
    put(IUNIT, "");
}

std::string e104(const char* label, float v) { return real_line(label, v, 10, 4); }

}  // namespace

void CABEL1(float PHI1, float T1, float S, float QT, float QNW, float QND, float EA, int ITYPE, float& CHORD,
            float& CHDIR, float& PHI2, float& T2, float& SLEN, int IPRINT, int IUNIT, int& status) {
    auto too_low = [&] {
        status = -10;
        if (IPRINT != 1) return;
        cabel1_header(IUNIT, "TOO LOW TENSION ");
        put(IUNIT, e104("T1    = ", T1));
        put(IUNIT, e104("T2    = ", T2));
        put(IUNIT, e104("S     = ", S));
        put(IUNIT, e104("QT    = ", QT));
    };
    if (T1 <= 0.0f) {
        too_low();
        return;
    }
    T2 = T1 - QT * S;
    if (T2 <= 0.0f) {
        too_low();
        return;
    }
    const float tm = 0.5f * (T1 + T2);
    const float eps = tm / EA;
    SLEN = S * (1.0f + eps);
    const float qn = QNW / (1.0f + eps) + QND;
    const float fn = S * (QNW + QND * (1.0f + eps));
    const float k = 0.5f * fn / tm;
    if (ITYPE == 1 && k > 0.001f)
        // arsinh(k); the library function keeps its digits for small k,
        // where ln(k + sqrt(k^2 + 1)) would be the logarithm of nearly 1.
        CHORD = ((T1 + T2) / qn) * std::asinh(k);
    else
        CHORD = SLEN * (1.0f - k * k / 6.0f);

    auto limit = [&](float sinalf) {
        status = -11;
        if (IPRINT != 1) return;
        cabel1_header(IUNIT, "ELEMENT DEFORMATION LIMIT EXEEDED");
        put(IUNIT, e104("T1    = ", T1));
        put(IUNIT, e104("T2    = ", T2));
        put(IUNIT, e104("S     = ", S));
        put(IUNIT, e104("EPS   = ", eps));
        put(IUNIT, e104("QNW   = ", QNW));
        put(IUNIT, e104("QND   = ", QND));
        put(IUNIT, e104("QN    = ", qn));
        put(IUNIT, e104("FN    = ", fn));
        put(IUNIT, e104("SINALF= ", sinalf));
    };
    float sinalf = 0.5f * fn / T1;
    if (std::fabs(sinalf) > 1.0f) {
        limit(sinalf);
        return;
    }
    const float a1 = std::asin(sinalf);
    sinalf = 0.5f * fn / T2;
    if (std::fabs(sinalf) > 1.0f) {
        limit(sinalf);
        return;
    }
    const float a2 = std::asin(sinalf);
    CHDIR = ANGDIF(PHI1, a1);
    PHI2 = ANGDIF(CHDIR, a2);
}

void CABEL2(float PHI1, float T1, float S, float QT, float QN, float Z, float EA, float& CHORD,
            float& CHDIR, float& PHI2, float& T2, float& SLEN) {
    const float p = std::atan2(QT, QN);
    const float wq = std::sqrt(QT * QT + QN * QN);
    const float R = ANGDIF(Z, p);
    const float b = ANGDIF(PHI1, R);
    float t1 = 0.0f, h2 = 0.0f, v2 = 0.0f, dx = 0.0f, dz = 0.0f;
    MLOCAB(t1, -T1 * std::cos(b), T1 * std::sin(b), wq, S, EA, T2, h2, v2, dx, dz, SLEN);
    CHORD = std::sqrt(dx * dx + dz * dz);
    CHDIR = ANGDIF(R, std::atan2(dz, dx));
    PHI2 = ANGDIF(R, std::atan2(v2, h2));
}

void ELCOOR(float X1, float Z1, float DIR, float LENGTH, float& X2, float& Z2) {
    X2 = X1 + LENGTH * std::sin(DIR);
    Z2 = Z1 + LENGTH * std::cos(DIR);
}

float ANGDIF(float A, float B) {
    float a = A, b = B;
    ANGESI(a, b);
    return ANGLE_PM_PI(a - b);
}

void ANGESI(float& A1, float& A2) {
    if (A1 * A2 < 0.0f) {
        if (A1 < 0.0f) A1 += TWO_PI_F;
        if (A2 < 0.0f) A2 += TWO_PI_F;
    }
}

void ANGUV2(float A, float* U) {
    U[0] = std::cos(A);
    U[1] = std::sin(A);
}

float DOTPR2(const float* U, const float* V) { return U[0] * V[0] + U[1] * V[1]; }

}  // namespace talvex
