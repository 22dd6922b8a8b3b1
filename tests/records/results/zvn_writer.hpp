// A writer of small direct-access results files (ZVN) for tests, built word
// by word from the file layout: the control chain at word 1 ("BRAKOR",
// optional items, one "RESULTS" item per superelement, an optional "IEXT"
// continuation, "IEND"), then per superelement a "PTAB" directory, the
// pointer-table headers (compatible or expanded form), the zeroed tables
// and the records.  Each file can also be written in the other byte order:
// numeric words byte-reversed, character words as they are.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace zvn_test {

inline std::int32_t chars4(const std::string& four) {
    std::int32_t w;
    std::string s = four;
    s.resize(4, ' ');
    std::memcpy(&w, s.data(), 4);
    return w;
}

inline std::int32_t real_word(float v) {
    std::int32_t w;
    std::memcpy(&w, &v, 4);
    return w;
}

inline float word_real(std::int32_t w) {
    float v;
    std::memcpy(&v, &w, 4);
    return v;
}

inline std::int32_t byte_reversed(std::int32_t w) {
    const auto u = static_cast<std::uint32_t>(w);
    return static_cast<std::int32_t>((u >> 24) | ((u >> 8) & 0xFF00U) | ((u << 8) & 0xFF0000U) | (u << 24));
}

// One word of the file and whether it holds characters.
struct Word {
    std::int32_t value = 0;
    bool text = false;
};

class ZvnWriter {
public:
    struct Group {
        std::string name;
        int code = 0;
        int nref = 0;
        std::array<int, 3> extents{1, 1, 1};
        std::array<int, 3> highest{0, 0, 0};
        bool expanded = false;
        bool zeroed_header = false;  // the header's words are zero on the file
        int iphed = 0;
        int iptab = 0;
        int header_words = 0;  // text item + F
        int super = 0;
    };

    // chain_words: the words kept for the control chain before the data.
    explicit ZvnWriter(int chain_words = 1024) : chain_words_(chain_words) { words_.resize(static_cast<std::size_t>(chain_words)); }

    // Starts the directory of a superelement; later groups belong to it.
    void superelement(int super) {
        current_super_ = super;
        supers_.push_back(super);
    }

    // A group with its extents (NWALL, NWAL2, NWAL3) and highest references
    // in use; returns its number.
    int group(const std::string& name, int code, std::array<int, 3> extents, std::array<int, 3> highest,
              bool expanded = false) {
        Group g;
        g.name = name;
        g.code = code;
        g.nref = code % 10;
        g.extents = extents;
        g.highest = highest;
        g.expanded = expanded;
        g.super = current_super_;
        const std::vector<Word> text = text_item(name);
        const int F = !expanded ? 5 : (g.nref == 3 ? 9 : 7);
        const long long S = table_entries(g);
        g.iphed = top();
        g.header_words = static_cast<int>(text.size()) + F;
        g.iptab = g.iphed + g.header_words;
        append(text);
        const long long h1 = highest[0], h2 = highest[1], h3 = highest[2];
        const long long a1 = extents[0], a2 = extents[1], a3 = extents[2];
        std::vector<long long> h;
        const int stored = g.code >= 100 && g.code <= 199 ? g.code - 100 : g.code;
        if (!expanded) {
            if (g.nref == 2)
                h = {5, stored, g.iptab, h1 * 100000 + h2, a1 * 100000 + a2};
            else if (g.nref == 3)
                h = {5, stored, g.iptab, h1 * 1000000 + h2 * 1000 + h3, a1 * 1000000 + a2 * 1000 + a3};
            else
                h = {5, stored, g.iptab, h1, a1};
        } else {
            h = {F, stored, g.iptab, h1, a1, h2, a2};
            if (g.nref == 3) h.insert(h.end(), {h3, a3});
        }
        for (long long v : h) append_int(static_cast<std::int32_t>(v));
        for (long long k = 0; k <= S; ++k) append_int(0);
        groups_.push_back(g);
        return static_cast<int>(groups_.size()) - 1;
    }

    // Sets the numeric word at a position (1-based) of the file: a damaged
    // word, turned round like any number for the other byte order.
    void set_word(int position, std::int32_t value) { words_.at(static_cast<std::size_t>(position - 1)) = Word{value, false}; }
    // Sets word k (1-based, after the text item) of a group's header: 3 is
    // IPTAB, 4 NWTAB, 5 NWALL, and for the expanded form 6 NWTB2, 7 NWAL2,
    // 8 NWTB3, 9 NWAL3 (the table stays where it was written).
    void header_word(int g, int k, std::int32_t value) {
        const Group& gr = groups_.at(static_cast<std::size_t>(g));
        const int text = gr.header_words - (!gr.expanded ? 5 : (gr.nref == 3 ? 9 : 7));
        set_word(gr.iphed + text + k - 1, value);
    }

    // Zeroes the header words of a group (a destroyed header).
    void zero_header(int g) {
        Group& gr = groups_.at(static_cast<std::size_t>(g));
        for (int k = 0; k < gr.header_words; ++k) words_[static_cast<std::size_t>(gr.iphed - 1 + k)] = Word{};
    }

    // A record: words 2 ... L as given (references included), word 1 = L.
    // The table entry of refs points at it; returns its position.
    int record(int g, std::array<int, 3> refs, const std::vector<Word>& body) {
        Group& gr = groups_.at(static_cast<std::size_t>(g));
        const bool chained = (gr.code % 100) / 10 == 5;
        if (chained) append_int(0);  // the link word
        const int p = top();
        append_real(static_cast<float>(body.size() + 1));
        append(body);
        const long long e = entry(gr, refs);
        std::int32_t& slot = words_[static_cast<std::size_t>(e - 1)].value;
        if (slot == 0) {
            slot = p;
        } else if (chained) {
            int last = slot;
            while (words_[static_cast<std::size_t>(last - 2)].value != 0) last = words_[static_cast<std::size_t>(last - 2)].value;
            words_[static_cast<std::size_t>(last - 2)].value = p;
        } else {
            slot = p;
        }
        return p;
    }
    // A record of reals.
    int real_record(int g, std::array<int, 3> refs, const std::vector<float>& body) {
        std::vector<Word> w;
        for (float v : body) w.push_back({real_word(v), false});
        return record(g, refs, w);
    }

    // An extra control item placed before the "RESULTS" items.
    void control_item(const std::string& key, const std::vector<std::int32_t>& data) {
        extra_items_.push_back({key, data});
    }
    // The "RESULTS" items of superelements listed here go behind an "IEXT"
    // item into a continuation of the chain in the data area.
    void continue_after(int super_count) { continue_after_ = super_count; }
    // An "IEXT" item that points back at itself.
    void loop_chain() { loop_ = true; }
    // No "IEND": the chain simply stops after these items.
    void set_results_item(bool on) { results_items_ = on; }

    const Group& group_info(int g) const { return groups_.at(static_cast<std::size_t>(g)); }
    int directory_of(int super) const { return directories_.at(super); }

    // Writes the directories and the chain, then the file.
    void write(const std::string& path, bool other_order = false) {
        finish();
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        for (const Word& w : words_) {
            const std::int32_t v = other_order && !w.text ? byte_reversed(w.value) : w.value;
            f.write(reinterpret_cast<const char*>(&v), 4);
        }
        if (!f) throw std::runtime_error("cannot write " + path);
    }

    std::vector<std::int32_t> image() {
        finish();
        std::vector<std::int32_t> out;
        for (const Word& w : words_) out.push_back(w.value);
        return out;
    }

    static std::vector<Word> text_item(const std::string& text) {
        const int n = static_cast<int>(text.size());
        const int w = (n - 1) / 4 + 2;
        std::vector<Word> out{{256 * n + w, false}};
        for (int k = 1; k < w; ++k) out.push_back({chars4(text.substr(static_cast<std::size_t>(4 * (k - 1)), 4)), true});
        return out;
    }

private:
    struct Item {
        std::string key;
        std::vector<std::int32_t> data;
    };

    int top() const { return static_cast<int>(words_.size()) + 1; }
    void append(const std::vector<Word>& w) { words_.insert(words_.end(), w.begin(), w.end()); }
    void append_int(std::int32_t v) { words_.push_back({v, false}); }
    void append_real(float v) { words_.push_back({real_word(v), false}); }

    static long long table_entries(const Group& g) {
        if (g.nref == 2) return static_cast<long long>(g.extents[0]) * g.extents[1];
        if (g.nref == 3) return static_cast<long long>(g.extents[0]) * g.extents[1] * g.extents[2];
        return g.extents[0];
    }
    static long long entry(const Group& g, std::array<int, 3> r) {
        if (g.nref == 2) return g.iptab + static_cast<long long>(g.extents[1]) * (r[0] - 1) + r[1];
        if (g.nref == 3)
            return g.iptab + (static_cast<long long>(g.extents[1]) * (r[0] - 1) + r[1] - 1) * g.extents[2] + r[2];
        return g.iptab + r[0];
    }

    void finish() {
        if (finished_) return;
        finished_ = true;
        if (supers_.empty()) supers_.push_back(0);
        // One "PTAB" directory per superelement.
        for (int s : supers_) {
            std::vector<int> entries;
            for (const Group& g : groups_)
                if (g.super == s) entries.push_back(g.iphed);
            const int M = static_cast<int>(entries.size());
            const int dir = top();
            directories_[s] = dir;
            append(text_item("PTAB    "));
            const int iptab = top() + 5;
            for (int v : {5, 1, iptab, M, M}) append_int(v);
            append_int(0);
            for (int e : entries) append_int(e);
        }
        const int hwm = static_cast<int>(words_.size());
        std::vector<Word> chain;
        auto item = [&](const std::string& key, std::vector<std::int32_t> data) {
            auto t = text_item(key);
            chain.insert(chain.end(), t.begin(), t.end());
            chain.push_back({static_cast<std::int32_t>(data.size() + 1), false});
            for (auto v : data) chain.push_back({v, false});
        };
        item("BRAKOR  ", {hwm, 1, 1, 0});
        for (const Item& i : extra_items_) item(i.key, i.data);
        if (loop_) {
            const int here = static_cast<int>(chain.size()) + 1;
            item("IEXT    ", {0, here});
        }
        std::vector<Word> rest;
        const std::size_t split = continue_after_ < 0 ? supers_.size() : static_cast<std::size_t>(continue_after_);
        for (std::size_t k = 0; k < supers_.size() && results_items_; ++k) {
            if (k == split) break;
            item("RESULTS ", {supers_[k], directories_[supers_[k]], 0, 0});
        }
        if (continue_after_ >= 0 && results_items_) {
            // The continuation block goes at the end of the file.
            const int target = top();
            item("IEXT    ", {0, target});
            std::vector<Word> cont;
            std::swap(chain, cont);
            for (std::size_t k = split; k < supers_.size(); ++k)
                item("RESULTS ", {supers_[k], directories_[supers_[k]], 0, 0});
            item("IEND    ", {0, 0, 0, 0});
            std::swap(chain, cont);
            rest = cont;
        } else {
            item("IEND    ", {0, 0, 0, 0});
        }
        if (static_cast<int>(chain.size()) > chain_words_) throw std::runtime_error("control chain too long");
        for (std::size_t k = 0; k < chain.size(); ++k) words_[k] = chain[k];
        append(rest);
        // The high-water mark covers every word.
        words_[4].value = static_cast<std::int32_t>(words_.size());
    }

    int chain_words_;
    std::vector<Word> words_;
    std::vector<Group> groups_;
    std::vector<int> supers_;
    std::map<int, int> directories_;
    std::vector<Item> extra_items_;
    int current_super_ = 0;
    int continue_after_ = -1;
    bool loop_ = false;
    bool results_items_ = true;
    bool finished_ = false;
};

}  // namespace zvn_test
