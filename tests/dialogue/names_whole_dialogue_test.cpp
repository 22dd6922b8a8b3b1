// ctest-labels: names_whole
// File names in the dialogue are taken whole: a file-name parameter (16
// characters) and a file-name line refuse a longer name naming it whole,
// the macro commands refuse a name longer than their word (50 characters)
// without recording it, and a macro file closed by the dialogue is named
// whole.
#include <filesystem>
#include <string>
#include <vector>

#include "support/dialogue_harness.hpp"

namespace names_whole_dialogue_tests {

using namespace talvex;
using namespace dlgtest;

namespace {

std::string refusal(int limit, const std::string& name) {
    return " ** File name longer than " + std::to_string(limit) + " characters, not accepted: " + name;
}

class NamesWhole : public LineMode {
protected:
    // A new start with an empty transcript.
    void restart(const std::string& script) {
        fio::reset();
        std::filesystem::remove(dir / "TALVEX.LIS");
        start(script);
    }
    // One text parameter of the given type ('F' a file name, 'C' a text)
    // with "tzofil.tzo" as its present value; its value after the question.
    std::string parameter(const char* type, int& status) {
        const std::vector<std::string> names{"Name of TARNO file"};
        const float ranges[2] = {0.0f, 0.0f};
        float rv[1] = {0.0f};
        int iv[1] = {0};
        std::vector<std::string> tv{"tzofil.tzo"};
        status = 0;
        READ_PARAMETERS(ifile, iresu, ru, "Name of TARNO file", 1, type, names, ranges, rv, iv, tv, status);
        return rtrim(tv[0]);
    }
    // "Finished ?" with the default yes: the answer, 1 yes, 0 no.
    int finished(int& status) {
        int answer = -1;
        status = 0;
        YESNO(ifile, iresu, ru, "Finished ?", 1, answer, status);
        return answer;
    }
};

// A file-name parameter takes a name of up to 16 characters whole; a
// longer one is refused naming it whole and the question is asked again,
// where a text parameter keeps its first 16 characters as before.
TEST_F(NamesWhole, FileNameParameterIsWholeOrRefusedWhole) {
    struct Case {
        std::string typed;
        bool refused;
    };
    const Case cases[] = {{"d/sixteen_chars.", false},
                          {"/proc/self/cwd/x", false},
                          {"d/seventeen_chars", true},
                          {"/tmp/" + std::string(115, 'a'), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        restart(c.typed + "\nok.tzo\n");
        int st = 0;
        EXPECT_EQ(parameter("F", st), c.refused ? "ok.tzo" : c.typed);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(lis_has(refusal(16, c.typed)), c.refused) << lis();
    }
    // A text that names no file keeps its first 16 characters.
    restart("d/seventeen_chars\n");
    int st = 0;
    EXPECT_EQ(parameter("C", st), "d/seventeen_char");
    EXPECT_EQ(count_containing("not accepted"), 0) << lis();
}

// Replayed from a macro file in batch mode, a name too long is refused by
// the mismatch dialogue: the question ends with a negative status and the
// present value stays.
TEST_F(NamesWhole, ReplayedLongFileNameIsAWrongInput) {
    dir.write("M.MAC", " d/long_export_name.tzo ' Name of TARNO file\n");
    begin("@ DO M\n", 1);
    int st = 0;
    EXPECT_EQ(parameter("F", st), "tzofil.tzo");
    EXPECT_LT(st, 0);
    EXPECT_TRUE(lis_has(refusal(16, "d/long_export_name.tzo"))) << lis();
    EXPECT_EQ(count_containing("*** Wrong input"), 1) << lis();
}

// A file-name line names the name it refuses.
TEST_F(NamesWhole, FileNameLineNamesTheRefusedNameWhole) {
    const std::string long_name = "d/" + std::string(49, 'w');
    start(long_name + "\nshort.dat\n");
    std::string name = "numspec.dat";
    int st = 0;
    READ_FILE_NAME(ifile, iresu, ru, "File containing wave spectrum", 50, name, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(rtrim(name), "short.dat");
    EXPECT_TRUE(lis_has(refusal(50, long_name))) << lis();
}

// @ MSG_F with a name longer than a command's word is refused and, while
// a macro file is recorded, not recorded: the recorded command would keep
// only the beginning of the name.
TEST_F(NamesWhole, RefusedMessageFileIsNotRecorded) {
    const std::string long_name = "d/" + std::string(49, 'm');
    start("@ CREATE R\n@ MSG_F " + long_name + "\n@ CLOSE\nN\n");
    int st = 0;
    EXPECT_EQ(finished(st), 0);
    EXPECT_TRUE(lis_has(refusal(50, long_name))) << lis();
    EXPECT_EQ(file("R.MAC"), " @ CLOSE\n");
    EXPECT_EQ(dlg_switches()[SW_MSG_STATE], 0);
}

// A macro file recorded inside another with a name of 50 characters is
// replayed by the outer one in full (its command word holds the name, the
// replay adds ".MAC"); with 51 characters it is refused, neither made nor
// recorded.
TEST_F(NamesWhole, NestedMacroNamesOfACommandWord) {
    const std::string fits = "d/" + std::string(48, 'i');
    const std::string longer = fits + "j";
    std::filesystem::create_directory(dir / "d");
    start("@ CREATE A\n@ CREATE " + longer + "\n@ CREATE " + fits + "\nY\n@ CLOSE\n@ CLOSE\n@ DO A\n");
    int st = 0;
    EXPECT_EQ(finished(st), 1);  // recorded in the inner file
    EXPECT_TRUE(lis_has(refusal(50, longer))) << lis();
    // After both files are closed, the replay of A runs the inner file:
    // its answer comes from there.
    EXPECT_EQ(finished(st), 1);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(count_containing("Not possible to open file"), 0) << lis();
    EXPECT_TRUE(lis_has(" Finished ? (Y) > Y")) << lis();
    const std::string inner = "d/" + std::string(48, 'I');
    EXPECT_EQ(file("A.MAC"), " @ DO " + inner + "\n @ CLOSE\n");
    EXPECT_EQ(file(inner + ".MAC"), " Y                     ' Finished ? (Y)\n @ CLOSE\n");
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir / "d")) ++files;
    EXPECT_EQ(files, 1);
}

// A replayed macro file that names a macro file too long to replay fails as
// one naming a file that cannot be opened: every macro level is closed and
// the answer comes from the console.
TEST_F(NamesWhole, ReplayOfATooLongNameClosesTheMacroLevels) {
    const std::string long_name = "d/" + std::string(49, 'o');
    dir.write("OUTER.MAC", " @ DO " + long_name + "\n N                     ' Finished ? (Y)\n");
    start("@ DO OUTER\nY\n");
    int st = 0;
    EXPECT_EQ(finished(st), 1);
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(lis_has(refusal(50, long_name))) << lis();
    EXPECT_TRUE(lis_has(" ** File OUTER.MAC        is closed **")) << lis();
    EXPECT_EQ(dlg_switches()[SW_LEVEL], 0);
}

// A macro file closed after a replayed line that did not fit (batch mode)
// is named whole, not by its first 16 characters.
TEST_F(NamesWhole, ClosedMacroFileIsNamedWhole) {
    dir.write("REPLAYED_LONGER_NAME.MAC", " abc ' Finished ? (Y)\n");
    begin("@ DO REPLAYED_LONGER_NAME\n", 1);
    int st = 0;
    finished(st);
    EXPECT_LT(st, 0);
    EXPECT_TRUE(lis_has(" ** File REPLAYED_LONGER_NAME.MAC is closed **")) << lis();
}

}  // namespace

}  // namespace names_whole_dialogue_tests
