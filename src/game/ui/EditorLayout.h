// The level editor's layout: two arrangements of its screen, chosen by the window's shape and never changing
// the window itself. Landscape: the author's panel on the left of a canvas 1080 units high (at least 1440
// wide, so the text keeps its size on a 4:3 screen) and the board framed right of it. Portrait: a header with
// Back, the board under it and the panel across the bottom on a canvas 1080 units wide, its controls sized
// for a finger.
#pragma once

#include <cstddef>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/Component.h"

namespace quorvel::engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace quorvel::engine

namespace quorvel {

class DisplayFiles;

// Keeps the board framed in its part of the screen, whatever its size and the window's shape.
class EditorCameraFit : public engine::Component {
public:
    engine::Camera* camera = nullptr;
    void LateUpdate() override;
};

// Puts every part where the window's shape wants it, sizes the canvases (see CanvasSize), lays the palette
// out as named entries (landscape) or a grid of pictures (portrait), and gives the load list the rows it has
// room for.
class EditorLayout : public engine::Component {
public:
    // One part of the screen and where it goes in each arrangement: anchor (pivot in its middle), position
    // and size in canvas units, and for text its size.
    struct Spot {
        glm::vec2 anchor{0.5f}, position{0.f}, size{100.f};
        float font = 0.f;
    };
    struct Part {
        engine::RectTransform* rect = nullptr;
        Spot wide, tall;
    };

    engine::Canvas* canvas = nullptr;
    std::vector<Part> parts;
    // Each with its own canvas, drawn over the rest: the save, load and leave panels, placed over the board
    // (landscape) or across the screen (portrait).
    std::vector<engine::Canvas*> dialogs;
    engine::GameObject* palette = nullptr;
    engine::RectTransform* loadCard = nullptr;
    engine::RectTransform* loadList = nullptr;
    DisplayFiles* files = nullptr;
    engine::RectTransform* loadFooter = nullptr;
    engine::RectTransform* loadTitle = nullptr;
    engine::RectTransform* loadMessage = nullptr;

    void Awake() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();

    // The window's width over its height, and the editor's canvas in units for a window of that shape.
    static float ScreenAspect();
    static glm::vec2 CanvasSize(float aspect);

private:
    glm::vec2 applied_{-1.f};
    std::size_t entries_ = 0;

    static void Put(engine::RectTransform* rt, const Spot& s);
    // Landscape: four named entries to a row; portrait: nine pictures to a row, each a finger's width.
    void PlacePalette(bool tall);
    // The load panel takes the dialog's height less a margin; the list as many rows as fit between its title
    // and its buttons.
    void FitLoadList(float dialogHeight);
};

}  // namespace quorvel
