// ctest-labels: names_whole
// The utility library never opens a file under a cut name: a sequential or
// direct-access open of a name longer than a file name may be (255
// characters) is refused, and the temporary file stem and the message of a
// scratch file that cannot be made keep a TMPDIR longer than the
// environment reader keeps (255 characters) whole.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/shared_blocks.hpp"
#include "platform/fio/fio.hpp"
#include "support/scratch.hpp"
#include "utility/file_names.hpp"
#include "utility/fixed_text.hpp"

namespace names_whole_utility_tests {

namespace fs = std::filesystem;

namespace {

class NamesWholeOpen : public ::testing::Test {
protected:
    e2e::ScratchDir dir;
    std::unique_ptr<e2e::WorkingFolder> here;
    void SetUp() override {
        fio::reset();
        here = std::make_unique<e2e::WorkingFolder>(dir.path());
        fs::create_directory("d");
    }
    void TearDown() override {
        fio::reset();
        here.reset();
    }
    // The files of the folder "d".
    static int files_in_d() {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator("d")) ++n;
        return n;
    }
};

// Prefix, name and extension of 255 characters open; of 256 or more they
// are refused with the file-name status and no file is made, where the cut
// name (a file of the folder "d") would have been one.
TEST_F(NamesWholeOpen, NameLongerThanAFileNameIsRefused) {
    struct Opener {
        const char* what;
        bool direct;
        const char* status;
    };
    const Opener openers[] = {{"sequential NEW", false, "NEW"},
                              {"sequential PRINT", false, "PRINT"},
                              {"sequential UNKNOWN", false, "UNKNOWN"},
                              {"direct NEW", true, "NEW"},
                              {"direct UNKNOWN", true, "UNKNOWN"}};
    for (std::size_t length : {255u, 256u, 300u}) {
        const std::string name(length - 6, 'n');  // "d/" + name + ".dat"
        for (const Opener& o : openers) {
            SCOPED_TRACE(std::string(o.what) + ", " + std::to_string(length) + " characters");
            int iostat = -99;
            if (o.direct)
                talvex::BACKUP_OPEN(30, "d/", name, ".dat", o.status, 10, "UNFORMATTED", iostat);
            else
                talvex::OPEN_SEQ_FILE(30, "d/", name, ".dat", o.status, "FORMATTED", iostat);
            fio::close(30);
            EXPECT_EQ(iostat, length <= 255 ? 0 : fio::IOS_FILE_NAME_ERROR);
            EXPECT_EQ(files_in_d(), length <= 255 ? 1 : 0);
            std::error_code ec;
            EXPECT_EQ(fs::exists("d/" + name + ".dat", ec), length <= 255);
            fs::remove_all("d");
            fs::create_directory("d");
        }
    }
}

// A TMPDIR of 300 characters: the temporary file stem in its field begins
// with it whole, and a scratch file that cannot be made there is said in
// that folder, marked as TMPDIR.
TEST(NamesWholeTmpdir, LongTmpdirIsKeptWhole) {
    std::string folder = "/scratch";
    while (folder.size() < 300) folder += "/level_of_the_build";
    folder.resize(300);
    setenv("TMPDIR", folder.c_str(), 1);
    talvex::reset_file_names();
    std::string stem(talvex::TEMP_NAME_LENGTH, '?');
    talvex::TEMP_FILE_NAME(stem);
    const std::string whole(talvex::trimmed(stem));
    testing::internal::CaptureStderr();
    talvex::SCRATCH_FILE_FAILED(whole + "SCR0012", false, ENAMETOOLONG);
    const std::string said = testing::internal::GetCapturedStderr();
    unsetenv("TMPDIR");
    talvex::reset_run_state();
    ASSERT_EQ(whole.rfind(folder + "/", 0), 0u) << whole;
    EXPECT_EQ(whole.find('/', folder.size() + 1), std::string::npos) << whole;
    EXPECT_NE(said.find("can be made in the folder " + folder + " (TMPDIR): "), std::string::npos) << said;
}

}  // namespace

}  // namespace names_whole_utility_tests
