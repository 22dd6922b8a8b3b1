// The interface-file commands of hydro_dump: the open, and the readers
// called as the import drivers call them.  Every line is "name values".
//
//   hydro_dump zvf-open FILE
//   hydro_dump zvf-motion FILE --body n
//   hydro_dump zvf-matrices FILE --body n --dof 3|6
//   hydro_dump zvf-drift FILE --body n --dof 3|6
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hydro/readers/zvf_readers.hpp"
#include "platform/fio/fio.hpp"

namespace zvf_dump {

inline constexpr int MESSAGE_UNIT = 42;

// Formats with up to eight significant digits, so 0.1f widened to double prints as "0.1".
inline std::string g8(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.8g", v);
    return b;
}
// Only trailing blanks, newlines and carriage returns are stripped; leading blanks stay.
inline std::string right_trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}
inline void out(const std::string& line) { std::printf("%s\n", line.c_str()); }

// Prints the status, then each message numbered from 1, then the text length and the trimmed text,
// in that order.
inline void reader_lines(int status, const talvex::ZvfMessages& m, int text_length, const std::string& text) {
    out("status " + std::to_string(status));
    for (std::size_t k = 0; k < m.size(); ++k) out("message " + std::to_string(k + 1) + " " + right_trimmed(m[k]));
    out("text " + std::to_string(text_length) + " " + right_trimmed(text));
}

// Runs one zvf- command; the message library writes into dir.
inline int run(const std::string& command, const std::string& file, int body, int dof,
               const std::filesystem::path& dir) {
    const std::string messages = (dir / "messages.txt").string();
    fio::OpenOptions fresh;
    fresh.status = fio::OpenStatus::Unknown;
    // If the messages file cannot be opened, the run stops with 1 before anything is printed.
    if (fio::open(MESSAGE_UNIT, messages, fresh) != 0) return 1;
    // The name up to its extension, and the extension.
    const std::size_t dot = file.find_last_of('.');
    // The dot counts as the start of an extension only when it comes after the last slash, so
    // "a/b.zvf" gives stem "a/b" and extension "zvf", while "d.v2/f" has none.
    const std::size_t slash = file.find_last_of('/');
    const bool has_ext = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = has_ext ? file.substr(0, dot) : file;
    const std::string ext = has_ext ? file.substr(dot + 1) : "";
    int status = 0;
    talvex::WZVFIN(MESSAGE_UNIT, {30, 31, 32, 33}, std::string(72, ' '), stem, ext, status);
    // The unit is closed before the messages file is read back through a separate stream.
    fio::close(MESSAGE_UNIT);
    out("open " + std::to_string(status));
    std::ifstream in(messages);
    for (std::string line; std::getline(in, line);) out("open-message " + right_trimmed(line));
    // A nonzero open status ends the run with 1, after the open messages have been printed.
    if (status != 0) return 1;
    if (command == "zvf-open") return 0;

    talvex::ZvfMessages msg;
    std::string text;
    int text_length = 0;
    if (command == "zvf-motion") {
        int nfreq = 0, ndir = 0;
        float depth = 0;
        std::vector<std::complex<float>> w1(6);
        std::vector<float> f1(1), d1(1);
        // The first call, with room for one frequency and one direction, only learns nfreq and
        // ndir; the second call is sized from them.
        talvex::RWFMZVF(w1, f1, d1, body, 1, 1, nfreq, ndir, depth, text_length, text, msg, status);
        // One more direction slot than reported is allocated: with nfreq 10 and ndir 4, wfm holds
        // 6 × 10 × 5 = 300 values.
        const int mf = nfreq, md = ndir + 1;
        std::vector<std::complex<float>> wfm(static_cast<std::size_t>(6 * mf * md));
        std::vector<float> fre(static_cast<std::size_t>(mf)), dir(static_cast<std::size_t>(md));
        talvex::RWFMZVF(wfm, fre, dir, body, mf, md, nfreq, ndir, depth, text_length, text, msg, status);
        reader_lines(status, msg, text_length, text);
        out("depth " + g8(depth));
        out("ndir " + std::to_string(ndir));
        out("nfreq " + std::to_string(nfreq));
        // Each loop is bounded by both the reported count and the array size.
        for (int k = 0; k < ndir && k < md; ++k) out("dir " + std::to_string(k + 1) + " " + g8(dir[static_cast<std::size_t>(k)]));
        for (int u = 0; u < nfreq && u < mf; ++u) out("fre " + std::to_string(u + 1) + " " + g8(fre[static_cast<std::size_t>(u)]));
        for (int k = 0; k < ndir && k < md; ++k)
            for (int u = 0; u < nfreq && u < mf; ++u)
                for (int d = 0; d < 6; ++d) {
                    // The degree of freedom varies fastest, then frequency, then direction: with
                    // mf 10, d 2, u 1 and k 1, the index is 2 + 6 × (1 + 10) = 68.
                    const auto v = wfm[static_cast<std::size_t>(d + 6 * (u + mf * k))];
                    out("wfm " + std::to_string(d + 1) + " " + std::to_string(u + 1) + " " + std::to_string(k + 1) + " " +
                        g8(v.real()) + " " + g8(v.imag()));
                }
        return 0;
    }
    (void)dof;
    // Any command other than zvf-open and zvf-motion returns 2.
    return 2;
}

}  // namespace zvf_dump
