// Background shapes: random start inside the box shrunk by 0.1, then motion, spin and bounce per physics step.
#include "game/fx/BackgroundShapes.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/Time.h"
#include "game/save/Settings.h"

namespace quorvel {
namespace {
// Gives each shape a random velocity, spin, size and place, then moves it every physics step and
// reflects it at the box walls. Start fills two lists that run parallel to `shapes`, and
// FixedUpdate reads them by the same index. Velocities come from points drawn in a square and
// redrawn until one falls inside the unit circle, so no speed exceeds 1 before the multiplier.
glm::vec2 InsideUnitCircle() {
    for (;;) {
        const glm::vec2 p(engine::Random::Range(-1.f, 1.f), engine::Random::Range(-1.f, 1.f));
        if (p.x * p.x + p.y * p.y <= 1.f) return p;
    }
}
}  // namespace

void BackgroundShapes::Start() {
    velocities.reserve(velocities.size() + shapes.size());
    rotationalVelocities.reserve(rotationalVelocities.size() + shapes.size());
    for (engine::GameObject* shape : shapes) {
        // Drawn before the null check, so an empty slot still takes its entries and later indices
        // stay aligned.
        rotationalVelocities.push_back(engine::Random::Range(-1.f, 1.f));
        velocities.push_back(InsideUnitCircle());
        if (!shape) continue;
        engine::Transform& t = shape->GetTransform();
        const float s = engine::Random::Range(0.1f, 0.6f) * sizeScalar;
        t.LocalScale = {s, s, 1.f};
        const glm::vec3 at = t.Position();
        const float x = engine::Random::Range(xMin + 0.1f, xMax - 0.1f);
        const float y = engine::Random::Range(yMin + 0.1f, yMax - 0.1f);
        t.SetPosition({x, y, at.z + engine::Random::Range(-0.5f, 0.5f)});
    }
    if (Settings::BackgroundShapesDisabled()) GetGameObject()->SetActive(false);
}

void BackgroundShapes::Update() {
    if (const float dt = engine::Time::AmbientDeltaTime(); dt > 0.f) Step(dt);
}

void BackgroundShapes::Step(float dt) {
    const size_t n = std::min({shapes.size(), velocities.size(), rotationalVelocities.size()});
    for (size_t i = 0; i < n; ++i) {
        engine::GameObject* shape = shapes[i];
        if (!shape) continue;
        engine::Transform& t = shape->GetTransform();
        glm::vec2& v = velocities[i];
        glm::vec3 p = t.Position() + glm::vec3(v.x, v.y, 0.f) * dt * velocityMultiplier;
        t.RotateLocal({0.f, 0.f, -1.f}, rotationalVelocities[i] * dt * rotationMultiplier);
        // Bounce off each wall in turn; shapes never wrap around.
        if (p.x < xMin) p.x = xMin, v.x = -v.x;
        if (p.x > xMax) p.x = xMax, v.x = -v.x;
        if (p.y < yMin) p.y = yMin, v.y = -v.y;
        if (p.y > yMax) p.y = yMax, v.y = -v.y;
        t.SetPosition(p);
    }
}

}  // namespace quorvel
