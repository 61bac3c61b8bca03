// The level title label: "<display name> - <position + 1>".
#pragma once

#include "engine/UI.h"

namespace quorvel {

class LevelTitle : public engine::Component {
public:
    engine::Text* title = nullptr;
    void Awake() override;
};

}  // namespace quorvel
