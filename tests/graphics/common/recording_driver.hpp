// The graphics test harness: a driver that records every operation the
// kernel sends as one line of text, with scripted answers, and a listing
// comparison for the tests.
//
//   OPEN
//   CTRL 64 q16: 1 0 258 0 0 0 0 0 0 0 0 0 0 0 0 0
//   INSTR 5/1: 0.5 0.5 0
//   INSTR 8/1 n5
//   INSTR 7/1 n2: "AB"
//   INSTR 10 pic 7
//   INSTR 10/0
//   CLOSE
//
// Data words print as reals for classes 4 and 5 (shortest round-trip
// form), as text for class 7 and as integers otherwise.  A control prints
// its code, its qualifier and, when the qualifier is positive, that many
// parameter words as they arrive.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/kvgl_device.hpp"
#include "utility/run_stop.hpp"

namespace kvgl::testing {

// One input event: control 70 answers its position in the tool list
// (parameter word 3); control 72 then reads its integers from word 1, its
// reals from word 81 and its device window number after the integers.
struct InputEvent {
    int position = 1;
    std::vector<int> integers;
    std::vector<float> reals;
    int window = 1;
};

class RecordingDriver : public Driver {
public:
    void operate(int operation) override;

    // Installs this driver in place of a device index (the null device,
    // index 2, by default); the destructor removes it again.
    void install(int device_index = NULL_DEVICE_INDEX);
    ~RecordingDriver() override;

    // ---- scripted answers ----
    std::array<int, 3> open_answer{0, 0, 1};  // words 4, 5, 6 after control 64
    std::deque<int> status_answers;           // control 67, word 1 (0 when empty)
    std::vector<int> capability_integers;     // control 65, from word 1
    std::vector<float> capability_reals;      // control 65, from word 81
    std::deque<InputEvent> input_events;      // controls 70 and 72 (-1: no event)
    std::deque<int> execute_status;           // instruction_status per execute (0 when empty)

    // ---- what was recorded ----
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    // Lines are also written, as they are recorded, to this stream (after
    // the print unit is flushed, so that reports and listing interleave in
    // their true order).
    void echo_to(std::FILE* stream) { echo_ = stream; }

    // Counting mode: nothing is kept but the counts below.
    void set_counting(bool on) { counting_ = on; }
    struct Counts {
        long long opens = 0, closes = 0, controls = 0, instructions = 0, data_words = 0;
        std::array<long long, 16> by_class{};
    };
    const Counts& counts() const { return counts_; }

    // The listing line of the instruction now in the block.
    static std::string instruction_line(const DEVICE_INTERFACE& d);
    // Shortest round-trip text of a float.
    static std::string real_text(float value);

private:
    void record(std::string line);

    std::vector<std::string> lines_;
    Counts counts_;
    bool counting_ = false;
    std::FILE* echo_ = nullptr;
    int installed_at_ = 0;
    InputEvent current_event_;
};

// Compares two listings word by word (reals within 1e-6 relative); on a
// difference, the failure message holds both listings line by line.
::testing::AssertionResult compare_listing(const std::vector<std::string>& expected,
                                           const std::vector<std::string>& recorded);
// The lines of a text (a checked-in listing).
std::vector<std::string> listing_lines(const std::string& text);

// The coordinate instructions of a listing (class 5), in order.
struct ListedPoint {
    bool move = false;  // subtype 1; otherwise a draw
    float x = 0, y = 0, z = 0;
};
std::vector<ListedPoint> listed_points(const std::vector<std::string>& lines);
// Writes the moves and draws of a listing as SVG polylines: window
// coordinates x0..x1 x y0..y1 onto a picture width pixels wide, y upward.
// False when the file cannot be written.
bool write_svg_polylines(const std::vector<std::string>& lines, const std::string& path, float x0, float x1,
                         float y0, float y1, int width);
// The integer data words of one listing line ("INSTR 11/6 n5: 3 7 0 1 0").
std::vector<long long> listed_words(const std::string& line);
// The listing lines that start with prefix.
std::vector<std::string> lines_starting(const std::vector<std::string>& lines, const std::string& prefix);

// Runs body; true when it ended the run through the stop exception (its
// exit code must then be 1, as for every fatal graphics error).
template <class F>
bool ends_run(F&& body) {
    try {
        body();
    } catch (const talvex::StopRun& stop) {
        EXPECT_EQ(stop.code(), 1);
        return true;
    }
    return false;
}

}  // namespace kvgl::testing
