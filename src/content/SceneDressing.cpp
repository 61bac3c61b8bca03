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
#include "game/ui/InputWording.h"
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

// A small caption over a value ("MOVES" over the count), so the numbers say what they count.
GameObject* Caption(Scene& scene, GameObject* canvas, const char* name, const char* words, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, engine::TextAlign align) {
    return ui::Label(scene, canvas, name, words, anchor, position, size, 30.f, true, {0.72f, 0.74f, 0.88f, 0.85f}, align)
        ->GetGameObject();
}

// The pause button shows "play" while paused, so it reads as the way back.
class PauseButtonIcon : public engine::Component {
public:
    engine::Image* image = nullptr;
    std::shared_ptr<engine::Sprite> pauseIcon, playIcon;
    void Update() override {
        const GameManager* game = GameManager::Instance();
        const auto& want = game && game->Paused ? playIcon : pauseIcon;
        if (image && want && image->SpriteImage != want) image->SpriteImage = want;
    }
};

// The trail takes the token's colour, fading out behind it.
class TrailTint : public engine::Component {
public:
    engine::Ref<Player> player;
    engine::TrailRenderer* trail = nullptr;
    void Update() override {
        Player* p = player.Get();
        if (!p || !trail) return;
        const art::Rgba c = art::ColorOf(int(p->color));
        trail->StartColor = {c.r, c.g, c.b, 0.55f};
        trail->EndColor = {c.r, c.g, c.b, 0.f};
    }
};

// Keeps the top band in order: moves, time and touch tiles in a row on a portrait screen with the coins under
// the moves; stacked in the left margin on a landscape one (where the band above the board is thin), the key
// count with them. The touch counter shows only on levels with touch tiles. Runs every frame, so resizing the
// window and board objects registering late both count.
class HudLayout : public engine::Component {
public:
    struct Entry {
        engine::RectTransform* caption = nullptr;
        engine::RectTransform* value = nullptr;
    };
    Entry moves, time, touch, coins;
    engine::RectTransform* keys = nullptr;
    // The hint button and its answer: over the title on a portrait screen; on a landscape one, where the key
    // count has moved to the margin, the button stands beside the title and its answer over it.
    engine::RectTransform* hint = nullptr;
    engine::RectTransform* hintMessage = nullptr;
    glm::vec2 hintAt{0.f}, hintMessageAt{0.f};
    // The stuck notice, where it hides neither the level title nor the undo button's price: over the hint
    // (which has nothing to add then) on a portrait screen, above the reset button in the right margin on a
    // landscape one.
    engine::RectTransform* stuck = nullptr;

    void LateUpdate() override {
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

private:
    // The caption's top edge at `at`; the value right under it.
    static void Put(Entry& e, glm::vec2 anchor, glm::vec2 at, engine::TextAlign align) {
        for (engine::RectTransform* rt : {e.caption, e.value}) {
            if (!rt) continue;
            rt->AnchorMin = rt->AnchorMax = rt->Pivot = anchor;
            rt->AnchoredPosition = rt == e.caption ? at : glm::vec2(at.x, at.y - 38.f);
            if (auto* text = rt->GetComponent<engine::Text>()) text->Alignment = align;
        }
    }
    void PutHint(glm::vec2 anchor, glm::vec2 at) {
        if (!hint) return;
        hint->AnchorMin = hint->AnchorMax = hint->Pivot = anchor;
        hint->AnchoredPosition = at;
    }
    void ShowHint(bool shown) {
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
    void PutStuck(glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
        if (!stuck) return;
        stuck->AnchorMin = stuck->AnchorMax = stuck->Pivot = anchor;
        stuck->AnchoredPosition = at;
        stuck->SizeDelta = size;
    }
    void PutKeys(glm::vec2 anchor, glm::vec2 at, engine::TextAlign align) {
        if (!keys) return;
        keys->AnchorMin = keys->AnchorMax = keys->Pivot = anchor;
        keys->AnchoredPosition = at;
        keys->SizeDelta = anchor.x == 0.f ? glm::vec2(300.f, 70.f) : glm::vec2(620.f, 70.f);
        if (auto* text = keys->GetComponent<engine::Text>()) text->Alignment = align;
    }
};

// The undo button says what it costs before it is pressed, and the coin balance beside the moves follows
// every undo.
class UndoCost : public engine::Component {
public:
    engine::Text* caption = nullptr;
    DisplayCoins* balance = nullptr;
    engine::Ref<Player> player;
    void Start() override {
        Refresh();
        if (Player* p = player.Get()) handle = p->UpdateCoinsTextEvent.Subscribe([this] { Refresh(); });
    }
    void OnDestroy() override {
        if (Player* p = player.Get()) p->UpdateCoinsTextEvent.Unsubscribe(handle);
    }
    // The completion pays coins: the balance behind the panel follows once.
    void Update() override {
        const GameManager* game = GameManager::Instance();
        const bool done = game && game->levelCompleteHandler && game->levelCompleteHandler->Completed;
        if (done && !refreshedAtEnd) Refresh();
        refreshedAtEnd = done;
    }
    void Refresh() {
        const int coins = SaveManager::Instance().Coins();
        if (caption) caption->Value = coins > 0 ? "UNDO -1 COIN" : "UNDO (FREE)";
        if (balance) balance->UpdateDisplay();
    }

private:
    int handle = 0;
    bool refreshedAtEnd = false;
};

// While the stuck notice shows, the undo and reset buttons glow, pulsing, so the way out is plain to see.
class StuckHighlight : public engine::Component {
public:
    engine::GameObject* notice = nullptr;
    std::vector<engine::Image*> glows;
    void Update() override {
        const bool stuck = notice && notice->ActiveSelf();
        const float pulse = 0.35f + 0.25f * std::sin(float(engine::Time::UnscaledTime()) * 6.f);
        for (engine::Image* glow : glows) {
            if (!glow) continue;
            if (glow->GetGameObject()->ActiveSelf() != stuck) glow->GetGameObject()->SetActive(stuck);
            glow->Color.a = pulse;
        }
    }
};

// When a colour drop gives the token a new colour, a ring of that colour spreads from it and fades, under the
// token, in under half a second. The ring's last step hides its holder (SplatAnimEvents), as an animation's
// closing event would.
class ColorSplash : public engine::Component {
public:
    static constexpr float Seconds = 0.45f;
    engine::Ref<Player> player;
    GameObject* holder = nullptr;
    engine::SpriteRenderer* ring = nullptr;
    SplatAnimEvents* events = nullptr;

    void Update() override {
        Player* p = player.Get();
        if (!p || !holder || !ring || !ring->SpriteImage) return;
        const LevelData& level = LevelData::Instance();
        if (p->color != last) {
            last = p->color;
            const bool onBoard = p->x >= 0 && p->y >= 0 && p->x < level.LevelWidth && p->y < level.LevelHeight;
            if (started && onBoard && IsDropTile(level.GetTile(p->x, p->y))) Begin(*p);
        }
        started = true;
        if (age < 0.f) return;
        age += engine::Time::DeltaTime();
        const float t = std::min(1.f, age / Seconds), out = 1.f - (1.f - t) * (1.f - t);
        const float cell = level.LevelHeight > 0 ? 1.f / float(level.LevelHeight) : 0.1f;
        const float size = cell * (0.9f + 1.3f * out) / std::max(1e-4f, ring->SpriteImage->WorldSize().x);
        ring->GetTransform().LocalScale = {size, size, 1.f};
        ring->Color.a = 0.9f * (1.f - t);
        if (t >= 1.f) {
            age = -1.f;
            if (events) events->DisableParent();
        }
    }

private:
    TouchColor last = TouchColor::off;
    bool started = false;  // the token's first colour is its own, not a drop's
    float age = -1.f;

    void Begin(Player& p) {
        const art::Rgba c = art::ColorOf(int(p.color));
        ring->Color = {c.r, c.g, c.b, 0.9f};
        // Just behind the token (it stands 0.001 in front of the board), in the cell it stands on.
        const glm::vec3 at = p.GetTransform().Position();
        holder->GetTransform().SetPosition({at.x, at.y, at.z + 0.0005f});
        holder->SetActive(true);
        age = 0.f;
    }
};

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
