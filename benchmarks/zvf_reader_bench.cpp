// Throughput of the interface-file open and readers on a generated file of
// about 100 MB: one body, 72 directions x 200 frequencies of W1MOTION,
// W2HDRIFT, W2MDRIFT, W2WDDMAT and WDRESREF records, mass matrices, and
// WFKPOINT filler records of 1000 words until the size is reached.
//
// BM_WZVFIN/ZVF and /ZVU: the open, which copies the sequential file into
// the scratch ZVN file; bytes/s of the input.  BM_Fread/ZVF and /ZVU: the
// same file read with std::fread in 1 MiB blocks after a warm-up read.
// BM_RWFMZVF, BM_RWDCZVF (3 and 6 DOF) and BM_RMASZVF on the opened ZVU
// file, called with the maxima the import drivers pass.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "hydro/readers/zvf_fixture.hpp"
#include "hydro/readers/zvf_readers.hpp"
#include "hydro/readers/zvf_records.hpp"
#include "hydro/readers/zvf_state.hpp"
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

namespace {

namespace fs = std::filesystem;
using namespace zvf_test;

// Each of 72 directions times 200 frequencies is one case, so the loop in content() writes 14400
// cases (r from 1 to 14400) of each per-case record kind.
constexpr int NDIR = 72, NFREQ = 200;
constexpr double TARGET_BYTES = 100e6;
// Unit of the messages file that open_file opens before each WZVFIN call and hands to it.
constexpr int MESSAGE_UNIT = 42;

// Owns the scratch directory of the generated files. The destructor removes the directory and
// everything in it, and passes an error_code so that a failed removal at exit does not throw.
struct Files {
    fs::path dir, zvf, zvu;
    ~Files() {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
};

// The records of the benchmark file; filler records until about `bytes`
// bytes at `bytes_per_word` bytes per record word.
ZvfFile content(double bytes_per_word) {
    ZvfFile f;
    global(f, 9.80665f, 1025.0f, 1, 300);
    f.add("WBODCON", 1, {1, 1});
    f.add("WBODY", 1, wbody(1, {1, 2, 3}, identity_transform()));
    // Running case number shared by the WDRESREF record and the four per-case records of the same
    // direction and frequency.
    int r = 1;
    for (int i = 1; i <= NDIR; ++i)
        for (int j = 1; j <= NFREQ; ++j) {
            // Direction i lies at (i-1)*0.0872665 rad, so direction 72 is at about 6.196 rad.
            // Frequency j is 0.02+0.01*j, which runs from 0.03 to 2.02.
            const float beta = 0.0872665f * static_cast<float>(i - 1), w = 0.02f + 0.01f * static_cast<float>(j);
            f.add("WDRESREF", 1, wdresref(r, {i, beta}, {j, w}, j % 2 == 0));
            // One leading value and then a pair for each of the 6 degrees of freedom, 13 values in
            // all.
            std::vector<float> m{1};
            for (int d = 1; d <= 6; ++d) {
                m.push_back(std::cos(beta) * w * static_cast<float>(d));
                m.push_back(std::sin(beta) * w);
            }
            f.add("W1MOTION", 2, per_case(1, r, m));
            f.add("W2HDRIFT", 2, per_case(1, r, {w, 2 * w, 3 * w}));
            f.add("W2MDRIFT", 2, per_case(1, r, {w, 2 * w, 3 * w, 4 * w, 5 * w, 6 * w}));
            f.add("W2WDDMAT", 2, per_case(1, r, std::vector<float>(9, w)));
            ++r;
        }
    int m = 1;
    for (int kind : {11, 12, 22, 31}) f.add("W1MATRIX", 1, w1matrix(m++, 1, 1, 1, kind, ten_p_q));
    f.text({"Benchmark interface file"});
    // Estimate of the file size so far, counting each record's values plus one word.
    double words = 0;
    for (const Record& rec : f.records()) words += static_cast<double>(rec.words.size() + 1);
    std::vector<float> filler(999);
    for (std::size_t k = 0; k < filler.size(); ++k) filler[k] = 0.001f * static_cast<float>(k);
    // Adds filler until the estimate reaches TARGET_BYTES. ZVU at 8 bytes per word stops near 12.5
    // million words and ZVF at 18 stops near 5.56 million. Each filler record is 999 values plus
    // one, hence the step of 1000. Writing p into the first value makes each record distinct.
    for (int p = 1; words * bytes_per_word < TARGET_BYTES; ++p) {
        filler[0] = static_cast<float>(p);
        f.add("WFKPOINT", 1, filler);
        words += 1000;
    }
    return f;
}

// The static is built on the first call, so the first benchmark to call it pays for writing both
// files. That happens through variant() or open_file before any timing loop starts. It is
// destroyed at exit, which removes the directory.
const Files& files() {
    static Files f = [] {
        Files t;
        std::string tmpl = (fs::temp_directory_path() / "zvf_bench_XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer in place. Without a directory no file can be
        // written, so the run aborts.
        if (!mkdtemp(tmpl.data())) std::abort();
        t.dir = tmpl;
        t.zvf = t.dir / "bench.ZVF";
        t.zvu = t.dir / "bench.ZVU";
        content(18.0).write_zvf(t.zvf.string());  // 16 columns per value, name and newline per 4
        content(8.0).write_zvu(t.zvu.string());   // 4 bytes per value, name and markers per 4
        return t;
    }();
    return f;
}

// Reads the whole file in 1 MiB blocks into one static buffer that is reused by every call, and
// returns the number of bytes read.
std::size_t fread_all(const fs::path& file) {
    static std::vector<char> buf(1 << 20);
    std::FILE* f = std::fopen(file.string().c_str(), "rb");
    std::size_t bytes = 0, n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) bytes += n;
    std::fclose(f);
    return bytes;
}

// Puts the readers back in their start state: clears the error flag, calls MACL02(0), closes unit
// 33 (the last unit passed to WZVFIN) and resets the readers' state. It runs before every open and
// after every benchmark loop, so each measurement starts from the same state.
void reset_state() {
    brakor::dhs_control().IERR = 0;
    brakor::MACL02(0);
    fio::close(33);
    zvf_test::reset_readers_state();
}

// Splits the path into stem and extension for WZVFIN. For ".../bench.ZVU", size()-4 drops ".ZVU"
// and substr(size()-3) gives "ZVU". Returns true only for status 0.
bool open_file(const fs::path& file) {
    reset_state();
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Unknown;
    if (fio::open(MESSAGE_UNIT, (files().dir / "messages.txt").string(), o) != 0) return false;
    const std::string name = file.string();
    int status = 0;
    talvex::WZVFIN(MESSAGE_UNIT, {30, 31, 32, 33}, std::string(72, ' '), name.substr(0, name.size() - 4),
                   name.substr(name.size() - 3), status);
    return status == 0;
}

// 0 selects the ZVF file, any other value the ZVU file.
const fs::path& variant(int v) { return v == 0 ? files().zvf : files().zvu; }

void BM_Fread(benchmark::State& state) {
    const fs::path& file = variant(static_cast<int>(state.range(0)));
    // Warm-up read before the loop, so the loop times reads from the page cache. It also sets
    // bytes if the loop never runs.
    std::size_t bytes = fread_all(file);
    for (auto _ : state) {
        bytes = fread_all(file);
        benchmark::DoNotOptimize(bytes);
    }
    // Iterations times bytes per read gives the bytes/s figure.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.SetLabel(state.range(0) == 0 ? "ZVF" : "ZVU");
}
BENCHMARK(BM_Fread)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WZVFIN(benchmark::State& state) {
    const fs::path& file = variant(static_cast<int>(state.range(0)));
    // The open reads the whole input, so the input's size is the byte count reported. This read
    // also warms the cache before the timed opens.
    const std::size_t bytes = fread_all(file);
    for (auto _ : state)
        if (!open_file(file)) state.SkipWithError("open failed");
    // Closes the scratch file left by the last open before the next benchmark runs.
    reset_state();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.SetLabel(state.range(0) == 0 ? "ZVF" : "ZVU");
}
BENCHMARK(BM_WZVFIN)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RWFMZVF(benchmark::State& state) {
    // The file is opened once, outside the loop; each iteration only reads from it.
    if (!open_file(files().zvu)) state.SkipWithError("open failed");
    // The direction maximum is one more than the file holds, giving 6*200*73 = 87600 complex
    // values.
    const int mf = NFREQ, md = NDIR + 1;
    std::vector<std::complex<float>> wfm(static_cast<std::size_t>(6 * mf * md));
    std::vector<float> fre(mf), dir(md);
    talvex::ZvfMessages msg;
    std::string text;
    int nfreq = 0, ndir = 0, tl = 0, status = 0;
    float depth = 0;
    for (auto _ : state) {
        talvex::RWFMZVF(wfm, fre, dir, 1, mf, md, nfreq, ndir, depth, tl, text, msg, status);
        // ndir must equal the 72 directions written, which shows the whole file was read.
        if (status != 0 || ndir != NDIR) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(wfm.data());
    }
    reset_state();
}
BENCHMARK(BM_RWFMZVF)->Unit(benchmark::kMillisecond);

void BM_RWDCZVF(benchmark::State& state) {
    if (!open_file(files().zvu)) state.SkipWithError("open failed");
    const int n = static_cast<int>(state.range(0));
    const int mf = NFREQ, md = NDIR + 1;
    // 200*73*n values: 43800 for 3 DOF and 87600 for 6 DOF; the damping buffer is three times
    // that.
    const auto size = static_cast<std::size_t>(mf * md * n);
    std::vector<float> drift(size), damping(3 * size), fre(mf), dir(md);
    talvex::ZvfMessages msg;
    std::string text;
    int nfreq = 0, ndir = 0, tl = 0, status = 0, indicator = 0;
    for (auto _ : state) {
        // Cleared on each call, so the check below reflects only this read.
        indicator = 0;
        talvex::RWDCZVF(drift, damping, indicator, fre, dir, 1, mf, md, n, nfreq, ndir, tl, text, msg, status);
        if (status != 0 || indicator != 1) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(drift.data());
    }
    reset_state();
}
BENCHMARK(BM_RWDCZVF)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_RMASZVF(benchmark::State& state) {
    if (!open_file(files().zvu)) state.SkipWithError("open failed");
    // Four 36-value buffers, each sized for a 6x6 matrix.
    std::vector<float> a(36), b(36), c(36), d(36);
    std::array<float, 3> cog{};
    talvex::ZvfMessages msg;
    std::string text;
    int tl = 0, status = 0;
    for (auto _ : state) {
        talvex::RMASZVF(a, cog, b, c, d, 1, 200, 6, tl, text, msg, status);
        if (status != 0) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(a.data());
    }
    reset_state();
}
BENCHMARK(BM_RMASZVF)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main(), which runs every registered benchmark.
BENCHMARK_MAIN();
