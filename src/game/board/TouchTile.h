// Single touch tile: lights in the token's colour when it arrives; correct when lit in its solution colour.
#pragma once

#include <memory>

#include "engine/Render.h"
#include "game/board/Trigger.h"

namespace quorvel {

class TouchTile : public Trigger {
public:
    bool PlayerInside = false;
    // Lit since it was last turned dark.
    bool Lit = false;
    TouchColor SolutionColor = TouchColor::off;
    // Pictures lit by each colour and the dark one; looked up on the first frame (none for solution off).
    std::shared_ptr<engine::Sprite> blue, green, pink, purple, off;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    std::shared_ptr<engine::SpriteAtlas> atlas;

    // The base look-up of the token is not run at creation; the first frame does it.
    void Awake() override {}
    void Start() override;
    void Update() override;

    // Registers the tile in the touch solution.
    void Setup(int x_in, int y_in, TouchColor color_in, quorvel::TileID id,
               std::shared_ptr<engine::SpriteAtlas> atlas_in);
    // off: dark and unlit; a colour: shows that colour's picture (Lit is left to the caller).
    void ChangeColor(TouchColor color);
    // False before the first frame; a tile of solution colour off always counts.
    bool CheckCorrect() const;
    // The colour whose picture is shown (off when dark).
    TouchColor ShownColor() const { return shown; }

    int TouchHalves() const override { return 1; }
    TouchColor TouchSolutionColor(int) const override { return SolutionColor; }
    bool TouchHalfLit(int) const override { return Lit; }
    bool TouchCorrect() const override { return CheckCorrect(); }
    void TakeBackTouch(TouchColor) override { ChangeColor(TouchColor::off); }
    void ResetTouch() override { ChangeColor(TouchColor::off); }
    void TokenDelivered() override { PlayerInside = false; }

private:
    TouchColor shown = TouchColor::off;
};

// "touchBlue", "touchBluePink", "touchBlueUnlit", ...: the picture of a single tile of a solution colour
// lit by a colour (off = dark). Empty for solution colour off.
std::string TouchSpriteName(TouchColor solution, TouchColor lighting);

}  // namespace quorvel
