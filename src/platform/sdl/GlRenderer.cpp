// The GL renderer: opaque board meshes first, then depth-sorted transparent sprites, lines and trails in
// texture runs, then the UI canvases in tree order. Textures are premultiplied on upload (no dark fringes
// when minified) and blended with (1, 1 - source alpha).
#include "platform/sdl/GlRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
// A phone has GLES 3 itself and no loader; everywhere else libepoxy finds the functions.
#if defined(__ANDROID__) || defined(QUORVEL_GLES3_HEADERS)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace quorvel::platform {

using namespace engine;

namespace {

// Bodies shared by GL 3.3 core and GLES 3.0; only the first line differs.
const char* kSpriteVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
uniform mat4 uMvp;
uniform vec2 uUVScale;  // the glyph page's places are in its pixels; every other texture's are 0..1
out vec2 vUV;
out vec4 vColor;
out vec4 vShape;
void main() {
    vUV = aUV * uUVScale;
    vColor = aColor;
    vShape = aShape;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// Pictures, glyphs and rounded panels share one program, so their quads can lie in one buffer;
// vShape.x picks the branch. The tint is premultiplied like the textures. For a panel of 100 by 40
// with radius 8, vShape.zw is (50, 20). At the middle q is (-42, -12) and d is -20, so coverage is
// 1. On the right edge q is (8, -12) and d is 0, so coverage is 0.5, which gives a soft edge one
// pixel wide.
const char* kSpriteFS = R"(
in vec2 vUV;
in vec4 vColor;
in vec4 vShape;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 tint = vec4(vColor.rgb * vColor.a, vColor.a);
    if (vShape.x > 0.5) {
        // A rounded panel: coverage from the distance to a rounded rectangle of half size vShape.zw.
        vec2 p = (vUV - 0.5) * 2.0 * vShape.zw;
        vec2 q = abs(p) - vShape.zw + vShape.y;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.y;
        fragColor = tint * clamp(0.5 - d, 0.0, 1.0);
    } else {
        fragColor = texture(uTex, vUV) * tint;
    }
}
)";

// uST holds the material's texture scale in xy and its offset in zw, applied before v is turned
// over: with scale 1 and offset 0, v 0.25 is read at 0.75. The normal is normalised later, per
// fragment, as interpolation shortens it anyway.
const char* kMeshVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uMvp;
uniform mat3 uNormalMatrix;
uniform vec4 uST;
out vec3 vNormal;
out vec2 vUV;
void main() {
    vNormal = uNormalMatrix * aNormal;
    // Texture coordinates count v from the bottom of the picture; pictures are stored from the top.
    vec2 uv = aUV * uST.xy + uST.zw;
    vUV = vec2(uv.x, 1.0 - uv.y);
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// uLit at 0 makes the light factor 1, so an unlit material shows its plain colour. The light
// scales rgb and leaves alpha alone. Meshes write depth, so nearly clear fragments are discarded;
// otherwise a transparent corner would hide what is drawn behind it later.
const char* kMeshFS = R"(
in vec3 vNormal;
in vec2 vUV;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLit;
uniform float uHasUV;
out vec4 fragColor;
void main() {
    vec4 albedo = vec4(uColor.rgb * uColor.a, uColor.a);
    if (uHasUV > 0.5) albedo *= texture(uTex, vUV);
    vec3 n = normalize(vNormal);
    // Lit from either side: the board's mirrored depth turns its faces around.
    float diffuse = abs(dot(n, -uLightDir));
    vec3 light = mix(vec3(1.0), uAmbient + uLightColor * diffuse, uLit);
    // Pictures are premultiplied: the token's round body keeps its transparent corners.
    if (albedo.a < 0.004) discard;
    fragColor = vec4(albedo.rgb * light, albedo.a);
}
)";

// Returns 0 with the compiler's log in error, having deleted the shader; otherwise the caller owns
// the shader. A log longer than the buffer is cut short.
unsigned Compile(GLenum type, const std::string& source, std::string* error) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        *error = std::string("shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// GLSL wants the version line before anything else, so the head is put in front of both bodies.
// The precision line is for GLES, which has no default float precision in fragment shaders.
unsigned Link(const char* vs, const char* fs, bool gles, std::string* error) {
    const std::string head = gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    const GLuint v = Compile(GL_VERTEX_SHADER, head + vs, error);
    if (!v) return 0;
    const GLuint f = Compile(GL_FRAGMENT_SHADER, head + fs, error);
    if (!f) {
        // The vertex shader did compile and would be left behind if only the second one failed.
        glDeleteShader(v);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // Shaders attached to a program are just marked by this and go when the program does, so both
    // outcomes of the link are covered here.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        *error = std::string("program: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace

GlRenderer::~GlRenderer() { Shutdown(); }

bool GlRenderer::Init(std::string* error, bool gles) {
    redraw_ = true;
    // The window's own framebuffer (not 0 everywhere), where the kept picture is copied.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &windowFbo_);
    keptBroken_ = false;
    spriteProgram_ = Link(kSpriteVS, kSpriteFS, gles, error);
    if (!spriteProgram_) return false;
    meshProgram_ = Link(kMeshVS, kMeshFS, gles, error);
    if (!meshProgram_) return false;
    uSpriteMvp_ = glGetUniformLocation(spriteProgram_, "uMvp");
    uSpriteTex_ = glGetUniformLocation(spriteProgram_, "uTex");
    uSpriteUVScale_ = glGetUniformLocation(spriteProgram_, "uUVScale");
    uMeshMvp_ = glGetUniformLocation(meshProgram_, "uMvp");
    uMeshModel_ = glGetUniformLocation(meshProgram_, "uNormalMatrix");
    uMeshColor_ = glGetUniformLocation(meshProgram_, "uColor");
    uMeshTex_ = glGetUniformLocation(meshProgram_, "uTex");
    uMeshST_ = glGetUniformLocation(meshProgram_, "uST");
    uMeshLightDir_ = glGetUniformLocation(meshProgram_, "uLightDir");
    uMeshLightColor_ = glGetUniformLocation(meshProgram_, "uLightColor");
    uMeshAmbient_ = glGetUniformLocation(meshProgram_, "uAmbient");
    uMeshLit_ = glGetUniformLocation(meshProgram_, "uLit");
    uMeshHasUV_ = glGetUniformLocation(meshProgram_, "uHasUV");

    glGenBuffers(1, &quadIbo_);
    for (auto [vao, vbo] : {std::pair{&worldVao_, &worldVbo_}, {&uiVao_, &uiVbo_}}) {
        glGenVertexArrays(1, vao);
        glGenBuffers(1, vbo);
        glBindVertexArray(*vao);
        glBindBuffer(GL_ARRAY_BUFFER, *vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);  // one index pattern for both
        const GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, pos)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, shape)));
    }
    glBindVertexArray(0);
    ForgetFrame();

    white_ = std::make_shared<Texture>();
    white_->Name = "white";
    white_->Width = white_->Height = 1;
    white_->Pixels = {255, 255, 255, 255};
    white_->Version = 1;
    whiteTexture_ = TextureHandle(white_);

    std::string textError;
    if (!text_.Open(&textError)) Log::Warning("No text: " + textError);
    ready_ = true;
    return true;
}

void GlRenderer::Shutdown() {
    if (!ready_) return;
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.handle);
    textures_.clear();
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    meshes_.clear();
    for (unsigned* vao : {&worldVao_, &uiVao_}) glDeleteVertexArrays(1, vao);
    for (unsigned* buffer : {&worldVbo_, &uiVbo_, &quadIbo_}) glDeleteBuffers(1, buffer);
    quadIndexCapacity_ = 0;
    DropKeptPicture();
    ForgetFrame();
    glDeleteProgram(spriteProgram_);
    glDeleteProgram(meshProgram_);
    text_.Close();
    ready_ = false;
}

void GlRenderer::ForgetLostContext() {
    textures_.clear();
    meshes_.clear();
    worldVao_ = uiVao_ = worldVbo_ = uiVbo_ = quadIbo_ = 0;
    quadIndexCapacity_ = 0;
    spriteProgram_ = meshProgram_ = 0;
    whiteTexture_ = 0;
    keptFbo_ = keptColor_ = keptDepth_ = 0;
    keptWidth_ = keptHeight_ = 0;
    windowKept_ = false;
    swappedSize_ = {0, 0};
    damage_.Forget();
    ForgetFrame();
    redraw_ = true;
    ready_ = false;
}

// Gives the GL texture for a Texture and uploads it first when its Version has changed. An upload
// leaves the texture bound and a cached answer binds nothing, so callers bind the result
// themselves.
unsigned GlRenderer::TextureHandle(const std::shared_ptr<Texture>& texture) {
    if (!texture) return whiteTexture_;
    // Keyed by address, with a weak owner beside it, so the cache does not keep pictures alive;
    // SweepCaches later removes entries whose owner has gone.
    GpuTexture& gpu = textures_[texture.get()];
    if (gpu.owner.lock() != texture) {
        // New, or a new texture at the address of one that is gone.
        gpu.owner = texture;
        // Marks the entry as not uploaded. A GL handle left from the former owner is used again,
        // with new storage.
        gpu.version = -1;
    }
    // The usual way out. It also matters for pictures whose pixels were freed after the upload:
    // while Version stays the same, they are not looked at again.
    if (gpu.version == texture->Version && gpu.handle) return gpu.handle;
    const int w = texture->Width, h = texture->Height;
    // Negative sizes are raised to zero before the conversion to size_t, where they would turn
    // into huge numbers. Coverage takes one byte per pixel, RGBA four.
    const size_t bytes = size_t(std::max(w, 0)) * size_t(std::max(h, 0)) * (texture->AlphaOnly ? 1 : 4);
    // Levels made ahead are taken only when the first has exactly the full size; they are uploaded
    // as they are, so they must be premultiplied already.
    const bool prepared = !texture->Levels.empty() && texture->Levels.front().size() == bytes;
    // A coverage page may hold just its first rows.
    const bool partial = texture->AlphaOnly && w > 0 && texture->Pixels.size() <= bytes &&
                         texture->Pixels.size() % size_t(w) == 0;
    if (w <= 0 || h <= 0 || (!prepared && !partial && texture->Pixels.size() < bytes)) {
        gpu.version = texture->Version;  // malformed: drawn as white, reported once
        if (!gpu.handle) Log::Warning("Texture '" + texture->Name + "' has no usable pixels");
        return whiteTexture_;
    }
    // Tells whether storage must be allocated anew; otherwise a coverage page can have just its
    // changed rows replaced.
    const bool fresh = !gpu.handle || gpu.version < 0 || gpu.width != w || gpu.height != h;
    if (!gpu.handle) glGenTextures(1, &gpu.handle);
    glBindTexture(GL_TEXTURE_2D, gpu.handle);
    // Rows are tightly packed. With GL's default alignment of 4, a one-byte-per-pixel page whose
    // width is not a multiple of 4 would come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (partial) {
        // Coverage of white, read as premultiplied white (a, a, a, a): no RGBA copy here or in the driver.
        const int rows = int(texture->Pixels.size() / size_t(w));
        // The changed rows run from DirtyFrom up to but not including DirtyTo, and are kept inside
        // the page.
        int from = std::clamp(texture->DirtyFrom, 0, h), to = std::clamp(texture->DirtyTo, 0, h);
        // With new storage, or with no rows marked, the range is widened: to the rows held for new
        // storage, and to the full height otherwise, so that old rows below are cleared too.
        if (fresh || to <= from) {
            // The page made empty, then the rows there are: the driver's pages for the rest stay untouched.
            if (fresh) glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
            from = 0;
            to = fresh ? rows : h;
        }
        // Rows past those held are empty.
        if (const int have = std::min(to, rows); have > from)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, from, w, have - from, GL_RED, GL_UNSIGNED_BYTE,
                            texture->Pixels.data() + size_t(from) * size_t(w));
        // The driver may still hold older rows that the page no longer has. With 40 rows held and
        // 30 to 60 changed, rows 30 to 39 are sent from the page and 40 to 59 as zeros.
        if (to > rows && !fresh) {
            const std::vector<unsigned char> empty(size_t(w) * size_t(to - std::max(from, rows)), 0);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, std::max(from, rows), w, to - std::max(from, rows), GL_RED,
                            GL_UNSIGNED_BYTE, empty.data());
        }
        // Swizzle, filters and wrap belong to the texture object and last from one upload to the
        // next, so setting them along with new storage is enough.
        if (fresh) {
            for (GLenum channel : {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A})
                glTexParameteri(GL_TEXTURE_2D, channel, GL_RED);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            const GLint wrap = texture->Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        }
        // The marked rows have been sent. Whoever changes the page next marks its rows again; with
        // none marked, the next upload covers the whole page.
        texture->DirtyFrom = texture->DirtyTo = 0;
        gpu.alphaOnly = true;
        gpu.width = w;
        gpu.height = h;
        gpu.version = texture->Version;
        ++stats_.textureUploads;
        return gpu.handle;
    }
    if (gpu.alphaOnly) {  // the handle read coverage before: back to plain RGBA
        // Swizzle stays with the handle, so a handle that once held coverage would go on showing
        // red in all four channels.
        const GLint identity[] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
        const GLenum channels[] = {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A};
        for (int c = 0; c < 4; ++c) glTexParameteri(GL_TEXTURE_2D, channels[c], identity[c]);
        gpu.alphaOnly = false;
    }
    // Glyphs are drawn at their own size; pictures shrink a lot on big boards and need their smaller levels.
    const bool glyphs = texture.get() == text_.Atlas().get();
    // A texture one pixel wide, like the white one, gets no smaller levels.
    bool mipmaps = !glyphs && w > 1;
    if (prepared) {
        // Made ahead off this thread: no per-pixel pass here, and no mipmap pass in the driver.
        const int levels = int(texture->Levels.size());
        const bool freeLevels = freePixels_ && !texture->KeepPixels;
        for (int level = 0; level < levels; ++level) {
            std::vector<unsigned char>& pixels = texture->Levels[size_t(level)];
            // Sizes halve per level, rounded down, and stop at 1: a picture of 100 by 30 is 3 by 1
            // at level 5. The prepared levels must have been made with the same rule.
            const int lw = std::max(1, w >> level), lh = std::max(1, h >> level);
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, lw, lh, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            // Each level goes as soon as the driver has it, so that the picture is never held twice in full.
            if (freeLevels) std::vector<unsigned char>().swap(pixels);
        }
        // The list may stop before 1 by 1. Without this limit GL would take the chain for
        // incomplete and the texture would not sample properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
        mipmaps = levels > 1;
    } else {
        // Premultiplying works on a copy, because the picture's own pixels may be kept and
        // uploaded again, and a second pass would darken their edges.
        scratch_.assign(texture->Pixels.begin(), texture->Pixels.begin() + std::ptrdiff_t(bytes));
        Premultiply(scratch_.data(), bytes / 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
        if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        // The glyph page grows often: its buffer is kept for the next time; a picture's is let go.
        if (!glyphs) std::vector<unsigned char>().swap(scratch_);
    }
    // The mipmap filter is set only when there are smaller levels to read.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = texture->Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Once the pixels are freed, the copy on the GPU is the only one. Code that means to raise
    // Version later must set KeepPixels or fill the pixels again first.
    if (freePixels_ && !glyphs && !texture->KeepPixels) {
        // The GPU has its copy; a picture that never changes needs no second one in memory.
        std::vector<unsigned char>().swap(texture->Pixels);
        std::vector<std::vector<unsigned char>>().swap(texture->Levels);
    }
    gpu.width = w;
    gpu.height = h;
    // Noted after the upload, so the next call with the same Version returns early.
    gpu.version = texture->Version;
    ++stats_.textureUploads;
    return gpu.handle;
}

// Uploads a mesh when it is new or its Version changed, and returns null when there is nothing to
// draw. The caller must pass a mesh that exists; the result points into the cache and should not
// be kept past a sweep.
GlRenderer::GpuMesh* GlRenderer::MeshFor(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& gpu = meshes_[mesh.get()];
    if (gpu.owner.lock() != mesh) {
        gpu.owner = mesh;
        gpu.version = -1;
    }
    // A mesh without triangles is remembered as well and answered with null.
    if (gpu.version == mesh->Version && gpu.vao) return gpu.indexCount ? &gpu : nullptr;
    gpu.version = mesh->Version;
    const size_t n = mesh->Vertices.size();
    // Checked before anything reaches GL, which would read outside the vertex buffer for an index
    // that is out of range.
    for (int index : mesh->Triangles)
        if (index < 0 || size_t(index) >= n) {
            Log::Warning("A mesh refers to vertex " + std::to_string(index) + " of " + std::to_string(n) +
                         "; it is not drawn");
            gpu.indexCount = 0;
            return nullptr;
        }
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    // Texture coordinates and normals count only when there is one per vertex. Otherwise zeros
    // fill the coordinates, and hasUV tells DrawMeshes to leave the texture out.
    gpu.hasUV = mesh->UV.size() == n;
    const bool hasNormals = mesh->Normals.size() == n;
    std::vector<float> data;
    data.reserve(n * 8);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3& p = mesh->Vertices[i];
        // Without normals the surface is taken to face -Z, towards a camera that looks along +Z.
        const glm::vec3 nn = hasNormals ? mesh->Normals[i] : glm::vec3(0, 0, -1);
        const glm::vec2 uv = gpu.hasUV ? mesh->UV[i] : glm::vec2(0.f);
        // Eight floats per vertex, 32 bytes: position at byte 0, normal at 12, texture coordinates
        // at 24. The attribute pointers below must agree with this.
        data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y});
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    std::vector<GLuint> indices(mesh->Triangles.begin(), mesh->Triangles.end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)), indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // Unbound so that a later element buffer binding does not end up in this mesh's vertex array.
    glBindVertexArray(0);
    gpu.indexCount = int(indices.size());
    gpu.vertexCount = n;
    return gpu.indexCount ? &gpu : nullptr;
}

void GlRenderer::DrawMeshes(const glm::mat4& viewProj, const PixelRect* clip) {
    const auto& draws = list_.Meshes();
    if (draws.empty()) return;
    const DrawList::Lighting& light = list_.Light();
    glUseProgram(meshProgram_);
    glUniform1i(uMeshTex_, 0);
    glUniform3fv(uMeshLightDir_, 1, glm::value_ptr(light.direction));
    glUniform3fv(uMeshLightColor_, 1, glm::value_ptr(light.color));
    glUniform3fv(uMeshAmbient_, 1, glm::value_ptr(light.ambient));
    glActiveTexture(GL_TEXTURE0);
    const std::vector<PixelRect>& bounds = damage_.MeshBounds();
    for (size_t k = 0; k < draws.size(); ++k) {
        const MeshDraw& draw = draws[k];
        if (clip && k < bounds.size() && !bounds[k].Overlaps(*clip)) continue;
        GpuMesh* gpu = MeshFor(draw.mesh);
        if (!gpu) continue;
        static const Material fallback{};
        const Material* m = draw.material ? draw.material : &fallback;
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(draw.model));
        glUniformMatrix4fv(uMeshMvp_, 1, GL_FALSE, glm::value_ptr(viewProj * draw.model));
        glUniformMatrix3fv(uMeshModel_, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(uMeshColor_, 1, glm::value_ptr(m->Color));
        const glm::vec4 st(m->MainTextureScale, m->MainTextureOffset);
        glUniform4fv(uMeshST_, 1, glm::value_ptr(st));
        glUniform1f(uMeshLit_, m->Lit ? 1.f : 0.f);
        glUniform1f(uMeshHasUV_, gpu->hasUV && m->MainTexture ? 1.f : 0.f);
        glBindTexture(GL_TEXTURE_2D, TextureHandle(m->MainTexture));
        glBindVertexArray(gpu->vao);
        glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        ++stats_.meshes;
    }
    glBindVertexArray(0);
}

void GlRenderer::ForgetFrame() {
    list_.Forget();
    damage_.Forget();
    uiUploaded_.clear();
    redraw_ = true;
}

// Replaces one buffer's vertices, four per quad, and sees to it that the shared index buffer
// reaches far enough.
void GlRenderer::Upload(unsigned vao, unsigned vbo, const std::vector<Vertex>& vertices) {
    const int quads = int(vertices.size() / 4);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // A fresh store with the data in the same call: the driver need not wait for earlier draws, and drivers
    // without storage of their own (the null driver) have nothing to write into.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.empty() ? nullptr : vertices.data(),
                 GL_DYNAMIC_DRAW);
    if (quads > quadIndexCapacity_) {
        // At least doubled, so a scene that grows a little each frame does not rebuild the pattern
        // each time.
        quadIndexCapacity_ = std::max(quads, quadIndexCapacity_ * 2);
        std::vector<GLuint> indices(size_t(quadIndexCapacity_) * 6);
        for (int q = 0; q < quadIndexCapacity_; ++q) {
            const GLuint b = GLuint(q) * 4;
            // Two triangles per quad, going round its corners: quad 2 gets 8, 9, 10 and 10, 11, 8.
            const GLuint pattern[6] = {b, b + 1, b + 2, b + 2, b + 3, b};
            std::memcpy(&indices[size_t(q) * 6], pattern, sizeof pattern);
        }
        // Goes to the shared buffer through the bound vertex array. The other array refers to the
        // same buffer, so it has the longer pattern too.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)), indices.data(), GL_STATIC_DRAW);
    }
    glBindVertexArray(0);
}

void GlRenderer::Submit(const std::vector<Run>& runs, unsigned vao, const glm::mat4& mvp, bool depthTest,
                        const PixelRect* clip, const std::vector<PixelRect>& bounds) {
    if (runs.empty()) return;
    glUseProgram(spriteProgram_);
    glUniformMatrix4fv(uSpriteMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
    glUniform1i(uSpriteTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glm::vec2 scale(1.f);
    glUniform2f(uSpriteUVScale_, 1.f, 1.f);
    for (size_t k = 0; k < runs.size(); ++k) {
        const Run& run = runs[k];
        if (clip && k < bounds.size() && !bounds[k].Overlaps(*clip)) continue;
        unsigned handle = whiteTexture_;
        glm::vec2 runScale(1.f);
        if (run.texture == text_.Atlas().get()) {
            handle = TextureHandle(text_.Atlas());
            // Its height now, after every label of the frame has added its glyphs.
            runScale = {1.f / float(text_.Atlas()->Width), 1.f / float(text_.Atlas()->Height)};
        } else if (run.texture) {
            auto it = textures_.find(run.texture);
            if (it != textures_.end() && it->second.handle) handle = it->second.handle;
        }
        if (runScale != scale) {
            scale = runScale;
            glUniform2f(uSpriteUVScale_, scale.x, scale.y);
        }
        glBindTexture(GL_TEXTURE_2D, handle);
        glDrawElements(GL_TRIANGLES, run.quads * 6, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(size_t(run.firstQuad) * 6 * sizeof(GLuint)));
        ++stats_.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlRenderer::SweepCaches() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired() && it->first != white_.get()) {
            glDeleteTextures(1, &it->second.handle);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::SetRectangleShow(std::function<void(int x, int y, int width, int height)> show) {
    // Only where drawing is the CPU's work: a GPU copies the kept picture whole for next to nothing, and
    // rectangles shown without a swap would not wait for the display's refresh.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
    const bool software = renderer.find("llvmpipe") != std::string::npos ||
                          renderer.find("softpipe") != std::string::npos ||
                          renderer.find("Software Rasterizer") != std::string::npos;
    showRects_ = software ? std::move(show) : nullptr;
    if (showRects_) DropKeptPicture();
    windowKept_ = false;
    swappedSize_ = {0, 0};
}

bool GlRenderer::KeepPicture(int width, int height) {
    if (keptFbo_ && keptWidth_ == width && keptHeight_ == height) return true;
    if (!keptFbo_) {
        glGenFramebuffers(1, &keptFbo_);
        glGenRenderbuffers(1, &keptColor_);
        glGenRenderbuffers(1, &keptDepth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, keptColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, keptDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, keptFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, keptColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, keptDepth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(windowFbo_));
    keptWidth_ = width;
    keptHeight_ = height;
    if (!complete) {
        // Drawn straight into the window then, whole every time.
        Log::Warning("No kept picture (its framebuffer is incomplete); every frame is drawn whole");
        DropKeptPicture();
        keptBroken_ = true;
    }
    return false;
}

void GlRenderer::DropKeptPicture() {
    if (keptFbo_) glDeleteFramebuffers(1, &keptFbo_);
    for (unsigned* buffer : {&keptColor_, &keptDepth_})
        if (*buffer) glDeleteRenderbuffers(1, buffer);
    keptFbo_ = keptColor_ = keptDepth_ = 0;
    keptWidth_ = keptHeight_ = 0;
    damage_.Forget();
}

void GlRenderer::Draw(Scene& scene) {
    if (!ready_) return;
    stats_ = {};
    const auto drawStart = std::chrono::steady_clock::now();
    list_.Build(scene, &text_);
    const DrawList::Stats& listed = list_.LastStats();
    stats_.batchMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - drawStart).count();
    stats_.sprites = listed.sprites;
    stats_.uiElements = listed.uiElements;
    stats_.worldQuadsBuilt = listed.worldQuadsBuilt;
    // The textures the frame names, on the GPU (again, when one changed); the glyph page once every label
    // has added its glyphs, as it is drawn.
    for (const auto& texture : list_.WorldTextures()) TextureHandle(texture);
    for (const auto& texture : list_.UiTextures())
        if (texture != text_.Atlas()) TextureHandle(texture);

    const bool cam = list_.HasCamera();
    const std::vector<Vertex>& uiVertices = list_.UiVertices();
    const std::vector<Run>& uiRuns = list_.UiBatches();
    const int width = list_.Width(), height = list_.Height();
    auto finish = [&] {
        stats_.drawMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - drawStart).count();
    };
    // A frame made of what the last drawn one was made of is that picture again: nothing to draw or present.
    const bool uiChanged =
        uiVertices.size() != uiUploaded_.size() ||
        (!uiVertices.empty() && std::memcmp(uiVertices.data(), uiUploaded_.data(), uiVertices.size() * sizeof(Vertex)) != 0);
    const bool runsChanged = uiRuns != drawnUiRuns_;
    std::string state = list_.State();
    if (!redraw_ && !(cam && list_.WorldChanged()) && !uiChanged && !runsChanged && stats_.textureUploads == 0 &&
        state == drawnState_) {
        stats_.unchanged = true;
        return finish();
    }
    // The last picture is kept, so that a frame draws only where it differs (a pulse, a few drifting shapes),
    // not the whole screen: in the window's back buffer when the window shows rectangles of it without a
    // swap, else off screen and copied to the window whole.
    // The window system shows rectangles of a back buffer it has swapped once at this size (Mesa sizes its
    // shared image on a swap): the first frame at a new size is presented by a swap, the next one whole by
    // a rectangle, and from then on only changes.
    const bool swapFirst = showRects_ && glm::ivec2(width, height) != swappedSize_;
    const bool inWindow = showRects_ && !swapFirst;
    if (swapFirst) {
        swappedSize_ = {width, height};
        windowKept_ = false;
    }
    const bool kept = showRects_ ? windowKept_ : !keptBroken_ && KeepPicture(width, height);
    const int atlasVersion = text_.Atlas() ? text_.Atlas()->Version : -1;
    const FrameDamage::Result damage =
        damage_.Compare(list_, !kept || redraw_ || stats_.textureUploads > 0 || atlasVersion != drawnAtlasVersion_);
    redraw_ = false;
    drawnState_ = std::move(state);
    drawnUiRuns_ = uiRuns;
    drawnAtlasVersion_ = atlasVersion;
    damage_.Keep();
    if (!damage.full && damage.rects.empty()) {
        // What changed draws the same pixels (a quad moved by less than it shows).
        stats_.unchanged = true;
        return finish();
    }

    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(!showRects_ && keptFbo_ ? keptFbo_ : unsigned(windowFbo_)));
    glViewport(0, 0, width, height);
    const glm::vec4& clear = list_.Background();
    glClearColor(clear.r, clear.g, clear.b, 1.f);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // Each buffer is uploaded when its quads changed; a still board costs no upload at all.
    if (cam && list_.WorldChanged()) {
        Upload(worldVao_, worldVbo_, list_.WorldVertices());
        list_.WorldTaken();
        stats_.worldUploaded = true;
    }
    if (uiChanged) {
        Upload(uiVao_, uiVbo_, uiVertices);
        uiUploaded_ = uiVertices;
        stats_.uiUploaded = true;
    }

    const glm::mat4 uiMatrix = glm::ortho(0.f, float(width), 0.f, float(height), -1.f, 1.f);
    // One pass per changed rectangle, each drawing only the runs and meshes that reach into it.
    auto pass = [&](const PixelRect* clip) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (cam) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            DrawMeshes(list_.ViewProjection(), clip);
            Submit(list_.WorldBatches(), worldVao_, list_.ViewProjection(), true, clip, damage_.WorldBatchBounds());
        }
        Submit(uiRuns, uiVao_, uiMatrix, false, clip, damage_.UiBatchBounds());
    };
    if (damage.full) {
        pass(nullptr);
        stats_.redrawnPixels = (long long)width * height;
    } else {
        glEnable(GL_SCISSOR_TEST);
        for (const PixelRect& r : damage.rects) {
            glScissor(r.x0, r.y0, r.Width(), r.Height());
            pass(&r);
            stats_.redrawnPixels += r.Area();
        }
        glDisable(GL_SCISSOR_TEST);
    }
    stats_.passes = damage.full ? 1 : int(damage.rects.size());
    glUseProgram(0);
    if (inWindow) {
        // Shown from the back buffer, which the copy leaves as it is: the next frame starts from this one.
        if (damage.full)
            showRects_(0, 0, width, height);
        else
            for (const PixelRect& r : damage.rects) showRects_(r.x0, r.y0, r.Width(), r.Height());
        windowKept_ = true;
        stats_.shown = true;
    } else if (keptFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, keptFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(windowFbo_));
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(windowFbo_));
    }

    if (++frames_ % 300 == 0) SweepCaches();
    finish();
}

std::vector<unsigned char> GlRenderer::ReadPixels(int& width, int& height) {
    // An undrawn frame left the back buffer as the last present did: undefined.
    if (stats_.unchanged) {
        Redraw();
        Draw(engine::ActiveScene());
    }
    width = Screen::Width();
    height = Screen::Height();
    std::vector<unsigned char> rows(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads from the bottom row; pictures are stored from the top.
    std::vector<unsigned char> out(rows.size());
    const size_t stride = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&out[size_t(y) * stride], &rows[size_t(height - 1 - y) * stride], stride);
    for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

bool GlRenderer::SaveScreenshot(const std::string& path, std::string* error) {
    int w = 0, h = 0;
    std::vector<unsigned char> pixels = ReadPixels(w, h);
    // The surface borrows the pixels and does not copy them, so the vector has to outlive it. On a
    // little-endian machine ABGR8888 means the bytes R, G, B, A in memory, which is how ReadPixels
    // delivers them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        *error = SDL_GetError();
        return false;
    }
    // Encoded in memory, then written as every file the game writes: never through a planted link, never
    // half a picture.
    std::string png;
    // A small stream of its own that collects what the encoder writes in a string, since a memory
    // stream of SDL's would need its size known ahead.
    SDL_RWops* sink = SDL_AllocRW();
    if (!sink) {
        SDL_FreeSurface(surface);
        *error = SDL_GetError();
        return false;
    }
    sink->type = SDL_RWOPS_UNKNOWN;
    // The stream keeps just a pointer, so png must stay in place until the stream is closed.
    sink->hidden.unknown.data1 = &png;
    sink->size = [](SDL_RWops* rw) -> Sint64 { return Sint64(static_cast<std::string*>(rw->hidden.unknown.data1)->size()); };
    sink->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
        const auto size = Sint64(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
        // Asking for the position at offset 0 from the current place or the end gives the size; a
        // real move fails, because writes can only append.
        return offset == 0 && whence != RW_SEEK_SET ? size : -1;  // only "where am I", at the end
    };
    sink->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    sink->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        // The number of items, not bytes, as SDL counts writes; fewer would be taken for an error.
        return count;
    };
    sink->close = [](SDL_RWops* rw) -> int {
        SDL_FreeRW(rw);
        return 0;
    };
    // The last argument hands the stream over: it is closed by this call, and the close function
    // above frees it, so it is not freed again here.
    const int rc = IMG_SavePNG_RW(surface, sink, 1);
    // Freed before looking at the result, so that both ways out are covered.
    SDL_FreeSurface(surface);
    if (rc != 0) {
        *error = std::string(IMG_GetError()) + " (" + path + ")";
        return false;
    }
    return engine::WriteFileAtomically(path, png, error);
}

}  // namespace quorvel::platform
