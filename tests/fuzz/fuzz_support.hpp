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
#include "records/results/results_layer.hpp"
#include "services/io_units.hpp"
#include "services/tvqerr.hpp"

namespace talvex::fuzz {

inline constexpr int INPUT_UNIT = 31;
inline constexpr int ERR_UNIT = 41;

// Whether the whole run state is known to be as at start-up: a dialogue
// run resets it when it ends, so the next one need not reset it again when
// it starts, unless an input ran in between without a dialogue run (its
// harness may have left state behind).  dialogue_runs() counts the runs.
inline bool& run_state_fresh() {
    static bool fresh = false;
    return fresh;
}
inline long& dialogue_runs() {
    static long runs = 0;
    return runs;
}

class FuzzFiles {
public:
    FuzzFiles(const std::uint8_t* data, std::size_t size) : dir_(process_dir()), runs_at_start_(dialogue_runs()) {
        std::ofstream(dir_ / "input.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        fio::OpenOptions err;
        err.status = fio::OpenStatus::Unknown;
        if (fio::open(ERR_UNIT, (dir_ / "errors.txt").string(), err) != 0) std::abort();
        io_units().error_unit() = ERR_UNIT;
        // Tables of a million entries and more are a few bytes of input
        // away and take seconds to write and scan under the sanitizers.
        brakor::MAX_TABLE_ENTRIES() = std::int64_t{1} << 18;
    }
    ~FuzzFiles() {
        if (dialogue_runs() == runs_at_start_) run_state_fresh() = false;
        fio::reset();
        reset_io_units();
        reset_equal_tol();
        ERRFLAG_CLEAR();
        // The directory stays (it may be the working directory); its files go.
        std::error_code ec;
        for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec))
            std::filesystem::remove_all(it->path(), ec);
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
    // One private directory for every input of the process, removed at
    // exit.  A stable name matters: the harnesses point TMPDIR at it, and
    // the C library keeps every distinct environment string it was given,
    // so a new name per input would leave an allocation behind each time
    // and make libFuzzer rerun every input for its leak check.
    static const std::filesystem::path& process_dir() {
        static const std::filesystem::path dir = [] {
            const char* tmp = std::getenv("TMPDIR");
            std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/talvex_fuzz_XXXXXX";
            if (!mkdtemp(pattern.data())) std::abort();
            return std::filesystem::path(pattern);
        }();
        // Registered after the path's own destruction, so it runs first.
        static const bool removed_at_exit = std::atexit([] {
                                                std::error_code ec;
                                                std::filesystem::remove_all(dir, ec);
                                            }) == 0;
        (void)removed_at_exit;
        return dir;
    }

    std::filesystem::path dir_;
    long runs_at_start_;
};

}  // namespace talvex::fuzz
