// Helpers of the look-up tests: a unit whose records are captured in a
// scratch file, the expected blocks of the gfortran oracle, and a scripted
// dialogue.
#pragma once

#include <cstdio>
#include <deque>
#include <map>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fio/fio.hpp"
#include "support/scratch.hpp"
#include "numerics/lookup_dialogue.hpp"

namespace lookups_test {

// A unit connected to a fresh file; text() closes it and returns its records.
class CapturedUnit {
public:
    explicit CapturedUnit(int unit = 101) : unit_(unit) {
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Unknown;
        EXPECT_EQ(fio::open(unit_, (dir_ / "unit.txt").string(), o), 0);
    }
    ~CapturedUnit() { fio::close(unit_); }
    int unit() const { return unit_; }
    std::string text() {
        fio::close(unit_);
        return e2e::read_file(dir_ / "unit.txt");
    }

private:
    e2e::ScratchDir dir_;
    int unit_;
};

// The blocks the oracle writes, by name; each block's lines end with "\n".
inline std::map<std::string, std::string> oracle_blocks() {
    std::map<std::string, std::string> blocks;
    FILE* p = popen(ORACLE_DIR "/oracle_lookups_oracle", "r");
    if (!p) return blocks;
    std::string name, line;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) {
        line = buf;
        if (line.rfind("=== ", 0) == 0) {
            name = line.substr(4);
            name.erase(name.find_last_not_of("\r\n") + 1);
            continue;
        }
        blocks[name] += line;
    }
    pclose(p);
    return blocks;
}

// A dialogue that answers from a script and records what it was asked.
class ScriptedDialogue : public talvex::TensionDialogue {
public:
    std::deque<std::string> answers;  // "" keeps the present value; "!abort" aborts
    int idisp = 1;
    std::vector<std::string> log;     // questions, shown lines and pauses in order
    int questions = 0;
    int pauses = 0;
    std::vector<std::string> defaults;  // present value offered at each question

    int display_level() override { return idisp; }
    void ask_integer(std::string_view name, int& value, int minimum, int maximum,
                     int& status) override {
        ++questions;
        defaults.push_back(std::to_string(value));
        log.push_back("Q " + std::string(name) + " [" + std::to_string(minimum) + "," +
                      std::to_string(maximum) + "]");
        std::string a;
        if (!next(a)) {
            status = -1;
            return;
        }
        status = 10;
        if (a.empty()) return;
        value = std::stoi(a);
        status = 0;
    }
    void ask_text(std::string_view name, std::string& value, int& status) override {
        ++questions;
        std::string shown = value;
        shown.erase(shown.find_last_not_of(' ') + 1);
        defaults.push_back(shown);
        log.push_back("Q " + std::string(name));
        std::string a;
        if (!next(a)) {
            status = -1;
            return;
        }
        status = 10;
        if (a.empty()) return;
        value = a;
        value.resize(16, ' ');
        status = 0;
    }
    void decode_integer(std::string_view word, int& value, int& status) override {
        std::string w(word);
        w.erase(w.find_last_not_of(' ') + 1);
        w.erase(0, w.find_first_not_of(' '));
        if (w.empty()) {
            status = -1;
            return;
        }
        std::size_t used = 0;
        try {
            value = std::stoi(w, &used);
            status = used == w.size() ? 0 : 1;
        } catch (...) {
            status = 1;
        }
    }
    void show(int before, int after, std::span<const std::string> lines) override {
        std::string s = "S" + std::to_string(before) + std::to_string(after);
        for (const auto& l : lines) s += "|" + l;
        log.push_back(s);
    }
    void press_return() override {
        ++pauses;
        log.push_back("PAUSE");
    }
    void pause_on_units(int, int) override {
        ++pauses;
        log.push_back("GRTC");
    }
    int count(const std::string& entry) const {
        int c = 0;
        for (const auto& l : log) c += (l == entry);
        return c;
    }

private:
    bool next(std::string& a) {
        if (answers.empty() || answers.front() == "!abort") return false;
        a = answers.front();
        answers.pop_front();
        return true;
    }
};

// Puts a dialogue in place for the scope of a test.
class DialogueScope {
public:
    explicit DialogueScope(talvex::TensionDialogue& d) : before_(talvex::set_tension_dialogue(&d)) {}
    ~DialogueScope() { talvex::set_tension_dialogue(before_); }

private:
    talvex::TensionDialogue* before_;
};

}  // namespace lookups_test
