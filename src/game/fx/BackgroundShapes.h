// Drifting, spinning background shapes that bounce inside a box; hidden by the background-shapes setting.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/GameObject.h"

namespace quorvel {

class BackgroundShapes : public engine::Component {
public:
    // Filled by the scene; each shape is expected to sit under this object, so hiding it hides them.
    std::vector<engine::GameObject*> shapes;
    // Drawn on the first frame, one per shape: world units per second and degrees per second.
    std::vector<glm::vec2> velocities;
    std::vector<float> rotationalVelocities;
    float xMin = -3.5f, xMax = 3.5f;
    float yMin = -3.5f, yMax = 3.5f;
    float velocityMultiplier = 1.f;
    float rotationMultiplier = 1.f;
    float sizeScalar = 1.f;

    void Start() override;
    // Moves at each ambient step, by the time that step covers.
    void Update() override;
    // One step of dt seconds: move, spin, bounce.
    void Step(float dt);
};

}  // namespace quorvel
