// The segment store of the line characteristics and the segment questions.
//
// The segments of all characteristics share the slots of seg_int/seg_real.
// Slots 1..NUSED are in use and hold the characteristics' blocks without
// gaps; slots above NUSED are free and keep whatever they last held.
#include <array>
#include <string>

#include "dialogue/dialogue.hpp"
#include "menus/edit_dialogue.hpp"
#include "menus/edit_editors.hpp"
#include "platform/fio/format.hpp"
#include "utility/run_stop.hpp"
#include "menus/menu_helpers.hpp"

namespace talvex {

using edit::put;

void CISET(std::span<int> IA, int NP, int IVAL, int UNIT, int& status) {
    if (NP <= 0) {
        status = -1;
        put(UNIT, "     ** ERROR INPUT ***, NP MUST BE POSITIVE, NP = " + fio::edit_I(NP, 6));
        return;
    }
    // Fills at most the span's length: NP 10 with a 4-element IA sets 4 entries; status is left
    // untouched on success.
    const int n = std::min<int>(NP, static_cast<int>(IA.size()));
    for (int i = 0; i < n; ++i) IA[static_cast<std::size_t>(i)] = IVAL;
}

namespace {

// Copies every integer and real field of one slot; the source slot keeps its values.
void move_slot(MOORING_SYSTEM& m, int from, int to) {
    if (from == to) return;
    for (int f = 1; f <= SEG_INT_FIELDS; ++f) m.seg_int(to, f) = m.seg_int(from, f);
    for (int f = 1; f <= SEG_REAL_FIELDS; ++f) m.seg_real(to, f) = m.seg_real(from, f);
}

}  // namespace

void DELSEG(MOORING_SYSTEM& m, int ICDEL, int NLCHAR, int& NUSED, int UNIT, int& status) {
    // ICDEL 0 returns at once with status untouched.
    if (ICDEL == 0) return;
    if (NLCHAR < 0 || ICDEL < 0 || ICDEL > NLCHAR || NLCHAR > MAX_CHARS) {
        put(UNIT, "");
        put(UNIT, "");
        put(UNIT, "            *** ERROR IN ROUTINE DELSEG ***");
        put(UNIT, "         INPUT PARAMETERS OUT OF RANGE:  ICDEL = " + I3(ICDEL));
        put(UNIT, "         NLCHAR = " + I3(NLCHAR));
        status = -1;
        return;
    }
    // With ifseg 4, nseg 3 and NUSED 10, NUSED becomes 7, g is 4 (the first slot to refill) and
    // next is 7 (where the following block must start).
    const int n = m.nseg(ICDEL);
    if (n <= 0) return;  // holds no slots
    int g = m.ifseg(ICDEL);
    NUSED -= n;
    int next = g + n;
    // Each pass finds the block that starts at next, copies it down to g and advances both by its
    // length. Continuing the example, a 2-segment block at 7 moves to 4..5, then g is 6 and next
    // is 9. The chain ends when no block starts at next; this relies on the blocks lying without
    // gaps. There are at most NLCHAR passes.
    for (int pass = 0; pass < NLCHAR; ++pass) {
        int j = 0;
        for (int c = 1; c <= NLCHAR; ++c) {
            if (c != ICDEL && m.nseg(c) > 0 && m.ifseg(c) == next) {
                j = c;
                break;
            }
        }
        if (j == 0) break;
        const int nj = m.nseg(j);
        // Copying upward from the first slot cannot overwrite unread data, because the target g
        // always lies below the source next.
        for (int s = 0; s < nj; ++s) move_slot(m, next + s, g + s);
        m.ifseg(j) = g;
        next += nj;
        g += nj;
    }
}

void CRESEG(MOORING_SYSTEM& m, int ICNEW, int& NNSEG, int NLCHAR, int& NUSED, int MAXSEG,
            int UNIT, int& status) {
    if (ICNEW == 0) return;
    auto header = [&] {
        put(UNIT, "");
        put(UNIT, "");
        put(UNIT, "            *** ERROR IN ROUTINE CRESEG ***");
    };
    if (ICNEW < 0 || ICNEW > NLCHAR || ICNEW > MAX_CHARS) {
        header();
        put(UNIT, "         INPUT PARAMETER OUT OF RANGE:  ICNEW = " + I3(ICNEW));
        status = -1;
        return;
    }
    // A request for no segments clears the characteristic's block and reports NNSEG 0.
    if (NNSEG <= 0) {
        m.ifseg(ICNEW) = 0;
        m.nseg(ICNEW) = 0;
        NNSEG = 0;
        return;
    }
    if (MAXSEG > MAX_SEG_SLOTS) MAXSEG = MAX_SEG_SLOTS;
    if (NUSED < 0 || NUSED > MAXSEG) {
        header();
        put(UNIT, "         INPUT PARAMETER OUT OF RANGE:  NNSEG = " + I3(NUSED));
        status = -1;
        return;
    }
    // The block always goes right after the used slots, so if the characteristic's old block was
    // not released by DELSEG first, those slots stay counted in NUSED.
    m.ifseg(ICNEW) = NUSED + 1;
    // With MAXSEG 100, NUSED 95 and NNSEG 10, a warning is printed, NNSEG becomes 5 and NUSED 100;
    // with NUSED already at MAXSEG, nseg becomes 0.
    if (NUSED + NNSEG > MAXSEG) {
        put(UNIT, "     *** WARNING ***, NOT POSSIBLE TO ALOCATE SPACE FOR " + I3(NNSEG));
        put(UNIT, "     NEW SEGMENTS, ONLY " + I3(MAXSEG - NUSED) + " ARE ACCEPTED");
        NNSEG = MAXSEG - NUSED;
    }
    m.nseg(ICNEW) = NNSEG;
    NUSED += NNSEG;
}

void MODSEG(MOORING_SYSTEM& m, int ISEG, int IC, std::span<const int> IFLAG,
            std::span<const int> RFLAG, int MAXBUO, int UNIT, int& status) {
    status = 0;
    if (IC < 1 || IC > MAX_CHARS || ISEG < 1 || ISEG > m.nseg(IC) || IFLAG.size() < 2 ||
        RFLAG.size() < 9) {
        put(UNIT, "");
        put(UNIT, "");
        put(UNIT, "            *** ERROR IN ROUTINE MODSEG ***");
        put(UNIT, "         INPUT PARAMETERS OUT OF RANGE:  IC = " + I3(IC) + " ISEG = " + I3(ISEG));
        status = -1;
        return;
    }
    // Absolute slot of the segment: ifseg 4 and ISEG 2 give slot 5.
    const int k = m.ifseg(IC) + ISEG - 1;
    if (k < 1 || k > MAX_SEG_SLOTS) {
        put(UNIT, "");
        put(UNIT, "");
        put(UNIT, "            *** ERROR IN ROUTINE MODSEG ***");
        put(UNIT, "         SEGMENT SLOT OUT OF RANGE:  " + I3(k));
        status = -1;
        return;
    }
    // The buoy number addresses the buoy table.
    if (MAXBUO < 0 || MAXBUO > MAX_BUOYS) MAXBUO = MAX_BUOYS;
    // Flags are counted from 1, and a question is asked only for a flag of exactly 1.
    auto on = [](std::span<const int> f, int i) { return f[static_cast<std::size_t>(i - 1)] == 1; };

    edit::show(2, 1,
               {"- SEGMENT DATA FOR LINE CHARACTERISTICS " + I3(IC) + " AND FOR SEGMENT " +
                    I3(ISEG) + " -",
                std::string(65, '-')});

    if (on(IFLAG, 1)) {
        int v = m.nel(k);
        // A stored value out of range is replaced by a default before it is offered, so the
        // question never starts from a value its guard would refuse.
        if (v < 1 || v > MAX_ELEMENTS_PER_SEG) v = 30;
        edit::ask_int("Number of elements", v, 1, MAX_ELEMENTS_PER_SEG, true, status);
        if (status < 0) return;
        m.nel(k) = v;
    }
    if (on(IFLAG, 2)) {
        int v = m.ibuoy(k);
        if (v < 0 || v > MAXBUO) v = 0;
        edit::ask_int("Buoy at end 1 (nearest anchor), =0: No buoy, >0: Buoy number", v, 0, MAXBUO,
                      true, status);
        if (status < 0) return;
        m.ibuoy(k) = v;
    }
    if (on(RFLAG, 1)) {
        float v = m.sleng(k);
        // The negated test also replaces NaN with the default.
        if (!(v > 0.0f && v <= 100000.0f)) v = 1000.0f;
        edit::ask_real("Length of segment (m)", v, 0.0001f, 100000.0f, false, status);
        if (status < 0) return;
        m.sleng(k) = v;
    }
    if (on(RFLAG, 2)) {
        float v = m.dia(k);
        if (!(v > 0.0f && v <= 1000.0f)) v = 0.077f;
        edit::ask_real("Diameter of segment (m)", v, 0.0001f, 1000.0f, false, status);
        if (status < 0) return;
        m.dia(k) = v;
    }
    bool skip_weight = false;
    bool curve = false;
    if (on(RFLAG, 3)) {
        // The stress-strain curve's points address the segment's reals.
        if (m.nea(k) < 1) m.nea(k) = 1;
        if (m.nea(k) > MAX_STRESS_POINTS) m.nea(k) = MAX_STRESS_POINTS;
        // With more than one curve point the modulus question is replaced by a notice, and the
        // elasticity factor below is skipped as well.
        if (m.nea(k) > 1) {
            curve = true;
            edit::show(1, 1, {"Stress - strain curve is used for this segment"});
            if (!on(RFLAG, 5)) {
                edit::pause();
                skip_weight = true;
            }
        } else {
            // Stored in N/m2 but asked in kN/m2, so 2.0E8 is offered as 2.0E5 and converted back
            // on return.
            float v = m.emod(k) / 1000.0f;
            edit::ask_real("Modulus of elasticity (kN/m2)", v, 0.001f, 1.0E10f, false, status);
            if (status < 0) return;
            m.emod(k) = v * 1000.0f;
        }
    }
    if (on(RFLAG, 4) && !curve) {
        float v = m.emfact(k);
        if (!(v > 0.0f && v <= 1000.0f)) v = 1.0f;
        edit::ask_real("Factor for elasticity (2.0 for chain ,1.0 for rope)", v, 0.0001f, 1000.0f,
                       false, status);
        if (status < 0) return;
        m.emfact(k) = v;
        // istrain is set to 1 whenever the factor question is answered.
        m.istrain(k) = 1;
    }
    if (on(RFLAG, 5) && !skip_weight) {
        float v = m.uwiw(k) / 1000.0f;
        // A zero or out-of-range weight is offered as the default instead.
        if (!(v >= -100000.0f && v <= 100000.0f) || v == 0.0f) v = 0.1955f;
        edit::ask_real("Weight in water (kN/m)", v, -100000.0f, 100000.0f, false, status);
        if (status < 0) return;
        m.uwiw(k) = v * 1000.0f;
    }
    if (on(RFLAG, 6)) {
        float v = m.watfac(k);
        if (!(v >= -1000.0f && v <= 1.0f) || v == 0.0f) v = 0.81f;
        // A zero ratio is refused and the question is asked again, starting from the previous
        // non-zero default.
        for (;;) {
            float a = v;
            edit::ask_real("Ratio of weight in water to weight in air ", a, -1000.0f, 1.0f, false,
                           status);
            if (status < 0) return;
            if (a != 0.0f) {
                m.watfac(k) = a;
                break;
            }
            edit::show(1, 1, {"Ratio must be non-zero"});
            // A batch run that stops on errors cannot be answered again.
            if (DLG_GET_SWITCH(SW_IBATCH) == 2)
                stop_run(EXIT_FAILURE_END, "Ratio must be non-zero");
        }
    }
    if (on(RFLAG, 7)) {
        float v = m.cdn(k);
        if (!(v >= 0.0f && v <= 100.0f)) v = 0.0f;
        edit::ask_real("Normal drag coefficient (non-dim.)", v, 0.0f, 100.0f, false, status);
        if (status < 0) return;
        m.cdn(k) = v;
    }
    if (on(RFLAG, 8)) {
        float v = m.cdl(k);
        if (!(v >= 0.0f && v <= 100.0f)) v = 0.0f;
        edit::ask_real("Longitudinal drag coefficient (non-dim.)", v, 0.0f, 100.0f, false, status);
        if (status < 0) return;
        m.cdl(k) = v;
    }
    if (on(RFLAG, 9)) {
        // A negative value, a value above 1.0E8 or NaN is offered as 0.
        float v = m.brkstr(k) / 1000.0f;
        if (v < 0.0f) v = 0.0f;
        if (!(v <= 1.0E8f)) v = 0.0f;
        edit::ask_real("Breaking load (kN)", v, 0.0f, 1.0E8f, false, status);
        if (status < 0) return;
        m.brkstr(k) = v * 1000.0f;
    }
    // Status is 0 on completion, also when the flags chose no question.
    status = 0;
}

}  // namespace talvex
