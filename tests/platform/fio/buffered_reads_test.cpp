// ctest-labels: speed_round3
// Lines and unformatted records are taken from the stream's buffer in
// pieces: records of every length, around and beyond the buffer's size,
// read back as written; a line over the longest accepted is refused with
// the rest of it left for the next read; a damaged length marker inside
// the buffer or beyond it is reported.
#include "platform/fio/fio.hpp"

#include "units_fixture.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace buffered_reads_tests {

namespace {

using BufferedReads = fio_test::Units;
using fio_test::with;

fio::OpenOptions unformatted(fio::OpenStatus s) {
    fio::OpenOptions o = with(s);
    o.form = fio::Form::Unformatted;
    return o;
}

// Lengths around the stream buffer's 64 KiB and random ones up to three buffers.
std::vector<std::size_t> lengths(unsigned seed) {
    std::vector<std::size_t> n{0, 1, 7, 65535, 65536, 65537, 131072, 3, 0, 200000, 65528, 65529};
    std::mt19937 rng(seed);
    for (int k = 0; k < 300; ++k) n.push_back(rng() % 3 == 0 ? rng() % 200000 : rng() % 300);
    return n;
}

std::string text_of(std::size_t n, std::mt19937& rng) {
    std::string s(n, ' ');
    for (auto& c : s) c = static_cast<char>('!' + rng() % 90);
    return s;
}

TEST_F(BufferedReads, LinesOfEveryLengthReadAsWritten) {
    std::mt19937 rng(11);
    std::vector<std::string> lines;
    std::string file;
    for (std::size_t n : lengths(5)) {
        lines.push_back(text_of(n, rng));
        file += lines.back() + (rng() % 4 == 0 ? "\r\n" : "\n");
    }
    lines.push_back("last line without its end");
    file += lines.back();
    dir_.write("lines.txt", file);
    ASSERT_EQ(fio::open(20, p("lines.txt"), with(fio::OpenStatus::Old)), 0);
    std::string got;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        ASSERT_EQ(fio::read_line(20, got), 0) << "line " << k;
        ASSERT_EQ(got, lines[k]) << "line " << k;
    }
    EXPECT_EQ(fio::read_line(20, got), fio::IOS_EOF);
}

TEST_F(BufferedReads, AnOverlongLineIsRefusedAndItsRestReadNext) {
    std::mt19937 rng(12);
    const std::string longest = text_of(fio::MAX_RECORD_LENGTH, rng);
    const std::string over = text_of(fio::MAX_RECORD_LENGTH + 50, rng);
    dir_.write("long.txt", "first\n" + longest + "\n" + over + "\nafter\n");
    ASSERT_EQ(fio::open(20, p("long.txt"), with(fio::OpenStatus::Old)), 0);
    std::string got;
    ASSERT_EQ(fio::read_line(20, got), 0);
    EXPECT_EQ(got, "first");
    ASSERT_EQ(fio::read_line(20, got), 0);
    EXPECT_EQ(got, longest);
    EXPECT_EQ(fio::read_line(20, got), fio::IOS_RECORD_TOO_LONG);
    EXPECT_TRUE(got.empty());
    // One character past the limit was taken; the next read has the rest.
    ASSERT_EQ(fio::read_line(20, got), 0);
    EXPECT_EQ(got, over.substr(fio::MAX_RECORD_LENGTH + 1));
    ASSERT_EQ(fio::read_line(20, got), 0);
    EXPECT_EQ(got, "after");
}

TEST_F(BufferedReads, UnformattedRecordsOfEveryLengthReadAsWritten) {
    std::mt19937 rng(13);
    std::vector<std::string> records;
    ASSERT_EQ(fio::open(20, p("recs.bin"), unformatted(fio::OpenStatus::New)), 0);
    for (std::size_t n : lengths(6)) {
        records.push_back(text_of(n, rng));
        ASSERT_EQ(fio::write_record(20, records.back().data(), n), 0);
    }
    fio::close(20);
    ASSERT_EQ(fio::open(20, p("recs.bin"), unformatted(fio::OpenStatus::Old)), 0);
    std::vector<std::byte> whole;
    std::vector<char> part;
    for (std::size_t k = 0; k < records.size(); ++k) {
        const std::string& r = records[k];
        if (k % 2 == 0) {
            ASSERT_EQ(fio::read_record(20, whole), 0) << "record " << k;
            ASSERT_EQ(std::string(reinterpret_cast<const char*>(whole.data()), whole.size()), r) << "record " << k;
        } else {
            // Cut to a random part, or asked for more than it holds.
            const std::size_t want = rng() % (r.size() + 10);
            part.assign(want + 1, '#');
            std::size_t got = 99;
            ASSERT_EQ(fio::read_record(20, part.data(), want, &got), 0) << "record " << k;
            ASSERT_EQ(got, std::min(want, r.size()));
            ASSERT_EQ(std::string(part.data(), got), r.substr(0, got)) << "record " << k;
            EXPECT_EQ(part[got], '#');  // nothing written past what the record gave
        }
    }
    EXPECT_EQ(fio::read_record(20, whole), fio::IOS_EOF);
}

TEST_F(BufferedReads, ADamagedTrailingMarkerIsReported) {
    // A small record (inside the buffer) and a large one (beyond it), each
    // with its trailing length marker changed.
    for (std::size_t n : {std::size_t{12}, std::size_t{100000}}) {
        fio::reset();
        ASSERT_EQ(fio::open(20, p("bad.bin"), unformatted(fio::OpenStatus::Unknown)), 0);
        const std::string good(40, 'g'), damaged(n, 'd');
        ASSERT_EQ(fio::write_record(20, good.data(), good.size()), 0);
        ASSERT_EQ(fio::write_record(20, damaged.data(), damaged.size()), 0);
        fio::close(20);
        std::string bytes = dir_.read("bad.bin");
        bytes[bytes.size() - 4] ^= 0x01;
        dir_.write("bad.bin", bytes);
        ASSERT_EQ(fio::open(20, p("bad.bin"), unformatted(fio::OpenStatus::Old)), 0);
        std::vector<std::byte> rec;
        ASSERT_EQ(fio::read_record(20, rec), 0);
        EXPECT_EQ(rec.size(), good.size());
        EXPECT_EQ(fio::read_record(20, rec), fio::IOS_BAD_UNFORMATTED) << n;
        fio::close(20);
    }
}

}  // namespace

}  // namespace buffered_reads_tests
