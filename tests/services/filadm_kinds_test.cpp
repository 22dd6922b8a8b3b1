// File administration at the console (line mode in a scratch directory):
// the fixed error reports, the ask-only option, the scratch file and the
// files that are already connected.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "services/filadm.hpp"
#include "support/dialogue_harness.hpp"
#include "utility/file_names.hpp"

namespace filadm_kinds_tests {

using namespace talvex;
using namespace dlgtest;

namespace {

// The one unit every test opens, rewinds and closes; most tests check afterwards that it was left
// unconnected.
constexpr int kUnit = 30;
// Passed unchanged as FILADM's eighth argument in every call.
constexpr int kMsg = 6;

class Filadm : public LineMode {
protected:
    // Members rather than locals, so a test can set them before a call and read back what FILADM
    // writes into them.
    int iftyp = 0, nrec = 0;
    int call(int iop, int ifil, int iquest, std::string& name) {
        int status = 0;
        FILADM(iop, ifil, kUnit, iquest, name, iftyp, nrec, kMsg, status);
        return status;
    }
    // The transcript from the first line equal to first on.
    std::vector<std::string> from(const std::string& first) {
        // Copies the transcript from the first exact match to its end; a missing line adds a
        // non-fatal failure with the full transcript and returns empty, so the comparison that
        // follows fails too.
        const auto v = lis_lines();
        for (std::size_t i = 0; i < v.size(); ++i)
            if (v[i] == first) return {v.begin() + static_cast<long>(i), v.end()};
        ADD_FAILURE() << "no line '" << first << "' in\n"
                      << lis();
        return {};
    }
    // Builds the six-line parameter dump that follows a report; i5 right-justifies in five
    // columns, so unit 30 prints as "   30".
    static std::vector<std::string> dump(int iop, int ifil, const std::string& kind, int lfu, int iquest,
                                         int iftyp, int nrec) {
        auto i5 = [](int v) {
            std::string s = std::to_string(v);
            return std::string(5 - s.size(), ' ') + s;
        };
        std::string kind_line = "     FILE NUMBER................IFIL    = " + i5(ifil);
        // The kind text follows the number only when it is given; file numbers out of range print
        // none.
        if (!kind.empty()) kind_line += " " + kind;
        return {"     ROUTINE OPTION.............IOP     = " + i5(iop),
                kind_line,
                "     FILE UNIT..................LFU     = " + i5(lfu),
                "     QUESTION OF FILE NAME......IQUEST  = " + i5(iquest),
                "     FILE TYPE..................IFTYP   = " + i5(iftyp),
                "     NUMBER OF WORDS PR RECORD..NREC    = " + i5(nrec)};
    }
};

// The pause prompt, completed with the empty answer.
const std::string kPause = " Press <return> to continue : ";

// The name is cut to its first 20 characters, "NOFILE-WITH-A-LONG-N"; no dump follows, only a
// blank line and the pause.
TEST_F(Filadm, MissingReadFileReportsTheNameCutToTwentyWithoutDump) {
    start("\n");
    std::string name = "NOFILE-WITH-A-LONG-NAME.DAT";
    EXPECT_EQ(call(FILADM_OPEN, FILE_EXTERNAL_READ, 0, name), -11);
    EXPECT_FALSE(fio::inquire_unit(kUnit).connected);
    EXPECT_EQ(from(" *********** ERROR  7 in FILADM ************"),
              (std::vector<std::string>{" *********** ERROR  7 in FILADM ************",
                                        " System data file is not found : NOFILE-WITH-A-LONG-N", " ",
                                        kPause}));
}

TEST_F(Filadm, ParameterErrorsReportTheDump) {
    struct Case {
        int iop, ifil, iftyp;
        std::string header, message, kind;
        int status;
    };
    // Option numbers 7 and 0 both give -3, file numbers 2 and 10 give -2 with no kind text, and
    // file type 2 for a response file gives -1.
    const std::vector<Case> cases = {
        {7, FILE_REPORT, 0, " *********** ERROR  3 in FILADM ************", " Wrong routine option number, IOP",
         "Report file", -3},
        {0, FILE_REPORT, 0, " *********** ERROR  3 in FILADM ************", " Wrong routine option number, IOP",
         "Report file", -3},
        {FILADM_OPEN, 2, 0, " *********** ERROR  2 in FILADM ************", " File number out of range", "", -2},
        {FILADM_ASK_ONLY, 10, 0, " *********** ERROR  2 in FILADM ************", " File number out of range", "",
         -2},
        {FILADM_OPEN, FILE_RESPONSE, 2, " *********** ERROR  1 in FILADM ************",
         " Input parameters out of range", "Response file", -1},
    };
    for (const Case& c : cases) {
        // A fresh transcript with one empty answer for the pause, so each case's block is found on
        // its own.
        start("\n");
        std::string name = "R.DAT";
        iftyp = c.iftyp;
        // Set to 12 so that the dump's NREC line is known in advance.
        nrec = 12;
        EXPECT_EQ(call(c.iop, c.ifil, 0, name), c.status) << c.header;
        std::vector<std::string> expected{c.header, c.message, " "};
        for (const auto& l : dump(c.iop, c.ifil, c.kind, kUnit, 0, c.iftyp, 12)) expected.push_back(l);
        expected.push_back(kPause);
        EXPECT_EQ(from(c.header), expected);
        EXPECT_FALSE(fio::inquire_unit(kUnit).connected);
        // The failed parameter check creates no file.
        EXPECT_FALSE(dir.exists("R.DAT"));
    }
}

TEST_F(Filadm, DirectoryAsReportFileIsAnOpenErrorWithTheStatusLine) {
    std::filesystem::create_directory(dir / "REPDIR");
    start("REPDIR\nN\n\n");
    std::string name;
    EXPECT_EQ(call(FILADM_OPEN, FILE_REPORT, 1, name), -10);
    EXPECT_EQ(name, "REPDIR");
    EXPECT_FALSE(fio::inquire_unit(kUnit).connected);
    auto block = from(" *********** ERROR  4 in FILADM ************");
    // Twelve lines: header, message, blank, the six dump lines (3 to 8), the file name (9), the
    // status line (10) and the pause (11).
    ASSERT_EQ(block.size(), 12u) << lis();
    EXPECT_EQ(block[1], " Error opening file - confer operative system manuals");
    const auto d = dump(FILADM_OPEN, FILE_REPORT, "Report file", kUnit, 1, 0, 0);
    EXPECT_EQ(std::vector<std::string>(block.begin() + 3, block.begin() + 9), d);
    EXPECT_EQ(block[9], "     FILE NAME: REPDIR");
    const std::string prefix = "     ERROR CODE..................IOSTAT = ";
    ASSERT_EQ(block[10].substr(0, prefix.size()), prefix);
    EXPECT_GT(std::atoi(block[10].substr(prefix.size()).c_str()), 0);
    // The status value is positive and fills exactly five columns after the prefix.
    EXPECT_EQ(block[10].size(), prefix.size() + 5);
    EXPECT_EQ(block[11], kPause);
}

TEST_F(Filadm, FailedRewindAndBackspaceAreErrorFour) {
    // Two empty answers, one for the pause after each of the two reports.
    start("\n\n");
    std::string name = "X";
    // Nothing is connected to the unit, so both operations fail with -10 and each writes its own
    // report with a status line.
    EXPECT_EQ(call(FILADM_REWIND, FILE_REPORT, 0, name), -10);
    EXPECT_EQ(call(FILADM_BACKSPACE, FILE_REPORT, 0, name), -10);
    const auto v = lis_lines();
    int reports = 0, status_lines = 0;
    for (const auto& l : v) {
        if (l == " *********** ERROR  4 in FILADM ************") ++reports;
        if (l.rfind("     ERROR CODE..................IOSTAT = ", 0) == 0) ++status_lines;
    }
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(status_lines, 2);
}

TEST_F(Filadm, AbortedNameQuestionInBatchModeIsErrorEight) {
    // No answers at all: with the batch switch set, the name question is aborted.
    start("");
    DLG_SET_SWITCH(SW_IBATCH, 1);
    std::string name = "REPORT.DAT";
    EXPECT_EQ(call(FILADM_OPEN, FILE_REPORT, 1, name), -1);
    EXPECT_FALSE(fio::inquire_unit(kUnit).connected);
    EXPECT_FALSE(dir.exists("REPORT.DAT"));
    // This header has no error number, and no pause follows the blank line.
    EXPECT_EQ(from(" ********** ERROR in FILADM *************"),
              (std::vector<std::string>{" ********** ERROR in FILADM *************", " Returned from lower level",
                                        " "}));
}

TEST_F(Filadm, AskOnlyAsksBothQuestionsAndOpensNothing) {
    // Three blanks inside the answer come back in the name as one; the transcript echoes the
    // answer as typed after "New 1 : ".
    start("MY   REP.DAT\nY\n");
    std::string name = "REPORT.DAT";
    EXPECT_EQ(call(FILADM_ASK_ONLY, FILE_REPORT, 1, name), 0);
    EXPECT_EQ(name, "MY REP.DAT");
    EXPECT_FALSE(fio::inquire_unit(kUnit).connected);
    // Ask-only opens and creates nothing, whatever name is given.
    EXPECT_FALSE(dir.exists("MY REP.DAT"));
    EXPECT_TRUE(lis_has(" Name of report file"));
    EXPECT_TRUE(lis_has(" New 1 : MY   REP.DAT"));
    EXPECT_TRUE(lis_has(" Append data to file if it already exists ? (N) : Y"));
}

TEST_F(Filadm, ScratchFileIsGoneAfterClose) {
    const char* old_tmp = std::getenv("TMPDIR");
    const std::string saved = old_tmp ? old_tmp : "";
    e2e::ScratchDir tmp;
    // Points TMPDIR at an empty scratch directory, so the scratch file can be counted there and
    // its removal checked.
    setenv("TMPDIR", tmp.path().c_str(), 1);
    auto count = [&] {
        int n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tmp.path())) ++n;
        return n;
    };
    start("");
    std::string name = "WHATEVER";
    EXPECT_EQ(call(FILADM_OPEN, FILE_SCRATCH, 1, name), 0);
    // The given name is returned unchanged.
    EXPECT_EQ(name, "WHATEVER");
    EXPECT_EQ(count(), 1);
    // The scratch file goes to TMPDIR, not to the working directory.
    EXPECT_FALSE(dir.exists("MTEMPO"));
    ASSERT_EQ(fio::write_line(kUnit, "scratch line"), 0);
    // The rewind lets the written line be read back from the same unit.
    EXPECT_EQ(call(FILADM_REWIND, FILE_SCRATCH, 0, name), 0);
    std::string rec;
    EXPECT_EQ(fio::read_line(kUnit, rec), 0);
    EXPECT_EQ(rec, "scratch line");
    EXPECT_EQ(call(FILADM_CLOSE, FILE_SCRATCH, 0, name), 0);
    EXPECT_FALSE(fio::inquire_unit(kUnit).connected);
    // Closing the scratch unit removes its file.
    EXPECT_EQ(count(), 0);
    if (old_tmp)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST_F(Filadm, EnvironmentFileAlreadyConnectedKeepsItsPosition) {
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_directory(dir / "subdirectory");
    for (const char* f : {"ENV.DAT", "OTHER.DAT", "sub/ENV.DAT", "subdirectory/ENV.DAT"})
        dir.write(f, std::string(f) + " line 1\n" + f + " line 2\n");
    struct Case {
        std::string connected;  // blank: the unit is not connected
        std::string given;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"ENV.DAT", "ENV.DAT", true},
        {"sub/ENV.DAT", "ENV.DAT", true},            // within the first 8 positions
        {"subdirectory/ENV.DAT", "ENV.DAT", false},  // too far right
        {"ENV.DAT", "ENV", false},                   // more follows the given name
        {"OTHER.DAT", "ENV.DAT", false},
        {"", "ENV.DAT", false},
    };
    for (const Case& c : cases) {
        start("\n");
        if (!c.connected.empty()) {
            int st = 0;
            OPEN_TEXT_FILE(kUnit, c.connected, "OLD", st);
            ASSERT_EQ(st, 0);
            std::string rec;
            // Reading one line moves the connected file to its second line before FILADM is
            // called.
            ASSERT_EQ(fio::read_line(kUnit, rec), 0);
        }
        std::string name = c.given;
        iftyp = 0;
        const int status = call(FILADM_OPEN, FILE_ENVIRONMENT, 0, name);
        // The environment file comes back with type 1 in every case, whether the open is kept,
        // redone or fails.
        EXPECT_EQ(iftyp, 1);
        std::string rec;
        if (c.kept) {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(fio::read_line(kUnit, rec), 0);
            EXPECT_EQ(rec, c.connected + " line 2") << c.connected << " / " << c.given;
        } else if (c.given == "ENV") {
            // A file that does not exist: the open fails.
            EXPECT_EQ(status, -10);
        } else {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(fio::read_line(kUnit, rec), 0);
            EXPECT_EQ(rec, c.given + " line 1") << c.connected << " / " << c.given;
        }
    }
}

TEST_F(Filadm, ResponseFileAlreadyConnectedGivesItsRecordLengthInWords) {
    start("");
    int st = 0;
    // A record length of 10 words is opened as 40 bytes, four bytes per word.
    BACKUP_OPEN(kUnit, "", "RESP.BIN", "", "UNKNOWN", 10, "UNFORMATTED", st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(fio::inquire_unit(kUnit).recl, 40);
    std::string name = "RESP.BIN";
    iftyp = 0;
    nrec = 99;
    EXPECT_EQ(call(FILADM_OPEN, FILE_RESPONSE, 0, name), 0);
    // The already connected file gives back its own length in words, 40 / 4 = 10, in place of the
    // 99 passed in.
    EXPECT_EQ(nrec, 10);
    // A new direct-access response file gets nrec words per record.
    fio::close(kUnit);
    name = "NEW.BIN";
    nrec = 6;
    EXPECT_EQ(call(FILADM_OPEN, FILE_RESPONSE, 0, name), 0);
    // Six words per record become a record length of 24 bytes.
    EXPECT_EQ(fio::inquire_unit(kUnit).recl, 24);
    EXPECT_EQ(fio::inquire_unit(kUnit).access, fio::Access::Direct);
}

}  // namespace

}  // namespace filadm_kinds_tests
