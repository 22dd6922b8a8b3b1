// ctest-labels: speed_round3
// Reads of word files come from a mapping of the file where the words are
// known to be there: the words equal the file's bytes, writes made through
// either descriptor of a file show in the next read, the end of the file
// reads as before, a descriptor number used again reads its new file, and a
// file that cannot be mapped, or is too small to be worth it, is read with
// positioned reads.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "dhs_fixture.hpp"
#include "records/dhs/word_files.hpp"

namespace mapped_reads_tests {

using namespace brakor;
using dhs_test::Bytes;

namespace {

class MappedReads : public dhs_test::DhsTest {
protected:
    // Counts the positioned reads.
    int preads = 0;
    void SetUp() override {
        DhsTest::SetUp();
        word_file_seams().map_min_bytes = 0;  // the files here are small
        word_file_seams().pread = [this](int d, void* b, std::size_t n, off_t off) {
            ++preads;
            return ::pread(d, b, n, off);
        };
    }
    // The words of a file as plain stream I/O reads them.
    std::vector<std::int32_t> file_words(const std::string& name) {
        const Bytes b = dhs_test::read_bytes(path(name));
        std::vector<std::int32_t> w(b.size() / 4);
        std::memcpy(w.data(), b.data(), w.size() * 4);
        return w;
    }
    static std::vector<std::int32_t> read(int fd, std::int64_t address, std::int64_t count, int& done) {
        std::vector<std::int32_t> buf(static_cast<std::size_t>(count), -7);
        int status = 0;
        cio_transfer(fd, 2, address, count, buf, status, done);
        EXPECT_EQ(status, 0);
        return buf;
    }
};

TEST_F(MappedReads, WordsEqualTheFileAndTheEndReadsAsBefore) {
    // 5000 words and 3 bytes: the odd tail is no word.
    Bytes bytes(5000 * 4 + 3);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>((i * 131 + 7) % 251);
    dhs_test::write_bytes(path("f"), bytes);
    const auto truth = file_words("f");
    for (int code : {CIO_READ, CIO_OLD}) {
        int status = 0, fd = 0, size = 0, done = 0;
        cio_open(code, status, fd, size, path("f"));
        ASSERT_GE(fd, 0);
        EXPECT_EQ(size, 5000);
        struct Case {
            std::int64_t address, count, done;
        };
        auto check = [&](const Case& c) {
            const auto got = read(fd, c.address, c.count, done);
            EXPECT_EQ(done, c.done) << c.address;
            for (std::int64_t k = 0; k < c.done; ++k)
                ASSERT_EQ(got[static_cast<std::size_t>(k)], truth[static_cast<std::size_t>(c.address + k)]) << c.address;
        };
        for (const Case c : {Case{0, 1, 1}, Case{1024, 1024, 1024}, Case{4999, 1, 1}, Case{3000, 2000, 2000},
                             Case{0, 5000, 5000}})
            check(c);
        EXPECT_EQ(preads, 0);  // all from the mapping
        // Reads that reach beyond the known end ask the file.
        for (const Case c : {Case{4990, 20, 10}, Case{5000, 4, 0}, Case{6000, 4, 0}}) check(c);
        EXPECT_GT(preads, 0);
        // Words at any address, the swap flag applied as a read applies it.
        std::vector<std::int32_t> w(3);
        ASSERT_TRUE(cio_mapped_read(fd, 4997, 3, w));
        EXPECT_EQ(w, std::vector<std::int32_t>(truth.begin() + 4997, truth.end()));
        cio_set_swap(fd, 1);
        ASSERT_TRUE(cio_mapped_read(fd, 11, 1, w));
        EXPECT_EQ(static_cast<std::uint32_t>(w[0]), __builtin_bswap32(static_cast<std::uint32_t>(truth[11])));
        EXPECT_FALSE(cio_mapped_read(fd, 4998, 3, w));  // past the end
        preads = 0;
        cio_close(fd, status, done);
    }
}

TEST_F(MappedReads, WritesThroughEitherDescriptorShowInTheNextRead) {
    int status = 0, fd = 0, size = 0, done = 0;
    cio_open(CIO_NEW, status, fd, size, path("g"));
    ASSERT_GE(fd, 0);
    std::vector<std::int32_t> w(3000);
    for (std::size_t i = 0; i < w.size(); ++i) w[i] = static_cast<std::int32_t>(i * 3 + 1);
    cio_transfer(fd, 1, 0, 1000, w, status, done);
    ASSERT_EQ(done, 1000);
    EXPECT_EQ(read(fd, 0, 1000, done), std::vector<std::int32_t>(w.begin(), w.begin() + 1000));
    // Words changed in place and the file grown past the mapping.
    for (std::size_t i = 500; i < 3000; ++i) w[i] = -static_cast<std::int32_t>(i);
    cio_transfer(fd, 1, 500, 2500, std::span<std::int32_t>(w).subspan(500), status, done);
    ASSERT_EQ(done, 2500);
    EXPECT_EQ(read(fd, 0, 3000, done), w);
    EXPECT_EQ(done, 3000);

    // A second descriptor of the same file changes words and grows it.
    int fd2 = 0;
    cio_open(CIO_OLD, status, fd2, size, path("g"));
    ASSERT_GE(fd2, 0);
    std::vector<std::int32_t> more(200, 77);
    cio_transfer(fd2, 1, 2900, 200, more, status, done);
    ASSERT_EQ(done, 200);
    const auto got = read(fd, 2800, 400, done);
    EXPECT_EQ(done, 300);
    EXPECT_EQ(got[99], w[2899]);
    EXPECT_EQ(got[100], 77);
    EXPECT_EQ(got[299], 77);
    cio_close(fd2, status, done);
    cio_close(fd, status, done);
    const auto truth = file_words("g");
    ASSERT_EQ(truth.size(), 3100u);
    EXPECT_EQ(truth[2899], w[2899]);
    EXPECT_EQ(truth[3099], 77);
}

TEST_F(MappedReads, ADescriptorNumberUsedAgainReadsItsNewFile) {
    dhs_test::write_bytes(path("a"), Bytes(4096, 0x11));
    dhs_test::write_bytes(path("b"), Bytes(4096, 0x22));
    int status = 0, fd = 0, size = 0, done = 0;
    cio_open(CIO_READ, status, fd, size, path("a"));
    ASSERT_GE(fd, 0);
    EXPECT_EQ(read(fd, 0, 4, done)[0], 0x11111111);
    // Closed behind the library's back: the number comes back for "b".
    ::close(fd);
    int fd2 = 0;
    cio_open(CIO_READ, status, fd2, size, path("b"));
    ASSERT_EQ(fd2, fd);
    EXPECT_EQ(read(fd2, 0, 4, done)[0], 0x22222222);
    EXPECT_EQ(read(fd2, 1000, 24, done)[23], 0x22222222);
    cio_close(fd2, status, done);
}

TEST_F(MappedReads, AFileThatCannotBeMappedIsReadWithPositionedReads) {
    int maps = 0;
    word_file_seams().map = [&maps](int, std::size_t) {
        ++maps;
        return MAP_FAILED;
    };
    Bytes bytes(8000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i % 253);
    dhs_test::write_bytes(path("h"), bytes);
    const auto truth = file_words("h");
    int status = 0, fd = 0, size = 0, done = 0;
    cio_open(CIO_READ, status, fd, size, path("h"));
    ASSERT_GE(fd, 0);
    EXPECT_EQ(read(fd, 0, 2000, done), truth);
    EXPECT_EQ(read(fd, 100, 10, done), std::vector<std::int32_t>(truth.begin() + 100, truth.begin() + 110));
    cio_set_swap(fd, 1);
    const auto swapped = read(fd, 7, 1, done);
    EXPECT_EQ(static_cast<std::uint32_t>(swapped[0]), __builtin_bswap32(static_cast<std::uint32_t>(truth[7])));
    EXPECT_EQ(maps, 1);  // refused once, not asked again
    EXPECT_EQ(preads, 3);
    cio_close(fd, status, done);

    // Under the smallest size mapped: positioned reads, no mapping asked.
    word_file_seams().map_min_bytes = 8001;
    cio_open(CIO_READ, status, fd, size, path("h"));
    ASSERT_GE(fd, 0);
    EXPECT_EQ(read(fd, 0, 2000, done), truth);
    EXPECT_EQ(maps, 1);
    EXPECT_EQ(preads, 4);
    cio_close(fd, status, done);
}

}  // namespace

}  // namespace mapped_reads_tests
