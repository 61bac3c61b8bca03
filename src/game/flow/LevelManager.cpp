// Level changes: the loader reads the file named by the catalogue into the level state, then the board scene
// is (re)built.
#include "game/flow/LevelManager.h"

#include <filesystem>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "leveldoc/Level.h"
#include "game/core/LevelData.h"
#include "leveldoc/PlainName.h"
#include "game/core/LevelNameData.h"
#include "game/core/SceneNames.h"
#include "game/flow/GameManager.h"
#include "game/save/Settings.h"

namespace quorvel {

LevelManager& LevelManager::Instance() {
    static LevelManager instance;
    return instance;
}

bool LevelManager::LoadJSON(const std::string& fileName, bool weekly, bool* missing) {
    if (missing) *missing = false;
    if (weekly) {
        // A key names one file inside the levels folder; anything that could reach elsewhere is refused.
        if (!IsPlainFileName(fileName)) {
            engine::Log::Error("Weekly level '" + fileName + "' is not a plain file name; not reading it");
            if (missing) *missing = true;
            return false;
        }
        const std::filesystem::path path =
            std::filesystem::path(engine::Platform::PersistentDataPath()) / "levels" / fileName;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            engine::Log::Error("Fatal error");
            if (missing) *missing = true;
            return false;
        }
        std::string why;
        const auto text = ReadLevelFile(path.string(), &why);
        if (!text) {
            engine::Log::Error("Level '" + fileName + "' cannot be loaded: " + why);
            return false;
        }
        return LoadFromText(fileName, *text);
    }
    const auto text = engine::Resources::LoadText("levels/" + fileName);
    if (!text) {
        engine::Log::Error("Level '" + fileName + "' cannot be loaded: there is no level resource \"levels/" +
                           fileName + "\"");
        return false;
    }
    return LoadFromText(fileName, *text);
}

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
    LevelData& data = LevelData::Instance();
    std::optional<Level> level = ParseNamed(key, text, error);
    if (!level) return false;  // the board in play stays as it was
    // The board being left (the editor's, when it test-plays) must leave nothing in the level's lists: its
    // touch tiles stayed in the solution, so each counted twice and the touch door never opened.
    data.ClearDataForNextLevel();
    data.TakeLevel(std::move(*level));
    std::string name = data.CurrentLevel.name.empty() ? key : data.CurrentLevel.name;
    outsideLevel = OutsideLevel{key, std::move(name), text};
    return true;
}

void LevelManager::ReplayOutsideLevel() {
    if (!outsideLevel) return;
    if (auto* game = GameManager::Instance()) game->Inbetweenlevels = true;
    LevelData::Instance().ClearDataForNextLevel();
    std::string error;
    if (!LoadFromText(outsideLevel->key, outsideLevel->text, &error)) return;
    engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
}

bool LevelManager::LoadLevel(const std::string& key) {
    bool missing = false;
    if (LoadJSON(key, Pack == LevelPack::Weekly, &missing)) return true;
    // A weekly level that is not on the device (or whose key names no file) sends the player back to
    // pack choice; a built-in level that cannot be read keeps the current scene.
    if (missing) engine::SceneManager::LoadScene(SceneNames::MobilePackSelect);
    return false;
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
    if (!LoadLevel(entry->first)) return;
    if (UseMobileScenes()) engine::SceneManager::LoadScene(SceneNames::GameMobile);
}

void LevelManager::ReplayLevel() {
    if (outsideLevel) {
        ReplayOutsideLevel();
        return;
    }
    if (auto* game = GameManager::Instance()) game->Inbetweenlevels = true;
    LevelData::Instance().ClearDataForNextLevel();
    const LevelMap& pack = LevelNameData::Instance().GetLevelPack(Pack);
    if (currentLevelIndex < 0 || currentLevelIndex >= pack.Count() || !LoadLevel(pack.KeyAt(currentLevelIndex))) return;
    engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
}

void LevelManager::GoToNextLevel() {
    ++currentLevelIndex;
    if (auto* game = GameManager::Instance()) game->Inbetweenlevels = true;
    LevelData::Instance().ClearDataForNextLevel();
    const LevelMap& pack = LevelNameData::Instance().GetLevelPack(Pack);
    if (currentLevelIndex < pack.Count()) {
        if (!LoadLevel(pack.KeyAt(currentLevelIndex))) return;
        engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
        return;
    }
    engine::SceneManager::LoadScene(UseMobileScenes() ? SceneNames::MobilePackSelect : SceneNames::DesktopPackSelect);
}

}  // namespace quorvel
