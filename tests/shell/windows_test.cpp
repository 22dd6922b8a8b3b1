#include "shell/windows.hpp"

#include <gtest/gtest.h>

#include <string>

#include "shell/options.hpp"

namespace windows_tests {

namespace {

TEST(MessageBox, OneLineOnStandardErrorByKind) {
    struct Case {
        int kind;
        std::string text;
        int length;
        std::string line;
    };
    // The prefix depends on the kind, and kinds without a prefix print the bare text; blanks on
    // both sides and trailing zero bytes are dropped, and only the first length characters are
    // used.
    const Case cases[] = {
        {102, "  X  ", 5, "Error: X"},
        {100, "Report written", 14, "Information: Report written"},
        {101, "Look out" + std::string(60, ' '), 68, "Warning: Look out"},
        {110, std::string("Help text\0\0\0", 12), 12, "Help: Help text"},
        {5, "  plain  ", 9, "plain"},
        {102, "ABCDEFGH", 4, "Error: ABCD"},  // only the given length
        {102, "", 0, "Error: "},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        talvex::message_box(c.kind, c.text, c.length);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line + "\n");
    }
}

TEST(SetupWindows, ReadsTheOptionTextAndReturnsZero) {
    talvex::reset_options();
    testing::internal::CaptureStdout();
    // The later -L overrides INTERFACE=PICK, which is why LINE is stored.
    EXPECT_EQ(talvex::setup_windows(nullptr, "TALVEX", "/NOHEADER /INTERFACE=PICK /NAME=TALVEX -L", 1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    std::string text(8, ' ');
    int status = 0;
    talvex::get_arg_text("INTERFACE", text, status);
    EXPECT_EQ(text, "LINE    ");
    talvex::get_arg_text("EXECUTABLE", text, status);
    EXPECT_EQ(text, "TALVEX  ");
    talvex::get_arg_text("HWND", text, status);  // no window on Linux
    // HWND is never stored here, so the lookup reports it absent with status 1.
    EXPECT_EQ(status, 1);
    talvex::reset_options();
}

}  // namespace

}  // namespace windows_tests
