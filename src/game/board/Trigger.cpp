// The trigger base: finding the token, arrival on the cell, and the shared end of a level.
#include "game/board/Trigger.h"

#include "engine/Scene.h"
#include "game/audio/AudioManager.h"
#include "game/core/LevelData.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelCompleteHandler.h"
#include "game/flow/LevelManager.h"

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

bool Trigger::EditorMode() { return LevelManager::Instance().LevelEditorMode(); }

bool Trigger::LevelDone() {
    const GameManager* game = GameManager::Instance();
    return game && game->levelCompleteHandler && game->levelCompleteHandler->Completed;
}

void Trigger::ShowCompletion() {
    // Once per level: the board stays up for the celebration with the token still on the goal.
    if (LevelDone()) return;
    const LevelData& data = LevelData::Instance();
    if (PlayerComponent* player = FindPlayer()) player->LeaveBoard();
    LevelCompleteHandler::LevelDone(data.PlayerMoves, data.Timer);
}

void Trigger::TouchPuzzleSolved() {
    if (EditorMode() || LevelData::Instance().GoalIndex != 0) {
        if (auto* audio = AudioManager::Instance()) audio->Play(audio->touchPuzzleComplete);
        return;
    }
    ShowCompletion();
}

}  // namespace quorvel
