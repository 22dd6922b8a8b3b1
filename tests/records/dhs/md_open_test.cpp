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
using dhs_test::write_words;

// One chain item: head word, the 8-character key, the value length (which
// counts itself) and the value words.
std::vector<std::int32_t> chain_item(const char* key, std::vector<std::int32_t> values) {
    const std::string k = (std::string(key) + "        ").substr(0, 8);
    std::vector<std::int32_t> w{2051, chars(k.substr(0, 4).c_str()), chars(k.substr(4, 4).c_str()),
                                static_cast<std::int32_t>(values.size() + 1)};
    w.insert(w.end(), values.begin(), values.end());
    return w;
}

// One chain item as a damaged file may hold it: the value length word is
// given, whatever number of value words follow.
std::vector<std::int32_t> raw_item(const char* key, std::int32_t length, std::vector<std::int32_t> values) {
    auto w = chain_item(key, values);
    w[3] = length;
    return w;
}

// The items one after the other, filled up with zeros to at least `size` words.
std::vector<std::int32_t> chain_words(const std::vector<std::vector<std::int32_t>>& items, std::size_t size) {
    std::vector<std::int32_t> words;
    for (const auto& item : items) words.insert(words.end(), item.begin(), item.end());
    words.resize(std::max(words.size(), size), 0);
    return words;
}

// What one open of a file leaves: the error flag, the status, the mark, the
// class and length words, the status word of its stored account (-1 after
// a failed open) and every line printed.
struct OpenOutcome {
    int ierr;
    std::string status;
    int hwm, cls, maxlen, account;
    std::string print;
    bool operator==(const OpenOutcome&) const = default;
};

void PrintTo(const OpenOutcome& o, std::ostream* os) {
    *os << "IERR " << o.ierr << " STATUS " << o.status << " HWM " << o.hwm << " class " << o.cls << " length "
        << o.maxlen << " account " << o.account << "\n"
        << o.print;
}

class MdOpen : public dhs_test::DhsTest {
protected:
    void SetUp() override {
        DhsTest::SetUp();
        reset_md_open_state();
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
    // Opens `path`, written with `words`, on a freshly started system with
    // an allocation account, and closes it again.
    OpenOutcome open_words(const std::string& path, const std::vector<std::int32_t>& words, const char* keyword) {
        write_words(path, words);
        start();
        e2e::CapturedUnit print(44);
        dhs_control().IW = print.unit();
        std::string name = path, status = keyword;
        MAOP02(1, 1, 21, name, status);
        auto& c = dhs_control();
        OpenOutcome o{c.IERR, status, packet_word(1, PK_HWM), packet_word(1, PK_CLASS), packet_word(1, PK_MAXLEN),
                      c.IERR == 0 ? ICDR00(10, 11) : -1, ""};
        c.IERR = 0;
        MACL02(0);
        c.IERR = 0;
        c.IW = out_.unit();
        o.print = print.text();
        return o;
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
        write_words(path, words);
        std::string name = path, status = "OLD";
        MAOP02(1, 1, -21, name, status);
        EXPECT_EQ(dhs_control().IERR, 0);
        EXPECT_EQ(packet_word(1, PK_HWM), 1024);  // the value set before the walk
        MACL02(1);
    }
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
        write_words(path, chain_words(c.items, 2048));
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

struct DamageCase {
    const char* name;
    std::vector<std::vector<std::int32_t>> items;
    std::vector<const char*> keywords;
    int ierr;
    const char* status;   // STATUS after the open; "" for the keyword itself
    int cls;              // class word after the open, -1: not checked
    int maxlen;           // length word after the open, 0: not checked
    int account;          // status word of the stored account, -1: not checked
    const char* printed;  // a line of the print, or ""
};

// Words of a damaged file at the edges of 32 bits (pointers, lengths,
// widths, marks) are refused with the open's own error and message, or end
// the walk, for every status that reads the chain; the largest values that
// still fit the file are taken as before.
TEST_F(MdOpen, DamagedValuesAtTheEdgesOfAWord) {
    constexpr std::int32_t most = INT32_MAX, least = INT32_MIN;
    // An account item at words 9 to 22 behind an identification whose
    // mark is the last written word.
    const auto account_behind = [](std::int32_t mark) {
        return std::vector<std::vector<std::int32_t>>{chain_item("BRAKOR", {mark, 1, 1, 0}),
                                                      chain_item("ALLOCATE", {2, 13, 0, 0, 1025, 0, 1025, 0, 0, 0})};
    };
    const auto extend = [](std::int32_t length) {
        return std::vector<std::vector<std::int32_t>>{chain_item("BRAKOR", {2000, 1, 1, 0}),
                                                      chain_item("EXTEND", {length, 0, 0, 0, 7 * 256 + 3, chars("ext."), chars("zvn ")})};
    };
    const auto jump = [](std::int32_t to) {
        return std::vector<std::vector<std::int32_t>>{chain_item("BRAKOR", {2000, 1, 1, 0}), chain_item("IEXT", {0, to}),
                                                      chain_item("RESULTS", {0, 0})};
    };
    const char* past = " *** Allocation account item in file:       1 runs past the written words, length: 2147483647";
    const DamageCase cases[] = {
        {"account longer than any file", {raw_item("ALLOCATE", most, {})}, {"OLD", "READ", "RESTART", "EXTEND"}, -204, "ERROR", -1, 0, -1, past},
        {"account one word past the mark", account_behind(21), {"OLD", "READ", "RESTART"}, -204, "ERROR", -1, 0, -1, " *** Allocation account item in file:       1 runs past the written words, length:         11"},
        {"account ending at the mark", account_behind(22), {"OLD"}, 0, "EMPTY", 1, 0, 2, ""},
        {"type 2 width past a word", {chain_item("BRAKOR", {0, most, 2, 0})}, {"RESTART"}, -204, "ERROR", -1, 0, -1, " *** Integer data type in file:       1 cannot be processed by this library version."},
        {"type 2 width at its limit", {chain_item("BRAKOR", {0, 999, 2, 1900})}, {"RESTART"}, 0, "", 2999, 0, -1, ""},
        {"extension length the least word, read only", extend(least), {"READ"}, -7, "", -1, least, -1, ""},
        {"extension length the least word", extend(least), {"OLD"}, -7, "", -1, least, -1, ""},
        {"extension length negated for reading", extend(4096), {"READ"}, -7, "", -1, -4096, -1, ""},
        {"jump to the last word there is", jump(most), {"OLD"}, 0, "OLD", 1, 0, -1, ""},
        {"jump to the least word", jump(least), {"OLD"}, 0, "OLD", 1, 0, -1, ""},
        {"jump to minus one", jump(-1), {"OLD"}, 0, "OLD", 1, 0, -1, ""},
    };
    const std::string path = dir_.path().string() + "/damaged.zvn";
    for (const DamageCase& c : cases) {
        for (const char* keyword : c.keywords) {
            SCOPED_TRACE(std::string(c.name) + ", " + keyword);
            const OpenOutcome o = open_words(path, chain_words(c.items, 2048), keyword);
            EXPECT_EQ(o.ierr, c.ierr);
            EXPECT_EQ(o.status, *c.status ? c.status : keyword);
            if (c.cls >= 0) {
                EXPECT_EQ(o.cls, c.cls);
            }
            if (c.maxlen != 0) {
                EXPECT_EQ(o.maxlen, c.maxlen);
            }
            if (c.account >= 0) {
                EXPECT_EQ(o.account, c.account);
            }
            if (*c.printed) {
                EXPECT_NE(o.print.find(c.printed), std::string::npos) << o.print;
            }
            if (c.ierr == -204) {
                EXPECT_NE(o.print.find(" *** ERROR RETURN FROM MAOP02 ***"), std::string::npos) << o.print;
            }
        }
    }
}

// The close writes a file's account back at the word its second word (ISAV)
// names, only where all ten words lie among the written words: an address
// at the edges of a word, or an account that would run past the mark (near
// the largest integer, past the last word a mark can hold) leaves the file
// as it was, whatever the mark says.
TEST_F(MdOpen, TheCloseWritesADamagedAccountOnlyAmongTheWrittenWords) {
    constexpr std::int32_t most = INT32_MAX, least = INT32_MIN;
    struct Case {
        const char* name;
        std::int32_t mark, isav;
        bool written;
    };
    const Case cases[] = {
        {"where it was read", 2048, 13, true},
        {"ending at the mark", 2048, 2039, true},
        {"one word past the mark", 2048, 2040, false},
        {"the largest word", most, most, false},
        {"running past the largest word", most, most - 1, false},
        {"the least word", 2048, least, false},
        {"minus one", 2048, -1, false},
        {"zero", 2048, 0, false},
    };
    const std::string path = dir_.path().string() + "/account.zvn";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The account at words 13 ... 22 behind an identification whose mark
        // is the file's last word or beyond it.
        const auto words = chain_words({chain_item("BRAKOR", {c.mark, 1, 1, 0}),
                                        chain_item("ALLOCATE", {2, c.isav, 0, 0, 1025, 0, 1025, 0, 0, 0}),
                                        chain_item("IEND", {0, 0, 0, 0})},
                                       2048);
        const OpenOutcome o = open_words(path, words, "OLD");
        EXPECT_EQ(o.ierr, 0);
        EXPECT_EQ(o.account, 2);
        EXPECT_EQ(o.print.find("ERROR RETURN"), std::string::npos) << o.print;  // the close fails nowhere
        const auto bytes = std::filesystem::file_size(path);
        EXPECT_EQ(bytes, 2048U * 4) << o.print;
        if (bytes != 2048U * 4) continue;  // a file grown far is not read back
        const auto after = dhs_test::read_words(path);
        auto expected = words;
        if (c.written) {
            // The account as the open stored it: the limit of the open file
            // (IPL2) and the position of its free-area block (IPRFI) its own.
            const auto at = static_cast<std::ptrdiff_t>(c.isav - 1);
            const std::int32_t free_block = after[static_cast<std::size_t>(at + 7)];
            EXPECT_GT(free_block, 0);
            const std::vector<std::int32_t> account{2, c.isav, 0, 0, 1025, 2147483641, 1025, free_block, 0, 0};
            std::copy(account.begin(), account.end(), expected.begin() + at);
        }
        EXPECT_EQ(after, expected);
    }
}

// A file is read by what it holds: the integer type of the file opened before
// it (refused as type 2, or restarted as type 2) does not change how a file
// that names its own type is walked.  The type is kept from one open to the
// next only for a chain that jumps before it names its type.
TEST_F(MdOpen, AFileIsWalkedByItsOwnIntegerType) {
    const std::string path = dir_.path().string() + "/f.zvn";
    const auto open = [&](const std::vector<std::int32_t>& words, const char* keyword) {
        return open_words(path, words, keyword);
    };
    // A type-1 file whose jump names word 20 for type 2 and none for type 1;
    // at word 20 lies an account item longer than any file.
    const auto follower = chain_words({chain_item("BRAKOR", {1124, 1, 1, 0}), chain_item("IEXT", {20, 0})}, 19);
    auto words = follower;
    const auto damaged = raw_item("ALLOCATE", INT32_MAX, {});
    words.insert(words.end(), damaged.begin(), damaged.end());
    words.resize(64, 0);
    const auto type2 = chain_words({chain_item("BRAKOR", {1124, 1, 2, 1124})}, 8);

    const OpenOutcome alone = open(words, "OLD");
    EXPECT_EQ(alone.ierr, 0);
    EXPECT_EQ(alone.status, "OLD");
    EXPECT_EQ(alone.hwm, 1124);
    for (const char* primer : {"OLD", "RESTART"}) {
        SCOPED_TRACE(primer);
        reset_md_open_state();
        const OpenOutcome first = open(type2, primer);
        EXPECT_EQ(first.ierr, std::string(primer) == "OLD" ? -204 : 0);
        EXPECT_EQ(md_open_state().integer_type, 2);
        EXPECT_EQ(open(words, "OLD"), alone);
        EXPECT_EQ(md_open_state().integer_type, 1);
    }

    // A chain that jumps first: word 2 of the jump after a type-2 file, word 3
    // after a type-1 file.
    const auto jump_first = chain_words(
        {chain_item("IEXT", {7, 12}), chain_item("IEND", {0}), chain_item("RESULTS", {0}), chain_item("IEND", {0})}, 64);
    reset_md_open_state();
    EXPECT_EQ(open(jump_first, "OLD").status, "RESULTS");
    open(type2, "RESTART");
    EXPECT_EQ(open(jump_first, "OLD").status, "OLD");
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
    write_words(to, words);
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
