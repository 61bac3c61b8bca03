// The parts of the picture types that need no drawing library: colours, the RGBA image and the names the
// screens pick pictures by. The game links these alone; the drawing itself runs at build time.
#include <algorithm>
#include <string>
#include <vector>

#include "art/ArtCanvas.h"
#include "art/ArtIcons.h"

namespace quorvel::art {

Rgba Rgba::Mix(const Rgba& o, float t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

Image::Image(int width, int height)
    : Width(std::max(width, 0)), Height(std::max(height, 0)), Pixels(std::size_t(Width) * Height * 4, 0) {}

Rgba Image::ColorAt(int x, int y) const {
    const std::uint8_t* p = At(x, y);
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

Rgba ColorOf(int touchColor) {
    switch (touchColor) {
        case 1:
            return palette::blue;
        case 2:
            return palette::pink;
        case 3:
            return palette::green;
        case 4:
            return palette::purple;
        default:
            return palette::neutral;
    }
}

const char* ColorTitle(int touchColor) {
    switch (touchColor) {
        case 1:
            return "Blue";
        case 2:
            return "Pink";
        case 3:
            return "Green";
        case 4:
            return "Purple";
        default:
            return "";
    }
}

const std::vector<std::string>& BackgroundShapeNames() {
    static const std::vector<std::string> names = {"shapeCircle",  "shapeTriangle", "shapeSquare",
                                                   "shapeHexagon", "shapeRing",     "shapeDiamond",
                                                   "shapeStar"};
    return names;
}

}  // namespace quorvel::art
