// Stored progress on screen: the level buttons' best scores, the current level's best, pack totals and counts.
#pragma once

#include "engine/Component.h"
#include "leveldoc/LevelPack.h"

namespace quorvel::engine {
class Text;
}

namespace quorvel {

// Fills the level buttons' best time and moves (UIManager's TimerText and TurnCountText).
class DisplayScores : public engine::Component {
public:
    void Awake() override;
    void Start() override { UpdateScores(); }
    void UpdateScores();
};

// Best time of the level being played, or "N/A".
class PreviousTime : public engine::Component {
public:
    engine::Text* text = nullptr;
    void Start() override;
};

// Best moves of the level being played, or "N/A".
class PreviousTurns : public engine::Component {
public:
    engine::Text* text = nullptr;
    void Start() override;
};

class UITotalPackTime : public engine::Component {
public:
    LevelPack pack = LevelPack::Easy;
    engine::Text* timeText = nullptr;
    void Start() override;
};

class UITotalPackTurns : public engine::Component {
public:
    LevelPack pack = LevelPack::Easy;
    engine::Text* timeText = nullptr;
    void Start() override;
};

// "7/30": completed levels of the pack over its size.
class UINLevelsComplete : public engine::Component {
public:
    LevelPack pack = LevelPack::Easy;
    engine::Text* levelsCompleteText = nullptr;
    void Start() override;
};

// The current pack's name.
class UIPackDisplay : public engine::Component {
public:
    void Start() override;
};

}  // namespace quorvel
