// hydro_dump: runs one hydrodynamic file reader on a file and prints what
// it returned, one entry per line (name, indices, values with 8 significant
// digits), so that tests and engineers can look at a reader's result
// without the program around it.  A test tool; never installed.
//
//   hydro_dump tarno-rao FILE [--store]
//   hydro_dump tarno-drift FILE --dof 3|6 [--damping-status s]
//   hydro_dump tarno-mass FILE --dof 3|6
//   hydro_dump tarno-current FILE
//   hydro_dump wamit-log FILE.out
//   hydro_dump wamit-drift FILE --log FILE.out --dof 3|6
//   hydro_dump wamit-rao FILE --log FILE.out
//   hydro_dump wamit-mass FILE.out --dof 3|6
//   hydro_dump results-list FILE.ZVN [--super n]
//   hydro_dump results-dump FILE.ZVN [--super n]   (also FILE.ZVF, FILE.ZVU)
//   hydro_dump results-copy IN OUT                 (kinds by the extensions)
//   hydro_dump zvf-open FILE, zvf-motion FILE --body n  (see zvf_dump.hpp)
#include <algorithm>
#include <array>
#include <complex>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/dlg_switches.hpp"
#include "hydro/readers/rao_store.hpp"
#include "hydro/readers/rdraco_old.hpp"
#include "hydro/readers/rmatzo.hpp"
#include "hydro/readers/rwctzo.hpp"
#include "hydro/readers/rwfmtzo.hpp"
#include "platform/fio/fio.hpp"
#include "services/io_units.hpp"
#include "services/tvqerr.hpp"
#include "support/wamit_tables.hpp"
#include "records/results/results_list.hpp"
#include "tools/zvf_dump.hpp"

namespace {

using namespace talvex;

// The input file is read on this unit; each reader command gets it opened, old and read-only,
// before anything else.
constexpr int FILE_UNIT = 31;
// Reports are written on this unit to errors.txt in a scratch directory, and print_messages turns
// them into "message" lines.
constexpr int ERR_UNIT = 41;
// WAMIT drift and RAO reads take the log named by --log on this unit, apart from the table file on
// FILE_UNIT.
constexpr int LOG_UNIT = 32;

// "%.8g" keeps 8 significant digits and drops trailing zeros, so 1000.0f prints as "1000" and
// 0.1f, promoted to double, prints as "0.1"; very large or small values switch to exponent form.
std::string g8(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.8g", v);
    return b;
}

void print(const std::string& line) { std::printf("%s\n", line.c_str()); }

// Prints a header line "name count N", then one line per entry with a 1-based index, e.g. "fre
// count 2", "fre 1 0.5", "fre 2 1".
void print_list(const char* name, const HydroArray<float>& a) {
    print(std::string(name) + " count " + std::to_string(a.size()));
    for (std::size_t k = 0; k < a.size(); ++k) print(std::string(name) + ' ' + std::to_string(k + 1) + ' ' + g8(a.data()[k]));
}

// The first index varies fastest and indices are 1-based; each line carries the three indices,
// then the real and imaginary parts. An extent of zero in any dimension prints nothing.
void print_complex3(const char* name, const HydroArray<std::complex<float>>& a) {
    for (int l = 1; l <= a.extent(3); ++l)
        for (int k = 1; k <= a.extent(2); ++k)
            for (int i = 1; i <= a.extent(1); ++i) {
                const std::complex<float> v = a(i, k, l);
                print(std::string(name) + ' ' + std::to_string(i) + ' ' + std::to_string(k) + ' ' + std::to_string(l) +
                      ' ' + g8(v.real()) + ' ' + g8(v.imag()));
            }
}

// Only trailing blanks are removed, so blank-padded fixed-width titles and ids print without their
// padding; tabs or newlines stay.
std::string trim_right(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The reports written on the error unit, one "message" line each.
void print_messages(const std::filesystem::path& file) {
    // The error unit is closed before the file is read, so what the reader wrote is in the file.
    // Each command calls this once; the unit stays closed afterwards.
    fio::close(ERR_UNIT);
    std::FILE* f = std::fopen(file.string().c_str(), "r");
    // A missing errors file means no "message" lines at all.
    if (!f) return;
    char buf[512];
    while (std::fgets(buf, sizeof buf, f)) {
        std::string s(buf);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        print("message " + s);
    }
    std::fclose(f);
}

// Extents 2 to 4 are raised to at least 1, so a rank-1 or rank-2 table still runs once over the
// dimensions it lacks. The j index is always printed (as 1 for rank 1), while k and l appear only
// for rank 3 and 4. A 3 x 3 table gives nine lines "name i j value", i fastest.
void print_table(const char* name, const HydroArray<float>& a) {
    const int e1 = a.extent(1), e2 = std::max(a.extent(2), 1), e3 = std::max(a.extent(3), 1),
              e4 = std::max(a.extent(4), 1);
    // An empty table prints nothing, not even a header.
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

// Returns 2 so that callers can return it directly as the exit status.
int usage() {
    std::fprintf(stderr,
                 "usage: hydro_dump tarno-rao FILE [--store]\n"
                 "       hydro_dump tarno-drift FILE --dof 3|6 [--damping-status s]\n"
                 "       hydro_dump tarno-mass FILE --dof 3|6\n"
                 "       hydro_dump tarno-current FILE\n"
                 "       hydro_dump wamit-log FILE.out\n"
                 "       hydro_dump wamit-drift FILE --log FILE.out --dof 3|6\n"
                 "       hydro_dump wamit-rao FILE --log FILE.out\n"
                 "       hydro_dump wamit-mass FILE.out --dof 3|6\n"
                 "       hydro_dump results-list FILE.ZVN [--super n]\n"
                 "       hydro_dump results-dump FILE.ZVN|ZVF|ZVU [--super n]\n"
                 "       hydro_dump results-copy IN OUT\n"
                 "       hydro_dump zvf-open FILE\n"
                 "       hydro_dump zvf-motion FILE --body n\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The program name is dropped: args[0] is the command and args[1] the file, both required.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) return usage();
    const std::string command = args[0];
    const std::string file = args[1];
    // Result file commands open nothing here. They work in a fresh scratch directory from mkdtemp
    // that is passed to the results_dump functions and removed afterwards.
    if (command == "results-list" || command == "results-dump" || command == "results-copy") {
        std::string tmpl = (std::filesystem::temp_directory_path() / "hydro_dump_XXXXXX").string();
        const char* dir = mkdtemp(tmpl.data());
        if (!dir) return 1;
        int rc = 2;
        // results-copy needs OUT as a third argument, otherwise usage and status 2.
        if (command == "results-copy")
            rc = args.size() < 3 ? usage() : results_dump::results_copy(file, args[2], dir);
        else if (command == "results-dump" && results_dump::file_kind(file) != "BRAKOR")
            rc = results_dump::dump_sequential(file, dir);
        else
            rc = results_dump::results_list(file, std::atoi(option(args, "--super", "0").c_str()), dir,
                                            command == "results-dump");
        // All units are closed before the directory is removed, so no file in it is still held by
        // the record layer.
        fio::close_all();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        return rc;
    }

    // Every command starting with "zvf-" goes to zvf_dump::run with --body defaulting to 1 and
    // --dof to 6; a result of 2 is turned into the usage text, still with status 2.
    if (command.rfind("zvf-", 0) == 0) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "hydro_dump_XXXXXX").string();
        const char* dir = mkdtemp(tmpl.data());
        if (!dir) return 1;
        const int rc = zvf_dump::run(command, file, std::atoi(option(args, "--body", "1").c_str()),
                                     std::atoi(option(args, "--dof", "6").c_str()), dir);
        fio::close_all();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        return rc == 2 ? usage() : rc;
    }

    fio::OpenOptions old;
    old.status = fio::OpenStatus::Old;
    old.read_only = true;
    // A missing input file exits with 1 before any scratch directory is made, so nothing needs
    // removing.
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
    // Making ERR_UNIT the program-wide error unit also catches reports from services that do not
    // take the unit as an argument.
    io_units().error_unit() = ERR_UNIT;

    int rc = 0;
    if (command == "tarno-rao") {
        // --store is recognised only as the third argument, not through option().
        const bool store = args.size() > 2 && args[2] == "--store";
        HydroArray<std::complex<float>> wfm;
        HydroArray<float> fre, dir;
        float value = 1000.0f;
        std::string title;
        int isympr = 0, status = 0;
        RWFMTZO(wfm, fre, dir, value, title, isympr, FILE_UNIT, ERR_UNIT, status);
        // RAO_STORE runs only after a successful read. The arrays are printed after it, so the
        // lines show them as RAO_STORE leaves them.
        if (store && status == 0) RAO_STORE(wfm, dir, fre, isympr);
        // Every reader command prints status first, then the messages, then its data, so a failed
        // read still shows its reports.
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
        // Any --dof value other than "6" selects three degrees of freedom, e.g. "--dof 5" reads as
        // 3.
        const bool dof6 = option(args, "--dof", "6") == "6";
        // The damping status goes in from --damping-status and is printed back after the reader,
        // so any change the reader makes shows.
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
    } else if (command == "tarno-mass") {
        const bool dof6 = option(args, "--dof", "6") == "6";
        const int n = dof6 ? 6 : 3;
        HydroArray<float> total, structure, stiffness;
        // The mass and stiffness tables are sized before RMATZO is called: n x n for the two mass
        // tables, with n = 6 or 3 from --dof, and 3 x 3 for the stiffness table.
        total.allocate({n, n});
        structure.allocate({n, n});
        stiffness.allocate({3, 3});
        // The extra values start at zero, so entries the reader leaves alone print as 0.
        std::array<float, 3> mass_r{};
        std::array<float, 2> stif_r{};
        std::string mass_id, stif_id;
        int status = 0;
        RMATZO(FILE_UNIT, dof6, total, structure, mass_r, stiffness, stif_r, mass_id, stif_id, ERR_UNIT, status);
        print("status " + std::to_string(status));
        print_messages(errors);
        print("mass_id " + trim_right(mass_id));
        print("stif_id " + trim_right(stif_id));
        for (int k = 0; k < 3; ++k) print("mass_r " + std::to_string(k + 1) + ' ' + g8(mass_r[static_cast<std::size_t>(k)]));
        for (int k = 0; k < 2; ++k) print("stif_r " + std::to_string(k + 1) + ' ' + g8(stif_r[static_cast<std::size_t>(k)]));
        print_table("total", total);
        print_table("structure", structure);
        print_table("stiffness", stiffness);
    } else if (command == "tarno-current") {
        dlg_switches()[SW_IBATCH] = 1;
        // The direction and coefficient arrays hold at most kMax entries; the counts the reader
        // returns are printed as they are, but the row loops clamp them to 0..40.
        constexpr int kMax = 40;
        std::array<float, kMax> dirc{}, dirl{};
        std::array<std::array<float, kMax>, 3> cq{}, cl{};
        int ndc = 0, ndl = 0, status = 0;
        float q[3] = {}, l11 = 0, l22 = 0, l23 = 0, l33 = 0, l32 = 0;
        // The constant terms q[0..2] are passed interleaved with the linear terms, in the order
        // the reader's argument list takes them.
        RDRACO_OLD(FILE_UNIT, ERR_UNIT, kMax, ndc, dirc, cq[0], cq[1], cq[2], ndl, dirl, cl[0], cl[1], cl[2], q[0], l11,
                   q[1], l22, l23, q[2], l33, l32, status);
        print("status " + std::to_string(status));
        print_messages(errors);
        print("ndc " + std::to_string(ndc));
        for (int k = 0; k < std::clamp(ndc, 0, kMax); ++k) {
            const std::size_t p = static_cast<std::size_t>(k);
            print("quadratic " + std::to_string(k + 1) + ' ' + g8(dirc[p]) + ' ' + g8(cq[0][p]) + ' ' + g8(cq[1][p]) +
                  ' ' + g8(cq[2][p]));
        }
        print("ndl " + std::to_string(ndl));
        for (int k = 0; k < std::clamp(ndl, 0, kMax); ++k) {
            const std::size_t p = static_cast<std::size_t>(k);
            print("linear " + std::to_string(k + 1) + ' ' + g8(dirl[p]) + ' ' + g8(cl[0][p]) + ' ' + g8(cl[1][p]) +
                  ' ' + g8(cl[2][p]));
        }
        for (int k = 0; k < 3; ++k) print("cdmpq " + std::to_string(k + 1) + ' ' + g8(q[k]));
        print("cdmpl 1 1 " + g8(l11));
        print("cdmpl 2 2 " + g8(l22));
        print("cdmpl 2 3 " + g8(l23));
        print("cdmpl 3 2 " + g8(l32));
        print("cdmpl 3 3 " + g8(l33));
    } else if (command == "wamit-log") {
        // Here the file argument itself is read as the log on FILE_UNIT.
        float g = 0, length = 0, depth = 0, rho = 0;
        int status = 0;
        WAMPAR(FILE_UNIT, g, length, depth, rho, ERR_UNIT, status);
        print("status " + std::to_string(status));
        print_messages(errors);
        print("gravity " + g8(g));
        print("length_scale " + g8(length));
        print("depth " + g8(depth));
        print("density " + g8(rho));
    } else if (command == "wamit-drift" || command == "wamit-rao") {
        // As the import drivers do: the log first, then scan and read.
        const std::string log = option(args, "--log", "");
        // An empty --log or a log that cannot be opened sets status 1 with nothing printed on
        // standard output; cleanup below still runs.
        if (log.empty() || fio::open(LOG_UNIT, log, old) != 0) {
            std::fprintf(stderr, "hydro_dump: cannot open the log %s\n", log.c_str());
            rc = 1;
        } else {
            float g = 0, length = 0, depth = 0, rho = 0;
            int status = 0;
            WAMPAR(LOG_UNIT, g, length, depth, rho, ERR_UNIT, status);
            wamit_test::DriftTables drift;
            wamit_test::RaoTables rao;
            // counts starts at the default drift tables, so when WAMPAR fails the lines below
            // print those defaults together with WAMPAR's status.
            wamit_test::ScanCounts* counts = &drift;
            if (status == 0 && command == "wamit-drift") {
                // The length scale, gravity and density read from the log are passed to the drift
                // reader.
                drift = wamit_test::read_drift(FILE_UNIT, ERR_UNIT, length, g, rho, option(args, "--dof", "6") == "6" ? 6 : 3);
            } else if (status == 0) {
                rao = wamit_test::read_rao(FILE_UNIT, ERR_UNIT, length);
                counts = &rao;
            }
            // A nonzero log status takes precedence over the reader's status.
            print("status " + std::to_string(status != 0 ? status : counts->status));
            print_messages(errors);
            print("title " + trim_right(counts->title));
            print("title_flag " + std::to_string(counts->title_flag));
            print("periods " + std::to_string(counts->periods));
            print("headings " + std::to_string(counts->headings));
            if (command == "wamit-drift") print("block " + std::to_string(drift.block));
            print("period_order " + std::to_string(counts->period_order));
            print("heading_order " + std::to_string(counts->heading_order));
            if (counts->read) {
                for (std::size_t k = 0; k < counts->fre.size(); ++k) print("fre " + std::to_string(k + 1) + ' ' + g8(counts->fre[k]));
                // The loop stops one short of the size, so the last dir entry is not printed.
                for (std::size_t k = 0; k + 1 < counts->dir.size(); ++k) print("dir " + std::to_string(k + 1) + ' ' + g8(counts->dir[k]));
                // Lines are always "period heading dof", though the drift tables are indexed
                // (heading, period, dof) and the RAO tables (dof, period, heading).
                for (int p = 1; p <= counts->periods; ++p)
                    for (int h = 1; h <= counts->headings; ++h) {
                        const std::string at = ' ' + std::to_string(p) + ' ' + std::to_string(h);
                        if (command == "wamit-drift") {
                            for (int k = 1; k <= drift.dof; ++k)
                                print("drift" + at + ' ' + std::to_string(k) + ' ' + g8(drift.at(h, p, k)));
                        } else {
                            // RAO lines always cover six degrees of freedom, with no --dof option.
                            for (int k = 1; k <= 6; ++k) {
                                const std::complex<float> v = rao.at(k, p, h);
                                print("rao" + at + ' ' + std::to_string(k) + ' ' + g8(v.real()) + ' ' + g8(v.imag()));
                            }
                        }
                    }
            }
        }
    } else if (command == "wamit-mass") {
        // The mass reader takes the file on FILE_UNIT directly, without a separate log.
        const wamit_test::MassTables m =
            wamit_test::read_mass(FILE_UNIT, option(args, "--dof", "6") == "6" ? 6 : 3, ERR_UNIT);
        print("status " + std::to_string(m.status));
        print_messages(errors);
        print("mass_id " + trim_right(m.mass_id));
        print("stif_id " + trim_right(m.stif_id));
        print_table("total", m.total);
        print_table("structure", m.structure);
        print_table("restoring", m.restoring);
    } else {
        // An unknown command still gets the cleanup below, since the input unit and scratch
        // directory already exist.
        rc = usage();
    }
    // Closing all units first lets errors.txt and its directory be removed; removal errors are
    // ignored through ec.
    fio::close_all();
    std::error_code ec;
    std::filesystem::remove_all(tmp, ec);
    return rc;
}
