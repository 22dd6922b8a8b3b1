#!/usr/bin/python3
"""Reference values of the slender-element motion tests, computed in double
precision with numpy from the equivalent-linearisation formulas (deep-water
kinematics, 10 midpoint segments per element, RMS of each normal relative
velocity component over the spectrum by the trapezoidal rule, drag per unit
velocity B = P sigma rho ds sqrt(2/pi)), each iterated to its fixed point.

Run with Debian's python3-numpy:  /usr/bin/python3 slender_reference.py
and copy the printed values into slender_reference_values.hpp."""
import numpy as np

RHO = 1025.0
G = 9.81


def pm_spectrum(w, hs, tp):
    wp = 2 * np.pi / tp
    return 5.0 / 16.0 * hs**2 * wp**4 / w**5 * np.exp(-1.25 * (wp / w) ** 4)


def rms(modulus, omega, wspec, sspec):
    y = np.interp(wspec, omega, modulus)
    return np.sqrt(np.trapz(y * y * sspec, wspec))


# ---- 1: one column, surge only --------------------------------------------
def surge_only():
    omega = np.arange(0.30, 1.2001, 0.05)
    k = omega**2 / G
    wspec = np.linspace(0.3, 1.2, 31)
    sspec = pm_spectrum(wspec, 4.0, 10.0)
    m, b, c, f0 = 1.0e6, 2.0e4, 3.6e5, 5.0e5
    dcd = 10.0
    ds = 2.0
    z = -20.0 + (np.arange(10) + 0.5) * ds
    A = omega[None, :] * np.exp(k[None, :] * z[:, None])  # (seg, f); u_x = i A
    X = f0 / (c - omega**2 * m - 1j * omega * b)
    for _ in range(2000):
        R = np.abs(A + omega[None, :] * X[None, :])  # |u_x - V_x|, V_x = -i w X
        sig = np.array([rms(R[j], omega, wspec, sspec) for j in range(10)])
        Bj = dcd * sig * RHO * ds * np.sqrt(2 / np.pi)
        Bv = Bj.sum()
        Fv = (Bj[:, None] * 1j * A).sum(axis=0)
        Xn = (f0 + Fv) / (c - omega**2 * m - 1j * omega * (b + Bv))
        if np.max(np.abs(Xn - X)) < 1e-14:
            X = Xn
            break
        X = Xn
    i = int(np.argmin(np.abs(omega - 0.6)))
    return omega[i], X[i]


# ---- 2: WAMADM grid with one column and one pontoon ------------------------
def cross(a, b):
    return np.cross(a, b, axis=0)


def normal(e, a):
    # e x (a x e) for a of shape (3, n)
    return cross(e[:, None] * np.ones_like(a), cross(a, e[:, None] * np.ones_like(a)))


def element(p1, p2, zref, pxy, pz, beta, omega, k, X, wspec, sspec):
    """Force (6, nf) complex and damping (6, 6) of one element for the motions X (6, nf)."""
    p1 = np.array(p1, float)
    p2 = np.array(p2, float)
    L = np.linalg.norm(p2 - p1)
    e = (p2 - p1) / L
    ds = L / 10
    F = np.zeros((6, len(omega)), complex)
    D = np.zeros((6, 6))
    P = np.array([pxy, pxy, pz])
    for j in range(10):
        x, y, z = p1 + (j + 0.5) * ds * e
        zr = z - zref
        A = omega * np.exp(k * z)
        th = k * (x * np.cos(beta) + y * np.sin(beta))
        u = np.array([A * np.cos(beta) * (-np.sin(th) + 1j * np.cos(th)),
                      A * np.sin(beta) * (-np.sin(th) + 1j * np.cos(th)),
                      A * (np.cos(th) + 1j * np.sin(th))])
        xi = np.array([X[0] + X[4] * zr - X[5] * y,
                       X[1] - X[3] * zr + X[5] * x,
                       X[2] + X[3] * y - X[4] * x])
        V = -1j * omega * xi
        un = normal(e, u.real) + 1j * normal(e, u.imag)
        Vn = normal(e, V.real) + 1j * normal(e, V.imag)
        R = np.abs(un - Vn)
        sig = np.array([rms(R[c], omega, wspec, sspec) for c in range(3)])
        B = P * sig * RHO * ds * np.sqrt(2 / np.pi)
        f = B[:, None] * un
        r = np.array([x, y, zr])
        F[0:3] += f
        F[3:6] += cross(r[:, None] * np.ones_like(f), f)
        for c in range(6):
            d = np.zeros(6)
            d[c] = 1
            g = d[0:3] + np.cross(d[3:6], r)
            gn = normal(e, g[:, None])[:, 0]
            fq = B * gn
            D[0:3, c] += fq
            D[3:6, c] += np.cross(r, fq)
    return F, D


def wamadm_case():
    """The grid of the WAMADM test program (see slender_wamadm_test.cpp)."""
    omega = np.round(np.arange(0.3, 1.4001, 0.1), 6)
    nf = len(omega)
    k = omega**2 / G
    dirs = np.arange(9) * np.pi / 4
    wspec = np.linspace(0.3, 1.4, 41)
    sspec = pm_spectrum(wspec, 4.0, 10.0)
    M = np.diag([6.0e7, 6.0e7, 8.0e7, 5.5e10, 5.5e10, 6.0e10])
    B = np.diag([1.0e6, 1.0e6, 2.0e6, 1.0e9, 1.0e9, 1.0e9])
    C = np.diag([0.0, 0.0, 2.0e7, 1.98e10, 1.98e10, 0.0])
    zref = -5.0
    col = ((10.0, 0.0, -20.0), (10.0, 0.0, 5.0), 8.0 * 1.0)
    pon = ((-30.0, 4.0, -18.0), (30.0, 4.0, -18.0), 6.0 * 2.0, 10.0 * 2.0)
    out = {}
    for d, beta in enumerate(dirs):
        # excitation of the grid (a, b) enters the solve as (b, a)
        w = omega
        cb, sb = np.cos(beta), np.sin(beta)
        grid = np.array([1.0e5 * w**2 * cb * (1 + 0.3j),
                         1.0e5 * w**2 * sb * (1 + 0.3j),
                         2.0e6 * (1 - 0.2 * w**2) * (0.2 + 1j),
                         5.0e6 * w**2 * sb * (0.5 + 1j),
                         -8.0e6 * w**2 * cb * (0.5 + 1j),
                         1.0e6 * w**2 * np.sin(2 * beta) + 0j])
        fexc = grid.imag + 1j * grid.real
        # column clipped at the still-water level
        p1, p2 = np.array(col[0]), np.array(col[1])
        t = p2[2] / (p1[2] - p2[2])
        p2c = p2 - (p1 - p2) * t
        p2c[2] = 0.0

        def solve(Bv, Fv):
            X = np.zeros((6, nf), complex)
            for i in range(nf):
                A = C - w[i] ** 2 * M - 1j * w[i] * (B + Bv)
                X[:, i] = np.linalg.solve(A, fexc[:, i] + Fv[:, i])
            return X

        X = solve(np.zeros((6, 6)), np.zeros((6, nf), complex))
        for it in range(500):
            F1, D1 = element(pon[0], pon[1], zref, pon[2], pon[3], beta, w, k, X, wspec, sspec)
            F2, D2 = element(p1, p2c, zref, col[2], col[2], beta, w, k, X, wspec, sspec)
            Xn = solve(D1 + D2, F1 + F2)
            delta = np.max(np.abs(Xn - X)) / np.max(np.abs(Xn))
            X = Xn
            if delta < 1e-12:
                break
        out[d] = X.imag + 1j * X.real  # exchanged back
    return omega, out


if __name__ == "__main__":
    w, X = surge_only()
    print("// surge only: omega %.6f" % w)
    print("constexpr double SURGE_ONLY_RE = %.9e;" % X.real)
    print("constexpr double SURGE_ONLY_IM = %.9e;" % X.imag)
    omega, out = wamadm_case()
    i = int(np.argmin(np.abs(omega - 0.5)))  # heave resonance
    print("// WAMADM case at omega %.6f, X[direction][dof] (re, im) as stored" % omega[i])
    print("constexpr double WAMADM_REF[9][6][2] = {")
    for d in range(9):
        row = ", ".join("{%.9e, %.9e}" % (out[d][k, i].real, out[d][k, i].imag) for k in range(6))
        print("    {%s}," % row)
    print("};")
