// The plot frame: device question, plot-code decoding and the plot-file
// series, opening and closing the device, and the whole frame in order.
// The page layout and the boxes are in plot_frame_page.cpp.
#include "presentation/plot_frame.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "dialogue/dialogue.hpp"
#include "graphics/core/graphics_dialogue.hpp"
#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_input.hpp"
#include "graphics/core/kvgl_workstations.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "platform/fio/keep_backup.hpp"
#include "platform/fio/lost_output.hpp"
#include "services/io_units.hpp"
#include "services/report_heading.hpp"
#include "services/run_state.hpp"
#include "shell/options.hpp"
#include "shell/windows.hpp"
#include "utility/file_names.hpp"
#include "utility/fixed_text.hpp"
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

// The workstation types that write a plot file of their own.
constexpr int TYPE_POSTSCRIPT = 90;
constexpr int TYPE_SVG = 95;
constexpr int TYPE_CGM = 35;
constexpr int TYPE_HPGL2 = 93;
constexpr int TYPE_PEN_PLOT = 13;
constexpr int TYPE_COMMAND_FILE = 8;
constexpr std::array<int, 5> TYPES_HPGL{4, 9, 18, 80, 83};

// The PLOT-FORMAT option asks for the format text (in any case).
bool plot_format_is(std::string_view format) {
    std::string text(40, ' ');
    int status = 0;
    get_arg_text("PLOT-FORMAT", text, status);
    if (status < 0) return false;
    text = rtrim(text);
    if (text.size() != format.size()) return false;
    for (std::size_t k = 0; k < text.size(); ++k)
        if (std::toupper(static_cast<unsigned char>(text[k])) != format[k]) return false;
    return true;
}

// What stands at a plot file's name: nothing, an ordinary file the user may
// replace (kept as name + ".bak"), or something that may not be replaced:
// a folder, a symbolic link (which would be followed to another file), a
// file the user may not write.
enum class NameUse { Free,
                     Replaceable,
                     Blocked };

NameUse name_use(const std::string& name) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0) return NameUse::Free;
    if (S_ISREG(st.st_mode) && ::access(name.c_str(), W_OK) == 0) return NameUse::Replaceable;
    return NameUse::Blocked;
}

// Closes the plot file of a plot that was left before its end.
void drop_open_plot_file() {
    int& descriptor = plot_file_series().open_file;
    if (descriptor >= 0) (void)kvgl::finish_output_file(descriptor);
    descriptor = -1;
}

// Closes the plot file shown of device: "" when every byte reached it,
// else the reason why not.  The command file is a unit of the record
// layer, which lists it as lost when its writes failed.
std::string finish_plot_file(const std::string& shown, int device) {
    if (device == TYPE_COMMAND_FILE) {
        for (const fio::LostOutput& lost : fio::lost_outputs())
            if (lost.name == shown) return std::string(trimmed(io_error_text(lost.status)));
        return "";
    }
    int& descriptor = plot_file_series().open_file;
    const int error = descriptor >= 0 ? kvgl::finish_output_file(descriptor) : 0;
    descriptor = -1;
    return error == 0 ? "" : std::generic_category().message(error);
}

// True outside line mode: the screen is then the dialogue's graphics
// window, already open.
bool screen_is_dialogue_window(int device) {
    return device == SCREEN_PLOT_DEVICE && !line_mode();
}

}  // namespace

// Both blocks live in their accessors, so that they are set up before any
// use, also from another file's static initialisation.
PLOT_FILE_SERIES& plot_file_series() {
    static PLOT_FILE_SERIES series;
    return series;
}
void reset_plot_file_series() { plot_file_series() = PLOT_FILE_SERIES{}; }

std::string plot_file_extension(int type) {
    type = std::abs(type);
    switch (type) {
        case TYPE_POSTSCRIPT:
            return ".eps";
        case TYPE_SVG:
            return ".svg";
        case TYPE_CGM:
            return ".cgm";
        case TYPE_HPGL2:
            return plot_format_is(PLOT_FORMAT_HPGL2_PCL) ? ".pcl" : ".hgl";
        case TYPE_PEN_PLOT:
            return ".pen";
        case TYPE_COMMAND_FILE:
            return ".vkvg";
        default:
            break;
    }
    return std::find(TYPES_HPGL.begin(), TYPES_HPGL.end(), type) != TYPES_HPGL.end() ? ".hgl" : "";
}

std::string plot_file_name(int number, int type) {
    if (number < 0 || number > PLOT_FILE_NUMBER_MAX)
        throw std::logic_error("plot file number outside 0..999");
    const std::string extension = plot_file_extension(type);
    if (extension.empty()) throw std::logic_error("plot file name for a device that writes no file");
    std::string name = "tvq" + fio::edit_I(number, 3, 3) + extension;
    name.resize(PLOT_FILE_NAME_LENGTH, ' ');
    return name;
}

std::array<int, PLOT_FILE_OPTIONS> plot_file_options(int device, int descriptor) {
    std::array<int, PLOT_FILE_OPTIONS> options{descriptor, 0, 1, 4, 0, 0, 0, 0};
    const int type = std::abs(device);
    const bool portrait = device < 0;
    if (type == TYPE_CGM) {
        options[2] = plot_format_is(PLOT_FORMAT_CGM_CHARACTER) ? 2 : 3;
        // The abstract page in hundredths: 1.00 by 1.41, or 1.41 by 1.00;
        // black lines on white paper.
        options[5] = portrait ? 100 : 141;
        options[6] = portrait ? 141 : 100;
        options[7] = 1;
    } else if (type == TYPE_HPGL2) {
        // A PCL job turns the printer's page; bare HP-GL/2 draws on a
        // frame of the A4 sheet's sides, portrait or landscape (its own
        // portrait mode would turn the coordinates, and a reader the picture).
        if (plot_format_is(PLOT_FORMAT_HPGL2_PCL)) {
            options[2] = 0;
            options[7] = portrait ? 1 : 0;
        } else {
            options[5] = portrait ? 210 : 297;
            options[6] = portrait ? 297 : 210;
        }
    } else if (type == TYPE_POSTSCRIPT) {
        // Paper code 1 draws unturned on the sheet; the landscape sheet by
        // its sides in millimetres.
        options[3] = 1;
        if (!portrait) options[5] = 297, options[6] = 210;
    } else if (type == TYPE_SVG) {
        options[5] = portrait ? 210 : 297;
        options[6] = portrait ? 297 : 210;
    } else if (std::find(TYPES_HPGL.begin(), TYPES_HPGL.end(), type) != TYPES_HPGL.end()) {
        // A plot area higher than wide (1) or wider than high (2), whatever
        // way the plotter model takes its paper.
        options[7] = portrait ? 1 : 2;
    }
    return options;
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
    drop_open_plot_file();
    status = 0;
    file_number = 0;
    const int magnitude = std::abs(code);
    const int device = code < 0 ? -(magnitude % 100) : magnitude % 100;
    // A device that writes no file of its own (the printer, the screen)
    // makes none, whatever number the code asks for.
    if (magnitude < 100 || plot_file_extension(device).empty()) {
        code = magnitude < 100 ? code : device;
        if (std::abs(code) == SCREEN_PLOT_DEVICE) {
            const std::array<int, 9> screen{0, 0, 0, 0, 0, 0, 0, 0, 1};
            kvgl::NITOPT(screen, 9);
        }
        return;
    }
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
    // A name that is taken passes the plot on to the next number; a folder
    // that takes no new file leaves it.
    for (;; ++number) {
        if (number > PLOT_FILE_NUMBER_MAX) {
            warn(out, " ** WARNING ** Plot file number above 999: no plot made");
            status = -1;
            return;
        }
        const std::string name = plot_file_name(number, device);
        const std::string shown = rtrim(name);
        NameUse use = name_use(shown);
        if (use == NameUse::Replaceable && fio::keep_backup(shown, fio::BackupBy::Move) != 0)
            use = NameUse::Blocked;
        const int descriptor = use == NameUse::Blocked ? -1 : kvgl::OPEN_DEVICE_FILE(std::abs(device), name);
        if (descriptor < 0) {
            warn(out, " ** WARNING ** Plot file " + shown + " cannot be created");
            if (use == NameUse::Blocked || name_use(shown) != NameUse::Free) continue;
            status = -1;
            return;
        }
        next.count = number - next.first + 1;
        // The command file's driver opens its file itself.
        next.open_file = std::abs(device) == TYPE_COMMAND_FILE ? -1 : descriptor;
        plot_file_series() = next;
        file_number = number + 1;
        code = device;
        kvgl::NITOPT(plot_file_options(device, descriptor), PLOT_FILE_OPTIONS);
        return;
    }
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
    if (file_number <= 0 || file_number - 1 > PLOT_FILE_NUMBER_MAX || plot_file_extension(device).empty()) {
        drop_open_plot_file();
        return;
    }
    const int out = unit_of(units, UV_OUTPUT);
    const std::string shown = rtrim(plot_file_name(file_number - 1, device));
    const std::string failure = finish_plot_file(shown, device);
    if (failure.empty()) {
        fio::write_line(out, " Plot file " + shown + " written");
        return;
    }
    warn(out, " ** ERROR ** Plot file " + shown + " not written whole: " + failure);
    // The record layer's lost files are named at the end of the run; the
    // others here.
    if (device != TYPE_COMMAND_FILE) {
        const std::string text = "Writing " + shown + " failed: " + failure;
        message_box(BOX_ERROR, text, static_cast<int>(text.size()));
    }
    app_run_state().output_lost = true;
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
            drop_open_plot_file();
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
