// The storm case of the semi-submersible's whole analysis, written once in
// tests/oracles/whole_analysis/storm_case.txt and read here by every test
// that runs it (the oracles of that folder read the same file): the answers
// of the DEFINE ENVIRONMENT menu (SYSTEM item 2) that give it.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace e2e {

inline std::filesystem::path storm_case_file() {
    return std::filesystem::path(TALVEX_SOURCE_DIR) / "tests" / "oracles" / "whole_analysis" / "storm_case.txt";
}

// The storm case's values by name, as the file writes them.
inline std::map<std::string, std::string> storm_case() {
    std::ifstream in(storm_case_file());
    if (!in) throw std::runtime_error("cannot read " + storm_case_file().string());
    std::map<std::string, std::string> v;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string name, value;
        if (words >> name >> value) v[name] = value;
    }
    return v;
}

// Where the current acts: nowhere, on the vessel alone (no depth profile),
// or on the vessel and the lines (uniform over the depth).
enum class StormCurrent { Still,
                          Vessel,
                          VesselAndLines };

// The DEFINE ENVIRONMENT answers of the storm: wind, the current as asked,
// sea, swell, the return from the menu and the answer to "Print environment
// data to file ?".  `waves_towards` (degrees), when given, turns the sea and
// the swell.
inline std::string storm_environment(StormCurrent current, bool print = false, const std::string& waves_towards = "") {
    auto s = storm_case();
    auto at = [&s](const char* name) {
        const auto it = s.find(name);
        if (it == s.end()) throw std::runtime_error(std::string("storm case without ") + name);
        return it->second + "\n";
    };
    const std::string sea_to = waves_towards.empty() ? at("sea_direction") : waves_towards + "\n";
    const std::string swell_to = waves_towards.empty() ? at("swell_direction") : waves_towards + "\n";
    std::string a = "2\n1\n" + at("wind_spectrum") + at("wind_speed") + at("wind_height") + at("wind_direction");
    if (current != StormCurrent::Still) {
        a += "2\n" + at("current_speed") + at("current_direction");
        // The depth profile: none, or one level at the surface.
        a += current == StormCurrent::Vessel
                 ? "0\n"
                 : "1\n0 " + s.at("current_speed") + " " + s.at("current_direction") + "\n";
    }
    // Blank answers keep beta, sigma a and sigma b; long-crested waves.
    a += "3\n" + at("sea_spectrum") + at("sea_hs") + at("sea_tp") + "\n" + at("sea_gamma") + "\n\n" + sea_to + "0\n";
    a += "4\n" + at("swell_hs") + at("swell_tp") + at("swell_sd") + swell_to;
    return a + "0\n" + (print ? "Y\n" : "N\n");
}

}  // namespace e2e
