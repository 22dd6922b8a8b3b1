// ctest-labels: desktop_whole
// The interface of the run, read through one query by every part that
// depends on it: line mode (answers from TALVEX.INP, a batch run) only for
// LINE; the dialogue's window for every other interface, the command
// interface without its pick list (as "@PICK OFF" leaves it).
#include <gtest/gtest.h>

#include <string>

#include "app/shared_blocks.hpp"
#include "dialogue/dialogue.hpp"
#include "graphics/core/graphics_dialogue.hpp"
#include "shell/options.hpp"
#include "shell/windows.hpp"
#include "utility/params.hpp"

namespace interface_mode_tests {

namespace {

using talvex::InterfaceMode;

class Interface : public ::testing::Test {
protected:
    void SetUp() override { talvex::reset_run_state(); }
    void TearDown() override { talvex::reset_run_state(); }
};

TEST_F(Interface, OneQueryOfTheModeForTheDialogueAndTheBatchDecision) {
    struct Case {
        const char* option;  // nullptr: not given
        InterfaceMode mode;
        bool picks;  // the dialogue's window has its pick list
    };
    const Case cases[] = {
        {"LINE", InterfaceMode::Line, true},
        {"line", InterfaceMode::Line, true},
        {"PICK", InterfaceMode::Pick, true},
        {"WINDOWS", InterfaceMode::Windows, true},
        {"COMMAND", InterfaceMode::Command, false},
        {nullptr, InterfaceMode::Pick, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option ? c.option : "(none)");
        talvex::reset_run_state();
        if (c.option) talvex::set_arg("INTERFACE", std::string(c.option));
        EXPECT_EQ(talvex::interface_mode(), c.mode);
        EXPECT_EQ(talvex::line_mode(), c.mode == InterfaceMode::Line);
        EXPECT_EQ(talvex::RUN_MODE_BATCH(), c.mode == InterfaceMode::Line);
        talvex::DLG_INIT(1, 1, 1, 1, {0, 0}, 0, 3, 11, 5, 6);
        if (c.mode == InterfaceMode::Line) continue;
        // The dialogue's settings: pick list of 20 characters, on or off.
        EXPECT_EQ(kvgl::graphics_input_state().pick_width, c.picks ? 20 : -20);
    }
}

// The command interface is the dialogue without its pick list: "@PICK ON"
// brings the list back, as in any other run.
TEST_F(Interface, CommandInterfaceTakesThePickListBackOnRequest) {
    talvex::set_arg("INTERFACE", std::string("COMMAND"));
    talvex::DLG_INIT(1, 1, 1, 1, {0, 0}, 0, 3, 11, 5, 6);
    ASSERT_LT(kvgl::graphics_input_state().pick_width, 0);
    int result = 0;
    kvgl::GRAPHICS_DIALOGUE_COMMAND("@PICK ON", 8, result);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(kvgl::graphics_input_state().pick_width, 20);
}

}  // namespace

}  // namespace interface_mode_tests
