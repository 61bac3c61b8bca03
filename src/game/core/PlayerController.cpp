// The movement rules: the colour and push rules, keyboard queueing, taking a move, the push slide and undo.
#include "game/core/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <glm/vec2.hpp>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "game/audio/AudioManager.h"
#include "game/board/Push.h"
#include "game/board/SimpleTriggers.h"
#include "game/board/TouchTile.h"
#include "game/board/TouchTileDouble.h"
#include "game/core/LevelData.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/save/SaveManager.h"

namespace quorvel {
namespace {

bool IsColouredSingle(int t) { return t >= 13 && t <= 16; }
bool IsColouredDouble(int t) { return t >= 23 && t <= 32; }
bool IsPush(int t) { return t >= 7 && t <= 10; }
bool IsDrop(int t) { return t >= 17 && t <= 20; }

// The part of type T of the board object registered for a cell, or null.
template <class T>
T* PartAt(int index) {
    const auto& triggers = LevelData::Instance().Triggers;
    if (!triggers) return nullptr;
    auto it = triggers->find(index);
    if (it == triggers->end() || !it->second) return nullptr;
    return it->second->GetComponent<T>();
}

bool OnBoard(const LevelData& data, int x, int y) {
    return x >= 0 && y >= 0 && x < data.LevelWidth && y < data.LevelHeight;
}

// The value of an on-board cell, -1 off the board.
int CellAt(const LevelData& data, int x, int y) {
    return OnBoard(data, x, y) ? data.Item(x + y * data.LevelWidth) : -1;
}

Direction PushDirectionOfKind(int t) {
    switch (static_cast<TileID>(t)) {
        case TileID::pushDown: return Direction::down;
        case TileID::pushLeft: return Direction::left;
        case TileID::pushRight: return Direction::right;
        case TileID::pushUp: return Direction::up;
        default: return Direction::none;
    }
}

void PlaySound(engine::AudioSource* AudioManager::*source) {
    if (auto* audio = AudioManager::Instance()) audio->Play(audio->*source);
}

bool Contains(const std::vector<Direction>& list, Direction d) {
    return std::find(list.begin(), list.end(), d) != list.end();
}

}  // namespace

PlayerController::PlayerController(IPlayer* player_in) : player(player_in) {}

// ---- Rules ---------------------------------------------------------------------------------------------

bool PlayerController::CheckColorMatchOrBlankByPos(int x, int y) {
    const LevelData& data = LevelData::Instance();
    const int t = CellAt(data, x, y);
    const int index = x + y * data.LevelWidth;
    if (IsColouredSingle(t)) {
        const TouchTile* tile = PartAt<TouchTile>(index);
        if (!tile) return true;
        return tile->SolutionColor == player->Color() && !tile->Lit;
    }
    if (IsColouredDouble(t)) {
        const TouchTileDouble* tile = PartAt<TouchTileDouble>(index);
        if (!tile) return true;
        return (tile->SolutionColor0 == player->Color() && !tile->LeftLit) ||
               (tile->SolutionColor1 == player->Color() && !tile->RightLit);
    }
    return true;
}

bool PlayerController::CheckColorMatchOrBlank(Direction direction_in) {
    return CheckColorMatchOrBlankByPos(player->X() + Dir::X(direction_in), player->Y() + Dir::Y(direction_in));
}

bool PlayerController::CheckPushValid(Direction direction_in) {
    const LevelData& data = LevelData::Instance();
    int cx = player->X() + Dir::X(direction_in);
    int cy = player->Y() + Dir::Y(direction_in);
    if (!IsPush(CellAt(data, cx, cy))) return true;
    // Follow the chain to where it sets the token down. A chain that returns into itself would never end
    // and one that leaves the board has nowhere to land: both refuse the move.
    int steps = 0;
    for (int t = CellAt(data, cx, cy); IsPush(t); t = CellAt(data, cx, cy)) {
        if (++steps > data.Length()) return false;
        const Push* push = PartAt<Push>(cx + cy * data.LevelWidth);
        const Direction d = push ? push->Direction : PushDirectionOfKind(t);
        cx += Dir::X(d);
        cy += Dir::Y(d);
        if (!OnBoard(data, cx, cy)) return false;
    }
    if (!CheckColorMatchOrBlankByPos(cx, cy)) return false;
    if (cx == player->X() && cy == player->Y() &&
        CellAt(data, player->X(), player->Y()) != static_cast<int>(TileID::teleporter))
        return false;
    return true;
}

bool PlayerController::IsValidMove(Direction direction_in) {
    return LevelData::Instance().IsPathable(player->X(), player->Y(), direction_in) &&
           player->Direction() == Direction::none && Contains(player->CanMove(), direction_in) &&
           CheckColorMatchOrBlank(direction_in) && CheckPushValid(direction_in);
}

bool PlayerController::IsValidOption(Direction direction_in) {
    return LevelData::Instance().IsPathable(player->X(), player->Y(), direction_in) &&
           player->Direction() == Direction::none && CheckColorMatchOrBlank(direction_in) &&
           CheckPushValid(direction_in);
}

std::vector<Direction>& PlayerController::CheckAllDirectionsValid(std::vector<Direction>& directions) {
    directions.clear();
    for (Direction d : {Direction::down, Direction::up, Direction::left, Direction::right})
        if (IsValidOption(d)) directions.push_back(d);
    return directions;
}

// ---- Moves ---------------------------------------------------------------------------------------------

void PlayerController::QueueMove(Direction direction_in, bool touchControls) {
    player->SetDirection(direction_in);
    if (!touchControls) {
        auto& canMove = player->CanMove();
        auto it = std::find(canMove.begin(), canMove.end(), direction_in);
        if (it != canMove.end()) canMove.erase(it);
    }
    LevelData& data = LevelData::Instance();
    data.PushMoveStack({player->X(), player->Y()});
    data.PlayerMoves += 1;
}

void PlayerController::QueueMovement() {
    using engine::Input;
    using engine::Key;
    if (engine::Platform::IsMobile()) return;
    struct Keys {
        Direction d;
        Key letter, arrow;
    };
    static constexpr Keys releaseOrder[] = {{Direction::up, Key::W, Key::Up},
                                            {Direction::left, Key::A, Key::Left},
                                            {Direction::down, Key::S, Key::Down},
                                            {Direction::right, Key::D, Key::Right}};
    static constexpr Keys choiceOrder[] = {{Direction::up, Key::W, Key::Up},
                                           {Direction::right, Key::D, Key::Right},
                                           {Direction::down, Key::S, Key::Down},
                                           {Direction::left, Key::A, Key::Left}};
    auto& canMove = player->CanMove();
    for (const Keys& k : releaseOrder)
        if ((Input::GetKeyUp(k.letter) || Input::GetKeyUp(k.arrow)) && !Contains(canMove, k.d))
            canMove.push_back(k.d);

    // A key that went down and up again between two frames is a press too (a quick tap).
    auto pressed = [](const Keys& k) {
        return Input::GetKey(k.letter) || Input::GetKey(k.arrow) || Input::GetKeyDown(k.letter) ||
               Input::GetKeyDown(k.arrow);
    };
    auto held = [](const Keys& k) { return Input::GetKey(k.letter) || Input::GetKey(k.arrow); };
    const Keys* choice = nullptr;
    for (const Keys& k : choiceOrder)
        if (pressed(k) && IsValidMove(k.d)) {
            choice = &k;
            break;
        }
    if (!choice) return;
    QueueMove(choice->d, false);
    // Its release was in this frame too, so its direction opens again at once.
    if (!held(*choice) && !Contains(canMove, choice->d)) canMove.push_back(choice->d);
    if (!LevelManager::Instance().LevelEditorMode())
        if (auto* game = GameManager::Instance(); game && game->Inbetweenlevels) game->Inbetweenlevels = false;
}

bool PlayerController::MovePlayer() {
    const Direction d = player->Direction();
    if (d == Direction::none) return false;
    DisableIndicators();
    player->SetX(player->X() + Dir::X(d));
    player->SetY(player->Y() + Dir::Y(d));
    PlaySound(&AudioManager::moveSound);
    return true;
}

bool PlayerController::HandleMovement() {
    QueueMovement();
    const bool moved = MovePlayer();
    player->SetDirection(Direction::none);
    return moved;
}

void PlayerController::DisableIndicators() {
    for (engine::GameObject* indicator :
         {player->UpIndicator(), player->LeftIndicator(), player->RightIndicator(), player->DownIndicator()})
        if (indicator) indicator->SetActive(false);
}

engine::Routine PlayerController::PushMove(Direction direction) {
    IPlayer* p = player;
    glm::vec2 step(0.f);
    Dir::Add(step, direction);
    for (;;) {
        const glm::vec2 offset = p->PushMoveOffset();
        if (!(std::abs(offset.x) < 1.f && std::abs(offset.y) < 1.f)) break;
        p->SetPushMoveOffset(offset + step * p->PushMoveSpeed());
        co_await engine::WaitSeconds{1.f / 144.f};
    }
    const glm::vec2 offset = p->PushMoveOffset();
    p->SetX(p->X() + static_cast<int>(offset.x));
    p->SetY(p->Y() + static_cast<int>(offset.y));
    p->SetPushMoveOffset(glm::vec2(0.f));
    p->SetPushMoveLockMovement(true);
    DisableIndicators();
    p->SetDirection(Direction::none);
    if (!engine::Platform::IsMobile()) {
        auto& canMove = p->CanMove();
        for (Direction d : {Direction::up, Direction::left, Direction::right, Direction::down})
            if (!Contains(canMove, d)) canMove.push_back(d);
    }
}

void PlayerController::UndoOneMove() {
    PlaySound(&AudioManager::undo);
    LevelData& data = LevelData::Instance();
    const auto previous = data.PopMoveStack();
    if (!previous) return;
    DisableIndicators();
    SaveManager::Instance().CoinTransact(-1);

    const int c = data.GetTile(player->X(), player->Y());
    const int here = player->X() + player->Y() * data.LevelWidth;
    TouchColor popped = TouchColor::off;
    if (IsDrop(c)) popped = data.PopColorStack();
    if (IsColouredDouble(c)) {
        if (auto* tile = PartAt<TouchTileDouble>(here)) tile->SubtractColor(player->Color());
    } else if (IsColouredSingle(c)) {
        if (auto* tile = PartAt<TouchTile>(here)) tile->ChangeColor(TouchColor::off);
    }
    if ((IsColouredSingle(c) || IsColouredDouble(c)) && data.TouchPuzzleComplete) {
        if (auto* door = data.TouchDoor.Get()) door->ReEnableDoor();
        data.TouchPuzzleComplete = false;
    }
    if (popped != TouchColor::off) {
        const auto& stack = data.PlayerColorStack;
        player->SetColor(stack && !stack->empty() ? stack->back() : TouchColor::purple);
    }

    player->SetX(previous->first);
    player->SetY(previous->second);
    const int back = data.GetTile(player->X(), player->Y());
    const int backIndex = player->X() + player->Y() * data.LevelWidth;
    if (IsDrop(back)) data.PopColorStack();
    if (IsColouredDouble(back))
        if (auto* tile = PartAt<TouchTileDouble>(backIndex)) tile->SubtractColor(player->Color());
    data.PlayerMoves -= 1;
}

}  // namespace quorvel
