// The one doorway between scenes: every scene change of the game passes here, and each clears the level
// state of the board being left, so that no scene starts with another board's keys, objects or stacks.
#pragma once

#include <string>

#include "leveldoc/Level.h"

namespace quorvel {

class SceneDoor {
public:
    // Clears the level state (LevelData::ClearDataForNextLevel), then loads the scene at the end of the frame.
    static void Go(const std::string& scene);
    // The same into a board scene with its level: the level is taken after the clearing, so that it keeps
    // its own teleporter links.
    static void Go(const std::string& scene, Level next);
    // The same at once rather than at the end of the frame: for start-up and programs before their loop.
    static void GoNow(const std::string& scene);
    // A level change that keeps the scene (a level chosen without the mobile scenes): the same clearing
    // before the level is taken, and no load.
    static void Stay(Level next);
    // The play scene of this platform: "GameMobile" with the mobile scenes, else "Experimental".
    static const char* PlayScene();
};

}  // namespace quorvel
