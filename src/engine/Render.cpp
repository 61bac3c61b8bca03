// Bounds, camera projection, trails and pointer areas.
#include "engine/Render.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace quorvel::engine {

// Does the arithmetic behind the rendering data: texture levels ready for upload, bounds, camera
// mapping, trail points and ray hits. PrepareUpload premultiplies the full picture through
// Premultiply and derives each smaller level from the one before. Mesh::RecalculateBounds has to
// run after vertices change, because MeshRenderer::WorldBounds transforms the stored box and does
// not look at the vertices. The camera functions share one convention, with depth measured along
// the view axis, and take their pixel size from Screen.
void Premultiply(unsigned char* rgba, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i, rgba += 4) {
        const unsigned a = rgba[3];
        if (a == 255) continue;
        // x / 255 rounded, without a division: (x + 1 + (x >> 8)) >> 8 is exact for x below 65536.
        for (int c = 0; c < 3; ++c) {
            // Adding 127 rounds to nearest: colour 200 at alpha 128 gives x = 25727, then (25727 +
            // 1 + 100) >> 8 = 100.
            const unsigned x = rgba[c] * a + 127;
            rgba[c] = static_cast<unsigned char>((x + 1 + (x >> 8)) >> 8);
        }
    }
}

void PrepareUpload(Texture& texture, bool keepPixels) {
    texture.Levels.clear();
    const int w0 = texture.Width, h0 = texture.Height;
    const size_t bytes = size_t(w0) * size_t(h0) * 4;
    // Levels was emptied above, so a texture with too few pixels ends with no levels rather than
    // outdated ones.
    if (w0 <= 0 || h0 <= 0 || texture.Pixels.size() < bytes) return;
    // A buffer longer than the picture is copied too, since the first level must hold exactly
    // width * height * 4 bytes.
    if (keepPixels || texture.Pixels.size() != bytes) {
        texture.Levels.emplace_back(texture.Pixels.begin(), texture.Pixels.begin() + std::ptrdiff_t(bytes));
        // Swapping with an empty vector releases the memory, which clear() would keep as capacity.
        if (!keepPixels) std::vector<unsigned char>().swap(texture.Pixels);
    } else {
        // The pixels become the first level where they lie: no second copy of the picture, even for a moment.
        texture.Levels.push_back(std::move(texture.Pixels));
        texture.Pixels = {};
    }
    Premultiply(texture.Levels.back().data(), size_t(w0) * size_t(h0));
    // Each smaller level averages 2x2 pixels of the one above (premultiplied, so edges do not darken),
    // with sizes halved and rounded down to at least 1, as GL counts them.
    for (int w = w0, h = h0; w > 1 || h > 1;) {
        // A 5x3 picture goes on to 2x1 and then 1x1; the floor of 1 lets the longer side keep
        // halving.
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        // This reference points into Levels, and the push_back below may move its elements, so it
        // is taken anew each round and not used after that.
        const std::vector<unsigned char>& src = texture.Levels.back();
        std::vector<unsigned char> dst(size_t(nw) * size_t(nh) * 4);
        for (int y = 0; y < nh; ++y) {
            // The clamp matters once a side is down to 1: with h = 1 both rows are 0, and that row
            // counts twice.
            const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int x = 0; x < nw; ++x) {
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                const unsigned char* a = &src[(size_t(y0) * w + x0) * 4];
                const unsigned char* b = &src[(size_t(y0) * w + x1) * 4];
                const unsigned char* c = &src[(size_t(y1) * w + x0) * 4];
                const unsigned char* d = &src[(size_t(y1) * w + x1) * 4];
                unsigned char* out = &dst[(size_t(y) * nw + x) * 4];
                // The 2 rounds to nearest: 1, 1, 1 and 0 average to 1 instead of being cut to 0.
                for (int k = 0; k < 4; ++k) out[k] = static_cast<unsigned char>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
            }
        }
        texture.Levels.push_back(std::move(dst));
        w = nw;
        h = nh;
    }
}

void SpriteAtlas::Add(std::shared_ptr<Sprite> sprite) {
    // A sprite with a name already present replaces the earlier one.
    if (sprite) sprites_[sprite->Name] = std::move(sprite);
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        Log::Warning("Atlas '" + Name + "' has no sprite '" + name + "'");
        return nullptr;
    }
    return it->second;
}

void Mesh::RecalculateBounds() {
    if (Vertices.empty()) {
        LocalBounds = {};
        return;
    }
    // Starting from inverted extremes lets the first vertex set both corners; the empty mesh has
    // to return before this.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const auto& v : Vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    LocalBounds.Center = (lo + hi) * 0.5f;
    LocalBounds.Size = hi - lo;
}

Bounds MeshRenderer::WorldBounds() const {
    auto* filter = GetComponent<MeshFilter>();
    // Without a mesh the result is a box of zero size at the object's position.
    if (!filter || !filter->MeshData) return {GetTransform().Position(), glm::vec3(0.f)};
    const Bounds& b = filter->MeshData->LocalBounds;
    const glm::mat4 m = GetTransform().LocalToWorld();
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick min or max per axis: i = 5 takes max x, min y and max z. All eight
        // corners are needed because a rotation can make any of them the outermost.
        const glm::vec3 corner = b.Min() + b.Size * glm::vec3(i & 1, (i >> 1) & 1, (i >> 2) & 1);
        const glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1.f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return {(lo + hi) * 0.5f, hi - lo};
}

int Camera::PixelWidth() const { return Screen::Width(); }
int Camera::PixelHeight() const { return Screen::Height(); }
float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    // The camera looks along its local +Z with +Y up and +X to the right of the screen.
    const float halfH = screen.z * std::tan(glm::radians(FieldOfView) * 0.5f);
    const float halfW = halfH * Aspect();
    // Maps pixels to -1..1 across the screen: at width 540, x = 270 gives 0 and x = 540 gives 1.
    const float nx = 2.f * screen.x / static_cast<float>(PixelWidth()) - 1.f;
    const float ny = 2.f * screen.y / static_cast<float>(PixelHeight()) - 1.f;
    const glm::vec3 local(nx * halfW, ny * halfH, screen.z);
    return GetTransform().Position() + GetTransform().Rotation() * local;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 local = glm::inverse(GetTransform().Rotation()) * (world - GetTransform().Position());
    // At or behind the camera the projection would divide by zero or mirror the point, so callers
    // must check for z > 0 before using x and y.
    if (local.z <= 0) return {0, 0, local.z};
    const float halfH = local.z * std::tan(glm::radians(FieldOfView) * 0.5f);
    const float halfW = halfH * Aspect();
    return {(local.x / halfW + 1.f) * 0.5f * static_cast<float>(PixelWidth()),
            (local.y / halfH + 1.f) * 0.5f * static_cast<float>(PixelHeight()), local.z};
}

void Camera::ScreenPointToRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const {
    origin = GetTransform().Position();
    // Any positive depth gives the same direction; 1 keeps the point away from the origin, so
    // there is a vector to normalize.
    direction = glm::normalize(ScreenToWorldPoint({screen, 1.f}) - origin);
}

Camera* Camera::Main() {
    auto& scene = SceneManager::ActiveScene();
    if (auto* tagged = scene.FindWithTag("MainCamera"))
        if (auto* cam = tagged->GetComponent<Camera>()) return cam;
    return scene.FindObjectOfType<Camera>();
}

glm::vec4& RenderSettings::AmbientLight() {
    static glm::vec4 ambient{0.6f, 0.6f, 0.6f, 1.f};
    return ambient;
}

void TrailRenderer::LateUpdate() {
    // Before ::, lookup skips the member variable Time and finds the engine class; the plain Time
    // in the loop below is the member, a point's lifetime.
    const double now = Time::GameTime();
    while (!points_.empty() && now - points_.front().time > Time) points_.pop_front();
    // Tested after the old points are dropped, so a trail still runs out once emitting stops.
    if (!Emitting) return;
    const glm::vec3 p = GetTransform().Position();
    // Measured from the last stored point, not the last frame, so slow movement adds up until it
    // earns a point.
    if (points_.empty() || glm::length(p - points_.back().position) >= MinVertexDistance)
        points_.push_back({p, now});
}

bool PointerArea::Hit(const glm::vec3& origin, const glm::vec3& direction, float& distance) const {
    // Intersect the ray with the object's local z = 0 plane, then test the rectangle there.
    const glm::mat4 toLocal = GetTransform().WorldToLocal();
    const glm::vec3 o = glm::vec3(toLocal * glm::vec4(origin, 1.f));
    // With w = 0 the translation stays out of the direction. It is not normalized again, so t
    // means the same in local and world space.
    const glm::vec3 d = glm::vec3(toLocal * glm::vec4(direction, 0.f));
    if (std::abs(d.z) < 1e-9f) return false;
    // Solves o.z + t * d.z = 0: o.z = -4 and d.z = 2 give t = 2. A negative t puts the plane
    // behind the ray's origin.
    const float t = -o.z / d.z;
    if (t < 0) return false;
    const glm::vec3 p = o + d * t;
    if (std::abs(p.x - Offset.x) > Size.x * 0.5f || std::abs(p.y - Offset.y) > Size.y * 0.5f) return false;
    // Goes back to world space first, as the object's scale would distort a local length; on a
    // miss, distance is left untouched.
    distance = glm::length(GetTransform().TransformPoint(p) - origin);
    return true;
}

}  // namespace quorvel::engine
