// ctest-labels: dhs_md_files
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "pool_fixture.hpp"
#include "records/dhs/md_files.hpp"
#include "records/dhs/swapped_text.hpp"

namespace md_transfers_tests {

using namespace brakor;

namespace {

class MdTransfers : public dhs_test::PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        start(2, 40000);
    }
    std::vector<std::int32_t> raw(int f) { return dhs_test::read_words(path("f" + std::to_string(f))); }
};

TEST_F(MdTransfers, WordsAndItemsThroughThePool) {
    std::vector<std::int32_t> w(100);
    std::iota(w.begin(), w.end(), 1);
    int ipt = 0;
    EXPECT_EQ(MAWS02(1, ipt, 0, w), 0);  // nothing to move, whatever the pointer
    ipt = 1025;
    ASSERT_EQ(MAWS02(1, ipt, 100, w), 0);
    EXPECT_EQ(ipt, 1125);
    const int h = packet_word(1, PK_HWM);
    EXPECT_EQ(h, 1124);
    // A read that runs past the high-water mark delivers what is written, then -3.
    std::vector<std::int32_t> r(20, -1);
    ipt = h - 9;
    EXPECT_EQ(MARS02(1, ipt, 20, r), -3);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(r[static_cast<std::size_t>(i)], 91 + i) << i;
    EXPECT_EQ(r[10], -1);
    EXPECT_NE(printed().find("     Attempt to read outside written data."), std::string::npos);
    // Items of width 2: IPT 3, NW 4 are words 5 ... 12.
    dhs_control().IERR = 0;
    packet_word(2, PK_CLASS) = 1002;
    std::vector<std::int32_t> items{1, 2, 3, 4, 5, 6, 7, 8};
    ipt = 3;
    ASSERT_EQ(MAWT02(2, ipt, 4, items), 0);
    EXPECT_EQ(ipt, 7);
    std::vector<std::int32_t> back(12);
    ipt = 1;
    ASSERT_EQ(MARS02(2, ipt, 12, back), 0);
    EXPECT_EQ(back, (std::vector<std::int32_t>{0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
    std::vector<std::int32_t> two(4);
    ipt = 4;
    ASSERT_EQ(MARD02(2, ipt, 2, two), 0);
    EXPECT_EQ(two, (std::vector<std::int32_t>{3, 4, 5, 6}));
    EXPECT_EQ(ipt, 6);
}

TEST_F(MdTransfers, RefusalsBeforeAnyWordMoves) {
    struct Case {
        const char* what;
        int file, ipt, nw, maxlen, item_width, expected;
        bool items;
    };
    std::vector<std::int32_t> w(10, 7);
    for (const Case& k : {Case{"file 0", 0, 1, 1, 100000, 1, -2, false}, Case{"file 3", 3, 1, 1, 100000, 1, -2, false},
                          Case{"pointer 0", 1, 0, 1, 100000, 1, -2, false},
                          Case{"negative count", 1, 1, -1, 100000, 1, -2, false},
                          Case{"read only", 1, 1, 10, -100000, 1, -219, false},
                          Case{"items read only", 1, 1, 10, -100000, 1, -219, true},
                          Case{"items not open", 1, 1, 10, 0, 1, -218, true},
                          Case{"items past the limit", 1, 95, 10, 100, 1, -4, true},
                          Case{"item width 0", 1, 1, 1, 100000, 0, -8, true}}) {
        SCOPED_TRACE(k.what);
        dhs_control().IERR = 0;
        packet_word(1, PK_MAXLEN) = k.maxlen;
        packet_word(1, PK_CLASS) = 1000 + k.item_width;
        int ipt = k.ipt;
        EXPECT_EQ(k.items ? MAWT02(k.file, ipt, k.nw, w) : MAWS02(k.file, ipt, k.nw, w), k.expected);
        EXPECT_EQ(dhs_control().IERR, k.expected);
        EXPECT_EQ(packet_word(1, PK_HWM), 0);
    }
    // Items wider than the words the caller holds (a file whose control
    // information gives another width than the caller reads it with):
    // -8, and not a word read into the caller's array.
    for (int width : {2, 3, 999}) {
        SCOPED_TRACE("items of width " + std::to_string(width));
        dhs_control().IERR = 0;
        packet_word(1, PK_MAXLEN) = 100000;
        packet_word(1, PK_CLASS) = 1000 + width;
        std::vector<std::int32_t> ten(10, 7);
        int ipt = 1;
        EXPECT_EQ(MARI02(1, ipt, 10, ten), -8);
        EXPECT_EQ(dhs_control().IERR, -8);
        EXPECT_EQ(ipt, 1);
        EXPECT_EQ(ten, std::vector<std::int32_t>(10, 7));
        dhs_control().IERR = 0;
        EXPECT_EQ(MAWI02(1, ipt, 10, ten), -8);
        EXPECT_EQ(packet_word(1, PK_HWM), 0);
    }
    EXPECT_NE(printed().find(" *** ERROR RETURN FROM MARI02 ***\n     Error in file control information.\n"),
              std::string::npos);
    // MAWI02 calls every write past the limit -4.
    dhs_control().IERR = 0;
    packet_word(1, PK_MAXLEN) = -100000;
    packet_word(1, PK_CLASS) = 1001;
    int ipt = 1;
    EXPECT_EQ(MAWI02(1, ipt, 10, w), -4);
    EXPECT_NE(printed().find(" *** ERROR RETURN FROM MAWS02 ***\n     ERROR FLAG = -219\n     File is protected against "
                             "writing. IFILE=   1\n"),
              std::string::npos);
}

TEST_F(MdTransfers, DirectFilesMoveWholeSectors) {
    packet_word(1, PK_SECTOR) = -1024;
    std::vector<std::int32_t> w(10);
    std::iota(w.begin(), w.end(), 50);
    int ipt = 1;
    ASSERT_EQ(MAWS02(1, ipt, 10, w), 0);
    EXPECT_EQ(ipt, 1025);  // the next sector
    EXPECT_EQ(packet_word(1, PK_HWM), 10);
    const auto on_disk = raw(1);
    ASSERT_EQ(on_disk.size(), 1024U);  // a whole sector, the rest zeros
    EXPECT_EQ(on_disk[9], 59);
    EXPECT_EQ(on_disk[10], 0);
    std::vector<std::int32_t> r(10);
    ipt = 1;
    ASSERT_EQ(MARS02(1, ipt, 10, r), 0);
    EXPECT_EQ(r, w);
    ipt = 5;
    EXPECT_EQ(MAWS02(1, ipt, 10, w), -5);
    EXPECT_NE(printed().find("     Pointer is not a sector boundary on direct transfer."), std::string::npos);
}

// A high-water mark or length word near the largest integer (a damaged
// file's mark, a length taken from an extension item) lets a stretch reach
// the last word a 32-bit pointer holds.  The pointer handed back after the
// stretch must be a word address too: a stretch that would leave it beyond
// one is refused before any word moves, the pointer as it was; the stretch
// just before it moves as ever.
TEST_F(MdTransfers, ThePointerAfterAStretchStaysAWord) {
    constexpr int most = INT32_MAX;
    constexpr int limit = 2147483640;  // the largest length of a direct file
    struct Case {
        const char* what;
        int sector, width;
        bool write;
        int length, mark, ipt, nw;
        int code, ipt_after;  // the pointer after: as it was for a refusal
    };
    const Case cases[] = {
        {"read of the last word", 1, 1, false, limit, most, most, 1, -3, most},
        {"read of the word before it", 1, 1, false, limit, most, most - 1, 1, 0, most},
        {"two words up to the last", 1, 1, false, limit, most, most - 1, 2, -3, most - 1},
        {"items of two words up to the last but one", 1, 2, false, limit, most, (most - 1) / 2, 1, 0, (most - 1) / 2 + 1},
        {"read in the last sector", -1024, 1, false, limit, most, 2147482625, 1, -3, 2147482625},
        {"write of the last word", 1, 1, true, most, 0, most, 1, -4, most},
        {"write in the last sector", -1024, 1, true, limit, 0, 2147482625, 1, -4, 2147482625},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        dhs_control().IERR = 0;
        packet_word(1, PK_SECTOR) = k.sector;
        packet_word(1, PK_CLASS) = 1000 + k.width;
        packet_word(1, PK_MAXLEN) = k.length;
        packet_word(1, PK_HWM) = k.mark;
        std::vector<std::int32_t> w(static_cast<std::size_t>(k.nw * k.width), 7);
        int ipt = k.ipt;
        const int code = k.write ? MAWS02(1, ipt, k.nw, w) : k.width > 1 ? MARD02(1, ipt, k.nw, w)
                                                                         : MARS02(1, ipt, k.nw, w);
        EXPECT_EQ(code, k.code);
        EXPECT_EQ(dhs_control().IERR, k.code);
        EXPECT_EQ(ipt, k.ipt_after);
        if (k.code != 0) {
            EXPECT_EQ(w, std::vector<std::int32_t>(w.size(), 7));  // nothing read
            EXPECT_EQ(packet_word(1, PK_HWM), k.mark);             // nothing written
        }
    }
    dhs_control().IERR = 0;
    const std::string text = printed();
    EXPECT_NE(text.find(" *** ERROR RETURN FROM MARS02 ***\n     Attempt to read outside written data.\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" *** ERROR RETURN FROM MAWS02 ***\n     Attempt to write outside file limit.\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(std::filesystem::file_size(path("f1")), 0U);  // no word went to the file
}

// MDCI02 fills a stretch with one value in chunks of whole sectors: on a
// file with direct transfers every write starts on a sector boundary and
// the pointer comes back at the next sector; the long-fill path (a small
// real work area, a sector above 1024 items) gives the same words.
TEST_F(MdTransfers, FillWritesOneValueInWholeSectors) {
    struct Case {
        const char* what;
        int sector, nwork, ipt, nw, ipt_after;
    };
    const Case cases[] = {
        {"direct, 1024-word sectors", -1024, 1000000, 1025, 3000, 4097},
        {"direct, 2048-word sectors", -2048, 1000000, 2049, 3000, 6145},
        {"buffered", 1024, 1000000, 1050, 2500, 3550},
        {"buffered, small work area", 1024, 100, 1050, 2500, 3550},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        dhs_test::close_files();
        start(2, 40000);
        packet_word(1, PK_SECTOR) = k.sector;
        packet_word(1, PK_CLASS) = 1001;  // items of one word, as the open sets them
        dhs_control().NWORK = k.nwork;
        // The words before the stretch hold 1, 2, 3 ... and must survive.
        const int first = k.sector < 0 ? 1 : 1025;
        std::vector<std::int32_t> before(static_cast<std::size_t>(k.ipt - first));
        std::iota(before.begin(), before.end(), 1);
        int ipt = first;
        ASSERT_EQ(MAWS02(1, ipt, static_cast<int>(before.size()), before), 0);
        ipt = k.ipt;
        ASSERT_EQ(MDCI02(1, ipt, k.nw, -3), 0);
        EXPECT_EQ(ipt, k.ipt_after);
        flush();
        const auto words = raw(1);
        ASSERT_GE(words.size(), static_cast<std::size_t>(k.ipt - 1 + k.nw));
        for (int i = first; i < k.ipt; ++i) ASSERT_EQ(words[static_cast<std::size_t>(i - 1)], i - first + 1) << i;
        for (int i = k.ipt; i < k.ipt + k.nw; ++i) ASSERT_EQ(words[static_cast<std::size_t>(i - 1)], -3) << i;
        if (k.sector > 0) {
            EXPECT_EQ(packet_word(1, PK_HWM), k.ipt + k.nw - 1);
        }
        dhs_control().NWORK = 1000000;
    }
    // A file that is not open: -1 and the error print with the arguments.
    dhs_control().IERR = 0;
    int ipt = 1;
    EXPECT_EQ(MDCI02(3, ipt, 10, 0), -1);
    EXPECT_EQ(dhs_control().IERR, -1);
    const std::string text = printed();
    EXPECT_NE(text.find(" *** ERROR RETURN FROM MDCI02 ***\n     ERROR FLAG = -1\n"
                        "     ENTERING MDCI02 : IFILE=     3 IP=     1 NW=    10 I =         0"),
              std::string::npos)
        << text;
    dhs_control().IERR = 0;
}

}  // namespace

namespace {

TEST(SwappedText, CharacterWordsAreTurnedBackOnlyForSwappedFiles) {
    reset_dhs_swap_mode();
    std::int32_t ab;
    std::memcpy(&ab, "ABCD", 4);
    const std::int32_t turned = static_cast<std::int32_t>(__builtin_bswap32(static_cast<std::uint32_t>(ab)));
    std::vector<std::int32_t> item{2 * 256 + 3, turned, turned, 99};
    EXPECT_EQ(SWAP_TEXT_WORDS(4, item), 0);
    EXPECT_EQ(item[1], turned);
    DHS_SWAP_MODE(2, 4);
    EXPECT_EQ(SWAP_TEXT_WORDS(4, item), 3);
    EXPECT_EQ(item[1], ab);
    EXPECT_EQ(item[2], ab);
    EXPECT_EQ(item[3], 99);  // beyond the item
    // A head claiming more words than the item holds stops at its end.
    std::vector<std::int32_t> short_item{255, turned};
    EXPECT_EQ(SWAP_TEXT_WORDS(4, short_item), 255);
    EXPECT_EQ(short_item[1], ab);
    reset_dhs_swap_mode();
}

// Records of text groups read from a swapped file: "TEXT" from word 6, a
// catalogue text group from word 5, item after item up to NW; other
// groups, files in this machine's order and words past NW stay as read.
TEST(SwappedText, RecordsOfTextGroupsAreRepairedItemByItem) {
    reset_dhs_swap_mode();
    reset_swapped_text_groups();
    swapped_text_groups().TEXT_GROUPS = [] { return std::vector<std::string>{"TDNODE"}; };
    std::int32_t ab, cd;
    std::memcpy(&ab, "ABCD", 4);
    std::memcpy(&cd, "CD  ", 4);
    const auto turn = [](std::int32_t w) {
        return static_cast<std::int32_t>(__builtin_bswap32(static_cast<std::uint32_t>(w)));
    };
    // Two items: "ABCDCD" (6 characters, 3 words) and "ABCD" (2 words).
    const std::vector<std::int32_t> items{6 * 256 + 3, turn(ab), turn(cd), 4 * 256 + 2, turn(ab)};
    const auto record = [&](int first) {
        std::vector<std::int32_t> r(static_cast<std::size_t>(first - 1), 7);
        r.insert(r.end(), items.begin(), items.end());
        r.push_back(turn(ab));  // a word past NW
        return r;
    };
    DHS_SWAP_MODE(2, 3);
    struct Case {
        const char* name;
        int first;
        bool repaired;
    } cases[] = {{"TEXT", 6, true}, {"TDNODE", 5, true}, {"NODES", 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = record(c.first);
        const int nw = static_cast<int>(r.size()) - 1;
        FIX_SWAPPED_TEXT(c.name, 3, r, nw);
        const std::size_t k = static_cast<std::size_t>(c.first - 1);
        EXPECT_EQ(r[k + 1], c.repaired ? ab : turn(ab));
        EXPECT_EQ(r[k + 2], c.repaired ? cd : turn(cd));
        EXPECT_EQ(r[k + 4], c.repaired ? ab : turn(ab));
        EXPECT_EQ(r.back(), turn(ab));  // past NW
        EXPECT_EQ(r[0], 7);
    }
    // A file in this machine's order, and an item of no words that ends the scan.
    auto r = record(6);
    FIX_SWAPPED_TEXT("TEXT", 4, r, static_cast<int>(r.size()));
    EXPECT_EQ(r[6], turn(ab));
    std::vector<std::int32_t> stuck{7, 7, 7, 7, 7, 0, turn(ab)};
    FIX_SWAPPED_TEXT("TEXT", 3, stuck, 7);
    EXPECT_EQ(stuck[6], turn(ab));
    reset_dhs_swap_mode();
    reset_swapped_text_groups();
    swapped_text_groups().TEXT_GROUPS = nullptr;
}

}  // namespace

}  // namespace md_transfers_tests
