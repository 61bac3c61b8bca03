// The one widget kit every screen is built with: rectangles, labels, pictures, panels, text and picture buttons,
// modal cards, and the layouts that rearrange a screen for portrait, square and landscape windows. The menus'
// canvas units: the shorter side of the window is always 1080 units (MenuScaler).
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>

#include "engine/Scene.h"
#include "engine/UI.h"

namespace quorvel::ui {

using engine::GameObject;
using engine::Scene;

// Colours of the screens, taken from the play screen.
namespace colors {
inline const glm::vec4 text{1.f, 1.f, 1.f, 1.f};
inline const glm::vec4 caption{0.80f, 0.82f, 0.94f, 0.95f};
inline const glm::vec4 card{0.09f, 0.10f, 0.16f, 1.f};
inline const glm::vec4 shade{0.f, 0.f, 0.f, 0.6f};
inline const glm::vec4 muted{0.22f, 0.24f, 0.33f, 1.f};
}  // namespace colors

// A sprite of the "ui" atlas, or none.
std::shared_ptr<engine::Sprite> UiSprite(const std::string& name);

// Anchors o's rectangle in its parent (anchor doubles as pivot), giving it one if it has none. Null for no object.
engine::RectTransform* Place(GameObject* o, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
// An empty rectangle anchored in its parent.
GameObject* Box(Scene& scene, GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                glm::vec2 size);
engine::Text* Label(Scene& scene, GameObject* parent, const std::string& name, const std::string& value,
                    glm::vec2 anchor, glm::vec2 position, glm::vec2 size, float fontSize, bool bold = false,
                    glm::vec4 color = colors::text, engine::TextAlign align = engine::TextAlign::MiddleCenter);
engine::Image* Picture(Scene& scene, GameObject* parent, const std::string& name, const std::string& sprite,
                       glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color = glm::vec4(1.f));
// A rounded plain panel.
engine::Image* Panel(Scene& scene, GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size, glm::vec4 color, float radius = 40.f);

// How a text button looks. A radius below zero rounds it by its height (at most 44 units).
struct ButtonStyle {
    glm::vec4 color{1.f};
    float fontSize = 52.f;
    bool bold = true;
    float radius = -1.f;
};
// A rounded button with a caption (a child "Caption" over the whole face). onClick may be empty (the widget on
// it reacts by itself).
GameObject* TextButton(Scene& scene, GameObject* parent, const std::string& name, const std::string& caption,
                       glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const ButtonStyle& style,
                       std::function<void()> onClick = {});
GameObject* TextButton(Scene& scene, GameObject* parent, const std::string& name, const std::string& caption,
                       glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color,
                       std::function<void()> onClick = {}, float fontSize = 52.f);
// A round button with a glyph on it that darkens under the pointer; accessibleName is its name for the script
// and screen readers.
GameObject* IconButton(Scene& scene, GameObject* parent, const std::string& name, const std::string& icon,
                       const std::string& accessibleName, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                       glm::vec4 color, std::function<void()> onClick = {});
// A picture of the "ui" atlas that takes presses as it is: no face behind it.
engine::Button* PictureButton(Scene& scene, GameObject* parent, const std::string& name, const std::string& sprite,
                              glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

// A modal panel: a shade over the whole of `parent` that takes every press, with a card in its middle. Hidden.
struct Modal {
    GameObject* root = nullptr;
    GameObject* card = nullptr;
    engine::Text* title = nullptr;
    engine::Text* body = nullptr;
};
Modal MakeModal(Scene& scene, GameObject* parent, const std::string& name, const std::string& title,
                const std::string& body, glm::vec2 cardSize = {900.f, 760.f});

// Marks a button as the screen's way back: Escape and B press it.
void MarkBack(GameObject* button);

engine::Button* ButtonOf(GameObject* o);
// The first object named `name` below o, at any depth.
GameObject* Descendant(GameObject* o, const std::string& name);
// Shows or hides o unless it already is so.
void Show(GameObject* o, bool shown);

// The canvas's units: the shorter side of the window is always 1080 units, so text keeps its size relative to
// the screen on phones and desktops alike. Width() and Height() give the canvas in units.
class MenuScaler : public engine::Component {
public:
    void Awake() override { Apply(); }
    void Update() override { Apply(); }
    void Apply();
    static float Width();
    static float Height();
    static bool Landscape() { return Width() > Height() * 1.15f; }
};

// Hover lightens, pressing darkens a face that is not the button's own picture (a level button's face lies
// under its press area); buttons tint their own picture themselves.
class ButtonLook : public engine::Component {
public:
    engine::Image* face = nullptr;
    glm::vec4 baseColor{1.f};
    void Awake() override;
    void SetBase(glm::vec4 c);
    void OnPointerEnter() override;
    void OnPointerExit() override;
    void OnPointerDown() override;
    void OnPointerUp() override;

private:
    bool over_ = false;
};

// Places a rectangle differently for a portrait and a landscape canvas (anchor, position, size in units).
class Responsive : public engine::Component {
public:
    struct Place {
        glm::vec2 anchor{0.5f, 0.5f};
        glm::vec2 position{0.f};
        glm::vec2 size{100.f};
        // Fill the parent instead, size then being what is taken off (negative) and position the offset.
        bool stretch = false;
    };
    Place portrait, landscape;
    void Awake() override { LateUpdate(); }
    void LateUpdate() override;
};
// Gives o its two places and puts it where the canvas's shape wants it now.
Responsive* MakeResponsive(GameObject* o, Responsive::Place portrait, Responsive::Place landscape);

// Lays its shown children out in a centred grid of equal cells: of the column counts allowed, the one that
// lets the cells be largest (shrunk only as far as the area needs). The object's own rectangle is the area.
// The cells' contents shrink with them: positions, sizes and text sizes below each cell scale by the same
// factor as the cell, from what they were when first laid out.
class GridLayout : public engine::Component {
public:
    glm::vec2 cell{300.f, 300.f};
    glm::vec2 spacing{30.f, 30.f};
    int maxColumns = 4;
    int minColumns = 1;
    // How many rows the cells must fit in (the full page, even when fewer children are shown).
    int fixedCount = 0;
    void Awake() override { LateUpdate(); }
    void LateUpdate() override;

private:
    void ScaleContents(GameObject* cell, float k);
    struct Original {
        glm::vec2 position, size;
    };
    std::map<const engine::RectTransform*, Original> rects_;
    std::map<const engine::Text*, float> fonts_;
};

}  // namespace quorvel::ui
