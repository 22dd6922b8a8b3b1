/*
 * Makes per-test scratch folders and the helpers tests use around them. ScratchDir creates a fresh
 * folder with mkdtemp under the base that base_folder picks, and removes it when destroyed unless
 * TALVEX_KEEP_SCRATCH is set. bind_socket_at binds a Unix socket by its bare file name while a
 * WorkingFolder moves the process-wide working directory into the socket's folder and back. The
 * remaining functions read whole files, count substrings and split text into lines.
 */
#include "support/scratch.hpp"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace e2e {

namespace {

// mkdtemp replaces the six trailing X's, so the template must end in them.
constexpr const char* FOLDER_NAME = "/talvex-test-XXXXXX";
// The bytes of a Unix socket's path (sun_path less its closing NUL).
constexpr std::size_t SOCKET_PATH_MAX = sizeof(sockaddr_un::sun_path) - 1;

// Every user may pass through the folder and each one above it.
bool open_to_every_user(const std::filesystem::path& folder) {
    std::error_code ec;
    // canonical resolves symbolic links, so the real folders are checked; a missing folder fails
    // here.
    std::filesystem::path p = std::filesystem::canonical(folder, ec);
    if (ec) return false;
    for (;;) {
        struct stat st {};
        // S_IXOTH is search permission for other users; a stat error also counts as closed.
        if (::stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
        if (p == p.root_path()) return true;
        p = p.parent_path();
    }
}

std::string base_folder(Place place) {
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string base = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
    if (place == Place::Tmpdir) return base;
    // With TMPDIR at 70 characters: 70 + 19 + 1 + 24 = 114, which exceeds the 107-byte limit, so
    // /tmp is used instead.
    const bool socket_fits = base.size() + std::strlen(FOLDER_NAME) + 1 + SOCKET_NAME_ROOM <= SOCKET_PATH_MAX;
    return socket_fits && open_to_every_user(base) ? base : "/tmp";
}

}  // namespace

ScratchDir::ScratchDir(Place place) {
    std::string tmpl = base_folder(place) + FOLDER_NAME;
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    // mkdtemp rewrites the buffer in place, so it needs a writable NUL-terminated copy.
    if (!mkdtemp(buf.data())) throw std::runtime_error("cannot create scratch directory");
    path_ = buf.data();
}

ScratchDir::~ScratchDir() {
    // Any setting of the variable, even an empty one, keeps the folder.
    if (std::getenv("TALVEX_KEEP_SCRATCH")) return;
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing.
    std::filesystem::remove_all(path_, ec);
}

void ScratchDir::write(const std::string& name, const std::string& contents) const {
    // Names such as "a/b.txt" get their subfolders first; this throws on failure.
    std::filesystem::create_directories((path_ / name).parent_path());
    std::ofstream f(path_ / name, std::ios::binary);
    f << contents;
    // Catches a failed open as well as a failed write.
    if (!f) throw std::runtime_error("cannot write " + name);
}

std::string ScratchDir::read(const std::string& name) const { return read_file(path_ / name); }

bool ScratchDir::exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

WorkingFolder::WorkingFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

WorkingFolder::~WorkingFolder() {
    std::error_code ignored;
    std::filesystem::current_path(before_, ignored);
}

bool bind_socket_at(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The name needs room for its closing NUL.
    if (name.empty() || name.size() >= sizeof address.sun_path) return false;
    std::strcpy(address.sun_path, name.c_str());
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    bool bound = false;
    {
        // A relative sun_path is resolved against the working directory, which other threads share
        // meanwhile.
        const WorkingFolder in(path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path());
        bound = ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ::close(s);
    return bound;
}

std::string read_file(const std::filesystem::path& file) {
    std::ifstream f(file, std::ios::binary);
    // An unreadable file and an empty one both give "".
    if (!f) return {};
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    // Stepping by one counts overlaps: "aa" occurs 3 times in "aaaa".
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

bool contains(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

std::vector<std::string> split_lines(const std::string& text, bool trim_right) {
    std::vector<std::string> out;
    std::string cur;
    auto push = [&] {
        if (trim_right)
            while (!cur.empty() && cur.back() == ' ') cur.pop_back();
        out.push_back(cur);
        cur.clear();
    };
    for (char c : text) {
        if (c == '\n')
            push();
        else
            cur.push_back(c);
    }
    // "a\nb" gives two lines, but "a\n" gives only one.
    if (!cur.empty()) push();
    return out;
}

}  // namespace e2e
