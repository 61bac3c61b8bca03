// Taken keys, opened doors and the touch door write floor into the level buffer; the board objects keep
// the kinds they were made for, so the level as loaded is put back from them.
#include "game/play/PlayPosition.h"

#include "engine/Scene.h"
#include "game/board/SimpleTriggers.h"
#include "game/board/TouchTile.h"
#include "game/board/TouchTileDouble.h"
#include "game/core/LevelData.h"
#include "game/player/Player.h"

namespace quorvel {

namespace {
template <class T>
T* On(engine::GameObject* o) {
    return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace

std::optional<solver::Board> BoardOfLevel(std::string* error) {
    return solver::CompilePlayable(LevelData::Instance().CurrentLevel, error);
}

std::optional<PlaySnapshot> SnapshotOfPlay(std::string* error) {
    LevelData& data = LevelData::Instance();
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return std::nullopt;
    };
    const Player* player = engine::ActiveScene().FindObjectOfType<Player>(true);
    if (!player || !player->playerSpawned || data.LevelWidth <= 0) return fail("there is no token on a board");

    Level level = data.CurrentLevel;
    solver::Position p;
    p.cell = player->x + player->y * data.LevelWidth;
    p.color = player->color;
    {
        for (const auto& [index, ref] : data.Triggers) {
            engine::GameObject* o = ref.Get();
            const auto* trigger = On<Trigger>(o);
            if (!trigger || index < 0 || index >= static_cast<int>(level.levelDataBuffer.size())) continue;
            level.levelDataBuffer[static_cast<std::size_t>(index)] = static_cast<int>(trigger->TileID);
            const bool gone = !o->ActiveSelf();
            if (On<Key>(o) && gone) p.keysTaken.push_back(index);
            if (On<KeyDoor>(o) && gone) p.doorsOpened.push_back(index);
            if (const auto* t = On<TouchTile>(o); t && t->Lit) p.litSingles.push_back(index);
            if (const auto* t = On<TouchTileDouble>(o)) {
                if (t->LeftLit) p.litLeft.push_back(index);
                if (t->RightLit) p.litRight.push_back(index);
            }
        }
    }
    if (const auto* door = data.TouchDoor.Get())
        p.touchDoorOpen = !door->GetGameObject()->ActiveSelf();

    std::string why;
    auto board = solver::CompilePlayable(level, &why);
    if (!board) {
        if (error) *error = why;
        return std::nullopt;
    }
    auto state = solver::StateOf(*board, p, &why);
    if (!state) {
        if (error) *error = why;
        return std::nullopt;
    }
    return PlaySnapshot{std::move(*board), *state};
}

}  // namespace quorvel
