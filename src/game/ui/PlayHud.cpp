// The play screen's heads-up display classes.
#include "game/ui/PlayHud.h"

#include <cmath>

#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "game/core/LevelData.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelCompleteHandler.h"
#include "game/player/Player.h"
#include "game/save/DisplayCoins.h"
#include "game/save/SaveManager.h"

namespace quorvel {

void PauseButtonIcon::Update() {
    const GameManager* game = GameManager::Instance();
    const auto& want = game && game->Paused ? playIcon : pauseIcon;
    if (image && want && image->SpriteImage != want) image->SpriteImage = want;
}

void HudLayout::LateUpdate() {
    const bool touchLevel = LevelData::Instance().TouchSolutionNTiles() > 0;
    for (engine::RectTransform* rt : {touch.caption, touch.value})
        if (rt && rt->GetGameObject()->ActiveSelf() != touchLevel) rt->GetGameObject()->SetActive(touchLevel);
    const bool landscape = engine::Screen::Width() > engine::Screen::Height();
    using engine::TextAlign;
    if (landscape) {
        float y = -22.f;
        for (Entry* e : {&moves, &time, &touch, &coins}) {
            if (e == &touch && !touchLevel) continue;
            Put(*e, {0.f, 1.f}, {56.f, y}, TextAlign::MiddleLeft);
            y -= 148.f;
        }
        PutKeys({0.f, 1.f}, {56.f, y - 10.f}, TextAlign::MiddleLeft);
        // The hint beside the level title rather than over it: the bottom band stays one row high, and
        // the board has the whole space between the two margins, centred in it (the button's top is level
        // with the title's, so neither leaves a taller box beside it), its left edge clear of the undo
        // button's caption however narrow the screen.
        PutHint({0.f, 0.f}, {300.f, 60.f});
        if (hintMessage) hintMessage->AnchoredPosition = {hintMessageAt.x, 150.f};
        PutStuck({1.f, 0.f}, {-30.f, 300.f}, {420.f, 200.f});
        ShowHint(true);
    } else {
        PutHint({0.5f, 0.f}, hintAt);
        if (hintMessage) hintMessage->AnchoredPosition = hintMessageAt;
        PutStuck({0.5f, 0.f}, {hintAt.x, hintAt.y - 25.f}, {600.f, 150.f});
        // The notice stands in for the hint and takes its presses (the hint keeps working out of sight).
        ShowHint(!(stuck && stuck->GetGameObject()->ActiveSelf()));
        Put(moves, {0.f, 1.f}, {56.f, -22.f}, TextAlign::MiddleLeft);
        Put(time, {0.5f, 1.f}, {touchLevel ? -95.f : 0.f, -22.f}, TextAlign::MiddleCenter);
        Put(touch, {0.5f, 1.f}, {190.f, -22.f}, TextAlign::MiddleCenter);
        Put(coins, {0.f, 1.f}, {56.f, -150.f}, TextAlign::MiddleLeft);
        PutKeys({0.5f, 0.f}, {0.f, 140.f}, TextAlign::MiddleCenter);
    }
}

void HudLayout::Put(Entry& e, glm::vec2 anchor, glm::vec2 at, engine::TextAlign align) {
    for (engine::RectTransform* rt : {e.caption, e.value}) {
        if (!rt) continue;
        rt->AnchorMin = rt->AnchorMax = rt->Pivot = anchor;
        rt->AnchoredPosition = rt == e.caption ? at : glm::vec2(at.x, at.y - 38.f);
        if (auto* text = rt->GetComponent<engine::Text>()) text->Alignment = align;
    }
}

void HudLayout::PutHint(glm::vec2 anchor, glm::vec2 at) {
    if (!hint) return;
    hint->AnchorMin = hint->AnchorMax = hint->Pivot = anchor;
    hint->AnchoredPosition = at;
}

void HudLayout::ShowHint(bool shown) {
    for (engine::RectTransform* rt : {hint, hintMessage}) {
        if (!rt) continue;
        std::vector<engine::Graphic*> parts = rt->GetGameObject()->GetComponents<engine::Graphic>();
        for (engine::GameObject* child : rt->GetGameObject()->Children())
            for (engine::Graphic* g : child->GetComponents<engine::Graphic>()) parts.push_back(g);
        for (engine::Graphic* g : parts) {
            if (g->Enabled() != shown) g->SetEnabled(shown);
            if (auto* plate = dynamic_cast<engine::Image*>(g)) plate->RaycastTarget = shown;
        }
    }
}

void HudLayout::PutStuck(glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
    if (!stuck) return;
    stuck->AnchorMin = stuck->AnchorMax = stuck->Pivot = anchor;
    stuck->AnchoredPosition = at;
    stuck->SizeDelta = size;
}

void HudLayout::PutKeys(glm::vec2 anchor, glm::vec2 at, engine::TextAlign align) {
    if (!keys) return;
    keys->AnchorMin = keys->AnchorMax = keys->Pivot = anchor;
    keys->AnchoredPosition = at;
    keys->SizeDelta = anchor.x == 0.f ? glm::vec2(300.f, 70.f) : glm::vec2(620.f, 70.f);
    if (auto* text = keys->GetComponent<engine::Text>()) text->Alignment = align;
}

void UndoCost::Start() {
    Refresh();
    if (Player* p = player.Get()) handle = p->UpdateCoinsTextEvent.Subscribe([this] { Refresh(); });
}

void UndoCost::OnDestroy() {
    if (Player* p = player.Get()) p->UpdateCoinsTextEvent.Unsubscribe(handle);
}

void UndoCost::Update() {
    const GameManager* game = GameManager::Instance();
    const bool done = game && game->levelCompleteHandler && game->levelCompleteHandler->Completed;
    if (done && !refreshedAtEnd) Refresh();
    refreshedAtEnd = done;
}

void UndoCost::Refresh() {
    const int coins = SaveManager::Instance().Coins();
    if (caption) caption->Value = coins > 0 ? "UNDO -1 COIN" : "UNDO (FREE)";
    if (balance) balance->UpdateDisplay();
}

void StuckHighlight::Update() {
    const bool stuck = notice && notice->ActiveSelf();
    const float pulse = 0.35f + 0.25f * std::sin(float(engine::Time::UnscaledTime()) * 6.f);
    for (engine::Image* glow : glows) {
        if (!glow) continue;
        if (glow->GetGameObject()->ActiveSelf() != stuck) glow->GetGameObject()->SetActive(stuck);
        glow->Color.a = pulse;
    }
}

void PointerRelay::OnPointerEnter() {
    if (auto* t = target.Get()) t->OnPointerEnter();
}
void PointerRelay::OnPointerExit() {
    if (auto* t = target.Get()) t->OnPointerExit();
}
void PointerRelay::OnPointerDown() {
    if (auto* t = target.Get()) t->OnPointerDown();
}
void PointerRelay::OnPointerUp() {
    if (auto* t = target.Get()) t->OnPointerUp();
}
void PointerRelay::OnPointerClick() {
    if (auto* t = target.Get()) t->OnPointerClick();
}
void PointerRelay::OnPointerOver() {
    if (auto* t = target.Get()) t->OnPointerOver();
}

void StuckNotice::Update() {
    using engine::Input;
    using engine::Key;
    if (!Input::GetKeyDown(Key::Space) && !Input::GetKeyDown(Key::Return) &&
        !Input::GetKeyDown(Key::Backspace))
        return;
    if (auto* p = player.Get()) p->UndoOneMove();
}

}  // namespace quorvel
