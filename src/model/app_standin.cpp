// STAND-IN: see app_standin.hpp.
#include "model/app_standin.hpp"

#include "dialogue/dlg_text.hpp"
#include "platform/fio/fio.hpp"

namespace talvex::model_standin {

// Reads until a record is kept; a failed read returns at once with its status and buffer
// unchanged. Each line is cut to length before the blank test.
void READ_DATA_RECORD(int unit, std::string& buffer, std::size_t length, int& status) {
    for (;;) {
        std::string rec;
        status = fio::read_line(unit, rec);
        if (status != 0) return;
        if (rec.size() > length) rec.resize(length);
        if (rec.find_first_not_of(' ') == std::string::npos) continue;
        int n = static_cast<int>(rec.size()), used = 0;
        SQUEEZE_BLANKS(rec, n, used);
        rec.resize(static_cast<std::size_t>(used));
        // Comments are recognised only after squeezing, so blanks in front of the apostrophe don't
        // hide them.
        if (!rec.empty() && rec[0] == '\'') continue;
        buffer = rec;
        return;
    }
}

}  // namespace talvex::model_standin
