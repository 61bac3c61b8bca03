// The frame loop (order documented in engine/Engine.h) and pointer delivery.
#include "engine/Engine.h"

#include <limits>

namespace quorvel::engine {
namespace {

// Runs one frame of the game at a time and turns the mouse state into calls on the components
// under the pointer. Step moves time on, catches up the fixed updates, delivers the pointer, runs
// the scene's updates and routines, and only then destroys objects, changes scene, and draws.
// Pointer delivery asks the UI first and the world only if no graphic is hit, and remembers the
// hovered and pressed objects between frames.
template <class F>
void ForComponents(GameObject* o, F&& f) {
    if (!o || !o->ActiveInHierarchy()) return;
    // Components that a handler adds wait for the next event, because the count is taken first;
    // the second bound covers a list that shrinks meanwhile.
    const size_t n = o->Components().size();
    for (size_t i = 0; i < n && i < o->Components().size(); ++i) {
        Component* c = o->Components()[i].get();
        if (c->IsActiveAndEnabled()) {
            try {
                f(c);
            } catch (const std::exception& e) {
                Log::Error("Pointer handler on '" + o->Name + "' failed: " + e.what());
            }
        }
    }
}

// The topmost UI graphic under the pointer: highest canvas order, then latest created.
GameObject* HitUI(Scene& scene, glm::vec2 pointer) {
    GameObject* best = nullptr;
    int bestOrder = std::numeric_limits<int>::min();
    for (auto* g : scene.FindObjectsOfType<Graphic>()) {
        if (!g->RaycastTarget || !g->HitTest(pointer)) continue;
        auto* rt = g->Rect();
        const Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
        const int order = canvas ? canvas->SortingOrder : 0;
        // On equal order the later graphic in the list wins.
        if (order >= bestOrder) {
            bestOrder = order;
            best = g->GetGameObject();
        }
    }
    return best;
}

GameObject* HitWorld(Scene& scene, glm::vec2 pointer) {
    Camera* cam = Camera::Main();
    if (!cam) return nullptr;
    glm::vec3 origin, dir;
    cam->ScreenPointToRay(pointer, origin, dir);
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (auto* area : scene.FindObjectsOfType<PointerArea>()) {
        float d = 0;
        if (area->Enabled() && area->Hit(origin, dir, d) && d < bestDistance) {
            bestDistance = d;
            best = area->GetGameObject();
        }
    }
    return best;
}

}  // namespace

GameObject* TopmostUIAt(glm::vec2 screen) { return HitUI(SceneManager::ActiveScene(), screen); }

namespace {
std::function<void()>& RunResetHook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void SetRunReset(std::function<void()> reset) { RunResetHook() = std::move(reset); }

void ResetRun() {
    if (RunResetHook()) RunResetHook()();
}

Engine::Engine() {
    // This state is global and outlives an engine, so each new one starts by clearing it.
    Time::Reset();
    Input::Reset();
    SceneManager::Reset();
    Platform::ClearQuit();
    ResetRun();
}

Engine::~Engine() { SceneManager::Reset(); }

void Engine::Step(float unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    Time::BeginFrame(unscaledDelta);
    Scene& scene = SceneManager::ActiveScene();
    scene.RunStarts();

    fixedAccumulator_ += Time::DeltaTime();
    int steps = 0;
    // Time that does not fill a step is carried over: with a step of 0.02, a frame of 0.05 runs
    // two and leaves about 0.01, if the limit allows two.
    while (fixedAccumulator_ >= Time::FixedDeltaTime() && steps < kMaxFixedSteps) {
        Time::EnterFixedStep();
        scene.RunFixedUpdate();
        Time::LeaveFixedStep();
        fixedAccumulator_ -= Time::FixedDeltaTime();
        ++steps;
    }
    // After a long stall at most one step's worth of time is kept, so the backlog is not replayed
    // over the following frames.
    if (steps == kMaxFixedSteps && fixedAccumulator_ > Time::FixedDeltaTime())
        fixedAccumulator_ = Time::FixedDeltaTime();

    DeliverPointer();
    scene.RunUpdate();
    scene.RunLateUpdate();
    scene.RunRoutines();
    scene.FlushDestroys();
    SceneManager::ApplyPendingLoad();
    Audio::Device().Update(unscaledDelta);
    // The active scene is asked for again, since the pending load may just have replaced the one
    // used above.
    if (renderer_) renderer_->Draw(SceneManager::ActiveScene());
    Input::EndFrame();
}

void Engine::DeliverPointer() {
    Scene& scene = SceneManager::ActiveScene();
    const glm::vec2 pointer = Input::MousePosition();
    GameObject* hit = HitUI(scene, pointer);
    if (!hit) hit = HitWorld(scene, pointer);

    GameObject* previous = hovered_.Get();
    if (previous != hit) {
        ForComponents(previous, [](Component* c) { c->OnPointerExit(); });
        ForComponents(hit, [](Component* c) { c->OnPointerEnter(); });
        hovered_ = hit;
    }
    // Handled before the release, so a press and release within one frame still make a click.
    if (Input::GetMouseButtonDown(0)) {
        pressed_ = hit;
        ForComponents(hit, [](Component* c) { c->OnPointerDown(); });
    }
    if (hit) ForComponents(hit, [](Component* c) { c->OnPointerOver(); });
    if (Input::GetMouseButtonUp(0)) {
        ForComponents(hit, [](Component* c) { c->OnPointerUp(); });
        // A click needs the release over the object that took the press; dragging from one to
        // another gives the second only OnPointerUp.
        if (hit && pressed_.Get() == hit) ForComponents(hit, [](Component* c) { c->OnPointerClick(); });
        pressed_ = nullptr;
    }
}

}  // namespace quorvel::engine
