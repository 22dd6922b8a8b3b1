// The single-line computations: the line data of one line for a tension or
// a distance the user gives (COLIDA), and the printout and plot of a line's
// characteristic.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

namespace talvex {

// Most values one line-data computation offers to the long-term save list
// (10 line values and at most 90 segment values).
inline constexpr int COLIDA_MAX_SAVE = 100;
inline constexpr int COLIDA_MAX_SAVE_SEGMENTS = 90;

// Line data of one configuration, forces in N, lengths in m, angle in rad.
struct LineDataBlock {
    int line = 0;
    int linpty = 2;  // 2 catenary (CAT block), 3 finite elements (FEM block)
    float tension = 0, horizontal = 0, vertical = 0, anchor_tension = 0;
    float distance = 0;  // CAT: the anchor node's distance; FEM: the computed distance
    float bottom_length = 0, suspended = 0, xp = 0, zp = 0;
    float angle = 0;     // at the upper end, from the vertical
    float friction = 0;  // seabed friction coefficient when the line touches down with friction
    // Connection d - 1 / d for d = 2..nseg: node tension at the connection,
    // whether segment d has a buoy at its lower end, and the tension on the
    // far side of the buoy.
    struct Connection {
        int lower = 0;
        bool buoy = false;
        float node_tension = 0, beyond = 0;
    };
    std::vector<Connection> connections;
};

// Writes the CAT or FEM block, its connection tensions and (FEM) the
// accuracy note on unit.
void WRITE_LINE_DATA_BLOCK(int unit, const LineDataBlock& b);

// The long-term values and their 64-character names: the 10 line values and
// the node tension at the lower end of segments 1..min(nseg, 90) (kN).
void LINE_DATA_SAVE_LIST(const LineDataBlock& b, std::span<const float> segment_tensions,
                         std::vector<float>& values, std::vector<std::string>& names);

// COMPUTATION OF LINE DATA for line IL: NCUR current levels (V1 in-plane,
// V2 normal, ZLEV depths; arrays of at least NCUR values), TENS0 the default
// tension (N), DIST0 the default distance (m), POS the vessel position (3
// or 6 components).  status 0, or -1 after a reported failure or an aborted
// answer.
void COLIDA(int IL, int NCUR, const float* V1, const float* V2, const float* ZLEV, float TENS0, float DIST0,
            std::span<const float> POS, int& status);

// The characteristic table of line IL (NPOINT points, forces in N) on the
// output unit of IOUNITS, with pauses, then on request on its report unit.
void PRINT_CHARACTERISTIC(int IL, std::span<const float> TXLC, std::span<const float> TYLC,
                          std::span<const float> TZLC, std::span<const float> SUSPLC,
                          std::span<const float> TENSLC, std::span<const float> TENALC,
                          std::span<const float> XLLC, std::span<const int> IOUNITS, int NPOINT);

// Title and the four caption lines of the characteristic plot.
struct CharacteristicPlotTexts {
    std::string title;                   // 50 characters
    std::array<std::string, 4> caption;  // 64 characters each, ending "*."
};
CharacteristicPlotTexts characteristic_plot_texts(int IL, int LINPTY, float DEPTH);

// The characteristic plot of line IL through the plot frame (SCREEN true:
// on the screen, else to a numbered plot file): total and horizontal
// tension against the distance to the anchor.  An aborted device question
// leaves the plot.
void PLOT_CHARACTERISTIC(std::span<int> IOUNITS, std::string& TEXT, int IL, int LINPTY, float DEPTH,
                         std::span<const float> TENSLC, std::span<const float> TXLC,
                         std::span<const float> XLLC, int NPOINT, std::span<const float> EXTRA, bool SCREEN);

}  // namespace talvex
