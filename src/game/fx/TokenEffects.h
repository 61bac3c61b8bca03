// The token's effects on the board: its trail in its colour, and the ring a colour drop spreads from it.
#pragma once

#include <functional>
#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "leveldoc/Tiles.h"

namespace quorvel::engine {
class SpriteRenderer;
class TrailRenderer;
}  // namespace quorvel::engine

namespace quorvel {

class Player;
class SplatAnimEvents;

// The trail takes the token's colour, fading out behind it.
class TrailTint : public engine::Component {
public:
    engine::Ref<Player> player;
    engine::TrailRenderer* trail = nullptr;
    // The picture colour of a token colour (the palette's).
    std::function<glm::vec4(TouchColor)> colorOf;
    void Update() override;
};

// When a colour drop gives the token a new colour, a ring of that colour spreads from it and fades, under the
// token, in under half a second. The ring's last step hides its holder (SplatAnimEvents), as an animation's
// closing event would.
class ColorSplash : public engine::Component {
public:
    static constexpr float Seconds = 0.45f;
    engine::Ref<Player> player;
    engine::GameObject* holder = nullptr;
    engine::SpriteRenderer* ring = nullptr;
    SplatAnimEvents* events = nullptr;
    // The picture colour of a token colour (the palette's).
    std::function<glm::vec4(TouchColor)> colorOf;

    void Update() override;

private:
    TouchColor last = TouchColor::off;
    bool started = false;  // the token's first colour is its own, not a drop's
    float age = -1.f;

    void Begin(Player& p);
};

}  // namespace quorvel
