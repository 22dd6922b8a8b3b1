// ctest-labels: dhs_md_files
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "dhs_fixture.hpp"
#include "records/dhs/allocation.hpp"
#include "records/dhs/cd_arrays.hpp"
#include "records/dhs/md_files.hpp"
#include "records/dhs/start_up.hpp"

using namespace brakor;

namespace {

using dhs_test::chars;

class MdOpen : public dhs_test::DhsTest {
protected:
    void SetUp() override {
        DhsTest::SetUp();
        start();
    }
    void TearDown() override {
        dhs_control().IERR = 0;
        MACL02(0);
        DhsTest::TearDown();
    }
    // As the toolkit starts the system: 30 CD-arrays, one MD-file slot.
    void start() {
        reset_dhs_blocks();
        dhs_control().IW = out_.unit();
        int nsf = 0, nwr = 0;
        OPEN00(30, 1, nsf, nwr, {}, std::vector<int>{1}, std::vector<int>{30, 31}, std::vector<int>{0}, {});
        ASSERT_EQ(dhs_control().IERR, 0);
    }
    // A name of 120 characters ending ".zvn", relative to the scratch
    // directory, the working directory of the tests that use it.
    static std::string long_name() { return std::string(116, 'n') + ".zvn"; }
};

TEST_F(MdOpen, ANewFileRoundTrip) {
    const e2e::WorkingFolder here(dir_.path());
    std::string name = long_name();
    std::string status = "NEW";
    MAOP02(1, 1, 21, name, status);
    ASSERT_EQ(dhs_control().IERR, 0);
    EXPECT_EQ(status, "EMPTY");
    int f = 1;
    const int area = IAMS03(f, 100000);
    EXPECT_EQ(area, 1025);
    std::vector<std::int32_t> data(100000);
    std::iota(data.begin(), data.end(), 7);
    int ipt = area;
    ASSERT_EQ(MAWS02(1, ipt, 100000, data), 0);
    MACL02(0);
    ASSERT_EQ(dhs_control().IERR, 0);

    const auto raw = dhs_test::read_words(name);
    ASSERT_GE(raw.size(), 101024U);
    auto word = [&](int k) { return raw[static_cast<std::size_t>(k - 1)]; };
    EXPECT_EQ(word(1), 2051);
    EXPECT_EQ(word(2), chars("BRAK"));
    EXPECT_EQ(word(3), chars("OR  "));
    EXPECT_EQ(word(4), 5);
    EXPECT_EQ(word(5), 101024);  // the high-water mark
    EXPECT_EQ(word(6), 1);
    EXPECT_EQ(word(7), 1);
    EXPECT_EQ(word(9), 2051);
    EXPECT_EQ(word(10), chars("FILE"));
    EXPECT_EQ(word(11), chars("NAME"));
    EXPECT_EQ(word(12), 22);
    EXPECT_EQ(word(13), 20501);
    std::string recorded(80, ' ');
    std::memcpy(recorded.data(), &raw[13], 80);
    EXPECT_EQ(recorded, name.substr(0, 80));
    EXPECT_EQ(word(34), 2051);
    EXPECT_EQ(word(35), chars("ALLO"));
    EXPECT_EQ(word(37), 11);
    EXPECT_EQ(word(38), 2);       // status: kept in the file
    EXPECT_EQ(word(39), 38);      // ISAV: where its words are
    EXPECT_EQ(word(42), 101025);  // IPL1 past the allocated area
    EXPECT_EQ(word(48), 2051);
    EXPECT_EQ(word(49), chars("IEND"));
    EXPECT_EQ(word(51), 5);
    EXPECT_EQ(word(1025), 7);
    EXPECT_EQ(word(101024), 100006);

    // Restarted and reopened OLD: the mark, the class, the account and the words.
    start();
    status = "OLD";
    MAOP02(1, 1, 21, name, status);
    ASSERT_EQ(dhs_control().IERR, 0);
    EXPECT_EQ(status, "OLD");
    EXPECT_EQ(packet_word(1, PK_HWM), 101024);
    EXPECT_EQ(packet_word(1, PK_CLASS), 1);
    EXPECT_EQ(ICDR00(10, 11), 2);
    EXPECT_EQ(ICDR00(10, 15), 101025);
    std::vector<std::int32_t> back(100000);
    ipt = 1025;
    ASSERT_EQ(MARS02(1, ipt, 100000, back), 0);
    EXPECT_EQ(back, data);
    f = 1;
    EXPECT_EQ(IAMS03(f, 10), 101025);
}

TEST_F(MdOpen, RefusalsAndStatuses) {
    std::string name = dir_.path().string() + "/a.zvn";
    std::string status = "NEW";
    MAOP02(0, 1, 21, name, status);
    EXPECT_EQ(dhs_control().IERR, -202);
    dhs_control().IERR = 0;
    MAOP02(1, 0, 21, name, status);
    EXPECT_EQ(dhs_control().IERR, -206);
    dhs_control().IERR = 0;
    status = "SOMETIMES";
    MAOP02(1, 1, 21, name, status);
    EXPECT_EQ(dhs_control().IERR, -2);
    EXPECT_EQ(status, "ERROR");
    dhs_control().IERR = 0;
    status = "NEW";
    MAOP02(1, 1, 21, name, status);
    ASSERT_EQ(dhs_control().IERR, 0);
    status = "NEW";
    MAOP02(1, 1, 21, name, status);
    EXPECT_EQ(dhs_control().IERR, -208);
    dhs_control().IERR = 0;
    MACL02(1);
    // An old file with nothing beyond the chain comes back EMPTY; READ protects it.
    status = "READ";
    MAOP02(1, 1, 21, name, status);
    ASSERT_EQ(dhs_control().IERR, 0);
    EXPECT_LT(packet_word(1, PK_MAXLEN), 0);
    std::vector<std::int32_t> w(4, 1);
    int ipt = 1025;
    EXPECT_EQ(MAWS02(1, ipt, 4, w), -219);
    dhs_control().IERR = 0;
    MACL02(1);
    status = "OLD";
    MAOP02(1, 1, 21, name, status);
    EXPECT_EQ(status, "EMPTY");
    MACL02(1);
    EXPECT_NE(printed().find("     UNKNOWN FILE STATUS KEYWORD:SOMETIMES"), std::string::npos);
}

TEST_F(MdOpen, ACorruptChainEndsTheWalk) {
    const std::string path = dir_.path().string() + "/bad.zvn";
    for (const std::int32_t head : {255, 2051}) {
        SCOPED_TRACE(head);
        // A head word that is no key, or a key with a value length of 0.
        std::vector<std::int32_t> words(2048, 0);
        words[0] = head;
        words[1] = chars("BRAK");
        words[2] = chars("OR  ");
        words[3] = 0;
        dhs_test::Bytes bytes(words.size() * 4);
        std::memcpy(bytes.data(), words.data(), bytes.size());
        dhs_test::write_bytes(path, bytes);
        std::string name = path, status = "OLD";
        MAOP02(1, 1, -21, name, status);
        EXPECT_EQ(dhs_control().IERR, 0);
        EXPECT_EQ(packet_word(1, PK_HWM), 1024);  // the value set before the walk
        MACL02(1);
    }
}

// One chain item: head word, the 8-character key, the value length (which
// counts itself) and the value words.
std::vector<std::int32_t> chain_item(const char* key, std::vector<std::int32_t> values) {
    const std::string k = (std::string(key) + "        ").substr(0, 8);
    std::vector<std::int32_t> w{2051, chars(k.substr(0, 4).c_str()), chars(k.substr(4, 4).c_str()),
                                static_cast<std::int32_t>(values.size() + 1)};
    w.insert(w.end(), values.begin(), values.end());
    return w;
}

struct ChainCase {
    const char* name;
    std::vector<std::vector<std::int32_t>> items;
    const char* keyword;
    int nws;
    int ierr;
    const char* status;   // STATUS after the open
    int hwm;              // 0: not checked
    int cls;              // -1: not checked
    const char* printed;  // a line of the print, or ""
};

// Files written word by word with a chain of control items, opened with
// each keyword: what the walk takes from the items and where it stops.
TEST_F(MdOpen, ChainItemsAndKeywords) {
    const auto brakor = [](int type, int hwm2) { return chain_item("BRAKOR", {2000, 1, type, hwm2}); };
    const auto iend = chain_item("IEND", {0, 0, 0, 0});
    // The extension's name "ext.zvn" as a text item: 7 characters in 3 words.
    const auto extend = chain_item("EXTEND", {4096, 0, 0, 0, 7 * 256 + 3, chars("ext."), chars("zvn ")});
    const ChainCase cases[] = {
        {"results key", {brakor(1, 0), chain_item("RESULTS", {0, 0}), iend}, "OLD", 1, 0, "RESULTS", 2000, 1, ""},
        {"extension item", {brakor(1, 0), extend, iend}, "OLD", 1, -7, "OLD", 0, -1, "     Unable to open Extension file:ext.zvn"},
        {"scratch first key", {chain_item("SCRATCH", {5000, 1}), iend}, "OLD", 1, 0, "OLD", 1024, -1, ""},
        {"type 2 old", {brakor(2, 1900), iend}, "OLD", 1, -204, "ERROR", 0, -1, ""},
        {"type 2 restart", {brakor(2, 1900), iend}, "RESTART", 1, 0, "RESTART", 1900, 2001, ""},
        {"unknown rewrites", {brakor(1, 0), chain_item("RESULTS", {0, 0}), iend}, "UNKNOWN", 1, 0, "EMPTY", 0, -1, ""},
        {"direct transfers read no items", {brakor(1, 0), chain_item("RESULTS", {0, 0}), iend}, "OLD", -512, 0, "OLD", 0, -1, ""},
    };
    const std::string path = dir_.path().string() + "/chain.zvn";
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int32_t> words;
        for (const auto& item : c.items) words.insert(words.end(), item.begin(), item.end());
        words.resize(2048, 0);
        dhs_test::Bytes bytes(words.size() * 4);
        std::memcpy(bytes.data(), words.data(), bytes.size());
        dhs_test::write_bytes(path, bytes);
        start();
        std::string name = path, status = c.keyword;
        MAOP02(1, c.nws, -21, name, status);
        EXPECT_EQ(dhs_control().IERR, c.ierr);
        EXPECT_EQ(status, c.status);
        if (c.hwm != 0) {
            EXPECT_EQ(packet_word(1, PK_HWM), c.hwm);
        }
        if (c.cls >= 0) {
            EXPECT_EQ(packet_word(1, PK_CLASS) % 10000, c.cls);
        }
        if (c.ierr == -7) {
            EXPECT_EQ(name, "ext.zvn");  // the extension's name is handed back
        }
        if (*c.printed) {
            EXPECT_NE(printed().find(c.printed), std::string::npos) << printed();
        }
        if (std::string(c.keyword) == "UNKNOWN") {
            MACL02(1);
            const auto raw = dhs_test::read_words(path);
            EXPECT_EQ(raw.at(0), 2051);
            EXPECT_NE(raw.at(1), chars("BRAK"));  // the old chain is gone
        }
        dhs_control().IERR = 0;
        MACL02(0);
        dhs_control().IERR = 0;
    }
}

// NEW keeps the old file as name + ".bak"; when that name is a directory
// that cannot be replaced the open is refused and the old file stays.
TEST_F(MdOpen, NewRefusedWhenTheOldFileCannotBeKept) {
    const std::string path = dir_.path().string() + "/kept.zvn";
    dhs_test::write_bytes(path, dhs_test::Bytes(4096, 7));
    std::filesystem::create_directory(path + ".bak");
    dhs_test::write_bytes(path + ".bak/inside", dhs_test::Bytes(4, 1));
    std::string name = path, status = "NEW";
    MAOP02(1, 1, 21, name, status);
    EXPECT_EQ(dhs_control().IERR, -205);
    EXPECT_NE(printed().find("     RENAME failed, IER = "), std::string::npos) << printed();
    EXPECT_EQ(std::filesystem::file_size(path), 4096u);
    dhs_control().IERR = 0;
}

}  // namespace

#include "msglib/messag.hpp"

namespace md_open_tests {

namespace {

// A copy of a file in the other byte order: every word reversed but the
// character words (given as 1-based word ranges).
void write_swapped_copy(const std::string& from, const std::string& to, const std::vector<std::pair<int, int>>& text) {
    auto words = dhs_test::read_words(from);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        const bool is_text =
            std::any_of(text.begin(), text.end(), [&](const auto& r) { return k >= r.first && k <= r.second; });
        if (!is_text) words[i] = static_cast<std::int32_t>(__builtin_bswap32(static_cast<std::uint32_t>(words[i])));
    }
    dhs_test::Bytes bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    dhs_test::write_bytes(to, bytes);
}

TEST_F(MdOpen, ACopyInTheOtherByteOrderIsReadOnlyAndReadsTheSame) {
    e2e::CapturedUnit messages(43);
    talvex::reset_message_state();
    int nstars = 1, mstaru = 1;
    talvex::MESSAG(messages.unit(), nstars, mstaru);
    const std::string native = dir_.path().string() + "/native.zvn";
    std::string name = native, status = "NEW";
    MAOP02(1, 1, 21, name, status);
    ASSERT_EQ(dhs_control().IERR, 0);
    std::vector<std::int32_t> data{5, -6, 70000, 2051, chars("TEXT")};
    int ipt = 1025;
    ASSERT_EQ(MAWS02(1, ipt, 5, data), 0);
    MACL02(0);
    ASSERT_EQ(dhs_control().IERR, 0);
    // Keys, the name and the text word of the data keep their bytes.
    const std::string copy = dir_.path().string() + "/copy.zvn";
    const int m = dhs_test::read_words(native).at(11) - 1;  // words of the name's text item
    write_swapped_copy(native, copy,
                       {{2, 3}, {10, 11}, {14, 12 + m}, {14 + m, 15 + m}, {28 + m, 29 + m}, {1029, 1029}});

    start();
    name = copy;
    status = "OLD";
    MAOP02(1, 1, 21, name, status);
    ASSERT_EQ(dhs_control().IERR, 0);
    EXPECT_EQ(status, "OLD");
    EXPECT_LT(packet_word(1, PK_MAXLEN), 0);
    EXPECT_EQ(packet_word(1, PK_HWM), 1029);
    EXPECT_EQ(ICDR00(10, 11), 2);  // the account, numbers turned back
    std::vector<std::int32_t> back(5);
    ipt = 1025;
    ASSERT_EQ(MARS02(1, ipt, 5, back), 0);
    // The character word comes back as the caller's repair turns it.
    EXPECT_EQ(SWAP_TEXT_WORDS(1, std::span<std::int32_t>(back.data() + 3, 2)), 3);
    EXPECT_EQ(back, data);
    ipt = 1025;
    EXPECT_EQ(MAWS02(1, ipt, 5, data), -219);
    dhs_control().IERR = 0;
    EXPECT_NE(messages.text().find("Only Reading is allowed from existing file"), std::string::npos);
    talvex::reset_message_state();
}

}  // namespace

}  // namespace md_open_tests
