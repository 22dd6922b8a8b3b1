/*
 * Runs picture scripts: run_script reads the text line by line, script_words splits each line into
 * words, and the first word is looked up in the name table that script_routines builds once. The
 * remaining words go into a ScriptArgs, and the table entry calls the library routine of that
 * name. Each entry turns its 1-based arguments into ints, floats or strings with i, f and s, whose
 * fallbacks stand in for missing or unparsable words. Routines that take arrays have helpers that
 * first gather the counted lists from the words. Output arguments of routines that answer are
 * locals whose values are dropped.
 */
#include "graphics/common/testpic_script.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <sstream>
#include <string_view>
#include <vector>

#include "graphics/core/kvgl_characters.hpp"
#include "graphics/core/kvgl_geometry.hpp"
#include "graphics/core/kvgl_input.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_lines.hpp"
#include "graphics/core/kvgl_transforms.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_plot.hpp"
#include "graphics/core/kvgl_workstations.hpp"

namespace kvgl::testing {

// Gives the fallback when k is outside 1..count(). Otherwise from_chars parses a leading integer
// and stops at the first character it cannot use, so "12abc" gives 12 and "3.7" gives 3. On a
// parse failure, including a leading '+' or a value too large for int, v is left unchanged and the
// fallback is returned.
int ScriptArgs::i(int k, int fallback) const {
    if (k < 1 || k > count()) return fallback;
    const std::string& w = words_[static_cast<std::size_t>(k - 1)];
    int v = fallback;
    std::from_chars(w.data(), w.data() + w.size(), v);
    return v;
}

// Works like i but parses a float, so "1e3" gives 1000. A word that from_chars rejects returns the
// fallback.
float ScriptArgs::f(int k, float fallback) const {
    if (k < 1 || k > count()) return fallback;
    const std::string& w = words_[static_cast<std::size_t>(k - 1)];
    float v = fallback;
    std::from_chars(w.data(), w.data() + w.size(), v);
    return v;
}

// Gives the word as split, with any quotes already removed; there is no conversion.
std::string ScriptArgs::s(int k, const std::string& fallback) const {
    if (k < 1 || k > count()) return fallback;
    return words_[static_cast<std::size_t>(k - 1)];
}

namespace {

// NITOPT n v1 .. vn
void script_nitopt(const ScriptArgs& a) {
    // Word 1 is the count and words 2..n+1 are the values, so "NITOPT 2 5 7" passes {5, 7} with n
    // = 2. A missing value becomes 0, and a count of zero or less gives an empty list.
    const int n = a.i(1);
    std::vector<int> values;
    for (int k = 1; k <= n; ++k) values.push_back(a.i(1 + k));
    NITOPT(values, n);
}

// DEVOPT ni i.. nr r.. nt "t"..  (a negative count is followed by one value)
void script_devopt(const ScriptArgs& a) {
    // at is a cursor that moves through three counted groups in turn: ints, then reals, then
    // texts. Each count is read at the word right after the previous group.
    int at = 1;
    // A negative count still takes one value but is passed on unchanged. So "DEVOPT -1 4 0 1 X"
    // gives ints {4} with ni = -1, no reals, and texts {"X"}.
    auto values_of = [](int count) { return count < 0 ? 1 : count; };
    const int ni = a.i(at++);
    std::vector<int> ints;
    for (int k = 0; k < values_of(ni); ++k) ints.push_back(a.i(at++));
    const int nr = a.i(at++);
    std::vector<float> reals;
    for (int k = 0; k < values_of(nr); ++k) reals.push_back(a.f(at++));
    const int nt = a.i(at++);
    std::vector<std::string> texts;
    for (int k = 0; k < values_of(nt); ++k) texts.push_back(a.s(at++));
    // The views point into texts, which lives until the function returns, so they remain valid for
    // the DEVOPT call.
    std::vector<std::string_view> views(texts.begin(), texts.end());
    DEVOPT(ints, ni, reals, nr, views, nt);
}

// DATDEV [ni [nr]]
void script_datdev(const ScriptArgs& a) {
    // When no counts are given, they default to 8 and 7. The zero-filled buffers are sized from
    // the counts, with a negative count clamped to an empty buffer while the raw count is still
    // passed on.
    const int ni = a.i(1, 8), nr = a.i(2, 7);
    std::vector<int> ints(static_cast<std::size_t>(ni > 0 ? ni : 0));
    std::vector<float> reals(static_cast<std::size_t>(nr > 0 ? nr : 0));
    DATDEV(ints, ni, reals, nr);
}

// COMP m1 .. m16 (column by column)
void script_comp(const ScriptArgs& a) {
    Matrix4 m{};
    // Words 1..16 fill m[0]..m[15] in index order; any missing word becomes 0.
    for (int k = 0; k < 16; ++k) m[static_cast<std::size_t>(k)] = a.f(k + 1);
    COMP(m);
}

// POLY n code x1 y1 .. xn yn
void script_poly(const ScriptArgs& a) {
    const int n = a.i(1);
    std::vector<float> x, y;
    // Point k takes words 2k+3 and 2k+4, and the loop stops when a full pair is missing. For "POLY
    // 3 1 0 0 1 1" the six words yield two points, yet n = 3 is still passed.
    for (int k = 0; k < n && 2 * k + 4 <= a.count(); ++k) {
        x.push_back(a.f(2 * k + 3));
        y.push_back(a.f(2 * k + 4));
    }
    POLY(x, y, n, a.i(2));
}

// COTRGB first n r1 g1 b1 .. rn gn bn
void script_cotrgb(const ScriptArgs& a) {
    const int n = a.i(2);
    std::vector<float> r, g, b;
    // Colour k takes words 3k+3..3k+5. The loop stops at the first triple whose blue word is
    // missing, while word 1 (first) and n are passed unchanged.
    for (int k = 0; k < n && 3 * k + 5 <= a.count(); ++k) {
        r.push_back(a.f(3 * k + 3));
        g.push_back(a.f(3 * k + 4));
        b.push_back(a.f(3 * k + 5));
    }
    COTRGB(a.i(1), r, g, b, n);
}

// INWAIT wait ni nr tool1 .. -1
void script_inwait(const ScriptArgs& a) {
    std::vector<int> tools;
    // Every word from word 4 to the end becomes a tool, including the closing -1 shown in the
    // usage line.
    for (int k = 4; k <= a.count(); ++k) tools.push_back(a.i(k));
    // The answer buffers are sized from ni and nr, clamped at zero; the raw counts go to INWAIT.
    std::vector<int> ints(static_cast<std::size_t>(std::max(a.i(2), 0)));
    std::vector<float> reals(static_cast<std::size_t>(std::max(a.i(3), 0)));
    INWAIT(a.i(1), tools, ints, a.i(2), reals, a.i(3));
}

// WRITOL tool ni i1 .. nr r1 ..
void script_writol(const ScriptArgs& a) {
    // The cursor starts at word 2 because word 1 is the tool. A count of zero or less reads no
    // values but still moves past its own word.
    int at = 2;
    const int ni = a.i(at++);
    std::vector<int> ints;
    for (int k = 0; k < ni; ++k) ints.push_back(a.i(at++));
    const int nr = a.i(at++);
    std::vector<float> reals;
    for (int k = 0; k < nr; ++k) reals.push_back(a.f(at++));
    WRITOL(a.i(1), ints, ni, reals, nr);
}

// DATDWI window ni nr
void script_datdwi(const ScriptArgs& a) {
    // This works like INWAIT: zero-filled answer buffers sized from words 2 and 3, with the counts
    // passed unchanged.
    std::vector<int> ints(static_cast<std::size_t>(std::max(a.i(2), 0)));
    std::vector<float> reals(static_cast<std::size_t>(std::max(a.i(3), 0)));
    DATDWI(a.i(1), ints, a.i(2), reals, a.i(3));
}

}  // namespace

// The function-local static builds the table once, on the first call. Lookups in the std::map are
// exact and case-sensitive, so "line" does not find LINE.
const std::map<std::string, ScriptRoutine>& script_routines() {
    static const std::map<std::string, ScriptRoutine> table{
        {"KVGL", [](const ScriptArgs&) { KVGL(); }},
        {"NITDEV", [](const ScriptArgs& a) { NITDEV(a.i(1)); }},
        {"RLSDEV", [](const ScriptArgs& a) { RLSDEV(a.i(1)); }},
        {"SELDEV", [](const ScriptArgs& a) { SELDEV(a.i(1)); }},
        {"CLRDEV", [](const ScriptArgs& a) { CLRDEV(a.i(1), a.i(2)); }},
        {"NITOPT", script_nitopt},
        {"DEVOPT", script_devopt},
        {"DATDEV", script_datdev},
        {"DATDNO", [](const ScriptArgs&) { int type = 0; DATDNO(type); }},
        {"ENDPIC", [](const ScriptArgs&) { ENDPIC(); }},
        {"BGNPIC", [](const ScriptArgs& a) { BGNPIC(a.i(1)); }},
        {"WINDW", [](const ScriptArgs& a) { WINDW(a.f(1), a.f(2), a.f(3), a.f(4)); }},
        {"VPORT", [](const ScriptArgs& a) { VPORT(a.f(1), a.f(2), a.f(3), a.f(4)); }},
        {"CLICTL", [](const ScriptArgs& a) { CLICTL(a.i(1)); }},
        {"MODTRN", [](const ScriptArgs& a) { MODTRN(a.i(1)); }},
        {"COMP", script_comp},
        {"IDEN", [](const ScriptArgs&) { IDEN(); }},
        {"XLAT", [](const ScriptArgs& a) { XLAT(a.f(1), a.f(2)); }},
        {"ROTAD", [](const ScriptArgs& a) { ROTAD(a.f(1), a.i(2)); }},
        {"BGNTRN", [](const ScriptArgs&) { BGNTRN(); }},
        {"ENDTRN", [](const ScriptArgs&) { ENDTRN(); }},
        {"LINE", [](const ScriptArgs& a) { LINE(a.f(1), a.f(2), a.i(3)); }},
        {"LINER", [](const ScriptArgs& a) { LINER(a.f(1), a.f(2), a.i(3)); }},
        {"LINE3", [](const ScriptArgs& a) { LINE3(a.f(1), a.f(2), a.f(3), a.i(4)); }},
        {"POLY", script_poly},
        {"MARKER", [](const ScriptArgs& a) { MARKER(a.i(1)); }},
        {"MSIZE", [](const ScriptArgs& a) { MSIZE(a.f(1)); }},
        {"SAVTRN", [](const ScriptArgs&) { Matrix4 m{}; SAVTRN(m); }},
        {"NDCWIN", [](const ScriptArgs& a) { float x = 0, y = 0, z = 0; NDCWIN(a.f(1), a.f(2), a.f(3), x, y, z); }},
        {"WINUSR", [](const ScriptArgs& a) { float x = 0, y = 0, z = 0; WINUSR(a.i(1), a.f(2), a.f(3), a.f(4), x, y, z); }},
        {"SOFCHA", [](const ScriptArgs& a) { SOFCHA(a.i(1)); }},
        {"CESCAP", [](const ScriptArgs& a) { CESCAP(a.s(1)); }},
        {"CHARI", [](const ScriptArgs& a) { CHARI(a.i(1), a.i(2)); }},
        {"CHARF", [](const ScriptArgs& a) { CHARF(a.f(1), a.i(2), a.i(3)); }},
        {"CHARC", [](const ScriptArgs& a) {
             // The length defaults to the text's own size, so "CHARC \"ab c\"" passes 4.
             const std::string text = a.s(1);
             CHARC(text, a.i(2, static_cast<int>(text.size())));
         }},
        {"CSIZES", [](const ScriptArgs& a) { CSIZES(a.f(1), a.f(2)); }},
        {"CSHEA", [](const ScriptArgs& a) { CSHEA(a.f(1)); }},
        {"CROTA", [](const ScriptArgs& a) { CROTA(a.f(1)); }},
        {"CJUST", [](const ScriptArgs& a) { CJUST(a.f(1), a.f(2)); }},
        {"CFONT", [](const ScriptArgs& a) { CFONT(a.i(1)); }},
        {"CLANG", [](const ScriptArgs& a) { CLANG(a.i(1)); }},
        {"DATCHR", [](const ScriptArgs&) { std::array<int, 4> i{}; std::array<float, 10> r{}; DATCHR(i, 4, r, 10); }},
        {"DATCXC", [](const ScriptArgs& a) { float w = 0; int n = 0; const std::string t = a.s(1); DATCXC(t, static_cast<int>(t.size()), w, n); }},
        {"COTIND", [](const ScriptArgs& a) { COTIND(a.i(1)); }},
        {"COTRGB", script_cotrgb},
        {"INWAIT", script_inwait},
        {"WRITOL", script_writol},
        {"READWI", [](const ScriptArgs&) { int w = 0; READWI(w); }},
        {"INPDWI", [](const ScriptArgs& a) { INPDWI(a.i(1), a.i(2)); }},
        {"NITDWI", [](const ScriptArgs& a) { NITDWI(a.i(1), a.i(2), a.i(3)); }},
        {"CLRDWI", [](const ScriptArgs& a) { CLRDWI(a.i(1)); }},
        {"SELDWI", [](const ScriptArgs& a) { SELDWI(a.i(1)); }},
        {"VISDWI", [](const ScriptArgs& a) { VISDWI(a.i(1), a.i(2)); }},
        {"MOVDWI", [](const ScriptArgs& a) { MOVDWI(a.i(1), a.i(2), a.i(3), a.i(4), a.i(5)); }},
        {"RSZDWI", [](const ScriptArgs& a) { RSZDWI(a.i(1), a.i(2), a.i(3), a.i(4)); }},
        {"DATDWI", script_datdwi},
        // The plotting layer.  Tables follow their counts: DEFAXA n axis v..;
        // MIMATB n stride v..; PLOTAB n code x1 y1 ..; PLOSMO n k code x1 y1 ..;
        // PLOMAR n type x1 y1 ..
        {"DEFPAG", [](const ScriptArgs& a) { DEFPAG(a.f(1), a.f(2), a.i(3)); }},
        {"DEFAX", [](const ScriptArgs& a) { DEFAX(a.f(1), a.f(2), a.f(3), a.i(4)); }},
        {"SELAX", [](const ScriptArgs& a) { SELAX(a.i(1)); }},
        {"AXIS", [](const ScriptArgs& a) { AXIS(a.i(1), a.i(2)); }},
        {"AXLAB", [](const ScriptArgs& a) { AXLAB(a.i(1), a.i(2), a.i(3)); }},
        {"AXALAB", [](const ScriptArgs&) { AXALAB(); }},
        {"AXTIT", [](const ScriptArgs& a) { const std::string t = a.s(1); AXTIT(t, a.i(2, static_cast<int>(t.size()))); }},
        {"NICLAB", [](const ScriptArgs& a) { float lo = 0, hi = 0, st = 0; NICLAB(a.f(1), a.f(2), a.i(3), lo, hi, st); }},
        {"NICFMT", [](const ScriptArgs& a) { int k = 0, w = 0, d = 0; NICFMT(a.f(1), a.f(2), a.f(3), k, w, d); }},
        {"PLOPAG", [](const ScriptArgs& a) { float x = 0, y = 0; PLOPAG(a.f(1), a.f(2), x, y); }},
        {"MMLENG", [](const ScriptArgs& a) { float x = 0, y = 0; MMLENG(a.s(1), x, y); }},
        {"PLOLIN", [](const ScriptArgs& a) { PLOLIN(a.f(1), a.f(2), a.i(3)); }},
        {"DEFAXA", [](const ScriptArgs& a) {
             // The values are all the words from word 3 on. The count in word 1 is passed without
             // being checked against how many values were given.
             std::vector<float> v;
             for (int k = 3; k <= a.count(); ++k) v.push_back(a.f(k));
             DEFAXA(v, a.i(1), a.i(2));
         }},
        {"MIMATB", [](const ScriptArgs& a) {
             std::vector<float> v;
             for (int k = 3; k <= a.count(); ++k) v.push_back(a.f(k));
             float lo = 0, hi = 0;
             MIMATB(v, a.i(1), a.i(2), lo, hi);
         }},
        {"PLOTAB", [](const ScriptArgs& a) {
             std::vector<float> x, y;
             // Pairs start at word 3 and are taken only while both words of a pair exist, so an
             // odd trailing word is dropped.
             for (int k = 3; k + 1 <= a.count(); k += 2) x.push_back(a.f(k)), y.push_back(a.f(k + 1));
             PLOTAB(x, y, a.i(1), a.i(2));
         }},
        {"PLOSMO", [](const ScriptArgs& a) {
             std::vector<float> x, y;
             // Pairs start at word 4 because three leading arguments come before them.
             for (int k = 4; k + 1 <= a.count(); k += 2) x.push_back(a.f(k)), y.push_back(a.f(k + 1));
             PLOSMO(x, y, a.i(1), a.i(2), a.i(3));
         }},
        {"PLOMAR", [](const ScriptArgs& a) {
             std::vector<float> x, y;
             for (int k = 3; k + 1 <= a.count(); k += 2) x.push_back(a.f(k)), y.push_back(a.f(k + 1));
             PLOMAR(x, y, a.i(1), a.i(2));
         }},
    };
    return table;
}

// Words are separated by spaces, tabs and carriage returns. A quoted word runs to its closing
// quote, even when text follows directly, so "ab"cd splits into ab and cd. A quote left unclosed
// runs to the end of the line.
std::vector<std::string> script_words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t k = 0;
    const std::size_t n = line.size();
    while (k < n) {
        while (k < n && (line[k] == ' ' || line[k] == '\t' || line[k] == '\r')) ++k;
        if (k >= n) break;
        std::string w;
        if (line[k] == '"') {
            ++k;
            while (k < n) {
                if (line[k] == '"') {
                    // A doubled quote inside quotes adds one quote and keeps the word open, so
                    // "say ""hi""" gives: say "hi".
                    if (k + 1 < n && line[k + 1] == '"') {
                        w.push_back('"');
                        k += 2;
                        continue;
                    }
                    ++k;
                    break;
                }
                w.push_back(line[k++]);
            }
        } else {
            while (k < n && line[k] != ' ' && line[k] != '\t' && line[k] != '\r') w.push_back(line[k++]);
        }
        // The word is pushed even when it is empty, so "" yields an empty argument rather than
        // nothing.
        words.push_back(std::move(w));
    }
    return words;
}

// Lines end at '\n'; a trailing '\r' is dropped by script_words as a blank.
int run_script(const std::string& text, std::string& unknown) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> words = script_words(line);
        // The check is made on the split word, so a quoted first word beginning with '#' also
        // marks a comment.
        if (words.empty() || words.front().starts_with("#")) continue;
        const std::string name = words.front();
        auto it = script_routines().find(name);
        if (it == script_routines().end()) {
            // The script stops here, but routines on earlier lines have already run.
            unknown = name;
            return 2;
        }
        // The name is removed, so argument 1 is the first word after it.
        words.erase(words.begin());
        it->second(ScriptArgs(std::move(words)));
    }
    return 0;
}

}  // namespace kvgl::testing
