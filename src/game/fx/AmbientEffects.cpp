// The small decorative effects.
#include "game/fx/AmbientEffects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Time.h"

namespace quorvel {

// Drives small independent effects from the engine's callbacks: pulses, the time scale and the
// frame counter run per frame, the spinners per physics step, the child pick once at start. The
// colour pulse folds time into a triangle wave: with length 2, times 1, 2 and 3 give 1, 2 and 1,
// and a length of 0 or less gives 0.
float ImageColorPulse::PingPong(float time, float length) {
    if (length <= 0.f) return 0.f;
    const float period = 2.f * length;
    float t = std::fmod(time, period);
    if (t < 0.f) t += period;
    return length - std::abs(t - length);
}

void ImageColorPulse::Start() { image = GetComponent<engine::Image>(); }

void ImageColorPulse::Update() {
    if (!image || engine::Time::AmbientDeltaTime() <= 0.f) return;
    const float p = std::clamp(PingPong(float(engine::Time::GameTime()), speed), 0.f, 1.f);
    const glm::vec4 white(1.f);
    image->Color = white + (color - white) * p;
}

void LinePulse::Update() {
    if (auto* line = GetComponent<engine::LineRenderer>()) {
        line->StartColor = {0.f, 0.f, 1.f, 1.f};
        line->EndColor = {1.f, 0.f, 0.f, 1.f};
    }
}

namespace {
// The physics steps' worth of game time in this frame's ambient step.
float AmbientSteps() { return engine::Time::AmbientDeltaTime() / engine::Time::FixedDeltaTime(); }
}  // namespace

void RotateY::Update() {
    if (const float steps = AmbientSteps(); steps > 0.f) GetTransform().RotateLocal({0.f, 1.f, 0.f}, -speed * steps);
}

void RotateZ::Update() {
    if (const float steps = AmbientSteps(); steps > 0.f) GetTransform().RotateLocal({0.f, 0.f, 1.f}, -speed * steps);
}

void TimeScale::Update() { engine::Time::SetTimeScale(timeScale); }

void EnableRandomChildOnStart::Start() {
    const auto& children = GetGameObject()->Children();
    if (children.empty()) return;
    children[size_t(engine::Random::Range(0, int(children.size())))]->SetActive(true);
}

void FPSDisplay::Start() {
    if (!text) text = GetComponent<engine::Text>();
}

void FPSDisplay::Update() {
    // Unscaled time keeps the rate true while TimeScale slows the game clock.
    const double now = engine::Time::UnscaledTime();
    // The first frame only starts the count: it has no time of its own yet.
    if (since_ < 0.0) {
        since_ = now;
        return;
    }
    ++frames_;
    const double elapsed = now - since_;
    if (elapsed < Period) return;
    // Divides by the time really elapsed, not by Period: 31 frames in 0.52 s read as 60.
    if (text) text->Value = std::to_string(int(std::lround(frames_ / elapsed))) + " fps";
    frames_ = 0;
    since_ = now;
}

void SplatAnimEvents::DisableParent() {
    if (parent) parent->SetActive(false);
}

}  // namespace quorvel
