// Places the play camera at the distance and height at which the board mesh fills the screen; with a HUD
// canvas given, the board fills the largest part of the screen that no HUD element covers.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/Render.h"
#include "engine/UI.h"

namespace quorvel {

// Marks UI under the HUD canvas that may lie over the board (the pause shade, the stuck notice): the fit
// leaves it out.
class BoardOverlay : public engine::Component {};

// The largest rectangle of the given aspect (width / height) that fits on a screen of `screen` pixels inside
// `safe` (x, y, w, h) and touches none of `blocked` (x, y, w, h, origin bottom-left), keeping `margin` pixels
// from each; in the free box it was found in, as near the screen's middle across as the box allows and
// centred up and down. Width 0 when nothing fits.
glm::vec4 BoardScreenRect(glm::vec2 screen, glm::vec4 safe, const std::vector<glm::vec4>& blocked, float aspect,
                          float margin);

class CameraResize : public engine::Component {
public:
    // The object that carries the board mesh (the LoadScene object); set by the scene.
    engine::GameObject* meshHolder = nullptr;
    // The camera on this object, taken on the first frame.
    engine::Camera* cameraRef = nullptr;
    // The play screen's canvas: every shown picture or label under it keeps the board away.
    engine::GameObject* hudCanvas = nullptr;
    // HUD of its own canvas that keeps the board away on a portrait screen only: the tutorial card lies under
    // the board on a phone, and in the side margin of a landscape screen, where it covers nothing.
    std::vector<engine::GameObject*> portraitHud;

    void Start() override;
    // Follows the HUD: a label that appears or a window that changes shape refits the board.
    void LateUpdate() override;
    // Fits the camera to the board mesh; does nothing while the holder has no mesh.
    void ResizeCamera();
    // The screen rectangles of the HUD elements now shown under `hudCanvas`.
    std::vector<glm::vec4> HudRects() const;

private:
    std::vector<glm::vec4> fittedFor;
    glm::vec2 fittedScreen{0.f};
    void FitClearOfHud(const engine::Bounds& local, float pixelWidth, float pixelHeight);

    // The HUD's tree flattened with each object's parts, kept while the scene tree stays (the check runs
    // every frame); `end` is the index after the object's subtree.
    struct HudNode {
        engine::GameObject* object = nullptr;
        engine::RectTransform* rect = nullptr;
        const engine::Text* text = nullptr;
        bool shown = false;    // has a graphic
        bool overlay = false;  // left out with all below it
        bool rootOnly = false;  // a portrait root: only its own activity counts
        size_t end = 0;
    };
    void FlattenHud() const;
    void CollectHudRects(std::vector<glm::vec4>& out) const;
    mutable std::vector<HudNode> hudNodes_;
    mutable unsigned long long hudTreeAt_ = 0;
    mutable const engine::GameObject* hudCanvasAt_ = nullptr;
    mutable std::vector<engine::GameObject*> portraitAt_;
    std::vector<glm::vec4> scratch_;
};

}  // namespace quorvel
