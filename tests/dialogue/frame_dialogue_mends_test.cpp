// ctest-labels: frame_model_mends
// Dialogue faults found by running the program as a new user would: texts
// that did not come back from a macro file as they were typed, a wrong word
// at the console that opened the macro mismatch dialogue, the dialogue
// claiming to read from the file it writes, and file names cut to fit.
#include <string>
#include <vector>

#include "services/filadm.hpp"
#include "support/dialogue_harness.hpp"

namespace frame_dialogue_mends_tests {

using namespace talvex;
using namespace dlgtest;

namespace {

class FrameDialogue : public LineMode {
protected:
    std::vector<std::string> texts(int n) {
        std::vector<std::string> lines(static_cast<std::size_t>(n), std::string(70, ' '));
        int st = 0;
        READ_TEXT_LINES(ifile, iresu, ru, "Give text to identify the run.", n, 70, lines, st);
        EXPECT_EQ(st, 0);
        for (auto& l : lines) l = rtrim(l);
        return lines;
    }
    int number(int& status) {
        const std::vector<std::string> names{"Number of lines"};
        const float ranges[2] = {0.0f, 100.0f};
        float rv[1] = {0.0f};
        int iv[1] = {7};
        std::vector<std::string> tv(1);
        status = 0;
        READ_PARAMETERS(ifile, iresu, ru, "Number of lines", 1, "I", names, ranges, rv, iv, tv, status);
        return iv[0];
    }
};

// Texts with the characters the reading rules give a meaning are recorded
// so that the replay gives them back exactly; plain texts keep their form.
TEST_F(FrameDialogue, RecordedTextsReplayVerbatim) {
    const std::vector<std::string> typed{"Wind & waves", "Buoy's chain & anchor", "Tag @ 5 m",
                                         "! not a list mark", "Ends with '", "Plain text"};
    std::string script = "@ CREATE T\n";
    for (const auto& t : typed) script += t + "\n";
    start(script + "@ CLOSE\nlast\n");
    EXPECT_EQ(texts(static_cast<int>(typed.size())), typed);
    EXPECT_EQ(texts(1), std::vector<std::string>{"last"});  // after the @ CLOSE
    const std::string mac = file("T.MAC");
    EXPECT_NE(mac.find(" Wind & waves '\n"), std::string::npos) << mac;
    EXPECT_NE(mac.find(" Plain text\n"), std::string::npos) << mac;

    // Replay, and after the file one more text from the console.
    start("@ DO T\nAfter the file\n");
    EXPECT_EQ(texts(static_cast<int>(typed.size())), typed);
    EXPECT_EQ(texts(1), std::vector<std::string>{"After the file"});
}

// At the console alone a word that is no number is refused and the question
// asked again; no macro mismatch dialogue.
TEST_F(FrameDialogue, WrongWordAtTheConsoleIsRefusedPlainly) {
    start("abc\n5\n");
    int st = 0;
    EXPECT_EQ(number(st), 5);
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(lis_has(" Not a number: abc")) << lis();
    EXPECT_EQ(count_containing("Wrong input"), 0);
    EXPECT_EQ(count_containing("Alternatives"), 0);
}

// While recording, the mismatch dialogue asks what to do but does not
// claim that the line came from the file being written, and the choice R
// leaves that file as it is.
TEST_F(FrameDialogue, MismatchWhileRecordingNamesNoInputFile) {
    start("@ CREATE R\nabc\nR\n5\n@ CLOSE\n9\n");
    int st = 0;
    EXPECT_EQ(number(st), 5);
    EXPECT_EQ(number(st), 9);  // after the @ CLOSE
    EXPECT_EQ(count_containing("*** Wrong input"), 1) << lis();
    EXPECT_EQ(count_containing("Input is read from file"), 0) << lis();
    EXPECT_EQ(count_containing("MACRO file error"), 0);
    EXPECT_EQ(count_containing("Read from macro file"), 0);
    const std::string mac = file("R.MAC");
    EXPECT_NE(mac.find(" 5 "), std::string::npos) << mac;
    EXPECT_NE(mac.find(" @ CLOSE"), std::string::npos) << mac;
}

// A file name longer than a prompt holds is refused and asked again, not
// cut into another name.
TEST_F(FrameDialogue, LongFileNameIsRefusedNotCut) {
    const std::string long_name = std::string(75, 'a') + ".dat";
    dir.write("short.dat", "x\n");
    start(long_name + "\nshort.dat\n");
    std::string name = "INPUT.DAT";
    int iftyp = 0, nrec = 0, st = 0;
    FILADM(FILADM_OPEN, FILE_EXTERNAL_READ, 31, 1, name, iftyp, nrec, 6, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(name, "short.dat");
    EXPECT_TRUE(lis_has(" ** File name longer than 70 characters, not accepted: " + long_name)) << lis();
    EXPECT_EQ(count_containing("System data file is not found"), 0);
}

}  // namespace

}  // namespace frame_dialogue_mends_tests
