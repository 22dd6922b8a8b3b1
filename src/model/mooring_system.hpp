// The mooring system store: lines, line characteristics with their
// segments, buoys and the characteristic tables of every line, with the 30
// size and count words that travel with them and the views through which the
// line statics and the presentation reach the same storage.
//
// All quantities are held in SI units (N, N/m, m, kg, rad).  Files, dialogue
// and printouts use kN, kN/m, m, tonnes and degrees; values are converted
// where they enter or leave.
//
// Each block is one struct with one owner: mooring_sizes(), mooring_system()
// and line_views() return the run's only instance.  The reset_* routines put
// a block back to its start-up state (the main program and the tests use
// them).
#pragma once

#include <cstdint>
#include <span>

#include "model/model_tables.hpp"

namespace talvex {

// ---- limits of the store ----------------------------------------------------
inline constexpr int MAX_LINES = 100;        // line numbers 1..100
inline constexpr int MAX_CHARS = 100;        // characteristic numbers 1..100
inline constexpr int MAX_TABLE_POINTS = 40;  // points of a characteristic table (npocha)
inline constexpr int MIN_TABLE_POINTS = 3;
inline constexpr int MAX_SEG_SLOTS = 200;  // segment slots of all characteristics
inline constexpr int MAX_BUOYS = 20;
inline constexpr int MAX_SEGS_PER_CHAR = 20;       // segments of one characteristic (nseg)
inline constexpr int MAX_STRESS_POINTS = 10;       // stress-strain points of a segment (nea)
inline constexpr int MAX_LEVELS = 2;               // vertical levels of the tables (nvl)
inline constexpr int MAX_BUOY_POINTS = 6;          // points of a buoy force table (nfz)
inline constexpr int MAX_ELEMENTS_PER_SEG = 1000;  // finite elements of a segment (nel)
inline constexpr int MAX_CURVE_SETS = 10;
inline constexpr int MAX_CURVE_POINTS = 500;
inline constexpr int CURVE_SET_WORDS = 4;

// Numbers of fields per entity.
inline constexpr int LINE_INT_FIELDS = 6;
inline constexpr int LINE_REAL_FIELDS = 12;
inline constexpr int CHAR_INT_FIELDS = 9;
inline constexpr int CHAR_REAL_FIELDS = 5;
inline constexpr int SEG_INT_FIELDS = 5;
inline constexpr int SEG_REAL_FIELDS = 29;
inline constexpr int BUOY_INT_FIELDS = 2;
inline constexpr int BUOY_REAL_FIELDS = 17;
inline constexpr int CHAR_TABLE_COLUMNS = 7;

// ---- field numbers ------------------------------------------------------------
// line_int
inline constexpr int LI_LICHAR = 1, LI_INILIN = 2, LI_IWIRUN = 3, LI_INTACT = 4, LI_INIREQ = 5,
                     LI_TABOK = 6;
// line_real (3, 5 and 6 are working values of the line positioning)
inline constexpr int LR_ALFA = 1, LR_TENS = 2, LR_WORK3 = 3, LR_XHOR = 4, LR_WORK5 = 5,
                     LR_WORK6 = 6, LR_TPX1 = 7, LR_TPX2 = 8, LR_X1GANC = 9, LR_X2GANC = 10,
                     LR_XWINCH = 11, LR_BRKLIN = 12;
// char_int
inline constexpr int CI_LINPTY = 1, CI_NPOCHA = 2, CI_NSEG = 3, CI_IFSEG = 4, CI_NELSUM = 5,
                     CI_IBOTCO = 6, CI_ICURLI = 7, CI_CHAMOD = 8, CI_NVL = 9;
// char_real
inline constexpr int CR_ANBOT = 1, CR_TPX3 = 2, CR_X3GANC = 3, CR_TMAX = 4, CR_FRIC = 5;
// seg_int
inline constexpr int SI_IELTYP = 1, SI_NEL = 2, SI_IBUOY = 3, SI_NEA = 4, SI_ISTRAIN = 5;
// seg_real; stress(i) is field SR_STRESS0 + i, strain(i) field SR_STRESS0 + nea + i
inline constexpr int SR_SLENG = 1, SR_DIA = 2, SR_EMOD = 3, SR_EMFACT = 4, SR_UWIW = 5,
                     SR_WATFAC = 6, SR_CDN = 7, SR_CDL = 8, SR_BRKSTR = 9, SR_STRESS0 = 9;
// buoy_int
inline constexpr int BI_NFZ = 1, BI_IBDTY = 2;
// char_table columns
inline constexpr int CT_XLLC = 1, CT_TENSLC = 2, CT_TXLC = 3, CT_TYLC = 4, CT_TZLC = 5,
                     CT_SUSPLC = 6, CT_TENALC = 7;

// ---- MOORING_SIZES ----------------------------------------------------------
// Element numbers of the size and count words.
inline constexpr int MS_MAXLIN = 1;      // maximum number of lines
inline constexpr int MS_NLIN = 2;        // lines defined
inline constexpr int MS_MAXCHAR = 3;     // maximum number of characteristics
inline constexpr int MS_NCHAR = 4;       // characteristics defined
inline constexpr int MS_MAXPOINTS = 5;   // maximum points of a characteristic table
inline constexpr int MS_SEGSLOTS = 6;    // number of segment slots
inline constexpr int MS_SEGUSED = 7;     // segment slots in use
inline constexpr int MS_MAXBUOY = 8;     // maximum number of buoys
inline constexpr int MS_NBUOY = 9;       // buoys defined
inline constexpr int MS_MAXNELSUM = 10;  // largest nelsum over all characteristics
inline constexpr int MS_MAXSEG = 11;     // maximum segments of one characteristic
inline constexpr int MS_NCURLEV = 13;    // current-profile levels
inline constexpr int MS_MAXNEA = 14;     // maximum stress-strain points of a segment
inline constexpr int MS_LINE_INTS = 15, MS_LINE_REALS = 16, MS_CHAR_INTS = 17,
                     MS_CHAR_REALS = 18, MS_SEG_INTS = 19, MS_SEG_REALS = 20,
                     MS_BUOY_INTS = 21, MS_BUOY_REALS = 22;
inline constexpr int MS_MAXCURVESETS = 23;
inline constexpr int MS_NCURVESETS = 24;
inline constexpr int MS_MAXCURVEPOINTS = 25;
inline constexpr int MS_CURVESETWORDS = 27;
inline constexpr int MS_LEVELS = 28;
inline constexpr int MOORING_SIZES_WORDS = 30;

struct MOORING_SIZES {
    Vec1<std::int32_t, MOORING_SIZES_WORDS> word;

    std::int32_t& operator()(int element) { return word(element); }
    const std::int32_t& operator()(int element) const { return word(element); }
    std::int32_t* data() { return word.data.data(); }
};

// The start-up values of the 30 words.
inline constexpr std::int32_t MOORING_SIZES_DEFAULTS[MOORING_SIZES_WORDS] = {
    100, 0, 100, 0, 40, 200, 0, 20, 0, 0, 20, 30, 0, 10, 6,
    12, 9, 5, 5, 29, 2, 17, 10, 0, 500, 0, 4, 2, 0, 0};

MOORING_SIZES& mooring_sizes();
// Sets the start-up values.
void reset_mooring_sizes();

// ---- MOORING_SYSTEM ---------------------------------------------------------
using CharGrid = Grid3<float, MAX_TABLE_POINTS, MAX_LEVELS, MAX_LINES>;  // (point, level, LINE)

struct MOORING_SYSTEM {
    // Numbers of the defined lines in the order of definition; 1..nlin valid.
    Vec1<std::int32_t, MAX_LINES> line_list;
    FieldTable<std::int32_t, MAX_LINES, LINE_INT_FIELDS> line_int;
    FieldTable<float, MAX_LINES, LINE_REAL_FIELDS> line_real;
    FieldTable<std::int32_t, MAX_CHARS, CHAR_INT_FIELDS> char_int;
    FieldTable<float, MAX_CHARS, CHAR_REAL_FIELDS> char_real;
    FieldTable<std::int32_t, MAX_SEG_SLOTS, SEG_INT_FIELDS> seg_int;
    FieldTable<float, MAX_SEG_SLOTS, SEG_REAL_FIELDS> seg_real;
    FieldTable<std::int32_t, MAX_BUOYS, BUOY_INT_FIELDS> buoy_int;
    FieldTable<float, MAX_BUOYS, BUOY_REAL_FIELDS> buoy_real;
    // Characteristic tables, one per column, indexed (point, level, LINE):
    // every line carries its own copy of its characteristic's tables.
    CharGrid char_table[CHAR_TABLE_COLUMNS];
    // Height of each vertical level of each characteristic (level, char).
    Grid2<float, MAX_LEVELS, MAX_CHARS> level_height;
    // One further value per table point, level and line.
    CharGrid char_aux;

    // -- per line (index: line number) --
    std::int32_t& lichar(int l) { return line_int(l, LI_LICHAR); }
    std::int32_t& inilin(int l) { return line_int(l, LI_INILIN); }
    std::int32_t& iwirun(int l) { return line_int(l, LI_IWIRUN); }
    std::int32_t& intact(int l) { return line_int(l, LI_INTACT); }
    std::int32_t& inireq(int l) { return line_int(l, LI_INIREQ); }
    std::int32_t& tabok(int l) { return line_int(l, LI_TABOK); }
    float& alfa(int l) { return line_real(l, LR_ALFA); }
    float& tens(int l) { return line_real(l, LR_TENS); }
    float& xhor(int l) { return line_real(l, LR_XHOR); }
    float& tpx1(int l) { return line_real(l, LR_TPX1); }
    float& tpx2(int l) { return line_real(l, LR_TPX2); }
    float& x1ganc(int l) { return line_real(l, LR_X1GANC); }
    float& x2ganc(int l) { return line_real(l, LR_X2GANC); }
    float& xwinch(int l) { return line_real(l, LR_XWINCH); }
    float& brklin(int l) { return line_real(l, LR_BRKLIN); }

    // -- per characteristic --
    std::int32_t& linpty(int c) { return char_int(c, CI_LINPTY); }
    std::int32_t& npocha(int c) { return char_int(c, CI_NPOCHA); }
    std::int32_t& nseg(int c) { return char_int(c, CI_NSEG); }
    std::int32_t& ifseg(int c) { return char_int(c, CI_IFSEG); }
    std::int32_t& nelsum(int c) { return char_int(c, CI_NELSUM); }
    std::int32_t& ibotco(int c) { return char_int(c, CI_IBOTCO); }
    std::int32_t& icurli(int c) { return char_int(c, CI_ICURLI); }
    std::int32_t& chamod(int c) { return char_int(c, CI_CHAMOD); }
    std::int32_t& nvl(int c) { return char_int(c, CI_NVL); }
    float& anbot(int c) { return char_real(c, CR_ANBOT); }
    float& tpx3(int c) { return char_real(c, CR_TPX3); }
    float& x3ganc(int c) { return char_real(c, CR_X3GANC); }
    float& tmax(int c) { return char_real(c, CR_TMAX); }
    float& fric(int c) { return char_real(c, CR_FRIC); }

    // -- per segment slot --
    std::int32_t& ieltyp(int k) { return seg_int(k, SI_IELTYP); }
    std::int32_t& nel(int k) { return seg_int(k, SI_NEL); }
    std::int32_t& ibuoy(int k) { return seg_int(k, SI_IBUOY); }
    std::int32_t& nea(int k) { return seg_int(k, SI_NEA); }
    std::int32_t& istrain(int k) { return seg_int(k, SI_ISTRAIN); }
    float& sleng(int k) { return seg_real(k, SR_SLENG); }
    float& dia(int k) { return seg_real(k, SR_DIA); }
    float& emod(int k) { return seg_real(k, SR_EMOD); }
    float& emfact(int k) { return seg_real(k, SR_EMFACT); }
    float& uwiw(int k) { return seg_real(k, SR_UWIW); }
    float& watfac(int k) { return seg_real(k, SR_WATFAC); }
    float& cdn(int k) { return seg_real(k, SR_CDN); }
    float& cdl(int k) { return seg_real(k, SR_CDL); }
    float& brkstr(int k) { return seg_real(k, SR_BRKSTR); }
    // Stress-strain point i (1..nea) of slot k: the strains follow the nea
    // stresses directly.
    float& stress(int k, int i) { return seg_real(k, SR_STRESS0 + i); }
    float& strain(int k, int i) { return seg_real(k, SR_STRESS0 + seg_int(k, SI_NEA) + i); }

    // -- per buoy --
    std::int32_t& nfz(int b) { return buoy_int(b, BI_NFZ); }
    std::int32_t& ibdty(int b) { return buoy_int(b, BI_IBDTY); }
    // Force table point i (1..nfz), then cdh, cdv, bmass, cmh, cmv from
    // field 2 nfz + 1 on.  fbuoy > 0 is a net upward force (buoy), < 0 a
    // downward one (clump weight).
    float& zbuoy(int b, int i) { return buoy_real(b, i); }
    float& fbuoy(int b, int i) { return buoy_real(b, buoy_int(b, BI_NFZ) + i); }
    float& cdh(int b) { return buoy_real(b, 2 * buoy_int(b, BI_NFZ) + 1); }
    float& cdv(int b) { return buoy_real(b, 2 * buoy_int(b, BI_NFZ) + 2); }
    float& bmass(int b) { return buoy_real(b, 2 * buoy_int(b, BI_NFZ) + 3); }
    float& cmh(int b) { return buoy_real(b, 2 * buoy_int(b, BI_NFZ) + 4); }
    float& cmv(int b) { return buoy_real(b, 2 * buoy_int(b, BI_NFZ) + 5); }

    // -- characteristic tables (point, level, line) --
    float& xllc(int p, int v, int l) { return char_table[CT_XLLC - 1](p, v, l); }
    float& tenslc(int p, int v, int l) { return char_table[CT_TENSLC - 1](p, v, l); }
    float& txlc(int p, int v, int l) { return char_table[CT_TXLC - 1](p, v, l); }
    float& tylc(int p, int v, int l) { return char_table[CT_TYLC - 1](p, v, l); }
    float& tzlc(int p, int v, int l) { return char_table[CT_TZLC - 1](p, v, l); }
    float& susplc(int p, int v, int l) { return char_table[CT_SUSPLC - 1](p, v, l); }
    float& tenalc(int p, int v, int l) { return char_table[CT_TENALC - 1](p, v, l); }

    // Clears the ten tables of lines, characteristics, segments and buoys
    // (the line list, the integer and real fields and the characteristic
    // tables); level_height and char_aux keep their values.
    void clear_system_tables();
};

MOORING_SYSTEM& mooring_system();
// Zeroes every table of the store, level_height and char_aux included.
void reset_mooring_system();

// ---- LINE_VIEWS -------------------------------------------------------------
// A 1-based view of N entries over a field of the store.  It owns nothing.
template <class T, int N>
struct View1 {
    T* base = nullptr;
    T& operator()(int i) const {
        model_check_index("view", i, N);
        return base[i - 1];
    }
    std::span<T, N> span() const { return std::span<T, N>(base, N); }
    bool associated() const { return base != nullptr; }
};

// Named views over MOORING_SYSTEM for the line-characteristic routines and
// the presentation.  The counts are not copies: nlin(), nchar() and nbuoy()
// are elements 2, 4 and 9 of MOORING_SIZES, so a count is held once.
struct LINE_VIEWS {
    // per line
    View1<std::int32_t, MAX_LINES> lichar, inilin, iwirun, intact;
    // per characteristic
    View1<std::int32_t, MAX_CHARS> npocha, nelsum, nvl;
    // all 12 per-line reals, the three working slots included
    View1<float, MAX_LINES> alfa, tens, line_work3, xhor, line_work5, line_work6, tpx1, tpx2,
        x1ganc, x2ganc, xwinch, brklin;
    // per characteristic
    View1<float, MAX_CHARS> tpx3, x3ganc;
    // the seven characteristic tables (point, level, line)
    CharGrid* xllc = nullptr;
    CharGrid* tenslc = nullptr;
    CharGrid* txlc = nullptr;
    CharGrid* tylc = nullptr;
    CharGrid* tzlc = nullptr;
    CharGrid* susplc = nullptr;
    CharGrid* tenalc = nullptr;
    // height of each level (level, characteristic)
    Grid2<float, MAX_LEVELS, MAX_CHARS>* char_levels = nullptr;

    // Vessel X3 (m) for which the characteristic tables were last computed;
    // written by the mooring initialisation.
    float vessel_x3_init = 0.0f;

    std::int32_t& nlin() const;
    std::int32_t& nchar() const;
    std::int32_t& nbuoy() const;
};

LINE_VIEWS& line_views();
// Associates every view with its field of MOORING_SYSTEM.  The counts read
// MOORING_SIZES directly, so there is nothing to copy.  Cannot fail.
void LINK_LINE_VIEWS();
// Re-associates the views and sets vessel_x3_init to 0.
void reset_line_views();

// The whole model store back to its start-up state (sizes with defaults,
// tables zero, views associated, thrusters and DP as at start-up, no curves).
void reset_model_store();

}  // namespace talvex
