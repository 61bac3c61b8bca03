// The rulebook of a move: which moves are valid, taking queued moves, the push slide and undo.
#pragma once

#include <vector>

#include "engine/Routine.h"
#include "game/core/IPlayer.h"
#include "leveldoc/Tiles.h"

namespace quorvel {

// The four direction keys in one frame (W/up, D/right, S/down, A/left), indexed by Direction's value.
// The token reads them from the input; tests write them directly.
struct DirectionKeys {
    bool held[4] = {};      // down now
    bool pressed[4] = {};   // down now, or went down this frame (a tap between two frames counts)
    bool released[4] = {};  // went up this frame

    bool Held(Direction d) const { return d != Direction::none && held[static_cast<int>(d)]; }
    bool Pressed(Direction d) const { return d != Direction::none && pressed[static_cast<int>(d)]; }
    bool Released(Direction d) const { return d != Direction::none && released[static_cast<int>(d)]; }
};

class PlayerController {
public:
    explicit PlayerController(IPlayer* player_in);

    // Keyboard moves from this frame's keys, then takes the queued move; true when a move was taken.
    bool HandleMovement(const DirectionKeys& keys = {});
    // Counts and records the move now; the next HandleMovement takes it.
    void QueueMove(Direction direction_in, bool touchControls);
    // Empties the list and fills it with the valid moves in the order down, up, left, right.
    std::vector<Direction>& CheckAllDirectionsValid(std::vector<Direction>& directions);
    // The colour rule for the neighbour in that direction.
    bool CheckColorMatchOrBlank(Direction direction_in);
    // Whether the token could be set down on the cell: a kind it may stand on, the colour rule and, on a
    // push tile, the push rule. What a move onto the cell checks beyond the move's own conditions; a
    // teleporter linked to a cell without a teleporter sends the token there only when this holds.
    bool CanEnter(int x, int y);
    // The push slide: start it on the token's component with StartRoutine. Carries the token one cell.
    engine::Routine PushMove(Direction direction);
    void UndoOneMove();
    void DisableIndicators();

    IPlayer* Player() const { return player; }

private:
    void QueueMovement(const DirectionKeys& keys);
    bool MovePlayer();
    bool IsValidMove(Direction direction_in);
    bool IsValidOption(Direction direction_in);
    bool CheckColorMatchOrBlankByPos(int x, int y);
    bool CheckPushValid(Direction direction_in);
    bool CheckPushValidAt(int cx, int cy);

    IPlayer* player;
};

}  // namespace quorvel
