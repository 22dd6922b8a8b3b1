/*
 * Answers the system questions the program asks (host name, machine and kernel release, user,
 * hardware addresses, process id, local time, environment) through one table of function objects
 * held in a function-local static. system_queries builds that table from the Linux calls.
 * queries() reads it. set_queries replaces it, filling any member left empty with the system's
 * own. reset_queries puts the system table back. Each query reads the system again when called,
 * except the user name, which is kept per effective user id. make_time builds broken-down times,
 * and create_exclusive_file makes new files without reusing an existing name.
 */
#include "platform/winsys/winsys.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace winsys {
namespace {

std::optional<std::string> host_name() {
    char buf[256];
    if (gethostname(buf, sizeof buf) != 0) return std::nullopt;
    // gethostname need not terminate a name that fills the buffer, so the last byte is forced to
    // end the string.
    buf[sizeof buf - 1] = '\0';
    return std::string(buf);
}

// The one flag picks the uname field: true gives the machine name, false the kernel release. A
// failing uname gives "" for either.
std::string uname_field(bool machine) {
    struct utsname u;
    if (uname(&u) != 0) return {};
    return machine ? std::string(u.machine) : std::string(u.release);
}

std::optional<std::string> effective_user() {
    // The password database first, then $USER (for users without an entry,
    // as in some containers).  The database's answer is kept for the user
    // id it was given for: every scratch file name asks for it.
    static thread_local std::optional<std::pair<uid_t, std::string>> known;
    const uid_t id = geteuid();
    // A cache hit needs the same effective uid; after a setuid-style change of euid, the database
    // is asked again.
    if (known && known->first == id) return known->second;
    struct passwd pw;
    struct passwd* found = nullptr;
    std::vector<char> buf(16384);
    if (getpwuid_r(id, &pw, buf.data(), buf.size(), &found) == 0 && found != nullptr && found->pw_name != nullptr &&
        found->pw_name[0] != '\0') {
        known.emplace(id, found->pw_name);
        return known->second;
    }
    // The $USER fallback is not cached, so a changed environment is seen on the next call.
    if (const char* u = std::getenv("USER"); u != nullptr && u[0] != '\0') return std::string(u);
    return std::nullopt;
}

std::vector<HardwareAddress> interface_addresses() {
    std::vector<HardwareAddress> list;
    struct ifaddrs* head = nullptr;
    // When the interface list cannot be read, the result is an empty list rather than an error.
    if (getifaddrs(&head) != 0) return list;
    for (struct ifaddrs* p = head; p != nullptr; p = p->ifa_next) {
        if (p->ifa_addr == nullptr || p->ifa_addr->sa_family != AF_PACKET) continue;
        if ((p->ifa_flags & IFF_LOOPBACK) != 0) continue;
        const auto* ll = reinterpret_cast<const struct sockaddr_ll*>(p->ifa_addr);
        // Only 6-byte link-layer addresses fit HardwareAddress; interfaces with other address
        // lengths are skipped.
        if (ll->sll_halen != 6) continue;
        HardwareAddress a{};
        std::memcpy(a.data(), ll->sll_addr, 6);
        list.push_back(a);
    }
    freeifaddrs(head);
    return list;
}

std::tm local_now() {
    std::time_t t = std::time(nullptr);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

std::optional<std::string> env_value(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    if (v == nullptr) return std::nullopt;
    return std::string(v);
}

// Built from system_queries on first use; queries(), set_queries and reset_queries all read or
// overwrite this one object.
Queries& active() {
    static Queries q = system_queries();
    return q;
}

}  // namespace

Queries system_queries() {
    Queries q;
    q.computer_name = host_name;
    q.machine = [] { return uname_field(true); };
    q.release = [] { return uname_field(false); };
    q.user_name = effective_user;
    q.adapter_addresses = interface_addresses;
    q.process_id = [] { return static_cast<long>(getpid()); };
    q.local_time = local_now;
    q.environment = env_value;
    return q;
}

const Queries& queries() { return active(); }

void set_queries(Queries q) {
    // Each empty member is filled from a fresh system table, so callers may set only the queries
    // they want to replace.
    Queries s = system_queries();
    if (!q.computer_name) q.computer_name = s.computer_name;
    if (!q.machine) q.machine = s.machine;
    if (!q.release) q.release = s.release;
    if (!q.user_name) q.user_name = s.user_name;
    if (!q.adapter_addresses) q.adapter_addresses = s.adapter_addresses;
    if (!q.process_id) q.process_id = s.process_id;
    if (!q.local_time) q.local_time = s.local_time;
    if (!q.environment) q.environment = s.environment;
    active() = std::move(q);
}

void reset_queries() { active() = system_queries(); }

std::tm make_time(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // tm_isdst -1 marks the daylight-saving state as unknown.
    t.tm_isdst = -1;
    // Normalise and fill in the day of the week.
    std::tm copy = t;
    // timegm normalises and completes only the copy; t keeps the fields as given, and only the
    // weekday and day of year are taken over.
    timegm(&copy);
    t.tm_wday = copy.tm_wday;
    t.tm_yday = copy.tm_yday;
    return t;
}

int create_exclusive_file(const std::string& wanted_name, std::string& created_name) {
    // Names are tried as wanted_name, then wanted_name_1 up to wanted_name_999, which is 1000
    // tries in all.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string name = attempt == 0 ? wanted_name : wanted_name + "_" + std::to_string(attempt);
        int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            created_name = name;
            return fd;
        }
        // Any failure other than an existing name stops at once, leaving open's errno.
        if (errno != EEXIST) return -1;
    }
    // All 1000 names were taken.
    errno = EEXIST;
    return -1;
}

}  // namespace winsys
