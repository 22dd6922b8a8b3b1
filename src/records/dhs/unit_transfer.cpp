/*
 * Moves words between buffers and direct word files through the unit record of a packet. IOUT00
 * and IINP00 pick the direction from the sign of INDU and share transfer. transfer checks the
 * record, rounds writes up to whole sectors, clips reads to a known length, calls cio_transfer,
 * and then updates the pending count of IPEND and the length word. The pending word follows a
 * cycle: DHS_MARK_PENDING starts the count at 0, ICHK00 reads and clears it, and IWAT00 stops it
 * at -1.
 */
#include "records/dhs/unit_transfer.hpp"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/dhs/dhs_messages.hpp"
#include "records/dhs/unit_open.hpp"
#include "records/dhs/word_files.hpp"

namespace brakor {
namespace {

const char* const WRITE_HEADER = " ** ERROR ** : Error detected in IOUT00 ";
const char* const READ_HEADER = " ** ERROR ** : Error detected in IOUT00( module IINP00) ";

// walk false is used only for the zero-word warning, which is reported without a walkback; the -1
// is then discarded.
int transfer_argument_error(bool write, const std::string& text, bool walk = true) {
    std::string line = dhs_message_line();
    dhs_put(line, 1, text);
    dhs_report(write ? WRITE_HEADER : READ_HEADER, line, true);
    if (walk) DHS_WALKBACK();
    return -1;
}

// Reports a failed word-file transfer and returns its code.
int transfer_failure(bool write, int done, int descriptor, std::int64_t iadr, std::int64_t count, int errnum) {
    std::string line = dhs_message_line();
    std::string text = write ? "     Error status from direct access CIO write:" + fio::edit_I(done, 5) + " File" +
                                   fio::edit_I(descriptor, 10)
                             : "     Error status from direct access CIO read:" + fio::edit_I(done, 5) + " File" +
                                   fio::edit_I(descriptor, 5);
    text += " Pointer" + fio::edit_I(iadr, 15) + " Length" + fio::edit_I(count, 10) + " Errno:" +
            fio::edit_I(errnum, 10);
    dhs_put(line, 1, text);
    // A write that moved nothing gives -100, and otherwise a negative done or -1. ENOSPC below
    // overrides this with -7 and sets IERR.
    int code = write && done == 0 ? -100 : (done < 0 ? done : -1);
    dhs_report(write ? " *** ERROR ***  Error detected in IOUT00 "
                     : " *** ERROR ***  Error detected in IOUT00( module IINP00) ",
               line, true);
    dhs_report_errno(errnum);
    if (errnum == ENOSPC) {
        code = -7;
        dhs_control().IERR = -7;
    }
    DHS_WALKBACK();
    return code;
}

int transfer(bool write, int indu, int NW, std::span<std::int32_t> BUF, int IADR, int IPEND) {
    if (indu == 0) return transfer_argument_error(write, "     INDU equal 0 " + fio::edit_I(indu, 10));
    const int nws = unit_word(indu, PK_NWS);
    if (nws <= 0 || unit_word(indu, PK_ORG) != ORG_DIRECT)
        return transfer_argument_error(write, "     Unit not open for direct transfers, INDU = " + fio::edit_I(indu, 10));
    // With nws 512, IADR 1024 passes and IADR 1000 is refused.
    if (IADR % nws != 0)
        return transfer_argument_error(write, "     Transfer address not at start of sector : " + fio::edit_I(IADR, 10));
    if (NW == 0) {
        transfer_argument_error(write, "     Warning: Called with zero words", false);
        return 0;
    }
    if (NW < 0) return transfer_argument_error(write, "     Negative word count : " + fio::edit_I(NW, 10));
    // A short buffer throws instead of returning a code.
    if (static_cast<std::size_t>(NW) > BUF.size())
        throw std::logic_error("IOUT00: buffer holds fewer words than the count");

    const int descriptor = unit_word(indu, PK_DESCRIPTOR);
    const std::int64_t length = unit_word(indu, PK_LENGTH);
    // Whole sectors are written: the tail of the last one is zeros.
    std::int64_t count = NW;
    // With nws 512 and NW 700, count becomes 1024.
    if (write && count % nws != 0) count += nws - count % nws;
    // A known length clips a read: length 1500, IADR 1024 and NW 700 give count 476. IADR equal to
    // the length leaves count 0.
    if (!write && length >= 0) {
        if (IADR > length) return transfer_failure(write, -1, descriptor, IADR, NW, EINVAL);
        if (IADR + count > length) count = length - IADR;
    }
    // The sum is formed in 64 bits, so the later narrowing into the 32-bit length word fits.
    if (IADR < 0 || IADR + count > INT32_MAX) return transfer_failure(write, -1, descriptor, IADR, count, EFBIG);

    int errnum = 0;
    int done = 0;
    if (write) {
        // With NW 700 and nws 512, whole is 512. The 188 remaining words go into a zeroed sector
        // written at IADR + 512, and done ends at 1024, padding included.
        const std::int64_t whole = NW - NW % nws;
        if (whole > 0) cio_transfer(descriptor, 1, IADR, whole, BUF.first(static_cast<std::size_t>(whole)), errnum, done);
        // The tail is written only after the whole part succeeded fully. For NW below nws, whole
        // and done are both 0, so the tail sector is written alone.
        if (done >= 0 && done == whole && whole < count) {
            std::vector<std::int32_t> sector(static_cast<std::size_t>(nws), 0);
            std::copy(BUF.begin() + whole, BUF.begin() + NW, sector.begin());
            int tail = 0;
            cio_transfer(descriptor, 1, IADR + whole, nws, sector, errnum, tail);
            done = tail < 0 ? tail : done + tail;
        }
        if (done <= 0) return transfer_failure(write, done, descriptor, IADR, count, errnum);
    } else {
        cio_transfer(descriptor, 2, IADR, count, BUF.first(static_cast<std::size_t>(count)), errnum, done);
        // A read of no words returns -3 without a report.
        if (done == 0) return -3;
        if (done < 0) return transfer_failure(write, done, descriptor, IADR, count, errnum);
    }

    const std::int64_t end = IADR + static_cast<std::int64_t>(done);
    // Words are added only while IPEND's word is non-negative, that is after DHS_MARK_PENDING, and
    // the sum is capped at INT32_MAX.
    if (IPEND > 0 && unit_word(IPEND, PK_PENDING) >= 0) {
        const std::int64_t sum = static_cast<std::int64_t>(unit_word(IPEND, PK_PENDING)) + done;
        unit_word(IPEND, PK_PENDING) = static_cast<std::int32_t>(std::min<std::int64_t>(sum, INT32_MAX));
    }
    // A negative length holds minus the highest end reached by reads or writes: -1 and end 1024
    // give -1024. A non-negative length grows only on writes.
    if (length < 0 && end > -length) unit_word(indu, PK_LENGTH) = static_cast<std::int32_t>(-end);
    if (length >= 0 && write && end > length) unit_word(indu, PK_LENGTH) = static_cast<std::int32_t>(end);
    return done;
}

}  // namespace

int IOUT00(int INDU, int NW, std::span<std::int32_t> BUF, int IADR, int IPEND) {
    return transfer(INDU > 0, std::abs(INDU), NW, BUF, IADR, IPEND);
}

int IINP00(int INDU, int NW, std::span<std::int32_t> BUF, int IADR, int IPEND) {
    return transfer(INDU < 0, std::abs(INDU), NW, BUF, IADR, IPEND);
}

// Unlike transfer, no sector alignment is needed, but the length must be known and the whole range
// must lie inside it.
bool mapped_input(int INDU, int NW, std::span<std::int32_t> BUF, std::int64_t IADR) {
    const int indu = std::abs(INDU);
    if (indu == 0 || NW <= 0 || unit_word(indu, PK_ORG) != ORG_DIRECT) return false;
    const std::int64_t length = unit_word(indu, PK_LENGTH);
    if (length < 0 || IADR < 0 || IADR + NW > length) return false;
    return cio_mapped_read(unit_word(indu, PK_DESCRIPTOR), IADR, NW, BUF);
}

int DHS_MARK_PENDING(int INDU) {
    unit_word(std::abs(INDU), PK_PENDING) = 0;
    return 0;
}

// Returns 0 while IPHYS's pending word is -1; otherwise it returns INDU's count and resets it to
// 0.
int ICHK00(int IPHYS, int INDU) {
    if (unit_word(std::abs(IPHYS), PK_PENDING) < 0) return 0;
    const int n = unit_word(std::abs(INDU), PK_PENDING);
    unit_word(std::abs(INDU), PK_PENDING) = 0;
    return n;
}

int IWAT00(int INDU) {
    unit_word(std::abs(INDU), PK_PENDING) = -1;
    return 0;
}

// Sequential units are closed by unit number and direct ones by descriptor; any other organisation
// is left alone.
int DHS_CLOSE_UNIT(int INDU) {
    const int indu = std::abs(INDU);
    if (unit_word(indu, PK_ORG) == ORG_SEQUENTIAL) {
        fio::close(unit_word(indu, PK_UNIT));
    } else if (unit_word(indu, PK_ORG) == ORG_DIRECT) {
        int status = 0;
        int result = 0;
        const int descriptor = unit_word(indu, PK_DESCRIPTOR);
        // Forgotten at once: a second close must not reach a descriptor
        // that the system has meanwhile given to another file.
        unit_word(indu, PK_DESCRIPTOR) = -1;
        if (descriptor >= 0) cio_close(descriptor, status, result);
    }
    return 0;
}

}  // namespace brakor
