// Stand-in for the services of the print file and the header page until
// the parameter store, the file opening, the system identification and the
// message boxes land: a small parameter table of its own, fio opens with
// the ".bak" rule, fixed identification values, one line on standard error
// per box.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>

#include "platform/fio/fio.hpp"
#include "utility/header_page.hpp"
#include "utility/print_file_services.hpp"
#include "utility/run_stop.hpp"

namespace talvex::print_file_services {
namespace {

// Function-local static table, built at first use; param_put_standin fills it, param_clear_standin
// empties it and param_get reads it.
std::map<std::string, std::string>& params() {
    static std::map<std::string, std::string> p;
    return p;
}

// Empty until override_batch_run sets it, so batch_run answers false until then; passing an empty
// optional restores that default.
std::optional<bool>& batch_override() {
    static std::optional<bool> b;
    return b;
}

}  // namespace

void param_put_standin(std::string_view name, std::string_view value) { params()[std::string(name)] = std::string(value); }
void param_clear_standin() { params().clear(); }

std::string param_get(std::string_view name) {
    auto it = params().find(std::string(name));
    // A name that was never stored gives an empty string, not a blank-padded one.
    return it == params().end() ? std::string() : it->second;
}

int open_new_formatted(int unit, std::string_view prefix, std::string_view name, std::string_view extension) {
    const std::string file = std::string(prefix) + std::string(name) + std::string(extension);
    std::error_code ec;
    // Any earlier .bak is removed before the current file is renamed to it, so one backup is kept;
    // errors from these steps go into ec and do not stop the open.
    if (std::filesystem::exists(file, ec)) {
        std::filesystem::remove(file + ".bak", ec);
        std::filesystem::rename(file, file + ".bak", ec);
    }
    fio::OpenOptions o;
    // Status New asks fio to create the file, and the iostat of that open is the result.
    o.status = fio::OpenStatus::New;
    return fio::open(unit, file, o);
}

int open_read(int unit, std::string_view name) {
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Old;
    o.read_only = true;
    return fio::open(unit, name, o);
}

int close_unit(int unit) { return fio::close(unit); }
// Fixed unit numbers: 5 for input, 6 for print.
int input_unit() { return 5; }
int print_unit() { return 6; }

std::string io_error_text(int iostat) {
    char buf[80];
    // Only the file-not-found status gets its own text; %6d pads the number to six places, as in
    // the header's example, and every other status is shown by number.
    if (iostat == fio::IOS_FILE_NOT_FOUND)
        std::snprintf(buf, sizeof buf, "%6d:FILE NOT FOUND", iostat);
    else
        std::snprintf(buf, sizeof buf, "OPERATING SYSTEM MESSAGE NO.: %6d", iostat);
    return buf;
}

bool batch_run() { return batch_override().value_or(false); }

void override_batch_run(std::optional<bool> batch) { batch_override() = batch; }

void error_box(std::string_view text) {
    // Blanks, tabs, CR and LF are trimmed from both ends; an all-whitespace text gives b == npos
    // and prints "Error: " with nothing after it.
    std::size_t b = text.find_first_not_of(" \t\r\n");
    std::size_t e = text.find_last_not_of(" \t\r\n");
    std::string t = b == std::string_view::npos ? std::string() : std::string(text.substr(b, e - b + 1));
    std::fprintf(stderr, "Error: %s\n", t.c_str());
    std::fflush(stderr);
}

// The code leaves as a StopRun with a fixed reason, so it reaches main() as an exception instead
// of ending the process here.
void stop(int code) { stop_run(code, "print file cannot be opened"); }

HeaderIdentity system_identity() {
    HeaderIdentity id;
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    static const char* months = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
    char date[40], time[40];
    // tm_mon counts from 0, so month 2 starts at offset 6 of the table and %.3s takes "MAR";
    // tm_year counts from 1900.
    std::snprintf(date, sizeof date, "%02d-%.3s-%04d", tm.tm_mday, months + 3 * tm.tm_mon, tm.tm_year + 1900);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    id.date_text = date;
    id.time_text = time;
    id.installation = ",";
    // Members not set here keep the values HeaderIdentity{} gives them.
    id.batch_run = batch_run();
    return id;
}

}  // namespace talvex::print_file_services
