// ctest-labels: fuzz_reach
// The MOORING SYSTEM menu's kept values reset in place.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>

#include "app/top_menus.hpp"

namespace mooring_menu_reset_tests {

using namespace talvex;

// The reset keeps the work vector's storage but must leave the kept values
// as a fresh start has them, whatever size and contents the run left.
TEST(MooringMenuKeptReset, LeavesTheValuesOfAFreshStart) {
    const MooringMenuKept fresh;
    for (std::size_t work_size : {std::size_t{0}, std::size_t{3}, static_cast<std::size_t>(MOORING_WORK_REALS),
                                  static_cast<std::size_t>(MOORING_WORK_REALS) + 5}) {
        SCOPED_TRACE(work_size);
        MooringMenuKept& k = mooring_menu_kept();
        k.external_force = {1, 2, 3, 4, 5, 6};
        k.position_copy = {7, 8, 9, 10};
        k.work.assign(work_size, 2.5f);
        k.optadm_words = {1, 2, 3};
        k.optadm_work.assign(40, 1.5f);
        reset_mooring_menu_kept();
        EXPECT_EQ(k.external_force, fresh.external_force);
        EXPECT_EQ(k.position_copy, fresh.position_copy);
        EXPECT_EQ(k.work, fresh.work);
        EXPECT_EQ(k.optadm_words, fresh.optadm_words);
        EXPECT_EQ(k.optadm_work, fresh.optadm_work);
    }
}

}  // namespace mooring_menu_reset_tests
