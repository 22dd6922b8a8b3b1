// Driver of the finite-element cable solver and its model print.
#include "statics/fem_driver.hpp"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/fio/format.hpp"
#include "statics/cable_element.hpp"
#include "statics/cable_loads.hpp"
#include "statics/cable_solver.hpp"

namespace talvex {

namespace {

// Formats printf-style text into a 256-byte buffer, so vsnprintf cuts longer text to 255
// characters. The format attribute lets the compiler check the arguments against the format.
std::string line_of(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string line_of(const char* f, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, f);
    std::vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    return buf;
}

// Each model print line goes through cable_message on the model's own unit.
void say(const CABLE_MODEL& m, const std::string& s) { cable_message(m.unit, s); }

}  // namespace

void CABECH(const CABLE_MODEL& m, const CableDriverControl& control, int passes) {
    // A unit below 1 means no print at all, so nothing below is formatted.
    if (m.unit < 1) return;
    say(m, "");
    say(m, " Cable system data");
    say(m, " =================");
    say(m, line_of("   Number of elements ..........: %8d", m.nel));
    say(m, line_of("   Number of nodes .............: %8d", m.nnod));
    say(m, line_of("   Number of dofs ..............: %8d", m.ndof));
    say(m, line_of("   Number of unknowns ..........: %8d", m.neq));
    say(m, line_of("   Band width ..................: %8d", m.mband));
    say(m, line_of("   Cross-section types .........: %8d", m.ncrsmt));
    say(m, line_of("   Springs / spring types ......: %8d %8d", m.nspri, m.nsprit));
    say(m, line_of("   Bodies / body types .........: %8d %8d", m.nbody, m.nbtyp));
    say(m, line_of("   Specified forces ............: %8d", m.nforc));
    say(m, line_of("   Bottom code .................: %8d", m.ibot));
    say(m, line_of("   Current code / levels .......: %8d %8d", m.lcur, m.ncur));
    say(m, "");
    say(m, " Elements:    No   Node1   Node2  Type      Length");
    // conn holds two 1-based node numbers per element: element e reads conn[2(e-1)] and
    // conn[2(e-1)+1], so element 3 uses conn[4] and conn[5].
    for (int e = 1; e <= m.nel; ++e)
        say(m, line_of("            %6d %7d %7d %5d %11.4f", e, m.conn[2 * (e - 1)], m.conn[2 * (e - 1) + 1],
                       m.icrsmt[e - 1], double(m.eleng[e - 1])));
    say(m, " Cross sections:  Type          EA           W           B         CDN         CDT");
    // The number of types comes from the size of ea, not from ncrsmt. Each type's row in crsdat
    // starts ldcrs floats after the previous one, so type 3 starts at 2*ldcrs, and its first four
    // values are W, B, CDN and CDT.
    for (int t = 1; t <= static_cast<int>(m.ea.size()); ++t) {
        const float* c = m.crsdat.data() + static_cast<std::size_t>(m.ldcrs) * (t - 1);
        say(m, line_of("              %8d %11.4E %11.4E %11.4E %11.4E %11.4E", t, double(m.ea[t - 1]),
                       double(c[0]), double(c[1]), double(c[2]), double(c[3])));
    }
    for (int i = 1; i <= m.nspri; ++i)
        say(m,
            line_of(" Spring %4d: dof %6d type %4d", i, m.isprdat[2 * (i - 1)], m.isprdat[2 * (i - 1) + 1]));
    for (int t = 1; t <= m.nsprit; ++t) {
        // isptyp holds a point count and a 1-based start in sprcur per type. The nsp forces come
        // first and the nsp coordinates follow: nsp 3 with start 1 reads forces sprcur[0..2] and
        // coordinates sprcur[3..5].
        const int nsp = m.isptyp[2 * (t - 1)], start = m.isptyp[2 * (t - 1) + 1];
        say(m, line_of(" Spring type %4d: %3d points", t, nsp));
        for (int j = 0; j < nsp; ++j)
            say(m, line_of("   coordinate %12.4f  force %14.4E", m.sprcur[start - 1 + nsp + j],
                           m.sprcur[start - 1 + j]));
    }
    for (int i = 1; i <= m.nbody; ++i)
        say(m, line_of(" Body %4d: node %6d type %4d", i, m.ibodat[2 * (i - 1)], m.ibodat[2 * (i - 1) + 1]));
    // btydat holds three values per body type in the order W, B, CD.
    for (int t = 1; t <= m.nbtyp; ++t)
        say(m, line_of(" Body type %4d: W %11.4E  B %11.4E  CD %11.4E", t, double(m.btydat[3 * (t - 1)]),
                       double(m.btydat[3 * (t - 1) + 1]), double(m.btydat[3 * (t - 1) + 2])));
    NODPRT(m);
    say(m, " Dof status:  Node     X     Y     Z   Eq.X  Eq.Y  Eq.Z");
    for (int n = 1; n <= m.nnod; ++n) {
        // idofst and idnum hold three entries per node, for X, Y and Z.
        const int* s = m.idofst.data() + 3 * (n - 1);
        const int* q = m.idnum.data() + 3 * (n - 1);
        say(m, line_of("            %6d %5d %5d %5d %6d %5d %5d", n, s[0], s[1], s[2], q[0], q[1], q[2]));
    }
    if (m.ibot > 0) {
        // botdat layout as printed: bottom point at 0..2, normal at 3..5, stiffness at 6, contact
        // distance at 7, clutch distance at 8.
        const float* b = m.botdat;
        say(m, line_of(" Bottom: point %10.3f %10.3f %10.3f  normal %9.5f %9.5f %9.5f", double(b[0]),
                       double(b[1]), double(b[2]), double(b[3]), double(b[4]), double(b[5])));
        say(m, line_of("         stiffness %11.4E  contact distance %9.4f  clutch distance %11.4E",
                       double(b[6]), double(b[7]), double(b[8])));
    }
    // A current given per node (lcur -1) is not listed. The rows also stop at the size of curlev,
    // and UZ prints 0 for levels that cuzvel does not reach.
    if (m.ncur > 0 && m.lcur != -1) {
        say(m, " Current:     Level          UX          UY          UZ");
        for (int i = 0; i < m.ncur && i < static_cast<int>(m.curlev.size()); ++i)
            say(m, line_of("          %10.3f %11.4f %11.4f %11.4f", double(m.curlev[i]), double(m.cuxvel[i]),
                           double(m.cuyvel[i]),
                           i < static_cast<int>(m.cuzvel.size()) ? double(m.cuzvel[i]) : 0.0));
    }
    for (int i = 1; i <= m.nforc; ++i)
        say(m, line_of(" Specified force %4d: dof %6d value %14.4E", i, m.ifordof[i - 1], m.force[i - 1]));
    say(m, line_of(" Solution accuracy %11.4E  norm %d  tolerance %11.4E  norm test %d", double(m.epsel),
                   m.inorm, double(m.tolnor), m.icon));
    // Reads control.pass[0..passes-1], so passes must not exceed CABLE_PASSES.
    for (int p = 0; p < passes; ++p) {
        const CablePassControl& c = control.pass[p];
        say(m, line_of(" Pass %d: maxit %d idiag %d incmet %d", p + 1, c.maxit, c.idiag, c.incmet));
        say(m, line_of("   cofac %g vafac %g ipred %g pred %g astif %g", double(c.cofac), double(c.vafac),
                       double(c.ipred), double(c.pred), double(c.astif)));
        say(m, line_of("   ds %g tolinc %g dsmin %g dsmax %g", double(c.ds), double(c.tolinc),
                       double(c.dsmin), double(c.dsmax)));
    }
}

void ELPRNT(const CABLE_MODEL& m, bool coordinates, bool forces, bool loads) {
    if (m.unit < 1) return;
    if (coordinates) {
        say(m, " Element       X1          Y1          Z1          X2          Y2          Z2");
        for (int e = 1; e <= m.nel; ++e) {
            // coord holds three doubles per node, reached through the 1-based node numbers in
            // conn.
            const double* a = m.coord.data() + 3 * (m.conn[2 * (e - 1)] - 1);
            const double* b = m.coord.data() + 3 * (m.conn[2 * (e - 1) + 1] - 1);
            say(m, line_of("%6d %11.4E %11.4E %11.4E %11.4E %11.4E %11.4E", e, a[0], a[1], a[2], b[0], b[1],
                           b[2]));
        }
    }
    if (forces) ELFPRT(m);
    if (loads) ELQPRT(m);
}

void QUOB_CASANA(CABLE_MODEL& m, const CableDriverControl& control, int& ndump, int& status,
                 long* iterations) {
    // Cleared first, so a return on a current error leaves 0 iterations.
    if (iterations != nullptr) *iterations = 0;
    // Current check.
    if (m.ncur < 1) {
        m.lcur = 0;
        m.ncur = 0;
    } else if (m.lcur == 0) {
        m.ncur = 0;
    } else if (m.lcur == -1 && m.ncur != m.nnod) {
        status = -2;
        if (m.unit >= 1) {
            say(m, "** Error in routine QUOB_CASANA **");
            say(m, "Iconsistent current specification");
            say(m, "LCUR=" + fio::edit_I(-1, 5) + " NCUR=" + fio::edit_I(m.ncur, 5));
        }
        return;
    }
    const int passes = m.ibot == 3 ? 2 : 1;
    if (m.iprint > 1) CABECH(m, control, passes);

    // status and ndump are reset only after the current check passes.
    status = 0;
    ndump = 0;
    for (int p = 1; p <= passes; ++p) {
        // Before the second pass the contact flags are recomputed from the first pass's
        // coordinates. The bottom plane is a·x+b·y+c·z+d0 = 0, with d0 = -(point·normal): point
        // (0,0,100) with normal (0,0,1) gives d0 = -100. b[7] is the contact distance.
        if (p == 2) {
            const float* b = m.botdat;
            const double an = b[3], bn = b[4], cn = b[5];
            const double d0 = static_cast<double>(-(b[0] * b[3] + b[1] * b[4] + b[2] * b[5]));
            BOTFLG(m.nnod, m.nel, m.conn.data(), m.coord.data(), an, bn, cn, d0, b[7], m.icont.data());
        }
        if (m.iprint > 0 && m.unit >= 1) {
            say(m, "");
            say(m, " Test Print of Incrementation/Iteration Procedure");
            say(m, line_of(" Pass %d", p));
        }
        int nd = 0;
        // CABSOL returns the pass's Newton iterations and the dump records it wrote. Both are
        // summed over the passes.
        const int its = CABSOL(m, control.pass[p - 1], nd, status);
        ndump += nd;
        if (iterations != nullptr) *iterations += its;
        // Any nonzero status ends the solution: later passes and the result print are skipped.
        if (status != 0) {
            say(m, "** Error in routine QUOB_CASANA **");
            return;
        }
    }
    // The element and node tables are printed only after every pass has succeeded.
    if (m.iprint > 1) {
        ELPRNT(m, true, true, true);
        NODPRT(m);
    }
}

}  // namespace talvex
