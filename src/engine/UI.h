// UI primitives in screen space: canvas, anchored rectangles, text labels, images and buttons.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "engine/Event.h"
#include "engine/Render.h"

namespace quorvel::engine {

// The root of a UI tree: covers the screen and scales its units with the screen size.
class Canvas : public Component {
public:
    glm::vec2 ReferenceResolution{1080.f, 1920.f};
    float MatchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
    bool FitWhole = false;            // instead: the whole reference area fits on the screen, any shape
    int SortingOrder = 0;
    // Its children lay out inside the screen's safe area (clear of a notch and a gesture bar), not the whole.
    bool InSafeArea = false;
    float ScaleFactor() const;  // pixels per canvas unit
    glm::vec4 ScreenRect() const;  // x, y (bottom-left), width, height in pixels

private:
    // The last scale worked out and what it came from (every label asks for it every frame).
    mutable glm::vec4 scaledFor_{-1.f};
    mutable glm::vec2 scaledFor2_{-1.f};
    mutable float scale_ = 1.f;
};

// A rectangle anchored inside its parent's rectangle (or the canvas), in canvas units.
class RectTransform : public Component {
public:
    glm::vec2 AnchorMin{0.5f, 0.5f};
    glm::vec2 AnchorMax{0.5f, 0.5f};
    glm::vec2 Pivot{0.5f, 0.5f};
    glm::vec2 AnchoredPosition{0.f, 0.f};
    glm::vec2 SizeDelta{100.f, 100.f};

    // Where it lies on screen now: x, y (bottom-left), width, height in pixels.
    glm::vec4 ScreenRect() const;
    Canvas* GetCanvas() const;
    // Fills the parent completely.
    void Stretch();

private:
    // Where the rectangle's canvas and its parent's rectangle (or canvas) are, as of a tree version.
    void Link() const;
    mutable unsigned long long linkedAt_ = 0;
    mutable Canvas* canvas_ = nullptr;
    mutable const RectTransform* parentRect_ = nullptr;
    mutable const Canvas* parentCanvas_ = nullptr;
};

// Anything drawn in the UI; the pointer can hit it when RaycastTarget is set.
class Graphic : public Component {
public:
    glm::vec4 Color{1.f};
    bool RaycastTarget = false;
    bool HitTest(glm::vec2 screen) const;
    // The rectangle on the same object, or null.
    RectTransform* Rect() const;

private:
    mutable unsigned long long linkedAt_ = 0;
    mutable RectTransform* rect_ = nullptr;
};

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    std::string Value;
    float FontSize = 40.f;  // canvas units
    TextAlign Alignment = TextAlign::MiddleCenter;
    bool Bold = false;
};

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> SpriteImage;
    bool PreserveAspect = true;
    float CornerRadius = 0.f;  // canvas units, for plain rounded panels without a sprite
};

// Anything the player can press. Every button has a name, as a screen reader would need: Label when set,
// else the text of NameLabel, else the first text shown on the button itself or below it. The picture on the
// same object lightens under the pointer and darkens while held, so a button reads as one before it is
// pressed.
class Button : public Component {
public:
    Event<> OnClick;
    bool Interactable = true;
    std::string Label;
    Text* NameLabel = nullptr;
    glm::vec4 HoverTint{1.f, 0.86f, 0.45f, 1.f};
    void OnPointerClick() override {
        if (Interactable) OnClick.Invoke();
    }
    void OnPointerEnter() override { hovered_ = true; }
    void OnPointerExit() override { hovered_ = pressed_ = false; }
    void OnPointerDown() override { pressed_ = true; }
    void OnPointerUp() override { pressed_ = false; }
    void OnDisable() override;
    void LateUpdate() override;
    // The picture's colour while the pointer is over it: a little darker, with a little of the tint, so that
    // text on it reads at least as well as on the face at rest.
    static glm::vec4 HoverColor(glm::vec4 base, glm::vec4 tint);
    // 0 idle, 1 under the pointer, 2 held down.
    int State() const { return !Interactable ? 0 : pressed_ ? 2 : hovered_ ? 1 : 0; }
    std::string AccessibleName() const;
    // Its rectangle on screen (the object's own, else its first child's), or false when it has none.
    bool ScreenRect(glm::vec4& rect) const;

private:
    bool hovered_ = false, pressed_ = false;
    int shown_ = 0;
    glm::vec4 base_{1.f};
};

}  // namespace quorvel::engine
