// Level changes: the level state loads the file named by the catalogue, then the board scene is (re)built.
#include "game/flow/LevelManager.h"

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "game/core/LevelData.h"
#include "game/core/LevelNameData.h"
#include "game/core/SceneNames.h"
#include "game/flow/GameManager.h"
#include "game/save/Settings.h"

namespace quorvel {

LevelManager& LevelManager::Instance() {
    static LevelManager instance;
    return instance;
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
    if (!data.LoadFromText(key, text, error)) return false;
    std::string name = data.CurrentLevel.name.empty() ? key : data.CurrentLevel.name;
    outsideLevel = OutsideLevel{key, std::move(name), text};
    return true;
}

void LevelManager::ReplayOutsideLevel() {
    if (!outsideLevel) return;
    if (auto* game = GameManager::Instance()) game->Inbetweenlevels = true;
    LevelData::Instance().ClearDataForNextLevel();
    std::string error;
    if (!LevelData::Instance().LoadFromText(outsideLevel->key, outsideLevel->text, &error)) return;
    engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
}

bool LevelManager::LoadLevel(const std::string& key) {
    bool missing = false;
    if (LevelData::Instance().LoadJSON(key, Pack == LevelPack::Weekly, &missing)) return true;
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
