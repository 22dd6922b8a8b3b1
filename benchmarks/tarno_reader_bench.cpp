// Throughput of the TARNO vessel-file readers against a plain sequential
// read of the same file from the page cache.
//
// BM_RWCTZO: drift coefficients and damping in 6 DOF, 72 directions x 400
// frequencies (28 800 drift and 28 800 damping records of nine values,
// about 12 MB), every record through the data-record reader.
// BM_RWFMTZO: transfer functions of 360 directions x 6 motions x 500
// frequencies (1.08 million records, about 40 MB).  BM_Fread_*: the same
// file read with std::fread in 1 MiB blocks.  Both report bytes/s.
#include <benchmark/benchmark.h>

#include <complex>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/dlg_switches.hpp"
#include "hydro/readers/rwctzo.hpp"
#include "hydro/readers/rwfmtzo.hpp"
#include "platform/fio/fio.hpp"
#include "services/io_units.hpp"

namespace {

using namespace talvex;

namespace fs = std::filesystem;

// Owns a scratch directory and the file inside it. The destructor removes the directory with an
// error_code overload, so a failed removal cannot throw during static destruction. An empty path
// is skipped.
struct TempFile {
    fs::path dir;
    fs::path file;
    ~TempFile() {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
};

// Writes v five values per line, and each line takes the next id. The first line therefore carries
// id + 1. For example, id 30100 with 500 values gives 100 lines numbered 30101 to 30200.
void write_list(std::FILE* f, int id, const std::vector<float>& v) {
    for (std::size_t k = 0; k < v.size(); k += 5) {
        std::fprintf(f, "%d", ++id);
        for (std::size_t j = k; j < v.size() && j < k + 5; ++j) std::fprintf(f, " %.6g", v[j]);
        std::fprintf(f, "\n");
    }
}

// A function-local static, so the file is written once, on first use, and shared by the fread and
// reader benchmarks. C++ guarantees the lambda runs only once even under concurrent first calls.
const TempFile& rao_file() {
    static TempFile t = [] {
        TempFile t;
        std::string tmpl = (fs::temp_directory_path() / "tarno_bench_XXXXXX").string();
        // mkdtemp replaces the XXXXXX with a unique name in place, which is why the template is
        // kept in a mutable string.
        if (!mkdtemp(tmpl.data())) std::abort();
        t.dir = tmpl;
        t.file = t.dir / "rao.dat";
        std::FILE* f = std::fopen(t.file.string().c_str(), "w");
        const int nf = 500, nd = 360;
        std::vector<float> fre(nf), dir(nd);
        // Frequencies run from 0.05 to 0.05 + 0.004 * 499 = 2.046.
        for (int i = 0; i < nf; ++i) fre[static_cast<std::size_t>(i)] = 0.05f + 0.004f * i;
        for (int j = 0; j < nd; ++j) dir[static_cast<std::size_t>(j)] = static_cast<float>(j);
        std::fprintf(f, "30000 Benchmark vessel\n30100 %d\n", nf);
        write_list(f, 30100, fre);
        std::fprintf(f, "30200 %d 0\n", nd);
        write_list(f, 30200, dir);
        std::fprintf(f, "30300 1000.0\n");
        // 360 * 6 * 500 = 1 080 000 records follow, with ids counting up from 31101. The modulo
        // keeps each id to five digits: the id reaches 100000 after 68 899 records and wraps to 0.
        int id = 31101;
        for (int j = 0; j < nd; ++j)
            for (int m = 1; m <= 6; ++m)
                for (int i = 0; i < nf; ++i)
                    std::fprintf(f, "%d %.9g %.9g\n", id++ % 100000, 0.1 + 0.001 * (i + m), -179.5 + j * 0.9);
        std::fclose(f);
        return t;
    }();
    return t;
}

// Reads to the end of the file in buffer-sized blocks. Each block overwrites the last, so only the
// byte total survives.
void fread_all(const fs::path& file, std::vector<char>& buf, std::size_t& bytes) {
    std::FILE* f = std::fopen(file.string().c_str(), "rb");
    bytes = 0;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) bytes += n;
    std::fclose(f);
}

void BM_Fread_RaoFile(benchmark::State& state) {
    const fs::path file = rao_file().file;
    std::vector<char> buf(1 << 20);
    std::size_t bytes = 0;
    fread_all(file, buf, bytes);  // warm-up: the page cache holds the file
    for (auto _ : state) {
        fread_all(file, buf, bytes);
        benchmark::DoNotOptimize(bytes);
    }
    // The byte count of one full read, times the iterations, gives the bytes/s figure.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Fread_RaoFile)->Unit(benchmark::kMillisecond);

void BM_RWFMTZO(benchmark::State& state) {
    const fs::path file = rao_file().file;
    std::vector<char> buf(1 << 20);
    std::size_t bytes = 0;
    // The reader does not report how much it read, so one fread pass measures the file size for
    // the throughput figure.
    fread_all(file, buf, bytes);
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Old;
    o.read_only = true;
    // When SkipWithError is called before the loop, the benchmark library skips the loop entirely.
    if (fio::open(31, file.string(), o) != 0) state.SkipWithError("cannot open");
    HydroArray<std::complex<float>> wfm;
    HydroArray<float> fre, dir;
    float value = 0.0f;
    std::string title;
    int isympr = 0, status = 0;
    for (auto _ : state) {
        // Unit 31 stays open across all iterations and is closed only after the loop.
        RWFMTZO(wfm, fre, dir, value, title, isympr, 31, 6, status);
        if (status != 0) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(wfm.data());
    }
    fio::close(31);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_RWFMTZO)->Unit(benchmark::kMillisecond);

const TempFile& drift_file() {
    static TempFile t = [] {
        TempFile t;
        std::string tmpl = (fs::temp_directory_path() / "tarno_bench_XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        t.dir = tmpl;
        t.file = t.dir / "drift.dat";
        std::FILE* f = std::fopen(t.file.string().c_str(), "w");
        const int nf = 400, nd = 72;
        std::vector<float> fre(nf), dir(nd);
        for (int i = 0; i < nf; ++i) fre[static_cast<std::size_t>(i)] = 0.05f + 0.004f * i;
        // Directions step 5 degrees from 0, except the last, which jumps from 355 to 360 and
        // closes the circle.
        for (int j = 0; j < nd; ++j) dir[static_cast<std::size_t>(j)] = 5.0f * j + (j == nd - 1 ? 5.0f : 0.0f);
        std::fprintf(f, "40000 Benchmark vessel\n40100 %d %d DAMPCOEFF\n", nf, nd);
        write_list(f, 40200, fre);
        write_list(f, 40300, dir);
        for (int j = 0; j < nd; ++j)
            for (int i = 0; i < nf; ++i)
                std::fprintf(f, "%d %.7g %.7g %.7g %.7g %.7g %.7g\n", 50000 + i, 1.5e4 + i, -2.5e3 + j, 1.25e2, 3.5e5,
                             -4.5e5 + i, 7.5e6 - j);
        // A second block of 72 * 400 records follows, each with nine values and ids 60000 + i.
        for (int j = 0; j < nd; ++j)
            for (int i = 0; i < nf; ++i)
                std::fprintf(f, "%d %.7g %.7g %.7g %.7g %.7g %.7g %.7g %.7g %.7g\n", 60000 + i, 1.1e3 + i, 2.2e2,
                             -3.3e1, 4.4e2, 5.5e3 + j, 6.6e1, -7.7e1, 8.8e2, 9.9e4);
        std::fclose(f);
        return t;
    }();
    return t;
}

void BM_Fread_DriftFile(benchmark::State& state) {
    const fs::path file = drift_file().file;
    std::vector<char> buf(1 << 20);
    std::size_t bytes = 0;
    fread_all(file, buf, bytes);
    for (auto _ : state) {
        fread_all(file, buf, bytes);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Fread_DriftFile)->Unit(benchmark::kMillisecond);

void BM_RWCTZO(benchmark::State& state) {
    const fs::path file = drift_file().file;
    std::vector<char> buf(1 << 20);
    std::size_t bytes = 0;
    fread_all(file, buf, bytes);
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Old;
    o.read_only = true;
    if (fio::open(32, file.string(), o) != 0) state.SkipWithError("cannot open");
    // This switch is process-wide and stays set after the benchmark ends.
    dlg_switches()[SW_IBATCH] = 1;
    HydroArray<float> drift, dir, fre, damping;
    std::string title;
    int damping_status = 0, status = 0;
    for (auto _ : state) {
        RWCTZO(32, true, drift, dir, fre, damping, damping_status, title, 6, status);
        if (status != 0) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(drift.data());
    }
    // The unit is closed before the throughput is recorded, so a reader error during the loop
    // still leaves it closed.
    fio::close(32);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_RWCTZO)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
