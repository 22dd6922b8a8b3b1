// The CGM element encoder: element headers and ends, and the parameter
// kinds (integers, reals, points, direct colours, strings, enumerations) in
// the character, binary and clear-text encodings.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics/drivers/cgm_driver.hpp"

namespace kvgl::cgm {
namespace {

// Clear-text element names by class, ids from 1.
constexpr std::array<std::string_view, 5> kNames0{"Beg_MF", "End_MF", "BegPic", "BegPicBody", "EndPic"};
constexpr std::array<std::string_view, 15> kNames1{
    "MF_Version", "MF_Desc", "VDC_Type", "INTEGER_Prec", "REAL_Prec",
    "INDEX_Prec", "ColrPrec", "ColrIndexPrec", "MaxColrIndex", "ColrValueExt",
    "MF_ElemList", "BegMF_Defaults ;", "FontList", "CharSetList", "CharCoding"};
constexpr std::array<std::string_view, 7> kNames2{"ScaleMode", "ColrMode", "LineWidthMode", "MarkerSizeMode",
                                                  "EdgeWidthMode", "VDC_Ext", "BackColr"};
constexpr std::array<std::string_view, 6> kNames3{"VDC_IntegerPrec", "VDC_RealPrec", "AUX_Colr",
                                                  "Transparency", "ClipRect", "Clip"};
constexpr std::array<std::string_view, 19> kNames4{
    "Line", "DisjtLine", "Marker", "Text", "RestrText", "ApndText", "Polygon",
    "PolygonSet", "CellArray", "GDP", "Rect", "Circle", "Arc3pt", "Arc3ptClose",
    "ArcCtr", "ArcCtrClose", "Ellipse", "EllipArc", "EllipArcClose"};
constexpr std::array<std::string_view, 35> kNames5{
    "LineIndex", "LineType", "LineWidth", "LineColr", "MarkerIndex", "MarkerType", "MarkerSize",
    "MarkerColr", "TextIndex", "TextFontIndex", "TextPrec", "CharExpan", "CharSpace", "TextColr",
    "CharHeight", "CharOri", "TextPath", "TextAlign", "CharSetIndex", "AltCharSetIndex", "FillIndex",
    "IntStyle", "FillColr", "HatchIndex", "PatIndex", "EdgeIndex", "EdgeType", "EdgeWidth",
    "EdgeColr", "EdgeVis", "FillRefPt", "PatTable", "PatSize", "ColrTable", "ASF"};
constexpr std::array<std::string_view, 1> kNames6{"ESCAPE"};
constexpr std::array<std::string_view, 2> kNames7{"Message", "ApplData"};

template <std::size_t N>
std::string_view pick(const std::array<std::string_view, N>& names, int id) {
    // Ids outside 1..N give an empty name, so an unknown element is written in clear text as a
    // record holding a lone space.
    return id >= 1 && id <= static_cast<int>(N) ? names[static_cast<std::size_t>(id - 1)] : std::string_view{};
}

// Classes outside 0..7 also give an empty name.
std::string_view element_name(int cls, int id) {
    switch (cls) {
        case 0: return pick(kNames0, id);
        case 1: return pick(kNames1, id);
        case 2: return pick(kNames2, id);
        case 3: return pick(kNames3, id);
        case 4: return pick(kNames4, id);
        case 5: return pick(kNames5, id);
        case 6: return pick(kNames6, id);
        case 7: return pick(kNames7, id);
        default: return {};
    }
}

// Only the low eight bits are kept, so put_byte(0x1FF) stores 0xFF.
void put_byte(int b) { st().bytes.push_back(b & 0xFF); }

// One clear-text record.
void record(std::string_view text) {
    auto& bytes = st().bytes;
    for (char c : text) bytes.push_back(static_cast<unsigned char>(c));
    bytes.push_back('\n');
}

// The buffer may be written when no element awaits its length.
bool may_flush() {
    // Binary defaults are held whole until they close: their header position is saved and patched
    // at the end. Flushing earlier would move those positions out of the buffer.
    const CGM_DRIVER_STATE& s = st();
    return !s.element_open && !(s.mode == 3 && s.defaults_open);
}

void write_out() {
    CGM_DRIVER_STATE& s = st();
    // The buffer is cleared even when no output is active, so its bytes are then dropped.
    if (s.bytes.empty()) return;
    if (s.output.active()) s.output.write(s.bytes, static_cast<int>(s.bytes.size()));
    s.bytes.clear();
}

void flush_above_threshold() {
    // Writes only when the size strictly exceeds the threshold and no element is waiting for its
    // length.
    if (static_cast<int>(st().bytes.size()) > st().threshold && may_flush()) write_out();
}

// ISO 8632-2 basic format: the magnitude in 5-bit groups, the first byte
// carrying the sign and four data bits, every byte but the last flagged.
void put_basic(std::uint64_t magnitude, bool negative, int groups) {
    // At most eight groups fit g. k ends as the count of groups up to the highest non-zero one, at
    // least 1, so zero gives the single byte 0x40.
    std::array<int, 8> g{};
    int k = 1;
    for (int i = 0; i < groups; ++i) {
        g[static_cast<std::size_t>(i)] = static_cast<int>((magnitude >> (5 * i)) & 31u);
        if (g[static_cast<std::size_t>(i)] != 0) k = i + 1;
    }
    std::vector<int> out;
    // The first byte has only four data bits, so a top group of 16 or more needs a leading zero
    // group. For 20: out is {0, 20} and the bytes are 0x60 (0x70 if negative) and 0x54.
    if (g[static_cast<std::size_t>(k - 1)] >= 16) out.push_back(0);
    for (int i = k - 1; i >= 0; --i) out.push_back(g[static_cast<std::size_t>(i)]);
    for (std::size_t i = 0; i < out.size(); ++i) {
        int b = 0x40 + out[i];
        if (i == 0 && negative) b += 0x10;
        if (i + 1 < out.size()) b += 0x20;
        put_byte(b);
    }
}

void put_int16(int v) {
    // Big-endian two's complement; out-of-range values wrap through the int16 cast, so callers
    // clamp first. For example, -1 gives FF FF.
    const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    put_byte(u >> 8);
    put_byte(u & 0xFF);
}

// The clear-text real: 5 significant digits in an 11-character field.
std::string real_text(float value) {
    // Non-finite values print as zero, which gives "     0.0000".
    double x = std::isfinite(value) ? static_cast<double>(value) : 0.0;
    const double a = std::fabs(x);
    char field[48];
    if (a == 0.0) {
        std::snprintf(field, sizeof field, "%11.4f", 0.0);
    } else {
        // The decade after rounding to 5 significant digits.
        char e_form[32];
        // The exponent is read after %.4e has rounded, so 99999.5 becomes 1.0000e+05, has e = 5,
        // and takes the E form.
        std::snprintf(e_form, sizeof e_form, "%.4e", a);
        const char* mark = std::strchr(e_form, 'e');
        const int e = mark != nullptr ? std::atoi(mark + 1) : 0;
        // 4 - e decimals keep five significant digits: 123.456 has e = 2 and prints as "
        // 123.46". The minimum of one decimal gives 12345.6 six.
        if (e >= -4 && e <= 4)
            std::snprintf(field, sizeof field, "%11.*f", std::max(1, 4 - e), x);
        else
            std::snprintf(field, sizeof field, "%11.4E", x);
    }
    return field;
}

std::string padded_int(int v, int width) {
    char field[32];
    // Right-justified to the width; wider numbers are not cut.
    std::snprintf(field, sizeof field, "%*d", width, v);
    return field;
}

// Binary: writes the parameter length L into the reserved header cells.
void patch_binary_length() {
    CGM_DRIVER_STATE& s = st();
    auto& b = s.bytes;
    const std::size_t hp = s.header_position;
    const std::size_t ps = s.parameter_start;
    // The cells at hp..hp+3 hold the two header bytes and two reserved zeros. The length counts
    // the bytes after them.
    const std::size_t length = b.size() - ps;
    const int h1 = b[hp], h2 = b[hp + 1];
    // Short form: two zero bytes come first, then the header word with the length in its low five
    // bits. Class 4 id 1 with 6 bytes gives 00 00 40 26.
    if (length <= 30) {
        b[hp] = 0;
        b[hp + 1] = 0;
        b[hp + 2] = h1;
        b[hp + 3] = (h2 & 0xE0) | static_cast<int>(length);
    } else if (length <= 32767) {
        b[hp + 1] = (h2 & 0xE0) | 31;
        b[hp + 2] = static_cast<int>(length >> 8);
        b[hp + 3] = static_cast<int>(length & 0xFF);
    } else {
        // Partitioned long form: partitions of 32760 bytes (4095 points),
        // the partition flag in every length word but the last.
        constexpr std::size_t kPart = 32760;
        // The parameters are copied out and the buffer is cut back to the header word, so each
        // partition can be preceded by its own length word. For 40000 bytes the words are 0xFFF8
        // and then 0x1C48.
        std::vector<std::int32_t> data(b.begin() + static_cast<std::ptrdiff_t>(ps), b.end());
        b.resize(hp + 2);
        b[hp + 1] = (h2 & 0xE0) | 31;
        for (std::size_t at = 0; at < data.size(); at += kPart) {
            const std::size_t n = std::min(kPart, data.size() - at);
            const bool more = at + n < data.size();
            const std::size_t word = n | (more ? 0x8000u : 0u);
            b.push_back(static_cast<int>(word >> 8));
            b.push_back(static_cast<int>(word & 0xFF));
            b.insert(b.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                     data.begin() + static_cast<std::ptrdiff_t>(at + n));
        }
    }
    // An odd length gets one pad byte, so the next element starts on an even byte.
    if (length % 2 == 1) b.push_back(0);
}

}  // namespace

void CGM_ELEMENT_HEADER(int cls, int id) {
    CGM_DRIVER_STATE& s = st();
    // Class 1 id 12 is called twice, to open and to close the defaults, and each call toggles
    // defaults_open.
    const bool defaults = cls == 1 && id == 12;
    // Mode 2 is the character encoding, mode 3 the binary one, and any other mode clear text.
    if (s.mode == 2) {
        flush_above_threshold();
        int first = 0, second = -1;
        switch (cls) {
            case 0:
                first = 0x30;
                second = id + 0x1F;
                break;
            case 1:
                first = 0x31;
                if (id <= 11)
                    second = id + 0x1F;
                else if (id == 12)
                    second = s.defaults_open ? 0x2C : 0x2B;
                else
                    second = id + 0x20;
                break;
            case 2:
                first = 0x32;
                second = id + 0x1F;
                break;
            case 3:
                first = 0x33;
                second = id + 0x1F;
                break;
            case 4:
                // Class 4 ids up to 11 take one opcode byte (Line is 0x20). Larger ids take two:
                // Circle is 0x34 0x20.
                if (id <= 11)
                    first = id + 0x1F;
                else {
                    first = 0x34;
                    second = id + 0x14;
                }
                break;
            case 5:
                // Class 5 spans two first bytes: id 9 gives 0x35 0x30, id 21 gives 0x36 0x20, and
                // id 34 gives 0x36 0x30.
                if (id <= 8) {
                    first = 0x35;
                    second = id + 0x1F;
                } else if (id <= 20) {
                    first = 0x35;
                    second = id + 0x27;
                } else if (id <= 33) {
                    first = 0x36;
                    second = id + 0x0B;
                } else {
                    first = 0x36;
                    second = id + 0x0E;
                }
                break;
            case 6:
                first = 0x37;
                second = id < 0 ? 0x30 : id + 0x1F;
                break;
            default:
                first = 0x37;
                second = id + 0x20;
                break;
        }
        put_byte(first);
        if (second >= 0) put_byte(second);
        // BEGIN METAFILE carries an extra string terminator before its name.
        if (cls == 0 && id == 1) {
            put_byte(0x1B);
            put_byte('\\');
        }
        if (defaults) {
            // On opening nothing is left awaiting an end. On closing the caller's CGM_END_ELEMENT
            // ends the element.
            s.element_open = s.defaults_open;  // the end element follows
            s.defaults_open = !s.defaults_open;
        } else {
            s.element_open = true;
        }
    } else if (s.mode == 3) {
        // Closing the defaults restores their saved header position, so CGM_END_ELEMENT patches
        // one length over every element written inside them.
        if (defaults && s.defaults_open) {
            s.header_position = s.saved_header_position;
            s.parameter_start = s.saved_parameter_start;
            s.defaults_open = false;
            s.length_done = false;
            s.element_open = true;
            return;
        }
        if (defaults)
            write_out();
        else
            flush_above_threshold();
        s.header_position = s.bytes.size();
        s.length_done = false;
        s.announced_length = -1;
        // Class in the top four bits, id in the next seven, and length bits left zero. Class 4 id
        // 1 gives 0x40 0x20, followed by the two reserved length cells.
        put_byte((cls * 4096 + id * 32) >> 8);
        put_byte((cls * 4096 + id * 32) & 0xFF);
        put_byte(0);
        put_byte(0);
        s.parameter_start = s.bytes.size();
        if (defaults) {
            s.saved_header_position = s.header_position;
            s.saved_parameter_start = s.parameter_start;
            s.defaults_open = true;
        } else {
            s.element_open = true;
        }
    } else {
        std::string_view name = element_name(cls, id);
        if (defaults) {
            if (s.defaults_open) {
                // Opening writes "BegMF_Defaults ;" with its own terminator and leaves no element
                // open. Closing writes EndMF_Defaults and then needs CGM_END_ELEMENT.
                name = "EndMF_Defaults";
                s.element_open = true;
            }
            s.defaults_open = !s.defaults_open;
        } else {
            s.element_open = true;
        }
        std::string line = " ";
        line += name;
        record(line);
    }
}

void CGM_END_ELEMENT() {
    CGM_DRIVER_STATE& s = st();
    if (s.mode == 2) {
        put_byte(10);
    } else if (s.mode == 3) {
        // length_done keeps a second end from patching the same header twice.
        if (!s.length_done) patch_binary_length();
        s.length_done = true;
    } else {
        record(" ;");
    }
    s.element_open = false;
    s.announced_length = -1;
    flush_above_threshold();
}

void CGM_PUT_INTEGERS(std::span<const int> values) {
    CGM_DRIVER_STATE& s = st();
    if (s.mode == 2) {
        for (int v : values) {
            // Three 5-bit groups hold 15 bits, hence the clamp to ±32767. Binary allows -32768.
            const int c = std::clamp(v, -32767, 32767);
            put_basic(static_cast<std::uint64_t>(std::abs(c)), c < 0, 3);
        }
    } else if (s.mode == 3) {
        for (int v : values) put_int16(std::clamp(v, -32768, 32767));
    } else if (values.size() == 1) {
        // One value is written as a single record; several values are written in rows of eight, so
        // ten values give rows of 8 and 2.
        record("    " + padded_int(values[0], 6));
    } else {
        for (std::size_t at = 0; at < values.size(); at += 8) {
            std::string line = "  ";
            for (std::size_t k = at; k < std::min(values.size(), at + 8); ++k) line += "  " + padded_int(values[k], 6);
            record(line);
        }
    }
}

void CGM_PUT_INTEGER(int value) { CGM_PUT_INTEGERS(std::span<const int>(&value, 1)); }

namespace {
void put_real_parameter(float value) {
    CGM_DRIVER_STATE& s = st();
    const double x = std::isfinite(value) ? static_cast<double>(value) : 0.0;
    if (s.mode == 2) {
        const double a = std::fabs(x);
        std::uint64_t n = 0, b = 0, f = 0;
        // Fixed point in seven groups: 19 integer bits, then 16 fraction bits split as the half
        // bit b and 15 bits f. For 2.75: n=2, b=1, f=16384, m=0x2C000. 524288 and above saturate.
        if (a >= 524288.0) {
            n = 524287;
            b = 1;
            f = 32767;
        } else {
            n = static_cast<std::uint64_t>(a);
            const double twice = 2.0 * (a - static_cast<double>(n));
            b = static_cast<std::uint64_t>(twice);
            f = static_cast<std::uint64_t>((twice - static_cast<double>(b)) * 32768.0);
        }
        const std::uint64_t m = (n << 16) | (b << 15) | f;
        // The sign is set only when m is non-zero, so tiny negatives do not give a negative zero.
        put_basic(m, x < 0.0 && m != 0, 7);
    } else if (s.mode == 3) {
        // Two words: the floor as a signed whole part and the fraction in 16 bits. For -2.25:
        // w=-3, frac 0.75, giving FF FD C0 00. Values of 32768 and above saturate to 7F FF FF FF.
        if (x >= 32768.0) {
            for (int k = 0; k < 4; ++k) put_byte(k == 0 ? 0x7F : 0xFF);
            return;
        }
        const double c = std::max(x, -32768.0);
        const double w = std::floor(c);
        const double frac = c - w;
        const auto b = static_cast<int>(2.0 * frac);
        const auto f = static_cast<int>((2.0 * frac - b) * 32768.0);
        put_int16(static_cast<int>(w));
        put_int16(b * 32768 + f);
    } else {
        record("    " + real_text(static_cast<float>(x)));
    }
}
}  // namespace

void CGM_PUT_REAL(float value) { put_real_parameter(value); }

void CGM_PUT_POINT(float x, float y) {
    if (st().mode == 4) {
        // Clear text writes a point as one "(x,y)" record; the other modes write two reals.
        record("    (" + real_text(x) + "," + real_text(y) + ")");
    } else {
        put_real_parameter(x);
        put_real_parameter(y);
    }
}

void CGM_PUT_COLOUR(int red, int green, int blue) {
    CGM_DRIVER_STATE& s = st();
    const int r = std::clamp(red, 0, 255), g = std::clamp(green, 0, 255), b = std::clamp(blue, 0, 255);
    if (s.mode == 2) {
        // Four bytes, each carrying two bits of every component, highest bits first. Pure red
        // (255,0,0) gives 0x64 four times.
        for (int i = 0; i < 4; ++i) {
            const int hi = 7 - 2 * i, lo = 6 - 2 * i;
            put_byte(0x40 + ((r >> hi) & 1) * 32 + ((g >> hi) & 1) * 16 + ((b >> hi) & 1) * 8 + ((r >> lo) & 1) * 4 +
                     ((g >> lo) & 1) * 2 + ((b >> lo) & 1));
        }
    } else if (s.mode == 3) {
        put_byte(r);
        put_byte(g);
        put_byte(b);
    } else {
        record("    " + padded_int(r, 3) + "," + padded_int(g, 3) + "," + padded_int(b, 3));
    }
}

void CGM_PUT_STRING(std::string_view characters) {
    CGM_DRIVER_STATE& s = st();
    if (s.mode == 2) {
        put_byte(0x1B);
        put_byte('X');
        for (char c : characters) put_byte(static_cast<unsigned char>(c));
        put_byte(0x1B);
        put_byte('\\');
    } else if (s.mode == 3) {
        // The count is one byte, so longer strings are cut to 254 characters.
        const std::size_t n = std::min<std::size_t>(characters.size(), 254);
        put_byte(static_cast<int>(n));
        for (std::size_t k = 0; k < n; ++k) put_byte(static_cast<unsigned char>(characters[k]));
    } else {
        // A quote inside the string is doubled, as ISO 8632-4 reads it.
        std::string line = "    \"";
        for (char c : characters) {
            line += c;
            // For example, a"b is written as "a""b".
            if (c == '"') line += c;
        }
        line += '"';
        record(line);
    }
}

void CGM_PUT_ENUM(int value, std::string_view keyword) {
    if (st().mode == 4) {
        while (!keyword.empty() && keyword.back() == ' ') keyword.remove_suffix(1);
        record("    " + std::string(keyword));
    } else {
        CGM_PUT_INTEGER(value);
    }
}

void CGM_SET_ELEMENT_LENGTH(int length) {
    // The element is held whole in the buffer: its end writes the length it
    // really has, which the callers keep equal to the one announced.
    if (st().mode == 3) st().announced_length = length;
}

void cgm_put_ieee_real(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    // Big-endian bytes of the float's bits; 1.0f gives 3F 80 00 00.
    for (int k = 3; k >= 0; --k) put_byte(static_cast<int>((bits >> (8 * k)) & 0xFF));
}

void CGM_FLUSH() {
    // While an element or binary defaults are open, the bytes stay buffered for a later flush.
    if (may_flush()) write_out();
}

}  // namespace kvgl::cgm
