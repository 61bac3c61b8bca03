// The completion panel's objects, laid out on a canvas of its own above the play screen's labels.
#include "content/CompletionPanel.h"

#include <memory>
#include <string>

#include "content/ArtCanvas.h"
#include "engine/Resources.h"
#include "engine/UI.h"
#include "game/save/Coin.h"
#include "game/save/DisplayCoins.h"
#include "game/save/Present.h"
#include "game/save/SaveManager.h"

namespace quorvel::content {

namespace {

using engine::GameObject;
using engine::Scene;

std::shared_ptr<engine::Sprite> UiSprite(const char* name) {
    auto atlas = engine::Resources::LoadAtlas("ui");
    return atlas && atlas->Has(name) ? atlas->GetSprite(name) : nullptr;
}

GameObject* Box(Scene& scene, GameObject* parent, const char* name, glm::vec2 position, glm::vec2 size) {
    GameObject* o = scene.CreateObject(name, parent);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->AnchoredPosition = position;
    rt->SizeDelta = size;
    return o;
}

engine::Text* TextBox(Scene& scene, GameObject* parent, const char* name, glm::vec2 position, float fontSize,
                      const std::string& value = {}, glm::vec4 color = glm::vec4(1.f), bool bold = false) {
    auto* text = Box(scene, parent, name, position, {840.f, fontSize * 1.6f})->AddComponent<engine::Text>();
    text->FontSize = fontSize;
    text->Value = value;
    text->Color = color;
    text->Bold = bold;
    return text;
}

engine::Image* Picture(Scene& scene, GameObject* parent, const char* name, const char* sprite, glm::vec2 position,
                       glm::vec2 size) {
    auto* image = Box(scene, parent, name, position, size)->AddComponent<engine::Image>();
    image->SpriteImage = UiSprite(sprite);
    return image;
}

// A rounded button with a caption; returns its object.
GameObject* CaptionButton(Scene& scene, GameObject* parent, const char* name, const char* caption,
                          glm::vec2 position, glm::vec2 size, glm::vec4 color) {
    GameObject* o = Box(scene, parent, name, position, size);
    auto* face = o->AddComponent<engine::Image>();
    face->Color = color;
    face->CornerRadius = 36.f;
    face->RaycastTarget = true;
    o->AddComponent<engine::Button>();
    TextBox(scene, o, "Caption", {0.f, 0.f}, 52.f, caption, glm::vec4(1.f), true);
    return o;
}

glm::vec4 Rgba(const art::Rgba& c, float alpha = 1.f) { return {c.r, c.g, c.b, alpha}; }

}  // namespace

void CompletionPanelAnimation::OnEnable() {
    StopAllRoutines();
    StartRoutine(Play());
}

engine::Routine CompletionPanelAnimation::Play() {
    co_await engine::NextFrame{};
    if (auto* h = handler.Get()) h->RewardPlayerAds(h->levelIndex);
    co_await engine::WaitSeconds{PresentDelay};
    if (auto* caller = GetComponent<LevelCompleteAnimationEventCaller>()) caller->ShowPresent();
}

void CoinAnimation::OnEnable() {
    if (auto* coin = GetComponent<Coin>()) coin->StartPlayingSounds();
}

void BuildCompletionPanel(Scene& scene, LevelCompleteHandler* handler) {
    if (!handler) return;
    const engine::Ref<LevelCompleteHandler> ref(handler);

    GameObject* canvasObject = scene.CreateObject("CompletionCanvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->SortingOrder = 10;
    canvas->FitWhole = true;  // the card stays whole on a landscape desktop window too

    // Hidden while it is filled, so the animation starts only when ShowPanel shows the panel.
    // The panel shades the whole screen, so the play screen's counters behind it (the clock is back at
    // zero between levels) recede, and presses never reach the board.
    GameObject* panel = scene.CreateObject("CompletionPanel", canvasObject);
    panel->SetActive(false);
    panel->AddComponent<engine::RectTransform>()->Stretch();
    auto* shade = panel->AddComponent<engine::Image>();
    shade->Color = {0.f, 0.f, 0.f, 0.55f};
    shade->RaycastTarget = true;
    panel->AddComponent<LevelCompleteAnimationEventCaller>();
    panel->AddComponent<CompletionPanelAnimation>()->handler = ref;
    GameObject* card = scene.CreateObject("CompletionCard", panel);
    card->AddComponent<engine::RectTransform>()->SizeDelta = {920.f, 1320.f};
    auto* back = card->AddComponent<engine::Image>();
    back->Color = {0.09f, 0.10f, 0.16f, 0.97f};
    back->CornerRadius = 48.f;
    back->RaycastTarget = true;

    const glm::vec4 caption{0.72f, 0.74f, 0.88f, 0.85f};
    handler->levelPackAndIndex = TextBox(scene, card, "PackAndIndex", {0.f, 540.f}, 44.f, {}, caption, true);
    handler->levelNameText = TextBox(scene, card, "LevelName", {0.f, 450.f}, 72.f, {}, glm::vec4(1.f), true);
    TextBox(scene, card, "MovesCaption", {-200.f, 330.f}, 32.f, "MOVES", caption, true);
    handler->levelTurnsTaken = TextBox(scene, card, "Moves", {-200.f, 260.f}, 64.f);
    TextBox(scene, card, "TimeCaption", {200.f, 330.f}, 32.f, "TIME", caption, true);
    handler->levelTimeTaken = TextBox(scene, card, "Time", {200.f, 260.f}, 64.f);

    // The balance beside a coin; the present writes it once opened.
    GameObject* balance = Box(scene, card, "CoinBalance", {0.f, 140.f}, {600.f, 90.f});
    handler->coinBalance = balance;
    Picture(scene, balance, "CoinIcon", "coin", {-150.f, 0.f}, {80.f, 80.f});
    handler->coinsText = TextBox(scene, balance, "CoinsText", {40.f, 0.f}, 56.f,
                                 DisplayCoins::CoinText(SaveManager::Instance().Coins()), Rgba(art::palette::gold));

    // The present and the glow behind it, both shown by the animation after a first completion.
    auto* glow = Picture(scene, card, "SpotLight", "star", {0.f, -90.f}, {340.f, 340.f});
    glow->Color = Rgba(art::palette::gold, 0.35f);
    glow->GetGameObject()->SetActive(false);
    handler->spotLight = glow->GetGameObject();
    auto* presentImage = Picture(scene, card, "Present", "present", {0.f, -90.f}, {240.f, 240.f});
    presentImage->RaycastTarget = true;
    auto* present = presentImage->GetGameObject()->AddComponent<Present>();
    present->showCoins = [ref] {
        if (auto* h = ref.Get()) h->ShowCoins();
    };
    present->coinsText = handler->coinsText;
    presentImage->GetGameObject()->SetActive(false);
    handler->present = presentImage->GetGameObject();

    // The coin animations: the first opening of the coins, then the bonus burst.
    for (int bonus = 0; bonus < 2; ++bonus) {
        auto* coin = Picture(scene, card, bonus ? "CoinsBonus" : "Coins", "coin", {bonus ? 120.f : -120.f, -90.f},
                             {120.f, 120.f});
        GameObject* o = coin->GetGameObject();
        o->AddComponent<Coin>();
        o->AddComponent<CoinAnimation>();
        o->SetActive(false);
        (bonus ? handler->coinsBonus : handler->coins) = o;
    }

    // The two reward tags: the milestone one goes once its reward is paid, the other after a long streak.
    // Pressing either shows the balance, as the present does.
    auto showBalance = [ref] {
        if (auto* h = ref.Get()) {
            h->ShowCoins();
            if (h->coinsText) h->coinsText->Value = DisplayCoins::CoinText(SaveManager::Instance().Coins());
        }
    };
    GameObject* ad10 = CaptionButton(scene, card, "AdButton10", "+10", {-210.f, -330.f}, {340.f, 130.f}, Rgba(art::palette::blue));
    GameObject* ad20 = CaptionButton(scene, card, "AdButton20", "+20", {210.f, -330.f}, {340.f, 130.f}, Rgba(art::palette::pink));
    ad10->GetComponent<engine::Button>()->OnClick.Subscribe(showBalance);
    ad20->GetComponent<engine::Button>()->OnClick.Subscribe(showBalance);
    handler->adButton10 = ad10;
    handler->adButton20 = ad20;

    GameObject* next = CaptionButton(scene, card, "ContinueButton", "Continue", {0.f, -520.f}, {560.f, 150.f},
                                     Rgba(art::palette::green));
    for (GameObject* child : next->Children())
        if (auto* caption = child->GetComponent<engine::Text>()) handler->continueCaption = caption;
    next->GetComponent<engine::Button>()->OnClick.Subscribe([ref] {
        if (auto* h = ref.Get()) h->ContinueButton();
    });

    handler->panel = panel;
}

}  // namespace quorvel::content
