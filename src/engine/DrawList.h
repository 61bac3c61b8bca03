// What a frame draws, made from the scene with no graphics API: the board meshes, then the world's sprites,
// lines and trails sorted and cut into runs of one texture, then the UI canvases in tree order. A renderer
// (src/platform) only turns these lists into its own calls.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Render.h"
#include "engine/UI.h"

namespace quorvel::engine {

class Scene;

// One corner of a quad; four make a quad (bottom-left, bottom-right, top-right, top-left), drawn as two
// triangles 0-1-2 and 2-3-0.
struct DrawVertex {
    glm::vec3 pos;
    glm::vec2 uv;
    glm::vec4 color;  // straight, not premultiplied
    glm::vec4 shape;  // x: 0 textured, 1 rounded panel; y: corner radius; zw: half size (pixels)
};

// A run of quads drawn with one texture (null: plain white).
struct DrawBatch {
    const Texture* texture;
    int firstQuad, quads;
    bool operator==(const DrawBatch&) const = default;
};

// One glyph placed on screen: pixel rectangle (origin bottom-left) and where it lies on the glyph page, in
// the page's pixels: the page grows as it fills, and a place in pixels stays right as it does.
struct GlyphQuad {
    glm::vec4 rect;  // x, y, width, height in pixels
    glm::vec4 uv;    // x0, y0 (top), x1, y1 (bottom) in pixels of the page
};

// The platform's text: lays labels out as glyphs on one page that it keeps.
class TextLayouter {
public:
    virtual ~TextLayouter() = default;
    virtual bool IsOpen() const = 0;
    // The glyph page; its Version grows when glyphs are added.
    virtual const std::shared_ptr<Texture>& Atlas() const = 0;
    // Appends one quad per visible glyph of the text laid out in a screen rectangle (pixels, bottom-left origin).
    virtual void Layout(const std::string& utf8, float pixelSize, bool bold, TextAlign align, glm::vec4 rect,
                        std::vector<GlyphQuad>& out) = 0;
};

// An opaque board mesh, drawn before the quads with the depth test.
struct MeshDraw {
    const MeshRenderer* renderer;
    std::shared_ptr<Mesh> mesh;
    const Material* material;  // null: the default material
    glm::mat4 model;
};

class DrawList {
public:
    struct Stats {
        int sprites = 0;          // world sprites listed
        int uiElements = 0;       // images and glyphs
        int worldQuadsBuilt = 0;  // quads whose vertices were made this frame; the rest are last frame's
    };
    // The scene light as the meshes see it.
    struct Lighting {
        glm::vec3 direction{0, 0, 1};  // unit, the way the light shines
        glm::vec3 color{0.f};          // colour times intensity; black without a light
        glm::vec3 ambient{0.f};
    };

    // Lists the active scene's frame for a screen of Screen::Width() x Screen::Height(). Text is left out
    // without a layouter (or with one that is not open). What stands as last frame is kept, not made again.
    void Build(Scene& scene, TextLayouter* text);
    // Drops what is kept from frame to frame (the sorted order, the quads, the text layouts).
    void Forget();

    // The camera: without one only the UI is drawn. The matrix maps the world to clip space with depth
    // -1..1 and a right-handed view (OpenGL's convention).
    bool HasCamera() const { return hasCamera_; }
    const glm::mat4& ViewProjection() const { return viewProj_; }
    const glm::vec4& Background() const { return background_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    const std::vector<MeshDraw>& Meshes() const { return meshes_; }
    const Lighting& Light() const { return lighting_; }

    // World quads (drawn with the camera's matrix, depth tested, not written), their runs, and the textures
    // the runs name (to keep them alive and to see them change).
    const std::vector<DrawVertex>& WorldVertices() const { return worldVertices_; }
    const std::vector<DrawBatch>& WorldBatches() const { return worldBatches_; }
    const std::vector<std::shared_ptr<Texture>>& WorldTextures() const { return worldTextures_; }
    // The world quads differ from those last taken (WorldTaken), as a renderer's upload of them.
    bool WorldChanged() const { return worldChanged_; }
    void WorldTaken() { worldChanged_ = false; }

    // UI quads in screen pixels (origin bottom-left), their runs and the runs' textures; glyph runs name the
    // layouter's page, whose size a renderer reads after the whole frame is listed.
    const std::vector<DrawVertex>& UiVertices() const { return uiVertices_; }
    const std::vector<DrawBatch>& UiBatches() const { return uiBatches_; }
    const std::vector<std::shared_ptr<Texture>>& UiTextures() const { return uiTextures_; }

    // Everything the picture depends on besides its quads: the screen, the camera, the glyph page, the light
    // and the meshes. Two frames with equal states and equal quads are the same picture.
    std::string State() const;

    const Stats& LastStats() const { return stats_; }

private:
    // A transparent world thing waiting to be sorted.
    struct Item {
        int order;
        long long depth;  // quantised distance along the view axis; farther first
        const Texture* texture;
        int kind;  // 0 sprite, 1 line, 2 trail
        Component* component;
        const glm::mat4* world;  // a sprite's world matrix, cached in its transform for this frame
        unsigned long long stamp;
        bool operator<(const Item& b) const;
    };
    // Everything a world sprite's quad is made from: equal keys make equal vertices.
    struct SpriteKey {
        const Component* component = nullptr;
        unsigned long long stamp = 0;  // of the world matrix
        const Sprite* sprite = nullptr;
        const Texture* texture = nullptr;
        glm::vec4 rect{0.f};
        glm::vec2 pivot{0.f};
        float pixelsPerUnit = 0;
        int textureWidth = 0, textureHeight = 0;
        glm::vec4 color{0.f};
        bool flipX = false;
        bool operator==(const SpriteKey&) const = default;
    };
    // A label's glyphs, kept while its text, size and rectangle stay (and the glyph page keeps its places).
    struct TextLayout {
        std::string value;
        float pixelSize = 0;
        bool bold = false;
        TextAlign align = TextAlign::MiddleCenter;
        glm::vec4 rect{0.f};
        int atlasVersion = -1;
        int usedFrame = 0;
        std::vector<GlyphQuad> glyphs;
    };

    void CollectMeshes(Scene& scene);
    void CollectWorld(Scene& scene, const glm::mat4& view, const glm::vec3& forward);
    void SortWorld();
    SpriteKey KeyOf(const Item& item) const;
    void BuildWorld(const glm::vec3& forward);
    void CollectUI(Scene& scene, TextLayouter* text);
    const std::vector<GlyphQuad>& LayoutText(TextLayouter& layouter, const Text& text, float pixelSize,
                                             const glm::vec4& rect);
    void AddRibbon(const std::vector<glm::vec3>& points, const std::vector<float>& widths,
                   const std::vector<glm::vec4>& colors, const glm::vec3& forward);

    bool hasCamera_ = false;
    glm::mat4 viewProj_{1.f};
    glm::vec4 background_{0.f};
    int width_ = 0, height_ = 0;
    int atlasVersion_ = -1;
    std::vector<MeshDraw> meshes_;
    Lighting lighting_;
    std::vector<DrawVertex> worldVertices_, uiVertices_;
    std::vector<DrawBatch> worldBatches_, uiBatches_;
    std::vector<std::shared_ptr<Texture>> worldTextures_, uiTextures_;
    // The world kept from the last frame: the things in the order the scene gave them, the sorted order as
    // positions in that list, the sorted things, and each sorted sprite's key (its quad is quads [k]).
    std::vector<Item> items_, sorted_;
    std::vector<const Component*> gathered_;
    std::vector<unsigned> order_;
    std::vector<SpriteKey> keys_;
    bool worldKept_ = false;     // worldVertices_ hold one quad per sorted thing, all sprites, as keys_ says
    bool worldChanged_ = true;
    std::unordered_map<const Text*, TextLayout> layouts_;
    int frames_ = 0;
    Stats stats_;
};

}  // namespace quorvel::engine
