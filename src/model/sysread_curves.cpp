// Readers of the CURVE DATA sets and of the "RAO - LINE" section.
#include <algorithm>
#include <cmath>
#include <vector>

#include "services/filadm.hpp"
#include "utility/text_words.hpp"
#include "dialogue/dlg_switches.hpp"
#include "model/reader_text.hpp"
#include "model/sysread_readers.hpp"
#include "model/sysread_section_search.hpp"
#include "model/system_reader.hpp"
#include "platform/fio/fio.hpp"

namespace talvex {

// Scans records up to END, and each CURVE DATA record starts a set: one text record, one
// count-and-kind record and then one record per point. All sets share one points table.
// set_table(d, 1) holds the count, (d, 2) holds 0 for GLOBAL or 1 for LOCAL, (d, 3) holds the
// first point index and (d, 4) holds the first node number. On any error status is -1 and nsets is
// 0.
void READ_CURVE_SECTION(int in_unit, int out_unit, CURVE_SETS& c, int max_sets, int& nsets,
                        int max_points, int& status) {
    const int out = out_unit;
    const int irck = DLG_GET_SWITCH(SW_IRCK);
    // Both limits are cut to the capacity of CURVE_SETS.
    max_sets = std::clamp(max_sets, 0, MAX_CURVE_SETS);
    max_points = std::clamp(max_points, 0, MAX_CURVE_POINTS);
    status = 0;
    nsets = 0;
    int d = 0, e = 1;
    std::string record;
    int st = 0;
    ParseWork w;

    auto set_error = [&] {
        status = -1;
        put_line(out, "");
        put_line(out, "  Error in reading CURVE DATA");
        put_line(out, "");
        sysread_pause();
        nsets = 0;
    };

    for (;;) {
        sysread_read_record(in_unit, record, st);
        if (st != 0) {
            put_line(out, "");
            put_line(out, " No curve data found in file");
            sysread_pause();
            // Without the END record the sets read are not kept; a read
            // error is a failure as well.
            nsets = 0;
            status = -1;
            return;
        }
        if (sysread_keyword_match(record, "END", 20)) {
            nsets = d;
            return;
        }
        // Records other than CURVE DATA and END are skipped.
        if (!sysread_keyword_match(record, "CURVE DATA", 20)) continue;

        ++d;
        // Past max_sets, the read stops with status 0 and nsets = max_sets, so the sets already
        // read are kept.
        if (d > max_sets) {
            put_line(out, "");
            put_line(out, "*****            WARNING               *****");
            put_line(out, "***** NUMBER OF CURVE DATA EXCEED " + fmt_I(max_sets, 2) + " *****");
            put_line(out, "***** NO MORE CURVE DATA WILL BE READ  *****");
            sysread_pause();
            nsets = max_sets;
            return;
        }
        // A set starts after the previous set's points; for example, set 1 at point 1 with 10
        // points puts set 2 at point 11.
        if (d > 1) e = c.set_table(d - 1, 3) + c.set_table(d - 1, 1);

        sysread_read_record(in_unit, record, st);
        if (st != 0) return set_error();
        std::string text = record.substr(0, std::min<std::size_t>(record.size(), 72));
        text.resize(72, ' ');
        std::copy(text.begin(), text.end(), c.text[static_cast<std::size_t>(d - 1)].begin());

        sysread_read_record(in_unit, record, st);
        if (st != 0) return set_error();
        // The points of all sets share one table: the count's upper limit
        // holds whatever the range check says.
        const float room = float(max_points - e + 1);
        // With IRCK on, the count must lie in 1..room. With it off, the guard still caps it at
        // room but lets negatives through, and those are raised to 0 below.
        if (irck != 0) {
            w.set_int(1, 0, 1.0f, room);
        } else {
            w.set_int(1, 0, -2.0e9f, room, true);
        }
        w.set_text(2);
        // Cleared so that a missing kind field fails the GLOBAL/LOCAL test.
        w.texts[1].clear();
        int pst = 0;
        PARSE_DATA_FIELDS(record, 1, out, 2, w, pst);
        if (pst < 0) return set_error();
        const int npoints = std::max(w.ival(1), 0);
        const std::string kind = rtrim(w.texts[1]);
        int ikind = -1;
        // Only the prefix is compared; any other kind fails the set.
        if (kind.rfind("GLOBAL", 0) == 0) ikind = 0;
        if (kind.rfind("LOCAL", 0) == 0) ikind = 1;
        if (ikind < 0) return set_error();
        c.set_table(d, 1) = npoints;
        c.set_table(d, 2) = ikind;
        c.set_table(d, 3) = e;
        c.set_table(d, 4) = 0;

        int first_node = 0;
        for (int i = 1; i <= npoints; ++i) {
            sysread_read_record(in_unit, record, st);
            if (st != 0) return set_error();
            if (i == 1) {
                w.set_int(1, 0, -1.0e10f, 1.0e10f);
            } else {
                // Node numbers run on by one from the first.
                const float expected = float(first_node + i - 1);
                // When checked, the range admits only first_node + i - 1, which is also the
                // default; for example, first node 7 means point 3 must be node 9.
                w.set_int(1, first_node + i - 1, expected, expected);
            }
            for (int j = 2; j <= 4; ++j) w.set_real(j, 0.0f, -1.0e10f, 1.0e10f);
            pst = 0;
            // inderr 1 + i tells the point record apart from the count record (inderr 1) in the
            // error message.
            PARSE_DATA_FIELDS(record, 1 + i, out, 4, w, pst);
            if (pst < 0) return set_error();
            if (i == 1) {
                first_node = w.ival(1);
                c.set_table(d, 4) = first_node;
            }
            const int p = e + i - 1;
            // Fields 2 to 4 become coordinates 1 to 3 of point p.
            for (int j = 1; j <= 3; ++j) c.points(j, p) = w.rval(j + 1);
        }
    }
}

// Sets status 1 on any read failure and 0 otherwise, and closes and releases the input unit on
// every path. Records are skipped until one starts with "RAO - LINE".
void READ_LINE_RAO_SECTION(LINE_RAO_DATA& r, int out_unit, int in_unit, int& status) {
    const int out = out_unit;
    status = 0;
    auto close_file = [&] {
        fio::close(in_unit);
        std::string name;
        int st = 0;
        FILADM(FILADM_CLOSE, FILE_EXTERNAL_READ, in_unit, 0, name, 0, 0, out, st);
    };

    // 1. The title record.
    std::string record;
    for (;;) {
        if (fio::read_line(in_unit, record) != 0) {
            status = 1;
            close_file();
            return;
        }
        if (record.compare(0, 10, "RAO - LINE") == 0 && record.size() >= 10) break;
    }
    // 2. The text.
    if (fio::read_line(in_unit, record) != 0) {
        status = 1;
        close_file();
        return;
    }
    // The text is cut or padded to LINE_RAO_TEXT_LENGTH.
    std::string text = record.substr(0, std::min<std::size_t>(record.size(), LINE_RAO_TEXT_LENGTH));
    text.resize(LINE_RAO_TEXT_LENGTH, ' ');
    std::copy(text.begin(), text.end(), r.text.begin());

    // 3. Four counts, each cut to its list's size, and their lists.
    const int limits[4] = {LINE_RAO_MAX_TENSIONS, LINE_RAO_MAX_MOTIONS, LINE_RAO_MAX_DEPTHS,
                           LINE_RAO_MAX_FREQUENCIES};
    std::int32_t* counts[4] = {&r.n1, &r.n2, &r.n3, &r.nf};
    float* lists[4] = {r.tensions.data.data(), r.motions.data.data(), r.depths.data.data(),
                       r.frequencies.data.data()};
    for (int k = 0; k < 4; ++k) {
        float value = 0.0f;
        const fio::ListItem item = fio::ListItem::of(value);
        // Each count is read as a real; a non-finite value fails the read.
        if (fio::read_list(in_unit, std::span<const fio::ListItem>(&item, 1)) != 0 ||
            !std::isfinite(value)) {
            status = 1;
            close_file();
            return;
        }
        // The count is truncated and clamped to 0..limit, so 7.9 gives 7 and -3 gives 0.
        const double truncated = std::trunc(double(value));
        const int n = int(std::clamp(truncated, 0.0, double(limits[k])));
        *counts[k] = n;
        // A zero count reads no list.
        if (n == 0) continue;
        std::vector<fio::ListItem> items;
        for (int i = 0; i < n; ++i) items.push_back(fio::ListItem::of(lists[k][i]));
        if (fio::read_list(in_unit, items) != 0) {
            status = 1;
            close_file();
            return;
        }
    }

    // 4. The table: per tension, motion and depth a heading record, then
    // the values of the frequencies and one more.
    std::string skipped;
    // One record is skipped before the table.
    if (fio::read_line(in_unit, skipped) != 0) {
        status = 1;
        close_file();
        return;
    }
    // Each block holds nf + 1 values.
    const int nvalues = r.nf + 1;
    for (int j = 1; j <= r.n1; ++j) {
        for (int k = 1; k <= r.n2; ++k) {
            for (int i = 1; i <= r.n3; ++i) {
                bool ok = fio::read_line(in_unit, skipped) == 0;
                if (ok) {
                    std::vector<fio::ListItem> items;
                    for (int f = 1; f <= nvalues; ++f) items.push_back(fio::ListItem::of(r.at(j, k, i, f)));
                    ok = fio::read_list(in_unit, items) == 0;
                }
                if (!ok) {
                    status = 1;
                    put_line(out, "");
                    put_line(out, "    ERROR IN READING");
                    put_line(out, "");
                    put_line(out, "         I =" + fmt_I(nvalues, 5) + "  J =" + fmt_I(i, 5) +
                                      "  K =" + fmt_I(k, 5) + "  L =" + fmt_I(j, 5));
                    put_line(out, "");
                    close_file();
                    return;
                }
            }
        }
    }
    close_file();
}

}  // namespace talvex
