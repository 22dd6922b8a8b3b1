// The file readers of the mass, motion transfer-function and wave-drift
// imports, behind replaceable entries.  The import drivers reach every
// reader through this table, so that the drivers' own steps (coverage,
// direction maps, signs, completion) can also be fed hand-made tables.
// Each default entry is the reader of that name; tests install doubles and
// reset the table afterwards.
#pragma once

#include <array>
#include <complex>
#include <functional>
#include <span>
#include <string>

#include "numerics/hydro_array.hpp"
#include "hydro/readers/zvf_readers.hpp"

namespace talvex {

struct ImportReaders {
    // ---- mass ----
    // TARNO vessel file: unit, dof6, total mass, structural mass, mass_r,
    // stiffness (3 x 3), stif_r, mass_id, stif_id, message unit, status.
    std::function<void(int, bool, HydroArray<float>&, HydroArray<float>&, std::array<float, 3>&,
                       HydroArray<float>&, std::array<float, 2>&, std::string&, std::string&, int, int&)>
        RMATZO;
    // WAMIT log: unit, n, total mass, structural mass, mass_r, restoring
    // (3 x 3), stif_r, mass_id, stif_id, message unit, status.
    std::function<void(int, int, HydroArray<float>&, HydroArray<float>&, std::array<float, 3>&,
                       HydroArray<float>&, std::array<float, 2>&, std::string&, std::string&, int, int&)>
        RMAWAM;
    // Interface file: mass, centre of gravity, added mass, viscous damping,
    // restoring (n x n each, column by column), body, maximum frequencies,
    // n, text length (out), text (72), message lines, status.
    std::function<void(std::span<float>, std::array<float, 3>&, std::span<float>, std::span<float>,
                       std::span<float>, int, int, int, int&, std::string&, ZvfMessages&, int&)>
        RMASZVF;

    // ---- motion transfer functions ----
    // TARNO vessel file: wfm, frequencies, directions, value of record
    // 30300 (depth), title, symmetry code, unit, message unit, status.
    std::function<void(HydroArray<std::complex<float>>&, HydroArray<float>&, HydroArray<float>&, float&,
                       std::string&, int&, int, int, int&)>
        RWFMTZO;
    // Interface file: motions (6, maximum frequencies, maximum directions),
    // frequencies, directions, body, maximum frequencies, maximum
    // directions, frequencies found, directions found, depth, text length,
    // text (132), message lines, status.
    std::function<void(std::span<std::complex<float>>, std::span<float>, std::span<float>, int, int, int, int&,
                       int&, float&, int&, std::string&, ZvfMessages&, int&)>
        RWFMZVF;
    // WAMIT log values: unit, gravity, length scale, depth, density,
    // message unit, status.
    std::function<void(int, float&, float&, float&, float&, int, int&)> WAMPAR;
    // WAMIT motions: unit, message unit, pass, length scale, title flag,
    // periods, headings, period order, heading order, frequencies,
    // headings, motions (6, period, heading), title, status.
    std::function<void(int, int, int, float, int&, int&, int&, int&, int&, std::span<float>, std::span<float>,
                       std::span<std::complex<float>>, std::string&, int&)>
        READ_WAMIT_RAO;

    // ---- mean wave drift ----
    // TARNO vessel file: unit, dof6, drift (frequency, direction, n),
    // directions, frequencies, damping (frequency, direction, n, 3),
    // damping status, title, message unit, status.
    std::function<void(int, bool, HydroArray<float>&, HydroArray<float>&, HydroArray<float>&,
                       HydroArray<float>&, int&, std::string&, int, int&)>
        RWCTZO;
    // Interface file: drift (maximum directions, maximum frequencies, n),
    // damping (maximum directions, maximum frequencies, n, 3), damping
    // indicator, frequencies, directions, body, maximum frequencies,
    // maximum directions, n, frequencies found, directions found, text
    // length, text (132), message lines, status.
    std::function<void(std::span<float>, std::span<float>, int&, std::span<float>, std::span<float>, int, int, int,
                       int, int&, int&, int&, std::string&, ZvfMessages&, int&)>
        RWDCZVF;
    // WAMIT drift: unit, message unit, pass, length scale, gravity,
    // density, title flag, periods, headings, block length, period order,
    // heading order, n, frequencies, headings, drift (heading, period, n),
    // title, status.
    std::function<void(int, int, int, float, float, float, int&, int&, int&, int&, int&, int&, int,
                       std::span<float>, std::span<float>, std::span<float>, std::string&, int&)>
        READ_WAMIT_DRIFT;
};

ImportReaders& import_readers();
void reset_import_readers();

}  // namespace talvex
