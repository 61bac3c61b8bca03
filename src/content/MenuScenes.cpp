// The menu scenes' registry: the main menu's entries, the services view and the scene names. Each screen is
// built in its own file under content/menus.
#include "content/MenuScenes.h"

#include "engine/Platform.h"
#include "engine/Scene.h"
#include "game/core/SceneNames.h"
#include "game/services/PlayGames.h"
#include "game/ui/MenuParts.h"

namespace quorvel::content {

// The list can be changed by its callers, and BuildMainMenu reads it on every build, so a change
// shows the next time the menu opens. An entry either names a scene or carries an action; when it
// has an action, the scene name is not used.
std::vector<MainMenuEntry>& MainMenuEntries() {
    static std::vector<MainMenuEntry> entries = {
        {"Faces", SceneNames::Faces, {}, false},
        {"Settings", SceneNames::Settings, {}, false},
        {"Achievements", "", [] { UIShowAchievements().ShowAchievements(); }, false},
        {"Leaderboards", "", [] { UIShowLeaderboards().ShowLeaderboards(); }, false},
        {"Quit", "", [] { engine::Platform::Quit(); }, true},
    };
    return entries;
}

// Its callbacks may be unset, so each reader tests one before calling it and falls back to signed
// out, locked or no score.
ServicesView& LocalServicesView() {
    static ServicesView view;
    return view;
}

std::string& AdvertGameId() {
    static std::string id;
    return id;
}

void RegisterMenuScenes() {
    NoteOffer::OfferedThisRun() = false;
    engine::SceneManager::Register(SceneNames::MainMenu, BuildMainMenu);
    engine::SceneManager::Register(SceneNames::MobilePackSelect, BuildPackSelect);
    engine::SceneManager::Register(SceneNames::DesktopPackSelect, BuildPackSelect);
    engine::SceneManager::Register(SceneNames::MobileLevelSelect, BuildLevelSelect);
    engine::SceneManager::Register(SceneNames::DesktopLevelSelect, BuildLevelSelect);
    engine::SceneManager::Register(SceneNames::Settings, BuildSettings);
    engine::SceneManager::Register(SceneNames::Faces, BuildFaceShop);
    engine::SceneManager::Register(SceneNames::Achievements, BuildAchievements);
    engine::SceneManager::Register(SceneNames::Leaderboards, BuildLeaderboards);
}

}  // namespace quorvel::content
