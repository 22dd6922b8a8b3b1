/*
 * Holds the vessel hydrodynamic block, the identification-text block and the transfer-function
 * water depth as function-local statics. Beside them are routines that release the tables, return
 * the blocks to their start-up state, move texts into and out of the fixed 132-character fields,
 * and classify a vessel data file by its name. Texts are stored blank-padded and read back with
 * trailing blanks and zero bytes removed.
 */
#include "model/vessel_hydro_data.hpp"

#include <algorithm>
#include <cctype>

namespace talvex {

VESSEL_HYDRO_DATA& vessel_hydro_data() {
    static VESSEL_HYDRO_DATA block;
    return block;
}

void NULLIFY_MODEL_ARRAYS() {
    auto& v = vessel_hydro_data();
    // The two complex tables are released on their own because the pointer list below can only
    // hold one element type, the real tables.
    v.wfm.deallocate();
    v.wff.deallocate();
    for (auto* t : {&v.wddc, &v.bdamp, &v.amass, &v.cwad, &v.cwin, &v.ccurl, &v.ccurq, &v.cdmpl, &v.smass,
                    &v.mass, &v.wfm_dir, &v.wfm_fre, &v.wff_dir, &v.wff_fre, &v.cwad_fre, &v.cwad_dir,
                    &v.cwin_dir, &v.ccurl_dir, &v.ccurq_dir, &v.cdmpq}) {
        t->deallocate();
    }
}

void reset_vessel_hydro_data() {
    vessel_hydro_data() = VESSEL_HYDRO_DATA{};
    // The depth lives in its own static outside the block, so assigning a new block alone would
    // not restore it.
    wfm_depth() = 1000.0f;
}

float& wfm_depth() {
    static float depth = 1000.0f;
    return depth;
}

VESSEL_DATA_TEXTS& vessel_data_texts() {
    static VESSEL_DATA_TEXTS block;
    return block;
}

void reset_vessel_data_texts() { vessel_data_texts() = VESSEL_DATA_TEXTS{}; }

void set_vessel_text(VesselText& field, std::string_view text) {
    field.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), field.size()), field.begin());
}

std::string vessel_text(const VesselText& field) {
    std::string s(field.begin(), field.end());
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

int FILE_TYPE_CODE(std::string_view path) {
    // Only the file-name part counts: a dot in a directory name is no extension.
    const auto slash = path.find_last_of('/');
    const std::string_view file_name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // The first dot of the file name starts the extension, so "ship.a.zvf" gives "A.Z" and falls
    // through to 1. A name with no dot is tested by its first three characters: "ship" gives "SHI"
    // and so 1.
    const auto dot = file_name.find('.');
    const std::string_view ext =
        dot == std::string_view::npos ? file_name.substr(0, 3) : file_name.substr(dot + 1, 3);
    std::string upper(ext);
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "ZVF" || upper == "ZVN" || upper == "ZVU") return FILE_TYPE_ZVF;
    // This tests the raw extension before upper-casing. "hull.47" gives 3, and so does a dotless
    // name such as "4abc", since its first character is taken as the extension.
    if (!ext.empty() && (ext[0] == '4' || ext[0] == '8' || ext[0] == '9')) return FILE_TYPE_WAMIT;
    std::string_view name = file_name;
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    // After trailing blanks are cut, the name must end exactly three characters after the first
    // dot. "run.out" matches, while "run.OUT", "run.outx" and "a.b.out" do not.
    if (dot != std::string_view::npos && name.size() == dot + 4 && name.substr(dot + 1) == "out") {
        return FILE_TYPE_WAMIT;
    }
    return FILE_TYPE_TARNO;
}

}  // namespace talvex
