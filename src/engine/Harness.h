// Runs scenes frame by frame with a fixed delta and scripted input: for tests and the headless replay.
#pragma once

#include <functional>
#include <string>

#include "engine/Engine.h"

namespace quorvel::engine {

class Harness {
public:
    explicit Harness(float frameDelta = 1.f / 60.f) : delta_(frameDelta) {}

    Engine& GetEngine() { return engine_; }
    float FrameDelta() const { return delta_; }

    void LoadScene(const std::string& name) { SceneManager::LoadSceneNow(name); }
    void Frame() { engine_.Step(delta_); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames until the condition holds (checked before each frame); false when maxFrames ran out.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // A key goes down for one frame and comes up in the next, as a quick real press does.
    void TapKey(Key key) {
        Input::SetKey(key, true);
        Frame();
        Input::SetKey(key, false);
        Frame();
    }
    void PressKey(Key key) { Input::SetKey(key, true); }
    void ReleaseKey(Key key) { Input::SetKey(key, false); }
    // Pointer in screen pixels (origin bottom-left).
    void PointerDown(glm::vec2 at) {
        Input::SetMousePosition(at);
        Input::SetMouseButton(0, true);
    }
    void PointerMove(glm::vec2 at) { Input::SetMousePosition(at); }
    void PointerUp() { Input::SetMouseButton(0, false); }
    void Click(glm::vec2 at) {
        PointerDown(at);
        Frame();
        PointerUp();
        Frame();
    }

private:
    Engine engine_;
    float delta_;
};

}  // namespace quorvel::engine
