// MD-files: the direct-access word files of the data handling system, and
// the text items of their control chains.
//
// A text item of n characters (at most 80) is m = (n - 1)/4 + 2 words: the
// head word n * 256 + m, then the characters four to a word in text order,
// blank-filled.  A control item is a key (a text item of 8 characters,
// three words, head 2051) followed by a value whose first word is its
// length; the chain at the start of a file ends at "IEND    ".
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace brakor {

// Text items longer than this many character words are never decoded.
inline constexpr int DHS_TEXT_MAX_WORDS = 20;

// MODE 1 codes TEXT (its whole length, at most 80 characters) into IWORDS;
// MODE 2 decodes IWORDS into TEXT (blank-padded or cut to TEXT's length).
// NCHAR and NWORDS receive the item's character and word counts; an
// invalid item, or one longer than its words or than 21 words, decodes to
// blanks with NCHAR 0.  Other modes do nothing.
void TEXT_WORDS_CODE(std::string& TEXT, int& NCHAR, std::span<std::int32_t> IWORDS, int& NWORDS, int MODE);

// The word transfers of MD-file IFILE (1 ... NMDF), all with IERR as the
// status (also returned): writes MAWS02 (words), MAWT02 and MAWI02 (items of
// the file's item width), reads MARS02 (words), MARD02 and MARI02 (items).
// IPT is the pointer in the count's unit; on return it points after the
// stretch (for a file with direct transfers: the start of the next sector).
int MAWS02(int IFILE, int& IPT, int NW, std::span<std::int32_t> ARRAY);
int MAWT02(int IFILE, int& IPT, int NW, std::span<std::int32_t> ARRAY);
int MAWI02(int IFILE, int& IPT, int NW, std::span<std::int32_t> ARRAY);
int MARS02(int IFILE, int& IPT, int NW, std::span<std::int32_t> ARRAY);
int MARD02(int IFILE, int& IPT, int NW, std::span<std::int32_t> ARRAY);
int MARI02(int IFILE, int& IPT, int NW, std::span<std::int32_t> ARRAY);

// Writes the integer IVAL into NW items of MD-file IFILE from item IPT, in
// chunks of whole sectors; IPT returns after the stretch.  0, or -1 after
// the error print (also for a file that is not open).
int MDCI02(int IFILE, int& IPT, int NW, int IVAL);

// For a file of the other byte order: the character words 2 ... m of the
// text item IWORDS turned back (never beyond IWORDS); returns m, or 0 for a
// file in this machine's order.
int SWAP_TEXT_WORDS(int IFILE, std::span<std::int32_t> IWORDS);

// One control item of a chain, read at word p of the file of packet node M:
// the key (8 characters, turned back first for a file of the other byte
// order), its word count h, the value's length n and its first six words.
// False when the chain ends there: no words, a head that is not an
// 8-character key, or a value length below 1.
struct ChainItem {
    std::string key;
    int h = 0;
    int n = 0;
    std::int32_t value[6] = {};
};
bool read_chain_item(int M, int p, ChainItem& item);

// What the MD-file open keeps from one open to the next: the integer data
// type of the last identification an open took (1, or 2 on a RESTART of a
// type-2 file) or refused.  A chain that reaches an "IEXT" item before its
// own identification follows the jump by it.
struct MdOpenState {
    int integer_type = 1;
};
MdOpenState& md_open_state();
void reset_md_open_state();

// Opens MD-file IFILE (taken modulo 2**30) on unit |IUNIT| with block-size
// request NWS, file NAME and STATUS ("NEW", "OLD", "ANY", "UNKNOWN",
// "RESTART", "EXTEND", "SCRATCH", "READ", "EMPTY"); a positive IUNIT asks
// for an allocation account.  STATUS comes back "EMPTY", "ERROR", "RESULTS"
// or as passed; failures in IERR.
void MAOP02(int IFILE, int NWS, int IUNIT, std::string& NAME, std::string& STATUS);

// Flushes the whole buffer pool: every modified buffer written, every
// buffer free and zeroed, the hashing table cleared and the use clock 1.
void CLOS02();
// Closes MD-file IFIL (taken modulo 2**30 with its sign), or with 0 every
// MD-file and the CD-files: the high-water mark and the allocation account
// written back into the file's control items, its buffers written and
// freed, its unit closed.  Failures and the warning 209 (file not open) go
// to IERR.  Before start-up, or after everything is closed, it does nothing.
void MACL02(int IFIL);

}  // namespace brakor
