// ctest-labels: names_whole
// File administration never opens a file under a cut name: a name given
// longer than a file name of its files may be (72 characters) is refused
// by the text-file open and by FILADM, which names it whole, and nothing
// is made under its first 72 characters.
#include <filesystem>
#include <string>

#include "services/filadm.hpp"
#include "support/dialogue_harness.hpp"

namespace names_whole_filadm_tests {

using namespace talvex;
using namespace dlgtest;

namespace fs = std::filesystem;

namespace {

class NamesWholeFiladm : public LineMode {
protected:
    void SetUp() override {
        LineMode::SetUp();
        fs::create_directory("d");
    }
    static int files_in_d() {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator("d")) ++n;
        return n;
    }
};

// The text-file open takes a name of 72 characters and refuses a longer
// one with the file-name status, making nothing.
TEST_F(NamesWholeFiladm, TextFileOpenRefusesALongerName) {
    start("");
    for (std::size_t length : {72u, 73u, 120u}) {
        SCOPED_TRACE(length);
        const std::string name = "d/" + std::string(length - 2, 'n');
        int result = -99;
        OPEN_TEXT_FILE(30, name, "UNKNOWN", result);
        fio::close(30);
        EXPECT_EQ(result, length <= 72 ? 0 : fio::IOS_FILE_NAME_ERROR);
        EXPECT_EQ(files_in_d(), length <= 72 ? 1 : 0);
        fs::remove_all("d");
        fs::create_directory("d");
    }
}

// A written file named by its caller (no question) with a name longer than
// 72 characters: FILADM reports the failed open with the name whole and
// makes no file, for a print, a response and a report file.
TEST_F(NamesWholeFiladm, GivenLongNameIsRefusedWhole) {
    const std::string name = "d/" + std::string(98, 'n');
    for (int kind : {FILE_EXTERNAL_PRINT, FILE_RESPONSE, FILE_RESPONSE_ID}) {
        SCOPED_TRACE(kind);
        fio::reset();
        fs::remove("TALVEX.LIS");
        start(kind == FILE_EXTERNAL_PRINT ? "N\n" : "");  // a print file asks whether to append
        dlg_switches()[SW_IWAIT] = 0;                     // no pause after the report
        std::string given = name;
        int iftyp = 1, nrec = 0, status = 0;
        FILADM(FILADM_OPEN, kind, 30, 0, given, iftyp, nrec, 6, status);
        EXPECT_LT(status, 0);
        EXPECT_EQ(files_in_d(), 0);
        EXPECT_TRUE(lis_has("     FILE NAME: " + name)) << lis();
    }
}

}  // namespace

}  // namespace names_whole_filadm_tests
