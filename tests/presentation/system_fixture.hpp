// A small positioning system for the writer and printout tests: lines 4, 2,
// 1 and 7 (initialised from tension, distance, anchor coordinates and an
// out-of-range inilin 0), two segmented characteristics (one with three
// stress-strain points), a table characteristic used by lines 4 and 2, an
// unused table characteristic, one buoy and two thrusters.  SI units, as
// the model holds them.
#pragma once

#include "model/mooring_system.hpp"
#include "model/thruster_system.hpp"
#include "utility/math_constants.hpp"

namespace fixture {

using namespace talvex;

inline float rad(float deg) { return deg * PI_F / 180.0f; }

inline void line(int i, int l, int lichar, int inilin, int iwirun, int intact, float tpx1, float tpx2) {
    MOORING_SYSTEM& m = mooring_system();
    m.line_list(i) = l;
    m.lichar(l) = lichar;
    m.inilin(l) = inilin;
    m.iwirun(l) = iwirun;
    m.intact(l) = intact;
    m.tpx1(l) = tpx1;
    m.tpx2(l) = tpx2;
}

inline void segment(int k, int ieltyp, int nel, int ibuoy, float sleng, int nea, float brkstr, int istrain,
                    float dia, float emod, float uwiw, float cdn, float cdl) {
    MOORING_SYSTEM& m = mooring_system();
    m.ieltyp(k) = ieltyp;
    m.nel(k) = nel;
    m.ibuoy(k) = ibuoy;
    m.sleng(k) = sleng;
    m.nea(k) = nea;
    m.brkstr(k) = brkstr;
    m.istrain(k) = istrain;
    m.dia(k) = dia;
    m.emod(k) = emod;
    m.emfact(k) = 1.0f;
    m.uwiw(k) = uwiw;
    m.watfac(k) = 0.87f;
    m.cdn(k) = cdn;
    m.cdl(k) = cdl;
}

inline void table_row(int p, int l, float x, float t, float tx, float ty, float tz, float s, float ta) {
    MOORING_SYSTEM& m = mooring_system();
    m.xllc(p, 1, l) = x;
    m.tenslc(p, 1, l) = t;
    m.txlc(p, 1, l) = tx;
    m.tylc(p, 1, l) = ty;
    m.tzlc(p, 1, l) = tz;
    m.susplc(p, 1, l) = s;
    m.tenalc(p, 1, l) = ta;
}

inline void build_mooring() {
    MOORING_SYSTEM& m = mooring_system();
    MOORING_SIZES& sz = mooring_sizes();
    sz(MS_NLIN) = 4;
    sz(MS_NCHAR) = 4;
    sz(MS_NBUOY) = 1;
    sz(MS_SEGUSED) = 4;

    line(1, 4, 3, 1, 0, 1, 50.0f, 0.0f);
    m.alfa(4) = rad(350.0f);
    m.tens(4) = 1234567.0f;
    line(2, 2, 3, 2, 1, 1, -40.5f, 12.25f);
    m.alfa(2) = rad(90.0f);
    m.xhor(2) = 881.8f;
    m.xwinch(2) = 5.0f;
    line(3, 1, 1, 3, 0, 0, 0.0f, 30.0f);
    m.x1ganc(1) = 800.0f;
    m.x2ganc(1) = -650.5f;
    m.xwinch(1) = 2.0f;
    line(4, 7, 2, 0, 0, 1, -12345.6f, 0.05f);
    m.alfa(7) = rad(45.0f);
    m.tens(7) = 500.0e3f;

    // Characteristic 1: two segments in slots 1 and 2.
    m.linpty(1) = 2;
    m.npocha(1) = 20;
    m.nvl(1) = 1;
    m.nseg(1) = 2;
    m.ifseg(1) = 1;
    m.ibotco(1) = 1;
    m.icurli(1) = 0;
    m.anbot(1) = 0.0f;
    m.tpx3(1) = 10.0f;
    m.x3ganc(1) = 235.5f;
    m.tmax(1) = 7500.0e3f;
    m.fric(1) = 1.0f;
    segment(1, 0, 10, 1, 235.5f, 1, 7500.0e3f, 2, 0.0766f, 0.1636e12f, 973.7f, 1.1f, 0.2f);
    segment(2, 1, 5, 0, 500.0f, 3, 6000.0e3f, 1, 0.12f, 0.2e12f, 1500.0f, 1.2f, 0.3f);
    for (int i = 1; i <= 3; ++i) {
        m.stress(2, i) = float(i) * 1.0e8f;
        m.strain(2, i) = float(i) * 0.01f;
    }
    // Characteristic 2: one finite-element segment in slot 3.
    m.linpty(2) = 3;
    m.npocha(2) = 20;
    m.nvl(2) = 1;
    m.nseg(2) = 1;
    m.ifseg(2) = 3;
    m.icurli(2) = 1;
    m.anbot(2) = rad(5.0f);
    m.x3ganc(2) = 100.0f;
    m.tmax(2) = 6000.0e3f;
    m.fric(2) = 0.5f;
    segment(3, 0, 20, 0, 300.0f, 1, 5000.0e3f, 2, 0.1f, 0.1e12f, 1000.0f, 1.0f, 0.1f);
    // Characteristic 3: a table, kept under line 2 (the lowest line using
    // it); line 4 holds other rows that must not be written.
    m.linpty(3) = 1;
    m.npocha(3) = 3;
    m.nvl(3) = 1;
    m.nseg(3) = 1;
    m.ifseg(3) = 4;
    table_row(1, 2, 100.0f, 200.0e3f, 150.0e3f, 0.0f, 80.0e3f, 90.0f, 210.0e3f);
    table_row(2, 2, 200.0f, 400.0e3f, 300.0e3f, 10.0e3f, 160.0e3f, 180.0f, 420.0e3f);
    table_row(3, 2, 300.25f, 800.5e3f, 600.0e3f, 20.0e3f, 320.0e3f, 270.75f, 840.0e3f);
    for (int p = 1; p <= 3; ++p) table_row(p, 4, 9.0f, 9.0e3f, 9.0e3f, 9.0e3f, 9.0e3f, 9.0f, 9.0e3f);
    m.brkstr(4) = 840.0e3f;
    // Characteristic 4: a table no line uses.
    m.linpty(4) = 1;
    m.npocha(4) = 3;
    m.nvl(4) = 1;

    m.nfz(1) = 2;
    m.ibdty(1) = 1;
    m.zbuoy(1, 1) = 0.0f;
    m.zbuoy(1, 2) = 10.0f;
    m.fbuoy(1, 1) = 100.0e3f;
    m.fbuoy(1, 2) = 50.0e3f;
    m.cdh(1) = 1000.0f;
    m.cdv(1) = 2000.0f;
    m.bmass(1) = 50000.0f;
    m.cmh(1) = 1.0f;
    m.cmv(1) = 0.5f;
}

inline void build_thrusters() {
    THRUSTER_ARRAYS& t = thruster_arrays();
    t.nthrus = 2;
    t.ttpx1(1) = 50.0f;
    t.ttpx2(1) = 0.0f;
    t.tforce(1) = 100.0e3f;
    t.tdir(1) = rad(90.0f);
    t.ithrty(1) = 1;
    t.ftmax(1) = 800.0e3f;
    t.ithrdp(1) = 2;
    t.ttpx1(2) = -40.0f;
    t.ttpx2(2) = 10.5f;
    t.tforce(2) = 250.0e3f;
    t.tdir(2) = rad(315.0f);
    t.ithrty(2) = 2;
    t.ftmax(2) = 600.0e3f;
    t.ithrdp(2) = 1;
}

}  // namespace fixture
