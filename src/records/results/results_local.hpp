// Short forms shared by the results layer's routines.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/fio/format.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/results/result_table.hpp"

namespace brakor::results_local {

// Words moved per transfer when a results file's words are copied or read
// in pieces.
inline constexpr std::int64_t BLOCK = 300;
inline const std::string FIVE = "     ";
inline std::string I(long long v, int w) { return fio::edit_I(v, w); }
inline RESULT_FILE_TABLE& T() { return result_file_table(); }
inline int& dhs_flag() { return dhs_control().IERR; }
inline bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// File number of the current input or output slot (0 when none).
int input_file();
int output_file();
// The class of an MD-file: the number of link words of a chained record
// and the transfer used for headers (1: single words).
int file_class(int file);

// Packs an 8-character name into a text item at words; returns its words.
int pack_name(std::string_view name8, std::span<std::int32_t> words);
// Unpacks the text item at words (turned round first for a file of the
// other byte order) into an 8-character name; w gets its word count.
std::string unpack_name(int file, std::span<std::int32_t> words, int& w);

// n words at position pos of a file, single-word (integer = false) or
// integer transfers, through buf; 0 or the negative flag of the system.
int read_words(int file, std::int64_t pos, std::int64_t n, std::int32_t* buf, bool integer);
int write_words(int file, std::int64_t pos, std::int64_t n, const std::int32_t* buf, bool integer);
// Sets n integer items of a file from pos to value (MDCI02, with the
// position checked to fit a 32-bit word first).
int fill_items(int file, std::int64_t pos, std::int64_t n, std::int32_t value);
// Copies n table entries between a CD-array (area > 0) or a file (area <= 0,
// file given) in blocks of at most 300 words.
int copy_entries(int from_area, int from_file, std::int64_t from_pos, int to_area, int to_file,
                 std::int64_t to_pos, std::int64_t n);

// Number of table entries of a complete table (NWALL, NWALL*NWAL2, ...).
// The extents of a damaged header can multiply past 64 bits: a product
// beyond TABLE_BEYOND_FILES is given as TABLE_BEYOND_FILES, more entries
// than any file holds.
inline constexpr std::int64_t TABLE_BEYOND_FILES = std::int64_t{1} << 62;
std::int64_t table_size(int IND, int nref);

// The word position of the table entry of the references r1, r2, r3 in
// the group's table (none or one reference: r1 alone): IPTAB + r1,
// IPTAB + NWAL2*(r1-1) + r2 or IPTAB + (NWAL2*(r1-1) + r2-1)*NWAL3 + r3.
// The words of a damaged header can carry it past every word of a file;
// it is then 0, a position no transfer takes, so that reading the entry
// fails as any read outside the file does.
std::int64_t entry_position(int IND, int nref, std::int64_t r1, std::int64_t r2 = 1, std::int64_t r3 = 1);

// Gives the lent CD-array of the group's temporary table back: the scratch
// list when it is there, else the toolkit.  0, 1 (not lent any more) or a
// negative status of the toolkit.
int give_back_scratch(int IND);

// A record word that carries an integer, rounded half away from zero;
// false when it is not a number of the 32-bit range.
bool integer_of(float v, std::int64_t& out);
// The real held in a word.
float real_of(std::int32_t w);
// The kind of the current input slot for messages (blank when none).
std::string input_kind();

// "Pointer table is empty or corrupted, IDGR:" and the eight words IATAB
// ... IPSEQ of the group record, one a line.
void corrupted_table_lines(const std::string& name8, int IND);
// When the system's flag is code (-219 protected, -319 allocation limit):
// IERR -7319, the line "Writing is not allowed on this file.", the flag
// reset; true then.
bool writing_not_allowed(int code, int& IERR);

// Entries of the group's table at pos (CD-array IATAB when it is there,
// else the file IFTAB); false after a transfer error or a bad position.
bool read_entry(int IND, std::int64_t pos, std::int32_t& value);
bool read_entries(int IND, std::int64_t pos, std::int64_t n, std::int32_t* out);
// The link before the chained record at pos (c words for single-word
// groups, one item for double-word groups): the position of its next part.
bool read_link(int IND, std::int64_t pos, std::int32_t& link);
// Records of double-word groups (precision digit 2 or more).
bool double_word(int IND);
// n record words at pos of the group's file: single words, or the item
// transfers of double-word groups through a buffer in pieces of at most
// 1028 words; 0 or the negative flag of the system.
int read_record_words(int IND, std::int64_t pos, std::int64_t n, std::int32_t* out);
int write_record_words(int IND, int file, std::int64_t pos, std::int64_t n, const std::int32_t* in);
// The group IDGR for reading; IND 0 gives IERR 7309 and, at trace level 1
// or more, "Pointer table does not exist, IDGR:" (false then).
bool table_of(const std::string& name8, int& IND, int& nref, int& type, int& IERR);
// The table entry of the references IREF in the group's table (one
// reference: up to NWTAB; two or three: within the allocated extents of a
// complete table); false when they lie outside.  When inside, they become
// the group's current references.
bool locate_record(int IND, int nref, const std::array<int, 3>& IREF, std::int64_t& ipe);
// The reference values as 8-position fields (at least one).
std::string refs_text(std::span<const int> refs, int n);
std::string refs_text(std::span<const std::int64_t> refs, int n);

// The sequential branches of the reading and writing routines, for a
// formatted or unformatted slot.
enum class SequentialReader { GREC73,
                              GREC73_R };
void read_sequential_record(SequentialReader who, std::string& IDGR, int& NW, std::span<float> REC, int& NWMAX,
                            int& IERR);
void write_sequential_record(std::string_view IDGR, int NW, std::span<const float> REC, int& NWMAX, int& IERR);
void read_sequential_part(std::string_view IDGR, int& NW, int IPOS, std::span<float> REC, int& NWMAX, int& IERR);
// The pointer-table definition line of a group on a sequential output.
void write_definition_line(std::string_view IDGR, const std::array<int, 3>& ITAB, int NTAB, int& IERR);
void write_sequential_part(std::string_view IDGR, int NW, int IPOS, std::span<const float> REC, int& NWMAX,
                           int& IERR);

// Clears a group record (all words, or all but words 11 and 12) and its name.
void clear_group(int IND, bool keep_directory_words = false);

}  // namespace brakor::results_local
