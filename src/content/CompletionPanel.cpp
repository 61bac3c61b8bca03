// The completion panel's objects, laid out on a canvas of its own above the play screen's labels.
#include "content/CompletionPanel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/Palette.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/board/TouchTile.h"
#include "game/board/TouchTileDouble.h"
#include "game/core/LevelData.h"
#include "game/core/SceneNames.h"
#include "game/editor/EditorTools.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SceneDoor.h"
#include "game/player/Player.h"
#include "game/save/Coin.h"
#include "game/save/DisplayCoins.h"
#include "game/fx/AmbientEffects.h"
#include "game/save/Present.h"
#include "game/save/SaveManager.h"
#include "game/ui/Widgets.h"

namespace quorvel::content {

namespace {

using engine::GameObject;
using engine::Scene;

// The card's lines of text: centred, a line and a half high, as wide as the card's inside.
engine::Text* TextBox(Scene& scene, GameObject* parent, const char* name, glm::vec2 position, float fontSize,
                      const std::string& value = {}, glm::vec4 color = glm::vec4(1.f), bool bold = false) {
    return ui::Label(scene, parent, name, value, {0.5f, 0.5f}, position, {840.f, fontSize * 1.6f}, fontSize, bold, color);
}

// A rounded button; its caption is one line of the card, not fitted to the button.
GameObject* CaptionButton(Scene& scene, GameObject* parent, const char* name, const char* caption,
                          glm::vec2 position, glm::vec2 size, glm::vec4 color) {
    GameObject* o = ui::TextButton(scene, parent, name, caption, {0.5f, 0.5f}, position, size,
                                   ui::ButtonStyle{color, 52.f, true, 36.f});
    ui::Place(o->FindChild("Caption"), {0.5f, 0.5f}, {0.f, 0.f}, {840.f, 52.f * 1.6f});
    return o;
}

}  // namespace

void CompletionPanelAnimation::OnEnable() {
    if (card) card->SetActive(false);
    StopAllRoutines();
    StartRoutine(Play());
}

void CompletionPanelAnimation::OnDisable() {
    if (LevelCompleteHandler* h = handler.Get(); h && h->board)
        if (auto* party = h->board->GetComponent<Celebration>()) GetScene().Destroy(party);
}

engine::Routine CompletionPanelAnimation::Play() {
    // ShowPanel hides the board after it shows the panel: the celebration starts on the next frame.
    co_await engine::NextFrame{};
    LevelCompleteHandler* h = handler.Get();
    if (!h) co_return;
    // The board comes back for a moment under a clear shade that still holds presses off it.
    if (card) card->SetActive(false);
    if (milestoneNote) milestoneNote->SetActive(false);
    const float shadeAlpha = shade ? shade->Color.a : 0.f;
    if (shade) shade->Color.a = 0.f;
    if (h->board) {
        h->board->SetActive(true);
        if (!h->board->GetComponent<Celebration>()) {
            auto* party = h->board->AddComponent<Celebration>();
            if (auto* player = GetScene().FindObjectOfType<Player>(true)) {
                player->DisableIndicators();
                const LevelData& data = LevelData::Instance();
                party->tokenAt = {data.BoardSize.x + float(player->x) * data.TileScale() + data.HalfTileScale(),
                                  data.BoardSize.y + float(player->y) * data.TileScale() + data.HalfTileScale(), -0.01f};
                party->tokenSize = data.TileScale() * 0.8f;
                party->body = player->bodySprite;
                if (player->faceSprite) party->face = player->faceSprite->SpriteImage;
            }
        }
    }
    co_await engine::WaitSeconds{CelebrationTime};

    h = handler.Get();
    if (!h) co_return;
    if (h->board) {
        if (auto* party = h->board->GetComponent<Celebration>()) GetScene().Destroy(party);
        h->board->SetActive(false);
    }
    if (shade) shade->Color.a = shadeAlpha;
    if (card) card->SetActive(true);
    h->RewardPlayerAds(h->levelIndex);
    // Every payment of this completion is in now: the card shows the balance as it stands.
    if (h->coinsText) h->coinsText->Value = DisplayCoins::CoinText(SaveManager::Instance().Coins());
    if (milestoneNote && !h->outside)
        milestoneNote->SetActive(LevelCompleteHandler::IsMilestone(h->pack, h->levelIndex, h->FirstComplete));
    // What this completion earned (nothing when it could not be stored, or for a level outside the packs).
    if (earned) {
        const bool paid = !h->outside && !h->StoreFailed;
        earned->GetGameObject()->SetActive(paid);
        const int coins = LevelCompleteHandler::CompletionCoins(h->pack, h->FirstComplete);
        earned->Value = "+" + std::to_string(coins) + (coins == 1 ? " coin" : " coins");
    }
    if (packButtons) packButtons->SetActive(!h->outside);
    if (leaveButton) {
        if (leaveCaption) leaveCaption->Value = EditorSession::Current().testPlaying ? "Editor" : "Main menu";
        leaveButton->SetActive(h->outside);
    }
    co_await engine::WaitSeconds{PresentDelay};
    if (auto* caller = GetComponent<LevelCompleteAnimationEventCaller>()) caller->ShowPresent();
}

void Celebration::Start() {
    if (body) {
        GameObject* made = GetScene().CreateObject("CelebrationToken", GetGameObject());
        token = engine::Ref<GameObject>(made);
        made->GetTransform().LocalPosition = tokenAt;
        auto* picture = made->AddComponent<engine::SpriteRenderer>();
        picture->SpriteImage = body;
        picture->SortingOrder = 5;
        if (face) {
            GameObject* faceObject = GetScene().CreateObject("CelebrationFace", made);
            faceObject->GetTransform().LocalPosition = {0.f, 0.f, -0.001f};
            auto* facePicture = faceObject->AddComponent<engine::SpriteRenderer>();
            facePicture->SpriteImage = face;
            facePicture->SortingOrder = 6;
            const glm::vec2 size = face->WorldSize(), bodySize = body->WorldSize();
            if (size.x > 0.f) faceObject->GetTransform().LocalScale = glm::vec3(bodySize.x / size.x);
        }
    }
    for (const auto& [index, object] : LevelData::Instance().Triggers) {
        GameObject* o = object.Get();
        if (!o || !o->ActiveSelf()) continue;
        const auto* single = o->GetComponent<TouchTile>();
        const auto* twin = o->GetComponent<TouchTileDouble>();
        if ((single && single->Lit) || (twin && (twin->LeftLit || twin->RightLit)))
            tiles.emplace_back(engine::Ref<GameObject>(o), o->GetTransform().LocalScale);
    }
}

void Celebration::Update() {
    age += engine::Time::DeltaTime();
    if (GameObject* t = token.Get(); t && body) {
        // A hop and a swell, twice a second, settling as the panel nears.
        const float hop = std::abs(std::sin(age * 6.f)) * std::max(0.f, 1.f - age / 1.4f);
        const glm::vec2 size = body->WorldSize();
        const float scale = size.x > 0.f ? tokenSize / size.x * (1.f + 0.25f * hop) : 1.f;
        t->GetTransform().LocalScale = glm::vec3(scale, scale, 1.f);
        t->GetTransform().LocalPosition = tokenAt + glm::vec3(0.f, tokenSize * 0.35f * hop, 0.f);
    }
    const float pulse = 1.f + 0.12f * std::sin(age * 9.f);
    for (auto& [tile, scale] : tiles)
        if (GameObject* o = tile.Get()) o->GetTransform().LocalScale = scale * glm::vec3(pulse, pulse, 1.f);
}

void Celebration::OnDestroy() {
    for (auto& [tile, scale] : tiles)
        if (GameObject* o = tile.Get()) o->GetTransform().LocalScale = scale;
    if (GameObject* t = token.Get()) GetScene().Destroy(t);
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
    canvas->InSafeArea = true;
    // The card stays whole on a landscape desktop window too, and fills most of the screen's height there,
    // so its words are sized by the screen.
    canvas->FitWhole = true;
    canvas->ReferenceResolution = {1000.f, 1400.f};

    // Hidden while it is filled, so the animation starts only when ShowPanel shows the panel.
    // The panel shades the whole screen, so the play screen's counters behind it recede, and presses never
    // reach the board.
    GameObject* panel = scene.CreateObject("CompletionPanel", canvasObject);
    panel->SetActive(false);
    panel->AddComponent<engine::RectTransform>()->Stretch();
    auto* shade = panel->AddComponent<engine::Image>();
    shade->Color = {0.f, 0.f, 0.f, 0.55f};
    shade->RaycastTarget = true;
    panel->AddComponent<LevelCompleteAnimationEventCaller>();
    auto* animation = panel->AddComponent<CompletionPanelAnimation>();
    animation->handler = ref;
    animation->shade = shade;
    GameObject* card = scene.CreateObject("CompletionCard", panel);
    card->AddComponent<engine::RectTransform>()->SizeDelta = {920.f, 1320.f};
    auto* back = card->AddComponent<engine::Image>();
    back->Color = {0.09f, 0.10f, 0.16f, 0.97f};
    back->CornerRadius = 48.f;
    back->RaycastTarget = true;
    animation->card = card;

    const glm::vec4 caption{0.72f, 0.74f, 0.88f, 0.9f};
    handler->levelPackAndIndex = TextBox(scene, card, "PackAndIndex", {0.f, 545.f}, 50.f, {}, caption, true);
    handler->levelNameText = TextBox(scene, card, "LevelName", {0.f, 450.f}, 84.f, {}, glm::vec4(1.f), true);
    TextBox(scene, card, "MovesCaption", {-210.f, 325.f}, 42.f, "MOVES", caption, true);
    handler->levelTurnsTaken = TextBox(scene, card, "Moves", {-210.f, 250.f}, 76.f);
    TextBox(scene, card, "TimeCaption", {210.f, 325.f}, 42.f, "TIME", caption, true);
    handler->levelTimeTaken = TextBox(scene, card, "Time", {210.f, 250.f}, 76.f);

    // The balance beside a coin, as it stands once this completion has paid.
    GameObject* balance = ui::Box(scene, card, "CoinBalance", {0.5f, 0.5f}, {0.f, 130.f}, {600.f, 100.f});
    handler->coinBalance = balance;
    ui::Picture(scene, balance, "CoinIcon", "coin", {0.5f, 0.5f}, {-150.f, 0.f}, {90.f, 90.f});
    handler->coinsText = TextBox(scene, balance, "CoinsText", {40.f, 0.f}, 64.f,
                                 DisplayCoins::CoinText(SaveManager::Instance().Coins()), Rgba(art::palette::gold), true);

    // The present and the glow behind it, both shown by the animation after a first completion.
    auto* glow = ui::Picture(scene, card, "SpotLight", "star", {0.5f, 0.5f}, {0.f, -110.f}, {340.f, 340.f});
    glow->Color = Rgba(art::palette::gold, 0.35f);
    glow->GetGameObject()->AddComponent<RotateZ>()->speed = 0.4f;  // a slow turn: about 20 degrees a second
    glow->GetGameObject()->SetActive(false);
    handler->spotLight = glow->GetGameObject();
    auto* presentImage = ui::Picture(scene, card, "Present", "present", {0.5f, 0.5f}, {0.f, -110.f}, {240.f, 240.f});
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
        auto* coin = ui::Picture(scene, card, bonus ? "CoinsBonus" : "Coins", "coin", {0.5f, 0.5f}, {bonus ? 120.f : -120.f, -110.f},
                             {120.f, 120.f});
        GameObject* o = coin->GetGameObject();
        o->AddComponent<Coin>();
        o->AddComponent<CoinAnimation>();
        o->SetActive(false);
        (bonus ? handler->coinsBonus : handler->coins) = o;
    }

    // There is no advert to offer on this build, so there are no reward buttons: the milestone reward of
    // every fifth level is paid anyway, and a plain line (not a button) says so.
    GameObject* note = TextBox(scene, card, "MilestoneNote", {0.f, -300.f}, 46.f,
                               "+" + std::to_string(LevelCompleteHandler::MilestoneCoins) + " coins: every fifth level",
                               Rgba(art::palette::gold), true)
                           ->GetGameObject();
    note->SetActive(false);
    animation->milestoneNote = note;
    // Under the balance, what the level paid.
    animation->earned = TextBox(scene, card, "Earned", {0.f, 45.f}, 50.f, "", Rgba(art::palette::gold), true);
    animation->earned->GetGameObject()->SetActive(false);

    // Continue first; under it, the same level again or the level choice.
    GameObject* next = CaptionButton(scene, card, "ContinueButton", "Continue", {0.f, -410.f}, {600.f, 140.f},
                                     Rgba(art::palette::green.Darker(0.5f)));
    GameObject* choices = ui::Box(scene, card, "PackButtons", {0.5f, 0.5f}, {0.f, -555.f}, {860.f, 110.f});
    animation->packButtons = choices;
    GameObject* replay = CaptionButton(scene, choices, "ReplayButton", "Replay", {-200.f, 0.f}, {380.f, 110.f},
                                       Rgba(art::palette::blue.Darker(0.5f)));
    replay->GetComponent<engine::Button>()->OnClick.Subscribe([] { LevelManager::Instance().ReplayLevel(); });
    GameObject* choice = CaptionButton(scene, choices, "LevelChoiceButton", "Level choice", {200.f, 0.f},
                                       {380.f, 110.f}, Rgba(art::palette::purple.Darker(0.5f)));
    choice->GetComponent<engine::Button>()->OnClick.Subscribe([] {
        GameManager::RequestSceneChange.Invoke(LevelManager::UseMobileScenes() ? SceneNames::MobileLevelSelect
                                                                               : SceneNames::DesktopLevelSelect);
    });
    // The HUD's own Editor button lies under the shade once the card is up.
    GameObject* leave = CaptionButton(scene, card, "LeaveButton", "Main menu", {0.f, -555.f}, {380.f, 110.f},
                                      Rgba(art::palette::blue.Darker(0.5f)));
    leave->GetComponent<engine::Button>()->OnClick.Subscribe([] {
        SceneDoor::Go(EditorSession::Current().testPlaying ? SceneNames::Editor : SceneNames::MainMenu);
    });
    for (GameObject* child : leave->Children())
        if (auto* caption = child->GetComponent<engine::Text>()) {
            caption->FontSize = 44.f;
            animation->leaveCaption = caption;
        }
    leave->SetActive(false);
    animation->leaveButton = leave;
    for (GameObject* b : {replay, choice})
        for (GameObject* child : b->Children())
            if (auto* caption = child->GetComponent<engine::Text>()) caption->FontSize = 44.f;
    for (GameObject* child : next->Children())
        if (auto* caption = child->GetComponent<engine::Text>()) handler->continueCaption = caption;
    next->GetComponent<engine::Button>()->OnClick.Subscribe([ref] {
        if (auto* h = ref.Get()) h->ContinueButton();
    });

    handler->panel = panel;
}

}  // namespace quorvel::content
