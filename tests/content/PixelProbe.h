// Test helpers that read pictures the way a player sees them: mean colour of a patch, nearest token colour.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "art/ArtCanvas.h"

namespace quorvel::art::probe {

// Mean colour of a small square patch centred on (u, v) in 0..1 picture coordinates.
inline Rgba Patch(const Image& img, float u, float v, int radius = 2) {
    const int cx = int(u * img.Width), cy = int(v * img.Height);
    Rgba sum{0, 0, 0, 0};
    int n = 0;
    for (int y = std::max(0, cy - radius); y <= std::min(img.Height - 1, cy + radius); ++y)
        for (int x = std::max(0, cx - radius); x <= std::min(img.Width - 1, cx + radius); ++x) {
            const Rgba c = img.ColorAt(x, y);
            sum.r += c.r, sum.g += c.g, sum.b += c.b, sum.a += c.a;
            ++n;
        }
    return {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
}

inline float Luma(const Rgba& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// The token colour (1 blue, 2 pink, 3 green, 4 purple) nearest to c.
inline int NearestTokenColor(const Rgba& c) {
    int best = 0;
    float bestD = 1e9f;
    for (int k = 1; k <= 4; ++k) {
        const Rgba p = ColorOf(k);
        const float d = (c.r - p.r) * (c.r - p.r) + (c.g - p.g) * (c.g - p.g) + (c.b - p.b) * (c.b - p.b);
        if (d < bestD) bestD = d, best = k;
    }
    return best;
}

inline int OpaquePixels(const Image& img, float minAlpha = 0.5f) {
    int n = 0;
    for (int y = 0; y < img.Height; ++y)
        for (int x = 0; x < img.Width; ++x) n += img.At(x, y)[3] >= minAlpha * 255 ? 1 : 0;
    return n;
}

// Share of pixels whose colour differs noticeably between two pictures of the same size.
inline float DifferentShare(const Image& a, const Image& b) {
    if (a.Width != b.Width || a.Height != b.Height) return 1.f;
    int n = 0;
    for (std::size_t i = 0; i < a.Pixels.size(); i += 4) {
        int d = 0;
        for (int k = 0; k < 4; ++k) d = std::max(d, std::abs(int(a.Pixels[i + k]) - int(b.Pixels[i + k])));
        n += d > 24 ? 1 : 0;
    }
    return float(n) / float(a.Width * a.Height);
}

}  // namespace quorvel::art::probe
