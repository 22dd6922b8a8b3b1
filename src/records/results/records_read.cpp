// Reading records of data groups from the current input results file: the
// count of a group's records, a record by its references, and the records
// in reading order.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "records/dhs/cd_arrays.hpp"
#include "records/dhs/md_files.hpp"
#include "records/dhs/swapped_text.hpp"
#include "records/results/results_layer.hpp"
#include "records/results/results_local.hpp"

namespace brakor {

using namespace results_local;

namespace {

// Word positions (1-based) of the references in a record.
std::array<int, 3> reference_words(int nref, int type) {
    // Maps a reference's ordinal to the record word that holds it. One reference sits in word 3
    // for type 3 groups and in word 2 otherwise. Two references use words 2 and 3, except type 5,
    // which uses 2 and 6. Three references use words 2, 3 and 4. For example, nref 2 with type 5
    // gives {2, 6, 0}. Unused slots are 0, and callers read only the first nref slots.
    if (nref == 1) return {type == 3 ? 3 : 2, 0, 0};
    if (nref == 2) return {2, type == 5 ? 6 : 3, 0};
    return {2, 3, 4};
}

// Reports a record whose length word is not a positive integer or whose references disagree with
// the ones asked for. It sets IERR to -7356, and GRES73, next_in_order and GREM73_R all return
// right after calling it.
void destroyed(std::string_view routine, const std::string& name8, std::int64_t pos, std::int64_t L, int nref,
               const std::array<int, 3>& refs, std::span<const float> rec, int nw, int& IERR) {
    // The flag is set before the report lines so that result_error_line prints this code.
    IERR = -7356;
    result_line(FIVE + "Record is empty or destroyed." + " IDGR:" + name8);
    result_line(FIVE + "POINTER:" + I(pos, 12) + " NWG:" + I(L, 8));
    result_line(FIVE + "NREF:" + I(nref, 4) + " IREF:" + refs_text(refs, nref));
    std::string line = FIVE + "RECORD:";
    // At most six words are shown, and never more than NW or the span holds. GREM73_R passes an
    // empty span with NW 0, so only the header lines appear.
    const int shown = std::min({6, nw, static_cast<int>(rec.size())});
    for (int k = 0; k < shown; ++k) {
        // After five values the line is flushed, and the sixth goes on a continuation line padded
        // by seven blanks under "RECORD:". With NW 6 this gives five values, then one.
        if (k == 5) {
            result_line(line);
            line = FIVE + "       ";
        }
        line += fio::format("(1PE12.4)", {rec[static_cast<std::size_t>(k)]});
    }
    result_line(line);
    result_error_line(routine, IERR);
}

// The catalogue's groups that hold text items (code 41).
std::vector<std::string> catalogue_text_groups() {
    // Collects the names in catalogue order, with duplicates kept. This function is installed as
    // the TEXT_GROUPS callback in read_record.
    std::vector<std::string> names;
    for (const CatalogueSlot& slot : DATA_GROUP_CATALOGUE())
        if (slot.code == 41) names.emplace_back(slot.name);
    return names;
}

// Reads the record at pos into REC: word 1 gives the length L.  Returns
// false after a transfer error; L_out 0 when the length is not a length.
bool read_record(int IND, std::int64_t pos, std::span<float> REC, int NWMAX, int& NW, std::int64_t& L_out,
                 bool& cut) {
    auto& t = T();
    const int file = t.G(IND, IFTAB);
    std::int32_t first = 0;
    NW = 0;
    cut = false;
    L_out = 0;
    // Word 1 is read alone first, because its value decides how many words the full read below
    // asks for.
    if (read_record_words(IND, pos, 1, &first) < 0) return false;
    std::int64_t L = 0;
    // Word 1 is taken as the bit pattern of a float and must hold a whole number of at least 1.
    // Otherwise the function still returns true but leaves L_out 0, which callers treat as an
    // empty or destroyed record rather than a transfer error.
    if (!integer_of(real_of(first), L) || L < 1) return true;
    L_out = L;
    // The room is the smaller of NWMAX and the span size, floored at 0. With L 10, NWMAX 8 and a
    // span of 20, NW becomes 8 and cut is true. A negative NWMAX gives NW 0, and no words are
    // read.
    const std::int64_t room = std::min<std::int64_t>(NWMAX, static_cast<std::int64_t>(REC.size()));
    NW = static_cast<int>(std::min<std::int64_t>(L, std::max<std::int64_t>(room, 0)));
    // cut is judged against NWMAX alone, not against the span size.
    cut = L > NWMAX;
    if (NW >= 1) {
        std::vector<std::int32_t> words(static_cast<std::size_t>(NW));
        // The read starts again at pos, so REC[0] holds the length word as well.
        if (read_record_words(IND, pos, NW, words.data()) < 0) return false;
        // Text words of a file of the other byte order are turned back.
        const int code = t.G(IND, NRTAB) % 100;
        const std::string& name = t.group_name(IND);
        if (code == 41 && (name == "DATE    " || name == "TEXT    ")) {
            // A file's own one-reference "DATE" or "TEXT" group holds its
            // items from word 5, not from word 6 as the catalogue's.
            for (int k = 5; k <= NW;) {
                // SWAP_TEXT_WORDS returns how many words one item took. A result below 1 ends the
                // walk, so a malformed item cannot hold k in place forever.
                const int m = SWAP_TEXT_WORDS(file, std::span<std::int32_t>(words).subspan(static_cast<std::size_t>(k - 1)));
                if (m < 1) break;
                k += m;
            }
        } else {
            auto& text_groups = swapped_text_groups();
            // The catalogue callback is installed on first use only, and later calls keep whatever
            // callback is already set.
            if (!text_groups.TEXT_GROUPS) text_groups.TEXT_GROUPS = catalogue_text_groups;
            FIX_SWAPPED_TEXT(name, file, words, NW);
        }
        // The words are copied bit for bit into the float span, four bytes each, with no numeric
        // conversion.
        std::memcpy(REC.data(), words.data(), static_cast<std::size_t>(NW) * 4);
    }
    return true;
}

// Each of the first nref reference words must lie within the NW words read and hold a whole number
// equal to the requested reference. With one reference, type 3 and refs {7}, word 3 must read 7.0.
// Any word past NW counts as a mismatch.
bool references_match(std::span<const float> rec, int NW, int nref, int type, const std::array<int, 3>& refs) {
    const auto words = reference_words(nref, type);
    for (int k = 0; k < nref; ++k) {
        const int w = words[static_cast<std::size_t>(k)];
        std::int64_t v = 0;
        if (w > NW || !integer_of(rec[static_cast<std::size_t>(w - 1)], v) || v != refs[static_cast<std::size_t>(k)])
            return false;
    }
    return true;
}

// Reads the record at pos for GRES73 and GREC73: the link of a chained
// record into IPSEQ (7351 more parts follow, 7352 the last), then its
// words.  False after a transfer error (IERR -7325, reported with text);
// L the record's length (0 when word 1 is not a length).
bool deliver(std::string_view routine, const std::string& text, int IND, int type, std::int64_t pos,
             std::span<float> REC, int NWMAX, int& NW, std::int64_t& L, int& IERR) {
    // For type 5, the chain link is read before the words and stored in IPSEQ, so the next
    // next_in_order call resumes at the following part instead of the pointer table. IERR then
    // tells the caller whether more parts follow.
    bool cut = false;
    bool ok = true;
    if (type == 5) {
        std::int32_t link = 0;
        ok = read_link(IND, pos, link);
        if (ok) {
            T().G(IND, IPSEQ) = link;
            IERR = link > 0 ? 7351 : 7352;
        }
    }
    // read_record runs only if the link read succeeded. Either failure ends in the same -7325
    // report with the caller's text.
    if (ok) ok = read_record(IND, pos, REC, NWMAX, NW, L, cut);
    if (!ok) {
        IERR = -7325;
        result_line(text);
        result_error_line(routine, IERR);
        return false;
    }
    // Truncation replaces the 7351 or 7352 chain code with 7304, but only for a real record. An L
    // of 0 is left for the caller to report as destroyed.
    if (cut && L >= 1) IERR = 7304;
    return true;
}

// Hands f(k, entry) the n pointer-table entries from pos (k from 0), read
// in blocks; false on a read error or where f returns false.
template <class F>
bool each_entry(int IND, std::int64_t pos, std::int64_t n, F f) {
    // Entries are fetched BLOCK at a time into one reused buffer. f receives the index counted
    // from pos across all blocks. A read failure or a false from f stops the walk at once, and n
    // of 0 or less returns true without reading.
    std::vector<std::int32_t> block;
    for (std::int64_t done = 0; done < n;) {
        const std::int64_t k = std::min(n - done, BLOCK);
        block.assign(static_cast<std::size_t>(k), 0);
        if (!read_entries(IND, pos + done, k, block.data())) return false;
        for (std::int64_t j = 0; j < k; ++j)
            if (!f(done + j, block[static_cast<std::size_t>(j)])) return false;
        done += k;
    }
    return true;
}

// The trace line of a record read: 19 blanks, the name and its first words.
void record_trace(const std::string& name8, std::span<const float> REC, int NW) {
    // Up to four leading words are edited into fields of width 16 with 8 digits. Fewer appear when
    // NW is smaller.
    std::string s = std::string(19, ' ') + name8;
    for (int k = 0; k < std::min(NW, 4); ++k) s += fio::edit_E(REC[static_cast<std::size_t>(k)], 16, 8);
    result_line(s);
}

}  // namespace

void GNRC73(std::string_view IDGR, int& NREC, std::array<int, 3>& IREF, int& NREF, int& IERR) {
    auto& t = T();
    const std::string name8 = padded(IDGR, 8);
    IERR = 0;
    NREC = 0;
    // Only the direct-access results kind can be counted, and NREC stays 0 on refusal.
    if (!t.kind_is(t.input_slot, "BRAKOR")) {
        IERR = -7308;
        result_line(" *** ERROR GNRC73, FLAG=" + I(IERR, 6) + " Impossible file type for operation.");
        return;
    }
    int IND = 0, type = 0;
    DATA_GROUP_LOOKUP(name8, IND, NREF, type, IERR);
    // For an unknown group only IREF[0] is cleared, and NREF keeps whatever the lookup set.
    if (IERR == 7331) {
        if (t.trace >= 1) result_line(" Unknown data group type " + name8);
        IREF[0] = 0;
        return;
    }
    if (IERR == 7309) {
        if (t.trace >= 1) result_line(" No records of type " + name8);
        // For a known group with no records, the reference highs are cleared up to NREF, capped at
        // three.
        for (int k = 0; k < NREF && k < 3; ++k) IREF[static_cast<std::size_t>(k)] = 0;
        return;
    }
    auto W = [&](int w) { return static_cast<std::int64_t>(t.G(IND, w)); };
    auto fail = [&] {
        IERR = -7324;
        result_line(" *** ERROR GNRC73, FLAG=" + I(IERR, 6) + "     Error reading pointer table.");
    };
    // Counts the entries > 0 of n entries from pos; chains followed for type 5.
    auto count = [&](std::int64_t pos, std::int64_t n, bool chains) {
        return each_entry(IND, pos, n, [&](std::int64_t, std::int32_t e) {
            if (e <= 0) return true;
            ++NREC;
            if (!chains) return true;
            std::unordered_set<std::int32_t> seen{e};
            std::int32_t link = 0;
            std::int64_t at = e;
            for (;;) {
                if (!read_link(IND, at, link)) return false;
                if (link <= 0) return true;
                if (!seen.insert(link).second) return false;  // a chain that returns on itself
                ++NREC;
                at = link;
            }
        });
    };
    if (NREF == 0) {
        // For groups without references the record count is NWTAB itself, and no table is read.
        // IREF[0] repeats the count.
        NREC = static_cast<int>(W(NWTAB));
        IREF[0] = NREC;
    } else if (NREF == 1) {
        IREF[0] = static_cast<int>(W(NWTAB));
        // A one-reference table is scanned for its NWTAB entries starting at reference 1. An empty
        // table reads nothing.
        if (W(NWTAB) > 0 && !count(entry_position(IND, 1, 1), W(NWTAB), false)) return fail();
    } else if (NREF == 2) {
        IREF[0] = static_cast<int>(W(NWTAB));
        IREF[1] = static_cast<int>(W(NWTB2));
        // Two-reference tables are walked only when both highs are nonzero and the table is
        // allocated (NWALL of at least 1). Each row is bounded by the smaller of its high and its
        // allocated extent, so entries beyond the allocation are never read. Only type 5 follows
        // chains.
        if (W(NWTAB) != 0 && W(NWTB2) != 0 && W(NWALL) >= 1 && W(NWAL2) != 0) {
            const std::int64_t n1 = std::min(W(NWTAB), W(NWALL)), n2 = std::min(W(NWTB2), W(NWAL2));
            // Rows without entries count nothing; they are not walked.
            for (std::int64_t i1 = 1; n2 >= 1 && i1 <= n1; ++i1)
                if (!count(entry_position(IND, 2, i1, 1), n2, type == 5)) return fail();
        }
    } else if (NREF == 3) {
        // IREF takes the three highs before the walk. NREC accumulates across every row, and on a
        // failure fail() returns with the partial count already in NREC.
        IREF = {static_cast<int>(W(NWTAB)), static_cast<int>(W(NWTB2)), static_cast<int>(W(NWTB3))};
        if (W(NWALL) >= 1) {
            const std::int64_t n1 = std::min(W(NWTAB), W(NWALL)), n2 = std::min(W(NWTB2), W(NWAL2)),
                               n3 = std::min(W(NWTB3), W(NWAL3));
            for (std::int64_t i1 = 1; n3 >= 1 && i1 <= n1; ++i1)
                for (std::int64_t i2 = 1; i2 <= n2; ++i2)
                    if (!count(entry_position(IND, 3, i1, i2, 1), n3, false)) return fail();
        }
    }
    if (t.trace >= 4)
        result_line(FIVE + "GNRC73, IDGR: " + name8 + " NREC:" + I(NREC, 8) + " IREF:" + refs_text(IREF, NREF));
}

void GREFS73(std::string_view IDGR, std::vector<int>& refs, int& IERR) {
    auto& t = T();
    const std::string name8 = padded(IDGR, 8);
    refs.clear();
    IERR = 0;
    if (!t.kind_is(t.input_slot, "BRAKOR")) {
        IERR = -7308;
        result_line(" *** ERROR GREFS73, FLAG=" + I(IERR, 6) + " Impossible file type for operation.");
        return;
    }
    int IND = 0, nref = 0, type = 0;
    DATA_GROUP_LOOKUP(name8, IND, nref, type, IERR);
    // A missing table keeps any nonzero lookup code and otherwise reports 7309. refs stays empty
    // either way.
    if (IND == 0) {
        if (IERR == 0) IERR = 7309;
        return;
    }
    // Groups with zero or one reference are accepted. Their first NWTAB entries are read from the
    // position of reference 1.
    if (nref > 1) {
        IERR = -7339;
        result_line(" *** ERROR GREFS73, FLAG=" + I(IERR, 6) + " Data group has not one reference: " + name8);
        return;
    }
    const bool read = each_entry(IND, entry_position(IND, nref, 1), t.G(IND, NWTAB), [&](std::int64_t k, std::int32_t e) {
        // The result lists the 1-based indices of occupied entries. Entries {5, 0, 9} give refs
        // {1, 3}.
        if (e > 0) refs.push_back(static_cast<int>(k + 1));
        return true;
    });
    if (!read) {
        IERR = -7324;
        result_line(" *** ERROR GREFS73, FLAG=" + I(IERR, 6) + "     Error reading pointer table.");
    }
}

void GRES73(std::string_view IDGR, int& NW, const std::array<int, 3>& IREF, int NIREF, std::span<float> REC,
            int NWMAX, int& IERR) {
    auto& t = T();
    const std::string name8 = padded(IDGR, 8);
    IERR = 0;
    NW = 0;
    if (!t.kind_is(t.input_slot, "BRAKOR")) {
        IERR = -7308;
        result_line(FIVE + "Impossible file type for operation." + input_kind());
        result_error_line("GRES73", IERR);
        return;
    }
    if (t.trace >= 4) result_line(FIVE + "GRES73, IDGR: " + name8 + refs_text(IREF, NIREF));
    int IND = 0, nref = 0, type = 0;
    if (!table_of(name8, IND, nref, type, IERR)) return;
    // A mismatch in the number of references is only reported. The group's own nref decides which
    // IREF values are used below.
    if (NIREF != nref && nref > 0)
        result_line(FIVE + "Wrong number of Reference values." + " IDGR:" + name8 + " NIREF:" + I(NIREF, 4) +
                    " NREF:" + I(nref, 4));
    std::int64_t ipe = 0;
    // The record's place in the trace lines, made only when one is written.
    auto where = [&] { return " IDGR:" + name8 + " NREF:" + I(nref, 4) + " IREF:" + refs_text(IREF, nref); };
    // locate_record turns IREF into the pointer-table position. A reference outside the table is
    // an informational 7305, not an error line.
    if (!locate_record(IND, nref, IREF, ipe)) {
        IERR = 7305;
        if (t.trace >= 1) result_line(FIVE + "Reference outside pointer table." + where());
        return;
    }
    std::int32_t pos = 0;
    if (!read_entry(IND, ipe, pos)) {
        IERR = -7324;
        result_line(FIVE + "Error reading from pointer table.");
        result_error_line("GRES73", IERR);
        return;
    }
    // An entry below 1 means no record was written at these references.
    if (pos < 1) {
        IERR = 7306;
        if (t.trace >= 1) result_line(FIVE + "Record does not exist." + where());
        return;
    }
    std::int64_t L = 0;
    if (!deliver("GRES73", FIVE + "Error reading from results file.", IND, type, pos, REC, NWMAX, NW, L, IERR)) return;
    // A record counts as destroyed both when its length word is bad and when its stored references
    // differ from IREF. Either way the caller gets -7356 with up to six words shown.
    if (L < 1 || (nref > 0 && !references_match(REC, NW, nref, type, IREF)))
        return destroyed("GRES73", name8, pos, L, nref, IREF, REC, NW, IERR);
    if (t.trace >= 3) record_trace(name8, REC, NW);
}

void REWIND_DATA_GROUP(std::string_view IDGR, int IORD, int& IERR) {
    auto& t = T();
    const std::string name8 = padded(IDGR, 8);
    IERR = 0;
    // A non-direct-access input returns with IERR 0 and changes nothing.
    if (!t.kind_is(t.input_slot, "BRAKOR")) return;
    // IORD 0 means "keep the order", so only values outside 0 to 3 are refused.
    if (IORD != 0 && (IORD < 1 || IORD > 3)) {
        // No reading order but 1, 2 and 3 exists; the order stays as it was.
        IERR = -7357;
        result_line(FIVE + "Impossible reading order. IORD:" + I(IORD, 8));
        result_error_line("REWIND_DATA_GROUP", IERR);
        return;
    }
    // The default order is updated before the table is looked up, so it changes even when the
    // group turns out not to exist.
    if (IORD != 0) t.default_order = IORD;
    int IND = 0, nref = 0, type = 0;
    if (!table_of(name8, IND, nref, type, IERR)) return;
    auto W = [&](int w) -> std::int32_t& { return t.G(IND, w); };
    if (IORD != 0) W(IOSEQ) = IORD;
    // An empty group reports end of group at once and leaves the cursor as it was.
    if (W(NWTAB) == 0) {
        IERR = 7303;
        if (t.trace >= 1) result_line(FIVE + "End of data group type." + name8);
        return;
    }
    // Zeroing the cursor words makes the next next_in_order call start at the first entry.
    // Clearing IPSEQ drops any half-read type 5 chain.
    W(IDSEQ) = 0;
    W(IPSEQ) = 0;
    if (nref >= 2) W(IDSQ2) = 0;
    if (nref == 3) W(IDSQ3) = 0;
}

namespace {

// The next record of a group in its reading order from the direct-access
// input (GREC73 and GREC73_R).
void next_in_order(std::string_view routine, const std::string& name8, int& NW, std::span<float> REC, int NWMAX,
                   int& IERR) {
    auto& t = T();
    int IND = 0, nref = 0, type = 0, st = 0;
    DATA_GROUP_LOOKUP(name8, IND, nref, type, st);
    if (IND == 0) {
        IERR = 7309;
        if (t.trace >= 1) result_line(FIVE + "Pointer table does not exist. IDGR: " + name8);
        return;
    }
    auto W = [&](int w) -> std::int32_t& { return t.G(IND, w); };
    std::int64_t pos = 0;
    // A pending chain link takes priority over the table. The link was stored by deliver, and the
    // cursor words are not advanced for it.
    if (type == 5 && W(IPSEQ) >= 1) {
        pos = W(IPSEQ);
    } else {
        const int order = W(IOSEQ);
        // Multi-reference tables have to be allocated (NWALL of at least 1) before they can be
        // walked in order.
        if (nref >= 2 && W(NWALL) < 1) {
            IERR = 7321;
            if (t.trace >= 1) result_line(FIVE + "Pointer table is temporary and not completed.");
            return;
        }
        if (nref >= 2 && (order < 1 || order > nref)) {
            // An order that does not fit the references would never advance.
            IERR = -7357;
            result_line(FIVE + "Impossible reading order. IORD:" + I(order, 8));
            result_error_line(routine, IERR);
            return;
        }
        // The walk runs over the allocated extents, not over the highest references, so allocated
        // but empty cells are visited and skipped.
        const std::array<std::int64_t, 3> N = {W(NWALL), W(NWAL2), W(NWAL3)};
        for (;;) {
            std::array<std::int64_t, 3> d = {W(IDSEQ), W(IDSQ2), W(IDSQ3)};
            bool end = false;
            std::int64_t e = 0;
            // Without several references the cursor simply steps from 1 to NWTAB. IDSEQ 0
            // therefore yields entry 1 first.
            if (nref <= 1) {
                if (d[0] + 1 > W(NWTAB)) {
                    end = true;
                } else {
                    d[0] += 1;
                    e = entry_position(IND, nref, d[0]);
                }
            } else {
                // Digits from the fastest to the slowest, and the digit whose 0 starts the group.
                std::array<int, 3> digits{};
                int start = 0;
                if (nref == 2) {
                    digits = order == 1 ? std::array<int, 3>{1, 0, -1} : std::array<int, 3>{0, 1, -1};
                    start = order == 1 ? 0 : 1;
                } else {
                    digits = order == 1   ? std::array<int, 3>{2, 1, 0}
                             : order == 2 ? std::array<int, 3>{2, 0, 1}
                                          : std::array<int, 3>{0, 1, 2};
                    start = order == 1 ? 0 : 1;
                }
                // A zero in the start position marks a fresh walk, so every position is set to 1
                // and entry (1,1) is tried first.
                if (d[static_cast<std::size_t>(start)] == 0) {
                    for (int k = 0; k < nref; ++k) d[static_cast<std::size_t>(k)] = 1;
                } else {
                    end = true;
                    for (int k = 0; k < nref; ++k) {
                        const auto j = static_cast<std::size_t>(digits[static_cast<std::size_t>(k)]);
                        if (d[j] < N[j]) {
                            d[j] += 1;
                            end = false;
                            break;
                        }
                        d[j] = 1;
                    }
                }
                e = entry_position(IND, nref, d[0], d[1], d[2]);
            }
            if (end) {
                IERR = 7303;
                if (nref <= 1) {
                    W(IDSEQ) = 0;
                } else if (nref == 2) {
                    // The end state is chosen so that the next call rolls over to (1,1). For two
                    // references with order 1, the stored (1,0) steps its fastest digit to (1,1).
                    // With order 2, (0,1) does the same. Reading past the end therefore starts the
                    // group over.
                    W(IDSEQ) = order == 1 ? 1 : 0;
                    W(IDSQ2) = order == 1 ? 0 : 1;
                } else {
                    W(IDSEQ) = W(IDSQ2) = 0;
                }
                W(IDSQ3) = 0;
                W(IPSEQ) = 0;
                if (t.trace >= 1) result_line(FIVE + "End of data group type.");
                return;
            }
            // The cursor is stored before the entry is read, so empty entries that are skipped
            // still advance it, and a read error leaves it on the failing cell.
            W(IDSEQ) = static_cast<std::int32_t>(d[0]);
            if (nref >= 2) W(IDSQ2) = static_cast<std::int32_t>(d[1]);
            if (nref == 3) W(IDSQ3) = static_cast<std::int32_t>(d[2]);
            std::int32_t entry = 0;
            if (!read_entry(IND, e, entry)) {
                IERR = -7324;
                result_line(FIVE + "Error reading pointer table.");
                result_error_line(routine, IERR);
                return;
            }
            // Only a positive entry holds a record. Zero and negative entries make the loop try
            // the next cell.
            if (entry > 0) {
                pos = entry;
                break;
            }
        }
    }
    std::int64_t L = 0;
    // The current cursor is captured for the destroyed report, since records read in order are not
    // checked against their references.
    const std::array<int, 3> current = {W(IDSEQ), W(IDSQ2), W(IDSQ3)};
    if (!deliver(routine,
                 FIVE + "Error reading addressable results file." + name8 + I(nref, 8) + I(type, 8) + I(IND, 8) +
                     I(W(IDSEQ), 8),
                 IND, type, pos, REC, NWMAX, NW, L, IERR))
        return;
    if (L < 1) return destroyed(routine, name8, pos, L, nref, current, REC, NW, IERR);
    if (t.trace >= 4) record_trace(name8, REC, NW);
}

}  // namespace

void GREC73(std::string& IDGR, int& NW, std::span<float> REC, int& NWMAX, int& IERR) {
    auto& t = T();
    IERR = 0;
    NW = 0;
    // Formatted and unformatted inputs are read record by record by the sequential reader, and
    // IDGR is passed by reference to it.
    if (t.kind_is(t.input_slot, "FORMATTED") || t.kind_is(t.input_slot, "UNFORMATTED"))
        return read_sequential_record(SequentialReader::GREC73, IDGR, NW, REC, NWMAX, IERR);
    if (!t.kind_is(t.input_slot, "BRAKOR")) {
        IERR = -7308;
        result_line(FIVE + "Impossible file type for operation. " + input_kind());
        result_error_line("GREC73", IERR);
        return;
    }
    const std::string name8 = padded(IDGR, 8);
    if (t.trace >= 4) result_line(FIVE + "GREC73, IDGR: " + name8);
    // For direct-access input, IDGR names the group, and the next record in the group's current
    // order is returned.
    next_in_order("GREC73", name8, NW, REC, NWMAX, IERR);
}

void GREC73_R(std::string& IDGR, int& NW, std::span<float> REC, int& NWMAX, int& IERR) {
    auto& t = T();
    IERR = 0;
    NW = 0;
    // This entry point differs from GREC73 only in the sequential reader it selects and in the
    // name used in messages.
    if (t.kind_is(t.input_slot, "FORMATTED") || t.kind_is(t.input_slot, "UNFORMATTED"))
        return read_sequential_record(SequentialReader::GREC73_R, IDGR, NW, REC, NWMAX, IERR);
    if (!t.kind_is(t.input_slot, "BRAKOR")) {
        IERR = -7308;
        result_line(FIVE + "Impossible file type for operation." + input_kind());
        result_error_line("GREC73_R", IERR);
        return;
    }
    const std::string name8 = padded(IDGR, 8);
    if (t.trace > 3) result_line(FIVE + "GREC73_R, IDGR: " + name8);
    next_in_order("GREC73_R", name8, NW, REC, NWMAX, IERR);
}

void GREM73_R(std::string_view IDGR, int& NW, const std::array<int, 3>& IREF, int NREF, int IPOS, std::span<float> REC,
              int& NWMAX, int& IERR) {
    auto& t = T();
    IERR = 0;
    // On a sequential file NW comes in as the words known of a text record.
    if (t.kind_is(t.input_slot, "FORMATTED") || t.kind_is(t.input_slot, "UNFORMATTED"))
        return read_sequential_part(IDGR, NW, IPOS, REC, NWMAX, IERR);
    NW = 0;
    const std::string name8 = padded(IDGR, 8);
    if (!t.kind_is(t.input_slot, "BRAKOR")) {
        IERR = -7308;
        result_line(FIVE + "Impossible file type for operation." + input_kind());
        result_error_line("GREM73_R", IERR);
        return;
    }
    int IND = 0, nref = 0, type = 0;
    if (!table_of(name8, IND, nref, type, IERR)) return;
    (void)NREF;  // the group's own number of references decides the layout
    // Only two-reference tables are refused while still temporary. One- and three-reference groups
    // go on to locate_record.
    if (nref == 2 && t.G(IND, NWALL) < 1) {
        IERR = 7321;
        if (t.trace >= 1) result_line(FIVE + "Pointer table is temporary and not completed.");
        return;
    }
    std::int64_t ipt = 0;
    auto where = [&] { return " IDGR:" + name8 + " NREF:" + I(nref, 4) + " IREF:" + refs_text(IREF, nref); };
    if (!locate_record(IND, nref, IREF, ipt)) {
        IERR = 7305;
        if (t.trace >= 1) result_line(FIVE + "Reference outside pointer table." + where());
        return;
    }
    std::int32_t pos = 0;
    if (!read_entry(IND, ipt, pos)) {
        IERR = -7324;
        result_line(FIVE + "Error reading from pointer table. IDGR:" + name8);
        result_error_line("GREM73_R", IERR);
        return;
    }
    if (pos < 1) {
        IERR = 7306;
        if (t.trace >= 1) result_line(FIVE + "Record does not exist." + where());
        return;
    }
    auto read_error = [&] {
        IERR = -7325;
        result_line(FIVE + "Error reading from results file. IDGR:" + name8 + " IPOS:" + I(IPOS, 8) + " NWMAX:" +
                    I(NWMAX, 8));
        result_error_line("GREM73_R", IERR);
    };
    std::int32_t first = 0;
    if (read_record_words(IND, pos, 1, &first) < 0) return read_error();
    std::int64_t L = 0;
    // A bad length word is reported as destroyed with no words shown, since none have been read.
    if (!integer_of(real_of(first), L) || L < 1)
        return destroyed("GREM73_R", name8, pos, L, nref, IREF, {}, 0, IERR);
    // When IPOS falls outside the record, NW returns the record's length L. A caller can use this
    // with IPOS 0 to learn a record's size.
    if (IPOS < 1 || L < IPOS) {
        NW = static_cast<int>(L);
        IERR = 7332;
        if (t.trace >= 1)
            result_line(FIVE + "Pointer is outside record size." + " IDGR:" + name8 + " IREF:" + I(IREF[0], 8) + " IPOS:" +
                        I(IPOS, 8));
        return;
    }
    // The part runs from word IPOS to the end of the record. With L 10 and IPOS 4 that is 7 words,
    // words 4 through 10, cut to the available room with 7304.
    std::int64_t n = L - IPOS + 1;
    const std::int64_t room = std::max<std::int64_t>(0, std::min<std::int64_t>(NWMAX, static_cast<std::int64_t>(REC.size())));
    if (room < n) {
        n = room;
        IERR = 7304;
    }
    NW = static_cast<int>(n);
    if (n > 0) {
        std::vector<std::int32_t> words(static_cast<std::size_t>(n));
        // The read starts at the record's word IPOS. Unlike read_record, these words are copied
        // without any text byte-order handling.
        if (read_record_words(IND, static_cast<std::int64_t>(pos) + IPOS - 1, n, words.data()) < 0) {
            NW = 0;
            return read_error();
        }
        std::memcpy(REC.data(), words.data(), static_cast<std::size_t>(n) * 4);
    }
    // Up to four of the words read are traced when trace is above 3.
    if (t.trace > 3) {
        std::string line = FIVE + "GREM73_R, IDGR: " + name8;
        for (int k = 0; k < std::min(NW, 4); ++k) line += fio::edit_E(REC[static_cast<std::size_t>(k)], 16, 8);
        result_line(line);
    }
}

}  // namespace brakor
