// ctest-labels: dialogue
// The terminal dialogue window: lines on standard output, answers from
// standard input, the end of standard input closes the window.
#include <string>
#include <vector>

#include "support/dialogue_harness.hpp"

namespace graphics_dialogue_tests {

using namespace dlgtest;

namespace {

// Runs in a child process started by run_child, so reaching the end of standard input can end the
// process without ending the test runner. An ECHO_LINE whose first argument is -1 leaves a prompt
// pending, and the next READ_LINE puts the typed answer on that same output line.
const ScenarioRegistration terminal("terminal", [](const std::vector<std::string>&) {
    kvgl::KVGL();
    kvgl::CFONT(2);
    kvgl::INIT_GRAPHICS_DIALOGUE("TALVEX", "TALVEX", -10.0f, 8, 20, 0);
    kvgl::GRAPHICS_ECHO_LINE(0, 0, std::string(100, 'W'));
    kvgl::GRAPHICS_ECHO_LINE(-1, 0, " Select option :");
    std::string line(5, ' ');
    int st = -1;
    const std::vector<std::string> picks{"YES", "NO"};
    // The answer is cut to the five-character length of line. The test expects "answer too long"
    // to come back as "answe" with status 0, and the trailing \r of the CRLF input does not appear
    // in the output.
    kvgl::GRAPHICS_READ_LINE(line, " ", picks, 2, 0, st);
    kvgl::GRAPHICS_ECHO_LINE(0, 0, "[" + line + "] " + std::to_string(st));
    // With no prompt pending, the answer "ab" is echoed alone on its own line and padded with
    // blanks to the five characters of the field.
    kvgl::GRAPHICS_READ_LINE(line, " ", picks, 2, 0, st);  // no prompt pending
    kvgl::GRAPHICS_ECHO_LINE(0, 0, "[" + line + "]");
    kvgl::GRAPHICS_ECHO_LINE(-1, 0, " Last :");
    // Standard input is empty by now, so the window closes here. The test expects exit code 1, and
    // "not reached" is never written.
    kvgl::GRAPHICS_READ_LINE(line, " ", picks, 2, 0, st);
    kvgl::GRAPHICS_ECHO_LINE(0, 0, "not reached");
});

TEST(TerminalDialogue, PromptAnswerEchoAndClosing) {
    e2e::ScratchDir dir;
    const ChildResult r = run_child(dir, "terminal", "", "answer too long\r\nab\n");
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1) << "end of standard input closes the window";
    EXPECT_EQ(r.out, std::string(100, 'W') + "\n" +
                         " Select option : answer too long\n"
                         "[answe] 0\n"
                         "ab\n"
                         "[ab   ]\n"
                         " Last : \n");
}

// set_dialogue_window sends the init, echo and read calls to w instead of the terminal. It is
// reset to nullptr afterwards so that later tests in this process use the terminal again.
TEST(TerminalDialogue, RecordingWindowReplacesTheTerminal) {
    RecordingWindow w;
    w.answers = {"NO"};
    kvgl::set_dialogue_window(&w);
    kvgl::INIT_GRAPHICS_DIALOGUE("TALVEX", "TALVEX", -10.0f, 8, 20, 0);
    kvgl::GRAPHICS_ECHO_LINE(-1, 0, " Q ? (N) :");
    std::string line(3, ' ');
    int st = -1;
    kvgl::GRAPHICS_READ_LINE(line, " ", std::vector<std::string>{"YES", "NO"}, 2, 0, st);
    kvgl::set_dialogue_window(nullptr);
    EXPECT_EQ(w.inits, 1);
    EXPECT_EQ(st, 0);
    // The answer taken from w.answers is padded to the three-character length of line.
    EXPECT_EQ(line, "NO ");
    EXPECT_EQ(w.echoed, (std::vector<std::pair<int, std::string>>{{-1, " Q ? (N) :"}}));
}

}  // namespace

}  // namespace graphics_dialogue_tests
