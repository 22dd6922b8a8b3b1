// The SYSTEM READ menu.
#include "menus/sysread_menu.hpp"

#include <array>
#include <string>
#include <vector>

#include "services/filadm.hpp"
#include "services/lts.hpp"
#include "services/tvqerr.hpp"
#include "dialogue/dlg_questions.hpp"
#include "dialogue/dlg_switches.hpp"
#include "utility/text_words.hpp"
#include "hydro/import/importer_entries.hpp"
#include "model/vessel_hydro_data.hpp"
#include "menus/env_file_reader.hpp"
#include "model/mooring_system.hpp"
#include "model/reader_text.hpp"
#include "model/sysread_flags.hpp"
#include "model/sysread_readers.hpp"
#include "model/system_reader.hpp"
#include "model/thruster_system.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "model/line_rao_data.hpp"
#include "menus/menu_helpers.hpp"

namespace talvex {

namespace {

constexpr const char* SYSREAD_HEADING = "SYSTEM READ                                          TALVEX";
constexpr const char* INITIAL_NAME = "INFILE.DAT";
constexpr const char* ENV_NAME = "ENV.DAT";
// read_transfer reports a depth at or above this value as infinite water depth instead of printing
// it.
constexpr float INFINITE_DEPTH = 100000.0f;

// The values are the 1-based menu choices, in the order of SYSREAD_ITEMS. REASYS compares choices
// against I_CURVES, I_ALL and I_RESPONSE, so the order decides which items open the input file and
// which items classify it.
enum Item {
    I_MASS = 1,
    I_CURRENT,
    I_WIND,
    I_TRANSFER,
    I_DRIFT,
    I_ALL,
    I_MOORING,
    I_LINE_RAO,
    I_THRUSTERS,
    I_ATA,
    I_CURVES,
    I_ENVIRONMENT,
    I_RESPONSE
};

// Text k-1 belongs to choice k. The menu shows the first I_CURVES texts, or all I_RESPONSE texts
// when LTS is active.
const std::vector<std::string> SYSREAD_ITEMS = {
    "MASS",
    "CURRENT AND DAMPING COEFFICIENTS",
    "WIND COEFFICIENTS",
    "MOTION TRANSFER FUNCTIONS",
    "WAVE-DRIFT COEFFICIENTS",
    "ALL DATA (as listed above)",
    "MOORING SYSTEM",
    "LINE DYNAMICS TRANSFER FUNCTIONS",
    "THRUSTER DATA",
    "AUTOMATIC THRUSTER ASSISTANCE DATA",
    "CURVE DATA",
    "READ ENVIRONMENT FILE",
    "WRITE RESPONSE FILE",
};

// Kept between calls.
struct ReasysState {
    std::string name = INITIAL_NAME;
    int file_type = FILE_TYPE_TARNO;
    // Set true once an environment file is opened or asked for successfully. It is set false again
    // when REAENV fails, because the reader has then closed the file.
    bool environment_open = false;
    std::string environment_name = ENV_NAME;
    // Strip-model values offered as the answers' starting values. They are overwritten only after
    // the two-value question succeeds.
    float vessel_length = 100.0f;
    float length_to_fp = 50.0f;
};

// A function-local static, so every REASYS call shares one state until reset_reasys_state replaces
// it.
ReasysState& state() {
    static ReasysState s;
    return s;
}

// In batch mode a failure leaves the menu with status -1. Otherwise the menu is shown again.
bool batch() { return DLG_GET_SWITCH(SW_IBATCH) != 0; }

// Eight-space indent put before each line written to the output and report units.
const std::string EIGHT(8, ' ');

// One read of the menu: units and the file being read.
struct Pass {
    // REASYS overwrites these defaults with units[0] to units[3]: input, output, the file being
    // read, and the report unit.
    int in = 5, out = 6, file = 10, report = 20;
    std::span<int, UNIT_VECTOR_LENGTH> units;
    // Points either to the caller's position or to a local six-value spare in REASYS.
    std::span<float> position;
    // True only for ALL DATA. The item readers then skip the input-file line, which read_mass has
    // already written, and not_in_file lets the sequence go on.
    bool all_data = false;
    // The file-type code found by sysread_file_type for items up to ALL DATA. It selects the
    // importer's format and whether items 2 and 3 can be read at all.
    int code = FILE_TYPE_TARNO;
};

// Writes to the report unit only: two empty lines and then the input-file name.
void input_file_line(const Pass& p) {
    put_line(p.report, "");
    put_line(p.report, "");
    put_line(p.report, EIGHT + "Input file:  " + state().name);
}

// Writes the same block first to the report unit and then to the output unit, with trailing blanks
// removed from the text.
void kind_lines(const Pass& p, const std::string& kind, const std::string& text) {
    for (int unit : {p.report, p.out}) {
        put_line(unit, "");
        put_line(unit, EIGHT + kind);
        put_line(unit, EIGHT + "Text : ");
        put_line(unit, EIGHT + rtrim(text));
    }
}

void not_read(const Pass& p, int number, const std::string& message) {
    TVQERR("REASYS", number, {std::string_view(message)}, SEVERITY_ERROR, p.out);
}

// The close status is discarded, so a failed close never changes the menu's course.
void close_file(const Pass& p) {
    std::string name;
    int st = 0;
    FILADM(FILADM_CLOSE, FILE_EXTERNAL_READ, p.file, 0, name, 0, 0, p.out, st);
}

// Outcome of one vessel-data item inside the ALL DATA sequence.
enum class Next { Go,
                  Stop,
                  Leave };

// After a failed read: in batch mode the menu is left with status -1.
Next after_failure(int& status) {
    if (batch()) {
        status = -1;
        return Next::Leave;
    }
    status = 0;
    return Next::Stop;
}

Next read_mass(Pass& p, int& status) {
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    int st = 0;
    importer_entries().READ_MASS_DATA(p.code, p.file, p.out, st);
    // On success the input-file line is written even inside ALL DATA. The later readers skip it
    // because they check p.all_data.
    if (st == 0) {
        h.mass_status = 1;
        input_file_line(p);
        kind_lines(p, "* Vessel mass and added mass", vessel_text(vessel_data_texts().mass_id));
        return Next::Go;
    }
    h.mass_status = 0;
    not_read(p, 1, "Vessel mass and added mass coefficients have not been read");
    const Next n = after_failure(status);
    // Inside ALL DATA a failed mass read does not stop the sequence.
    return n == Next::Leave ? n : Next::Go;
}

// Items 2 and 3 on a file that is no TARNO vessel file: a warning, and in
// ALL DATA the sequence goes on.
Next not_in_file(Pass& p, int number, const std::string& message, int& status) {
    // The file name is appended to the message, for example "...exist in file " followed by
    // INFILE.DAT.
    TVQERR("REASYS", number, {std::string_view(message + state().name)}, SEVERITY_WARNING, p.out);
    if (p.all_data) {
        text_block(1, 1, {"(Proceeding)"});
        return Next::Go;
    }
    return after_failure(status);
}

// ccur_status is cleared before anything else, so a skipped or failed read leaves it 0. A
// successful read marks the environment forces as invalid and then asks about the strip model.
// Answering no leaves the stored lengths unchanged.
Next read_current(Pass& p, int& status) {
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    h.ccur_status = 0;
    if (p.code != FILE_TYPE_TARNO) {
        return not_in_file(p, 2, "No current load coefficients exist in file ", status);
    }
    int st = 0;
    importer_entries().RDRACO(p.units, st);
    if (st != 0) {
        not_read(p, 3, "Current force coefficients have not been read");
        const Next n = after_failure(status);
        // Outside batch mode a failed read stops ALL DATA. Only a failed mass read lets the
        // sequence go on.
        return n == Next::Leave ? n : Next::Stop;
    }
    h.ccur_status = 1;
    ENV_FORCES_VALID() = 0;
    if (!p.all_data) input_file_line(p);
    kind_lines(p, "* Current force coefficients", vessel_text(vessel_data_texts().ccurd_id));

    text_block(1, 1, {"For slender vessels a \"strip\" model is available for the", "calculation of quadratic drag forces. ", " ", "The drag force of each ship section is calculated based on", "the instantaneous cross-flow velocity at each \"strip\"."});
    int ifile = 0, iresu = 0, answer = 0;
    ResultUnits ru{};
    st = 0;
    YESNO(ifile, iresu, ru, "Do you want to use a \"strip\" model ?", 0, answer, st);
    // A negative status from the question, which means it was aborted, leaves the whole menu with
    // that status.
    if (st < 0) {
        status = st;
        return Next::Leave;
    }
    if (answer == 1) {
        const std::vector<std::string> names{"Vessel length (m) :", "Length from vessel origin to FP (m) :"};
        // One lower and one upper bound per value: both lengths must lie between 0.01 and 10000 m.
        const std::array<float, 4> ranges{0.01f, 10000.0f, 0.01f, 10000.0f};
        std::array<float, 2> values{state().vessel_length, state().length_to_fp};
        std::array<int, 2> ints{};
        std::array<std::string, 2> texts{};
        st = 0;
        READ_PARAMETERS(ifile, iresu, ru, "", 2, "RR", names, ranges, values, ints, texts, st);
        if (st < 0) {
            status = st;
            return Next::Leave;
        }
        state().vessel_length = values[0];
        state().length_to_fp = values[1];
    }
    return Next::Go;
}

// Same pattern as the current read: the status is cleared first, the read is refused on files that
// are not TARNO files, and the environment forces are invalidated on success.
Next read_wind(Pass& p, int& status) {
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    h.cwin_status = 0;
    if (p.code != FILE_TYPE_TARNO) {
        return not_in_file(p, 4, "No wind load coefficients exist in file ", status);
    }
    int st = 0;
    importer_entries().RWINCO(p.file, p.out, st);
    if (st != 0) {
        not_read(p, 5, "Wind force coefficients have not been read");
        const Next n = after_failure(status);
        return n == Next::Leave ? n : Next::Stop;
    }
    h.cwin_status = 1;
    ENV_FORCES_VALID() = 0;
    if (!p.all_data) input_file_line(p);
    kind_lines(p, "* Wind force coefficients", vessel_text(vessel_data_texts().cwin_id));
    return Next::Go;
}

Next read_transfer(Pass& p, int& status) {
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    int st = 0;
    // The depth starts from the stored transfer-function depth, goes to the importer, and is
    // written back only when the read succeeds.
    float depth = wfm_depth();
    importer_entries().RWFMTRA(state().name, p.code, depth, p.file, p.out, st);
    if (st != 0) {
        h.wfm_status = 0;
        PRECAL_STATE() = 0;
        not_read(p, 7, "WF motion transfer functions have not been read");
        const Next n = after_failure(status);
        return n == Next::Leave ? n : Next::Stop;
    }
    wfm_depth() = depth;
    // On success wfm_status and PRECAL_STATE become 2 and wfm_count counts successful reads. On
    // failure both statuses are set to 0.
    ++h.wfm_count;
    h.wfm_status = 2;
    PRECAL_STATE() = 2;
    if (!p.all_data) input_file_line(p);
    kind_lines(p, "* WF-motion transfer functions", vessel_text(vessel_data_texts().wfm_id));
    // For example, depth 350 is written with field width 10 and one decimal. Any depth of 100000
    // or more gives the infinite-depth line instead.
    const std::string line =
        depth < INFINITE_DEPTH
            ? EIGHT + "* Transfer functions correspond to a water depth of" + fio::edit_F(depth, 10, 1) + " m"
            : EIGHT + "* Transfer functions correspond to infinite water depth";
    for (int unit : {p.report, p.out}) {
        put_line(unit, "");
        put_line(unit, line);
    }
    return Next::Go;
}

Next read_drift(Pass& p, int& status) {
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    int st = 0;
    importer_entries().RWACOF(state().name, p.code, p.units, st);
    if (st != 0) {
        h.cwad_status = 0;
        not_read(p, 9, "Wave drift force coefficients have not been read");
        const Next n = after_failure(status);
        return n == Next::Leave ? n : Next::Stop;
    }
    h.cwad_status = 1;
    // The damping state is read after the import, so it reflects what the importer has set.
    const int damping = h.wddc_status;
    ENV_FORCES_VALID() = 0;
    if (!p.all_data) input_file_line(p);
    kind_lines(p, "* Wave drift force coefficients", vessel_text(vessel_data_texts().cwad_id));
    // For states 0 and 1 the report only states whether damping coefficients were found. State 2
    // has them computed by CALC_WDDC and then sets the state to 1. Any other value writes nothing.
    if (damping == 0 || damping == 1) {
        put_line(p.report, "");
        put_line(p.report, EIGHT + (damping == 0 ? "No wave-drift damping coefficients found"
                                                 : "Wave-drift damping coefficients found"));
    } else if (damping == 2) {
        importer_entries().CALC_WDDC();
        h.wddc_status = 1;
        const std::string text = "Wave-drift damping coefficients are calculatedusing Aranha's method";
        text_block(1, 1, {text});
        // Empty writes around the message on the report unit, two before it and two after it.
        fio::write_list(p.report, {});
        fio::write_list(p.report, {});
        fio::write_list(p.report, {std::string_view(text)});
        fio::write_list(p.report, {});
        fio::write_list(p.report, {});
    }
    return Next::Go;
}

// Used by the system-file items: the input-file line followed by the kind block.
void report_system(const Pass& p, const std::string& kind, const std::string& text) {
    input_file_line(p);
    kind_lines(p, kind, text);
}

}  // namespace

void reset_reasys_state() { state() = ReasysState{}; }

// Trailing blanks are removed, and the file part starts after the last '/'. For
// "/data/v1.2/SHIP.tarx.old": file "SHIP.tarx.old", dot at 4, base "/data/v1.2/SHIP", ext "TAR". A
// name with no full stop gives the whole name as base and an empty ext. The type code is taken
// from the file part only.
int sysread_file_type(std::string_view name, std::string& base, std::string& ext) {
    std::string full = rtrim(name);
    const std::size_t slash = full.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::string file = full.substr(start);
    const std::size_t dot = file.find('.');
    base = full.substr(0, start) + file.substr(0, dot);
    ext = dot == std::string::npos ? std::string() : upper(file.substr(dot + 1, 3));
    return FILE_TYPE_CODE(file);
}

void REASYS_DP_CHECK(int out_unit, int& status) {
    // Nothing is checked, and status is left alone, unless thrusters are present and DP_FLAG is
    // positive.
    if (THRUSTERS_PRESENT() == 0 || DP_FLAG() <= 0) return;
    THRUSTER_ARRAYS& t = thruster_arrays();
    ATA_SYSTEM& a = ata_system();
    int components = 0;
    // The count is clamped to 0..MAX_THRUSTERS, so the 1-based loop stays inside the thruster
    // arrays.
    const int n = std::clamp<int>(t.nthrus, 0, MAX_THRUSTERS);
    for (int i = 1; i <= n; ++i) {
        // Only thrusters with ithrdp above 1 count. Each adds 3 minus its ithrty; for example,
        // ithrty 1 and 2 add 2 and 1, giving 3 components.
        if (t.ithrdp(i) > 1) components += 3 - t.ithrty(i);
    }
    const int modes = t.control_mask(1) + t.control_mask(2) + t.control_mask(3);
    // Enough components gives controlled ATA. This branch is tested first, so a mask of all zeros
    // with no components also lands here.
    if (components >= modes) {
        a.ata_state = ATA_ON_CONTROLLED;
    } else if (components == 0) {
        a.ata_state = ATA_ON;
    } else {
        // Between 1 and modes-1 components: error 18, status -1, and DP_FLAG is left as it was.
        status = -1;
        const std::string first =
            " ATA system must control at least " + std::to_string(modes) + " components of thrust,";
        const std::string second = components == 1 ? std::string(" but only one component is available.")
                                                   : " but only " + std::to_string(components) +
                                                         " components are available.";
        TVQERR("REASYS", 18, {std::string_view(first), std::string_view(second)}, SEVERITY_ERROR,
               out_unit);
        press_return();
        return;
    }
    DP_FLAG() = a.ata_state;
}

// Shows the menu again after every item until the user chooses 0 or a question is aborted.
void REASYS(std::span<int, UNIT_VECTOR_LENGTH> units, std::span<float> position, int& status) {
    ReasysState& s = state();
    Pass p{units[0], units[1], units[2], units[3], units, position};
    // The position always has its six components here.
    std::array<float, 6> spare{};
    // With a caller's position shorter than six values, the mooring read writes into this spare,
    // and those values do not reach the caller.
    if (p.position.size() < 6) p.position = spare;

    for (;;) {
        p.all_data = false;
        text_block(2, 0, {SYSREAD_HEADING});
        // Eleven items are shown normally, or thirteen when LTS is active, since the response file
        // exists only then.
        const int n = LTS_ACTIVE() != 0 ? I_RESPONSE : I_CURVES;
        int ifile = 0, iresu = 0, choice = 0, st = 0;
        ResultUnits ru{};
        MENU(ifile, iresu, ru, "SYSTEM READ", n, std::span<const std::string>(SYSREAD_ITEMS.data(), std::size_t(n)),
             MENU_WITH_RETURN, choice, st);
        if (st < 0) {
            status = st;
            return;
        }
        // Each choice starts from status 0.
        status = 0;
        if (choice == 0) {
            // Leaving the menu runs the DP check, which may set status -1.
            REASYS_DP_CHECK(p.out, status);
            return;
        }
        if (choice == I_ALL) p.all_data = true;
        put_line(p.out, "");
        put_line(p.out, "");

        // Items 1 to 11 read from the input file, opened here under the kept name. When the open
        // fails, batch mode leaves with -1 and interactive mode shows the menu again.
        if (choice <= I_CURVES) {
            st = 0;
            FILADM(FILADM_OPEN, FILE_EXTERNAL_READ, p.file, 1, s.name, 0, 0, p.out, st);
            if (st < 0) {
                if (batch()) {
                    status = -1;
                    return;
                }
                continue;
            }
        }
        if (choice <= I_ALL) {
            std::string base, ext;
            p.code = sysread_file_type(s.name, base, ext);
            s.file_type = p.code;
            // A ZVF interface file is not read through the unit just opened. It is closed, and the
            // importer opens it by base and extension on units 30 to 33.
            if (p.code == FILE_TYPE_ZVF) {
                close_file(p);
                st = 0;
                // The interface file is opened under its name up to the
                // first full stop and the three characters after it: a name
                // with more after them is refused, as it would open another
                // file.
                if (rtrim(s.name).size() != base.size() + 1 + ext.size()) {
                    put_line(p.out, " ** File name extension longer than 3 characters, not accepted: " + rtrim(s.name));
                    st = -1;
                } else {
                    importer_entries().WZVFIN(p.out, {30, 31, 32, 33}, std::string(72, ' '), base, ext, st);
                }
                if (st < 0) {
                    if (batch()) {
                        status = -1;
                        return;
                    }
                    continue;
                }
            }
        }

        Next next = Next::Go;
        switch (choice) {
            case I_MASS:
            case I_ALL: {
                // MASS and ALL DATA both begin with the mass read.
                next = read_mass(p, status);
                if (next == Next::Leave) {
                    close_file(p);
                    return;
                }
                // MASS on its own closes the file and waits for a return.
                if (!p.all_data) {
                    close_file(p);
                    press_return();
                    break;
                }
                // ALL DATA runs the four readers in order. Stop ends the sequence, Leave returns,
                // and the file is closed on both paths.
                for (auto step : {read_current, read_wind, read_transfer, read_drift}) {
                    next = step(p, status);
                    if (next == Next::Leave) {
                        close_file(p);
                        return;
                    }
                    if (next == Next::Stop) break;
                }
                close_file(p);
                break;
            }
            case I_CURRENT:
            case I_WIND:
            case I_TRANSFER:
            case I_DRIFT: {
                auto step = choice == I_CURRENT    ? read_current
                            : choice == I_WIND     ? read_wind
                            : choice == I_TRANSFER ? read_transfer
                                                   : read_drift;
                next = step(p, status);
                // The file is closed before Leave is acted on, so the single-item path always
                // closes it.
                close_file(p);
                if (next == Next::Leave) return;
                break;
            }
            case I_MOORING: {
                std::string text;
                st = 0;
                // The reader sets components 1, 2, 3 and 6 of the position. Roll and pitch are
                // then zeroed and the line views relinked, whether or not the read succeeded.
                READ_SYSTEM_FILE(p.file, p.out, p.position[0], p.position[1], p.position[2],
                                 p.position[5], text, st);
                p.position[3] = 0.0f;
                p.position[4] = 0.0f;
                LINK_LINE_VIEWS();
                if (st == 0) {
                    MOORING_PRESENT() = 1;
                    report_system(p, "* Mooring system data", text);
                } else {
                    MOORING_PRESENT() = 0;
                    not_read(p, 17, "Mooring system data have not been read");
                    if (after_failure(status) == Next::Leave) {
                        close_file(p);
                        return;
                    }
                }
                close_file(p);
                press_return();
                break;
            }
            case I_LINE_RAO: {
                st = 0;
                LINE_RAO_DATA& r = line_rao_data();
                READ_LINE_RAO_SECTION(r, p.out, p.file, st);
                if (st == 0) {
                    LINE_RAO_PRESENT() = 1;
                    // The reader's text characters are copied into a string for the report.
                    report_system(p, "* Line dynamics transfer func.", std::string(r.text.begin(), r.text.end()));
                } else {
                    LINE_RAO_PRESENT() = 0;
                    not_read(p, 10, "Line dynamics transfer functions have not been read");
                    if (after_failure(status) == Next::Leave) return;
                }
                press_return();
                break;
            }
            case I_THRUSTERS: {
                std::string text;
                st = 0;
                THRUSTER_ARRAYS& t = thruster_arrays();
                RTHRUS(p.file, p.out, MAX_FILE_THRUSTERS, t, THRUSTER_SPLIT_LENGTH, text, st);
                if (st == 0) {
                    THRUSTERS_PRESENT() = 1;
                    t.dp_work_status = 0;
                    report_system(p, "* Thruster data", text);
                } else {
                    THRUSTERS_PRESENT() = 0;
                    // A failed read clears the thruster count as well as the presence flag.
                    t.nthrus = 0;
                    not_read(p, 11, "Thruster data were not read");
                    if (after_failure(status) == Next::Leave) {
                        close_file(p);
                        return;
                    }
                }
                close_file(p);
                press_return();
                break;
            }
            case I_ATA: {
                std::string text;
                st = 0;
                THRUSTER_ARRAYS& t = thruster_arrays();
                ATA_SYSTEM& a = ata_system();
                READ_ATA_SECTION(p.file, p.out, text, a, t, st);
                // A failed read marks both the ATA state and the DP flag as not defined.
                if (st != 0) {
                    // Half-read matrices are not used: the DP system is undefined.
                    a.ata_state = ATA_NOT_DEFINED;
                    DP_FLAG() = ATA_NOT_DEFINED;
                    not_read(p, 13, "ATA system data were not read");
                    close_file(p);
                    if (after_failure(status) == Next::Leave) return;
                    break;
                }
                // With no mode in the control mask the data are reported as an error, and the ATA
                // state and DP flag stay as the reader left them.
                if (t.control_mask(1) + t.control_mask(2) + t.control_mask(3) == 0) {
                    const std::string mask = fio::list_directed(
                        {int(t.control_mask(1)), int(t.control_mask(2)), int(t.control_mask(3))});
                    TVQERR("REASYS", 12,
                           {std::string_view(" At least one mode must be controlled by ATA system."),
                            std::string_view(" Control mask =" + mask)},
                           SEVERITY_ERROR, p.out);
                    press_return();
                    close_file(p);
                    break;
                }
                report_system(p, "* ATA system data", text);
                text_block(1, 1, {"ATA system may be ON or OFF"});
                int answer = 0;
                st = 0;
                // The answer value itself becomes the ATA state and the DP flag. The question's
                // default is 1.
                YESNO(ifile, iresu, ru, "Is ATA system ON ?", 1, answer, st);
                close_file(p);
                if (st < 0) {
                    status = st;
                    return;
                }
                a.ata_state = answer;
                DP_FLAG() = a.ata_state;
                break;
            }
            case I_CURVES: {
                int nsets = 0;
                st = 0;
                READ_CURVE_SECTION(p.file, p.out, curve_sets(), MAX_CURVE_SETS, nsets,
                                   MAX_CURVE_POINTS, st);
                MOORING_SIZES& sz = mooring_sizes();
                // The sizes are recorded whether or not the read succeeded. On failure the number
                // of sets is then set to 0.
                sz(MS_MAXCURVESETS) = MAX_CURVE_SETS;
                sz(MS_NCURVESETS) = nsets;
                sz(MS_MAXCURVEPOINTS) = MAX_CURVE_POINTS;
                sz(MS_CURVESETWORDS) = CURVE_SET_WORDS;
                if (st == 0) {
                    input_file_line(p);
                    for (int unit : {p.report, p.out}) {
                        put_line(unit, "");
                        put_line(unit, EIGHT + "* Curve data");
                        put_line(unit, EIGHT + "Number of curves read : " + fmt_I(nsets, 5));
                    }
                } else {
                    sz(MS_NCURVESETS) = 0;
                    not_read(p, 14, "Curve data have not been read");
                    if (after_failure(status) == Next::Leave) {
                        close_file(p);
                        return;
                    }
                }
                close_file(p);
                press_return();
                break;
            }
            case I_ENVIRONMENT: {
                // The unit-vector constant counts from 1, hence the -1.
                const int unit = units[UV_FILE_3 - 1];
                st = 0;
                int iftyp = 1, nrec = 0;
                if (s.environment_open) {
                    // The open file is read on; another name answered here
                    // is not opened, and the user is told so.
                    const std::string open_name = s.environment_name;
                    // The name answered is compared with the open one, ignoring case, and the kept
                    // name is then put back, so the open file stays the one read.
                    FILADM(FILADM_ASK_ONLY, FILE_ENVIRONMENT, unit, 1, s.environment_name, iftyp, nrec,
                           p.out, st);
                    const std::string answered = squeezed(s.environment_name, FILADM_NAME_LENGTH);
                    s.environment_name = open_name;
                    if (st >= 0 && !answered.empty() &&
                        upper(answered) != upper(squeezed(open_name, FILADM_NAME_LENGTH))) {
                        put_line(p.out, " Environment file " + squeezed(open_name, FILADM_NAME_LENGTH) +
                                            " is open and is read on; " + answered + " is not opened");
                    }
                } else {
                    s.environment_name = ENV_NAME;
                    FILADM(FILADM_OPEN, FILE_ENVIRONMENT, unit, 1, s.environment_name, iftyp, nrec,
                           p.out, st);
                    // A new file is read from its start: kind, first line
                    // and record count of an earlier file do not carry over.
                    if (st >= 0) reset_reaenv();
                }
                if (st < 0) {
                    if (batch()) {
                        status = -1;
                        return;
                    }
                    break;
                }
                s.environment_open = true;
                st = 0;
                // The environment reader is passed the environment-forces flag.
                REAENV(unit, 1, ENV_FORCES_VALID(), st);
                if (st < 0) {
                    // The reader has closed the file.
                    s.environment_open = false;
                    if (batch()) {
                        status = -1;
                        return;
                    }
                }
                break;
            }
            case I_RESPONSE:
                // Stores the response file on the first two file units of the unit vector. This
                // item is offered only when LTS is active.
                LTS_STORE(p.out, units[UV_FILE_1 - 1], units[UV_FILE_2 - 1]);
                break;
            // Any other choice does nothing, and the menu is shown again.
            default:
                break;
        }
    }
}

}  // namespace talvex
