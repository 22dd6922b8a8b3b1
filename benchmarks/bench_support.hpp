// Set-up shared by the benchmarks that run commands: a scratch directory
// under TMPDIR to work in, the dialogue in line mode on a prepared answer
// file, and a mooring system read from a file of the source tree.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialogue/dialogue.hpp"
#include "model/mooring_system.hpp"
#include "model/system_reader.hpp"
#include "platform/fio/fio.hpp"
#include "services/stats_settings.hpp"
#include "shell/options.hpp"
#include "statics/characteristic_tables.hpp"

namespace bench {

// A scratch directory under TMPDIR that the benchmark works in.
class ScratchDir {
public:
    ScratchDir() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/talvexbench.XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("no scratch directory");
        path_ = buf.data();
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~ScratchDir() {
        fio::reset();
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_, old_;
};

// The dialogue in line mode, the screen on the file screen (TALVEX.LIS, or
// /dev/null where the screen is not wanted), iwait handed to DLG_INIT.
// line_dialogue also writes the answers into TALVEX.INP of the current
// directory.
inline void start_line_dialogue(const std::string& screen, int iwait) {
    using namespace talvex;
    fio::reset();
    reset_dialogue();
    reset_options();
    set_arg("INTERFACE", std::string("LINE"));
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Unknown;
    fio::open(6, screen, o);
    DLG_INIT(iwait, 1, 1, 1, {0, 0}, 0, 3, 11, 5, 6);
}

inline void line_dialogue(const std::string& answers, const std::string& screen = "TALVEX.LIS") {
    std::ofstream(std::filesystem::current_path() / "TALVEX.INP") << answers;
    start_line_dialogue(screen, 1);
}

// Reads a mooring-system file into the model store (messages on unit 6)
// and marks the mooring present.
inline void read_system(const std::filesystem::path& file) {
    using namespace talvex;
    constexpr int in = 150;
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Old;
    if (fio::open(in, file.string(), o) != 0) throw std::runtime_error("cannot open " + file.string());
    float x1 = 0, x2 = 0, x3 = 0, heading = 0;
    std::string text;
    int status = 0;
    READ_SYSTEM_FILE(in, 6, x1, x2, x3, heading, text, status);
    fio::close(in);
    if (status != 0) throw std::runtime_error("mooring system not read: " + file.string());
    LINK_LINE_VIEWS();
    MOORING_PRESENT() = 1;
}

}  // namespace bench
