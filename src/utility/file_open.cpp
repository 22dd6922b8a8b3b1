// The open and close routines of the utility library on the record I/O layer.
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/fio/fio.hpp"
#include "platform/fio/keep_backup.hpp"
#include "utility/file_names.hpp"
#include "utility/fixed_text.hpp"

namespace talvex {
namespace {

bool exists_exactly(const std::string& name) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(name, ec));
}

// Keeps an existing file as name + ".bak" before a new one is made.  Other
// failures are not reported (the open that follows fails on the existing
// file), but a ".bak" that another run still writes is kept as it is:
// false, and the open is refused as locked (fio::IOS_READ_ONLY).
bool keep_predecessor(const std::string& name) {
    if (name.empty() || !exists_exactly(name)) return true;
    return fio::keep_backup(name, fio::BackupBy::Move) != EBUSY;
}

// Splits a form text "FORMATTED=0132" into the form and a record length.
// Returns false for an unreadable record length.
bool split_form(std::string_view form_in, std::string& form, int& recl) {
    std::string f(trimmed(form_in.substr(0, std::min<std::size_t>(form_in.size(), 20))));
    recl = 0;
    if (auto eq = f.find('='); eq != std::string::npos) {
        std::string digits = f.substr(eq + 1, 4);
        f.resize(eq);
        // The four characters are read as an integer field: blanks are
        // ignored, anything else but digits is an error.
        int value = 0;
        bool any = false;
        for (char c : digits) {
            if (c == ' ') continue;
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            value = value * 10 + (c - '0');
            any = true;
        }
        if (!any) return false;
        recl = value;
    }
    form = std::string(trimmed(f));
    if (form == "IEEE-UNFORMATTED") form = "UNFORMATTED";
    return true;
}

bool form_of(const std::string& form, fio::Form& out) {
    if (form == "FORMATTED") {
        out = fio::Form::Formatted;
    } else if (form == "UNFORMATTED") {
        out = fio::Form::Unformatted;
    } else {
        return false;
    }
    return true;
}

// Prefix, name and extension joined whole.  A file name longer than
// FILE_NAME_LENGTH is refused (false), never opened cut: the cut name would
// be another file.
bool whole_file_name(std::string_view prefix, std::string_view name, std::string_view extension, std::string& file) {
    file = build_file_name(prefix, name, extension, prefix.size() + name.size() + extension.size());
    return file.size() <= static_cast<std::size_t>(FILE_NAME_LENGTH);
}

}  // namespace

void OPEN_SEQ_FILE(int unit, std::string_view prefix, std::string_view name, std::string_view extension,
                   std::string_view status_in, std::string_view form_in, int& iostat) {
    std::string file;
    const bool fits = whole_file_name(prefix, name, extension, file);
    std::string form;
    fio::OpenOptions opt;
    if (!split_form(form_in, form, opt.recl) || !form_of(form, opt.form)) {
        iostat = fio::IOS_KEYWORD_ERROR;
        return;
    }
    opt.access = fio::Access::Sequential;
    const std::string_view status = trimmed(status_in);
    if (!fits && status != "SCRATCH") {
        iostat = fio::IOS_FILE_NAME_ERROR;
        return;
    }
    std::string open_name = file;
    if (status == "OLD") {
        opt.status = fio::OpenStatus::Old;
    } else if (status == "READ") {
        opt.status = fio::OpenStatus::Old;
        opt.read_only = true;
    } else if (status == "APPEND") {
        opt.status = fio::OpenStatus::Old;
        opt.append = true;
    } else if (status == "NEW" || status == "PRINT") {
        opt.status = fio::OpenStatus::New;
        if (!keep_predecessor(file)) {
            iostat = fio::IOS_READ_ONLY;
            return;
        }
    } else if (status == "SCRATCH") {
        opt.status = fio::OpenStatus::Scratch;
        open_name.clear();
    } else if (status == "UNKNOWN") {
        opt.status = fio::OpenStatus::Unknown;
    } else {
        iostat = fio::IOS_KEYWORD_ERROR;
        return;
    }
    iostat = fio::open(unit, open_name, opt);
    if (iostat == 0 && status != "APPEND") iostat = fio::rewind(unit);
}

void OPEN_FORMATTED_FILE(int unit, std::string_view prefix, std::string_view name,
                         std::string_view extension, std::string_view status, int& iostat) {
    std::string_view s = trimmed(status);
    OPEN_SEQ_FILE(unit, prefix, name, extension, s == "NEW" ? std::string_view("PRINT") : s, "FORMATTED",
                  iostat);
}

void BACKUP_OPEN(int unit, std::string_view prefix, std::string_view name, std::string_view extension,
                 std::string_view status_in, int record_length, std::string_view form_in, int& iostat) {
    std::string file;
    const bool fits = whole_file_name(prefix, name, extension, file);
    const std::string form(trimmed(form_in));
    fio::OpenOptions opt;
    if (!form_of(form, opt.form)) {
        iostat = fio::IOS_KEYWORD_ERROR;
        return;
    }
    opt.access = fio::Access::Direct;
    opt.recl = opt.form == fio::Form::Unformatted ? 4 * record_length : record_length;
    const std::string_view status = trimmed(status_in);
    if (status == "SCRATCH") {
        opt.status = fio::OpenStatus::Scratch;
        iostat = fio::open(unit, "", opt);
        return;
    }
    if (!fits) {
        iostat = fio::IOS_FILE_NAME_ERROR;
        return;
    }
    if (status == "OLD") {
        opt.status = fio::OpenStatus::Old;
    } else if (status == "NEW") {
        opt.status = fio::OpenStatus::New;
        if (!keep_predecessor(file)) {
            iostat = fio::IOS_READ_ONLY;
            return;
        }
    } else if (status == "UNKNOWN") {
        opt.status = fio::OpenStatus::Unknown;
    } else {
        iostat = fio::IOS_KEYWORD_ERROR;
        return;
    }
    iostat = fio::open(unit, file, opt);
}

void CLOSE_UNIT(int unit, int& iostat) { iostat = fio::close(unit); }

void WALK() {
    int input = 0;
    int print = 0;
    IO_UNITS_GETSET(2, input, print);
    for (const char* line : {"        ", "        ", " %PROGRAM WALKBACK BY TERNIK:WALK:",
                             " _________________________________", "        ", " %NOT IMPLEMENTED"}) {
        fio::write_line(print, line);
    }
}

}  // namespace talvex
