// The token: spawning, the per-frame step, indicators, pointer moves, the stuck notice, reset and undo.
#include "game/player/Player.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/audio/AudioManager.h"
#include "game/core/BoardEvents.h"
#include "game/core/LevelData.h"
#include "game/core/RuleHooks.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelCompleteHandler.h"
#include "game/flow/LevelManager.h"
#include "game/player/OptionIndicator.h"
#include "game/save/EncryptedPrefs.h"
#include "game/save/SaveManager.h"

namespace quorvel {
namespace {
using D = quorvel::Direction;

// Runs the token: it holds the cell (x, y), colour, keys and legal directions, and leaves the move
// rules to `controller`. Awake subscribes SpawnPlayer to the board-loaded event and builds four
// hidden indicators; Update does nothing until a spawn has set playerSpawned. Each frame then
// passes the keys to the controller and places the picture from the cell plus pushMoveOffset, so
// the transform follows the cell and not the reverse. A non-zero pushMoveOffset means a slide is
// under way, and indicators, undo and the stuck check all wait for it to end.
const glm::vec4 kAllCorrectColour{0.f, 0.6901961f, 1.f, 1.f};

}  // namespace

// Merges each letter with its arrow, indexed by the direction's enum value. A held key counts as
// pressed on every frame, not just the first. Letting go of W while Up stays down reports the
// direction as both held and released.
DirectionKeys ReadDirectionKeys() {
    using engine::Input;
    using engine::Key;
    struct Pair {
        D d;
        Key letter, arrow;
    };
    static constexpr Pair pairs[] = {
        {D::up, Key::W, Key::Up}, {D::right, Key::D, Key::Right}, {D::down, Key::S, Key::Down}, {D::left, Key::A, Key::Left}};
    DirectionKeys keys;
    for (const Pair& p : pairs) {
        const int i = static_cast<int>(p.d);
        keys.held[i] = Input::GetKey(p.letter) || Input::GetKey(p.arrow);
        keys.pressed[i] = keys.held[i] || Input::GetKeyDown(p.letter) || Input::GetKeyDown(p.arrow);
        keys.released[i] = Input::GetKeyUp(p.letter) || Input::GetKeyUp(p.arrow);
    }
    return keys;
}

void InstallRuleHooks() {
    RuleHooks& hooks = RuleHooks::Current();
    AudioManager::InstallSoundHooks();
    hooks.CoinTransact = [](int amount) { SaveManager::Instance().CoinTransact(amount); };
    hooks.MoveTaken = [] {
        if (LevelManager::Instance().LevelEditorMode()) return;
        if (auto* game = GameManager::Instance(); game && game->Inbetweenlevels) game->Inbetweenlevels = false;
    };
    hooks.EditorOpen = [] { return LevelManager::Instance().LevelEditorMode(); };
    LevelCompleteHandler::HearLevelSolved();
}

Player::Player() : controller(this) { InstallRuleHooks(); }

// ---- Creation ------------------------------------------------------------------------------------------

engine::GameObject* Player::MakeIndicator(D d) {
    engine::GameObject* object = nullptr;
    if (!optionIndicator.empty() && engine::Resources::HasTemplate(optionIndicator))
        object = engine::Resources::Instantiate(optionIndicator);
    // Without a usable template a bare object stands in, so the direction still has an indicator
    // to switch on and off, and pointer moves keep working.
    if (!object) object = GetScene().CreateObject("OptionIndicator");
    auto* indicator = object->AddComponent<OptionIndicator>();
    indicator->Direction = d;
    indicator->Player = this;
    // Starts hidden because an active indicator means a move is open: OnPointerOver accepts a
    // direction only if its indicator is active.
    object->SetActive(false);
    return object;
}

// Runs from both Awake and Start. The material, trail and animator are looked up only while unset,
// so parts assigned by the scene win and the second call fills just the gaps.
void Player::TakeSceneParts() {
    if (!playerMaterial)
        if (auto* body = GetGameObject()->GetComponentInChildren<engine::MeshRenderer>(true))
            playerMaterial = body->SharedMaterial;
    if (!emission) emission = GetGameObject()->GetComponentInChildren<engine::TrailRenderer>(true);
    if (!animator) animator = GetGameObject()->GetComponentInChildren<engine::Animator>(true);
    // The playerSpawned test matters for the call from Start: a board loaded between Awake and
    // Start has already switched the trail on.
    if (emission && !playerSpawned) emission->Emitting = false;
    if (faceSprite && faceAtlas)
        faceSprite->SpriteImage = faceAtlas->GetSprite("face" + std::to_string(EncryptedPrefs::GetInt("Face", 0)));
}

void Player::Awake() {
    spawnHandle = LoadCompleteEvent.Subscribe([this] { SpawnPlayer(); });
    color = TouchColor::purple;
    leftIndicator = MakeIndicator(D::left);
    rightIndicator = MakeIndicator(D::right);
    upIndicator = MakeIndicator(D::up);
    downIndicator = MakeIndicator(D::down);
    indicators = {{D::left, leftIndicator}, {D::right, rightIndicator}, {D::up, upIndicator}, {D::down, downIndicator}};
    TakeSceneParts();
}

// Whatever the scene filled in after creation is taken now.
void Player::Start() { TakeSceneParts(); }

// The subscribed lambda holds `this`; left in place, the next board load would call into a
// destroyed token.
void Player::OnDestroy() { LoadCompleteEvent.Unsubscribe(spawnHandle); }

// ---- Per frame -----------------------------------------------------------------------------------------

void Player::Update() {
    const bool editor = LevelManager::Instance().LevelEditorMode();
    const GameManager* game = GameManager::Instance();
    // A pause stops the token in play but not in the editor.
    if (!playerSpawned || (game && game->Paused && !editor)) return;
    if (pushMoveLockMovement) {
        // A slide has just ended: the board objects of the landing cell act first.
        pushMoveLockMovement = false;
        // Gives up the whole frame, so no key is read before those objects have acted.
        return;
    }
    if (engine::Input::GetKeyDown(engine::Key::R)) {
        ResetButton();
        return;
    }
    if (engine::Input::GetKeyDown(engine::Key::E)) {
        UndoOneMove();
        return;
    }
    // A negative cell means the token is not on the board. Reset and undo come earlier and still
    // work then.
    if (x < 0 || y < 0) return;
    LevelData& data = LevelData::Instance();
    if (!editor && moveCounterText) moveCounterText->Value = std::to_string(data.PlayerMoves);
    // The flag keeps a single check running; each one takes 0.3 s, far longer than a frame.
    if (!checkStuckRunning) StartRoutine(CheckStuck());
    ShowBody();
    const int t = data.GetTile(x, y);
    // The range test comes first because the tile number indexes the table; a number outside it
    // locks nothing.
    if (!(t >= 0 && t < TileCount && TileData::Tiles()[static_cast<size_t>(t)].LocksMovement))
        controller.HandleMovement(ReadDirectionKeys());
    // Comes after the movement so the picture shows this frame's cell and offset.
    PlacePicture();
    if (glm::length(pushMoveOffset) == 0.f) DrawOptions();
}

void Player::ShowBody() {
    std::shared_ptr<engine::Sprite> picture;
    switch (color) {
        case TouchColor::blue: picture = playerBlue; break;
        case TouchColor::pink: picture = playerPink; break;
        case TouchColor::green: picture = playerGreen; break;
        case TouchColor::purple: picture = playerPurple; break;
        // This colour has no picture of its own, so the previous one stays.
        case TouchColor::off: return;
    }
    bodySprite = picture;
    if (playerMaterial && picture) playerMaterial->MainTexture = picture->Tex;
}

void Player::PlacePicture() {
    const LevelData& data = LevelData::Instance();
    const float ts = data.TileScale();
    const float half = data.HalfTileScale();
    const float depth = LevelManager::Instance().LevelEditorMode() ? -2.f * half : -0.006f;
    // The offset is in cells, not world units. With the board at -2, a tile scale of 0.5, half
    // 0.25, x 3 and offset 0.25, the result is -2 + 3.25 * 0.5 + 0.25 = -0.125.
    GetTransform().LocalPosition = glm::vec3(data.BoardSize.x + (pushMoveOffset.x + static_cast<float>(x)) * ts + half,
                                             data.BoardSize.y + (pushMoveOffset.y + static_cast<float>(y)) * ts + half,
                                             depth);
}

// Only switches indicators on; hiding them is DisableIndicators' job. Returns 0 while `direction`
// is set, otherwise the number of valid directions, which can exceed the number of indicators
// shown.
int Player::DrawOptions() {
    if (direction != D::none) return 0;
    controller.CheckAllDirectionsValid(directions);
    options = directions;
    const LevelData& data = LevelData::Instance();
    const float ts = data.TileScale();
    const float half = data.HalfTileScale();
    for (D d : directions) {
        // A valid direction that fails the colour check gets no indicator, so the pointer can't
        // choose it, yet it still counts in the result.
        if (!controller.CheckColorMatchOrBlank(d)) continue;
        engine::GameObject* indicator = indicators[d];
        if (!indicator) continue;
        // Placed beside the token rather than under it, so the token's flattened scale and its
        // motion don't carry over and the board coordinates below apply directly.
        indicator->SetParent(GetGameObject()->Parent(), false);
        const int nx = x + Dir::X(d);
        const int ny = y + Dir::Y(d);
        auto& t = indicator->GetTransform();
        t.LocalPosition = glm::vec3(data.BoardSize.x + ts * static_cast<float>(nx) + half,
                                    data.BoardSize.y + ts * static_cast<float>(ny) + half, 0.f);
        t.LocalScale = glm::vec3(ts);
        indicator->SetActive(true);
    }
    return static_cast<int>(directions.size());
}

void Player::DisableIndicators() { controller.DisableIndicators(); }

// ---- Pointer -------------------------------------------------------------------------------------------

void Player::OnPointerOver() {
    // A finger lifted this frame is still listed (as ended) but presses nothing: were it counted, the board
    // moving under it (the camera refitting after the first move) would turn one tap into two moves.
    bool pressed = engine::Input::GetMouseButton(0);
    for (int i = 0; i < engine::Input::TouchCount() && !pressed; ++i) {
        const engine::TouchPhase phase = engine::Input::GetTouch(i).phase;
        pressed = phase != engine::TouchPhase::Ended && phase != engine::TouchPhase::Canceled;
    }
    if (!pressed) return;
    // Any press over the token's pointer area ends the between-levels state, even one that picks
    // no direction.
    if (auto* game = GameManager::Instance(); game && game->Inbetweenlevels) game->Inbetweenlevels = false;
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const glm::vec3 token = GetTransform().Position();
    const auto& view = camera->GetTransform();
    // Turning the offset into the camera's own frame gives the token's depth along the view axis.
    // The pointer is then projected at that depth, so both points can be compared even if the
    // camera is tilted.
    const float depth = (glm::inverse(view.Rotation()) * (token - view.Position())).z;
    const glm::vec3 pointer = camera->ScreenToWorldPoint(glm::vec3(engine::Input::MousePosition(), depth));
    const float dx = pointer.x - token.x;
    const float dy = pointer.y - token.y;
    const float h = LevelData::Instance().TileScale() * 0.5f;
    if (std::abs(dx) <= h && std::abs(dy) <= h) return;  // on the token's own cell

    // Quarters split by the two diagonals through the token; exactly on a diagonal picks nothing.
    D chosen = D::none;
    // Offsets of (0.2, 1) give up, since 0.2 < 1 and 1 > -0.2; (1, -0.3) gives right, since 1 >
    // -0.3 and -0.3 > -1.
    if (dx < dy && dy > -dx) chosen = D::up;
    else if (dx > dy && dy > -dx) chosen = D::right;
    else if (dx > dy && dy < -dx) chosen = D::down;
    else if (dx < dy && dy < -dx) chosen = D::left;
    if (chosen == D::none) return;
    engine::GameObject* indicator = indicators[chosen];
    if (!indicator || !indicator->ActiveSelf()) return;
    controller.QueueMove(chosen, true);
    // With the indicators hidden, a pointer still held down picks nothing until DrawOptions shows
    // them again.
    DisableIndicators();
}

// ---- Stuck notice --------------------------------------------------------------------------------------

bool Player::StuckNow() {
    // A local list, so the check leaves the `directions` used for drawing untouched.
    std::vector<D> valid;
    return controller.CheckAllDirectionsValid(valid).empty() && glm::length(pushMoveOffset) == 0.f;
}

// Two samples 0.3 s apart, so a brief dead end (a slide, a moment between moves) shows nothing.
engine::Routine Player::CheckStuck() {
    checkStuckRunning = true;
    const bool first = StuckNow();
    co_await engine::WaitSeconds{0.3f};
    const bool second = StuckNow();
    if (cantMove1) cantMove1->SetActive((first && second) || noWinLeft);
    checkStuckRunning = false;
}

// ---- Spawn, reset, undo --------------------------------------------------------------------------------

void Player::SpawnPlayer() {
    LevelData& data = LevelData::Instance();
    // Index 0 stands for no spawn, so the first cell can't be one. The width test guards the
    // division below.
    if (data.PlayerSpawnIndex == 0 || data.LevelWidth <= 0) return;
    // Cells are numbered row by row: with width 8, index 19 is x 3, y 2.
    x = data.PlayerSpawnIndex % data.LevelWidth;
    y = data.PlayerSpawnIndex / data.LevelWidth;
    const float ts = data.TileScale();
    const float half = data.HalfTileScale();
    GetTransform().LocalScale = glm::vec3(ts, 0.00053435267f, ts);
    GetTransform().SetPosition(glm::vec3(data.BoardSize.x + ts * static_cast<float>(x) + half,
                                         data.BoardSize.y + ts * static_cast<float>(y) + half, -0.001f));
    // A letter held at the spawn keeps its direction closed until it is released.
    using engine::Key;
    const std::pair<Key, D> letters[] = {{Key::W, D::up}, {Key::A, D::left}, {Key::S, D::down}, {Key::D, D::right}};
    for (const auto& [key, d] : letters)
        if (!engine::Input::GetKey(key)) canMove.push_back(d);
    // Switched on after the token is in place, so the trail doesn't begin at the old position.
    if (emission) emission->Emitting = true;
    playerSpawned = true;
    UpdateTouchCounterText();
    // The starting colour forms the bottom of the colour stack. ResetPlayer empties the stack
    // before it spawns, so this entry comes first again.
    data.PushColorStack(TouchColor::purple);
}

void Player::ResetPlayer() {
    if (emission) {
        emission->Clear();
        emission->Emitting = false;
    }
    // A slide runs as a routine; it is stopped before the offset and cell are reset, or it could
    // go on writing to them.
    StopAllRoutines();
    pushMoveOffset = glm::vec2(0.f);
    LevelData& data = LevelData::Instance();
    data.Timer = 0;
    data.PlayerMoves = 0;
    data.PlayerMoveStack.clear();
    data.PlayerColorStack.clear();
    pushMoveLockMovement = false;
    if (animator)
        for (const char* parameter : {"MoveRight", "MoveLeft", "MoveUp", "MoveDown"}) animator->SetBool(parameter, false);
    numKeys = 0;
    if (keyUIText) keyUIText->Value.clear();
    color = TouchColor::purple;
    direction = D::none;
    // CheckStuck may have been stopped before it could clear this flag. Left true, it would keep
    // Update from ever starting the check again.
    checkStuckRunning = false;
    // SpawnPlayer appends to this list, so old entries have to go first.
    canMove.clear();
    ShowBody();
    DisableIndicators();
    SpawnPlayer();
    // Drops whatever the trail picked up during the jump back to the spawn.
    if (emission) emission->Clear();
    // SpawnPlayer returns early on a board without a spawn; the counter is brought up to date in
    // that case too.
    UpdateTouchCounterText();
}

void Player::ResetButton() {
    if (auto* audio = AudioManager::Instance()) audio->Play(audio->resetLevel);
    if (!LevelManager::Instance().LevelEditorMode())
        if (auto* game = GameManager::Instance()) game->Inbetweenlevels = true;
    LevelData& data = LevelData::Instance();
    // The level's time is added before the reset, since ResetPlayer sets Timer to 0: 40 stored
    // plus 12.5 played gives 52.5.
    const float sum = EncryptedPrefs::GetFloat("GameTimeSinceLastAd", 0.f) + data.Timer;
    EncryptedPrefs::SetFloat("GameTimeSinceLastAd", sum);
    engine::Log::Info("GameTimeSinceLastAd: " + FloatText(sum));
    data.ResetLevel();
}

void Player::UndoOneMove() {
    // Mid-slide the token's cell is not settled yet: an undo now would step back from a cell the slide then
    // overwrites, a free move. The undo after the slide takes the whole slide back.
    if (glm::length(pushMoveOffset) != 0.f) {
        engine::Log::Info("Undo waits for the slide to end");
        return;
    }
    controller.UndoOneMove();
    UpdateCoinsTextEvent.Invoke();
    UpdateTouchCounterText();
}

void Player::StartPushMove(D direction_in) {
    // Hidden before the slide starts, so indicators drawn for the old cell can't take a press.
    controller.DisableIndicators();
    StartRoutine(controller.PushMove(direction_in));
    // DrawOptions shows nothing while a direction is set, so it is cleared here to let the options
    // return after the slide.
    direction = D::none;
}

void Player::AddKey() {
    numKeys += 1;
    if (keyUIText) keyUIText->Value = "Keys: " + std::to_string(numKeys);
}

void Player::SubtractKey() {
    numKeys -= 1;
    // The last key used empties the label instead of showing "Keys: 0".
    if (keyUIText) keyUIText->Value = numKeys == 0 ? std::string() : "Keys: " + std::to_string(numKeys);
}

// Changes the cell only; the picture moves at the next PlacePicture.
void Player::SetPosition(int x_in, int y_in) {
    x = x_in;
    y = y_in;
}

void Player::LeaveBoard() {
    // The counter follows the token's own update, which stops here: show the final move too.
    if (moveCounterText) moveCounterText->Value = std::to_string(LevelData::Instance().PlayerMoves);
    GetGameObject()->SetActive(false);
}

void Player::UpdateTouchCounterText() {
    if (!touchCounterText) return;
    LevelData& data = LevelData::Instance();
    const int correct = data.TouchSolutionNCorrect();
    const int total = data.TouchSolutionNTiles();
    touchCounterText->Value = std::to_string(correct) + "/" + std::to_string(total);
    // A board with no touch tiles reads "0/0" and also takes the all-correct colour.
    touchCounterText->Color = correct == total ? kAllCorrectColour : glm::vec4(1.f);
}

}  // namespace quorvel
