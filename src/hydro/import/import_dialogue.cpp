#include "hydro/import/import_dialogue.hpp"

#include <array>
#include <vector>

#include "dialogue/dlg_questions.hpp"
#include "dialogue/dlg_switches.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "utility/text_words.hpp"

namespace talvex {

void ask_body_number(int& body, int& status) {
    static const std::vector<std::string> names{"Body number"};
    constexpr std::array<float, 2> range{1.0f, 10.0f};
    std::array<float, 1> reals{};
    std::array<int, 1> ints{1};
    std::array<std::string, 1> texts{};
    int ifile = 0, iresu = 0, st = 0;
    ResultUnits ru{};
    DLG_SET_SWITCH(SW_NWCK, 2);
    READ_PARAMETERS(ifile, iresu, ru, "Body number", 1, "I", names, range, reals, ints, texts, st);
    DLG_SET_SWITCH(SW_NWCK, 5);
    if (st < 0) {
        status = st;
        return;
    }
    body = ints[0];
    status = 0;
}

void import_pause(int& status) {
    int ifile = 0, iresu = 0;
    ResultUnits ru{};
    PRESS_RETURN(ifile, iresu, ru, 1, status);
}

void write_message_lines(int unit, const ZvfMessages& lines) {
    for (const std::string& line : lines) fio::write_list(unit, {std::string_view(line)});
}

void show_text_block(const std::string& text) {
    const std::vector<std::string> lines{text};
    PRINT_TEXT_BLOCK(1, 1, 1, lines);
}

std::string wamit_log_name(const std::string& file) {
    const std::string name = rtrim(file);
    const std::size_t slash = name.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = name.find('.', start);
    const std::size_t keep = dot == std::string::npos ? start : dot + 1;
    return name.substr(0, keep) + "out";
}

int open_wamit_log(int unit, const std::string& log) {
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Old;
    o.read_only = true;
    return fio::open(unit, log, o);
}

}  // namespace talvex
