// The play screen's menu parts: the picture buttons' names, the start-up objects of a run that opens a level
// directly, the tutorial card, the pause menu's entries and best so far, and the keys and gamepad buttons.
#include "content/MenuScenes.h"
#include "content/Palette.h"
#include "content/menus/MenuScreen.h"
#include "game/board/CameraResize.h"
#include "game/core/SceneNames.h"
#include "game/flow/GameManager.h"
#include "game/flow/Initialization.h"
#include "game/flow/LevelCompleteHandler.h"
#include "game/flow/PauseGame.h"
#include "game/player/Player.h"
#include "game/save/Present.h"
#include "game/services/PlayGames.h"
#include "game/ui/FocusNavigation.h"
#include "game/ui/InputWording.h"
#include "game/ui/MenuWidgets.h"
#include "game/ui/ScoreDisplays.h"

namespace quorvel::content {

using namespace ui;

namespace {

// The picture buttons' names, as a screen reader (and a script) asks for them; the completion panel's present
// can be opened from the keyboard as well.
void NameTheButtons(Scene& scene) {
    for (GameObject* o : scene.Objects()) {
        auto* b = o->GetComponent<engine::Button>();
        if (!b || !b->Label.empty()) continue;
        if (o->Name == "UndoButton") b->Label = "Undo";
        if (o->Name == "ResetButton") b->Label = "Reset";
        if (o->Name == "PauseButton") b->Label = "Pause";
    }
    for (GameObject* o : scene.Objects())
        if (o->Name == "Present" && o->GetComponent<Present>() && !o->GetComponent<engine::Button>())
            o->AddComponent<engine::Button>()->Label = "Open present";
}

// The tutorial card of the first Easy level, on a canvas of its own so that the board's fit around the play
// screen's labels does not make room for it: in the bottom band on a phone, in the left margin on a wide
// window (between the coin count and the undo button).
void AddTutorialCard(Scene& scene) {
    GameObject* tutorialCanvas = scene.CreateObject("TutorialCanvas");
    auto* tutorialLayer = tutorialCanvas->AddComponent<engine::Canvas>();
    tutorialLayer->SortingOrder = 5;
    tutorialLayer->InSafeArea = true;
    // On a phone it stands in the bottom band between the undo and reset buttons, under the hint (which a new
    // player may want before the first move), in the room the band already has: the board does not move
    // when the card goes.
    auto* card = Panel(scene, tutorialCanvas, "Tutorial", {0.5f, 0.f}, {0.f, 20.f}, {420.f, 215.f},
                       colors::card, 40.f);
    MakeResponsive(card->GetGameObject(), {{0.5f, 0.f}, {0.f, 20.f}, {420.f, 215.f}},
                   {{0.f, 0.5f}, {40.f, -170.f}, {420.f, 330.f}});
    auto* words = Label(scene, card->GetGameObject(), "Words", "", {0.5f, 0.5f}, {0.f, 0.f}, {860.f, 180.f},
                        34.f, false, colors::text);
    words->GetGameObject()->AddComponent<InputWording>()->words = {
        "Press beside the token to move it. Reach the star to finish.",
        "Move with the arrow keys, or click beside the token. Reach the star to finish.",
        "Move with the d-pad or the left stick. Reach the star to finish."};
    words->GetGameObject()->GetComponent<engine::RectTransform>()->Stretch();
    words->GetGameObject()->GetComponent<engine::RectTransform>()->SizeDelta = {-40.f, -24.f};
    card->GetGameObject()->AddComponent<UITutorial>();
    // It covers the level title for the moment it shows; a press on it is not one beside the token.
    card->RaycastTarget = true;
    // On a phone the card lies under the board: the board makes room for it until the first move hides it.
    if (auto* fit = scene.FindObjectOfType<CameraResize>(true)) fit->portraitHud.push_back(tutorialCanvas);
}

// Resume, the level choice and the main menu, a finger high each with a clear gap between them; returns
// Resume.
GameObject* AddPauseEntries(Scene& scene, GameObject* pausePanel, const engine::Ref<PauseGame>& pauseRef) {
    // A finger high each, with a clear gap between them.
    GameObject* resume = TextButton(
        scene, pausePanel, "Resume", "Resume", {0.5f, 0.5f}, {0.f, -100.f}, {520.f, 120.f},
        Face(art::palette::green, 0.3f),
        [pauseRef] {
            if (auto* p = pauseRef.Get()) p->DoUnpauseGame();
        },
        46.f);
    TextButton(
        scene, pausePanel, "LevelChoice", "Level choice", {0.5f, 0.5f}, {0.f, -250.f}, {520.f, 120.f},
        colors::muted, [] { GameManager::RequestSceneChange.Invoke(LevelSelectScene()); }, 46.f);
    TextButton(
        scene, pausePanel, "MainMenuButton", "Main menu", {0.5f, 0.5f}, {0.f, -400.f}, {520.f, 120.f},
        colors::muted, [] { GameManager::RequestSceneChange.Invoke(SceneNames::MainMenu); }, 46.f);
    return resume;
}

// The pause panel shows this level's best so far, between its title and its buttons.
void AddPauseBest(Scene& scene, GameObject* pausePanel) {
    Label(scene, pausePanel, "BestCaption", "BEST", {0.5f, 0.5f}, {0.f, 115.f}, {400.f, 50.f}, 32.f, true,
          colors::caption);
    Label(scene, pausePanel, "BestMovesCaption", "MOVES", {0.5f, 0.5f}, {-130.f, 78.f}, {240.f, 44.f}, 28.f,
          true, colors::caption);
    Label(scene, pausePanel, "BestMoves", "", {0.5f, 0.5f}, {-130.f, 22.f}, {240.f, 64.f}, 48.f, true)
        ->GetGameObject()
        ->AddComponent<PreviousTurns>();
    Label(scene, pausePanel, "BestTimeCaption", "TIME", {0.5f, 0.5f}, {130.f, 78.f}, {240.f, 44.f}, 28.f,
          true, colors::caption);
    Label(scene, pausePanel, "BestTime", "", {0.5f, 0.5f}, {130.f, 22.f}, {240.f, 64.f}, 48.f, true)
        ->GetGameObject()
        ->AddComponent<PreviousTime>();
}

// Keys drive the panels only; over the board the arrows move the token.
void AddPanelFocus(GameObject* canvas, LevelCompleteHandler* completion, GameObject* resume) {
    const engine::Ref<LevelCompleteHandler> handler(completion);
    auto* focus = canvas->AddComponent<FocusNavigation>();
    focus->activeWhen = [handler] {
        const GameManager* game = GameManager::Instance();
        const LevelCompleteHandler* h = handler.Get();
        return (game && game->Paused) || (h && h->panel && h->panel->ActiveInHierarchy());
    };
    const engine::Ref<engine::Button> resumeButton(ButtonOf(resume));
    focus->defaultButton = [handler, resumeButton]() -> engine::Button* {
        const GameManager* game = GameManager::Instance();
        if (game && game->Paused) return resumeButton.Get();
        const LevelCompleteHandler* h = handler.Get();
        if (!h || !h->panel) return nullptr;
        return ButtonOf(Descendant(h->panel, "ContinueButton"));
    };
}

// The gamepad's undo, reset and pause buttons.
void AddGamepad(Scene& scene, GameObject* canvas, std::function<void()> togglePause) {
    Player* player = scene.FindObjectOfType<Player>(true);
    const engine::Ref<Player> token(player);
    auto* pad = canvas->AddComponent<GamepadPlayControls>();
    // Only while playing: over the pause or completion panel the buttons belong to the panel.
    auto playing = [] {
        const GameManager* game = GameManager::Instance();
        return game && !game->Paused;
    };
    pad->undo = [token, playing] {
        if (auto* p = token.Get(); p && playing()) p->UndoOneMove();
    };
    pad->reset = [token, playing] {
        if (auto* p = token.Get(); p && playing()) p->ResetButton();
    };
    pad->pause = std::move(togglePause);
}

}  // namespace

void AddPlayMenuParts(Scene& scene, LevelCompleteHandler* completion) {
    GameObject* canvas = nullptr;
    GameObject* pausePanel = nullptr;
    for (GameObject* o : scene.Objects()) {
        if (o->Name == "Canvas" && !canvas) canvas = o;
        if (o->Name == "PausePanel") pausePanel = o;
    }
    if (!canvas) return;
    NameTheButtons(scene);
    // A run that opens a level directly never saw the menu: the start-up objects come with the play screen.
    if (!Initialization::Ran()) AddInitialization(scene);
    if (!PlayGames::Started()) scene.CreateObject("PlayGames")->AddComponent<PlayGames>();
    AddTutorialCard(scene);

    const engine::Ref<PauseGame> pauseRef(scene.FindObjectOfType<PauseGame>(true));
    auto togglePause = [pauseRef] {
        PauseGame* p = pauseRef.Get();
        if (!p) return;
        if (GameManager::Instance() && GameManager::Instance()->Paused)
            p->DoUnpauseGame();
        else
            p->DoPauseGame();
    };
    GameObject* resume = pausePanel ? AddPauseEntries(scene, pausePanel, pauseRef) : nullptr;
    if (pausePanel) AddPauseBest(scene, pausePanel);
    AddPanelFocus(canvas, completion, resume);
    AddGamepad(scene, canvas, togglePause);
}

}  // namespace quorvel::content
