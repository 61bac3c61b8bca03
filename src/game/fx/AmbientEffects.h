// The small decorative effects: pulses, spinners, the time scale, a random child, animation events, the
// frame-rate readout, and a marker the scenes carry without behaviour.
#pragma once

#include <glm/vec4.hpp>

#include "engine/GameObject.h"
#include "engine/UI.h"

namespace quorvel {

// Blends its picture from white toward `color` and back, by the game time folded between 0 and `speed`; at
// each ambient step.
class ImageColorPulse : public engine::Component {
public:
    engine::Image* image = nullptr;
    glm::vec4 color{1.f};
    float speed = 1.f;

    // Time folded back and forth between 0 and length (rising one unit per second, then falling).
    static float PingPong(float time, float length);

    void Start() override;
    void Update() override;
};

// Keeps its line blue at the start and red at the end.
class LinePulse : public engine::Component {
public:
    void Update() override;
};

// Spins its object by -speed degrees about its own up axis per physics step's worth of time, turned at each
// ambient step.
class RotateY : public engine::Component {
public:
    float speed = 1.f;
    void Update() override;
};

// Spins its object by -speed degrees about its own z axis per physics step's worth of time, turned at each
// ambient step.
class RotateZ : public engine::Component {
public:
    float speed = 1.f;
    void Update() override;
};

// Sets the global time scale every frame.
class TimeScale : public engine::Component {
public:
    float timeScale = 1.f;
    void Update() override;
};

// Shows one of its children, chosen uniformly, on its first frame.
class EnableRandomChildOnStart : public engine::Component {
public:
    void Start() override;
};

// Called by an animation event at the end of a splat: hides `parent`.
class SplatAnimEvents : public engine::Component {
public:
    engine::GameObject* parent = nullptr;
    void DisableParent();
};

// Marks the token's trail object; no behaviour.
class Trailer : public engine::Component {};

// The optional frame-rate readout: frames per second of real time on its label, refreshed twice a second so
// that it can be read.
class FPSDisplay : public engine::Component {
public:
    engine::Text* text = nullptr;
    static constexpr double Period = 0.5;
    void Start() override;
    void Update() override;

private:
    int frames_ = 0;
    double since_ = -1.0;
};

}  // namespace quorvel
