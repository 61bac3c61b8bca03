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
#include "game/ui/CompletionAnimation.h"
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

// The card's buttons: rounded less than the menus' own, with a bold caption.
GameObject* CaptionButton(Scene& scene, GameObject* parent, const char* name, const char* caption,
                          glm::vec2 position, glm::vec2 size, glm::vec4 color) {
    return ui::TextButton(scene, parent, name, caption, {0.5f, 0.5f}, position, size,
                          ui::ButtonStyle{color, 52.f, true, 36.f});
}

// The panel on its own canvas above the play screen: a shade over the whole screen, so that the counters behind
// it recede and presses never reach the board, with the card in its middle. Returns the card.
GameObject* AddCard(Scene& scene, LevelCompleteHandler* handler, CompletionPanelAnimation*& animation) {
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
    animation = panel->AddComponent<CompletionPanelAnimation>();
    animation->handler = ref;
    animation->shade = shade;
    GameObject* card = scene.CreateObject("CompletionCard", panel);
    card->AddComponent<engine::RectTransform>()->SizeDelta = {920.f, 1320.f};
    auto* back = card->AddComponent<engine::Image>();
    back->Color = {0.09f, 0.10f, 0.16f, 0.97f};
    back->CornerRadius = 48.f;
    back->RaycastTarget = true;
    animation->card = card;
    handler->panel = panel;
    return card;
}

// The level's pack and number, its name, and the moves and time it took.
void AddResults(Scene& scene, GameObject* card, LevelCompleteHandler* handler) {
    const glm::vec4 caption{0.72f, 0.74f, 0.88f, 0.9f};
    handler->levelPackAndIndex = TextBox(scene, card, "PackAndIndex", {0.f, 545.f}, 50.f, {}, caption, true);
    handler->levelNameText = TextBox(scene, card, "LevelName", {0.f, 450.f}, 84.f, {}, glm::vec4(1.f), true);
    TextBox(scene, card, "MovesCaption", {-210.f, 325.f}, 42.f, "MOVES", caption, true);
    handler->levelTurnsTaken = TextBox(scene, card, "Moves", {-210.f, 250.f}, 76.f);
    TextBox(scene, card, "TimeCaption", {210.f, 325.f}, 42.f, "TIME", caption, true);
    handler->levelTimeTaken = TextBox(scene, card, "Time", {210.f, 250.f}, 76.f);
}

void AddBalance(Scene& scene, GameObject* card, LevelCompleteHandler* handler) {
    // The balance beside a coin, as it stands once this completion has paid.
    GameObject* balance = ui::Box(scene, card, "CoinBalance", {0.5f, 0.5f}, {0.f, 130.f}, {600.f, 100.f});
    handler->coinBalance = balance;
    ui::Picture(scene, balance, "CoinIcon", "coin", {0.5f, 0.5f}, {-150.f, 0.f}, {90.f, 90.f});
    handler->coinsText = TextBox(scene, balance, "CoinsText", {40.f, 0.f}, 64.f,
                                 DisplayCoins::CoinText(SaveManager::Instance().Coins()), Rgba(art::palette::gold), true);
}

void AddPresentAndCoins(Scene& scene, GameObject* card, LevelCompleteHandler* handler) {
    const engine::Ref<LevelCompleteHandler> ref(handler);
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
}

// The milestone reward's line, and what this completion paid.
void AddEarnings(Scene& scene, GameObject* card, CompletionPanelAnimation* animation) {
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
}

void AddButtons(Scene& scene, GameObject* card, LevelCompleteHandler* handler, CompletionPanelAnimation* animation) {
    const engine::Ref<LevelCompleteHandler> ref(handler);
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
}

}  // namespace

void BuildCompletionPanel(Scene& scene, LevelCompleteHandler* handler) {
    if (!handler) return;
    CompletionPanelAnimation* animation = nullptr;
    GameObject* card = AddCard(scene, handler, animation);
    AddResults(scene, card, handler);
    AddBalance(scene, card, handler);
    AddPresentAndCoins(scene, card, handler);
    AddEarnings(scene, card, animation);
    AddButtons(scene, card, handler, animation);
}

}  // namespace quorvel::content
