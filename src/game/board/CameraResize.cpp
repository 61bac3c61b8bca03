// Camera fit: a board wider than the screen allows fills its width, otherwise its height; on the play screen
// the board fills the largest box that the HUD leaves free.
#include "game/board/CameraResize.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/common.hpp>

#include "engine/Platform.h"
#include "engine/UI.h"

namespace quorvel {

namespace {

// Edges that meet within a fraction of a pixel do not overlap: a label and its button round differently.
bool Overlaps(const glm::vec4& a, const glm::vec4& b) {
    constexpr float e = 0.25f;
    return a.x < b.x + b.z - e && b.x < a.x + a.z - e && a.y < b.y + b.w - e && b.y < a.y + a.w - e;
}

}  // namespace

glm::vec4 BoardScreenRect(glm::vec2 screen, glm::vec4 safe, const std::vector<glm::vec4>& blocked, float aspect,
                          float margin) {
    if (aspect <= 0.f) return glm::vec4(0.f);
    std::vector<glm::vec4> grown;
    for (const glm::vec4& r : blocked) {
        if (r.z <= 0.f || r.w <= 0.f) continue;
        grown.push_back({r.x - margin, r.y - margin, r.z + 2.f * margin, r.w + 2.f * margin});
    }
    const float left = std::max(0.f, safe.x) + margin, bottom = std::max(0.f, safe.y) + margin;
    const float right = std::min(screen.x, safe.x + safe.z) - margin;
    const float top = std::min(screen.y, safe.y + safe.w) - margin;
    // Every free box is bounded by the safe edges or by the edges of blocked rectangles: try them all.
    std::vector<float> xs0{left}, xs1{right}, ys0{bottom}, ys1{top};
    for (const glm::vec4& r : grown) {
        xs0.push_back(r.x + r.z);
        xs1.push_back(r.x);
        ys0.push_back(r.y + r.w);
        ys1.push_back(r.y);
    }
    const glm::vec2 middle = screen * 0.5f;
    glm::vec4 best(0.f);
    float bestDistance = 0.f;
    for (float x0 : xs0)
        for (float x1 : xs1) {
            if (x0 < left || x1 > right || x1 <= x0) continue;
            for (float y0 : ys0)
                for (float y1 : ys1) {
                    if (y0 < bottom || y1 > top || y1 <= y0) continue;
                    const glm::vec4 box{x0, y0, x1 - x0, y1 - y0};
                    if (std::any_of(grown.begin(), grown.end(), [&](const glm::vec4& r) { return Overlaps(box, r); }))
                        continue;
                    // Across, as near the screen's middle as the box allows, in line with the labels centred
                    // under it; up and down, centred in the box.
                    const float h = std::min(box.w, box.z / aspect), w = h * aspect;
                    const float x = std::max(box.x, std::min(middle.x - w * 0.5f, box.x + box.z - w));
                    const glm::vec4 fit{x, box.y + (box.w - h) * 0.5f, w, h};
                    const float distance = std::hypot(fit.x + fit.z * 0.5f - middle.x, fit.y + fit.w * 0.5f - middle.y);
                    // Bigger wins; of two the same size (within a pixel), the one nearer the middle.
                    if (fit.w > best.w + 1.f || (fit.w > best.w - 1.f && distance < bestDistance)) {
                        best = fit;
                        bestDistance = distance;
                    }
                }
        }
    return best;
}

void CameraResize::Start() {
    if (!cameraRef) cameraRef = GetComponent<engine::Camera>();
}

void CameraResize::FlattenHud() const {
    hudNodes_.clear();
    auto add = [&](auto& self, engine::GameObject* o) -> void {
        const size_t at = hudNodes_.size();
        HudNode node;
        node.object = o;
        node.overlay = o->GetComponent<BoardOverlay>() != nullptr;
        node.rect = o->GetComponent<engine::RectTransform>();
        node.text = o->GetComponent<engine::Text>();
        node.shown = o->GetComponent<engine::Graphic>() != nullptr;
        hudNodes_.push_back(node);
        for (engine::GameObject* child : o->Children()) self(self, child);
        hudNodes_[at].end = hudNodes_.size();
    };
    if (hudCanvas)
        for (engine::GameObject* child : hudCanvas->Children()) add(add, child);
    for (engine::GameObject* root : portraitHud) {
        if (!root) continue;
        const size_t at = hudNodes_.size();
        HudNode guard;
        guard.object = root;
        guard.rootOnly = true;
        hudNodes_.push_back(guard);
        for (engine::GameObject* child : root->Children()) add(add, child);
        hudNodes_[at].end = hudNodes_.size();
    }
    hudTreeAt_ = engine::detail::treeVersion;
    hudCanvasAt_ = hudCanvas;
    portraitAt_ = portraitHud;
}

void CameraResize::CollectHudRects(std::vector<glm::vec4>& rects) const {
    rects.clear();
    if (!hudCanvas) return;
    if (hudTreeAt_ != engine::detail::treeVersion || hudCanvasAt_ != hudCanvas || portraitAt_ != portraitHud)
        FlattenHud();
    const bool portrait = engine::Screen::Height() > engine::Screen::Width();
    for (size_t i = 0; i < hudNodes_.size();) {
        const HudNode& n = hudNodes_[i];
        // A hidden object hides all below it; the portrait-only HUD counts on a portrait screen only.
        if (!n.object->ActiveSelf() || n.overlay || (n.rootOnly && !portrait)) {
            i = n.end;
            continue;
        }
        // A label with nothing to say takes no room.
        if (!n.rootOnly && n.rect && n.shown && !(n.text && n.text->Value.empty())) rects.push_back(n.rect->ScreenRect());
        ++i;
    }
}

std::vector<glm::vec4> CameraResize::HudRects() const {
    std::vector<glm::vec4> rects;
    CollectHudRects(rects);
    return rects;
}

void CameraResize::LateUpdate() {
    if (!hudCanvas || !meshHolder) return;
    auto* filter = meshHolder->GetComponent<engine::MeshFilter>();
    if (!filter || !filter->MeshData) return;
    const glm::vec2 screen{float(engine::Screen::Width()), float(engine::Screen::Height())};
    CollectHudRects(scratch_);
    if (screen != fittedScreen || scratch_ != fittedFor) ResizeCamera();
}

void CameraResize::FitClearOfHud(const engine::Bounds& local, float pixelWidth, float pixelHeight) {
    fittedFor = HudRects();
    fittedScreen = {float(engine::Screen::Width()), float(engine::Screen::Height())};
    // Where the mesh will stand once the board is upright (the fit runs while it still swings): the holder's
    // place and scale in the board, the board unturned.
    auto& holder = meshHolder->GetTransform();
    const glm::vec3 parent = meshHolder->Parent() ? meshHolder->Parent()->GetTransform().Position() : glm::vec3(0.f);
    const glm::vec3 a = parent + holder.LocalPosition + holder.LocalScale * local.Min();
    const glm::vec3 b = parent + holder.LocalPosition + holder.LocalScale * local.Max();
    const glm::vec3 lo = glm::min(a, b), hi = glm::max(a, b);
    const glm::vec2 size{hi.x - lo.x, hi.y - lo.y};
    if (size.x <= 0.f || size.y <= 0.f) return;
    // Clear of the screen's rounded corners and notches, and a little air around the HUD.
    const float margin = std::max(8.f, 0.03f * std::min(pixelWidth, pixelHeight));
    glm::vec4 safe = engine::Screen::SafeArea();
    if (safe.z <= 0.f || safe.w <= 0.f) safe = {0.f, 0.f, pixelWidth, pixelHeight};
    const glm::vec4 target = BoardScreenRect({pixelWidth, pixelHeight}, safe, fittedFor, size.x / size.y, margin);
    if (target.w <= 0.f) return;
    // A perspective camera on the axis: at distance d the view is 2 d tan(fov/2) world units tall. The
    // nearest face of the board is the one that must fit.
    const float tanHalf = std::tan(cameraRef->FieldOfView * 0.5f * 0.017453292f);
    const float distance = size.y * pixelHeight / (target.w * 2.f * tanHalf);
    const float worldPerPixel = 2.f * distance * tanHalf / pixelHeight;
    const glm::vec2 offset{target.x + target.z * 0.5f - pixelWidth * 0.5f, target.y + target.w * 0.5f - pixelHeight * 0.5f};
    const float x = (lo.x + hi.x) * 0.5f - offset.x * worldPerPixel;
    const float y = (lo.y + hi.y) * 0.5f - offset.y * worldPerPixel;
    GetTransform().SetPosition({x, y, lo.z - distance});
}

void CameraResize::ResizeCamera() {
    if (!meshHolder) return;
    auto* filter = meshHolder->GetComponent<engine::MeshFilter>();
    if (!filter || !filter->MeshData) return;
    // Taken here too, so the fit works even when the board's first frame runs before ours.
    if (!cameraRef) cameraRef = GetComponent<engine::Camera>();
    if (!cameraRef) return;

    const engine::Bounds& local = filter->MeshData->LocalBounds;
    const float pixelWidth = float(cameraRef->PixelWidth());
    const float pixelHeight = float(cameraRef->PixelHeight());
    if (pixelWidth <= 0.f || pixelHeight <= 0.f) return;
    if (hudCanvas) {
        FitClearOfHud(local, pixelWidth, pixelHeight);
        return;
    }

    const glm::vec3 size = local.Size;
    const float centreY = local.Center.y;
    float maxX = 0.f, minX = 0.f;
    if (auto* renderer = meshHolder->GetComponent<engine::MeshRenderer>()) {
        const engine::Bounds world = renderer->WorldBounds();
        maxX = world.Max().x;
        minX = world.Min().x;
    }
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
