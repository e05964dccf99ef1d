// The scripted-player tool as a player of the game would meet it: one command, its table read back.
#include <array>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The table's columns fill this in order: wins from cell 3, outcomes from 4, length from 5 and mix
// from 12.
struct Row {
    std::string wins;     // "k/n"
    std::string outcomes; // one letter a seed
    double length = 0.0;
    std::string mix; // "unit1:13 unit2:13 ..." by id
};

// Runs the tool and collects its table by strategy; the exit status goes to `status`.
std::map<std::string, Row> RunPlaytest(const std::string& arguments, int& status, std::string& output) {
    // Quotes keep a tool path with spaces as one shell word. The arguments stay unquoted, so the
    // shell splits them and also obeys a redirection such as 2>&1.
    const std::string command = std::string("'") + PLAYTEST_EXE + "' " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    std::map<std::string, Row> rows;
    // When no pipe opens, status keeps the caller's -1, so a check for zero still fails.
    if (!pipe) return rows;
    std::array<char, 4096> buffer{};
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    // This is a wait status rather than the bare exit code, so compare it only with zero.
    status = pclose(pipe);
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // A row opens with the separator, so cell 0 is empty and the columns count from 1: "| 1 |
        // idle | 0/2" gives "", "1", "idle", "0/2".
        std::vector<std::string> cells;
        std::istringstream in(line);
        std::string cell;
        while (std::getline(in, cell, '|')) {
            const size_t first = cell.find_first_not_of(' ');
            const size_t last = cell.find_last_not_of(' ');
            cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
        }
        // "| stage | strategy | wins | outcome (seeds) | length s (min-max) | ..."
        if (cells.size() < 13 || cells[1] != "1") continue;
        // The heading is skipped above because its first column isn't "1". The length is the
        // number that leads its cell, since atof stops at the first character that doesn't fit.
        rows[cells[2]] = {cells[3], cells[4], std::atof(cells[5].c_str()), cells[12]};
    }
    return rows;
}

TEST(PlaytestTest, StageOneIsLostIdleAndWonByWorkersAndAMixedArmy) {
    int status = -1;
    std::string output;
    const auto rows = RunPlaytest("--stages 1 --strategies idle,mixed --seeds 2 --jobs 2", status, output);
    // These must be ASSERTs: at() below throws when a strategy has no row.
    ASSERT_EQ(status, 0) << output;
    ASSERT_EQ(rows.count("idle"), 1u) << output;
    ASSERT_EQ(rows.count("mixed"), 1u) << output;
    EXPECT_EQ(rows.at("idle").wins, "0/2");
    EXPECT_EQ(rows.at("idle").outcomes, "LL") << "the waves take an idle player's base on every seed";
    EXPECT_EQ(rows.at("mixed").wins, "2/2");
    EXPECT_EQ(rows.at("mixed").outcomes, "WW");
    EXPECT_GE(rows.at("mixed").length, 180.0) << "a competent match lasts three minutes at least";
    EXPECT_LE(rows.at("mixed").length, 360.0) << "and six at most";
}

// The player's units of one id in a row's mix, 0 when the id is not there.
int Spawned(const std::string& mix, const std::string& id) {
    // Entries are matched from their start and with the colon, so "unit1" doesn't match
    // "unit10:3". For "unit1:13" the number is read from offset 5 + 1.
    std::istringstream in(mix);
    std::string entry;
    while (in >> entry)
        if (entry.rfind(id + ":", 0) == 0) return std::atoi(entry.c_str() + id.size() + 1);
    return 0;
}

TEST(PlaytestTest, LeavingACardOutNeverBuysItAndStillBuysTheRest) {
    int status = -1;
    std::string output;
    const auto rows =
        RunPlaytest("--stages 1 --strategies mixed-no-unit2 --seeds 1 --jobs 1", status, output);
    ASSERT_EQ(status, 0) << output;
    ASSERT_EQ(rows.count("mixed-no-unit2"), 1u) << output;
    const std::string& mix = rows.at("mixed-no-unit2").mix;
    EXPECT_EQ(Spawned(mix, "unit2"), 0) << mix;
    for (const char* id : {"unit1", "unit4", "unit5", "unit6", "unit_worker"}) {
        SCOPED_TRACE(id);
        EXPECT_GT(Spawned(mix, id), 0) << mix;
    }
}

TEST(PlaytestTest, UnknownStrategiesAndFlagsAreRefused) {
    for (const char* arguments : {"--strategies nobody", "--strategies mixed-no-unit_worker",
                                  "--strategies mixed-no-unit9", "--seeds 0", "--stages 0", "--frobnicate"}) {
        SCOPED_TRACE(arguments);
        int status = -1;
        std::string output;
        // popen captures standard output alone, so the redirection is what brings error text into
        // the searched output.
        const auto rows = RunPlaytest(std::string(arguments) + " 2>&1", status, output);
        EXPECT_NE(status, 0);
        EXPECT_TRUE(rows.empty());
        EXPECT_NE(output.find("usage: playtest"), std::string::npos) << output;
    }
}

} // namespace
