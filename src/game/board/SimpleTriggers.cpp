// Goal, key, key door, touch door and colour drop.
#include "game/board/SimpleTriggers.h"

#include <utility>

#include "engine/GameObject.h"
#include "game/board/Teleporter.h"
#include "game/core/LevelData.h"
#include "game/core/RuleHooks.h"

namespace quorvel {

// ---- Goal ----------------------------------------------------------------------------------------------

void Goal::Update() {
    if (!CheckCollision()) return;
    if (!EditorMode()) {
        // Reported once: the handler hides the board, and while it is up again to celebrate the level counts
        // as done.
        if (LevelDone()) return;
        RuleHooks::Current().Sound(RuleSound::levelComplete);
        ShowCompletion();
        return;
    }
    const LevelData& data = LevelData::Instance();
    if (data.PlayerSpawnIndex != 0 && data.LevelWidth > 0)
        playerRef->SetPosition(data.PlayerSpawnIndex % data.LevelWidth, data.PlayerSpawnIndex / data.LevelWidth);
}

// ---- Key -----------------------------------------------------------------------------------------------

void Key::Update() {
    // No flag remembers the pickup: a key that stayed active would add another key on each frame
    // the token stands here.
    if (!CheckCollision()) return;
    playerRef->AddKey();
    LevelData::Instance().AddDeadTrigger(CellIndex(), GetGameObject());
}

// ---- KeyDoor -------------------------------------------------------------------------------------------

bool KeyDoor::CheckCollision() {
    const PlayerComponent* p = FindPlayer();
    if (!p) return false;
    const int px = p->X(), py = p->Y();
    const bool beside = (px == X + 1 && py == Y) || (px == X - 1 && py == Y) || (px == X && py == Y + 1) ||
                        (px == X && py == Y - 1);
    if (!beside) return false;
    // A token that has just stepped onto a teleporter is sent on before a door beside it counts it, in
    // whichever order the two run: the door waits until the teleporter has acted (or refused).
    LevelData& data = LevelData::Instance();
    const int cell = px + py * data.LevelWidth;
    if (data.Item(cell) != static_cast<int>(TileID::teleporter)) return true;
    const auto* t = static_cast<const Teleporter*>(data.Teleporters.Get(cell));
    return !(t && t->DestinationTeleporterIndex != 0 && !t->PlayerInside && t->GetGameObject()->ActiveInHierarchy());
}

void KeyDoor::Update() {
    if (!CheckCollision() || playerRef->NumKeys() <= ShutDoorsBelow()) return;
    playerRef->SubtractKey();
    LevelData::Instance().AddDeadTrigger(CellIndex(), GetGameObject());
}

// With fewer keys than shut doors around the token, the doors open lowest cell first, whatever order they
// run in (a door revived by a reset runs after the others): a door waits while the keys are needed by
// the shut doors beside the token at lower cells.
int KeyDoor::ShutDoorsBelow() const {
    const LevelData& data = LevelData::Instance();
    const int px = playerRef->X(), py = playerRef->Y(), own = CellIndex();
    int below = 0;
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int x = px + dx, y = py + dy;
        if (x < 0 || y < 0 || x >= data.LevelWidth || y >= data.LevelHeight) continue;
        const int index = x + y * data.LevelWidth;
        below += index < own && data.Item(index) == static_cast<int>(TileID::keyDoor);
    }
    return below;
}

// ---- TouchDoor -----------------------------------------------------------------------------------------

void TouchDoor::DestroyDoor() {
    if (EditorMode()) return;
    GetGameObject()->SetActive(false);
    LevelData::Instance().SetItem(CellIndex(), static_cast<int>(TileID::normal));
}

// Unlike DestroyDoor this has no editor test, so it restores the cell and the object in either
// mode.
void TouchDoor::ReEnableDoor() {
    LevelData::Instance().SetItem(CellIndex(), static_cast<int>(TileID::touchDoor));
    GetGameObject()->SetActive(true);
}

// ---- TouchDrop -----------------------------------------------------------------------------------------

void TouchDrop::Setup(int x_in, int y_in, TouchColor color_in, quorvel::TileID id) {
    Trigger::Setup(x_in, y_in, id);
    DropColor = color_in;
}

void TouchDrop::Update() {
    const bool here = CheckCollision();
    if (here && !playerInside) {
        PlayerComponent* player = playerRef.Get();
        if (player->Color() != DropColor) {
            RuleHooks::Current().Sound(RuleSound::colorChange);
            player->SetColor(DropColor);
        }
        // Pushed on every visit, also of the same colour, so undo pops exactly one entry per visit.
        LevelData::Instance().PushColorStack(DropColor);
        player->DisableIndicators();
        player->DrawOptions();
        playerInside = true;
    }
    if (!here) playerInside = false;
}

}  // namespace quorvel
