// Stand-in for the dialogue services of the line selection, used until the
// question routines of the dialogue library are available here.  It asks
// on unit 6 and reads the answer lines from unit 5, takes a blank answer or
// "/" as the present value, and never pauses.
#include <string>

#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "tension/tension_dialogue.hpp"

namespace talvex {

namespace {

// Prompts on unit 6 and reads one answer line per question from unit 5; program_tension_dialogue
// hands out the single shared instance.
class StandinDialogue final : public TensionDialogue {
public:
    int display_level() override { return 1; }

    void ask_integer(std::string_view name, int& value, int minimum, int maximum,
                     int& status) override {
        // Asks again until it gets a usable answer. A failed read gives status -1. A blank answer
        // or "/" keeps the value with status 10. An integer in [minimum, maximum] is stored with
        // status 0. Anything else prints a warning and repeats the question.
        for (;;) {
            std::string line;
            if (!ask(name, fio::edit_I(value, 16), line)) {
                status = -1;
                return;
            }
            // Status is set to 10 before the blank test so that the early return below carries it.
            status = 10;
            const std::size_t b = line.find_first_not_of(' ');
            if (b == std::string::npos || line.substr(b, 1) == "/") return;
            int v = 0;
            if (fio::parse_int(line, v) && v >= minimum && v <= maximum) {
                value = v;
                status = 0;
                return;
            }
            fio::write_line(6, " ** WARNING ** ");
        }
    }

    void ask_text(std::string_view name, std::string& value, int& status) override {
        std::string line;
        // The present value is shown cut to its first 16 characters.
        if (!ask(name, value.substr(0, 16), line)) {
            status = -1;
            return;
        }
        status = 10;
        const std::size_t b = line.find_first_not_of(' ');
        if (b == std::string::npos || line.substr(b, 1) == "/") return;
        // Only the first word is kept, ending at a blank or comma; resize then pads it with blanks
        // or cuts it to 16 characters.
        const std::size_t e = line.find_first_of(" ,", b);
        value = line.substr(b, e == std::string::npos ? std::string::npos : e - b);
        value.resize(16, ' ');
        status = 0;
    }

    // A blank word gives status -1 and an unparsable one status 1. When only the real parse
    // succeeds, the cast truncates toward zero, so -2.7 becomes -2.
    void decode_integer(std::string_view word, int& value, int& status) override {
        const std::size_t b = word.find_first_not_of(' ');
        if (b == std::string::npos) {
            status = -1;
            return;
        }
        int v = 0;
        double r = 0.0;
        if (fio::parse_int(word, v)) {
            value = v;
            status = 0;
        } else if (fio::parse_real(word, r) && r > -2147483648.0 && r < 2147483648.0) {
            value = static_cast<int>(r);
            status = 0;
        } else {
            status = 1;
        }
    }

    void show(int before, int after, std::span<const std::string> lines) override {
        for (int i = 0; i < before; ++i) fio::write_line(6, "");
        for (const std::string& l : lines) {
            // Trailing blanks are removed and one leading blank added; an all-blank line prints as
            // a single blank.
            const std::size_t e = l.find_last_not_of(' ');
            fio::write_line(6, " " + (e == std::string::npos ? std::string() : l.substr(0, e + 1)));
        }
        for (int i = 0; i < after; ++i) fio::write_line(6, "");
    }

    void press_return() override {}
    void pause_on_units(int, int) override {}

private:
    static bool ask(std::string_view name, const std::string& present, std::string& line) {
        std::string prompt = " " + std::string(name);
        // The name is padded or cut to 37 columns so the present values line up in one column.
        prompt.resize(37, ' ');
        fio::write_partial(6, prompt + " ( " + present + " ) : ");
        // The result is true only when read_line returns 0, and callers turn false into status -1.
        return fio::read_line(5, line) == 0;
    }
};

}  // namespace

TensionDialogue& program_tension_dialogue() {
    // A function-local static is built on the first call and shared by every later caller.
    static StandinDialogue dialogue;
    return dialogue;
}

}  // namespace talvex
