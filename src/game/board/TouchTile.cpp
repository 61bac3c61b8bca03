// Single touch tile: lights on arrival, checks the touch puzzle, and ends a level without a goal.
#include "game/board/TouchTile.h"

#include "engine/GameObject.h"
#include "game/core/LevelData.h"
#include "game/core/RuleHooks.h"

namespace quorvel {
namespace {
const char* ColourWord(TouchColor c) {
    switch (c) {
        case TouchColor::blue: return "Blue";
        case TouchColor::pink: return "Pink";
        case TouchColor::green: return "Green";
        case TouchColor::purple: return "Purple";
        default: return "";
    }
}
}  // namespace

std::string TouchSpriteName(TouchColor solution, TouchColor lighting) {
    if (solution == TouchColor::off) return "";
    const std::string base = std::string("touch") + ColourWord(solution);
    if (lighting == TouchColor::off) return base + "Unlit";
    if (lighting == solution) return base;
    return base + ColourWord(lighting);
}

void TouchTile::Setup(int x_in, int y_in, TouchColor color_in, quorvel::TileID id,
                      std::shared_ptr<engine::SpriteAtlas> atlas_in) {
    Trigger::Setup(x_in, y_in, id);
    SolutionColor = color_in;
    atlas = std::move(atlas_in);
    LevelData::Instance().AddTileToTouchSolution(this);
}

void TouchTile::Start() {
    if (SolutionColor != TouchColor::off && atlas) {
        blue = atlas->GetSprite(TouchSpriteName(SolutionColor, TouchColor::blue));
        pink = atlas->GetSprite(TouchSpriteName(SolutionColor, TouchColor::pink));
        green = atlas->GetSprite(TouchSpriteName(SolutionColor, TouchColor::green));
        purple = atlas->GetSprite(TouchSpriteName(SolutionColor, TouchColor::purple));
        off = atlas->GetSprite(TouchSpriteName(SolutionColor, TouchColor::off));
    }
    // The tile counts only once it can show a picture; a template without a renderer gets one.
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (!spriteRenderer) spriteRenderer = GetGameObject()->AddComponent<engine::SpriteRenderer>();
    FindPlayer();
    ChangeColor(TouchColor::off);
}

void TouchTile::ChangeColor(TouchColor color) {
    std::shared_ptr<engine::Sprite> picture;
    switch (color) {
        case TouchColor::off: picture = off; break;
        case TouchColor::blue: picture = blue; break;
        case TouchColor::pink: picture = pink; break;
        case TouchColor::green: picture = green; break;
        case TouchColor::purple: picture = purple; break;
    }
    if (spriteRenderer) spriteRenderer->SpriteImage = picture;
    shown = color;
    if (color == TouchColor::off) Lit = false;
}

bool TouchTile::CheckCorrect() const {
    if (!spriteRenderer) return false;
    // Judged by the colour shown rather than by picture identity, so a missing picture cannot pass for
    // the right one; a tile that wants no colour holds no pictures and always counts.
    return SolutionColor == TouchColor::off || shown == SolutionColor;
}

void TouchTile::Update() {
    const bool here = CheckCollision();
    if (here && !PlayerInside) {
        PlayerInside = true;
        PlayerComponent* player = playerRef.Get();
        if (!Lit) {
            ChangeColor(player->Color());
            Lit = true;
            RuleHooks::Current().Sound(RuleSound::touch);
            if (LevelData::Instance().CheckTouchSolution()) TouchPuzzleSolved();
        }
        player->UpdateTouchCounterText();
        return;
    }
    if (!here) PlayerInside = false;
}

}  // namespace quorvel
