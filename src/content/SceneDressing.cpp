// Scene dressing of the play screen: drifting shapes behind the board, the cycling light, the token's trail,
// and the heads-up labels and buttons laid out in the bands above and below the board.
#include "content/SceneDressing.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "art/ArtIcons.h"
#include "content/Palette.h"
#include "content/Sounds.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/core/LevelData.h"
#include "leveldoc/Tiles.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelCompleteHandler.h"
#include "game/fx/AmbientEffects.h"
#include "game/fx/BackgroundShapes.h"
#include "game/fx/LerpLight.h"
#include "game/player/Player.h"
#include "game/save/DisplayCoins.h"
#include "game/save/SaveManager.h"
#include "game/fx/TokenEffects.h"
#include "game/ui/InputWording.h"
#include "game/ui/PlayHud.h"
#include "game/ui/Widgets.h"

namespace quorvel::content {

namespace {

using engine::GameObject;
using engine::Scene;

// Finds an object by name, shown or hidden (the stuck notice and the pause panel start hidden).
GameObject* Named(Scene& scene, const std::string& name) {
    for (GameObject* o : scene.Objects())
        if (o->Name == name && !o->IsDestroyPending()) return o;
    return nullptr;
}

engine::Text* Style(GameObject* o, float fontSize, bool bold, engine::TextAlign align,
                    glm::vec4 color = glm::vec4(1.f)) {
    auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
    if (!text) return nullptr;
    text->FontSize = fontSize;
    text->Bold = bold;
    text->Alignment = align;
    text->Color = color;
    return text;
}

// The palette's colour of a token colour.
glm::vec4 TokenColor(TouchColor c) { return Rgba(art::ColorOf(int(c))); }

// A small caption over a value ("MOVES" over the count), so the numbers say what they count.
GameObject* Caption(Scene& scene, GameObject* canvas, const char* name, const char* words, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, engine::TextAlign align) {
    return ui::Label(scene, canvas, name, words, anchor, position, size, 30.f, true, {0.72f, 0.74f, 0.88f, 0.85f}, align)
        ->GetGameObject();
}

void DressColorSplash(Scene& scene) {
    GameObject* token = Named(scene, "Player");
    auto atlas = engine::Resources::LoadAtlas("ui");
    if (!token || !atlas || !atlas->Has("shapeRing")) return;
    GameObject* holder = scene.CreateObject("ColorSplash");
    GameObject* splash = scene.CreateObject("Ring", holder);
    auto* ring = splash->AddComponent<engine::SpriteRenderer>();
    ring->SpriteImage = atlas->GetSprite("shapeRing");
    ring->SortingOrder = 3;  // over the tiles, under the token's face
    auto* events = splash->AddComponent<SplatAnimEvents>();
    events->parent = holder;
    holder->SetActive(false);
    auto* watch = token->AddComponent<ColorSplash>();
    watch->player = token->GetComponent<Player>();
    watch->colorOf = TokenColor;
    watch->holder = holder;
    watch->ring = ring;
    watch->events = events;
}

}  // namespace

GameObject* AddBackgroundShapes(Scene& scene, int count, float alpha) {
    // Behind the board (the camera looks along +Z), spread over what the camera sees at that depth.
    GameObject* holder = scene.CreateObject("BackgroundShapes");
    holder->GetTransform().LocalPosition = {0.f, 0.f, 0.7f};
    auto atlas = engine::Resources::LoadAtlas("ui");
    if (!atlas) return holder;
    auto* shapes = holder->AddComponent<BackgroundShapes>();
    const float aspect = float(engine::Screen::Width()) / float(std::max(1, engine::Screen::Height()));
    shapes->yMin = -1.4f, shapes->yMax = 1.4f;
    shapes->xMin = -std::max(0.8f, 1.4f * aspect), shapes->xMax = -shapes->xMin;
    shapes->velocityMultiplier = 0.08f;
    shapes->rotationMultiplier = 25.f;
    shapes->sizeScalar = 0.7f;
    const art::Rgba tints[] = {art::palette::purple, art::palette::blue, art::palette::pink, art::palette::green};
    const auto& names = art::BackgroundShapeNames();
    for (int i = 0; i < count; ++i) {
        GameObject* shape = scene.CreateObject("Shape", holder);
        auto* sprite = shape->AddComponent<engine::SpriteRenderer>();
        sprite->SpriteImage = atlas->GetSprite(names[size_t(i) % names.size()]);
        sprite->Color = Rgba(tints[i % 4], alpha + 0.02f * float(i % 3));
        sprite->SortingOrder = -20;
        shapes->shapes.push_back(shape);
    }
    return holder;
}

namespace {

void DressLight(Scene& scene) {
    GameObject* lightObject = Named(scene, "Directional Light");
    if (!lightObject) return;
    if (auto* light = lightObject->GetComponent<engine::Light>()) light->Intensity = 0.8f;
    auto* drift = lightObject->GetComponent<LerpLight>();
    if (!drift) drift = lightObject->AddComponent<LerpLight>();
    // The floor drifts in a narrow band of hue, so a blue, purple, pink or green tile never sits on a floor
    // of its own colour (the contrast test measures it over the whole cycle).
    drift->saturation = 0.3f;
}

void DressTrail(Scene& scene) {
    GameObject* token = Named(scene, "Player");
    auto* trail = token ? token->GetComponent<engine::TrailRenderer>() : nullptr;
    if (!trail) return;
    const int height = LevelData::Instance().LevelHeight;
    const float cell = height > 0 ? 1.f / float(height) : 0.1f;
    trail->StartWidth = cell * 0.32f;
    trail->EndWidth = 0.f;
    trail->Time = 0.3f;
    trail->SortingOrder = 1;
    token->AddComponent<Trailer>();
    auto* tint = token->AddComponent<TrailTint>();
    tint->player = token->GetComponent<Player>();
    tint->colorOf = TokenColor;
    tint->trail = trail;
}

// Top band: moves, time, touch tiles, pause. Bottom band: undo, level title over the key count, reset.
void DressLabels(Scene& scene) {
    GameObject* canvas = Named(scene, "Canvas");
    if (!canvas) return;
    using engine::TextAlign;
    const glm::vec2 topLeft{0.f, 1.f}, top{0.5f, 1.f}, topRight{1.f, 1.f}, bottom{0.5f, 0.f};
    const glm::vec2 bottomLeft{0.f, 0.f}, bottomRight{1.f, 0.f};

    GameObject* movesCaption = Caption(scene, canvas, "MovesCaption", "MOVES", topLeft, {56.f, -22.f}, {260.f, 40.f}, TextAlign::MiddleLeft);
    GameObject* moves = Named(scene, "MoveCounter");
    ui::Place(moves, topLeft, {56.f, -60.f}, {260.f, 80.f});
    Style(moves, 56.f, true, TextAlign::MiddleLeft);

    GameObject* timeCaption = Caption(scene, canvas, "TimeCaption", "TIME", top, {-120.f, -22.f}, {300.f, 40.f}, TextAlign::MiddleCenter);
    GameObject* timer = Named(scene, "Timer");
    ui::Place(timer, top, {-120.f, -60.f}, {300.f, 80.f});
    Style(timer, 56.f, true, TextAlign::MiddleCenter);

    GameObject* touchCaption =
        Caption(scene, canvas, "TouchCaption", "TILES", top, {190.f, -22.f}, {240.f, 40.f}, TextAlign::MiddleCenter);
    GameObject* touch = Named(scene, "TouchCounter");
    ui::Place(touch, top, {190.f, -60.f}, {240.f, 80.f});
    if (auto* t = touch ? touch->GetComponent<engine::Text>() : nullptr) {
        // The player colours it (highlight when solved, else white); only the size and place are set here.
        t->FontSize = 56.f;
        t->Bold = true;
        t->Alignment = TextAlign::MiddleCenter;
    }

    ui::Place(Named(scene, "PauseButton"), topRight, {-40.f, -28.f}, {120.f, 120.f});
    if (GameObject* pause = Named(scene, "PauseButton")) {
        auto* icon = pause->AddComponent<PauseButtonIcon>();
        icon->image = pause->GetComponent<engine::Image>();
        if (auto ui = engine::Resources::LoadAtlas("ui")) {
            icon->pauseIcon = ui->Has("pause") ? ui->GetSprite("pause") : nullptr;
            icon->playIcon = ui->Has("play") ? ui->GetSprite("play") : nullptr;
        }
    }

    // A word under each button says which is which; the undo's says what it costs.
    ui::Place(Named(scene, "UndoButton"), bottomLeft, {70.f, 66.f}, {150.f, 150.f});
    ui::Place(Named(scene, "ResetButton"), bottomRight, {-70.f, 66.f}, {150.f, 150.f});
    ui::Place(Named(scene, "UndoGlow"), bottomLeft, {50.f, 46.f}, {190.f, 190.f});
    ui::Place(Named(scene, "ResetGlow"), bottomRight, {-50.f, 46.f}, {190.f, 190.f});
    GameObject* undoCaption =
        Caption(scene, canvas, "UndoCaption", "UNDO", bottomLeft, {5.f, 22.f}, {280.f, 40.f}, TextAlign::MiddleCenter);
    Caption(scene, canvas, "ResetCaption", "RESET", bottomRight, {-70.f, 22.f}, {150.f, 40.f}, TextAlign::MiddleCenter);
    GameObject* title = Named(scene, "LevelTitle");
    ui::Place(title, bottom, {0.f, 70.f}, {620.f, 70.f});
    Style(title, 40.f, false, TextAlign::MiddleCenter, {0.85f, 0.86f, 0.95f, 0.95f});
    GameObject* keys = Named(scene, "KeyLabel");
    ui::Place(keys, bottom, {0.f, 140.f}, {620.f, 70.f});
    Style(keys, 44.f, true, TextAlign::MiddleCenter, Rgba(art::palette::gold, 1.f));

    // The coin balance, so the price of an undo is never a surprise.
    GameObject* coinsCaption =
        Caption(scene, canvas, "CoinsCaption", "COINS", topLeft, {56.f, -150.f}, {260.f, 40.f}, TextAlign::MiddleLeft);
    GameObject* coins = scene.CreateObject("CoinsValue", canvas);
    ui::Place(coins, topLeft, {56.f, -188.f}, {260.f, 80.f});
    coins->AddComponent<engine::Text>();
    Style(coins, 56.f, true, TextAlign::MiddleLeft, Rgba(art::palette::gold, 1.f));
    auto* balance = coins->AddComponent<DisplayCoins>();
    balance->text = coins->GetComponent<engine::Text>();
    if (GameObject* token = Named(scene, "Player")) {
        auto* cost = canvas->AddComponent<UndoCost>();
        cost->caption = undoCaption->GetComponent<engine::Text>();
        cost->balance = balance;
        cost->player = token->GetComponent<Player>();
    }
    auto* highlight = canvas->AddComponent<StuckHighlight>();
    highlight->notice = Named(scene, "CantMove");
    // The notice lies over whatever the bottom band holds (the title, the key count, the hint): last drawn.
    if (GameObject* notice = highlight->notice) {
        notice->SetParent(nullptr, false);
        notice->SetParent(canvas, false);
    }
    for (const char* name : {"UndoGlow", "ResetGlow"})
        if (GameObject* glow = Named(scene, name)) highlight->glows.push_back(glow->GetComponent<engine::Image>());

    // The pause shade over every label and button made here (the captions were drawn over it), and the pause
    // button over the shade, since it is the way back.
    for (const char* name : {"PausePanel", "PauseButton"})
        if (GameObject* o = Named(scene, name)) {
            o->SetParent(nullptr, false);
            o->SetParent(canvas, false);
        }
    // What the pause panel says, so that a game paused behind the player's back explains itself.
    if (GameObject* panel = Named(scene, "PausePanel")) {
        GameObject* words = scene.CreateObject("PausedText", panel);
        ui::Place(words, {0.5f, 0.5f}, {0.f, 300.f}, {900.f, 120.f});
        words->AddComponent<engine::Text>()->Value = "Paused";
        Style(words, 96.f, true, TextAlign::MiddleCenter);
        GameObject* hint = scene.CreateObject("PausedHint", panel);
        ui::Place(hint, {0.5f, 0.5f}, {0.f, 205.f}, {900.f, 80.f});
        hint->AddComponent<engine::Text>();
        hint->AddComponent<InputWording>()->words = {"Tap Resume or the play button to go on",
                                                     "Esc or the play button resumes", "Start resumes"};
        Style(hint, 40.f, false, TextAlign::MiddleCenter, {0.85f, 0.86f, 0.95f, 0.9f});
    }

    auto rect = [](GameObject* o) { return o ? o->GetComponent<engine::RectTransform>() : nullptr; };
    auto* hud = canvas->AddComponent<HudLayout>();
    hud->moves = {rect(movesCaption), rect(moves)};
    hud->time = {rect(timeCaption), rect(timer)};
    hud->touch = {rect(touchCaption), rect(touch)};
    hud->coins = {rect(coinsCaption), rect(coins)};
    hud->keys = rect(keys);
    hud->hint = rect(Named(scene, "HintButton"));
    hud->hintMessage = rect(Named(scene, "HintMessage"));
    hud->stuck = rect(Named(scene, "CantMove"));
    if (hud->hint) hud->hintAt = hud->hint->AnchoredPosition;
    if (hud->hintMessage) hud->hintMessageAt = hud->hintMessage->AnchoredPosition;
}

}  // namespace

void DressPlayScene(Scene& scene) {
    AddBackgroundShapes(scene, 16, 0.07f);
    DressLight(scene);
    DressTrail(scene);
    DressColorSplash(scene);
    DressLabels(scene);
    // The first scene of a run brings the music; later scenes' copies remove themselves.
    AddSongPlayer(scene);
}

}  // namespace quorvel::content
