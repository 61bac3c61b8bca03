// Teleporter: puts the token at once on its destination teleporter's cell.
#pragma once

#include "game/board/Trigger.h"

namespace quorvel {

class Teleporter : public Trigger {
public:
    // The token is here and must not be sent on until it has left.
    bool PlayerInside = false;
    // Cell index of the destination; 0 means none (so cell 0 is never a destination).
    int DestinationTeleporterIndex = 0;

    // Takes its destination from the level's links and registers in LevelData.Teleporters.
    void Setup(int x_in, int y_in, int index_in, quorvel::TileID id);
    void Start() override;
    void Update() override;
    void LinkTo(int destination) override { DestinationTeleporterIndex = destination; }
};

}  // namespace quorvel
