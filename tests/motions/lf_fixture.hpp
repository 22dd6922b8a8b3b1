// Small LF model fixtures of the motion tests: matrices from rows or
// diagonals, and the linear force model -K0 (x - X) - B0 v installed as the
// motions' force hook.
#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "numerics/hydro_array.hpp"
#include "motions/motion_services.hpp"
#include "numerics/kinematics.hpp"

namespace lftest {

using namespace talvex;

using Mat = HydroArray<float>;

inline Mat mat(int n, const std::vector<double>& rows) {
    Mat a;
    a.allocate({n, n});
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) a(i, j) = static_cast<float>(rows[static_cast<std::size_t>((i - 1) * n + j - 1)]);
    return a;
}
inline Mat diagonal(const std::vector<double>& d) {
    const int n = static_cast<int>(d.size());
    Mat a;
    a.allocate({n, n});
    for (int i = 1; i <= n; ++i) a(i, i) = static_cast<float>(d[static_cast<std::size_t>(i - 1)]);
    return a;
}
// The linear force -K0 (x - X) - B0 v, formed in the vessel axes of the mean
// position X and returned in the vessel axes of the sample position.
inline void install_linear(const std::vector<float>& X, const Mat& K0, const Mat& B0, int* calls = nullptr) {
    motions_services().FMTOT = [X, K0, B0, calls](std::span<float> F, std::span<const float> x, std::span<const float> v,
                                                  int, int& st, std::span<float>) {
        if (calls) ++*calls;
        const int n = static_cast<int>(X.size());
        const int nt = n == 6 ? 3 : 2;
        const float psi0 = X[static_cast<std::size_t>(n - 1)];
        std::vector<float> d(static_cast<std::size_t>(n)), u(v.begin(), v.end()), g(static_cast<std::size_t>(n));
        float t[3], dx[3];
        for (int i = 0; i < n; ++i) d[static_cast<std::size_t>(i)] = x[static_cast<std::size_t>(i)] - X[static_cast<std::size_t>(i)];
        ROTATE_2D_INV(t, std::span<const float>(d.data(), static_cast<std::size_t>(nt)), psi0);
        for (int i = 0; i < nt; ++i) d[static_cast<std::size_t>(i)] = t[i];
        ROTATE_2D_INV(t, std::span<const float>(u.data(), static_cast<std::size_t>(nt)), psi0);
        for (int i = 0; i < nt; ++i) u[static_cast<std::size_t>(i)] = t[i];
        for (int i = 1; i <= n; ++i) {
            double s = 0;
            for (int k = 1; k <= n; ++k)
                s -= double(K0(i, k)) * d[static_cast<std::size_t>(k - 1)] + double(B0(i, k)) * u[static_cast<std::size_t>(k - 1)];
            g[static_cast<std::size_t>(i - 1)] = static_cast<float>(s);
        }
        // Into the vessel axes of the sample: by psi0 to global, back by psi.
        const float psi = x[static_cast<std::size_t>(n - 1)];
        for (int block = 0; block < (n == 6 ? 2 : 1); ++block) {
            float* b = g.data() + 3 * block;
            ROTATE_2D(t, std::span<const float>(b, static_cast<std::size_t>(nt)), psi0);
            ROTATE_2D_INV(dx, std::span<const float>(t, static_cast<std::size_t>(nt)), psi);
            for (int i = 0; i < nt; ++i) b[i] = dx[i];
        }
        std::copy(g.begin(), g.end(), F.begin());
        st = 0;
    };
}

}  // namespace lftest
