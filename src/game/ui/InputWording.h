// Words that follow the input in use: a label says "Tap", "press E" or "press B" as the player's hands are.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Input.h"

namespace quorvel::engine {
class Text;
}

namespace quorvel {

struct InputWords {
    std::string touch, keys, gamepad;
    const std::string& For(engine::InputKind kind) const;
    // For the input in use now.
    const std::string& Now() const { return For(engine::Input::InUse()); }
};

// Keeps its label on the words for the input in use (on its own object's label unless one is given).
class InputWording : public engine::Component {
public:
    InputWords words;
    engine::Text* text = nullptr;
    void Awake() override;
    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};

}  // namespace quorvel
