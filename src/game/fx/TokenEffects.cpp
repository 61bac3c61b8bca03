// The token's trail tint and colour splash.
#include "game/fx/TokenEffects.h"

#include <algorithm>

#include "engine/Render.h"
#include "engine/Time.h"
#include "game/core/LevelData.h"
#include "game/fx/AmbientEffects.h"
#include "game/player/Player.h"

namespace quorvel {

void TrailTint::Update() {
    Player* p = player.Get();
    if (!p || !trail) return;
    const glm::vec4 c = colorOf ? colorOf(p->color) : glm::vec4(1.f);
    trail->StartColor = {c.r, c.g, c.b, 0.55f};
    trail->EndColor = {c.r, c.g, c.b, 0.f};
}

void ColorSplash::Update() {
    Player* p = player.Get();
    if (!p || !holder || !ring || !ring->SpriteImage) return;
    const LevelData& level = LevelData::Instance();
    if (p->color != last) {
        last = p->color;
        const bool onBoard = p->x >= 0 && p->y >= 0 && p->x < level.LevelWidth && p->y < level.LevelHeight;
        if (started && onBoard && IsDropTile(level.GetTile(p->x, p->y))) Begin(*p);
    }
    started = true;
    if (age < 0.f) return;
    age += engine::Time::DeltaTime();
    const float t = std::min(1.f, age / Seconds), out = 1.f - (1.f - t) * (1.f - t);
    const float cell = level.LevelHeight > 0 ? 1.f / float(level.LevelHeight) : 0.1f;
    const float size = cell * (0.9f + 1.3f * out) / std::max(1e-4f, ring->SpriteImage->WorldSize().x);
    ring->GetTransform().LocalScale = {size, size, 1.f};
    ring->Color.a = 0.9f * (1.f - t);
    if (t >= 1.f) {
        age = -1.f;
        if (events) events->DisableParent();
    }
}

void ColorSplash::Begin(Player& p) {
    const glm::vec4 c = colorOf ? colorOf(p.color) : glm::vec4(1.f);
    ring->Color = {c.r, c.g, c.b, 0.9f};
    // Just behind the token (it stands 0.001 in front of the board), in the cell it stands on.
    const glm::vec3 at = p.GetTransform().Position();
    holder->GetTransform().SetPosition({at.x, at.y, at.z + 0.0005f});
    holder->SetActive(true);
    age = 0.f;
}

}  // namespace quorvel
