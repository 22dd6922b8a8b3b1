// The output the record layer could not deliver.
#pragma once

#include <string>
#include <vector>

namespace fio {

// The files (not read-only units) that were closed after a write, flush or
// the close itself failed on them (a full disk), each once, in the order
// found, with the status of the first failure, and standard output (named
// "standard output") when a write to it failed: what the end of the run
// must report as not written.  Every close counts, whoever makes it;
// reset() forgets the list.
struct LostOutput {
    std::string name;
    int status = 0;
};
const std::vector<LostOutput>& lost_outputs();
// Output written past the units (a printed document) that did not reach
// `name`: listed as a unit's is, once, with the status of the system error
// error_number.
void note_lost_output(const std::string& name, int error_number);
// An output refused at its open (nothing of it was written): listed the
// same way, with the status of the open or of the refusal.
void note_refused_output(const std::string& name, int status);

}  // namespace fio
