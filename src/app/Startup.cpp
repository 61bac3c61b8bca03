// Start-up shared by the window and the headless replay: assets root, data folder, store, content, sounds,
// and the choice of the first level.
#include "app/Startup.h"

#include "leveldoc/Level.h"


#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/Content.h"
#include "content/MenuScenes.h"
#include "content/MoveReplay.h"
#include "content/Sounds.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/ShippedFiles.h"
#include "game/board/CameraResize.h"
#include "game/core/LevelData.h"
#include "game/core/LevelNameData.h"
#include "game/core/SceneNames.h"
#include "game/editor/EditorFiles.h"
#include "game/editor/EditorWidgets.h"
#include "game/flow/LevelManager.h"
#include "game/flow/RunState.h"
#include "game/flow/SceneDoor.h"
#include "game/play/PlayHint.h"
#include "game/save/EncryptedPrefs.h"
#include "game/save/SaveManager.h"
#include "game/save/StoreNotice.h"
#include "game/ui/MenuWidgets.h"
#include "game/weekly/WeeklyLevelMetadataGenerator.h"
#include "game/weekly/WeeklyLevelMetadataReader.h"
#include "platform/BuildSettings.h"
#include "platform/Paths.h"
#include "platform/ads/LocalAdverts.h"
#include "platform/gameservices/LocalGameServices.h"
#include "platform/crypto/NettleCipher.h"
#include "platform/sdl/SdlFiles.h"
#include "platform/store/FolderLock.h"
#include "platform/store/SqliteStore.h"

namespace quorvel::app {

namespace fs = std::filesystem;

namespace {

bool HasLevels(const fs::path& root) {
    std::error_code ec;
    return !root.empty() && fs::is_directory(root / "levels", ec);
}

// The folder with what the build added to the assets (the font): the assets folder itself once installed,
// else the build's own.
std::string BuiltAssetsRoot(const std::string& assetsRoot) {
    std::error_code ec;
    if (fs::is_directory(fs::path(assetsRoot) / "fonts", ec)) return assetsRoot;
#ifdef QUORVEL_BUILT_ASSETS_DIR
    return QUORVEL_BUILT_ASSETS_DIR;
#else
    return assetsRoot;
#endif
}

// A level key names a file in the assets' levels folder: plain names only, so that it cannot reach
// anywhere else on disk.
bool PlainLevelKey(const std::string& key) {
    if (key.empty() || key.size() > 100 || key == "." || key == "..") return false;
    for (char c : key)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' || c == '.')) return false;
    return key.find("..") == std::string::npos;
}

// Applies the scene change that ChangeLevel requested, so that the first frame already plays it.
bool OpenPlayScene() {
    // Without the mobile scenes ChangeLevel keeps the scene: the play scene opens on the level it took.
    if (!engine::SceneManager::LoadPending()) SceneDoor::Go(SceneNames::GameMobile, LevelData::Instance().CurrentLevel);
    engine::SceneManager::ApplyPendingLoad();
    return true;
}

}  // namespace

std::string FindAssetsRoot() {
    // Beside the program first, so that an installed copy plays its own levels even while the source tree
    // it was built from still exists; then the source tree (runs from the build folder); then the working folder.
    std::vector<fs::path> candidates;
    if (const std::string base = platform::ProgramFolder(); !base.empty()) {
        const fs::path exe(base);
#ifdef QUORVEL_INSTALLED_ASSETS
        candidates.push_back(exe / QUORVEL_INSTALLED_ASSETS);
#else
        candidates.push_back(exe / ".." / "share" / "quorvel" / "assets");
#endif
        candidates.push_back(exe / "assets");
    }
#ifdef QUORVEL_ASSETS_DIR
    candidates.emplace_back(QUORVEL_ASSETS_DIR);
#endif
    candidates.emplace_back("assets");
    for (const fs::path& c : candidates)
        if (HasLevels(c)) {
            std::error_code ec;
            const fs::path absolute = fs::absolute(c, ec);
            return (ec ? c : absolute).lexically_normal().string();
        }
    return {};
}

bool PrepareShippedFiles(const std::string& assetsRoot, std::string* root, std::string* error) {
    static bool prepared = false;  // SDL's reader installed
#if defined(__ANDROID__)
    // On a phone the shipped files are the APK's assets, named relative to its root: no folder to look for.
    *root = assetsRoot;
#else
    *root = assetsRoot.empty() ? FindAssetsRoot() : assetsRoot;
    if (!HasLevels(*root)) {
        if (error) *error = "cannot find the game's assets (a folder \"assets\" holding levels/)";
        return false;
    }
#endif
#if defined(__ANDROID__)
    const std::vector<std::string> roots = {*root};
#else
    const std::vector<std::string> roots = {*root, BuiltAssetsRoot(*root)};
#endif
    // Unchanged: a worker may be reading the pictures through them right now.
    if (prepared && engine::ShippedFiles::Roots() == roots) return true;
    // Every shipped file (levels, pictures, font) is read through SDL, which sees inside an APK.
    platform::InstallShippedFileReader();
    engine::ShippedFiles::SetRoots(roots);
    prepared = true;
    return true;
}

Startup::Startup() = default;
Startup::~Startup() { End(); }

bool Startup::Begin(const StartupOptions& options, std::string* error) {
    End();
    anotherCopy_ = false;
    if (!PrepareShippedFiles(options.assetsRoot, &assetsRoot_, error)) return false;
    // The password and salt are build settings; the cipher keeps them to itself.
    cipher_ = std::make_unique<platform::NettleCipher>(platform::build::StorePassword(), platform::build::StoreSalt());
    storeNotice_.clear();
    if (options.inMemory) {
        dataDir_.clear();
        unsaved_ = std::make_unique<engine::MemoryKeyValueStore>();
    } else if (!OpenStore(options, error)) {
        return false;
    }
    engine::Prefs::SetStore(store_ ? static_cast<quorvel::engine::IKeyValueStore*>(store_.get()) : unsaved_.get());
    EncryptedPrefs::Init(cipher_.get());
    WeeklyLevelMetadataReader::DefaultFeedAddress() = options.feed.empty() ? platform::build::WeeklyFeedUrl() : options.feed;
    WeeklyLevelMetadataGenerator::DefaultLevelLink() = platform::build::WeeklyLevelUrl();
    // The catalogue reads the weekly feed from the data folder, which is only known now; every Engine made
    // from here on resets the run the same way.
    InstallRunReset();
    engine::ResetRun();
    begun_ = true;

    content::RegisterContent();
    if (options.silent)
        content::RegisterSilentSounds();
    else
        content::RegisterSounds(options.music);
    InstallServices(options);
    return true;
}

bool Startup::OpenStore(const StartupOptions& options, std::string* error) {
    dataDir_ = options.dataDir.empty() ? platform::DefaultDataDir() : options.dataDir;
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    if (!fs::is_directory(dataDir_, ec)) {
        *error = "cannot use the data folder " + dataDir_;
        return false;
    }
    engine::Platform::SetPersistentDataPath(dataDir_);

    // Held until End: a second copy on the same folder would play on stale progress and overwrite it.
    lock_ = std::make_unique<platform::FolderLock>(dataDir_);
    if (lock_->Result() == platform::FolderLock::State::Taken) {
        *error = "another copy of the game is using " + dataDir_;
        anotherCopy_ = true;
        lock_.reset();
        cipher_.reset();
        return false;
    }

    store_ = std::make_unique<platform::SqliteStore>(dataDir_);
    if (!store_->IsOpen()) {
        using Problem = platform::SqliteStore::Problem;
        const Problem problem = store_->OpenProblem();
        if (problem == Problem::Locked) {
            *error = "another copy of the game is using " + dataDir_;
            anotherCopy_ = true;
            store_.reset();
            lock_.reset();
            cipher_.reset();
            return false;
        }
        // Nothing can be kept, but nothing is lost by playing: the store on disk stays as it is.
        storeNotice_ = problem == Problem::ReadOnly ? StoreProblemNotice(StoreProblem::ReadOnly, dataDir_, store_->OpenError())
                       : problem == Problem::Full   ? StoreProblemNotice(StoreProblem::Full, dataDir_)
                                                    : StoreProblemNotice(StoreProblem::NotOpened, dataDir_, store_->OpenError());
        engine::Log::Error(storeNotice_);
        store_.reset();
        unsaved_ = std::make_unique<engine::MemoryKeyValueStore>();
    } else if (!store_->MovedAsidePath().empty()) {
        engine::Log::Warning("The save store was damaged; it was moved aside to " + store_->MovedAsidePath() +
                             " and a new one started");
    }
    return true;
}

void Startup::InstallServices(const StartupOptions& options) {
    const char* env = std::getenv("QUORVEL_TEST_ADVERTS");
    const bool testAdverts = options.testAdverts || (env && std::string(env) == "1");
    adverts_ = std::make_unique<platform::LocalAdverts>(testAdverts);
    adverts_->onShow = [] { content::ShowPlaceholderAdvert(); };
    gameServices_ = std::make_unique<platform::LocalGameServices>(engine::Prefs::Store(), cipher_.get());
    // The stand-in's screens are the game's own scenes.
    gameServices_->onShowAchievements = [] { SceneDoor::Go(SceneNames::Achievements); };
    gameServices_->onShowLeaderboards = [] { SceneDoor::Go(SceneNames::Leaderboards); };
    engine::Services::SetAdverts(adverts_.get());
    engine::Services::SetGameServices(gameServices_.get());
    platform::LocalGameServices* services = gameServices_.get();
    content::LocalServicesView() = {
        [services](const std::string& id) { return services->IsUnlocked(id); },
        [services](const std::string& id) { return services->BestScore(id); },
        [services] { return services->IsAuthenticated(); },
    };
    content::AdvertGameId() = platform::build::AdsGameId();
    MenuLinks::ApplicationId() = platform::build::ApplicationId();
    MenuLinks::PlayStorePrefix() = platform::build::PlayStoreLink();
    MenuLinks::AmazonStorePrefix() = platform::build::AmazonStoreLink();
    MenuLinks::CommunityInvite() = platform::build::CommunityLink();
}

void Startup::End() {
    if (!begun_) return;
    begun_ = false;
    content::LocalServicesView() = {};
    engine::Services::SetAdverts(nullptr);
    engine::Services::SetGameServices(nullptr);
    gameServices_.reset();
    adverts_.reset();
    engine::ResetRun();
    engine::SetRunReset(nullptr);
    EncryptedPrefs::Init(nullptr);
    engine::Prefs::SetStore(nullptr);
    store_.reset();
    unsaved_.reset();
    cipher_.reset();
    lock_.reset();
}

void ConfigureGame(const Startup& startup, const std::string& levelsDir, bool debugReadouts) {
    PlayHint::Price() = platform::build::HintPrice();
    EditorDebugReadouts() = debugReadouts;
    // A build run from its source tree saves the editor's levels among the game's own. A phone's assets are
    // inside its APK: never a source tree.
    EditorFolders& folders = EditorFolders::Current();
    folders.development = false;
#if defined(QUORVEL_ASSETS_DIR) && !defined(__ANDROID__)
    std::error_code ec;
    folders.development = fs::equivalent(startup.AssetsRoot(), QUORVEL_ASSETS_DIR, ec);
#endif
    folders.levels = !levelsDir.empty()     ? levelsDir
                     : folders.development ? startup.AssetsRoot() + "/levels"
                                           : startup.DataDir() + "/levels";
    folders.shownAs = folders.development && levelsDir.empty() ? "assets/levels" : folders.levels;
    if (!levelsDir.empty()) folders.development = false;
}

bool OpenFirstLevel(const std::string& levelKey, const std::string& levelFile, std::string* error) {
    // The first start pays the first-run gift whichever way the game is opened (it comes with the first load
    // of the save); a level straight from the command line would otherwise start without it.
    SaveManager::Instance().LoadScoresIntoManager();
    LevelManager& levels = LevelManager::Instance();
    const LevelNameData& catalogue = LevelNameData::Instance();
    // The Weekly pack last: it is built from the stored feed, so a built-in key always wins.
    const LevelPack packs[] = {LevelPack::Easy, LevelPack::Medium, LevelPack::Hard, LevelPack::Bonus, LevelPack::Weekly};

    if (!levelFile.empty()) {
        std::string why;
        const auto text = ReadLevelFile(levelFile, &why);
        if (!text) {
            *error = "cannot read the level file: " + why;
            return false;
        }
        const std::string key = fs::path(levelFile).stem().string();
        if (!levels.PlayOutsidePacks(key, *text, error)) return false;
        return OpenPlayScene();
    }

    if (!levelKey.empty()) {
        if (!PlainLevelKey(levelKey)) {
            *error = "'" + levelKey + "' is not a level name";
            return false;
        }
        for (LevelPack pack : packs) {
            const int index = catalogue.GetLevelPack(pack).IndexOf(levelKey);
            if (index < 0) continue;
            levels.Pack = pack;
            levels.ChangeLevel(index);
            if (!engine::SceneManager::LoadPending()) {
                *error = "level '" + levelKey + "' cannot be read (see the log above)";
                return false;
            }
            return OpenPlayScene();
        }
        // Not in a pack, but shipped (a level being made): playable all the same, outside the packs.
        const auto text = engine::Resources::LoadText("levels/" + levelKey);
        if (!text) {
            *error = "there is no level named '" + levelKey + "' in " + engine::Resources::AssetsRoot() + "/levels";
            return false;
        }
        if (!levels.PlayOutsidePacks(levelKey, *text, error)) return false;
        return OpenPlayScene();
    }

    // The player's current level: the first one not completed yet, Easy first. A finished game starts over.
    SaveManager& save = SaveManager::Instance();
    save.LoadScoresIntoManager();
    auto completed = [&](const std::string& key) {
        if (!save.Completed) return false;
        const auto it = save.Completed->find(key);
        return it != save.Completed->end() && it->second;
    };
    for (LevelPack pack : {LevelPack::Easy, LevelPack::Medium, LevelPack::Hard}) {
        const LevelMap& map = catalogue.GetLevelPack(pack);
        for (int i = 0; i < map.Count(); ++i) {
            if (completed(map.KeyAt(i))) continue;
            levels.Pack = pack;
            levels.ChangeLevel(i);
            if (!engine::SceneManager::LoadPending()) {
                *error = "level '" + map.KeyAt(i) + "' cannot be read (see the log above)";
                return false;
            }
            return OpenPlayScene();
        }
    }
    levels.Pack = LevelPack::Easy;
    levels.ChangeLevel(0);
    if (!engine::SceneManager::LoadPending()) {
        *error = "the first level cannot be read (see the log above)";
        return false;
    }
    return OpenPlayScene();
}

void OpenMainMenu() {
    SceneDoor::GoNow(SceneNames::MainMenu);
}

void FollowResize() {
    if (auto* fit = engine::ActiveScene().FindObjectOfType<CameraResize>()) fit->ResizeCamera();
}

}  // namespace quorvel::app
