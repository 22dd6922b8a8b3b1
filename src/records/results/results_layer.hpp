// The routines of the results layer that work on direct-access results
// files: pointer-table headers and directories, table creation, completion
// and release, record areas in chunks, and the selection, opening and
// closing of the results files.  Every routine ends with a status IERR: 0,
// a positive information code 73NN, or a negative error already reported
// on the data handling system's print unit.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brakor {

// Writes or updates the pointer-table header of the group with index IND
// on the current output file.
void PHED73(std::string_view IDGR, int IND, int NREF, int& IERR);
// Restores the directory of superelement ISUP (0: the first one found,
// returned) of the current input file.
void CSEL73(int& ISUP, int& IERR);

// Gives a group a pointer table on the current output file, or extends it.
void PTAB73(std::string_view IDGR, const std::array<int, 3>& ITAB, int NTAB, int& IERR);
// The entries one pointer table may have (2^25; a table is written out in
// full when it is made).  The fuzz harnesses lower it for the process.
std::int64_t& MAX_TABLE_ENTRIES();
// Refuses a table beyond that limit: error -7335, reported with the group,
// its table code and the extents asked for.
void refuse_table_size(std::string_view name8, int NTAB, std::span<const int> ITAB, int& IERR);
// Completes the temporary pointer table of a group on the file.
void PTCL73(std::string_view IDGR, int& IERR);
// Forgets the groups of the current input and output files.
void RSEL73(int& IERR);
// Record areas of the output file in chunks of NWR words, one per first
// reference (ITAB(1)); IFILE 0 gives the rests back.
void CHNK73(std::string_view IDGR, const std::array<int, 3>& ITAB, int NREF, int IFILE, int& IPT, int NW, int& IERR);

struct CHUNK_STATE {
    static constexpr int MAX_CHUNKS = 50;
    std::string owner = std::string(8, ' ');
    int owner_file = 0;
    int C = 0;
    int K = 0;
    std::array<int, MAX_CHUNKS + 1> next{};
    std::array<int, MAX_CHUNKS + 1> left{};
};
CHUNK_STATE& chunk_state();
void reset_chunk_state();

// Makes files the current input and output results files.
void SELECT_RESULT_FILES(int& input_number, std::string_view input_kind, int& output_number,
                         std::string_view output_kind, int trace, int& status);
// Opens MD-file IFILE under prefix + name + extension with STATUS and
// selects it ("OLD", "READ": as input; otherwise as output).
void OPEN73(int IFILE, std::string_view prefix, std::string_view name, std::string_view extension,
            std::string& STATUS);
// Releases the groups and closes the current results files.
void CLOS73(int option, int& status);

}  // namespace brakor

namespace brakor {

// The number of records of a group and the highest references in use.
void GNRC73(std::string_view IDGR, int& NREC, std::array<int, 3>& IREF, int& NREF, int& IERR);
// The references, in order, of the records there are of a group of one
// reference (or none); 7309 when the group has no table.
void GREFS73(std::string_view IDGR, std::vector<int>& refs, int& IERR);
// The record with the given references (NIREF of them); NW words into REC.
void GRES73(std::string_view IDGR, int& NW, const std::array<int, 3>& IREF, int NIREF, std::span<float> REC,
            int NWMAX, int& IERR);
// Resets the sequential reading of a group; IORD 1 ... 3 sets the order.
void REWIND_DATA_GROUP(std::string_view IDGR, int IORD, int& IERR);
// The next record of a group in reading order (direct access), or the next
// record of a sequential file (IDGR out); NWMAX is lowered on a cut of a
// sequential text or type-2, 3, 5 record.
void GREC73(std::string& IDGR, int& NW, std::span<float> REC, int& NWMAX, int& IERR);
// The same for the whole-file copy.
void GREC73_R(std::string& IDGR, int& NW, std::span<float> REC, int& NWMAX, int& IERR);
// The text name and lines of a text record (type 4) read by its references.
void GTXT73(std::string_view IDGR, const std::array<int, 3>& IREF, int NIREF, std::string& TNAME, int& NTNAME,
            int MAXLIN, std::span<std::string> LINES, int& NLINE, int& IERR);
// Words IPOS ... of a record, as many as REC holds (NWMAX).
void GREM73_R(std::string_view IDGR, int& NW, const std::array<int, 3>& IREF, int NREF, int IPOS, std::span<float> REC,
              int& NWMAX, int& IERR);

}  // namespace brakor

namespace brakor {

// Puts one record of a group on the current output file; word 1 of REC is
// the record's length, NW words are given, at most NWMAX written.
void PRES73(std::string_view IDGR, int NW, std::span<const float> REC, int& NWMAX, int& IERR);
// Writes words of a record from word position IPOS on; on a direct-access
// file NW is the length the record must have (it is moved when it grows).
void PREM73(std::string_view IDGR, int NW, const std::array<int, 3>& IREF, int NREF, int IPOS,
            std::span<const float> REC, int& NWMAX, int& IERR);
// Copies the whole current input results file into the current output;
// IOPT's last digit selects the groups of a direct-access input (0 all,
// 1 all but "HIERARCH" and "HSUPTRAN", 2 only those two).
void MRES73(int IOPT, int& IERR);

}  // namespace brakor
