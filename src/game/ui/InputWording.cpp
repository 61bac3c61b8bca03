// Words that follow the input in use.
#include "game/ui/InputWording.h"

#include "engine/GameObject.h"
#include "engine/UI.h"

namespace quorvel {

const std::string& InputWords::For(engine::InputKind kind) const {
    switch (kind) {
        case engine::InputKind::touch: return touch;
        case engine::InputKind::gamepad: return gamepad;
        default: return keys;
    }
}

void InputWording::Awake() {
    if (!text) text = GetComponent<engine::Text>();
    Apply();
}

void InputWording::Apply() {
    if (!text) return;
    const std::string& want = words.Now();
    if (text->Value != want) text->Value = want;
}

}  // namespace quorvel
