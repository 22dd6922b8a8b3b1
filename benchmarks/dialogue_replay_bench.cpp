// Replay of a long macro file in line mode, as a long-term run replays its
// questions once per sea state: yes/no questions, menus and parameter lists
// answered from a generated file of 100,000 answers.  Reports the time per
// question; the cost per question must not grow with the file.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "dialogue/dialogue.hpp"
#include "shell/options.hpp"
#include "platform/fio/fio.hpp"

using namespace talvex;

namespace {

// The scratch directory that holds the generated files, and the number of questions the macro
// answers; replay asks exactly that many questions, in the order make_script wrote their answers.
struct Script {
    std::filesystem::path dir;
    int questions = 0;
};

// Writes BENCH.MAC with one answer line per question, then TALVEX.INP with the commands that
// switch the display off and run BENCH. Both files are written once, before timing starts.
Script make_script(int questions) {
    Script s;
    s.questions = questions;
    char tmpl[] = "/tmp/talvex_dlg_benchXXXXXX";
    const char* d = mkdtemp(tmpl);
    // If mkdtemp fails, the files are written straight into /tmp.
    s.dir = d ? d : "/tmp";
    std::FILE* f = std::fopen((s.dir / "BENCH.MAC").c_str(), "w");
    for (int k = 0; k < questions; ++k) {
        // The answers cycle yes/no, menu, parameter list by k % 3, the same order as replay's
        // questions. For example, k = 4 gives 4 % 3 = 1, so the fifth line answers the menu with
        // STATICS.
        switch (k % 3) {
            case 0: std::fprintf(f, " Y                     ' Long-term simulation ? (N)\n"); break;
            case 1: std::fprintf(f, " STATICS                       ' MAIN MENU\n"); break;
            default: std::fprintf(f, " 1.5 / 30                             ' Vessel position\n"); break;
        }
    }
    std::fclose(f);
    f = std::fopen((s.dir / "TALVEX.INP").c_str(), "w");
    std::fprintf(f, "@ DISPLAY OFF\n@ DO BENCH\n");
    std::fclose(f);
    return s;
}

// Runs from the script directory so that the relative file names resolve. Before asking anything
// it resets the file, dialogue and option state, so each timed pass starts again at the macro's
// first answer.
void replay(const Script& s) {
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(s.dir);
    fio::reset();
    reset_dialogue();
    talvex::reset_options();
    talvex::set_arg("INTERFACE", std::string("LINE"));
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Unknown;
    // Unit 6 receives the listing; status Unknown lets it be created or reused from one pass to
    // the next.
    fio::open(6, "TALVEX.LIS", o);
    DLG_INIT(1, 1, 1, 1, {0, 0}, 0, 3, 11, 5, 6);
    int ifile = 0, iresu = 0, st = 0;
    ResultUnits ru{};
    const std::vector<std::string> items{"SYSTEM", "ENVIRONMENT", "STATICS"};
    const std::vector<std::string> names{"X", "Y", "Heading"};
    const std::vector<float> ranges{-100, 100, -100, 100, 0, 360};
    std::vector<float> rv{0, 0, 0};
    std::vector<int> iv{0, 0, 0};
    std::vector<std::string> tv(3);
    // Each question takes the next macro line, so this switch has to stay in step with
    // make_script's.
    for (int k = 0; k < s.questions; ++k) {
        switch (k % 3) {
            case 0: {
                int a = 0;
                YESNO(ifile, iresu, ru, "Long-term simulation ?", 0, a, st);
                benchmark::DoNotOptimize(a);
                break;
            }
            case 1: {
                int choice = 0;
                MENU(ifile, iresu, ru, "MAIN MENU", 3, items, MENU_WITH_TERMINATE, choice, st);
                benchmark::DoNotOptimize(choice);
                break;
            }
            default:
                READ_PARAMETERS(ifile, iresu, ru, "Vessel position", 3, "RRI", names, ranges, rv,
                                iv, tv, st);
                break;
        }
    }
    // Closes every unit before returning to the old directory.
    fio::reset();
    std::filesystem::current_path(old);
}

void BM_ReplayMacroFile(benchmark::State& state) {
    const int questions = static_cast<int>(state.range(0));
    const Script s = make_script(questions);
    for (auto _ : state) replay(s);
    // An iteration-invariant rate multiplies questions by iterations and divides by the time;
    // kInvert turns that into seconds per question. For example, 100000 questions replayed in 2 s
    // gives 20 µs per question.
    state.counters["per_question"] = benchmark::Counter(
        static_cast<double>(questions),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    std::filesystem::remove_all(s.dir);
}

BENCHMARK(BM_ReplayMacroFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
