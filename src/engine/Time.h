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
    // Wall-clock seconds since start-up (for frame-time measurements, not for game rules).
    static double RealtimeSinceStartup();

    // Engine side.
    static void Reset();
    static void BeginFrame(float unscaledDelta);
    static void EnterFixedStep();
    static void LeaveFixedStep();
};

}  // namespace quorvel::engine
