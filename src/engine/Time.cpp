// Frame time state; one instance for the run, reset when an engine is created.
#include "engine/Time.h"

#include <chrono>

namespace quorvel::engine {
namespace {
struct State {
    float delta = 0, unscaledDelta = 0, scale = 1, fixedStep = 0.02f;
    double gameTime = 0, unscaledTime = 0;
    std::int64_t frames = 0;
    bool inFixed = false;
    // Real and game time since the last ambient step, and the game time the current frame's step covers.
    float ambientReal = 0, ambientGame = 0, ambientDelta = 0;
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
void Time::SetTimeScale(float scale) { s.scale = scale < 0 ? 0 : scale; }
float Time::FixedDeltaTime() { return s.fixedStep; }
void Time::SetFixedDeltaTime(float step) { s.fixedStep = step > 0 ? step : 0.02f; }
std::int64_t Time::FrameCount() { return s.frames; }
float Time::AmbientDeltaTime() { return s.ambientDelta; }
float Time::AmbientDueIn() { return s.ambientReal >= AmbientStep ? 0.f : AmbientStep - s.ambientReal; }
double Time::RealtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - startClock).count();
}

void Time::Reset() { s = State{}; }
void Time::BeginFrame(float unscaledDelta) {
    s.unscaledDelta = unscaledDelta;
    s.delta = unscaledDelta * s.scale;
    s.gameTime += s.delta;
    s.unscaledTime += unscaledDelta;
    ++s.frames;
    // The first frame steps at once (shapes placed, the light set); then one step per AmbientStep of real
    // time, with a little slack so that three frames of 1/60 s make one step despite rounding.
    s.ambientReal += unscaledDelta;
    s.ambientGame += s.delta;
    s.ambientDelta = 0;
    if (s.frames == 1 || s.ambientReal >= AmbientStep * 0.98f) {
        s.ambientDelta = s.ambientGame;
        s.ambientReal = s.ambientGame = 0;
    }
}
void Time::EnterFixedStep() { s.inFixed = true; }
void Time::LeaveFixedStep() { s.inFixed = false; }

}  // namespace quorvel::engine
