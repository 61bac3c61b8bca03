// The trigger base: finding the token, arrival on the cell, and the shared end of a level.
#include "game/board/Trigger.h"

#include "engine/Scene.h"
#include "game/core/BoardEvents.h"
#include "game/core/LevelData.h"
#include "game/core/RuleHooks.h"

namespace quorvel {

PlayerComponent* Trigger::FindPlayer() {
    if (!playerRef) playerRef = FindObjectOfType<PlayerComponent>(true);
    return playerRef.Get();
}

void Trigger::Awake() { FindPlayer(); }

void Trigger::Update() { FindPlayer(); }

bool Trigger::CheckCollision() {
    const PlayerComponent* player = FindPlayer();
    return player && player->X() == X && player->Y() == Y;
}

void Trigger::Setup(int x_in, int y_in, quorvel::TileID id) {
    X = x_in;
    Y = y_in;
    TileID = id;
}

int Trigger::CellIndex() const { return X + Y * LevelData::Instance().LevelWidth; }

bool Trigger::EditorMode() { return RuleHooks::Current().Editor(); }

bool Trigger::LevelDone() { return RuleHooks::Current().ResultOnShow(); }

void Trigger::ShowCompletion() {
    // Once per level: the board stays up for the celebration with the token still on the goal.
    if (LevelDone()) return;
    const LevelData& data = LevelData::Instance();
    if (PlayerComponent* player = FindPlayer()) player->LeaveBoard();
    LevelSolved.Invoke(data.PlayerMoves, data.Timer);
}

void Trigger::TouchPuzzleSolved() {
    if (EditorMode() || LevelData::Instance().GoalIndex != 0) {
        RuleHooks::Current().Sound(RuleSound::touchPuzzleComplete);
        return;
    }
    ShowCompletion();
}

}  // namespace quorvel
