// The play scene's objects and how they are wired together; its look is finished by DressPlayScene.
#include "content/PlayScene.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "content/CompletionPanel.h"
#include "content/MenuScenes.h"
#include "content/Meshes.h"
#include "content/SceneDressing.h"
#include "content/Sounds.h"
#include "content/TileAtlas.h"
#include "engine/Audio.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/UI.h"
#include "game/board/CameraResize.h"
#include "game/board/LoadScene.h"
#include "game/core/SceneNames.h"
#include "game/editor/EditorTools.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTimer.h"
#include "game/flow/LevelCompleteHandler.h"
#include "game/flow/LevelTitle.h"
#include "game/flow/PauseGame.h"
#include "game/flow/SceneDoor.h"
#include "game/fx/AmbientEffects.h"
#include "game/play/NoWinWatch.h"
#include "game/play/PlayHint.h"
#include "game/player/Player.h"
#include "game/ui/InputWording.h"
#include "game/ui/PlayHud.h"
#include "game/ui/Widgets.h"

namespace quorvel::content {

namespace {

using engine::GameObject;
using engine::Scene;

const glm::vec3 kAxisX{1.f, 0.f, 0.f};

glm::quat QuarterTurnX(float degrees) {
    return glm::angleAxis(glm::radians(degrees), kAxisX);
}

// A counter or word of the play screen: one line of large text, its font set by the dressing.
engine::Text* HudLabel(Scene& scene, GameObject* canvas, const char* name, glm::vec2 anchor,
                       glm::vec2 position, engine::TextAlign align) {
    return ui::Label(scene, canvas, name, "", anchor, position, {420.f, 90.f}, 56.f, false, ui::colors::text,
                     align);
}

// The token: turned a quarter about X so its thin axis points at the camera, as the spawn scales it.
// Its pictures and pick area sit on a child turned back into the board's plane; that child is what the
// board loader shows when the entrance ends.
Player* AddToken(Scene& scene, GameObject* board, GameObject*& shown) {
    GameObject* token = scene.CreateObject("Player", board);
    token->Tag = "Player";
    token->GetTransform().LocalRotation = QuarterTurnX(90.f);
    // Filled while inactive, so the token's creation step finds its parts (see Player).
    token->SetActive(false);
    auto* trail = token->AddComponent<engine::TrailRenderer>();
    trail->StartWidth = 0.02f;
    trail->SortingOrder = 2;
    token->AddComponent<engine::Animator>();
    auto* player = token->AddComponent<Player>();

    shown = scene.CreateObject("Token", token);
    shown->GetTransform().LocalRotation = QuarterTurnX(-90.f);
    shown->SetActive(false);
    auto* pick = shown->AddComponent<engine::PointerArea>();
    pick->Size = {3.f, 3.f};  // the cell and its neighbours: moves are taken by pressing beside the token
    shown->AddComponent<PointerRelay>()->target = engine::Ref<engine::Component>(player);

    GameObject* body = scene.CreateObject("Body", shown);
    body->AddComponent<engine::MeshFilter>()->MeshData = SquareMesh(0.8f);
    auto material = std::make_shared<engine::Material>();
    material->Name = "playerBody";
    material->Lit = false;
    body->AddComponent<engine::MeshRenderer>()->SharedMaterial = material;

    GameObject* face = scene.CreateObject("Face", shown);
    face->Tag = "Face";
    face->GetTransform().LocalPosition = {0.f, 0.f, -0.01f};
    face->GetTransform().LocalScale = glm::vec3(0.8f);
    auto* faceRenderer = face->AddComponent<engine::SpriteRenderer>();
    faceRenderer->SortingOrder = 4;

    player->playerPurple = engine::Resources::LoadSprite("player/playerPurple");
    player->playerGreen = engine::Resources::LoadSprite("player/playerGreen");
    player->playerBlue = engine::Resources::LoadSprite("player/playerBlue");
    player->playerPink = engine::Resources::LoadSprite("player/playerPink");
    player->optionIndicator = "Prefabs/optionIndicator";
    player->faceSprite = faceRenderer;
    player->faceAtlas = engine::Resources::LoadAtlas("faces");
    player->playerMaterial = material;
    player->emission = trail;
    player->animator = token->GetComponent<engine::Animator>();
    return player;
}

// The camera looks along +Z at the board; its distance and height are fitted once the mesh exists.
CameraResize* AddCameraAndLight(Scene& scene) {
    GameObject* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->Tag = "MainCamera";
    cameraObject->GetTransform().LocalPosition = {0.f, 0.f, -2.f};
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->FieldOfView = 60.f;
    auto* fit = cameraObject->AddComponent<CameraResize>();
    fit->cameraRef = camera;

    GameObject* light = scene.CreateObject("Directional Light");
    light->GetTransform().LocalRotation = glm::angleAxis(glm::radians(30.f), glm::vec3(1.f, -0.5f, 0.f));
    light->AddComponent<engine::Light>();
    return fit;
}

// The game manager with the completion handler, which it looks up at creation (so made before it), and the
// sound players.
LevelCompleteHandler* AddGameState(Scene& scene, GameObject* board) {
    GameObject* game = scene.CreateObject("GameManager");
    auto* completion = game->AddComponent<LevelCompleteHandler>();
    completion->board = board;
    game->AddComponent<GameManager>();
    // Play runs at normal speed, whatever a screen before it left the clock at.
    game->AddComponent<TimeScale>()->timeScale = 1.f;
    AddAudioManager(scene, false);
    AddSongPlayer(scene);
    return completion;
}

// The moves, touch tiles and keys the token counts, the clock and the level's title.
void AddCounters(Scene& scene, GameObject* canvas, Player* player) {
    const glm::vec2 top{0.5f, 1.f}, topLeft{0.f, 1.f}, topRight{1.f, 1.f}, bottom{0.5f, 0.f};
    player->moveCounterText =
        HudLabel(scene, canvas, "MoveCounter", topLeft, {60.f, -200.f}, engine::TextAlign::MiddleLeft);
    player->touchCounterText =
        HudLabel(scene, canvas, "TouchCounter", top, {0.f, -200.f}, engine::TextAlign::MiddleCenter);
    player->keyUIText =
        HudLabel(scene, canvas, "KeyLabel", topRight, {-60.f, -200.f}, engine::TextAlign::MiddleRight);
    player->moveCounterText->Value = "0";
    HudLabel(scene, canvas, "Timer", top, {0.f, -90.f}, engine::TextAlign::MiddleCenter)
        ->GetGameObject()
        ->AddComponent<GameTimer>();
    HudLabel(scene, canvas, "LevelTitle", bottom, {0.f, 300.f}, engine::TextAlign::MiddleCenter)
        ->GetGameObject()
        ->AddComponent<LevelTitle>();
}

void AddUndoAndReset(Scene& scene, GameObject* canvas, Player* player) {
    const glm::vec2 bottom{0.5f, 0.f};
    // Behind the undo and reset buttons: a glow shown while the token is stuck, pointing at the way out.
    for (const char* name : {"UndoGlow", "ResetGlow"}) {
        GameObject* glow =
            ui::Panel(scene, canvas, name, bottom, {0.f, 0.f}, {190.f, 190.f}, {1.f, 0.78f, 0.3f, 0.f}, 95.f)
                ->GetGameObject();
        glow->AddComponent<BoardOverlay>();
        glow->SetActive(false);
    }

    const engine::Ref<Player> token(player);
    ui::PictureButton(scene, canvas, "UndoButton", "undo", bottom, {-120.f, 120.f}, {150.f, 150.f})
        ->OnClick.Subscribe([token] {
            if (auto* p = token.Get()) p->UndoOneMove();
        });
    ui::PictureButton(scene, canvas, "ResetButton", "reset", bottom, {120.f, 120.f}, {150.f, 150.f})
        ->OnClick.Subscribe([token] {
            if (auto* p = token.Get()) p->ResetButton();
        });
}

void AddStuckNotice(Scene& scene, GameObject* canvas, Player* player) {
    const glm::vec2 bottom{0.5f, 0.f};
    const engine::Ref<Player> token(player);
    // The stuck notice says so in words; a click on it (or Space, Return, Backspace, as E always does)
    // undoes. It lies over the hint while shown (see HudLayout), so the board keeps its place.
    engine::Image* pill = ui::Panel(scene, canvas, "CantMove", bottom, {0.f, 24.f}, {420.f, 150.f},
                                    {0.78f, 0.2f, 0.3f, 1.f}, 36.f);
    pill->RaycastTarget = true;
    GameObject* stuck = pill->GetGameObject();
    stuck->AddComponent<engine::Button>()->OnClick.Subscribe([token] {
        if (auto* p = token.Get()) p->UndoOneMove();
    });
    stuck->AddComponent<StuckNotice>()->player = token;
    stuck->AddComponent<BoardOverlay>();
    // Its words fill the pill from the top and the way to undo keeps to its foot, whatever size HudLayout
    // gives it (one line wide on a phone, two lines in a narrow margin).
    GameObject* stuckWords = scene.CreateObject("CantMoveText", stuck);
    auto* wordsRect = stuckWords->AddComponent<engine::RectTransform>();
    wordsRect->AnchorMin = {0.f, 0.f};
    wordsRect->AnchorMax = {1.f, 1.f};
    wordsRect->Pivot = {0.5f, 1.f};
    wordsRect->SizeDelta = {-20.f, -70.f};
    wordsRect->AnchoredPosition = {0.f, -8.f};
    auto* words = stuckWords->AddComponent<engine::Text>();
    words->Value = "No move possible";
    words->FontSize = 36.f;
    words->Bold = true;
    GameObject* stuckHint = scene.CreateObject("CantMoveHint", stuck);
    auto* undoRect = stuckHint->AddComponent<engine::RectTransform>();
    undoRect->AnchorMin = {0.f, 0.f};
    undoRect->AnchorMax = {1.f, 0.f};
    undoRect->Pivot = {0.5f, 0.f};
    undoRect->SizeDelta = {-20.f, 50.f};
    undoRect->AnchoredPosition = {0.f, 10.f};
    auto* hintText = stuckHint->AddComponent<engine::Text>();
    stuckHint->AddComponent<InputWording>()->words = {"Tap here to undo", "Click here or press E to undo",
                                                      "Press B to undo"};
    hintText->FontSize = 24.f;
    hintText->Color = {1.f, 0.92f, 0.92f, 1.f};
    stuck->SetActive(false);
    player->cantMove1 = stuck;
    // With "Tell me when a level can no longer be won" on, the same notice says when no win is left.
    auto* noWin = scene.CreateObject("NoWinWatch")->AddComponent<NoWinWatch>();
    noWin->player = player;
    noWin->words = words;
}

void AddHint(Scene& scene, GameObject* canvas, GameObject* board) {
    const glm::vec2 bottom{0.5f, 0.f};
    // The hint: a small text button above the level title, its price on it; the answer shows above it.
    // A finger high on a phone.
    engine::Image* hintPlate = ui::Panel(scene, canvas, "HintButton", bottom, {0.f, 245.f}, {320.f, 100.f},
                                         {1.f, 1.f, 1.f, 0.14f}, 20.f);
    hintPlate->RaycastTarget = true;
    GameObject* hintObject = hintPlate->GetGameObject();
    auto* hint = hintObject->AddComponent<PlayHint>();
    GameObject* hintCaption = scene.CreateObject("HintCaption", hintObject);
    hintCaption->AddComponent<engine::RectTransform>()->Stretch();
    hint->caption = hintCaption->AddComponent<engine::Text>();
    hint->caption->FontSize = 34.f;
    hint->message =
        HudLabel(scene, canvas, "HintMessage", bottom, {0.f, 345.f}, engine::TextAlign::MiddleCenter);
    hint->message->FontSize = 38.f;
    hint->message->GetGameObject()->GetComponent<engine::RectTransform>()->SizeDelta = {1000.f, 60.f};
    // The hinted move's cell gets a gold ring in the move indicators' style, over the white ones.
    GameObject* hintMarker = scene.CreateObject("HintMarker", board);
    auto* ring = hintMarker->AddComponent<engine::SpriteRenderer>();
    if (auto atlas = engine::Resources::LoadAtlas("player"))
        ring->SpriteImage = atlas->GetSprite("optionIndicator");
    ring->Color = {1.f, 0.8f, 0.25f, 1.f};
    ring->SortingOrder = 3;
    hintMarker->SetActive(false);
    hint->marker = hintMarker;
    const engine::Ref<PlayHint> hintRef(hint);
    auto* hintButton = hintObject->AddComponent<engine::Button>();
    hintButton->Label = "Hint";
    hintButton->OnClick.Subscribe([hintRef] {
        if (auto* h = hintRef.Get()) h->AskHint();
    });
}

void AddPause(Scene& scene, GameObject* canvas, GameObject* game, GameObject* board) {
    const glm::vec2 topRight{1.f, 1.f};
    // Escape or the pause button: the board hides behind the pause panel.
    GameObject* pausePanel = scene.CreateObject("PausePanel", canvas);
    pausePanel->AddComponent<engine::RectTransform>()->Stretch();
    auto* shade = pausePanel->AddComponent<engine::Image>();
    shade->Color = {0.f, 0.f, 0.f, 0.6f};
    shade->RaycastTarget = true;  // nothing behind it takes presses while paused
    pausePanel->AddComponent<BoardOverlay>();
    pausePanel->SetActive(false);
    auto* pause = game->AddComponent<PauseGame>();
    pause->pausePanel = pausePanel;
    pause->board = board;
    const engine::Ref<PauseGame> pauseRef(pause);
    ui::PictureButton(scene, canvas, "PauseButton", "pause", topRight, {-110.f, -90.f}, {150.f, 150.f})
        ->OnClick.Subscribe([pauseRef] {
            if (auto* p = pauseRef.Get()) {
                if (GameManager::Instance() && GameManager::Instance()->Paused)
                    p->DoUnpauseGame();
                else
                    p->DoPauseGame();
            }
        });
}

void AddBoardLoader(Scene& scene, GameObject* board, GameObject* shownToken, CameraResize* fit,
                    GameObject* canvas) {
    // Made after the token, so that the token is there when the board objects look for it.
    GameObject* loader = scene.CreateObject("LoadScene", board);
    loader->AddComponent<engine::MeshFilter>();
    loader->AddComponent<engine::MeshRenderer>();
    auto* load = loader->AddComponent<LoadScene>();
    load->board = board;
    load->playerReference = shownToken;
    load->tileAtlas = TileAtlas();
    fit->meshHolder = loader;
    fit->hudCanvas = canvas;
}

// On the play screen of a test run: a button that returns to the editor with the board unchanged, above the
// reset button, where neither the portrait nor the landscape layout puts anything.
void AddBackToEditor(Scene& scene, GameObject* canvas) {
    if (!EditorSession::Current().testPlaying) return;
    ui::TextButton(scene, canvas, "BackToEditor", "Editor", {1.f, 0.f}, {-70.f, 235.f}, {220.f, 80.f},
                   ui::ButtonStyle{{0.24f, 0.30f, 0.48f, 0.9f}, 38.f, false, 16.f},
                   [] { SceneDoor::Go(SceneNames::Editor); });
}

}  // namespace

void BuildPlayScene(Scene& scene) {
    CameraResize* fit = AddCameraAndLight(scene);
    // Turned away at first: the entrance swings it upright.
    GameObject* board = scene.CreateObject("Board");
    board->GetTransform().LocalRotation = QuarterTurnX(90.f);
    LevelCompleteHandler* completion = AddGameState(scene, board);
    GameObject* shownToken = nullptr;
    Player* player = AddToken(scene, board, shownToken);

    GameObject* canvas = scene.CreateObject("Canvas");
    // The HUD keeps clear of a phone's notch and gesture bar.
    canvas->AddComponent<engine::Canvas>()->InSafeArea = true;
    AddCounters(scene, canvas, player);
    AddUndoAndReset(scene, canvas, player);
    AddStuckNotice(scene, canvas, player);
    AddHint(scene, canvas, board);
    AddPause(scene, canvas, completion->GetGameObject(), board);
    AddBoardLoader(scene, board, shownToken, fit, canvas);

    player->GetGameObject()->SetActive(true);
    AddBackToEditor(scene, canvas);
    DressPlayScene(scene);
    BuildCompletionPanel(scene, completion);
    AddPlayMenuParts(scene, completion);
}

void RegisterPlayScenes() {
    engine::SceneManager::Register(SceneNames::GameMobile, BuildPlayScene);
    engine::SceneManager::Register(SceneNames::Experimental, BuildPlayScene);
}

}  // namespace quorvel::content
