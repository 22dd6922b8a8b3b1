/*
 * Local helpers of the results layer: they turn the current input and output slots into file
 * numbers, move words between direct-access files, in-memory CD-array areas and caller buffers in
 * bounded pieces, and derive pointer-table sizes and entry positions from a group's record words
 * with overflow checks. Group data goes through read_record_words and write_record_words, which
 * switch to double-word transfers when the group's type code has P of 2 or more. Failures surface
 * through the data handling system's flag, which the transfers check after every call.
 */
#include "records/results/results_local.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <array>
#include <vector>

#include "records/dhs/cd_arrays.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/dhs/md_files.hpp"
#include "records/results/toolkit.hpp"

namespace brakor::results_local {

namespace {

// A slot outside 1 ... 10, including 0 for none selected, gives file 0.
int slot_number(int slot) {
    return slot >= 1 && slot <= RESULT_SLOTS ? T().number[static_cast<std::size_t>(slot)] : 0;
}

// Positions are 1-based and are handed on as int, so only 1 ... INT32_MAX can be used.
bool fits(std::int64_t v) { return v >= 1 && v <= INT32_MAX; }
}  // namespace

int input_file() { return slot_number(T().input_slot); }
int output_file() { return slot_number(T().output_slot); }

// A file number below 1 and a reported class below 1 both give 1, so read_link always steps back
// at least one item.
int file_class(int file) { return file >= 1 ? std::max(MDIP02(file), 1) : 1; }

int pack_name(std::string_view name8, std::span<std::int32_t> words) {
    std::string text = padded(name8, 8);
    int nchar = 0, nw = 0;
    TEXT_WORDS_CODE(text, nchar, words, nw, 1);
    return nw;
}

// The words are swapped for the file before decoding; w returns how many words the name took.
std::string unpack_name(int file, std::span<std::int32_t> words, int& w) {
    SWAP_TEXT_WORDS(file, words);
    std::string text(8, ' ');
    int nchar = 0;
    w = 0;
    TEXT_WORDS_CODE(text, nchar, words, w, 2);
    return padded(text, 8);
}

// Reads in pieces of at most 1024 words: 2500 words from position 1 go as 1024 at 1, 1024 at 1025
// and 452 at 2049. A failure returns the lower of the call's result and the flag.
int read_words(int file, std::int64_t pos, std::int64_t n, std::int32_t* buf, bool integer) {
    while (n > 0) {
        if (!fits(pos)) return dhs_flag() = -1;
        const int k = static_cast<int>(std::min<std::int64_t>(n, RESULT_WORK_WORDS));
        int ipt = static_cast<int>(pos);
        std::span<std::int32_t> s(buf, static_cast<std::size_t>(k));
        const int rc = integer ? MARI02(file, ipt, k, s) : MARS02(file, ipt, k, s);
        if (rc < 0 || dhs_flag() < 0) return std::min(rc, dhs_flag());
        pos += k;
        n -= k;
        buf += k;
    }
    return dhs_flag();
}

// Each piece is copied into a local buffer because the write calls take a mutable span while the
// caller's words are const.
int write_words(int file, std::int64_t pos, std::int64_t n, const std::int32_t* buf, bool integer) {
    std::array<std::int32_t, RESULT_WORK_WORDS> copy{};
    while (n > 0) {
        if (!fits(pos)) return dhs_flag() = -1;
        const int k = static_cast<int>(std::min<std::int64_t>(n, RESULT_WORK_WORDS));
        std::copy(buf, buf + k, copy.begin());
        int ipt = static_cast<int>(pos);
        std::span<std::int32_t> s(copy.data(), static_cast<std::size_t>(k));
        const int rc = integer ? MAWI02(file, ipt, k, s) : MAWS02(file, ipt, k, s);
        if (rc < 0 || dhs_flag() < 0) return std::min(rc, dhs_flag());
        pos += k;
        n -= k;
        buf += k;
    }
    return dhs_flag();
}

int fill_items(int file, std::int64_t pos, std::int64_t n, std::int32_t value) {
    if (n <= 0) return dhs_flag();
    // Both the first and the last position must fit an int before the fill is issued.
    if (!fits(pos) || !fits(pos - 1 + n)) return dhs_flag() = -1;
    int ipt = static_cast<int>(pos);
    MDCI02(file, ipt, static_cast<int>(n), value);
    return dhs_flag();
}

// An area number above 0 means an in-memory CD array, otherwise the file is used; the flag is
// checked after each read and each write, and success returns 0 rather than the flag.
int copy_entries(int from_area, int from_file, std::int64_t from_pos, int to_area, int to_file,
                 std::int64_t to_pos, std::int64_t n) {
    std::array<std::int32_t, BLOCK> block{};
    while (n > 0) {
        const int k = static_cast<int>(std::min<std::int64_t>(n, BLOCK));
        if (!fits(from_pos) || !fits(to_pos)) return dhs_flag() = -1;
        if (from_area > 0) {
            int ip = static_cast<int>(from_pos);
            NCDR01(from_area, ip, k, std::span<std::int32_t>(block.data(), static_cast<std::size_t>(k)));
        } else {
            read_words(from_file, from_pos, k, block.data(), true);
        }
        if (dhs_flag() < 0) return dhs_flag();
        if (to_area > 0) {
            int ip = static_cast<int>(to_pos);
            NCDW01(to_area, ip, k, std::span<std::int32_t>(block.data(), static_cast<std::size_t>(k)));
        } else {
            write_words(to_file, to_pos, k, block.data(), true);
        }
        if (dhs_flag() < 0) return dhs_flag();
        from_pos += k;
        to_pos += k;
        n -= k;
    }
    return 0;
}

// Entries of a table: NWALL for one reference, NWALL * NWAL2 for two, times NWAL3 for three, the
// last capped at TABLE_BEYOND_FILES; 1000 by 1000 by 1000 gives 1000000000.
std::int64_t table_size(int IND, int nref) {
    auto& t = T();
    const std::int64_t a = t.G(IND, NWALL), b = t.G(IND, NWAL2), c = t.G(IND, NWAL3);
    // Two words multiply within 64 bits; a third may not.
    std::int64_t S = a;
    if (nref == 2 || nref == 3) S = a * b;
    if (nref == 3 && (__builtin_mul_overflow(S, c, &S) || S > TABLE_BEYOND_FILES)) return TABLE_BEYOND_FILES;
    return S;
}

// Row-major position: with NWAL2 = 4, NWAL3 = 5 and references (2, 3, 1) the offset is ((2 - 1) *
// 4 + 3 - 1) * 5 + 1 = 31, added to IPTAB. Any overflow or a position beyond int gives 0.
std::int64_t entry_position(int IND, int nref, std::int64_t r1, std::int64_t r2, std::int64_t r3) {
    auto& t = T();
    const std::int64_t ptab = t.G(IND, IPTAB), e2 = t.G(IND, NWAL2), e3 = t.G(IND, NWAL3);
    std::int64_t offset = r1;
    bool inside = true;
    if (nref == 2)
        inside = !__builtin_mul_overflow(e2, r1 - 1, &offset) && !__builtin_add_overflow(offset, r2, &offset);
    else if (nref == 3)
        inside = !__builtin_mul_overflow(e2, r1 - 1, &offset) && !__builtin_add_overflow(offset, r2 - 1, &offset) &&
                 !__builtin_mul_overflow(offset, e3, &offset) && !__builtin_add_overflow(offset, r3, &offset);
    std::int64_t position = 0;
    if (!inside || __builtin_add_overflow(ptab, offset, &position) || !fits(position)) return 0;
    return position;
}

bool integer_of(float v, std::int64_t& out) {
    // Rounds half away from zero (2.5 gives 3); infinite values and magnitudes of 2^31 or more are
    // refused.
    if (!std::isfinite(v) || std::fabs(v) >= 2147483648.0F) return false;
    out = static_cast<std::int64_t>(std::llround(v));
    return out >= INT32_MIN && out <= INT32_MAX;
}

// Reinterprets the bits of the word; no numeric conversion happens.
float real_of(std::int32_t w) {
    float f;
    std::memcpy(&f, &w, 4);
    return f;
}

std::string input_kind() {
    auto& t = T();
    // Empty when no input slot is selected.
    return t.input_slot >= 1 ? t.kind[static_cast<std::size_t>(t.input_slot)] : std::string();
}

// Lists the first eight record words, labelled, under the message.
void corrupted_table_lines(const std::string& name8, int IND) {
    result_line(FIVE + "Pointer table is empty or corrupted, IDGR:" + name8);
    const char* labels[] = {"IATAB", "IPTAB", "NWTAB", "NWALL", "IDSEQ", "IFTAB", "NRTAB", "IPSEQ"};
    for (int w = 1; w <= 8; ++w) result_line("         " + std::string(labels[w - 1]) + I(T().G(IND, w), 10));
}

// Only when the flag equals the given code is it turned into -7319 and cleared, so later flag
// checks see no failure.
bool writing_not_allowed(int code, int& IERR) {
    if (dhs_flag() != code) return false;
    IERR = -7319;
    dhs_flag() = 0;
    result_line(FIVE + "Writing is not allowed on this file.");
    return true;
}

// Scratch areas are marked in use by a negated CD number; a match is made positive and freed from
// its group, and any other area is released through the toolkit.
int give_back_scratch(int IND) {
    auto& t = T();
    const int cd = t.G(IND, IATAB);
    for (int k = 1; k <= t.scratch_count; ++k) {
        if (t.scratch_cd[static_cast<std::size_t>(k)] == -cd) {
            t.scratch_cd[static_cast<std::size_t>(k)] = cd;
            t.scratch_group[static_cast<std::size_t>(k)] = 0;
            return 0;
        }
    }
    int status = 0;
    TOOLKIT_SLOT_RELEASE(cd, status);
    return status;
}

bool read_entry(int IND, std::int64_t pos, std::int32_t& value) { return read_entries(IND, pos, 1, &value); }

// Reads from the group's CD area when it has one, otherwise from its file IFTAB; a group with
// neither fails.
bool read_entries(int IND, std::int64_t pos, std::int64_t n, std::int32_t* out) {
    auto& t = T();
    const int area = t.G(IND, IATAB);
    if (!fits(pos) || !fits(pos - 1 + n)) return false;
    if (area > 0) {
        int ip = static_cast<int>(pos);
        NCDR01(area, ip, static_cast<int>(n), std::span<std::int32_t>(out, static_cast<std::size_t>(n)));
        return dhs_flag() >= 0;
    }
    if (t.G(IND, IFTAB) <= 0) return false;
    return read_words(t.G(IND, IFTAB), pos, n, out, true) >= 0;
}

// A double-word group keeps the link in the word before pos; otherwise the c items ending just
// before pos are read and the last word is the link, and a class above 8 cannot fit the buffer.
bool read_link(int IND, std::int64_t pos, std::int32_t& link) {
    const int file = T().G(IND, IFTAB);
    if (double_word(IND)) return read_record_words(IND, pos - 1, 1, &link) >= 0;
    const int c = file_class(file);
    std::array<std::int32_t, 8> w{};
    if (c > 8 || read_words(file, pos - c, c, w.data(), false) < 0) return false;
    link = w[static_cast<std::size_t>(c - 1)];
    return true;
}

// P of the type code NRTAB = 100 * P + 10 * T + NREF.
bool double_word(int IND) { return T().G(IND, NRTAB) / 100 >= 2; }

namespace {
// The routine's buffer of double-word transfers and the largest piece.
constexpr int DOUBLE_BUFFER = 1152;
constexpr int DOUBLE_PIECE = 1028;

// Double-word records hold one record word per item; a file whose items
// are wider cannot carry them.
bool one_word_items(int file) { return MDPR02(file) == 1; }
}  // namespace

// Double-word reads need a file of one-word items and go in pieces of at most 1028 words through
// the 1152-word buffer.
int read_record_words(int IND, std::int64_t pos, std::int64_t n, std::int32_t* out) {
    const int file = T().G(IND, IFTAB);
    if (!double_word(IND)) return read_words(file, pos, n, out, false);
    if (!one_word_items(file)) return dhs_flag() = -1;
    std::array<std::int32_t, DOUBLE_BUFFER> buffer{};
    while (n > 0) {
        const int k = static_cast<int>(std::min<std::int64_t>(n, DOUBLE_PIECE));
        if (!fits(pos) || !fits(pos - 1 + k)) return dhs_flag() = -1;
        int ipt = static_cast<int>(pos);
        const int rc = MARD02(file, ipt, k, std::span<std::int32_t>(buffer.data(), static_cast<std::size_t>(k)));
        if (rc < 0 || dhs_flag() < 0) return std::min(rc, dhs_flag());
        std::copy(buffer.begin(), buffer.begin() + k, out);
        pos += k;
        n -= k;
        out += k;
    }
    return dhs_flag();
}

// Mirrors read_record_words, copying each piece into the buffer before the write.
int write_record_words(int IND, int file, std::int64_t pos, std::int64_t n, const std::int32_t* in) {
    if (!double_word(IND)) return write_words(file, pos, n, in, false);
    if (!one_word_items(file)) return dhs_flag() = -1;
    std::array<std::int32_t, DOUBLE_BUFFER> buffer{};
    while (n > 0) {
        const int k = static_cast<int>(std::min<std::int64_t>(n, DOUBLE_PIECE));
        if (!fits(pos) || !fits(pos - 1 + k)) return dhs_flag() = -1;
        std::copy(in, in + k, buffer.begin());
        int ipt = static_cast<int>(pos);
        const int rc = MAWT02(file, ipt, k, std::span<std::int32_t>(buffer.data(), static_cast<std::size_t>(k)));
        if (rc < 0 || dhs_flag() < 0) return std::min(rc, dhs_flag());
        pos += k;
        n -= k;
        in += k;
    }
    return dhs_flag();
}

// Only IND decides; the lookup's own status is dropped, and 7309 is an information code printed
// only when trace is 1 or more.
bool table_of(const std::string& name8, int& IND, int& nref, int& type, int& IERR) {
    int st = 0;
    DATA_GROUP_LOOKUP(name8, IND, nref, type, st);
    if (IND != 0) return true;
    IERR = 7309;
    if (T().trace >= 1) result_line(FIVE + "Pointer table does not exist, IDGR:" + name8);
    return false;
}

// One reference is checked against NWTAB, two or three against NWALL, NWAL2 and NWAL3. ipe is set
// even when the references are out of range.
bool locate_record(int IND, int nref, const std::array<int, 3>& IREF, std::int64_t& ipe) {
    auto& t = T();
    auto W = [&](int w) -> std::int32_t& { return t.G(IND, w); };
    const std::int64_t r1 = IREF[0], r2 = IREF[1], r3 = IREF[2];
    bool valid = false;
    if (nref <= 1)
        valid = r1 >= 1 && r1 <= W(NWTAB);
    else if (nref == 2)
        valid = W(NWALL) >= 1 && r1 >= 1 && r1 <= W(NWALL) && r2 >= 1 && r2 <= W(NWAL2);
    else
        valid = W(NWALL) >= 1 && r1 >= 1 && r1 <= W(NWALL) && r2 >= 1 && r2 <= W(NWAL2) && r3 >= 1 && r3 <= W(NWAL3);
    ipe = entry_position(IND, nref, r1, r2, r3);
    if (!valid) return false;
    // A valid lookup also becomes the group's current sequential position.
    W(IDSEQ) = static_cast<std::int32_t>(r1);
    if (nref >= 2) W(IDSQ2) = static_cast<std::int32_t>(r2);
    if (nref == 3) W(IDSQ3) = static_cast<std::int32_t>(r3);
    return true;
}

std::string refs_text(std::span<const int> refs, int n) {
    std::string s;
    // At least one and at most three references, each in 8 positions.
    for (int k = 0; k < std::max(n, 1) && k < static_cast<int>(refs.size()) && k < 3; ++k)
        s += I(refs[static_cast<std::size_t>(k)], 8);
    return s;
}

std::string refs_text(std::span<const std::int64_t> refs, int n) {
    std::string s;
    for (int k = 0; k < std::max(n, 1) && k < static_cast<int>(refs.size()) && k < 3; ++k)
        s += I(refs[static_cast<std::size_t>(k)], 8);
    return s;
}

// A blank name marks the record free; IPDIR and ISUPE survive when the directory words are to be
// kept.
void clear_group(int IND, bool keep_directory_words) {
    auto& t = T();
    for (int w = 1; w <= RESULT_GROUP_WORDS; ++w) {
        if (keep_directory_words && (w == IPDIR || w == ISUPE)) continue;
        t.G(IND, w) = 0;
    }
    t.group_name(IND) = std::string(8, ' ');
}

}  // namespace brakor::results_local
