// The simple board objects: goal, key, key door, touch door and colour drop.
#pragma once

#include "game/board/Trigger.h"

namespace quorvel {

// Ends the level when the token arrives (in the editor it sends the token back to the spawn).
class Goal : public Trigger {
public:
    void Update() override;
};

// Gives one key and disappears.
class Key : public Trigger {
public:
    void Update() override;
};

// Opens (and disappears) when the token stands next to it holding a key.
class KeyDoor : public Trigger {
public:
    void Update() override;
    // The token is on one of the four orthogonal neighbours.
    bool CheckCollision() override;

private:
    // Shut key doors beside the token at lower cells than this one.
    int ShutDoorsBelow() const;
};

// Opened by the touch puzzle.
class TouchDoor : public Trigger {
public:
    void Update() override {}
    // Outside the editor: hides the door and makes its cell floor.
    void DestroyDoor();
    // Makes the cell a touch door again and shows it.
    void ReEnableDoor();
    void OpenTouchDoor() override { DestroyDoor(); }
    void CloseTouchDoor() override { ReEnableDoor(); }
};

// Recolours the token on every arrival and records the colour for undo.
class TouchDrop : public Trigger {
public:
    bool playerInside = false;
    TouchColor DropColor = TouchColor::off;

    void Setup(int x_in, int y_in, TouchColor color_in, quorvel::TileID id);
    void Update() override;
    void TokenDelivered() override { playerInside = false; }
};

}  // namespace quorvel
