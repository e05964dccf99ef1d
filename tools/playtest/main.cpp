// playtest: scripted players on the headless game. Each match runs in a child process of its own (the
// game keeps one world per process), several at once; the parent prints a table of stage x strategy.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "MatchRun.h"
#include "ResultTable.h"
#include "Strategy.h"
#include "engine/app/Frame.h"

namespace {

const char* kUsage =
    "usage: playtest [--stages 1,2,3,4] [--strategies a,b,...] [--seeds N] [--first-seed S] [--jobs J]\n"
    "                [--versus] [--versus-strategies a,b,...] [--no-campaign] [--max-seconds S]\n"
    "strategies: idle, spam, only-<unit id>, mixed, mixed+boosts, mixed-no-<unit id>,\n"
    "            mixed+boosts-no-<unit id>\n";

// Empty parts are dropped: "1,,2" gives two parts, and an empty text gives an empty list.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ','))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// One match to run and the table row it belongs to. The row is an index because the vector of rows
// still grows while cells are made, which would leave a pointer dangling.
struct Cell {
    MatchSpec plan;
    size_t row = 0;
};

// Runs one match in a child process: this program with --one.
MatchResult RunChild(const std::string& self, const MatchSpec& plan) {
    // The order must match what main reads after --one: kind, zero-based stage, strategy, seed,
    // seconds. Together with the flag these are the six arguments it checks for.
    const std::string command = "'" + self + "' --one " + (plan.versus ? "versus " : "campaign ") +
                                std::to_string(plan.stage) + " '" + plan.strategy + "' " +
                                std::to_string(plan.seed) + " " + std::to_string(plan.maxSeconds);
    MatchResult result;
    result.outcome = "error";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::string output;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // The pipe is read to its end first; a child that filled it would otherwise block on writing
    // while pclose waits for it to exit.
    const int status = pclose(pipe);
    // The result is the last line the child prints.
    while (!output.empty() && output.back() == '\n') output.pop_back();
    const size_t newline = output.rfind('\n');
    const std::string last = newline == std::string::npos ? output : output.substr(newline + 1);
    // A readable result still counts as an error when the child exits with a failure, for instance
    // by crashing during shutdown after it printed.
    if (status != 0 || !FromJsonLine(last, result)) result.outcome = "error";
    return result;
}

// Takes the text only if the whole of it is a number: "12" passes, "12x" and "" fail, and a
// failure leaves out as it was. The empty check is needed because strtol stops at the terminator
// there too, just as after a full number.
bool ParseInt(const std::string& text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end) return false;
    out = static_cast<int>(value);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Child mode: plays a single match, prints its result and exits without reaching the option
    // parsing below.
    if (args.size() == 6 && args[0] == "--one") {
        MatchSpec plan;
        plan.versus = args[1] == "versus";
        int stage = 0, seed = 0;
        if (!ParseInt(args[2], stage) || !ParseInt(args[4], seed)) return 2;
        plan.stage = stage;
        plan.strategy = args[3];
        plan.seed = static_cast<unsigned>(seed);
        plan.maxSeconds = std::atof(args[5].c_str());
        // This has to stay the last line on standard output, since RunChild parses only that one.
        std::printf("%s\n", ToJsonLine(RunMatch(plan)).c_str());
        engine::ShutdownRuntime(); // the world, routines, assets, audio and store, in that order
        return 0;
    }

    // Stages are numbered from 1 here and on the command line; addRow is given them from 0.
    std::vector<int> stages = {1, 2, 3, 4};
    std::vector<std::string> strategies = DefaultCampaignStrategies();
    std::vector<std::string> versusStrategies = DefaultVersusStrategies();
    int seeds = 5, firstSeed = 1, jobs = 4; // four matches at once leave the shared machine room
    bool versus = false, campaign = true;
    double maxSeconds = 600.0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--stages" && hasValue) {
            stages.clear();
            for (const std::string& s : Split(args[++i])) {
                int v = 0;
                if (!ParseInt(s, v) || v < 1) return std::fprintf(stderr, "%s", kUsage), 2;
                stages.push_back(v);
            }
        } else if (a == "--strategies" && hasValue) {
            strategies = Split(args[++i]);
        } else if (a == "--versus-strategies" && hasValue) {
            versusStrategies = Split(args[++i]);
            versus = true;
        } else if (a == "--seeds" && hasValue && ParseInt(args[i + 1], seeds) && seeds > 0) {
            ++i;
        } else if (a == "--first-seed" && hasValue && ParseInt(args[i + 1], firstSeed)) {
            ++i;
        } else if (a == "--jobs" && hasValue && ParseInt(args[i + 1], jobs) && jobs > 0) {
            ++i;
        } else if (a == "--max-seconds" && hasValue) {
            maxSeconds = std::atof(args[++i].c_str());
        } else if (a == "--versus") {
            versus = true;
        } else if (a == "--no-campaign") {
            campaign = false;
        } else {
            std::fprintf(stderr, "%s", kUsage);
            return 2;
        }
    }
    // Names are checked by building each strategy and dropping it, so a typo stops the run before
    // a child is started. Both lists are checked, even if only one is played.
    for (const std::string& name : strategies)
        if (!MakeStrategy(name))
            return std::fprintf(stderr, "unknown strategy %s\n%s", name.c_str(), kUsage), 2;
    for (const std::string& name : versusStrategies)
        if (!MakeStrategy(name))
            return std::fprintf(stderr, "unknown strategy %s\n%s", name.c_str(), kUsage), 2;

    std::vector<ResultRow> rows;
    std::vector<Cell> cells;
    // Adds a table row and one cell per seed. Every row gets the same seeds, so letters at the
    // same place in two outcome columns belong to the same seed; a first seed of 10 with 5 seeds
    // gives 10 to 14.
    auto addRow = [&](bool isVersus, int stage, const std::string& strategy) {
        rows.push_back({isVersus ? "versus" : std::to_string(stage + 1), strategy, {}});
        for (int s = 0; s < seeds; ++s) {
            Cell cell;
            cell.plan.versus = isVersus;
            cell.plan.stage = stage;
            cell.plan.strategy = strategy;
            cell.plan.seed = static_cast<unsigned>(firstSeed + s);
            cell.plan.maxSeconds = maxSeconds;
            cell.row = rows.size() - 1;
            cells.push_back(cell);
        }
    };
    if (campaign)
        for (int stage : stages)
            for (const std::string& strategy : strategies) addRow(false, stage - 1, strategy);
    if (versus)
        for (const std::string& strategy : versusStrategies) addRow(true, 0, strategy);

    std::error_code ec;
    // The resolved path lets the children start this same program whatever the working directory
    // or the way it was launched, which argv[0] would not guarantee.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) return std::fprintf(stderr, "playtest: cannot find its own executable\n"), 1;
    // Sized in full before the threads start: each one writes only the elements it has claimed,
    // and the vector never reallocates, so no lock is needed.
    std::vector<MatchResult> results(cells.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    // RunChild blocks until its child ends, so the number of threads is the number of matches
    // running at once.
    for (int j = 0; j < jobs; ++j)
        workers.emplace_back([&] {
            // The atomic increment hands out each index once. A thread that finishes early takes
            // the next match, and one that draws an index past the end stops.
            for (size_t i = next++; i < cells.size(); i = next++) results[i] = RunChild(self, cells[i].plan);
        });
    for (std::thread& worker : workers) worker.join();
    int errors = 0;
    // Collected in cell order after all threads have joined, so the table does not depend on which
    // match finished first.
    for (size_t i = 0; i < cells.size(); ++i) {
        rows[cells[i].row].matches.push_back(results[i]);
        if (results[i].outcome == "error") ++errors;
    }
    std::printf("%s", FormatTable(rows).c_str());
    // The table is printed even when matches failed; the exit code then tells a calling script.
    // Losses, timeouts and locked stages do not count as errors.
    return errors ? 1 : 0;
}
