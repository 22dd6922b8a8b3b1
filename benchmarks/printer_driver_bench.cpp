// The printer driver on the virtual printer: one A4 page with a polyline of
// 10^5 points and 1000 texts through the driver into a PDF file.  The
// counter "bytes" is the size of the file written.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "app/shared_blocks.hpp"
#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/drivers/prn_driver.hpp"
#include "platform/winsys/printer.hpp"
#include "platform/winsys/winsys.hpp"

namespace {

using namespace kvgl;

// Lets constants such as OP_EXECUTE be passed; the driver receives the local parameter op.
void operate(int op) { PRINTER_DRIVER(op); }

// Reals fill words 2 onward and the count is the last word used; two reals fill words 2 and 3, so
// the count is 3.
void instruction(int cls, int subtype, int n, std::initializer_list<float> reals) {
    DEVICE_INTERFACE& d = device_interface();
    d.word(1) = make_instruction(cls, subtype, n);
    int k = 2;
    for (float r : reals) d.set_real(k++, r);
    d.count_word() = k - 1;
    operate(OP_EXECUTE);
}

void BM_PrinterPage(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "talvex_printer_bench";
    fs::create_directories(dir);
    const std::string port = (dir / "bench").string();
    double bytes = 0;
    for (auto _ : state) {
        talvex::reset_run_state();
        winsys::Queries q;
        // Every environment query is answered with "PDF,cairo," followed by the port path, so the
        // printer writes its PDF under dir.
        q.environment = [port](const std::string&) { return std::optional<std::string>("PDF,cairo," + port); };
        winsys::set_queries(q);
        DEVICE_INTERFACE& d = device_interface();
        // The open packs the printer type with the low byte 2, as the driver expects for an open.
        d.param(3) = PRINTER_TYPE * 256 + 2;
        d.control_word = CTRL_OPEN;
        operate(OP_CONTROL);
        // Word 26 with a count of 1 is sent before any drawing.
        d.word(1) = 10 + 16;
        d.count_word() = 1;
        operate(OP_EXECUTE);
        instruction(5, 1, 0, {0.0f, 0.5f});
        for (int i = 1; i < 100000; ++i)
            instruction(5, 3, 0, {static_cast<float>(i % 1000) / 1000.0f, 0.5f + 0.4f * std::sin(i * 0.01f)});
        for (int k = 0; k < 1000; ++k) {
            // The 1000 texts descend from y = 1.4 to 1.4 - 0.0013 * 999, about 0.101.
            const float y = 1.4f - 0.0013f * static_cast<float>(k);
            instruction(5, 1, 0, {0.01f, y});
            instruction(5, 5, 0, {0.9f, y});
            instruction(5, 9, 0, {0.01f, y + 0.001f});
            d.word(1) = make_instruction(7, 1, 80);
            // 40 words carry 80 characters in pairs, cycling through the alphabet; the count of 41
            // is word 1 plus these 40.
            for (int w = 0; w < 40; ++w) d.word(2 + w) = text_pair('A' + w % 26, 'a' + w % 26);
            d.count_word() = 41;
            operate(OP_EXECUTE);
        }
        // Word 10, then instruction (8, 4, 255), then the close end the page, in that order.
        d.word(1) = 10;
        operate(OP_EXECUTE);
        d.word(1) = make_instruction(8, 4, 255);
        operate(OP_EXECUTE);
        operate(OP_CLOSE);
        std::error_code ec;
        // The error_code overload does not throw; on failure it returns the largest uintmax_t
        // value.
        bytes = static_cast<double>(fs::file_size(winsys::printer_last_file(), ec));
    }
    state.counters["bytes"] = bytes;
    // The scratch directory and the PDFs in it are removed only after the last pass.
    fs::remove_all(dir);
    talvex::reset_run_state();
}
BENCHMARK(BM_PrinterPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
