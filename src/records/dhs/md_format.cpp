// Text items of the MD-file control chains.
#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "records/dhs/md_files.hpp"

namespace brakor {

// Mode 1 takes at most 80 characters and sets the head to n*256 + m. For "ALLOCATE", n = 8 and m =
// 7/4 + 2 = 3, so the head is 2051, the value read_chain_item tests for. Mode 2 gives back the
// blank-padded character words, not cut to NCHAR, so callers cut by NCHAR themselves.
void TEXT_WORDS_CODE(std::string& TEXT, int& NCHAR, std::span<std::int32_t> IWORDS, int& NWORDS, int MODE) {
    if (MODE == 1) {
        const int n = static_cast<int>(std::min<std::size_t>(TEXT.size(), 80));
        // Integer division truncates toward zero, so an empty TEXT gives m = 2: a head of 2 and
        // one blank word.
        const int m = (n - 1) / 4 + 2;
        if (IWORDS.size() < static_cast<std::size_t>(m)) throw std::length_error("TEXT_WORDS_CODE: item longer than its words");
        NCHAR = n;
        NWORDS = m;
        IWORDS[0] = n * 256 + m;
        std::string padded = TEXT.substr(0, static_cast<std::size_t>(n));
        // Blank-fills the last word, e.g. 10 characters become three words holding 12 characters.
        padded.resize(static_cast<std::size_t>(4 * (m - 1)), ' ');
        for (int k = 1; k < m; ++k) std::memcpy(&IWORDS[static_cast<std::size_t>(k)], padded.data() + 4 * (k - 1), 4);
    } else if (MODE == 2) {
        if (IWORDS.empty()) {
            NWORDS = 0;
            NCHAR = 0;
            std::fill(TEXT.begin(), TEXT.end(), ' ');
            return;
        }
        const std::int32_t head = IWORDS[0];
        // A negative head gives a negative m here and fails the test below; NWORDS still keeps
        // this value.
        NWORDS = head % 256;
        NCHAR = head / 256;
        const int m = NWORDS;
        // The character count must fit the character words, and all m words must lie inside
        // IWORDS.
        const bool valid = m > 1 && NCHAR > 0 && m - 1 <= NCHAR && NCHAR <= 4 * (m - 1) &&
                           m <= DHS_TEXT_MAX_WORDS + 1 && static_cast<std::size_t>(m) <= IWORDS.size();
        if (!valid) {
            NCHAR = 0;
            std::fill(TEXT.begin(), TEXT.end(), ' ');
            return;
        }
        std::string chars(static_cast<std::size_t>(4 * (m - 1)), ' ');
        for (int k = 1; k < m; ++k) std::memcpy(chars.data() + 4 * (k - 1), &IWORDS[static_cast<std::size_t>(k)], 4);
        // The result is padded or cut to the caller's TEXT length.
        chars.resize(TEXT.size(), ' ');
        TEXT = chars;
    }
}

}  // namespace brakor
