// ctest-labels: lookups
// Line selection dialogue: single and multiple mode, defaults, help,
// rejections and aborted questions.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/captured.hpp"
#include "support/lookup_dialogue.hpp"
#include "model/line_selection.hpp"

namespace reamil_tests {

using namespace talvex;
using e2e::CapturedUnit;
using lookups_test::ScriptedDialogue;

namespace {

// Tests REAMIL against ScriptedDialogue answers in single mode (MXRLIN 1) and multiple mode. Each
// Call holds one set of inputs and runs REAMIL once with a captured unit. It keeps the selection,
// status and unit text, plus the dialogue's log, offered defaults, question and pause counts, for
// the checks. As the cases use it, ILCHCK 0 accepts any number up to MXLIN, 1 only listed lines
// and 2 only lines not listed. Failing runs set status -1, pause once and end the unit text with
// ERROR_END, except in single mode when 0 is answered after a rejection.
struct Call {
    Call(std::vector<int> list_, int mxrlin_, int ilchck_, std::vector<std::string> answers_,
         int mxlin_ = 10, int idisp_ = 1)
        : mxlin(mxlin_), list(std::move(list_)), mxrlin(mxrlin_), ilchck(ilchck_), answers(std::move(answers_)), idisp(idisp_) {}
    int mxlin;
    std::vector<int> list;
    int mxrlin;
    int ilchck;
    std::vector<std::string> answers;
    int idisp;

    // Results
    int nsel = -1;
    std::vector<int> isel;
    int status = 99;
    std::string unit_text;
    ScriptedDialogue dlg;

    void run() {
        dlg.answers.assign(answers.begin(), answers.end());
        dlg.idisp = idisp;
        // The buffer exceeds MXRLIN and is prefilled with -7; max with 1 keeps it non-empty when
        // MXRLIN is 0.
        std::vector<int> sel(std::max(mxrlin, 1) + 5, -7);
        std::string prompt;
        std::array<std::string, 3> help;
        CapturedUnit out;
        REAMIL(dlg, mxlin, static_cast<int>(list.size()), list.data(), nsel, sel.data(), mxrlin,
               ilchck, prompt, help, out.unit(), status);
        // Only the first nsel entries are kept, and clamping keeps the -1 start value from
        // becoming a negative length.
        isel.assign(sel.begin(), sel.begin() + std::max(nsel, 0));
        // The unit text is read after REAMIL returns, so it holds every record of the call.
        unit_text = out.text();
    }
    bool shown(const std::string& entry) const {
        return std::find(dlg.log.begin(), dlg.log.end(), entry) != dlg.log.end();
    }
};

// Every failing run ends the unit text with this record, so tests compare the tail against it.
const std::string ERROR_END = "\n\n            *** ERROR IN ROUTINE REAMIL ***\n";

}  // namespace

TEST(ReamilSingle, DefaultsZeroAndRange) {
    {
        Call c(std::vector<int>{4, 6}, 1, 0, std::vector<std::string>{""});
        c.run();
        EXPECT_EQ(c.status, 0);
        EXPECT_EQ(c.isel, std::vector<int>{4});
        // Log entry 1 is the question; with ILCHCK 0 its upper bound is MXLIN 10.
        EXPECT_EQ(c.dlg.log.at(1), "Q Line number [0,10]");
        EXPECT_TRUE(c.shown("S10|The following line(s) is read, but any line no. can be selected:"));
        EXPECT_EQ(c.unit_text, "    4    6\n");
    }
    {  // the first listed line outside 1..MXLIN: default 1
        // 40 is above MXLIN 10, so the default falls back to 1.
        Call c(std::vector<int>{40}, 1, 0, std::vector<std::string>{""});
        c.run();
        EXPECT_EQ(c.isel, std::vector<int>{1});
    }
    {  // only listed lines: the range ends at the last listed line
        Call c(std::vector<int>{2, 5}, 1, 1, std::vector<std::string>{"5"});
        c.run();
        // With ILCHCK 1 the bound is the last listed line, 5.
        EXPECT_EQ(c.dlg.log.at(1), "Q Line number [0,5]");
        EXPECT_EQ(c.isel, std::vector<int>{5});
        EXPECT_EQ(c.status, 0);
    }
    {  // listed lines excluded: the lowest free number is the default
        Call c(std::vector<int>{1, 2}, 1, 2, std::vector<std::string>{""});
        c.run();
        // 3 is the lowest number not in {1, 2}.
        EXPECT_EQ(c.dlg.defaults.at(0), "3");
        EXPECT_EQ(c.isel, std::vector<int>{3});
    }
    {  // answer 0 after a rejection: no line, no error ending
        // In single mode 0 means no line, so the earlier rejection costs no pause and no error
        // ending.
        Call c(std::vector<int>{2, 5}, 1, 1, std::vector<std::string>{"3", "0"});
        c.run();
        EXPECT_EQ(c.nsel, 0);
        EXPECT_EQ(c.status, 0);
        EXPECT_EQ(c.dlg.pauses, 0);
        EXPECT_EQ(c.unit_text,
                  "    2    5\n         **ERROR INPUT LINE NUMBER =   3 NOT ACCEPTED\n");
    }
    {  // a rejection followed by a good answer ends with the error ending
        Call c(std::vector<int>{2, 5}, 1, 1, std::vector<std::string>{"3", "2"});
        c.run();
        EXPECT_EQ(c.isel, std::vector<int>{2});
        EXPECT_EQ(c.status, -1);
        EXPECT_EQ(c.dlg.pauses, 1);
        EXPECT_EQ(c.unit_text, "    2    5\n         **ERROR INPUT LINE NUMBER =   3 NOT ACCEPTED\n" +
                                   ERROR_END);
    }
    {  // every line excluded: nothing to offer, nothing asked
        Call c(std::vector<int>{1, 2, 3}, 1, 2, std::vector<std::string>{}, 3);
        c.run();
        EXPECT_EQ(c.nsel, 0);
        EXPECT_EQ(c.status, 0);
        EXPECT_EQ(c.dlg.questions, 0);
        EXPECT_TRUE(c.shown("S10|No lines are selected"));
    }
    {  // a number beyond MXLIN (range check off) is refused
        // 11 exceeds MXLIN 10 and is refused even with ILCHCK 0; the answer 0 then ends with
        // nothing.
        Call c(std::vector<int>{}, 1, 0, std::vector<std::string>{"11", "0"});
        c.run();
        EXPECT_EQ(c.nsel, 0);
        EXPECT_NE(c.unit_text.find("NUMBER =  11 NOT ACCEPTED"), std::string::npos);
    }
}

TEST(ReamilMultiple, AllAfterANumberSkipsChosenLines) {
    // After "3", the offered default is the next listed line above it, 5, and "A" adds 1, 2, 5 in
    // list order, skipping 3. Defaults are width-3 text.
    Call c(std::vector<int>{1, 2, 3, 5}, 10, 1, std::vector<std::string>{"3", "A"});
    c.run();
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.isel, (std::vector<int>{3, 1, 2, 5}));
    EXPECT_EQ(c.dlg.defaults, (std::vector<std::string>{"  1", "  5"}));  // next above the answer 3
    EXPECT_TRUE(c.shown("S10|The following lines are selected:"));
    EXPECT_EQ(c.unit_text, "    1    2    3    5\n    3    1    2    5\n");
    EXPECT_EQ(c.dlg.log.front(), "S10|The following lines can be selected:");
    EXPECT_EQ(c.dlg.log.at(1),
              "S21|IL = integer  : Line number IL will be selected|IL = A        : All (possible) "
              "lines selected|IL = E        : End of input");
}

TEST(ReamilMultiple, EndsAndDefaults) {
    {  // "E" with nothing chosen
        Call c(std::vector<int>{1, 2}, 5, 1, std::vector<std::string>{"e"});
        c.run();
        EXPECT_EQ(c.nsel, 0);
        EXPECT_EQ(c.status, 0);
        EXPECT_TRUE(c.shown("S10|No lines are selected"));
    }
    {  // "A" in increasing line order, stopping at MXRLIN
        // "A" takes listed lines in increasing order, 1, 3, 5, and stops at MXRLIN 3, so 7 is left
        // out.
        Call c(std::vector<int>{7, 3, 5, 1}, 3, 1, std::vector<std::string>{"a"});
        c.run();
        EXPECT_EQ(c.isel, (std::vector<int>{1, 3, 5}));
    }
    {  // the selection ends by itself at MXRLIN; after MXLIN the default search restarts at 1
        // Worked example: the default is 1 and 5 is answered; the next number above 5 exceeds
        // MXLIN 5, so the search restarts at 1, which the empty answer takes. The default then
        // becomes 2, and the answer 4 fills MXRLIN 3 without "E".
        Call c(std::vector<int>{}, 3, 0, std::vector<std::string>{"5", "", "4"}, 5);
        c.run();
        EXPECT_EQ(c.isel, (std::vector<int>{5, 1, 4}));
        EXPECT_EQ(c.dlg.questions, 3);
        EXPECT_EQ(c.dlg.defaults, (std::vector<std::string>{"  1", "  1", "  2"}));
    }
    {  // excluded lines: "A" is not offered and the help has two lines
        Call c(std::vector<int>{1, 2}, 2, 2, std::vector<std::string>{"", ""}, 4);
        c.run();
        EXPECT_EQ(c.isel, (std::vector<int>{3, 4}));
        EXPECT_TRUE(c.shown(
            "S21|IL = integer  : Line number IL will be selected|IL = E        : End of input"));
    }
    {  // no acceptable line left: default "E"
        Call c(std::vector<int>{1, 2, 3}, 3, 1, std::vector<std::string>{"A"}, 3);
        c.run();
        EXPECT_EQ(c.isel, (std::vector<int>{1, 2, 3}));
        // After 1 and 2 no listed line is left, so "E" is offered and the empty answer ends with
        // status 0.
        Call d(std::vector<int>{1, 2}, 3, 1, std::vector<std::string>{"1", "2", ""}, 3);
        d.run();
        EXPECT_EQ(d.dlg.defaults.back(), "E");
        EXPECT_EQ(d.isel, (std::vector<int>{1, 2}));
        EXPECT_EQ(d.status, 0);
    }
}

TEST(ReamilMultiple, RejectionsKeepTheSelectionAndFail) {
    // 4 is not listed, 2 is already chosen, 11 exceeds MXLIN, and 0 and -3 are out of range.
    // Unlike single mode, 0 is refused here, the selection keeps 2 and "E" is still asked as the
    // third question.
    for (const char* bad : {"4", "2", "11", "0", "-3"}) {
        SCOPED_TRACE(bad);
        Call c(std::vector<int>{1, 2, 3, 5}, 10, 1, std::vector<std::string>{"2", bad, "E"});
        c.run();
        EXPECT_EQ(c.isel, std::vector<int>{2});
        EXPECT_EQ(c.status, -1);
        EXPECT_EQ(c.dlg.pauses, 1);
        EXPECT_EQ(c.dlg.questions, 3);
        EXPECT_NE(c.unit_text.find("**ERROR INPUT LINE NUMBER = "), std::string::npos);
        EXPECT_EQ(c.unit_text.substr(c.unit_text.size() - ERROR_END.size()), ERROR_END);
    }
    {  // without display nothing but the error ending is written
        // The last argument sets display level 0, which drops the listed lines and the rejection
        // record.
        Call c(std::vector<int>{1, 2}, 10, 1, std::vector<std::string>{"4", "E"}, 10, 0);
        c.run();
        EXPECT_EQ(c.status, -1);
        EXPECT_EQ(c.unit_text, ERROR_END);
    }
}

TEST(Reamil, InvalidParametersAndEmptyList) {
    // MXRLIN 0 or 11 (above MXLIN 10) and ILCHCK 3 or -1 are refused before any question, with
    // both values echoed in %3d fields.
    for (auto [mxrlin, ilchck] : {std::pair{0, 0}, std::pair{11, 0}, std::pair{1, 3}, std::pair{2, -1}}) {
        Call c(std::vector<int>{1}, mxrlin, ilchck, std::vector<std::string>{});
        c.run();
        EXPECT_EQ(c.status, -1);
        EXPECT_EQ(c.nsel, 0);
        EXPECT_EQ(c.dlg.questions, 0);
        EXPECT_EQ(c.dlg.pauses, 1);
        char tail[64];
        std::snprintf(tail, sizeof tail, "         MXRLIN = %3d ILCHCK = %3d\n", mxrlin, ilchck);
        EXPECT_EQ(c.unit_text, std::string("\n\n            *** ERROR IN ROUTINE REAMIL ***\n"
                                           "         INPUT PARAMETERS OUT OF RANGE:\n") +
                                   tail);
    }
    // An empty list with ILCHCK 1 has nothing to select and returns status 0 silently.
    Call c(std::vector<int>{}, 4, 1, std::vector<std::string>{});
    c.run();
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.nsel, 0);
    EXPECT_EQ(c.dlg.questions, 0);
    EXPECT_TRUE(c.dlg.log.empty());
    EXPECT_EQ(c.unit_text, "");
}

TEST(ReamilMultiple, HelpBeforeFirstAndFifteenthQuestion) {
    Call c(std::vector<int>{}, 20, 0, std::vector<std::string>{}, 30);
    // Answers go into c.answers because run() copies them into the dialogue; 15 numbers and "E"
    // make 16 questions.
    for (int i = 1; i <= 15; ++i) c.answers.push_back(std::to_string(i));
    c.answers.push_back("E");
    c.run();
    ASSERT_EQ(c.nsel, 15);
    std::vector<int> help_before;  // question numbers preceded by the help
    int q = 0;
    bool help = false;
    for (const auto& e : c.dlg.log) {
        if (e.rfind("S21|", 0) == 0) help = true;
        if (e.rfind("Q ", 0) == 0) {
            ++q;
            if (help) help_before.push_back(q);
            help = false;
        }
    }
    EXPECT_EQ(q, 16);
    EXPECT_EQ(help_before, (std::vector<int>{1, 15}));
}

TEST(Reamil, AbortedQuestionEndsAtOnce) {
    {
        // The abort at the second question ends the call at once, so "3" is never asked, the
        // selection keeps 2 and the final list is not shown.
        Call c(std::vector<int>{1, 2, 3}, 5, 1, std::vector<std::string>{"2", "!abort", "3"});
        c.run();
        EXPECT_EQ(c.status, -1);
        EXPECT_EQ(c.isel, std::vector<int>{2});
        EXPECT_EQ(c.dlg.questions, 2);
        EXPECT_FALSE(c.shown("S10|The following lines are selected:"));
        EXPECT_EQ(c.dlg.pauses, 1);
        EXPECT_EQ(c.unit_text, "    1    2    3\n" + ERROR_END);
    }
    {
        // In single mode an abort at the only question leaves nothing selected.
        Call c(std::vector<int>{1, 2, 3}, 1, 1, std::vector<std::string>{"!abort", "3"});
        c.run();
        EXPECT_EQ(c.status, -1);
        EXPECT_EQ(c.nsel, 0);
        EXPECT_EQ(c.dlg.questions, 1);
    }
}

}  // namespace reamil_tests
