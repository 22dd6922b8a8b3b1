// ctest-labels: dhs_foundation
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "records/dhs/word_files.hpp"
#include "dhs_fixture.hpp"

namespace word_files_tests {

using namespace brakor;
using dhs_test::Bytes;

namespace {

// The shared DHS fixture supplies the temporary directory through path().
class WordFiles : public dhs_test::DhsTest {};

TEST_F(WordFiles, SizesReadsAndTheEndOfTheFile) {
    dhs_test::write_bytes(path("ten"), Bytes{1, 0, 0, 0, 2, 0, 0, 0, 9, 9});
    int status = -5, fd = -5, size = -5;
    // Trailing blanks are trimmed from the name; size is counted in whole four-byte words.
    cio_open(CIO_OLD, status, fd, size, path("ten") + "     ");
    ASSERT_GE(fd, 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(size, 2);  // the two trailing bytes are no word
    std::vector<std::int32_t> buf(3, -1);
    int done = 0;
    // Operation 2 reads; a three-word read at word 0 is cut at the end of the file, so two words
    // arrive.
    cio_transfer(fd, 2, 0, 3, buf, status, done);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(buf[0], 1);
    EXPECT_EQ(buf[1], 2);
    cio_transfer(fd, 2, 2, 3, buf, status, done);
    EXPECT_EQ(done, 0);
    // Reading at or past the last whole word moves nothing and reports 0.
    cio_transfer(fd, 2, 7, 1, buf, status, done);
    EXPECT_EQ(done, 0);
    int result = -5;
    cio_close(fd, status, result);
    EXPECT_EQ(result, 0);
}

TEST_F(WordFiles, SwapFlagReversesReadsAndLeavesWritesAlone) {
    dhs_test::write_bytes(path("w"), Bytes{0, 0, 1, 0});
    int status = 0, fd = 0, size = 0;
    cio_open(CIO_OLD, status, fd, size, path("w"));
    ASSERT_GE(fd, 0);
    // Setting the swap flag reverses the bytes of each word read: 0,0,1,0 comes back as 0,1,0,0.
    cio_set_swap(fd, 1);
    std::vector<std::int32_t> buf(1);
    int done = 0;
    cio_transfer(fd, 2, 0, 1, buf, status, done);
    ASSERT_EQ(done, 1);
    unsigned char b[4];
    std::memcpy(b, buf.data(), 4);
    EXPECT_EQ((Bytes{b, b + 4}), (Bytes{0, 1, 0, 0}));

    std::int32_t word;
    const unsigned char raw[4] = {0, 0, 1, 0};
    std::memcpy(&word, raw, 4);
    std::vector<std::int32_t> out{word};
    // Operation 1 writes at word address 1; the bytes go to disk as given and the caller's word is
    // not changed.
    cio_transfer(fd, 1, 1, 1, out, status, done);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(out[0], word);
    cio_close(fd, status, done);
    EXPECT_EQ(dhs_test::read_bytes(path("w")), (Bytes{0, 0, 1, 0, 0, 0, 1, 0}));
    // A new open of any file starts unswapped.
    cio_open(CIO_OLD, status, fd, size, path("w"));
    EXPECT_EQ(cio_swap_flag(fd), 0);
    cio_close(fd, status, done);
}

TEST_F(WordFiles, AccessCodesFollowTheOperatingSystem) {
    dhs_test::write_bytes(path("old"), Bytes{1, 2, 3, 4, 5, 6, 7, 8});
    struct Case {
        int code;
        std::string name;
        bool opens;
        int error;  // errno expected after a failure
        int size;
    };
    // A failed open sets fd to -1 and size to 0 and puts errno in status; a blank name fails as
    // not found, while an unknown code 4 or a 513-character name fail with status 0.
    const std::vector<Case> cases = {
        {CIO_NEW, path("old"), false, EEXIST, 0},
        {CIO_NEW, path("fresh"), true, 0, 0},
        {CIO_OLD, path("missing"), false, ENOENT, 0},
        {CIO_UNKNOWN, path("old"), true, 0, 2},  // not truncated
        {CIO_UNKNOWN, path("made"), true, 0, 0},
        {CIO_READ, path("old"), true, 0, 2},
        {CIO_READ, path("missing"), false, ENOENT, 0},
        {CIO_OLD, "      ", false, ENOENT, 0},
        {4, path("old"), false, 0, 0},
        {CIO_OLD, std::string(513, 'x'), false, 0, 0},
    };
    for (const auto& c : cases) {
        int status = -9, fd = -9, size = -9;
        cio_open(c.code, status, fd, size, c.name);
        SCOPED_TRACE(std::to_string(c.code) + " " + c.name.substr(0, 40));
        if (c.opens) {
            EXPECT_GE(fd, 0);
            EXPECT_EQ(size, c.size);
            int r = 0;
            cio_close(fd, status, r);
        } else {
            EXPECT_EQ(fd, -1);
            EXPECT_EQ(status, c.error);
            EXPECT_EQ(size, 0);
        }
    }
    // Opening UNKNOWN did not truncate the eight-byte file.
    EXPECT_EQ(dhs_test::read_bytes(path("old")).size(), 8U);
    EXPECT_TRUE(std::filesystem::exists(path("made")));

    // A read-only descriptor refuses a write with the system's error.
    int status = 0, fd = 0, size = 0, done = 0;
    cio_open(CIO_READ, status, fd, size, path("old"));
    std::vector<std::int32_t> w{7};
    // A write through a READ descriptor reports -1 words and EBADF.
    cio_transfer(fd, 1, 0, 1, w, status, done);
    EXPECT_EQ(done, -1);
    EXPECT_EQ(status, EBADF);
    cio_close(fd, status, done);
}

TEST_F(WordFiles, ScratchFilesLeaveNothingBehindAndAvoidHeldNames) {
    // SCR0021 is already held by a file and SCR0022 by a link to a missing target; both scratch
    // opens must still succeed.
    dhs_test::write_bytes(path("SCR0021"), Bytes{9, 9, 9, 9});  // another run holds the name
    std::filesystem::create_symlink(path("target"), path("SCR0022"));
    int status = 0, fd = 0, size = 0, done = 0;
    cio_open(CIO_SCRATCH, status, fd, size, path("SCR0021"));
    ASSERT_GE(fd, 0);
    int fd2 = 0;
    cio_open(CIO_SCRATCH, status, fd2, size, path("SCR0022"));
    ASSERT_GE(fd2, 0);
    std::vector<std::int32_t> w{11, 12, 13};
    // Data written to the scratch file reads back through the same descriptor.
    cio_transfer(fd, 1, 0, 3, w, status, done);
    EXPECT_EQ(done, 3);
    std::vector<std::int32_t> r(3);
    cio_transfer(fd, 2, 0, 3, r, status, done);
    EXPECT_EQ(r, w);
    // Only the files made by the test are in the directory; the link was
    // not followed.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path(""))))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only the two prepared entries remain: the scratch files leave no name behind, the link is
    // not followed and the held file keeps its bytes.
    EXPECT_EQ(names, (std::vector<std::string>{"SCR0021", "SCR0022"}));
    EXPECT_FALSE(std::filesystem::exists(path("target")));
    EXPECT_EQ(dhs_test::read_bytes(path("SCR0021")), (Bytes{9, 9, 9, 9}));
    cio_close(fd, status, done);
    cio_close(fd2, status, done);
}

TEST_F(WordFiles, CapAndShortTransfersAreHandled) {
    int status = 0, fd = 0, size = 0, done = 0;
    cio_open(CIO_NEW, status, fd, size, path("big"));
    std::vector<std::int32_t> w(100);
    for (int i = 0; i < 100; ++i) w[static_cast<std::size_t>(i)] = i * 7 + 1;
    // max_words caps a single transfer; with 40 the write of 100 words stops at 40 and reports it.
    word_file_seams().max_words = 40;
    cio_transfer(fd, 1, 0, 100, w, status, done);
    EXPECT_EQ(done, 40);  // the caller learns how many moved
    // The cap is put back to CIO_MAX_WORDS so the next write moves all 100 words.
    word_file_seams().max_words = CIO_MAX_WORDS;
    cio_transfer(fd, 1, 0, 100, w, status, done);
    EXPECT_EQ(done, 100);

    // A read call that moves half of what is asked each time (the file
    // unmapped, so that every read is such a call).
    word_file_seams().map = [](int, std::size_t) { return MAP_FAILED; };
    int calls = 0;
    word_file_seams().pread = [&calls](int d, void* b, std::size_t n, off_t off) {
        ++calls;
        return ::pread(d, b, n > 4 ? n / 2 : n, off);
    };
    std::vector<std::int32_t> r(100, 0);
    cio_transfer(fd, 2, 0, 100, r, status, done);
    // Short reads are repeated until all 100 words have arrived, so more than two calls are made.
    EXPECT_EQ(done, 100);
    EXPECT_EQ(r, w);
    EXPECT_GT(calls, 2);
    cio_close(fd, status, done);
}

TEST_F(WordFiles, ReplaceKeepsTargetsWhenItCannotRename) {
    dhs_test::write_bytes(path("t"), Bytes{1, 1, 1, 1});
    int status = 0, result = 0;
    // A missing source gives result 1 and leaves the target untouched.
    cio_replace(path("nothing"), path("t"), status, result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(dhs_test::read_bytes(path("t")), (Bytes{1, 1, 1, 1}));

    dhs_test::write_bytes(path("s"), Bytes{2, 2, 2, 2});
    // A successful replace gives 0: t takes the bytes of s and s no longer exists.
    cio_replace(path("s"), path("t"), status, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(dhs_test::read_bytes(path("t")), (Bytes{2, 2, 2, 2}));
    EXPECT_FALSE(std::filesystem::exists(path("s")));

    // A 513-character target name is refused with -17.
    cio_replace(path("t"), std::string(513, 'y'), status, result);
    EXPECT_EQ(result, -17);

    // A target that cannot be removed (a directory with a file in it).
    std::filesystem::create_directory(path("d"));
    dhs_test::write_bytes(path("d/x"), Bytes{3});
    // A non-empty directory as target gives -16 with a nonzero status, and the source remains.
    cio_replace(path("t"), path("d"), status, result);
    EXPECT_EQ(result, -16);
    EXPECT_NE(status, 0);
    EXPECT_TRUE(std::filesystem::exists(path("t")));
}

}  // namespace

}  // namespace word_files_tests
