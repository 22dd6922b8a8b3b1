// Test-side readers of Computer Graphics Metafiles in the three encodings
// (ISO 8632-2 character, ISO 8632-3 binary, ISO 8632-4 clear text) that
// list a metafile as elements (class, id, parameters): numbers (integers,
// enumerations, reals, point coordinates and colour components in order)
// and strings.  They know the parameter kinds of the elements the KVGL CGM
// driver writes; no-op elements are skipped.  A metafile defaults
// replacement is listed as an entry (1, 12) before and after the elements
// it holds, in every encoding.
//
// Conventions of the files read: the character encoding writes the points
// of POLYLINE and POLYGON after the first as steps (returned as absolute
// points unless asked otherwise), a COLOUR TABLE with an extra integer 0
// after its start index (dropped here), and an extra ESC "\" after the
// BEGIN METAFILE opcode (skipped).
#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kvgl::testing {

// One element as read. `numbers` holds every numeric parameter flattened in reading order, so a
// point adds two entries (x, y) and a direct colour adds three. The clear-text reader sets `cls`
// and `id` to -1 for a name it does not know.
struct CgmElement {
    int cls = 0, id = 0;
    std::vector<double> numbers;
    std::vector<std::string> strings;
};
using CgmList = std::vector<CgmElement>;

// Parameter kinds: I integer, index, colour index or enumeration; R real;
// F the SCALING MODE factor (IEEE in binary); P point; C direct colour;
// S string; a group in brackets repeats to the end of the element.
inline std::string cgm_signature(int cls, int id) {
    // Keyed by (class, id). An element missing from the table gets an empty signature, so `walk`
    // reads nothing and the element is listed with no parameters. For example, (4, 9) "PPPIIII[I]"
    // reads three corner points and four integers, then integers to the end of the data.
    static const std::map<std::pair<int, int>, std::string> kinds{
        {{0, 1}, "S"}, {{0, 3}, "S"}, {{1, 1}, "I"}, {{1, 2}, "S"}, {{1, 3}, "I"}, {{1, 4}, "[I]"}, {{1, 5}, "[I]"}, {{1, 6}, "[I]"}, {{1, 7}, "I"}, {{1, 8}, "I"}, {{1, 9}, "I"}, {{1, 10}, "CC"}, {{1, 11}, "[I]"}, {{1, 14}, "[IS]"}, {{2, 1}, "IF"}, {{2, 4}, "I"}, {{2, 6}, "PP"}, {{2, 7}, "C"}, {{3, 2}, "[I]"}, {{4, 1}, "[P]"}, {{4, 3}, "[P]"}, {{4, 4}, "PIS"}, {{4, 7}, "[P]"}, {{4, 9}, "PPPIIII[I]"}, {{4, 12}, "PR"}, {{4, 15}, "PPPR"}, {{5, 2}, "I"}, {{5, 3}, "R"}, {{5, 4}, "I"}, {{5, 6}, "I"}, {{5, 7}, "R"}, {{5, 8}, "I"}, {{5, 10}, "I"}, {{5, 11}, "I"}, {{5, 12}, "R"}, {{5, 13}, "R"}, {{5, 14}, "I"}, {{5, 15}, "R"}, {{5, 16}, "RRRR"}, {{5, 19}, "I"}, {{5, 22}, "I"}, {{5, 23}, "I"}, {{5, 24}, "I"}, {{5, 25}, "I"}, {{5, 32}, "IIII[I]"}, {{5, 33}, "RRRR"}, {{5, 34}, "I[C]"}};
    const auto it = kinds.find({cls, id});
    return it == kinds.end() ? std::string() : it->second;
}

namespace cgm_detail {

// Walks a signature: next(kind) reads one parameter of that kind and
// returns false when the element has no more data.
template <typename Reader>
inline void walk(const std::string& signature, Reader&& next, const std::function<bool()>& more) {
    // With no '[' the find gives npos, and `substr(0, npos)` makes the whole signature the fixed
    // part.
    const std::size_t open = signature.find('[');
    const std::string fixed = signature.substr(0, open);
    // `more()` is asked before each parameter. An element shorter than its signature stops
    // quietly, keeping the numbers already read, with no error.
    for (char kind : fixed)
        if (!more() || !next(kind)) return;
    if (open == std::string::npos) return;
    // The bracketed group repeats while data remains. A group cut short at the end stops at the
    // first kind that `more()` or `next()` refuses.
    const std::string group = signature.substr(open + 1, signature.find(']') - open - 1);
    while (more())
        for (char kind : group)
            if (!more() || !next(kind)) return;
}

}  // namespace cgm_detail

// ---- binary ----------------------------------------------------------------------------

inline CgmList decode_cgm_binary(const std::string& file, std::string* error = nullptr) {
    CgmList list;
    // Each byte is turned into 0..255 through unsigned char, so bytes of 0x80 and above do not
    // sign-extend when combined into words.
    auto byte = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(file[k])); };
    std::size_t at = 0;
    // Each element needs two header bytes. A single byte left at the end is ignored.
    while (at + 1 < file.size()) {
        const unsigned word = byte(at) * 256 + byte(at + 1);
        at += 2;
        CgmElement e;
        // The header word holds the class in its top 4 bits, the id in the next 7 and the length
        // in the low 5. For example, 0x40FF gives class 4, id 7 and length 31.
        e.cls = static_cast<int>(word >> 12);
        e.id = static_cast<int>((word >> 5) & 127);
        // A length of 31 means the real length follows in a partition word.
        std::size_t length = word & 31;
        std::string data;
        bool more_parts = false;
        do {
            // A partition word sets bit 15 when another partition follows and holds the length in
            // the low 15 bits. For example, 0xFFF8 announces a continued partition of 0x7FF8 =
            // 32760 bytes.
            if (length == 31 || more_parts) {
                // If the file ends where a partition word is due, the loop stops and the data
                // gathered so far is still decoded.
                if (at + 1 >= file.size()) break;
                const unsigned l = byte(at) * 256 + byte(at + 1);
                at += 2;
                more_parts = (l & 0x8000u) != 0;
                length = l & 0x7FFFu;
            }
            // An element that runs past the end is dropped. The elements before it are returned,
            // and the message is stored when `error` is given.
            if (at + length > file.size()) {
                if (error != nullptr) *error = "element runs past the end of the file";
                return list;
            }
            data += file.substr(at, length);
            at += length;
            // Odd-length data is followed by one pad byte, so the next header starts on an even
            // offset.
            if (length % 2 == 1) ++at;
        } while (more_parts);
        // Class 0 id 0 is the no-op element and is not listed.
        if (e.cls == 0 && e.id == 0) continue;
        // The data of the defaults replacement is itself a run of binary elements, decoded by
        // recursion with the same `error`. Both entries (1, 12) carry no parameters.
        if (e.cls == 1 && e.id == 12) {
            // The defaults replacement holds its elements: listed between
            // two entries of its own, as the other encodings list it.
            list.push_back(e);
            for (CgmElement& inner : decode_cgm_binary(data, error)) list.push_back(std::move(inner));
            list.push_back(e);
            continue;
        }
        std::size_t p = 0;
        auto b = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(data[k])); };
        // Reads a big-endian signed 16-bit value. The bytes FF FE give -2.
        auto int16 = [&]() {
            const auto v = static_cast<std::int16_t>(static_cast<std::uint16_t>(b(p) * 256 + b(p + 1)));
            p += 2;
            return static_cast<double>(v);
        };
        // Reads 32-bit fixed point: a signed whole part, then an unsigned fraction over 65536. The
        // bytes 00 00 80 00 give 0.5, and FF FF 80 00 give -1 + 0.5 = -0.5.
        auto fixed = [&]() {
            const double whole = int16();
            const double fraction = (b(p) * 256 + b(p + 1)) / 65536.0;
            p += 2;
            return whole + fraction;
        };
        auto next = [&](char kind) {
            // Gives the bytes a kind needs: I 2, R and F 4, P 8, C 3. For S it is only the count
            // byte. When fewer bytes remain, `next` returns false and the walk ends.
            const std::size_t need = kind == 'I' ? 2 : kind == 'R' || kind == 'F' ? 4
                                                   : kind == 'P'                  ? 8
                                                   : kind == 'C'                  ? 3
                                                                                  : 1;
            if (p + need > data.size()) return false;
            switch (kind) {
                case 'I': e.numbers.push_back(int16()); break;
                case 'R': e.numbers.push_back(fixed()); break;
                case 'P':
                    e.numbers.push_back(fixed());
                    e.numbers.push_back(fixed());
                    break;
                case 'C':
                    // A direct colour is three one-byte components, pushed as 0..255.
                    for (int k = 0; k < 3; ++k) e.numbers.push_back(b(p++));
                    break;
                case 'F': {
                    std::uint32_t bits = 0;
                    // The four bytes are joined big-endian and their bit pattern is copied into
                    // the host's float.
                    for (int k = 0; k < 4; ++k) bits = bits * 256 + b(p++);
                    float f;
                    std::memcpy(&f, &bits, 4);
                    e.numbers.push_back(f);
                    break;
                }
                case 'S': {
                    // A string is one count byte followed by that many characters, checked against
                    // the end of the data.
                    const std::size_t n = b(p++);
                    if (p + n > data.size()) return false;
                    e.strings.push_back(data.substr(p, n));
                    p += n;
                    break;
                }
                default: return false;
            }
            return true;
        };
        // The element has more parameters while `p` is inside its data.
        cgm_detail::walk(cgm_signature(e.cls, e.id), next, [&] { return p < data.size(); });
        list.push_back(std::move(e));
    }
    return list;
}

// ---- character ---------------------------------------------------------------------------

inline bool cgm_opcode_byte(unsigned c) { return c >= 0x20 && c <= 0x3F; }

// Bytes between elements that are not opcodes (newlines, padding) are stepped over one at a time.
inline CgmList decode_cgm_character(const std::string& file, bool steps_as_written = false) {
    CgmList list;
    auto byte = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(file[k])); };
    std::size_t at = 0;
    while (at < file.size()) {
        const unsigned c = byte(at);
        if (!cgm_opcode_byte(c)) {
            ++at;
            continue;
        }
        CgmElement e;
        // Single-byte opcodes 0x20..0x2F are class 4 with id c - 0x1F: 0x20 gives 1 and 0x26 gives
        // 7.
        if (c < 0x30) {
            e.cls = 4;
            e.id = static_cast<int>(c) - 0x1F;
            ++at;
        } else {
            // A lone first opcode byte at the end of the file ends decoding.
            if (at + 1 >= file.size()) break;
            const int s = static_cast<int>(byte(at + 1));
            at += 2;
            switch (c) {
                case 0x30:
                    e.cls = 0;
                    e.id = s - 0x1F;
                    break;
                case 0x31:
                    e.cls = 1;
                    // Both 0x2B and 0x2C give 12, the start and end of the defaults replacement.
                    // Above them the ids go on past 12: 0x2A gives 11 and 0x2D gives 13.
                    e.id = s == 0x2B || s == 0x2C ? 12 : s <= 0x2A ? s - 0x1F
                                                                   : s - 0x20;
                    break;
                case 0x32:
                    e.cls = 2;
                    e.id = s - 0x1F;
                    break;
                case 0x33:
                    e.cls = 3;
                    e.id = s - 0x1F;
                    break;
                case 0x34:
                    e.cls = 4;
                    // Two-byte class 4 ids are offset: 0x20 gives 12 (CIRCLE).
                    e.id = s - 0x14;
                    break;
                case 0x35:
                    e.cls = 5;
                    // Here 0x20 gives 1, 0x27 gives 8 and 0x30 gives 9.
                    e.id = s <= 0x27 ? s - 0x1F : s - 0x27;
                    break;
                case 0x36:
                    e.cls = 5;
                    // Here 0x20 gives 21, and 0x30 gives 34 (COLOUR TABLE).
                    e.id = s <= 0x2C ? s - 0x0B : s - 0x0E;
                    break;
                // Every other first byte, 0x37..0x3F, is listed as class 7 with id s - 0x20.
                default:
                    e.cls = 7;
                    e.id = s - 0x20;
                    break;
            }
        }
        // The parameter bytes run to the next opcode outside a string.
        std::string data;
        // A string (ESC X ... ESC \) is copied whole, so string bytes in 0x20..0x3F or newlines
        // inside it do not end the element. A string with no terminator runs to the end of the
        // file.
        while (at < file.size()) {
            const unsigned d = byte(at);
            if (d == 0x1B && at + 1 < file.size() && file[at + 1] == 'X') {
                const std::size_t end = file.find("\x1B\\", at + 2);
                const std::size_t stop = end == std::string::npos ? file.size() : end + 2;
                data += file.substr(at, stop - at);
                at = stop;
                continue;
            }
            if (d == 10 || cgm_opcode_byte(d)) break;
            data += file[at++];
        }
        if (e.cls == 0 && e.id == 1 && data.rfind("\x1B\\", 0) == 0) data.erase(0, 2);
        std::size_t p = 0;
        auto b = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(data[k])); };
        // A basic number starts at a byte of 0x40 or above. In that byte, bit 0x20 means more
        // bytes follow, 0x10 is the sign and the low 4 bits are the top digits. Each later byte
        // adds 5 bits. For example, 0x61 0x45 gives 1 × 32 + 5 = 37.
        auto basic = [&](double& value) {
            if (p >= data.size() || b(p) < 0x40) return false;
            const bool negative = (b(p) & 0x10) != 0;
            double m = b(p) & 0x0F;
            bool more = (b(p) & 0x20) != 0;
            ++p;
            while (more && p < data.size()) {
                m = m * 32 + (b(p) & 0x1F);
                more = (b(p) & 0x20) != 0;
                ++p;
            }
            value = negative ? -m : m;
            return true;
        };
        // Only POLYLINE (4, 1) and POLYGON (4, 7) are written as steps. With `steps_as_written`
        // the steps are returned as read.
        const bool steps = !steps_as_written && e.cls == 4 && (e.id == 1 || e.id == 7);
        int points_read = 0;
        bool dropped_zero = false;
        auto next = [&](char kind) {
            double v = 0, w = 0;
            switch (kind) {
                case 'I':
                    if (!basic(v)) return false;
                    e.numbers.push_back(v);
                    // In COLOUR TABLE the integer after the start index is read once and thrown
                    // away, so the numbers run start index, then colours.
                    if (e.cls == 5 && e.id == 34 && !dropped_zero) {
                        dropped_zero = true;
                        if (!basic(v)) return false;
                    }
                    return true;
                case 'R':
                case 'F':
                    if (!basic(v)) return false;
                    // Reals are fixed point with 16 fraction bits: 98304 gives 1.5.
                    e.numbers.push_back(v / 65536.0);
                    return true;
                case 'P':
                    if (!basic(v) || !basic(w)) return false;
                    v /= 65536.0;
                    w /= 65536.0;
                    // Each point after the first is added to the previous absolute point, already
                    // pushed. The step (0.05, 0) after (0.1, 0.1) gives (0.15, 0.1).
                    if (steps && points_read > 0) {
                        v += e.numbers[e.numbers.size() - 2];
                        w += e.numbers[e.numbers.size() - 1];
                    }
                    ++points_read;
                    e.numbers.push_back(v);
                    e.numbers.push_back(w);
                    return true;
                case 'C': {
                    // Four bytes each hold one bit pair per component, high pair first: bits 5 and
                    // 2 for red, 4 and 1 for green, 3 and 0 for blue. That makes 8 bits per
                    // component.
                    if (p + 4 > data.size()) return false;
                    int r = 0, g = 0, bl = 0;
                    for (int i = 0; i < 4; ++i) {
                        const unsigned x = b(p++);
                        r = r * 4 + static_cast<int>(((x >> 5) & 1) * 2 + ((x >> 2) & 1));
                        g = g * 4 + static_cast<int>(((x >> 4) & 1) * 2 + ((x >> 1) & 1));
                        bl = bl * 4 + static_cast<int>(((x >> 3) & 1) * 2 + (x & 1));
                    }
                    e.numbers.push_back(r);
                    e.numbers.push_back(g);
                    e.numbers.push_back(bl);
                    return true;
                }
                case 'S': {
                    // A string must start with ESC X and end at ESC \. Only the characters between
                    // them are kept.
                    if (p + 1 >= data.size() || b(p) != 0x1B || data[p + 1] != 'X') return false;
                    const std::size_t end = data.find("\x1B\\", p + 2);
                    if (end == std::string::npos) return false;
                    e.strings.push_back(data.substr(p + 2, end - p - 2));
                    p = end + 2;
                    return true;
                }
                default: return false;
            }
        };
        std::string signature = cgm_signature(e.cls, e.id);
        // In this encoding METAFILE ELEMENT LIST is read as one string instead of integers.
        if (e.cls == 1 && e.id == 11) signature = "S";
        cgm_detail::walk(signature, next, [&] { return p < data.size(); });
        list.push_back(std::move(e));
    }
    return list;
}

// ---- clear text -----------------------------------------------------------------------------

inline CgmList decode_cgm_clear_text(const std::string& file) {
    // Keys are the element names in upper case with underscores and spaces removed. BEGMFDEFAULTS
    // and ENDMFDEFAULTS both give (1, 12), as the other readers list them.
    static const std::map<std::string, std::pair<int, int>> kNames{
        {"BEGMF", {0, 1}}, {"ENDMF", {0, 2}}, {"BEGPIC", {0, 3}}, {"BEGPICBODY", {0, 4}}, {"ENDPIC", {0, 5}}, {"MFVERSION", {1, 1}}, {"MFDESC", {1, 2}}, {"VDCTYPE", {1, 3}}, {"INTEGERPREC", {1, 4}}, {"REALPREC", {1, 5}}, {"INDEXPREC", {1, 6}}, {"COLRPREC", {1, 7}}, {"COLRINDEXPREC", {1, 8}}, {"MAXCOLRINDEX", {1, 9}}, {"COLRVALUEEXT", {1, 10}}, {"MFELEMLIST", {1, 11}}, {"BEGMFDEFAULTS", {1, 12}}, {"ENDMFDEFAULTS", {1, 12}}, {"CHARSETLIST", {1, 14}}, {"SCALEMODE", {2, 1}}, {"MARKERSIZEMODE", {2, 4}}, {"VDCEXT", {2, 6}}, {"BACKCOLR", {2, 7}}, {"VDCREALPREC", {3, 2}}, {"LINE", {4, 1}}, {"MARKER", {4, 3}}, {"TEXT", {4, 4}}, {"POLYGON", {4, 7}}, {"CELLARRAY", {4, 9}}, {"CIRCLE", {4, 12}}, {"ARCCTR", {4, 15}}, {"LINETYPE", {5, 2}}, {"LINEWIDTH", {5, 3}}, {"LINECOLR", {5, 4}}, {"MARKERTYPE", {5, 6}}, {"MARKERSIZE", {5, 7}}, {"MARKERCOLR", {5, 8}}, {"TEXTFONTINDEX", {5, 10}}, {"TEXTPREC", {5, 11}}, {"CHAREXPAN", {5, 12}}, {"CHARSPACE", {5, 13}}, {"TEXTCOLR", {5, 14}}, {"CHARHEIGHT", {5, 15}}, {"CHARORI", {5, 16}}, {"CHARSETINDEX", {5, 19}}, {"INTSTYLE", {5, 22}}, {"FILLCOLR", {5, 23}}, {"HATCHINDEX", {5, 24}}, {"PATINDEX", {5, 25}}, {"PATTABLE", {5, 32}}, {"PATSIZE", {5, 33}}, {"COLRTABLE", {5, 34}}};
    // Enumeration words and their values. Any other token goes through `strtod`, which gives 0 for
    // a word it cannot read.
    static const std::map<std::string, int> kKeywords{
        {"HOLLOW", 0}, {"SOLID", 1}, {"PAT", 2}, {"HATCH", 3}, {"EMPTY", 4}, {"REAL", 1}, {"STROKE", 2}, {"ABSOLUTE", 0}, {"METRIC", 1}, {"STD94", 0}, {"FINAL", 1}};
    CgmList list;
    std::istringstream in(file);
    std::string line;
    // Points at the element that takes parameter lines. It is set just after `push_back` and
    // cleared or reset on each later element line, so it always points at `list.back()`.
    CgmElement* open = nullptr;
    while (std::getline(in, line)) {
        // A line " ;" alone closes the open element.
        if (line == " ;") {
            open = nullptr;
            continue;
        }
        // An element line is one space followed by a non-space. Parameter lines start with at
        // least two spaces. A trailing " ;" means the element has no further lines.
        if (line.size() > 1 && line[0] == ' ' && line[1] != ' ') {
            std::string name;
            bool ends = false;
            std::string rest = line.substr(1);
            if (rest.size() > 2 && rest.compare(rest.size() - 2, 2, " ;") == 0) {
                ends = true;
                rest.resize(rest.size() - 2);
            }
            for (char ch : rest)
                if (ch != '_' && ch != ' ') name += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            const auto it = kNames.find(name);
            CgmElement e;
            // An unknown name is still listed, as (-1, -1), so the element counts of the encodings
            // stay comparable.
            e.cls = it == kNames.end() ? -1 : it->second.first;
            e.id = it == kNames.end() ? -1 : it->second.second;
            list.push_back(e);
            open = ends ? nullptr : &list.back();
            continue;
        }
        if (open == nullptr) continue;
        std::size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        const std::string v = line.substr(first);
        if (v[0] == '"') {
            std::string s;
            // A doubled quote inside a string gives one quote. The first single quote ends the
            // string, and anything after it is ignored.
            for (std::size_t k = 1; k < v.size(); ++k) {
                if (v[k] == '"') {
                    if (k + 1 < v.size() && v[k + 1] == '"') {
                        s += '"';
                        ++k;
                        continue;
                    }
                    break;
                }
                s += v[k];
            }
            open->strings.push_back(s);
        } else if (v[0] == '(' || v.find(',') != std::string::npos) {
            std::string t;
            for (char ch : v) t += ch == '(' || ch == ')' || ch == ',' ? ' ' : ch;
            std::istringstream values(t);
            std::string token;
            while (values >> token) open->numbers.push_back(std::strtod(token.c_str(), nullptr));
        } else {
            std::istringstream values(v);
            std::string token;
            while (values >> token) {
                const auto k = kKeywords.find(token);
                open->numbers.push_back(k != kKeywords.end() ? k->second : std::strtod(token.c_str(), nullptr));
            }
        }
    }
    return list;
}

// Mode 3 is binary and 4 is clear text. Any other mode is read as the character encoding.
inline CgmList decode_cgm(const std::string& file, int mode) {
    if (mode == 3) return decode_cgm_binary(file);
    if (mode == 4) return decode_cgm_clear_text(file);
    return decode_cgm_character(file);
}

// The elements as text, one a line (test messages).
inline std::string cgm_listing(const CgmList& list) {
    std::ostringstream out;
    for (const CgmElement& e : list) {
        out << e.cls << "," << e.id << ":";
        for (double v : e.numbers) out << " " << v;
        for (const std::string& s : e.strings) out << " \"" << s << "\"";
        out << "\n";
    }
    return out.str();
}

// "" when the two lists hold the same elements with numbers within
// abs + rel x magnitude; the descriptor elements whose values depend on
// the encoding (VDC type to element list, VDC REAL PRECISION) and the
// metafile name (the clock) are compared by class and id only.
inline std::string compare_cgm(const CgmList& a, const CgmList& b, double abs_tol = 1e-4, double rel_tol = 1e-4) {
    // On a count mismatch, both listings are appended to locate the difference.
    if (a.size() != b.size())
        return "element counts " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + "\n" +
               cgm_listing(a) + "----\n" + cgm_listing(b);
    for (std::size_t k = 0; k < a.size(); ++k) {
        const CgmElement& x = a[k];
        const CgmElement& y = b[k];
        const std::string where = "element " + std::to_string(k) + " (" + std::to_string(x.cls) + "," +
                                  std::to_string(x.id) + ")";
        if (x.cls != y.cls || x.id != y.id) return where + " differs in class or id";
        // The elements named in the comment above are matched by class and id only: class 1 ids
        // 3..11, class 3 id 2 and class 0 id 1.
        if ((x.cls == 1 && x.id >= 3 && x.id <= 11) || (x.cls == 3 && x.id == 2) || (x.cls == 0 && x.id == 1))
            continue;
        // Strings must match exactly. Only numbers get a tolerance.
        if (x.numbers.size() != y.numbers.size() || x.strings != y.strings) return where + " differs";
        for (std::size_t i = 0; i < x.numbers.size(); ++i) {
            // The limit grows with the larger magnitude. With abs 1e-4 and rel 1e-4, 100 against
            // 100.015 allows about 0.0101 and fails.
            const double m = std::max(std::fabs(x.numbers[i]), std::fabs(y.numbers[i]));
            if (std::fabs(x.numbers[i] - y.numbers[i]) > abs_tol + rel_tol * m)
                return where + " number " + std::to_string(i) + ": " + std::to_string(x.numbers[i]) + " vs " +
                       std::to_string(y.numbers[i]);
        }
    }
    return "";
}

}  // namespace kvgl::testing
