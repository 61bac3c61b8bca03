// A light whose colour (and the scene's ambient light) cycles through five colours every 20 seconds.
#pragma once

#include <glm/vec4.hpp>
#include <vector>

#include "engine/Render.h"

namespace quorvel {

// Colour keys blended linearly between neighbours; outside the first and last key the end colours hold.
struct Gradient {
    struct Key {
        float time;
        glm::vec4 color;
    };
    std::vector<Key> colorKeys;
    float alpha = 1.f;  // the one alpha key
    glm::vec4 Evaluate(float time) const;
};

class LerpLight : public engine::Component {
public:
    static constexpr float kCycleSeconds = 20.f;

    engine::Light* lightRef = nullptr;
    Gradient gradient;
    float timer = 0.f;
    // How much of the gradient's hue reaches the light, around a grey of the same brightness: 1 the full key
    // colours. The play screen keeps it low, so the lit floor never takes a tile's colour.
    float saturation = 1.f;

    // The light's colour at a point of the cycle (0 to 1).
    glm::vec4 ColorAt(float cycle) const;

    // The five key colours at 0, 0.25, 0.5, 0.75 and 1 of a cycle.
    static Gradient CycleGradient();

    void Awake() override;
    void Update() override;
};

}  // namespace quorvel
