// The widget kit: canvas scaling, buttons with feedback, panels, modal cards and the layouts.
#include "game/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/Platform.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "game/audio/AudioManager.h"
#include "game/ui/FocusNavigation.h"
#include "game/ui/MenuWidgets.h"

namespace quorvel::ui {

std::shared_ptr<engine::Sprite> UiSprite(const std::string& name) {
    auto atlas = engine::Resources::LoadAtlas("ui");
    return atlas && atlas->Has(name) ? atlas->GetSprite(name) : nullptr;
}

// ---- Scaling and layout ----------------------------------------------------------------------------------

namespace {
float ShortSide() {
    return float(std::max(1, std::min(engine::Screen::Width(), engine::Screen::Height())));
}
}  // namespace

void MenuScaler::Apply() {
    auto* canvas = GetComponent<engine::Canvas>();
    if (!canvas) return;
    canvas->FitWhole = false;
    canvas->ReferenceResolution = {1080.f, 1080.f};
    canvas->MatchWidthOrHeight = engine::Screen::Width() > engine::Screen::Height() ? 1.f : 0.f;
}

float MenuScaler::Width() { return 1080.f * float(engine::Screen::Width()) / ShortSide(); }
float MenuScaler::Height() { return 1080.f * float(engine::Screen::Height()) / ShortSide(); }

void ButtonLook::Awake() {
    if (!face) face = GetComponent<engine::Image>();
    if (face) baseColor = face->Color;
}

void ButtonLook::SetBase(glm::vec4 c) {
    baseColor = c;
    if (face) face->Color = c;
}

namespace {
glm::vec4 Toward(glm::vec4 c, float target, float t) {
    return {c.r + (target - c.r) * t, c.g + (target - c.g) * t, c.b + (target - c.b) * t, c.a};
}
}  // namespace

void ButtonLook::OnPointerEnter() {
    over_ = true;
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(audio->menuSound1);
    if (face) face->Color = Toward(baseColor, 1.f, 0.22f);
}
void ButtonLook::OnPointerExit() {
    over_ = false;
    if (face) face->Color = baseColor;
}
void ButtonLook::OnPointerDown() {
    if (face) face->Color = Toward(baseColor, 0.f, 0.3f);
}
void ButtonLook::OnPointerUp() {
    if (face) face->Color = over_ ? Toward(baseColor, 1.f, 0.22f) : baseColor;
}

void Responsive::LateUpdate() {
    auto* rt = GetComponent<engine::RectTransform>();
    if (!rt) return;
    const Place& p = MenuScaler::Landscape() ? landscape : portrait;
    if (p.stretch) {
        rt->AnchorMin = {0.f, 0.f};
        rt->AnchorMax = {1.f, 1.f};
        rt->Pivot = {0.5f, 0.5f};
        rt->AnchoredPosition = p.position;
        rt->SizeDelta = p.size;
        return;
    }
    rt->AnchorMin = rt->AnchorMax = rt->Pivot = p.anchor;
    rt->AnchoredPosition = p.position;
    rt->SizeDelta = p.size;
}

Responsive* MakeResponsive(GameObject* o, Responsive::Place portrait, Responsive::Place landscape) {
    auto* r = o->AddComponent<Responsive>();
    r->portrait = portrait;
    r->landscape = landscape;
    r->LateUpdate();
    return r;
}

void GridLayout::LateUpdate() {
    auto* area = GetComponent<engine::RectTransform>();
    if (!area) return;
    std::vector<engine::RectTransform*> items;
    for (GameObject* child : GetGameObject()->Children())
        if (child->ActiveSelf())
            if (auto* rt = child->GetComponent<engine::RectTransform>()) items.push_back(rt);
    const int count = std::max<int>(fixedCount, int(items.size()));
    if (count == 0) return;
    // The area in canvas units.
    const glm::vec4 px = area->ScreenRect();
    const float scale = area->GetCanvas() ? area->GetCanvas()->ScaleFactor() : 1.f;
    const float w = px.z / scale, h = px.w / scale;
    int cols = 1, rows = count;
    float k = 0.f;
    for (int n = std::max(1, minColumns); n <= std::max(minColumns, maxColumns) && n <= count; ++n) {
        const int r = (count + n - 1) / n;
        const float needW = n * cell.x + (n - 1) * spacing.x, needH = r * cell.y + (r - 1) * spacing.y;
        const float fit = std::min({1.f, w / needW, h / needH});
        if (fit > k + 1e-4f) {
            k = fit;
            cols = n;
            rows = r;
        }
    }
    if (k <= 0.f) return;
    const glm::vec2 c = cell * k, s = spacing * k;
    const float totalW = cols * c.x + (cols - 1) * s.x, totalH = rows * c.y + (rows - 1) * s.y;
    for (size_t i = 0; i < items.size(); ++i) {
        ScaleContents(items[i]->GetGameObject(), k);
        const int col = int(i) % cols, row = int(i) / cols;
        engine::RectTransform* rt = items[i];
        rt->AnchorMin = rt->AnchorMax = rt->Pivot = {0.5f, 0.5f};
        rt->SizeDelta = c;
        rt->AnchoredPosition = {-totalW * 0.5f + c.x * 0.5f + float(col) * (c.x + s.x),
                                totalH * 0.5f - c.y * 0.5f - float(row) * (c.y + s.y)};
    }
}

void GridLayout::ScaleContents(GameObject* cell, float k) {
    for (GameObject* child : cell->Children()) {
        if (auto* rt = child->GetComponent<engine::RectTransform>()) {
            auto [it, fresh] = rects_.try_emplace(rt, Original{rt->AnchoredPosition, rt->SizeDelta});
            rt->AnchoredPosition = it->second.position * k;
            rt->SizeDelta = it->second.size * k;
        }
        if (auto* text = child->GetComponent<engine::Text>()) {
            auto [it, fresh] = fonts_.try_emplace(text, text->FontSize);
            text->FontSize = it->second * k;
        }
        ScaleContents(child, k);
    }
    // The cell's own label (a level button's number sits on its root).
    if (auto* text = cell->GetComponent<engine::Text>()) {
        auto [it, fresh] = fonts_.try_emplace(text, text->FontSize);
        text->FontSize = it->second * k;
    }
}

// ---- Building blocks -------------------------------------------------------------------------------------

engine::RectTransform* Place(GameObject* o, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    if (!o) return nullptr;
    auto* rt = o->GetComponent<engine::RectTransform>();
    if (!rt) rt = o->AddComponent<engine::RectTransform>();
    rt->AnchorMin = rt->AnchorMax = rt->Pivot = anchor;
    rt->AnchoredPosition = position;
    rt->SizeDelta = size;
    return rt;
}

GameObject* Box(Scene& scene, GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                glm::vec2 size) {
    GameObject* o = scene.CreateObject(name, parent);
    Place(o, anchor, position, size);
    return o;
}

engine::Text* Label(Scene& scene, GameObject* parent, const std::string& name, const std::string& value,
                    glm::vec2 anchor, glm::vec2 position, glm::vec2 size, float fontSize, bool bold, glm::vec4 color,
                    engine::TextAlign align) {
    auto* text = Box(scene, parent, name, anchor, position, size)->AddComponent<engine::Text>();
    text->Value = value;
    text->FontSize = fontSize;
    text->Bold = bold;
    text->Color = color;
    text->Alignment = align;
    return text;
}

engine::Image* Picture(Scene& scene, GameObject* parent, const std::string& name, const std::string& sprite,
                       glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color) {
    auto* image = Box(scene, parent, name, anchor, position, size)->AddComponent<engine::Image>();
    image->SpriteImage = UiSprite(sprite);
    image->Color = color;
    return image;
}

engine::Image* Panel(Scene& scene, GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size, glm::vec4 color, float radius) {
    auto* image = Box(scene, parent, name, anchor, position, size)->AddComponent<engine::Image>();
    image->Color = color;
    image->CornerRadius = radius;
    return image;
}

namespace {
engine::Button* MakePressable(GameObject* o, engine::Image* face, std::function<void()> onClick) {
    face->RaycastTarget = true;
    auto* button = o->AddComponent<engine::Button>();
    if (onClick) button->OnClick.Subscribe(std::move(onClick));
    return button;
}
}  // namespace

GameObject* TextButton(Scene& scene, GameObject* parent, const std::string& name, const std::string& caption,
                       glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const ButtonStyle& style,
                       std::function<void()> onClick) {
    GameObject* o = Box(scene, parent, name, anchor, position, size);
    auto* face = o->AddComponent<engine::Image>();
    face->Color = style.color;
    face->CornerRadius = style.radius >= 0.f ? style.radius : std::min(size.y * 0.3f, 44.f);
    MakePressable(o, face, std::move(onClick));
    auto* text = Label(scene, o, "Caption", caption, {0.5f, 0.5f}, {0.f, 0.f}, size - glm::vec2(24.f, 8.f),
                       style.fontSize, style.bold);
    text->GetGameObject()->GetComponent<engine::RectTransform>()->Stretch();
    return o;
}

GameObject* TextButton(Scene& scene, GameObject* parent, const std::string& name, const std::string& caption,
                       glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color,
                       std::function<void()> onClick, float fontSize) {
    return TextButton(scene, parent, name, caption, anchor, position, size, ButtonStyle{color, fontSize},
                      std::move(onClick));
}

GameObject* IconButton(Scene& scene, GameObject* parent, const std::string& name, const std::string& icon,
                       const std::string& accessibleName, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                       glm::vec4 color, std::function<void()> onClick) {
    GameObject* o = Box(scene, parent, name, anchor, position, size);
    auto* face = o->AddComponent<engine::Image>();
    face->Color = color;
    face->CornerRadius = size.y * 0.5f;
    engine::Button* button = MakePressable(o, face, std::move(onClick));
    button->Label = accessibleName;
    Picture(scene, o, "Icon", icon, {0.5f, 0.5f}, {0.f, 0.f}, size * 0.62f);
    // The glyph darkens under the pointer, with the menu's hover sound.
    o->AddComponent<UIMouseOver>();
    return o;
}

engine::Button* PictureButton(Scene& scene, GameObject* parent, const std::string& name, const std::string& sprite,
                              glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    engine::Image* image = Picture(scene, parent, name, sprite, anchor, position, size);
    image->RaycastTarget = true;
    return image->GetGameObject()->AddComponent<engine::Button>();
}

void MarkBack(GameObject* button) {
    if (button) button->Tag = FocusNavigation::BackTag;
}

engine::Button* ButtonOf(GameObject* o) { return o ? o->GetComponent<engine::Button>() : nullptr; }

GameObject* Descendant(GameObject* o, const std::string& name) {
    for (GameObject* child : o->Children()) {
        if (child->Name == name) return child;
        if (GameObject* deeper = Descendant(child, name)) return deeper;
    }
    return nullptr;
}

void Show(GameObject* o, bool shown) {
    if (o && o->ActiveSelf() != shown) o->SetActive(shown);
}

Modal MakeModal(Scene& scene, GameObject* parent, const std::string& name, const std::string& title,
                const std::string& body, glm::vec2 cardSize) {
    Modal m;
    m.root = scene.CreateObject(name, parent);
    m.root->AddComponent<engine::RectTransform>()->Stretch();
    auto* shade = m.root->AddComponent<engine::Image>();
    shade->Color = colors::shade;
    shade->RaycastTarget = true;  // nothing behind the panel takes presses
    m.card = Panel(scene, m.root, name + "Card", {0.5f, 0.5f}, {0.f, 0.f}, cardSize, colors::card, 48.f)->GetGameObject();
    m.card->GetComponent<engine::Image>()->RaycastTarget = true;
    m.title = Label(scene, m.card, "Title", title, {0.5f, 1.f}, {0.f, -50.f}, {cardSize.x - 80.f, 110.f}, 64.f, true);
    m.body = Label(scene, m.card, "Body", body, {0.5f, 1.f}, {0.f, -170.f}, {cardSize.x - 100.f, 260.f}, 44.f, false,
                   colors::caption, engine::TextAlign::UpperCenter);
    m.root->SetActive(false);
    return m;
}

}  // namespace quorvel::ui
