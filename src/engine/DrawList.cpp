// The frame's lists: what the scene draws, sorted and batched. Nothing here talks to a graphics API.
#include "engine/DrawList.h"

#include <algorithm>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace quorvel::engine {

namespace {

// The camera looks along its +Z with +Y up; GL looks along -Z. Mirroring Z turns one into the other.
glm::mat4 ViewMatrix(const Camera& cam) {
    const Transform& t = cam.GetTransform();
    const glm::mat4 world = glm::translate(glm::mat4(1.f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * glm::inverse(world);
}

// The root canvases, and each canvas tree's graphics in drawing order (parents before children).
void WalkUI(GameObject* o, std::vector<Graphic*>& out) {
    if (!o->ActiveInHierarchy()) return;
    for (const auto& c : o->Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled()) out.push_back(g);
    for (GameObject* child : o->Children()) WalkUI(child, out);
}

bool HasCanvasAncestor(const GameObject* o) {
    for (GameObject* p = o->Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}

void WriteQuad(DrawVertex* at, const glm::vec3 c[4], const glm::vec4 uv, const glm::vec4& color,
               const glm::vec4& shape = glm::vec4(0.f)) {
    // Corners: bottom-left, bottom-right, top-right, top-left; uv = u0, vTop, u1, vBottom.
    at[0] = {c[0], {uv.x, uv.w}, color, shape};
    at[1] = {c[1], {uv.z, uv.w}, color, shape};
    at[2] = {c[2], {uv.z, uv.y}, color, shape};
    at[3] = {c[3], {uv.x, uv.y}, color, shape};
}

void AddQuad(std::vector<DrawVertex>& to, const glm::vec3 c[4], const glm::vec4 uv, const glm::vec4& color,
             const glm::vec4& shape = glm::vec4(0.f)) {
    to.resize(to.size() + 4);
    WriteQuad(&to[to.size() - 4], c, uv, color, shape);
}

// Appends a quad to the last run when it has the same texture and ends where the new quads start.
void AddToRuns(std::vector<DrawBatch>& runs, std::vector<std::shared_ptr<Texture>>& textures,
               const std::shared_ptr<Texture>& texture, int firstQuad, int quads) {
    if (quads == 0) return;
    if (!runs.empty() && runs.back().texture == texture.get() && runs.back().firstQuad + runs.back().quads == firstQuad) {
        runs.back().quads += quads;
    } else {
        runs.push_back({texture.get(), firstQuad, quads});
        textures.push_back(texture);
    }
}

}  // namespace

// Sorting order first, then back to front; equal depths group by texture so that the board's cells, which all
// lie in one plane and share the tile atlas, become one run; the rest in creation order.
bool DrawList::Item::operator<(const Item& b) const {
    if (order != b.order) return order < b.order;
    if (depth != b.depth) return depth > b.depth;
    if (texture != b.texture) return std::less<const Texture*>()(texture, b.texture);
    return Scene::CreatedBefore(component, b.component);
}

void DrawList::Build(Scene& scene, TextLayouter* text) {
    stats_ = {};
    width_ = Screen::Width();
    height_ = Screen::Height();
    Camera* cam = Camera::Main();
    background_ = cam ? cam->BackgroundColor : glm::vec4(0.106f, 0.133f, 0.220f, 1.f);
    hasCamera_ = cam != nullptr;
    viewProj_ = glm::mat4(1.f);
    CollectMeshes(scene);
    if (cam) {
        const glm::mat4 view = ViewMatrix(*cam);
        const glm::mat4 proj = glm::perspective(glm::radians(cam->FieldOfView), cam->Aspect(),
                                                std::max(cam->NearClipPlane, 1e-4f), cam->FarClipPlane);
        viewProj_ = proj * view;
        const glm::vec3 forward = cam->GetTransform().Rotation() * glm::vec3(0, 0, 1);
        CollectWorld(scene, view, forward);
    }
    CollectUI(scene, text);
    atlasVersion_ = text && text->Atlas() ? text->Atlas()->Version : -1;
    if (++frames_ % 300 == 0)
        std::erase_if(layouts_, [&](const auto& entry) { return entry.second.usedFrame + 300 < frames_; });
}

void DrawList::Forget() {
    items_.clear();
    sorted_.clear();
    gathered_.clear();
    order_.clear();
    keys_.clear();
    worldVertices_.clear();
    worldBatches_.clear();
    worldTextures_.clear();
    layouts_.clear();
    worldKept_ = false;
    worldChanged_ = true;
}

void DrawList::CollectMeshes(Scene& scene) {
    meshes_.clear();
    lighting_ = {};
    scene.ForEachObjectOfType<MeshRenderer>([&](MeshRenderer* r) {
        if (!r->IsActiveAndEnabled()) return;
        auto* filter = r->GetComponent<MeshFilter>();
        if (!filter || !filter->MeshData) return;
        meshes_.push_back({r, filter->MeshData, r->SharedMaterial.get(), r->GetTransform().LocalToWorld()});
    });
    if (meshes_.empty()) return;
    if (auto* light = scene.FindObjectOfType<engine::Light>(); light && light->IsActiveAndEnabled()) {
        lighting_.direction = glm::normalize(light->GetTransform().Rotation() * glm::vec3(0, 0, 1));
        lighting_.color = glm::vec3(light->Color) * light->Intensity;
    }
    lighting_.ambient = glm::vec3(RenderSettings::AmbientLight());
}

std::string DrawList::State() const {
    std::string state;
    auto put = [&state](const auto& value) { state.append(reinterpret_cast<const char*>(&value), sizeof value); };
    put(width_);
    put(height_);
    put(background_);
    put(viewProj_);
    put(atlasVersion_);
    if (meshes_.empty()) return state;
    put(lighting_);
    for (const MeshDraw& d : meshes_) {
        put(d.renderer);
        put(d.mesh.get());
        put(d.mesh->Version);
        put(d.model);
        if (const Material* m = d.material) {
            put(m->Color);
            put(m->MainTextureScale);
            put(m->MainTextureOffset);
            put(m->Lit);
            put(m->MainTexture.get());
            put(m->MainTexture ? m->MainTexture->Version : -1);
        }
    }
    return state;
}

void DrawList::AddRibbon(const std::vector<glm::vec3>& p, const std::vector<float>& widths,
                         const std::vector<glm::vec4>& colors, const glm::vec3& forward) {
    const size_t n = p.size();
    if (n < 2) return;
    std::vector<glm::vec3> side(n);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 tangent = p[std::min(i + 1, n - 1)] - p[i > 0 ? i - 1 : 0];
        glm::vec3 s = glm::cross(tangent, forward);
        const float len = glm::length(s);
        s = len > 1e-9f ? s / len : glm::vec3(0.f);
        side[i] = s * (widths[i] * 0.5f);
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        worldVertices_.push_back({p[i] - side[i], {0, 1}, colors[i], {}});
        worldVertices_.push_back({p[i + 1] - side[i + 1], {1, 1}, colors[i + 1], {}});
        worldVertices_.push_back({p[i + 1] + side[i + 1], {1, 0}, colors[i + 1], {}});
        worldVertices_.push_back({p[i] + side[i], {0, 0}, colors[i], {}});
    }
}

namespace {

void WriteSpriteQuad(DrawVertex* at, const glm::vec4& rect, const glm::vec2& pivot, float pixelsPerUnit,
                     bool textured, int textureWidth, int textureHeight, const glm::vec4& color, bool flipX,
                     const glm::mat4& m) {
    const glm::vec2 size = glm::vec2(rect.z, rect.w) / pixelsPerUnit;
    const glm::vec2 lo = -pivot * size, hi = (glm::vec2(1.f) - pivot) * size;
    const glm::vec3 c[4] = {glm::vec3(m * glm::vec4(lo.x, lo.y, 0, 1)), glm::vec3(m * glm::vec4(hi.x, lo.y, 0, 1)),
                            glm::vec3(m * glm::vec4(hi.x, hi.y, 0, 1)), glm::vec3(m * glm::vec4(lo.x, hi.y, 0, 1))};
    glm::vec4 uv(0, 0, 1, 1);
    if (textured && textureWidth > 0 && textureHeight > 0) {
        const float tw = float(textureWidth), th = float(textureHeight);
        uv = {rect.x / tw, rect.y / th, (rect.x + rect.z) / tw, (rect.y + rect.w) / th};
    }
    if (flipX) std::swap(uv.x, uv.z);
    WriteQuad(at, c, uv, color);
}

}  // namespace

void DrawList::CollectWorld(Scene& scene, const glm::mat4& view, const glm::vec3& forward) {
    items_.clear();
    // Only the view's z row matters for the distance along the view axis.
    const glm::vec4 zRow(view[0][2], view[1][2], view[2][2], view[3][2]);
    auto depthOf = [&](const glm::vec3& world) {
        const float z = -(zRow.x * world.x + zRow.y * world.y + zRow.z * world.z + zRow.w);
        const double d = double(z) * 1e4;
        return static_cast<long long>(d < 0 ? d - 0.5 : d + 0.5);  // rounded half away from zero
    };
    // The scene's lists by type: a frame visits the drawn things only, never every component of the scene.
    scene.ForEachObjectOfType<SpriteRenderer>([&](SpriteRenderer* s) {
        if (!s->Enabled() || !s->SpriteImage || !s->SpriteImage->Tex || s->Color.a <= 0.f) return;
        unsigned long long stamp = 0;
        const glm::mat4& world = s->GetTransform().World(stamp);
        items_.push_back({s->SortingOrder, depthOf(glm::vec3(world[3])), s->SpriteImage->Tex.get(), 0, s, &world, stamp});
    });
    scene.ForEachObjectOfType<LineRenderer>([&](LineRenderer* l) {
        if (!l->Enabled() || l->Positions.size() < 2) return;
        const glm::vec3 first =
            l->UseWorldSpace ? l->Positions.front() : l->GetTransform().TransformPoint(l->Positions.front());
        items_.push_back({l->SortingOrder, depthOf(first), nullptr, 1, l, nullptr, 0});
    });
    scene.ForEachObjectOfType<TrailRenderer>([&](TrailRenderer* t) {
        if (!t->Enabled() || t->Points().empty()) return;
        // A still object's trail is one point under it: a ribbon of no length, nothing to draw.
        const glm::vec3 head = t->GetTransform().Position();
        const bool still = std::all_of(t->Points().begin(), t->Points().end(),
                                       [&](const TrailRenderer::Point& p) { return p.position == head; });
        if (still) return;
        items_.push_back({t->SortingOrder, depthOf(head), nullptr, 2, t, nullptr, 0});
    });
    SortWorld();
    BuildWorld(forward);
}

void DrawList::SortWorld() {
    // The same things as last frame usually stand in the same order: then last frame's order is checked
    // (one comparison per thing) instead of sorting again.
    const size_t n = items_.size();
    bool same = n == gathered_.size() && order_.size() == n;
    for (size_t i = 0; same && i < n; ++i) same = items_[i].component == gathered_[i];
    if (same) {
        sorted_.resize(n);
        for (size_t k = 0; k < n; ++k) sorted_[k] = items_[order_[k]];
        for (size_t k = 1; same && k < n; ++k) same = sorted_[k - 1] < sorted_[k];
        if (same) return;
    }
    order_.resize(n);
    for (size_t i = 0; i < n; ++i) order_[i] = unsigned(i);
    std::sort(order_.begin(), order_.end(), [&](unsigned a, unsigned b) { return items_[a] < items_[b]; });
    sorted_.resize(n);
    for (size_t k = 0; k < n; ++k) sorted_[k] = items_[order_[k]];
    gathered_.resize(n);
    for (size_t i = 0; i < n; ++i) gathered_[i] = items_[i].component;
}

DrawList::SpriteKey DrawList::KeyOf(const Item& item) const {
    const auto* s = static_cast<const SpriteRenderer*>(item.component);
    const Sprite& sp = *s->SpriteImage;
    return {s, item.stamp, &sp, sp.Tex.get(), sp.Rect, sp.Pivot, sp.PixelsPerUnit, sp.Tex->Width, sp.Tex->Height,
            s->Color, s->FlipX};
}

void DrawList::BuildWorld(const glm::vec3& forward) {
    auto writeSprite = [](DrawVertex* at, const SpriteKey& key, const glm::mat4& world) {
        WriteSpriteQuad(at, key.rect, key.pivot, key.pixelsPerUnit, key.texture != nullptr, key.textureWidth,
                        key.textureHeight, key.color, key.flipX, world);
    };
    const size_t n = sorted_.size();
    // Last frame's quads stand when every thing is a sprite in last frame's place with its texture: only
    // the quads whose keys changed are made again (a moving shape, a tile that lit up).
    bool keep = worldKept_ && keys_.size() == n;
    for (size_t k = 0; keep && k < n; ++k)
        keep = sorted_[k].kind == 0 && sorted_[k].component == keys_[k].component;
    if (keep) {
        for (size_t k = 0; k < n && keep; ++k) {
            const SpriteKey key = KeyOf(sorted_[k]);
            if (key == keys_[k]) continue;
            if (key.texture != keys_[k].texture) {
                keep = false;  // the runs change: made again below
                break;
            }
            writeSprite(&worldVertices_[k * 4], key, *sorted_[k].world);
            keys_[k] = key;
            ++stats_.worldQuadsBuilt;
            worldChanged_ = true;
        }
        if (keep) {
            stats_.sprites = int(n);
            return;
        }
    }

    worldVertices_.clear();
    worldBatches_.clear();
    worldTextures_.clear();
    keys_.clear();
    worldChanged_ = true;
    worldKept_ = true;
    const double now = Time::GameTime();
    std::vector<glm::vec3> points;
    std::vector<float> widths;
    std::vector<glm::vec4> colors;
    for (const Item& item : sorted_) {
        const int firstQuad = int(worldVertices_.size() / 4);
        std::shared_ptr<Texture> texture;
        if (item.kind == 0) {
            const auto* s = static_cast<SpriteRenderer*>(item.component);
            texture = s->SpriteImage->Tex;
            keys_.push_back(KeyOf(item));
            worldVertices_.resize(worldVertices_.size() + 4);
            writeSprite(&worldVertices_[worldVertices_.size() - 4], keys_.back(), *item.world);
            ++stats_.sprites;
        } else if (item.kind == 1) {
            worldKept_ = false;
            auto* l = static_cast<LineRenderer*>(item.component);
            points.clear(), widths.clear(), colors.clear();
            const glm::mat4 m = l->GetTransform().LocalToWorld();
            for (const glm::vec3& p : l->Positions) points.push_back(l->UseWorldSpace ? p : glm::vec3(m * glm::vec4(p, 1.f)));
            if (l->Loop) points.push_back(points.front());
            for (size_t i = 0; i < points.size(); ++i) {
                const float f = points.size() > 1 ? float(i) / float(points.size() - 1) : 0.f;
                widths.push_back(l->StartWidth + (l->EndWidth - l->StartWidth) * f);
                colors.push_back(glm::mix(l->StartColor, l->EndColor, f));
            }
            AddRibbon(points, widths, colors, forward);
        } else {
            worldKept_ = false;
            auto* t = static_cast<TrailRenderer*>(item.component);
            points.clear(), widths.clear(), colors.clear();
            // Newest first: the trail starts wide at the object and thins with age.
            if (t->Emitting) {
                points.push_back(t->GetTransform().Position());
                widths.push_back(t->StartWidth);
                colors.push_back(t->StartColor);
            }
            for (auto it = t->Points().rbegin(); it != t->Points().rend(); ++it) {
                const float f = t->Time > 0 ? std::clamp(float((now - it->time) / t->Time), 0.f, 1.f) : 1.f;
                points.push_back(it->position);
                widths.push_back(t->StartWidth + (t->EndWidth - t->StartWidth) * f);
                colors.push_back(glm::mix(t->StartColor, t->EndColor, f));
            }
            AddRibbon(points, widths, colors, forward);
        }
        AddToRuns(worldBatches_, worldTextures_, texture, firstQuad, int(worldVertices_.size() / 4) - firstQuad);
    }
    stats_.worldQuadsBuilt += int(worldVertices_.size() / 4);
}

void DrawList::CollectUI(Scene& scene, TextLayouter* layouter) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : scene.FindObjectsOfType<Canvas>())
        if (c->IsActiveAndEnabled() && !HasCanvasAncestor(c->GetGameObject())) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder < b->SortingOrder; });
    std::vector<Graphic*> graphics;
    for (Canvas* c : canvases) WalkUI(c->GetGameObject(), graphics);

    uiVertices_.clear();
    uiBatches_.clear();
    uiTextures_.clear();
    const bool withText = layouter && layouter->IsOpen();
    for (Graphic* g : graphics) {
        auto* rt = g->Rect();
        if (!rt || g->Color.a <= 0.f) continue;
        const glm::vec4 r = rt->ScreenRect();
        const Canvas* canvas = rt->GetCanvas();
        const float scale = canvas ? canvas->ScaleFactor() : 1.f;
        const int firstQuad = int(uiVertices_.size() / 4);
        if (auto* text = dynamic_cast<engine::Text*>(g)) {
            if (text->Value.empty() || !withText) continue;
            const std::vector<GlyphQuad>& glyphs = LayoutText(*layouter, *text, text->FontSize * scale, r);
            for (const GlyphQuad& q : glyphs) {
                const glm::vec3 c[4] = {{q.rect.x, q.rect.y, 0}, {q.rect.x + q.rect.z, q.rect.y, 0},
                                        {q.rect.x + q.rect.z, q.rect.y + q.rect.w, 0}, {q.rect.x, q.rect.y + q.rect.w, 0}};
                AddQuad(uiVertices_, c, q.uv, text->Color);
            }
            stats_.uiElements += int(glyphs.size());
            AddToRuns(uiBatches_, uiTextures_, layouter->Atlas(), firstQuad, int(uiVertices_.size() / 4) - firstQuad);
        } else if (auto* image = dynamic_cast<Image*>(g)) {
            glm::vec4 box = r;
            std::shared_ptr<Texture> texture;
            glm::vec4 uv(0, 0, 1, 1), shape(0.f);
            if (image->SpriteImage && image->SpriteImage->Tex) {
                const Sprite& sp = *image->SpriteImage;
                texture = sp.Tex;
                const float tw = float(std::max(1, sp.Tex->Width)), th = float(std::max(1, sp.Tex->Height));
                uv = {sp.Rect.x / tw, sp.Rect.y / th, (sp.Rect.x + sp.Rect.z) / tw, (sp.Rect.y + sp.Rect.w) / th};
                if (image->PreserveAspect && sp.Rect.z > 0 && sp.Rect.w > 0 && r.z > 0 && r.w > 0) {
                    const float aspect = sp.Rect.z / sp.Rect.w;
                    if (r.z / r.w > aspect)
                        box = {r.x + (r.z - r.w * aspect) * 0.5f, r.y, r.w * aspect, r.w};
                    else
                        box = {r.x, r.y + (r.w - r.z / aspect) * 0.5f, r.z, r.z / aspect};
                }
            } else if (image->CornerRadius > 0.f) {
                const glm::vec2 half(r.z * 0.5f, r.w * 0.5f);
                shape = {1.f, std::min(image->CornerRadius * scale, std::min(half.x, half.y)), half.x, half.y};
            }
            glm::vec3 c[4] = {{box.x, box.y, 0}, {box.x + box.z, box.y, 0}, {box.x + box.z, box.y + box.w, 0},
                              {box.x, box.y + box.w, 0}};
            // A picture turned on its own (a spinning ornament) turns about its middle, seen flat on: a turn
            // about the screen's up axis narrows it, as a coin seen edge on.
            if (const glm::quat turn = g->GetTransform().LocalRotation; turn != glm::quat(1.f, 0.f, 0.f, 0.f)) {
                const glm::vec3 middle(box.x + box.z * 0.5f, box.y + box.w * 0.5f, 0.f);
                for (glm::vec3& corner : c) {
                    const glm::vec3 p = turn * (corner - middle);
                    corner = middle + glm::vec3(p.x, p.y, 0.f);
                }
            }
            AddQuad(uiVertices_, c, uv, image->Color, shape);
            ++stats_.uiElements;
            AddToRuns(uiBatches_, uiTextures_, texture, firstQuad, 1);
        }
    }
}

const std::vector<GlyphQuad>& DrawList::LayoutText(TextLayouter& layouter, const Text& text, float pixelSize,
                                                   const glm::vec4& rect) {
    // Laying a label out is the UI's main cost: its glyphs are kept while nothing they come from changes.
    TextLayout& kept = layouts_[&text];
    kept.usedFrame = frames_;
    const int version = layouter.Atlas() ? layouter.Atlas()->Version : 0;
    if (kept.atlasVersion == version && kept.value == text.Value && kept.pixelSize == pixelSize &&
        kept.bold == text.Bold && kept.align == text.Alignment && kept.rect == rect)
        return kept.glyphs;
    kept.glyphs.clear();
    layouter.Layout(text.Value, pixelSize, text.Bold, text.Alignment, rect, kept.glyphs);
    kept.value = text.Value;
    kept.pixelSize = pixelSize;
    kept.bold = text.Bold;
    kept.align = text.Alignment;
    kept.rect = rect;
    // After the layout: the glyphs it added to the page do not make it stale.
    kept.atlasVersion = layouter.Atlas() ? layouter.Atlas()->Version : 0;
    return kept.glyphs;
}

}  // namespace quorvel::engine
