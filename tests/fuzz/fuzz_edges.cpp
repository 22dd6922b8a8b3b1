// The edge pass of the fuzz build: every 32-bit word of each binary seed of
// a fuzz target is set in turn to each value at the edges of a word (the
// largest and smallest integers, -1, 0 and their neighbours, in both byte
// orders where they differ) and the variant is run once through the
// target's harness (the MD-file opener's under each open status), in this
// process, under the address and undefined-behaviour sanitizers.  A
// sanitizer report or a crash names the seed, the word and the value on
// standard error and keeps the variant in the artifact folder, so that it
// can be replayed through the fuzz target (and kept among its
// regressions); an input that runs longer than the time limit is a finding
// too.  The variants are made here from the seeds, never stored.
//
//   fuzz_edges <target> [--artifacts <folder>] [--timeout <seconds>]
//              [--shard <k>/<n>] [--start <variant>] <seed file or folder>...
//
// --shard k/n runs every n-th variant from the k-th (1-based), so that one
// pass can be spread over several processes; --start v skips the variants
// before number v (as a finding names it), to go on after one.
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/import_harnesses.hpp"
#include "fuzz/md_open_harness.hpp"
#include "fuzz/segment_file_harness.hpp"
#include "fuzz/zvf_open_harness.hpp"

namespace {

struct EdgeTarget {
    std::string_view name;
    int (*harness)(const std::uint8_t*, std::size_t);
    // A byte before the file's words that chooses how the harness takes
    // the file (the MD-file harness's open status): each variant runs with
    // it at every value 0 .. choices - 1, and a seed whose file another
    // seed already gave runs no more.  0: no such byte.
    int choices;
};

constexpr std::array<EdgeTarget, 4> TARGETS{{
    {"fuzz_md_open", talvex::fuzz::fuzz_md_open, 4},
    {"fuzz_zvf_open", talvex::fuzz::fuzz_zvf_open, 0},
    {"fuzz_zvf_import", talvex::fuzz::fuzz_zvf_import, 0},
    {"fuzz_segment_file", talvex::fuzz::fuzz_segment_file, 0},
}};

// The byte patterns (as the file holds them, first byte first) set into a
// word: 2147483647, -2147483648, -1, 0, 2147483646 and -2147483647 as a
// little-endian file holds them, and 2147483647 and -2147483648 as a
// big-endian one does (files of the other byte order are read swapped).
constexpr std::array<std::array<std::uint8_t, 4>, 8> EDGE_BYTES{{
    {0xFF, 0xFF, 0xFF, 0x7F},
    {0x00, 0x00, 0x00, 0x80},
    {0xFF, 0xFF, 0xFF, 0xFF},
    {0x00, 0x00, 0x00, 0x00},
    {0xFE, 0xFF, 0xFF, 0x7F},
    {0x01, 0x00, 0x00, 0x80},
    {0x7F, 0xFF, 0xFF, 0xFF},
    {0x80, 0x00, 0x00, 0x00},
}};

// What is running now, for the death callback and the time-limit handler:
// both run where little may be done, so the texts are made beforehand.
struct Current {
    char line[512] = {};
    char artifact[4096] = {};
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};
Current current;

void write_all(int fd, const void* p, std::size_t n) {
    const char* c = static_cast<const char*>(p);
    while (n > 0) {
        const ssize_t w = ::write(fd, c, n);
        if (w <= 0) return;
        c += w;
        n -= static_cast<std::size_t>(w);
    }
}

// Says which variant failed and keeps it (async-signal-safe calls only).
void report_current() {
    write_all(2, current.line, std::strlen(current.line));
    if (current.artifact[0] != '\0' && current.data != nullptr) {
        const int fd = ::open(current.artifact, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            write_all(fd, current.data, current.size);
            ::close(fd);
            const char kept[] = "edge pass: the input is kept as ";
            write_all(2, kept, sizeof kept - 1);
            write_all(2, current.artifact, std::strlen(current.artifact));
            write_all(2, "\n", 1);
        }
    }
}

void on_death() { report_current(); }

void on_alarm(int) {
    const char text[] = "edge pass: time limit exceeded\n";
    write_all(2, text, sizeof text - 1);
    report_current();
    _exit(3);
}

std::vector<std::filesystem::path> seed_files(const std::vector<std::string>& args) {
    std::vector<std::filesystem::path> files;
    for (const auto& a : args) {
        const std::filesystem::path p(a);
        if (std::filesystem::is_directory(p)) {
            for (const auto& e : std::filesystem::directory_iterator(p))
                if (e.is_regular_file() && e.path().filename().string()[0] != '.') files.push_back(e.path());
        } else if (std::filesystem::is_regular_file(p)) {
            files.push_back(p);
        } else {
            std::fprintf(stderr, "edge pass: no seed file or folder %s\n", a.c_str());
            std::exit(2);
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

int usage() {
    std::fprintf(stderr,
                 "usage: fuzz_edges <target> [--artifacts <folder>] [--timeout <seconds>] [--shard <k>/<n>] "
                 "[--start <variant>] <seed file or folder>...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string_view name = argv[1];
    const auto target = std::find_if(TARGETS.begin(), TARGETS.end(), [&](const auto& t) { return t.name == name; });
    if (target == TARGETS.end()) {
        std::fprintf(stderr, "edge pass: no target %s\n", argv[1]);
        return 2;
    }
    std::string artifacts;
    unsigned timeout = 120;
    long shard = 1, shards = 1, start = 0;
    std::vector<std::string> seeds;
    for (int k = 2; k < argc; ++k) {
        const std::string_view a = argv[k];
        if (a == "--artifacts" && k + 1 < argc) {
            artifacts = argv[++k];
        } else if (a == "--timeout" && k + 1 < argc) {
            timeout = static_cast<unsigned>(std::strtoul(argv[++k], nullptr, 10));
        } else if (a == "--shard" && k + 1 < argc) {
            if (std::sscanf(argv[++k], "%ld/%ld", &shard, &shards) != 2 || shards < 1 || shard < 1 || shard > shards)
                return usage();
        } else if (a == "--start" && k + 1 < argc) {
            start = std::strtol(argv[++k], nullptr, 10);
        } else {
            seeds.emplace_back(a);
        }
    }
    const auto files = seed_files(seeds);
    if (files.empty()) return usage();
    if (!artifacts.empty()) std::filesystem::create_directories(artifacts);
    __sanitizer_set_death_callback(on_death);
    std::signal(SIGALRM, on_alarm);

    const auto started = std::chrono::steady_clock::now();
    const std::size_t offset = target->choices > 0 ? 1 : 0;
    const int choices = std::max(target->choices, 1);
    std::vector<std::vector<std::uint8_t>> files_run;
    long variants = 0, index = 0;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        const std::vector<std::uint8_t> seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (seed.size() < offset + 4) continue;
        const std::vector<std::uint8_t> file(seed.begin() + static_cast<long>(offset), seed.end());
        if (offset > 0) {
            if (std::find(files_run.begin(), files_run.end(), file) != files_run.end()) continue;
            files_run.push_back(file);
        }
        const std::size_t words = file.size() / 4;
        std::vector<std::uint8_t> variant = seed;
        for (std::size_t w = 0; w < words; ++w) {
            const std::size_t at = offset + 4 * w;
            for (std::size_t v = 0; v < EDGE_BYTES.size(); ++v) {
                const auto& b = EDGE_BYTES[v];
                std::copy(b.begin(), b.end(), variant.begin() + static_cast<long>(at));
                for (int choice = 0; choice < choices; ++choice, ++index) {
                    if (index % shards != shard - 1 || index < start) continue;
                    char chosen[32] = "";
                    if (offset > 0) {
                        variant[0] = static_cast<std::uint8_t>(choice);
                        std::snprintf(chosen, sizeof chosen, "-%d", choice);
                    }
                    std::snprintf(current.line, sizeof current.line,
                                  "edge pass: %s failed on variant %ld: seed %s, word %zu (bytes %zu-%zu) set to "
                                  "%02x %02x %02x %02x%s%s\n",
                                  argv[1], index, f.string().c_str(), w, at, at + 3, b[0], b[1], b[2], b[3],
                                  offset > 0 ? ", first byte " : "", offset > 0 ? chosen + 1 : "");
                    if (!artifacts.empty())
                        std::snprintf(current.artifact, sizeof current.artifact, "%s/edge-%s-w%zu-%02x%02x%02x%02x%s",
                                      artifacts.c_str(), f.filename().string().c_str(), w, b[0], b[1], b[2], b[3],
                                      chosen);
                    current.data = variant.data();
                    current.size = variant.size();
                    alarm(timeout);
                    target->harness(variant.data(), variant.size());
                    alarm(0);
                    ++variants;
                }
            }
            std::copy(seed.begin() + static_cast<long>(at), seed.begin() + static_cast<long>(at) + 4,
                      variant.begin() + static_cast<long>(at));
            variant[0] = seed[0];
        }
    }
    current.data = nullptr;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("edge pass: %s ran %ld variants of %zu seeds clean in %.1f s\n", argv[1], variants, files.size(),
                seconds);
    return 0;
}
