// Teleporter: sends the arriving token to its destination and marks the destination occupied.
#include "game/board/Teleporter.h"

#include <string>

#include "engine/Log.h"
#include "game/core/LevelData.h"
#include "game/core/RuleHooks.h"

namespace quorvel {

void Teleporter::Setup(int x_in, int y_in, int index_in, quorvel::TileID id) {
    Trigger::Setup(x_in, y_in, id);
    LevelData& data = LevelData::Instance();
    if (const auto& links = data.TeleporterConnections())
        for (const Vector2f& link : *links)
            if (const int to = LinkIndex(link.y); link.x == static_cast<float>(index_in) && to >= 0)
                DestinationTeleporterIndex = to;
    if (!data.Teleporters.Contains(index_in)) data.Teleporters.Add(index_in, this);
}

void Teleporter::Start() { FindPlayer(); }

void Teleporter::Update() {
    const bool here = CheckCollision();
    if (here && DestinationTeleporterIndex != 0 && !PlayerInside) {
        LevelData& data = LevelData::Instance();
        if (DestinationTeleporterIndex < 0 || DestinationTeleporterIndex >= data.Length()) {
            // A link in a bad level file that points off the board: once per arrival, and stay put.
            PlayerInside = true;
            engine::Log::Warning("Teleporter at cell " + std::to_string(CellIndex()) + " leads to cell " +
                                 std::to_string(DestinationTeleporterIndex) + ", which is not on the board");
            return;
        }
        PlayerComponent* player = playerRef.Get();
        const int toX = DestinationTeleporterIndex % data.LevelWidth, toY = DestinationTeleporterIndex / data.LevelWidth;
        const bool toTeleporter = data.LevelDataBuffer()[static_cast<std::size_t>(DestinationTeleporterIndex)] ==
                                  static_cast<int>(TileID::teleporter);
        if (!toTeleporter && !player->CanEnter(toX, toY)) {
            // A link to a cell without a teleporter still sends the token there, but never into a wall, a
            // shut door or a touch tile that refuses its colour: once per arrival, and stay put.
            PlayerInside = true;
            engine::Log::Warning("Teleporter at cell " + std::to_string(CellIndex()) + " leads to cell " +
                                 std::to_string(DestinationTeleporterIndex) + ", where the token cannot stand");
            return;
        }
        RuleHooks::Current().Sound(RuleSound::teleport);
        PlayerInside = true;
        player->SetX(toX);
        player->SetY(toY);
        player->DisableIndicators();
        // Keeps the destination from sending the token straight back; a cell without a teleporter sees the
        // token arrive, even when it was the cell the token has just left.
        if (toTeleporter) {
            if (auto* destination = static_cast<Teleporter*>(data.Teleporters.Get(DestinationTeleporterIndex)))
                destination->PlayerInside = true;
        } else if (auto it = data.Triggers.find(DestinationTeleporterIndex); it != data.Triggers.end() && it->second) {
            if (auto* there = it->second->GetComponent<BoardObject>()) there->TokenDelivered();
        }
        return;
    }
    if (!here) PlayerInside = false;
}

}  // namespace quorvel
