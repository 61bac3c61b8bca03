// Focus navigation: which buttons can be reached (the same hit rule as the pointer), moving between them by
// direction, pressing them as the pointer would, and the ring that shows where the focus is.
#include "game/ui/FocusNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/UI.h"

namespace quorvel {

namespace {
using engine::Button;
using engine::Input;
using engine::Key;

// Arrow, confirm and back keys become a focused button and pointer-style presses. An Update with a
// key down rebuilds the reachable list, drops a focus no longer in it, then handles back, first
// focus, press or movement in that order, one per frame. LateUpdate redraws the ring afterwards
// from the focus that was chosen. Rectangles hold the lower-left corner in x, y and the size in z,
// w, and keyboardUsed_ keeps the ring hidden until a key or Focus() has set a focus.
glm::vec2 Centre(const glm::vec4& r) { return {r.x + r.z * 0.5f, r.y + r.w * 0.5f}; }

bool IsWithin(const engine::GameObject* o, const engine::GameObject* ancestor) {
    for (; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

// Key::Count means "no key" here, so unused parameters are never queried.
bool Down(Key a, Key b = Key::Count, Key c = Key::Count) {
    return Input::GetKeyDown(a) || (b != Key::Count && Input::GetKeyDown(b)) || (c != Key::Count && Input::GetKeyDown(c));
}

template <class F>
void ForComponents(engine::GameObject* o, F&& f) {
    if (!o || !o->ActiveInHierarchy()) return;
    // Indexes the list and reads its size again on each pass, because a handler may add components
    // and so invalidate iterators.
    for (size_t i = 0; i < o->Components().size(); ++i) {
        engine::Component* c = o->Components()[i].get();
        if (c->IsActiveAndEnabled()) f(c);
    }
}
}  // namespace

// A button qualifies when it is interactable and enabled, has a non-empty rectangle with its
// centre on the screen, and the topmost UI object at that centre is its own object or a
// descendant, such as its label. A button whose centre is covered by a panel is left out even if
// its edges still show.
std::vector<Button*> FocusNavigation::Reachable() {
    std::vector<std::pair<glm::vec2, Button*>> found;
    for (Button* b : engine::ActiveScene().FindObjectsOfType<Button>()) {
        if (!b->Interactable || !b->IsActiveAndEnabled()) continue;
        glm::vec4 r;
        if (!b->ScreenRect(r) || r.z <= 0 || r.w <= 0) continue;
        const glm::vec2 c = Centre(r);
        if (c.x < 0 || c.y < 0 || c.x > float(engine::Screen::Width()) || c.y > float(engine::Screen::Height())) continue;
        engine::GameObject* hit = engine::TopmostUIAt(c);
        if (!hit || !IsWithin(hit, b->GetGameObject())) continue;
        found.emplace_back(c, b);
    }
    // Reading order: rows from the top (within a small band), then left to right.
    const float band = std::max(4.f, float(engine::Screen::Height()) * 0.01f);
    // On a screen 1000 high the band is 10: centres at y 500 and 494 share a row and go by x,
    // while 500 and 480 are ordered higher first. At a height of 300 the computed 3 is raised to
    // 4.
    std::stable_sort(found.begin(), found.end(), [band](const auto& a, const auto& b) {
        if (std::abs(a.first.y - b.first.y) > band) return a.first.y > b.first.y;
        return a.first.x < b.first.x;
    });
    std::vector<Button*> out;
    for (auto& [c, b] : found) out.push_back(b);
    return out;
}

// Each phase goes through ForComponents, so when a down handler deactivates the object, up and
// click reach nothing even though the object still exists.
void FocusNavigation::Press(Button* button) {
    if (!button) return;
    engine::GameObject* o = button->GetGameObject();
    // Handlers may load a scene or hide the object: each phase rechecks that the object is still there.
    const engine::Ref<engine::GameObject> ref(o);
    ForComponents(o, [](engine::Component* c) { c->OnPointerDown(); });
    if (ref) ForComponents(ref.Get(), [](engine::Component* c) { c->OnPointerUp(); });
    if (ref) ForComponents(ref.Get(), [](engine::Component* c) { c->OnPointerClick(); });
}

// Splits the offset between centres into a part along the direction and a part across it; the
// lowest score wins, and a tie keeps the earlier entry of the list. Null means there was no usable
// start or nothing lies that way.
Button* FocusNavigation::Neighbour(Button* from, int dx, int dy, const std::vector<Button*>& among) {
    glm::vec4 r;
    if (!from || !from->ScreenRect(r)) return nullptr;
    const glm::vec2 c = Centre(r);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : among) {
        if (b == from) continue;
        glm::vec4 br;
        if (!b->ScreenRect(br)) continue;
        const glm::vec2 d = Centre(br) - c;
        // For dx 1, dy 0, an offset of (100, 30) gives along 100 and across 30, so it scores 160
        // and loses to a button at (150, 0), which scores 150.
        const float along = d.x * float(dx) + d.y * float(dy);
        const float across = std::abs(d.x * float(dy)) + std::abs(d.y * float(dx));
        // Rejects buttons behind the start or level with it, which could otherwise win with a
        // small or negative score.
        if (along <= 1.f) continue;
        // Straight ahead beats diagonal: the sideways offset counts double.
        const float score = along + 2.f * across;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    return best;
}

void FocusNavigation::Awake() {
    ring_ = GetScene().CreateObject("FocusRing");
    auto* canvas = ring_->AddComponent<engine::Canvas>();
    canvas->SortingOrder = 1000;
    for (auto& bar : bars_) {
        engine::GameObject* o = GetScene().CreateObject("FocusBar", ring_);
        auto* rt = o->AddComponent<engine::RectTransform>();
        // With anchors and pivot in the lower-left corner, DrawRing can write screen coordinates
        // straight into position and size.
        rt->AnchorMin = rt->AnchorMax = rt->Pivot = {0.f, 0.f};
        bar = o->AddComponent<engine::Image>();
        bar->Color = {1.f, 0.86f, 0.35f, 1.f};
        // Keeps the bars out of UI hit tests, where they could otherwise cover the centre of a
        // neighbouring button.
        bar->RaycastTarget = false;
    }
    ring_->SetActive(false);
}

void FocusNavigation::OnDestroy() { ring_ = nullptr; }

void FocusNavigation::Focus(Button* button) {
    focused_ = button;
    keyboardUsed_ = true;
}

void FocusNavigation::Update() {
    if (activeWhen && !activeWhen()) {
        focused_ = nullptr;
        return;
    }
    const int dx = Down(Key::Right) ? 1 : Down(Key::Left) ? -1 : 0;
    const int dy = Down(Key::Up) ? 1 : Down(Key::Down) ? -1 : 0;
    const bool press = Down(Key::Return, Key::Space, Key::PadA);
    const bool back = Down(Key::Escape, Key::PadB);
    if (!dx && !dy && !press && !back) return;

    const std::vector<Button*> reachable = Reachable();
    Button* current = focused_.Get();
    if (current && std::find(reachable.begin(), reachable.end(), current) == reachable.end()) current = nullptr;

    if (back) {
        // The topmost back button: a panel's close button beats the screen's own.
        Button* backButton = nullptr;
        for (Button* b : reachable)
            if (b->GetGameObject()->Tag == BackTag) backButton = b;
        // A panel's way back leaves the focus for FollowPanels to take back to where it was before the panel.
        if (backButton)
            Press(backButton);
        else if (onBack)
            onBack();
        if (!keyboardUsed_ || !returnTo_) focused_ = nullptr;
        return;
    }
    if (!current) {
        // The first arrow only shows where the focus starts; Enter presses the screen's default button.
        Button* preferred = defaultButton ? defaultButton() : nullptr;
        if (preferred && std::find(reachable.begin(), reachable.end(), preferred) == reachable.end()) preferred = nullptr;
        focused_ = preferred ? preferred : reachable.empty() ? nullptr : reachable.front();
        keyboardUsed_ = true;
        if (press && preferred) Press(preferred);
        return;
    }
    if (press) {
        Press(current);
        return;
    }
    if (Button* next = Neighbour(current, dx, dy, reachable)) focused_ = next;
    keyboardUsed_ = true;
}

void FocusNavigation::LateUpdate() {
    FollowPanels();
    DrawRing();
}

// The focus never stays on a control a press cannot reach: when a panel opens over it, the focus moves into
// the panel (to its first control that is not its way back), and when the panel goes, back to where it was
// (else the screen's default, else the first control there is).
void FocusNavigation::FollowPanels() {
    Button* current = focused_.Get();
    if (!keyboardUsed_ || !current || (activeWhen && !activeWhen())) return;
    const std::vector<Button*> reachable = Reachable();
    auto reached = [&](Button* b) { return b && std::find(reachable.begin(), reachable.end(), b) != reachable.end(); };
    if (reached(current)) return;
    Button* next = nullptr;
    if (reached(returnTo_.Get())) next = returnTo_.Get();
    if (!next && defaultButton && reached(defaultButton())) next = defaultButton();
    if (!next)
        for (Button* b : reachable)
            if (b->GetGameObject()->Tag != BackTag) {
                next = b;
                break;
            }
    if (!next && !reachable.empty()) next = reachable.front();
    // Covered rather than gone: it is where the focus goes back to.
    returnTo_ = current->IsActiveAndEnabled() ? current : nullptr;
    focused_ = next;
}

void FocusNavigation::DrawRing() {
    if (!ring_) return;
    Button* b = focused_.Get();
    glm::vec4 r;
    // ScreenRect also fills r, so r may be read only once show is known to be true.
    const bool show = keyboardUsed_ && b && b->IsActiveAndEnabled() && b->ScreenRect(r) && (!activeWhen || activeWhen());
    if (ring_->ActiveSelf() != show) ring_->SetActive(show);
    if (!show) return;
    // A reference resolution equal to the screen size makes one canvas unit one pixel, so the
    // button's screen rectangle needs no scaling.
    if (auto* canvas = ring_->GetComponent<engine::Canvas>())
        canvas->ReferenceResolution = {float(engine::Screen::Width()), float(engine::Screen::Height())};
    // The thickness is 0.6% of the shorter screen side, at least 3: a side of 1080 gives 6.48, and
    // 400 gives 2.4, raised to 3.
    const float t = std::max(3.f, std::min(float(engine::Screen::Width()), float(engine::Screen::Height())) * 0.006f);
    const float gap = t;
    // With t = 3, a button at (100, 200) sized 80 by 40 gets an outer frame at (94, 194) sized 92
    // by 52.
    const glm::vec4 outer{r.x - gap - t, r.y - gap - t, r.z + 2 * (gap + t), r.w + 2 * (gap + t)};
    const glm::vec4 rects[4] = {{outer.x, outer.y, outer.z, t},
                                {outer.x, outer.y + outer.w - t, outer.z, t},
                                {outer.x, outer.y, t, outer.w},
                                {outer.x + outer.z - t, outer.y, t, outer.w}};
    for (int i = 0; i < 4; ++i) {
        auto* rt = bars_[i]->GetComponent<engine::RectTransform>();
        rt->AnchoredPosition = {rects[i].x, rects[i].y};
        rt->SizeDelta = {rects[i].z, rects[i].w};
    }
}

// Calling an empty std::function throws, so each action is tested and may be left unset.
void GamepadPlayControls::Update() {
    if (Input::GetKeyDown(Key::PadB) && undo) undo();
    if (Input::GetKeyDown(Key::PadY) && reset) reset();
    if (Input::GetKeyDown(Key::PadStart) && pause) pause();
}

}  // namespace quorvel
