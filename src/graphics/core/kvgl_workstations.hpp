// Workstations: opening, selecting, clearing and closing output devices,
// the device options handed to a driver at its open, and the capability
// inquiry.  A workstation id is instance x 100 + workstation type; at most
// four are open at once, each type at most once.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kvgl {

void NITDEV(int id);
void RLSDEV(int id);
void SELDEV(int id);
void CLRDEV(int id, int mode);
// class 8/4 with the mode; a picture memory also forgets the slot's pictures.
void CLEAR_WORKSTATION(int mode);
// Integer options 1..n := values, n+1..10 := 0 (11..20 untouched).
void NITOPT(std::span<const int> values, int n);
// ni, nr, nt: positive k sets options 1..k, -k sets option k from the
// first element, 0 sets nothing.  Texts are kept without trailing blanks,
// at most 40 characters.
void DEVOPT(std::span<const int> integers, int ni, std::span<const float> reals, int nr,
            std::span<const std::string_view> texts, int nt);
// Gives the output file of the next workstation: types 3 and 8 keep the
// name as text option 1 and answer 99; other types create (or empty) the
// file and answer its descriptor.  A name that would be cut (more than 79
// characters, characters after a blank, more than 40 for types 3 and 8) is
// refused with -1 and no file is touched.
int OPEN_DEVICE_FILE(int type, std::string_view name, int length);
int OPEN_DEVICE_FILE(int type, std::string_view name);
// Capabilities of the current workstation: ni integers (0..80) and nr
// reals (0..40).
void DATDEV(std::span<int> integers, int ni, std::span<float> reals, int nr);
void INQUIRE_CAPABILITIES(std::span<int> integers, int ni, std::span<float> reals, int nr);
// Workstation type of the current workstation, -1 when none.
void DATDNO(int& type);

// Creates or truncates the file named by the low bytes of the first length
// words, read-write, mode 0644 (before the umask); the descriptor, or -1
// (also for a name that is a symbolic link, and for one longer than 79
// characters, which is never cut to another file's name).
int create_output_file(std::span<const std::int32_t> name, int length);
// Closes an output file made by create_output_file (a descriptor below 3
// is left alone).  Returns 0 when every byte the drivers wrote to it
// reached it, else the system error number of the first failed write, or
// of the close itself (where a full disk may show last).
int finish_output_file(int descriptor);

}  // namespace kvgl
