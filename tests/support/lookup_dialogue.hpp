// The dialogue of the look-up routines played from a script: the answers
// come from a queue, and every question, shown line and pause is logged.
#pragma once

#include <deque>
#include <span>
#include <string>
#include <vector>

#include "numerics/lookup_dialogue.hpp"

namespace lookups_test {

// A dialogue that answers from a script and records what it was asked.
class ScriptedDialogue : public talvex::TensionDialogue {
public:
    std::deque<std::string> answers;  // "" keeps the present value; "!abort" aborts
    int idisp = 1;
    std::vector<std::string> log;  // questions, shown lines and pauses in order
    int questions = 0;
    int pauses = 0;
    std::vector<std::string> defaults;  // present value offered at each question

    int display_level() override { return idisp; }
    void ask_integer(std::string_view name, int& value, int minimum, int maximum, int& status) override {
        const std::string entry =
            "Q " + std::string(name) + " [" + std::to_string(minimum) + "," + std::to_string(maximum) + "]";
        std::string a;
        if (!take(entry, std::to_string(value), a, status)) return;
        value = std::stoi(a);
        status = 0;
    }
    void ask_text(std::string_view name, std::string& value, int& status) override {
        std::string shown = value;
        shown.erase(shown.find_last_not_of(' ') + 1);
        std::string a;
        if (!take("Q " + std::string(name), shown, a, status)) return;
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
    // Logs a question with the value it offers and takes its answer: false
    // with status -1 when the script is at its end or aborts, false with
    // status 10 when the present value is kept, true when a is a new value.
    bool take(const std::string& entry, const std::string& offered, std::string& a, int& status) {
        ++questions;
        defaults.push_back(offered);
        log.push_back(entry);
        if (!next(a)) {
            status = -1;
            return false;
        }
        status = 10;
        return !a.empty();
    }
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
