// Selecting, opening and closing the results files.
#include <algorithm>
#include <set>

#include "platform/fio/fio.hpp"
#include "records/dhs/md_files.hpp"
#include "records/results/results_layer.hpp"
#include "records/results/results_local.hpp"
#include "records/results/toolkit.hpp"
#include "utility/file_names.hpp"
#include "utility/print_file.hpp"
#include "utility/fixed_text.hpp"

namespace brakor {

using namespace results_local;

namespace {

// Width to which OPEN73 pads a file name for its messages, and the longest joined name it accepts.
constexpr int MAX_FILE_NAME = 512;
const std::string UNIT_LABEL = " unit";

// Kinds are compared as 11-character padded text; only these three kinds take a file slot in
// select_side, while DEFAULT, CURRENT and any other kind are handled there without one.
bool is_slot_kind(const std::string& k11) {
    return k11 == padded("BRAKOR", 11) || k11 == padded("FORMATTED", 11) || k11 == padded("UNFORMATTED", 11);
}

// Returns slot s to the unused state that select_side looks for as free (number 0, blank kind,
// blank pending name), and takes a new files serial first, as every change to the slots in this
// file does.
void empty_slot(int s) {
    auto& t = T();
    t.files_serial = new_result_files_serial();
    // Slot numbers index the arrays directly, so s must lie in 1..RESULT_SLOTS.
    const auto i = static_cast<std::size_t>(s);
    t.number[i] = 0;
    t.kind[i] = std::string(11, ' ');
    t.pending_name[i] = std::string(8, ' ');
}

// Clears the group count, read cache and scratch tables, then picks the layer and scratch numbers
// by NCDA: below 50 it is layer 7 with scratch 8 and 9, otherwise layer 45 with scratch 46 to 50.
void start_layer() {
    auto& t = T();
    t.NGROUP = 0;
    t.default_order = 1;
    t.read_cache = 0;
    // Scratch positions are counted from 1, and positions past scratch_count are zeroed too.
    t.scratch_cd.fill(0);
    t.scratch_group.fill(0);
    if (dhs_control().NCDA < 50) {
        t.layer_cd = 7;
        t.scratch_count = 2;
        t.scratch_cd[1] = 8;
        t.scratch_cd[2] = 9;
    } else {
        t.layer_cd = 45;
        t.scratch_count = 5;
        for (int k = 1; k <= 5; ++k) t.scratch_cd[static_cast<std::size_t>(k)] = 45 + k;
    }
}

// Walks the control items of MD-file n; the input rules set 7341 for a
// file without a results marker.  A chain that returns to an item already
// visited ends the walk as a file without a marker.
void header_walk(int n, bool input, int& status) {
    auto& t = T();
    const std::string empty_line = FIVE + "MD-file:" + I(n, 5) + " is empty.";
    auto no_results = [&] {
        if (t.trace >= 1) result_line(empty_line);
        status = 7341;
    };
    // p is the 1-based position of the current control item; it is 64-bit so that p + w + L cannot
    // wrap before the range test at the top of the loop.
    std::int64_t p = 1;
    int version = 1;
    std::set<std::int64_t> visited;
    for (;;) {
        // Positions outside 1..INT32_MAX, including the 0 left by an unread IEXT pointer, end the
        // walk like a loop does.
        if (p < 1 || p > INT32_MAX || !visited.insert(p).second) {
            if (input) no_results();
            return;
        }
        std::array<std::int32_t, 6> buf{};
        int ipt = static_cast<int>(p);
        MARS02(n, ipt, 6, buf);
        // A failed read resets the flag and ends the walk without setting status.
        if (dhs_flag() < 0) {
            dhs_flag() = 0;
            return;
        }
        int w = 0;
        // w is the position in buf of the item's length word; for example w = 3 makes L = buf[3].
        const std::string name = unpack_name(n, buf, w);
        if (w < 2 || w > 5) {
            if (input) no_results();
            dhs_flag() = 0;
            return;
        }
        const std::int64_t L = buf[static_cast<std::size_t>(w)];
        // A length outside 1..100 sets 7341 for an input file but does not end the walk; a later
        // RESULTS marker still returns with that status.
        if (input && (L < 1 || L > 100)) {
            if (t.trace >= 1) result_line(empty_line);
            dhs_flag() = 0;
            status = 7341;
        }
        auto read_data = [&](std::int64_t from, int count, std::array<std::int32_t, 6>& d) {
            int ip = static_cast<int>(from);
            MARS02(n, ip, count, d);
            return dhs_flag() >= 0;
        };
        if (name == "RESULTS ") {
            if (t.trace >= 1) result_line(FIVE + "MD-file:" + I(n, 5) + " is direct access Results file.");
            return;
        }
        if (name == "IEND    ") {
            if (input) no_results();
            return;
        }
        // IEXT jumps to another position: word 1 of its data for an input file of version 2, word
        // 2 otherwise. d starts zeroed, so with L = 1 only word 0 is read and p becomes 0.
        if (name == "IEXT    ") {
            std::array<std::int32_t, 6> d{};
            if (!read_data(p + w, static_cast<int>(std::clamp<std::int64_t>(L, 1, 6)), d)) {
                dhs_flag() = 0;
                return;
            }
            p = input && version == 2 ? d[1] : d[2];
            continue;
        }
        // BRAKOR, SCRATCH and ALLOCATE are passed over on either side, FILENAME and EXTEND only
        // when reading; any other name ends the walk.
        const bool skipped = name == "BRAKOR  " || name == "SCRATCH " || name == "ALLOCATE" ||
                             (input && (name == "FILENAME" || name == "EXTEND  "));
        if (!skipped) {
            if (input) no_results();
            dhs_flag() = 0;
            return;
        }
        // The BRAKOR item carries the file version in its fourth data word once L is at least 4;
        // shorter items count as version 1. The version steers the next IEXT jump.
        if (input && name == "BRAKOR  ") {
            if (L < 4) {
                version = 1;
            } else {
                std::array<std::int32_t, 6> d{};
                if (!read_data(p + w + 3, 1, d)) {
                    dhs_flag() = 0;
                    return;
                }
                version = d[0];
            }
        }
        // The next item follows the w header words and L data words, e.g. p = 1, w = 3, L = 10
        // gives p = 14.
        p = p + w + L;
    }
}

// Completes the temporary tables of the file being written, now to be read.
void complete_tables(int input_number, int output_number, int& status) {
    auto& t = T();
    // Scratch entries with a negative number are passed to PTCL73 under the name of their group,
    // with scratch_current marking the entry; a group number outside 1..RESULT_MAX_GROUPS skips
    // the entry.
    for (int k = 1; k <= t.scratch_count; ++k) {
        if (t.scratch_cd[static_cast<std::size_t>(k)] >= 0) continue;
        t.scratch_current = k;
        const int g = t.scratch_group[static_cast<std::size_t>(k)];
        if (g < 1 || g > RESULT_MAX_GROUPS) continue;
        PTCL73(t.group_name(group_index(g)), status);
    }
    // Every group record of either file whose NWALL is negative is then completed; f != 0 leaves
    // out records that belong to no file.
    for (int g = 1; g <= t.NGROUP; ++g) {
        const int IND = group_index(g);
        const int f = t.G(IND, IFTAB);
        if ((f == input_number || f == output_number) && f != 0 && t.G(IND, NWALL) < 0)
            PTCL73(t.group_name(IND), status);
    }
}

// One side of the selection; false when the call is to end (7399).
bool select_side(bool input, int& number, std::string_view kind_text, int& status) {
    auto& t = T();
    // A reference into the table, so the choice made here stays after the call.
    int& current = input ? t.input_slot : t.output_slot;
    const std::string kind = padded(kind_text, 11);
    const std::string side = input ? "     Input  result file is " : "     Output result file is ";
    // The same kind and number already selected on this side needs no work.
    if (current >= 1 && t.kind[static_cast<std::size_t>(current)] == kind &&
        t.number[static_cast<std::size_t>(current)] == number)
        return true;
    // found is the first slot with this kind and the number's absolute value (a blank kind never
    // matches); free_slot is the first slot with number 0 and a blank kind.
    int found = 0, free_slot = 0;
    for (int s = 1; s <= RESULT_SLOTS; ++s) {
        const auto i = static_cast<std::size_t>(s);
        if (found == 0 && t.kind[i] == kind && t.number[i] == std::abs(number) && !blank(kind)) found = s;
        if (free_slot == 0 && t.number[i] == 0 && blank(t.kind[i])) free_slot = s;
    }
    // A negative number releases the matching slot, e.g. -12 with a BRAKOR slot for 12 empties
    // that slot and leaves this side without a file.
    if (found > 0 && number < 0) {
        empty_slot(found);
        current = 0;
        return true;
    }
    if (found > 0) {
        current = found;
    } else {
        // This test comes before the DEFAULT and CURRENT cases, so with every slot taken even
        // those end with 7399, and SELECT_RESULT_FILES then skips the output side.
        if (free_slot == 0) {
            status = 7399;
            return false;
        }
        const std::string k = std::string(talvex::trimmed(kind));
        if (k == "DEFAULT") return true;
        // CURRENT passes back the number of the file now selected on this side, or 0 when there is
        // none.
        if (k == "CURRENT") {
            number = current >= 1 ? t.number[static_cast<std::size_t>(current)] : 0;
            return true;
        }
        // Any other kind clears only the number and kind of the current slot; current keeps its
        // value.
        if (!is_slot_kind(kind)) {
            if (current >= 1) {
                t.files_serial = new_result_files_serial();
                t.number[static_cast<std::size_t>(current)] = 0;
                t.kind[static_cast<std::size_t>(current)] = std::string(11, ' ');
            }
            return true;
        }
        current = free_slot;
        const auto i = static_cast<std::size_t>(free_slot);
        t.number[i] = number;
        t.kind[i] = kind;
        if (input) t.pending_name[i] = std::string(8, ' ');
        if (!input && k == "UNFORMATTED") t.record_size[i] = 1024;
        // An MD-file starts the layer and walks its header only while layer_cd is 0; the walk may
        // leave 7341 in status.
        if (k == "BRAKOR") {
            if (t.layer_cd == 0) {
                start_layer();
                header_walk(number, input, status);
            }
            if (t.trace >= 1) result_line(side + std::string(kind_text) + " MD-file" + I(number, 4));
        } else if (t.trace >= 1) {
            result_line(side + std::string(kind_text) + UNIT_LABEL + I(number, 4));
        }
    }
    // When input selects the very file now open for output, the temporary tables written so far
    // are completed so they can be read.
    if (input && t.output_slot >= 1 && t.kind[static_cast<std::size_t>(t.output_slot)] == kind &&
        t.number[static_cast<std::size_t>(t.output_slot)] == number)
        complete_tables(number, t.output_slot >= 1 ? t.number[static_cast<std::size_t>(t.output_slot)] : 0, status);
    return true;
}

}  // namespace

// A function-local counter: the first call returns 1 and each later call one more.
std::uint64_t new_result_files_serial() {
    static std::uint64_t last = 0;
    return ++last;
}

void SELECT_RESULT_FILES(int& input_number, std::string_view input_kind, int& output_number,
                         std::string_view output_kind, int trace, int& status) {
    auto& t = T();
    // The trace level is kept in the table for the trace lines of the later steps.
    status = 0;
    t.trace = trace;
    if (trace >= 3) {
        result_line(FIVE + "Maintenance file is " + UNIT_LABEL + I(dhs_control().IW, 4) + " Printswitch" + I(trace, 4));
        result_line("     Input  result file is " + std::string(input_kind) + UNIT_LABEL + I(input_number, 4));
        result_line("     Output result file is " + std::string(output_kind) + UNIT_LABEL + I(output_number, 4));
    }
    // The slots are emptied on the first call only.
    if (!t.slots_emptied) {
        for (int s = 1; s <= RESULT_SLOTS; ++s) empty_slot(s);
        t.slots_emptied = true;
    }
    // Input is chosen first; the output side is skipped only when the input side ran out of slots.
    if (!select_side(true, input_number, input_kind, status)) return;
    select_side(false, output_number, output_kind, status);
}

void OPEN73(int IFILE, std::string_view prefix, std::string_view name, std::string_view extension,
            std::string& STATUS) {
    // Prefix, name and extension are each trimmed and joined with nothing between them.
    const std::string file_name = std::string(talvex::trimmed(prefix)) + std::string(talvex::trimmed(name)) + std::string(talvex::trimmed(extension));
    const std::string shown = padded(file_name, MAX_FILE_NAME);
    auto could_not_open = [&] {
        result_line(" Error from OPEN73: Could not open file.");
        result_line(" File name: " + shown);
    };
    auto& slots = toolkit_file_slots();
    // IFILE must lie in 1..NMD, as it indexes the unit table.
    if (IFILE < 1 || IFILE > slots.NMD) {
        could_not_open();
        result_line(" Illegal MD-file number=" + I(IFILE, 5));
        STATUS = "ERROR";
        return;
    }
    // A longer name would be cut to another file's name.
    if (file_name.size() > MAX_FILE_NAME) {
        could_not_open();
        STATUS = "ERROR";
        return;
    }
    // The MD-file is closed before it is opened again; only a positive flag from the close is
    // cleared here.
    T().files_serial = new_result_files_serial();
    MACL02(IFILE);
    if (dhs_flag() > 0) dhs_flag() = 0;
    // On entry STATUS holds the requested mode (first 7 characters, trimmed); MAOP02 replaces it
    // with the outcome.
    const std::string requested = std::string(talvex::trimmed(padded(STATUS, 7)));
    std::string open_name = file_name;
    MAOP02(IFILE, 1, slots.unit[static_cast<std::size_t>(IFILE)], open_name, STATUS);
    if (dhs_flag() < 0) {
        STATUS = "ERROR";
        could_not_open();
        dhs_flag() = 0;
        return;
    }
    // OLD and READ both open an existing file; an EMPTY outcome gives only a warning.
    const bool old = requested == "OLD" || requested == "READ";
    if (old && std::string(talvex::trimmed(STATUS)) == "EMPTY") {
        result_line(" Warning from OPEN73: Old file is empty.");
        result_line(" File name: " + shown);
    }
    // An existing file becomes the BRAKOR input with the output left as it is, and STATUS reads
    // RESULTS whatever the selection returned in st; any other mode makes the file the output with
    // input number 0.
    int st = 0, in = IFILE, out = 0;
    if (old) {
        SELECT_RESULT_FILES(in, "BRAKOR", out, "DEFAULT", 0, st);
        STATUS = "RESULTS";
    } else {
        in = 0;
        out = IFILE;
        SELECT_RESULT_FILES(in, "DEFAULT", out, "BRAKOR", 0, st);
    }
}

void CLOS73(int option, int& status) {
    auto& t = T();
    status = 0;
    t.files_serial = new_result_files_serial();
    const bool out_md = t.kind_is(t.output_slot, "BRAKOR");
    const bool in_md = t.kind_is(t.input_slot, "BRAKOR");
    if (out_md || in_md) {
        int ipt = 0;
        // A negative status from this call survives to the final test and becomes -7349.
        CHNK73("", {0, 0, 0}, 0, 0, ipt, 0, status);
        // Groups are released from the last to the first until none is left.
        while (t.NGROUP != 0) {
            const int g = t.NGROUP;
            const int IND = group_index(g);
            if (t.trace >= 3)
                result_line(FIVE + "CLOS73, Release of data group, IDGR: " + t.group_name(IND) +
                            I(t.G(IND, NRTAB) % 10, 8) + I(IND, 8) + I(t.G(IND, NWALL), 8));
            // A negative NWALL marks a group holding scratch space. The result st replaces status
            // unless st is 0 and status is already negative, e.g. status -1 with st 0 stays -1,
            // status 0 with st 5 becomes 5; a negative st stops the close with groups still held.
            if (t.G(IND, NWALL) < 0) {
                const int st = give_back_scratch(IND);
                if (st != 0 || status >= 0) status = st;
                if (st < 0) {
                    status = -7311;
                    result_line(" *** ERROR CLOS73, FLAG=" + I(status, 6) + " Scratch array not located.");
                    return;
                }
            }
            clear_group(IND, true);
            // Both caches hold group numbers, which no longer exist.
            t.read_cache = 0;
            t.write_cache = 0;
            --t.NGROUP;
        }
        const int fo = output_file(), fi = input_file();
        bool close_failed = false;
        auto close_md = [&](int slot, int f) {
            MACL02(f);
            if (dhs_flag() < 0) close_failed = true;
            empty_slot(slot);
        };
        // One MD-file serving both sides is closed once and both slots emptied.
        if (out_md && in_md && fo == fi) {
            MACL02(fo);
            if (dhs_flag() < 0) close_failed = true;
            empty_slot(t.output_slot);
            empty_slot(t.input_slot);
        } else {
            if (out_md) close_md(t.output_slot, fo);
            if (in_md) close_md(t.input_slot, fi);
        }
        // A file whose buffers could not be written back is not closed
        // in good order: that must not pass as success.
        if (status < 0 || close_failed) {
            status = -7349;
            result_line(" *** ERROR CLOS73, FLAG=" + I(status, 6) + " Error closing result file.");
            return;
        }
    }
    // FORMATTED files are closed through fio; an input and output sharing one slot are closed
    // once, as the first pass blanks the kind.
    for (int slot : {t.output_slot, t.input_slot}) {
        if (!t.kind_is(slot, "FORMATTED")) continue;
        fio::close(t.number[static_cast<std::size_t>(slot)]);
        empty_slot(slot);
    }
    // A negative option ends the program under the first 7 characters of the toolkit identifier.
    if (option < 0) {
        std::string id(7, ' '), title(100, ' '), version(10, ' '), s1(10, ' '), s2(100, ' '), date(11, ' ');
        TOOLKIT_VERSION_IDENT(id, title, version, s1, s2, date);
        talvex::PROGRAM_END(id.substr(0, 7));
    }
}

}  // namespace brakor
