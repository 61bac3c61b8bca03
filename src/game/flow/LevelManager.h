// The level cursor: the pack being played, the current level, the editor flag, and level changes.
#pragma once

#include <optional>
#include <string>

#include "leveldoc/Level.h"
#include "leveldoc/LevelPack.h"

namespace quorvel {

class LevelManager {
public:
    static LevelManager& Instance();

    LevelPack Pack = LevelPack::Easy;
    bool editorMode = false;
    int currentLevelIndex = 0;

    // A level played outside the packs (a level file of one's own, or a shipped level in no pack): shown by
    // its own name, replayed from its own document, and never stored as progress of a pack position.
    struct OutsideLevel {
        std::string key, name, text;
    };
    std::optional<OutsideLevel> outsideLevel;
    // Opens the play scene on the document, marked as outside the packs; false with a reason (and nothing
    // changed) when the text is no level.
    bool PlayOutsidePacks(const std::string& key, const std::string& text, std::string* error);
    // The outside level again on a fresh board, in the current scene.
    void ReplayOutsideLevel();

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
    // The level just played, from its start again (a level outside the packs included).
    void ReplayLevel();

    // The level loader. Reads the level document named by the key, from the resources or (weekly) the
    // persistent data folder, and hands it to LevelData. On any fault logs one line, leaves the level state as
    // it was and returns false; *missing (when given) tells a weekly level that is not there (or has a key
    // that names no file) from one that is unreadable. Where play goes after a fault is the caller's choice.
    static bool LoadJSON(const std::string& fileName, bool weekly, bool* missing = nullptr);
    // The reading half of LoadJSON: the level document, or nullopt after the same log line; nothing taken.
    static std::optional<Level> ReadLevel(const std::string& fileName, bool weekly, bool* missing = nullptr);
    // The same for a document already read (a level file named on the command line, the editor's text). The
    // fault, if any, goes to *error when given, else to the log.
    static bool LoadFromText(const std::string& fileName, const std::string& text, std::string* error = nullptr);

    // Scene names by platform: the mobile ones on a mobile device or with MOBILE_DEBUG.
    static bool UseMobileScenes();

private:
    LevelManager() = default;
    // Reads the level of the current pack; nullopt (after any scene change a fault asks for) when it cannot
    // be played.
    std::optional<Level> LevelOfPack(const std::string& key);
};

}  // namespace quorvel
