// The save tools: dump the deciphered store, export progress to a readable file, import it back.
#include "app/SaveCommands.h"

#include <filesystem>
#include <iostream>

#include "engine/Files.h"
#include "engine/Log.h"
#include "game/save/SaveTransfer.h"
#include "leveldoc/Level.h"
#include "platform/BuildSettings.h"
#include "platform/Paths.h"
#include "platform/crypto/NettleCipher.h"
#include "platform/store/FolderLock.h"
#include "platform/store/SqliteStore.h"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

constexpr const char* Usage =
    "usage: quorvel save dump [--data-dir DIR]\n"
    "       quorvel save export FILE [--data-dir DIR]\n"
    "       quorvel save import FILE [--data-dir DIR]\n";

int UsageError(const std::string& why) {
    engine::Log::Error(why);
    std::cerr << Usage;
    return 2;
}

void Report(const std::vector<std::string>& problems) {
    for (const auto& p : problems) engine::Log::Warning(p);
}

}  // namespace

int RunSaveCommand(const std::vector<std::string>& argsIn) {
    std::vector<std::string> args(argsIn);
    engine::Log::SetProgram("quorvel save");
    if (!args.empty() && args.front() == "save") args.erase(args.begin());

    std::string dataDir;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data-dir") {
            if (i + 1 >= args.size() || args[i + 1].empty()) return UsageError("--data-dir needs a folder");
            dataDir = args[++i];
        } else if (args[i].rfind("--data-dir=", 0) == 0) {
            dataDir = args[i].substr(11);
            if (dataDir.empty()) return UsageError("--data-dir needs a folder");
        } else if (args[i] == "--help" || args[i] == "-h") {
            std::cout << Usage;
            return 0;
        } else {
            words.push_back(args[i]);
        }
    }
    if (words.empty()) return UsageError("which command: dump, export or import?");
    const std::string& command = words[0];
    const bool needsFile = command == "export" || command == "import";
    if (command != "dump" && !needsFile) return UsageError("unknown command \"" + command + "\"");
    if (needsFile && words.size() != 2) return UsageError(command + " needs exactly one FILE");
    if (!needsFile && words.size() != 1) return UsageError("dump takes no file");

    // The same per-user folder as the game's own.
    if (dataDir.empty()) dataDir = platform::DefaultDataDir();

    platform::NettleCipher cipher(platform::build::StorePassword(), platform::build::StoreSalt());
    std::vector<std::string> problems;

    if (command == "dump" || command == "export") {
        std::error_code ec;
        if (!fs::exists(fs::path(dataDir) / platform::SqliteStore::FileName, ec)) {
            engine::Log::Warning("no save store in " + dataDir);
            if (command == "dump") {
                std::cout << "{\"plain\":{}}\n";
                return 0;
            }
            return 1;
        }
        // Inspection only: a damaged store is reported, never moved aside or replaced.
        platform::SqliteStore store(dataDir, platform::SqliteStore::ReadOnly{});
        if (!store.IsOpen()) {
            engine::Log::Error("the save store in " + dataDir + " cannot be read (" + store.OpenError() +
                               "); it is left as it is");
            return 1;
        }
        if (command == "dump") {
            std::cout << DumpText(DumpStore(store, cipher, &problems)) << "\n";
            Report(problems);
            return 0;
        }
        std::string error;
        if (!engine::WriteFileAtomically(words[1], ExportProgress(store, cipher, &problems), &error)) {
            engine::Log::Error(error);
            return 1;
        }
        Report(problems);
        std::cerr << "quorvel save: progress written to " << words[1] << "\n";
        return 0;
    }

    // import: read and check the whole file before the store is touched.
    std::string error;
    const auto text = ReadRegularFile(words[1], MaxSaveFileBytes, &error);
    if (!text) {
        engine::Log::Error(error);
        return 1;
    }
    // Import writes: not while the game (or another import) uses the folder.
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    const platform::FolderLock lock(dataDir);
    if (lock.Result() == platform::FolderLock::State::Taken) {
        std::cerr << "quorvel save: another copy of the game is using " << dataDir << "\n";
        return 2;
    }
    platform::SqliteStore store(dataDir);
    if (!store.IsOpen()) {
        engine::Log::Error("the save store in " + dataDir + " cannot be opened (" + store.OpenError() + ")");
        return 1;
    }
    int count = 0;
    if (!ImportProgress(*text, store, cipher, &error, &count)) {
        engine::Log::Error(words[1] + " was not imported: " + error);
        return 1;
    }
    std::cerr << "quorvel save: " << count << " entries imported into " << dataDir << "\n";
    return 0;
}

}  // namespace quorvel
