// Runs the mooring-system reader on a text and captures what it writes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "dialogue/dlg_line.hpp"
#include "dialogue/dlg_switches.hpp"
#include "model/mooring_system.hpp"
#include "model/system_reader.hpp"
#include "platform/fio/fio.hpp"
#include "support/scratch.hpp"

namespace talvex::test {

// The dialogue switches the readers look at, as at start-up: no pauses,
// range check on, five identification words, console output on unit 6,
// line mode (screen texts go to the console output unit as plain records).
inline void reset_dialogue_switches() {
    reset_dlg_line();
    dlg_line_state().read_mode = 1;
    dlg_line_state().write_mode = 1;
    reset_dlg_switches();
    DLG_SET_SWITCH(SW_IRCK, 1);
    DLG_SET_SWITCH(SW_NWCK, 5);
    DLG_SET_SWITCH(SW_CON_IN, 5);
    DLG_SET_SWITCH(SW_CON_OUT, 6);
}

struct ReadResult {
    int status = 99;
    std::string out;  // everything written on the output unit
    float x1 = -1, x2 = -1, x3 = -1, heading = -1;
    std::string text;
};

// Reads `file_text` (or the file at `path` when given) through
// READ_SYSTEM_FILE with all messages on one captured unit.
inline ReadResult read_system(const std::string& file_text, const std::string& path = {}) {
    e2e::ScratchDir dir;
    std::string name = path;
    if (name.empty()) {
        dir.write("system.tvq", file_text);
        name = (dir / "system.tvq").string();
    }
    const int in = 150, out = 151;
    EXPECT_EQ(fio::open(in, name, {.status = fio::OpenStatus::Old}), 0);
    EXPECT_EQ(fio::open(out, (dir / "out.txt").string(), {.status = fio::OpenStatus::New}), 0);
    DLG_SET_SWITCH(SW_CON_OUT, int(out));
    ReadResult r;
    READ_SYSTEM_FILE(in, out, r.x1, r.x2, r.x3, r.heading, r.text, r.status);
    fio::close(in);
    fio::close(out);
    DLG_SET_SWITCH(SW_CON_OUT, 6);
    r.out = dir.read("out.txt");
    return r;
}

inline int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_model_store();
        reset_dialogue_switches();
    }
    void TearDown() override {
        reset_model_store();
        reset_dialogue_switches();
    }
};

// Pieces of small fixture files.
inline std::string vessel_group() { return "VESSEL POSITION\nTest system\n0 0 0 0\n"; }

inline std::string line_group(int line, int lichar, const std::string& fairlead = "10 0",
                              const std::string& state = "45 1000 0", int inilin = 1) {
    return "LINE DATA\n" + std::to_string(line) + " " + std::to_string(lichar) + " " +
           std::to_string(inilin) + " 0 1\n" + fairlead + "\n" + state + "\n";
}

// A one-segment catenary characteristic.
inline std::string seg_char_group(int number, const std::string& seg_a = "1 0 10 0 500 1 3000 2",
                                  const std::string& seg_b = "1 0.1 1e8 1 1 0.87 1 0.1") {
    return "LINE CHARACTERISTICS\n" + std::to_string(number) + "\n2 20\n1 0 0\n0 10 100 5000 1\n" +
           seg_a + "\n" + seg_b + "\n";
}

}  // namespace talvex::test
