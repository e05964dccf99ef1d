#pragma once
#include <string>
#include <vector>

#include "MatchRun.h"

// The matches of one row of the table: a stage (or versus) and a strategy over several seeds.
struct ResultRow {
    std::string stage; // "1".."N" or "versus"
    std::string strategy;
    std::vector<MatchResult> matches;
};

// A Markdown table: wins, lengths, units, waves and coins of each row.
std::string FormatTable(const std::vector<ResultRow>& rows);
