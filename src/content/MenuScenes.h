// The menu scenes: main menu, pack choice, level choice, settings, face shop, achievements and leaderboards,
// and the menu parts of the play screen (tutorial card, pause menu, keyboard and gamepad).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Scene.h"

namespace quorvel {
class LevelCompleteHandler;
}

namespace quorvel::content {

// One entry of the main menu. Entries show in the order added; desktopOnly ones only off mobile.
struct MainMenuEntry {
    std::string caption;
    std::string scene;                 // loaded when pressed (unless action is set)
    std::function<void()> action;      // instead of a scene
    bool desktopOnly = false;
};
// The entries after Play; other screens add theirs here before the menu is first built.
std::vector<MainMenuEntry>& MainMenuEntries();

// What the local game-services stand-in holds, for its screens (the app connects them).
struct ServicesView {
    std::function<bool(const std::string& id)> isUnlocked;
    std::function<std::optional<std::int64_t>(const std::string& id)> bestScore;
    std::function<bool()> signedIn;
};
ServicesView& LocalServicesView();
// The advertising identifier handed to Initialization (a build setting the app fills in).
std::string& AdvertGameId();

void BuildMainMenu(engine::Scene& scene);
void BuildPackSelect(engine::Scene& scene);
void BuildLevelSelect(engine::Scene& scene);
void BuildSettings(engine::Scene& scene);
void BuildFaceShop(engine::Scene& scene);
void BuildAchievements(engine::Scene& scene);
void BuildLeaderboards(engine::Scene& scene);

// The test advert of the local stand-in: a plain card over the current screen until it is closed.
void ShowPlaceholderAdvert();

// Registers the menu scenes under their names ("MainMenu", "MobilePackSelect" and "DesktopPackSelect",
// "MobileLevelSelect" and "DesktopLevelSelect", "Settings", "Faces", "Achievements", "Leaderboards").
void RegisterMenuScenes();

// The play screen's menu parts: the tutorial card, the pause menu's entries, focus navigation over the
// completion and pause panels, and the gamepad's play buttons.
void AddPlayMenuParts(engine::Scene& scene, LevelCompleteHandler* completion);

}  // namespace quorvel::content
