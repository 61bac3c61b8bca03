// Layout of anchored rectangles and canvas scaling.
#include "engine/UI.h"

#include <algorithm>
#include <cmath>

#include "engine/Platform.h"

namespace quorvel::engine {

float Canvas::ScaleFactor() const {
    // Sized by the room its children have: the safe area when they keep inside it.
    const glm::vec4 room = ScreenRect();
    const float w = std::max(1.f, room.z), h = std::max(1.f, room.w);
    const glm::vec4 inputs(w, h, ReferenceResolution.x, ReferenceResolution.y);
    const glm::vec2 inputs2(MatchWidthOrHeight, FitWhole ? 1.f : 0.f);
    if (inputs == scaledFor_ && inputs2 == scaledFor2_) return scale_;
    if (FitWhole) {
        scale_ = std::min(w / ReferenceResolution.x, h / ReferenceResolution.y);
    } else {
        const float lw = std::log2(w / ReferenceResolution.x), lh = std::log2(h / ReferenceResolution.y);
        scale_ = std::pow(2.f, lw + (lh - lw) * MatchWidthOrHeight);
    }
    scaledFor_ = inputs;
    scaledFor2_ = inputs2;
    return scale_;
}

glm::vec4 Canvas::ScreenRect() const {
    if (InSafeArea) return Screen::SafeArea();
    return {0.f, 0.f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

// Looks up the canvas and parent once per tree version. The raw pointers are trusted until
// treeVersion moves, so a change to the hierarchy or its components must move it.
void RectTransform::Link() const {
    if (linkedAt_ == detail::treeVersion) return;
    canvas_ = nullptr;
    // The search starts at the object itself, and the nearest canvas wins.
    for (GameObject* o = GetGameObject(); o && !canvas_; o = o->Parent()) canvas_ = o->GetComponent<Canvas>();
    parentRect_ = nullptr;
    parentCanvas_ = nullptr;
    if (GameObject* p = GetGameObject()->Parent()) {
        parentRect_ = p->GetComponent<RectTransform>();
        if (!parentRect_) parentCanvas_ = p->GetComponent<Canvas>();
    }
    linkedAt_ = detail::treeVersion;
}

Canvas* RectTransform::GetCanvas() const {
    Link();
    return canvas_;
}

// Recurses up the parents and stores no result, so a moved parent counts at once. With neither a
// rectangle nor a canvas on the parent, the whole screen stands in.
glm::vec4 RectTransform::ScreenRect() const {
    Link();
    glm::vec4 parent{0.f, 0.f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    const float scale = canvas_ ? canvas_->ScaleFactor() : 1.f;
    if (parentRect_)
        parent = parentRect_->ScreenRect();
    else if (parentCanvas_)
        parent = parentCanvas_->ScreenRect();
    const glm::vec2 origin(parent.x, parent.y), extent(parent.z, parent.w);
    const glm::vec2 aMin = origin + extent * AnchorMin, aMax = origin + extent * AnchorMax;
    // Anchors are fractions of the parent in pixels; SizeDelta and AnchoredPosition are canvas
    // units and need the scale. In a parent 1000 px wide, with anchors and pivot at 0.5, SizeDelta
    // 100 and scale 2, the width is 200 and the left edge 500 - 100 = 400.
    const glm::vec2 size = (aMax - aMin) + SizeDelta * scale;
    const glm::vec2 pivotAt = aMin + (aMax - aMin) * Pivot + AnchoredPosition * scale;
    const glm::vec2 lowerLeft = pivotAt - size * Pivot;
    return {lowerLeft.x, lowerLeft.y, size.x, size.y};
}

// Pivot can stay as it is: with no size delta or offset it cancels out of the position.
void RectTransform::Stretch() {
    AnchorMin = {0.f, 0.f};
    AnchorMax = {1.f, 1.f};
    SizeDelta = {0.f, 0.f};
    AnchoredPosition = {0.f, 0.f};
}

RectTransform* Graphic::Rect() const {
    // A null result is remembered too, until the tree version moves.
    if (linkedAt_ != detail::treeVersion) {
        rect_ = GetComponent<RectTransform>();
        linkedAt_ = detail::treeVersion;
    }
    return rect_;
}

bool Graphic::HitTest(glm::vec2 screen) const {
    auto* rt = Rect();
    if (!rt) return false;
    const glm::vec4 r = rt->ScreenRect();
    return screen.x >= r.x && screen.x <= r.x + r.z && screen.y >= r.y && screen.y <= r.y + r.w;
}

void Button::LateUpdate() {
    auto* picture = GetComponent<Graphic>();
    if (!picture) return;
    const int state = State();
    if (state == shown_) {
        if (state == 0) return;
    } else if (shown_ == 0) {
        base_ = picture->Color;  // the colour others gave it, put back when the pointer leaves
    }
    shown_ = state;
    if (state == 0) {
        picture->Color = base_;
    } else if (state == 1) {
        picture->Color = HoverColor(base_, HoverTint);
    } else {
        picture->Color = glm::vec4(glm::vec3(base_) * 0.6f, base_.a);
    }
}

// A touch darker and warmer: lightening a face would take from the contrast of the white text on it.
glm::vec4 Button::HoverColor(glm::vec4 base, glm::vec4 tint) {
    return glm::vec4(glm::vec3(base) * 0.8f + glm::vec3(tint) * 0.08f, base.a);
}

// Restores the colour at once and returns to idle, so the next hover takes a fresh base_.
void Button::OnDisable() {
    hovered_ = pressed_ = false;
    if (shown_ != 0)
        if (auto* picture = GetComponent<Graphic>()) picture->Color = base_;
    shown_ = 0;
}

namespace {
// Depth first, an object before its children; inactive branches and empty texts are passed over.
const Text* FirstText(const GameObject* o) {
    if (!o->ActiveInHierarchy()) return nullptr;
    if (auto* t = o->GetComponent<Text>(); t && !t->Value.empty()) return t;
    for (const GameObject* child : o->Children())
        if (const Text* t = FirstText(child)) return t;
    return nullptr;
}
}  // namespace

std::string Button::AccessibleName() const {
    if (!Label.empty()) return Label;
    // A NameLabel that is set decides even when its text is empty.
    if (NameLabel) return NameLabel->Value;
    const Text* t = FirstText(GetGameObject());
    return t ? t->Value : std::string();
}

bool Button::ScreenRect(glm::vec4& rect) const {
    if (auto* rt = GetComponent<RectTransform>()) {
        rect = rt->ScreenRect();
        return true;
    }
    return false;
}

}  // namespace quorvel::engine
