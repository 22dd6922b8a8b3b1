// What the driver benchmarks share: the output file (a temporary file
// whose size, taken after each document, gives the bytes written), the
// instruction words sent to a driver entry, and the two common cases, a
// polyline of 10^5 random points and 1000 texts of 80 characters.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_state.hpp"

namespace bench {

inline int output_descriptor() {
    static std::FILE* file = std::tmpfile();
    return file != nullptr ? fileno(file) : -1;
}

// The size of the document written, and the file emptied for the next.
inline std::size_t take_bytes() {
    struct stat st {};
    ::fstat(output_descriptor(), &st);
    if (::ftruncate(output_descriptor(), 0) != 0) return 0;
    ::lseek(output_descriptor(), 0, SEEK_SET);
    return static_cast<std::size_t>(st.st_size);
}

using DriverEntry = void (*)(int&);

// One instruction: class, subtype, count and its data words.
inline void send(DriverEntry entry, int cls, int subtype, int n, std::span<const std::int32_t> data) {
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    d.word(1) = kvgl::make_instruction(cls, subtype, n);
    for (std::size_t k = 0; k < data.size(); ++k) d.word(static_cast<int>(k) + 2) = data[k];
    d.count_word() = static_cast<std::int32_t>(data.size()) + 1;
    int op = kvgl::OP_EXECUTE;
    entry(op);
}
inline void send(DriverEntry entry, int cls, int subtype, int n, std::initializer_list<std::int32_t> data) {
    send(entry, cls, subtype, n, std::span<const std::int32_t>(data.begin(), data.size()));
}
inline void point(DriverEntry entry, int subtype, float x, float y) {
    send(entry, 5, subtype, 0, {kvgl::real_word(x), kvgl::real_word(y)});
}

// 10^5 points spread at random over the unit square, the same every run.
inline const std::vector<std::pair<float, float>>& random_points() {
    static const std::vector<std::pair<float, float>> points = [] {
        std::mt19937 random(3);
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        std::vector<std::pair<float, float>> p(100000);
        for (auto& q : p) q.first = u(random), q.second = u(random);
        return p;
    }();
    return points;
}

// The random polyline in one document per iteration.
template <class Open, class Close>
void polyline_case(benchmark::State& state, DriverEntry entry, Open open, Close close) {
    const auto& p = random_points();
    std::size_t bytes = 0;
    for (auto _ : state) {
        open();
        point(entry, 1, p[0].first, p[0].second);
        for (std::size_t k = 1; k < p.size(); ++k) point(entry, 3, p[k].first, p[k].second);
        close();
        bytes += take_bytes();
    }
    state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

// 1000 device texts of the 80 characters of text, one under the other.
template <class Open, class Close>
void texts_case(benchmark::State& state, DriverEntry entry, const std::string& text, Open open, Close close) {
    std::vector<std::int32_t> words;
    for (std::size_t k = 0; k < 80; k += 2)
        words.push_back(kvgl::text_pair(static_cast<unsigned char>(k < text.size() ? text[k] : ' '),
                                        static_cast<unsigned char>(k + 1 < text.size() ? text[k + 1] : ' ')));
    std::size_t bytes = 0;
    for (auto _ : state) {
        open();
        for (int k = 0; k < 1000; ++k) {
            const float y = 0.001f * static_cast<float>(k);
            point(entry, 1, 0.05f, y);
            point(entry, 5, 0.85f, y);
            point(entry, 9, 0.05f, y + 0.01f);
            send(entry, 7, 1, 80, words);
        }
        close();
        bytes += take_bytes();
    }
    state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

}  // namespace bench
