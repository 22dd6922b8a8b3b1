// Mooring initialisation: brings the characteristic tables of every line up
// to date and positions the lines for the present vessel position.
//
// A characteristic is computed once and its tables copied to the other
// lines that use it, except where the current acts on the lines: those
// lines are each computed with the current projected on their own
// direction.  Nothing is done (no text, no call) when no line is stale.
#pragma once

#include <functional>
#include <optional>
#include <span>

#include "statics/catline_characteristic.hpp"
#include "statics/characteristic_tables.hpp"

namespace talvex {

// status: untouched when nothing is stale; else 0 on success, -1 after a
// reported failure.  position: X1, X2, X3, roll, pitch, heading (a shorter
// vector counts the missing components as 0).  ask: the first range request
// of the characteristic routines (1 asks the user for the tension range of
// every computed characteristic, 0 lets them estimate it).
void INIMOOR(int& status, std::span<const float> position, int ask);

// The line-statics services INIMOOR calls.  The program always uses the
// real routines; tests install recording doubles and reset afterwards.
struct InimoorServices {
    std::function<void()> LINK_LINE_VIEWS;
    // As the catenary characteristic LICHA1.
    std::function<void(int line, float zoff, const LineCurrent& current, float zves, float* xl, float* ten,
                       float* tx, float* ty, float* tz, float* susp, float* tena, float* extra, int mode,
                       const int* units, int& status)>
        LICHA1;
    // As the finite-element characteristic LICHA2.
    std::function<void(int line, int ncur, std::span<const float> zlev,
                       std::span<const float> ucur, std::span<const float> vcur, float zves,
                       float zl, std::span<float> xl, std::span<float> ten, std::span<float> tx,
                       std::span<float> ty, std::span<float> tz, std::span<float> susp,
                       std::span<float> tena, std::span<float> extra, int mode, int& status)>
        LICHA2;
    // As set_characteristic: xl, ten, tx, ty, tz, tena, susp.
    std::function<void(int line, std::optional<CharLevelsIn> zl, CharTableIn xl,
                       std::optional<CharTableIn> ten, std::optional<CharTableIn> tx,
                       std::optional<CharTableIn> ty, std::optional<CharTableIn> tz,
                       std::optional<CharTableIn> tena, std::optional<CharTableIn> susp)>
        set_characteristic;
    std::function<void(int target_line, int source_line)> copy_characteristic;
    // As LININI.
    std::function<void(int line, int inilin, float& alfa, float& tens, float& tx0, float& ty0,
                       float& tz0, float& xhor, float& susp0, float& tena0,
                       const float* fairlead, float* anchor, float xwinch, const float* pos,
                       int unit, int& status)>
        LININI;
    // Worker threads of the catenary characteristics computed ahead (0: as
    // THREADS_WANTED says; 1: none, every characteristic in the line loop).
    int threads = 0;
};

InimoorServices& inimoor_services();
// Every service back to the real routine.
void reset_inimoor_services();

}  // namespace talvex
