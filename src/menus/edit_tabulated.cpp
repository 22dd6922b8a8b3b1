// The table of a direct-input line characteristic.
#include <algorithm>
#include <string>

#include "dialogue/dialogue.hpp"
#include "menus/edit_dialogue.hpp"
#include "menus/edit_editors.hpp"
#include "platform/fio/format.hpp"
#include "menus/menu_helpers.hpp"

namespace talvex {

namespace {

// The five questions of row i.  Returns the status.
int ask_row(int i, std::span<float> x, std::span<float> t, std::span<float> th,
            std::span<float> s, std::span<float> ta) {
    // Row i is one-based; k is the zero-based index into each column.
    const std::size_t k = static_cast<std::size_t>(i - 1);
    const std::string n = I3(i);
    int status = 0;
    // Once a question aborts, the rest are skipped. A stored value is shown divided by scale and
    // replaced by the default when out of range or NaN, as the negated test catches NaN. With
    // scale 1000, a stored 2.5E6 is asked as 2500.
    auto ask = [&](const std::string& q, float& stored, float lo, float replacement, float scale) {
        if (status < 0) return;
        float v = stored / scale;
        if (!(v >= lo && v <= 1.0E12f)) v = replacement;
        edit::ask_real(q + n, v, lo, 1.0E12f, false, status);
        // Only a non-negative status stores the answer, multiplied back by scale, so tension
        // columns hold 1000 times the kN figure asked.
        if (status >= 0) stored = v * scale;
    };
    ask("Horizontal distance (m) for index no.", x[k], -1.0E12f, 100.0f, 1.0f);
    ask("Total line tension (kN) at fairlead for index no.", t[k], -1.0E12f, 1000.0f, 1000.0f);
    ask("Horizontal tension (kN) at fairlead for index no.", th[k], -1.0E12f, 1000.0f, 1000.0f);
    // Only the suspended length has a lower bound of zero; the other four accept negative values.
    ask("Suspended line length (m) for index no.", s[k], 0.0f, 100.0f, 1.0f);
    ask("Tenion (kN) at anchor for index no.", ta[k], -1.0E12f, 1000.0f, 1000.0f);
    return status;
}

}  // namespace

// Rows are asked in full or one by one from a printed table. The call ends with status 0 on E, or
// returns at once with the negative status of the first aborted question.
void MODLCT(int NPOCHA, std::span<float> XLLC, std::span<float> TENSLC, std::span<float> TXLC,
            std::span<float> SUSPLC, std::span<float> TENALC, int UNIT, int& status) {
    status = 0;
    // The rows must exist in every column.
    const std::size_t room = std::min({XLLC.size(), TENSLC.size(), TXLC.size(), SUSPLC.size(),
                                       TENALC.size(), static_cast<std::size_t>(MAX_TABLE_POINTS)});
    // NPOCHA must lie in 1 to room, the smallest column size capped by MAX_TABLE_POINTS, or the
    // call reports and returns -1 with nothing asked.
    if (NPOCHA < 1 || static_cast<std::size_t>(NPOCHA) > room) {
        edit::put(UNIT, "");
        edit::put(UNIT, "");
        edit::put(UNIT, "            *** ERROR IN ROUTINE MODLCT ***");
        edit::put(UNIT, "         INPUT PARAMETER OUT OF RANGE:  NPOCHA = " + I3(NPOCHA));
        status = -1;
        return;
    }
    int all = 1;
    edit::ask_yesno("Do you want to give ALL data ?", 1, all, status);
    if (status < 0) return;
    // Yes asks every row in order; no goes straight to the table.
    if (all == 1) {
        for (int i = 1; i <= NPOCHA; ++i) {
            status = ask_row(i, XLLC, TENSLC, TXLC, SUSPLC, TENALC);
            if (status < 0) return;
        }
    }
    const int idisp = DLG_GET_SWITCH(SW_IDISP);
    // Each pass prints the whole table, takes one index and asks that row again, so the table
    // always shows the latest values.
    for (;;) {
        edit::show(1, 0, {"* LINE CHARACTERISTICS TABLE *"});
        edit::put(UNIT, std::string("  ") + "INDEX  DISTANCE    TENSION    H.TENSION    " +
                            "SUSPL    TEN.ANCH");
        edit::put(UNIT, std::string("  ") + "  NO.  (m)         (kN)        (kN)      " +
                            " (m)       (kN)");
        for (int i = 1; i <= NPOCHA; ++i) {
            const std::size_t k = static_cast<std::size_t>(i - 1);
            // Tension columns are divided by 1000 to print the kN figures the questions use.
            edit::put(UNIT, "   " + I3(i) + "   " + fio::edit_F(XLLC[k], 7, 1) +
                                fio::edit_F(TENSLC[k] / 1000.0f, 12, 1) +
                                fio::edit_F(TXLC[k] / 1000.0f, 11, 1) +
                                fio::edit_F(SUSPLC[k], 12, 1) +
                                fio::edit_F(TENALC[k] / 1000.0f, 10, 1));
        }
        edit::show(0, 0, {"IP=integer: Index no IP in the table selected, IP=E: End of input"});
        int row = 0;
        for (;;) {
            // E is the proposed answer, so accepting it ends the editing.
            std::string answer = "E";
            edit::ask_text("Index no. to be modify ", answer, status);
            if (status < 0) return;
            const std::size_t first = answer.find_first_not_of(' ');
            const char c = first == std::string::npos ? ' ' : answer[first];
            if (c == 'E' || c == 'e') {
                // Status is set to 0 on E whatever the index question returned, as long as it was
                // not negative.
                status = 0;
                return;
            }
            float r = 0.0f;
            int n = 0, dst = 0;
            bool fits = false;
            DECODE_NUMBER(r, n, std::string_view(answer), dst, &fits);
            // An answer that is not a number is asked again without a message.
            if (dst != 0 || !fits) continue;
            if (n >= 1 && n <= NPOCHA) {
                row = n;
                break;
            }
            // An index outside 1 to NPOCHA is refused; the message is written only when the
            // display switch is positive.
            if (idisp > 0)
                edit::put(UNIT, "         **ERROR INPUT INDEX NUMBER = " + I3(n) + " NOT ACCEPTED");
        }
        status = ask_row(row, XLLC, TENSLC, TXLC, SUSPLC, TENALC);
        if (status < 0) return;
    }
}

}  // namespace talvex
