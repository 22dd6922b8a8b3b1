// STAND-IN: see app_standin.hpp.
#include "model/app_standin.hpp"

#include <algorithm>

#include "dialogue/dlg_text.hpp"
#include "platform/fio/fio.hpp"

namespace talvex::model_standin {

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
        if (!rec.empty() && rec[0] == '\'') continue;
        buffer = rec;
        return;
    }
}

void TVQERR(std::string_view name, int ierr, const std::vector<std::string>& lines, int severity,
            int unit) {
    std::string nm = rtrim(name);
    if (nm.size() > 40) nm.resize(40);
    auto i3 = [](int v) {
        std::string s = std::to_string(v);
        return s.size() < 3 ? std::string(3 - s.size(), ' ') + s : s;
    };
    if (severity >= 1 && severity <= 3) fio::write_line(unit, "");
    if (severity == 1) {
        fio::write_line(unit, ierr >= 0 ? " *********** ERROR" + i3(ierr) + " in " + nm + " ************"
                                        : " *********** ERROR in " + nm + " ************");
    } else if (severity == 3) {
        fio::write_line(unit, ierr >= 0 ? " ********** WARNING" + i3(ierr) + " from " + nm + " ************"
                                        : " *********** WARNING from " + nm + " ************");
    } else if (severity == 2) {
        fio::write_line(unit, " ********** ERROR in " + nm + " *************");
        fio::write_line(unit, " Returned from lower level");
    } else {
        std::string c = std::to_string(severity);
        fio::write_line(unit, "TVQERR: WRONG ERROR SEVERITY CODE:" +
                                  std::string(5 - std::min<std::size_t>(5, c.size()), ' ') + c + " !");
    }
    if (severity == 1 || severity == 3) {
        for (const std::string& l : lines) {
            std::string t = rtrim(l);
            if (t.find_first_not_of(' ') == std::string::npos) continue;
            if (t.size() > 79) t.resize(79);
            fio::write_line(unit, " " + t);
        }
    }
    fio::write_line(unit, " ");
}

}  // namespace talvex::model_standin
