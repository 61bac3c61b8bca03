// Two frames compared piece by piece: a quad or mesh found in both, in the same order among the others,
// shows the same pixels in both, so only the places of the pieces found in one frame alone can differ.
#include "engine/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/mat4x4.hpp>

namespace quorvel::engine {

namespace {

// Bytes folded eight at a time; equal bytes give equal hashes, and a change anywhere moves the hash.
struct Hasher {
    std::uint64_t h = 0x9e3779b97f4a7c15ull;
    void Add(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; size >= 8; size -= 8, p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            Mix(word);
        }
        if (size) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, size);
            Mix(word ^ (std::uint64_t(size) << 56));
        }
    }
    template <class T>
    void Put(const T& value) {
        Add(&value, sizeof value);
    }
    void Mix(std::uint64_t word) {
        h ^= word + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
    }
};

// Each quad of the runs, with the texture it is drawn with.
template <class Fn>
void ForEachQuad(const std::vector<DrawBatch>& batches, Fn&& fn) {
    for (size_t b = 0; b < batches.size(); ++b)
        for (int q = batches[b].firstQuad; q < batches[b].firstQuad + batches[b].quads; ++q) fn(b, q, batches[b].texture);
}

}  // namespace

PixelRect PixelRect::Union(const PixelRect& b) const {
    if (Empty()) return b;
    if (b.Empty()) return *this;
    return {std::min(x0, b.x0), std::min(y0, b.y0), std::max(x1, b.x1), std::max(y1, b.y1)};
}

PixelRect FrameDamage::ToPixels(float x0, float y0, float x1, float y1) const {
    // Out to whole pixels, and one more on every side: a quad's edge pixels are blended partly.
    const int w = now_.width, h = now_.height;
    auto clampTo = [](float v, int hi) { return int(std::clamp(v, -1.f, float(hi) + 1.f)); };
    PixelRect r{clampTo(std::floor(x0) - 1.f, w), clampTo(std::floor(y0) - 1.f, h), clampTo(std::ceil(x1) + 1.f, w),
                clampTo(std::ceil(y1) + 1.f, h)};
    r.x0 = std::max(r.x0, 0);
    r.y0 = std::max(r.y0, 0);
    r.x1 = std::min(r.x1, w);
    r.y1 = std::min(r.y1, h);
    if (r.Empty()) r = {};
    return r;
}

bool FrameDamage::Project(const glm::mat4& m, const glm::vec3* points, int count, PixelRect& out) const {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < count; ++i) {
        const glm::vec4 clip = m * glm::vec4(points[i], 1.f);
        // Behind the eye (or on its plane) a point has no place on screen; the caller draws everything.
        if (!(clip.w > 1e-6f)) return false;
        const float x = (clip.x / clip.w * 0.5f + 0.5f) * float(now_.width);
        const float y = (clip.y / clip.w * 0.5f + 0.5f) * float(now_.height);
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    out = ToPixels(x0, y0, x1, y1);
    return true;
}

void FrameDamage::Describe(const DrawList& list, Frame& f) {
    f.width = list.Width();
    f.height = list.Height();
    f.background = list.Background();
    f.viewProj = list.ViewProjection();
    f.hasCamera = list.HasCamera();
    f.light = list.Light();
    f.placed = true;
    f.world.clear();
    f.ui.clear();
    f.meshes.clear();
    worldBatchBounds_.assign(list.WorldBatches().size(), PixelRect{});
    uiBatchBounds_.assign(list.UiBatches().size(), PixelRect{});
    meshBounds_.clear();

    const auto& ui = list.UiVertices();
    ForEachQuad(list.UiBatches(), [&](size_t b, int q, const Texture* texture) {
        const DrawVertex* v = &ui[size_t(q) * 4];
        Hasher h;
        h.Add(v, 4 * sizeof(DrawVertex));
        h.Put(texture);
        float x0 = v[0].pos.x, y0 = v[0].pos.y, x1 = x0, y1 = y0;
        for (int i = 1; i < 4; ++i) {
            x0 = std::min(x0, v[i].pos.x), y0 = std::min(y0, v[i].pos.y);
            x1 = std::max(x1, v[i].pos.x), y1 = std::max(y1, v[i].pos.y);
        }
        const PixelRect r = ToPixels(x0, y0, x1, y1);
        f.ui.push_back({h.h, r});
        uiBatchBounds_[b] = uiBatchBounds_[b].Union(r);
    });
    if (!f.hasCamera) return;

    const auto& world = list.WorldVertices();
    ForEachQuad(list.WorldBatches(), [&](size_t b, int q, const Texture* texture) {
        const DrawVertex* v = &world[size_t(q) * 4];
        Hasher h;
        h.Add(v, 4 * sizeof(DrawVertex));
        h.Put(texture);
        const glm::vec3 corners[4] = {v[0].pos, v[1].pos, v[2].pos, v[3].pos};
        PixelRect r;
        if (!Project(f.viewProj, corners, 4, r)) f.placed = false;
        f.world.push_back({h.h, r});
        worldBatchBounds_[b] = worldBatchBounds_[b].Union(r);
    });

    for (const MeshDraw& d : list.Meshes()) {
        Hasher h;
        h.Put(d.renderer);
        h.Put(d.mesh.get());
        h.Put(d.mesh->Version);
        h.Put(d.model);
        if (const Material* m = d.material) {
            h.Put(m->Color);
            h.Put(m->MainTextureScale);
            h.Put(m->MainTextureOffset);
            h.Put(m->Lit);
            h.Put(m->MainTexture.get());
            h.Put(m->MainTexture ? m->MainTexture->Version : -1);
        }
        // The mesh's box, made again only when the mesh changes.
        MeshBox& box = boxes_[d.mesh.get()];
        if (box.owner.lock() != d.mesh || box.version != d.mesh->Version) {
            box.owner = d.mesh;
            box.version = d.mesh->Version;
            box.lo = glm::vec3(1e30f);
            box.hi = glm::vec3(-1e30f);
            for (const glm::vec3& p : d.mesh->Vertices) box.lo = glm::min(box.lo, p), box.hi = glm::max(box.hi, p);
        }
        PixelRect r;
        if (box.lo.x <= box.hi.x) {
            glm::vec3 corners[8];
            for (int i = 0; i < 8; ++i)
                corners[i] = {i & 1 ? box.hi.x : box.lo.x, i & 2 ? box.hi.y : box.lo.y, i & 4 ? box.hi.z : box.lo.z};
            if (!Project(f.viewProj * d.model, corners, 8, r)) f.placed = false;
        }
        f.meshes.push_back({h.h, r});
        meshBounds_.push_back(r);
    }
    if (boxes_.size() > 2 * list.Meshes().size() + 64)
        std::erase_if(boxes_, [](const auto& entry) { return entry.second.owner.expired(); });
}

void FrameDamage::Differ(const std::vector<Piece>& before, const std::vector<Piece>& now,
                         std::vector<PixelRect>& out) const {
    // Each piece of this frame takes the earliest unclaimed equal piece of the last; a match that would go
    // back in the last frame's order (two pieces swapped) counts as a change of both.
    std::unordered_map<std::uint64_t, std::vector<size_t>> waiting;
    waiting.reserve(before.size());
    for (size_t i = before.size(); i-- > 0;) waiting[before[i].hash].push_back(i);
    std::vector<bool> matched(before.size(), false);
    long long lastMatched = -1;
    for (const Piece& p : now) {
        auto it = waiting.find(p.hash);
        if (it == waiting.end() || it->second.empty()) {
            out.push_back(p.bounds);
            continue;
        }
        const size_t i = it->second.back();
        if ((long long)i < lastMatched) {
            out.push_back(p.bounds);
            continue;
        }
        it->second.pop_back();
        matched[i] = true;
        lastMatched = (long long)i;
    }
    for (size_t i = 0; i < before.size(); ++i)
        if (!matched[i]) out.push_back(before[i].bounds);
}

FrameDamage::Result FrameDamage::Compare(const DrawList& list, bool texturesChanged) {
    Describe(list, now_);
    Result result;
    const Frame& a = last_;
    const Frame& b = now_;
    const bool meshes = !a.meshes.empty() || !b.meshes.empty();
    if (!kept_ || texturesChanged || !a.placed || !b.placed || a.width != b.width || a.height != b.height ||
        a.background != b.background || a.hasCamera != b.hasCamera || (b.hasCamera && a.viewProj != b.viewProj) ||
        (meshes && std::memcmp(&a.light, &b.light, sizeof a.light) != 0))
        return result;
    std::vector<PixelRect> changed;
    Differ(a.ui, b.ui, changed);
    if (b.hasCamera) {
        Differ(a.world, b.world, changed);
        Differ(a.meshes, b.meshes, changed);
    }
    std::erase_if(changed, [](const PixelRect& r) { return r.Empty(); });
    // Many changed pieces (a new screen's worth) are one rectangle around them all: joining them pair by
    // pair would cost more than it saves.
    if (changed.size() > kMaxPieces) {
        PixelRect all;
        for (const PixelRect& r : changed) all = all.Union(r);
        changed = {all};
    }
    result.rects = Coalesce(std::move(changed), kMaxRects);
    long long area = 0;
    for (const PixelRect& r : result.rects) area += r.Area();
    result.full = double(area) > kFullShare * double(b.width) * double(b.height);
    if (result.full) result.rects.clear();
    return result;
}

void FrameDamage::Keep() {
    std::swap(last_, now_);
    kept_ = true;
}

std::vector<PixelRect> FrameDamage::Coalesce(std::vector<PixelRect> rects, int most) {
    // A pass costs its pixels and a fixed price of its own (its draw calls): two rectangles become their union
    // while that costs less than both (they overlap, or lie close), and then the cheapest unions are taken
    // until at most `most` are left. Overlapping passes are right, only dearer: each draws all of its pixels.
    const long long passPrice = kPassPixels;
    while (rects.size() > 1) {
        size_t bi = 0, bj = 1;
        long long best = 0;
        bool found = false;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const long long added = rects[i].Union(rects[j]).Area() - rects[i].Area() - rects[j].Area();
                if (!found || added < best) best = added, bi = i, bj = j, found = true;
            }
        if (best >= passPrice && rects.size() <= size_t(std::max(most, 1))) break;
        rects[bi] = rects[bi].Union(rects[bj]);
        rects.erase(rects.begin() + std::ptrdiff_t(bj));
    }
    return rects;
}

}  // namespace quorvel::engine
