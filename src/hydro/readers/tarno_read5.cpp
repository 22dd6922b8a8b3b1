/*
 * Shared helpers of the TARNO vessel-file readers: a check of the degree-of-freedom tag, a reader
 * of value lists given five to a numbered record, a conversion of a real to a count, and a test
 * that a list strictly increases. READ5 reports each failure as one 80-character line under
 * "READ5" and stops at the first one.
 */
#include "hydro/readers/tarno_read5.hpp"

#include <cmath>

#include <string>
#include <vector>

#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "services/tvqerr.hpp"

namespace talvex {
namespace {

// Trailing blanks and NULs are dropped, so the list name in a message ends at its last visible
// character.
std::string_view trim_right(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
    return s.substr(0, n);
}

// One message line of 80 characters under "READ5", as error 1.
void report(const std::string& text, int iuerr) {
    const std::string line = text.substr(0, 80);
    TVQERR("READ5", 1, {std::string_view(line)}, SEVERITY_ERROR, iuerr);
}

}  // namespace

void DOF_TAG_CHECK(bool& flag, std::string_view text, int& status) {
    text = text.substr(0, 72);
    const std::size_t first = text.find_first_not_of(' ');
    // The tag is up to four characters from the first non-blank one; an all-blank text gives an
    // empty tag, which ends in status -1.
    const std::string_view tag = first == std::string_view::npos ? std::string_view{} : text.substr(first, 4);
    if (tag == "6DOF" || tag == "6dof") {
        flag = true;
        status = 0;
    } else if (tag == "3DOF" || tag == "3dof") {
        flag = false;
        status = 0;
    } else {
        flag = false;
        status = -1;
    }
}

void READ5(std::span<float> values, int id, std::string_view name, int lun, int iuerr, int& ierr) {
    ierr = 0;
    const std::size_t n = values.size();
    std::size_t first = 0;
    // Records are numbered from id + 1: with id 30100 and 12 values, records 30101, 30102 and
    // 30103 hold 5, 5 and 2 values.
    int expected = id + 1;
    std::vector<fio::ListItem> items;
    while (first < n) {
        const std::size_t count = std::min<std::size_t>(5, n - first);
        int ident = 0;
        items.clear();
        items.push_back(fio::ListItem::of(ident));
        for (std::size_t k = 0; k < count; ++k) items.push_back(fio::ListItem::of(values[first + k]));
        const int ios = fio::read_list(lun, items);
        if (ios == fio::IOS_EOF || ios == fio::IOS_EOF_DURING_READ) {
            report("Unexpected end of TARNO-file encountered& reading " + std::string(trim_right(name)), iuerr);
            ierr = -1;
            return;
        }
        if (ios != 0) {
            report("ERROR reading TARNO-file, IOSTAT: " + fio::edit_I(ios, 5), iuerr);
            ierr = -1;
            return;
        }
        if (ident != expected) {
            report("ERROR wrong identifier - Expected " + fio::edit_I(expected, 5) + " got " + fio::edit_I(ident, 5),
                   iuerr);
            ierr = -1;
            return;
        }
        ++expected;
        first += count;
    }
}

bool rounded_count(float value, long long& count) {
    if (!std::isfinite(value)) return false;
    // Beyond 1e15 a positive value becomes 1e15, which any size check refuses, and a negative one
    // becomes 0; otherwise llround makes 2.5 into 3.
    count = std::fabs(value) > 1.0e15f ? (value > 0.0f ? 1000000000000000LL : 0) : std::llround(value);
    return true;
}

bool strictly_increasing(std::span<const float> values) {
    for (std::size_t k = 1; k < values.size(); ++k)
        if (!(values[k] > values[k - 1])) return false;
    return true;
}

}  // namespace talvex
