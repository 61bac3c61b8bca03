// The rulebook of a move: which moves are valid, taking queued moves, the push slide and undo.
#pragma once

#include <vector>

#include "engine/Routine.h"
#include "game/core/IPlayer.h"
#include "game/core/Tiles.h"

namespace quorvel {

class PlayerController {
public:
    explicit PlayerController(IPlayer* player_in);

    // Keyboard moves, then takes the queued move; true when a move was taken.
    bool HandleMovement();
    // Counts and records the move now; the next HandleMovement takes it.
    void QueueMove(Direction direction_in, bool touchControls);
    // Empties the list and fills it with the valid moves in the order down, up, left, right.
    std::vector<Direction>& CheckAllDirectionsValid(std::vector<Direction>& directions);
    // The colour rule for the neighbour in that direction.
    bool CheckColorMatchOrBlank(Direction direction_in);
    // The push slide: start it on the token's component with StartRoutine. Carries the token one cell.
    engine::Routine PushMove(Direction direction);
    void UndoOneMove();
    void DisableIndicators();

    IPlayer* Player() const { return player; }

private:
    void QueueMovement();
    bool MovePlayer();
    bool IsValidMove(Direction direction_in);
    bool IsValidOption(Direction direction_in);
    bool CheckColorMatchOrBlankByPos(int x, int y);
    bool CheckPushValid(Direction direction_in);

    IPlayer* player;
};

}  // namespace quorvel
