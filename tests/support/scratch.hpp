// A fresh temporary directory, removed again when the object goes out of
// scope (kept when TALVEX_KEEP_SCRATCH is set, for debugging).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// Where a scratch folder lies.  A folder for servers holds their Unix
// sockets, whose path may have at most 107 bytes, and is read by programs
// that run as another user (the filters of a cupsd started by root run as
// lp): it lies under TMPDIR only where a socket name of up to
// SOCKET_NAME_ROOM characters fits in it and every folder above it lets
// every user through, else under /tmp.
enum class Place {
    Tmpdir,      // under TMPDIR (/tmp when it is not set): a test's files
    ForServers,  // a print server's or a socket's folder
};
inline constexpr std::size_t SOCKET_NAME_ROOM = 24;

class ScratchDir {
public:
    explicit ScratchDir(Place place = Place::Tmpdir);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    void write(const std::string& name, const std::string& contents) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// Works in a folder while the object lives, then back where it was: a test
// names its files relative to its scratch folder, so that the names are
// short wherever that folder lies.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& folder);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path before_;
};

// A Unix socket bound at path (the bound name stays after the socket is
// closed).  It is bound by its name in its folder, which a socket address
// takes however long the folder's path is.  False when it cannot be made.
bool bind_socket_at(const std::filesystem::path& path);

// Reads a whole file ("" when it cannot be read).
std::string read_file(const std::filesystem::path& file);

// How often what occurs in text (overlapping occurrences counted), and
// whether it occurs at all.
int count_of(const std::string& text, const std::string& what);
bool contains(const std::string& text, const std::string& what);

// The lines of a text without their line ends; a last line without a line
// end counts too.  With trim_right, trailing blanks are dropped as well.
std::vector<std::string> split_lines(const std::string& text, bool trim_right = false);

}  // namespace e2e
