// Helpers of the vessel-file reader tests: the transfer functions of a
// vessel symmetric in both planes, TARNO files written from them, and a
// fixture that connects the vessel file and the error unit in a scratch
// directory.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "hydro/readers/real_equal_tol.hpp"
#include "platform/fio/fio.hpp"
#include "services/io_units.hpp"
#include "services/tvqerr.hpp"
#include "support/scratch.hpp"

namespace talvex::tarno_test {

inline constexpr int VESSEL_UNIT = 31;
inline constexpr int ERR_UNIT = 41;

// Direction shapes of the six motions: port-starboard and fore-aft
// symmetric exactly as a vessel symmetric in both planes is.
inline double shape(int l, double beta) {
    switch (l) {
        case 1: return std::cos(beta);
        case 2: return std::sin(beta);
        case 3: return 1.0 + 0.3 * std::cos(2.0 * beta);
        case 4: return std::sin(beta);
        case 5: return std::cos(beta);
        default: return std::sin(2.0 * beta);
    }
}

// A smooth complex frequency factor of each motion.
inline std::complex<double> factor(int l, double omega) {
    return std::polar(0.5 + 0.2 * l + omega, 0.4 * l - 1.3 * omega);
}

inline std::complex<double> transfer(int l, double omega, double beta) { return factor(l, omega) * shape(l, beta); }

inline std::string g9(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.9g", v);
    return b;
}

// Identifier lines of a list given five to a record.
inline void write_list(std::ostringstream& o, int id, const std::vector<double>& values) {
    for (std::size_t k = 0; k < values.size(); k += 5) {
        o << ++id;
        for (std::size_t j = k; j < values.size() && j < k + 5; ++j) o << ' ' << g9(values[j]);
        o << '\n';
    }
}

// A TARNO transfer-function block written from transfer(): amplitude and
// phase (degrees) with 9 significant digits, direction > motion > frequency.
inline std::string tarno_rao_file(const std::vector<double>& freqs, const std::vector<double>& dirs_deg, int code,
                                  bool with_30300 = true, const std::string& title = " Symmetric test vessel") {
    std::ostringstream o;
    o << "' a vessel file written by the tests\n10000 Vessel\n";
    o << "30000" << title << '\n';
    o << "30100 " << freqs.size() << '\n';
    write_list(o, 30100, freqs);
    o << "30200 " << dirs_deg.size() << ' ' << code << '\n';
    write_list(o, 30200, dirs_deg);
    if (with_30300) o << "30300 250.0\n";
    int id = 31101;
    for (double d : dirs_deg)
        for (int l = 1; l <= 6; ++l)
            for (double w : freqs) {
                const std::complex<double> t = transfer(l, w, d * M_PI / 180.0);
                o << id++ << ' ' << g9(std::abs(t)) << ' ' << g9(std::arg(t) * 180.0 / M_PI) << '\n';
            }
    o << "40000 Drift\n";
    return o.str();
}

inline std::vector<double> twelve_frequencies() {
    std::vector<double> f;
    for (int k = 0; k < 12; ++k) f.push_back(0.2 + 0.1 * k);
    return f;
}

// Vessel file on VESSEL_UNIT and the error reports on ERR_UNIT, both in a
// scratch directory; every run-wide block the readers touch starts fresh.
class VesselFileTest : public ::testing::Test {
protected:
    void SetUp() override { reset_all(); }
    void TearDown() override { reset_all(); }

    static void reset_all() {
        fio::reset();
        reset_io_units();
        reset_equal_tol();
        ERRFLAG_CLEAR();
    }

    // Writes the vessel file and connects it; the error unit gets a fresh file.
    void open_vessel(const std::string& contents) {
        fio::close(VESSEL_UNIT);
        fio::close(ERR_UNIT);
        ++serial_;
        const std::string name = "vessel" + std::to_string(serial_) + ".dat";
        dir_.write(name, contents);
        fio::OpenOptions old;
        old.status = fio::OpenStatus::Old;
        ASSERT_EQ(fio::open(VESSEL_UNIT, (dir_ / name).string(), old), 0);
        fio::OpenOptions fresh;
        fresh.status = fio::OpenStatus::Unknown;
        err_name_ = "err" + std::to_string(serial_) + ".txt";
        ASSERT_EQ(fio::open(ERR_UNIT, (dir_ / err_name_).string(), fresh), 0);
        io_units().error_unit() = ERR_UNIT;
    }

    // Everything reported on the error unit so far.
    std::string reports() {
        fio::flush(ERR_UNIT);
        return e2e::read_file(dir_ / err_name_);
    }

    e2e::ScratchDir dir_;
    std::string err_name_;
    int serial_ = 0;
};

// The report of TVQERR for one message line.
inline std::string error_report(const std::string& routine, const std::string& line, int number = 0) {
    const std::string head = number ? " *********** ERROR  " + std::to_string(number) + " in " + routine + " ************"
                                    : " *********** ERROR in " + routine + " ************";
    return "\n" + head + "\n " + line + "\n \n";
}
inline std::string warning_report(const std::string& routine, const std::string& line) {
    return "\n *********** WARNING from " + routine + " ************\n " + line + "\n \n";
}

}  // namespace talvex::tarno_test
