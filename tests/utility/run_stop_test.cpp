/*
 * Checks the registry of closing hooks and the StopRun exception that stop_run throws to end a run
 * with an exit code and a reason.
 */
#include "utility/run_stop.hpp"

#include <gtest/gtest.h>

#include <string>

namespace run_stop_tests {

namespace {

TEST(RunStop, HooksRunOnceInReverseOrderAndSurviveAFailingHook) {
    // The hook registry is shared across tests, so it is cleared first.
    talvex::reset_closing_hooks();
    std::string trace;
    talvex::register_closing_hook("a", [&] { trace += "a"; });
    // A throwing hook is caught, and the hooks after it still run.
    talvex::register_closing_hook("b", [&] { throw 1; });
    talvex::register_closing_hook("c", [&] { trace += "c"; });
    // Registering under an existing name replaces that hook but keeps its place. Hooks run in
    // reverse order of registration, so the trace is "cA", not "Ac".
    talvex::register_closing_hook("a", [&] { trace += "A"; });  // replaces the first "a"
    talvex::run_closing_hooks();
    EXPECT_EQ(trace, "cA");
    // Running the hooks empties the registry, so a second run does nothing.
    talvex::run_closing_hooks();  // forgotten after running
    EXPECT_EQ(trace, "cA");
}

TEST(RunStop, StopCarriesExitCode) {
    try {
        talvex::stop_run(talvex::EXIT_FAILURE_END, "input exhausted");
        // Reached only if stop_run returns instead of throwing.
        FAIL();
    } catch (const talvex::StopRun& s) {
        // EXIT_FAILURE_END is 1, and the reason text is kept unchanged.
        EXPECT_EQ(s.code(), 1);
        EXPECT_EQ(s.reason(), "input exhausted");
    }
}

}  // namespace

}  // namespace run_stop_tests
