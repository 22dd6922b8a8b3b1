// List-directed input: values separated by blanks or commas over as many
// records as needed; "/" ends the list; "r*v" repeats a value, "r*" and an
// empty field between commas leave items unchanged; texts may be quoted.
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>

namespace fio {

namespace {

// Reads values from a sequence of records supplied by next_record.
class ListScanner {
public:
    // next_record fills its string with the next record and returns 0, or a nonzero status
    // (IOS_EOF at the end of the input) that next() passes on with Tok::End.
    explicit ListScanner(std::function<int(std::string&)> next_record) : next_(std::move(next_record)) {}

    // Value carries text for the item; Null leaves the item as it was; Slash stops the whole list;
    // Error carries its status.
    enum class Tok { Value,
                     Null,
                     Slash,
                     End,
                     Error };

    // The next value (or null value, slash or end); `text` holds a value.
    Tok next(std::string& text, int& status) {
        // A pending repeat is handed out before any input is looked at: "3*7" gives Value "7" now
        // and twice more from here.
        if (repeat_left_ > 0) {
            --repeat_left_;
            text = repeat_text_;
            return repeat_null_ ? Tok::Null : Tok::Value;
        }
        // Skip blanks, across records.
        for (;;) {
            if (!have_record_) {
                int s = next_(rec_);
                if (s != 0) {
                    status = s;
                    return Tok::End;
                }
                // A record end separates values as a blank does, so a
                // comma at the start of the next record still belongs to
                // the separator after the previous value.
                have_record_ = true;
                pos_ = 0;
            }
            while (pos_ < rec_.size() && is_blank(rec_[pos_])) ++pos_;
            if (pos_ < rec_.size()) break;
            have_record_ = false;
        }
        char c = rec_[pos_];
        if (c == ',') {
            ++pos_;
            if (after_value_) {
                // The comma that ends the previous value.
                after_value_ = false;
                return next(text, status);
            }
            // A comma with no value before it is an empty field: in "1,,2" the first comma closes
            // "1", the second gives Null, then "2" follows.
            return Tok::Null;
        }
        if (c == '/') {
            ++pos_;
            return Tok::Slash;
        }
        // Optional repeat count r*.
        std::size_t p = pos_;
        while (p < rec_.size() && std::isdigit(static_cast<unsigned char>(rec_[p]))) ++p;
        long r = 1;
        bool repeated = false;
        // Digits count as a repeat only when a '*' follows at once; "12" alone is an ordinary
        // value, and "0*5" is a syntax error.
        if (p > pos_ && p < rec_.size() && rec_[p] == '*') {
            r = std::strtol(rec_.substr(pos_, p - pos_).c_str(), nullptr, 10);
            if (r <= 0) {
                status = IOS_LIST_SYNTAX;
                return Tok::Error;
            }
            pos_ = p + 1;
            repeated = true;
        }
        Tok kind = Tok::Value;
        // "r*" followed by a separator or the record end is r null values; pos_ stays put, so the
        // separator is met by the next call, where after_value_ makes a comma close the nulls.
        if (repeated && (pos_ >= rec_.size() || is_blank(rec_[pos_]) || rec_[pos_] == ',' || rec_[pos_] == '/')) {
            kind = Tok::Null;
            text.clear();
        } else if (rec_[pos_] == '\'' || rec_[pos_] == '"') {
            if (!quoted(text, status)) return Tok::Error;
        } else {
            std::size_t b = pos_;
            while (pos_ < rec_.size() && !is_blank(rec_[pos_]) && rec_[pos_] != ',' && rec_[pos_] != '/') ++pos_;
            text.assign(rec_, b, pos_ - b);
        }
        after_value_ = true;
        // The first of the r copies is returned now and the rest come from repeat_left_; an
        // unrepeated field has r of 1 and stores nothing.
        if (r > 1) {
            repeat_left_ = r - 1;
            repeat_text_ = text;
            repeat_null_ = kind == Tok::Null;
        }
        return kind;
    }

private:
    std::function<int(std::string&)> next_;
    std::string rec_;
    std::size_t pos_ = 0;
    bool have_record_ = false;
    // Set after each value or "r*" null so that one following comma is taken as its separator; a
    // null made by a comma leaves it false.
    bool after_value_ = false;
    long repeat_left_ = 0;
    std::string repeat_text_;
    bool repeat_null_ = false;

    static bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

    // A quoted text; a doubled quote stands for one; the text may go on in
    // the next record.
    bool quoted(std::string& text, int& status) {
        // Only the opening quote character closes the text, so "it's" keeps its apostrophe, and
        // 'it''s' gives it's.
        const char q = rec_[pos_++];
        text.clear();
        for (;;) {
            while (pos_ < rec_.size()) {
                char c = rec_[pos_++];
                if (c == q) {
                    if (pos_ < rec_.size() && rec_[pos_] == q) {
                        text.push_back(q);
                        ++pos_;
                        continue;
                    }
                    return true;
                }
                text.push_back(c);
            }
            // The text runs on into the next record with nothing put between the two parts; input
            // ending inside the quotes is IOS_EOF_DURING_READ.
            int s = next_(rec_);
            if (s != 0) {
                status = s == IOS_EOF ? IOS_EOF_DURING_READ : s;
                return false;
            }
            pos_ = 0;
        }
    }
};

// Converts text into the item's target by its kind; false is a conversion failure, which
// read_items reports as IOS_INVALID_NUMBER.
bool assign(const ListItem& item, const std::string& text) {
    switch (item.kind) {
        case ListItem::Kind::Int: return parse_int(text, *static_cast<int*>(item.target));
        case ListItem::Kind::Float: return parse_real(text, *static_cast<float*>(item.target));
        case ListItem::Kind::Double: return parse_real(text, *static_cast<double*>(item.target));
        // Only the first letter after an optional '.' counts, case ignored: ".TRUE.", "t" and "Tx"
        // give true, while "" and "." fail.
        case ListItem::Kind::Logical: {
            std::size_t i = 0;
            if (i < text.size() && text[i] == '.') ++i;
            if (i >= text.size()) return false;
            const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
            if (c != 'T' && c != 'F') return false;
            *static_cast<bool*>(item.target) = c == 'T';
            return true;
        }
        case ListItem::Kind::String: *static_cast<std::string*>(item.target) = text; return true;
        // A fixed-length field: length 5 and "ab" give "ab   "; a longer text is cut at length.
        case ListItem::Kind::Text: {
            char* out = static_cast<char*>(item.target);
            const std::size_t n = std::min(text.size(), item.length);
            if (n > 0) std::memcpy(out, text.data(), n);
            if (item.length > n) std::memset(out + n, ' ', item.length - n);
            return true;
        }
    }
    return false;
}

// Each item takes exactly one token; values beyond the last item are left unread.
int read_items(ListScanner& sc, std::span<const ListItem> items, bool internal) {
    std::string text;
    bool started = false;
    for (const ListItem& item : items) {
        int status = 0;
        auto tok = sc.next(text, status);
        switch (tok) {
            case ListScanner::Tok::End:
                // Input running out before the first item is plain end of file; once an item has
                // been taken (a null counts), a unit read reports IOS_EOF_DURING_READ, while an
                // internal read keeps IOS_EOF.
                if (status == IOS_EOF) return internal || !started ? IOS_EOF : IOS_EOF_DURING_READ;
                return status;
            case ListScanner::Tok::Error: return status;
            // "/" ends the read successfully; this and every later item keep their values.
            case ListScanner::Tok::Slash: return IOS_OK;
            case ListScanner::Tok::Null: break;
            case ListScanner::Tok::Value:
                if (!assign(item, text)) return IOS_INVALID_NUMBER;
                break;
        }
        started = true;
    }
    return IOS_OK;
}

}  // namespace

int read_list(int unit, std::span<const ListItem> items) {
    ListScanner sc([unit](std::string& rec) { return read_line(unit, rec); });
    return read_items(sc, items, false);
}

// The string is the only record: the second request for one reports IOS_EOF.
int read_list(std::string_view text, std::span<const ListItem> items) {
    bool given = false;
    ListScanner sc([&](std::string& rec) {
        if (given) return IOS_EOF;
        given = true;
        rec.assign(text);
        return IOS_OK;
    });
    return read_items(sc, items, true);
}

}  // namespace fio
