#include "support/plot_runs.hpp"

#include <filesystem>

#include "support/e2e.hpp"
#include "support/scratch.hpp"
#include "support/storm_case.hpp"

namespace e2e {

std::string with_plot_code(std::string text, const std::string& code) {
    for (std::size_t at = text.find("%C"); at != std::string::npos; at = text.find("%C", at))
        text.replace(at, 2, code);
    return text;
}

std::vector<PlotRun> plot_runs() {
    PlotRun semisub{"semi-submersible", "", {}, {"characteristic", "profile", "restoring"}};
    semisub.files["semisub.tvq"] = example("semisub/semisub.tvq");
    semisub.script =
        "N\n3\n\nN\nSemi-submersible, 8 lines\nResult plots\n"
        "1\n7\nsemisub.tvq\n\n0\n"  // READ SYSTEM, MOORING SYSTEM
        "6\n\n\n"                   // SINGLE LINE COMPUTATION
        "1\n1\nN\nN\nY\n%C\n"       // characteristic of line 1 to file
        "2\n1\n1\n1200\nN\n"        // line data of line 1 at 1200 kN
        "Y\n\n\n\n\n\nN\n"          // profile printed (five pauses), not to file
        "N\nY\n%C\n\n\n0\n"         // profile to file, default width and scales
        "5\nN\n1\n\n\n\n"           // RESTORING FORCE/MOMENT
        "N\nN\nY\n%C\n"             // restoring force to file
        "99\n";
    PlotRun projections{"catenary fixture", "", {}, {"horizontal", "vertical"}};
    projections.files["moor.tvq"] =
        read_file(std::filesystem::path(TALVEX_SOURCE_DIR) / "tests/presentation/fixtures/three_line_catenary.tvq");
    projections.script =
        "N\n3\n\nN\nRun one\nSecond line\n1\n7\nmoor.tvq\n\n0\n4\n"
        "4\nA\n\n\n\n\n\n\nN\nY\n%C\nN\n"
        "5\nA\n\n\n\n\n\n\n\nN\nY\n%C\nN\n"
        "0\n99\n";
    // The storm case: the vessel and its motions read, wind, sea and swell,
    // the equilibrium; the tension chart of all lines (WF and LF motion,
    // quasi-static); line 2 broken and the transient over 600 s with its
    // track, its time series (two sheets) and line 1's tension.
    PlotRun storm{"storm case", "", {}, {"tension_chart", "track", "series1", "series2", "transient_tension"}};
    storm.files["semisub.tzo"] = example("semisub/semisub.tzo");
    storm.files["semisub.tvq"] = example("semisub/semisub.tvq");
    storm.script =
        "@ WAIT OFF\nN\n6\n\nN\nSemi-submersible\nStorm\n"
        "1\n6\nsemisub.tzo\nN\n7\nsemisub.tvq\n0\n" +  // READ SYSTEM
        storm_environment(StormCurrent::Still) +       // wind, sea, swell
        "7\nN\n5\nY\nY\nN\n"                           // equilibrium
        "6\n1\n3\n1\nN\nY\nY\nN\nY\n%C\n0\n"           // MAXIMUM LINE TENSIONS
        "3\n3\n2\n5\n2\nE\n0\n0\n"                     // break line 2
        "7\nN\n10\n1\n600\n2\n0 0 0\n1\nY\n"           // TRANSIENT over 600 s
        "3\nN\nY\n%C\n4\nN\nY\n%C\n0\n"                // track, time series
        "3\n1\n1\nY\n2\nN\nY\n%C\n0\n0\nN\n99\n";      // line 1's tension
    return {semisub, projections, storm};
}

}  // namespace e2e
