// The cycling light: the gradient is built at creation, the timer restarts exactly at 0 after 20 s.
#include "game/fx/LerpLight.h"

#include "engine/Time.h"

namespace quorvel {

// Turns a running timer into a colour and writes it to the light and the scene's ambient light.
// Update advances the timer, ColorAt samples the gradient at the cycle fraction and may grey it,
// and Evaluate finds the first key at or after that time and blends from the one before. Keys must
// be in ascending time order; with none, the result is white.
glm::vec4 Gradient::Evaluate(float time) const {
    if (colorKeys.empty()) return {1.f, 1.f, 1.f, alpha};
    glm::vec4 c = colorKeys.front().color;
    if (time <= colorKeys.front().time) {
        c = colorKeys.front().color;
    } else if (time >= colorKeys.back().time) {
        c = colorKeys.back().color;
    } else {
        for (size_t i = 1; i < colorKeys.size(); ++i) {
            const Key& a = colorKeys[i - 1];
            const Key& b = colorKeys[i];
            if (time <= b.time) {
                const float span = b.time - a.time;
                const float f = span > 0.f ? (time - a.time) / span : 1.f;
                // At 0.125, halfway between the first two keys, red is (152 + 84) / 2 = 118.
                c = a.color + (b.color - a.color) * f;
                break;
            }
        }
    }
    c.a = alpha;
    return c;
}

Gradient LerpLight::CycleGradient() {
    auto rgb = [](float r, float g, float b) { return glm::vec4(r / 255.f, g / 255.f, b / 255.f, 1.f); };
    Gradient g;
    // The first and last colours match, so the restart shows no jump.
    g.colorKeys = {{0.f, rgb(152, 99, 244)},
                   {0.25f, rgb(84, 244, 179)},
                   {0.5f, rgb(247, 85, 194)},
                   {0.75f, rgb(98, 154, 243)},
                   {1.f, rgb(152, 99, 244)}};
    g.alpha = 1.f;
    return g;
}

void LerpLight::Awake() {
    lightRef = GetComponent<engine::Light>();
    gradient = CycleGradient();
}

glm::vec4 LerpLight::ColorAt(float cycle) const {
    const glm::vec4 c = gradient.Evaluate(cycle);
    if (saturation >= 1.f) return c;
    const float grey = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    // The weights above sum to 1, so this blend keeps the brightness; saturation 0 leaves pure
    // grey.
    const glm::vec3 mixed = glm::vec3(grey) + (glm::vec3(c) - glm::vec3(grey)) * saturation;
    return {mixed, c.a};
}

void LerpLight::Update() {
    // The colour moves at each ambient step only, so that a still screen is not redrawn every frame for it.
    const float dt = engine::Time::AmbientDeltaTime();
    if (dt <= 0.f) return;
    const float t = timer + dt;
    timer = t > kCycleSeconds ? 0.f : t;
    const glm::vec4 c = ColorAt(timer / kCycleSeconds);
    if (lightRef) lightRef->Color = c;
    engine::RenderSettings::AmbientLight() = c;
}

}  // namespace quorvel
