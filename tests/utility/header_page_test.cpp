/*
 * Checks the header page builder HEADER_PAGE_RECORDS and the block-letter renderer BIG_LETTERS
 * against fixed 1-based line and column positions in the records they return. The helpers hold
 * every builder input fixed except title, style, batch flag and notes, so each test varies one
 * thing. `at` and `from` read a column of a record and treat anything past the record's end as
 * blank. This lets records that end without trailing blanks be compared as if they were padded.
 * The main-program page is also compared, record by record, with a text fixture.
 */
#include "utility/header_page.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace header_page_tests {

namespace {

using talvex::HEADER_PAGE_RECORDS;
using talvex::HeaderIdentity;

// A fixed identity, so every expected record can be written out in full. The empty account means
// no account line is printed. Only batch_run varies, and it decides how a lower-case "short" style
// is resolved.
HeaderIdentity identity(bool batch = false) {
    HeaderIdentity id;
    id.computer_type = "8664";
    id.operating_system = "Linux 6.1 [0]";
    id.installation = ", HOST1";
    id.machine_number = 1009475149;
    id.user_name = "engineer";
    id.account = "";
    id.date_text = "12-DEC-2024";
    id.time_text = "14:05:09";
    id.batch_run = batch;
    return id;
}

std::vector<std::string> page(std::string_view title, std::string_view style = "SHORT", bool batch = false,
                              std::string_view notes = "") {
    // Program name, program id, the blank fourth field and the date are the same for every call,
    // so differences between pages come only from title, style, batch and notes.
    return HEADER_PAGE_RECORDS("TALVEX", title, "D6.3-10", "", notes, "21-OCT-2019", style, identity(batch));
}

// Character in column col (1-based) of line (1-based); blank beyond the record.
char at(const std::vector<std::string>& p, int line, int col) {
    // at() throws std::out_of_range for a line past the page, so a page that is too short fails
    // the test instead of reading out of bounds.
    const std::string& l = p.at(static_cast<std::size_t>(line - 1));
    // A column past the record's end reads as a blank. For example, on a 50-character box row,
    // column 51 gives ' ', the same as if the record were padded.
    return col <= static_cast<int>(l.size()) ? l[static_cast<std::size_t>(col - 1)] : ' ';
}

// Text of line from column col on.
std::string from(const std::vector<std::string>& p, int line, int col) {
    const std::string& l = p.at(static_cast<std::size_t>(line - 1));
    // Past the end this gives an empty string rather than throwing, so substr(0, n) on the result
    // just compares shorter text.
    return col <= static_cast<int>(l.size()) ? l.substr(static_cast<std::size_t>(col - 1)) : "";
}

std::vector<std::string> fixture(const std::string& name) {
    // TALVEX_SOURCE_DIR is a string literal that is joined at compile time. If the fixture cannot
    // be opened, no lines are read, and the size assertion in the caller reports it.
    std::ifstream in(std::string(TALVEX_SOURCE_DIR "/tests/utility") + "/" + name);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST(HeaderPage, ShortStyleLayoutOfNameTitleAndBox) {
    const auto p = page("Test");
    // A SHORT page with no notes and an identity without an account has 34 records.
    ASSERT_EQ(p.size(), 34u);
    EXPECT_EQ(p[0], " ");  // no new page in SHORT
    // Name letters at 35, 37, ..., 45 on line 18.
    EXPECT_EQ(from(p, 18, 35).substr(0, 11), "T A L V E X");
    // A blank in column 34 shows the spaced name begins exactly at 35: six letters with one blank
    // between them fill columns 35 to 45.
    EXPECT_EQ(at(p, 18, 34), ' ');
    // Box columns 29 to 50, full rows on lines 16 and 22.
    for (int line : {16, 22}) EXPECT_EQ(p[static_cast<std::size_t>(line - 1)], std::string(28, ' ') + std::string(22, '*'));
    // The side rows of the box have a star at each edge and nothing after column 50.
    for (int line = 17; line <= 21; ++line) {
        EXPECT_EQ(at(p, line, 29), '*') << line;
        EXPECT_EQ(at(p, line, 50), '*') << line;
        EXPECT_EQ(p[static_cast<std::size_t>(line - 1)].size(), 50u) << line;
    }
    // Inside the box, the title starts at column 38, and column 37 stays blank.
    EXPECT_EQ(from(p, 20, 38).substr(0, 4), "Test");
    EXPECT_EQ(at(p, 20, 37), ' ');
    EXPECT_EQ(p[23], std::string(21, ' ') + std::string(talvex::HEADER_SUPPORT_LINE));
}

TEST(HeaderPage, ShortStyleIdentificationLines) {
    const auto p = page("Test");
    // The identification block has two halves. Left-half labels start at column 3 and right-half
    // labels at column 43, each padded so the colon lines up.
    EXPECT_EQ(from(p, 26, 1).substr(0, 25), "  Program id   : D6.3-10 ");
    EXPECT_EQ(from(p, 26, 43), "Computer         : 8664");
    EXPECT_EQ(from(p, 27, 43), "Impl. update     :");
    EXPECT_EQ(from(p, 28, 1).substr(0, 37), "  Access time  : 12-DEC-2024 14:05:09");
    EXPECT_EQ(from(p, 29, 1).substr(0, 25), "  User id      : engineer");
    EXPECT_EQ(from(p, 29, 43), "CPU id           : 1009475149");
    EXPECT_EQ(p[29], std::string(42, ' ') + "Installation     : , HOST1");  // no account line
    EXPECT_EQ(p[30], " ");
    // The rights notice is indented two blanks and is followed by two blank records, which closes
    // the 34-record page.
    EXPECT_EQ(p[31], "  " + std::string(talvex::HEADER_RIGHTS_NOTICE));
    EXPECT_EQ(p[32], " ");
    EXPECT_EQ(p[33], " ");
}

TEST(HeaderPage, MainProgramPageMatchesTheFixture) {
    std::string title = "Mooring Analysis";
    // Two 80-character halves. The page grows to 36 records, two more than with the one-part title
    // "Test".
    title.resize(80, ' ');
    title += "Made by the TALVEX developers";
    title.resize(160, ' ');
    const auto p = page(title);
    ASSERT_EQ(p.size(), 36u);
    const auto expected = fixture("header_page_short.txt");
    ASSERT_EQ(expected.size(), 21u);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(p[15 + i], expected[i]) << "line " << 16 + i;
}

TEST(HeaderPage, MachineNumberWithLeadingZerosAndBlankUserOmitted) {
    HeaderIdentity id = identity();
    // The machine number is printed as ten digits with leading zeros, so 202412 appears as
    // 0000202412.
    id.machine_number = 202412;  // the date fallback yyyymm
    id.user_name = "   ";
    id.account = "ACC7";
    const auto p = HEADER_PAGE_RECORDS("TALVEX", "Test", "D6.3-10", "", "", "21-OCT-2019", "SHORT", id);
    EXPECT_EQ(from(p, 29, 1), std::string(42, ' ') + "CPU id           : 0000202412");
    // Only the account label and the first two letters are checked.
    EXPECT_EQ(from(p, 30, 1).substr(0, 19), "  Account      : AC");
}

TEST(HeaderPage, WideTitleDropsTheBoxAndStylesDecideTheLayout) {
    const std::string title72(72, 'M');
    auto p = page(title72);
    // A 72-character title cannot fit inside the 22-column box. It is printed from column 4, and
    // the box rows around it become single blanks.
    EXPECT_EQ(from(p, 20, 1), "   " + title72);  // title from column 4
    for (int line = 15; line <= 23; ++line)
        if (line != 18 && line != 20) {
            EXPECT_EQ(p[static_cast<std::size_t>(line - 1)], " ") << line;
        }

    // NONE gives an empty page whether or not the run is batch.
    EXPECT_TRUE(page("Test", "NONE").empty());
    EXPECT_TRUE(page("Test", "NONE", true).empty());

    // The style is matched without regard to case. An interactive "short" gives the same page as
    // "SHORT".
    const auto interactive = page("Test", "short", false);
    EXPECT_EQ(interactive, page("Test", "SHORT"));

    const auto batch = page("Test", "short", true);
    // In a batch run, "short" gives the LONG page. That page starts a new page with "1" and uses
    // records wider than 79 characters, up to 131.
    EXPECT_EQ(batch, page("Test", "LONG"));
    EXPECT_EQ(batch[0], "1");
    std::size_t widest = 0;
    for (const auto& l : batch) widest = std::max(widest, l.size());
    EXPECT_GT(widest, 79u);
    EXPECT_LE(widest, 131u);
    // Every record of the interactive page fits in 79 columns.
    for (const auto& l : interactive) EXPECT_LE(l.size(), 79u);
}

TEST(HeaderPage, WideLayoutPlacesBlockNameBoxAndLabels) {
    const auto p = page("Test", "WIDE");
    // "TALVEX" in block letters is 47 columns wide: it starts at 65 - 23 = 42.
    for (int line = 24; line <= 30; ++line) {
        // On the seven block-letter rows, only blanks and stars appear from column 37 onward.
        EXPECT_EQ(p[static_cast<std::size_t>(line - 1)].find_first_not_of(" *", 36), std::string::npos) << line;
    }
    bool t_column_used = false;
    // At least one row draws in column 42, and columns 38 to 41 and 89 to 93 stay blank on every
    // row. So the name spans exactly columns 42 to 88, which is 47 columns.
    for (int line = 24; line <= 30; ++line) t_column_used |= at(p, line, 42) == '*';
    EXPECT_TRUE(t_column_used);
    for (int line = 24; line <= 30; ++line) {
        for (int col = 38; col <= 41; ++col) EXPECT_EQ(at(p, line, col), ' ');
        for (int col = 89; col <= 93; ++col) EXPECT_EQ(at(p, line, col), ' ');
    }
    // Double box from column 35 to 96 on lines 20-21 and 36-37.
    for (int line : {20, 21, 36, 37}) EXPECT_EQ(p[static_cast<std::size_t>(line - 1)], std::string(34, ' ') + std::string(62, '*'));
    EXPECT_EQ(p[21], std::string(34, ' ') + "**" + std::string(58, ' ') + "**");
    // The title starts at column 63. After 4 letters and 28 blanks, the right border begins at
    // column 95.
    EXPECT_EQ(from(p, 33, 63), "Test" + std::string(28, ' ') + "**");
    EXPECT_EQ(p[39], std::string(46, ' ') + std::string(talvex::HEADER_SUPPORT_LINE));
    // The two identification halves start at columns 16 and 80 in the wide layout.
    EXPECT_EQ(from(p, 44, 16).substr(0, 22), "Program id   : D6.3-10");
    EXPECT_EQ(from(p, 44, 80), "Computer         : 8664");
    EXPECT_EQ(p[50], std::string(15, ' ') + std::string(talvex::HEADER_RIGHTS_NOTICE));
    EXPECT_EQ(p.size(), 53u);
}

TEST(HeaderPage, NotesAndNewPageSpacing) {
    const auto p = page("Test", "SHORT", false, "FIRST NOTE");
    EXPECT_EQ(p[31], "  Special notes for this program version :");
    EXPECT_EQ(p[32], "     FIRST NOTE");
    EXPECT_EQ(p[34], "  " + std::string(talvex::HEADER_RIGHTS_NOTICE));
    EXPECT_EQ(p.size(), 37u);

    const auto n = page("Test", "NARROW");
    EXPECT_EQ(n[0], "1");
    EXPECT_EQ(from(n, 22, 35).substr(0, 11), "T A L V E X");
    EXPECT_EQ(n[19], std::string(28, ' ') + std::string(22, '*'));
    EXPECT_EQ(n[29], std::string(21, ' ') + std::string(talvex::HEADER_SUPPORT_LINE));
    EXPECT_EQ(from(n, 34, 3).substr(0, 15), "Program id   : ");
    // Rights sit three lines below the last identification line, and the page has 43 records.
    EXPECT_EQ(n[40], "  " + std::string(talvex::HEADER_RIGHTS_NOTICE));  // L = 38, rights on L + 3
    EXPECT_EQ(n.size(), 43u);

    const auto s = page("Test", "SHORT/SMALL");
    EXPECT_EQ(from(s, 5, 33), "V  A  N  D  U" + std::string(5, ' ') + "*");
    EXPECT_EQ(s[2], std::string(27, ' ') + std::string(24, '*'));  // box 28 to 51
    EXPECT_EQ(from(s, 7, 35).substr(0, 11), "T A L V E X");
}

TEST(BigLetters, WidthsAndSkippedCharacters) {
    talvex::BigLetterRows rows;
    // width starts at -1 so the test shows BIG_LETTERS always sets it.
    int width = -1;
    talvex::BIG_LETTERS("K1.", '*', rows, width);
    // Each drawn character is followed by one blank column. K takes 6 columns, "1" 5 and "." 5, so
    // 6 + 1 + 5 + 1 + 5 = 18.
    EXPECT_EQ(width, 18);  // K 1-6, "1" 8-12, "." 14-18
    talvex::BIG_LETTERS("A#B", '#', rows, width);
    // A character outside the font is skipped with no space for it. A and B are 7 columns each
    // with one blank between them: 7 + 1 + 7 = 15.
    EXPECT_EQ(width, 15);  // "#" is not in the font
    for (const auto& r : rows) {
        // Every row is 131 characters long whatever the text, and only the drawing character or
        // blanks appear in it.
        EXPECT_EQ(r.size(), 131u);
        EXPECT_EQ(r[7], ' ');  // the blank column between A and B
        EXPECT_EQ(r.find_first_not_of(" #"), std::string::npos);
    }
    talvex::BIG_LETTERS("", '*', rows, width);
    // An empty text gives width 0.
    EXPECT_EQ(width, 0);
    talvex::BIG_LETTERS("ab", 'o', rows, width);
    // Lower case letters give the same width as "AB".
    EXPECT_EQ(width, 15);  // lower case is drawn upper case

    talvex::BIG_LETTERS(std::string(20, 'A'), '*', rows, width);
    // Each A uses 7 columns plus a blank, 8 in all, so 16 of them end at column 127. A seventeenth
    // would need columns 129 to 135, past 131, so drawing stops there.
    EXPECT_EQ(width, 128);  // 16 glyphs end in column 127; the 17th would pass 131
    bool col127 = false;
    for (const auto& r : rows) {
        col127 |= r[126] == '*';
        // Columns 128 to 131 stay blank on every row, and column 127 is drawn on at least one.
        EXPECT_EQ(r.substr(127), "    ");
    }
    EXPECT_TRUE(col127);
}

}  // namespace

}  // namespace header_page_tests
