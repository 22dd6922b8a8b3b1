// Reading a mooring-system file into the model store.
//
// The file is a text file of data groups (VESSEL POSITION, LINE DATA, LINE
// CHARACTERISTICS, BUOY DATA, END), each led by its keyword record, with
// comment records (first non-blank an apostrophe) anywhere.  Every data
// record goes through one field parser, PARSE_DATA_RECORD, which the other
// readers of the model's text files use as well.
#pragma once

#include <array>
#include <initializer_list>
#include <cstdint>
#include <string>
#include <string_view>

namespace talvex {

// ---- field parser -------------------------------------------------------------
inline constexpr int PARSE_RECORD_LENGTH = 80;    // columns of a record that are parsed
inline constexpr int PARSE_MAX_WORDS = 12;        // fields of a record that are used
inline constexpr int PARSE_WORD_LENGTH = 16;      // characters of a field
inline constexpr int PARSE_WORK_SIZE = 8;         // entries of the shared work arrays
inline constexpr int SYSTEM_RECORD_LENGTH = 132;  // record buffer of the readers
inline constexpr int POSITION_TEXT_LENGTH = 72;

// The work arrays shared by the section readers: per field its type ("I"
// integer, "R" real, "C" text), its valid range, and the value arrays.  The
// caller places the defaults in the value arrays before a parse; a field
// given as "/" (or empty, or missing at the end) keeps its default.
//
// A field marked `guarded` sizes or addresses a fixed table of the model:
// its range is tested always, whatever the range-check switch IRCK says,
// and also when the field kept its default.  Other ranges are plausibility
// ranges, tested only with IRCK on.
struct ParseWork {
    std::array<char, PARSE_WORK_SIZE> types{};
    std::array<float, PARSE_WORK_SIZE> lo{};
    std::array<float, PARSE_WORK_SIZE> hi{};
    std::array<bool, PARSE_WORK_SIZE> guarded{};
    std::array<float, PARSE_WORK_SIZE> reals{};
    std::array<std::int32_t, PARSE_WORK_SIZE> ints{};
    std::array<std::string, PARSE_WORK_SIZE> texts{};
    // For the next record only: the fields' names and what the record
    // describes ("segment 2 of line characteristic 1"), so that a value out
    // of range is said by name; cleared by every parse.
    std::array<std::string, PARSE_WORK_SIZE> names{};
    std::string owner;

    // Field i (1-based): type, range, default, not guarded.
    void set_int(int i, std::int32_t def, float lo_, float hi_, bool guard = false);
    void set_real(int i, float def, float lo_, float hi_, bool guard = false);
    void set_text(int i);
    void name_fields(std::string owner_, std::initializer_list<const char*> field_names);
    std::int32_t& ival(int i) { return ints[static_cast<std::size_t>(i - 1)]; }
    float& rval(int i) { return reals[static_cast<std::size_t>(i - 1)]; }
};

// Decodes the first n fields of record into the work arrays.  INDERR
// identifies the record in the error message.  status: 1 for a record that
// is no data record (empty, a comment, an "@" command), -1 after a reported
// decoding or range error (nothing stored), unchanged on success.
void PARSE_DATA_RECORD(std::string_view record, int inderr, int out_unit, int n, ParseWork& work,
                       int& status);

// As PARSE_DATA_RECORD for a record that must hold data: a record that is no
// data record is reported as a decoding error and gives -1, never a record
// of defaults.
void PARSE_DATA_FIELDS(std::string_view record, int inderr, int out_unit, int n, ParseWork& work,
                       int& status);

// ---- the mooring-system file ------------------------------------------------
// State of one read, shared by the group loop and the section readers.
struct SystemReadState {
    int in_unit = 5;
    int out_unit = 6;
    std::string record;  // record buffer (132 characters at most)
    ParseWork work;
    int slots_used = 0;  // segment slots in use
    int max_nelsum = 0;  // largest nelsum seen
};

// Reads the mooring-system groups from in_unit into MOORING_SYSTEM and
// MOORING_SIZES (which it replaces whole) and into the vessel position:
// x1, x2, x3 in m, heading in rad, and the 72-character position text.
// Messages go to out_unit.  status 0, or negative after a reported failure;
// the counts of what was read are stored also after a failure.
void READ_SYSTEM_FILE(int in_unit, int out_unit, float& x1, float& x2, float& x3, float& heading,
                      std::string& position_text, int& status);

void READ_POSITION_SECTION(SystemReadState& s, float& x1, float& x2, float& x3, float& heading,
                           std::string& position_text, int& status);
// igroup: number of this LINE DATA group (its slot in line_list).
void READ_LINE_SECTION(SystemReadState& s, int igroup, int& status);
// expected: the number the buoy must carry.
void READ_BUOY_SECTION(SystemReadState& s, int expected, int& status);
// expected: the number the characteristic must carry.
void READ_CHAR_SECTION(SystemReadState& s, int expected, int& status);

// ---- reference check ------------------------------------------------------------
// Every listed line must use a characteristic 1..nlchar and every segment
// slot 1..nused a buoy 0..nbuoy; the characteristic must reach a tension
// above 0 and, with the range check on, for a line given by its
// pretension at least that pretension.  Reports each fault on unit; status 0 when there is none,
// else -1.  Changes nothing.
void RECHCK(int unit, int nlin, int maxlin, int nlchar, int nused, int nbuoy, int& status);

}  // namespace talvex
