// hydro_dump results-list and results-dump: opens a direct-access results file through the
// toolkit and the results layer, restores the directory of a superelement
// and prints every data group of it, one line each, and with results-dump
// every record of the groups.
#pragma once

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "msglib/messag.hpp"
#include "platform/fio/fio.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/results/result_table.hpp"
#include "records/results/results_layer.hpp"
#include "records/results/toolkit.hpp"

namespace results_dump {

inline constexpr int LOG_UNIT = 33;

// The lines written on the log unit, each printed as "message <line>".
inline void print_log(const std::filesystem::path& log) {
    fio::close(LOG_UNIT);
    std::FILE* f = std::fopen(log.string().c_str(), "r");
    if (!f) return;
    char buf[1024];
    while (std::fgets(buf, sizeof buf, f)) {
        std::string s(buf);
        while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
        if (!s.empty()) std::printf("message %s\n", s.c_str());
    }
    std::fclose(f);
}

inline std::string trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Every record of the groups listed, in reading order 1, one a line:
// "record NAME" and its words with 8 significant digits.
inline void dump_records() {
    using namespace brakor;
    auto& t = result_file_table();
    std::vector<float> rec(100000);
    for (int g = 1; g <= t.NGROUP; ++g) {
        const std::string name = t.group_name(group_index(g));
        if (name.find_first_not_of(' ') == std::string::npos) continue;
        int ierr = 0;
        REWIND_DATA_GROUP(name, 1, ierr);
        if (ierr != 0) continue;
        for (;;) {
            std::string n = name;
            int nw = 0;
            int nwmax = static_cast<int>(rec.size());
            GREC73(n, nw, rec, nwmax, ierr);
            if (ierr == 7303 || ierr < 0 || ierr == 7309 || ierr == 7321 || ierr == 7331) break;
            std::string line = "record " + trim(name);
            char b[40];
            for (int k = 0; k < nw; ++k) {
                std::snprintf(b, sizeof b, " %.8g", static_cast<double>(rec[static_cast<std::size_t>(k)]));
                line += b;
            }
            std::printf("%s\n", line.c_str());
        }
        if (ierr < 0) std::printf("status %s %d\n", trim(name).c_str(), ierr);
    }
}

// The kind of a results file by its extension, without regard to case:
// ZVF formatted, ZVU unformatted, anything else a direct-access file.
inline std::string file_kind(const std::string& file) {
    std::string ext = std::filesystem::path(file).extension().string();
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (ext == ".ZVF") return "FORMATTED";
    if (ext == ".ZVU") return "UNFORMATTED";
    return "BRAKOR";
}

inline constexpr int SEQ_IN_UNIT = 37, SEQ_OUT_UNIT = 38;

// Starts the log and the toolkit with two MD-files; false after a failure.
inline bool start(const std::filesystem::path& scratch) {
    using namespace brakor;
    setenv("TMPDIR", scratch.c_str(), 1);
    fio::OpenOptions fresh;
    fresh.status = fio::OpenStatus::Unknown;
    if (fio::open(LOG_UNIT, (scratch / "results.log").string(), fresh) != 0) return false;
    int nstars = 5, mstaru = 2;
    talvex::MESSAG(LOG_UNIT, nstars, mstaru);
    int ncda = 30, status = 0;
    const int cd_units[2] = {34, 35};
    const int md_units[2] = {36, 39};
    ZVFTOL(LOG_UNIT, -1, ncda, cd_units, 2, md_units, status);
    if (status != 0) std::printf("toolkit %d\n", status);
    return status == 0;
}

// A sequential file on a unit; false when it cannot be opened.
inline bool open_sequential(int unit, const std::string& file, bool formatted, bool old) {
    fio::OpenOptions o;
    o.status = old ? fio::OpenStatus::Old : fio::OpenStatus::Unknown;
    o.form = formatted ? fio::Form::Formatted : fio::Form::Unformatted;
    o.read_only = old;
    return fio::open(unit, file, o) == 0;
}

// Every record of a sequential file in file order, one a line, until the
// end of the data.
inline int dump_sequential(const std::string& file, const std::filesystem::path& scratch) {
    using namespace brakor;
    if (!start(scratch)) {
        print_log(scratch / "results.log");
        return 1;
    }
    const std::string kind = file_kind(file);
    if (!open_sequential(SEQ_IN_UNIT, file, kind == "FORMATTED", true)) {
        std::printf("open ERROR\n");
        return 1;
    }
    int in = SEQ_IN_UNIT, out = 0, status = 0;
    SELECT_RESULT_FILES(in, kind, out, "DEFAULT", 0, status);
    std::vector<float> rec(100000);
    int ierr = 0;
    for (;;) {
        std::string name(8, ' ');
        int nw = 0, nwmax = static_cast<int>(rec.size());
        GREC73(name, nw, rec, nwmax, ierr);
        if (ierr < 0 || ierr == 7301 || ierr == 7302) break;
        if (ierr == 7354) continue;
        std::string line = "record " + trim(name);
        char b[40];
        for (int k = 0; k < nw; ++k) {
            std::snprintf(b, sizeof b, " %.8g", static_cast<double>(rec[static_cast<std::size_t>(k)]));
            line += b;
        }
        std::printf("%s\n", line.c_str());
    }
    std::printf("end %d\n", ierr);
    fio::close(SEQ_IN_UNIT);
    print_log(scratch / "results.log");
    return ierr < 0 && ierr != -7301 ? 1 : 0;
}

// MRES73 with option 0 from IN to OUT, each of the kind of its extension.
// A direct-access output keeps its new groups only in the run's state, so
// its records are listed here in reading order 1.
inline int results_copy(const std::string& from, const std::string& to, const std::filesystem::path& scratch) {
    using namespace brakor;
    if (!start(scratch)) {
        print_log(scratch / "results.log");
        return 1;
    }
    const std::string in_kind = file_kind(from), out_kind = file_kind(to);
    int in = 1, out = 2;
    if (in_kind == "BRAKOR") {
        std::string st = "OLD";
        OPEN73(1, "", from, "", st);
        int isup = 0, ierr = 0;
        if (trim(st) != "ERROR") CSEL73(isup, ierr);
        if (trim(st) == "ERROR" || ierr < 0) {
            std::printf("open ERROR\n");
            print_log(scratch / "results.log");
            return 1;
        }
    } else {
        in = SEQ_IN_UNIT;
        if (!open_sequential(in, from, in_kind == "FORMATTED", true)) {
            std::printf("open ERROR\n");
            return 1;
        }
    }
    if (out_kind == "BRAKOR") {
        std::string st = "NEW";
        OPEN73(2, "", to, "", st);
        if (trim(st) == "ERROR") {
            std::printf("open ERROR\n");
            print_log(scratch / "results.log");
            return 1;
        }
    } else {
        out = SEQ_OUT_UNIT;
        if (!open_sequential(out, to, out_kind == "FORMATTED", false)) {
            std::printf("open ERROR\n");
            return 1;
        }
    }
    int status = 0, ierr = 0;
    SELECT_RESULT_FILES(in, in_kind, out, out_kind, 0, status);
    MRES73(0, ierr);
    std::printf("copy %d\n", ierr);
    if (out_kind == "BRAKOR" && ierr >= 0) {
        SELECT_RESULT_FILES(out, "BRAKOR", out, "BRAKOR", 0, status);
        dump_records();
    }
    int close_status = 0;
    CLOS73(0, close_status);
    fio::close(SEQ_IN_UNIT);
    fio::close(SEQ_OUT_UNIT);
    print_log(scratch / "results.log");
    return ierr < 0 || close_status < 0 ? 1 : 0;
}

// Returns the exit code: 0 when the directory was restored (also with a
// positive status), 1 otherwise.
inline int results_list(const std::string& file, int super, const std::filesystem::path& scratch,
                        bool records = false) {
    using namespace brakor;
    setenv("TMPDIR", scratch.c_str(), 1);
    const std::filesystem::path log = scratch / "results.log";
    fio::OpenOptions fresh;
    fresh.status = fio::OpenStatus::Unknown;
    if (fio::open(LOG_UNIT, log.string(), fresh) != 0) return 1;
    int nstars = 5, mstaru = 2;
    talvex::MESSAG(LOG_UNIT, nstars, mstaru);
    int ncda = 30, status = 0;
    const int cd_units[2] = {34, 35};
    const int md_units[1] = {36};
    ZVFTOL(LOG_UNIT, -1, ncda, cd_units, 1, md_units, status);
    if (status != 0) {
        std::printf("toolkit %d\n", status);
        print_log(log);
        return 1;
    }
    std::string open_status = "OLD";
    OPEN73(1, "", file, "", open_status);
    std::printf("open %s\n", trim(open_status).c_str());
    if (trim(open_status) == "ERROR") {
        print_log(log);
        return 1;
    }
    int isup = super, ierr = 0;
    CSEL73(isup, ierr);
    std::printf("superelement %d status %d\n", isup, ierr);
    auto& t = result_file_table();
    for (int g = 1; g <= t.NGROUP; ++g) {
        const int IND = group_index(g);
        if (t.group_name(IND).find_first_not_of(' ') == std::string::npos) continue;
        std::printf("group %s IND %d NRTAB %d NWTAB %d NWTB2 %d NWTB3 %d NWALL %d NWAL2 %d NWAL3 %d IPHED %d\n",
                    trim(t.group_name(IND)).c_str(), IND, t.G(IND, NRTAB), t.G(IND, NWTAB), t.G(IND, NWTB2),
                    t.G(IND, NWTB3), t.G(IND, NWALL), t.G(IND, NWAL2), t.G(IND, NWAL3), t.G(IND, IPHED));
    }
    if (records) dump_records();
    int close_status = 0;
    CLOS73(0, close_status);
    print_log(log);
    return ierr < 0 || close_status < 0 ? 1 : 0;
}

}  // namespace results_dump
