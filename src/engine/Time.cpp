// Frame time state; one instance for the run, reset when an engine is created.
#include "engine/Time.h"

#include <chrono>

namespace quorvel::engine {
namespace {
// The initialisers are also the reset values: Reset assigns a fresh State, so the scale returns to
// 1 and the step to 0.02 s.
struct State {
    float delta = 0, unscaledDelta = 0, scale = 1, fixedStep = 0.02f;
    double gameTime = 0, unscaledTime = 0;
    std::int64_t frames = 0;
    bool inFixed = false;
};
State s;
// Kept outside State, so Reset does not rewind RealtimeSinceStartup.
const auto startClock = std::chrono::steady_clock::now();
}  // namespace

float Time::DeltaTime() { return s.inFixed ? s.fixedStep : s.delta; }
float Time::UnscaledDeltaTime() { return s.unscaledDelta; }
double Time::GameTime() { return s.gameTime; }
double Time::UnscaledTime() { return s.unscaledTime; }
float Time::TimeScale() { return s.scale; }
// A negative scale becomes 0. The current frame's delta stays as it is, since only BeginFrame
// applies the scale.
void Time::SetTimeScale(float scale) { s.scale = scale < 0 ? 0 : scale; }
float Time::FixedDeltaTime() { return s.fixedStep; }
void Time::SetFixedDeltaTime(float step) { s.fixedStep = step > 0 ? step : 0.02f; }
std::int64_t Time::FrameCount() { return s.frames; }
double Time::RealtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - startClock).count();
}

void Time::Reset() { s = State{}; }
// With 0.02 s at scale 0.5, delta and gameTime gain 0.01 while unscaledTime gains 0.02; at scale 0
// game time stands still but frames still count.
void Time::BeginFrame(float unscaledDelta) {
    s.unscaledDelta = unscaledDelta;
    s.delta = unscaledDelta * s.scale;
    s.gameTime += s.delta;
    s.unscaledTime += unscaledDelta;
    ++s.frames;
}
void Time::EnterFixedStep() { s.inFixed = true; }
void Time::LeaveFixedStep() { s.inFixed = false; }

}  // namespace quorvel::engine
