// Push tile: lights while the token is on it and launches it one cell onward.
#include "game/board/Push.h"

#include "engine/GameObject.h"
#include "game/core/RuleHooks.h"

namespace quorvel {

// Launches the token once per visit and keeps the tile lit while the token stays. Awake keeps the
// dark picture and Setup fetches the lit one by the name chosen here; Update compares this frame's
// collision with PlayerInside to tell an arrival from a stay.
const char* PushLitSpriteName(Direction direction) {
    switch (direction) {
        case Direction::up: return "launchUpLit";
        case Direction::right: return "launchRightLit";
        case Direction::down: return "launchDownLit";
        case Direction::left: return "launchLeftLit";
        default: return "";
    }
}

void Push::Awake() {
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    // Taken before Show first replaces the renderer's picture.
    offSprite = spriteRenderer ? spriteRenderer->SpriteImage : nullptr;
    PlayerInside = false;
}

void Push::Setup(int x_in, int y_in, quorvel::Direction direction_in, quorvel::TileID id,
                 std::shared_ptr<engine::SpriteAtlas> atlas_in) {
    Trigger::Setup(x_in, y_in, id);
    Direction = direction_in;
    atlas = std::move(atlas_in);
    // Reads the member, since atlas_in has been moved from.
    litSprite = atlas ? atlas->GetSprite(PushLitSpriteName(direction_in)) : nullptr;
}

void Push::Show(const std::shared_ptr<engine::Sprite>& sprite) {
    if (spriteRenderer) spriteRenderer->SpriteImage = sprite;
}

void Push::Update() {
    Trigger::Update();
    const bool here = CheckCollision();
    if (here && !PlayerInside) {
        PlayerInside = true;
        RuleHooks::Current().Sound(RuleSound::push);
        playerRef->StartPushMove(Direction);
        Show(litSprite);
        return;
    }
    if (!here) {
        PlayerInside = false;
        Show(offSprite);
    }
}

}  // namespace quorvel
