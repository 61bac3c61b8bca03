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

// The token as a scene component: what the level state looks up to reset it, without naming the Player.
class PlayerComponent : public engine::Component, public IPlayer {};

}  // namespace quorvel
