/*
 * Builds the header page of a program run as a list of print records, then writes them to a unit.
 * A Page of 70 lines by 131 columns is filled by absolute line and column, with everything outside
 * dropped. The style picks one of two layouts: a narrow layout with a spaced name and a starred
 * box, placed by a NarrowLines row, or a wide layout with the name in block letters from
 * BIG_LETTERS inside a double box. Both layouts then add the same identification block, whose
 * column positions come from a centre column u. HEADER_PAGE takes the identity from
 * print_file_services and sends print-unit records through PRINT_TEXT_LINE.
 */
#include "utility/header_page.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/fio/fio.hpp"
#include "utility/print_file.hpp"
#include "utility/print_file_services.hpp"

namespace talvex {

const std::string_view HEADER_SUPPORT_LINE = "For support contact your TALVEX program maintainers";
const std::string_view HEADER_RIGHTS_NOTICE = "Copyright (c) the TALVEX authors. All rights reserved.";

namespace {

// These asserts stop the build if either text changes length.
static_assert(std::string_view("For support contact your TALVEX program maintainers").size() == 51);
static_assert(std::string_view("Copyright (c) the TALVEX authors. All rights reserved.").size() == 54);

// ---- block-letter font: 7 rows per glyph -----------------------------------
struct Glyph {
    char ch;
    // One string per row, all rows as wide as the first; BIG_LETTERS reads the width from row 0.
    const char* rows[BIG_LETTER_ROWS];
};

// Every row of a glyph has the glyph's width (7, except K 6, 1 5, "." 5).
constexpr Glyph kFont[] = {
    {'A', {"  ***  ", " ** ** ", "**   **", "**   **", "*******", "**   **", "**   **"}},
    {'B', {"****** ", "**   **", "**   **", "****** ", "**   **", "**   **", "****** "}},
    {'C', {" ***** ", "**   **", "**     ", "**     ", "**     ", "**   **", " ***** "}},
    {'D', {"*****  ", "**  ** ", "**   **", "**   **", "**   **", "**  ** ", "*****  "}},
    {'E', {"*******", "**     ", "**     ", "*****  ", "**     ", "**     ", "*******"}},
    {'F', {"*******", "**     ", "**     ", "*****  ", "**     ", "**     ", "**     "}},
    {'G', {" ***** ", "**   **", "**     ", "**  ***", "**   **", "**   **", " ***** "}},
    {'H', {"**   **", "**   **", "**   **", "*******", "**   **", "**   **", "**   **"}},
    {'I', {"*******", "  ***  ", "  ***  ", "  ***  ", "  ***  ", "  ***  ", "*******"}},
    {'J', {"  *****", "    ** ", "    ** ", "    ** ", "**  ** ", "**  ** ", " ****  "}},
    {'K', {"**  **", "** ** ", "****  ", "***   ", "****  ", "** ** ", "**  **"}},
    {'L', {"**     ", "**     ", "**     ", "**     ", "**     ", "**     ", "*******"}},
    {'M', {"*     *", "**   **", "*** ***", "** * **", "**   **", "**   **", "**   **"}},
    {'N', {"**   **", "***  **", "**** **", "** ****", "**  ***", "**   **", "**   **"}},
    {'O', {" ***** ", "**   **", "**   **", "**   **", "**   **", "**   **", " ***** "}},
    {'P', {"****** ", "**   **", "**   **", "****** ", "**     ", "**     ", "**     "}},
    {'Q', {" ***** ", "**   **", "**   **", "**   **", "** * **", "**  ** ", " **** *"}},
    {'R', {"****** ", "**   **", "**   **", "****** ", "** **  ", "**  ** ", "**   **"}},
    {'S', {" ***** ", "**   **", "**     ", " ***** ", "     **", "**   **", " ***** "}},
    {'T', {"*******", "  ***  ", "  ***  ", "  ***  ", "  ***  ", "  ***  ", "  ***  "}},
    {'U', {"**   **", "**   **", "**   **", "**   **", "**   **", "**   **", " ***** "}},
    {'V', {"**   **", "**   **", "**   **", "**   **", " ** ** ", "  ***  ", "   *   "}},
    {'W', {"**   **", "**   **", "**   **", "** * **", "*** ***", "**   **", "*     *"}},
    {'X', {"**   **", " ** ** ", "  ***  ", "  ***  ", "  ***  ", " ** ** ", "**   **"}},
    {'Y', {"**   **", " ** ** ", "  ***  ", "  ***  ", "  ***  ", "  ***  ", "  ***  "}},
    {'Z', {"*******", "    ** ", "   **  ", "  **   ", " **    ", "**     ", "*******"}},
    {'0', {" ***** ", "**  ***", "** * **", "** * **", "** * **", "***  **", " ***** "}},
    {'1', {"  ** ", " *** ", "* ** ", "  ** ", "  ** ", "  ** ", "*****"}},
    {'2', {" ***** ", "**   **", "     **", "   *** ", " **    ", "**     ", "*******"}},
    {'3', {" ***** ", "**   **", "     **", "  **** ", "     **", "**   **", " ***** "}},
    {'4', {"    ** ", "   *** ", "  * ** ", " *  ** ", "*******", "    ** ", "    ** "}},
    {'5', {"*******", "**     ", "****** ", "     **", "     **", "**   **", " ***** "}},
    {'6', {" ***** ", "**     ", "**     ", "****** ", "**   **", "**   **", " ***** "}},
    {'7', {"*******", "     **", "    ** ", "   **  ", "  **   ", "  **   ", "  **   "}},
    {'8', {" ***** ", "**   **", "**   **", " ***** ", "**   **", "**   **", " ***** "}},
    {'9', {" ***** ", "**   **", "**   **", " ******", "     **", "     **", " ***** "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " *** ", " *** "}},
    {' ', {"       ", "       ", "       ", "       ", "       ", "       ", "       "}},
};

// A linear search; characters that are not in the font give null and are skipped by the caller.
const Glyph* find_glyph(char c) {
    for (const Glyph& g : kFont)
        if (g.ch == c) return &g;
    return nullptr;
}

// ---- family banner: "VANDU", 10 rows of letters 12 columns wide ------------
constexpr int kBannerRows = 10;
constexpr int kBannerRowLength = 100;
constexpr const char* kBannerLetters[5][kBannerRows] = {
    {"**        **", "**        **", " **      ** ", " **      ** ", "  **    **  ",
     "  **    **  ", "   **  **   ", "   **  **   ", "    ****    ", "     **     "},
    {"     **     ", "    ****    ", "   **  **   ", "  **    **  ", " **      ** ",
     " ********** ", " ********** ", " **      ** ", " **      ** ", " **      ** "},
    {"***       **", "****      **", "** **     **", "**  **    **", "**   **   **",
     "**    **  **", "**     ** **", "**      ****", "**       ***", "**        **"},
    {"*********   ", "**      **  ", "**       ** ", "**        **", "**        **",
     "**        **", "**        **", "**       ** ", "**      **  ", "*********   "},
    {"**        **", "**        **", "**        **", "**        **", "**        **",
     "**        **", "**        **", " **      ** ", "  **    **  ", "   ******   "},
};

// Row r of the banner with gap blank columns between the letters, padded to
// 100 characters.
std::string banner_row(int r, int gap) {
    // Five letters of 12 columns with four gaps come to 68 characters with gap 2 and 72 with gap
    // 3, padded to 100. The padding blanks are written onto the page as well.
    std::string row;
    for (int letter = 0; letter < 5; ++letter) {
        if (letter > 0) row.append(static_cast<std::size_t>(gap), ' ');
        row += kBannerLetters[letter][r];
    }
    row.resize(kBannerRowLength, ' ');
    return row;
}
constexpr int kNarrowBannerGap = 2;
constexpr int kWideBannerGap = kNarrowBannerGap + 1;

std::string_view trim_right(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
    return s.substr(0, n);
}

// The caller's fixed-length text of at most len characters, without
// trailing blanks.
std::string_view field(std::string_view s, std::size_t len) { return trim_right(s.substr(0, std::min(len, s.size()))); }

// Empty when from is past the end: for a title of 100 characters, segment(title, 80, 80) is
// characters 81 to 100, and segment(title, 160, 95) is empty.
std::string_view segment(std::string_view s, std::size_t from, std::size_t len) {
    if (from >= s.size()) return {};
    return trim_right(s.substr(from, len));
}

// The page of 70 lines of 131 characters; writes outside it are dropped.
class Page {
public:
    Page() : lines_(HEADER_PAGE_LINES, std::string(HEADER_PAGE_COLUMNS, ' ')) {}
    // Lines and columns count from 1; each character is placed or dropped on its own, so text that
    // runs over an edge keeps the part inside the page.
    void put(int line, int column, std::string_view text) {
        if (line < 1 || line > HEADER_PAGE_LINES) return;
        std::string& l = lines_[static_cast<std::size_t>(line - 1)];
        for (std::size_t i = 0; i < text.size(); ++i) {
            long col = column + static_cast<long>(i);
            if (col >= 1 && col <= HEADER_PAGE_COLUMNS) l[static_cast<std::size_t>(col - 1)] = text[i];
        }
    }
    void clear(int line) {
        if (line >= 1 && line <= HEADER_PAGE_LINES) lines_[static_cast<std::size_t>(line - 1)].assign(HEADER_PAGE_COLUMNS, ' ');
    }
    // from and to are both inclusive columns.
    void row(int line, int from, int to, char c) {
        for (int col = from; col <= to; ++col) put(line, col, std::string_view(&c, 1));
    }
    // Lines 1 to last, each cut to width without trailing blanks (at least
    // one character).
    std::vector<std::string> records(int last, int width) const {
        std::vector<std::string> out;
        for (int i = 1; i <= std::min(last, HEADER_PAGE_LINES); ++i) {
            std::string_view l = trim_right(std::string_view(lines_[static_cast<std::size_t>(i - 1)]).substr(0, static_cast<std::size_t>(width)));
            // Blank lines become a single blank, so no record is empty.
            out.emplace_back(l.empty() ? std::string(" ") : std::string(l));
        }
        return out;
    }

private:
    std::vector<std::string> lines_;
};

enum class Style { None,
                   Short,
                   ShortSmall,
                   Narrow,
                   NarrowSmall,
                   Wide };

// The match is exact and case-sensitive, and only trailing blanks are ignored. LONG and WIDE are
// the same style. Any other text gives Wide in a batch run and Short otherwise.
Style decode_style(std::string_view style, bool batch) {
    std::string_view s = trim_right(style);
    if (s == "NONE") return Style::None;
    if (s == "SHORT") return Style::Short;
    if (s == "SHORT/SMALL") return Style::ShortSmall;
    if (s == "NARROW") return Style::Narrow;
    if (s == "NARROW/SMALL") return Style::NarrowSmall;
    if (s == "LONG" || s == "WIDE") return Style::Wide;
    return batch ? Style::Wide : Style::Short;
}

// Narrow layout line numbers per style.
struct NarrowLines {
    int banner;  // first banner line, 0 for none
    int box_top;
    int spaced;  // spaced family name, 0 for none
    int name;
    int title;
    int box_bottom;
    int ident;
};

NarrowLines narrow_lines(Style s) {
    switch (s) {
        case Style::Narrow: return {4, 20, 0, 22, 24, 26, 30};
        case Style::ShortSmall: return {0, 3, 5, 7, 9, 11, 13};
        case Style::NarrowSmall: return {0, 3, 6, 9, 12, 15, 19};
        default: return {4, 16, 0, 18, 20, 22, 24};
    }
}

std::string ten_digits(long long n) {
    char buf[32];
    // Negative values and values of more than ten digits give ten asterisks.
    if (n < 0 || n > 9999999999LL) return std::string(10, '*');
    std::snprintf(buf, sizeof buf, "%010lld", n);
    return buf;
}

}  // namespace

// Glyphs are laid left to right with one blank column between them. Lower case is raised to upper
// case, and characters not in the font are skipped. The first glyph that would pass
// BIG_LETTER_COLUMNS ends the text, with width at the last column used. For example "AB" puts A in
// columns 1-7 and B in columns 9-15, so width is 15.
void BIG_LETTERS(std::string_view text, char fill, BigLetterRows& rows, int& width) {
    for (auto& r : rows) r.assign(BIG_LETTER_COLUMNS, ' ');
    width = 0;
    int next = 1;  // column where the next glyph starts
    for (char raw : text) {
        const Glyph* g = find_glyph(static_cast<char>(std::toupper(static_cast<unsigned char>(raw))));
        if (g == nullptr) continue;
        const int w = static_cast<int>(std::string_view(g->rows[0]).size());
        if (next + w - 1 > BIG_LETTER_COLUMNS) {
            width = next - 1;
            return;
        }
        for (int r = 0; r < BIG_LETTER_ROWS; ++r)
            for (int c = 0; c < w; ++c)
                if (g->rows[r][c] != ' ') rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(next - 1 + c)] = fill;
        width = next + w - 1;
        // The next glyph starts two columns on, leaving one blank column.
        next = width + 2;
    }
}

std::vector<std::string> HEADER_PAGE_RECORDS(std::string_view program_name, std::string_view title,
                                             std::string_view program_id,
                                             std::string_view implementation_update,
                                             std::string_view notes, std::string_view release_date,
                                             std::string_view style, const HeaderIdentity& id) {
    const Style st = decode_style(style, id.batch_run);
    // The None style gives no records at all.
    if (st == Style::None) return {};
    const bool wide = st == Style::Wide;
    const bool new_page = st == Style::Narrow || st == Style::NarrowSmall || st == Style::Wide;
    // Narrow records are cut to 79 columns, so narrow text placed further right is lost.
    const int width = wide ? HEADER_PAGE_COLUMNS : 79;
    // u is the centre column of the identification block.
    const int u = wide ? 65 : 40;

    // The name is limited to 30 characters and the first title line to 80; characters beyond 80
    // are handled as the second and third title parts.
    const std::string_view name = field(program_name, 30);
    const int n = static_cast<int>(name.size());
    const std::string_view title1 = field(title, 80);
    const int m = static_cast<int>(title1.size());

    Page page;
    // A "1" in column 1 of the first line for the styles that start a new page.
    if (new_page) page.put(1, 1, "1");
    int t = 0;

    if (!wide) {
        const NarrowLines ln = narrow_lines(st);
        if (ln.banner > 0)
            for (int r = 0; r < kBannerRows; ++r) page.put(ln.banner + r, 7, banner_row(r, kNarrowBannerGap));
        if (ln.spaced > 0) page.put(ln.spaced, 33, "V  A  N  D  U");
        // Each letter is written with a blank in front, starting at column 40 - n. This centres
        // the name on column 40: a name of 6 letters puts them at columns 35, 37, 39, 41, 43 and
        // 45.
        for (int k = 0; k < n; ++k) {
            const char c[2] = {' ', name[static_cast<std::size_t>(k)]};
            page.put(ln.name, 40 - n + 2 * k, std::string_view(c, 2));
        }
        // A title of 80 characters would start in column 0: keep it on the page.
        page.put(ln.title, std::max(40 - m / 2, 1), title1);
        // The box starts at 28 to 51 for the small styles and at 40 to 40 otherwise, then widens
        // around the name and the title. A name of 10 gives 44 + 10 = 54 > 51, so the box runs
        // from 25 to 54. A title of 40 then gives 45 + 20 = 65 > 54, so it runs from 15 to 65.
        const bool small = st == Style::ShortSmall || st == Style::NarrowSmall;
        int left = small ? 28 : 40;
        int right = small ? 51 : 40;
        if (44 + n > right) {
            left = 35 - n;
            right = 44 + n;
        }
        if (45 + m - m / 2 > right) {
            left = 35 - m / 2;
            right = 45 + m - m / 2;
        }
        // A title of 70 or more characters pushes left below 1, and the box is then left out.
        if (left >= 1) {
            page.row(ln.box_top, left, right, '*');
            page.row(ln.box_bottom, left, right, '*');
            for (int l = ln.box_top + 1; l < ln.box_bottom; ++l) {
                page.put(l, left, "*");
                page.put(l, right, "*");
            }
        }
        t = ln.ident;
    } else {
        for (int r = 0; r < kBannerRows; ++r) page.put(7 + r, 32, banner_row(r, kWideBannerGap));
        BigLetterRows big;
        int w = 0;
        BIG_LETTERS(name, '*', big, w);
        // The block letters are centred on column 65, or start at column 1 when they are too wide
        // to centre.
        const int a = (w / 2 <= 63) ? 65 - w / 2 : 1;
        for (int r = 0; r < BIG_LETTER_ROWS; ++r)
            page.put(24 + r, a, std::string_view(big[static_cast<std::size_t>(r)]).substr(0, static_cast<std::size_t>(w)));
        page.put(33, 65 - m / 2, title1);
        // The double box lies 7 columns outside the block letters. For w 31, a is 50, so the box
        // runs from 43 to 88. A title of 60 would end at column 94, and 101 > 88 widens the box to
        // 28 to 102, measured from the title instead.
        int c = a - 7;
        int b = a + w + 7;
        if (b < 65 - m / 2 + m + 6) {
            c = 58 - m / 2;
            b = 72 - m / 2 + m;
        }
        if (c >= 1) {
            for (int l : {20, 21, 36, 37}) page.row(l, c, b, '*');
            for (int l = 20; l <= 37; ++l)
                for (int col : {c, c + 1, b - 1, b}) page.put(l, col, "*");
        }
        t = 40;
    }

    // Identification part.
    const std::string_view title2 = segment(title, 80, 80);
    if (!title2.empty()) {
        const int k = static_cast<int>(title2.size());
        page.put(t, std::max(u - k / 2, 1), title2);
        t += (st == Style::Narrow || st == Style::NarrowSmall) ? 3 : 2;
    }
    // In both layouts the support line starts 18 columns left of u.
    page.put(t, u - 18, HEADER_SUPPORT_LINE);
    t += new_page ? 4 : 2;

    // Two columns of labels: for u 40 they start at columns 3 and 43, and for u 65 at columns 16
    // and 80.
    const int left = u - u / 2 - 17;
    const int right = u + u / 2 - 17;
    page.put(t, left, "Program id   : " + std::string(field(program_id, 10)));
    page.put(t, right, "Computer         : " + std::string(field(id.computer_type, 25)));
    page.put(t + 1, left, "Release date : " + std::string(field(release_date, 11)));
    page.put(t + 1, right, "Impl. update     : " + std::string(field(implementation_update, 10)));
    page.put(t + 2, left, "Access time  : " + std::string(field(id.date_text, 11)) + " " + std::string(field(id.time_text, 8)));
    page.put(t + 2, right, "Operating system : " + std::string(field(id.operating_system, 25)));
    const std::string_view user = field(id.user_name, 20);
    // The user and account lines are left out when those values are blank; the right-hand items
    // are always written.
    if (!user.empty()) page.put(t + 3, left, "User id      : " + std::string(user));
    page.put(t + 3, right, "CPU id           : " + ten_digits(id.machine_number));
    const std::string_view account = field(id.account, 80);
    if (!account.empty()) page.put(t + 4, left, "Account      : " + std::string(account));
    page.put(t + 4, right, "Installation     : " + std::string(field(id.installation, 25)));

    int last = t + 4;
    const std::string_view note_text = field(notes, 80);
    if (!note_text.empty()) {
        // Notes of up to 80 characters follow a heading, in pieces of 50 indented by three
        // columns, so they take at most two lines.
        int l = t + (new_page ? 7 : 6);
        page.put(l, left, "Special notes for this program version :");
        for (std::size_t p = 0; p < note_text.size(); p += 50) page.put(++l, left + 3, note_text.substr(p, 50));
        last = l;
    }
    // The rights notice sits two lines, or three on a new page, below the last line written.
    const int rights = last + (new_page ? 3 : 2);
    page.put(rights, left, HEADER_RIGHTS_NOTICE);
    // Characters 161 to 255 of the title take the place of the rights notice on its line.
    const std::string_view title3 = segment(title, 160, 95);
    if (!title3.empty()) {
        page.clear(rights);
        page.put(rights, left, title3);
    }
    // Two blank lines after the last text are kept as single-blank records.
    return page.records(rights + 2, width);
}

HeaderIdentity HEADER_PAGE_IDENTITY() { return print_file_services::system_identity(); }

void HEADER_PAGE(int unit, std::string_view program_name, std::string_view title,
                 std::string_view program_id, std::string_view implementation_update,
                 std::string_view notes, std::string_view release_date, std::string_view style) {
    const HeaderIdentity id = HEADER_PAGE_IDENTITY();
    const std::vector<std::string> records = HEADER_PAGE_RECORDS(
        program_name, title, program_id, implementation_update, notes, release_date, style, id);
    // Records for the print unit go through PRINT_TEXT_LINE with 0; any other unit takes them
    // straight through fio::write_line.
    const bool print = unit == print_file_services::print_unit();
    for (const std::string& r : records) {
        if (print)
            PRINT_TEXT_LINE(0, r);
        else
            fio::write_line(unit, r);
    }
}

}  // namespace talvex
