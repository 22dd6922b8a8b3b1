// The interface-file toolkit: starts the data handling system for the
// results interface files and keeps the table of its CD-array slots (free,
// kept by the library or the toolkit, or lent to a routine under an owner
// tag) and of the MD-files with their unit numbers.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace brakor {

inline constexpr int TOOLKIT_CD_SLOTS = 99;
inline constexpr int TOOLKIT_MAX_MD_FILES = 99;

// Slot states.
inline constexpr int SLOT_NOT_OPENED = -2;
inline constexpr int SLOT_FREE = 0;
inline constexpr int SLOT_LENT = 1;
inline constexpr int SLOT_KEPT = 2;

struct TOOLKIT_FILE_SLOTS {
    // Nothing is opened before the first ZVFTOL.
    std::array<int, TOOLKIT_CD_SLOTS + 1> state = not_opened();
    std::array<std::string, TOOLKIT_CD_SLOTS + 1> owner{};        // 6 characters
    std::array<std::string, TOOLKIT_CD_SLOTS + 1> description{};  // 50 characters
    int NMD = 0;
    std::array<int, TOOLKIT_MAX_MD_FILES + 1> unit{};
    int last_found = 0;
    // Single words that live for the whole run.
    int open_count = 0;
    int mode_word = 0;

    static std::array<int, TOOLKIT_CD_SLOTS + 1> not_opened() {
        std::array<int, TOOLKIT_CD_SLOTS + 1> a{};
        a.fill(SLOT_NOT_OPENED);
        return a;
    }
};

TOOLKIT_FILE_SLOTS& toolkit_file_slots();
void reset_toolkit_file_slots();

// Opens the toolkit: starts the data handling system with NCDA CD-arrays (10
// is turned into 30, also in the caller's variable) and NMD MD-files on the
// given units (a negative unit: not opened at the start).  status 0, -1 or
// the data handling system's negative error flag.
void ZVFTOL(int message_unit, int print_unit, int& NCDA, std::span<const int> MCDFU, int NMD,
            std::span<const int> units, int& status);

int TOOLKIT_OPEN_COUNT();
void TOOLKIT_COUNT_OPEN();
// The toolkit's mode word (0 at the start); TOOLKIT_MODE_FLAG is an entry
// point of the toolkit for its users (the program only sets the word).
int TOOLKIT_MODE_FLAG();
void TOOLKIT_SET_MODE(int value);

// The six identification texts, each cut or blank-padded to its length.
void TOOLKIT_VERSION_IDENT(std::string& id, std::string& title, std::string& version, std::string& spare1,
                           std::string& spare2, std::string& date);

void TOOLKIT_SLOT_ALLOCATE(std::string_view owner, std::string_view description, int& slot, int& status);
void TOOLKIT_SLOT_RELEASE(int slot, int& status);
// description (in and out) gets the whole 50 characters of the slot found.
void TOOLKIT_SLOT_FIND(std::string_view owner, std::string& description, int& slot, int& status);

// The number model of the system's real and integer kinds, on the unit.
void NUMERIC_MODEL_REPORT(int unit);

}  // namespace brakor
