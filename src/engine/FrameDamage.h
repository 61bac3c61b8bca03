// Where a frame's picture can differ from the one drawn before it, as a few screen rectangles: a renderer
// that keeps its last picture redraws only inside them. An idle screen whose only motion is a pulse or a
// few drifting shapes then costs a few small rectangles of pixels instead of the whole screen.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/DrawList.h"

namespace quorvel::engine {

// Pixels of the screen, origin bottom-left (as GL's scissor and viewport take them); x1, y1 past the end.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
    long long Area() const { return (long long)Width() * Height(); }
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool Overlaps(const PixelRect& b) const { return x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1; }
    PixelRect Union(const PixelRect& b) const;
    bool operator==(const PixelRect&) const = default;
};

class FrameDamage {
public:
    // At most this many rectangles: each is a pass over the frame's runs that lie in it.
    static constexpr int kMaxRects = 8;
    // Past this share of the screen the whole screen is drawn: the passes would cost more than one.
    static constexpr double kFullShare = 0.6;
    // Changed pieces past this many are taken as one rectangle around them all.
    static constexpr size_t kMaxPieces = 96;

    struct Result {
        bool full = true;
        std::vector<PixelRect> rects;  // when not full: none empty (they may overlap); none: nothing changed
    };

    // Compares the frame listed with the one last Kept. texturesChanged: a texture's pixels changed since
    // (the quads that show it look the same but are not).
    Result Compare(const DrawList& list, bool texturesChanged);
    // The frame last compared was drawn: the next Compare is against it.
    void Keep();
    // The next Compare says full (the kept picture is gone: a new context, a new size).
    void Forget() { kept_ = false; }

    // After Compare: the screen bounds of each world and UI run and of each mesh of the list compared, so that
    // a pass skips what lies outside its rectangle. Empty when the frame is full.
    const std::vector<PixelRect>& WorldBatchBounds() const { return worldBatchBounds_; }
    const std::vector<PixelRect>& UiBatchBounds() const { return uiBatchBounds_; }
    const std::vector<PixelRect>& MeshBounds() const { return meshBounds_; }

    // What a pass costs besides its pixels, in pixels: its draw calls and its clear.
    static constexpr long long kPassPixels = 4096;
    // Joins the pairs whose union costs less than both, then the cheapest pairs until at most `most` are left.
    static std::vector<PixelRect> Coalesce(std::vector<PixelRect> rects, int most);

private:
    // One quad or mesh of a frame: what makes its pixels, and where they lie.
    struct Piece {
        std::uint64_t hash;
        PixelRect bounds;
    };
    struct Frame {
        int width = 0, height = 0;
        glm::vec4 background{0.f};
        glm::mat4 viewProj{1.f};
        bool hasCamera = false;
        DrawList::Lighting light;
        bool placed = false;  // every piece lies in front of the camera, so that it has bounds on screen
        std::vector<Piece> world, ui, meshes;
    };
    struct MeshBox {
        std::weak_ptr<Mesh> owner;
        int version = -1;
        glm::vec3 lo{0.f}, hi{0.f};
    };

    // The frame as pieces, with its runs' and meshes' bounds.
    void Describe(const DrawList& list, Frame& out);
    PixelRect ToPixels(float x0, float y0, float x1, float y1) const;
    bool Project(const glm::mat4& m, const glm::vec3* points, int count, PixelRect& out) const;
    void Differ(const std::vector<Piece>& before, const std::vector<Piece>& now, std::vector<PixelRect>& out) const;

    bool kept_ = false;
    Frame last_, now_;
    std::vector<PixelRect> worldBatchBounds_, uiBatchBounds_, meshBounds_;
    std::unordered_map<const Mesh*, MeshBox> boxes_;
};

}  // namespace quorvel::engine
