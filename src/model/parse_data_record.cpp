// The field parser of the model's text files.
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "dialogue/dlg_switches.hpp"
#include "utility/text_words.hpp"
#include "model/reader_internal.hpp"
#include "model/reader_text.hpp"
#include "model/system_reader.hpp"

namespace talvex {

// Declares field i (1-based) as an integer with default def and range lo_..hi_. A guarded field is
// range-checked even when the IRCK switch is off and even when the record keeps its default.
void ParseWork::set_int(int i, std::int32_t def, float lo_, float hi_, bool guard) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    types[k] = 'I';
    ints[k] = def;
    lo[k] = lo_;
    hi[k] = hi_;
    guarded[k] = guard;
}

void ParseWork::set_real(int i, float def, float lo_, float hi_, bool guard) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    types[k] = 'R';
    reals[k] = def;
    lo[k] = lo_;
    hi[k] = hi_;
    guarded[k] = guard;
}

// A text field has no range; its previous text stays as the default.
void ParseWork::set_text(int i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    types[k] = 'C';
    guarded[k] = false;
}

// Names beyond the capacity of names are dropped; they only shape the range warning, and
// PARSE_DATA_RECORD clears them after each record.
void ParseWork::name_fields(std::string owner_, std::initializer_list<const char*> field_names) {
    owner = std::move(owner_);
    std::size_t k = 0;
    for (const char* name : field_names)
        if (k < names.size()) names[k++] = name;
}

namespace {

// Without a field name and an owner, the warning gives the bare field number and range; otherwise
// it names the value and the owner.
void write_range_warning(int out_unit, int field, float value, const ParseWork& work) {
    const std::size_t k = static_cast<std::size_t>(field - 1);
    const float lo = work.lo[k], hi = work.hi[k];
    put_line(out_unit, " ** WARNING ** ");
    if (work.names[k].empty() || work.owner.empty()) {
        put_line(out_unit, " Valid range of parameter" + fmt_I(field, 3) + " is (" + fmt_R(lo) + " ," +
                               fmt_R(hi) + " )");
        return;
    }
    // The smallest positive float as a lower limit means "above 0".
    const std::string low = lo == std::numeric_limits<float>::min() ? " above 0" : fmt_R(lo);
    put_line(out_unit, " " + work.names[k] + " of " + work.owner + " is" + fmt_R(value) + ": valid range" + low +
                           " to" + fmt_R(hi));
}

void write_decoding_error(int out_unit, int inderr, std::string_view record) {
    // At most 78 characters of the record are shown.
    std::string shown(record.substr(0, record.size() < 78 ? record.size() : 78));
    put_line(out_unit, "");
    put_line(out_unit, "  *** Error in decoding. INDERR =" + fmt_I(inderr, 6) + " ***");
    put_line(out_unit, "");
    put_line(out_unit, "      The string looks like this :");
    put_line(out_unit, " " + rtrim_text(shown));
    put_line(out_unit, "");
}

}  // namespace

// Returns status 1 when the squeezed record starts with a blank, a quote or '@', and -1 when any
// field fails to decode or is out of range, in which case nothing is stored. On success status
// keeps the value the caller gave it.
void PARSE_DATA_RECORD(std::string_view record, int inderr, int out_unit, int n, ParseWork& work,
                       int& status) {
    // The field names serve this record only.
    struct ClearNames {
        ParseWork& w;
        ~ClearNames() {
            w.owner.clear();
            for (std::string& name : w.names) name.clear();
        }
    } clear_names{work};
    const int irck = DLG_GET_SWITCH(SW_IRCK);
    // The record is cut or padded to PARSE_RECORD_LENGTH before the blanks are squeezed.
    std::string text(record.substr(0, record.size() < PARSE_RECORD_LENGTH ? record.size()
                                                                          : PARSE_RECORD_LENGTH));
    text.resize(PARSE_RECORD_LENGTH, ' ');
    int len = PARSE_RECORD_LENGTH, used = 0;
    SQUEEZE_BLANKS(text, len, used);
    if (text[0] == ' ' || text[0] == '\'' || text[0] == '@') {
        status = 1;
        return;
    }
    // The work arrays hold PARSE_WORK_SIZE fields; a caller never asks more.
    if (n > PARSE_WORK_SIZE) n = PARSE_WORK_SIZE;
    if (n < 0) n = 0;

    std::vector<std::string> words = model_words(text, PARSE_MAX_WORDS);
    const int count = static_cast<int>(words.size());
    words.resize(PARSE_MAX_WORDS);
    // Fields missing from the record read as "/" and keep their defaults; for example n = 4 with
    // two words gives fields 3 and 4 "/".
    for (int i = count + 1; i <= n; ++i) words[static_cast<std::size_t>(i - 1)] = "/";

    // Check pass: nothing is stored unless every field is good.
    std::vector<float> real_value(static_cast<std::size_t>(n), 0.0f);
    std::vector<std::int32_t> int_value(static_cast<std::size_t>(n), 0);
    std::vector<bool> keep(static_cast<std::size_t>(n), false);
    bool bad = false;
    for (int i = 1; i <= n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        const std::string& word = words[k];
        const char type = work.types[k];
        // An empty field (two commas in a row) keeps its default like "/".
        keep[k] = word == "/" || word.empty();
        if (type == 'C') continue;
        float v = 0.0f;
        if (keep[k]) {
            // An unguarded field that keeps its default is not checked; a guarded one checks its
            // default against the range.
            if (!work.guarded[k]) continue;
            v = type == 'I' ? static_cast<float>(work.ints[k]) : work.reals[k];
        } else {
            std::int32_t iv = 0;
            int st = 0;
            bool fits = true;
            std::string decoded = word;
            DECODE_NUMBER(v, iv, decoded, static_cast<int>(decoded.size()), st, &fits);
            // An integer field also fails when the number does not fit the integer type.
            if (st != 0 || (type == 'I' && !fits)) {
                bad = true;
                continue;
            }
            real_value[k] = v;
            int_value[k] = iv;
        }
        // The range is checked when IRCK is on or the field is guarded; text fields never reach
        // this point.
        if ((irck != 0 || work.guarded[k]) && (v < work.lo[k] || v > work.hi[k])) {
            write_range_warning(out_unit, i, v, work);
            bad = true;
        }
    }
    // Every field is checked before the failure is reported, so all range warnings come before the
    // single decoding-error message.
    if (bad) {
        status = -1;
        write_decoding_error(out_unit, inderr, record);
        return;
    }

    // Store pass: only the array of the field's type is written.
    for (int i = 1; i <= n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        if (keep[k]) continue;
        switch (work.types[k]) {
            case 'C': {
                std::string t = words[k];
                // Text is padded to PARSE_WORD_LENGTH.
                t.resize(PARSE_WORD_LENGTH, ' ');
                work.texts[k] = t;
                break;
            }
            case 'I': work.ints[k] = int_value[k]; break;
            case 'R': work.reals[k] = real_value[k]; break;
            default: break;
        }
    }
}

// Turns a blank or comment record (status 1) into a failure with its decoding message. A -1 passes
// through without a second message, because PARSE_DATA_RECORD already wrote one.
void PARSE_DATA_FIELDS(std::string_view record, int inderr, int out_unit, int n, ParseWork& work,
                       int& status) {
    int st = 0;
    PARSE_DATA_RECORD(record, inderr, out_unit, n, work, st);
    if (st == 1) {
        write_decoding_error(out_unit, inderr, record);
        status = -1;
    } else if (st < 0) {
        status = -1;
    }
}

}  // namespace talvex
