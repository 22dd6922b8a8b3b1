// Pointer-table headers and the directory of a direct-access results file.
#include <algorithm>
#include <set>
#include <vector>

#include "records/dhs/allocation.hpp"
#include "records/dhs/cd_arrays.hpp"
#include "records/dhs/md_files.hpp"
#include "records/results/results_layer.hpp"
#include "records/results/results_local.hpp"

namespace brakor {

using namespace results_local;

namespace {

// The bounds that let a header keep its counts packed decimally in one word (compatible form, F
// 5). With two references the second count takes five decimal digits, as h1*100000+h2. With three,
// the second and third counts take three digits each. Larger allocations get the expanded form (F
// 7 or 9).
constexpr std::int64_t COMPATIBLE_TWO_ALL = 21474, COMPATIBLE_TWO_AL2 = 100000;
constexpr std::int64_t COMPATIBLE_THREE_ALL = 2148, COMPATIBLE_THREE_AL = 1000;

// IERR -7337, the table lines and the routine's error line. Used for a header whose name does not
// match, a blank name, a negative allocation or a table position beyond 32 bits.
void corrupted_report(std::string_view routine, const std::string& name8, int IND, int& IERR) {
    IERR = -7337;
    corrupted_table_lines(name8, IND);
    result_error_line(routine, IERR);
}

// Maps an error of the system during allocation (allocating) or writing.
void phed_dhs_error(bool allocating, int IND, std::int64_t position, int& IERR) {
    // When writing_not_allowed accepts the system code (-319 for allocation, -219 for writing), it
    // decides IERR and the messages here are skipped. Otherwise IERR is -7313 or -7314. The error
    // line is printed in every case.
    auto& t = T();
    const int flag = dhs_flag();
    if (allocating) {
        if (!writing_not_allowed(-319, IERR)) {
            IERR = -7313;
            result_line(" *** ERROR PHED73, FLAG=" + I(IERR, 6) + " DHS ERROR FLAG=" + I(flag, 6));
            result_line(FIVE + "Error in allocation of pointer table." + I(IND, 8) + I(t.G(IND, IATAB), 8) +
                        I(position, 8) + I(t.G(IND, NWTAB), 8));
        }
    } else if (!writing_not_allowed(-219, IERR)) {
        IERR = -7314;
        result_line(FIVE + "Error writing to pointer table.");
    }
    result_error_line("PHED73", IERR);
}

// Nonzero when v fits a signed 32-bit word, the width in which positions and counts are stored in
// the group table.
std::int64_t fits_word(std::int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

}  // namespace

// Writes or updates the pointer-table header of group IND on the output direct-access file. A
// header is the packed name (w words, 2 to 5), then F, the group code, the table position and the
// counts. An existing header (IPHED > 0) is read back and only its count words are rewritten; a
// group without one gets space allocated and a full header written.
void PHED73(std::string_view IDGR, int IND, int NREF, int& IERR) {
    auto& t = T();
    IERR = 0;
    if (!t.kind_is(t.output_slot, "BRAKOR")) {
        IERR = -7308;
        result_line(FIVE + "Impossible file type.");
        result_error_line("PHED73", IERR);
        return;
    }
    // A reference count outside 0 to 3 returns with IERR 0 and writes nothing.
    if (NREF < 0 || NREF > 3) return;
    auto W = [&](int w) -> std::int32_t& { return t.G(IND, w); };
    const std::string name8 = padded(IDGR, 8);
    const int file = W(IFTAB);
    const int c = file_class(file);
    const bool single = c == 1;
    std::int32_t* buf = t.work.data();
    int w = 0;
    int F = 0;
    if (W(IPHED) > 0) {
        std::fill(buf, buf + 9, 0);
        // Six words hold the longest name (5 words) plus F.
        if (read_words(file, W(IPHED), 6, buf, !single) < 0) {
            IERR = -7324;
            result_line(FIVE + "Error reading from to pointer table.");
            result_error_line("PHED73", IERR);
            return;
        }
        const std::string found = unpack_name(file, std::span<std::int32_t>(buf, 6), w);
        if (blank(found) || found != name8 || w < 2 || w > 5) return corrupted_report("PHED73", name8, IND, IERR);
        // F is kept only on class 1 and 2 files. On any other class it stays 0, so the
        // single-reference update below ends in -7399 and the multi-reference update writes the
        // expanded layout.
        if (c == 1 || c == 2) F = buf[w];
    } else {
        w = pack_name(name8, std::span<std::int32_t>(buf, 6));
        if (blank(name8)) return corrupted_report("PHED73", name8, IND, IERR);
    }
    const std::int64_t header = W(IPHED);
    auto write_int = [&](std::int64_t pos, std::int64_t value) {
        std::int32_t v = static_cast<std::int32_t>(value);
        return write_words(file, pos, 1, &v, true) >= 0;
    };
    // Writes a new header: the text item, then F words, at P.
    auto write_header = [&](std::int64_t P, const std::vector<std::int64_t>& words) {
        // On a class-1 file the text and the numbers go through two write_words calls, the text
        // with the last flag false and the numbers with it true. Other classes write the whole
        // header in one call with the flag true.
        std::vector<std::int32_t> h(buf, buf + w);
        for (auto v : words) h.push_back(static_cast<std::int32_t>(v));
        if (single) {
            if (write_words(file, P, w, h.data(), false) < 0) return false;
            return write_words(file, P + w, static_cast<std::int64_t>(words.size()), h.data() + w, true) >= 0;
        }
        return write_words(file, P, static_cast<std::int64_t>(h.size()), h.data(), true) >= 0;
    };
    // A code in 100..199 is stored without its hundreds (NRTAB 123 is written as 23); other codes
    // are stored unchanged.
    const int code = W(NRTAB) >= 100 && W(NRTAB) <= 199 ? W(NRTAB) - 100 : W(NRTAB);
    // n must lie in 1 to INT32_MAX, else -7335. IAMI03 returns the first word of the space; a
    // negative DHS flag or a position of 0 or less counts as an allocation error.
    auto allocate = [&](std::int64_t n, std::int64_t& P) {
        if (!fits_word(n) || n < 1) {
            IERR = -7335;
            result_line(FIVE + "Maximum reference value exceeded. IDGR: " + name8);
            result_error_line("PHED73", IERR);
            return false;
        }
        int f = file;
        P = IAMI03(f, static_cast<int>(n));
        if (dhs_flag() < 0 || P <= 0) {
            phed_dhs_error(true, IND, P, IERR);
            return false;
        }
        return true;
    };
    if (NREF <= 1) {
        // With IATAB 0 and a header already on file, only the count word at header+w+3 is
        // rewritten. That offset holds only in the F 5 layout, so any other F clears the DHS flag
        // and gives -7399.
        if (W(IATAB) == 0 && file > 0 && header > 0) {
            if (F != 5) {
                IERR = -7399;
                dhs_flag() = 0;
                result_line(FIVE + "Error in pointer table header on file.");
                result_error_line("PHED73", IERR);
                return;
            }
            if (!write_int(header + w + 3, W(NWTAB))) return phed_dhs_error(false, IND, header, IERR);
        } else if (file > 0 && header == 0) {
            std::int64_t P = 0;
            // From P the layout is w name words, then F=5, code, table position, NWTAB and NWALL,
            // so the table starts at P+w+5 and has NWALL+1 words. For example, w 2 and NWALL 100
            // allocate 108 words, with the table at P+7.
            if (!allocate(static_cast<std::int64_t>(W(NWALL)) + w + 6, P)) return;
            const std::int64_t ptab = P + w + 5;
            if (!fits_word(ptab)) return corrupted_report("PHED73", name8, IND, IERR);
            W(IPHED) = static_cast<std::int32_t>(P);
            W(IPTAB) = static_cast<std::int32_t>(ptab);
            if (!write_header(P, {5, code, ptab, W(NWTAB), W(NWALL)})) return phed_dhs_error(false, IND, P, IERR);
        }
        return;
    }
    if (W(NWALL) < 0) return corrupted_report("PHED73", name8, IND, IERR);
    const std::int64_t a1 = W(NWALL), a2 = W(NWAL2), a3 = W(NWAL3);
    const std::int64_t h1 = W(NWTAB), h2 = W(NWTB2), h3 = W(NWTB3);
    if (W(IATAB) == 0 && file > 0 && header > 0) {
        // Offsets past the name follow the word list written below: +3 first count, +4 its
        // allocation, +5 second count, +6 its allocation, +7 third count. In form 5 one packed
        // word at +3 holds every count, e.g. h1 12 and h2 345 give 1200345.
        const std::int64_t base = header + w;
        bool ok = true;
        if (F == 5) {
            ok = write_int(base + 3, NREF == 2 ? h1 * 100000 + h2 : h1 * 1000000 + h2 * 1000 + h3);
        } else {
            ok = write_int(base + 3, h1) && write_int(base + 5, h2) && (NREF == 2 || write_int(base + 7, h3));
        }
        if (!ok) phed_dhs_error(false, IND, header, IERR);
        return;
    }
    if (file < 1 || header != 0) return;
    // The form is chosen from the allocations, not the current counts. For example, two references
    // with allocations 30000 and 10 exceed 21474 and get F 7.
    const bool compatible = NREF == 2 ? (a1 < COMPATIBLE_TWO_ALL && a2 < COMPATIBLE_TWO_AL2)
                                      : (a1 < COMPATIBLE_THREE_ALL && a2 < COMPATIBLE_THREE_AL && a3 < COMPATIBLE_THREE_AL);
    F = compatible ? 5 : (NREF == 2 ? 7 : 9);
    if (compatible && t.trace >= 1) result_line(FIVE + "Pointer table for " + name8 + " in compatible form on file.");
    if (!compatible && (NREF == 2 ? t.trace >= 1 : t.trace >= -1))
        result_line(FIVE + "Pointer table for " + name8 + " in expanded format on file.");
    // The allocation is the name, F header words, one word more, then S table words. A table
    // position already in IPTAB is kept; otherwise the table follows the header at P+w+F.
    const std::int64_t S = table_size(IND, NREF);
    std::int64_t P = 0;
    if (!allocate(w + F + 1 + S, P)) return;
    const std::int64_t ptab = W(IPTAB) != 0 ? W(IPTAB) : P + w + F;
    W(IPHED) = static_cast<std::int32_t>(P);
    W(IPTAB) = static_cast<std::int32_t>(ptab);
    std::vector<std::int64_t> words;
    if (compatible) {
        if (NREF == 2)
            words = {5, code, ptab, h1 * 100000 + h2, a1 * 100000 + a2};
        else
            words = {5, code, ptab, h1 * 1000000 + h2 * 1000 + h3, a1 * 1000000 + a2 * 1000 + a3};
    } else {
        words = {F, code, ptab, h1, a1, h2, a2};
        if (NREF == 3) words.insert(words.end(), {h3, a3});
    }
    if (!write_header(P, words)) phed_dhs_error(false, IND, P, IERR);
}

namespace {

constexpr int MAX_UNKNOWN_ITEMS = 999;

// table selects -7324 (pointer table) over -7325 (result file). File and position are printed
// either way.
void csel_read_error(bool table, int file, std::int64_t pos, int& IERR) {
    if (table) {
        IERR = -7324;
        result_line(FIVE + "Error reading pointer table.");
    } else {
        IERR = -7325;
        result_line(FIVE + "Error reading addressable result file.");
    }
    result_line(FIVE + "File:" + I(file, 4) + " Pointer:" + I(pos, 12));
    result_error_line("CSEL73", IERR);
}

// The positive form is a warning, 7337 without an error line, and its caller goes on. The negative
// form, -7337, also prints the error line.
void destroyed_header(int file, std::int64_t pos, const std::string& text, const std::int32_t* words, int& IERR,
                      bool positive) {
    IERR = positive ? 7337 : -7337;
    result_line(" *** Pointer table header is empty or destroyed.");
    result_line(FIVE + "File:" + I(file, 4) + " Pointer:" + I(pos, 12) + " Text:" + text);
    std::string h = FIVE + "Header:";
    for (int k = 0; k < 6; ++k) h += I(words[k], 10);
    result_line(h);
    if (!positive) result_error_line("CSEL73", IERR);
}

std::string csel_text_line(const std::string& name8, const std::int32_t* words, int n) {
    std::string s = FIVE + "CSEL73, Text: " + name8 + " Record:";
    for (int k = 0; k < n; ++k) s += I(words[k], 10);
    return s;
}

// Forgets the groups of the input file, but the hierarchy groups.
void forget_input_groups(int file) {
    // Walking from the last group down lets NGROUP shrink past each trailing group that is blank
    // or cleared; a kept group stops the shrinking. Hierarchy groups with a table are kept. An
    // in-memory table (IATAB > 0) is released through RECD03 over S+1 words, except for a
    // single-reference group whose NWALL is -1.
    auto& t = T();
    for (int g = t.NGROUP; g >= 1; --g) {
        const int IND = group_index(g);
        if (blank(t.group_name(IND))) {
            if (g == t.NGROUP) --t.NGROUP;
            continue;
        }
        if (t.G(IND, IFTAB) != file) continue;
        const std::string& n = t.group_name(IND);
        if (t.G(IND, NWTAB) != 0 && (n == "HIERARCH" || n == "HSUPTRAN" || n == "HSUPSTAT")) continue;
        if (t.G(IND, NWTAB) != 0 && t.G(IND, IATAB) > 0) {
            const int nref = t.G(IND, NRTAB) % 10;
            if (!(nref <= 1 && t.G(IND, NWALL) == -1)) {
                t.G(IND, IDSEQ) = 0;
                const std::int64_t S = table_size(IND, nref);
                if (S >= 0 && S < INT32_MAX) RECD03(t.G(IND, IATAB), t.G(IND, IPTAB), static_cast<int>(S + 1));
            }
        }
        clear_group(IND);
        if (g == t.NGROUP) --t.NGROUP;
    }
    if (t.read_cache > t.NGROUP) t.read_cache = 0;
}

}  // namespace

// Selects superelement ISUP on the direct-access input and rebuilds the group table from its
// directory; ISUP 0 takes the first superelement found and returns its number. The control chain
// from word 1 is walked to the superelement's RESULTS item. Then each PTAB directory entry's group
// header is decoded into a group slot. super_read stays -1 until the whole directory has been
// read.
void CSEL73(int& ISUP, int& IERR) {
    auto& t = T();
    IERR = 0;
    if (!t.kind_is(t.input_slot, "BRAKOR")) {
        // A non-direct input returns with IERR 0 unless the DHS flag is negative.
        if (dhs_flag() < 0) csel_read_error(false, input_file(), 0, IERR);
        return;
    }
    const int file = input_file();
    const auto slot = static_cast<std::size_t>(t.input_slot);
    t.super_read[slot] = -1;
    forget_input_groups(file);
    std::int32_t* buf = t.work.data();

    // The control items up to the superelement's "RESULTS" item.
    std::int64_t p = 1;
    int unknown = 0;
    std::set<std::int64_t> visited;
    std::int64_t directory = 0;
    for (;;) {
        if (!visited.insert(p).second) {
            // A chain that leads back on itself would be walked for ever.
            IERR = -7346;
            dhs_flag() = 0;
            if (t.trace >= 1) result_line(FIVE + "Superelement result data not found. IREF:" + I(ISUP, 8));
            result_error_line("CSEL73", IERR);
            return;
        }
        std::fill(buf, buf + 6, 0);
        if (read_words(file, p, 6, buf, false) < 0) return csel_read_error(false, file, p, IERR);
        int w = 0;
        const std::string name = unpack_name(file, std::span<std::int32_t>(buf, 6), w);
        if (w < 2 || w > 5) {
            IERR = -7337;
            destroyed_header(file, p, name, buf, IERR, false);
            return;
        }
        // Each item is its name in w words followed by a data block whose first word L is the
        // block's length, so the next item starts at p+w+L. An L outside 1 to 100000 is taken as a
        // destroyed header.
        const std::int64_t L = buf[w];
        if (t.trace >= 3) result_line(csel_text_line(name, &buf[w], 1));
        const std::int64_t data = p + w;  // the data block, word 1 = L
        auto read_data = [&](std::int64_t n, std::vector<std::int32_t>& d) {
            d.assign(static_cast<std::size_t>(std::max<std::int64_t>(n, 1)), 0);
            return read_words(file, data, std::max<std::int64_t>(n, 1), d.data(), false) >= 0;
        };
        if (L < 1 || L > 100000) {
            IERR = -7337;
            destroyed_header(file, p, name, buf, IERR, false);
            return;
        }
        std::vector<std::int32_t> d;
        if (name == "BRAKOR  " || name == "SCRATCH ") {
            if (L < 4) {
                // The form word (fourth data word, or 1 for a shorter block) decides which word of
                // a RESULTS or IEXT block holds the pointer: the second in form 2, the third
                // otherwise. It also sets the flag the directory is read with.
                t.csel_form = 1;
            } else {
                if (!read_data(4, d)) return csel_read_error(false, file, data, IERR);
                t.csel_form = d[3];
            }
            p = data + L;
        } else if (name == "ALLOCATE") {
            p = data + L;
        } else if (name == "RESULTS ") {
            if (!read_data(std::min<std::int64_t>(L, 5), d)) return csel_read_error(false, file, data, IERR);
            d.resize(5, 0);
            if (t.trace >= 5) result_line(csel_text_line(name, d.data(), 5));
            const int super = d[1];
            if (ISUP == 0) ISUP = super;
            if (ISUP == super) {
                directory = t.csel_form == 2 ? d[1] : d[2];
                break;
            }
            p = data + L;
        } else if (name == "IEXT    ") {
            if (!read_data(std::min<std::int64_t>(L, 3), d)) return csel_read_error(false, file, data, IERR);
            d.resize(3, 0);
            // IEXT continues the chain at the position it holds, not after itself.
            p = t.csel_form == 2 ? d[1] : d[2];
        } else if (name == "IEND    ") {
            // IEND ends the chain without finding the superelement: a positive 7345, a cleared DHS
            // flag and no error line.
            IERR = 7345;
            dhs_flag() = 0;
            if (t.trace >= 1) result_line(FIVE + "Specified Reference not found. IREF:" + I(ISUP, 8));
            return;
        } else {
            if (++unknown > MAX_UNKNOWN_ITEMS) {
                IERR = -7346;
                dhs_flag() = 0;
                if (t.trace >= 1) {
                    result_line(FIVE + "Superelement result data not found. IREF:" + I(ISUP, 8));
                    result_line(csel_text_line(name, &buf[w], 1));
                }
                result_error_line("CSEL73", IERR);
                return;
            }
            p = data + L;
        }
        // Every position must fit a 32-bit word, since it is stored in the group table.
        if (p < 1 || p > INT32_MAX) return csel_read_error(false, file, p, IERR);
    }

    // The directory: the "PTAB" header and its entries 1 ... M.
    const bool integer = t.csel_form == 2;
    t.directory[slot] = static_cast<int>(directory);
    std::fill(buf, buf + 6, 0);
    if (directory < 1 || read_words(file, directory, 6, buf, integer) < 0)
        return csel_read_error(true, file, directory, IERR);
    int w = 0;
    const std::string dname = unpack_name(file, std::span<std::int32_t>(buf, 6), w);
    if (dname != "PTAB    " || w < 2 || w > 5) {
        destroyed_header(file, directory, dname, buf, IERR, false);
        return;
    }
    const int F = buf[w];
    if (F < 5 || F > 9) {
        destroyed_header(file, directory, dname, buf, IERR, false);
        return;
    }
    std::array<std::int32_t, 9> dh{};
    if (read_words(file, directory + w, F, dh.data(), true) < 0) return csel_read_error(true, file, directory + w, IERR);
    if (t.trace >= 5) result_line(csel_text_line(dname, dh.data(), 5));
    // The directory's fourth header word, read unsigned and taken modulo 8192, is its entry count;
    // 8195 gives 3. Entry i sits at entries+i and is read in blocks of RESULT_WORK_WORDS.
    const std::int64_t M = static_cast<std::int64_t>(static_cast<std::uint32_t>(dh[3])) % 8192;
    const std::int64_t entries = directory + w + F;  // entry 0
    int last_taken = 0;
    std::vector<std::int32_t> block;
    for (std::int64_t first = 1; first <= M; first += RESULT_WORK_WORDS) {
        const std::int64_t n = std::min<std::int64_t>(RESULT_WORK_WORDS, M - first + 1);
        block.assign(static_cast<std::size_t>(n), 0);
        if (read_words(file, entries + first, n, block.data(), true) < 0)
            return csel_read_error(true, file, entries + first, IERR);
        for (std::int64_t k = 0; k < n; ++k) {
            const std::int64_t i = first + k;
            const std::int64_t e = block[static_cast<std::size_t>(k)];
            // Entries of 0 or less are empty. A header whose first word is 0 is reported with a
            // positive 7337 and skipped; any other bad header stops the selection.
            if (e <= 0) continue;
            std::array<std::int32_t, 6> h{};
            if (read_words(file, e, 6, h.data(), integer) < 0) return csel_read_error(true, file, e, IERR);
            if (h[0] == 0) {
                destroyed_header(file, e, std::string(8, ' '), h.data(), IERR, true);
                continue;
            }
            int gw = 0;
            const std::string gname = unpack_name(file, std::span<std::int32_t>(h.data(), 6), gw);
            if (blank(gname) || gw < 2 || gw > 5) {
                destroyed_header(file, e, gname, h.data(), IERR, false);
                return;
            }
            const int Fg = h[static_cast<std::size_t>(gw)];
            if (Fg < 5 || Fg > 9) {
                destroyed_header(file, e, gname, h.data(), IERR, false);
                return;
            }
            // The record for the group.
            int IND = 0, nref = 0, type = 0, status = 0;
            DATA_GROUP_LOOKUP(gname, IND, nref, type, status);
            // A group already known on this file keeps its slot. Otherwise the search takes the
            // first slot after the last one taken that has the same name and file, then the first
            // blank slot bound to no file. Searching after last_taken gives each header a
            // different slot.
            int g = 0;
            if (IND > 0 && t.G(IND, IFTAB) == file) {
                g = group_number(IND);
            } else {
                for (int q = last_taken + 1; q <= RESULT_MAX_GROUPS && g == 0; ++q) {
                    const int qi = group_index(q);
                    if (q <= t.NGROUP && t.group_name(qi) == gname && t.G(qi, IFTAB) == file) g = q;
                }
                for (int q = last_taken + 1; q <= RESULT_MAX_GROUPS && g == 0; ++q) {
                    const int qi = group_index(q);
                    if (blank(t.group_name(qi)) && t.G(qi, IFTAB) == 0) g = q;
                }
                if (g == 0) {
                    IERR = -7334;
                    result_line(FIVE + "Maximum number of Pointer tables exceeded.");
                    result_error_line("CSEL73", IERR);
                    return;
                }
            }
            last_taken = g;
            IND = group_index(g);
            t.NGROUP = std::max(t.NGROUP, g);
            t.group_name(IND) = gname;
            std::array<std::int32_t, 9> hw{};
            if (read_words(file, e + gw, Fg, hw.data(), true) < 0) return csel_read_error(true, file, e + gw, IERR);
            if (t.trace >= 5) result_line(csel_text_line(gname, hw.data(), 5));
            auto W = [&](int word) -> std::int32_t& { return t.G(IND, word); };
            W(IPHED) = static_cast<std::int32_t>(e);
            W(IFTAB) = file;
            // NRTAB receives the code as PHED73 wrote it, so a code of 100..199 has lost its
            // hundreds.
            W(NRTAB) = hw[1];
            W(IPTAB) = hw[2];
            W(NWTAB) = hw[3];
            W(NWALL) = hw[4];
            const int gref = hw[1] % 10;
            // Compatible headers (F 5) are unpacked the way PHED73 packs them. With two
            // references, 1200345 gives counts 12 and 345; with three, 5007009 gives 5, 7 and 9.
            if (Fg < 6) {
                if (gref == 2) {
                    W(NWTB2) = hw[3] % 100000;
                    W(NWTAB) = hw[3] / 100000;
                    W(NWAL2) = hw[4] % 100000;
                    W(NWALL) = hw[4] / 100000;
                    W(NWTB3) = W(NWAL3) = 0;
                } else if (gref == 3) {
                    W(NWTB2) = (hw[3] % 1000000) / 1000;
                    W(NWTB3) = hw[3] % 1000;
                    W(NWTAB) = hw[3] / 1000000;
                    W(NWAL2) = (hw[4] % 1000000) / 1000;
                    W(NWAL3) = hw[4] % 1000;
                    W(NWALL) = hw[4] / 1000000;
                } else {
                    W(NWTB2) = W(NWTB3) = W(NWAL2) = W(NWAL3) = 0;
                }
                if ((gref == 2 || gref == 3) && t.trace >= 1)
                    result_line(FIVE + "Pointer table header " + gname + " expanded in memory.");
            } else {
                W(NWTB2) = hw[5];
                W(NWAL2) = hw[6];
                W(NWTB3) = hw[7];
                W(NWAL3) = hw[8];
                W(IDSQ2) = W(IDSQ3) = 0;
                if (t.trace >= 3) result_line(FIVE + "Expanded pointer table header " + gname + " read from file.");
            }
            W(IATAB) = 0;
            W(IDSEQ) = 0;
            W(IPSEQ) = 0;
            W(IOSEQ) = t.default_order;
            // IPDIR is the position of the directory entry that named this header.
            W(IPDIR) = static_cast<std::int32_t>(entries + i);
            W(ISUPE) = ISUP;
            if (t.trace >= 3)
                result_line(FIVE + "CSEL73, Data group restored, IDGR: " + gname + I(IND, 8) + I(W(NRTAB), 8) +
                            I(W(NWTAB), 8));
        }
    }
    // Only a complete pass sets super_read; every early return leaves it at -1.
    t.super_read[slot] = ISUP;
}

}  // namespace brakor
