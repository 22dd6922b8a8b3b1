// The plot frame: device question, plot-code decoding and the plot-file
// series, opening and closing the device, and the whole frame in order.
// The page layout and the boxes are in plot_frame_page.cpp.
#include "presentation/plot_frame.hpp"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "dialogue/dialogue.hpp"
#include "graphics/core/graphics_dialogue.hpp"
#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_input.hpp"
#include "graphics/core/kvgl_workstations.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "services/io_units.hpp"
#include "services/report_heading.hpp"
#include "shell/options.hpp"
#include "utility/text_utils.hpp"

namespace talvex {

namespace {

// Four blank caption lines, each with its end mark.
PLOT_CAPTION blank_caption() {
    std::string line(PLOT_TITLE_LENGTH - 2, ' ');
    line += "*.";
    PLOT_CAPTION c;
    for (int i = 0; i < PLOT_CAPTION_LINES; ++i) c.text += line;
    c.text.resize(PLOT_CAPTION_LENGTH, ' ');
    return c;
}


void check_units(std::span<int> units) {
    if (units.size() < static_cast<std::size_t>(UNIT_VECTOR_LENGTH))
        throw std::logic_error("plot frame: the unit vector has fewer than 11 elements");
}

int unit_of(std::span<int> units, int element) { return units[static_cast<std::size_t>(element - 1)]; }

void warn(int out, std::string_view text) { fio::write_line(out, text); }

// True outside line mode: the screen is then the dialogue's graphics
// window, already open.
bool screen_is_dialogue_window(int device) {
    if (device != SCREEN_PLOT_DEVICE) return false;
    std::string interface(20, ' ');
    int status = 0;
    get_arg_text("INTERFACE", interface, status);
    return rtrim(interface) != "LINE";
}

}  // namespace

// Both blocks live in their accessors, so that they are set up before any
// use, also from another file's static initialisation.
PLOT_FILE_SERIES& plot_file_series() {
    static PLOT_FILE_SERIES series;
    return series;
}
void reset_plot_file_series() { plot_file_series() = PLOT_FILE_SERIES{}; }

std::string plot_file_name(int number) {
    if (number < 0 || number > PLOT_FILE_NUMBER_MAX)
        throw std::logic_error("plot file number outside 0..999");
    std::string name = "tvq" + fio::edit_I(number, 3, 3) + ".ps";
    name.resize(PLOT_FILE_NAME_LENGTH, ' ');
    return name;
}

PLOT_CAPTION& plot_caption() {
    static PLOT_CAPTION caption = blank_caption();
    return caption;
}

void reset_plot_caption() { plot_caption() = blank_caption(); }

// ---- device question -------------------------------------------------------

std::vector<int> plot_device_types() {
    std::vector<int> types;
    for (int type : kvgl::DEVICE_TABLE_TYPES)
        if (kvgl::has_driver(type)) types.push_back(type);
    std::sort(types.begin(), types.end());
    types.erase(std::unique(types.begin(), types.end()), types.end());
    return types;
}

void ASK_PLOT_DEVICE(std::string& prompt, int& code, int& status) {
    prompt = PLOT_DEVICE_PROMPT;
    status = 0;
    int ifile = 0, iresu = 0;
    ResultUnits ru{};
    const std::vector<std::string> names{prompt};
    const std::vector<float> ranges{-float(PLOT_CODE_LIMIT), float(PLOT_CODE_LIMIT)};
    std::vector<float> reals(1, 0.0f);
    std::vector<int> ints(1, code);
    std::vector<std::string> texts(1);
    const int out = io_units().unit(UV_OUTPUT);
    // Asked again after a refused device; an abort or the end of the input
    // leaves the question (and the plot).
    for (;;) {
        int st = 0;
        ints[0] = code;
        READ_PARAMETERS(ifile, iresu, ru, prompt, 1, "I", names, ranges, reals, ints, texts, st);
        if (st < 0) {
            status = st;
            return;
        }
        const int answer = ints[0];
        const int type = std::abs(answer) % 100;
        if (kvgl::has_driver(type)) {
            code = answer;
            return;
        }
        std::string list = " Device types:";
        for (int t : plot_device_types()) list += " " + std::to_string(t);
        warn(out, " ** WARNING ** ");
        warn(out, " No driver for device type" + fio::edit_I(type, 4) + ".");
        warn(out, list);
    }
}

// ---- decoding and the file series -----------------------------------------

void INIPLO(std::span<int> units, int& code, int& file_number, int& status) {
    UNIPLO(units, code, file_number, status);
}

void UNIPLO(std::span<int> units, int& code, int& file_number, int& status) {
    check_units(units);
    status = 0;
    file_number = 0;
    const int magnitude = std::abs(code);
    if (magnitude < 100) {
        if (magnitude == SCREEN_PLOT_DEVICE) {
            const std::array<int, 9> screen{0, 0, 0, 0, 0, 0, 0, 0, 1};
            kvgl::NITOPT(screen, 9);
        }
        return;
    }
    const int device = code < 0 ? -(magnitude % 100) : magnitude % 100;
    const int requested = magnitude / 100;

    // A request below the series or more than one beyond its next number
    // starts a new series; anything else continues it without a gap.
    PLOT_FILE_SERIES next = plot_file_series();
    int number = 0;
    if (requested < next.first || requested > next.first + next.count + 1) {
        number = requested;
        next = PLOT_FILE_SERIES{requested, 1};
    } else {
        number = next.first + next.count;
        ++next.count;
    }

    const int out = unit_of(units, UV_OUTPUT);
    if (number > PLOT_FILE_NUMBER_MAX) {
        warn(out, " ** WARNING ** Plot file number above 999: no plot made");
        status = -1;
        return;
    }
    const std::string name = plot_file_name(number);
    const std::string shown = rtrim(name);
    const int unit = unit_of(units, UV_FILE);
    fio::OpenOptions options;
    options.status = fio::OpenStatus::Unknown;
    if (fio::open(unit, shown, options) != 0) {
        warn(out, " ** WARNING ** Plot file " + shown + " cannot be created");
        status = -1;
        return;
    }
    fio::close(unit);
    const int descriptor = kvgl::OPEN_DEVICE_FILE(std::abs(device), name);
    if (descriptor < 0) {
        warn(out, " ** WARNING ** Plot file " + shown + " cannot be created");
        status = -1;
        return;
    }
    plot_file_series() = next;
    file_number = number + 1;
    code = device;
    const std::array<int, 5> file_options{descriptor, 0, 1, 4, 0};
    kvgl::NITOPT(file_options, 5);
}

// ---- device ----------------------------------------------------------------

void OPEN_PLOT_DEVICE(int device) {
    if (screen_is_dialogue_window(device)) {
        int changed = 0;
        kvgl::SET_GRAPHICS_MODE("GRAPHICS", "ON", 0, 0, changed);
        kvgl::SELDWI(8);
        kvgl::CLRDWI(8);
        return;
    }
    kvgl::NITDEV(device);
}

void ENDPLO(std::span<int> units, int code, int file_number, int plot_number) {
    check_units(units);
    const int device = std::abs(code);
    if (plot_number > 0) {
        const int next = file_number * 100 + device;
        units[UV_NEXT_PLOT - 1] = code < 0 ? -next : next;
    } else if (plot_number == 0) {
        int ifile = 0, iresu = 0, st = 0;
        ResultUnits ru{};
        PRESS_RETURN(ifile, iresu, ru, 0, st);
    }
    if (screen_is_dialogue_window(device)) {
        int changed = 0;
        kvgl::SET_GRAPHICS_MODE("GRAPHICS", "OFF", 0, 0, changed);
        return;
    }
    kvgl::RLSDEV(device);
}

// ---- the whole frame -------------------------------------------------------

void plot_in_frame(std::span<int> units, PlotKind kind, std::string_view title, const PlotDrawing& draw,
                   int& status) {
    const int chars = run_heading().plot_title_length;
    const PlotCaptionLines caption{plot_caption().text, chars, PLOT_CAPTION_LINES, chars};
    plot_in_frame(units, kind, title, draw, caption, status);
}

void plot_in_frame(std::span<int> units, PlotKind kind, std::string_view title, const PlotDrawing& draw,
                   const PlotCaptionLines& caption, int& status) {
    check_units(units);
    status = 0;
    int code = unit_of(units, kind == PlotKind::Screen ? UV_SCREEN_PLOT : UV_NEXT_PLOT);
    std::string prompt;
    ASK_PLOT_DEVICE(prompt, code, status);
    if (status < 0) return;
    plot_in_frame_for_code(units, kind, code, title, draw, caption, status);
}

void plot_in_frame_for_code(std::span<int> units, PlotKind kind, int code, std::string_view title,
                            const PlotDrawing& draw, const PlotCaptionLines& caption, int& status) {
    check_units(units);
    status = 0;
    int plot_number = 0;
    if (kind == PlotKind::Numbered) PAGE_LINES(units, 0, 1, plot_number);

    int file_number = 0;
    INIPLO(units, code, file_number, status);
    if (status < 0) return;

    OPEN_PLOT_DEVICE(std::abs(code));
    if (!screen_is_dialogue_window(std::abs(code))) {
        // A workstation the library could not open has been reported by
        // it; the plot is left rather than drawn into no device.
        int current = -1;
        kvgl::DATDNO(current);
        if (current != std::abs(code)) {
            status = -1;
            return;
        }
    }
    std::array<float, 4> data{};
    int orientation = 0;
    PlotBox title_box{}, drawing{}, caption_box{}, run_box{};
    A4VIEW(data, 4, orientation, title_box, drawing, caption_box, run_box, code);
    RUNPL(run_box, orientation);
    TITLE(unit_of(units, UV_REPORT), title_box, title, orientation, plot_number,
          static_cast<int>(title.size()));
    if (draw) draw(orientation, drawing);
    FIGURE(caption_box, caption.text, caption.chars_per_line, caption.lines, orientation, caption.length);
    ENDPLO(units, code, file_number, plot_number);
}

}  // namespace talvex
