// Pointer-table creation, extension and completion, the release of the
// current selection, and record areas in chunks.
#include <algorithm>
#include <cstring>
#include <vector>

#include "records/dhs/allocation.hpp"
#include "records/dhs/cd_arrays.hpp"
#include "records/dhs/md_files.hpp"
#include "records/dhs/split_mode.hpp"
#include "records/results/results_layer.hpp"
#include "records/results/results_local.hpp"
#include "records/results/toolkit.hpp"

namespace brakor {

using namespace results_local;

// CHNK73 keeps its owner, chunk size, chunk count and chunk positions here between calls; the
// function-local static is built on first use and lives for the whole program.
CHUNK_STATE& chunk_state() {
    static CHUNK_STATE state;
    return state;
}

// Puts the chunk state back to its defaults without releasing any chunk space, unlike a CHNK73
// call with IFILE 0.
void reset_chunk_state() { chunk_state() = CHUNK_STATE{}; }

namespace {

// PTAB73 refuses an entry product above this or above max_entries, so whichever limit is lower
// applies.
constexpr std::int64_t MAX_TABLE_PRODUCT = 2147300000;
// The entries one table may have.  A table is written out in full when it
// is made, so a damaged file that asks for hundreds of millions of entries
// would fill the disk with zeros before anything is read; no results file
// comes near this.
std::int64_t max_entries = std::int64_t{1} << 25;

// Description of a temporary table's toolkit slot; PTAB73 later finds such slots by the prefix
// "POINTER TABLE" and reads the group name from character 14 on, just after the prefix and its
// space.
std::string pointer_table_description(const std::string& name8) { return padded("POINTER TABLE " + name8, 50); }

// A reference held in a record word; 0 when the word is no reference.
std::int64_t reference_of(std::int32_t w) {
    // The word is taken as a real and counts only when integer_of accepts it, so a non-integral
    // word reads as reference 0, which PTCL73's range check then refuses.
    std::int64_t v = 0;
    return integer_of(real_of(w), v) ? v : 0;
}

}  // namespace

// Turns the temporary pointer table of group IDGR (NWALL negative) into a complete table on the
// output file; other output kinds, unknown groups and complete tables are left alone.
// One-reference tables are copied word for word; two- and three-reference tables are rebuilt by
// reading every record listed in the scratch area and placing it by its references. Then the
// scratch array is given back and the header position goes to the directory word.
void PTCL73(std::string_view IDGR, int& IERR) {
    auto& t = T();
    if (!t.kind_is(t.output_slot, "BRAKOR")) return;
    int IND = 0, NREF = 0, type = 0, status = 0;
    DATA_GROUP_LOOKUP_W(IDGR, IND, NREF, type, status);
    if (IND <= 0) return;
    auto W = [&](int w) -> std::int32_t& { return t.G(IND, w); };
    // NWALL of 0 or above means the table is already complete, so there is nothing to do.
    if (W(NWALL) >= 0) return;
    const std::string name8 = padded(IDGR, 8);
    const int file = output_file();
    // The scratch slot and the table's start in it are saved before file_table overwrites IATAB
    // and IPTAB.
    const int area = W(IATAB);
    const std::int64_t old_ptab = W(IPTAB);
    IERR = 0;
    auto fail = [&](int code, const std::string& text) {
        IERR = code;
        result_line(" *** ERROR FROM PTCL73, ERROR FLAG=" + I(IERR, 6));
        result_line(text);
    };
    auto alloc_fail = [&]() {
        fail(-7313, FIVE + "Error in allocation of pointer table." + I(IND, 8) + I(W(IATAB), 8) + I(W(IPTAB), 8) +
                        I(W(NWTAB), 8));
    };
    // Header and table on the file; the lent array stays in IATAB until it is given back.
    auto file_table = [&] {
        // IPHED and IPTAB are cleared so the new header and table positions come from PHED73;
        // IATAB is zero only during that call and is then set back to area, so the copy and
        // give_back_scratch still see the slot.
        W(IPHED) = 0;
        W(IPTAB) = 0;
        W(IFTAB) = file;
        W(IATAB) = 0;
        int st = 0;
        PHED73(name8, IND, NREF, st);
        W(IATAB) = area;
        IERR = st;
        return st == 0;
    };
    if (NREF <= 1) {
        // The table is sized to NWTAB, the highest entry used, and N+1 words are copied, word 0
        // included.
        const int N = W(NWTAB);
        W(NWALL) = N;
        if (!file_table()) return;
        if (copy_entries(area, 0, old_ptab, 0, file, W(IPTAB), static_cast<std::int64_t>(N) + 1) < 0)
            return fail(-7314, FIVE + "Error writing to pointer table.");
    } else {
        // Each dimension becomes the highest index used; with two references the third factor is
        // 1, so a 4 by 7 table gets 4*7*1+1 = 29 zero words.
        const std::int64_t N1 = W(NWTAB), N2 = W(NWTB2), N3 = NREF == 3 ? W(NWTB3) : 1;
        W(NWALL) = static_cast<std::int32_t>(N1);
        W(NWAL2) = static_cast<std::int32_t>(N2);
        if (NREF == 3) W(NWAL3) = static_cast<std::int32_t>(N3);
        if (!file_table()) return;
        if (fill_items(file, W(IPTAB), N1 * N2 * N3 + 1, 0) < 0) return alloc_fail();
        // IDSEQ counts the record positions listed in the scratch area, one word each from
        // old_ptab+1 on.
        const std::int64_t count = W(IDSEQ);
        const int c = file_class(file);
        std::vector<std::int32_t> list;
        for (std::int64_t first = 1; first <= count; first += BLOCK) {
            // The list is read in pieces of at most BLOCK words; with count BLOCK+1 the second
            // read takes a single word.
            const int n = static_cast<int>(std::min<std::int64_t>(BLOCK, count - first + 1));
            list.assign(static_cast<std::size_t>(n), 0);
            int ip = static_cast<int>(old_ptab + first);
            NCDR01(area, ip, n, list);
            if (dhs_flag() < 0) return fail(-7314, FIVE + "Error writing to pointer table.");
            for (std::int32_t p : list) {
                if (p == 0) continue;
                std::array<std::int32_t, 6> rec{};
                // Enough words to reach the last reference used: type 5 with two references reads
                // 6 words so rec[5] holds the second reference, and three references of type 0
                // read 4, rec[0] to rec[3].
                const int nread = std::max(NREF, type) + 1;
                if (read_words(file, p, std::min(nread, 6), rec.data(), false) < 0)
                    return fail(-7314, FIVE + "Error writing to pointer table.");
                const std::int64_t i1 = reference_of(rec[1]);
                const std::int64_t i2 = reference_of(type == 5 ? rec[5] : rec[2]);
                const std::int64_t i3 = NREF == 3 ? reference_of(rec[3]) : 1;
                // A reference out of range, including 0 from a non-integral word, stops the whole
                // completion with -7399 before the scratch array is given back.
                if (i1 < 1 || i1 > N1 || i2 < 1 || i2 > N2 || i3 < 1 || i3 > N3)
                    return fail(-7399, FIVE + "Error in chaining of records. IDGR:" + name8);
                const std::int64_t e = entry_position(IND, NREF, i1, i2, i3);
                std::int32_t q = 0;
                if (read_words(file, e, 1, &q, true) < 0)
                    return fail(-7324, FIVE + "Error reading from pointer table.");
                // An empty entry takes the record directly, and IPSEQ remembers the position last
                // written.
                if (q == 0) {
                    std::int32_t v = p;
                    if (write_words(file, e, 1, &v, true) < 0)
                        return fail(-7314, FIVE + "Error writing to pointer table.");
                    W(IPSEQ) = static_cast<std::int32_t>(e);
                } else if (q > 0 && type == 5 && NREF == 2) {
                    // Follow the chain to its last record and append p there.
                    std::int64_t last = q;
                    std::int32_t link = 0;
                    int steps = 0;
                    bool ok = true;
                    for (;;) {
                        // A record's link word lies c words before its position; a link of 0 or
                        // below ends the chain, and more than ten million steps counts as failure.
                        if (read_words(file, last - c, 1, &link, false) < 0 || ++steps > 10000000) {
                            ok = false;
                            break;
                        }
                        if (link <= 0) break;
                        last = link;
                    }
                    // The new record is linked after the last one and its own link cleared, so it
                    // becomes the chain's end; IPSEQ then holds that link word.
                    std::int32_t pv = p, zero = 0;
                    if (ok) ok = write_words(file, last - c, 1, &pv, false) >= 0;
                    if (ok) ok = write_words(file, static_cast<std::int64_t>(p) - c, 1, &zero, false) >= 0;
                    if (!ok) {
                        fail(-7399, FIVE + "Error in chaining of records. IDGR:" + name8);
                        result_line(std::string(16, ' ') + I(p, 8) + I(q, 8) + I(last, 8) + I(link, 8) + I(e, 8) +
                                    I(i1, 8) + I(i2, 8) + I(steps, 8));
                        return;
                    }
                    W(IPSEQ) = static_cast<std::int32_t>(last - c);
                } else {
                    // Any other occupied entry is a duplicate: IERR gets the positive 7307, this
                    // record is not placed, and the loop goes on with the next.
                    IERR = 7307;
                    if (t.trace >= 1) {
                        result_line(FIVE + "Record is already established. IDGR:" + name8 + I(NREF, 8) + I(i1, 8) +
                                    I(i2, 8));
                        if (NREF == 3) result_line(std::string(20, ' ') + I(i3, 8));
                        result_line(std::string(20, ' ') + I(IND, 8) + I(W(IATAB), 8) + I(file, 8) + I(e, 8) +
                                    I(q, 8));
                    }
                }
            }
        }
    }
    // give_back_scratch is called while IATAB still names the slot; only afterwards is IATAB
    // cleared.
    W(IDSEQ) = 0;
    const int released = give_back_scratch(IND);
    IERR = released;
    if (released < 0) {
        IERR = -7311;
        result_line(" *** ERROR PTCL73, FLAG=" + I(IERR, 6) + " Scratch array not available.");
        return;
    }
    W(IATAB) = 0;
    // Except for the group named PTAB, a group with a directory word gets its header position
    // written there.
    if (name8 != "PTAB    " && W(IPDIR) > 0) {
        std::int32_t v = W(IPHED);
        if (write_words(file, W(IPDIR), 1, &v, true) < 0) return fail(-7314, FIVE + "Error writing to pointer table.");
    }
    if (t.trace >= 2) result_line(FIVE + "Pointer table completed. IDGR: " + name8 + I(W(NWTAB), 8));
}

// Drops every pointer-table group on the current input or output file from the group list, giving
// back the scratch slot of each temporary table, then resets the caches and the directory and
// super-read state of the BRAKOR slots. HIERARCH and HSUPTRAN are kept unless split mode is on.
void RSEL73(int& IERR) {
    auto& t = T();
    IERR = 0;
    if (t.kind_is(t.output_slot, "BRAKOR")) {
        const int in = input_file(), out = output_file();
        int mode = 0;
        const bool split = SPLIT_MODE("GET", "SPLIT", mode);
        // Going from the top down lets NGROUP shrink past each group cleared at the top; a kept
        // group stops it, so with NGROUP 3 and group 3 kept, groups 2 and 1 are cleared but NGROUP
        // stays 3.
        for (int g = t.NGROUP; g >= 1; --g) {
            const int IND = group_index(g);
            const int f = t.G(IND, IFTAB);
            if (f == 0 || (f != in && f != out)) continue;
            const std::string& n = t.group_name(IND);
            if (!split && (n == "HIERARCH" || n == "HSUPTRAN")) continue;
            // NRTAB % 10 is the reference count, since PTAB73 stores 100*P+10*T_+n there.
            if (t.trace >= 3)
                result_line(FIVE + "RSEL73, Release of data group, IDGR: " + n + I(t.G(IND, NRTAB) % 10, 8) +
                            I(IND, 8) + I(t.G(IND, NWALL), 8));
            if (t.G(IND, NWALL) < 0 && give_back_scratch(IND) < 0) {
                IERR = -7311;
                result_line(" *** ERROR RSEL73, FLAG=" + I(IERR, 6) + " Scratch array not located.");
                return;
            }
            // Words 1 to 12 of the group are zeroed and its name blanked.
            for (int w = 1; w <= 12; ++w) t.G(IND, w) = 0;
            t.group_name(IND) = std::string(8, ' ');
            if (g == t.NGROUP) --t.NGROUP;
        }
        t.read_cache = 0;
        t.write_cache = 0;
        t.directory[static_cast<std::size_t>(t.output_slot)] = 0;
        // super_read is set to -1 rather than 0, for the output slot here and the input slot
        // below.
        t.super_read[static_cast<std::size_t>(t.output_slot)] = -1;
    }
    if (t.kind_is(t.input_slot, "BRAKOR")) {
        t.directory[static_cast<std::size_t>(t.input_slot)] = 0;
        t.super_read[static_cast<std::size_t>(t.input_slot)] = -1;
    }
}

// Hands out record space for group IDGR in chunks: the first group to call owns the chunk state
// and keeps chunks of C words on its file, and a request of fewer than C words gets the next free
// words of the chunk chosen by ITAB[0]. Other files, larger requests and requests with ITAB[0]
// below 1 are allocated directly with IAMS03. IFILE 0 releases the unused chunk tails and ends the
// ownership; a negative IFILE does nothing.
void CHNK73(std::string_view IDGR, const std::array<int, 3>& ITAB, int, int IFILE, int& IPT, int NW, int& IERR) {
    auto& s = chunk_state();
    IERR = 0;
    if (IFILE < 0) return;
    auto dhs_error = [&]() {
        const int flag = dhs_flag();
        if (!writing_not_allowed(-319, IERR)) {
            IERR = -7318;
            result_line(" *** ERROR CHNK73, FLAG=" + I(IERR, 6) + " DHS ERROR FLAG=" + I(flag, 6));
            result_line(FIVE + "Error in allocation of result file record." + s.owner + I(IFILE, 8) + I(NW, 8));
        }
    };
    auto fresh = [&](int file, int n, int& pos) {
        int f = file;
        // A position of 0 or below counts as failure even when the DHS flag is clear.
        pos = IAMS03(f, n);
        if (dhs_flag() < 0 || pos <= 0) {
            dhs_error();
            return false;
        }
        return true;
    };
    // A chunk of C words ending at the end of a block of the file.
    auto new_chunk = [&](int j) {
        int p = 0;
        if (!fresh(s.owner_file, s.C, p)) return false;
        // With C 1024 and p 1030, r is 6: the 5 words from 2049 are released and the chunk keeps
        // 1019 words, 1030 to 2048, ending at a multiple of C. When r is 0 or 1 all C words are
        // kept.
        const int r = p % s.C;
        int length = s.C;
        if (r > 1) {
            REMS03(s.owner_file, p + s.C - (r - 1), r - 1);
            if (dhs_flag() < 0) {
                dhs_error();
                return false;
            }
            length = s.C - (r - 1);
        }
        s.next[static_cast<std::size_t>(j)] = p;
        s.left[static_cast<std::size_t>(j)] = length;
        return true;
    };
    if (IFILE == 0) {
        if (s.owner_file != 0) {
            // Only the first MAX_CHUNKS chunks exist, even when K grew larger.
            for (int j = 1; j <= std::min(s.K, CHUNK_STATE::MAX_CHUNKS); ++j) {
                const auto k = static_cast<std::size_t>(j);
                if (s.left[k] > 0) REMS03(s.owner_file, s.next[k], s.left[k]);
                s.next[k] = s.left[k] = 0;
            }
        }
        s.owner = std::string(8, ' ');
        s.owner_file = 0;
        s.K = 0;
        return;
    }
    // The first caller after a release becomes owner; the state is reset and C comes from IDHS00's
    // NWR value, or 1024 when that is not positive.
    if (blank(s.owner) && s.owner_file == 0) {
        s = CHUNK_STATE{};
        s.owner = padded(IDGR, 8);
        s.owner_file = IFILE;
        int nwr = 0;
        IDHS00("NWR", nwr, 2);
        s.C = nwr > 0 ? nwr : 1024;
    }
    // Space on a file other than the owner's is allocated directly, and nothing at all for NW 0.
    if (IFILE != s.owner_file) {
        if (NW >= 1) fresh(IFILE, NW, IPT);
        return;
    }
    // ITAB[0] is both the chunk wanted and, when above K, the new chunk count; chunks K+1 to k,
    // capped at MAX_CHUNKS, are made at once, while K records k itself even beyond the cap.
    const int k = ITAB[0];
    if (s.K < k) {
        const int top = std::min(k, CHUNK_STATE::MAX_CHUNKS);
        for (int j = s.K + 1; j <= top; ++j)
            if (!new_chunk(j)) return;
        s.K = k;
    }
    // Requests of 1 to C-1 words come from a chunk, C or more are allocated directly, and NW below
    // 1 hands out nothing, so a call with NW 0 only prepares the chunks.
    if (NW >= 1 && NW < s.C) {
        if (k < 1) {
            fresh(IFILE, NW, IPT);
            return;
        }
        // Beyond MAX_CHUNKS, k is scaled into 1 to 50: with K 100, k 1 maps to 1 and k 100 to
        // (5000-50)/100+1 = 50.
        const int j = s.K <= CHUNK_STATE::MAX_CHUNKS
                          ? k
                          : static_cast<int>((50LL * k - 50) / s.K + 1);
        const auto jj = static_cast<std::size_t>(j);
        // A chunk without room for NW is replaced by a fresh one until one has room, so a request
        // never spans two chunks.
        while (s.left[jj] < NW)
            if (!new_chunk(j)) return;
        IPT = s.next[jj];
        s.next[jj] += NW;
        s.left[jj] -= NW;
    } else if (NW >= s.C) {
        fresh(IFILE, NW, IPT);
    }
}

// Returns the limit itself, so a caller can read or change it; PTAB73 checks it on every creation
// or enlargement.
std::int64_t& MAX_TABLE_ENTRIES() { return max_entries; }

// Reports a table exceeding the entry limits with -7335; ITAB holds only the dimensions in use.
void refuse_table_size(std::string_view name8, int NTAB, std::span<const int> ITAB, int& IERR) {
    IERR = -7335;
    result_line(" *** ERROR PTAB73, ERROR FLAG=" + I(IERR, 6));
    std::string s = FIVE + "Maximum reference value exceeded. IDGR: " + std::string(name8) + " NTAB:" + I(NTAB, 4) + " ITAB:";
    // Each value gets at least six columns and one more than its characters, so 1234567 takes 8.
    for (const int v : ITAB) {
        // Six columns, more where the value needs them.
        s += I(v, std::max(6, static_cast<int>(std::to_string(v).size()) + 1));
    }
    result_line(s);
    result_line(FIVE + "A pointer table has at most" + I(static_cast<int>(max_entries), 10) + " entries.");
}

// Creates the pointer table of group IDGR with the dimensions in ITAB, or enlarges an existing
// one, on a BRAKOR output file; formatted and unformatted output only get a definition line.
// Positive dimensions give a table on the file; two or three references of type 1 with a dimension
// below 1 give one in the layer's CD array; other tables with a dimension below 1 are temporary,
// in a toolkit slot. An enlarged table receives the old entries and the old area is released.
void PTAB73(std::string_view IDGR, const std::array<int, 3>& ITAB, int NTAB, int& IERR) {
    auto& t = T();
    if (t.kind_is(t.output_slot, "FORMATTED") || t.kind_is(t.output_slot, "UNFORMATTED"))
        return write_definition_line(IDGR, ITAB, NTAB, IERR);
    if (!t.kind_is(t.output_slot, "BRAKOR")) return;
    const std::string name8 = padded(IDGR, 8);
    int IND = 0, n = 0, T_ = 0, status = 0;
    DATA_GROUP_LOOKUP_W(name8, IND, n, T_, status);
    int P = 1;
    const int file = output_file();
    struct Old {
        bool exists = false;
        std::int32_t words[RESULT_GROUP_WORDS + 1] = {};
    } old;
    auto dhs_alloc_error = [&](auto&& W) {
        const int flag = dhs_flag();
        if (!writing_not_allowed(-319, IERR)) {
            IERR = -7313;
            result_line(" *** ERROR PTAB73, FLAG=" + I(IERR, 6) + " DHS ERROR FLAG=" + I(flag, 6));
            result_line(FIVE + "Error in allocation of pointer table." + I(IND, 8) + I(W(IATAB), 8) + I(W(IPTAB), 8) +
                        I(W(NWTAB), 8));
        }
    };
    auto dhs_write_error = [&]() {
        if (!writing_not_allowed(-219, IERR)) {
            IERR = -7314;
            result_line(" *** ERROR PTAB73, ERROR FLAG=" + I(IERR, 6));
            result_line(FIVE + "Error writing to pointer table.");
        }
    };
    if (IND == 0) {
        // Status 7331 takes n and T_ from NTAB: NTAB 523 gives n 3, T_ 2 and, below, P 5.
        if (status == 7331) {
            n = NTAB % 10;
            T_ = (NTAB % 100) / 10;
        }
        P = std::max(1, NTAB / 100);
        if (t.NGROUP + 1 > RESULT_MAX_GROUPS) {
            IERR = -7334;
            result_line(" *** ERROR PTAB73, ERROR FLAG=" + I(IERR, 6) + " NGROUP:" + I(t.NGROUP + 1, 4));
            result_line(FIVE + "Too many pointer tables. IDGR: " + name8);
            return;
        }
        ++t.NGROUP;
        IERR = 0;
        IND = group_index(t.NGROUP);
        clear_group(IND);
        t.group_name(IND) = name8;
        if (t.trace >= 3) {
            result_line(FIVE + "Pointer table to be created. IDGR: " + name8 + " IND:" + I(IND, 8));
            std::string s = FIVE + "NTAB:" + I(NTAB, 8) + " NREF:" + I(n, 8) + " IREC:" + I(T_, 8) + " ITAB:";
            for (int k = 0; k < std::max(n, 1) && k < 3; ++k) s += I(ITAB[static_cast<std::size_t>(k)], 8);
            result_line(s);
        }
    } else {
        // An existing table keeps P from NRTAB, or 1 for type 4; a temporary one is completed
        // first, so its entries are carried over from the file.
        P = T_ == 4 ? 1 : std::max(1, t.G(IND, NRTAB) / 100);
        if (t.G(IND, NWALL) < 0) {
            int st = 0;
            PTCL73(name8, st);
            if (st < 0) {
                IERR = st;
                return;
            }
        }
        old.exists = true;
        // Snapshot of all group words before any is overwritten; the carry-over and release below
        // work from it.
        for (int w = 1; w <= RESULT_GROUP_WORDS; ++w) old.words[w] = t.G(IND, w);
        IERR = 7310;
        if (t.trace >= 1) result_line(" Pointer table already exists. IDGR: " + name8);
        const int highest[3] = {old.words[NWTAB], old.words[NWTB2], old.words[NWTB3]};
        const int extent[3] = {old.words[NWALL], old.words[NWAL2], old.words[NWAL3]};
        const int kmax = std::max(n, 1);
        bool same = true, below_one = false;
        for (int k = 0; k < kmax; ++k) {
            const int want = ITAB[static_cast<std::size_t>(k)];
            // A positive request below the highest index already used is refused with 7333; 0 or a
            // negative is never a reduction.
            if (want > 0 && want < highest[k]) {
                if (t.trace >= 0) {
                    result_line(FIVE + "WARNING PTAB73, IDGR: " + name8);
                    result_line(FIVE + "Attempt to reduce pointer table size is ignored.");
                }
                IERR = 7333;
                return;
            }
            if (want != extent[k]) same = false;
            if (want < 1) below_one = true;
        }
        // A complete table of two or three references is not turned into a
        // temporary one: its entries could not be carried over.
        if (same || (below_one && n >= 2 && T_ != 1 && old.words[NWALL] >= 1)) {
            if (t.trace >= 1) result_line(FIVE + "Pointer table already has requested size." + " IDGR: " + name8);
            return;
        }
    }
    auto W = [&](int w) -> std::int32_t& { return t.G(IND, w); };
    // P 1, T_ 0 and n 2 give code 2.
    const int code = 100 * P + 10 * T_ + n;
    bool temporary = false;
    // The product is taken in 64 bits over the dimensions in use, so 10000*10000 = 100000000
    // cannot wrap and is refused by the default limit of 2^25.
    std::int64_t entries = ITAB[0];
    if (n == 2 || n == 3) entries *= ITAB[1];
    if (n == 3) entries *= ITAB[2];
    if (entries > MAX_TABLE_PRODUCT || entries > max_entries) {
        refuse_table_size(name8, NTAB, std::span<const int>(ITAB.data(), static_cast<std::size_t>(std::max(n, 1))),
                          IERR);
        // A group added by this call is removed again; NGROUP drops only when it is the top group.
        if (!old.exists) {
            clear_group(IND);
            if (group_number(IND) == t.NGROUP) --t.NGROUP;
        }
        return;
    }
    if (n <= 1) {
        if (ITAB[0] < 1) {
            temporary = true;
        } else {
            W(IFTAB) = file;
            W(NWALL) = ITAB[0];
            W(NWTAB) = 0;
            W(IATAB) = 0;
            W(IDSEQ) = W(IPSEQ) = 0;
            W(IPHED) = 0;
            W(IPTAB) = 0;
            W(IOSEQ) = t.default_order;
            W(NRTAB) = code;
            int st = 0;
            PHED73(name8, IND, n, st);
            if (st != 0) {
                IERR = st;
                return;
            }
            // ITAB[0]+1 zero words: entry 0 plus one per index.
            if (fill_items(file, W(IPTAB), static_cast<std::int64_t>(ITAB[0]) + 1, 0) < 0)
                return dhs_alloc_error(W);
        }
    } else if (n == 2 || n == 3) {
        std::int64_t product = static_cast<std::int64_t>(ITAB[0]) * ITAB[1];
        if (n == 3) product *= ITAB[2];
        const bool any_below = ITAB[0] < 1 || ITAB[1] < 1 || (n == 3 && ITAB[2] < 1);
        if (any_below && T_ != 1) {
            temporary = true;
        } else if (any_below) {
            // In memory, in the layer's CD-array.
            const std::int64_t words = std::max<std::int64_t>(product, 0) + 1;
            // The table lives in the layer's CD array and is zeroed; a negative product counts as
            // 0, leaving one word.
            W(IATAB) = t.layer_cd;
            W(IPTAB) = IACD03(t.layer_cd, static_cast<int>(words));
            if (dhs_flag() < 0) return dhs_alloc_error(W);
            int ip = W(IPTAB);
            CDAC01(t.layer_cd, ip, static_cast<int>(words), 0);
            if (dhs_flag() < 0) return dhs_alloc_error(W);
            if (n == 2) {
                // NWALL packs both dimensions as ITAB[0]*100000+ITAB[1], so {3, 0} gives 300000.
                W(NWALL) = static_cast<std::int32_t>(static_cast<std::int64_t>(ITAB[0]) * 100000 + ITAB[1]);
                W(IDSEQ) = 100000;
            } else {
                W(NWALL) = ITAB[0];
                W(NWAL2) = ITAB[1];
                W(NWAL3) = ITAB[2];
                W(IDSEQ) = W(IDSQ2) = W(IDSQ3) = W(NWTB2) = W(NWTB3) = 0;
            }
            W(NWTAB) = W(IPSEQ) = 0;
            W(IFTAB) = file;
            W(IOSEQ) = t.default_order;
            W(NRTAB) = code;
        } else {
            W(IFTAB) = file;
            W(NWALL) = ITAB[0];
            W(NWAL2) = ITAB[1];
            W(NWAL3) = n == 3 ? ITAB[2] : 0;
            // IDSEQ starts at 1 for two references and at 0 for three.
            W(IDSEQ) = n == 2 ? 1 : 0;
            W(NRTAB) = code;
            W(IPHED) = W(IPTAB) = W(IATAB) = W(IPSEQ) = 0;
            W(NWTAB) = W(NWTB2) = W(NWTB3) = W(IDSQ2) = W(IDSQ3) = 0;
            W(IOSEQ) = t.default_order;
            int st = 0;
            PHED73(name8, IND, n, st);
            if (st != 0) {
                IERR = st;
                return;
            }
            if (fill_items(file, W(IPTAB), product + 1, 0) < 0) return dhs_alloc_error(W);
            // CHNK73 is called with NW 0, so it hands out nothing and only prepares chunks up to
            // ITAB[0], making this group the owner when there is none.
            if (n == 2 && T_ == 0 && P == 1) {
                int ipt = 0, st2 = 0;
                CHNK73(name8, ITAB, n, file, ipt, 0, st2);
                if (st2 < 0) {
                    IERR = st2;
                    return;
                }
            }
        }
    } else {
        // A reference count outside 0 to 3 cannot be created.
        IERR = -7312;
        result_line(" *** ERROR PTAB73, FLAG=" + I(IERR, 6) + " Failure to create pointer table. IDGR: " + name8 +
                    I(NTAB, 8) + I(ITAB[0], 8) + I(ITAB[1], 8) + I(ITAB[2], 8));
        if (!old.exists) {
            clear_group(IND);
            if (group_number(IND) == t.NGROUP) --t.NGROUP;
        }
        return;
    }
    if (temporary) {
        const std::string description = pointer_table_description(name8);
        // Each failed slot allocation completes another temporary table, found by its description,
        // and tries again; the loop stops on success or when no such table can be found or
        // completed.
        for (;;) {
            int slot = 0, st = 0;
            TOOLKIT_SLOT_ALLOCATE("PTAB73", description, slot, st);
            if (st >= 0) {
                W(IATAB) = slot;
                // The table starts where IACD03 places zero words; a one-reference table gets its
                // entry 0 written as zero.
                W(IPTAB) = IACD03(slot, 0);
                if (dhs_flag() < 0) return dhs_alloc_error(W);
                if (n <= 1) {
                    std::array<std::int32_t, 1> zero{};
                    int ip = W(IPTAB);
                    NCDW01(slot, ip, 1, zero);
                    if (dhs_flag() < 0) return dhs_write_error();
                }
                W(NWTAB) = W(IDSEQ) = W(IPSEQ) = 0;
                if (n == 3) W(NWTB2) = W(NWTB3) = W(NWAL2) = W(NWAL3) = W(IDSQ2) = W(IDSQ3) = 0;
                // NWALL -1 marks the table as temporary: PTCL73 completes it and RSEL73 gives its
                // slot back.
                W(NWALL) = -1;
                W(IFTAB) = file;
                if (n >= 2) W(IOSEQ) = t.default_order;
                W(NRTAB) = code;
                break;
            }
            std::string found = "POINTER TABLE";
            int fslot = 0, fst = 0;
            TOOLKIT_SLOT_FIND("PTAB73", found, fslot, fst);
            if (fst != 0) {
                IERR = -7311;
                result_line(" *** ERROR PTAB73, FLAG=" + I(IERR, 6) + " Scratch array not available.");
                return;
            }
            int cst = 0;
            // found now holds the whole description; from character 14 on it is the group name
            // that pointer_table_description put after "POINTER TABLE ".
            PTCL73(padded(found.substr(std::min<std::size_t>(14, found.size())), 8), cst);
            if (cst < 0) {
                IERR = -7311;
                result_line(" *** ERROR PTAB73, FLAG=" + I(IERR, 6) + " Scratch array not available.");
                return;
            }
        }
    }
    if (t.trace >= 2) {
        result_line(FIVE + "Pointer table created. IDGR: " + name8 + " IND:" + I(IND, 8));
        std::string s = FIVE + "NREF:" + I(n, 8) + "ITAB:";
        for (int k = 0; k < (n <= 1 ? 1 : 3); ++k) s += I(ITAB[static_cast<std::size_t>(k)], 8);
        result_line(s);
    }
    if (old.exists && old.words[IPTAB] != 0) {
        // Carry the old entries over and release the old area.
        const auto& o = old.words;
        // An area of 0 means entries are read from or written to the file passed next to it.
        const int from_area = o[IATAB] > 0 ? o[IATAB] : 0;
        const int to_area = W(IATAB) > 0 ? W(IATAB) : 0;
        if (n <= 1) {
            if (copy_entries(from_area, o[IFTAB], o[IPTAB], to_area, file, W(IPTAB),
                             static_cast<std::int64_t>(o[NWTAB]) + 1) < 0)
                return dhs_write_error();
        } else if (W(NWALL) >= 1 && W(IATAB) == 0) {
            // Rows are copied one at a time because the row length can change: with old NWAL2 4
            // and new 6, row 2 moves from IPTAB+4+1 to IPTAB+6+1, taking NWTB2 entries. Only a new
            // table on the file receives them.
            const std::int64_t old2 = o[NWAL2], old3 = o[NWAL3];
            const std::int64_t new2 = W(NWAL2), new3 = W(NWAL3);
            for (std::int64_t i1 = 1; i1 <= o[NWTAB]; ++i1) {
                if (n == 2) {
                    if (copy_entries(from_area, o[IFTAB], o[IPTAB] + old2 * (i1 - 1) + 1, 0, file,
                                     W(IPTAB) + new2 * (i1 - 1) + 1, o[NWTB2]) < 0)
                        return dhs_write_error();
                } else {
                    // For three references each (i1, i2) row of NWTB3 entries moves, the row
                    // offsets using the old and new second and third extents.
                    for (std::int64_t i2 = 1; i2 <= o[NWTB2]; ++i2)
                        if (copy_entries(from_area, o[IFTAB], o[IPTAB] + (old2 * (i1 - 1) + i2 - 1) * old3 + 1, 0,
                                         file, W(IPTAB) + (new2 * (i1 - 1) + i2 - 1) * new3 + 1, o[NWTB3]) < 0)
                            return dhs_write_error();
                }
            }
        }
        // The used extents, sequence counters and order carry over; a temporary one-reference
        // table restarts IDSEQ at 0.
        for (int w : {NWTAB, NWTB2, NWTB3, IDSEQ, IDSQ2, IDSQ3, IOSEQ}) W(w) = o[w];
        if (W(NWALL) < 0 && n <= 1) W(IDSEQ) = 0;
        // The old area.
        if (o[NWALL] < 0) {
            // The old slot is put in IATAB for give_back_scratch and the new one restored
            // afterwards.
            std::int32_t saved = W(IATAB);
            W(IATAB) = o[IATAB];
            const int st = give_back_scratch(IND);
            W(IATAB) = saved;
            if (st < 0) {
                IERR = -7311;
                result_line(" *** ERROR PTAB73, FLAG=" + I(IERR, 6) + " Scratch array not available.");
                return;
            }
        } else if (o[NWALL] >= 1) {
            std::int64_t S = o[NWALL];
            if (n == 2) S *= o[NWAL2];
            if (n == 3) S *= static_cast<std::int64_t>(o[NWAL2]) * o[NWAL3];
            // Words from the old header to the end of the table: with IPHED 100, IPTAB 110 and S
            // 20, the 31 words from 100 on are released.
            const std::int64_t words = o[IPTAB] + S - o[IPHED] + 1;
            if (words > 0 && words <= INT32_MAX && o[IPHED] > 0) {
                // Released from the CD array when the table was in one, otherwise from the file;
                // nothing is released without a header position.
                if (o[IATAB] > 0)
                    RECD03(o[IATAB], o[IPHED], static_cast<int>(words));
                else
                    REMI03(o[IFTAB], o[IPHED], static_cast<int>(words));
            }
            if (dhs_flag() < 0) {
                IERR = -7322;
                result_line(" *** ERROR PTAB73, ERROR FLAG=" + I(IERR, 6));
                result_line(FIVE + "Error releasing pointer table.");
                return;
            }
        }
    }
    if (name8 != "PTAB    " && W(IPDIR) > 0) {
        // A table held in an area writes 0 to the directory instead of its header position.
        std::int32_t v = W(IATAB) < 1 ? W(IPHED) : 0;
        if (write_words(file, W(IPDIR), 1, &v, true) < 0) return dhs_write_error();
    }
}

}  // namespace brakor
