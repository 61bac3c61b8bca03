// Draws the active scene with OpenGL 3.3 core (shaders kept GLES 3.0 compatible): board meshes lit by the
// scene light, sprites, lines and trails batched per texture, then the UI canvases on top.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/DrawList.h"
#include "engine/FrameDamage.h"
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
        // Quads whose vertices were made this frame; unchanged ones keep last frame's (and their upload).
        int worldQuadsBuilt = 0;
        bool worldUploaded = false, uiUploaded = false;
        // CPU time spent gathering, sorting and batching the frame's quads (everything but the GL calls).
        double batchMs = 0;
        // CPU time of the whole Draw call, GL submission included (the GPU may still be at work after it).
        double drawMs = 0;
        // Nothing drawn: the frame would be the picture already on screen, so there is nothing to present.
        bool unchanged = false;
        // Passes over the frame (one per changed rectangle, or one for the whole screen) and the pixels they
        // covered.
        int passes = 0;
        long long redrawnPixels = 0;
        // Shown by the renderer itself (its changed rectangles copied to the window): no swap to present.
        bool shown = false;
    };

    GlRenderer() = default;
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current GL context (SdlWindow::Open). False with the reason when the shaders do not build.
    // Text is optional: without a font the labels are left out and a warning is logged.
    bool Init(std::string* error, bool gles = false);
    void Shutdown();
    // The GL context is gone: every GPU object is forgotten without a GL call (they went with it). Init in
    // the new context then rebuilds them from what the textures and meshes keep, as they are drawn.
    void ForgetLostContext();

    // Draws the scene, unless it would give the picture drawn last (LastFrame().unchanged), which a program
    // then need not present.
    void Draw(engine::Scene& scene) override;
    // The next Draw draws whatever it finds (the picture on screen was lost: uncovered, a new context).
    void Redraw() { redraw_ = true; }
    // The window can show rectangles of its back buffer without a swap, leaving that buffer as it is. Under a
    // software GL driver frames are then drawn where they changed straight into the back buffer and shown by
    // those rectangles (LastFrame().shown), which saves copying and showing the whole picture each frame.
    // After Init; null stops it.
    void SetRectangleShow(std::function<void(int x, int y, int width, int height)> show);

    // The frame drawn last (the back buffer, before it is presented) as a PNG file; a frame that was left
    // undrawn as unchanged is drawn first.
    bool SaveScreenshot(const std::string& path, std::string* error);
    // The same pixels, RGBA rows from the top, for tests (an undrawn frame is drawn first, from the active scene).
    std::vector<unsigned char> ReadPixels(int& width, int& height);

    const FrameStats& LastFrame() const { return stats_; }
    // Once uploaded, a texture's pixels are freed (except those marked KeepPixels). For a program with one
    // renderer for its whole run; tests that make a renderer per test keep the pixels for the next one.
    void SetFreePixelsAfterUpload(bool free) { freePixels_ = free; }
    // Drops what the renderer keeps from frame to frame (sorted order, quads, text layouts), so that the next
    // frame is built from nothing; tests compare such a frame with one built from the kept state.
    void ForgetFrame();
    SdlText& Text() { return text_; }

private:
    using Vertex = engine::DrawVertex;
    using Run = engine::DrawBatch;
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
    using PixelRect = engine::PixelRect;
    // Drawn with clip: only what reaches into that rectangle.
    void DrawMeshes(const glm::mat4& viewProj, const PixelRect* clip);
    void Upload(unsigned vao, unsigned vbo, const std::vector<Vertex>& vertices);
    void Submit(const std::vector<Run>& runs, unsigned vao, const glm::mat4& mvp, bool depthTest, const PixelRect* clip,
                const std::vector<PixelRect>& bounds);
    // The kept picture, of the window's size: false when it was just made (or could not be), so holds nothing.
    bool KeepPicture(int width, int height);
    void DropKeptPicture();
    void SweepCaches();

    bool ready_ = false;
    unsigned spriteProgram_ = 0, meshProgram_ = 0;
    // World and UI quads in buffers of their own, each uploaded only when its quads changed.
    unsigned worldVao_ = 0, worldVbo_ = 0, uiVao_ = 0, uiVbo_ = 0, quadIbo_ = 0;
    int quadIndexCapacity_ = 0;
    unsigned whiteTexture_ = 0;
    std::shared_ptr<engine::Texture> white_;
    // What the frame draws: the scene walked, sorted and batched.
    engine::DrawList list_;
    std::vector<Vertex> uiUploaded_;
    std::vector<unsigned char> scratch_;  // premultiplied pixels on their way to the GPU
    bool freePixels_ = false;
    std::unordered_map<const engine::Texture*, GpuTexture> textures_;
    std::unordered_map<const engine::Mesh*, GpuMesh> meshes_;
    SdlText text_;
    FrameStats stats_;
    int frames_ = 0;
    // What the last drawn frame was made of besides its quads, and its UI runs; a frame equal in all is not drawn.
    std::string drawnState_;
    std::vector<Run> drawnUiRuns_;
    bool redraw_ = true;
    int drawnAtlasVersion_ = -1;
    // The picture drawn last, kept off screen so that a frame redraws only where it changed.
    engine::FrameDamage damage_;
    unsigned keptFbo_ = 0, keptColor_ = 0, keptDepth_ = 0;
    int keptWidth_ = 0, keptHeight_ = 0;
    bool keptBroken_ = false;  // the driver refused it: frames are drawn whole into the window
    std::function<void(int, int, int, int)> showRects_;
    bool windowKept_ = false;  // the back buffer holds the picture drawn last (shown by rectangles, never swapped)
    glm::ivec2 swappedSize_{0, 0};  // of the last frame presented by a swap
    int windowFbo_ = 0;
    int uSpriteMvp_ = -1, uSpriteTex_ = -1, uSpriteUVScale_ = -1;
    int uMeshMvp_ = -1, uMeshModel_ = -1, uMeshColor_ = -1, uMeshTex_ = -1, uMeshST_ = -1, uMeshLightDir_ = -1,
        uMeshLightColor_ = -1, uMeshAmbient_ = -1, uMeshLit_ = -1, uMeshHasUV_ = -1;
};

}  // namespace quorvel::platform
