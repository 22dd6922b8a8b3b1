/*
 * Ends a run by throwing StopRun, and keeps the named closing hooks that main() runs afterwards in
 * one function-local list: registration adds or replaces by name, running empties the list and
 * calls its entries newest first.
 */
#include "utility/run_stop.hpp"

#include <utility>
#include <vector>

namespace talvex {
namespace {

struct Hook {
    std::string name;
    std::function<void()> fn;
};

std::vector<Hook>& hooks() {
    static std::vector<Hook> list;
    return list;
}

}  // namespace

void stop_run(int code, const std::string& reason) { throw StopRun(code, reason); }

void RUN_STOP(int code) { throw StopRun(code, "run stopped with exit code " + std::to_string(code)); }

void exit_with_code(int code) { throw StopRun(code, "exit with code " + std::to_string(code)); }

void register_closing_hook(const std::string& name, std::function<void()> hook) {
    for (auto& h : hooks()) {
        if (h.name == name) {
            h.fn = std::move(hook);
            return;
        }
    }
    hooks().push_back({name, std::move(hook)});
}

void run_closing_hooks() noexcept {
    std::vector<Hook> list;
    // Swapping the list out first means each hook runs only once, and a hook registered while
    // these run goes into the fresh list, not into this pass.
    list.swap(hooks());
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        try {
            if (it->fn) it->fn();
        } catch (...) {
            // A failing hook must not keep the others from closing their files.
        }
    }
}

void reset_closing_hooks() { hooks().clear(); }

}  // namespace talvex
