// The printer on Cairo PDF surfaces, its documents kept as PDF files or
// handed to CUPS.
#include "platform/winsys/printer.hpp"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>

#include "platform/fio/lost_output.hpp"
#include "platform/winsys/desktop_canvas.hpp"
#include "platform/winsys/printer_cups.hpp"
#include "platform/winsys/printer_signal.hpp"
#include "platform/winsys/winsys.hpp"

namespace winsys {

namespace {

namespace fs = std::filesystem;

struct Printer {
    std::string device;
    std::string port;          // stem of the PDF files
    bool cups = false;         // documents go to the CUPS destination `device`
    bool say_files = false;    // each PDF file written is said (the entry named the stem)
    std::string cups_problem;  // why CUPS did not give the destination when the printer was made
    PrinterPaper paper;
    std::string title;  // the running document's name
    // The running document.
    bool in_document = false;
    bool failed = false;
    int error = 0;          // the system error of the first failed write
    std::string temporary;  // the document's file until it ends
    std::FILE* file = nullptr;
    cairo_surface_t* pdf = nullptr;
    int pages = 0;                    // pages ended in the document
    cairo_surface_t* page = nullptr;  // recording of the page being drawn
};

struct Printers {
    PrinterPaper paper;
    std::map<PrinterId, Printer> printers;
    PrinterId next = 1;
    int files = 0;  // documents written this run
    std::string last_file;
    std::vector<std::string> notices;  // for the caller to say
    std::vector<std::string> said;     // notices said once per run
    // Without a printer entry: decided at the first printer of the run.
    bool default_decided = false;
    bool default_to_cups = false;
    std::string default_destination;
    std::string default_problem;  // why not CUPS
    CupsMedia default_media;
};

Printers& printers() {
    static Printers p;
    return p;
}

// A notice that is said only once in a run.
void notice_once(const std::string& text) {
    Printers& all = printers();
    for (const std::string& t : all.said)
        if (t == text) return;
    all.said.push_back(text);
    all.notices.push_back(text);
}

std::string absolute(const std::string& name) {
    std::error_code ec;
    const fs::path path = fs::absolute(name, ec);
    return ec ? name : path.lexically_normal().string();
}

std::string files_of(const std::string& stem) { return "PDF files " + absolute(stem) + "_NNN.pdf"; }

// The TALVEX_PRINTER entry, when it is set.
std::optional<std::string> configured_entry() {
    const Queries& q = queries();
    return q.environment ? q.environment(PRINTER_ENVIRONMENT) : std::nullopt;
}

Printer* find_printer(PrinterId p) {
    auto it = printers().printers.find(p);
    return it == printers().printers.end() ? nullptr : &it->second;
}

// Whatever stops a write (a full disk, the file-size limit) is kept as the
// document's error; the limit's signal would end the program instead.
cairo_status_t write_out(void* closure, const unsigned char* data, unsigned int length) {
    auto* pr = static_cast<Printer*>(closure);
    const ScopedIgnoredSignal no_size_signal(SIGXFSZ);
    errno = 0;
    if (std::fwrite(data, 1, length, pr->file) == length) return CAIRO_STATUS_SUCCESS;
    if (pr->error == 0) pr->error = errno != 0 ? errno : EIO;
    return CAIRO_STATUS_WRITE_ERROR;
}

// Why the folder of a PDF file stem cannot take files ("" when it can).
std::string stem_problem(const std::string& stem) {
    const fs::path folder = fs::path(stem).parent_path();
    const std::string where = absolute(folder.empty() ? "." : folder.string());
    struct stat st {};
    if (::stat(where.c_str(), &st) != 0)
        return errno == ENOENT ? "the folder " + where + " does not exist"
                               : where + ": " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return where + " is not a folder";
    if (::access(where.c_str(), W_OK | X_OK) != 0) return "the folder " + where + ": " + std::strerror(errno);
    return "";
}

// Paper size in points, to 1/100 point (A4: 595.28 x 841.89), from
// hundredths of a millimetre.
double points_of(int hmm) { return std::round(hmm / 2540.0 * 72.0 * 100.0) / 100.0; }

int sheet_width(const PrinterPaper& p) { return p.sheet_width_hmm > 0 ? p.sheet_width_hmm : p.width_mm * 100; }
int sheet_height(const PrinterPaper& p) { return p.sheet_height_hmm > 0 ? p.sheet_height_hmm : p.height_mm * 100; }

// The paper of a CUPS destination: the sheet CUPS gives, printable within
// its margins; the printer's own paper where CUPS names none.
PrinterPaper paper_of(const CupsMedia& m, const PrinterPaper& own) {
    if (!m.given) return own;
    PrinterPaper p = own;
    const int dpi = std::max(1, p.dots_per_inch);
    int w = m.width_hmm - m.left_hmm - m.right_hmm;
    int h = m.length_hmm - m.top_hmm - m.bottom_hmm;
    int left = m.left_hmm, top = m.top_hmm;
    if (w < m.width_hmm / 2 || h < m.length_hmm / 2 || left < 0 || top < 0) {
        // Margins that leave no sensible area are not believed.
        w = m.width_hmm;
        h = m.length_hmm;
        left = top = 0;
    }
    p.width = static_cast<int>(static_cast<long long>(w) * dpi / 2540);
    p.height = static_cast<int>(static_cast<long long>(h) * dpi / 2540);
    p.width_mm = std::max(1, w / 100);
    p.height_mm = std::max(1, h / 100);
    p.sheet_width_hmm = m.width_hmm;
    p.sheet_height_hmm = m.length_hmm;
    p.left = static_cast<int>(static_cast<long long>(left) * dpi / 2540);
    p.top = static_cast<int>(static_cast<long long>(top) * dpi / 2540);
    p.media = m.name;
    return p;
}

void drop_page(Printer& pr) {
    if (pr.page) cairo_surface_destroy(pr.page);
    pr.page = nullptr;
}

// Ends the PDF stream and closes its file; false when anything failed.
bool close_document_file(Printer& pr) {
    bool ok = !pr.failed;
    if (pr.pdf) {
        cairo_surface_finish(pr.pdf);
        ok = ok && cairo_surface_status(pr.pdf) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(pr.pdf);
        pr.pdf = nullptr;
    }
    if (pr.file) {
        // What is still in the buffer is written here.
        const ScopedIgnoredSignal no_size_signal(SIGXFSZ);
        errno = 0;
        if (std::fclose(pr.file) != 0) {
            ok = false;
            if (pr.error == 0) pr.error = errno != 0 ? errno : EIO;
        }
        pr.file = nullptr;
    }
    if (!ok && pr.error == 0) pr.error = EIO;
    pr.in_document = false;
    return ok;
}

void discard_document(Printer& pr) {
    drop_page(pr);
    if (!pr.in_document) return;
    close_document_file(pr);
    std::error_code ec;
    fs::remove(pr.temporary, ec);
    pr.temporary.clear();
}

// The name of the next PDF file of the printer, "<port>_NNN.pdf".
std::string next_file_name(const Printer& pr) {
    char number[24];
    std::snprintf(number, sizeof number, "_%03d.pdf", ++printers().files);
    return pr.port + number;
}

// Where a document of the printer goes, for a message.
std::string destination_text(const Printer& pr) {
    return pr.device.empty() ? "CUPS's default destination" : "\"" + pr.device + "\"";
}

// A document with pages that could not be written: the end of the run says
// so on standard error and ends as a failure; the print file says it here.
// `what` names the file it was to be, or the document.
void document_lost(Printer& pr, const std::string& what, int error) {
    fio::note_lost_output(what, error);
    printers().notices.push_back("The print document \"" + pr.title + "\" is lost: writing " + what + " failed (" +
                                 std::strerror(error) + ")");
}

// A drawing context on the current page, nullptr when no page is running.
struct PageContext {
    cairo_t* cr = nullptr;
    explicit PageContext(PrinterId p) {
        Printer* pr = find_printer(p);
        if (pr && pr->page && !pr->failed) cr = cairo_create(pr->page);
    }
    ~PageContext() {
        if (cr) cairo_destroy(cr);
    }
    PageContext(const PageContext&) = delete;
    PageContext& operator=(const PageContext&) = delete;
};

}  // namespace

PrinterPaper& printer_paper() { return printers().paper; }

std::string printer_profile_device() { return configured_entry().value_or(PRINTER_DEFAULT_ENTRY); }

PrinterId printer_create(const std::string& driver, const std::string& device, const std::string& port) {
    Printers& all = printers();
    Printer pr;
    pr.device = device;
    pr.port = port;
    pr.paper = all.paper;
    if (driver == PRINTER_CUPS_DRIVER_NAME) {
        pr.cups = true;
        if (pr.port.empty()) pr.port = PRINTER_FALLBACK_STEM;
        if (!configured_entry()) {
            // No entry: CUPS's default destination when a server has one.
            if (!all.default_decided) {
                const CupsAnswer answer = cups_destination("");
                all.default_decided = true;
                all.default_to_cups = answer.ok;
                all.default_destination = answer.destination;
                all.default_problem = answer.problem;
                all.default_media = answer.media;
            }
            pr.cups = all.default_to_cups;
            pr.device = all.default_destination;
            if (pr.cups) pr.paper = paper_of(all.default_media, all.paper);
            if (!pr.cups)
                notice_once("No printer (" + all.default_problem + "): print documents go to " +
                            files_of(pr.port));
        } else {
            // The destination's paper; where CUPS cannot give the
            // destination, its documents are kept as PDF files, and the
            // server is not asked again for them.
            const CupsAnswer answer = cups_destination(pr.device);
            if (answer.ok)
                pr.paper = paper_of(answer.media, all.paper);
            else
                pr.cups_problem = answer.problem;
        }
    } else if (driver != PRINTER_DRIVER_NAME || port.empty()) {
        const std::string entry = printer_profile_device();
        const std::string why = driver.empty() || driver == PRINTER_DRIVER_NAME
                                    ? " is not \"device,driver,port\""
                                    : " names the driver \"" + driver + "\", which is not served (" +
                                          PRINTER_DRIVER_NAME + ", " + PRINTER_CUPS_DRIVER_NAME + ")";
        pr.port = PRINTER_FALLBACK_STEM;
        notice_once(std::string("The printer entry ") + PRINTER_ENVIRONMENT + "=\"" + entry + "\"" + why +
                    ": print documents go to " + files_of(pr.port));
    } else {
        pr.say_files = true;
    }
    // A stem whose folder cannot take the files (it does not exist, or it
    // may not be written): the documents, and their temporary files, go to
    // the working folder instead.
    if (const std::string why = stem_problem(pr.port); !why.empty() && pr.port != PRINTER_FALLBACK_STEM) {
        notice_once("The PDF file stem \"" + pr.port + "\" of the printer entry " + PRINTER_ENVIRONMENT + "=\"" +
                    printer_profile_device() + "\" cannot be used (" + why + "): print documents go to " +
                    files_of(PRINTER_FALLBACK_STEM));
        pr.port = PRINTER_FALLBACK_STEM;
    }
    const PrinterId id = all.next++;
    all.printers.emplace(id, std::move(pr));
    return id;
}

PrinterPaper printer_device_paper(PrinterId p) {
    const Printer* pr = find_printer(p);
    return pr ? pr->paper : PrinterPaper{};
}

bool printer_start_doc(PrinterId p, const std::string& document_name) {
    Printer* pr = find_printer(p);
    if (!pr || pr->in_document) return false;
    pr->title = document_name;
    // Beside its target, so that it can be renamed into place.
    std::string name = pr->port + ".tmpXXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        // The picture to be printed has nowhere to go.
        const int error = errno;
        const fs::path folder = fs::path(pr->port).parent_path();
        document_lost(*pr, "a PDF file in " + absolute(folder.empty() ? "." : folder.string()), error);
        return false;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        ::unlink(name.c_str());
        return false;
    }
    pr->file = file;
    pr->error = 0;
    cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(write_out, pr, points_of(sheet_width(pr->paper)),
                                                               points_of(sheet_height(pr->paper)));
    if (cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(pdf);
        std::fclose(file);
        pr->file = nullptr;
        ::unlink(name.c_str());
        return false;
    }
    // The document's name travels in the file too (a queue's filters keep it).
    cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_TITLE, document_name.c_str());
    cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_CREATOR, "TALVEX");
    pr->in_document = true;
    pr->failed = false;
    pr->temporary = name;
    pr->pdf = pdf;
    pr->pages = 0;
    return true;
}

bool printer_start_page(PrinterId p) {
    Printer* pr = find_printer(p);
    if (!pr || !pr->in_document || pr->failed) return false;
    drop_page(*pr);
    const cairo_rectangle_t extents{0, 0, static_cast<double>(pr->paper.width),
                                    static_cast<double>(pr->paper.height)};
    pr->page = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    return cairo_surface_status(pr->page) == CAIRO_STATUS_SUCCESS;
}

bool printer_end_page(PrinterId p) {
    Printer* pr = find_printer(p);
    if (!pr || !pr->in_document || !pr->page) return false;
    if (!pr->failed) {
        cairo_t* cr = cairo_create(pr->pdf);
        const double scale = 72.0 / pr->paper.dots_per_inch;
        cairo_scale(cr, scale, scale);
        // The printable area at its place on the sheet.
        cairo_set_source_surface(cr, pr->page, pr->paper.left, pr->paper.top);
        cairo_paint(cr);
        cairo_show_page(cr);
        cairo_destroy(cr);
        if (cairo_surface_status(pr->pdf) != CAIRO_STATUS_SUCCESS || std::ferror(pr->file)) pr->failed = true;
        ++pr->pages;
    }
    drop_page(*pr);
    return !pr->failed;
}

namespace {

// Puts the finished temporary file in place as the next "<port>_NNN.pdf",
// `name` (a file of that name kept as ".bak"); false when it could not be,
// with the system error in `error`.
bool keep_as_pdf_file(Printer& pr, std::string& name, int& error) {
    name = next_file_name(pr);
    std::error_code ec;
    const bool taken = fs::exists(fs::symlink_status(name, ec));
    ec.clear();
    if (taken) fs::rename(name, name + ".bak", ec);
    if (!ec) fs::rename(pr.temporary, name, ec);
    error = ec.value();
    if (ec) fs::remove(pr.temporary, ec);
    pr.temporary.clear();
    if (error != 0) return false;
    printers().last_file = name;
    return true;
}

// The finished document to CUPS; where CUPS does not take it, kept as a PDF
// file and said.  False when it is lost.
bool submit_to_cups(Printer& pr) {
    CupsAnswer answer;
    if (pr.cups_problem.empty()) {
        const std::string media =
            pr.paper.media.empty() ? cups_media_name(sheet_width(pr.paper), sheet_height(pr.paper)) : pr.paper.media;
        answer = cups_print_file(pr.device, pr.temporary, pr.title, media);
    } else {
        answer.problem = pr.cups_problem;
    }
    std::error_code ec;
    if (answer.ok) {
        fs::remove(pr.temporary, ec);
        pr.temporary.clear();
        std::string said = "Print job " + std::to_string(answer.job) + " sent to the printer \"" +
                           answer.destination + "\" (CUPS)";
        // A stopped queue takes the job but does not print it.
        if (answer.stopped)
            said += ", but the printer is stopped and the job waits in its queue (" + answer.stop_reason + ")";
        printers().notices.push_back(said);
        return true;
    }
    int error = 0;
    std::string kept;
    const bool ok = keep_as_pdf_file(pr, kept, error);
    printers().notices.push_back("Printing on " + destination_text(pr) + " failed: " + answer.problem +
                                 (ok ? "; the document is kept in " + absolute(kept)
                                     : "; the document could not be kept as a PDF file either"));
    if (!ok) document_lost(pr, absolute(kept), error);
    return ok;
}

}  // namespace

bool printer_end_doc(PrinterId p) {
    Printer* pr = find_printer(p);
    if (!pr || !pr->in_document) return false;
    // A page that was not ended is not printed.
    drop_page(*pr);
    const bool written = close_document_file(*pr);
    std::error_code ec;
    if (!written || pr->pages == 0) {
        fs::remove(pr->temporary, ec);
        pr->temporary.clear();
        // A cut PDF is never put in place nor sent.
        if (!written && pr->pages > 0)
            document_lost(*pr,
                          pr->cups ? "the print document for " + destination_text(*pr) : absolute(next_file_name(*pr)),
                          pr->error);
        return written;
    }
    if (pr->cups) return submit_to_cups(*pr);
    int error = 0;
    std::string kept;
    if (!keep_as_pdf_file(*pr, kept, error)) {
        document_lost(*pr, absolute(kept), error);
        return false;
    }
    if (pr->say_files) printers().notices.push_back("Print document written to " + absolute(kept));
    return true;
}

void printer_delete(PrinterId p) {
    Printer* pr = find_printer(p);
    if (!pr) return;
    discard_document(*pr);
    printers().printers.erase(p);
}

std::string printer_last_file() { return printers().last_file; }

std::vector<std::string> printer_take_notices() {
    std::vector<std::string> notices;
    notices.swap(printers().notices);
    return notices;
}

void printer_polyline(PrinterId p, const std::vector<DevicePoint>& points, std::uint32_t colour, int width,
                      LineStyle style) {
    PageContext c(p);
    if (c.cr) canvas_polyline(c.cr, points, colour, width, style);
}

void printer_polygon(PrinterId p, const std::vector<DevicePoint>& points, std::uint32_t fill, std::uint32_t edge) {
    PageContext c(p);
    if (c.cr) canvas_polygon(c.cr, points, fill, edge);
}

void printer_pixels(PrinterId p, int x, int y, int columns, int rows, const std::vector<std::uint32_t>& colours) {
    PageContext c(p);
    if (!c.cr || columns < 1 || rows < 1 || colours.size() < static_cast<std::size_t>(columns) * rows) return;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns, rows);
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (int r = 0; r < rows; ++r) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(r) * stride);
            for (int k = 0; k < columns; ++k) {
                const std::uint32_t v = colours[static_cast<std::size_t>(r) * columns + k];
                row[k] = ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
            }
        }
        cairo_surface_mark_dirty(image);
        cairo_set_source_surface(c.cr, image, x, y);
        cairo_pattern_set_filter(cairo_get_source(c.cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(c.cr, x, y, columns, rows);
        cairo_fill(c.cr);
    }
    cairo_surface_destroy(image);
}

void printer_text(PrinterId p, int font, int x, int y, const std::string& text, std::uint32_t colour) {
    PageContext c(p);
    if (c.cr) canvas_text(c.cr, font, x, y, text, colour);
}

void reset_printers() {
    Printers& all = printers();
    for (auto& [id, pr] : all.printers) discard_document(pr);
    all = Printers{};
}

}  // namespace winsys
