// Opening an MD-file after start-up: the status keyword, the file opener,
// the control packet, and the control items read from an existing file or
// written for a new one, with the file's allocation account (ALMD03).
//
// Words read from a file are not trusted: a chain walk stops at a key that
// is not an 8-character text item, at a step that does not move forward or
// leaves the written words, and after 256 items.  Pointers, lengths, widths
// and marks taken from the file are added in 64 bits and range-checked
// before they are stored in a 32-bit word.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "msglib/messag.hpp"
#include "platform/fio/format.hpp"
#include "records/dhs/buffer_pool.hpp"
#include "records/dhs/cd_arrays.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/dhs/dhs_local.hpp"
#include "records/dhs/dhs_messages.hpp"
#include "records/dhs/md_files.hpp"
#include "records/dhs/unit_open.hpp"
#include "utility/fixed_text.hpp"

namespace brakor {
namespace {

using namespace local;

// A failed open: the code and the lines that explain it.
struct OpenFailure {
    // A negative status, e.g. -204, -7 or the IERR of a failed transfer, that MAOP02 stores as its
    // error flag.
    int code;
};

// Keys are cut or blank-padded to 8 characters, e.g. "IEND" becomes "IEND    ", so each key is
// three words with head 2051.
std::vector<std::int32_t> key_words(const std::string& key) {
    std::string text = key;
    text.resize(8, ' ');
    std::vector<std::int32_t> w(3);
    int nchar = 0, nwords = 0;
    TEXT_WORDS_CODE(text, nchar, w, nwords, 1);
    return w;
}

// Writes words at the pointer, which moves past them.
void put_words(int n, int& ipt, std::vector<std::int32_t> words) {
    // Throwing stops a chain being built at its first failed write; MAOP02 or ALMD03 turn the code
    // into their error return.
    if (MAWS02(n, ipt, static_cast<int>(words.size()), words) != 0) throw OpenFailure{dhs_control().IERR};
}

bool read_words(int M, std::int64_t p, std::span<std::int32_t> words) {
    // Allowed only from word 1 up to the file's mark, added in 64 bits. With a mark of 100, six
    // words at 95 are read; at 96 they are refused.
    if (p < 1 || p + static_cast<std::int64_t>(words.size()) - 1 > PW(M, PK_HWM)) return false;
    int ip = static_cast<int>(p);
    return IBRD02(M, static_cast<int>(words.size()), words, ip) == static_cast<int>(words.size());
}

// The word of CD array 10 that holds the shared free pointer, past the ten-word accounts at 10*n +
// 1 of every MD-file.
int free_position_at() { return 10 * dhs_control().W_NMDF() + 20; }

void opened_line(int n, const char* what) {
    if (dhs_control().IPSWAL >= 0) dhs_write(FIVE + "MD-FILE" + I(n, 5) + " ALLOCATION ACCOUNT " + what);
}

// Opens, restores or modifies the account of MD-file n; IPT is the chain
// pointer, moved past what is read or written.
int ALMD03(int n, int NWR, int LENGTH, const std::string& STATUS, int& IPT) {
    auto& c = dhs_control();
    // An earlier error leaves the account untouched.
    if (c.IERR < 0) return c.IERR;
    const int M = DHS_LPACK * n;
    int free = 0;
    auto fail = [&](int code) {
        c.IERR = code;
        for (int i = 0; i < 3; ++i) dhs_write("");
        dhs_write(" *** ERROR RETURN FROM ALMD03 ***");
        dhs_write("");
        dhs_write(FIVE + "ERROR FLAG =" + I(code, 3));
        return code;
    };
    if (STATUS != "RESTART") {
        // A RESTART never claims new space, so its free pointer stays 0.
        free = ICDR00(10, free_position_at());
        // A failed read of the free pointer becomes error -1.
        if (c.IERR < 0) {
            c.IERR = 0;
            return fail(-1);
        }
    }
    const int old_free = free;
    // The words this file claims from the shared free space, e.g. 1021 for a record length of
    // 1024.
    const int L = NWR - 3;
    std::array<std::int32_t, 10> account{};
    // Writes the ten-word account at 10*n + 1. Words newly claimed between the old and new free
    // pointer are zeroed in calls of at most ten words, and the new pointer is stored back. Any
    // failing CD call gives -1.
    auto store = [&]() {
        int ip = 10 * n + 1;
        if (NCDW01(10, ip, 10, account) != 0) return fail(-1);
        if (free > old_free) {
            ip = old_free;
            for (int left = free - old_free; left > 0; left -= 10)
                if (CDAC01(10, ip, std::min(left, 10), 0) != 0) return fail(-1);
        }
        std::array<std::int32_t, 1> f{free};
        ip = free_position_at();
        if (NCDW01(10, ip, 1, f) != 0) return fail(-1);
        opened_line(n, "OPENED");
        return 0;
    };
    auto fresh = [&](int status, int isav) {
        // Word 1 is the file position of the account value (0 when not saved). Words 5 and 7 are
        // NWR + 1, and word 6 is the length limit LENGTH + 1.
        account = {status, isav, 0, 0, NWR + 1, LENGTH + 1, NWR + 1, 0, 0, 0};
    };
    // The "ALLOCATE" item at the pointer of an existing file.
    auto read_account = [&]() {
        ChainItem item;
        // Needs the ALLOCATE key and a length of at least 11: the length word plus the ten account
        // words.
        if (!read_chain_item(M, IPT, item) || item.key != "ALLOCATE" || item.n < 11) return false;
        std::array<std::int32_t, 10> words{};
        // The account starts after the three key words and the length word.
        if (!read_words(M, IPT + item.h + 1, words)) return false;
        account = words;
        // The walk has refused an item that runs past the written words.
        IPT += item.h + item.n;
        return true;
    };
    if (STATUS == "SCRATCH" || STATUS == "UNKNOWN" || STATUS == "NEW" || STATUS == "EMPTY") {
        // NEW and EMPTY accounts are saved in the file (status 2, with their position). SCRATCH
        // and UNKNOWN get status 1.
        const bool saved = STATUS == "NEW" || STATUS == "EMPTY";
        try {
            put_words(n, IPT, key_words("ALLOCATE"));
            put_words(n, IPT, {11});
            fresh(saved ? 2 : 1, saved ? IPT : 0);
            put_words(n, IPT, std::vector<std::int32_t>(account.begin(), account.end()));
        } catch (const OpenFailure& f) {
            return fail(f.code);
        }
        // Word 8 records where this file's stretch starts in the free space; the pointer then
        // moves past it.
        account[7] = free;
        free += L;
        return store();
    }
    if (STATUS == "OLD") {
        if (!read_account()) {
            // With no readable account, a zeroed account is stored and no space is claimed.
            account = {};
            return store();
        }
        // A status-1 account in an old file is left as it is in the CD array.
        if (account[0] == 1) {
            opened_line(n, "OPENED");
            return 0;
        }
        if (account[0] != 2) {
            account = {};
            return store();
        }
        // A saved account gets the current call's limit with the sign of LENGTH dropped, and
        // claims a new stretch.
        account[5] = std::abs(LENGTH) + 1;
        account[7] = free;
        free += L;
        return store();
    }
    if (STATUS == "READ") {
        if (read_account()) {
            // A read-only open marks the account status 3 with no stretch and stores it without
            // moving the free pointer.
            account[0] = 3;
            account[7] = 0;
            int ip = 10 * n + 1;
            if (NCDW01(10, ip, 10, account) != 0) return fail(-1);
        }
        opened_line(n, "OPENED");
        return 0;
    }
    if (STATUS == "RESTART") {
        // Without a readable account a RESTART returns quietly, with no line printed.
        if (!read_account()) return 0;
        if (account[0] == 1) {
            // Only the limit (word 6 of the stored account) is rewritten; the whole stored account
            // is then read back.
            std::array<std::int32_t, 1> limit{LENGTH + 1};
            int ip = 10 * n + 6;
            if (NCDW01(10, ip, 1, limit) != 0) return fail(-1);
            std::array<std::int32_t, 10> kept{};
            ip = 10 * n + 1;
            if (NCDR01(10, ip, 10, kept) != 0) return fail(-1);
            // The mark below IPL1, kept within a word whatever the array holds.
            if (kept[0] != 2)
                PW(M, PK_HWM) = static_cast<int>(std::max<std::int64_t>(std::int64_t{kept[4]} - 1, INT32_MIN));
        } else if (account[0] == 2) {
            account[5] = std::abs(LENGTH) + 1;
            int ip = 10 * n + 1;
            if (NCDW01(10, ip, 10, account) != 0) return fail(-1);
        } else {
            return 0;
        }
        opened_line(n, "MODIFIED");
        return 0;
    }
    // Any other keyword is error -2.
    dhs_write("");
    dhs_write(FIVE + "UNKNOWN FILE STATUS KEYWORD:" + STATUS);
    return fail(-2);
}

// The status code of a keyword; 0 for one that names no status.
int status_code(const std::string& s) {
    // Several keywords share a code: OLD, RESTART and EXTEND open as ST_OLD, and ANY, UNKNOWN and
    // EMPTY as ST_UNKNOWN.
    if (s == "NEW") return ST_NEW;
    if (s == "OLD" || s == "RESTART" || s == "EXTEND") return ST_OLD;
    if (s == "ANY" || s == "UNKNOWN" || s == "EMPTY") return ST_UNKNOWN;
    if (s == "SCRATCH") return ST_SCRATCH;
    if (s == "READ") return ST_READ;
    return 0;
}

// Holds references to the caller's NAME and STATUS so that the walk and the chain writer change
// them in place. Decisions use the trimmed keyword_, which stays as passed while status_ is
// rewritten.
class Opening {
public:
    Opening(int n, int IUNIT, std::string& NAME, std::string& STATUS)
        : n_(n), M_(DHS_LPACK * n), iunit_(IUNIT), name_(NAME), status_(STATUS), keyword_(std::string(talvex::trimmed(STATUS))) {}
    void items(int code, bool opener_swapped);

    // Set by the walk; MAOP02 turns it into STATUS "RESULTS" on every return after the object is
    // built.
    std::string remembered_key;

private:
    int n_, M_, iunit_;
    std::string& name_;
    std::string& status_;
    std::string keyword_;
    int nwr() const { return dhs_control().W_NWR(); }
    void walk(bool restart);
    void write_chain();
    [[noreturn]] void refuse_type(int type);
    [[noreturn]] void refuse_account_item(int length);
};

void Opening::refuse_type(int type) {
    // The refused type stays in the shared state for later opens.
    md_open_state().integer_type = type;
    status_ = "ERROR";
    const std::string text = " *** Integer data type in file:" + I(n_, 8) + " cannot be processed by this library version.";
    dhs_write(text);
    std::string line = text;
    DHS_PRINT_LINE(line, static_cast<int>(line.size()));
    throw OpenFailure{-204};
}

// An "ALLOCATE" item whose value, as long as its length word makes it, runs
// past the written words is damage: the account is not taken from it and
// the open is refused.
void Opening::refuse_account_item(int length) {
    status_ = "ERROR";
    dhs_write(" *** Allocation account item in file:" + I(n_, 8) + " runs past the written words, length:" +
              I(length, 11));
    throw OpenFailure{-204};
}

void Opening::walk(bool restart) {
    auto& c = dhs_control();
    // Until the BRAKOR item sets the real mark, reads are limited to the first record's words.
    PW(M_, PK_HWM) = nwr();
    int p = 1;
    // Bounds a looping chain; jumps by IEXT count as items too.
    for (int items = 0; items < MAX_CHAIN_ITEMS; ++items) {
        ChainItem item;
        if (!read_chain_item(M_, p, item)) return;
        // Computed in 64 bits so a huge length from the file cannot wrap.
        const std::int64_t next = static_cast<std::int64_t>(p) + item.h + item.n;
        const auto& v = item.value;
        // Checked only when an account is asked for by a positive unit.
        if (item.key == "ALLOCATE" && iunit_ > 0 && (next - 1 > PW(M_, PK_HWM) || next > INT32_MAX))
            refuse_account_item(item.n);
        if (item.key == "BRAKOR  ") {
            // The value words are 1-based with word 1 the length, so v[1] is the mark and v[2] the
            // item width.
            std::int64_t hwm = v[1];
            const std::int64_t width = item.n >= 3 ? v[2] : 0;
            if (restart) {
                const bool two_word = item.n >= 5 && v[3] == 2;
                // Type 2 needs at least five value words and value word 4 equal to 2.
                if (two_word) hwm = v[4];  // the two-word mark the close writes at value words 5 and 6
                // A negative mark or a width outside 0 ... 999 refuses the open, reporting value
                // word 4, or 1 when the value has fewer than four words.
                if (hwm < 0 || width < 0 || width > 999) refuse_type(item.n >= 4 ? v[3] : 1);
                md_open_state().integer_type = two_word ? 2 : 1;
                PW(M_, PK_HWM) = static_cast<int>(hwm);
                // E.g. width 8 gives class 2008 for type 2; write_chain recovers the width modulo
                // 1000.
                PW(M_, PK_CLASS) = static_cast<int>(two_word ? 2000 + width : width);
                if (hwm <= next) status_ = "EMPTY";
            } else {
                PW(M_, PK_CLASS) = static_cast<int>(width);
                // Outside RESTART only type 1 is accepted, with a value length of 3 to 10.
                if (item.n < 3 || item.n > 10 || (item.n >= 4 && v[3] != 1) || hwm < 0 || width < 0 || width > 999)
                    refuse_type(item.n >= 4 ? v[3] : 1);
                md_open_state().integer_type = 1;
                PW(M_, PK_HWM) = static_cast<int>(hwm);
                // Only an OLD open becomes EMPTY when no data lies past the chain or the first
                // record.
                if (keyword_ == "OLD" && (hwm <= next || hwm <= nwr())) status_ = "EMPTY";
            }
        } else if (item.key == "FILENAME") {
            // skipped
        } else if (restart) {
            // In a RESTART the first item past BRAKOR and FILENAME ends the walk. An ALLOCATE item
            // there restores the account, and its result is not checked.
            if (item.key == "ALLOCATE" && iunit_ > 0) ALMD03(n_, nwr(), PW(M_, PK_MAXLEN), keyword_, p);
            return;
        } else if (item.key == "ALLOCATE") {
            // The account moves its own pointer past the item it read; the
            // walk steps past the item by its length as for any other.
            int ipt = p;
            if (iunit_ > 0 && ALMD03(n_, nwr(), PW(M_, PK_MAXLEN), keyword_, ipt) < 0) throw OpenFailure{c.IERR};
        } else if (item.key == "RESULTS ") {
            if (c.IPSWMD > 0) dhs_write(FIVE + "MD-FILE" + I(n_, 5) + " Is Brakor direct access Results file.");
            remembered_key = "RESULTS";
        } else if (item.key == "IEXT    ") {
            // Type 2 takes the jump target from value word 2, type 1 from value word 3. A target
            // that does not move forward or lies past the mark ends the walk.
            const std::int64_t to = md_open_state().integer_type > 1 ? (item.n >= 2 ? v[1] : 0) : (item.n >= 3 ? v[2] : 0);
            if (to <= p || to > PW(M_, PK_HWM)) return;
            p = static_cast<int>(to);
            // Skips the ordinary forward step below.
            continue;
        } else if (item.key == "EXTEND  ") {
            const std::int32_t length = item.n >= 2 ? v[1] : 0;
            // Negated for a write-protected file: -|length|, which for the
            // most negative word is that word itself.
            PW(M_, PK_MAXLEN) = PW(M_, PK_MAXLEN) < 0 ? (length < 0 ? length : -length) : length;
            std::vector<std::int32_t> text(21, 0);
            // The file name's text item starts at value word 6: p + 3 key words + 5. Up to 21 of
            // its words are read.
            const std::int64_t from = static_cast<std::int64_t>(p) + item.h + 5;
            const int count = std::clamp(item.n - 5, 0, 21);
            if (count > 0 && read_words(M_, from, std::span<std::int32_t>(text.data(), static_cast<std::size_t>(count)))) {
                SWAP_TEXT_WORDS(n_, std::span<std::int32_t>(text.data(), static_cast<std::size_t>(count)));
                std::string decoded(80, ' ');
                int nchar = 0, nwords = 0;
                TEXT_WORDS_CODE(decoded, nchar, std::span<std::int32_t>(text.data(), static_cast<std::size_t>(count)), nwords, 2);
                // Decoding pads to 80 characters, so the name is cut to the decoded character
                // count.
                name_ = std::string(talvex::trimmed(decoded.substr(0, static_cast<std::size_t>(std::max(nchar, 0)))));
            }
            dhs_write("");
            dhs_write(FIVE + "Extension file control packet not defined.");
            dhs_write(FIVE + "Unable to open Extension file:" + name_);
            // Every EXTEND item ends the open with -7 after NAME has been set.
            throw OpenFailure{-7};
        } else {
            // An unknown key ends the walk with no error.
            return;
        }
        // The walk stops at a step that does not move forward, leaves the written words, or cannot
        // fit a 32-bit word.
        if (next <= p || next > PW(M_, PK_HWM) || next > INT32_MAX) return;
        p = static_cast<int>(next);
    }
}

void Opening::write_chain() {
    auto& c = dhs_control();
    // Drops the thousands that mark the integer type.
    const int width = PW(M_, PK_CLASS) % 1000;
    int ipt = 1;
    if (keyword_ == "NEW") {
        put_words(n_, ipt, key_words("BRAKOR"));
        // Key, then a value of length 5: mark, width, type 1 and a zero. Class 1000 + width then
        // marks a type-1 file.
        put_words(n_, ipt, {5, PW(M_, PK_HWM), width, 1, 0});
        PW(M_, PK_CLASS) = 1000 + width;
        put_words(n_, ipt, key_words("FILENAME"));
        std::string name = name_.substr(0, std::min<std::size_t>(name_.size(), 80));
        std::vector<std::int32_t> text(21);
        int nchar = 0, nwords = 0;
        TEXT_WORDS_CODE(name, nchar, text, nwords, 1);
        // E.g. a 10-character name is m = 9/4 + 2 = 4 words, written after the length word 5.
        text.resize(static_cast<std::size_t>(nwords));
        put_words(n_, ipt, {1 + nwords});
        put_words(n_, ipt, text);
    } else {
        // SCRATCH, UNKNOWN and EMPTY write their own keyword as the first key, with a three-word
        // value and no file name.
        put_words(n_, ipt, key_words(keyword_));
        put_words(n_, ipt, {3, PW(M_, PK_HWM), width});
        PW(M_, PK_CLASS) = 1000 + width;
    }
    // The account item comes after the head items and before the chain's end.
    if (iunit_ > 0 && ALMD03(n_, nwr(), PW(M_, PK_MAXLEN), keyword_, ipt) < 0) throw OpenFailure{c.IERR};
    // The chain ends at "IEND    " with a five-word value.
    put_words(n_, ipt, key_words("IEND"));
    put_words(n_, ipt, {5, 0, 0, 0, 0});
    status_ = "EMPTY";
}

void Opening::items(int code, bool opener_swapped) {
    (void)code;
    (void)opener_swapped;
    // A negative sector word means no control items are read or written.
    if (PW(M_, PK_SECTOR) < 0) return;
    if (keyword_ == "OLD" || keyword_ == "EXTEND" || keyword_ == "READ")
        walk(false);
    else if (keyword_ == "RESTART")
        walk(true);
    else if (keyword_ == "NEW" || keyword_ == "SCRATCH" || keyword_ == "UNKNOWN" || keyword_ == "EMPTY")
        write_chain();
}

}  // namespace

MdOpenState& md_open_state() {
    // One state for all opens; it lasts until reset_md_open_state.
    static MdOpenState state;
    return state;
}

void reset_md_open_state() { md_open_state() = MdOpenState{}; }

bool read_chain_item(int M, int p, ChainItem& item) {
    std::array<std::int32_t, 6> head{};
    // Six words must lie within the mark: the three key words, the length and two more.
    if (!read_words(M, p, head)) return false;
    if (head[0] != 2051) return false;
    const int n = M / DHS_LPACK;
    // Only the key's character words are turned back; the head was already tested as stored.
    if (n >= 1 && n <= DHS_SWAP_FILES) SWAP_TEXT_WORDS(n, std::span<std::int32_t>(head.data(), 3));
    item.h = 3;
    std::string key(8, ' ');
    int nchar = 0, nwords = 0;
    TEXT_WORDS_CODE(key, nchar, std::span<std::int32_t>(head.data(), 3), nwords, 2);
    if (nchar == 0) return false;
    item.key = key;
    item.n = head[3];
    if (item.n < 1) return false;
    // At most the first six value words are kept, and all of them must lie within the mark.
    const int k = std::min(item.n, 6);
    int ip = p + 3;
    std::array<std::int32_t, 6> value{};
    if (static_cast<std::int64_t>(ip) + k - 1 > PW(M, PK_HWM)) return false;
    if (IBRD02(M, k, std::span<std::int32_t>(value.data(), static_cast<std::size_t>(k)), ip) != k) return false;
    std::copy(value.begin(), value.end(), item.value);
    return true;
}

void MAOP02(int IFILE, int NWS, int IUNIT, std::string& NAME, std::string& STATUS) {
    auto& c = dhs_control();
    if (c.IERR < 0) return;
    // A negative IFILE stays negative and fails the range test below.
    const int n = IFILE % (1 << 30);
    const int M = DHS_LPACK * n;
    Opening open(n, IUNIT, NAME, STATUS);
    const std::string keyword = std::string(talvex::trimmed(STATUS));
    auto end = [&] {
        if (open.remembered_key == "RESULTS") STATUS = "RESULTS";
    };
    auto error_return = [&](int code) {
        c.IERR = code;
        for (int i = 0; i < 3; ++i) dhs_write("");
        dhs_write(" *** ERROR RETURN FROM MAOP02 ***");
        dhs_write(FIVE + "ERROR FLAG =" + I(code, 8));
        end();
    };
    if (n < 1 || n > c.W_NMDF()) {
        dhs_write(" *** FILE NUMBER IS WRONG" + I(n, 8) + " MAXIMUM" + I(c.W_NMDF(), 8));
        return error_return(-202);
    }
    int code = status_code(keyword);
    if (code == 0) {
        dhs_write("");
        dhs_write(FIVE + "UNKNOWN FILE STATUS KEYWORD:" + STATUS);
        STATUS = "ERROR";
        return error_return(-2);
    }
    // A file counts as open only when both its limit and its mark are nonzero.
    if (PW(M, PK_MAXLEN) != 0 && PW(M, PK_HWM) != 0) {
        dhs_write(" *** File is open, IFILE:" + I(n, 5));
        return error_return(-208);
    }
    if (NWS == 0) {
        dhs_write(FIVE + "*** NWS=0 I=" + I(n, 4) + " ILLEGAL FOR STANDARD VERSION ***");
        return error_return(-206);
    }
    // E.g. NWS -512 gives blocks of 512, and NWS 1 gives the record length.
    const int block = NWS < 0 ? -NWS : NWS == 1 ? c.W_NWR()
                                                : NWS;
    if (keyword == "NEW") {
        // A NEW file is first set up through DAOP00, and a failure there is -205.
        const int s = DAOP00(NAME, ST_NEW);
        if (s < 0) {
            dhs_write(FIVE + "RENAME failed, IER = " + I(s, 10));
            return error_return(-205);
        }
    }
    const int index = DHS_LPACK * (n - 1) + 1;
    const int unit = std::abs(IUNIT);
    // The opener may hand back ST_READ in istat, which makes the file read-only.
    int mx = 0, istat = code;
    const int opened = ICAT00(index, block, mx, unit, NAME, istat, ORG_DIRECT);
    auto name_lines = [&] {
        dhs_write(std::string(17, ' ') + " NAME   " + NAME);
        dhs_write(std::string(17, ' ') + " STATUS " + STATUS);
    };
    if (opened < 0) {
        c.IERR = opened;
        if (c.IPSWMD != -1) {
            dhs_write(" *** MD-FILE" + I(n, 5) + " NOT OPENED. UNIT" + I(unit, 4) + " INDEX" + I(index, 4) +
                      " STATUS:" + I(opened, 8));
            name_lines();
        }
        STATUS = "ERROR";
        // A failed opener leaves the packet words from class to mark zero, so the file reads as
        // not open.
        for (int w = PK_CLASS; w <= PK_HWM; ++w) PW(M, w) = 0;
        return end();
    }
    if (c.IPSWMD >= 0) {
        dhs_write(FIVE + "MD-FILE" + I(n, 5) + " OPENED ON UNIT" + I(unit, 4) + " WITH INDEX" + I(index, 4) +
                  " MAX LENGTH=" + I(mx, 15) + " WORDS AND BLOCKSIZE=" + I(block, 6));
        name_lines();
    }
    // A class left in the packet is kept; otherwise the buffer pool's default is used.
    fill_packet(M, -1, PW(M, PK_CLASS) == 0 ? dhs_buffer_control().NIPRL : PW(M, PK_CLASS), NWS, mx, index);
    if (mx == MXPHYS_SEQUENTIAL) {
        dhs_write("");
        dhs_write(" *** ADDRESSABLE FILE ON MAGNETIC TAPE ILLEGAL FOR STANDARD VERSION ***");
        return error_return(-203);
    }
    // The opener allowed only reading although another status was asked for.
    const bool swapped = istat == ST_READ && code != ST_READ;
    if (keyword == "READ" || code == ST_READ || istat == ST_READ) {
        // A negative limit marks the file read-only for later transfers.
        PW(M, PK_MAXLEN) = -mx;
        if (swapped && code == ST_OLD) {
            talvex::MSGPUT("Only Reading is allowed from existing file ");
            talvex::MSGUSE(2);
        }
    }
    try {
        open.items(code, swapped);
    } catch (const OpenFailure& f) {
        // Refusals inside the walk also report STATUS "ERROR".
        if (f.code == -204) STATUS = "ERROR";
        return error_return(f.code);
    }
    end();
}

}  // namespace brakor
