// Writing records of data groups on the current direct-access output file.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "records/dhs/allocation.hpp"
#include "records/dhs/cd_arrays.hpp"
#include "records/dhs/md_files.hpp"
#include "records/results/results_layer.hpp"
#include "records/results/results_local.hpp"

namespace brakor {

using namespace results_local;

void PRES73(std::string_view IDGR, int NW, std::span<const float> REC, int& NWMAX, int& IERR) {
    auto& t = T();
    const std::string name8 = padded(IDGR, 8);
    IERR = 0;
    std::array<std::int64_t, 3> refs{0, 0, 0};
    int nref = 0;
    // Every error path ends here. The line shows IERR together with the storage layer's own flag,
    // and with a nonnegative trace the references worked out so far.
    auto report = [&] {
        result_line(" *** ERROR RETURN FROM PRES73, ERROR FLAG =" + I(IERR, 6) + I(dhs_flag(), 6));
        if (t.trace >= 0) result_line(FIVE + "Pointer table error. IDGR:" + name8 + I(nref, 8) + refs_text(refs, nref));
    };
    if (t.kind_is(t.output_slot, "FORMATTED") || t.kind_is(t.output_slot, "UNFORMATTED"))
        return write_sequential_record(IDGR, NW, REC, NWMAX, IERR);
    if (!t.kind_is(t.output_slot, "BRAKOR")) {
        IERR = -7308;
        result_line(FIVE + "Impossible file type.");
        return report();
    }
    const int file = output_file();
    int IND = 0, type = 0, st = 0;
    DATA_GROUP_LOOKUP_W(name8, IND, nref, type, st);
    // A group that is not in the catalogue is treated as having one reference.
    if (st == 7331) nref = 1;
    if (IND == 0) {
        // The table code is built from kind and references. Type 0 or 1 gives nref, type 4 gives
        // 40 plus nref, and other types give ten times the type. For example, type 4 with one
        // reference gives 41, and type 5 gives 50.
        const int code = type <= 1 ? nref : type == 4 ? 40 + nref
                                                      : 10 * type;
        int pst = 0;
        PTAB73(name8, {-1, 0, 0}, code, pst);
        if (pst < 0) {
            IERR = pst;
            return report();
        }
        // The lookup is repeated after PTAB73 so that IND, nref and type describe the new table.
        // If no table appears, the result is -7312.
        DATA_GROUP_LOOKUP_W(name8, IND, nref, type, st);
        if (IND == 0) {
            IERR = -7312;
            return report();
        }
    }
    auto W = [&](int w) -> std::int32_t& { return t.G(IND, w); };
    const bool dbl = double_word(IND);
    std::int64_t ipt = 0;
    std::int32_t ip = 0;
    auto corrupted = [&] {
        IERR = -7337;
        corrupted_table_lines(name8, IND);
        report();
    };
    auto established = [&] {
        IERR = 7307;
        if (t.trace >= 0) {
            result_line(FIVE + "Record is already established. IDGR:" + name8 + I(nref, 8) + refs_text(refs, nref));
            result_line(FIVE + name8 + I(W(IATAB), 8) + I(W(IFTAB), 8) + I(ipt, 12) + I(ip, 12));
        }
    };
    auto rewrite_header = [&] {
        int hst = 0;
        PHED73(name8, IND, nref, hst);
        if (hst < 0) IERR = hst;
        return hst >= 0;
    };
    // Extends the allocated table to the given maxima (7305).
    // Each extent that must grow grows by half at least, so that records
    // arriving one result case after the other extend the table (and copy
    // its rows) only a logarithmic number of times; the reads go by the
    // stored extents and do not change.
    auto extend = [&](std::array<int, 3> maxima) {
        const std::array<std::int64_t, 3> ext = {W(NWALL), W(NWAL2), W(NWAL3)};
        std::array<std::int64_t, 3> grown = {maxima[0], maxima[1], maxima[2]};
        std::int64_t product = 1;
        for (int k = 0; k < std::max(nref, 1); ++k) {
            const auto kk = static_cast<std::size_t>(k);
            if (grown[kk] > ext[kk]) grown[kk] = std::max(grown[kk], ext[kk] + ext[kk] / 2);
            product *= std::max<std::int64_t>(grown[kk], 1);
        }
        // Never grown past the limit of a table when what is asked for fits.
        if (product <= std::min<std::int64_t>(1000000000, MAX_TABLE_ENTRIES()))
            for (int k = 0; k < 3; ++k) maxima[static_cast<std::size_t>(k)] = static_cast<int>(grown[static_cast<std::size_t>(k)]);
        int pst = 0;
        PTAB73(name8, maxima, W(NRTAB), pst);
        if (pst < 0) {
            IERR = pst;
            report();
            return false;
        }
        // 7305 reports a successful extension. It is kept as the result unless a later error
        // replaces it, and the 7304 check below does not override it.
        IERR = 7305;
        if (t.trace >= 1) result_line(FIVE + "Pointer table extended." + " IDGR: " + name8 + I(nref, 8));
        return true;
    };
    // A negative first word in a group with references returns at once with IERR 0, and nothing is
    // written.
    if (nref >= 1 && !REC.empty() && REC[0] < 0.0F) return;  // a definition line
    std::int64_t L = 0;
    // L is the length claimed by word 1. A missing or non-integer word 1 gives 0, so the
    // allocation below then relies on NW.
    if (REC.empty() || !integer_of(REC[0], L)) L = 0;
    bool is_new = false;
    if (nref == 0) {
        // Groups without references append, so the new record number is NWTAB plus 1. For example,
        // NWTAB 4 gives record 5.
        const std::int64_t r = static_cast<std::int64_t>(W(NWTAB)) + 1;
        refs[0] = r;
        if (t.trace > 1) result_line(FIVE + "PRES73, IDGR:" + name8);
        // An NWALL of 0 is not a valid state for these tables. An NWALL of -1 marks a temporary
        // table that is never extended.
        if (W(NWALL) == 0) return corrupted();
        if (W(NWALL) > 0 && W(NWALL) < r && !extend({static_cast<int>(r), 0, 0})) return;
        W(IDSEQ) = static_cast<std::int32_t>(r);
        if (W(NWALL) == -1) {
            is_new = true;
        }
        ipt = W(IPTAB) + r;
        W(NWTAB) = static_cast<std::int32_t>(r);
        // Only allocated tables keep their highs in a header that must be rewritten after NWTAB
        // changes.
        if (W(NWALL) > 0 && !rewrite_header()) return report();
    } else {
        // These are the same reference words the reader checks: word 3 for a one-reference type 3
        // group, and word 6 for the second reference of a two-reference type 5 group.
        const int w1 = type == 3 && nref == 1 ? 3 : 2;
        const int words[3] = {w1, nref == 2 && type == 5 ? 6 : 3, 4};
        for (int k = 0; k < nref; ++k) {
            const int w = words[k];
            std::int64_t v = 0;
            // A reference word past NW or the span, or one that is not a whole number, becomes 0.
            // The next check then refuses it with -7336.
            if (w > static_cast<int>(REC.size()) || w > std::max(NW, 0) || !integer_of(REC[static_cast<std::size_t>(w - 1)], v))
                v = 0;
            refs[static_cast<std::size_t>(k)] = v;
        }
        if (t.trace > 3) result_line(FIVE + "PRES73, IDGR:" + name8 + refs_text(refs, nref));
        for (int k = 0; k < nref; ++k)
            if (refs[static_cast<std::size_t>(k)] < 1) {
                IERR = -7336;
                result_line(FIVE + "Reference is zero or negative. IDGR:" + name8);
                result_line(FIVE + "NREF:" + I(nref, 4) + " IREF:" + refs_text(refs, nref));
                return report();
            }
        if (nref == 1) {
            const std::int64_t r = refs[0];
            // A temporary one-reference table is addressed directly by r from IPTAB.
            if (W(NWALL) == -1) {
                ipt = W(IPTAB) + r;
                if (r > W(NWTAB)) {
                    // A temporary table is filled up to its highest reference:
                    // it has the limit of any other table.
                    if (r > MAX_TABLE_ENTRIES()) {
                        const int asked = static_cast<int>(std::min<std::int64_t>(r, INT32_MAX));
                        refuse_table_size(name8, W(NRTAB), std::span<const int>(&asked, 1), IERR);
                        return report();
                    }
                    // The table is grown from the entry after NWTAB, for r minus NWTAB entries.
                    // For example, NWTAB 3 and r 7 give from IPTAB+4 and n 4. is_new then skips
                    // reading the entry, so ip stays 0.
                    int from = W(IPTAB) + W(NWTAB) + 1;
                    const std::int64_t n = r - W(NWTAB);  // entries up to and including r
                    CDAC01(W(IATAB), from, static_cast<int>(n), 0);
                    if (dhs_flag() < 0) {
                        IERR = -7314;
                        result_line(FIVE + "Error writing to pointer table.");
                        return report();
                    }
                    W(NWTAB) = static_cast<std::int32_t>(r);
                    is_new = true;
                }
            } else if (W(NWALL) > 0) {
                // An allocated one-reference table grows to hold r when needed. Raising NWTAB
                // requires the header to be rewritten, so readers see the new high.
                if (W(NWALL) < r && !extend({static_cast<int>(r), 0, 0})) return;
                if (W(NWTAB) < r) {
                    W(NWTAB) = static_cast<std::int32_t>(r);
                    if (!rewrite_header()) return report();
                }
                ipt = W(IPTAB) + r;
            } else {
                return corrupted();
            }
            W(IDSEQ) = static_cast<std::int32_t>(r);
        } else {
            if (W(NWALL) < -1) return corrupted();
            // A temporary multi-reference table stores entries one after another at IDSEQ+1,
            // whatever the references are. Only the highs follow the references. PREM73 relies on
            // IPSEQ, set below, to find such an entry again.
            if (W(NWALL) == -1) {
                ipt = W(IPTAB) + W(IDSEQ) + 1;
                W(IDSEQ) += 1;
                W(NWTAB) = static_cast<std::int32_t>(std::max<std::int64_t>(W(NWTAB), refs[0]));
                W(NWTB2) = static_cast<std::int32_t>(std::max<std::int64_t>(W(NWTB2), refs[1]));
                if (nref == 3) W(NWTB3) = static_cast<std::int32_t>(std::max<std::int64_t>(W(NWTB3), refs[2]));
                is_new = true;
            } else {
                const std::array<std::int64_t, 3> ext = {W(NWALL), W(NWAL2), W(NWAL3)};
                bool grow = false;
                std::array<int, 3> maxima{};
                // maxima keeps every unused extent and raises each used one to its reference.
                // extend runs only when some reference goes past its allocated extent.
                for (int k = 0; k < 3; ++k) {
                    const auto kk = static_cast<std::size_t>(k);
                    maxima[kk] = static_cast<int>(k < nref ? std::max(ext[kk], refs[kk]) : ext[kk]);
                    if (k < nref && refs[kk] > ext[kk]) grow = true;
                }
                if (grow && !extend(maxima)) return;
                const std::array<std::int64_t, 3> high = {W(NWTAB), W(NWTB2), W(NWTB3)};
                bool raise = false;
                for (int k = 0; k < nref; ++k)
                    if (refs[static_cast<std::size_t>(k)] > high[static_cast<std::size_t>(k)]) raise = true;
                if (raise) {
                    W(NWTAB) = static_cast<std::int32_t>(std::max(high[0], refs[0]));
                    W(NWTB2) = static_cast<std::int32_t>(std::max(high[1], refs[1]));
                    if (nref == 3) W(NWTB3) = static_cast<std::int32_t>(std::max(high[2], refs[2]));
                    if (!rewrite_header()) return report();
                }
                // After any growth, the entry position comes from the stored extents, and the
                // cursor words record where the last write went.
                ipt = entry_position(IND, nref, refs[0], refs[1], refs[2]);
                W(IDSEQ) = static_cast<std::int32_t>(refs[0]);
                W(IDSQ2) = static_cast<std::int32_t>(refs[1]);
                if (nref == 3) W(IDSQ3) = static_cast<std::int32_t>(refs[2]);
            }
        }
    }
    // The entry.
    const bool temporary = W(NWALL) < 0;
    // For temporary tables IPSEQ remembers the entry just used. PREM73 reads it as the record
    // written last.
    if (temporary) W(IPSEQ) = static_cast<std::int32_t>(ipt);
    if (!is_new) {
        bool ok = true;
        // Tables held in memory (IATAB above 0) are read through NCDR01. Otherwise the entry is
        // read from the file itself.
        if (W(IATAB) > 0) {
            std::array<std::int32_t, 1> e{};
            int p = static_cast<int>(ipt);
            NCDR01(W(IATAB), p, 1, e);
            ip = e[0];
            ok = dhs_flag() >= 0;
        } else {
            ok = read_words(W(IFTAB), ipt, 1, &ip, true) >= 0;
        }
        if (!ok) {
            IERR = -7324;
            result_line(FIVE + "Error reading from pointer table.");
            return report();
        }
    }
    auto alloc_error = [&] {
        // Unless writing_not_allowed answers true for -319, the result becomes -7318 with its own
        // message. Either way the report is written.
        if (!writing_not_allowed(-319, IERR)) {
            IERR = -7318;
            result_line(FIVE + "Error in allocation of result file record.");
        }
        report();
    };
    auto write_error = [&](bool entry) {
        if (writing_not_allowed(-219, IERR)) return report();
        if (entry) {
            IERR = -7314;
            result_line(FIVE + "Error writing to pointer table.");
        } else {
            IERR = -7315;
            result_line(FIVE + "Error writing to addressable results file.");
        }
        report();
    };
    auto store_entry = [&](std::int32_t value) {
        if (W(IATAB) > 0) {
            std::array<std::int32_t, 1> e{value};
            int p = static_cast<int>(ipt);
            NCDW01(W(IATAB), p, 1, e);
            return dhs_flag() >= 0;
        }
        return write_words(file, ipt, 1, &value, true) >= 0;
    };
    // A negative entry is a corrupted table: nothing is written at it.
    if (ip < 0 && !(type == 5 && nref == 2)) return corrupted();
    std::int64_t at = 0;
    // Chained records of double-word groups are answered as established.
    if (type == 5 && dbl) return established();
    if (type == 5) {
        const int c = file_class(file);
        // Each chained part gets c link words in front of its L words, with L at least 1. With
        // area 1000 and c 2, the link words are 1000 and 1001, and the record starts at 1002.
        const std::int64_t length = std::max<std::int64_t>(L, 1) + c;
        if (length > INT32_MAX) return alloc_error();
        int f = file;
        const int area = IAMS03(f, static_cast<int>(length));
        if (dhs_flag() < 0 || area <= 0) return alloc_error();
        at = area + c;
        std::vector<std::int32_t> zero(static_cast<std::size_t>(c), 0);
        if (write_words(file, area, c, zero.data(), false) < 0) return write_error(false);
        // Appending walks the chain from its first part. The last of the c words in front of each
        // part holds the next part's position, and a value of 0 or less marks the last part. A
        // position seen twice stops the walk as a corrupted table.
        if (ip > 0) {
            std::int64_t last = ip;
            std::unordered_set<std::int64_t> seen{last};
            for (;;) {
                std::vector<std::int32_t> link(static_cast<std::size_t>(c));
                if (read_words(file, last - c, c, link.data(), false) < 0) return write_error(true);
                const std::int32_t next = link.back();
                if (next <= 0) break;
                if (!seen.insert(next).second) return corrupted();  // a chain that returns on itself
                last = next;
            }
            std::vector<std::int32_t> link(static_cast<std::size_t>(c), 0);
            link.back() = static_cast<std::int32_t>(at);
            if (write_words(file, last - c, c, link.data(), false) < 0) return write_error(false);
            // IPSEQ is left on the link area of the part that used to be last.
            W(IPSEQ) = static_cast<std::int32_t>(last - c);
        } else if (!store_entry(static_cast<std::int32_t>(at))) {
            return write_error(true);
        }
    } else {
        // An occupied entry is never overwritten. The caller gets 7307, and PREM73 is the way to
        // change an existing record.
        if (ip > 0) return established();
        // The area is sized to the larger of NW and the length word, so a record whose length
        // claims more than NW words still gets its full length.
        const std::int64_t words = std::max<std::int64_t>(std::max(NW, 0), L);
        if (words < 1 || words > INT32_MAX) return alloc_error();
        int pos = 0;
        if (dbl) {
            int f = file;
            pos = IAMD03(f, static_cast<int>(words));
            if (dhs_flag() < 0 || pos <= 0) return alloc_error();
        } else if (nref == 2) {
            int cst = 0;
            CHNK73(name8, {static_cast<int>(refs[0]), 0, 0}, nref, file, pos, static_cast<int>(words), cst);
            if (cst < 0) {
                IERR = cst;
                return report();
            }
        } else {
            int f = file;
            pos = IAMS03(f, static_cast<int>(words));
            if (dhs_flag() < 0 || pos <= 0) return alloc_error();
        }
        at = pos;
        if (!store_entry(static_cast<std::int32_t>(at))) return write_error(true);
    }
    // Only the words that fit NWMAX and the span are written. Any rest of the allocated area keeps
    // whatever it held.
    const int n = std::max(0, std::min({NW, NWMAX, static_cast<int>(REC.size())}));
    // 7304 is set only if nothing else was reported, so a 7305 extension result stands.
    if (NWMAX < NW && IERR == 0) IERR = 7304;
    if (n > 0) {
        std::vector<std::int32_t> words(static_cast<std::size_t>(n));
        std::memcpy(words.data(), REC.data(), static_cast<std::size_t>(n) * 4);
        if (write_record_words(IND, file, at, n, words.data()) < 0) return write_error(false);
    }
}

}  // namespace brakor

namespace brakor {

using namespace results_local;

void PREM73(std::string_view IDGR, int NW, const std::array<int, 3>& IREF, int NREF, int IPOS,
            std::span<const float> REC, int& NWMAX, int& IERR) {
    auto& t = T();
    IERR = 0;
    // Sequential outputs write the part through write_sequential_part, and no table is consulted.
    if (t.kind_is(t.output_slot, "FORMATTED") || t.kind_is(t.output_slot, "UNFORMATTED"))
        return write_sequential_part(IDGR, NW, IPOS, REC, NWMAX, IERR);
    const std::string name8 = padded(IDGR, 8);
    auto fail = [&](int code, const std::string& line) {
        IERR = code;
        if (!line.empty()) result_line(line);
        result_error_line("PREM73", IERR);
    };
    if (!t.kind_is(t.output_slot, "BRAKOR")) {
        // The kind is shown only when an output slot is set. Otherwise the message ends without
        // one.
        const std::string kind = t.output_slot >= 1 ? t.kind[static_cast<std::size_t>(t.output_slot)] : std::string();
        return fail(-7308, FIVE + "Impossible file type for operation." + kind);
    }
    const int file = output_file();
    int IND = 0, nref = 0, type = 0, st = 0;
    DATA_GROUP_LOOKUP_W(name8, IND, nref, type, st);
    if (IND == 0) {
        IERR = 7309;
        if (t.trace >= 1) result_line(FIVE + "Pointer table does not exist, IDGR:" + name8);
        return;
    }
    auto W = [&](int w) -> std::int32_t& { return t.G(IND, w); };
    const std::int64_t r1 = IREF[0], r2 = IREF[1], r3 = IREF[2];
    std::int64_t ipt = 0;
    bool valid = true;
    // In a temporary table, a one-reference group is addressed by r1 within NWTAB. A group without
    // references uses the last record appended, IDSEQ. A multi-reference group uses the entry
    // PRES73 wrote last, IPSEQ, and ignores IREF.
    if (W(NWALL) == -1) {
        // A temporary table: the record written last by PRES73, or the one named.
        if (nref == 1) {
            valid = W(NWTAB) > 0 && r1 >= 1 && r1 <= W(NWTAB);
            ipt = W(IPTAB) + r1;
            if (valid) W(IDSEQ) = static_cast<std::int32_t>(r1);
        } else if (nref == 0) {
            ipt = W(IPTAB) + W(IDSEQ);
            valid = W(IDSEQ) >= 1;
        } else {
            ipt = W(IPSEQ);
            valid = ipt >= 1;
        }
    } else if (W(NWALL) <= 0) {
        valid = false;
    } else if (nref == 0) {
        valid = W(NWTAB) > 0 && r1 >= 0 && r1 <= W(NWTAB);
        // For a group without references, r1 of 0 selects the record written last, IDSEQ. ipt must
        // lie past IPTAB, so record 0 is refused.
        ipt = W(IPTAB) + (r1 == 0 ? W(IDSEQ) : r1);
        valid = valid && ipt > W(IPTAB);
    } else if (nref == 1) {
        valid = r1 >= 1 && r1 <= W(NWTAB);
        ipt = W(IPTAB) + r1;
    } else if (nref == 2) {
        // Multi-reference positions are checked against the allocated extents, not the highs, so
        // an allocated but unwritten cell passes here and is answered below as not existing.
        valid = r1 >= 1 && r1 <= W(NWALL) && r2 >= 1 && r2 <= W(NWAL2);
        ipt = entry_position(IND, nref, r1, r2);
    } else {
        valid = r1 >= 1 && r1 <= W(NWALL) && r2 >= 1 && r2 <= W(NWAL2) && r3 >= 1 && r3 <= W(NWAL3);
        ipt = entry_position(IND, nref, r1, r2, r3);
    }
    const std::string where = " IDGR:" + name8 + " NIREF:" + I(NREF, 4) + " IREF:" + refs_text(IREF, NREF);
    if (!valid) {
        IERR = 7305;
        if (t.trace >= 1) result_line(FIVE + "Reference outside pointer table." + where);
        return;
    }
    // In allocated tables, writing a part moves the reading cursor to these references.
    if (W(NWALL) > 0 && nref >= 1) {
        W(IDSEQ) = static_cast<std::int32_t>(r1);
        if (nref >= 2) W(IDSQ2) = static_cast<std::int32_t>(r2);
        if (nref == 3) W(IDSQ3) = static_cast<std::int32_t>(r3);
    }
    std::int32_t pos = 0;
    if (!read_entry(IND, ipt, pos)) return fail(-7324, FIVE + "Error reading from pointer table.");
    if (pos < 1) {
        IERR = 7306;
        if (t.trace >= 1) result_line(FIVE + "Record does not exist." + where);
        return;
    }
    std::int32_t first = 0;
    if (read_record_words(IND, pos, 1, &first) < 0) return fail(-7325, FIVE + "Error reading from results file.");
    std::int64_t stored = 0;
    if (!integer_of(real_of(first), stored) || stored < 1) {
        IERR = -7356;
        result_line(FIVE + "Record is empty or destroyed." + " IDGR:" + name8);
        result_line(FIVE + "POINTER:" + I(pos, 12) + " NWG:" + I(stored, 8));
        return fail(-7356, FIVE + "NREF:" + I(nref, 4) + " IREF:" + refs_text(IREF, nref));
    }
    // A record shorter than NW is moved to a larger area before the part is written. Type 5
    // records are refused because their parts are chained.
    if (stored < NW) {
        if (type == 5)
            return fail(-7353, FIVE + "Data group type 5. IDGR: " + name8 + " NWR:" + I(stored, 8) + " NWG:" + I(NW, 8) +
                                   " cannot be extended by PREM73");
        // The record grows: a new area with the new length, the old words
        // copied over, the old area given back.
        const bool dbl = double_word(IND);
        int f = file;
        const int area = dbl ? IAMD03(f, NW) : IAMS03(f, NW);
        if (dhs_flag() < 0 || area <= 0) return fail(-7318, FIVE + "Error in allocation of result file record.");
        // The new area is entered in the pointer table first. Its length word is then written as
        // the float NW, and the old words follow.
        std::int32_t value = area;
        bool stored_ok = false;
        if (W(IATAB) > 0) {
            std::array<std::int32_t, 1> e{value};
            int p = static_cast<int>(ipt);
            NCDW01(W(IATAB), p, 1, e);
            stored_ok = dhs_flag() >= 0;
        } else {
            stored_ok = write_words(W(IFTAB), ipt, 1, &value, true) >= 0;
        }
        if (!stored_ok) return fail(-7314, FIVE + "Error writing to pointer table.");
        const float length = static_cast<float>(NW);
        std::int32_t head = 0;
        std::memcpy(&head, &length, 4);
        if (write_record_words(IND, file, area, 1, &head) < 0)
            return fail(-7315, FIVE + "Error writing to addressable results file.");
        std::array<std::int32_t, 300> block{};
        // Words 2 through stored are copied in blocks of 300. A stored length of 650 copies words
        // 2 to 301, then 302 to 601, then 49 words from 602 to 650.
        for (std::int64_t k = 2; k <= stored; k += 300) {
            const std::int64_t m = std::min<std::int64_t>(300, stored - k + 1);
            if (read_record_words(IND, pos + k - 1, m, block.data()) < 0)
                return fail(-7325, FIVE + "Error reading from results file.");
            if (write_record_words(IND, file, area + k - 1, m, block.data()) < 0)
                return fail(-7315, FIVE + "Error writing to addressable results file.");
        }
        // The old area is given back with its old length, using the allocator that matches the
        // table's word size.
        if (dbl)
            REMD03(file, pos, static_cast<int>(stored));
        else
            REMS03(file, pos, static_cast<int>(stored));
        if (dhs_flag() < 0) return fail(-7318, FIVE + "Error in allocation of result file record.");
        pos = area;
        stored = NW;
    }
    // IPOS is checked against the length after any growth. A record just grown to NW therefore
    // accepts IPOS up to NW.
    if (IPOS < 1 || stored < IPOS) {
        IERR = 7332;
        if (t.trace >= 1) {
            result_line(FIVE + "Pointer is outside record size." + where);
            result_line(FIVE + "IPREC:" + I(IPOS, 8) + " NREC:" + I(NWMAX, 8) + " NWR:" + I(stored, 8));
        }
        return;
    }
    // The words written run from word IPOS to the record's end, cut to NWMAX and the span. With
    // stored 10 and IPOS 4, REC's first 7 words go to words 4 through 10, whatever NW is.
    std::int64_t n = stored - IPOS + 1;
    const std::int64_t room = std::max<std::int64_t>(0, std::min<std::int64_t>(NWMAX, static_cast<std::int64_t>(REC.size())));
    if (room < n) {
        n = room;
        IERR = 7304;
    }
    if (n > 0) {
        std::vector<std::int32_t> words(static_cast<std::size_t>(n));
        std::memcpy(words.data(), REC.data(), static_cast<std::size_t>(n) * 4);
        if (write_record_words(IND, file, static_cast<std::int64_t>(pos) + IPOS - 1, n, words.data()) < 0)
            return fail(-7315, FIVE + "Error writing to addressable results file.");
    }
}

}  // namespace brakor
