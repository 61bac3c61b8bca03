// Camera fit: a board wider than the screen allows fills its width, otherwise its height.
#include "game/board/CameraResize.h"

#include <cmath>

#include "engine/Platform.h"

namespace quorvel {

void CameraResize::Start() {
    if (!cameraRef) cameraRef = GetComponent<engine::Camera>();
}

void CameraResize::ResizeCamera() {
    if (!meshHolder) return;
    auto* filter = meshHolder->GetComponent<engine::MeshFilter>();
    if (!filter || !filter->MeshData) return;
    // Taken here too, so the fit works even when the board's first frame runs before ours.
    if (!cameraRef) cameraRef = GetComponent<engine::Camera>();
    if (!cameraRef) return;

    const engine::Bounds& local = filter->MeshData->LocalBounds;
    const glm::vec3 size = local.Size;
    const float centreY = local.Center.y;
    float maxX = 0.f, minX = 0.f;
    if (auto* renderer = meshHolder->GetComponent<engine::MeshRenderer>()) {
        const engine::Bounds world = renderer->WorldBounds();
        maxX = world.Max().x;
        minX = world.Min().x;
    }

    const float pixelWidth = float(cameraRef->PixelWidth());
    const float pixelHeight = float(cameraRef->PixelHeight());
    if (pixelWidth <= 0.f || pixelHeight <= 0.f) return;
    const bool mobile = engine::Platform::IsMobile();

    const float width = size.x + std::fabs(std::fabs(maxX) - std::fabs(minX));
    const float limit = size.y * pixelWidth / (pixelHeight * 0.775775f);
    const float h = 2.f * std::tan(cameraRef->FieldOfView * 0.5f * 0.017453292f);
    float z;
    if (width > limit) {
        const float distance = width / h;
        z = -(distance * pixelHeight / pixelWidth);
    } else {
        const float distance = size.y / h * (mobile ? 1.224225f : 1.26f);
        z = -distance;
    }
    const float y = centreY - (mobile ? 0.04f : 0.033f);

    auto& transform = GetTransform();
    const glm::vec3 current = transform.Position();
    transform.SetPosition({current.x, y, z});
}

}  // namespace quorvel
