// quorvel-levels: verify, solve and show level files, and write weekly feeds, from the command line.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"
#include "solver/Board.h"
#include "solver/Curve.h"
#include "solver/Solver.h"
#include "solver/Verify.h"
#include "leveldoc/PlainName.h"
#include "leveldoc/WeeklyMetaMaster.h"

namespace {

using namespace quorvel;
using namespace quorvel::solver;

struct CommandHelp {
    const char* name;
    const char* text;
};

// Each command's own help (`quorvel-levels CMD --help`); together they are the usage text.
constexpr CommandHelp kCommands[] = {
    {"verify",
     "  quorvel-levels verify [--cap N] [--graph-cap N] [--threads N] [--json] DIR|FILE...\n"
     "      check every level (exit 1 if any fails) and measure its whole graph: losing moves along the\n"
     "      shortest line, how many of them never leave the token stuck, forced steps, unused floor; with\n"
     "      the whole catalogue, how each pack rises and the level targets; --json prints it as JSON\n"
     "      --cap limits the stored states of the exhaustive search (default 3000000);\n"
     "      --graph-cap the positions of a level's whole graph (default 6000000; past it: too big);\n"
     "      --threads defaults to the number of CPUs the program may run on\n"},
    {"solve",
     "  quorvel-levels solve [--cap N] FILE                         print the shortest solution found\n"
     "      --cap limits the stored states of the exhaustive search (default 3000000)\n"},
    {"show", "  quorvel-levels show FILE                                    print the board as a text picture\n"},
    {"feed",
     "  quorvel-levels feed [--out FILE] [--interval MIN] [--reward COINS] LEVEL NAME LINK...\n"
     "      write a weekly feed document (default ./weeklymetadata) listing each LEVEL file under its file\n"
     "      name without .txt, shown as NAME and downloaded from the https:// LINK; --interval is the\n"
     "      minutes between adverts (default 10), --reward the coins an advert pays (default 2)\n"},
};

std::string UsageText() {
    std::string text = "usage:\n";
    for (const auto& c : kCommands) text += c.text;
    text += "  quorvel-levels --help | --version | CMD --help\n";
    return text;
}

const CommandHelp* FindCommand(const std::string& name) {
    for (const auto& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

bool IsHelp(const std::string& word) { return word == "--help" || word == "-h" || word == "help"; }

int Usage(const std::string& problem) {
    engine::Log::Error(problem);
    std::fputs(UsageText().c_str(), stderr);
    return 2;
}

// The whole text must be a number above zero: "12x" stops before the end, "-1" and an empty text
// do not parse, and a number too large for the type reports an error. The output may be used only
// when this returns true, since "0" writes it and is still refused.
bool ParseCount(const std::string& text, std::size_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out > 0;
}

struct Args {
    SolveOptions options;
    GraphOptions graph;
    bool json = false;
    unsigned threads = 0;
    std::vector<std::string> paths;
};

// Options may stand anywhere after the command; everything else is a path.
bool ParseArgs(int argc, char** argv, Args& args, std::string& problem) {
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--json") {
            args.json = true;
        } else if (a == "--cap" || a == "--graph-cap" || a == "--threads") {
            std::size_t n = 0;
            if (i + 1 >= argc || !ParseCount(argv[i + 1], n)) {
                problem = a + " needs a positive whole number";
                return false;
            }
            ++i;
            if (a == "--cap") args.options.stateCap = n;
            else if (a == "--graph-cap") args.graph.stateCap = n;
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
        engine::Log::Error(error);
        return false;
    }
    auto parsed = ParseLevel(*text, &error);
    if (!parsed) {
        engine::Log::Error(path + ": " + error);
        return false;
    }
    level = std::move(*parsed);
    return true;
}

int Verify(const Args& args) {
    if (args.paths.empty()) return Usage("verify needs at least one directory or file");
    const auto files = CollectLevelFiles(args.paths);
    if (files.empty()) {
        engine::Log::Error("no level files (*.txt) found");
        return 1;
    }
    // One thread per CPU the process may use: more only compete for the same cores and hold more searches' memory.
    const unsigned threads = args.threads ? args.threads : UsableCpus();
    const auto reports = VerifyAll(files, args.options, threads, &args.graph);
    bool failed = false;
    for (const auto& r : reports) failed |= r.status == LevelReport::Status::fail;
    if (args.json) {
        std::printf("%s", ReportJson(reports).c_str());
        return failed ? 1 : 0;
    }
    for (const auto& r : reports) std::printf("%s\n", r.Line().c_str());
    std::printf("%s", Summary(reports).c_str());
    for (const Target& t : Targets(reports)) std::printf("%s\n", t.Line().c_str());
    return failed ? 1 : 0;
}

int Solve(const Args& args) {
    if (args.paths.size() != 1) return Usage("solve takes exactly one level file");
    Level level;
    if (!ReadLevel(args.paths[0], level)) return 1;
    std::string error;
    auto board = CompileBoard(level, &error);
    if (!board) {
        engine::Log::Error(args.paths[0] + ": " + error);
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
    // Draws from the parsed level without compiling a board, so a level that solve rejects at that
    // step can still be looked at.
    std::printf("%s  %dx%d%s%s\n%s", args.paths[0].c_str(), level.levelWidth, level.levelHeight,
                level.name.empty() ? "" : "  name: ", level.name.c_str(), DrawBoard(level).c_str());
    return 0;
}

// Every level is checked as the game will check its download, so a feed never lists a level players cannot open.
int Feed(int argc, char** argv) {
    WeeklyMetaMaster feed;
    feed.timeBetweenAds = 10.f;
    feed.adCoinReward = 2;
    std::string out = "weeklymetadata";
    std::vector<std::string> words;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" || a == "--interval" || a == "--reward") {
            if (i + 1 >= argc || !*argv[i + 1]) return Usage(a + " needs a value");
            const std::string v = argv[++i];
            const char* end = v.data() + v.size();
            if (a == "--out") {
                out = v;
            } else if (a == "--interval") {
                float minutes = 0;
                auto [ptr, ec] = std::from_chars(v.data(), end, minutes);
                if (ec != std::errc() || ptr != end || !AdIntervalAccepted(minutes))
                    return Usage("--interval needs minutes from 0 to a week (10080)");
                feed.timeBetweenAds = minutes;
            } else {
                int coins = 0;
                auto [ptr, ec] = std::from_chars(v.data(), end, coins);
                if (ec != std::errc() || ptr != end || !AdCoinRewardAccepted(coins))
                    return Usage("--reward needs a whole number of coins from 0 to 100");
                feed.adCoinReward = coins;
            }
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            return Usage("unknown option " + a);
        } else {
            words.push_back(a);
        }
    }
    if (words.empty() || words.size() % 3 != 0) return Usage("feed needs LEVEL NAME LINK for every level");
    bool failed = false;
    for (std::size_t i = 0; i < words.size(); i += 3) {
        const std::string& file = words[i];
        std::filesystem::path p(file);
        const std::string key = p.extension() == ".txt" ? p.stem().string() : p.filename().string();
        Level level;
        if (!ReadLevel(file, level)) {
            failed = true;
            continue;
        }
        if (!IsPlainFileName(key)) {
            engine::Log::Error(file + ": \"" + key +
                               "\" cannot be a weekly file name (letters, digits, _ - . only, at most 64, no leading dot)");
            failed = true;
        }
        if (words[i + 2].rfind("https://", 0) != 0) {
            engine::Log::Error(file + ": the link \"" + words[i + 2] + "\" is not an https:// address");
            failed = true;
        }
        for (const auto& listed : feed.data)
            if (listed.filename == key) {
                engine::Log::Error(file + ": \"" + key + "\" is listed twice");
                failed = true;
            }
        feed.data.push_back({key, words[i + 1], words[i + 2]});
    }
    if (failed) {
        engine::Log::Error("no feed written");
        return 1;
    }
    const std::string text = WriteWeeklyFeed(feed);
    // Never through a planted link or over a device: the target is a regular file or nothing yet.
    std::string error;
    if (!engine::WriteFileAtomically(out, text, &error)) {
        engine::Log::Error(error);
        return 1;
    }
    std::printf("%s: %zu levels, %s bytes\n", out.c_str(), feed.data.size(), std::to_string(text.size()).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetProgram("quorvel-levels");
    if (argc < 2) return Usage("no command given");
    const std::string command = argv[1];
    if (command == "--version") {
        std::printf("quorvel-levels %s\n", QUORVEL_VERSION);
        return 0;
    }
    // "help", "help CMD" and "CMD --help" answer on stdout.
    if (IsHelp(command)) {
        if (argc == 2) {
            std::fputs(UsageText().c_str(), stdout);
            return 0;
        }
        const CommandHelp* help = FindCommand(argv[2]);
        if (!help || argc > 3) return Usage(std::string("help: no command named ") + argv[2]);
        std::printf("usage:\n%s", help->text);
        return 0;
    }
    const CommandHelp* known = FindCommand(command);
    if (!known) return Usage("unknown command " + command);
    for (int i = 2; i < argc; ++i)
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            std::printf("usage:\n%s", known->text);
            return 0;
        }
    if (command == "feed") return Feed(argc, argv);
    Args args;
    std::string problem;
    if (!ParseArgs(argc, argv, args, problem)) return Usage(problem);
    if (command == "verify") return Verify(args);
    if (command == "solve") return Solve(args);
    return Show(args);
}
