// The output file of the driver benchmarks: a temporary file whose size,
// taken after each document, gives the bytes written.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

namespace bench {

inline int output_descriptor() {
    static std::FILE* file = std::tmpfile();
    return file != nullptr ? fileno(file) : -1;
}

// The size of the document written, and the file emptied for the next.
inline std::size_t take_bytes() {
    struct stat st {};
    ::fstat(output_descriptor(), &st);
    if (::ftruncate(output_descriptor(), 0) != 0) return 0;
    ::lseek(output_descriptor(), 0, SEEK_SET);
    return static_cast<std::size_t>(st.st_size);
}

}  // namespace bench
