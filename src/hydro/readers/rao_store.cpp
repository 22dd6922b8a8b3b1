/*
 * Completes half- or quarter-circle transfer function tables by listing each place of the full
 * direction list as an Image (a given direction and a sign table), then copying the values column
 * by column into new storage. The given directions keep their places and values, and the images
 * follow them. dir, wfm and isympr change together, and only after both new tables have been
 * allocated.
 */
#include "hydro/readers/rao_store.hpp"

#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "services/tvqerr.hpp"
#include "utility/math_constants.hpp"

namespace talvex {
namespace {

// Signs of surge, sway, heave, roll, pitch, yaw under the three images.
constexpr float kPortStarboard[6] = {1, -1, 1, -1, 1, -1};
// The fore-aft image flips surge, pitch and yaw; kBoth is the product of the two other sign rows.
constexpr float kForeAft[6] = {-1, 1, 1, 1, -1, -1};
constexpr float kBoth[6] = {-1, -1, 1, -1, -1, 1};

// One place of the completed list: the given direction it comes from, the
// new direction and the signs applied to its values.
struct Image {
    int source;
    float direction;
    const float* sign;  // null: copied unchanged
};

}  // namespace

void RAO_STORE(HydroArray<std::complex<float>>& wfm, HydroArray<float>& dir, const HydroArray<float>& fre,
               int& isympr) {
    const int n = static_cast<int>(dir.size());
    const int m = static_cast<int>(fre.size());
    if (isympr != 1 && isympr != 2) {
        isympr = 0;
        return;
    }
    if (n > 0 && (wfm.extent(1) != m || wfm.extent(2) != n || wfm.extent(3) != 6))
        throw std::invalid_argument("RAO_STORE: table extents differ from the frequency and direction lists");

    std::vector<Image> places;
    for (int k = 1; k <= n; ++k) places.push_back({k, dir(k), nullptr});
    if (n > 0) {
        if (isympr == 1) {
            // Code 1 with 0, pi/2, pi: sources 2 and 1 add 3pi/2 and 2pi, giving five directions
            // in all.
            for (int j = 1; j <= n - 1; ++j) places.push_back({n - j, TWO_PI_F - dir(n - j), kPortStarboard});
        } else {
            // Code 2 with 0, pi/2: the three loops add pi (source 1), 3pi/2 (source 2) and 2pi
            // (source 1), giving five directions, 4n - 3.
            for (int j = 1; j <= n - 1; ++j) places.push_back({n - j, PI_F - dir(n - j), kForeAft});
            for (int j = 1; j <= n - 1; ++j) places.push_back({1 + j, PI_F + dir(1 + j), kBoth});
            for (int j = 1; j <= n - 1; ++j) places.push_back({n - j, TWO_PI_F - dir(n - j), kPortStarboard});
        }
    }
    const int nd = static_cast<int>(places.size());

    HydroArray<float> new_dir;
    HydroArray<std::complex<float>> new_wfm;
    try {
        new_dir.allocate({nd});
        new_wfm.allocate({m, nd, 6});
    } catch (const std::bad_alloc&) {
        TVQERR_TEXT("RAO_STORE", "Memory allocation error", SEVERITY_ERROR);
        return;
    }
    for (int k = 1; k <= nd; ++k) new_dir(k) = places[static_cast<std::size_t>(k - 1)].direction;
    // Column (direction, degree of freedom) of m frequencies at a time.
    const std::size_t rows = static_cast<std::size_t>(m);
    const std::complex<float>* from = std::as_const(wfm).data();
    std::complex<float>* to = new_wfm.data();
    for (int l = 1; l <= 6; ++l)
        for (int k = 1; k <= nd; ++k) {
            const Image& p = places[static_cast<std::size_t>(k - 1)];
            const bool negate = p.sign && p.sign[l - 1] < 0.0f;
            // Both tables run frequency fastest, so element (i, k, l) sits at i + m (k - 1 +
            // directions (l - 1)), with n directions for the source table and nd for the new one.
            const std::complex<float>* a = from + rows * (static_cast<std::size_t>(p.source - 1) + static_cast<std::size_t>(n) * static_cast<std::size_t>(l - 1));
            std::complex<float>* b = to + rows * (static_cast<std::size_t>(k - 1) + static_cast<std::size_t>(nd) * static_cast<std::size_t>(l - 1));
            for (std::size_t i = 0; i < rows; ++i) b[i] = negate ? -a[i] : a[i];
        }
    dir = std::move(new_dir);
    wfm = std::move(new_wfm);
    isympr = 0;
}

}  // namespace talvex
