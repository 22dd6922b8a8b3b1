// The statistical parameters menu.  A question that ends with a negative
// status (abort, end of input) stores nothing and returns to the menu.
#include "menus/modify_statistics.hpp"

#include <string>
#include <vector>

#include "dialogue/dialogue.hpp"
#include "menus/modify_questions.hpp"
#include "platform/fio/format.hpp"

namespace talvex {

namespace {

// Prints the lines as one block after blank_before empty lines.
void show(int blank_before, const std::vector<std::string>& lines) {
    PRINT_TEXT_BLOCK(blank_before, 0, static_cast<int>(lines.size()), lines);
}

}  // namespace

void SET_STATISTICS_MENU(std::span<std::int32_t, STATS_SETTINGS_WORDS> settings, float& quantile,
                         float& duration) {
    // The settings constants are one-based word numbers, hence the minus one; the references let
    // every item write straight into the caller's array.
    std::int32_t& rayleigh_lf = settings[SS_RAYLEIGH_LF - 1];
    std::int32_t& rayleigh_wf = settings[SS_RAYLEIGH_WF - 1];
    std::int32_t& extreme_kind = settings[SS_EXTREME_KIND - 1];

    // The present state, on entry only.
    show(2, {"As default TALVEX assumes NON-Rayleigh distr. LF MOTIONS",
             rayleigh_lf == 1 ? "At present, Rayleigh distr. LF MOTIONS are calculated"
                              : "At present, NON-Rayleigh distr. LF MOTIONS are calculated"});
    show(1, {"As default TALVEX assumes NON-Rayleigh distr. WF TENSIONS",
             rayleigh_wf == 1 ? "At present, Rayleigh distr. WF TENSIONS are calculated"
                              : "At present, NON-Rayleigh distr. WF TENSIONS are calculated"});
    std::vector<std::string> maxima{"TALVEX may calculate EXPECTED maxima (default),",
                                    "MOST PROBABLE or MAXIMA based on QUANTILES."};
    // Kind 0 means expected, 1 most probable and 2 quantile-based maxima; any other value adds no
    // present-state line.
    if (extreme_kind == 0)
        maxima.push_back("At present, EXPECTED maxima are calculated");
    else if (extreme_kind == 1)
        maxima.push_back("At present, MOST PROBABLE maxima are calculated");
    else if (extreme_kind == 2)
        maxima.push_back("Present quantile value:" + fio::edit_F(quantile, 5, 1));
    show(1, maxima);

    static const std::vector<std::string> items{"DURATION;   Short term statistics",
                                                "LF MOTION;  Rayleigh/Non-Rayleigh extremes",
                                                "WF TENSION; Rayleigh/Non-Rayleigh extremes",
                                                "EXPECTED MAXIMA should be calculated",
                                                "MOST PROBABLE MAXIMA should be calculated",
                                                "QUANTILE used to calculate maxima",
                                                "Value of QUANTILE"};
    // A fresh Questions state for each call, with zero file and result settings.
    modify::Questions q;
    for (;;) {
        int choice = 0;
        // A negative menu status or the Return entry (0) ends the menu; every change made so far
        // is already stored in the caller's variables.
        if (q.menu("SET STATISTICAL PARAMETERS", items, choice) < 0 || choice == 0) return;
        switch (choice) {
            case 1: {
                // Duration is stored in seconds and asked in minutes: 3600 s is asked as 60, and
                // an answer of 90 is stored as 5400; the 1 to 1200 limits mean 60 s to 72000 s.
                float minutes = duration / 60.0f;
                if (q.real("Duration short-term stat. (min)", minutes, 1.0f, 1200.0f) == 0) duration = minutes * 60.0f;
                break;
            }
            case 2: {
                show(2, {"Calculation of maximum LF offset can be based on the",
                         "assumption that the motion peaks are Rayleigh-distributed", "or non-Rayleigh distributed"});
                int answer = 0;
                // The present flag is the default answer; any non-negative status stores the
                // answer.
                if (q.yesno("Assume Rayleigh-distributed peaks ?", rayleigh_lf, answer) >= 0) rayleigh_lf = answer;
                break;
            }
            case 3: {
                show(2, {"For calculation of maximum WF tension, a non-Rayleigh method is",
                         "available if the Simplified Dynamic Model is used. Otherwise,",
                         "Rayleigh-based extremes are calculated."});
                int answer = 0;
                if (q.yesno("Assume Rayleigh-distributed WF tension peaks?", rayleigh_wf, answer) >= 0)
                    rayleigh_wf = answer;
                break;
            }
            case 4:
                // Items 4 to 6 only select the kind of maxima, without a question; item 6 keeps
                // the present quantile, which only item 7 changes.
                extreme_kind = 0;
                show(1, {"Expected maxima will be calculated"});
                break;
            case 5:
                extreme_kind = 1;
                show(1, {"Most probable maxima will be calculated"});
                break;
            case 6:
                extreme_kind = 2;
                show(1, {"MAXIMA will be based on the" + fio::edit_F(quantile, 5, 3) + " quantile"});
                break;
            case 7: {
                float v = quantile;
                // The quantile is stored only on a new value within 0.1 to 0.999, whatever the
                // present kind, so it can be set before or after item 6.
                if (q.real("QUANTILE for calc. of maxima. (0.1 - 0.999)", v, 0.1f, 0.999f) == 0) quantile = v;
                break;
            }
            default: break;
        }
    }
}

}  // namespace talvex
