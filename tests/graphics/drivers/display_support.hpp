// Test support for the screen driver and layer on a real X display: a
// test on its own Xvfb (skipped with the reason where it or its tools are
// missing, failed under CI=true) whose run decided for the display at its
// start, as a run in the pick interface does, on a fresh run state in a
// scratch directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/shared_blocks.hpp"
#include "platform/winsys/desktop.hpp"
#include "shell/windows.hpp"
#include "support/scratch.hpp"
#include "support/xvfb.hpp"

namespace screen_test {

class ScreenOnDisplay : public xtest::DisplayTest {
protected:
    void SetUp() override {
        xtest::DisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        talvex::reset_run_state();
        old_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        setenv("DISPLAY", x_.display().c_str(), 1);
        talvex::setup_windows(nullptr, "TALVEX", "/INTERFACE=PICK", 1);
        ASSERT_TRUE(winsys::desktop_on_display());
    }
    void TearDown() override {
        talvex::reset_run_state();
        unsetenv("DISPLAY");
        if (!old_dir_.empty()) std::filesystem::current_path(old_dir_);
    }
    e2e::ScratchDir dir_;
    std::filesystem::path old_dir_;
};

}  // namespace screen_test
