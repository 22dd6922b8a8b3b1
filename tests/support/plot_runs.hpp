// The runs of the real program that make every kind of result plot, to a
// plot code of the caller's: the semi-submersible's line characteristic,
// line profile and restoring force; the catenary fixture's horizontal and
// vertical projections; the storm case's tension chart and its transient
// plots (track, time series on two sheets, line tension).  The plot-format
// tests run them in every format.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace e2e {

struct PlotRun {
    const char* what;
    std::string script;                        // "%C" stands for the plot code
    std::map<std::string, std::string> files;  // input files beside TALVEX.INP
    std::vector<std::string> kinds;            // the plots, in file order
};

std::vector<PlotRun> plot_runs();

// The script with every "%C" replaced by the code.
std::string with_plot_code(std::string script, const std::string& code);

}  // namespace e2e
