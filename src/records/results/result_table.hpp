// The results layer's state: the file slots, the trace level, the lookup
// caches, the per-group records that describe each pointer table, and the
// catalogue of predefined data groups with their type codes.
//
// A data group is named by 8 characters and has the type code
// NRTAB = 100 * P + 10 * T + NREF (P word size, T group type, NREF number
// of reference values).  Its record of 18 words is addressed by the index
// IND = 18 * (g - 1) + 1 of record g.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brakor {

inline constexpr int RESULT_SLOTS = 10;
inline constexpr int RESULT_MAX_GROUPS = 200;
inline constexpr int RESULT_GROUP_WORDS = 18;
inline constexpr int RESULT_WORK_WORDS = 1024;
inline constexpr int RESULT_MAX_SCRATCH = 5;
inline constexpr int CATALOGUE_SLOTS = 200;

// Words of a data-group record (1 ... 18).
inline constexpr int IATAB = 1, IPTAB = 2, NWTAB = 3, NWALL = 4, IDSEQ = 5, IFTAB = 6, NRTAB = 7, IPSEQ = 8,
                     IOSEQ = 9, IPHED = 10, IPDIR = 11, ISUPE = 12, NWTB2 = 13, NWTB3 = 14, NWAL2 = 15,
                     NWAL3 = 16, IDSQ2 = 17, IDSQ3 = 18;

// A number not handed out before in this process.
std::uint64_t new_result_files_serial();

struct RESULT_FILE_TABLE {
    // Work buffer for headers, directory blocks and table entries; its
    // contents do not survive a call.
    std::array<std::int32_t, RESULT_WORK_WORDS> work{};
    int input_slot = 0;  // 1 ... 10, 0 = none
    int output_slot = 0;
    std::array<int, RESULT_SLOTS + 1> number{};       // MD-file or unit; 0 = free
    std::array<int, RESULT_SLOTS + 1> record_size{};  // unformatted record size
    int trace = 0;
    int read_cache = 0;   // group number found last by DATA_GROUP_LOOKUP
    int write_cache = 0;  // ... by DATA_GROUP_LOOKUP_W
    int default_order = 1;
    int layer_cd = 0;  // CD-array of the in-memory tables; 0 until the layer starts
    int NGROUP = 0;
    std::array<std::int32_t, RESULT_MAX_GROUPS * RESULT_GROUP_WORDS> groups{};
    int scratch_count = 0;
    std::array<int, RESULT_MAX_SCRATCH + 1> scratch_cd{};     // negated while in use
    std::array<int, RESULT_MAX_SCRATCH + 1> scratch_group{};  // group number using it
    int scratch_current = 0;
    std::array<int, RESULT_SLOTS + 1> directory{};  // position of the directory header
    std::array<int, RESULT_SLOTS + 1> field_width{};
    std::array<std::vector<float>, RESULT_SLOTS + 1> pending_values{};
    std::array<int, RESULT_SLOTS + 1> super_read{};            // superelement read last, -1 none
    std::array<std::string, RESULT_SLOTS + 1> kind{};          // 11 characters, blank = free
    std::array<std::string, RESULT_SLOTS + 1> pending_name{};  // 8 characters
    std::array<std::string, RESULT_MAX_GROUPS + 1> name{};     // 8 characters, blank = free
    bool slots_emptied = false;                                // the first selection of the run has emptied the slots
    int csel_form = 1;                                         // the file form kept from the last CSEL73
    // Changes whenever a file of the layer is opened, closed or dropped
    // from its slot, and with every new table: a caller that kept what it
    // left on an open file compares it to know that the file is still the
    // one it left.
    std::uint64_t files_serial = new_result_files_serial();

    RESULT_FILE_TABLE();
    // Word w (1 ... 18) of the record with index IND.
    std::int32_t& G(int IND, int w);
    // The 8-character name of the record with index IND.
    std::string& group_name(int IND);
    // The slot's kind compared blank-padded to 11 characters.
    bool kind_is(int slot, std::string_view k) const;
};

RESULT_FILE_TABLE& result_file_table();
void reset_result_file_table();

inline int group_index(int g) { return RESULT_GROUP_WORDS * (g - 1) + 1; }
inline int group_number(int IND) { return (IND - 1) / RESULT_GROUP_WORDS + 1; }

// A text cut or blank-padded to n characters.
std::string padded(std::string_view text, std::size_t n);

struct CatalogueSlot {
    const char* name;  // 8 characters, blank for an unused slot
    int code;
};
// The 200 slots of the predefined data groups in search order.
const std::array<CatalogueSlot, CATALOGUE_SLOTS>& DATA_GROUP_CATALOGUE();

// The lookups of a data group for reading (input, then output file) and for
// writing (output file): IND (0 when none), NREF, ITYPE and IERR 0, 7309
// or 7331.
void DATA_GROUP_LOOKUP(std::string_view IDGR, int& IND, int& NREF, int& ITYPE, int& IERR);
void DATA_GROUP_LOOKUP_W(std::string_view IDGR, int& IND, int& NREF, int& ITYPE, int& IERR);

// The layer's status codes and their meanings.
struct ResultStatus {
    int code;
    const char* meaning;
};
const std::vector<ResultStatus>& result_status_table();
// The meaning of a status code, empty when the code is not in the table.
std::string result_status_text(int code);

// Lines of the layer on the data handling system's print unit IW.
void result_line(std::string_view line);
// " *** ERROR RETURN FROM <routine>, ERROR FLAG =" with IERR in 6 positions.
void result_error_line(std::string_view routine, int IERR);

}  // namespace brakor
