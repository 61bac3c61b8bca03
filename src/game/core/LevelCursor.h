// The level cursor as the floors below flow reach it (the board loader, the music): the pack in play, the
// editor flag, the level loader and the mark that a fresh board waits for its first move. Flow's
// LevelManager, the one cursor of the program, installs these as the program starts; with an entry empty the
// caller does without it (the Easy pack, not the editor, nothing loaded).
#pragma once

#include <functional>
#include <string>

#include "leveldoc/LevelPack.h"

namespace quorvel {

struct LevelCursor {
    std::function<LevelPack()> CurrentPack;
    std::function<bool()> EditorOpen;
    std::function<void(bool open)> SetEditorOpen;
    // Loads the shipped level of that key into LevelData; false (after a log line) when it cannot.
    std::function<bool(const std::string& key)> LoadLevel;
    // A play board is up: the level clock stands at zero until the first move.
    std::function<void()> BoardUp;

    LevelPack Pack() const { return CurrentPack ? CurrentPack() : LevelPack::Easy; }
    bool Editor() const { return EditorOpen && EditorOpen(); }
    void Editor(bool open) const {
        if (SetEditorOpen) SetEditorOpen(open);
    }
    bool Load(const std::string& key) const { return LoadLevel && LoadLevel(key); }
    void PlayBoardUp() const {
        if (BoardUp) BoardUp();
    }

    // The cursor of this program.
    static LevelCursor& Current() {
        static LevelCursor cursor;
        return cursor;
    }
};

}  // namespace quorvel
