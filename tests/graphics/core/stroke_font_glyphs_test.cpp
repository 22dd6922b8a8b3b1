// ctest-labels: plots_read_right
// The kernel's stroke font as a reader shows it.  Every printable character
// of character set 1 (codes 33..127 and 161..255 but the soft hyphen and the pilcrow, which
// the font keeps blank) is
// drawn in a cell of its own through the graphics library on the
// PostScript workstation, the file is rendered by ghostscript as a user
// calls it (no -q), and every glyph is compared with every other: two glyphs
// are alike when neither has ink farther than a third of a grid step from
// the other's ink.  No two may be alike (the small "o" was once drawn with
// the strokes of the small "a").  The renderings of a few characters are also
// probed for the marks that tell them apart (the dot of "i", the ring of "o").
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/common/grey_image.hpp"
#include "support/e2e.hpp"
#include "support/scratch.hpp"

namespace stroke_font_glyphs_tests {

namespace {

using kvgl::testing::GreyImage;

constexpr int COLUMNS = 16;
constexpr int ROWS = 12;
// The frame on the portrait page (the kernel's unit is the page's width).
constexpr float FRAME_LEFT = 0.02f, FRAME_RIGHT = 0.98f, FRAME_BOTTOM = 0.02f, FRAME_TOP = 1.40f;
constexpr float CELL_W = (FRAME_RIGHT - FRAME_LEFT) / COLUMNS;
constexpr float CELL_H = (FRAME_TOP - FRAME_BOTTOM) / ROWS;
// Character width and height (a glyph about as high as it is wide, as in
// the plots); the glyph origin's place in its cell.
constexpr float CHAR_W = 0.04f, CHAR_H = 0.10f;
constexpr float ORIGIN_X = 0.012f, ORIGIN_Y = 0.035f;

std::vector<int> printable_codes() {
    std::vector<int> codes;
    for (int c = 33; c <= 127; ++c) codes.push_back(c);
    // The soft hyphen (173) and the pilcrow (182) keep the blank glyph.
    for (int c = 161; c <= 255; ++c)
        if (c != 173 && c != 182) codes.push_back(c);
    return codes;
}

// The picture script: a frame, then each character in its cell, row by row
// from the top, in the stroke font and character set 1.
std::string glyph_script(const std::vector<int>& codes) {
    std::ostringstream s;
    s << "BGNPIC 1\nSOFCHA 1\nCFONT 0\nCLANG 1\nCSIZES " << CHAR_W << " " << CHAR_H << "\n";
    s << "LINE " << FRAME_LEFT << " " << FRAME_BOTTOM << " 0\nLINE " << FRAME_RIGHT << " " << FRAME_BOTTOM
      << " 1\nLINE " << FRAME_RIGHT << " " << FRAME_TOP << " 1\nLINE " << FRAME_LEFT << " " << FRAME_TOP
      << " 1\nLINE " << FRAME_LEFT << " " << FRAME_BOTTOM << " 1\n";
    for (std::size_t k = 0; k < codes.size(); ++k) {
        const int col = static_cast<int>(k) % COLUMNS, row = static_cast<int>(k) / COLUMNS;
        const float x = FRAME_LEFT + col * CELL_W + ORIGIN_X;
        const float y = FRAME_TOP - (row + 1) * CELL_H + ORIGIN_Y;
        s << "LINE " << x << " " << y << " 0\n";
        // '*' is the text escape character ("**" draws one), '"' is doubled
        // inside the script's quotes.
        const char c = static_cast<char>(codes[k]);
        if (c == '*')
            s << "CHARC \"**\" 2\n";
        else if (c == '"')
            s << "CHARC \"\"\"\" 1\n";
        else
            s << "CHARC \"" << c << "\" 1\n";
    }
    s << "ENDPIC\n";
    return s.str();
}

// One glyph's ink in its cell and the distance of every cell pixel to it.
struct Glyph {
    int code = 0;
    int w = 0, h = 0;
    std::vector<unsigned char> ink;
    std::vector<int> distance;  // chessboard steps to the nearest ink pixel
    int ink_count = 0;
};

Glyph cut_glyph(const GreyImage& g, int code, int x0, int y0, int w, int h) {
    Glyph gl;
    gl.code = code;
    gl.w = w;
    gl.h = h;
    gl.ink.assign(static_cast<std::size_t>(w) * h, 0);
    gl.distance.assign(gl.ink.size(), 1 << 20);
    std::deque<int> queue;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (g.dark(x0 + x, y0 + y)) {
                gl.ink[static_cast<std::size_t>(y) * w + x] = 1;
                gl.distance[static_cast<std::size_t>(y) * w + x] = 0;
                queue.push_back(y * w + x);
                ++gl.ink_count;
            }
    while (!queue.empty()) {
        const int p = queue.front();
        queue.pop_front();
        const int x = p % w, y = p / w;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                const std::size_t q = static_cast<std::size_t>(ny) * w + nx;
                if (gl.distance[q] > gl.distance[static_cast<std::size_t>(p)] + 1) {
                    gl.distance[q] = gl.distance[static_cast<std::size_t>(p)] + 1;
                    queue.push_back(static_cast<int>(q));
                }
            }
    }
    return gl;
}

// Ink pixels of a that lie farther than limit from b's ink.
int strays(const Glyph& a, const Glyph& b, int limit) {
    int n = 0;
    for (std::size_t k = 0; k < a.ink.size(); ++k)
        if (a.ink[k] && b.distance[k] > limit) ++n;
    return n;
}

std::string name_of(int code) {
    if (code < 128) return std::string("'") + static_cast<char>(code) + "' (" + std::to_string(code) + ")";
    return "code " + std::to_string(code);
}

// The glyph grid in the pixels of a cut cell: the origin and one step.
struct Grid {
    double ox = 0, oy = 0, step_x = 1, step_y = 1;
};

// Ink of a glyph in a box of grid steps (x to the right, y upwards from
// the baseline).
int ink_in(const Glyph& g, const Grid& grid, double gx0, double gy0, double gx1, double gy1) {
    int n = 0;
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
            const double sx = (x - grid.ox) / grid.step_x, sy = (grid.oy - y) / grid.step_y;
            if (g.ink[static_cast<std::size_t>(y) * g.w + x] && sx >= gx0 && sx <= gx1 && sy >= gy0 && sy <= gy1) ++n;
        }
    return n;
}

class StrokeFontGlyphs : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!std::filesystem::exists("/usr/bin/gs")) return;
        dir_ = new e2e::ScratchDir;
        codes_ = printable_codes();
        dir_->write("glyphs.txt", glyph_script(codes_));
        // A4 portrait (paper code 1), grey, with showpage.
        run_ = e2e::run_program(*dir_, {KVGL_TESTPIC_EXE, "90", "glyphs.eps", "0", "0", "1", "--script", "glyphs.txt"},
                                {}, "", 120);
        if (run_.exit_code != 0) return;
        gs_ = e2e::run_program(*dir_,
                               {"/usr/bin/gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray", "-r300",
                                "-sOutputFile=glyphs.png", "glyphs.eps"},
                               {}, "", 240);
        if (gs_.exit_code != 0 || !kvgl::testing::load_png(dir_->path() / "glyphs.png", page_)) return;
        const kvgl::testing::InkBox frame = kvgl::testing::ink_box(page_);
        if (frame.empty()) return;
        const double cw = frame.width() / double(COLUMNS), ch = frame.height() / double(ROWS);
        for (std::size_t k = 0; k < codes_.size(); ++k) {
            const int col = static_cast<int>(k) % COLUMNS, row = static_cast<int>(k) / COLUMNS;
            // The cell less a margin that keeps the frame out.
            const int x0 = frame.x0 + static_cast<int>(col * cw) + 4, y0 = frame.y0 + static_cast<int>(row * ch) + 4;
            glyphs_.push_back(cut_glyph(page_, codes_[k], x0, y0, static_cast<int>(cw) - 8, static_cast<int>(ch) - 8));
        }
        // The grid: the capital H stands on the baseline at the glyph
        // origin, four steps wide and six high.
        const Glyph& h = glyphs_[static_cast<std::size_t>('H' - 33)];
        int left = h.w, right = -1, top = h.h, bottom = -1;
        for (int y = 0; y < h.h; ++y)
            for (int x = 0; x < h.w; ++x)
                if (h.ink[static_cast<std::size_t>(y) * h.w + x]) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        grid_ = {left + 0.5, bottom - 0.5, (right - left) / 4.0, (bottom - top) / 6.0};
        step_ = std::min(grid_.step_x, grid_.step_y);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        if (dir_ == nullptr) {
            if (std::getenv("CI") && std::string(std::getenv("CI")) == "true") FAIL() << "gs missing (tools/deps.sh)";
            GTEST_SKIP() << "gs missing (Debian ghostscript)";
        }
        ASSERT_EQ(run_.exit_code, 0) << run_.err;
        ASSERT_EQ(gs_.exit_code, 0) << gs_.out << gs_.err;
        ASSERT_EQ(glyphs_.size(), codes_.size()) << "rendering not read";
        ASSERT_GT(step_, 8.0) << "grid step in pixels";
    }
    const Glyph& glyph(int code) const {
        for (const Glyph& g : glyphs_)
            if (g.code == code) return g;
        throw std::logic_error("no glyph");
    }

    static inline e2e::ScratchDir* dir_ = nullptr;
    static inline std::vector<int> codes_;
    static inline e2e::RunResult run_, gs_;
    static inline GreyImage page_;
    static inline std::vector<Glyph> glyphs_;
    static inline double step_ = 0;
    static inline Grid grid_;
};

TEST_F(StrokeFontGlyphs, GhostscriptReadsTheFileWithoutAWord) {
    EXPECT_EQ(gs_.err, "");
    EXPECT_EQ(gs_.out.find("Error"), std::string::npos) << gs_.out;
    EXPECT_EQ(gs_.out.find("Warning"), std::string::npos) << gs_.out;
}

TEST_F(StrokeFontGlyphs, EveryPrintableCharacterHasInkInsideItsCell) {
    for (const Glyph& g : glyphs_) {
        EXPECT_GT(g.ink_count, 0) << name_of(g.code) << " draws nothing";
        // Nothing touches the cell's edge: no glyph runs into its neighbour.
        bool edge = false;
        for (int x = 0; x < g.w; ++x) edge = edge || g.ink[static_cast<std::size_t>(x)] ||
                                             g.ink[static_cast<std::size_t>(g.h - 1) * g.w + x];
        for (int y = 0; y < g.h; ++y) edge = edge || g.ink[static_cast<std::size_t>(y) * g.w] ||
                                             g.ink[static_cast<std::size_t>(y) * g.w + g.w - 1];
        EXPECT_FALSE(edge) << name_of(g.code) << " reaches the edge of its cell";
    }
}

TEST_F(StrokeFontGlyphs, NoTwoGlyphsAreAlike) {
    // A third of a step: the nearest shapes of the font ("0" and "O") part
    // by about half a step at their corners; anti-aliasing moves ink by a
    // pixel or two.
    const int limit = static_cast<int>(step_ / 3.0);
    const int enough = 4;  // stray pixels that make a visible difference
    std::vector<std::string> alike;
    for (std::size_t i = 0; i < glyphs_.size(); ++i)
        for (std::size_t j = i + 1; j < glyphs_.size(); ++j) {
            const Glyph &a = glyphs_[i], &b = glyphs_[j];
            if (strays(a, b, limit) < enough && strays(b, a, limit) < enough)
                alike.push_back(name_of(a.code) + " ~ " + name_of(b.code));
        }
    std::string list;
    for (const std::string& s : alike) list += "\n  " + s;
    EXPECT_TRUE(alike.empty()) << alike.size() << " pairs of glyphs alike:" << list;
}

TEST_F(StrokeFontGlyphs, MarksThatTellLettersApartAreThere) {
    // "i" and "j" carry a dot (a stroke of one step) above the x-height,
    // apart from the stem, and no bar: nothing beside the dot in its rows.
    for (int code : {'i', 'j'}) {
        const Glyph& g = glyph(code);
        const double x = code == 'i' ? 2 : 3;
        EXPECT_GT(ink_in(g, grid_, x - 0.4, 5.2, x + 0.4, 5.8), 0) << name_of(code) << ": no dot";
        EXPECT_EQ(ink_in(g, grid_, x - 0.4, 4.3, x + 0.4, 4.7), 0) << name_of(code) << ": dot joined to the stem";
        EXPECT_EQ(ink_in(g, grid_, -1, 4.8, x - 0.6, 6.4) + ink_in(g, grid_, x + 0.6, 4.8, 5, 6.4), 0)
            << name_of(code) << ": a bar, not a dot";
    }
    // "o" is closed on the right at mid height where "a" and "d" have their
    // stem from the top; "a" has its stem on the right, "o" none above.
    EXPECT_GT(ink_in(glyph('o'), grid_, -0.3, 1.5, 0.3, 2.5), 0) << "o: no left side";
    EXPECT_EQ(ink_in(glyph('o'), grid_, 3.7, 3.6, 4.3, 4.4), 0) << "o: a stem at the top right";
    EXPECT_GT(ink_in(glyph('a'), grid_, 3.7, 0.5, 4.3, 2.5), 0) << "a: no stem on the right";
    // Descenders go below the baseline, ascenders above the x-height.
    for (int code : {'g', 'j', 'p', 'q', 'y'})
        EXPECT_GT(ink_in(glyph(code), grid_, -1, -2.4, 5, -1.2), 0) << name_of(code) << ": no descender";
    for (int code : {'b', 'd', 'f', 'h', 'k', 'l', 't'})
        EXPECT_GT(ink_in(glyph(code), grid_, -1, 5.2, 5, 6.4), 0) << name_of(code) << ": no ascender";
    for (int code : {'a', 'c', 'e', 'm', 'n', 'o', 'r', 's', 'u', 'v', 'w', 'x', 'z'})
        EXPECT_EQ(ink_in(glyph(code), grid_, -1, 4.6, 5, 7), 0) << name_of(code) << ": above the x-height";
}

}  // namespace

}  // namespace stroke_font_glyphs_tests
