/*
 * Turns finished matches into one Markdown string: a two-line heading, then a line for each row
 * that has matches. A single pass over a row gathers the numbers to average, the shortest and
 * longest length and the heal totals, and the line is then pieced together from short formatted
 * strings. Matches that ended in an error stay in the averages and in the number the wins are set
 * against.
 */
#include "ResultTable.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// The arguments reach snprintf as doubles, so a format may hold only floating-point conversions,
// three at most; unused ones are ignored. Text beyond 95 characters is cut off.
std::string Format(const char* format, double a, double b = 0.0, double c = 0.0) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

double Mean(const std::vector<double>& values) {
    double sum = 0.0;
    for (double v : values) sum += v;
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

// "1x unit1 ..." by the mean count of each type the player spawned, workers last.
std::string Mix(const std::vector<MatchResult>& matches) {
    // A map keeps the ids sorted, so the same types come out in the same order in each row.
    std::map<std::string, int> total;
    for (const MatchResult& m : matches)
        for (const auto& [id, n] : m.spawnedByType) total[id] += n;
    std::string text;
    for (const auto& [id, n] : total) {
        if (!text.empty()) text += " ";
        // Divides by all matches, not just those that spawned the type: 7 spawns over 5 seeds are
        // 1.4 and print as 1.
        text += id + ":" + Format("%.0f", static_cast<double>(n) / static_cast<double>(matches.size()));
    }
    return text.empty() ? "-" : text;
}

} // namespace

std::string FormatTable(const std::vector<ResultRow>& rows) {
    std::string out =
        "| stage | strategy | wins | outcome (seeds) | length s (min-max) | units spawned | "
        "enemy units (authored) | waves seen | coins won | boost levels | heals at home | player mix |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const ResultRow& row : rows) {
        // With no matches the minimum length would print as its 1e9 start value.
        if (row.matches.empty()) continue;
        int wins = 0;
        std::string outcomes;
        std::vector<double> length, units, enemy, waves, coins, boosts;
        double minLength = 1e9, maxLength = 0.0;
        int authored = 0, wavesTotal = 0;
        int heals = 0, healsAtHome = 0;
        for (const MatchResult& m : row.matches) {
            if (m.outcome == "win") ++wins;
            outcomes += m.outcome == "win"       ? "W"
                        : m.outcome == "lose"    ? "L"
                        : m.outcome == "timeout" ? "T"
                        : m.outcome == "locked"  ? "X"
                                                 : "E";
            length.push_back(m.length);
            minLength = std::min(minLength, m.length);
            maxLength = std::max(maxLength, m.length);
            units.push_back(m.playerUnits);
            enemy.push_back(m.enemyUnits);
            waves.push_back(m.waves);
            coins.push_back(m.coins);
            boosts.push_back(m.boostLevels);
            // A property of the stage rather than of one match, so it is not averaged; the last
            // match's value stands for the row.
            authored = m.enemyAuthored;
            wavesTotal = m.wavesTotal;
            // Summed rather than averaged per match, so the share weighs each heal equally: 10
            // heals in 5 matches, 4 of them at home, print as "40% of 2".
            heals += m.heals;
            healsAtHome += m.healsAtHome;
        }
        const std::string n = std::to_string(row.matches.size());
        out += "| " + row.stage + " | " + row.strategy + " | " + std::to_string(wins) + "/" + n + " | " +
               outcomes + " | " + Format("%.0f (%.0f-%.0f)", Mean(length), minLength, maxLength) + " | " +
               Format("%.1f", Mean(units)) + " | " +
               (authored > 0 ? Format("%.1f (%.0f)", Mean(enemy), authored) : Format("%.1f", Mean(enemy))) +
               " | " + (wavesTotal > 0 ? Format("%.1f/%.0f", Mean(waves), wavesTotal) : std::string("-")) +
               " | " + Format("%.0f", Mean(coins)) + " | " + Format("%.1f", Mean(boosts)) + " | " +
               (heals > 0 ? Format("%.0f%% of %.0f", 100.0 * healsAtHome / heals,
                                   heals / static_cast<double>(row.matches.size()))
                          : std::string("-")) +
               " | " + Mix(row.matches) + " |\n";
    }
    return out;
}
