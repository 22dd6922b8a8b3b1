// Copying a whole results file into another: a direct-access input group
// by group, a sequential input record by record, long records in parts.
#include <algorithm>
#include <vector>

#include "records/results/results_layer.hpp"
#include "records/results/results_local.hpp"

namespace brakor {

using namespace results_local;

namespace {

constexpr int RECORD_ARRAY = 1152;
constexpr int PART = 1024;

bool sequential_kind(int slot) {
    return T().kind_is(slot, "FORMATTED") || T().kind_is(slot, "UNFORMATTED");
}

std::string slot_kind(int slot) { return slot >= 1 ? T().kind[static_cast<std::size_t>(slot)] : std::string(11, ' '); }
int slot_number(int slot) { return slot >= 1 ? T().number[static_cast<std::size_t>(slot)] : 0; }

}  // namespace

void MRES73(int IOPT, int& IERR) {
    auto& t = T();
    IERR = 0;
    const int in = t.input_slot, out = t.output_slot;
    auto fail = [&](int status) {
        IERR = status;
        result_error_line("MRES73", IERR);
    };
    if (t.trace >= 3)
        result_line(FIVE + "MRES73 opt" + I(IOPT, 4) + " from " + slot_kind(in) + I(slot_number(in), 4) + " to " +
                    slot_kind(out) + I(slot_number(out), 4));
    std::vector<float> REC(RECORD_ARRAY);
    // 16-column fields again on a wide sequential output.
    auto format16 = [&](int nw) {
        if (!sequential_kind(out) || t.field_width[static_cast<std::size_t>(out)] <= 16) return true;
        std::vector<float> w = nw == 1 ? std::vector<float>{16.8F} : std::vector<float>{2.0F, 16.8F};
        int nwmax = nw, st = 0;
        PRES73("FORMAT16", nw, w, nwmax, st);
        t.field_width[static_cast<std::size_t>(out)] = 16;
        if (st < 0) {
            fail(st);
            return false;
        }
        return true;
    };
    if (t.kind_is(out, "UNFORMATTED")) {
        t.record_size[static_cast<std::size_t>(out)] = PART;
        std::vector<float> w = {2.0F, static_cast<float>(PART), 0.0F, 0.0F};
        int nwmax = 4, st = 0;
        PRES73("IRECSIZE", 4, w, nwmax, st);
        if (st < 0) return fail(st);
    }
    // The selection is not released before the copy: releasing it would
    // forget the groups of a direct-access input before they are copied, and
    // the tables the caller defined on the output (the interface-file open
    // defines its data types before it copies the file).
    const bool same = in >= 1 && out >= 1 && slot_number(in) == slot_number(out) &&
                      ((t.kind_is(in, "BRAKOR") && t.kind_is(out, "BRAKOR")) || (sequential_kind(in) && sequential_kind(out)));
    if (same) {
        IERR = 7308;
        result_line(" *** Impossible file type for operation.");
        result_line("Input  file: " + slot_kind(in) + " Unit" + I(slot_number(in), 4));
        result_line("Output file: " + slot_kind(out) + " Unit" + I(slot_number(out), 4));
        result_error_line("MRES73", IERR);
        return;
    }
    // Copies the records of one group (direct-access input) or of the whole
    // file (sequential input); false when the copy ends with an error.
    auto copy_records = [&](std::string group, bool direct, bool& ended) {
        ended = false;
        for (;;) {
            std::string name = group;
            int IND = 0, nref = 0, type = 0, lst = 0;
            if (direct) DATA_GROUP_LOOKUP(name, IND, nref, type, lst);
            int NWMAX = direct && type >= 2 && type <= 5 ? 1025 : 1028;
            int NW = 0, status = 0;
            GREC73_R(name, NW, REC, NWMAX, status);
            if (status < 0) {
                fail(status);
                return false;
            }
            if (status == 7301 || status == 7302) {
                IERR = status;
                ended = true;
                return true;
            }
            if (status == 7303) {
                if (!format16(2)) return false;
                return true;
            }
            if (status == 7354) continue;
            if (status != 0 && status != 7304 && status != 7309 && status != 7331 && status != 7351 && status != 7352) {
                fail(status);
                return false;
            }
            int written = NWMAX;
            PRES73(name, NW, REC, written, IERR);
            if (status != 7304) {
                if (IERR != 0 && IERR != 7305 && IERR != 7307) {
                    if (IERR < 0) result_error_line("MRES73", IERR);
                    return false;
                }
                continue;
            }
            // The rest of a cut record in parts.
            int ipos = std::min(NW, NWMAX) + 1;
            DATA_GROUP_LOOKUP(name, IND, nref, type, lst);
            if (lst == 7331) nref = 1;
            std::array<int, 3> refs{0, 0, 0};
            auto as_int = [&](int w) {
                std::int64_t v = 0;
                return integer_of(REC[static_cast<std::size_t>(w - 1)], v) ? static_cast<int>(v) : 0;
            };
            if (nref == 0) {
                refs[0] = IND > 0 ? t.G(IND, IDSEQ) : 0;
            } else {
                for (int k = 0; k < nref && k < 3; ++k) refs[static_cast<std::size_t>(k)] = as_int(k + 2);
                if (type == 3) refs[0] = as_int(3);
                if (type == 5 && nref == 2) refs[1] = as_int(6);
            }
            int known = NW;
            std::vector<float> part(RECORD_ARRAY);
            for (;;) {
                int part_max = PART, rst = 0;
                GREM73_R(name, known, refs, nref, ipos, part, part_max, rst);
                if (rst == 7332) break;
                if (rst != 0 && rst != 7304) {
                    fail(rst);
                    return false;
                }
                int wmax = part_max;
                PREM73(name, known, refs, nref, ipos, part, wmax, IERR);
                if (IERR < 0) {
                    result_error_line("MRES73", IERR);
                    return false;
                }
                // The reader decides when the record is done.  A writer that
                // still has room (its record is longer than the words the
                // input holds) gets no more words by asking again, and a part
                // that brought no words would be asked for for ever.
                if (rst != 7304) break;
                const int step = std::min(known, part_max);
                if (step <= 0) break;
                ipos += step;
            }
            if (IERR != 0 && IERR != 7304) {
                result_error_line("MRES73", IERR);
                return false;
            }
            IERR = 0;
        }
    };
    if (t.kind_is(in, "BRAKOR")) {
        const int file = slot_number(in);
        const int opt = IOPT % 10;
        for (int g = 1; g <= t.NGROUP; ++g) {
            const int IND = group_index(g);
            const std::string name = t.group_name(IND);
            if (blank(name)) continue;
            int code = t.G(IND, NRTAB);
            const int cls = std::max(code / 100, 1), type = (code / 10) % 10, nref = code % 10;
            if (name == "RVNODDIS")
                code = cls * 100 + type * 10 + nref;
            else if (!format16(1))
                return;
            if (t.G(IND, IFTAB) != file) continue;
            const bool hierarchy = name == "HIERARCH" || name == "HSUPTRAN";
            if ((opt == 1 && hierarchy) || (opt == 2 && !hierarchy) || t.G(IND, NWTAB) == 0) continue;
            int st = 0;
            if (t.G(IND, NWALL) < 0) {
                PTCL73(name, st);
                if (st < 0) return fail(st);
            }
            std::array<int, 3> maxima = {t.G(IND, NWTAB), nref >= 2 ? t.G(IND, NWTB2) : 0, nref == 3 ? t.G(IND, NWTB3) : 0};
            t.G(IND, IDSEQ) = t.G(IND, IPSEQ) = t.G(IND, IDSQ2) = t.G(IND, IDSQ3) = 0;
            if (!sequential_kind(out) || nref != 1 || type == 4 || cls == 2) {
                PTAB73(name, maxima, code, st);
                if (st < 0) return fail(st);
            }
            bool ended = false;
            if (!copy_records(name, true, ended)) return;
            if (ended) break;
        }
    } else if (sequential_kind(in)) {
        bool ended = false;
        if (!copy_records(std::string(8, ' '), false, ended)) return;
    } else {
        IERR = -7308;
        result_line(" *** Impossible file type for operation.");
        return fail(IERR);
    }
    if (sequential_kind(out)) {
        std::vector<float> w = {1.0F, 0.0F, 0.0F, 0.0F};
        int nwmax = 4, st = 0;
        PRES73("IEND", 4, w, nwmax, st);
        if (st < 0) return fail(st);
    }
}

}  // namespace brakor
