// Rendering-facing data: textures, sprites, atlases, materials, meshes and the components that hold them.
// They hold data only; a renderer (src/platform/sdl) walks the scene and draws them, headless runs draw nothing.
#pragma once

#include <deque>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace quorvel::engine {

// Straight RGBA pixels, rows from top to bottom. `Version` grows on every change so GPU copies can refresh.
struct Texture {
    std::string Name;
    int Width = 0, Height = 0;
    std::vector<unsigned char> Pixels;
    int Version = 0;
    bool Repeat = false;        // tile when sampled outside 0..1 (grid overlays)
    // Changed after its first upload (the glyph page): a renderer that frees pixels once uploaded keeps these.
    bool KeepPixels = false;
    // One byte a pixel, the coverage of white (the glyph page): a quarter of the memory of RGBA, here and on
    // the GPU. Sampled as premultiplied white. Pixels may hold only the first rows; the rest are empty.
    bool AlphaOnly = false;
    // Rows [DirtyFrom, DirtyTo) changed since a renderer last took them: one that has the texture already may
    // send just those, and then empties the range. With nothing noted, a new Version means all of it.
    int DirtyFrom = 0, DirtyTo = 0;
    // Optional, made ahead (PrepareUpload) so that the first frame has nothing to compute: the picture
    // premultiplied, then halved level by level down to 1x1. A renderer uploads them as they are.
    std::vector<std::vector<unsigned char>> Levels;
    mutable unsigned GpuHandle = 0;
    mutable int GpuVersion = -1;
};

// Premultiplies a straight RGBA picture in place ((c * a + 127) / 255, as the renderer blends).
void Premultiply(unsigned char* rgba, size_t pixels);
// Fills texture.Levels from its pixels. Pure computation: any thread may run it on a texture it alone holds.
// Without keepPixels the straight pixels are used up (they become the first level) and Pixels is left empty.
void PrepareUpload(Texture& texture, bool keepPixels = true);

// A rectangle of a texture with a pivot; its size in world units is the rectangle's pixels / PixelsPerUnit.
struct Sprite {
    std::string Name;
    std::shared_ptr<Texture> Tex;
    glm::vec4 Rect{0, 0, 0, 0};  // x, y, width, height in pixels, y from the top of the texture
    glm::vec2 Pivot{0.5f, 0.5f};  // 0..1 from the bottom-left of the rectangle
    float PixelsPerUnit = 100.f;
    glm::vec2 WorldSize() const { return glm::vec2(Rect.z, Rect.w) / PixelsPerUnit; }
};

// Sprites looked up by name.
class SpriteAtlas {
public:
    std::string Name;
    void Add(std::shared_ptr<Sprite> sprite);
    // Null (and a log line) when the atlas has no sprite of that name.
    std::shared_ptr<Sprite> GetSprite(const std::string& name) const;
    bool Has(const std::string& name) const { return sprites_.count(name) > 0; }
    size_t Count() const { return sprites_.size(); }
    const std::map<std::string, std::shared_ptr<Sprite>>& All() const { return sprites_; }

private:
    std::map<std::string, std::shared_ptr<Sprite>> sprites_;
};

struct Material {
    std::string Name;
    glm::vec4 Color{1.f};
    std::shared_ptr<Texture> MainTexture;
    glm::vec2 MainTextureScale{1.f};   // tiling
    glm::vec2 MainTextureOffset{0.f};
    bool Lit = true;                   // shaded by the scene light and the ambient colour
};

struct Bounds {
    glm::vec3 Center{0.f};
    glm::vec3 Size{0.f};
    glm::vec3 Min() const { return Center - Size * 0.5f; }
    glm::vec3 Max() const { return Center + Size * 0.5f; }
};

struct Mesh {
    std::vector<glm::vec3> Vertices;
    std::vector<int> Triangles;
    std::vector<glm::vec3> Normals;
    std::vector<glm::vec2> UV;
    Bounds LocalBounds;
    int Version = 0;
    void RecalculateBounds();
};

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> MeshData;
};

class MeshRenderer : public Component {
public:
    std::shared_ptr<Material> SharedMaterial;
    // The mesh's bounds in world space (axis-aligned box around the transformed local box).
    Bounds WorldBounds() const;
};

class SpriteRenderer : public Component {
public:
    std::shared_ptr<Sprite> SpriteImage;
    glm::vec4 Color{1.f};
    int SortingOrder = 0;
    bool FlipX = false;
};

class Camera : public Component {
public:
    float FieldOfView = 60.f;  // vertical, degrees
    float NearClipPlane = 0.01f;
    float FarClipPlane = 100.f;
    glm::vec4 BackgroundColor{0.106f, 0.133f, 0.220f, 1.f};

    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;
    // Screen pixels (origin bottom-left) and a distance along the view axis to a world point.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // A ray from the camera through a screen point: origin and unit direction.
    void ScreenPointToRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const;

    // The camera tagged "MainCamera", else the first active camera.
    static Camera* Main();
};

class Light : public Component {
public:
    glm::vec4 Color{1.f};
    float Intensity = 1.f;
};

// Scene-wide render settings.
struct RenderSettings {
    static glm::vec4& AmbientLight();
};

class LineRenderer : public Component {
public:
    std::vector<glm::vec3> Positions;
    bool UseWorldSpace = false;
    bool Loop = false;
    float StartWidth = 0.01f, EndWidth = 0.01f;
    glm::vec4 StartColor{1.f}, EndColor{1.f};
    int SortingOrder = 0;
};

// Leaves a fading ribbon behind its object's world position.
class TrailRenderer : public Component {
public:
    float Time = 0.3f;  // seconds a point lives
    float StartWidth = 0.02f, EndWidth = 0.f;
    glm::vec4 StartColor{1.f}, EndColor{1.f, 1.f, 1.f, 0.f};
    float MinVertexDistance = 0.002f;
    bool Emitting = true;
    int SortingOrder = 0;

    struct Point {
        glm::vec3 position;
        double time;
    };
    const std::deque<Point>& Points() const { return points_; }
    void Clear() { points_.clear(); }
    void LateUpdate() override;

private:
    std::deque<Point> points_;
};

// Named animation parameters (the game only sets booleans).
class Animator : public Component {
public:
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const {
        auto it = bools_.find(name);
        return it != bools_.end() && it->second;
    }
    void SetTrigger(const std::string& name) { triggers_.push_back(name); }
    std::vector<std::string> TakeTriggers() { return std::exchange(triggers_, {}); }

private:
    std::map<std::string, bool> bools_;
    std::vector<std::string> triggers_;
};

// A clickable area in the object's local XY plane (centred on the object), for world-space pointer events.
class PointerArea : public Component {
public:
    glm::vec2 Size{1.f, 1.f};
    glm::vec2 Offset{0.f, 0.f};
    // Distance along the ray when the ray meets the area.
    bool Hit(const glm::vec3& origin, const glm::vec3& direction, float& distance) const;
};

}  // namespace quorvel::engine
