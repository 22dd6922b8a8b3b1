// Reading a direct-access results file of about 110 MB: one two-reference
// group of 1.5 million 16-word records (15 000 result cases x 100 bodies)
// and one one-reference group of 1000 records of 3000 words, written once
// with PRES73 (and PREM73) in a scratch directory.  Measured: the walk of
// every group in reading order 1, the same records by GRES73 in random
// order, and a plain sequential read of the file for comparison.  The
// figures are bytes of the file over the time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "msglib/messag.hpp"
#include "platform/fio/fio.hpp"
#include "records/dhs/dhs_blocks.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/dhs/md_files.hpp"
#include "records/dhs/split_mode.hpp"
#include "records/results/result_table.hpp"
#include "records/results/results_layer.hpp"
#include "records/results/toolkit.hpp"
#include "utility/file_names.hpp"

using namespace brakor;

namespace {

// The two-reference group holds 15000 * 100 = 1.5 million records of 16 words.
constexpr int CASES = 15000, BODIES = 100, SHORT = 16;
// Long records of 3000 words move in pieces of at most 1024 words: 1024, 1024 and 952.
constexpr int LONG_RECORDS = 1000, LONG = 3000, ARRAY = 1024;
constexpr int PRINT_UNIT = 101;

// Built only once, through results_file(); ok turns true only after every step has succeeded, and
// any failed step reports to stderr and returns early with ok still false.
struct ResultsFile {
    std::filesystem::path dir;
    std::string file;
    std::uintmax_t bytes = 0;
    bool ok = false;

    // Says why the file could not be written.
    static void why(const char* step, int status) { std::fprintf(stderr, "results_bench: %s, status %d\n", step, status); }

    // mkdtemp replaces the XXXXXX in place, so it needs the writable buffer; if it fails, dir
    // stays empty and no file is written.
    ResultsFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "results_bench_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        dir = pattern;
        // Overwrites TMPDIR with the scratch directory, so temporary files created through TMPDIR
        // later on end up inside dir and are removed with it.
        setenv("TMPDIR", dir.c_str(), 1);
        file = (dir / "bench.zvn").string();
        // Every layer table and file slot is reset before the print unit and the result file are
        // opened.
        reset_dhs_blocks();
        reset_split_mode();
        reset_result_file_table();
        reset_toolkit_file_slots();
        reset_chunk_state();
        talvex::reset_file_names();
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Unknown;
        if (fio::open(PRINT_UNIT, (dir / "print.txt").string(), o) != 0) {
            why("print unit", -1);
            return;
        }
        int nstars = 5, mstaru = 2;
        talvex::MESSAG(PRINT_UNIT, nstars, mstaru);
        int ncda = 30, status = 0;
        const int cd[2] = {30, 31};
        const int units[2] = {21, 22};
        ZVFTOL(PRINT_UNIT, PRINT_UNIT, ncda, cd, 2, units, status);
        if (status != 0) {
            why("ZVFTOL", status);
            return;
        }
        dhs_control().IW = PRINT_UNIT;
        std::string st = "NEW";
        // Opening with status "NEW" must return "EMPTY" in st; any other answer stops the set-up.
        OPEN73(1, "", file, "", st);
        if (st != "EMPTY") {
            why("OPEN73", -1);
            return;
        }
        int IERR = 0;
        // The group is declared with maxima CASES and BODIES and two references before any record
        // is stored.
        PTAB73("W1MOTION", {CASES, BODIES, 0}, 2, IERR);
        if (IERR != 0) {
            why("PTAB73", IERR);
            return;
        }
        // One 1024-float buffer serves both groups, because no single call writes more than ARRAY
        // words.
        std::vector<float> rec(ARRAY);
        for (int c = 1; c <= CASES; ++c)
            for (int b = 1; b <= BODIES; ++b) {
                // Word 0 holds the record length; words 1 and 2 hold the case and body; word k
                // holds c * k + b, so case 2, body 3 gives word 5 = 13.
                rec[0] = SHORT;
                rec[1] = static_cast<float>(c);
                rec[2] = static_cast<float>(b);
                for (int k = 3; k < SHORT; ++k) rec[static_cast<std::size_t>(k)] = static_cast<float>(c * k + b);
                int nwmax = SHORT;
                PRES73("W1MOTION", SHORT, rec, nwmax, IERR);
                if (IERR != 0) {
                    why("PRES73 W1MOTION", IERR);
                    return;
                }
            }
        // Each long record is written in three calls: the first 1024 words by PRES73, then
        // positions 1025 and 2049 by PREM73, with lengths 1024 and 3000 - 2049 + 1 = 952.
        for (int r = 1; r <= LONG_RECORDS; ++r) {
            rec[0] = LONG;
            rec[1] = static_cast<float>(r);
            int nwmax = ARRAY;
            PRES73("LONGREC", ARRAY, rec, nwmax, IERR);
            if (IERR != 0) {
                why("PRES73 LONGREC", IERR);
                return;
            }
            for (int ipos = ARRAY + 1; ipos <= LONG; ipos += ARRAY) {
                int n = std::min(ARRAY, LONG - ipos + 1);
                PREM73("LONGREC", LONG, {r, 0, 0}, 1, ipos, rec, n, IERR);
                // PREM73 accepts status 7304 as well as 0; any other status ends the set-up.
                if (IERR != 0 && IERR != 7304) {
                    why("PREM73 LONGREC", IERR);
                    return;
                }
            }
        }
        int in = 1, out = 0;
        SELECT_RESULT_FILES(in, "BRAKOR", out, "DEFAULT", 0, status);
        if (status != 0) {
            why("SELECT_RESULT_FILES", status);
            return;
        }
        CLOS02();  // every word on the file before the plain read
        // The size is read after CLOS02, so it includes every word written.
        bytes = std::filesystem::file_size(file);
        ok = true;
    }
    // As a function-local static, the object is destroyed at program exit; the close calls still
    // run when the constructor returned early.
    ~ResultsFile() {
        MACL02(0);
        fio::close(PRINT_UNIT);
        // When RESULTS_BENCH_KEEP is set, the scratch directory is left on disk for inspection.
        if (std::getenv("RESULTS_BENCH_KEEP") != nullptr) return;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// The first call builds the 110 MB file; every benchmark calls this before its timed loop, so the
// build is never timed.
ResultsFile& results_file() {
    static ResultsFile f;
    return f;
}

// The file selection is made again on each call, because BM_CopySequential selects other files;
// the status of this call is not checked.
bool ready(benchmark::State& state) {
    if (results_file().ok) {
        int in = 1, out = 0, status = 0;
        SELECT_RESULT_FILES(in, "BRAKOR", out, "DEFAULT", 0, status);
        return true;
    }
    state.SkipWithError("the results file could not be written");
    return false;
}

// The rest of a long record in pieces of 1024 words.
void long_rest(int r, std::vector<float>& rec) {
    int IERR = 0;
    // Reads positions 1025 and 2049; max caps each piece at 1024 words, and IERR is not examined.
    for (int ipos = ARRAY + 1; ipos <= LONG; ipos += ARRAY) {
        int NW = 0, max = ARRAY;
        GREM73_R("LONGREC", NW, {r, 0, 0}, 1, ipos, rec, max, IERR);
        benchmark::DoNotOptimize(rec.data());
    }
}

void BM_WalkInReadingOrder(benchmark::State& state) {
    if (!ready(state)) return;
    std::vector<float> rec(ARRAY);
    long long records = 0;
    for (auto _ : state) {
        int IERR = 0;
        for (const char* name : {"W1MOTION", "LONGREC"}) {
            // Each group is rewound to reading order 1 before it is walked.
            REWIND_DATA_GROUP(name, 1, IERR);
            for (;;) {
                std::string g = name;
                int NW = 0, max = ARRAY;
                GREC73(g, NW, rec, max, IERR);
                // The walk stops on status 7303 or any negative status; on status 7304 the rest of
                // the record is read, using the record number in word 1.
                if (IERR == 7303 || IERR < 0) break;
                // records adds up over all passes and is divided by the iteration count below.
                ++records;
                if (IERR == 7304) long_rest(static_cast<int>(rec[1]), rec);
            }
        }
        benchmark::DoNotOptimize(rec.data());
    }
    // Every pass is credited with the whole file size, whatever it actually read.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(results_file().bytes));
    state.counters["records"] = static_cast<double>(records) / static_cast<double>(state.iterations());
}

void BM_ByReferenceInRandomOrder(benchmark::State& state) {
    if (!ready(state)) return;
    std::vector<std::array<int, 3>> refs;
    refs.reserve(CASES * BODIES + LONG_RECORDS);
    for (int c = 1; c <= CASES; ++c)
        for (int b = 1; b <= BODIES; ++b) refs.push_back({c, b, 0});
    // A third element of -1 marks a long record; it is used only as a flag, and the call passes
    // the reference {r, 0, 0}.
    for (int r = 1; r <= LONG_RECORDS; ++r) refs.push_back({r, 0, -1});
    std::mt19937 rng(73);
    // The fixed seed gives the same random order on every run.
    std::shuffle(refs.begin(), refs.end(), rng);
    std::vector<float> rec(ARRAY);
    for (auto _ : state) {
        int IERR = 0, NW = 0;
        for (const auto& r : refs) {
            if (r[2] < 0) {
                GRES73("LONGREC", NW, {r[0], 0, 0}, 1, rec, ARRAY, IERR);
                long_rest(r[0], rec);
            } else {
                // Short records pass the whole triple, with a third element of 0, as two
                // references.
                GRES73("W1MOTION", NW, r, 2, rec, ARRAY, IERR);
            }
            benchmark::DoNotOptimize(rec.data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(results_file().bytes));
    // Records read by their references per second (a long record counts once).
    state.counters["records_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()) *
                                                             static_cast<double>(refs.size()),
                                                         benchmark::Counter::kIsRate);
}

void BM_PlainSequentialRead(benchmark::State& state) {
    if (!ready(state)) return;
    std::vector<char> block(1 << 20);
    auto read_all = [&] {
        std::FILE* f = std::fopen(results_file().file.c_str(), "rb");
        // A file that cannot be opened reads as 0 bytes.
        if (f == nullptr) return std::size_t{0};
        std::size_t total = 0, n = 0;
        while ((n = std::fread(block.data(), 1, block.size(), f)) > 0) total += n;
        std::fclose(f);
        return total;
    };
    // The untimed first read puts the file into the page cache before timing starts.
    read_all();  // warm-up
    for (auto _ : state) benchmark::DoNotOptimize(read_all());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(results_file().bytes));
}

// ---- The whole-file copy of sequential files ------------------------------

// A generated interface file of "W1MOTION" records of 16 words (four lines
// of 73 bytes formatted), result cases x bodies, as ZVF or ZVU.
struct SequentialFile {
    std::string file;
    std::uintmax_t bytes = 0;
};

// Formatted records are four 73-byte lines, 8 name bytes plus four 16-character fields and a
// newline; unformatted records are four 24-byte records, each framed by its length as a native
// 4-byte value before and after.
SequentialFile make_sequential(const std::filesystem::path& dir, int cases, int bodies, bool formatted) {
    SequentialFile f;
    f.file = (dir / ("w1motion_" + std::to_string(cases) + "x" + std::to_string(bodies) + (formatted ? ".zvf" : ".zvu"))).string();
    std::FILE* out = std::fopen(f.file.c_str(), "wb");
    // If the file cannot be created, bytes stays 0 and the caller skips the benchmark.
    if (out == nullptr) return f;
    auto frame = [&](const void* data, std::uint32_t n) {
        std::fwrite(&n, 4, 1, out);
        std::fwrite(data, 1, n, out);
        std::fwrite(&n, 4, 1, out);
    };
    float rec[16];
    for (int c = 1; c <= cases; ++c)
        for (int b = 1; b <= bodies; ++b) {
            rec[0] = 16;
            rec[1] = static_cast<float>(c);
            rec[2] = static_cast<float>(b);
            for (int k = 3; k < 16; ++k) rec[k] = 0.001F * static_cast<float>(c * k + b);
            for (int line = 0; line < 4; ++line) {
                // Only the first of the four lines carries the name; the other three carry 8
                // blanks.
                const char* name = line == 0 ? "W1MOTION" : "        ";
                if (formatted) {
                    std::fprintf(out, "%s%16.8E%16.8E%16.8E%16.8E\n", name, rec[4 * line], rec[4 * line + 1],
                                 rec[4 * line + 2], rec[4 * line + 3]);
                } else {
                    char buf[24];
                    std::memcpy(buf, name, 8);
                    std::memcpy(buf + 8, rec + 4 * line, 16);
                    frame(buf, 24);
                }
            }
        }
    // A terminating IEND line or record closes the file in the same format as the data.
    if (formatted) {
        std::fprintf(out, "IEND                0.00            0.00            0.00            0.00\n");
    } else {
        // The literal fills the first 9 bytes and the rest start at zero; the memset zeroes bytes
        // 8 to 23 in any case.
        char buf[24] = "IEND    ";
        std::memset(buf + 8, 0, 16);
        frame(buf, 24);
    }
    std::fclose(out);
    f.bytes = std::filesystem::file_size(f.file);
    return f;
}

// MRES73 of a sequential file into a scratch ZVN whose "W1MOTION" table
// was defined first with maxima (10, 10); the scratch-file size in a counter.
void BM_CopySequential(benchmark::State& state) {
    const int cases = static_cast<int>(state.range(0)), bodies = static_cast<int>(state.range(1));
    const bool formatted = state.range(2) != 0;
    ResultsFile& rf = results_file();  // the layer started, the scratch directory made
    if (!rf.ok) {
        state.SkipWithError("the layer could not be started");
        return;
    }
    const SequentialFile in = make_sequential(rf.dir, cases, bodies, formatted);
    if (in.bytes == 0) {
        state.SkipWithError("the sequential file could not be written");
        return;
    }
    constexpr int IN_UNIT = 120;
    int copies = 0;
    std::uintmax_t scratch_bytes = 0;
    for (auto _ : state) {
        // Opening the input and the new scratch file, selecting them and declaring the table are
        // left out of the timing; only MRES73 is timed.
        state.PauseTiming();
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Old;
        o.form = formatted ? fio::Form::Formatted : fio::Form::Unformatted;
        fio::open(IN_UNIT, in.file, o);
        // Each copy gets its own name, copy1.zvn, copy2.zvn and so on, and it is removed after its
        // size has been read.
        const std::string out = (rf.dir / ("copy" + std::to_string(++copies) + ".zvn")).string();
        std::string st = "NEW";
        OPEN73(2, "", out, "", st);
        int in_unit = IN_UNIT, out_file = 2, status = 0, IERR = 0;
        SELECT_RESULT_FILES(in_unit, formatted ? "FORMATTED" : "UNFORMATTED", out_file, "BRAKOR", 0, status);
        // The table maxima are (10, 10, 10), far below the input's counts, such as 3400 x 100.
        PTAB73("W1MOTION", {10, 10, 10}, 2, IERR);
        state.ResumeTiming();
        MRES73(0, IERR);
        state.PauseTiming();
        // Only status 7301 counts as a finished copy; any other status is reported, the files are
        // closed and the loop stops.
        if (IERR != 7301) {
            std::fprintf(stderr, "results_bench: MRES73 status %d\n", IERR);
            state.SkipWithError("the copy failed");
            fio::close(IN_UNIT);
            MACL02(2);
            break;
        }
        CLOS02();
        scratch_bytes = std::filesystem::file_size(out);
        int rst = 0;
        RSEL73(rst);  // the groups of the scratch file forgotten before the next copy
        fio::close(IN_UNIT);
        MACL02(2);
        std::filesystem::remove(out);
        state.ResumeTiming();
    }
    // Throughput is measured in input-file bytes per pass.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(in.bytes));
    state.counters["input_MB"] = static_cast<double>(in.bytes) / 1e6;
    state.counters["scratch_MB"] = static_cast<double>(scratch_bytes) / 1e6;
    // The plain read of the same input for the ratio.
    std::vector<char> block(1 << 20);
    auto read_all = [&] {
        std::FILE* f = std::fopen(in.file.c_str(), "rb");
        std::size_t total = 0, n = 0;
        while (f != nullptr && (n = std::fread(block.data(), 1, block.size(), f)) > 0) total += n;
        if (f != nullptr) std::fclose(f);
        return total;
    };
    // The first read warms the cache; only the second read is timed, and std::max stops a zero
    // time from dividing by zero.
    read_all();
    const auto t0 = std::chrono::steady_clock::now();
    read_all();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["plain_read_MBps"] = static_cast<double>(in.bytes) / 1e6 / std::max(seconds, 1e-9);
    // Each argument set writes and removes its own input file.
    std::filesystem::remove(in.file);
}

}  // namespace

// Each set of arguments runs once; it is registered before the other benchmarks, so under the
// default order it runs first.
BENCHMARK(BM_CopySequential)
    ->Args({3400, 100, 1})
    ->Args({3400, 100, 0})
    ->Args({3600, 1, 1})
    ->Args({14400, 2, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_WalkInReadingOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ByReferenceInRandomOrder)->Unit(benchmark::kMillisecond);
// The plain read gives a baseline for the two structured reads.
BENCHMARK(BM_PlainSequentialRead)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
