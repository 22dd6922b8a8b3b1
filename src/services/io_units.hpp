// The run's unit block.
//
// Word 1 is the unit on which the short error reports (TVQERR_LINES,
// TVQERR_TEXT) are written.  Words 2 to 12 form the "unit vector" that the
// main program hands to the menus and on to the commands by reference; the
// plot frame rewrites its element 5 (the code of the next numbered plot)
// during the run, so the vector is mutable.
#pragma once

#include <array>
#include <span>
#include <stdexcept>

namespace talvex {

inline constexpr int IO_UNITS_WORDS = 12;
inline constexpr int UNIT_VECTOR_LENGTH = 11;

// Elements of the unit vector, 1-based as the callers index it.
inline constexpr int UV_INPUT = 1;      // dialogue input unit (5)
inline constexpr int UV_OUTPUT = 2;     // output unit (6)
inline constexpr int UV_FILE = 3;       // file and plot-file unit (10)
inline constexpr int UV_REPORT = 4;     // report file unit (20)
inline constexpr int UV_NEXT_PLOT = 5;  // code of the next numbered plot (-2190)
inline constexpr int UV_FILE_1 = 6;     // further file units 14 to 17
inline constexpr int UV_FILE_2 = 7;
inline constexpr int UV_FILE_3 = 8;
inline constexpr int UV_FILE_4 = 9;
inline constexpr int UV_SCREEN_PLOT = 10;  // screen plot code (72)
inline constexpr int UV_MESSAGE = 11;      // error and message unit (6)

struct IoUnitsBlock {
    std::array<int, IO_UNITS_WORDS> word{};

    // Word 1: the error-report unit.
    int& error_unit() { return word[0]; }
    int error_unit() const { return word[0]; }
    // Words 2 to 12.
    std::span<int, UNIT_VECTOR_LENGTH> unit_vector() {
        return std::span<int, UNIT_VECTOR_LENGTH>(word.data() + 1, UNIT_VECTOR_LENGTH);
    }
    std::span<const int, UNIT_VECTOR_LENGTH> unit_vector() const {
        return std::span<const int, UNIT_VECTOR_LENGTH>(word.data() + 1, UNIT_VECTOR_LENGTH);
    }
    // Element i (1 to 11) of the unit vector; throws std::out_of_range
    // for any other i.
    int& unit(int i) { return unit_vector_word(word, i); }
    int unit(int i) const { return unit_vector_word(const_cast<std::array<int, IO_UNITS_WORDS>&>(word), i); }

private:
    static int& unit_vector_word(std::array<int, IO_UNITS_WORDS>& w, int i) {
        if (i < 1 || i > UNIT_VECTOR_LENGTH) throw std::out_of_range("unit vector element");
        return w[static_cast<std::size_t>(i)];
    }
};

// The one unit block of the run.
IoUnitsBlock& io_units();
// Back to the initial values (tests).
void reset_io_units();

}  // namespace talvex
