// The column-array file reader.
#include "model/column_array_reader.hpp"

#include <string_view>
#include <vector>

#include "utility/text_words.hpp"
#include "model/env_list_input.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"

namespace talvex {

namespace {

// Sends each message line to the screen when screen_level is above 0 and to the report unit when
// file_level is above 1, so one call can write to both, one or neither.
struct Out {
    int screen_level, file_level, screen_unit, report_unit;
    void line(std::string_view text) const {
        if (screen_level > 0) fio::write_line(screen_unit, text);
        if (file_level > 1) fio::write_line(report_unit, text);
    }
    void error_block() const {
        line("");
        line(" *** ERROR in routine RASCIIN");
        line("");
    }
    void warning_block() const {
        line("");
        line(" *** WARNING from routine RASCIIN");
        line("");
    }
    // "     Parameter NAME   =   v" and the tail.
    void parameter(std::string_view name, int value, std::string_view tail = {},
                   const int* changed_to = nullptr) const {
        std::string s = "      Parameter " + pad(name, 6) + " =" + fio::edit_I(value, 4);
        s += tail;
        if (changed_to) s += fio::edit_I(*changed_to, 4);
        line(s);
    }
    void file_format() const {
        line("");
        line("     File format :");
        line("");
        line("       NCOL    Number of columns (series) at file");
        line("       NROW    Number of rows (number of samples in each series)");
        line("       SAMP    Time step");
        line(
            "    "
            "  Arbitrary number of comment lines");
        line(
            "    "
            "  (First significant character must be non-numeric)");
        line(
            "    "
            "  ----- Last line in file head ----------");
        line("           Arr(1,1)     Arr(1,2)     .    .   Arr(1,NCOL)");
        line("           Arr(2,1)     Arr(2,3)     .    .   Arr(2,NCOL)");
        line("             .            .          .    .     .     ");
        line("           Arr(NROW,1) Arr(NROW,3)   .    .  Arr(NROW,NCOL)");
        line("");
    }
};

// Words of a line as the scan sees them (blanks or commas, at most 80 of
// 16 characters).
std::vector<std::string> words_of(const std::string& line, int& count) {
    std::vector<std::string> words;
    count = 0;
    SPLIT_WORDS(line, words, count, RASCIIN_MAX_SCAN_WORDS, 16);
    return words;
}

// A word counts as a number only if it is non-blank after trimming and DECODE_NUMBER returns
// status 0 for it.
bool is_number(const std::string& word) {
    float r = 0.0f;
    int i = 0, st = 0;
    const std::string w = rtrim(word);
    if (w.empty()) return false;
    DECODE_NUMBER(r, i, std::string_view(w), st);
    return st == 0;
}

// A data row: the first word is a number and, with two or more words,
// every word is one.
bool is_data_row(const std::string& line, int& count) {
    // Only the words the scan keeps are tested, so a line with more words than its limit is judged
    // by its first words.
    const auto words = words_of(line, count);
    if (count < 1 || !is_number(words[0])) return false;
    for (int k = 1; k < count; ++k)
        if (!is_number(words[static_cast<std::size_t>(k)])) return false;
    return true;
}

bool first_word_is_number(const std::string& line) {
    int count = 0;
    const auto words = words_of(line, count);
    return count >= 1 && is_number(words[0]);
}

}  // namespace

// IREAD equal to RASCIIN_SCAN scans and any other value reads; with IOP 1 the routine opens the
// named file and closes it again, otherwise it uses unit as it stands. SAMP is neither read nor
// written.
void RASCIIN(int IREAD, int IOP, int unit, std::string& file_name, int ND1, int ND2, int NSER,
             int& NSAMP, int& NHEAD, std::span<float> array, int& NCOL, int& NROW, float& SAMP,
             int screen_level, int file_level, int screen_unit, int report_unit, int& status) {
    (void)SAMP;
    const Out out{screen_level, file_level, screen_unit, report_unit};
    {
        // Left-adjusted in place.
        const auto p = file_name.find_first_not_of(' ');
        file_name = p == std::string::npos ? std::string() : file_name.substr(p);
    }
    const std::string name = rtrim(file_name);
    status = 0;
    fio::OpenOptions old;
    old.status = fio::OpenStatus::Old;
    old.read_only = true;

    // The scan counts the lines before the first data row as the head (NHEAD stays -1 when there
    // is none) and takes NCOL from that row's word count. Rows are that row plus each further read
    // of NCOL values, which may span lines; for example three text lines then ten rows of four
    // numbers give NHEAD 3, NCOL 4 and NROW 10.
    if (IREAD == RASCIIN_SCAN) {
        NHEAD = -1;
        if (IOP == 1 && fio::open(unit, name, old) != 0) {
            out.error_block();
            out.line(" *** ERROR ** CANNOT OPEN FILE " + name);
            status = -1;
            return;
        }
        std::string line;
        int head = 0, ncol = 0;
        bool found = false;
        while (fio::read_line(unit, line) == 0) {
            if (is_data_row(line, ncol)) {
                found = true;
                break;
            }
            ++head;
        }
        if (found) {
            NHEAD = head;
            NCOL = ncol;
            int rows = 1;
            std::vector<float> v(static_cast<std::size_t>(ncol));
            long lines = 0;
            std::string last;
            for (;;) {
                int got = 0;
                if (envio::read_reals(unit, ncol, v.data(), got, lines, last) != 0) break;
                ++rows;
            }
            NROW = rows;
        }
        if (IOP == 1) fio::close(unit);
        return;
    }

    // ---- read ----
    if (NSER == 0) {
        out.error_block();
        out.parameter("NSER", NSER, " NOT allowed");
        status = -1;
        return;
    }
    if (ND1 < 1) {
        out.error_block();
        out.parameter("ND1", ND1, " NOT allowed");
        status = -1;
        return;
    }
    if (ND1 < NSAMP) {
        out.error_block();
        out.parameter("ND1", ND1);
        out.parameter("NSAMP", NSAMP, " NOT allowed");
        status = -1;
        return;
    }
    if (ND2 < 1) {
        out.error_block();
        out.parameter("ND2", ND2, " NOT allowed");
        status = -1;
        return;
    }
    if (ND2 < NSER) {
        out.error_block();
        out.parameter("ND2", ND2);
        out.parameter("NSER", NSER, " NOT allowed");
        status = -1;
        return;
    }
    if (NSAMP < 1) {
        out.error_block();
        out.parameter("NSAMP", NSAMP, " NOT allowed");
        status = -1;
        return;
    }
    // The array must hold ND1 x ND2 values, or nothing is written.
    if (static_cast<long long>(array.size()) < static_cast<long long>(ND1) * ND2) {
        out.error_block();
        out.parameter("ND1", ND1);
        out.parameter("ND2", ND2, " NOT allowed");
        status = -1;
        return;
    }
    if (IOP == 1 && fio::open(unit, name, old) != 0) {
        out.error_block();
        out.line(" *** ERROR ** CANNOT OPEN FILE " + name);
        status = -1;
        return;
    }
    auto finish = [&]() {
        if (IOP == 1) fio::close(unit);
    };

    // Skip the head, then up to the first line whose first word is a number.
    long line_no = 0;
    std::string line, last;
    bool positioned = false;
    // A file that ends inside the head leaves line_no short of NHEAD, so no search follows and the
    // error below reports the next line; a negative NHEAD from a failed scan counts as 0.
    for (int k = 0; k < NHEAD; ++k) {
        if (fio::read_line(unit, line) != 0) break;
        ++line_no;
        last = line;
    }
    if (line_no == (NHEAD > 0 ? NHEAD : 0)) {
        while (fio::read_line(unit, line) == 0) {
            ++line_no;
            last = line;
            if (first_word_is_number(line)) {
                positioned = true;
                // The numeric line is stepped back over so the data reads start with it.
                fio::backspace(unit);
                --line_no;
                break;
            }
        }
    }
    if (!positioned) {
        out.error_block();
        out.line(" *** ERROR in reading from file: " + name);
        out.line(" *** ERROR reading line" + fio::edit_I(line_no + 1, 6) + " from file");
        out.line(" " + last.substr(0, 80));
        out.line("");
        out.file_format();
        status = -1;
        finish();
        return;
    }
    // This limit is tested only after positioning, so the file is closed on the way out.
    if (NSER > RASCIIN_MAX_READ_VALUES) {
        out.error_block();
        out.parameter("NCMAX", RASCIIN_MAX_READ_VALUES);
        out.parameter("NSREAD", NSER, " NOT allowed");
        status = -1;
        finish();
        return;
    }
    // Column-major and one-based: row i of series k; for example with ND1 100, row 3 of series 2
    // is array[102].
    auto at = [&](int i, int k) -> float& {
        return array[static_cast<std::size_t>(i - 1) +
                     static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(ND1)];
    };

    if (NSER == 1) {
        // One list-directed read of NSAMP values over any number of lines;
        // the count is what was actually read.
        std::vector<float> v(static_cast<std::size_t>(NSAMP), 0.0f);
        int got = 0;
        const int ios = envio::read_reals(unit, NSAMP, v.data(), got, line_no, last);
        // Places past the count actually read are stored as 0, so all NSAMP places of column 1 are
        // written.
        for (int i = 1; i <= NSAMP; ++i) at(i, 1) = i <= got ? v[static_cast<std::size_t>(i - 1)] : 0.0f;
        // A short read is a warning, not an error: status 1 and NSAMP lowered to the count read,
        // which may be 0.
        if (ios != 0 || got < NSAMP) {
            out.warning_block();
            out.line("     Number of samples read without error=" + fio::edit_I(got, 7));
            if (got > 0)
                out.line("     Last sample read =" +
                         fio::list_directed({v[static_cast<std::size_t>(got - 1)]}));
            else
                out.line("     Last sample read = none");
            out.parameter("NSAMP", NSAMP, " is changed to", &got);
            NSAMP = got;
            status = 1;
        }
        finish();
        return;
    }

    std::vector<float> v(static_cast<std::size_t>(NSER));
    for (int i = 1; i <= NSAMP; ++i) {
        int got = 0;
        // Each row is one read of NSER values. A failure on the first row is an error with status
        // -1; a later failure keeps the rows before it, sets status 1 and lowers NSAMP to their
        // count.
        const int ios = envio::read_reals(unit, NSER, v.data(), got, line_no, last);
        if (ios != 0) {
            const int read = i - 1;
            if (read == 0) {
                out.error_block();
                status = -1;
            } else {
                out.warning_block();
                status = 1;
            }
            out.line(" *** ERROR in reading from file: " + name);
            out.line("     Not possible to decode line" + fio::edit_I(line_no + (ios == fio::IOS_INVALID_NUMBER ? 0 : 1), 8));
            out.line("");
            if (read > 0)
                out.line("     First number read from previous line=" +
                         fio::list_directed({at(read, 1)}));
            NSAMP = read;
            finish();
            return;
        }
        // A row is copied only after its whole read succeeded, so a failing row leaves the array
        // untouched.
        for (int k = 1; k <= NSER; ++k) at(i, k) = v[static_cast<std::size_t>(k - 1)];
    }
    finish();
}

}  // namespace talvex
