#include "hydro/readers/rmawam.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "hydro/readers/wamit_text.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "services/tvqerr.hpp"
#include "utility/text_words.hpp"
#include "utility/physical_constants.hpp"

namespace talvex::wamit_mass {
namespace {

using wamit::LineSource;

constexpr std::size_t kTextLength = 132;
constexpr int kAddedMassWindow = 20;
constexpr int kBodyModes = 6;         // the rigid-body modes of body 1 in the tables of a log
constexpr float kSeaWater = 1025.0f;  // kg/m3, where the log gives no density

// Thrown after the failure lines were written; RMAWAM returns status 1.
struct Failed {};

// The log, line by line, with the failure lines of a read error or the end
// of the file.
class Log {
public:
    Log(int lun, int iuerr) : lines_(lun), msg_{iuerr, "**r*  ERROR RETURN FROM RMAWAM  ***", lun} {}

    // The next line, cut at 132 characters; at the end of the file or after
    // a read error the lines are written and Failed is thrown.
    const std::string& next() {
        if (!next_or_end(raw_)) ended();
        return raw_;
    }
    [[noreturn]] void ended() {
        msg_.end_of_file(lines_.lines());
        throw Failed{};
    }
    // As next(), but false at the end of the file (no lines written).
    bool next_or_end(std::string& line) {
        const int st = lines_.read(line);
        if (st == fio::IOS_EOF) return false;
        if (st != 0) fail_read(st);
        if (line.size() > wamit::LOG_LINE_LENGTH) line.resize(wamit::LOG_LINE_LENGTH);
        return true;
    }
    // The line is read again next.
    void put_back(const std::string& line) { lines_.put_back(line); }
    [[noreturn]] void fail_read(int st) {
        msg_.read_error(st);
        throw Failed{};
    }
    [[noreturn]] void missing(std::string_view text) {
        msg_.missing(text);
        throw Failed{};
    }
    // The failure lines of the shared readers of the log, then failed().
    const wamit::LogMessages& messages() const { return msg_; }
    [[noreturn]] void failed() { throw Failed{}; }
    LineSource& source() { return lines_; }

private:
    LineSource lines_;
    wamit::LogMessages msg_;
    std::string raw_;
};

bool contains(const std::string& line, std::string_view text) { return line.find(text) != std::string::npos; }

// The mass unit factor from the density: 1025 / rho snapped to a power of
// 1000 when within 10 % of it.
float mass_unit_factor(float density) {
    const float r = 1025.0f / density;
    if (r > 0.0009f && r < 0.0011f) return 0.001f;
    if (r > 0.9f && r < 1.1f) return 1.0f;
    if (r > 900.0f && r < 1100.0f) return 1000.0f;
    if (r > 900000.0f && r < 1100000.0f) return 1000000.0f;
    return r;
}

// n values of a text read list-directed; false when one is missing or no number.
bool values_of(std::string_view text, float* v, int n) {
    wamit::Tokens tokens(text);
    std::string_view t;
    for (int k = 0; k < n; ++k)
        if (!tokens.next(t) || !wamit::parse_real(t, v[k])) return false;
    return true;
}

// The 6 x 6 positions of the run's degrees of freedom.
int dof_index(int n, int k) { return n == 6 ? k : (k == 1 ? 1 : k == 2 ? 2
                                                                       : 6); }

struct Header {
    std::string ident;      // identification text, squeezed
    float reference = 0;    // reference period
    bool infinite = false;  // the run has the infinite period (zero frequency)
    bool density_given = true;
    float gravity = GRAVITY_F, length = 1.0f, density = 0, factor = 1.0f;
};

// "Input from": the next line, first 50 characters squeezed, becomes the
// identification text (only the first such line counts).
void look_for_ident(Log& log, std::string& line, Header& h, bool& have_ident) {
    if (have_ident || !contains(line, "Input from")) return;
    line = log.next();
    h.ident = squeezed(line, 50);
    have_ident = true;
}

// The header: identification, the POTEN period list and the gravity,
// length scale and density lines after it.  Leaves in `line` the last line
// read (the density line).
void read_header(Log& log, Header& h, std::string& line) {
    bool have_ident = false;
    for (;;) {
        if (!log.next_or_end(line)) log.missing("POTEN");
        look_for_ident(log, line, h, have_ident);
        if (contains(line, "POTEN")) break;
    }
    std::vector<wamit::ListedPeriod> periods;
    const int st = wamit::read_period_list(log.source(), periods, line);
    if (st == fio::IOS_EOF) log.ended();
    if (st != 0) log.fail_read(st);
    line = wamit::log_line(line);
    bool any = false;
    for (const wamit::ListedPeriod& listed : periods) {
        // The infinite (-1) and zero periods never count as the reference.
        const float period = listed.period;
        if (period < 0.0f) h.infinite = true;
        if (period > 0.0f && (!any || period > h.reference)) h.reference = period, any = true;
    }
    if (!any) log.missing("POTEN");
    // Gravity and length scale, then depth and density on the next line,
    // judged as the motion and drift imports judge them.  A value that
    // cannot be read is refused: the masses would be scaled with a value
    // the log does not give.
    for (;; line = log.next()) {
        look_for_ident(log, line, h, have_ident);
        if (contains(line, "Gravity:")) break;
    }
    wamit::GeneralData data;
    data.gravity = h.gravity;
    data.length_scale = h.length;
    if (!wamit::read_gravity_line(line, data, log.messages())) log.failed();
    line = log.next();
    if (!wamit::read_depth_line(line, data, log.messages())) log.failed();
    h.gravity = data.gravity;
    h.length = data.length_scale;
    // Many logs give no density: sea water, said in the messages.
    h.density_given = data.density_given;
    h.density = data.density_given ? data.density : kSeaWater;
    h.factor = mass_unit_factor(h.density);
}

// The warnings of a log whose units are not those of the program: no
// density, or a gravity (a log in feet) or density that is no SI value, so
// that the masses are scaled by a factor that is no power of 1000.
void warn_units(const Header& h, int lun, int iuerr) {
    const std::string log = wamit::unit_file_name(lun);
    if (!h.density_given) {
        const std::string first = " Water density not given in file " + log;
        const std::string second = " 1025 kg/m3 taken for the masses";
        TVQERR("RMAWAM", 1, {std::string_view(first), std::string_view(second)}, SEVERITY_WARNING, iuerr);
    }
    const float f = h.factor;
    const bool snapped = f == 0.001f || f == 1.0f || f == 1000.0f || f == 1000000.0f;
    if (wamit::not_si_gravity(h.gravity) || !snapped) {
        std::vector<std::string> further;
        if (!snapped)
            further.push_back(" Masses scaled by " + fio::edit_G(f, 13, 5) + " from the water density " +
                              fio::edit_G(h.density, 13, 5));
        wamit::warn_not_si("RMAWAM", 2, h.gravity, log, iuerr, further);
    }
}

// The value after the first "=" of a "Wave period" line (the line itself
// when it is no such line: nothing).
std::string_view period_text(const std::string& line) {
    const std::size_t at = line.find("Wave period");
    if (at == std::string::npos) return {};
    const std::size_t eq = line.find('=', at);
    if (eq == std::string::npos) return {};
    return wamit::tail(line, eq + 1);
}

// True for the "Wave period" line of the block of the infinite period.
bool infinite_block(const std::string& line) {
    wamit::Tokens tokens(period_text(line));
    std::string_view t;
    return tokens.next(t) && t == "infinite";
}

// True for the "Wave period" line of the block of period `reference`.
bool period_block(const std::string& line, float reference, float tolerance) {
    float period = 0;
    return wamit::first_real(period_text(line), period) == 0 && std::fabs(period - reference) <= tolerance;
}

// What the log's body data before its first period block tell of its
// bodies: the numbers of the "Body number" lines (a log of several bodies
// numbers them), the positions (XBODY) and the restoring blocks.  The
// modes of the tables do not tell: a body's generalised modes follow its
// six.
struct Bodies {
    int numbered = 0, positions = 0, restoring_blocks = 0;
    void see(const std::string& line) {
        if (contains(line, "XBODY")) ++positions;
        const std::size_t at = line.find("Body number: N=");
        if (at == std::string::npos) return;
        wamit::Tokens tokens(wamit::tail(line, at + 15));
        std::string_view t;
        int number = 0;
        if (tokens.next(t) && wamit::parse_int(t, number)) numbered = std::max(numbered, number);
    }
    int count() const { return std::max({numbered, positions, restoring_blocks}); }
};

// The added mass of the period block whose line was read last: the
// "ADDED-MASS" tables among the next 20 lines of the block (a further
// "Wave period" line begins the next block and ends the search), made
// dimensional, into work.  A table ends at its first line that is no
// record I, J, A; only the pairs of body 1 (modes 1 to 6) are kept.  True
// when a table was read.
bool read_added_mass(Log& log, const Header& h, float (&work)[6][6]) {
    const float f = h.factor, rho = h.density, L = h.length;
    const float a3 = f * rho * L * L * L, a4 = L * a3, a5 = L * a4;
    for (auto& row : work) std::fill(std::begin(row), std::end(row), 0.0f);
    std::string line;
    bool table = false;
    for (int looked = 0; looked < kAddedMassWindow; ++looked) {
        // The end of the file after a table ends the search.
        if (!log.next_or_end(line)) {
            if (table) return true;
            log.ended();
        }
        if (contains(line, "Wave period")) {
            log.put_back(line);
            break;
        }
        if (!contains(line, "ADDED-MASS")) continue;
        table = true;
        log.next();
        log.next();
        for (;;) {
            // One row a line: I, J, A (and B, not used).
            if (!log.next_or_end(line)) return table;
            int i = 0, j = 0;
            float a = 0;
            std::string_view ti, tj, ta;
            wamit::Tokens tokens(line);
            if (!tokens.next(ti) || !tokens.next(tj) || !tokens.next(ta) || !wamit::parse_int(ti, i) ||
                !wamit::parse_int(tj, j) || !wamit::parse_real(ta, a)) {
                log.put_back(line);
                break;
            }
            if (i < 1 || i > kBodyModes || j < 1 || j > kBodyModes) continue;
            work[i - 1][j - 1] = a * (i <= 3 && j <= 3 ? a3 : (i >= 4 && j >= 4 ? a5 : a4));
        }
    }
    return table;
}

// The restoring coefficients after a "gravitational restoring" line: the
// three lines after it, each read from the position after the first colon
// of the first of them.  A value that fails to read ends the reading there
// (the entries written so far stay).
void read_restoring(Log& log, const Header& h, HydroArray<float>& restoring, std::string& stif_id,
                    std::string& line) {
    const float c2 = h.density * h.gravity * h.factor * h.length * h.length, c3 = h.length * c2, c4 = h.length * c3;
    float v[3];
    line = log.next();
    const std::size_t colon = line.find(':');
    const std::size_t p = colon == std::string::npos ? 0 : colon + 1;
    if (!values_of(wamit::tail(line, p), v, 3)) return;
    restoring(1, 1) = v[0] * c2;
    restoring(1, 2) = restoring(2, 1) = v[1] * c3;
    restoring(1, 3) = restoring(3, 1) = v[2] * c3;
    line = log.next();
    if (!values_of(wamit::tail(line, p), v, 2)) return;
    restoring(2, 2) = v[0] * c4;
    restoring(2, 3) = restoring(3, 2) = v[1] * c4;
    line = log.next();
    if (!values_of(wamit::tail(line, p), v, 1)) return;
    restoring(3, 3) = v[0] * c4;
    stif_id = pad(h.ident, kTextLength);
}

// Six records of six values, row by row, list-directed, into work.
void read_mass_matrix(Log& log, float (&work)[6][6]) {
    for (int i = 0; i < 6; ++i) {
        int got = 0;
        while (got < 6) {
            const std::string& line = log.next();
            wamit::Tokens tokens(line);
            std::string_view t;
            while (got < 6 && tokens.next(t)) {
                if (!wamit::parse_real(t, work[i][got])) log.fail_read(fio::IOS_INVALID_NUMBER);
                ++got;
            }
        }
    }
}

void read_log(int lun, int n, HydroArray<float>& total, HydroArray<float>& structure, HydroArray<float>& restoring,
              std::string& mass_id, std::string& stif_id, int iuerr) {
    Log log(lun, iuerr);
    log.source().rewind();
    float work[6][6] = {};
    Header h;
    std::string line;
    read_header(log, h, line);
    warn_units(h, lun, iuerr);
    bool have_structure = false;
    Bodies bodies;

    // Restoring and structural mass, up to the first period block.  A log of
    // several bodies gives a restoring block for each: the first is body 1's.
    for (;;) {
        bodies.see(line);
        if (contains(line, "gravitational restoring")) {
            if (bodies.restoring_blocks++ == 0) {
                read_restoring(log, h, restoring, stif_id, line);
                continue;  // the line last read is looked at again
            }
        }
        if (contains(line, "mass matrix")) {
            read_mass_matrix(log, work);
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j) structure(i, j) = h.factor * work[dof_index(n, i) - 1][dof_index(n, j) - 1];
            mass_id = pad(h.ident, kTextLength);
            have_structure = true;
            line = log.next();
            break;
        }
        if (contains(line, "Wave period")) break;  // the first period block: no mass matrix
        line = log.next();
    }
    // Further restoring blocks before the first period block tell the bodies.
    if (have_structure)
        for (; !contains(line, "Wave period"); line = log.next()) {
            bodies.see(line);
            if (contains(line, "gravitational restoring")) ++bodies.restoring_blocks;
        }
    if (!have_structure)
        fio::write_line(iuerr, "     WARNING: no mass matrix in the WAMIT log: only the added mass is read");

    // The period block: that of the infinite period (zero frequency) where
    // the run has it, else that of the reference period.  A run may list the
    // infinite period after the others, so the search goes on past the
    // reference block while the run has one.
    const float tolerance = std::max(1.0e-4f * h.reference, 5.0e-5f);
    bool at_infinite = false;
    for (;; line = log.next()) {
        if (infinite_block(line)) {
            at_infinite = true;
            break;
        }
        if (period_block(line, h.reference, tolerance)) break;
    }
    bool table = read_added_mass(log, h, work);
    bool zero_frequency = at_infinite;  // the table read is that of the infinite period
    if (!at_infinite && h.infinite) {
        float at_zero[6][6] = {};
        while (log.next_or_end(line))
            if (infinite_block(line)) {
                if (read_added_mass(log, h, at_zero)) {
                    std::copy(&at_zero[0][0], &at_zero[0][0] + 36, &work[0][0]);
                    table = zero_frequency = true;
                }
                break;
            }
    }
    if (!have_structure && !table) log.missing("mass matrix");
    // Without the infinite period's table the longest period's stands for
    // the added mass at zero frequency: said, as the body taken is.
    if (table && !zero_frequency) {
        char period[32];
        std::snprintf(period, sizeof period, "%g", static_cast<double>(h.reference));
        fio::write_line(iuerr, std::string("     WARNING: no infinite period in the WAMIT log: the added mass of period ") +
                                   period + " s is read");
    }
    if (bodies.count() > 1)
        fio::write_line(iuerr, "     WARNING: WAMIT log of " + std::to_string(bodies.count()) +
                                   " bodies: the mass data of body 1 (modes 1 to 6) are read, the others ignored");

    // Total mass: the structure, plus the added mass when a table was read.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            total(i, j) = structure(i, j) + (table ? work[dof_index(n, i) - 1][dof_index(n, j) - 1] : 0.0f);
    const char* label = !table           ? "WAMIT mass data (struct.)"
                        : have_structure ? "WAMIT mass data (struct.+amass_LF)"
                                         : "WAMIT mass data (amass_LF, no struct.)";
    mass_id = pad(label, kTextLength);
}

}  // namespace
}  // namespace talvex::wamit_mass

namespace talvex {

void RMAWAM(int lun, int n, HydroArray<float>& total, HydroArray<float>& structure, std::array<float, 3>& mass_r,
            HydroArray<float>& restoring, std::array<float, 2>& stif_r, std::string& mass_id, std::string& stif_id,
            int iuerr, int& ierr) {
    if (n != 3 && n != 6) throw std::invalid_argument("RMAWAM: degrees of freedom must be 3 or 6");
    if (total.extent(1) < n || total.extent(2) < n || structure.extent(1) < n || structure.extent(2) < n ||
        restoring.extent(1) < 3 || restoring.extent(2) < 3)
        throw std::invalid_argument("RMAWAM: matrices smaller than the degrees of freedom");
    ierr = 0;
    ERRFLAG_CLEAR();
    mass_r = {};
    stif_r = {};
    mass_id = pad("Mass from WAMIT file", wamit_mass::kTextLength);
    try {
        wamit_mass::read_log(lun, n, total, structure, restoring, mass_id, stif_id, iuerr);
    } catch (const wamit_mass::Failed&) {
        ierr = 1;
    }
}

}  // namespace talvex
