// The environment file reader.
#include "menus/env_file_reader.hpp"
#include "utility/math_constants.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "services/filadm.hpp"
#include "services/io_units.hpp"
#include "services/lts.hpp"
#include "services/tvqerr.hpp"
#include "dialogue/dialogue.hpp"
#include "numerics/kinematics.hpp"
#include "menus/env_dialogue.hpp"
#include "model/env_list_input.hpp"
#include "loads/wave_spectrum_store.hpp"
#include "model/env_state.hpp"
#include "model/wind_params.hpp"
#include "numerics/tables.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "shell/windows.hpp"
#include "utility/file_names.hpp"
#include "utility/run_stop.hpp"

namespace talvex {

namespace {

// Decided once from the first non-comment line of the file: a line beginning with POSITION or
// STORM (in any case) selects that block kind, and any other line makes the file a series of
// records, with that line as the first record.
enum class Kind { Undecided,
                  Records,
                  Position,
                  Storm };

// Lives across REAENV calls, so each call reads only the next record or block and continues where
// the last call stopped in the same open file.
struct ReaderState {
    Kind kind = Kind::Undecided;
    // Set by decide_kind, so later calls go straight to the reader of the decided kind without
    // looking at the first line again.
    bool first_line_read = false;
    bool first_line_pending = false;  // record kind: the first line is the first record
    std::string first_line;
    int record_number = 0;  // records begun (messages)
    int records_read = 0;   // records completed (the records-read line)
    // The five times of the last record; a position block fills only the first four and sets the
    // fifth to zero.
    std::array<float, 5> times{};
    float wind_speed = 0.0f;
    float wind_dir_from = 0.0f;  // degrees, as read
    float current_speed = 0.0f;
    float current_dir = 0.0f;  // degrees, as read
    // Set when a position block ended at the end of the file; after that, run only closes the file
    // and returns with status 0.
    bool exhausted = false;
};

// One function-local state shared by every Reader, so the reading position belongs to the process,
// not to a reader object; reset_reaenv restores it.
ReaderState& rs() {
    static ReaderState s;
    return s;
}

// A read problem of the file that is not its clean end.
struct ReadProblem {};
// The end of the file where the next record would begin.
struct CleanEnd {};

// Only ASCII a to z are raised; every other byte is kept, so keyword tests on upper_copy ignore
// case for plain letters only.
std::string upper_copy(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Lines read as text hold at most 400 characters; lines of numbers are
// read whole (list-directed).
std::string left_adjusted(const std::string& line, bool as_text) {
    // A blank line gives an empty string, which next_line hands back as a line because is_comment
    // needs a first character.
    const std::string s = as_text ? line.substr(0, std::min(line.size(), ENVFILE_LINE_LENGTH)) : line;
    const auto p = s.find_first_not_of(" \t");
    return p == std::string::npos ? std::string() : s.substr(p);
}

// Comment lines are those whose first non-blank character is an apostrophe; an apostrophe later in
// the line does not make it a comment.
bool is_comment(const std::string& adjusted) { return !adjusted.empty() && adjusted[0] == '\''; }

// Every angle the reader stores goes through ANGLE_0_2PI after the degree-to-radian step, so file
// values outside one turn are accepted.
float reduce(float rad) { return ANGLE_0_2PI(rad); }

// Built anew by each REAENV call; it writes through references into the caller's unchanged and
// status, and keeps its file position in rs().
class Reader {
public:
    Reader(int unit, int& unchanged, int& status) : unit_(unit), unchanged_(unchanged), status_(status) {
        int iwait = 0, idisp = 0, ifile = 0, iresu = 0, ibatch = 0, level = 0, mi = 0, mo = 0,
            cin = 0, cout = 0;
        ResultUnits ru{0, 0};
        // All dialogue switches are fetched, but only the output unit and the batch flag are kept
        // for the messages and the batch stop.
        DLG_GET_SWITCHES(iwait, idisp, ifile, iresu, ru, ibatch, level, mi, mo, cin, cout);
        out_ = cout;
        batch_ = ibatch;
    }

    void run();

private:
    int unit_;
    int& unchanged_;
    int& status_;
    int out_ = 6;
    int batch_ = 0;
    long lines_ = 0;

    void say(const std::string& s) const { fio::write_line(out_, s); }
    void close_file() const {
        std::string name;
        int st = 0;
        FILADM(FILADM_CLOSE, FILE_ENVIRONMENT, unit_, 0, name, 0, 0, out_, st);
    }

    // Next line (raw); false at the end of the file; a read error is a
    // problem.
    bool raw_line(std::string& line) {
        // Both end-of-file codes count as a plain end; any other non-zero code becomes a
        // ReadProblem, which run turns into the error lines.
        const int ios = fio::read_line(unit_, line);
        if (ios == fio::IOS_EOF || ios == fio::IOS_EOF_DURING_READ) return false;
        if (ios != 0) throw ReadProblem{};
        ++lines_;
        return true;
    }
    // Next non-comment line, left-adjusted.
    bool next_line(std::string& line, bool as_text = true) {
        std::string raw;
        // Comment lines are skipped one by one until a data line or the end of the file; lines of
        // numbers are passed with as_text false so that they are not cut to the text length.
        for (;;) {
            if (!raw_line(raw)) return false;
            line = left_adjusted(raw, as_text);
            if (!is_comment(line)) return true;
        }
    }
    // n reals from the next non-comment lines (one list-directed record);
    // at_start: the end of the file before the first value is a clean end.
    void values(int n, float* v, bool at_start = false) {
        // Example: n = 12 with 8 numbers on the first line: parse_reals gives more = 8 and a code
        // other than 0 or 1, so the loop reads the next line for the remaining 4; code 1 is a bad
        // line and code 0 ends the record.
        int got = 0;
        std::string line;
        while (got < n) {
            if (!next_line(line, false)) {
                // Only an end of the file before any value of a new record is the clean end; an
                // end inside a record is a read problem.
                if (at_start && got == 0) throw CleanEnd{};
                throw ReadProblem{};
            }
            int more = 0;
            const int r = envio::parse_reals(line, n - got, v + got, more);
            got += more;
            if (r == 1) throw ReadProblem{};
            if (r == 0) break;
        }
    }

    // On failure the error is reported and status_ takes the LTS status; scripted then stops
    // before its line is applied, while the other readers ignore the result.
    bool offer(std::vector<float> values, std::vector<std::string> names) {
        int st = 0;
        LTS_PICK_ITEMS(values, names, st);
        if (st != 0) {
            TVQERR("REAENV", 1, {"LTS: Too many values to be saved"}, SEVERITY_ERROR, out_);
            status_ = st;
            return false;
        }
        return true;
    }

    void records_line() {
        say("");
        say(std::string(7, ' ') + fio::edit_I(rs().records_read, 8) + " records read from file unit" +
            fio::edit_I(unit_, 4));
    }
    void terminated_lines() {
        say("");
        say("     *** Error when reading from file containing environment data");
        say("");
        say("***");
        say("     Program terminated in routine ** REAENV **");
    }
    // The end of the file where a record would begin ends the run with the orderly exit code,
    // after the records-read line and the termination lines.
    [[noreturn]] void clean_end() {
        records_line();
        close_file();
        terminated_lines();
        RUN_STOP(EXIT_ORDERLY);
    }
    // A read problem: the error lines; a batch run ends with exit code 1,
    // an interactive one gets status -1 with the file closed.
    void problem(bool lines = true) {
        if (lines) {
            records_line();
            say("");
            say("     *** Error when reading from file containing environment data");
            say("     *** in record No." + fio::edit_I(rs().record_number, 5));
        }
        close_file();
        status_ = -1;
        if (batch_ != 0) {
            say("");
            say("***");
            say("     Program terminated in routine ** REAENV **");
            RUN_STOP(EXIT_FAILURE_END);
        }
    }
    // Used by the position reader when an expected marker line is absent; only the message and the
    // close are done, so status becomes -1 and a batch run stops.
    void marker_missing(int err, const char* text) {
        say("");
        say(std::string(7, ' ') + " *** ERROR in reading spectrum record No." +
            fio::edit_I(rs().record_number, 5));
        TVQERR("REAENV", err, {text}, SEVERITY_ERROR, out_);
        problem(false);
    }

    void decide_kind();
    void record_kind();
    void scripted(const std::string& line);
    void data_record();
    void position_block();
    void storm_record();
    void spectrum(std::vector<float>& freq, std::vector<std::vector<float>>& dens,
                  const std::vector<float>& dirs);
};

void Reader::run() {
    // status_ starts at 0 and is changed only by a problem, a refused LTS pick, a menu abort or
    // the status of a scripted dialogue.
    status_ = 0;
    if (rs().exhausted) {
        close_file();
        return;
    }
    try {
        // The first call on a file decides the kind; a file with no data line at all takes the
        // clean-end path here.
        if (!rs().first_line_read) decide_kind();
        switch (rs().kind) {
            case Kind::Records: record_kind(); break;
            case Kind::Position: position_block(); break;
            case Kind::Storm: storm_record(); break;
            default: break;
        }
    } catch (const CleanEnd&) {
        clean_end();
    } catch (const ReadProblem&) {
        problem();
    }
}

void Reader::decide_kind() {
    std::string line;
    if (!next_line(line)) throw CleanEnd{};
    rs().first_line_read = true;
    const std::string u = upper_copy(line);
    // rfind with position 0 tests whether the upper-case line begins with the keyword; the header
    // line of a block kind is consumed and not used as data.
    if (u.rfind("POSITION", 0) == 0) {
        rs().kind = Kind::Position;
    } else if (u.rfind("STORM", 0) == 0) {
        rs().kind = Kind::Storm;
    } else {
        rs().kind = Kind::Records;
        rs().first_line_pending = true;
        rs().first_line = line;
    }
}

// ---- record kind --------------------------------------------------------------
void Reader::record_kind() {
    std::string line;
    // The line decide_kind has read is used once, as the first record, instead of reading a
    // further line.
    if (rs().first_line_pending) {
        rs().first_line_pending = false;
        line = rs().first_line;
    } else if (!next_line(line)) {
        throw CleanEnd{};
    }
    const std::string u = upper_copy(line);
    // A line holding WI, CU, WA or SW anywhere, in any case, is a scripted record; the upper-case
    // copy is passed on, so its answers reach the dialogue in upper case.
    const bool script = u.find("WI") != std::string::npos || u.find("CU") != std::string::npos ||
                        u.find("WA") != std::string::npos || u.find("SW") != std::string::npos;
    if (script)
        scripted(u);
    else
        data_record();
}

void Reader::scripted(const std::string& line) {
    ++rs().record_number;
    float t[5];
    int got = 0;
    // The line must begin with all five times; fewer numbers before the first word make the record
    // a read problem.
    if (envio::parse_reals(line, 5, t, got) != 0) throw ReadProblem{};
    std::copy(t, t + 5, rs().times.begin());
    if (!offer({t[0], t[1], t[2], t[3], t[4]},
               {"TIME1 on ENVFIL", "TIME2 on ENVFIL", "TIME3 on ENVFIL", "TIME4 on ENVFIL",
                "TIME5 on ENVFIL"}))
        return;
    std::vector<std::string> words;
    int count = 0;
    SPLIT_WORDS(line, words, count, 60, 20);

    const int level = DLG_GET_SWITCH(SW_LEVEL);
    // The answers need one more macro level, so the current level must be below the maximum.
    if (level >= DLG_MAX_MACRO_LEVELS) {
        TVQERR("REAENV", 5, {"Scripted line needs a free macro level"}, SEVERITY_ERROR, out_);
        status_ = -1;
        return;
    }
    // The answers of the line are read as a macro from a file held in
    // memory: the line is applied whatever the scratch folder is like.
    const int scratch = DLG_GET_SWITCH(SW_FIRST_MACRO_UNIT) + level;
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Scratch;
    o.in_memory = true;
    if (const int ost = fio::open(scratch, "", o); ost != 0) {
        // The file is right: what failed is said as such.
        const std::string text = "The scripted line of record No." + fio::edit_I(rs().record_number, 5) +
                                 " of the environment file cannot be applied: " + io_error_text(ost);
        TVQERR("REAENV", 7, {text}, SEVERITY_ERROR, out_);
        message_box(BOX_ERROR, text, static_cast<int>(text.size()));
        problem(false);
        return;
    }
    // The words after the five times become one answer per line, and a final " 0" ends the
    // dialogue; example: a line with three words after the times gives three answer lines and "
    // 0".
    for (int k = 5; k < count; ++k) fio::write_line(scratch, " " + rtrim(words[static_cast<std::size_t>(k)]));
    fio::write_line(scratch, " 0");
    // Rewound so that ENVIRO reads the answers from the first line.
    fio::rewind(scratch);

    // The level and the two macro switches are saved, then set so that ENVIRO takes its answers
    // from the scratch unit; caller_state gives ENVIRO the redirection flag and the saved values.
    const int macro_in = DLG_GET_SWITCH(SW_MACRO_IN);
    const int macro_out = DLG_GET_SWITCH(SW_MACRO_OUT);
    DLG_SET_SWITCH(SW_LEVEL, level + 1);
    DLG_SET_SWITCH(SW_MACRO_IN, 1);
    DLG_SET_SWITCH(SW_MACRO_OUT, 0);
    int st = 0;
    try {
        ENVIRO(unchanged_, {1, level, macro_in, macro_out}, st);
    } catch (...) {
        DLG_SET_SWITCH(SW_LEVEL, int(level));
        DLG_SET_SWITCH(SW_MACRO_IN, int(macro_in));
        DLG_SET_SWITCH(SW_MACRO_OUT, int(macro_out));
        fio::close(scratch);
        throw;
    }
    DLG_SET_SWITCH(SW_LEVEL, int(level));
    DLG_SET_SWITCH(SW_MACRO_IN, int(macro_in));
    DLG_SET_SWITCH(SW_MACRO_OUT, int(macro_out));
    fio::close(scratch);
    // A scripted record counts as read only after ENVIRO returns, and its status becomes the
    // caller's status.
    ++rs().records_read;
    status_ = st;
}

void Reader::data_record() {
    // The record's first line has already been read for the kind test, so the file is moved back
    // one line and values reads it again as numbers.
    fio::backspace(unit_);
    static const std::vector<std::string> items{"Pierson Moskowitz", "Jonswap",
                                                "Double-peaked Spectrum"};
    int ifile = 0, iresu = 0, choice = 3, st = 0;
    ResultUnits ru{0, 0};
    // The spectrum type is asked for each data record, with the third item preset; an abort
    // returns its negative status before the record number is raised, and the file stays moved
    // back, so the next call reads the same record again.
    MENU(ifile, iresu, ru, "SPECTRUM TYPE", 3, items, 0, choice, st);
    if (st < 0) {
        status_ = st;
        return;
    }
    const int type = choice == 1 ? SPECTRUM_PM2 : choice == 2 ? SPECTRUM_JONSWAP
                                                              : SPECTRUM_DPS;
    ++rs().record_number;
    float v[12];
    // The twelve values are the five times, wind speed and direction, Hs, peak period, wave
    // direction, then current speed and direction, with directions in degrees.
    values(12, v);
    std::copy(v, v + 5, rs().times.begin());
    WindParams& w = wind_params();
    w.mean_speed = v[5];
    w.direction = reduce(v[6] * RAD_PER_DEG_F);
    CurrentProfile& c = current_profile();
    c.current_speed = v[10];
    c.current_direction = reduce(v[11] * RAD_PER_DEG_F);
    int t = 0, cos_power = 0;
    EnvParameters p{};
    float dir = 0, sh = 0, stp = 0, ssd = 0, sdir = 0;
    // The stored environment is read first so that the cosine power and the swell values are
    // written back unchanged; only the type, Hs, period, gamma and wave direction come from the
    // record.
    GET_ENVIRONMENT(&t, p, &cos_power, &dir, &sh, &stp, &ssd, &sdir);
    p.Hs() = v[7];
    // The record gives the peak period; PM-2 takes the zero-crossing period.
    if (type == SPECTRUM_PM2)
        p.Tz() = v[8] / 1.408f;
    else
        p.Tp() = v[8];
    // Only the JONSWAP type derives gamma, from the Hs and peak period just set.
    if (type == SPECTRUM_JONSWAP) p.gamma() = GAMJON(p.Hs(), p.Tp());
    SET_ENVIRONMENT(type, &p, cos_power, reduce(v[9] * RAD_PER_DEG_F), sh, stp, ssd, sdir);
    unchanged_ = 0;
    ++rs().records_read;
    offer({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]},
          {"TIME1 on ENVFIL", "TIME2 on ENVFIL", "TIME3 on ENVFIL", "TIME4 on ENVFIL",
           "TIME5 on ENVFIL", "Wind speed (m/s)",
           "Wind propagation direction from global X1 dir. (deg)", "Sign. wave height (m)",
           type == SPECTRUM_PM2 ? "Zero crossing period (s)" : "Peak wave period (s)",
           "Wave propagation direction from global X1 dir. (deg)", "Current speed (m/s)",
           "Current propagation direction from global X1 dir. (deg)"});
}

// ---- position kind --------------------------------------------------------------
namespace {
// key_upper must already be upper case, since only the line is raised.
bool contains_nocase(const std::string& line, const std::string& key_upper) {
    return upper_copy(line).find(key_upper) != std::string::npos;
}
// The words after the first colon, as numbers while they decode.
std::vector<float> numbers_after_colon(const std::string& line) {
    std::vector<float> v;
    const auto c = line.find(':');
    if (c == std::string::npos) return v;
    std::vector<std::string> words;
    int count = 0;
    SPLIT_WORDS(line.substr(c + 1), words, count, 60, 20);
    for (int k = 0; k < count; ++k) {
        float x = 0.0f;
        if (!envio::to_real(rtrim(words[static_cast<std::size_t>(k)]), x)) break;
        v.push_back(x);
    }
    return v;
}
}  // namespace

void Reader::position_block() {
    ++rs().record_number;
    std::string raw;
    // "Year" within the next two lines (comment lines count).
    bool found = false;
    // Raw lines are read here, so comment lines count towards the two lines searched; an end of
    // the file before the first of them is the clean end.
    for (int k = 0; k < 2 && !found; ++k) {
        if (!raw_line(raw)) {
            if (k == 0) throw CleanEnd{};
            break;
        }
        found = contains_nocase(raw, "YEAR");
    }
    if (!found) return marker_missing(2, "'Year' not found in input file");
    {
        const auto v = numbers_after_colon(raw);
        // With fewer than four numbers after the colon, the times of the previous block are kept.
        if (v.size() >= 4) {
            for (int i = 0; i < 4; ++i) rs().times[static_cast<std::size_t>(i)] = v[static_cast<std::size_t>(i)];
            rs().times[4] = 0.0f;
        }
    }
    found = false;
    for (int k = 0; k < 2 && !found; ++k) {
        if (!raw_line(raw)) break;
        found = contains_nocase(raw, "WIND DIR");
    }
    if (!found) return marker_missing(3, "'Wind dir' not found in input file");
    {
        const auto c = raw.find(':');
        std::vector<std::string> words;
        int count = 0;
        if (c != std::string::npos) SPLIT_WORDS(raw.substr(c + 1), words, count, 60, 20);
        auto num = [&](int k, float& x) {
            float y = 0.0f;
            if (!envio::to_real(rtrim(words[static_cast<std::size_t>(k)]), y)) throw ReadProblem{};
            x = y;
        };
        // Wind direction (from) and speed are words 1 and 2 after the colon; current speed and
        // direction are words 5 and 6, read only when the line has at least nine words; a
        // non-number in these places is a read problem.
        if (count >= 2) {
            num(0, rs().wind_dir_from);
            num(1, rs().wind_speed);
        }
        if (count >= 9) {
            num(4, rs().current_speed);
            num(5, rs().current_dir);
        }
    }
    // The very next line holds the directions.
    if (!raw_line(raw) || !contains_nocase(raw, "FR / DIR"))
        return marker_missing(4, "'fr / dir' not found in input file");
    std::vector<float> dirs;
    {
        const std::string u = upper_copy(raw);
        const auto p = u.find("FR / DIR");
        std::vector<std::string> words;
        int count = 0;
        // The directions are the numbers after the 8-character marker; every word must decode, or
        // the block is a read problem.
        SPLIT_WORDS(raw.substr(p + 8), words, count, 200, 20);
        for (int k = 0; k < count; ++k) {
            float x = 0.0f;
            if (!envio::to_real(rtrim(words[static_cast<std::size_t>(k)]), x)) throw ReadProblem{};
            dirs.push_back(x);
        }
    }
    const int ndir = static_cast<int>(dirs.size());
    if (ndir < 1 || ndir > ENVFILE_MAX_DIRECTIONS) {
        TVQERR("REAENV", 6, {"Too many directions or frequencies in spectrum block"},
               SEVERITY_ERROR, out_);
        throw ReadProblem{};
    }
    // Frequency rows until one cannot be read.
    std::vector<float> freq;
    std::vector<std::vector<float>> dens;
    // A row holds the frequency in Hz followed by one density for each direction.
    std::vector<float> row(static_cast<std::size_t>(ndir + 1));
    bool at_end = false;
    for (;;) {
        int got = 0, used = 0;
        bool ok = false;
        // One row may run over several lines; used counts them so that a row that cannot be read
        // can be given back to the file.
        for (;;) {
            if (!raw_line(raw)) {
                at_end = true;
                break;
            }
            ++used;
            int more = 0;
            const int r = envio::parse_reals(raw, ndir + 1 - got, row.data() + got, more);
            got += more;
            if (r == 1) break;
            if (r == 0) {
                ok = true;
                break;
            }
        }
        if (!ok) {
            if (!at_end)
                for (int k = 0; k < used; ++k) fio::backspace(unit_);
            break;
        }
        if (static_cast<int>(freq.size()) >= ENVFILE_MAX_FREQUENCY_ROWS) {
            TVQERR("REAENV", 6, {"Too many directions or frequencies in spectrum block"},
                   SEVERITY_ERROR, out_);
            throw ReadProblem{};
        }
        // Hz to rad/s and per Hz to per rad/s; example: 0.1 Hz with 6.283 m²/Hz gives 0.628 rad/s
        // with 1 m²s/rad.
        freq.push_back(row[0] * TWO_PI_F);
        std::vector<float> d(static_cast<std::size_t>(ndir));
        for (int j = 0; j < ndir; ++j) d[static_cast<std::size_t>(j)] = row[static_cast<std::size_t>(j + 1)] / TWO_PI_F;
        dens.push_back(std::move(d));
    }
    // At least one row is needed, and the last frequency must be positive because it sets the step
    // of the resampling.
    if (freq.empty() || freq.back() <= 0.0f) throw ReadProblem{};
    // A block ended by the end of the file closes it, and the exhausted flag makes the next call
    // only close.
    if (at_end) {
        close_file();
        rs().exhausted = true;
    }
    WindParams& w = wind_params();
    w.mean_speed = rs().wind_speed;
    w.reference_height = 10.0f;
    // The file gives the direction the wind comes from; adding 180 degrees turns it into a
    // propagation direction, for example 270 degrees from becomes 450 degrees, reduced by
    // ANGLE_0_2PI.
    w.direction = reduce((rs().wind_dir_from + 180.0f) * RAD_PER_DEG_F);
    w.spectrum_type = 'I';
    CurrentProfile& c = current_profile();
    c.current_speed = rs().current_speed;
    c.current_direction = reduce(rs().current_dir * RAD_PER_DEG_F);
    // The spectrum directions are turned by 180 degrees in the same way as the wind.
    for (float& d : dirs) d = reduce((d + 180.0f) * RAD_PER_DEG_F);
    spectrum(freq, dens, dirs);
    ++rs().records_read;
    const auto& t = rs().times;
    // The directions are reported in degrees after the turn and the reduction, and the fifth time
    // is reported as a dummy zero.
    offer({t[0], t[1], t[2], t[3], 0.0f, w.mean_speed, w.direction * DEG_PER_RAD_F, c.current_speed,
           c.current_direction * DEG_PER_RAD_F},
          {"TIME1 on ENVFIL", "TIME2 on ENVFIL", "TIME3 on ENVFIL", "TIME4 on ENVFIL",
           "TIME5 (dummy)", "Wind speed (m/s)", "Wind propagation direction (deg)",
           "Current speed (m/s)", "Current propagation direction from (deg)"});
}

// ---- storm kind ---------------------------------------------------------------
void Reader::storm_record() {
    ++rs().record_number;
    float head[2];
    // Only an end of the file before the first value of the block is the clean end; any later end
    // is a read problem.
    values(2, head, true);
    float ana[4], valid[4], fc[1], cur[2], wind[2];
    values(4, ana);
    values(4, valid);
    values(1, fc);
    values(2, cur);
    values(2, wind);
    constexpr int ND = ENVFILE_MAX_DIRECTIONS;
    float dl[ND + 1];
    // The direction line holds ENVFILE_MAX_DIRECTIONS + 1 values; its first value is skipped when
    // the directions are stored.
    values(ND + 1, dl);
    std::vector<float> dirs(ND), freq(ND);
    std::vector<std::vector<float>> dens(ND, std::vector<float>(ND));
    float row[ND + 1];
    // A storm block has exactly as many frequency rows as directions, each row a frequency in Hz
    // followed by one density for each direction.
    for (int i = 0; i < ND; ++i) {
        values(ND + 1, row);
        freq[static_cast<std::size_t>(i)] = row[0] * TWO_PI_F;
        // Densities of the storm files are divided by the number of
        // directions.
        for (int j = 0; j < ND; ++j)
            dens[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = row[j + 1] / 36.0f;
    }
    if (freq.back() <= 0.0f) throw ReadProblem{};
    CurrentProfile& c = current_profile();
    c.current_speed = cur[0];
    // The current direction is stored as read (going to); the wind direction (coming from) is
    // turned by pi into a propagation direction.
    c.current_direction = reduce(cur[1] * RAD_PER_DEG_F);
    WindParams& w = wind_params();
    w.mean_speed = wind[0];
    w.reference_height = 10.0f;
    w.direction = reduce(wind[1] * RAD_PER_DEG_F + PI_F);
    w.spectrum_type = 'I';
    for (int j = 0; j < ND; ++j) dirs[static_cast<std::size_t>(j)] = reduce(dl[j + 1] * RAD_PER_DEG_F);
    spectrum(freq, dens, dirs);
    ++rs().records_read;
    offer({head[0], head[1], ana[0], ana[1], ana[2], ana[3], valid[0], valid[1], valid[2],
           valid[3], fc[0], cur[0], cur[1], wind[0], wind[1]},
          {"LON", "LAT", "YEAR_ANA", "MONTH_ANA", "DAY_ANA", "TIME_ANA", "YEAR_VALID",
           "MONTH_VALID", "DAY_VALID", "TIME_VALID", "FC_HOURS", "CURSPEED (m/s)",
           "CURDIR (deg) - going to", "WINSPEED (m/s)", "WINDIR(deg) - coming from"});
}

// The frequency rows (rad/s, densities per rad/s) resampled on an even
// step and handed to the wave spectrum store.  A zero-density row at 0.99
// times the first frequency goes before the file's rows.
void Reader::spectrum(std::vector<float>& freq, std::vector<std::vector<float>>& dens,
                      const std::vector<float>& dirs) {
    const int ndir = static_cast<int>(dirs.size());
    // One row more than the file gives, for the zero-density row put first; example: 30 rows give
    // nfre = 31.
    const int nfre = static_cast<int>(freq.size()) + 1;
    std::vector<float> x(static_cast<std::size_t>(nfre));
    // Densities are laid out column by column, row i of direction j at i + j * nfre; row 0 stays
    // zero.
    std::vector<float> tab(static_cast<std::size_t>(nfre) * static_cast<std::size_t>(ndir), 0.0f);
    x[0] = 0.99f * freq[0];
    for (int i = 1; i < nfre; ++i) {
        x[static_cast<std::size_t>(i)] = freq[static_cast<std::size_t>(i - 1)];
        for (int j = 0; j < ndir; ++j)
            tab[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(nfre)] =
                dens[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j)];
    }
    // At least NUMSPEC_MIN_RESAMPLED points: with nfre = 31, n = 100 and dw is the last frequency
    // divided by 100, so the last sample falls on the last frequency.
    const int n = nfre > NUMSPEC_MIN_RESAMPLED ? nfre : NUMSPEC_MIN_RESAMPLED;
    const float dw = x[static_cast<std::size_t>(nfre - 1)] / static_cast<float>(n);
    // Row 1 holds the directions in columns 2 onwards; rows 2 to n+1 hold the frequency in column
    // 1 and the interpolated densities after it.
    SpectrumTable S(n + 1, ndir + 1);
    const StridedView<const float> xtab(x.data(), nfre);
    const StridedView2<const float> table(tab.data(), nfre, ndir);
    std::vector<float> yout(static_cast<std::size_t>(ndir)), slopes(static_cast<std::size_t>(ndir));
    // The hint carries the last interval found from one frequency to the next, as the samples rise
    // with q.
    int hint = 1;
    for (int q = 1; q <= n; ++q) {
        const float w = static_cast<float>(q) * dw;
        S(q + 1, 1) = w;
        INTERP_COLUMN_HINT(StridedView<float>(yout), StridedView<float>(slopes), w, xtab, table,
                           nfre, hint);
        for (int j = 0; j < ndir; ++j) S(q + 1, j + 2) = yout[static_cast<std::size_t>(j)];
    }
    for (int j = 0; j < ndir; ++j) S(1, j + 2) = dirs[static_cast<std::size_t>(j)];
    // The environment names the stored table's own numbers of directions
    // and frequencies (its printout shows them), not the parameters of an
    // earlier analytical spectrum.
    int type = 0;
    EnvParameters p{};
    GET_ENVIRONMENT(&type, p);
    p.directions() = static_cast<float>(ndir);
    p.frequencies() = static_cast<float>(n);
    // The spectrum type becomes numeric before the resampled table itself is stored.
    SET_ENVIRONMENT(SPECTRUM_NUMERIC, &p);
    SET_WAVESPECTRUM(S);
    unchanged_ = 0;
}

}  // namespace

void REAENV(int unit, int formatted, int& unchanged, int& status) {
    (void)formatted;
    Reader r(unit, unchanged, status);
    r.run();
}

// Returns the reader to the start state, so the next call decides the kind again from the first
// line of its file.
void reset_reaenv() { rs() = ReaderState{}; }

}  // namespace talvex
