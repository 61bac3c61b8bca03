// Fits a layout rectangle to the screen's safe area (notches, rounded corners), once on the first frame.
#pragma once

#include "engine/UI.h"

namespace quorvel {

class ResizeToSafeArea : public engine::Component {
public:
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* rectTransform = nullptr;
    // The rectangle to fit; set by the scene.
    engine::RectTransform* safeAreaTransform = nullptr;

    void ApplySafeArea();

    void Awake() override;
    void Start() override { ApplySafeArea(); }
};

}  // namespace quorvel
