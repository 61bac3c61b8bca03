// The level cursor: the pack being played, the current level, the editor flag, and level changes.
#pragma once

#include <string>

#include "game/flow/LevelPack.h"

namespace quorvel {

class LevelManager {
public:
    static LevelManager& Instance();

    LevelPack Pack = LevelPack::Easy;
    bool editorMode = false;
    int currentLevelIndex = 0;

    bool LevelEditorMode() const { return editorMode; }
    void LevelEditorMode(bool on) { editorMode = on; }
    int CurrentLevelIndex() const { return currentLevelIndex; }
    void CurrentLevelIndex(int index) { currentLevelIndex = index; }
    // The display name at the current position; empty when the position lies outside the pack.
    std::string CurrentLevelName() const;
    // The file key at the current position; empty outside the pack.
    std::string CurrentLevelKey() const;

    // Loads the level at index of the current pack and, with the mobile scenes, switches to "GameMobile".
    void ChangeLevel(int index);
    // The next level of the pack on a fresh board, or back to pack choice after the last one.
    void GoToNextLevel();

    // Scene names by platform: the mobile ones on a mobile device or with MOBILE_DEBUG.
    static bool UseMobileScenes();

private:
    LevelManager() = default;
};

}  // namespace quorvel
