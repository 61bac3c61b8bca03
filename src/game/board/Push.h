// Push tile: launches the token one cell onward in its direction as soon as it arrives.
#pragma once

#include <memory>

#include "engine/Render.h"
#include "game/board/Trigger.h"

namespace quorvel {

class Push : public Trigger {
public:
    quorvel::Direction Direction = quorvel::Direction::none;
    bool PlayerInside = false;
    // Dark picture (the template's own) and the picture shown while the token is on the tile.
    std::shared_ptr<engine::Sprite> offSprite;
    std::shared_ptr<engine::Sprite> litSprite;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    std::shared_ptr<engine::SpriteAtlas> atlas;

    // Takes the template's picture as the dark one; the token is looked up by the first frame.
    void Awake() override;
    void Setup(int x_in, int y_in, quorvel::Direction direction_in, quorvel::TileID id,
               std::shared_ptr<engine::SpriteAtlas> atlas_in);
    void Update() override;
    quorvel::Direction PushDirection() const override { return Direction; }
    void TokenDelivered() override { PlayerInside = false; }

private:
    void Show(const std::shared_ptr<engine::Sprite>& sprite);
};

// "launchUpLit" ... by direction.
const char* PushLitSpriteName(Direction direction);

}  // namespace quorvel
