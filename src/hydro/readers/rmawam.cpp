#include "hydro/readers/rmawam.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "hydro/readers/wamit_text.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "services/tvqerr.hpp"
#include "utility/text_words.hpp"

namespace talvex {
namespace {

using wamit::LineSource;

constexpr std::size_t kTextLength = 132;
constexpr int kAddedMassWindow = 20;
constexpr int kAddedMassRows = 36;

// Thrown after the failure lines were written; RMAWAM returns status 1.
struct Failed {};

// The log, line by line, with the failure lines of a read error or the end
// of the file.
class Log {
public:
    Log(int lun, int iuerr) : lines_(lun), msg_{iuerr, "**r*  ERROR RETURN FROM RMAWAM  ***"} {}

    // The next line, cut at 132 characters; at the end of the file or after
    // a read error the lines are written and Failed is thrown.
    const std::string& next() {
        const int st = lines_.read(raw_);
        if (st == fio::IOS_EOF) {
            msg_.end_of_file(lines_.lines());
            throw Failed{};
        }
        if (st != 0) fail_read(st);
        if (raw_.size() > wamit::LOG_LINE_LENGTH) raw_.resize(wamit::LOG_LINE_LENGTH);
        return raw_;
    }
    // As next(), but false at the end of the file (no lines written).
    bool next_or_end(std::string& line) {
        const int st = lines_.read(raw_);
        if (st == fio::IOS_EOF) return false;
        if (st != 0) fail_read(st);
        if (raw_.size() > wamit::LOG_LINE_LENGTH) raw_.resize(wamit::LOG_LINE_LENGTH);
        line = raw_;
        return true;
    }
    [[noreturn]] void fail_read(int st) {
        msg_.read_error(lines_.unit(), st);
        throw Failed{};
    }
    [[noreturn]] void missing(std::string_view text) {
        msg_.missing(text);
        throw Failed{};
    }
    [[noreturn]] void impossible(std::string_view name, float value) {
        msg_.impossible(name, value, lines_.unit(), wamit::ABOVE_ZERO);
        throw Failed{};
    }
    long lines() const { return lines_.lines(); }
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
int dof_index(int n, int k) { return n == 6 ? k : (k == 1 ? 1 : k == 2 ? 2 : 6); }

struct Header {
    std::string ident;  // identification text, squeezed
    float reference = 0;  // reference period
    bool infinite = false;  // the run has the infinite period (zero frequency)
    bool density_given = true;
    float gravity = 9.81f, length = 1.0f, density = 0, factor = 1.0f;
};

constexpr float kSeaWater = 1025.0f;  // kg/m3, where the log gives no density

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
    int searched = 0;
    for (;;) {
        if (searched++ >= wamit::HEADER_SEARCH_LINES || !log.next_or_end(line)) log.missing("POTEN");
        look_for_ident(log, line, h, have_ident);
        if (contains(line, "POTEN")) break;
    }
    // The period list: one line skipped, then one period a line until a
    // line whose first word is not a number (that line is kept).
    log.next();
    bool any = false;
    for (;;) {
        line = log.next();
        wamit::Tokens tokens(line);
        std::string_view t;
        if (!tokens.next(t)) continue;  // a blank line does not end the list
        float period = 0;
        if (!wamit::parse_real(t, period)) break;
        // The infinite (-1) and zero periods never count as the reference.
        if (period < 0.0f) h.infinite = true;
        if (period > 0.0f && (!any || period > h.reference)) h.reference = period, any = true;
    }
    if (!any) log.missing("POTEN");
    // Gravity and length scale, then density on the next line, as the log
    // header reader finds them.
    for (;;) {
        look_for_ident(log, line, h, have_ident);
        const std::size_t at = line.find("Gravity:");
        if (at != std::string::npos) {
            if (wamit::first_real(wamit::tail(line, at + 8), h.gravity) == 0) {
                if (!(h.gravity > 0.0f)) log.impossible("Gravity", h.gravity);
                const std::size_t ls = line.find("Length scale");
                if (ls != std::string::npos) wamit::first_real(wamit::tail(line, ls + 13), h.length);
                if (!(h.length > 0.0f)) log.impossible("Length scale", h.length);
            }
            break;
        }
        if (searched++ >= wamit::HEADER_SEARCH_LINES) log.missing("Water density");
        line = log.next();
    }
    line = log.next();
    const std::size_t rw = line.find("Water density");
    if (rw == std::string::npos) {
        // Many logs give no density: sea water, said in the messages.
        h.density = kSeaWater;
        h.density_given = false;
    } else if (wamit::first_real(wamit::tail(line, rw + 14), h.density) != 0) {
        log.missing("Water density");
    } else if (!(h.density > 0.0f)) {
        log.impossible("Water density", h.density);
    }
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
    if (h.gravity > 9.9f || h.gravity < 9.7f || !snapped) {
        std::vector<std::string> lines{" Value of " + fio::edit_G(h.gravity, 13, 3) +
                                           " was found for the gravitational acceleration ",
                                       "in file " + log + " Not SI unit"};
        if (!snapped)
            lines.push_back(" Masses scaled by " + fio::edit_G(f, 13, 5) + " from the water density " +
                            fio::edit_G(h.density, 13, 5));
        TVQERR("RMAWAM", 2, std::span<const std::string>(lines), SEVERITY_WARNING, iuerr);
    }
}

// True for the "Wave period" line of the block of the infinite period.
bool infinite_block(const std::string& line) {
    const std::size_t at = line.find("Wave period");
    if (at == std::string::npos) return false;
    const std::size_t eq = line.find('=', at);
    if (eq == std::string::npos) return false;
    wamit::Tokens tokens(wamit::tail(line, eq + 1));
    std::string_view t;
    return tokens.next(t) && t == "infinite";
}

// True for the "Wave period" line of the block of period `reference`.
bool period_block(const std::string& line, float reference, float tolerance) {
    const std::size_t at = line.find("Wave period");
    if (at == std::string::npos) return false;
    const std::size_t eq = line.find('=', at);
    if (eq == std::string::npos) return false;
    float period = 0;
    return wamit::first_real(wamit::tail(line, eq + 1), period) == 0 && std::fabs(period - reference) <= tolerance;
}

// The added mass of the period block whose line was read last: the
// "ADDED-MASS" tables among the next 20 lines, made dimensional, into work.
// True when a table was read.
bool read_added_mass(Log& log, const Header& h, float (&work)[6][6], int iuerr, bool& warned) {
    const float f = h.factor, rho = h.density, L = h.length;
    const float a3 = f * rho * L * L * L, a4 = L * a3, a5 = L * a4;
    for (auto& row : work) std::fill(std::begin(row), std::end(row), 0.0f);
    std::string line;
    bool table = false, ended = false;
    for (int looked = 0; looked < kAddedMassWindow && !ended; ++looked) {
        line = log.next();
        if (!contains(line, "ADDED-MASS")) continue;
        table = true;
        log.next();
        log.next();
        for (int row = 0; row < kAddedMassRows; ++row) {
            // One row a line: I, J, A (and B, not used).
            int i = 0, j = 0;
            float a = 0;
            std::string_view ti, tj, ta;
            if (!log.next_or_end(line)) {
                ended = true;
                break;
            }
            wamit::Tokens tokens(line);
            if (!tokens.next(ti) || !tokens.next(tj) || !tokens.next(ta) || !wamit::parse_int(ti, i) ||
                !wamit::parse_int(tj, j) || !wamit::parse_real(ta, a)) {
                ended = true;
                break;
            }
            if (i < 1 || i > 6 || j < 1 || j > 6) {
                if (!warned) fio::write_line(iuerr, "     WARNING: records of modes outside 1 to 6 ignored");
                warned = true;
                continue;
            }
            work[i - 1][j - 1] = a * (i <= 3 && j <= 3 ? a3 : (i >= 4 && j >= 4 ? a5 : a4));
        }
    }
    return table;
}

}  // namespace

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
    mass_id = pad("Mass from WAMIT file", kTextLength);
    Log log(lun, iuerr);
    log.source().rewind();
    float work[6][6] = {};
    try {
        Header h;
        std::string line;
        read_header(log, h, line);
        warn_units(h, lun, iuerr);
        const float rho = h.density, g = h.gravity, L = h.length, f = h.factor;
        bool have_structure = false;

        // Restoring and structural mass, up to the first period block.
        for (;;) {
            if (contains(line, "gravitational restoring")) {
                const float c2 = rho * g * f * L * L, c3 = L * c2, c4 = L * c3;
                float v[3];
                line = log.next();
                const std::size_t colon = line.find(':');
                const std::size_t p = colon == std::string::npos ? 0 : colon + 1;
                if (values_of(wamit::tail(line, p), v, 3)) {
                    restoring(1, 1) = v[0] * c2;
                    restoring(1, 2) = restoring(2, 1) = v[1] * c3;
                    restoring(1, 3) = restoring(3, 1) = v[2] * c3;
                    line = log.next();
                    if (values_of(wamit::tail(line, p), v, 2)) {
                        restoring(2, 2) = v[0] * c4;
                        restoring(2, 3) = restoring(3, 2) = v[1] * c4;
                        line = log.next();
                        if (values_of(wamit::tail(line, p), v, 1)) {
                            restoring(3, 3) = v[0] * c4;
                            stif_id = pad(h.ident, kTextLength);
                        }
                    }
                }
                continue;  // the line last read is looked at again
            }
            if (contains(line, "mass matrix")) {
                // Six records of six values, row by row, list-directed.
                for (int i = 0; i < 6; ++i) {
                    int got = 0;
                    while (got < 6) {
                        line = log.next();
                        wamit::Tokens tokens(line);
                        std::string_view t;
                        while (got < 6 && tokens.next(t)) {
                            if (!wamit::parse_real(t, work[i][got])) log.fail_read(fio::IOS_INVALID_NUMBER);
                            ++got;
                        }
                    }
                }
                for (int i = 1; i <= n; ++i)
                    for (int j = 1; j <= n; ++j)
                        structure(i, j) = f * work[dof_index(n, i) - 1][dof_index(n, j) - 1];
                mass_id = pad(h.ident, kTextLength);
                have_structure = true;
                line = log.next();
                break;
            }
            if (contains(line, "Wave period")) break;  // the first period block: no mass matrix
            line = log.next();
        }
        if (!have_structure)
            fio::write_line(iuerr, "     WARNING: no mass matrix in the WAMIT log: only the added mass is read");

        // The period block: that of the infinite period (zero frequency)
        // where the run has it, else that of the reference period.  A run
        // may list the infinite period after the others, so the search goes
        // on past the reference block while the run has one.
        const float tolerance = std::max(1.0e-4f * h.reference, 5.0e-5f);
        bool at_infinite = false;
        for (;; line = log.next()) {
            if (infinite_block(line)) {
                at_infinite = true;
                break;
            }
            if (period_block(line, h.reference, tolerance)) break;
        }
        bool warned = false;
        bool table = read_added_mass(log, h, work, iuerr, warned);
        if (!at_infinite && h.infinite) {
            float at_zero[6][6] = {};
            while (log.next_or_end(line))
                if (infinite_block(line)) {
                    if (read_added_mass(log, h, at_zero, iuerr, warned)) {
                        std::copy(&at_zero[0][0], &at_zero[0][0] + 36, &work[0][0]);
                        table = true;
                    }
                    break;
                }
        }
        if (!have_structure && !table) log.missing("mass matrix");

        // Total mass: the structure, plus the added mass when a table was read.
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                total(i, j) = structure(i, j) + (table ? work[dof_index(n, i) - 1][dof_index(n, j) - 1] : 0.0f);
        const char* label = !table            ? "WAMIT mass data (struct.)"
                            : have_structure  ? "WAMIT mass data (struct.+amass_LF)"
                                              : "WAMIT mass data (amass_LF, no struct.)";
        mass_id = pad(label, kTextLength);
    } catch (const Failed&) {
        ierr = 1;
    }
}

}  // namespace talvex
