// The token as the movement rules see it: its cell, keys, colour, queued move and slide state.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/Component.h"
#include "leveldoc/Tiles.h"


namespace quorvel {

// Each member is a read accessor with a Set... writer beside it. The token (Player) implements it;
// tests implement it with a plain struct so the rules can be checked without a scene.
class IPlayer {
public:
    virtual ~IPlayer() = default;

    virtual int X() const = 0;
    virtual void SetX(int value) = 0;
    virtual int Y() const = 0;
    virtual void SetY(int value) = 0;
    virtual int NumKeys() const = 0;
    virtual void SetNumKeys(int value) = 0;
    virtual TouchColor Color() const = 0;
    virtual void SetColor(TouchColor value) = 0;
    // The move queued and not yet taken; none when idle.
    virtual quorvel::Direction Direction() const = 0;
    virtual void SetDirection(quorvel::Direction value) = 0;
    // Directions open to the keyboard: one leaves when a key moves the token, and returns on release.
    virtual std::vector<quorvel::Direction>& CanMove() = 0;
    virtual engine::GameObject* LeftIndicator() const = 0;
    virtual engine::GameObject* RightIndicator() const = 0;
    virtual engine::GameObject* UpIndicator() const = 0;
    virtual engine::GameObject* DownIndicator() const = 0;
    // How far the picture has slid from the logical cell during a push slide, in cells.
    virtual glm::vec2 PushMoveOffset() const = 0;
    virtual void SetPushMoveOffset(glm::vec2 value) = 0;
    // Cells per slide step.
    virtual float PushMoveSpeed() const = 0;
    virtual void SetPushMoveSpeed(float value) = 0;
    // Set when a slide ends; the token's next frame only clears it.
    virtual bool PushMoveLockMovement() const = 0;
    virtual void SetPushMoveLockMovement(bool value) = 0;
    // The level reset puts the token back on its spawn cell as at the level's start.
    virtual void ResetPlayer() {}
};

// The token as a scene component: what the level state looks up to reset it and what the board objects
// reach it through, without naming the Player. Besides the cell and colour of IPlayer, the few operations
// the board needs.
class PlayerComponent : public engine::Component, public IPlayer {
public:
    // The token has been put on the board (a level without a spawn cell never puts it there).
    virtual bool Spawned() const = 0;
    // Keys and key doors; the key label follows.
    virtual void AddKey() = 0;
    virtual void SubtractKey() = 0;
    // The goal in the editor puts the token back on its spawn cell.
    virtual void SetPosition(int x_in, int y_in) = 0;
    // Push tiles: the slide one cell onward.
    virtual void StartPushMove(quorvel::Direction direction_in) = 0;
    // Drops and teleporters change the options: the indicators are hidden and drawn again.
    virtual void DisableIndicators() = 0;
    virtual int DrawOptions() = 0;
    // Touch tiles: the touch counter follows the puzzle.
    virtual void UpdateTouchCounterText() = 0;
    // Whether the token could be set down on the cell (a teleporter linked to a cell without one).
    virtual bool CanEnter(int x, int y) = 0;
    // The level is over: the move counter shows the last move and the token leaves the board.
    virtual void LeaveBoard() = 0;
};

}  // namespace quorvel
