// Frame time, game time and time scale, advanced by the engine once per frame.
#pragma once

#include <cstdint>

namespace quorvel::engine {

class Time {
public:
    // Scaled frame time; inside FixedUpdate it is the fixed step, as physics code expects.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Scaled seconds of game time since the engine started; routines' waits count in this.
    static double GameTime();
    static double UnscaledTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static std::int64_t FrameCount();
    // Ambient motion (drifting shapes, the light's colour cycle, pulses, spinners) steps at this slow rate of
    // its own, so that a screen where nothing else moves is drawn only then.
    static constexpr float AmbientStep = 1.f / 20.f;
    // The game time this frame's ambient step covers (all since the last one); 0 in the frames between.
    static float AmbientDeltaTime();
    // Real seconds until the next ambient step is due: a loop with nothing else to do may sleep that long.
    static float AmbientDueIn();
    // Wall-clock seconds since start-up (for frame-time measurements, not for game rules).
    static double RealtimeSinceStartup();

    // Engine side.
    static void Reset();
    static void BeginFrame(float unscaledDelta);
    static void EnterFixedStep();
    static void LeaveFixedStep();
};

}  // namespace quorvel::engine
