// ctest-labels: graphics_dialogue
// The terminal as the dialogue window in window mode: the dialogue's own
// @-commands are obeyed and the question is asked again, with nothing
// opened on any workstation.
#include <string>
#include <vector>

#include "support/dialogue_harness.hpp"

namespace graphics_dialogue_terminal_tests {

using namespace dlgtest;

namespace {

const ScenarioRegistration mirror("gdlg_mirror", [](const std::vector<std::string>&) {
    kvgl::KVGL();
    kvgl::INIT_GRAPHICS_DIALOGUE("TALVEX", "TALVEX", -10.0f, 8, 20, 0);
    kvgl::GRAPHICS_ECHO_LINE(0, 0, "first line");
    kvgl::GRAPHICS_ECHO_LINE(0, 0, "second line");
    kvgl::GRAPHICS_ECHO_LINE(-1, 0, " Give number :");
    std::string line(4, ' ');
    int st = -1;
    kvgl::GRAPHICS_READ_LINE(line, " ", {}, 0, 0, st);
    kvgl::GRAPHICS_ECHO_LINE(0, 0, "[" + line + "] " + std::to_string(st) + " open " + std::to_string(kvgl::screen_dialogue_open()) + " pick " + std::to_string(kvgl::graphics_input_state().pick_width));
});

TEST(GraphicsDialogueTerminal, CommandsAreSwallowedAndTheQuestionComesAgain) {
    e2e::ScratchDir dir;
    const ChildResult r = run_child(dir, "gdlg_mirror", "", "@PICK ON\n@pick size 30\n3\n");
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out,
              "first line\n"
              "second line\n"
              " Give number : @PICK ON\n"
              " Give number : @pick size 30\n"
              " Give number : 3\n"
              "[3   ] 0 open 0 pick 30\n");
}

}  // namespace

}  // namespace graphics_dialogue_terminal_tests
