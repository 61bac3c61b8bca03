// Checking level files: one report line per level, a summary, and per-pack figures by the catalogue keys.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "solver/Graph.h"
#include "solver/Solver.h"

namespace quorvel::solver {

struct LevelReport {
    std::string key;  // file name without ".txt"
    enum class Status { ok, fail, skip } status = Status::fail;
    std::string reason;  // for fail and skip
    Solution solution;
    int width = 0, height = 0;
    std::string mechanics;
    std::vector<int> cells;  // the board as read, to tell two levels with the same board apart
    bool measured = false;   // the graph measures were asked for (they are in `measures`)
    Measures measures;
    std::string features;    // what a player meets on the board: see TeachingFeatures

    std::string Line() const;  // "KEY  ok  par N (optimal)  states S  T ms  WxH  [mechanics]"
};

// Checks one document; the key "Default" is the editor's start level and is only parsed. With `graph`
// the whole reachable graph is measured too (see Measure).
LevelReport VerifyText(const std::string& key, std::string_view text, const SolveOptions& options = {},
                       const GraphOptions* graph = nullptr);
LevelReport VerifyFile(const std::string& path, const SolveOptions& options = {}, const GraphOptions* graph = nullptr);

// The level files named by the arguments: directories give their *.txt files in name order.
// Paths that do not exist are kept, so that they get a failure line of their own.
std::vector<std::string> CollectLevelFiles(const std::vector<std::string>& paths);

// The CPUs this process may run on (its affinity set, as taskset or a container limit it), at least 1.
unsigned UsableCpus();

// Verifies every file, spreading the work over the given number of threads; reports keep file order.
std::vector<LevelReport> VerifyAll(const std::vector<std::string>& files, const SolveOptions& options, unsigned threads,
                                   const GraphOptions* graph = nullptr);

// The counts line and one line per built-in pack with its median par and median states.
std::string Summary(const std::vector<LevelReport>& reports);

// The pack of a level key from the level catalogue: "Easy", "Medium", "Hard", "Bonus", or "" if unlisted.
std::string PackOfKey(std::string_view key);
const std::vector<std::string>& PackKeys(const std::string& pack);

}  // namespace quorvel::solver
