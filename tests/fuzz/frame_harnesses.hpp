// Fuzz harnesses of the frame and the model: the record layer's reads, the
// option parser and argument file, the answer reader with macro files and
// @-commands, the mooring-system file (alone, through the SYSTEM READ menu,
// and followed by the mooring initialisation), the environment file and
// the column-array reader.  Each runs on arbitrary bytes in a private
// temporary directory; an ordinary end of the run (StopRun) is an accepted
// outcome, a crash, a sanitizer report, a NaN in a line state or a hang is
// a finding.  The replay tests feed the seeds through the same code.
#pragma once

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/shared_blocks.hpp"
#include "dialogue/dialogue.hpp"
#include "fuzz/fuzz_support.hpp"
#include "menus/env_file_reader.hpp"
#include "menus/sysread_menu.hpp"
#include "model/column_array_reader.hpp"
#include "model/mooring_system.hpp"
#include "model/system_reader.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "services/io_units.hpp"
#include "shell/options.hpp"
#include "statics/inimoor.hpp"
#include "utility/run_stop.hpp"

namespace talvex::fuzz {

inline constexpr int CONSOLE_IN = 5;
inline constexpr int CONSOLE_OUT = 6;
// At most this many questions are asked of one input: a macro file that
// answers for ever is no finding, only a run that never asks again is.
inline constexpr int MAX_QUESTIONS = 400;

inline void write_bytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A line-mode dialogue in the input's directory: TALVEX.INP holds the
// script (empty unless given), TALVEX.LIS the transcript; pauses off.  The
// whole run state is reset afterwards (and before, unless the last input's
// dialogue run left it fresh), and the working directory restored.
class DialogueRun {
public:
    DialogueRun(const FuzzFiles& files, std::string_view script, int batch)
        : old_(std::filesystem::current_path()) {
        if (!run_state_fresh()) reset_run_state();
        run_state_fresh() = false;
        ++dialogue_runs();
        std::filesystem::current_path(files.dir());
        write_bytes("TALVEX.INP", script);
        set_arg("INTERFACE", std::string("LINE"));
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Unknown;
        fio::open(CONSOLE_OUT, "TALVEX.LIS", o);
        DLG_INIT(0, 1, 1, 1, ResultUnits{0, 0}, batch, 3, 11, CONSOLE_IN, CONSOLE_OUT);
        DLG_SET_SWITCH(SW_IRCK, 1);
        DLG_SET_SWITCH(SW_NWCK, 5);
        io_units().error_unit() = ERR_UNIT;
    }
    ~DialogueRun() {
        fio::reset();
        reset_run_state();
        run_state_fresh() = true;
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
    }
    DialogueRun(const DialogueRun&) = delete;
    DialogueRun& operator=(const DialogueRun&) = delete;

private:
    std::filesystem::path old_;
};

// Runs body; an ordinary end of the run is accepted.
template <class Body>
void until_stop(Body body) {
    try {
        body();
    } catch (const StopRun&) {
    }
}

// ---- record layer -------------------------------------------------------------

inline int fuzz_record_reads(const std::uint8_t* data, std::size_t size) {
    FuzzFiles files(data, size);
    if (!files.open_input()) return 0;
    static const char* const formats[] = {"(I10)", "(2I5,F10.3)", "(3E12.4)", "(A20,I5)", "(G15.7,1X,D12.3)",
                                          "(T5,A8,X,F8.2)"};
    std::string record;
    for (int n = 0; n < 200 && fio::read_line(INPUT_UNIT, record) == fio::IOS_OK; ++n) {
        int i1 = 0, i2 = 0;
        float f = 0.0f;
        double d = 0.0;
        char text[21] = {};
        const std::array<fio::FmtTarget, 4> targets{fio::FmtTarget::of(i1), fio::FmtTarget::of(i2),
                                                    fio::FmtTarget::of(f), fio::FmtTarget::text(text, 20)};
        const std::array<fio::FmtTarget, 3> reals{fio::FmtTarget::of(f), fio::FmtTarget::of(d),
                                                  fio::FmtTarget::of(f)};
        for (const char* format : formats) {
            fio::read_fmt(record, format, targets);
            fio::read_fmt(record, format, reals);
        }
        fio::read_fmt(record, record, targets);  // the record as its own format
        std::string word;
        const std::array<fio::ListItem, 5> items{fio::ListItem::of(i1), fio::ListItem::of(f), fio::ListItem::of(d),
                                                 fio::ListItem::text(text, 20), fio::ListItem::of(word)};
        fio::read_list(record, items);
        fio::parse_real(record, d);
        fio::parse_real(record, f);
        fio::parse_int(record, i1);
    }
    // List-directed reading across records from the start of the file.
    fio::rewind(INPUT_UNIT);
    for (int n = 0; n < 50; ++n) {
        int i = 0;
        float f = 0.0f;
        bool b = false;
        char text[9] = {};
        const std::array<fio::ListItem, 4> items{fio::ListItem::of(i), fio::ListItem::of(f), fio::ListItem::of(b),
                                                 fio::ListItem::text(text, 8)};
        const int s = fio::read_list(INPUT_UNIT, items);
        if (s == fio::IOS_EOF || s == fio::IOS_EOF_DURING_READ || s == fio::IOS_RECORD_TOO_LONG) break;
    }
    return 0;
}

// ---- options and argument file --------------------------------------------------

// The first line is a command line; the whole input is also an argument
// file, read for the program's section.
inline int fuzz_options(const std::uint8_t* data, std::size_t size) {
    FuzzFiles files(data, size);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    reset_options();
    parse_arg_string(bytes.substr(0, std::min(bytes.find('\n'), bytes.size())));
    set_arg("ARGFILE", (files.dir() / "input.dat").string());
    read_arg_file("TALVEX");
    flush_arg_message();
    std::string value(80, ' ');
    int status = 0;
    get_arg_text("INTERFACE", value, status);
    reset_options();
    return 0;
}

// ---- answer reader, macro files and @-commands ---------------------------------

// The bytes up to the first NUL are the console script (TALVEX.INP), the
// rest the macro file M.MAC; questions of every kind are asked in turn.
inline int fuzz_answer_reader(const std::uint8_t* data, std::size_t size) {
    FuzzFiles files(data, size);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = std::min(bytes.find('\0'), bytes.size());
    write_bytes(files.dir() / "M.MAC", cut < bytes.size() ? bytes.substr(cut + 1) : std::string_view());
    DialogueRun run(files, bytes.substr(0, cut), 0);
    until_stop([] {
        int ifile = 0, iresu = 0;
        ResultUnits ru{0, 0};
        const std::vector<std::string> items{"First item", "Second item", "Third item"};
        const std::vector<std::string> names{"Count", "Length (m)", "Name"};
        const float ranges[6] = {0.0f, 10.0f, -1.0e3f, 1.0e3f, 0.0f, 0.0f};
        for (int q = 0; q < MAX_QUESTIONS; ++q) {
            int status = 0;
            switch (q % 4) {
                case 0: {
                    int choice = 1;
                    MENU(ifile, iresu, ru, "FUZZ MENU", 3, items, MENU_WITH_RETURN, choice, status);
                    break;
                }
                case 1: {
                    int answer = 0;
                    YESNO(ifile, iresu, ru, "Continue ?", 0, answer, status);
                    break;
                }
                case 2: {
                    float reals[3] = {0.0f, 1.0f, 0.0f};
                    int ints[3] = {1, 0, 0};
                    std::vector<std::string> texts(3, std::string(16, ' '));
                    READ_PARAMETERS(ifile, iresu, ru, "Fuzz parameters", 3, "IRC", names, ranges, reals, ints,
                                    texts, status);
                    break;
                }
                default: {
                    std::vector<std::string> lines(2, std::string(70, ' '));
                    READ_TEXT_LINES(ifile, iresu, ru, "Give a text.", 2, 70, lines, status);
                    break;
                }
            }
            if (status < 0 && dlg_switches()[SW_IBATCH] > 0) break;
        }
    });
    return 0;
}

// ---- mooring-system file --------------------------------------------------------

// No line state may hold a NaN after a read or an initialisation.
inline void check_line_states() {
    MOORING_SYSTEM& m = mooring_system();
    const int nlin = std::min<int>(mooring_sizes()(MS_NLIN), MAX_LINES);
    for (int i = 1; i <= nlin; ++i) {
        const int l = m.line_list(i);
        if (l < 1 || l > MAX_LINES) continue;
        for (int f = 1; f <= LINE_REAL_FIELDS; ++f)
            if (std::isnan(m.line_real(l, f))) std::abort();
    }
}

// The read of the mooring-system file and, when it succeeded and
// initialise is set, the mooring initialisation at the origin.
inline int system_file_run(const std::uint8_t* data, std::size_t size, bool initialise) {
    FuzzFiles files(data, size);
    DialogueRun run(files, "", 1);
    until_stop([&] {
        if (!files.open_input()) return;
        float x1 = 0, x2 = 0, x3 = 0, heading = 0;
        std::string text;
        int status = 99;
        READ_SYSTEM_FILE(INPUT_UNIT, ERR_UNIT, x1, x2, x3, heading, text, status);
        fio::close(INPUT_UNIT);
        if (status != 0) return;
        check_line_states();
        if (!initialise) return;
        const std::array<float, 6> position{};
        status = 0;
        INIMOOR(status, position, 0);
        check_line_states();
    });
    return 0;
}

inline int fuzz_system_file(const std::uint8_t* data, std::size_t size) { return system_file_run(data, size, false); }
inline int fuzz_mooring_init(const std::uint8_t* data, std::size_t size) { return system_file_run(data, size, true); }

// The SYSTEM READ menu on the dialogue's script, with its report file.
inline void run_system_read_menu() {
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Unknown;
    fio::open(io_units().unit(UV_REPORT), "REPORT.DAT", o);
    std::array<float, 6> position{};
    int status = 0;
    REASYS(io_units().unit_vector(), position, status);
}

// The SYSTEM READ menu reading the input as mooring system, thrusters,
// DP data and curves, in batch mode.
inline int fuzz_sysread_menu(const std::uint8_t* data, std::size_t size) {
    FuzzFiles files(data, size);
    DialogueRun run(files, "7\ninput.dat\n9\ninput.dat\n10\ninput.dat\n11\ninput.dat\n0\n", 1);
    until_stop([] {
        run_system_read_menu();
        check_line_states();
    });
    return 0;
}

// ---- environment file -----------------------------------------------------------

inline int fuzz_env_file(const std::uint8_t* data, std::size_t size) {
    FuzzFiles files(data, size);
    DialogueRun run(files, "", 1);
    until_stop([&] {
        if (!files.open_input()) return;
        for (int n = 0; n < 100; ++n) {
            int unchanged = 0, status = 0;
            REAENV(INPUT_UNIT, 1, unchanged, status);
            if (status != 0) break;
        }
    });
    return 0;
}

// ---- column-array reader --------------------------------------------------------

inline int fuzz_column_array(const std::uint8_t* data, std::size_t size) {
    FuzzFiles files(data, size);
    DialogueRun run(files, "", 1);
    until_stop([&] {
        std::string name = (files.dir() / "input.dat").string();
        int nsamp = 0, nhead = 0, ncol = 0, nrow = 0, status = 0;
        float samp = 0.0f;
        std::vector<float> scan(1);
        RASCIIN(RASCIIN_SCAN, 1, INPUT_UNIT, name, 1, 1, 0, nsamp, nhead, scan, ncol, nrow, samp, 1, 2, ERR_UNIT,
                ERR_UNIT, status);
        if (status < 0 || ncol < 1 || nrow < 1) return;
        const int nd1 = std::min(nrow, 2000), nd2 = std::min(ncol, RASCIIN_MAX_READ_VALUES);
        std::vector<float> array(static_cast<std::size_t>(nd1) * static_cast<std::size_t>(nd2));
        nsamp = nd1;
        RASCIIN(RASCIIN_READ, 1, INPUT_UNIT, name, nd1, nd2, nd2, nsamp, nhead, array, ncol, nrow, samp, 1, 2,
                ERR_UNIT, ERR_UNIT, status);
    });
    return 0;
}

}  // namespace talvex::fuzz
