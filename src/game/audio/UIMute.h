// The sound or music switch of the menus: toggles its setting and shows a cross while muted.
#pragma once

#include "engine/GameObject.h"

namespace quorvel {

enum class AudioType : int { Music = 0, Sound = 1 };

class UIMute : public engine::Component {
public:
    AudioType audioType = AudioType::Sound;
    // The cross shown while the chosen setting is muted; set by the scene.
    engine::GameObject* X = nullptr;

    void ToggleMute();

    void Start() override;
    void OnPointerDown() override { ToggleMute(); }
};

}  // namespace quorvel
