// A picture that follows the pointer in place of the system pointer, one board cell tall.
#pragma once

#include <functional>

#include "engine/GameObject.h"

namespace quorvel {

class CursorReplacer : public engine::Component {
public:
    // How the platform shows or hides its own pointer; the desktop sets it, headless runs leave it empty.
    static std::function<void(bool visible)>& SystemPointer();

    void Start() override;
    void Update() override;
};

}  // namespace quorvel
