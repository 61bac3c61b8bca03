// The palette's colours as the screens use them.
#include "content/Palette.h"

#include <cmath>

namespace quorvel::content {

glm::vec4 Rgba(const art::Rgba& c, float alpha) { return {c.r, c.g, c.b, alpha}; }

namespace {
float Linear(float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(const art::Rgba& c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }
}  // namespace

glm::vec4 Face(const art::Rgba& c, float darker) {
    // The captions' luminance is about 0.62: on a face of 0.095 or less they read at 4.5:1, white at 7:1.
    art::Rgba face = c.Darker(darker);
    for (int i = 0; i < 40 && Luminance(face) > 0.095f; ++i) face = face.Darker(0.05f);
    return Rgba(face);
}

art::Rgba PackColor(int pack) {
    switch (pack) {
        case 0: return art::palette::green;
        case 1: return art::palette::blue;
        case 2: return art::palette::pink;
        case 3: return art::palette::purple;
        default: return art::palette::gold;
    }
}

std::string PackMark(int pack) {
    switch (pack) {
        case 0: return "markGreen";
        case 1: return "markBlue";
        case 2: return "markPink";
        case 3: return "markPurple";
        default: return "star";
    }
}

}  // namespace quorvel::content
