// The long-term result store: the saved-value list, the pick menu and the
// writing of the response and identification files.
#include "services/lts.hpp"

#include <algorithm>
#include <vector>

#include "services/filadm.hpp"
#include "dialogue/dlg_line.hpp"
#include "dialogue/dlg_questions.hpp"
#include "dialogue/dlg_switches.hpp"
#include "utility/text_words.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"

namespace talvex {
namespace {

constexpr std::string_view kPickHeading = "PICK ONE ITEM FOR SAVING ; Return = End input";
constexpr std::string_view kFullLine = " ** Long-term list is full: 2000 values saved **";
constexpr std::string_view kDefaultResponseName = "RES.DAT";
constexpr std::string_view kResponseQuestion = "Response file ";
constexpr std::string_view kValuesQuestion = "Values per record";

// Both reporters write a blank line, a line naming LTS_STORE and the trimmed file name; the
// response and identification files use them alike.
void report_open_failure(int msg_unit, const std::string& name) {
    fio::write_line(msg_unit, "");
    fio::write_line(msg_unit, " *** ERROR *** in routine LTS_STORE");
    fio::write_line(msg_unit, " Opening of file: " + rtrim(name) + " failed");
}

void report_write_failure(int msg_unit, const std::string& name) {
    fio::write_line(msg_unit, "");
    fio::write_line(msg_unit, " *** ERROR *** in routine LTS_STORE");
    fio::write_line(msg_unit, " Writing of file: " + rtrim(name) + " failed");
}

}  // namespace

LtsSavedValues& lts_saved_values() {
    static LtsSavedValues block;
    return block;
}

void reset_lts() { lts_saved_values() = LtsSavedValues{}; }

// Any nonzero flag is stored as -1, so a caller passing 1 still sees LTS_ACTIVE() return -1.
void LTS_SET_FLAG(int flag) { lts_saved_values().flag = flag == 0 ? 0 : -1; }

int LTS_ACTIVE() { return lts_saved_values().flag; }

std::string lts_record_format(int values_per_record) {
    return "(1X," + std::to_string(values_per_record) + "G13.5)";
}

void LTS_PICK_ITEMS(std::span<const float> values, std::span<const std::string> names, int& status) {
    LtsSavedValues& lts = lts_saved_values();
    // Only pairs that have both a value and a name count: 3 values with 5 names give n = 3.
    const int n = static_cast<int>(std::min(values.size(), names.size()));
    if (lts.flag == 0 || n == 0) {
        status = 0;
        return;
    }
    // Example: with 1995 values saved and n = 10, room is 5, so only the first 5 names are
    // offered.
    const int room = LTS_MAX_VALUES - lts.count;
    if (room < 1) {
        status = -1;
        return;
    }
    status = 0;
    const int offered = std::min(n, room);
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(offered));
    for (int i = 0; i < offered; ++i)
        items.push_back(pad(names[static_cast<std::size_t>(i)], LTS_ITEM_NAME_LENGTH));

    int ifile = 0, iresu = 0;
    ResultUnits ru{0, 0};
    for (;;) {
        int choice = 0;
        // The same items are offered again after each pick, so one item can be saved more than
        // once; each pick fills the next free slot.
        MENU(ifile, iresu, ru, kPickHeading, offered, items, MENU_WITH_RETURN, choice, status);
        // A choice outside 1 to offered, such as 0 for Return, ends the picking; status stays as
        // the menu left it.
        if (status < 0 || choice < 1 || choice > offered) return;
        const std::size_t k = static_cast<std::size_t>(choice - 1);
        const std::size_t slot = static_cast<std::size_t>(lts.count);
        lts.values[slot] = values[k];
        lts.names[slot] = items[k];
        ++lts.count;
        // The full line is written when the last free slot is filled: in the example above, after
        // the fifth pick.
        if (lts.count >= LTS_MAX_VALUES) {
            // Nothing is ever written past the last entry: the picking ends.
            DLG_WRITE_LINE(" ", DLG_GET_SWITCH(SW_CON_OUT), kFullLine);
            return;
        }
    }
}

void LTS_STORE(int msg_unit, int response_unit, int id_unit) {
    LtsSavedValues& lts = lts_saved_values();
    int status = 0;
    const int nvalues = lts.count;
    int ifile = 0, iresu = 0;
    ResultUnits ru{0, 0};

    // The response file's name; only the first store's answer counts.
    if (!lts.first_store_done) lts.response_name = std::string(kDefaultResponseName);
    {
        const std::vector<std::string> names{std::string(kResponseQuestion)};
        const float ranges[2] = {0.0f, 0.0f};
        float rv[1] = {0.0f};
        int iv[1] = {0};
        // The present name is offered as the default answer.
        std::vector<std::string> tv{lts.response_name};
        READ_PARAMETERS(ifile, iresu, ru, kResponseQuestion, 1, "F", names, ranges, rv, iv, tv, status);
        if (status < 0) return;
        // After the first store the question is still asked, but its answer is ignored; a status
        // of 10 keeps the default name as well.
        if (!lts.first_store_done && status != 10) lts.response_name = rtrim(tv[0]);
    }

    // The response file is opened only at the first store; later passes write to the unit already
    // open.
    if (!lts.first_store_done) {
        int iftyp = 1, nrec = nvalues, st = 0;
        FILADM(FILADM_OPEN, FILE_RESPONSE, response_unit, 0, lts.response_name, iftyp, nrec, msg_unit,
               st);
        if (st < 0) {
            report_open_failure(msg_unit, lts.response_name);
            return;
        }
    }

    {
        const std::vector<std::string> names{std::string(kValuesQuestion)};
        const float ranges[2] = {1.0f, static_cast<float>(LTS_MAX_VALUES_PER_RECORD)};
        float rv[1] = {0.0f};
        // The default shown is the stored count per record: 5 until the first answer is kept.
        int iv[1] = {lts.values_per_record};
        std::vector<std::string> tv{std::string()};
        READ_PARAMETERS(ifile, iresu, ru, kValuesQuestion, 1, "I", names, ranges, rv, iv, tv, status);
        if (status < 0) return;
        // Without the range check a value outside the format's range could
        // be typed: the present value is kept then.
        int per_record = iv[0];
        // Example: an answer of 0 keeps the present count, so at the start the format stays
        // "(1X,5G13.5)".
        if (per_record < 1 || per_record > LTS_MAX_VALUES_PER_RECORD) per_record = lts.values_per_record;
        lts.record_format = lts_record_format(per_record);
        // Once the identification file is written, values_per_record no longer changes, but
        // record_format still follows each pass's answer.
        if (!lts.id_written) lts.values_per_record = per_record;
    }

    std::vector<fio::Value> block;
    block.reserve(static_cast<std::size_t>(nvalues));
    for (int i = 0; i < nvalues; ++i) block.emplace_back(lts.values[static_cast<std::size_t>(i)]);
    // All values of the pass go out in a single formatted write with the format just built.
    if (fio::write_fmt(response_unit, lts.record_format, std::span<const fio::Value>(block)) != 0) {
        report_write_failure(msg_unit, lts.response_name);
        // The return comes before the list is emptied, so a failed write keeps the values for the
        // next store.
        return;
    }
    // Only the used slots are zeroed; the names stay and are overwritten by later picks.
    std::fill_n(lts.values.begin(), nvalues, 0.0f);
    lts.count = 0;

    if (!lts.first_store_done) {
        // Example: "RES.DAT" gives "ID_RES.DAT"; the cut to 83 characters allows the prefix and an
        // 80-character name.
        lts.id_name = "ID_" + rtrim(lts.response_name);
        if (lts.id_name.size() > static_cast<std::size_t>(LTS_ID_NAME_LENGTH))
            lts.id_name.resize(static_cast<std::size_t>(LTS_ID_NAME_LENGTH));
        // The flag is set only after a successful write, so a failed first pass asks for and opens
        // the response file again at the next store.
        lts.first_store_done = true;
    }

    int iftyp = 0, nrec = 0, st = 0;
    // After the identification file is written, later stores only make this FILADM_ASK_ONLY call
    // and write no names.
    if (lts.id_written) {
        FILADM(FILADM_ASK_ONLY, FILE_RESPONSE_ID, id_unit, 1, lts.id_name, iftyp, nrec, msg_unit, st);
        return;
    }
    FILADM(FILADM_OPEN, FILE_RESPONSE_ID, id_unit, 1, lts.id_name, iftyp, nrec, msg_unit, st);
    if (st < 0) {
        report_open_failure(msg_unit, lts.id_name);
        return;
    }
    for (int i = 0; i < nvalues; ++i) {
        // Each line holds the item number in a 3-wide field and the 64-character item name, in the
        // order of the picks.
        const std::string line = "  " + fio::edit_I(i + 1, 3) + "  " +
                                 pad(lts.names[static_cast<std::size_t>(i)], LTS_ITEM_NAME_LENGTH);
        if (fio::write_line(id_unit, line) != 0) {
            // id_written stays false, so the next store opens the identification file again.
            fio::close(id_unit);
            report_write_failure(msg_unit, lts.id_name);
            return;
        }
    }
    // The flag is set before the close, whose status is not checked.
    lts.id_written = true;
    FILADM(FILADM_CLOSE, FILE_RESPONSE_ID, id_unit, 0, lts.id_name, iftyp, nrec, msg_unit, st);
}

}  // namespace talvex
