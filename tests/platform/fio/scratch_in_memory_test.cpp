// ctest-labels: nothing_lost_round5
// A scratch unit held in memory works whatever the scratch folder (TMPDIR)
// is like: records written, read back after a rewind, and nothing made in
// any folder; an ordinary scratch unit needs the folder.
#include "platform/fio/fio.hpp"

#include "support/scratch.hpp"
#include "units_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace scratch_in_memory_tests {

namespace {

using fio_test::Units;
using fio_test::with;

// Units with TMPDIR naming a folder that does not exist, put back after.
class MissingScratchFolder : public Units {
protected:
    void SetUp() override {
        Units::SetUp();
        if (const char* old = std::getenv("TMPDIR")) saved_ = old;
        ::setenv("TMPDIR", p("missing").c_str(), 1);
    }
    void TearDown() override {
        if (saved_)
            ::setenv("TMPDIR", saved_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        Units::TearDown();
    }
    std::optional<std::string> saved_;
};

TEST_F(MissingScratchFolder, AScratchUnitInMemoryNeedsNoScratchFolder) {
    // The ordinary scratch unit is made in TMPDIR, which is not there.
    EXPECT_EQ(fio::open(30, "", with(fio::OpenStatus::Scratch)), fio::IOS_FILE_NOT_FOUND);
    EXPECT_FALSE(fio::inquire_unit(30).connected);

    fio::OpenOptions memory = with(fio::OpenStatus::Scratch);
    memory.in_memory = true;
    ASSERT_EQ(fio::open(30, "", memory), 0);
    EXPECT_EQ(fio::write_line(30, " 3"), 0);
    EXPECT_EQ(fio::write_line(30, " 0 0.8 70"), 0);
    ASSERT_EQ(fio::rewind(30), 0);
    std::string line;
    ASSERT_EQ(fio::read_line(30, line), 0);
    EXPECT_EQ(line, " 3");
    ASSERT_EQ(fio::read_line(30, line), 0);
    EXPECT_EQ(line, " 0 0.8 70");
    EXPECT_EQ(fio::read_line(30, line), fio::IOS_EOF);
    EXPECT_EQ(fio::inquire_unit(30).name, "");
    EXPECT_EQ(fio::close(30), 0);
    // Nothing was made: the test's folder, which would hold TMPDIR, is
    // still empty.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), std::filesystem::directory_iterator()),
              0);
}

}  // namespace

}  // namespace scratch_in_memory_tests
