// kvgl_testpic TYPE FILE [OPT2 .. OPT10] [--script S]
// kvgl_testpic rec [OPT2 .. OPT10] [--script S] [--pen]
//
// Draws a picture script (the test picture by default) on one workstation:
// OPEN_DEVICE_FILE(TYPE, FILE) unless TYPE is 6 or 72 (FILE "-" then),
// NITOPT(descriptor, OPT2 .. OPT10), NITDEV(TYPE), the script, RLSDEV.
// TYPE rec puts the recording driver in place of the null device (type 1)
// and writes its listing on standard output as it is recorded; --pen makes
// it a pen device (device flags 0: no colour table).  A script
// line naming a routine the table does not know ends the program with exit
// status 2 and the name; a fatal graphics error ends it with status 1, as
// in the program.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/graphics_driver_table.hpp"
#include "graphics/common/recording_driver.hpp"
#include "graphics/common/testpic_script.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/kvgl_workstations.hpp"
#include "platform/fio/fio.hpp"
#include "utility/run_stop.hpp"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: kvgl_testpic TYPE FILE [OPT2 .. OPT10] [--script S]\n"
                 "       kvgl_testpic rec [OPT2 .. OPT10] [--script S]\n");
    return 2;
}

bool read_script(const std::string& name, std::string& text) {
    std::filesystem::path p(name);
    if (!std::filesystem::exists(p) && p.is_relative()) p = std::filesystem::path(KVGL_TESTPIC_DIR) / name;
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

bool is_open(int type) {
    const kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    for (int index : d.slot_device)
        if (index > 0 && d.device_types[static_cast<std::size_t>(index - 1)] == type) return true;
    return false;
}

int run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string script_name = "test_picture.txt";
    bool pen = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (args[k] == "--pen") {
            pen = true;
            args.erase(args.begin() + static_cast<long>(k));
            break;
        }
    }
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (args[k] == "--script") {
            if (k + 1 >= args.size()) return usage();
            script_name = args[k + 1];
            args.erase(args.begin() + static_cast<long>(k), args.begin() + static_cast<long>(k) + 2);
            break;
        }
    }
    if (args.empty()) return usage();
    const bool rec = args[0] == "rec";
    int type = 1;
    std::string file = "-";
    std::size_t next = 1;
    if (!rec) {
        type = std::atoi(args[0].c_str());
        if (args.size() < 2) return usage();
        file = args[1];
        next = 2;
    }
    std::vector<int> options{0};
    for (std::size_t k = next; k < args.size() && options.size() < 10; ++k)
        options.push_back(std::atoi(args[k].c_str()));

    std::string script;
    if (!read_script(script_name, script)) {
        std::fprintf(stderr, "kvgl_testpic: cannot read script %s\n", script_name.c_str());
        return 2;
    }

    static kvgl::testing::RecordingDriver recorder;
    kvgl::KVGL();
    talvex::install_graphics_drivers();
    if (rec) {
        recorder.install(kvgl::NULL_DEVICE_INDEX);
        recorder.echo_to(stdout);
    } else if (type != 6 && type != 72) {
        options[0] = kvgl::OPEN_DEVICE_FILE(type, file);
        if (options[0] < 0) {
            std::fprintf(stderr, "kvgl_testpic: cannot create %s\n", file.c_str());
            return 1;
        }
    }
    kvgl::NITOPT(options, static_cast<int>(options.size()));
    kvgl::NITDEV(type);
    if (rec && pen && kvgl::graphics_state().current_slot > 0)
        kvgl::device_interface().info(kvgl::graphics_state().current_slot, kvgl::SLOT_FLAGS) = 0;
    std::string unknown;
    if (kvgl::testing::run_script(script, unknown) != 0) {
        std::fprintf(stderr, "kvgl_testpic: no routine %s\n", unknown.c_str());
        return 2;
    }
    // A script may have released or forgotten the workstation itself.
    if (is_open(type % 100)) kvgl::RLSDEV(type);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int code = 0;
    try {
        code = run(argc, argv);
    } catch (const talvex::StopRun& stop) {
        code = stop.code();
    }
    talvex::run_closing_hooks();
    fio::close_all();
    std::fflush(nullptr);
    return code;
}
