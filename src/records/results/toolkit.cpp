/*
 * Keeps one shared table of numbered file slots (state, owner tag, description), plus an open
 * count, a mode word, the md-file count, last search hit and units, and exposes the routines that
 * work on it. ZVFTOL fills the table once per start and starts the BRAKOR/DHS I/O through OPEN00.
 * The lend, release and find routines then move slots between free and lent, while kept slots stay
 * reserved. NUMERIC_MODEL_REPORT writes the numeric model figures to a unit and does not touch the
 * table.
 */
#include "records/results/toolkit.hpp"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "msglib/messag.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/dhs/start_up.hpp"
#include "records/results/result_table.hpp"
#include "utility/file_names.hpp"
#include "utility/fixed_text.hpp"

namespace brakor {

// A function-local static, so every routine here reads and writes the same table, indexed from 1
// up to TOOLKIT_CD_SLOTS.
TOOLKIT_FILE_SLOTS& toolkit_file_slots() {
    static TOOLKIT_FILE_SLOTS slots;
    return slots;
}

// Replaces the whole table with a default-built one, which also clears the open count, so ZVFTOL's
// early return no longer applies.
void reset_toolkit_file_slots() { toolkit_file_slots() = TOOLKIT_FILE_SLOTS{}; }

int TOOLKIT_OPEN_COUNT() { return toolkit_file_slots().open_count; }
void TOOLKIT_COUNT_OPEN() { ++toolkit_file_slots().open_count; }
int TOOLKIT_MODE_FLAG() { return toolkit_file_slots().mode_word; }
void TOOLKIT_SET_MODE(int value) { toolkit_file_slots().mode_word = value; }

namespace {

// An empty owner leaves the slot's earlier owner tag in place; only state and description are
// always overwritten.
void set_slot(int k, int state, std::string_view owner, std::string_view description) {
    auto& s = toolkit_file_slots();
    s.state[static_cast<std::size_t>(k)] = state;
    if (!owner.empty()) s.owner[static_cast<std::size_t>(k)] = padded(owner, 6);
    s.description[static_cast<std::size_t>(k)] = padded(description, 50);
}

void free_slot(int k) { set_slot(k, SLOT_FREE, "<NONE>", "FREE"); }

}  // namespace

void TOOLKIT_VERSION_IDENT(std::string& id, std::string& title, std::string& version, std::string& spare1,
                           std::string& spare2, std::string& date) {
    id = padded("ZVFTOOLD", id.size());
    title = padded("Vandu Interface File Toolkit", title.size());
    version = padded("8.3-10", version.size());
    spare1 = padded("", spare1.size());
    spare2 = padded("", spare2.size());
    date = padded("19-MAR-2019", date.size());
}

void ZVFTOL(int message_unit, int print_unit, int& NCDA, std::span<const int> MCDFU, int NMD,
            std::span<const int> units, int& status) {
    auto& s = toolkit_file_slots();
    // With an even mode word, only the first call does anything; later calls return without
    // touching status or the table.
    if (s.mode_word % 2 == 0 && s.open_count > 0) return;
    TOOLKIT_COUNT_OPEN();
    int in = 5, out = message_unit;
    talvex::IO_UNITS_GETSET(1, in, out);
    std::string id(7, ' '), title(100, ' '), version(10, ' '), spare1(10, ' '), spare2(100, ' '), date(11, ' ');
    TOOLKIT_VERSION_IDENT(id, title, version, spare1, spare2, date);
    // A print unit of -1 suppresses the banner and, below, also sends output to the message unit.
    if (print_unit != -1) {
        talvex::MSGPUT("Zvftool    version $$$$$$$$ $$$$$$$$$$$");
        talvex::MSG_FIELD_TEXT(std::string(talvex::trimmed(version)));
        talvex::MSG_FIELD_TEXT(std::string(talvex::trimmed(date)));
        talvex::MSGUSE(0);
        talvex::MSGPUT(" ");
        talvex::MSGUSE(0);
    }
    // Refused before any slot is set, so the table keeps its previous contents.
    if (NMD > TOOLKIT_MAX_MD_FILES) {
        talvex::MSGPUT("*****    ZVFTOOL ACCESS IS REFUSED      *****");
        talvex::MSGPUT("*****   TOO MANY MD-FILES SPECIFIED     *****");
        talvex::MSGPUT("*****      NMD= $$$$$$$, MAX= $$$$$     *****");
        talvex::MSG_FIELD_INT(NMD);
        talvex::MSG_FIELD_INT(TOOLKIT_MAX_MD_FILES);
        talvex::MSGUSE(0);
        status = -1;
    } else {
        status = 0;
        auto& c = dhs_control();
        if (print_unit == -1) {
            c.IW = message_unit;
            c.IPSWCD = c.IPSWMD = c.IPSWAL = c.IPSWSA = -1;
        } else {
            c.IW = print_unit;
        }
        // A request for 10 slots is widened to 30.
        if (NCDA == 10) NCDA = 30;
        // Every slot starts NOT OPENED, then the first NCDA become FREE. With NCDA = 40, slots 1
        // to 40 are FREE until the loop below keeps 7, 8, 9 and 10.
        for (int k = 1; k <= TOOLKIT_CD_SLOTS; ++k) set_slot(k, SLOT_NOT_OPENED, "", "NOT OPENED");
        for (int k = 1; k <= std::min(NCDA, TOOLKIT_CD_SLOTS); ++k) free_slot(k);
        // With NCDA of 50 or more, slots 10 to 50 are kept for BRAKOR. The loop below then re-tags
        // 10 and 45 to 50 as ZVFTOL's own.
        if (NCDA >= 50)
            for (int k = 10; k <= 50; ++k) set_slot(k, SLOT_KEPT, "BRAKOR", "INTERNAL BRAKOR ARRAY");
        std::vector<int> own{10};
        if (NCDA < 50)
            own.insert(own.end(), {7, 8, 9});
        else
            own.insert(own.end(), {45, 46, 47, 48, 49, 50});
        for (int k : own)
            if (k <= TOOLKIT_CD_SLOTS) set_slot(k, SLOT_KEPT, "ZVFTOL", "INTERNAL ZVFTOOL ARRAY");
        // Negative counts become zero. Missing unit entries count as unit 0, and negative units
        // are passed to OPEN00 as 0.
        const int nmd = std::max(NMD, 0);
        s.NMD = nmd;
        std::vector<int> md_units(static_cast<std::size_t>(nmd)), block(static_cast<std::size_t>(nmd), 1);
        for (int f = 1; f <= nmd; ++f) {
            const int u = f <= static_cast<int>(units.size()) ? units[static_cast<std::size_t>(f - 1)] : 0;
            md_units[static_cast<std::size_t>(f - 1)] = std::max(u, 0);
        }
        std::vector<int> cd_units(2, 0);
        for (std::size_t k = 0; k < 2 && k < MCDFU.size(); ++k) cd_units[k] = MCDFU[k];
        int nsf = 0, nwr = 0;
        OPEN00(NCDA, nmd, nsf, nwr, {}, block, cd_units, md_units, {});
        // Restores the message unit after OPEN00, whatever print unit was used for its output.
        c.IW = message_unit;
        for (int f = 1; f <= nmd; ++f) {
            const int u = f <= static_cast<int>(units.size()) ? units[static_cast<std::size_t>(f - 1)] : 0;
            // The table stores unit magnitudes from index 1, unlike the clipped values given to
            // OPEN00.
            s.unit[static_cast<std::size_t>(f)] = std::abs(u);
        }
        if (c.IERR < 0) {
            talvex::MSGPUT("*****    ZVFTOOL ACCESS IS REFUSED      *****");
            talvex::MSGPUT("*****    CANNOT INITIATE I/O SYSTEM     *****");
            talvex::MSGPUT("*****        (  BRAKOR/DHS  )           *****");
            talvex::MSGUSE(0);
            status = c.IERR;
        }
    }
    // Covers both refusals: status -1 for too many md-files, or the I/O system's negative error
    // flag.
    if (status != 0) {
        talvex::MSGPUT("ERROR RETURN FROM ZVFTOL, ERROR FLAG = $$$$$$ ");
        talvex::MSG_FIELD_INT(status);
        talvex::MSGUSE(2);
    }
}

// Lends the lowest-numbered FREE slot. When none is free, status stays -1 and slot is left
// unchanged.
void TOOLKIT_SLOT_ALLOCATE(std::string_view owner, std::string_view description, int& slot, int& status) {
    auto& s = toolkit_file_slots();
    status = -1;
    for (int k = 1; k <= TOOLKIT_CD_SLOTS; ++k) {
        if (s.state[static_cast<std::size_t>(k)] != SLOT_FREE) continue;
        slot = k;
        set_slot(k, SLOT_LENT, owner, description);
        status = 0;
        return;
    }
}

void TOOLKIT_SLOT_RELEASE(int slot, int& status) {
    auto& s = toolkit_file_slots();
    // Slot -1 frees every lent slot at once and always reports 0.
    if (slot == -1) {
        status = 0;
        for (int k = 1; k <= TOOLKIT_CD_SLOTS; ++k)
            if (s.state[static_cast<std::size_t>(k)] == SLOT_LENT) free_slot(k);
        return;
    }
    if (slot < 1 || slot > TOOLKIT_CD_SLOTS) {
        status = -1;
        return;
    }
    const int state = s.state[static_cast<std::size_t>(slot)];
    if (state == SLOT_KEPT) {
        status = -2;
        return;
    }
    // Status 0 means a lent slot was returned. Status 1 means it was FREE or NOT OPENED, and it is
    // set FREE either way.
    status = state == SLOT_LENT ? 0 : 1;
    free_slot(slot);
}

void TOOLKIT_SLOT_FIND(std::string_view owner, std::string& description, int& slot, int& status) {
    auto& s = toolkit_file_slots();
    status = 1;
    const std::string tag = padded(owner, 6);
    // The trimmed description is matched as a prefix of the stored padded one, so a blank
    // description matches any lent slot with that owner.
    const std::string wanted = std::string(talvex::trimmed(description));
    auto matches = [&](int k) {
        const auto i = static_cast<std::size_t>(k);
        return s.state[i] == SLOT_LENT && s.owner[i] == tag && s.description[i].compare(0, wanted.size(), wanted) == 0;
    };
    // Searching starts at a given slot in range and wraps around. Otherwise it starts just after
    // the last hit: with last hit 3, it tries 4 up to the end, then 1 to 3, so repeated calls step
    // through all matches.
    std::vector<int> order;
    if (slot >= 1 && slot <= TOOLKIT_CD_SLOTS) {
        for (int k = slot; k <= TOOLKIT_CD_SLOTS; ++k) order.push_back(k);
        for (int k = 1; k < slot; ++k) order.push_back(k);
    } else if (s.last_found == 0) {
        for (int k = 1; k <= TOOLKIT_CD_SLOTS; ++k) order.push_back(k);
    } else {
        for (int k = s.last_found + 1; k <= TOOLKIT_CD_SLOTS; ++k) order.push_back(k);
        for (int k = 1; k <= s.last_found; ++k) order.push_back(k);
    }
    for (int k : order) {
        if (!matches(k)) continue;
        description = s.description[static_cast<std::size_t>(k)];
        slot = k;
        // On success, description is replaced by the full stored, padded text. If nothing matches,
        // status stays 1 and slot is unchanged.
        s.last_found = k;
        status = 0;
        return;
    }
}

namespace {

// Indents each nonblank line by five spaces; blank lines are written empty.
void model_line(int unit, const std::string& text) { fio::write_line(unit, text.empty() ? text : "     " + text); }

// Each label is the name plus the suffix in brackets, padded to 16 characters.
void real_block(int unit, const char* heading, const char* x) {
    const std::string v = std::string("(") + x + ")";
    auto label = [&](const char* name) { return padded(std::string(name) + v, 16) + ": "; };
    model_line(unit, "");
    model_line(unit, heading);
    model_line(unit, label("DIGITS") + fio::edit_I(FLT_MANT_DIG, 10));
    model_line(unit, label("EPSILON") + fio::edit_E(FLT_EPSILON, 13, 5));
    model_line(unit, label("HUGE") + fio::edit_E(FLT_MAX, 13, 5));
    model_line(unit, label("TINY") + fio::edit_E(FLT_MIN, 13, 5));
    model_line(unit, label("MAXEXPONENT") + fio::edit_I(FLT_MAX_EXP, 10));
    model_line(unit, label("MINEXPONENT") + fio::edit_I(FLT_MIN_EXP, 10));
    model_line(unit, label("PRECISION") + fio::edit_I(FLT_DIG, 10));
    model_line(unit, label("RADIX") + fio::edit_I(FLT_RADIX, 10));
    model_line(unit, label("RANGE") + fio::edit_I(37, 10));
    model_line(unit, label("KIND") + fio::edit_I(4, 10));
}

void integer_block(int unit, const char* heading, const char* x) {
    const std::string v = std::string("(") + x + ")";
    auto label = [&](const char* name) { return padded(std::string(name) + v, 16) + ": "; };
    model_line(unit, "");
    model_line(unit, heading);
    model_line(unit, label("DIGITS") + fio::edit_I(31, 10));
    model_line(unit, label("HUGE") + fio::edit_I(INT32_MAX, 20));
    model_line(unit, label("RANGE") + fio::edit_I(9, 10));
    model_line(unit, label("KIND") + fio::edit_I(4, 10));
}

}  // namespace

void NUMERIC_MODEL_REPORT(int unit) {
    real_block(unit, "==== Default Real (single precision) ==== ", "x");
    // Finds the first integer that does not survive a round trip through float and reports the one
    // before it. With a 24-bit float mantissa, 16777217 fails first, so 16777216 is reported.
    for (std::int64_t i = 1;; ++i) {
        const float r = static_cast<float>(i);
        if (static_cast<std::int64_t>(r) != i) {
            model_line(unit, "Accurate int(real): " + fio::edit_I(i - 1, 10));
            break;
        }
        if (std::llround(r) != i) {
            model_line(unit, "Accurate nint(real): " + fio::edit_I(i - 1, 10));
            break;
        }
    }
    real_block(unit, "===== Double Precision ===== ", "xd");
    integer_block(unit, "===== Single Integer ===== ", "is");
    integer_block(unit, "===== Default Integer ===== ", "ik");
    integer_block(unit, "===== Large  Integer ===== ", "id");
    // 9 * 10**n in the large-integer kind, a 32-bit integer here: formed
    // without signed overflow, wrapped modulo 2**32.
    std::uint32_t p = 1;
    // Only n = 9 overflows. 9 000 000 000 wraps to 410 065 408, which is the value printed, while
    // 900 000 000 for n = 8 prints as is.
    for (int n = 1; n <= 9; ++n) {
        p *= 10U;
        const std::uint32_t v = 9U * p;
        const auto shown = static_cast<std::int32_t>(v);
        model_line(unit, "VALUE 9*10**" + fio::edit_I(n, 2) + " :" + fio::edit_I(shown, 20));
    }
}

}  // namespace brakor
