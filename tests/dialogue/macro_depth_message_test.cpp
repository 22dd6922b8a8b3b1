// ctest-labels: nothing_lost_round4
// @ DO beyond the deepest macro level replays nothing, and says so with
// the cause: the file named, and how deep macro files may nest.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/dialogue_harness.hpp"

namespace macro_depth_message_tests {

namespace {

const std::string kDepthYes = " Y                     ' Question ? (N)\n";
const std::string kDepthNo = " N                     ' Question ? (N)\n";

struct DepthCase {
    const char* what;
    int levels;  // switch 9: how many macro levels may be open
    std::vector<std::pair<std::string, std::string>> files;
    int answer;        // to "Question ?" (default N)
    int level;         // the macro level afterwards
    std::string said;  // the line in the transcript, "" for none
};

class MacroDepth : public dlgtest::LineMode {};

TEST_F(MacroDepth, DoBeyondTheDeepestLevelIsSaid) {
    const std::string refused3 = " Not possible to replay D.MAC: macro files nest at most 3 levels deep";
    const DepthCase cases[] = {
        // The fourth file is not replayed: the answer comes from the third.
        {"fourth level", 3, {{"A.MAC", "@ DO B\n"}, {"B.MAC", "@ DO C\n"}, {"C.MAC", "@ DO D\n" + kDepthYes}, {"D.MAC", kDepthNo}}, 1, 3, refused3},
        {"second level with one allowed", 1, {{"A.MAC", "@ DO B.MAC\n" + kDepthYes}, {"B.MAC", kDepthNo}}, 1, 1, " Not possible to replay B.MAC: macro files nest at most 1 level deep"},
        // Within the limit nothing is said and the inner file answers.
        {"third level", 3, {{"A.MAC", "@ DO B\n"}, {"B.MAC", "@ DO C\n"}, {"C.MAC", kDepthNo}}, 0, 3, ""},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, contents] : c.files) dir.write(name, contents);
        std::filesystem::remove(dir / "TALVEX.LIS");  // the transcript of this case alone
        start("@ DO A\n");
        int levels = c.levels;
        talvex::DLG_SET_SWITCH(talvex::SW_NLEVELS, levels);
        int answer = -1, st = 0;
        talvex::YESNO(ifile, iresu, ru, "Question ?", 0, answer, st);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(talvex::DLG_GET_SWITCH(talvex::SW_LEVEL), c.level);
        EXPECT_EQ(count_containing("Not possible to replay"), c.said.empty() ? 0 : 1) << lis();
        if (!c.said.empty()) {
            EXPECT_TRUE(lis_has(c.said)) << lis();
        }
        talvex::MACRO_CLOSE();
        fio::reset();
    }
}

}  // namespace

}  // namespace macro_depth_message_tests
