// The engine: owns the frame. One call of Step() is one frame, in exactly this order:
//
//   1. Input      the platform (or a test) has set this frame's keys, pointer and touches beforehand.
//   2. Time       frame delta (scaled by the time scale) and game time advance.
//   3. Awake      already ran when each component was added to an active object (or when the object
//                 first became active); it is never deferred to the frame.
//   4. Start      every active component that has not started yet, in creation order; objects made by a
//                 Start also start in this frame.
//   5. Fixed      zero or more FixedUpdate steps of Time::FixedDeltaTime() (at most kMaxFixedSteps per
//                 frame, so a long stall does not snowball).
//   6. Pointer    UI rectangles first (topmost wins), else the nearest PointerArea under the pointer:
//                 OnPointerExit/Enter on change, OnPointerDown/Up/Click on button edges, OnPointerOver
//                 every frame while over.
//   7. Update     every active, enabled, started component (creation order, or reversed for tests).
//   8. Late       LateUpdate (trails sample their position here).
//   9. Routines   resume every routine whose wait is over (waits count in game time).
//  10. Destroy    deferred destroys run OnDestroy and free the objects.
//  11. Load       a scene load requested during the frame: the old scene's objects (except those kept
//                 across loads) are destroyed, the new scene is built (its objects wake), the
//                 active-scene-changed event is raised.
//  12. Audio      the audio device advances.
//  13. Draw       the renderer, when there is one, draws the active scene. Headless runs skip this.
//  14. Input      this frame's key and button edges are cleared.
//
// A component's step that throws is logged and abandoned; the frame carries on.
#pragma once

#include <functional>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/UI.h"

namespace quorvel::engine {

// The UI object that a press at this screen point (pixels, origin bottom-left) would reach: the same rule
// as the engine's pointer delivery (highest canvas order, then latest created). Null when none.
GameObject* TopmostUIAt(glm::vec2 screen);

// The state a run keeps outside the engine (the game's singletons, static events, services) is put back by
// this hook, which the game installs: the engine cannot name it. Every new Engine runs it; so does anything
// that starts or ends a run without one (start-up, shut-down, fixtures).
void SetRunReset(std::function<void()> reset);
void ResetRun();

class IRenderer {
public:
    virtual ~IRenderer() = default;
    virtual void Draw(Scene& scene) = 0;
};

class Engine {
public:
    static constexpr int kMaxFixedSteps = 4;

    // Starts a fresh run: time, input and the scene are reset, then the run reset runs (registered scene
    // builders and resources stay).
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void Step(float unscaledDelta);
    void SetRenderer(IRenderer* renderer) { renderer_ = renderer; }
    // Objects under the pointer, for tests.
    GameObject* Hovered() const { return hovered_.Get(); }

private:
    void DeliverPointer();

    IRenderer* renderer_ = nullptr;
    double fixedAccumulator_ = 0;
    Ref<GameObject> hovered_;
    Ref<GameObject> pressed_;
    bool buttonWasDown_ = false;
};

}  // namespace quorvel::engine
