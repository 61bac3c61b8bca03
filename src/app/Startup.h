// Start-up shared by the windowed game and the headless replay: assets, data folder, store, content.
#pragma once

#include <memory>
#include <string>

#include "engine/KeyValueStore.h"

namespace quorvel::platform {
class SqliteStore;
class FolderLock;
class NettleCipher;
class LocalAdverts;
class LocalGameServices;
}  // namespace quorvel::platform

namespace quorvel::app {

struct StartupOptions {
    // The folder for progress and downloads; empty means the per-user default.
    std::string dataDir;
    // The assets folder (holding levels/); empty means FindAssetsRoot().
    std::string assetsRoot;
    // Register the music tracks too (their notes; the samples are made as they play).
    bool music = true;
    // A run that plays nothing (headless): the effects as silent clips of their lengths, so that what plays
    // and for how long is as in a real run, without making a sample; no music.
    bool silent = false;
    // The local advert stand-in pretends an advert is ready and shows a placeholder card (for watching the
    // pacing on desktop; QUORVEL_TEST_ADVERTS=1 turns it on too).
    bool testAdverts = false;
    // No data folder at all: progress and settings live in memory and go with the run (replays that must
    // never touch the player's progress). dataDir is ignored then.
    bool inMemory = false;
    // The weekly feed's address; empty means the build's (which may be empty too: then nothing is fetched).
    std::string feed;
};

// The assets folder: the installed share/quorvel/assets next to the program's folder, or "assets" beside the
// program, else the build's source-tree assets, else "assets" in the working folder. Empty when none holds a
// levels/ folder.
std::string FindAssetsRoot();

// Installs SDL's reader of shipped files and their folders: the given assets folder (FindAssetsRoot() when
// empty) and the build's own. Begin does it; the game does it sooner, to load its pictures while the window
// opens. The folder found goes to *root; false, with the reason, when it holds no levels.
bool PrepareShippedFiles(const std::string& assetsRoot, std::string* root, std::string* error);

// What start-up opened and shut-down must release. Begin and End mirror each other; End runs on destruction.
class Startup {
public:
    Startup();
    ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    // Sets the assets root and the data folder, opens the store and its cipher and hands them to the game,
    // registers the content (pictures, templates, scenes) and the sound clips. False with a one-line reason
    // when the assets cannot be found or another copy of the game holds the store. A store that cannot be
    // written (read-only folder, full disk) does not stop the game: it plays on without saving, and
    // StoreNotice() says why, for the player.
    bool Begin(const StartupOptions& options, std::string* error);
    // The game forgets the store, then the store closes. Harmless when Begin never ran or failed.
    void End();

    const std::string& DataDir() const { return dataDir_; }
    platform::LocalGameServices* GameServices() const { return gameServices_.get(); }
    platform::LocalAdverts* Adverts() const { return adverts_.get(); }
    const std::string& AssetsRoot() const { return assetsRoot_; }
    // Begin failed because another copy of the game is using the data folder (the caller exits with 2).
    bool AnotherCopy() const { return anotherCopy_; }
    // Empty when progress is saved; else one sentence for the screen.
    const std::string& StoreNotice() const { return storeNotice_; }

private:
    bool OpenStore(const StartupOptions& options, std::string* error);
    void InstallServices(const StartupOptions& options);
    std::unique_ptr<platform::FolderLock> lock_;  // released last
    std::unique_ptr<platform::NettleCipher> cipher_;
    std::unique_ptr<platform::SqliteStore> store_;
    std::unique_ptr<quorvel::engine::IKeyValueStore> unsaved_;  // stands in when the store cannot be written
    std::string storeNotice_;
    std::unique_ptr<platform::LocalAdverts> adverts_;
    std::unique_ptr<platform::LocalGameServices> gameServices_;
    std::string dataDir_;
    std::string assetsRoot_;
    bool begun_ = false;
    bool anotherCopy_ = false;
};

// The game's settings from the build and the command line: the hint's price, and the editor's level folder
// (levelsDir when given, else beside the game's own levels in a source tree, else in the data folder) and
// debug readouts.
void ConfigureGame(const Startup& startup, const std::string& levelsDir, bool debugReadouts);

// Where play begins: the play scene on the level named by its key (levelKey, from the built-in packs), on a
// level document file (levelFile), or, with both empty, on the player's current level (Easy level 1 on a
// fresh install). False with a one-line reason when the level cannot be found or read.
bool OpenFirstLevel(const std::string& levelKey, const std::string& levelFile, std::string* error);
// The main menu, the first scene of a run without a level option.
void OpenMainMenu();

// The window changed size: the board's camera is fitted again (the labels follow by themselves).
void FollowResize();

}  // namespace quorvel::app
