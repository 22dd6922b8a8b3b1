// Fuzz harnesses of the readers that the SYSTEM READ menu drives: the
// vessel-file import drivers (mass, current and damping, wind, motion
// transfer functions, drift, with the symmetry completion, direction turn
// and sorting they do), the WAMIT import drivers (the log found from the
// file name, headings completed, signs), the interface-file import
// drivers, the line-dynamics transfer-function section, the vessel-data
// text file as the export writes it, and the slender-element model file.
// Each runs the real menu in line mode on a script over files made from
// the input; a refusal is an accepted outcome, a crash, a sanitizer report
// or a hang is a finding.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/frame_harnesses.hpp"
#include "hydro/import/slender_model.hpp"
#include "hydro/readers/zvf_records.hpp"
#include "model/vessel_hydro_data.hpp"
#include "presentation/vessel_export.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/dhs/md_files.hpp"
#include "utility/file_names.hpp"

namespace talvex::fuzz {

// The parts of the input between NUL bytes (missing parts are empty).
inline std::vector<std::string_view> input_parts(const std::uint8_t* data, std::size_t size, std::size_t n) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t cut = k + 1 < n ? std::min(rest.find('\0'), rest.size()) : rest.size();
        parts.push_back(rest.substr(0, cut));
        rest = cut < rest.size() ? rest.substr(cut + 1) : std::string_view();
    }
    return parts;
}

// The SYSTEM READ menu on script in the input's directory, in 3 or 6
// degrees of freedom, not in batch mode (a failed read goes on with the
// next answer, as at the terminal); after() runs before the state is reset.
template <class After>
void system_read_run(const FuzzFiles& files, std::string_view script, bool six, After after) {
    DialogueRun run(files, script, 0);
    // Scratch copies of the record library go to the private directory.
    const char* old_tmp = std::getenv("TMPDIR");
    const std::optional<std::string> kept = old_tmp ? std::optional<std::string>(old_tmp) : std::nullopt;
    setenv("TMPDIR", files.dir().c_str(), 1);
    reset_file_names();
    brakor::dhs_control().LENGT = 200000;
    until_stop([&] {
        vessel_hydro_data().DOF6 = six ? -1 : 0;
        run_system_read_menu();
        after();
    });
    brakor::dhs_control().IERR = 0;
    brakor::MACL02(0);
    if (kept)
        setenv("TMPDIR", kept->c_str(), 1);
    else
        unsetenv("TMPDIR");
}

inline void system_read_run(const FuzzFiles& files, std::string_view script, bool six) {
    system_read_run(files, script, six, [] {});
}

// The degrees of freedom of an input's run: 6 for an input of odd length,
// else 3.  One run per input costs half of running both, and a mutation
// that adds or removes a byte reaches the other without changing what the
// readers see.
inline bool six_dof(std::size_t size) { return size % 2 == 1; }

// Every vessel-file item, one at a time and all together, in 3 or in 6
// degrees of freedom.
inline constexpr std::string_view VESSEL_ITEMS =
    "1\ninput.dat\n2\ninput.dat\n3\ninput.dat\n4\ninput.dat\n\n5\ninput.dat\n6\ninput.dat\n\n0\n";

inline int fuzz_vessel_import(const std::uint8_t* data, std::size_t size) {
    FuzzFiles files(data, size);
    system_read_run(files, VESSEL_ITEMS, six_dof(size));
    return 0;
}

// The input's parts are a WAMIT log (wam.out), a transfer-function file
// (wam.4) and a drift file (wam.9); each import finds the log from the
// name it is given.
inline int fuzz_wamit_import(const std::uint8_t* data, std::size_t size) {
    FuzzFiles files(data, size);
    const auto parts = input_parts(data, size, 3);
    write_bytes(files.dir() / "wam.out", parts[0]);
    write_bytes(files.dir() / "wam.4", parts[1]);
    write_bytes(files.dir() / "wam.9", parts[2]);
    system_read_run(files, "4\nwam.4\n5\nwam.9\n1\nwam.out\n6\nwam.4\n0\n", six_dof(size));
    return 0;
}

// The input as an interface file, read through every import item; each
// item's answer line after the file name answers its pause, or, after a
// failed read, ends the menu round.  Most inputs are files that cannot be
// copied, and every open of such a file fails alike: after the first round
// the menu runs on (at most once per item left) only while the file's
// copy is kept, and for one input in four (by its size) once more after a
// failed copy, so that the reopen after it stays reached.
inline int fuzz_zvf_import(const std::uint8_t* data, std::size_t size) {
    FuzzFiles files(data, size);
    write_bytes(files.dir() / "vessel.zvf", std::string_view(reinterpret_cast<const char*>(data), size));
    const bool reopen = size / 2 % 4 == 3;
    system_read_run(files, "1\nvessel.zvf\n\n4\nvessel.zvf\n\n5\nvessel.zvf\n\n6\nvessel.zvf\n\n0\n",
                    six_dof(size), [reopen] {
                        for (int round = 0; round < 3; ++round) {
                            if (!zvf_reader_state().copied_file.valid() && !(reopen && round == 0)) return;
                            run_system_read_menu();
                        }
                    });
    return 0;
}

// LINE DYNAMICS TRANSFER FUNCTIONS from the input.
inline int fuzz_line_rao(const std::uint8_t* data, std::size_t size) {
    FuzzFiles files(data, size);
    system_read_run(files, "8\ninput.dat\n0\n", false);
    return 0;
}

// ALL DATA from the input, written with the export as out.tzo, and out.tzo
// read with ALL DATA again.
inline int fuzz_vessel_export(const std::uint8_t* data, std::size_t size) {
    FuzzFiles files(data, size);
    const bool six = six_dof(size);
    system_read_run(files, "6\ninput.dat\n\n0\nout.tzo\n6\nout.tzo\n\n0\n", six, [six] {
        if (six)
            EXPORT_TARNO_MASS();
        else
            EXPORT_TARNO_DAMPING();
        run_system_read_menu();
    });
    return 0;
}

// The slender-element model file.
inline int fuzz_slender_model(const std::uint8_t* data, std::size_t size) {
    FuzzFiles files(data, size);
    if (!files.open_input()) return 0;
    int npon = 0, ncol = 0, ncyl = 0, status = 0;
    float zref = 0.0f;
    PontoonTable pontoons{};
    ColumnTable columns{};
    CylinderTable cylinders{};
    READ_SLENDER_MODEL(INPUT_UNIT, npon, ncol, ncyl, zref, pontoons, columns, cylinders, status);
    return 0;
}

}  // namespace talvex::fuzz
