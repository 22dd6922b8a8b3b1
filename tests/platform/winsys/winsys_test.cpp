/*
 * Checks two groups of platform helpers. create_exclusive_file should create a new file with mode
 * 0600 under the wanted name. If that name is taken, it should use the name with "_1" appended and
 * leave the existing file unchanged. If a symbolic link sits at the name, it should not write
 * through the link. It should return -1 when the directory is missing. set_queries should replace
 * only the members that are set, and reset_queries should bring back getpid. make_time should take
 * a one-based month and fill in the weekday.
 */
#include "platform/winsys/winsys.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "support/scratch.hpp"

namespace winsys_tests {

namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary mode, so the exact bytes can be compared.
std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ExclusiveFile, CreatesNewFileAndPicksAnotherNameOnCollision) {
    e2e::ScratchDir dir;
    const std::string wanted = (dir.path() / "alice3456").string();
    std::string created;
    int fd = winsys::create_exclusive_file(wanted, created);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(created, wanted);
    struct stat st {};
    ASSERT_EQ(fstat(fd, &st), 0);
    // Masks off the file-type bits so that only the permission bits are compared with owner
    // read/write.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    close(fd);

    // The name is taken now: a second creation leaves the first file alone.
    { std::ofstream(wanted) << "first"; }
    std::string second;
    fd = winsys::create_exclusive_file(wanted, second);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_NE(second, wanted);
    // The first free name is the wanted name with "_1" appended.
    EXPECT_EQ(second, wanted + "_1");
    EXPECT_EQ(read_all(wanted), "first");
}

TEST(ExclusiveFile, NeverFollowsAPlantedLink) {
    e2e::ScratchDir dir;
    const fs::path target = dir.path() / "victim.txt";
    { std::ofstream(target) << "keep me"; }
    const fs::path link = dir.path() / "TMP0001";
    fs::create_symlink(target, link);
    std::string created;
    int fd = winsys::create_exclusive_file(link.string(), created);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "x", 1), 1);
    close(fd);
    // The link's own name is passed over, and the write goes to a different file.
    EXPECT_NE(created, link.string());
    EXPECT_EQ(read_all(target), "keep me");
    EXPECT_TRUE(fs::is_symlink(link));
}

TEST(ExclusiveFile, MissingDirectoryFails) {
    std::string created;
    EXPECT_EQ(winsys::create_exclusive_file("/nonexistent-dir-xyz/a", created), -1);
}

TEST(Queries, InjectedMembersReplaceOnlyWhatIsGiven) {
    winsys::Queries q;
    q.process_id = [] { return 42L; };
    winsys::set_queries(q);
    EXPECT_EQ(winsys::queries().process_id(), 42);
    // Members not set in q must stay populated, so set_queries merges rather than replaces.
    EXPECT_TRUE(static_cast<bool>(winsys::queries().local_time));  // the system's clock stays
    winsys::reset_queries();
    EXPECT_EQ(winsys::queries().process_id(), static_cast<long>(getpid()));
}

TEST(Queries, MakeTimeFillsTheDayOfTheWeek) {
    std::tm t = winsys::make_time(2026, 12, 12, 8, 30, 0);
    EXPECT_EQ(t.tm_wday, 6);  // a Saturday
    // Month 12 is stored as tm_mon 11, because std::tm counts months from zero.
    EXPECT_EQ(t.tm_mon, 11);
    EXPECT_EQ(winsys::make_time(2000, 2, 29).tm_wday, 2);  // a Tuesday
}

}  // namespace

}  // namespace winsys_tests
