// Store, fetch and copy of the line-characteristic tables.
#include "statics/characteristic_tables.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "services/tvqerr.hpp"
#include "model/mooring_system.hpp"
#include "platform/fio/format.hpp"
#include "statics/characteristic_internal.hpp"

namespace talvex {

namespace {

// Each of the three names heads the reports of one public procedure, so a refused call names the
// procedure that refused it.
constexpr const char* SET_NAME = "set_characteristic (line_characteristic)";
constexpr const char* GET_NAME = "get_characteristic (line_characteristic)";
constexpr const char* COPY_NAME = "copy_characteristic (line_characteristic)";

void report(const char* name, const std::string& line) {
    TVQERR_LINES(name, {std::string_view(line)}, SEVERITY_ERROR);
}

std::string xl_points_message(int p) {
    return "Wrong number of XL-points (" + fio::edit_I(p, 3) + ") in line characteristic";
}

std::string zl_points_message(int l) {
    return "Wrong number of ZL-points (" + fio::edit_I(l, 3) + ") in line characteristic";
}

// The seven tables of the store in storage order, and the public order of
// the table arguments (xl, ten, tx, ty, tz, tena, susp) mapped onto it.
CharGrid* store_table(const LINE_VIEWS& v, int column) {
    // Every column that no case matches falls to the default, so CT_TENALC and any other number
    // both give tenalc.
    switch (column) {
        case CT_XLLC: return v.xllc;
        case CT_TENSLC: return v.tenslc;
        case CT_TXLC: return v.txlc;
        case CT_TYLC: return v.tylc;
        case CT_TZLC: return v.tzlc;
        case CT_SUSPLC: return v.susplc;
        default: return v.tenalc;
    }
}

// Entry a is the store column for public argument a. For example, entry 5 (tena) is CT_TENALC and
// entry 6 (susp) is CT_SUSPLC, because the store keeps susplc before tenalc.
constexpr int PUBLIC_ORDER[CHAR_TABLE_COLUMNS] = {CT_XLLC, CT_TENSLC, CT_TXLC, CT_TYLC,
                                                  CT_TZLC, CT_TENALC, CT_SUSPLC};

}  // namespace

// Line number and its characteristic, refused with a report when either lies
// outside the store.
bool characteristic_of_line(int line, const char* name, int& c) {
    // The line is checked before lichar(line) is read, because lichar is indexed by the line
    // number.
    if (line < 1 || line > MAX_LINES) {
        report(name, "Line number" + fio::edit_I(line, 4) + " is outside 1 to " +
                         std::to_string(MAX_LINES));
        return false;
    }
    // On the refusal that follows, c keeps the out-of-range number; every caller returns without
    // using it.
    c = line_views().lichar(line);
    if (c < 1 || c > MAX_CHARS) {
        report(name, "Characteristic" + fio::edit_I(c, 4) + " of line" + fio::edit_I(line, 4) +
                         " is outside 1 to " + std::to_string(MAX_CHARS));
        return false;
    }
    return true;
}

void set_characteristic(int line, std::optional<CharLevelsIn> zl, CharTableIn xl,
                        std::optional<CharTableIn> ten, std::optional<CharTableIn> tx,
                        std::optional<CharTableIn> ty, std::optional<CharTableIn> tz,
                        std::optional<CharTableIn> tena, std::optional<CharTableIn> susp) {
    int c = 0;
    if (!characteristic_of_line(line, SET_NAME, c)) return;
    const LINE_VIEWS& v = line_views();
    // A negative extent counts as 0, so P = 0 passes the next check only when npocha of the
    // characteristic is 0.
    const int P = static_cast<int>(std::max<std::ptrdiff_t>(xl.extent1, 0));
    const int L = static_cast<int>(std::max<std::ptrdiff_t>(xl.extent2, 0));
    // The fixed tables hold 40 points and 2 levels whatever the
    // characteristic says.
    if (P != v.npocha(c) || P > MAX_TABLE_POINTS) {
        report(SET_NAME, xl_points_message(P));
        return;
    }
    // L may be below nvl. With L = 1 and nvl = 2, only level 1 is written and level 2 keeps its
    // contents.
    if (L > v.nvl(c) || L > MAX_LEVELS) {
        report(SET_NAME, zl_points_message(L));
        return;
    }

    // Public order: xl, ten, tx, ty, tz, tena, susp.
    const std::optional<CharTableIn> args[CHAR_TABLE_COLUMNS] = {xl, ten, tx, ty, tz, tena, susp};
    // Every size is checked before the first write, so a throw leaves the store and the level
    // heights unchanged.
    for (const auto& a : args) {
        if (a && (a->extent1 < P || a->extent2 < L))
            throw std::invalid_argument("set_characteristic: table argument smaller than xl");
    }
    if (zl && zl->extent < L)
        throw std::invalid_argument("set_characteristic: zl shorter than the levels of xl");

    // The level heights are indexed by the characteristic c, so they change for every line linked
    // to c. The tables below are indexed by the line.
    if (zl) {
        for (int k = 1; k <= L; ++k) (*v.char_levels)(k, c) = (*zl)(k);
    }
    for (int a = 0; a < CHAR_TABLE_COLUMNS; ++a) {
        if (!args[a]) continue;
        CharGrid& g = *store_table(v, PUBLIC_ORDER[a]);
        const CharTableIn& src = *args[a];
        for (int k = 1; k <= L; ++k)
            for (int p = 1; p <= P; ++p) g(p, k, line) = src(p, k);
    }
}

void get_characteristic(int line, std::optional<CharLevelsOut> zl, std::optional<CharTableOut> xl,
                        std::optional<CharTableOut> ten, std::optional<CharTableOut> tx,
                        std::optional<CharTableOut> ty, std::optional<CharTableOut> tz,
                        std::optional<CharTableOut> tena, std::optional<CharTableOut> susp) {
    int c = 0;
    if (!characteristic_of_line(line, GET_NAME, c)) return;
    const LINE_VIEWS& v = line_views();
    if (zl) {
        // Only the extent of zl and the fixed 2 levels bound the copy. nvl of the characteristic
        // is not consulted.
        const int n = static_cast<int>(std::min<std::ptrdiff_t>(zl->extent, MAX_LEVELS));
        for (int k = 1; k <= n; ++k) (*zl)(k) = (*v.char_levels)(k, c);
    }
    const std::optional<CharTableOut> args[CHAR_TABLE_COLUMNS] = {xl, ten, tx, ty, tz, tena, susp};
    for (int a = 0; a < CHAR_TABLE_COLUMNS; ++a) {
        if (!args[a]) continue;
        const CharGrid& g = *store_table(v, PUBLIC_ORDER[a]);
        const CharTableOut& dst = *args[a];
        // Never read past the line's (40, 2) section.
        const int p_end = static_cast<int>(std::min<std::ptrdiff_t>(dst.extent1, MAX_TABLE_POINTS));
        const int l_end = static_cast<int>(std::min<std::ptrdiff_t>(dst.extent2, MAX_LEVELS));
        for (int k = 1; k <= l_end; ++k)
            for (int p = 1; p <= p_end; ++p) dst(p, k) = g(p, k, line);
    }
}

void copy_characteristic(int target_line, int source_line) {
    int cs = 0;
    int ct = 0;
    // The source is checked first. A refusal of either line reports once and stops before anything
    // is copied.
    if (!characteristic_of_line(source_line, COPY_NAME, cs)) return;
    if (!characteristic_of_line(target_line, COPY_NAME, ct)) return;
    const LINE_VIEWS& v = line_views();
    const int n = v.npocha(cs);
    const int nl = v.nvl(cs);
    // The counts belong to the characteristics, so two lines that share one characteristic always
    // pass.
    if (n != v.npocha(ct) || nl != v.nvl(ct)) {
        report(COPY_NAME, "Lines" + fio::edit_I(source_line, 3) + " and" +
                              fio::edit_I(target_line, 3) +
                              " have different numbers of points in their characteristics");
        return;
    }
    // Equal but larger than the fixed tables: refuse rather than run over
    // into the next level or line.
    if (n > MAX_TABLE_POINTS) {
        report(COPY_NAME, xl_points_message(n));
        return;
    }
    if (nl > MAX_LEVELS) {
        report(COPY_NAME, zl_points_message(nl));
        return;
    }
    // When both lines share one characteristic, this copies the heights onto themselves.
    for (int k = 1; k <= nl; ++k) (*v.char_levels)(k, ct) = (*v.char_levels)(k, cs);
    // All seven store tables are copied, so the public argument order plays no part here.
    for (int column = 1; column <= CHAR_TABLE_COLUMNS; ++column) {
        CharGrid& g = *store_table(v, column);
        for (int k = 1; k <= nl; ++k)
            for (int p = 1; p <= n; ++p) g(p, k, target_line) = g(p, k, source_line);
    }
}

}  // namespace talvex
