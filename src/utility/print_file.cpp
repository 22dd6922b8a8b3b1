#include "utility/print_file.hpp"

#include <string>

#include "platform/fio/fio.hpp"
#include "utility/print_file_services.hpp"

namespace talvex {
namespace {

namespace svc = print_file_services;

constexpr std::size_t kPrintNameLength = 90;   // OUTNAME and the print file's name
constexpr std::size_t kInputNameLength = 256;  // INPNAME
// Keepings and exclusive creations tried for the print file.
constexpr int kNewOpenRounds = 3;

std::string trimmed(std::string s, std::size_t len) {
    if (s.size() > len) s.resize(len);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

}  // namespace

void PRINT_FILE_OPEN_FAILURE(std::string_view file_name, int iostat) {
    const std::string name(file_name);
    svc::error_box("Error opening " + name);
    // Another run in the same folder still writes the file, or its earlier
    // version kept as ".bak": that is the reason, whatever the run mode.
    for (const std::string& written : {name, name + ".bak"}) {
        if (!fio::held(written)) continue;
        svc::error_box(written + " is written by another run of the program");
        svc::stop(1);
    }
    const std::string text = svc::io_error_text(iostat);
    if (!svc::batch_run()) svc::error_box(text);
    svc::stop(1);
}

namespace {

// Opens the print file new and holds it for the run (fio::hold): a later
// run in the same folder keeps it as ".bak" and never replaces it while
// this run writes it.  A run started together with this one may make the
// name between the keeping of the earlier file and the creation: its file
// is kept the same way, for a few rounds.  Returns the iostat.
int open_held_print_file(int unit, std::string_view prefix, std::string_view name, std::string_view extension) {
    int iostat = fio::IOS_FILE_EXISTS;
    for (int round = 0; round < kNewOpenRounds && iostat == fio::IOS_FILE_EXISTS; ++round)
        iostat = svc::open_new_formatted(unit, prefix, name, extension);
    if (iostat == 0 && (iostat = fio::hold(unit)) != 0) fio::close(unit);
    return iostat;
}

}  // namespace

void OPEN_PRINT_FILE(std::string_view program_name, int unit) {
    const std::string outname = trimmed(svc::param_get("OUTNAME"), kPrintNameLength);
    if (outname.empty()) {
        const std::string program = trimmed(std::string(program_name), kPrintNameLength);
        const int iostat = open_held_print_file(unit, "", program, ".MLG");
        if (iostat != 0) PRINT_FILE_OPEN_FAILURE(trimmed(program + ".MLG", kPrintNameLength), iostat);
        return;
    }
    if (outname == "NOOPEN") return;
    if (fio::inquire_file(outname).connected) return;
    const int iostat = open_held_print_file(unit, "", outname, "");
    if (iostat != 0) PRINT_FILE_OPEN_FAILURE(outname, iostat);
}

void OPEN_INPUT_FILE(std::string_view /*program_name*/, int unit) {
    const std::string inpname = trimmed(svc::param_get("INPNAME"), kInputNameLength);
    if (inpname.empty()) return;
    const int iostat = svc::open_read(unit, inpname);
    if (iostat != 0) PRINT_FILE_OPEN_FAILURE(inpname, iostat);
}

void PRINT_TEXT_LINE(int flag, std::string_view text) {
    if (flag != 0) return;
    fio::write_line(svc::print_unit(), text);
}

void PROGRAM_END(std::string_view /*program_name*/) {
    svc::close_unit(svc::print_unit());
    if (!trimmed(svc::param_get("INPFILE"), kPrintNameLength).empty()) svc::close_unit(svc::input_unit());
}

}  // namespace talvex
