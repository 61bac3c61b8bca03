// Level changes: the loader reads the file named by the catalogue into the level state, then the board scene
// is (re)built.
#include "game/flow/LevelManager.h"

#include <filesystem>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "leveldoc/Level.h"
#include "game/core/LevelCursor.h"
#include "game/core/LevelData.h"
#include "leveldoc/PlainName.h"
#include "game/core/LevelNameData.h"
#include "game/core/SceneNames.h"
#include "game/flow/GameManager.h"
#include "game/flow/SceneDoor.h"
#include "game/save/Settings.h"

namespace quorvel {

LevelManager& LevelManager::Instance() {
    static LevelManager instance;
    return instance;
}

namespace {

// This is the one level cursor of the program, so the floors below flow reach it from the start (the run reset
// leaves these alone: they hold no state of their own).
[[maybe_unused]] const bool cursorInstalled = [] {
    LevelCursor& cursor = LevelCursor::Current();
    cursor.CurrentPack = [] { return LevelManager::Instance().Pack; };
    cursor.EditorOpen = [] { return LevelManager::Instance().LevelEditorMode(); };
    cursor.SetEditorOpen = [](bool open) { LevelManager::Instance().LevelEditorMode(open); };
    cursor.LoadLevel = [](const std::string& key) { return LevelManager::LoadJSON(key, false); };
    cursor.BoardUp = [] {
        if (auto* game = GameManager::Instance()) game->Inbetweenlevels = true;
    };
    return true;
}();

}  // namespace

namespace {

// The level in the text, or nullopt with the message said (into error, else to the log).
std::optional<Level> ParseNamed(const std::string& fileName, const std::string& text, std::string* error) {
    std::string why;
    std::optional<Level> level = ParseLevel(text, &why);
    if (!level) {
        const std::string message = "Level '" + fileName + "' cannot be loaded: " + why;
        if (error)
            *error = message;
        else
            engine::Log::Error(message);
    }
    return level;
}

}  // namespace

std::optional<Level> LevelManager::ReadLevel(const std::string& fileName, bool weekly, bool* missing) {
    if (missing) *missing = false;
    if (weekly) {
        // A key names one file inside the levels folder; anything that could reach elsewhere is refused.
        if (!IsPlainFileName(fileName)) {
            engine::Log::Error("Weekly level '" + fileName + "' is not a plain file name; not reading it");
            if (missing) *missing = true;
            return std::nullopt;
        }
        const std::filesystem::path path =
            std::filesystem::path(engine::Platform::PersistentDataPath()) / "levels" / fileName;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            engine::Log::Error("Fatal error");
            if (missing) *missing = true;
            return std::nullopt;
        }
        std::string why;
        const auto text = ReadLevelFile(path.string(), &why);
        if (!text) {
            engine::Log::Error("Level '" + fileName + "' cannot be loaded: " + why);
            return std::nullopt;
        }
        return ParseNamed(fileName, *text, nullptr);
    }
    const auto text = engine::Resources::LoadText("levels/" + fileName);
    if (!text) {
        engine::Log::Error("Level '" + fileName + "' cannot be loaded: there is no level resource \"levels/" +
                           fileName + "\"");
        return std::nullopt;
    }
    return ParseNamed(fileName, *text, nullptr);
}

bool LevelManager::LoadJSON(const std::string& fileName, bool weekly, bool* missing) {
    std::optional<Level> level = ReadLevel(fileName, weekly, missing);
    if (!level) return false;
    LevelData::Instance().TakeLevel(std::move(*level));
    return true;
}

bool LevelManager::LoadFromText(const std::string& fileName, const std::string& text, std::string* error) {
    std::optional<Level> level = ParseNamed(fileName, text, error);
    if (!level) return false;
    LevelData::Instance().TakeLevel(std::move(*level));
    return true;
}

bool LevelManager::UseMobileScenes() { return engine::Platform::IsMobile() || Settings::MOBILE_DEBUG; }

std::string LevelManager::CurrentLevelName() const {
    const auto* entry = LevelNameData::Instance().GetLevelPack(Pack).At(currentLevelIndex);
    return entry ? entry->second : std::string();
}

std::string LevelManager::CurrentLevelKey() const {
    return LevelNameData::Instance().GetLevelPack(Pack).KeyAt(currentLevelIndex);
}

bool LevelManager::PlayOutsidePacks(const std::string& key, const std::string& text, std::string* error) {
    std::optional<Level> level = ParseNamed(key, text, error);
    if (!level) return false;  // the board in play stays as it was
    std::string name = level->name.empty() ? key : level->name;
    outsideLevel = OutsideLevel{key, std::move(name), text};
    // The board being left (the editor's, when it test-plays) leaves nothing in the level's lists: the door
    // clears them, else its touch tiles would count twice and the touch door never open.
    SceneDoor::Go(SceneDoor::PlayScene(), std::move(*level));
    return true;
}

void LevelManager::ReplayOutsideLevel() {
    if (!outsideLevel) return;
    if (auto* game = GameManager::Instance()) game->Inbetweenlevels = true;
    std::optional<Level> level = ParseNamed(outsideLevel->key, outsideLevel->text, nullptr);
    if (!level) return;
    SceneDoor::Go(engine::SceneManager::ActiveSceneName(), std::move(*level));
}

std::optional<Level> LevelManager::LevelOfPack(const std::string& key) {
    bool missing = false;
    std::optional<Level> level = ReadLevel(key, Pack == LevelPack::Weekly, &missing);
    // A weekly level that is not on the device (or whose key names no file) sends the player back to
    // pack choice; a built-in level that cannot be read keeps the current scene and its board.
    if (!level && missing) SceneDoor::Go(SceneNames::MobilePackSelect);
    return level;
}

void LevelManager::ChangeLevel(int index) {
    outsideLevel.reset();
    currentLevelIndex = index;
    const auto* entry = LevelNameData::Instance().GetLevelPack(Pack).At(index);
    if (!entry) {
        // Callers check the position; an invalid one changes no scene rather than loading nothing.
        engine::Log::Error("No level " + std::to_string(index + 1) + " in pack " + LevelPackName(Pack));
        return;
    }
    std::optional<Level> level = LevelOfPack(entry->first);
    if (!level) return;
    if (UseMobileScenes()) {
        SceneDoor::Go(SceneNames::GameMobile, std::move(*level));
        return;
    }
    // Without the mobile scenes a level change keeps the scene.
    SceneDoor::Stay(std::move(*level));
}

void LevelManager::ReplayLevel() {
    if (outsideLevel) {
        ReplayOutsideLevel();
        return;
    }
    if (auto* game = GameManager::Instance()) game->Inbetweenlevels = true;
    const LevelMap& pack = LevelNameData::Instance().GetLevelPack(Pack);
    if (currentLevelIndex < 0 || currentLevelIndex >= pack.Count()) return;
    std::optional<Level> level = LevelOfPack(pack.KeyAt(currentLevelIndex));
    if (!level) return;
    SceneDoor::Go(engine::SceneManager::ActiveSceneName(), std::move(*level));
}

void LevelManager::GoToNextLevel() {
    ++currentLevelIndex;
    if (auto* game = GameManager::Instance()) game->Inbetweenlevels = true;
    const LevelMap& pack = LevelNameData::Instance().GetLevelPack(Pack);
    if (currentLevelIndex < pack.Count()) {
        std::optional<Level> level = LevelOfPack(pack.KeyAt(currentLevelIndex));
        if (!level) return;
        SceneDoor::Go(engine::SceneManager::ActiveSceneName(), std::move(*level));
        return;
    }
    SceneDoor::Go(UseMobileScenes() ? SceneNames::MobilePackSelect : SceneNames::DesktopPackSelect);
}

}  // namespace quorvel
