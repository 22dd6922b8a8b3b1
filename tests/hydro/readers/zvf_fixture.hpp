// Generator of ZVF results interface files for the reader tests: the
// records are described once and written as a formatted ZVF file, an
// unformatted ZVU file (the layout's own lines, written here byte by byte)
// or a direct-access ZVN file (through the results tests' ZVN writer, in
// either byte order).  onebody() is the reference file of the readers'
// tests: two bodies, three directions and four frequencies listed out of
// order, analytic motion values and a two-line text.
#pragma once

#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "records/results/zvn_writer.hpp"

namespace zvf_test {

struct Record {
    std::string group;               // 8 characters, blank-padded
    int code = 0;                    // type code: 10 * type + number of references
    std::vector<float> words;        // record words 2 ... NW (references first)
    std::vector<std::string> lines;  // text lines of a "TEXT" record
};

class ZvfFile {
public:
    // A record of reals; the references are its first words.
    ZvfFile& add(const std::string& group, int code, std::vector<float> words) {
        Record r;
        r.group = pad(group, 8);
        r.code = code;
        r.words = std::move(words);
        records_.push_back(std::move(r));
        return *this;
    }
    // The "TEXT" record: lines of 72 characters.
    ZvfFile& text(const std::vector<std::string>& lines) {
        Record r;
        r.group = "TEXT    ";
        r.code = 40;
        r.words = {1, 0, static_cast<float>(lines.size()), 72};
        r.lines = lines;
        records_.push_back(std::move(r));
        return *this;
    }
    // A definition line (formatted and unformatted files only) for a group
    // of type 0 with n references and maxima m.
    ZvfFile& definition(const std::string& group, int n, std::array<int, 3> maxima) {
        Record r;
        r.group = pad(group, 8);
        r.code = -1 - n;
        r.words = {static_cast<float>(maxima[0]), static_cast<float>(maxima[1]), static_cast<float>(maxima[2])};
        records_.push_back(std::move(r));
        return *this;
    }

    // The formatted variant: the name in 8 columns, values in fields of 16.
    void write_zvf(const std::string& path) const {
        std::ofstream f(path, std::ios::trunc);
        for (const auto& line : lines()) {
            if (line.is_text) {
                f << line.text << "\n";
                continue;
            }
            std::string s = line.name;
            char b[32];
            for (float v : line.values) {
                std::snprintf(b, sizeof b, "%16.8E", static_cast<double>(v));
                s += b;
            }
            f << s << "\n";
        }
        if (!f) throw std::runtime_error("cannot write " + path);
    }

    // The unformatted variant: one record per line with 4-byte length
    // markers; four values per line, the last one padded with zeros.
    void write_zvu(const std::string& path) const {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        auto record = [&](const std::string& bytes) {
            const auto n = static_cast<std::uint32_t>(bytes.size());
            f.write(reinterpret_cast<const char*>(&n), 4);
            f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            f.write(reinterpret_cast<const char*>(&n), 4);
        };
        for (const auto& line : lines()) {
            if (line.is_text) {
                record(pad(line.text, 72));
                continue;
            }
            std::string bytes = line.name;
            std::vector<float> v = line.values;
            v.resize(4, 0.0f);
            for (float x : v) bytes.append(reinterpret_cast<const char*>(&x), 4);
            record(bytes);
        }
        if (!f) throw std::runtime_error("cannot write " + path);
    }

    // The direct-access variant; definition lines are not needed there.
    void write_zvn(const std::string& path, bool other_order = false) const {
        zvn_test::ZvnWriter w;
        struct Info {
            int code = 0;
            std::array<int, 3> high{1, 1, 1};
            int count = 0;
        };
        std::map<std::string, Info> info;
        std::vector<std::string> order;
        for (const Record& r : records_) {
            if (r.code < 0) continue;
            if (!info.count(r.group)) order.push_back(r.group);
            Info& i = info[r.group];
            i.code = r.code;
            ++i.count;
            const auto refs = refs_of(r, i.count);
            for (int k = 0; k < 3; ++k) i.high[static_cast<std::size_t>(k)] = std::max(i.high[static_cast<std::size_t>(k)], refs[static_cast<std::size_t>(k)]);
        }
        std::map<std::string, int> handle;
        for (const std::string& g : order) {
            const Info& i = info[g];
            handle[g] = w.group(g, i.code, i.high, i.high);
        }
        std::map<std::string, int> seen;
        for (const Record& r : records_) {
            if (r.code < 0) continue;
            const auto refs = refs_of(r, ++seen[r.group]);
            std::vector<zvn_test::Word> body;
            for (float v : r.words) body.push_back({zvn_test::real_word(v), false});
            for (const std::string& l : r.lines) {
                const auto item = zvn_test::ZvnWriter::text_item(pad(l, 72));
                body.insert(body.end(), item.begin(), item.end());
            }
            w.record(handle[r.group], refs, body);
        }
        w.write(path, other_order);
    }

    std::vector<Record>& records() { return records_; }

    static std::string pad(std::string s, std::size_t n) {
        s.resize(n, ' ');
        return s;
    }

private:
    struct Line {
        std::string name;
        std::vector<float> values;
        bool is_text = false;
        std::string text;
        static Line of(std::string name, std::vector<float> values) {
            Line l;
            l.name = std::move(name);
            l.values = std::move(values);
            return l;
        }
        static Line text_line(std::string text) {
            Line l;
            l.is_text = true;
            l.text = std::move(text);
            return l;
        }
    };

    static std::array<int, 3> refs_of(const Record& r, int number) {
        const int n = r.code % 10;
        if (n == 0) return {number, 1, 1};
        std::array<int, 3> refs{1, 1, 1};
        for (int k = 0; k < n && k < static_cast<int>(r.words.size()); ++k)
            refs[static_cast<std::size_t>(k)] = static_cast<int>(std::lround(r.words[static_cast<std::size_t>(k)]));
        return refs;
    }

    std::vector<Line> lines() const {
        std::vector<Line> out;
        for (const Record& r : records_) {
            if (r.code < 0) {
                // V1 = -4: table code (the number of references), maxima.
                const int n = -1 - r.code;
                out.push_back(Line::of(r.group, {-4, static_cast<float>(n), r.words[0], r.words[1]}));
                continue;
            }
            if (r.code == 40) {
                out.push_back(Line::of(r.group, r.words));
                for (const std::string& l : r.lines) out.push_back(Line::text_line(pad(l, 72)));
                continue;
            }
            // Word 1 is the length; four words per line.
            std::vector<float> all{static_cast<float>(r.words.size() + 1)};
            all.insert(all.end(), r.words.begin(), r.words.end());
            for (std::size_t k = 0; k < all.size(); k += 4) {
                Line l = Line::of(k == 0 ? r.group : std::string(8, ' '), {});
                for (std::size_t j = k; j < k + 4 && j < all.size(); ++j) l.values.push_back(all[j]);
                out.push_back(l);
            }
        }
        out.push_back(Line::of("IEND    ", {0, 0, 0, 0}));
        return out;
    }

    std::vector<Record> records_;
};

// ---- the reference file -------------------------------------------------

inline constexpr float PI = 3.14159265f;

// Directions (index number on the file, value) in order of first appearance
// over the records: the index numbers are not in that order.
struct Param {
    int index;
    float value;
};
inline const std::array<Param, 3> DIRECTIONS{{{2, PI / 2}, {3, PI}, {1, 0.0f}}};
inline const std::array<Param, 4> FREQUENCIES{{{4, 0.8f}, {1, 0.2f}, {3, 0.6f}, {2, 0.4f}}};

// The analytic motion value of body b in its own system for degree of
// freedom d (1 ... 6) at direction beta and frequency omega.
inline std::complex<float> motion(int b, int d, float beta, float omega) {
    return {static_cast<float>(d) + omega + 0.25f * std::cos(beta) + 10.0f * static_cast<float>(b),
            -0.5f * static_cast<float>(d) * omega + std::sin(beta)};
}

// Transformation words 17 to 32 (t1 ... t16).
inline std::vector<float> identity_transform() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }
// 90 degrees of yaw and the translation (5, 7, 0).
inline std::vector<float> yaw90_transform() { return {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 7, 0, 1}; }

// A WBODY record: internal reference, centre of gravity, transformation.
inline std::vector<float> wbody(int ref, std::array<float, 3> cog, const std::vector<float>& t) {
    std::vector<float> w(31, 0.0f);  // words 2 ... 32
    w[0] = static_cast<float>(ref);
    for (int k = 0; k < 3; ++k) w[static_cast<std::size_t>(6 + k)] = cog[static_cast<std::size_t>(k)];
    for (int k = 0; k < 16; ++k) w[static_cast<std::size_t>(15 + k)] = t[static_cast<std::size_t>(k)];
    return w;
}

// A WDRESREF record of result case r; head_first: the direction triple first.
inline std::vector<float> wdresref(int r, Param dir, Param freq, bool head_first) {
    std::vector<float> w{static_cast<float>(r), 1, 2};
    const std::array<float, 3> h{1, static_cast<float>(dir.index), dir.value};
    const std::array<float, 3> f{2, static_cast<float>(freq.index), freq.value};
    for (float v : head_first ? h : f) w.push_back(v);
    for (float v : head_first ? f : h) w.push_back(v);
    return w;
}

// Result case number of (direction position i, frequency position j) in
// the order of the records: 1 ... 12.
inline int case_of(std::size_t i, std::size_t j) { return static_cast<int>(i * FREQUENCIES.size() + j + 1); }

// The global record: gravity, density, depth indicator, depth.
inline ZvfFile& global(ZvfFile& f, float g, float rho, float indicator, float depth) {
    return f.add("WGLOBDEF", 0, {g, rho, indicator, depth});
}

// The two bodies: body 1 has internal reference 2 (identity), body 2 the
// internal reference 1 (90 degrees of yaw, translation (5, 7, 0)).
inline ZvfFile& bodies(ZvfFile& f) {
    f.add("WBODCON", 1, {1, 2});
    f.add("WBODCON", 1, {2, 1});
    f.add("WBODY", 1, wbody(2, {0, 0, 0}, identity_transform()));
    f.add("WBODY", 1, wbody(1, {1, 0, 0}, yaw90_transform()));
    return f;
}
inline int internal_ref(int body) { return body == 1 ? 2 : 1; }

// The result cases, listed direction by direction in order of first
// appearance, frequencies out of order, triples in alternating order.
inline ZvfFile& result_cases(ZvfFile& f) {
    for (std::size_t i = 0; i < DIRECTIONS.size(); ++i)
        for (std::size_t j = 0; j < FREQUENCIES.size(); ++j)
            f.add("WDRESREF", 1, wdresref(case_of(i, j), DIRECTIONS[i], FREQUENCIES[j], (i + j) % 2 == 0));
    return f;
}

// W1MOTION records of both bodies with complex values.
inline ZvfFile& motions(ZvfFile& f) {
    for (int b = 1; b <= 2; ++b)
        for (std::size_t i = 0; i < DIRECTIONS.size(); ++i)
            for (std::size_t j = 0; j < FREQUENCIES.size(); ++j) {
                std::vector<float> w{static_cast<float>(internal_ref(b)), static_cast<float>(case_of(i, j)), 1};
                for (int d = 1; d <= 6; ++d) {
                    const auto m = motion(b, d, DIRECTIONS[i].value, FREQUENCIES[j].value);
                    w.push_back(m.real());
                    w.push_back(m.imag());
                }
                f.add("W1MOTION", 2, w);
            }
    return f;
}

inline ZvfFile onebody() {
    ZvfFile f;
    global(f, 9.80665f, 1025.0f, 1, 300);
    bodies(f);
    result_cases(f);
    motions(f);
    f.text({"ABC", "DEF"});
    return f;
}

// A W1MATRIX record r: the two body references, the result case, the kind
// and the 6 x 6 matrix with element (p, q) = element(p, q) in word 6 q + p.
template <class Element>
std::vector<float> w1matrix(int r, int ref3, int ref4, int result_case, int kind, Element element) {
    std::vector<float> w{static_cast<float>(r), static_cast<float>(ref3), static_cast<float>(ref4),
                         static_cast<float>(result_case), static_cast<float>(kind)};
    w.resize(41, 0.0f);  // words 2 ... 42
    for (int q = 1; q <= 6; ++q)
        for (int p = 1; p <= 6; ++p) w[static_cast<std::size_t>(6 * q + p - 2)] = element(p, q);
    return w;
}

// A per-body record of one result case: references, then the values from word 4.
inline std::vector<float> per_case(int ref, int result_case, std::vector<float> values) {
    std::vector<float> w{static_cast<float>(ref), static_cast<float>(result_case)};
    w.insert(w.end(), values.begin(), values.end());
    return w;
}

// ---- matrices and drift ---------------------------------------------------

// The 6 x 6 test matrix with element (p, q) = 10 p + q.
inline float ten_p_q(int p, int q) { return static_cast<float>(10 * p + q); }

// Global record, both bodies, direction index 1 with the given frequencies
// (result cases 11, 12, ...).
inline ZvfFile matrix_file(float g, float rho, const std::vector<float>& freqs) {
    ZvfFile f;
    global(f, g, rho, 0, 0);
    bodies(f);
    int c = 11;
    for (float w : freqs) {
        f.add("WDRESREF", 1, wdresref(c, {1, 0.0f}, {c, w}, c % 2 == 0));
        ++c;
    }
    f.text({"MATRICES"});
    return f;
}

struct DriftContent {
    float g = 9.80665f, rho = 1025.0f;
    bool global = true;
    std::vector<float> h, m, wdd;  // values from word 4 on; empty: no records
    float omega = 0.5f;
};

// One direction (0) and one frequency (omega), case 1, for both bodies.
inline ZvfFile drift_file(const DriftContent& c) {
    ZvfFile f;
    if (c.global) global(f, c.g, c.rho, 0, 0);
    bodies(f);
    f.add("WDRESREF", 1, wdresref(1, {1, 0.0f}, {1, c.omega}, true));
    for (int b = 1; b <= 2; ++b) {
        if (!c.h.empty()) f.add("W2HDRIFT", 2, per_case(internal_ref(b), 1, c.h));
        if (!c.m.empty()) f.add("W2MDRIFT", 2, per_case(internal_ref(b), 1, c.m));
        if (!c.wdd.empty()) f.add("W2WDDMAT", 2, per_case(internal_ref(b), 1, c.wdd));
    }
    f.text({"DRIFT"});
    return f;
}

// Writes the file in the variant of its extension ("ZVF", "ZVU", "ZVN";
// "ZVN-SWAPPED" writes a ZVN file in the other byte order).
inline void write_variant(const ZvfFile& f, const std::string& path, const std::string& variant) {
    if (variant == "ZVF")
        f.write_zvf(path);
    else if (variant == "ZVU")
        f.write_zvu(path);
    else if (variant == "ZVN")
        f.write_zvn(path, false);
    else if (variant == "ZVN-SWAPPED")
        f.write_zvn(path, true);
    else
        throw std::invalid_argument(variant);
}

}  // namespace zvf_test
