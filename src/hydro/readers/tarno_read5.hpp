// Shared pieces of the TARNO vessel-file readers: the degree-of-freedom tag,
// the reading of value lists given five to a record, counts read as reals
// and the order of a list.
#pragma once

#include <span>
#include <string_view>

namespace talvex {

// "6DOF"/"6dof" after leading blanks (text cut to 72 characters): flag true,
// status 0; "3DOF"/"3dof": flag false, status 0; anything else: flag false,
// status -1.
void DOF_TAG_CHECK(bool& flag, std::string_view text, int& status);

// Reads the values of a list given five to a record under the identifiers
// id + 1, id + 2, ... from unit lun, one list-directed read per record (a
// short record runs on into the next line; what a line holds beyond the
// values asked for is dropped).  A failure is reported on unit iuerr under
// "READ5" (error 1) with name telling which list was read, and ends the read
// with ierr -1; the values read before it stay.
void READ5(std::span<float> values, int id, std::string_view name, int lun, int iuerr, int& ierr);

// A count read as a real, rounded half away from zero; false for a value
// that is no count at all (not finite).  A count far beyond any table is
// kept large, so that the size check refuses it.
bool rounded_count(float value, long long& count);

// True when every value of the list is larger than the one before it.
bool strictly_increasing(std::span<const float> values);

}  // namespace talvex
