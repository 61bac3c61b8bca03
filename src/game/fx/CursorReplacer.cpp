// The pointer replacement: placed at the world point under the pointer, scaled to one cell of the board.
#include "game/fx/CursorReplacer.h"

#include <cmath>
#include <string>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "game/core/LevelData.h"

namespace quorvel {

std::function<void(bool)>& CursorReplacer::SystemPointer() {
    static std::function<void(bool)> pointer;
    return pointer;
}

void CursorReplacer::Start() {
    if (SystemPointer()) SystemPointer()(false);
}

void CursorReplacer::Update() {
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) return;
    const glm::vec2 mouse = engine::Input::MousePosition();
    const float depth = std::abs(cam->GetTransform().Position().z);
    const glm::vec3 world = cam->ScreenToWorldPoint({mouse.x, mouse.y, depth});
    GetTransform().SetPosition(world);
    engine::Log::Info("Cursor at (" + std::to_string(world.x) + ", " + std::to_string(world.y) + "), pointer (" +
                      std::to_string(mouse.x) + ", " + std::to_string(mouse.y) + ")");
    // One cell tall; a board not loaded yet has no height to divide by.
    const int height = LevelData::Instance().LevelHeight;
    if (height > 0) GetTransform().LocalScale = glm::vec3(1.f / float(height));
}

}  // namespace quorvel
