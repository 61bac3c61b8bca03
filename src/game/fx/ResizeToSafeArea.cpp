// Safe-area fit: the rectangle's anchors become the safe area's corners as fractions of the canvas's pixels.
#include "game/fx/ResizeToSafeArea.h"

#include "engine/Platform.h"

namespace quorvel {

void ResizeToSafeArea::Awake() {
    rectTransform = GetComponent<engine::RectTransform>();
    canvas = rectTransform ? rectTransform->GetCanvas() : GetComponent<engine::Canvas>();
}

void ResizeToSafeArea::ApplySafeArea() {
    if (!safeAreaTransform) return;
    const glm::vec4 safe = engine::Screen::SafeArea();
    const glm::vec4 screen = canvas ? canvas->ScreenRect()
                                    : glm::vec4(0, 0, float(engine::Screen::Width()), float(engine::Screen::Height()));
    const glm::vec2 size(screen.z > 0 ? screen.z : 1.f, screen.w > 0 ? screen.w : 1.f);
    safeAreaTransform->AnchorMin = glm::vec2(safe.x, safe.y) / size;
    safeAreaTransform->AnchorMax = glm::vec2(safe.x + safe.z, safe.y + safe.w) / size;
}

}  // namespace quorvel
