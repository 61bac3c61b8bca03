// quorvel --headless: one level played from a move string through the real play scene, without a window.
#include "app/HeadlessReplay.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <memory>

#include "app/ScriptRunner.h"
#include "app/Startup.h"
#include "content/Content.h"
#include "content/MoveReplay.h"
#include "content/Sounds.h"
#include "engine/Harness.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/core/LevelNameData.h"
#include "game/play/PlayPosition.h"
#include "game/save/EncryptedPrefs.h"
#include "game/save/SaveManager.h"
#include "platform/BuildSettings.h"
#include "platform/crypto/NettleCipher.h"

namespace quorvel::app {

namespace {

constexpr int kUsage = 2;  // bad arguments, an unreadable level or a bad move string
constexpr int kFailed = 1;

const char* kHelp =
    "usage: quorvel --headless (--level-file PATH | --level KEY) [--moves SEQUENCE] [--data-dir DIR] [--hint]\n"
    "  plays the level without a window at 60 frames a second and prints one line of JSON:\n"
    "  {\"completed\":..,\"x\":..,\"y\":..,\"moves\":..,\"color\":..,\"keys\":..,\"touchCorrect\":..,\n"
    "   \"touchTotal\":..,\"stuck\":..,\"time\":..}\n"
    "  SEQUENCE: U D L R move (the W S A D keys), Z undoes (E), X resets (R)\n"
    "  --level-file PATH  a level document anywhere on disk\n"
    "  --level KEY        a level of a pack (for example Introduction, or a downloaded weekly level with\n"
    "                     --data-dir); its progress is stored\n"
    "  --data-dir DIR     keep progress in DIR's store; without it nothing is stored past the run (a level\n"
    "                     file's result is never stored; its settings and coins come from DIR)\n"
    "  --hint             add \"hint\": the next move of a shortest solution from where play ended (U D L R),\n"
    "                     or null when no solution exists from there (undo is needed); it costs nothing here\n"

    "   or: quorvel --headless --script FILE [--data-dir DIR] [--level KEY | --level-file PATH]\n"
    "  runs a script through the real scenes (see quorvel --help); exit status 3 names the failing line\n";

struct ReplayOptions {
    std::string levelFile, levelKey, moves, dataDir;
    bool help = false;
    bool hint = false;
};

int Fail(const std::string& message, int code) {
    engine::Log::SetProgram("quorvel --headless");
    engine::Log::Error(message);
    return code;
}

std::string TemporaryDataDir() {
    namespace fs = std::filesystem;
    std::random_device seed;
    std::error_code ec;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path dir = fs::temp_directory_path(ec) / ("quorvel-script-" + std::to_string(seed()));
        if (fs::create_directory(dir, ec)) return dir.string();
    }
    return {};
}

void RemoveTemporaryDataDir(const std::string& dir) {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
}

// Empty on success, else the one-line reason.
std::string Parse(const std::vector<std::string>& args, ReplayOptions& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            out = args[++i];
            return true;
        };
        if (a == "--headless") continue;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--hint") {
            o.hint = true;
        } else if (a == "--level-file" || a == "--level" || a == "--moves" || a == "--data-dir") {
            std::string& slot = a == "--level-file" ? o.levelFile
                                : a == "--level"    ? o.levelKey
                                : a == "--moves"    ? o.moves
                                                    : o.dataDir;
            if (!value(slot)) return a + " needs a value";
            if (slot.empty() && a != "--moves") return a + " needs a value";
        } else {
            return "unknown argument '" + a + "' (see quorvel --headless --help)";
        }
    }
    if (o.help) return {};
    if (o.levelFile.empty() == o.levelKey.empty()) return "give exactly one of --level-file PATH and --level KEY";
    return {};
}

// quorvel --headless --script FILE [--data-dir DIR] [--level KEY | --level-file PATH]
int RunHeadlessScript(const std::vector<std::string>& args) {
    std::string script, dataDir, levelKey, levelFile;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") continue;
        std::string* slot = a == "--script" ? &script : a == "--data-dir" ? &dataDir : a == "--level" ? &levelKey
                          : a == "--level-file" ? &levelFile : nullptr;
        if (!slot) return Fail("unknown argument '" + a + "' with --script (see quorvel --headless --help)", kUsage);
        if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0)
            return Fail(a + " needs a value", kUsage);
        *slot = args[++i];
    }
    if (!levelKey.empty() && !levelFile.empty()) return Fail("--level and --level-file exclude each other", kUsage);
    ScriptRunner runner;
    std::string error;
    // A script that cannot be read is a usage mistake; a line that is wrong fails as a script line does.
    if (!runner.Load(script, &error))
        return Fail(error, error.rfind("script line", 0) == 0 ? ScriptRunner::kFailed : kUsage);

    if (!engine::Log::Verbose()) engine::Log::SetMinimumEchoLevel(engine::LogLevel::Error);
    Startup startup;
    std::unique_ptr<platform::NettleCipher> cipher;
    StartupOptions start;
    start.dataDir = dataDir;
    start.silent = true;  // nothing is heard: the sounds' lengths are enough
    if (dataDir.empty()) {
        // No data folder: a fresh one that goes with the run, so a script never touches the player's progress.
        start.dataDir = TemporaryDataDir();
        if (start.dataDir.empty()) return Fail("cannot make a temporary data folder", kFailed);
    }
    if (!startup.Begin(start, &error)) return Fail(error, startup.AnotherCopy() ? kUsage : kFailed);

    int status = 0;
    {
        engine::Harness harness(1.f / 60.f);
        if (levelKey.empty() && levelFile.empty()) {
            OpenMainMenu();
        } else if (!OpenFirstLevel(levelKey, levelFile, &error)) {
            status = Fail(error, kUsage);
        }
        if (status == 0) {
            while (runner.BeforeFrame()) {
                harness.Frame();
                runner.AfterFrame();
            }
            if (runner.Status() != 0) status = Fail(runner.Message(), runner.Status());
        }
        engine::SceneManager::Reset();
    }
    startup.End();
    if (dataDir.empty()) RemoveTemporaryDataDir(start.dataDir);
    return status;
}

// The summary with the hint for where play ended; false when the search stopped before it could decide.
bool AddHint(std::string& json, bool completed) {
    std::string hint = "null";
    bool decided = true;
    if (!completed) {
        std::string error;
        const auto snapshot = SnapshotOfPlay(&error);
        if (!snapshot) {
            Fail("no hint: " + error, kFailed);
            decided = false;
        } else {
            const solver::Hint h = solver::NextMove(snapshot->board, snapshot->state);
            if (h.kind == solver::Hint::Kind::move) hint = std::string("\"") + solver::MoveChar(h.move) + "\"";
            if (h.kind == solver::Hint::Kind::unknown) {
                Fail("no hint: the search reached its bound before finding a solution or proving there is none", kFailed);
                decided = false;
            }
        }
    }
    json.insert(json.size() - 1, ",\"hint\":" + hint);
    return decided;
}

}  // namespace

int RunHeadlessReplay(const std::vector<std::string>& args) {
    if (std::find(args.begin(), args.end(), "--script") != args.end()) return RunHeadlessScript(args);
    ReplayOptions options;
    if (const std::string error = Parse(args, options); !error.empty()) return Fail(error, kUsage);
    if (options.help) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (auto bad = content::CheckMoves(options.moves)) return Fail(*bad, kUsage);

    // Only errors reach stderr (unless --verbose); stdout carries the one result line.
    if (!engine::Log::Verbose()) engine::Log::SetMinimumEchoLevel(engine::LogLevel::Error);

    // With a data folder the real start-up opens its store; without one the game keeps its settings in the
    // engine's in-memory store, so a replay never touches the player's progress.
    Startup startup;
    std::string error;
    StartupOptions start;
    start.dataDir = options.dataDir;
    start.inMemory = options.dataDir.empty();
    start.silent = true;  // nothing is heard: the sounds' lengths are enough
    if (!startup.Begin(start, &error)) return Fail(error, startup.AnotherCopy() ? kUsage : kFailed);
    // The game plays on without saving; a replay asked to keep its progress has nothing to do then.
    if (!startup.StoreNotice().empty()) return Fail(startup.StoreNotice(), kFailed);

    int status = 0;
    {
        engine::Harness harness(1.f / 60.f);
        if (!OpenFirstLevel(options.levelKey, options.levelFile, &error)) {
            status = Fail(error, kUsage);
        } else {
            content::MoveReplay replay(harness);
            if (!replay.WaitUntilReady()) {
                status = Fail("the board did not become ready", kFailed);
            } else {
                replay.Settle();
                replay.Play(options.moves);
                const content::ReplayState end = replay.Finish();
                std::string json = content::ToJson(end);
                if (options.hint && !AddHint(json, end.completed)) status = kFailed;
                std::printf("%s\n", json.c_str());
                // A result that did not reach the store is a failed run, not a success with a log line.
                if (EncryptedPrefs::FailedWrites() > 0)
                    status = Fail("the progress could not be stored in " + options.dataDir, kFailed);
            }
        }
        engine::SceneManager::Reset();
    }
    startup.End();
    return status;
}

}  // namespace quorvel::app
