// What identifies a file on disk between two reads of it: the name it was
// found under, its device and inode, its size and its time of last change
// in nanoseconds.  A reader that keeps what it made of a file compares the
// stamps and reads the file again when they differ.
#pragma once

#include <string>

namespace talvex {

struct FileStamp {
    std::string name;
    long long device = -1, inode = -1, size = -1, changed_ns = -1;
    bool operator==(const FileStamp&) const = default;
    // False for the stamp of a name that is not a regular file.
    bool valid() const { return size >= 0; }
};

// The stamp of the regular file of that name; an invalid (default) stamp
// where there is none.
FileStamp file_stamp(const std::string& name);

}  // namespace talvex
