// A plain token for the movement rules: the IPlayer the controller drives, with no scene object behind it.
#pragma once

#include <vector>

#include "game/core/IPlayer.h"

namespace quorvel::test {

// Keeps the token's whole state in public fields, and the IPlayer accessors read and write them
// directly with no checks or side effects. A test can therefore look at x or y right after the
// controller has moved the token, or assign a new token to start again from (0, 0).
struct TestToken : IPlayer {
    using D = quorvel::Direction;
    int x = 0, y = 0, keys = 0;
    TouchColor color = TouchColor::purple;
    D direction = D::none;
    std::vector<D> canMove{D::up, D::left, D::down, D::right};
    // The indicators stay null unless a test sets them, so rules run on this token must cope with
    // null ones.
    engine::GameObject* up = nullptr;
    engine::GameObject* left = nullptr;
    engine::GameObject* right = nullptr;
    engine::GameObject* down = nullptr;
    glm::vec2 offset{0.f};
    float speed = 0.12f;
    bool lock = false;

    int X() const override { return x; }
    void SetX(int v) override { x = v; }
    int Y() const override { return y; }
    void SetY(int v) override { y = v; }
    int NumKeys() const override { return keys; }
    void SetNumKeys(int v) override { keys = v; }
    TouchColor Color() const override { return color; }
    void SetColor(TouchColor v) override { color = v; }
    // Inside the struct this method's name hides the enum Direction, which is why the types here
    // go through the alias D.
    D Direction() const override { return direction; }
    void SetDirection(D v) override { direction = v; }
    // Returns the list itself, not a copy, so a caller's changes stay in the token.
    std::vector<D>& CanMove() override { return canMove; }
    engine::GameObject* LeftIndicator() const override { return left; }
    engine::GameObject* RightIndicator() const override { return right; }
    engine::GameObject* UpIndicator() const override { return up; }
    engine::GameObject* DownIndicator() const override { return down; }
    glm::vec2 PushMoveOffset() const override { return offset; }
    void SetPushMoveOffset(glm::vec2 v) override { offset = v; }
    float PushMoveSpeed() const override { return speed; }
    void SetPushMoveSpeed(float v) override { speed = v; }
    bool PushMoveLockMovement() const override { return lock; }
    void SetPushMoveLockMovement(bool v) override { lock = v; }
};

}  // namespace quorvel::test
