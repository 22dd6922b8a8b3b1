// Reading: list-directed input compared with gfortran reading the same
// records, formatted input through format strings, and the strict number
// readers.
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"

#include "support/scratch.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace input_tests {

namespace {

// gfortran reports a bad value in list input as 5010 and an end of file
// in the middle of the list as -1; ours are 616 and 24.
int as_gfortran(int status) {
    if (status == fio::IOS_INVALID_NUMBER) return 5010;
    if (status == fio::IOS_EOF_DURING_READ) return -1;
    return status;
}

std::string our_transcript(const std::string& file, const std::string& items) {
    fio::reset();
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Old;
    EXPECT_EQ(fio::open(10, file, o), 0);
    int i1 = -999, i2 = -999, k[4] = {-999, -999, -999, -999};
    float r1 = -9.5f, r[6] = {-9.5f, -9.5f, -9.5f, -9.5f, -9.5f, -9.5f};
    double d1 = -9.25;
    char c1[8];
    std::memcpy(c1, "unset   ", 8);
    bool l1 = false;
    int s = 0;
    std::string values;
    if (items == "mix") {
        const fio::ListItem it[] = {fio::ListItem::of(i1), fio::ListItem::of(r1), fio::ListItem::of(d1),
                                    fio::ListItem::text(c1, 8), fio::ListItem::of(l1), fio::ListItem::of(i2)};
        s = fio::read_list(10, it);
        values = fio::list_directed({i1, r1, d1, std::string_view(c1, 8), l1, i2});
    } else if (items == "reals") {
        std::vector<fio::ListItem> it;
        for (float& x : r) it.push_back(fio::ListItem::of(x));
        s = fio::read_list(10, it);
        values = fio::list_directed({r[0], r[1], r[2], r[3], r[4], r[5]});
    } else {
        std::vector<fio::ListItem> it;
        for (int& x : k) it.push_back(fio::ListItem::of(x));
        s = fio::read_list(10, it);
        values = fio::list_directed({k[0], k[1], k[2], k[3]});
    }
    std::string next;
    const bool more = fio::read_line(10, next) == 0 && s == 0;
    fio::close(10);
    return "S " + std::to_string(as_gfortran(s)) + "\n" + values + "\n" + (more ? "N " + next : "N none") + "\n";
}

TEST(ListRead, SameValuesAndPositionAsGfortran) {
    const std::pair<const char*, const char*> cases[] = {
        {"1 2.5 3d0 abc T 7\nnext\n", "mix"},
        {"1,,3.5, 'a b''c' .false. /\nnext\n", "mix"},  // null value, quoted text, slash
        {"-4 , +2.5E-3 , 1.25D+2 \"dq\" .TRUE. -0\nnext\n", "mix"},
        {"  7\n\n 8.5\n 9 word f\n 10 rest\nnext\n", "mix"},  // across records, blank record
        {"T 1 1 \"q\" x 1\n", "mix"},                         // bad integer
        {"2*1.5 , 3*\n 4e1\n5 6 7\n", "reals"},               // repeat counts, null repeats
        {"1 2 3 4 5 6 7\nnext\n", "reals"},                   // rest of the record skipped
        {"1 2\n3 x\n", "ints"},
        {"1 2\n", "ints"},        // end of file within the list
        {"\n", "ints"},           // end of file before any value
        {"1.5 2 3 4\n", "ints"},  // a real for an integer
        {"1 2 3 4 / 5\nn\n", "ints"},
        {"1 , 2 ,, 4\n", "ints"},
        {"1 2\n,3\n", "ints"},  // record end and comma: one separator
        {"1,2,3,4,\nnext\n", "ints"},
        {"1\r\n2\r\n3\r\n4\r\n", "ints"},
    };
    for (const auto& [input, items] : cases) {
        e2e::ScratchDir dir;
        dir.write("in.txt", input);
        const std::string cmd = "cd '" + dir.path().string() + "' && '" ORACLE_DIR "/oracle_fio_list' in.txt " +
                                items + " > out.txt";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        EXPECT_EQ(our_transcript((dir / "in.txt").string(), items), dir.read("out.txt")) << "input: " << input;
    }
}

TEST(ListRead, InternalTextAndWholeWords) {
    int n = 0;
    double x = 0;
    std::string word;
    const fio::ListItem it[] = {fio::ListItem::of(word), fio::ListItem::of(n), fio::ListItem::of(x)};
    EXPECT_EQ(fio::read_list("  MOOR.DAT, 3 -1.5d-2", it), 0);
    EXPECT_EQ(word, "MOOR.DAT");
    EXPECT_EQ(n, 3);
    EXPECT_DOUBLE_EQ(x, -0.015);
    EXPECT_EQ(fio::read_list("abc 4", it), fio::IOS_EOF);  // text runs out
    EXPECT_EQ(fio::read_list("abc 4.5 1", it), fio::IOS_INVALID_NUMBER);
    EXPECT_EQ(fio::read_list("abc 4 1e999", it), fio::IOS_INVALID_NUMBER);
}

TEST(FormattedRead, FieldsThroughFormats) {
    int i = -1, j = -1;
    float f = -1;
    double d = -1;
    char t[6];
    const fio::FmtTarget tg[] = {fio::FmtTarget::of(i), fio::FmtTarget::of(f), fio::FmtTarget::of(d),
                                 fio::FmtTarget::text(t, 6), fio::FmtTarget::of(j)};
    // Implied decimals without a point, D exponent, A, X and T.
    EXPECT_EQ(fio::read_fmt("   12  1234 1.5D+02 NAME  x 7", "(I5,F6.2,D8.0,1X,A4,T28,I2)", tg), 0);
    EXPECT_EQ(i, 12);
    EXPECT_FLOAT_EQ(f, 12.34f);
    EXPECT_DOUBLE_EQ(d, 150.0);
    EXPECT_EQ(std::string(t, 6), "NAME  ");
    EXPECT_EQ(j, 7);
    // Blank fields and a short record read as zero.
    EXPECT_EQ(fio::read_fmt("     ", "(I5,F6.2,E10.3,A6,I3)", tg), 0);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(f, 0.0f);
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(std::string(t, 6), "      ");
    // Embedded blanks are ignored; exponent without a letter; G like F.
    EXPECT_EQ(fio::read_fmt(" 1 2-3.5+2    2.5E-1", "(I4,F6.1,G10.3)", std::span(tg, 3)), 0);
    EXPECT_EQ(i, 12);
    EXPECT_FLOAT_EQ(f, -350.0f);
    EXPECT_DOUBLE_EQ(d, 0.25);
    // A bad field gives 64, a wrong descriptor for the item a mismatch.
    EXPECT_EQ(fio::read_fmt("  1x", "(I4)", tg), fio::IOS_INPUT_CONVERSION);
    EXPECT_EQ(fio::read_fmt("   1   abc", "(I4,F6.2)", tg), fio::IOS_INPUT_CONVERSION);
    EXPECT_EQ(fio::read_fmt("   1", "(F4.1)", tg), fio::IOS_FORMAT_MISMATCH);
    EXPECT_EQ(fio::read_fmt("   1", "(I4", tg), fio::IOS_FORMAT_SYNTAX);
}

TEST(NumberReaders, StrictSyntax) {
    struct R {
        const char* text;
        bool ok;
        double value;
    };
    const R reals[] = {{"1", true, 1}, {" -2.5 ", true, -2.5}, {"+.5", true, 0.5}, {"3.", true, 3}, {"1e3", true, 1000}, {"1.5D-2", true, 0.015}, {"2d+1", true, 20}, {"", false, 0}, {"   ", false, 0}, {".", false, 0}, {"e5", false, 0}, {"1e", false, 0}, {"1.5x", false, 0}, {"1 2", false, 0}, {"--1", false, 0}, {"1,5", false, 0}, {"nan", false, 0}, {"inf", false, 0}, {"0x10", false, 0}, {"1e400", false, 0}};
    for (const auto& r : reals) {
        double v = -77;
        EXPECT_EQ(fio::parse_real(r.text, v), r.ok) << r.text;
        if (r.ok)
            EXPECT_DOUBLE_EQ(v, r.value) << r.text;
        else
            EXPECT_EQ(v, -77) << r.text;
    }
    float f = 0;
    EXPECT_TRUE(fio::parse_real("0.1", f));
    EXPECT_EQ(f, 0.1f);
    EXPECT_FALSE(fio::parse_real("1e39", f));
    const std::pair<const char*, bool> ints[] = {{"12", true}, {" -7 ", true}, {"+3", true}, {"1.0", false}, {"", false}, {"-", false}, {"1e2", false}, {"2147483647", true}, {"-2147483648", true}, {"2147483648", false}, {"99999999999999999999", false}};
    for (const auto& [text, ok] : ints) {
        int v = 0;
        EXPECT_EQ(fio::parse_int(text, v), ok) << text;
    }
}

}  // namespace

}  // namespace input_tests
