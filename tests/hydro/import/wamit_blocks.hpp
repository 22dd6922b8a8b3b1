// Blocks of a WAMIT numeric file (the records of one period and heading, in
// file order) for the tests that build variants of the semi-submersible's
// .4 and .9 files: read, written back, and mirrored to the other side.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/e2e.hpp"

namespace talvex::import_test {

// The records of one period and heading, in file order.
struct Block {
    double period = 0, heading = 0;
    std::vector<std::string> lines;
};

inline std::vector<Block> blocks_of(const std::string& text) {
    std::vector<Block> blocks;
    for (const std::string& line : e2e::split_lines(text)) {
        std::istringstream in(line);
        double per = 0, beta = 0;
        in >> per >> beta;
        if (blocks.empty() || blocks.back().period != per || blocks.back().heading != beta)
            blocks.push_back(Block{per, beta, {}});
        blocks.back().lines.push_back(line);
    }
    return blocks;
}

inline std::string text_of(const std::vector<Block>& blocks) {
    std::string s;
    for (const Block& b : blocks)
        for (const std::string& l : b.lines) s += l + "\n";
    return s;
}

// The port-starboard image of a block at heading -beta: sway, roll and yaw
// (modes 2, 4, 6 and their negatives) change sign, their phase by 180.
inline Block mirrored(const Block& b, bool drift) {
    Block m{b.period, -b.heading, {}};
    for (const std::string& line : b.lines) {
        std::istringstream in(line);
        double per = 0, beta = 0, beta2 = 0, mod = 0, pha = 0, re = 0, im = 0;
        int mode = 0;
        in >> per >> beta;
        if (drift) in >> beta2;
        in >> mode >> mod >> pha >> re >> im;
        const bool odd = std::abs(mode) == 2 || std::abs(mode) == 4 || std::abs(mode) == 6;
        const double s = odd ? -1.0 : 1.0;
        double phase = odd ? pha + 180.0 : pha;
        if (phase > 180.0) phase -= 360.0;
        char out[200];
        if (drift)
            std::snprintf(out, sizeof out, "%14.6E%14.6E%14.6E%6d%14.6E%14.6E%14.6E%14.6E", per, -beta, -beta, mode,
                          mod, phase, s * re, s * im);
        else
            std::snprintf(out, sizeof out, "%14.6E%14.6E%6d%14.6E%14.6E%14.6E%14.6E", per, -beta, mode, mod, phase,
                          s * re, s * im);
        m.lines.emplace_back(out);
    }
    return m;
}

}  // namespace talvex::import_test
