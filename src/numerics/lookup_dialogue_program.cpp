// The program's dialogue for the tension routines: the question routines,
// switches and text helpers of the dialogue library.
#include <array>
#include <string>
#include <vector>

#include "dialogue/dlg_questions.hpp"
#include "dialogue/dlg_switches.hpp"
#include "utility/text_words.hpp"
#include "numerics/lookup_dialogue.hpp"

namespace talvex {

namespace {

// Adapter from TensionDialogue to the dialogue library. Each question goes through READ_PARAMETERS
// as a single parameter, with file and result units of zero.
class ProgramDialogue final : public TensionDialogue {
public:
    int display_level() override { return DLG_GET_SWITCH(SW_IDISP); }

    void ask_integer(std::string_view name, int& value, int minimum, int maximum,
                     int& status) override {
        // The question is packed into one-element arrays, with the valid range passed as reals.
        // The present value is what the question starts from.
        const std::array<std::string, 1> names{std::string(name)};
        const std::array<float, 2> range{static_cast<float>(minimum), static_cast<float>(maximum)};
        std::array<float, 1> reals{0.0f};
        std::array<int, 1> ints{value};
        std::array<std::string, 1> texts{std::string()};
        ask(name, "I", names, range, reals, ints, texts, status);
        // An aborted question (status < 0) leaves value as it was.
        if (status >= 0) value = ints[0];
    }

    // Same path as ask_integer with type "C" and a zero range. The text is updated only when
    // status >= 0.
    void ask_text(std::string_view name, std::string& value, int& status) override {
        const std::array<std::string, 1> names{std::string(name)};
        const std::array<float, 2> range{0.0f, 0.0f};
        std::array<float, 1> reals{0.0f};
        std::array<int, 1> ints{0};
        std::array<std::string, 1> texts{value};
        ask(name, "C", names, range, reals, ints, texts, status);
        if (status >= 0) value = texts[0];
    }

    void decode_integer(std::string_view word, int& value, int& status) override {
        float real = 0.0f;
        bool fits = true;
        // fits is set by the decoder when the number also fits an integer.
        DECODE_NUMBER(real, value, word, status, &fits);
        // A number beyond the integers is no line number.
        if (status == 0 && !fits) status = 1;
    }

    void show(int before, int after, std::span<const std::string> lines) override {
        PRINT_TEXT_BLOCK(before, after, static_cast<int>(lines.size()), lines);
    }

    // The pause needs the same zero file and result units as the questions.
    void press_return() override {
        int ifile = 0, iresu = 0, status = 0;
        ResultUnits units{0, 0};
        PRESS_RETURN(ifile, iresu, units, 1, status);
    }

    void pause_on_units(int input_unit, int output_unit) override {
        GRTC(input_unit, output_unit, 1);
    }

private:
    // The one call shared by both questions. type "I" or "C" selects which of reals, ints and
    // texts carries the answer.
    static void ask(std::string_view name, std::string_view type,
                    std::span<const std::string> names, std::span<const float> range,
                    std::span<float> reals, std::span<int> ints, std::span<std::string> texts,
                    int& status) {
        int ifile = 0, iresu = 0;
        ResultUnits units{0, 0};
        READ_PARAMETERS(ifile, iresu, units, name, 1, type, names, range, reals, ints, texts,
                        status);
    }
};

}  // namespace

// Made on first use and shared by every caller from then on.
TensionDialogue& program_tension_dialogue() {
    static ProgramDialogue dialogue;
    return dialogue;
}

}  // namespace talvex
