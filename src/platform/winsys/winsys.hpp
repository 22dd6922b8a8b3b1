// Our stand-ins on Linux for the operating-system queries that the program
// makes on Windows: computer name, processor type, system version, user
// name, network adapter addresses, process id, local time and environment
// variables.
//
// Every query goes through a table of replaceable functions so that tests
// can inject a clock, an environment and a computer of their choice.  The
// defaults ask the running Linux system.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace winsys {

using HardwareAddress = std::array<std::uint8_t, 6>;

struct Queries {
    // Host name (gethostname); nullopt when the query fails.
    std::function<std::optional<std::string>()> computer_name;
    // Machine name reported by uname ("x86_64", "aarch64", ...); "" on failure.
    std::function<std::string()> machine;
    // Kernel release reported by uname ("6.1.0-13-amd64"); "" on failure.
    std::function<std::string()> release;
    // Name of the effective user; nullopt when it cannot be found.
    std::function<std::optional<std::string>()> user_name;
    // Hardware addresses of the non-loopback network interfaces, in the
    // order the system lists them.
    std::function<std::vector<HardwareAddress>()> adapter_addresses;
    // Process id.
    std::function<long()> process_id;
    // Local date and time now.
    std::function<std::tm()> local_time;
    // Value of an environment variable; nullopt when it is not set.
    std::function<std::optional<std::string>(const std::string&)> environment;
};

// The queries of the running system.
Queries system_queries();

// The queries in use (initially the system's).
const Queries& queries();
// Replaces the queries in use; members left empty keep the system's.
void set_queries(Queries q);
// Back to the system's queries (tests).
void reset_queries();

// A broken-down local time for a given calendar date and time of day (tests).
std::tm make_time(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// Creates a new file exclusively: it must not exist before (an existing file
// or symbolic link is never opened or followed).  When the name is taken,
// the name followed by "_1", "_2", ... is tried in turn.  Returns the open
// descriptor (read and write, mode 0600) and the name created in
// created_name, or -1 with errno set when no file could be created.
int create_exclusive_file(const std::string& wanted_name, std::string& created_name);

}  // namespace winsys
