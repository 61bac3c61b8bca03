// Draws the active scene with OpenGL 3.3 core (shaders kept GLES 3.0 compatible): board meshes lit by the
// scene light, sprites, lines and trails batched per texture, then the UI canvases on top.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "platform/sdl/SdlText.h"

namespace quorvel::platform {

class GlRenderer final : public engine::IRenderer {
public:
    // What the last frame asked of the GPU, for tests and benchmarks.
    struct FrameStats {
        int drawCalls = 0;
        int sprites = 0;      // world sprites drawn
        int meshes = 0;
        int uiElements = 0;   // images and glyphs
        int textureUploads = 0;
        // CPU time spent gathering, sorting and batching the frame's quads (everything but the GL calls).
        double batchMs = 0;
        // CPU time of the whole Draw call, GL submission included (the GPU may still be at work after it).
        double drawMs = 0;
    };

    GlRenderer() = default;
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current GL context (SdlWindow::Open). False with the reason when the shaders do not build.
    // Text is optional: without a font the labels are left out and a warning is logged.
    bool Init(std::string* error, bool gles = false);
    void Shutdown();

    void Draw(engine::Scene& scene) override;

    // The frame drawn last (the back buffer, before it is presented) as a PNG file.
    bool SaveScreenshot(const std::string& path, std::string* error);
    // The same pixels, RGBA rows from the top, for tests.
    std::vector<unsigned char> ReadPixels(int& width, int& height);

    const FrameStats& LastFrame() const { return stats_; }
    // Once uploaded, a texture's pixels are freed (except those marked KeepPixels). For a program with one
    // renderer for its whole run; tests that make a renderer per test keep the pixels for the next one.
    void SetFreePixelsAfterUpload(bool free) { freePixels_ = free; }
    SdlText& Text() { return text_; }

private:
    struct Vertex {
        glm::vec3 pos;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec4 shape;  // x: 0 textured, 1 rounded panel; y: corner radius; zw: half size (pixels)
    };
    // A run of quads drawn with one texture.
    struct Run {
        const engine::Texture* texture;
        int firstQuad, quads;
    };
    struct Item;  // a transparent world thing waiting to be sorted
    struct GpuTexture {
        std::weak_ptr<engine::Texture> owner;
        unsigned handle = 0;
        int version = -1;
        int width = 0, height = 0;  // of what the GPU holds
        bool alphaOnly = false;     // uploaded as coverage, read through a swizzle
        bool repeat = false;
    };
    struct GpuMesh {
        std::weak_ptr<engine::Mesh> owner;
        unsigned vao = 0, vbo = 0, ibo = 0;
        int version = -1;
        int indexCount = 0;
        size_t vertexCount = 0;
        bool hasUV = false;
    };

    unsigned TextureHandle(const std::shared_ptr<engine::Texture>& texture);
    unsigned TextureHandle(const engine::Texture* texture);
    GpuMesh* MeshFor(const std::shared_ptr<engine::Mesh>& mesh);
    void DrawMeshes(engine::Scene& scene, const glm::mat4& viewProj, const glm::vec3& eye);
    void CollectWorld(engine::Scene& scene, const glm::mat4& view, const glm::vec3& eye, const glm::vec3& forward);
    void CollectUI(engine::Scene& scene);
    void AddQuad(const glm::vec3 corners[4], const glm::vec4 uv, const glm::vec4& color,
                 const glm::vec4& shape = glm::vec4(0.f));
    void AddRibbon(const std::vector<glm::vec3>& points, const std::vector<float>& widths,
                   const std::vector<glm::vec4>& colors, const glm::vec3& forward);
    void Submit(const std::vector<Run>& runs, const glm::mat4& mvp, bool depthTest);
    void SweepCaches();

    bool ready_ = false;
    unsigned spriteProgram_ = 0, meshProgram_ = 0;
    unsigned quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0;
    int quadIndexCapacity_ = 0;
    unsigned whiteTexture_ = 0;
    std::shared_ptr<engine::Texture> white_;
    std::vector<Vertex> vertices_;
    std::vector<Run> worldRuns_, uiRuns_;
    std::vector<GlyphQuad> glyphs_;
    std::vector<unsigned char> scratch_;  // premultiplied pixels on their way to the GPU
    bool freePixels_ = false;
    std::unordered_map<const engine::Texture*, GpuTexture> textures_;
    std::unordered_map<const engine::Mesh*, GpuMesh> meshes_;
    SdlText text_;
    FrameStats stats_;
    int frames_ = 0;
    int uSpriteMvp_ = -1, uSpriteTex_ = -1;
    int uMeshMvp_ = -1, uMeshModel_ = -1, uMeshColor_ = -1, uMeshTex_ = -1, uMeshST_ = -1, uMeshLightDir_ = -1,
        uMeshLightColor_ = -1, uMeshAmbient_ = -1, uMeshLit_ = -1, uMeshHasUV_ = -1;
};

}  // namespace quorvel::platform
