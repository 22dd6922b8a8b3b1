// What the interface-file readers share: the words of the hydrodynamic
// records, the body lookup and its transformation, the identification
// text, the unit determination, the direction and frequency lists and the
// message lines.  The open file is MD-file 1 of the results layer (WZVFIN).
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hydro/readers/file_stamp.hpp"
#include "hydro/readers/zvf_readers.hpp"

namespace talvex {

// What the interface-file readers keep for the run: whether WZVFIN has
// been called (the toolkit is opened once) and whether the toolkit opened
// (the record library started), the gravity and density of the
// open file's WGLOBDEF record once read (forgotten at every open), and the
// sequential file whose whole copy is MD-file 1 (its stamp, its extension
// in upper case and the results layer's file serial after the copy; an
// invalid stamp while there is no complete copy).
struct ZVF_READER_STATE {
    bool opened_before = false;
    bool toolkit_open = false;
    bool units_known = false;
    float gravity = 0.0f;
    float density = 0.0f;
    FileStamp copied_file;
    std::string copied_extension;
    std::uint64_t copy_serial = 0;
};
ZVF_READER_STATE& zvf_reader_state();
void reset_zvf_reader_state();

// Largest number of words the readers take of one record.
inline constexpr int ZVF_RECORD_WORDS = 36;
inline constexpr int ZVF_MATRIX_RECORD_WORDS = 42;

// A word that carries an integer: the nearest integer, halves away from
// zero; ZVF_NOT_INTEGER for a word that is not finite or beyond the range
// of int (it then equals no reference, count or code).
inline constexpr int ZVF_NOT_INTEGER = INT_MIN;
int zvf_int(float word);

// Numbers in message lines: left-justified in eight positions (longer
// numbers whole), or trimmed to their digits and sign.
std::string zvf_num(long long value);
std::string zvf_trim(long long value);
// Lines 1, 2, ... of the messages set to the texts, each cut or padded to
// 80 characters; the lines after them keep their contents.
void zvf_lines(ZvfMessages& messages, std::initializer_list<std::string> lines);
void zvf_blank(ZvfMessages& messages);

// The number of degrees of freedom must be 3 or 6: otherwise status 116
// with the message of the reader `reader`, and false.
bool zvf_dof_ok(std::string_view reader, int n, ZvfMessages& messages, int& status);

// The number of records of a data type.  A type without records counts
// as absent (status 7309) whether or not its table exists: the copy of a
// sequential file defines the tables of every interface data type, so
// that all three variants of a file read alike.
void zvf_count(std::string_view group, int& count, int& status);

// One record by its references into buf (zeroed first, at most
// buf.size() words); words beyond the record read as zero.
void zvf_read(std::string_view group, std::array<int, 3> refs, int nrefs, std::vector<float>& buf, int& nw,
              int& status);

// The floating body: its internal reference number, the transformation
// words t1 ... t16 (record words 17 to 32) and the centre of gravity
// (words 8 to 10, file units, body system).
struct ZvfBody {
    int internal_ref = 0;
    std::array<float, 16> t{};
    std::array<float, 3> cog{};
    // A vector (force, moment, motion): the rotation alone.
    std::array<float, 3> vector(const std::array<float, 3>& x) const;
    // A point: rotation and translation.
    std::array<float, 3> point(const std::array<float, 3>& x) const;
};
// Finds the body by its identification number; records of at most
// max_words words.  status 0, 113, the WBODCON count status, or a read
// status, with the message lines of the reader `reader`.
void zvf_find_body(std::string_view reader, int body, int max_words, ZvfBody& found, ZvfMessages& messages,
                   int& status);

// The identification text from the "TEXT" record into text (its length
// kept, blanked first), with its trimmed length (4 to 72).  A negative
// status of the text read ends the reader with two message lines.
void zvf_ident_text(std::string_view reader, std::string& text, int& text_length, ZvfMessages& messages,
                    int& status);

// Length and mass factors of the open file's units (metres and kilograms
// per file unit) and the two texts that name them, each of its own length.
// status 0, 1 (no WGLOBDEF), -1 (gravity or density not positive), -2 (a
// unit not recognised) or a read status; factors 1.0 unless 0.
void ZVF_UNITS(float& length_factor, float& mass_factor, std::span<std::string> texts, int& status);
// The unit report into the message lines.
void ZVF_UNIT_MESSAGES(int status, std::span<const std::string> texts, ZvfMessages& messages);

// Both, as every reader starts: the factors, and the report in the message
// lines; the unit texts are `text_length` characters long.  The outcome
// never ends a reader.
void zvf_unit_report(std::size_t text_length, float& length_factor, float& mass_factor, ZvfMessages& messages);

// The distinct direction ("HEAD") or frequency ("FREQ") index numbers of
// the WDRESREF records in order of first appearance, and their values;
// the first `maximum` of them in the lists (which hold at least that
// many), found = how many in all.  status 0, 1 (more than the maximum) or
// a negative count or read status.
void READ_ZVF_HEADFREQ(std::string_view kind, int maximum, int& found, std::span<int> index_numbers,
                       std::span<float> values, int& status);
// The result cases of one direction ("HEAD") or frequency ("FREQ") index
// number, with the value of their other parameter.  status 0, 1 (more
// than the maximum), -1 (wrong second parameter) or a count or read status;
// found keeps its entry value after a stop with 1 or -1.
void GW1REF(std::string_view kind, int index_number, int maximum, int& found, std::span<int> cases,
            std::span<float> other, int& status);

// The result cases of every direction index number, from one pass over the
// WDRESREF records: what GW1REF("HEAD", i, ...) finds for each i, in the
// same order and with the same stops, without reading every record again
// for every direction.
struct ZvfCaseIndex {
    struct Event {
        int record;
        int result_case;
        float value;
        bool wrong_kind;  // paired with a second triple that is not a frequency
    };
    bool built = false;
    int fail_status = 0;                                       // a negative count or read status met in the pass
    int fail_record = INT_MAX;                                 // the record at which it was met
    std::vector<std::pair<int, std::vector<Event>>> by_index;  // sorted by index number
    void build();
    // GW1REF("HEAD", index_number, maximum, ...) from the index.
    void lookup(int index_number, int maximum, int& found, std::span<int> cases, std::span<float> other,
                int& status) const;
};

// The direction and frequency lists of a walking reader (RWFMZVF, RWDCZVF).
struct ZvfWalk {
    ZvfCaseIndex cases;  // built at the first direction
    int ndir = 0;
    std::vector<int> index_number;   // file index number of the k-th smallest direction
    std::vector<int> direction_pos;  // position of the k-th smallest direction in the list as collected
};
// Both lists, their statuses in order (messages B, C, D of the reader) and
// the order of the directions.  fre and dir hold max_freq and max_dir values.
void zvf_lists(std::string_view reader, int max_freq, int max_dir, std::span<float> fre, std::span<float> dir,
               int& nfreq, int& ndir, ZvfWalk& walk, ZvfMessages& messages, int& status);
// The result cases of the walk's k-th direction in ascending frequency:
// cases[u], omega[u] for u = 0 ... nfreq - 1; fre receives the frequencies
// as found and perm their ascending order (1-based positions).
void zvf_direction(ZvfWalk& walk, int k, int max_freq, std::span<float> fre, int& nfreq,
                   std::vector<int>& cases, std::vector<float>& omega, std::vector<int>& perm, int& status);
// Puts the lists into ascending order after the walk.
void zvf_sort_lists(const ZvfWalk& walk, std::span<float> dir, std::span<float> fre, int nfreq,
                    const std::vector<int>& perm);

}  // namespace talvex
