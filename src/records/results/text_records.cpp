// Text and date records: the text name and lines of a record of a text
// group (type 4), read by its references.
#include <algorithm>
#include <cstring>
#include <vector>

#include "records/dhs/md_files.hpp"
#include "records/results/results_layer.hpp"
#include "records/results/results_local.hpp"

namespace brakor {

using namespace results_local;

void GTXT73(std::string_view IDGR, const std::array<int, 3>& IREF, int NIREF, std::string& TNAME, int& NTNAME,
            int MAXLIN, std::span<std::string> LINES, int& NLINE, int& IERR) {
    auto& t = T();
    const std::string name8 = padded(IDGR, 8);
    IERR = 0;
    NTNAME = 0;
    NLINE = 0;
    if (!t.kind_is(t.input_slot, "BRAKOR")) {
        IERR = -7308;
        result_line(FIVE + "Impossible file type for operation." + input_kind());
        result_error_line("GTXT73", IERR);
        return;
    }
    if (t.trace >= 4) result_line(FIVE + "GTXT73, IDGR: " + name8 + refs_text(IREF, NIREF));
    // The record through a buffer of 1024 words.
    constexpr int BUFFER = 1024;
    std::vector<float> rec(BUFFER);
    int NW = 0;
    GRES73(name8, NW, IREF, NIREF, rec, BUFFER, IERR);
    if (IERR < 0) {
        result_error_line("GTXT73", IERR);
        return;
    }
    if (IERR == 7305 || IERR == 7306 || IERR == 7309) return;
    IERR = 0;
    int IND = 0, nref = 0, type = 0;
    if (!table_of(name8, IND, nref, type, IERR)) return;
    if (type != 4) {
        IERR = -7301;
        result_line(FIVE + "Impossible data group type.");
        result_error_line("GTXT73", IERR);
        return;
    }
    std::vector<std::int32_t> words(static_cast<std::size_t>(NW));
    std::memcpy(words.data(), rec.data(), static_cast<std::size_t>(NW) * 4);
    auto value = [&](int w) {
        std::int64_t v = 0;
        if (w > NW || !integer_of(rec[static_cast<std::size_t>(w - 1)], v) || v < 0) return std::int64_t{-1};
        return v;
    };
    const std::int64_t NWR = value(1);
    // The words that can be unpacked: the record's own, as far as read.
    const std::int64_t last = std::min<std::int64_t>(NWR, NW);
    const int max_lines = std::max(0, std::min(MAXLIN, static_cast<int>(LINES.size())));
    const std::size_t line_length = LINES.empty() ? 0 : LINES[0].size();
    std::int64_t L = 0, C = 0, N = 0, name_chars = 0, p = 0;
    if (nref == 0) {
        L = value(4);
        C = value(5);
        p = 6;
    } else {
        const std::int64_t w3 = value(3), w4 = value(4);
        N = w3 < 0 ? -1 : w3 / 100;
        name_chars = w3 < 0 ? -1 : w3 % 100;
        L = w4 < 0 ? -1 : w4 / 100;
        C = w4 < 0 ? -1 : w4 % 100;
        p = 5;
    }
    auto decode_error = [&](int line_number, const std::string& line) {
        IERR = -7335;
        result_line(FIVE + "Error decoding Text record, IDGR:" + name8);
        result_line(FIVE + "IPB" + I(p, 12) + " NWR" + I(NWR, 12) + " TNAME" + TNAME);
        result_line(FIVE + "ILINE" + I(line_number, 12) + line);
        result_error_line("GTXT73", IERR);
    };
    if (NWR < 1 || L < 0 || C < 0 || N < 0 || name_chars < 0) return decode_error(0, "");
    const bool too_long = L > max_lines || static_cast<std::size_t>(C) > line_length ||
                          (nref > 0 && (static_cast<std::size_t>(name_chars) > TNAME.size() || N > 1));
    if (too_long && t.trace >= 3) result_line(FIVE + "Data group longer than buffer.");
    NTNAME = nref > 0 ? static_cast<int>(std::min<std::int64_t>(N, 1)) : 0;
    NLINE = static_cast<int>(std::min<std::int64_t>(L, max_lines));
    if (max_lines > 0 && NLINE == 0) LINES[0].assign(LINES[0].size(), ' ');
    // One item from word p into text; false when it does not lie within the words read.
    auto unpack = [&](std::string& text) {
        text.assign(text.size(), ' ');
        if (p > last) return false;
        int nchar = 0, nw = 0;
        TEXT_WORDS_CODE(text, nchar, std::span<std::int32_t>(words).subspan(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(last - p + 1)),
                        nw, 2);
        // An item holds its head word at least: a count below one (a
        // damaged head word) would lead the unpacking back into the record.
        if (nw < 1) return false;
        p += nw;
        if (t.trace >= 3) result_line(padded(text, 72));
        return p <= last + 1;
    };
    if (NTNAME == 1 && !unpack(TNAME)) return decode_error(0, "");
    for (int k = 0; k < NLINE; ++k) {
        std::string& line = LINES[static_cast<std::size_t>(k)];
        if (!unpack(line)) return decode_error(k + 1, line);
    }
    if (dhs_flag() < 0) {
        IERR = -7325;
        result_line(FIVE + "Error reading from results file.");
        result_error_line("GTXT73", IERR);
    }
}

}  // namespace brakor
