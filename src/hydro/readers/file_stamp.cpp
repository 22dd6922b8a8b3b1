/*
 * Builds a FileStamp from POSIX stat.
 */
#include "hydro/readers/file_stamp.hpp"

#include <sys/stat.h>

namespace talvex {

FileStamp file_stamp(const std::string& name) {
    struct stat st {};
    // An empty name, a failed stat or anything but a regular file gives the default stamp, whose
    // size of -1 makes it invalid.
    if (name.empty() || ::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return FileStamp{};
    FileStamp f;
    f.name = name;
    f.device = static_cast<long long>(st.st_dev);
    f.inode = static_cast<long long>(st.st_ino);
    f.size = static_cast<long long>(st.st_size);
    f.changed_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return f;
}

}  // namespace talvex
