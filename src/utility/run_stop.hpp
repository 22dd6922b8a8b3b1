// The one way to end a run early.
//
// Nothing below main() calls exit(): a path that must end the run throws
// StopRun with the process exit code.  main() catches it, runs the closing
// hooks (units flushed and closed, record library written back, ...) and
// returns the code.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace talvex {

// Exit codes of the program.
inline constexpr int EXIT_ORDERLY = 0;      // after an orderly "Terminate"
inline constexpr int EXIT_FAILURE_END = 1;  // every failure end

class StopRun : public std::exception {
public:
    explicit StopRun(int code, std::string reason = {})
        : code_(code), reason_(std::move(reason)) {}
    int code() const noexcept { return code_; }
    const std::string& reason() const noexcept { return reason_; }
    const char* what() const noexcept override { return reason_.c_str(); }

private:
    int code_;
    std::string reason_;
};

// Throws StopRun(code, reason).
[[noreturn]] void stop_run(int code, const std::string& reason = {});

// Ends the run with the exit code: throws StopRun(code).  main() then
// closes every unit and returns the code.
[[noreturn]] void RUN_STOP(int code);
// The same service under the name the record library uses.
[[noreturn]] void exit_with_code(int code);

// Closing hooks run by main() at the end of every run, orderly or not, in the
// reverse order of their registration.  A hook registered twice under the
// same name replaces the first one.
void register_closing_hook(const std::string& name, std::function<void()> hook);
// Runs every hook once (exceptions inside a hook are swallowed so that the
// remaining hooks still run) and forgets them.
void run_closing_hooks() noexcept;
// Forgets all hooks without running them (tests).
void reset_closing_hooks();

}  // namespace talvex
