// Base of every interactive board object: its cell, its tile kind and the token it watches.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "game/core/BoardObject.h"
#include "game/core/IPlayer.h"
#include "leveldoc/Tiles.h"

namespace quorvel {

// Board objects poll: each compares the token's logical cell with its own once per frame and reacts on
// arrival. Consumed ones are deactivated, not destroyed, so a level reset can revive them.
// Its cell and kind (X, Y, TileID) and what it answers to the rules come from BoardObject.
class Trigger : public BoardObject {
public:
    // The token, as core's player interface: the board never names the Player.
    engine::Ref<PlayerComponent> playerRef;

    // Looks the token up (push and touch tiles replace this with their own creation step).
    void Awake() override;
    // Looks the token up again when it is missing.
    void Update() override;
    // The token stands on this cell.
    virtual bool CheckCollision();

    void Setup(int x_in, int y_in, quorvel::TileID id);

protected:
    // The token, looked up when the reference is empty (also an inactive one: the board may be built
    // before the token is shown).
    PlayerComponent* FindPlayer();
    // The trigger's own cell index.
    int CellIndex() const;
    // Ends the level: the token leaves the board and LevelSolved carries the result to whoever shows it.
    void ShowCompletion();
    // The level's result is already shown (the board may be up again for the celebration).
    static bool LevelDone();
    // A touch tile found the puzzle solved: in the editor or on a level with a goal only the puzzle sound
    // plays; otherwise the puzzle completes the level.
    void TouchPuzzleSolved();
    // The current board scene is the level editor.
    static bool EditorMode();
};

}  // namespace quorvel
