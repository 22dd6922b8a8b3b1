#include "app/app_main.hpp"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "services/filadm.hpp"
#include "services/io_units.hpp"
#include "services/lts.hpp"
#include "app/graphics_driver_table.hpp"
#include "app/registry_app.hpp"
#include "services/report_heading.hpp"
#include "app/top_menus.hpp"
#include "services/tvqerr.hpp"
#include "dialogue/dlg_line.hpp"
#include "dialogue/dlg_questions.hpp"
#include "dialogue/dlg_switches.hpp"
#include "graphics/core/graphics_dialogue.hpp"
#include "graphics/drivers/prn_layer.hpp"
#include "model/vessel_hydro_data.hpp"
#include "model/mooring_system.hpp"
#include "model/thruster_system.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/lost_output.hpp"
#include "records/dhs/md_files.hpp"
#include "utility/file_names.hpp"
#include "utility/fixed_text.hpp"
#include "utility/header_page.hpp"
#include "utility/params.hpp"
#include "utility/print_file.hpp"
#include "utility/run_stop.hpp"

namespace talvex {
namespace {

constexpr std::string_view kRunHeadingStart = "TALVEX Revision 6.3-10 ";
constexpr int kRunLines = 2;

// The dialogue settings handed to DLG_INIT.
constexpr int kIwait = 1, kIdisp = 1, kIfile = 1, kIresu = 1, kIbatch = 0, kMacroLevels = 3,
              kFirstMacroUnit = 11;

void write_lines(int unit, std::initializer_list<std::string_view> lines) {
    for (std::string_view l : lines) fio::write_line(unit, l);
}

void defaults_of_shared_blocks() {
    MOORING_SIZES& ms = mooring_sizes();
    for (int i = 1; i <= MOORING_SIZES_WORDS; ++i) ms(i) = 0;
    ms(1) = 100;
    ms(3) = 100;
    ms(5) = 40;
    ms(6) = 200;
    ms(8) = 20;
    const int e11_23[] = {20, 30, 0, 10, 6, 12, 9, 5, 5, 29, 2, 17, 10};
    for (int i = 0; i < 13; ++i) ms(11 + i) = e11_23[i];
    ms(25) = 500;
    ms(27) = 4;
    ms(28) = 2;

    RunHeading& h = run_heading();
    h.plot_title_length = PLOT_TITLE_LENGTH;
    h.report_lines = 0;
    h.thruster_mode = "AZIMUTH FIXED   ";
}

// The macro help box on the output unit.
void help_box(int unit) {
    const std::string in(7, ' ');
    const std::string stars(55, '*');
    write_lines(unit, {"", ""});
    fio::write_line(unit, in + stars);
    fio::write_line(unit, in + "*** For information on the TALVEX macro file system ***");
    fio::write_line(unit, in + "*** you can give the following command anywhere     ***");
    fio::write_line(unit, in + "*** in the program: @HELP                           ***");
    fio::write_line(unit, in + stars);
    write_lines(unit, {"", ""});
}

// "Report written to file:" and the termination box.
void termination_box(int unit, std::string_view report_name) {
    const std::string in(9, ' ');
    for (int i = 0; i < 20; ++i) fio::write_line(unit, "");
    fio::write_line(unit, in + "Report written to file:");
    // The name in its field, or whole when it is longer (a name with ".bak").
    fio::write_line(unit, in + padded(report_name, std::max<std::size_t>(REPORT_NAME_LENGTH, report_name.size())));
    fio::write_line(unit, "");
    const std::string stars(50, '*');
    const std::string side = "***" + std::string(44, ' ') + "***";
    const std::string_view box[] = {stars,
                                    stars,
                                    stars,
                                    side,
                                    "***     T A L V E X    T E R M I N A T E D     ***",
                                    side,
                                    stars,
                                    stars,
                                    "**************************** VELDRA OCEAN ********"};
    for (std::string_view l : box) fio::write_line(unit, in + std::string(l));
    fio::write_line(unit, "");
}

// The name of the run's print documents: its two title lines, joined by
// " - " when both are given.
std::string print_document_name(std::string_view line1, std::string_view line2) {
    const std::string first(trimmed(line1)), second(trimmed(line2));
    if (first.empty() || second.empty()) return first + second;
    return first + " - " + second;
}

void close_run(const AppRunState& st) {
    PROGRAM_END(st.program_name);
    brakor::MACL02(0);
}

// The start questions before the report file: long-term simulation and
// degrees of freedom.  False when a question was aborted.
bool start_questions() {
    int ifile = kIfile, iresu = kIresu, status = 0;
    ResultUnits ru{0, 0};

    LTS_SET_FLAG(0);
    int answer = 0;
    YESNO(ifile, iresu, ru, "Long-term simulation ? ", 0, answer, status);
    if (status < 0) return false;
    if (answer == 1) LTS_SET_FLAG(-1);

    // Only 3 and 6 are accepted; 4 and 5 pass the range check and are
    // asked again without a message.
    const std::vector<std::string> names{"Number of degrees of freedom (3 or 6)"};
    const float ranges[2] = {3.0f, 6.0f};
    int dof = 0;
    while (dof != 3 && dof != 6) {
        float rv[1] = {0.0f};
        int iv[1] = {3};
        std::vector<std::string> tv{std::string()};
        status = 0;
        READ_PARAMETERS(ifile, iresu, ru, names[0], 1, "I", names, ranges, rv, iv, tv, status);
        if (status < 0) return false;
        dof = iv[0];
    }
    vessel_hydro_data().DOF6 = dof == 6 ? -1 : 0;
    return true;
}

}  // namespace

float& TRANSFER_FUNCTION_DEPTH() { return wfm_depth(); }

void CLEAR_SETTINGS_BLOCK() {
    ATA_SYSTEM& ata = ata_system();
    ata = ATA_SYSTEM{};
    ata.ata_state = ATA_NOT_DEFINED;
}

int AppMain() {
    AppRunState& st = app_run_state();
    st.RUN_STATUS = 0;
    // A run ended by the stop exception writes the record library back too
    // (after the orderly end the second close finds nothing to do).
    register_closing_hook("record library", [] { brakor::MACL02(0); });
    NULLIFY_MODEL_ARRAYS();
    CLEAR_SETTINGS_BLOCK();

    st.run_text = std::string(RUN_TEXT_LENGTH, ' ');
    defaults_of_shared_blocks();
    st.report_name = "REPORT.DAT";
    st.VESSEL_POSITION = {};
    st.SHORT_TERM_DURATION = DEFAULT_SHORT_TERM_DURATION;
    st.REFERENCE_POINT = {};
    TRANSFER_FUNCTION_DEPTH() = DEFAULT_TRANSFER_FUNCTION_DEPTH;

    PARAM_STORE("PUT", "OUTNAME", "TALVEX.LIS");
    PROGRAM_IDENT(st.program_name, st.description, st.version, st.text4, st.text5, st.build_date);

    // Print file and its header page.
    int input = 0, print = 0;
    IO_UNITS_GETSET(2, input, print);
    PROGRAM_NAME_HOLD("PUT", st.program_name);
    OPEN_PRINT_FILE(st.program_name, print);
    OPEN_INPUT_FILE(st.program_name, input);
    HEADER_PAGE(print, st.program_name, st.description, st.version, st.text4, st.text5, st.build_date, "SHORT");

    kvgl::KVGL();
    install_graphics_drivers();
    kvgl::CFONT(2);

    IoUnitsBlock& io = io_units();
    const int in_unit = io.unit(UV_INPUT);
    const int out_unit = io.unit(UV_OUTPUT);
    const int report_unit = io.unit(UV_REPORT);
    DLG_INIT(kIwait, kIdisp, kIfile, kIresu, ResultUnits{0, 0}, kIbatch, kMacroLevels, kFirstMacroUnit,
             in_unit, out_unit);

    bool started = start_questions();
    if (started) {
        help_box(out_unit);

        FILADM(FILADM_OPEN, FILE_REPORT, report_unit, 1, st.report_name, 0, 0, out_unit, st.RUN_STATUS);
        if (st.RUN_STATUS < 0) {
            TVQERR("TALVEX", 1, {"Failed to open report file - program terminates"}, SEVERITY_ERROR, out_unit);
            DLG_FLUSH_OUTPUT();
            close_run(st);
            return EXIT_FAILURE_END;
        }
        int result_unit = report_unit;
        DLG_SET_SWITCH(SW_RESULT_UNIT, result_unit);

        int ifile = kIfile, iresu = kIresu, status = 0;
        ResultUnits ru{0, 0};
        std::vector<std::string> lines{st.run_text.substr(0, 50), st.run_text.substr(50, 50)};
        READ_TEXT_LINES(ifile, iresu, ru, "Give text to identify the run.", kRunLines, RUN_LINE_LENGTH, lines,
                        status);
        started = status >= 0;
        if (started) {
            st.run_text = padded(lines[0], RUN_LINE_LENGTH) + padded(lines[1], RUN_LINE_LENGTH);
            RunHeading& h = run_heading();
            h.run_line1 = st.run_text.substr(0, RUN_LINE_LENGTH);
            h.run_line2 = st.run_text.substr(RUN_LINE_LENGTH, RUN_LINE_LENGTH);
            // Printed pictures are named with the run's title.
            kvgl::prn_set_document_name(print_document_name(h.run_line1, h.run_line2));

            std::string date;
            std::array<int, 6> parts{};
            DATE_TEXT(date, parts);
            h.heading = padded(std::string(kRunHeadingStart) + date, RUN_HEADING_LENGTH);
            int count = 0;
            PAGE_LINES(io.unit_vector(), 0, 0, count);
            HEADER_PAGE(report_unit, st.program_name, st.description, st.version, st.text4, st.text5,
                        st.build_date, "SHORT");
        }
    }
    // An aborted start question (such as the end of the input in batch
    // mode) ends the run as a fatal menu status does.
    if (!started) st.RUN_STATUS = -1;

    // The menu loop.
    st.TOP_MENU_STATE = STATE_SYSTEM;
    const std::span<float, 6> position(st.VESSEL_POSITION);
    const std::span<float, 3> reference(st.REFERENCE_POINT);
    const UnitVector units = io.unit_vector();
    while (st.RUN_STATUS >= 0 && st.TOP_MENU_STATE != STATE_END) {
        const int six_dof = vessel_hydro_data().DOF6;
        switch (st.TOP_MENU_STATE) {
            case STATE_RESPONSE:
                if (six_dof != 0) {
                    RESPONSE_MENU(units, position, st.SHORT_TERM_DURATION, reference, st.TOP_MENU_STATE,
                                  st.RUN_STATUS);
                } else {
                    std::array<float, 3> p3{position[0], position[1], position[5]};
                    RESPONSE_MENU(units, p3, st.SHORT_TERM_DURATION, reference, st.TOP_MENU_STATE, st.RUN_STATUS);
                    position[0] = p3[0];
                    position[1] = p3[1];
                    position[5] = p3[2];
                }
                break;
            case STATE_SINGLE_LINE:
                // The line and buoy counts of LINE_VIEWS are the MOORING_SIZES
                // words themselves.
                if (line_views().nlin() >= 1) {
                    SILICO(position, st.TOP_MENU_STATE, st.RUN_STATUS);
                } else {
                    write_lines(out_unit, {"", "", " ** NO MOORING SYSTEM EXISTS **", "", ""});
                    int ifile = 0, iresu = 0, status = 0;
                    ResultUnits ru{0, 0};
                    PRESS_RETURN(ifile, iresu, ru, 1, status);
                    SYSTM(units, position, st.SHORT_TERM_DURATION, reference, st.TOP_MENU_STATE, st.RUN_STATUS);
                }
                break;
            case STATE_MOORING:
                MOORING_MENU(position, six_dof, st.TOP_MENU_STATE, st.SHORT_TERM_DURATION, reference, units,
                             st.RUN_STATUS);
                break;
            default:
                SYSTM(units, position, st.SHORT_TERM_DURATION, reference, st.TOP_MENU_STATE, st.RUN_STATUS);
                break;
        }
    }

    // End of the run.
    if (st.RUN_STATUS < 0)
        TVQERR("TALVEX", 2, {"Fatal error - program terminates"}, SEVERITY_ERROR, out_unit);
    // The close gives the name the report is found under: another run that
    // made a report of the same name meanwhile has kept this one as ".bak".
    std::string name = st.report_name;
    FILADM(FILADM_CLOSE, FILE_REPORT, report_unit, 0, name, 0, 0, out_unit, st.RUN_STATUS);
    // Any output of the run that is already known not to have reached its
    // file (a plot, a screen picture, a print document) counts as a result
    // lost, as the report and print files do.
    const bool lost = st.output_lost || !fio::lost_outputs().empty();
    if (st.RUN_STATUS >= 0 && !lost) termination_box(out_unit, name);
    // In window mode the last lines of the run (the termination box with
    // the report file's name, or the failure messages) reach the terminal
    // here: no dialogue line follows that would show them.
    DLG_FLUSH_OUTPUT();
    // Results that did not reach the report or a print file end the run as
    // a failure, whatever the menus said.
    const int code = st.RUN_STATUS < 0 || lost ? EXIT_FAILURE_END : EXIT_ORDERLY;
    close_run(st);
    return code;
}

}  // namespace talvex
