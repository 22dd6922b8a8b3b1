// hydro_dump: runs one hydrodynamic file reader on a file and prints what
// it returned, one entry per line (name, indices, values with 8 significant
// digits), so that tests and engineers can look at a reader's result
// without the program around it.  A test tool; never installed.
//
//   hydro_dump tarno-rao FILE [--store]
//   hydro_dump tarno-drift FILE --dof 3|6 [--damping-status s]
#include <algorithm>
#include <complex>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/dlg_switches.hpp"
#include "hydro/readers/rao_store.hpp"
#include "hydro/readers/rwctzo.hpp"
#include "hydro/readers/rwfmtzo.hpp"
#include "platform/fio/fio.hpp"
#include "services/io_units.hpp"
#include "services/tvqerr.hpp"

namespace {

using namespace talvex;

constexpr int FILE_UNIT = 31;
constexpr int ERR_UNIT = 41;

std::string g8(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.8g", v);
    return b;
}

void print(const std::string& line) { std::printf("%s\n", line.c_str()); }

void print_list(const char* name, const HydroArray<float>& a) {
    print(std::string(name) + " count " + std::to_string(a.size()));
    for (std::size_t k = 0; k < a.size(); ++k) print(std::string(name) + ' ' + std::to_string(k + 1) + ' ' + g8(a.data()[k]));
}

void print_complex3(const char* name, const HydroArray<std::complex<float>>& a) {
    for (int l = 1; l <= a.extent(3); ++l)
        for (int k = 1; k <= a.extent(2); ++k)
            for (int i = 1; i <= a.extent(1); ++i) {
                const std::complex<float> v = a(i, k, l);
                print(std::string(name) + ' ' + std::to_string(i) + ' ' + std::to_string(k) + ' ' + std::to_string(l) +
                      ' ' + g8(v.real()) + ' ' + g8(v.imag()));
            }
}

std::string trim_right(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The reports written on the error unit, one "message" line each.
void print_messages(const std::filesystem::path& file) {
    fio::close(ERR_UNIT);
    std::FILE* f = std::fopen(file.string().c_str(), "r");
    if (!f) return;
    char buf[512];
    while (std::fgets(buf, sizeof buf, f)) {
        std::string s(buf);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        print("message " + s);
    }
    std::fclose(f);
}

void print_table(const char* name, const HydroArray<float>& a) {
    const int e1 = a.extent(1), e2 = std::max(a.extent(2), 1), e3 = std::max(a.extent(3), 1),
              e4 = std::max(a.extent(4), 1);
    if (a.size() == 0) return;
    for (int l = 1; l <= e4; ++l)
        for (int k = 1; k <= e3; ++k)
            for (int j = 1; j <= e2; ++j)
                for (int i = 1; i <= e1; ++i) {
                    std::string line = std::string(name) + ' ' + std::to_string(i) + ' ' + std::to_string(j);
                    if (a.rank() >= 3) line += ' ' + std::to_string(k);
                    if (a.rank() >= 4) line += ' ' + std::to_string(l);
                    print(line + ' ' + g8(a(i, j, k, l)));
                }
}

// The value after option name, or fallback.
std::string option(const std::vector<std::string>& args, const std::string& name, const std::string& fallback) {
    for (std::size_t k = 0; k + 1 < args.size(); ++k)
        if (args[k] == name) return args[k + 1];
    return fallback;
}

int usage() {
    std::fprintf(stderr,
                 "usage: hydro_dump tarno-rao FILE [--store]\n"
                 "       hydro_dump tarno-drift FILE --dof 3|6 [--damping-status s]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) return usage();
    const std::string command = args[0];
    const std::string file = args[1];

    fio::OpenOptions old;
    old.status = fio::OpenStatus::Old;
    old.read_only = true;
    if (fio::open(FILE_UNIT, file, old) != 0) {
        std::fprintf(stderr, "hydro_dump: cannot open %s\n", file.c_str());
        return 1;
    }
    std::string tmpl = (std::filesystem::temp_directory_path() / "hydro_dump_XXXXXX").string();
    const char* tmp = mkdtemp(tmpl.data());
    if (!tmp) return 1;
    const std::filesystem::path errors = std::filesystem::path(tmp) / "errors.txt";
    fio::OpenOptions fresh;
    fresh.status = fio::OpenStatus::Unknown;
    if (fio::open(ERR_UNIT, errors.string(), fresh) != 0) return 1;
    io_units().error_unit() = ERR_UNIT;

    int rc = 0;
    if (command == "tarno-rao") {
        const bool store = args.size() > 2 && args[2] == "--store";
        HydroArray<std::complex<float>> wfm;
        HydroArray<float> fre, dir;
        float value = 1000.0f;
        std::string title;
        int isympr = 0, status = 0;
        RWFMTZO(wfm, fre, dir, value, title, isympr, FILE_UNIT, ERR_UNIT, status);
        if (store && status == 0) RAO_STORE(wfm, dir, fre, isympr);
        print("status " + std::to_string(status));
        print_messages(errors);
        print("title " + trim_right(title));
        print("isympr " + std::to_string(isympr));
        print("value_30300 " + g8(value));
        print_list("fre", fre);
        print_list("dir", dir);
        print_complex3("wfm", wfm);
    } else if (command == "tarno-drift") {
        dlg_switches()[SW_IBATCH] = 1;  // a pause never waits
        const bool dof6 = option(args, "--dof", "6") == "6";
        int damping_status = std::atoi(option(args, "--damping-status", "0").c_str());
        HydroArray<float> drift, dir, fre, damping;
        std::string title;
        int status = 0;
        RWCTZO(FILE_UNIT, dof6, drift, dir, fre, damping, damping_status, title, ERR_UNIT, status);
        print("status " + std::to_string(status));
        print_messages(errors);
        print("title " + trim_right(title));
        print("damping_status " + std::to_string(damping_status));
        print_list("fre", fre);
        print_list("dir", dir);
        print_table("drift", drift);
        print_table("damping", damping);
    } else {
        rc = usage();
    }
    fio::close_all();
    std::error_code ec;
    std::filesystem::remove_all(tmp, ec);
    return rc;
}
