/*
 * Holds the single table of results files and data-group records, the catalogue of predefined data
 * groups with their type codes, and the list of status codes with their meanings. The table lives
 * in a function-local static that result_file_table hands out and reset_result_file_table
 * rebuilds. DATA_GROUP_LOOKUP and DATA_GROUP_LOOKUP_W search in a fixed order: the cached group,
 * then the group records of the current files, then the catalogue. A type code gives NREF as its
 * last digit and ITYPE as its tens digit, e.g. 21 gives NREF 1 and ITYPE 2.
 */
#include "records/results/result_table.hpp"

#include <map>
#include <unordered_map>

#include "platform/fio/format.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/results/results_local.hpp"

namespace brakor {

// Kinds start as 11 blanks and names as 8, the widths the comparisons elsewhere pad to; super_read
// starts at -1.
RESULT_FILE_TABLE::RESULT_FILE_TABLE() {
    for (auto& k : kind) k = std::string(11, ' ');
    for (auto& n : pending_name) n = std::string(8, ' ');
    for (auto& n : name) n = std::string(8, ' ');
    super_read.fill(-1);
}

// Word w of a group record sits at IND - 1 + w - 1 in the flat groups array, so a record's words
// follow one another, e.g. IND 1 and w 3 give groups[2]. An index that fails the test throws
// std::out_of_range instead of reaching another record.
std::int32_t& RESULT_FILE_TABLE::G(int IND, int w) {
    const int g = group_number(IND);
    if (IND < 1 || g > RESULT_MAX_GROUPS || w < 1 || w > RESULT_GROUP_WORDS)
        throw std::out_of_range("data-group record index outside the table");
    return groups[static_cast<std::size_t>(IND - 1 + w - 1)];
}

// Names are kept per group number, not per record index.
std::string& RESULT_FILE_TABLE::group_name(int IND) {
    const int g = group_number(IND);
    if (IND < 1 || g > RESULT_MAX_GROUPS) throw std::out_of_range("data-group record index outside the table");
    return name[static_cast<std::size_t>(g)];
}

// Cuts or space-fills to exactly n characters, e.g. "IEND" with n 8 gives "IEND" and four spaces,
// the form every name and kind comparison here uses.
std::string padded(std::string_view text, std::size_t n) {
    std::string s(text.substr(0, std::min(n, text.size())));
    s.resize(n, ' ');
    return s;
}

// A slot outside 1..RESULT_SLOTS, such as 0 when a side has no file, matches no kind.
bool RESULT_FILE_TABLE::kind_is(int slot, std::string_view k) const {
    if (slot < 1 || slot > RESULT_SLOTS) return false;
    return kind[static_cast<std::size_t>(slot)] == padded(k, 11);
}

RESULT_FILE_TABLE& result_file_table() {
    // Built on first use and shared by every caller.
    static RESULT_FILE_TABLE table;
    return table;
}

// Replaces the whole table with a newly constructed one, including slots, groups, caches and trace
// level.
void reset_result_file_table() { result_file_table() = RESULT_FILE_TABLE{}; }

namespace {

// Type codes of the predefined data groups.
const std::map<std::string, int>& catalogue_codes() {
    // Built once; a name given in two add calls keeps the later code.
    static const std::map<std::string, int> codes = [] {
        std::map<std::string, int> m;
        auto add = [&](int code, std::initializer_list<const char*> names) {
            for (const char* n : names) m[n] = code;
        };
        add(0, {"CPDATA", "GGELDES", "CADATA", "ASTR", "UNITS", "RSUMMASS"});
        add(1, {"AMATRIX", "HIERARCH", "HSUPTRAN", "HSUPSTAT", "GPGDOW", "GPGBOX", "AMDFREQ", "SCONCEPT",
                "SCONMESH", "SCONPLIS", "SPROSELE", "SPROSECT", "SPROMATR", "SPROSEGM", "SPROHYDR", "SPROCODE",
                "SPROORIE", "SPROECCE", "SPROPILE", "SPROSOIL", "RSUMLOAD", "RSUMREAC", "WDRESREF", "RDSOIPRF",
                "RDSOIDSP"});
        add(2, {"W1PANEL", "W1MOTION", "W1VELOCI", "W1ACCELE", "RVFATDAM", "RDSOILDI", "RVSOILAY"});
        add(3, {"AMDSTIFF", "AMDMASS", "AMDDAMP", "AMDLOAD", "GSETMEMB", "AMDDISP", "AMDACCL", "AMDVELO",
                "W1PANPRE", "RVSOILPY", "RVSOILQZ", "RVSOILTZ", "RVSOILBM", "RVSOILDM", "RVSOILBS"});
        add(20, {"IDENT", "GBEAMG", "GIORH", "GUSYI", "GCHAN", "GBOX", "GPIPE", "GBARM", "GTONP",
                 "MISOSEL", "MISOPL", "MISOHL", "MISOHNL", "MISOEML", "MISOAL", "MORSMEL", "MORSSEL", "MAXSPR",
                 "MAXDMP", "MGSPRNG", "MGDAMP", "GLMASS", "BROT", "MORSSOL", "ACFD", "GDOBO", "GLSEC",
                 "GIORHR", "GCHANR", "GLSECR", "MSHGLSP", "MGLMASS", "MGLDAMP", "MGMASS", "MCNT"});
        add(21, {"GCOORD", "GELREF1", "GELTH", "ADDATA", "BNBCD", "BQDP", "BNDOF", "BNTRCOS", "GELMNT2",
                 "GELINT", "GCROINT", "GECCEN", "GUNIVEC", "GELSTRP", "BELFIX", "MTRSOL", "MTRMEL", "MTRSEL",
                 "GSLAYER", "GSLPLATE", "GSLSTIFF", "GSEPSPEC", "GECC", "GSLSOLID", "BRIGDI", "BRIGVE"});
        add(22, {"AME", "BSELL", "BNWALO", "BEWALO1"});
        add(31, {"GNODE", "GELMNT1", "BEMASS1", "BEDRAG1"});
        add(40, {"DATE", "TEXT"});
        add(41, {"TDNODE", "TDELEM", "TDRESREF", "TDSERIES", "TDSUPNAM", "TDSETNAM", "TDLOAD", "TDSECT", "TDMATER",
                 "TSLAYER", "TDSCONC", "TDFATDAM", "TSOILPRF"});
        add(51, {"BLDEP", "BNMASS", "BGRAV", "BRIGAC", "BNIEQ"});
        add(52, {"BNDISPL", "BNLOAD", "BEUSLO", "BEUVLO", "BELLO2", "BELOAD1", "BEISTE", "BNTEMP", "BNINCO",
                 "BNACCLO", "BELLAX", "BNLOAX"});
        return m;
    }();
    return codes;
}

// The slot order; a number stands for that many blank slots.
struct OrderItem {
    // Null marks a run of blank slots.
    const char* name;
    int blanks;
};
// build_catalogue expands this list into exactly CATALOGUE_SLOTS entries; each name must have a
// code in catalogue_codes, or at() throws.
const OrderItem SLOT_ORDER[] = {
    {"IDENT", 0},
    {"CPDATA", 0},
    {"DATE", 0},
    {"TEXT", 0},
    {"GNODE", 0},
    {"GCOORD", 0},
    {"GELMNT1", 0},
    {"GELREF1", 0},
    {"GELTH", 0},
    {"GBEAMG", 0},
    {"GIORH", 0},
    {"GUSYI", 0},
    {"GCHAN", 0},
    {"GBOX", 0},
    {"GPIPE", 0},
    {"GBARM", 0},
    {"GTONP", 0},
    {"MISOSEL", 0},
    {"MISOPL", 0},
    {"MISOHL", 0},
    {"MISOHNL", 0},
    {"MISOEML", 0},
    {"MISOAL", 0},
    {"MORSMEL", 0},
    {"MORSSEL", 0},
    {"MAXSPR", 0},
    {"MAXDMP", 0},
    {"MGSPRNG", 0},
    {"MGDAMP", 0},
    {"ADDATA", 0},
    {"AMDSTIFF", 0},
    {"AMDMASS", 0},
    {"AMDDAMP", 0},
    {"AMDLOAD", 0},
    {"AME", 0},
    {"BNBCD", 0},
    {"BLDEP", 0},
    {"BQDP", 0},
    {"BNDOF", 0},
    {"BNTRCOS", 0},
    {"BNDISPL", 0},
    {"BNLOAD", 0},
    {"BEUSLO", 0},
    {nullptr, 1},
    {"BEUVLO", 0},
    {"BELLO2", 0},
    {"BELOAD1", 0},
    {"BNMASS", 0},
    {"GELMNT2", 0},
    {"GGELDES", 0},
    {"BSELL", 0},
    {"CADATA", 0},
    {"GELINT", 0},
    {"GCROINT", 0},
    {"GECCEN", 0},
    {"GUNIVEC", 0},
    {nullptr, 1},
    {"GLMASS", 0},
    {"GELSTRP", 0},
    {"ASTR", 0},
    {"BGRAV", 0},
    {"BROT", 0},
    {"BEISTE", 0},
    {"BELFIX", 0},
    {"BNTEMP", 0},
    {"BNINCO", 0},
    {"BNACCLO", 0},
    {"MORSSOL", 0},
    {"MTRSOL", 0},
    {"MTRMEL", 0},
    {"MTRSEL", 0},
    {"BNWALO", 0},
    {"BEWALO1", 0},
    {"BEMASS1", 0},
    {"ACFD", 0},
    {"BELLAX", 0},
    {"BNLOAX", 0},
    {"GDOBO", 0},
    {"GLSEC", 0},
    {"GIORHR", 0},
    {"GCHANR", 0},
    {"GLSECR", 0},
    {"MSHGLSP", 0},
    {"MGLMASS", 0},
    {"MGLDAMP", 0},
    {"MGMASS", 0},
    {"MCNT", 0},
    {"AMATRIX", 0},
    {nullptr, 1},
    {"GSETMEMB", 0},
    {"TDNODE", 0},
    {"TDELEM", 0},
    {"TDRESREF", 0},
    {"TDSERIES", 0},
    {"TDSUPNAM", 0},
    {"TDSETNAM", 0},
    {"TDLOAD", 0},
    {"TDSECT", 0},
    {"TDMATER", 0},
    {"TSLAYER", 0},
    {"HIERARCH", 0},
    {"HSUPTRAN", 0},
    {"HSUPSTAT", 0},
    {"GSLAYER", 0},
    {"GSLPLATE", 0},
    {"GSLSTIFF", 0},
    {"GSEPSPEC", 0},
    {"GECC", 0},
    {"GSLSOLID", 0},
    {"UNITS", 0},
    {"BRIGDI", 0},
    {"BRIGVE", 0},
    {"BRIGAC", 0},
    {"BEDRAG1", 0},
    {"BNIEQ", 0},
    {"GPGDOW", 0},
    {"GPGBOX", 0},
    {nullptr, 3},
    {"AMDDISP", 0},
    {"AMDACCL", 0},
    {"AMDVELO", 0},
    {"AMDFREQ", 0},
    {nullptr, 6},
    {"TDSCONC", 0},
    {"SCONCEPT", 0},
    {"SCONMESH", 0},
    {"SCONPLIS", 0},
    {"SPROSELE", 0},
    {"SPROSECT", 0},
    {"SPROMATR", 0},
    {"SPROSEGM", 0},
    {"SPROHYDR", 0},
    {"SPROCODE", 0},
    {"SPROORIE", 0},
    {"SPROECCE", 0},
    {"SPROPILE", 0},
    {"SPROSOIL", 0},
    {nullptr, 6},
    {"RSUMLOAD", 0},
    {"RSUMREAC", 0},
    {"RSUMMASS", 0},
    {nullptr, 7},
    {"WDRESREF", 0},
    {nullptr, 9},
    {"W1PANPRE", 0},
    {"W1PANEL", 0},
    {"W1MOTION", 0},
    {"W1VELOCI", 0},
    {"W1ACCELE", 0},
    {nullptr, 5},
    {"RVFATDAM", 0},
    {"TDFATDAM", 0},
    {nullptr, 7},
    {"TSOILPRF", 0},
    {"RDSOILDI", 0},
    {"RVSOILAY", 0},
    {"RDSOIPRF", 0},
    {"RVSOILPY", 0},
    {"RVSOILQZ", 0},
    {"RVSOILTZ", 0},
    {"RVSOILBM", 0},
    {"RVSOILDM", 0},
    {"RVSOILBS", 0},
    {"RDSOIDSP", 0},
};

// Keeps the padded names next to the slots that point at them.
struct NameStore {
    std::array<std::string, CATALOGUE_SLOTS> names;
    std::array<CatalogueSlot, CATALOGUE_SLOTS> slots{};
};

// Throws std::logic_error when the order yields more or fewer entries than CATALOGUE_SLOTS.
NameStore build_catalogue() {
    NameStore s;
    std::size_t k = 0;
    auto put = [&](const std::string& n, int code) {
        if (k >= CATALOGUE_SLOTS) throw std::logic_error("catalogue longer than its slots");
        s.names[k] = padded(n, 8);
        // The name pointer is filled in after the last entry is stored.
        s.slots[k] = {nullptr, code};
        ++k;
    };
    for (const auto& item : SLOT_ORDER) {
        if (item.name) {
            put(item.name, catalogue_codes().at(item.name));
        } else {
            // Blank entries get an empty name, padded to 8 blanks, and code 0.
            for (int b = 0; b < item.blanks; ++b) put("", 0);
        }
    }
    if (k != CATALOGUE_SLOTS) throw std::logic_error("catalogue shorter than its slots");
    for (std::size_t i = 0; i < CATALOGUE_SLOTS; ++i) s.slots[i].name = s.names[i].c_str();
    return s;
}

using results_local::blank;
using results_local::I;

// The catalogue code of a name; -1 when it is not there.
int catalogue_code(const std::string& name8) {
    // Every lookup of a group without a table comes here, so the catalogue
    // is searched through an index of its names (the first slot of a name
    // wins, blank slots are not in it).
    static const std::unordered_map<std::string, int> index = [] {
        std::unordered_map<std::string, int> m;
        for (const auto& slot : DATA_GROUP_CATALOGUE())
            if (!blank(slot.name)) m.emplace(slot.name, slot.code);
        return m;
    }();
    // A blank name never matches, so blank slots cannot be found.
    if (blank(name8)) return -1;
    const auto it = index.find(name8);
    return it == index.end() ? -1 : it->second;
}

// The file number of the current input or output slot, 0 when there is none.
int slot_file(int slot) {
    auto& t = result_file_table();
    return slot >= 1 && slot <= RESULT_SLOTS ? t.number[static_cast<std::size_t>(slot)] : 0;
}

// True only for a group number in 1..NGROUP whose record has the given non-blank name and belongs
// to the given non-zero file.
bool record_matches(int g, const std::string& name8, int file) {
    auto& t = result_file_table();
    if (g < 1 || g > t.NGROUP || file == 0) return false;
    const int IND = group_index(g);
    return !blank(t.group_name(IND)) && t.group_name(IND) == name8 && t.G(IND, IFTAB) == file;
}

// Decodes NREF and ITYPE from the record's type code and remembers g in the cache passed in, so
// the next lookup of that name finds it first.
void answer(int g, const std::string& name8, int& IND, int& NREF, int& ITYPE, int& cache) {
    auto& t = result_file_table();
    IND = group_index(g);
    cache = g;
    const int code = t.G(IND, NRTAB);
    NREF = code % 10;
    ITYPE = (code % 100) / 10;
    if (t.trace >= 4)
        result_line("     Pointer table, IDGR: " + name8 + "  IND:" + I(IND, 4) + "  NREF:" + I(NREF, 2) +
                    "  IREC:" + I(ITYPE, 2));
}

// A known name without a record on the current files: IND stays 0 and IERR is 7309.
void predefined(const std::string& name8, int code, int& NREF, int& ITYPE, int& IERR) {
    NREF = code % 10;
    ITYPE = (code % 100) / 10;
    IERR = 7309;
    if (result_file_table().trace >= 4)
        result_line("     Predefined data group, IDGR: " + name8 + "  NREF:" + I(NREF, 2) + "  IREC:" + I(ITYPE, 2));
}

}  // namespace

const std::array<CatalogueSlot, CATALOGUE_SLOTS>& DATA_GROUP_CATALOGUE() {
    static const NameStore store = build_catalogue();
    return store.slots;
}

// Looks at the read cache, then the groups on the input file, then those on the output file, then
// the catalogue. For example, "GNODE" with no record gives code 31, so NREF 1, ITYPE 3 and IERR
// 7309; a name found nowhere gives 7331.
void DATA_GROUP_LOOKUP(std::string_view IDGR, int& IND, int& NREF, int& ITYPE, int& IERR) {
    auto& t = result_file_table();
    IND = NREF = ITYPE = IERR = 0;
    const std::string name8 = padded(IDGR, 8);
    const int in = slot_file(t.input_slot);
    const int out = slot_file(t.output_slot);
    if (record_matches(t.read_cache, name8, in)) return answer(t.read_cache, name8, IND, NREF, ITYPE, t.read_cache);
    for (int file : {in, out})
        for (int g = 1; g <= t.NGROUP; ++g)
            if (record_matches(g, name8, file)) return answer(g, name8, IND, NREF, ITYPE, t.read_cache);
    const int code = catalogue_code(name8);
    if (code >= 0) return predefined(name8, code, NREF, ITYPE, IERR);
    IERR = 7331;
    if (t.trace >= 4) result_line("     Unknown data group type, IDGR: " + name8);
}

// Searches only the output file. A record of the same name on another file is remembered, but the
// catalogue code wins over it; only a name outside the catalogue takes that record's type code,
// still with IERR 7309.
void DATA_GROUP_LOOKUP_W(std::string_view IDGR, int& IND, int& NREF, int& ITYPE, int& IERR) {
    auto& t = result_file_table();
    IND = IERR = 0;
    const std::string name8 = padded(IDGR, 8);
    const int out = slot_file(t.output_slot);
    if (record_matches(t.write_cache, name8, out))
        return answer(t.write_cache, name8, IND, NREF, ITYPE, t.write_cache);
    int elsewhere = 0;  // a record of this name for another file
    for (int g = 1; g <= t.NGROUP; ++g) {
        if (record_matches(g, name8, out)) return answer(g, name8, IND, NREF, ITYPE, t.write_cache);
        const int ind = group_index(g);
        if (elsewhere == 0 && !blank(name8) && t.group_name(ind) == name8 && t.G(ind, IFTAB) != 0) elsewhere = g;
    }
    const int code = catalogue_code(name8);
    if (code >= 0) return predefined(name8, code, NREF, ITYPE, IERR);
    if (elsewhere > 0) return predefined(name8, t.G(group_index(elsewhere), NRTAB), NREF, ITYPE, IERR);
    // This message is printed whatever the trace level.
    if (blank(name8)) result_line("     Data group name is blank, IDGR: " + name8);
    NREF = ITYPE = 0;
    IERR = 7331;
    if (t.trace >= 4) result_line("     Unknown data group type, IDGR: " + name8);
}

// Positive codes report conditions and ends of data, negative codes report errors.
const std::vector<ResultStatus>& result_status_table() {
    static const std::vector<ResultStatus> table = {
        {7301, "end of the result file data"},
        {7302, "end of the results of a superelement"},
        {7303, "end of data group"},
        {7304, "record cut to NWMAX, or more words follow"},
        {7305, "reference outside the pointer table; for the writers: table extended"},
        {7306, "record does not exist"},
        {7307, "record already established"},
        {7308, "input and output are the same file"},
        {7309, "known data group without pointer table on the current files"},
        {7310, "pointer table already exists"},
        {7321, "pointer table is temporary and not completed"},
        {7331, "unknown data group type"},
        {7332, "position outside the record"},
        {7333, "attempt to reduce a pointer table ignored"},
        {7337, "a directory entry points at an empty header; that group is skipped"},
        {7341, "MD-file holds no results"},
        {7345, "superelement not found on the file"},
        {7351, "part of a chained record, more parts follow"},
        {7352, "last part of a chained record"},
        {7354, "input switched to 24-character fields"},
        {7399, "no free file slot"},
        {-7301, "end of a sequential input file; for GTXT73: data group not of type 4"},
        {-7304, "record too long for the record array"},
        {-7308, "file kind impossible for the operation"},
        {-7311, "scratch array not located or not available"},
        {-7312, "pointer table could not be created"},
        {-7313, "allocation of a pointer table failed"},
        {-7314, "writing a pointer table failed"},
        {-7315, "writing a direct-access record failed"},
        {-7316, "writing a formatted results file failed"},
        {-7317, "writing an unformatted results file failed"},
        {-7318, "allocation of a record area failed"},
        {-7319, "writing is not allowed on this file"},
        {-7322, "releasing a pointer table failed"},
        {-7324, "reading a pointer table failed"},
        {-7325, "reading a direct-access file failed"},
        {-7326, "reading a formatted results file failed"},
        {-7327, "reading an unformatted results file failed"},
        {-7334, "too many pointer tables (more than 200 data groups)"},
        {-7335, "maximum reference value exceeded; for GTXT73: text record cannot be decoded"},
        {-7336, "reference zero or negative"},
        {-7337, "pointer table empty or corrupted"},
        {-7339, "data group type impossible for the operation"},
        {-7346, "superelement data not found: a thousandth control item of no known kind was met"},
        {-7349, "error closing a results file"},
        {-7353, "a chained record cannot be extended"},
        {-7356, "record is empty or destroyed"},
        {-7357, "reading order impossible"},
        {-7399, "error in chaining of records; error in the header form on the file"},
    };
    return table;
}

// A linear search; an unknown code gives an empty string.
std::string result_status_text(int code) {
    for (const auto& s : result_status_table())
        if (s.code == code) return s.meaning;
    return {};
}

void result_line(std::string_view line) { dhs_write(line); }

// The flag is printed right-aligned in 6 characters after the routine name.
void result_error_line(std::string_view routine, int IERR) {
    result_line(" *** ERROR RETURN FROM " + std::string(routine) + ", ERROR FLAG =" + I(IERR, 6));
}

}  // namespace brakor
