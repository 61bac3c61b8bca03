// quorvel-levels: verify, solve and show level files from the command line.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "solver/Board.h"
#include "solver/Solver.h"
#include "solver/Verify.h"

namespace {

using namespace quorvel;
using namespace quorvel::solver;

constexpr const char* kUsage =
    "usage:\n"
    "  quorvel-levels verify [--cap N] [--threads N] DIR|FILE...   check every level; exit 1 if any fails\n"
    "  quorvel-levels solve [--cap N] FILE                         print the shortest solution found\n"
    "  quorvel-levels show FILE                                    print the board as a text picture\n"
    "--cap limits the stored states of the exhaustive search (default 3000000).\n"
    "--threads defaults to the number of CPUs the program may run on.\n";

int Usage(const std::string& problem) {
    std::fprintf(stderr, "quorvel-levels: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

bool ParseCount(const std::string& text, std::size_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out > 0;
}

struct Args {
    SolveOptions options;
    unsigned threads = 0;
    std::vector<std::string> paths;
};

// Options may stand anywhere after the command; everything else is a path.
bool ParseArgs(int argc, char** argv, Args& args, std::string& problem) {
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--cap" || a == "--threads") {
            std::size_t n = 0;
            if (i + 1 >= argc || !ParseCount(argv[i + 1], n)) {
                problem = a + " needs a positive whole number";
                return false;
            }
            ++i;
            if (a == "--cap") args.options.stateCap = n;
            else args.threads = static_cast<unsigned>(std::min<std::size_t>(n, 256));
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            problem = "unknown option " + a;
            return false;
        } else {
            args.paths.push_back(a);
        }
    }
    return true;
}

bool ReadLevel(const std::string& path, Level& level) {
    std::string error;
    const auto text = ReadLevelFile(path, &error);
    if (!text) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    auto parsed = ParseLevel(*text, &error);
    if (!parsed) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    level = std::move(*parsed);
    return true;
}

int Verify(const Args& args) {
    if (args.paths.empty()) return Usage("verify needs at least one directory or file");
    const auto files = CollectLevelFiles(args.paths);
    if (files.empty()) {
        std::fprintf(stderr, "quorvel-levels: no level files (*.txt) found\n");
        return 1;
    }
    // One thread per CPU the process may use: more only compete for the same cores and hold more searches' memory.
    const unsigned threads = args.threads ? args.threads : UsableCpus();
    const auto reports = VerifyAll(files, args.options, threads);
    bool failed = false;
    for (const auto& r : reports) {
        std::printf("%s\n", r.Line().c_str());
        failed |= r.status == LevelReport::Status::fail;
    }
    std::printf("%s", Summary(reports).c_str());
    return failed ? 1 : 0;
}

int Solve(const Args& args) {
    if (args.paths.size() != 1) return Usage("solve takes exactly one level file");
    Level level;
    if (!ReadLevel(args.paths[0], level)) return 1;
    std::string error;
    auto board = CompileBoard(level, &error);
    if (!board) {
        std::fprintf(stderr, "%s: %s\n", args.paths[0].c_str(), error.c_str());
        return 1;
    }
    const Solution s = solver::Solve(*board, args.options);
    if (!s.solved) {
        std::printf("no solution (%s)\nstates %zu  %.1f ms\n", s.exhaustive ? "proven: search exhaustive" : "search cut off",
                    s.states, s.ms);
        return 1;
    }
    std::printf("solution %s\npar %zu  %s  states %zu  %.1f ms\n", s.moves.c_str(), s.moves.size(),
                s.optimal ? "optimal" : "found", s.states, s.ms);
    return 0;
}

int Show(const Args& args) {
    if (args.paths.size() != 1) return Usage("show takes exactly one level file");
    Level level;
    if (!ReadLevel(args.paths[0], level)) return 1;
    std::printf("%s  %dx%d%s%s\n%s", args.paths[0].c_str(), level.levelWidth, level.levelHeight,
                level.name.empty() ? "" : "  name: ", level.name.c_str(), DrawBoard(level).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage("no command given");
    const std::string command = argv[1];
    Args args;
    std::string problem;
    if (command != "verify" && command != "solve" && command != "show") return Usage("unknown command " + command);
    if (!ParseArgs(argc, argv, args, problem)) return Usage(problem);
    if (command == "verify") return Verify(args);
    if (command == "solve") return Solve(args);
    return Show(args);
}
