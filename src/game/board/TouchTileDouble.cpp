// Double touch tile: lights one half per matching visit, takes halves back on undo, checks the puzzle.
#include "game/board/TouchTileDouble.h"

#include "engine/GameObject.h"
#include "game/core/LevelData.h"
#include "game/core/RuleHooks.h"

namespace quorvel {
namespace {
void TouchSound() { RuleHooks::Current().Sound(RuleSound::touch); }
}  // namespace

DoubleSpriteNames DoubleTouchSpriteNames(TileID id) {
    const std::string name = TileName(static_cast<int>(id));
    if (id == TileID::touchDouble) return {name, name, name, name};
    // When both halves want the same colour, ChangeColor lights the left one first, so a picture
    // with only the right half lit is not needed.
    const bool oneColour = id == TileID::touchDoublePurple || id == TileID::touchDoublePink ||
                           id == TileID::touchDoubleGreen || id == TileID::touchDoubleBlue;
    return {name + "Unlit", name + "Left", oneColour ? std::string() : name + "Right", name};
}

void TouchTileDouble::Setup(int x_in, int y_in, TouchColor color_in, TouchColor color_in2, quorvel::TileID id,
                            std::shared_ptr<engine::SpriteAtlas> atlas_in) {
    Trigger::Setup(x_in, y_in, id);
    SolutionColor0 = color_in;
    SolutionColor1 = color_in2;
    atlas = std::move(atlas_in);
    // The tile is registered before its first frame; until Start has set the renderer,
    // CheckCorrect answers false.
    LevelData::Instance().AddTileToTouchDoubleSolution(this);
}

void TouchTileDouble::Start() {
    // TileID here is the member, not the enum type, so Setup must have stored the kind before
    // Start runs.
    const DoubleSpriteNames names = DoubleTouchSpriteNames(TileID);
    if (atlas) {
        offSprite = atlas->GetSprite(names.off);
        litLeftSprite = atlas->GetSprite(names.left);
        if (!names.right.empty()) litRightSprite = atlas->GetSprite(names.right);
        litSprite = atlas->GetSprite(names.lit);
    }
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (!spriteRenderer) spriteRenderer = GetGameObject()->AddComponent<engine::SpriteRenderer>();
    FindPlayer();
    Show(offSprite);
}

void TouchTileDouble::Show(const std::shared_ptr<engine::Sprite>& sprite) {
    if (spriteRenderer) spriteRenderer->SpriteImage = sprite;
}

// The two branches that complete the tile come before the two that light a first half. With blue
// left and pink right, a pink visit takes the last branch (half), then a blue visit takes the
// second (lit). With blue on both sides, the first visit lights the left half and the next one the
// right. A colour that no dark half wants changes nothing and makes no sound.
void TouchTileDouble::ChangeColor(TouchColor color) {
    if (LeftLit && color == SolutionColor1) {
        Show(litSprite);
        TouchLit = quorvel::TouchLit::lit;
        RightLit = true;
        TouchSound();
    } else if (!LeftLit && RightLit && color == SolutionColor0) {
        Show(litSprite);
        TouchLit = quorvel::TouchLit::lit;
        LeftLit = true;
        TouchSound();
    } else if (color == SolutionColor0 && !LeftLit) {
        Show(litLeftSprite);
        LeftLit = true;
        TouchLit = quorvel::TouchLit::half;
        TouchSound();
    } else if (color == SolutionColor1 && !RightLit) {
        Show(litRightSprite);
        RightLit = true;
        TouchLit = quorvel::TouchLit::half;
        TouchSound();
    }
}

// The state is read once, so one call takes back at most one half. A colour that lit nothing here
// leaves the tile as it is.
void TouchTileDouble::SubtractColor(TouchColor color) {
    switch (TouchLit) {
        case quorvel::TouchLit::half:
            if (color == SolutionColor0 && LeftLit) {
                Show(offSprite);
                LeftLit = false;
                TouchLit = quorvel::TouchLit::off;
            } else if (color == SolutionColor1 && RightLit) {
                Show(offSprite);
                RightLit = false;
                TouchLit = quorvel::TouchLit::off;
            }
            break;
        case quorvel::TouchLit::lit:
            // With equal colours this test fails on purpose and the right half goes dark instead.
            // Blue on both sides thus falls back to the left picture, the only half picture such a
            // kind has, and the next blue visit can complete it again.
            if (color == SolutionColor0 && SolutionColor0 != SolutionColor1) {
                Show(litRightSprite);
                TouchLit = quorvel::TouchLit::half;
                LeftLit = false;
            } else if (color == SolutionColor1) {
                Show(litLeftSprite);
                TouchLit = quorvel::TouchLit::half;
                RightLit = false;
            }
            break;
        case quorvel::TouchLit::off: break;
    }
}

// PlayerInside is kept, so a token standing here during a reset must leave and come back before it
// lights a half.
void TouchTileDouble::Reset() {
    LeftLit = false;
    RightLit = false;
    TouchLit = quorvel::TouchLit::off;
    if (spriteRenderer) Show(offSprite);
}

// Both flags are set only by visits of the matching colours, so no colour has to be compared here.
bool TouchTileDouble::CheckCorrect() const { return spriteRenderer && LeftLit && RightLit; }

void TouchTileDouble::Update() {
    const bool here = CheckCollision();
    if (here && !PlayerInside) {
        PlayerInside = true;
        PlayerComponent* player = playerRef.Get();
        // Read the state once: a visit that lights the first half must not also count as the second.
        switch (TouchLit) {
            case quorvel::TouchLit::off: ChangeColor(player->Color()); break;
            case quorvel::TouchLit::half:
                ChangeColor(player->Color());
                if (LevelData::Instance().CheckTouchSolution()) TouchPuzzleSolved();
                break;
            case quorvel::TouchLit::lit: break;
        }
        player->UpdateTouchCounterText();
        return;
    }
    if (!here) PlayerInside = false;
}

}  // namespace quorvel
