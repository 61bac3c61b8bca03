// What a board object answers to the rules: core asks through this and never names a board class.
#pragma once

#include "engine/Component.h"
#include "leveldoc/Tiles.h"

namespace quorvel {

// The part of every interactive board object that the movement rules and the level state read: its cell,
// its kind, and a few answers that only some kinds give (the defaults are those of every other kind).
class BoardObject : public engine::Component {
public:
    int Y = 0;  // row, 0 = bottom
    int X = 0;  // column, 0 = left
    // The kind the object was made for; a level reset writes it back when it revives the object.
    quorvel::TileID TileID = quorvel::TileID::normal;

    // Push tiles: where the tile sends the token on.
    virtual Direction PushDirection() const { return Direction::none; }

    // Touch tiles: one half for a single tile, two (left, right) for a double; none for other kinds.
    virtual int TouchHalves() const { return 0; }
    virtual TouchColor TouchSolutionColor(int /*half*/) const { return TouchColor::off; }
    virtual bool TouchHalfLit(int /*half*/) const { return false; }
    // Counts as done for the touch puzzle.
    virtual bool TouchCorrect() const { return true; }
    // An undo takes back the light a token of this colour gave.
    virtual void TakeBackTouch(TouchColor /*tokenColor*/) {}
    // Dark again, as at the level's start.
    virtual void ResetTouch() {}

    // The touch door: opened by the solved puzzle, closed again when a reset or an undo unsolves it.
    virtual void OpenTouchDoor() {}
    virtual void CloseTouchDoor() {}

    // Teleporters: the cell the token is sent to (the editor's links).
    virtual void LinkTo(int /*destination*/) {}

    // A teleporter has just put the token on this cell: whatever the object last saw, the next step sees
    // an arrival (the token can leave and be sent back between two of its steps).
    virtual void TokenDelivered() {}
};

}  // namespace quorvel
