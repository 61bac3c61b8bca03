// Level verification: document checks, solving, report lines and per-pack medians.
#include "solver/Verify.h"

#include "solver/Curve.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#include "leveldoc/LevelPack.h"

namespace quorvel::solver {

namespace fs = std::filesystem;

namespace {

// The catalogue's built-in packs by name, as the summary reports them.
const std::map<std::string, std::vector<std::string>>& Packs() {
    static const std::map<std::string, std::vector<std::string>> packs = [] {
        std::map<std::string, std::vector<std::string>> made;
        for (const LevelPack pack : BuiltInPacks)
            for (const PackRow& row : BuiltInPack(pack)) made[LevelPackName(pack)].push_back(row.key);
        return made;
    }();
    return packs;
}

// Each name here must also be a key of Packs(). One that is not would still get a summary line,
// but with 0/0 present, because PackKeys answers an unknown pack with an empty list.
const char* const kPackOrder[] = {"Easy", "Medium", "Hard", "Bonus"};

std::string FormatMs(double ms) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", ms);
    return buf;
}

}  // namespace

std::string PackOfKey(std::string_view key) {
    for (const auto& [pack, keys] : Packs())
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) return pack;
    return "";
}

const std::vector<std::string>& PackKeys(const std::string& pack) {
    static const std::vector<std::string> none;
    // Looked up with find because the table is const. Both possible results are static objects, so
    // the returned reference stays valid after the call.
    auto it = Packs().find(pack);
    return it == Packs().end() ? none : it->second;
}

std::string LevelReport::Line() const {
    switch (status) {
        case Status::fail: return key + "  FAIL  " + reason;
        case Status::skip:
            return key + "  skip  " + reason + "  " + std::to_string(width) + "x" + std::to_string(height);
        case Status::ok: break;
    }
    return key + "  ok  par " + std::to_string(solution.moves.size()) + " (" +
           (solution.optimal ? "optimal" : "found") + ")  states " + std::to_string(solution.states) + "  " +
           FormatMs(solution.ms) + " ms  " + std::to_string(width) + "x" + std::to_string(height) + "  [" + mechanics +
           "]" + (measured ? "  " + MeasuresText(measures) : std::string());
}

LevelReport VerifyText(const std::string& key, std::string_view text, const SolveOptions& options,
                       const GraphOptions* graph) {
    LevelReport report;
    report.key = key;
    std::string error;
    auto level = ParseLevel(text, &error);
    if (!level) {
        report.reason = error;
        return report;
    }
    report.width = level->levelWidth;
    report.height = level->levelHeight;
    report.mechanics = Mechanics(*level);
    report.cells = level->levelDataBuffer;
    if (key == "Default") {  // the editor opens it; it is never played, so it has no goal on purpose
        report.status = LevelReport::Status::skip;
        report.reason = "editor start, not played";
        return report;
    }
    auto board = CompileBoard(*level, &error);
    if (!board) {
        report.reason = error;
        return report;
    }
    // Beside two key doors, which one a single key opens depends on the order the game runs them in.
    const int w = level->levelWidth, h = level->levelHeight;
    const auto& cells = level->levelDataBuffer;
    const int keyDoor = static_cast<int>(TileID::keyDoor);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int here = cells[static_cast<std::size_t>(x + y * w)];
            if (here == keyDoor || here == static_cast<int>(TileID::wall)) continue;
            int doors = 0;
            const int nx[] = {x + 1, x - 1, x, x}, ny[] = {y, y, y + 1, y - 1};
            for (int i = 0; i < 4; ++i)
                doors += nx[i] >= 0 && nx[i] < w && ny[i] >= 0 && ny[i] < h &&
                         cells[static_cast<std::size_t>(nx[i] + ny[i] * w)] == keyDoor;
            if (doors >= 2) {
                report.reason = "Cell (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") stands beside two key doors; which one a key opens would depend on the order "
                                "the game runs them in.";
                return report;
            }
        }
    }
    report.solution = Solve(*board, options);
    if (!report.solution.solved) {
        report.reason = report.solution.exhaustive
                            ? "No solution: every reachable position (" + std::to_string(report.solution.states) +
                                  " states) was searched."
                            : "No solution found within " + std::to_string(report.solution.states) +
                                  " states; the level may still be solvable.";
        return report;
    }
    // The model must agree with itself before a solution goes out to be replayed in the game.
    const ReplayResult replay = Replay(*board, report.solution.moves);
    if (!replay.completed || replay.movesUsed != static_cast<int>(report.solution.moves.size())) {
        report.reason = "The solver's own solution does not replay: " + replay.message + ".";
        return report;
    }
    report.status = LevelReport::Status::ok;
    report.features = TeachingFeatures(*board);
    if (graph) {
        report.measured = true;
        report.measures = Measure(*board, report.solution.moves, *graph);
    }
    return report;
}

LevelReport VerifyFile(const std::string& path, const SolveOptions& options, const GraphOptions* graph) {
    const std::string key = fs::path(path).stem().string();
    std::string why;
    const auto text = ReadLevelFile(path, &why);
    if (!text) {
        LevelReport report;
        report.key = key.empty() ? path : key;
        report.reason = "Cannot read the file " + why;
        return report;
    }
    return VerifyText(key, *text, options, graph);
}

std::vector<std::string> CollectLevelFiles(const std::vector<std::string>& paths) {
    std::vector<std::string> files;
    for (const std::string& p : paths) {
        // With an error code, the directory test reports trouble as false instead of throwing, so
        // a missing path falls to the else branch and stays in the list.
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            std::vector<std::string> inDir;
            for (const auto& entry : fs::directory_iterator(p, ec))
                if (entry.is_regular_file(ec) && entry.path().extension() == ".txt") inDir.push_back(entry.path().string());
            // Directory iteration has no set order. Each directory is sorted by itself, so the
            // order of the arguments still stands, and VerifyAll, which blames the later of two
            // equal boards, gives the same result on each run.
            std::sort(inDir.begin(), inDir.end());
            files.insert(files.end(), inDir.begin(), inDir.end());
        } else {
            files.push_back(p);
        }
    }
    return files;
}

unsigned UsableCpus() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    // Process id 0 means the caller. If the query fails, the fallback is hardware_concurrency,
    // which may return 0 when it cannot tell, hence the floor of 1.
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return static_cast<unsigned>(n);
    }
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

std::vector<LevelReport> VerifyAll(const std::vector<std::string>& files, const SolveOptions& options, unsigned threads,
                                   const GraphOptions* graph) {
    std::vector<LevelReport> reports(files.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++) reports[i] = VerifyFile(files[i], options, graph);
    };
    threads = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(files.size())));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    // A level that repeats another's board is a copy, not a level of its own.
    for (std::size_t i = 0; i < reports.size(); ++i) {
        if (reports[i].status == LevelReport::Status::fail || reports[i].cells.empty()) continue;
        for (std::size_t j = 0; j < i; ++j) {
            if (reports[j].cells == reports[i].cells && reports[j].width == reports[i].width) {
                reports[i].status = LevelReport::Status::fail;
                reports[i].reason = "Same board as " + reports[j].key + ".";
                break;
            }
        }
    }
    return reports;
}

std::string Summary(const std::vector<LevelReport>& reports) {
    int ok = 0, fail = 0, skip = 0, optimal = 0;
    for (const auto& r : reports) {
        ok += r.status == LevelReport::Status::ok;
        fail += r.status == LevelReport::Status::fail;
        skip += r.status == LevelReport::Status::skip;
        optimal += r.status == LevelReport::Status::ok && r.solution.optimal;
    }
    std::string out = "levels " + std::to_string(reports.size()) + "  ok " + std::to_string(ok) + " (" +
                      std::to_string(optimal) + " optimal)  fail " + std::to_string(fail) + "  skipped " +
                      std::to_string(skip) + "\n";
    // Which kinds of the tile catalogue no level uses, so a set can be checked to show every mechanic.
    std::vector<bool> used(TileCount, false);
    for (const auto& r : reports)
        for (int k : r.cells)
            if (k >= 0 && k < TileCount) used[static_cast<std::size_t>(k)] = true;
    std::string unused;
    for (int k = 0; k < TileCount; ++k)
        if (!used[static_cast<std::size_t>(k)]) unused += (unused.empty() ? "" : ",") + TileName(k);
    out += "tile kinds unused: " + (unused.empty() ? std::string("none") : unused) + "\n";
    for (const char* pack : kPackOrder) {
        const auto& keys = PackKeys(pack);
        std::vector<std::size_t> pars, states;
        int present = 0;
        for (const auto& r : reports) {
            if (PackOfKey(r.key) != pack) continue;
            ++present;
            if (r.status != LevelReport::Status::ok) continue;
            pars.push_back(r.solution.moves.size());
            states.push_back(r.solution.states);
        }
        const bool any = !pars.empty();
        out += std::string(pack) + "  " + std::to_string(present) + "/" + std::to_string(keys.size()) +
               " present  ok " + std::to_string(pars.size()) + "  median par " +
               (any ? std::to_string(MedianOf(pars)) : "-") + "  median states " +
               (any ? std::to_string(MedianOf(states)) : "-");
        // How the pack rises with position, once every level of it has its graph figures.
        const PackCurve curve = CurveOf(reports, pack);
        auto rho = [](const std::optional<double>& r) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%+.2f", r.value_or(0.0));
            return r ? std::string(buf) : std::string("-");
        };
        if (curve.measured == curve.levels)
            out += "  spearman states " + rho(curve.states) + "  spearman mistakes " + rho(curve.mistakes);
        out += "\n";
    }
    return out;
}

}  // namespace quorvel::solver
