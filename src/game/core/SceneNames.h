// The names the game's scenes are registered and loaded under; every scene change and check uses these.
#pragma once

namespace quorvel::SceneNames {

inline constexpr const char* MainMenu = "MainMenu";
inline constexpr const char* MobilePackSelect = "MobilePackSelect";
inline constexpr const char* DesktopPackSelect = "DesktopPackSelect";
inline constexpr const char* MobileLevelSelect = "MobileLevelSelect";
inline constexpr const char* DesktopLevelSelect = "DesktopLevelSelect";
inline constexpr const char* GameMobile = "GameMobile";   // play on phones, and everywhere with MOBILE_DEBUG
inline constexpr const char* Experimental = "Experimental";  // play on desktop
inline constexpr const char* Editor = "Editor";
// The menu screens beside pack and level choice.
inline constexpr const char* Settings = "Settings";
inline constexpr const char* Faces = "Faces";
inline constexpr const char* Achievements = "Achievements";
inline constexpr const char* Leaderboards = "Leaderboards";

}  // namespace quorvel::SceneNames
