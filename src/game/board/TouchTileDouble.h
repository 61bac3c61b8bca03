// Double touch tile: two halves with their own solution colours, each lit by a visit of its colour.
#pragma once

#include <memory>
#include <string>

#include "engine/Render.h"
#include "game/board/Trigger.h"

namespace quorvel {

class TouchTileDouble : public Trigger {
public:
    bool PlayerInside = false;
    TouchColor SolutionColor0 = TouchColor::off;  // left half
    TouchColor SolutionColor1 = TouchColor::off;  // right half
    bool LeftLit = false;
    bool RightLit = false;
    // Always agrees with the two flags.
    quorvel::TouchLit TouchLit = quorvel::TouchLit::off;
    std::shared_ptr<engine::Sprite> offSprite, litLeftSprite, litRightSprite, litSprite;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    std::shared_ptr<engine::SpriteAtlas> atlas;

    void Awake() override {}
    void Start() override;
    void Update() override;

    // Registers the tile in the double touch solution.
    void Setup(int x_in, int y_in, TouchColor color_in, TouchColor color_in2, quorvel::TileID id,
               std::shared_ptr<engine::SpriteAtlas> atlas_in);
    // Lights the half that wants this colour, if any.
    void ChangeColor(TouchColor color);
    // Takes back the half a visit of this colour lit (undo).
    void SubtractColor(TouchColor color);
    // Both halves dark.
    void Reset();
    // Both halves lit (and past the first frame).
    bool CheckCorrect() const;

    int TouchHalves() const override { return 2; }
    TouchColor TouchSolutionColor(int half) const override { return half == 0 ? SolutionColor0 : SolutionColor1; }
    bool TouchHalfLit(int half) const override { return half == 0 ? LeftLit : RightLit; }
    bool TouchCorrect() const override { return CheckCorrect(); }
    void TakeBackTouch(TouchColor tokenColor) override { SubtractColor(tokenColor); }
    void TokenDelivered() override { PlayerInside = false; }
    void ResetTouch() override { Reset(); }

private:
    void Show(const std::shared_ptr<engine::Sprite>& sprite);
};

// The four picture names of a double kind: dark, left half, right half (empty when the kind has none),
// both halves.
struct DoubleSpriteNames {
    std::string off, left, right, lit;
};
DoubleSpriteNames DoubleTouchSpriteNames(TileID id);

}  // namespace quorvel
