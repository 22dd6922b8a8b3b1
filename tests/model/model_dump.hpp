// Test-only dump of the model store: every field in SI, one
// "name(index) = value" per line, 7 significant digits.  Entries that are
// zero are left out, so a dump lists exactly what a read or an edit set.
// The tests of the model compare model states through it.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>

#include "model/mooring_system.hpp"

namespace talvex::test {

// %.7G keeps 7 significant digits and drops trailing zeros: 285 gives "285" and 1e12 gives
// "1E+12".
inline std::string dump_value(double v) {
    char b[48];
    std::snprintf(b, sizeof b, "%.7G", v);
    return b;
}

inline std::string model_dump() {
    std::ostringstream o;
    MOORING_SYSTEM& m = mooring_system();
    MOORING_SIZES& sz = mooring_sizes();
    // Zero entries are skipped, so an entry set to exactly zero is indistinguishable from an unset
    // one.
    auto put = [&](const std::string& name, double v) {
        if (v != 0.0) o << name << " = " << dump_value(v) << "\n";
    };
    // Indices are written 1-based, as the accessors take them.
    auto idx = [](const char* name, int a) { return std::string(name) + "(" + std::to_string(a) + ")"; };
    auto idx2 = [](const char* name, int a, int b) {
        return std::string(name) + "(" + std::to_string(a) + "," + std::to_string(b) + ")";
    };
    auto idx3 = [](const char* name, int a, int b, int c) {
        return std::string(name) + "(" + std::to_string(a) + "," + std::to_string(b) + "," +
               std::to_string(c) + ")";
    };

    for (int i = 1; i <= MOORING_SIZES_WORDS; ++i) put(idx("mooring_sizes", i), sz(i));
    for (int i = 1; i <= MAX_LINES; ++i) put(idx("line_list", i), m.line_list(i));

    static const char* line_int_names[] = {"lichar", "inilin", "iwirun", "intact", "inireq", "tabok"};
    static const char* line_real_names[] = {"alfa", "tens", "line_real3", "xhor",
                                            "line_real5", "line_real6", "tpx1", "tpx2",
                                            "x1ganc", "x2ganc", "xwinch", "brklin"};
    for (int l = 1; l <= MAX_LINES; ++l) {
        // f - 1 maps the 1-based field number onto the name table.
        for (int f = 1; f <= LINE_INT_FIELDS; ++f) put(idx(line_int_names[f - 1], l), m.line_int(l, f));
        for (int f = 1; f <= LINE_REAL_FIELDS; ++f) put(idx(line_real_names[f - 1], l), m.line_real(l, f));
    }
    static const char* char_int_names[] = {"linpty", "npocha", "nseg", "ifseg", "nelsum",
                                           "ibotco", "icurli", "chamod", "nvl"};
    static const char* char_real_names[] = {"anbot", "tpx3", "x3ganc", "tmax", "fric"};
    for (int c = 1; c <= MAX_CHARS; ++c) {
        for (int f = 1; f <= CHAR_INT_FIELDS; ++f) put(idx(char_int_names[f - 1], c), m.char_int(c, f));
        for (int f = 1; f <= CHAR_REAL_FIELDS; ++f) put(idx(char_real_names[f - 1], c), m.char_real(c, f));
    }
    static const char* seg_int_names[] = {"ieltyp", "nel", "ibuoy", "nea", "istrain"};
    static const char* seg_real_names[] = {"sleng", "dia", "emod", "emfact", "uwiw",
                                           "watfac", "cdn", "cdl", "brkstr"};
    for (int k = 1; k <= MAX_SEG_SLOTS; ++k) {
        for (int f = 1; f <= SEG_INT_FIELDS; ++f) put(idx(seg_int_names[f - 1], k), m.seg_int(k, f));
        // Real fields 1 to 9 are named, then come nea stress entries, then nea strain entries,
        // then plain seg_real. With nea 2: f 10 and 11 are stress(k,1) and stress(k,2), 12 and 13
        // are strain(k,1) and strain(k,2), and 14 on are seg_real(k,f).
        const int nea = m.nea(k);
        for (int f = 1; f <= SEG_REAL_FIELDS; ++f) {
            std::string name;
            if (f <= 9)
                name = idx(seg_real_names[f - 1], k);
            else if (f - 9 <= nea)
                name = idx2("stress", k, f - 9);
            else if (f - 9 - nea <= nea)
                name = idx2("strain", k, f - 9 - nea);
            else
                name = idx2("seg_real", k, f);
            put(name, m.seg_real(k, f));
        }
    }
    static const char* buoy_tail[] = {"cdh", "cdv", "bmass", "cmh", "cmv"};
    for (int b = 1; b <= MAX_BUOYS; ++b) {
        put(idx("nfz", b), m.nfz(b));
        put(idx("ibdty", b), m.ibdty(b));
        // The layout follows nfz: nfz zbuoy, nfz fbuoy, five tail names, then plain buoy_real.
        // With nfz 3: f 1 to 3 are zbuoy, 4 to 6 fbuoy, 7 to 11 cdh through cmv, and 12 on
        // buoy_real(b,f).
        const int nfz = m.nfz(b);
        for (int f = 1; f <= BUOY_REAL_FIELDS; ++f) {
            std::string name;
            if (f <= nfz)
                name = idx2("zbuoy", b, f);
            else if (f <= 2 * nfz)
                name = idx2("fbuoy", b, f - nfz);
            else if (f - 2 * nfz <= 5)
                name = idx(buoy_tail[f - 2 * nfz - 1], b);
            else
                name = idx2("buoy_real", b, f);
            put(name, m.buoy_real(b, f));
        }
    }
    // Table entries are named column(point, level, line), so a table mismatch shows both where and
    // in which column.
    static const char* table_names[] = {"xllc", "tenslc", "txlc", "tylc", "tzlc", "susplc", "tenalc"};
    for (int l = 1; l <= MAX_LINES; ++l)
        for (int t = 0; t < CHAR_TABLE_COLUMNS; ++t)
            for (int v = 1; v <= MAX_LEVELS; ++v)
                for (int p = 1; p <= MAX_TABLE_POINTS; ++p)
                    put(idx3(table_names[t], p, v, l), m.char_table[t](p, v, l));
    for (int c = 1; c <= MAX_CHARS; ++c)
        for (int v = 1; v <= MAX_LEVELS; ++v) put(idx2("level_height", v, c), m.level_height(v, c));
    for (int l = 1; l <= MAX_LINES; ++l)
        for (int v = 1; v <= MAX_LEVELS; ++v)
            for (int p = 1; p <= MAX_TABLE_POINTS; ++p) put(idx3("char_aux", p, v, l), m.char_aux(p, v, l));
    return o.str();
}

}  // namespace talvex::test
