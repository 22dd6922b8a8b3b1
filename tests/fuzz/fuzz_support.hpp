// What every fuzz target shares: the input bytes become a file in a private
// temporary directory, the readers run on it through the ordinary unit
// layer, and afterwards every unit is closed and every run-wide block the
// readers touch is back at its start.  The same code runs in the replay
// tests, which feed the seeds and the regressions once each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "hydro/readers/real_equal_tol.hpp"
#include "platform/fio/fio.hpp"
#include "services/io_units.hpp"
#include "services/tvqerr.hpp"

namespace talvex::fuzz {

inline constexpr int INPUT_UNIT = 31;
inline constexpr int ERR_UNIT = 41;

class FuzzFiles {
public:
    FuzzFiles(const std::uint8_t* data, std::size_t size) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/talvex_fuzz_XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        std::ofstream(dir_ / "input.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        fio::OpenOptions err;
        err.status = fio::OpenStatus::Unknown;
        if (fio::open(ERR_UNIT, (dir_ / "errors.txt").string(), err) != 0) std::abort();
        io_units().error_unit() = ERR_UNIT;
    }
    ~FuzzFiles() {
        fio::reset();
        reset_io_units();
        reset_equal_tol();
        ERRFLAG_CLEAR();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    FuzzFiles(const FuzzFiles&) = delete;
    FuzzFiles& operator=(const FuzzFiles&) = delete;

    // Connects the input file to unit (read only), rewound.
    bool open_input(int unit = INPUT_UNIT) const {
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Old;
        o.read_only = true;
        return fio::open(unit, (dir_ / "input.dat").string(), o) == 0;
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

}  // namespace talvex::fuzz
