// The movement rules: the colour and push rules, keyboard queueing, taking a move, the push slide and undo.
#include "game/core/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <glm/vec2.hpp>

#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "game/core/BoardObject.h"
#include "game/core/LevelData.h"
#include "game/core/RuleHooks.h"

namespace quorvel {
namespace {

// The board object registered for a cell, or null.
BoardObject* ObjectAt(int index) {
    // find adds no entry for a plain cell. The component lookup can come back empty as well, so
    // callers test the result.
    const auto& triggers = LevelData::Instance().Triggers;
    auto it = triggers.find(index);
    if (it == triggers.end() || !it->second) return nullptr;
    return it->second->GetComponent<BoardObject>();
}

// Each coordinate needs its own test because the flat index hides an overrun: at width 5, (5, 0)
// gives index 5, which is the cell (0, 1).
bool OnBoard(const LevelData& data, int x, int y) {
    return x >= 0 && y >= 0 && x < data.LevelWidth && y < data.LevelHeight;
}

// The value of an on-board cell, -1 off the board.
int CellAt(const LevelData& data, int x, int y) {
    // No tile has the id -1, so IsPushTile, IsColouredTouch and the other id lookups answer false
    // or nothing for it.
    return OnBoard(data, x, y) ? data.Item(x + y * data.LevelWidth) : -1;
}

const RuleHooks& Hooks() { return RuleHooks::Current(); }

bool Contains(const std::vector<Direction>& list, Direction d) {
    return std::find(list.begin(), list.end(), d) != list.end();
}

}  // namespace

PlayerController::PlayerController(IPlayer* player_in) : player(player_in) {}

// ---- Rules ---------------------------------------------------------------------------------------------

bool PlayerController::CheckColorMatchOrBlankByPos(int x, int y) {
    const LevelData& data = LevelData::Instance();
    // An uncoloured touch tile and an off-board cell pass too, so this is the colour rule alone
    // and no test of walls or edges.
    if (!IsColouredTouch(CellAt(data, x, y))) return true;
    // The object is needed because the tile id cannot tell which halves are lit. On a blue and
    // green double with blue lit, a blue token is refused and a green one may enter.
    const BoardObject* tile = ObjectAt(x + y * data.LevelWidth);
    if (!tile) return true;
    // A token may step on a touch tile only where a half still waits for its colour.
    for (int half = 0; half < tile->TouchHalves(); ++half)
        if (tile->TouchSolutionColor(half) == player->Color() && !tile->TouchHalfLit(half)) return true;
    return false;
}

bool PlayerController::CheckColorMatchOrBlank(Direction direction_in) {
    return CheckColorMatchOrBlankByPos(player->X() + Dir::X(direction_in), player->Y() + Dir::Y(direction_in));
}

bool PlayerController::CheckPushValid(Direction direction_in) {
    return CheckPushValidAt(player->X() + Dir::X(direction_in), player->Y() + Dir::Y(direction_in));
}

bool PlayerController::CheckPushValidAt(int cx, int cy) {
    const LevelData& data = LevelData::Instance();
    if (!IsPushTile(CellAt(data, cx, cy))) return true;
    // Follow the chain to where it sets the token down. A chain that returns into itself would never end
    // and one that leaves the board has nowhere to land: both refuse the move.
    int steps = 0;
    for (int t = CellAt(data, cx, cy); IsPushTile(t); t = CellAt(data, cx, cy)) {
        if (++steps > data.Length()) return false;
        const BoardObject* push = ObjectAt(cx + cy * data.LevelWidth);
        const Direction d = push ? push->PushDirection() : PushDirectionOf(t);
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

bool PlayerController::CanEnter(int x, int y) {
    const LevelData& data = LevelData::Instance();
    if (!OnBoard(data, x, y)) return false;
    const int value = CellAt(data, x, y);
    if (value < 0 || value >= TileCount || !TileRow(value)->Pathable) return false;
    return CheckColorMatchOrBlankByPos(x, y) && CheckPushValidAt(x, y);
}

bool PlayerController::IsValidMove(Direction direction_in) {
    // Direction::none means no move is waiting. The CanMove test is the one difference from
    // IsValidOption: it holds back a key that has not been released since its last move.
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
        // Closing the direction makes one key press one move; a release in QueueMovement or the
        // end of a push slide opens it again.
        auto& canMove = player->CanMove();
        auto it = std::find(canMove.begin(), canMove.end(), direction_in);
        if (it != canMove.end()) canMove.erase(it);
    }
    LevelData& data = LevelData::Instance();
    // The cell is recorded before MovePlayer changes it, so the stack holds where the token came
    // from. Validity is not checked here; callers do that first.
    data.PushMoveStack({player->X(), player->Y()});
    data.PlayerMoves += 1;
}

void PlayerController::QueueMovement(const DirectionKeys& keys) {
    if (engine::Platform::IsMobile()) return;
    static constexpr Direction releaseOrder[] = {Direction::up, Direction::left, Direction::down, Direction::right};
    static constexpr Direction choiceOrder[] = {Direction::up, Direction::right, Direction::down, Direction::left};
    auto& canMove = player->CanMove();
    // Releases are handled before the choice, so a direction reopened in this frame can be used in
    // it.
    for (Direction d : releaseOrder)
        if (keys.Released(d) && !Contains(canMove, d)) canMove.push_back(d);

    Direction choice = Direction::none;
    for (Direction d : choiceOrder)
        if (keys.Pressed(d) && IsValidMove(d)) {
            choice = d;
            break;
        }
    if (choice == Direction::none) return;
    QueueMove(choice, false);
    // Its release was in this frame too, so its direction opens again at once.
    if (!keys.Held(choice) && !Contains(canMove, choice)) canMove.push_back(choice);
    Hooks().Moved();
}

bool PlayerController::MovePlayer() {
    const Direction d = player->Direction();
    if (d == Direction::none) return false;
    DisableIndicators();
    player->SetX(player->X() + Dir::X(d));
    player->SetY(player->Y() + Dir::Y(d));
    Hooks().Sound(RuleSound::move);
    return true;
}

bool PlayerController::HandleMovement(const DirectionKeys& keys) {
    QueueMovement(keys);
    const bool moved = MovePlayer();
    // Cleared whether or not a move was taken, because the validity checks refuse everything while
    // a direction is set. That also lets a move queued by touch go ahead of this frame's keys.
    player->SetDirection(Direction::none);
    return moved;
}

void PlayerController::DisableIndicators() {
    for (engine::GameObject* indicator :
         {player->UpIndicator(), player->LeftIndicator(), player->RightIndicator(), player->DownIndicator()})
        if (indicator) indicator->SetActive(false);
}

engine::Routine PlayerController::PushMove(Direction direction) {
    // The routine uses both the player and this controller after it resumes, so both must outlive
    // the slide.
    IPlayer* p = player;
    glm::vec2 step(0.f);
    Dir::Add(step, direction);
    for (;;) {
        const glm::vec2 offset = p->PushMoveOffset();
        // The slide runs until one axis reaches a full cell: at speed 0.25 the offset goes 0.25,
        // 0.5, 0.75, 1. A speed of 0 would never end it.
        if (!(std::abs(offset.x) < 1.f && std::abs(offset.y) < 1.f)) break;
        p->SetPushMoveOffset(offset + step * p->PushMoveSpeed());
        co_await engine::WaitSeconds{1.f / 144.f};
    }
    const glm::vec2 offset = p->PushMoveOffset();
    // The cast cuts toward zero, so an overshoot of 1.05 or -1.05 still moves exactly one cell.
    // That holds for speeds up to 1.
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
    Hooks().Sound(RuleSound::undo);
    LevelData& data = LevelData::Instance();
    const auto previous = data.PopMoveStack();
    // With nothing to undo, no coin is charged and the move count stays as it is.
    if (!previous) return;
    DisableIndicators();
    Hooks().Coins(-1);

    // Read before the token moves, as the first half of the undo concerns the cell being left.
    const int c = data.GetTile(player->X(), player->Y());
    const int here = player->X() + player->Y() * data.LevelWidth;
    TouchColor popped = TouchColor::off;
    if (IsDropTile(c)) popped = data.PopColorStack();
    if (IsColouredTouch(c)) {
        if (auto* tile = ObjectAt(here)) tile->TakeBackTouch(player->Color());
        if (data.TouchPuzzleComplete) {
            if (auto* door = data.TouchDoor.Get()) door->CloseTouchDoor();
            data.TouchPuzzleComplete = false;
        }
    }
    if (popped != TouchColor::off) {
        const auto& stack = data.PlayerColorStack;
        // The colour below the popped one returns: with blue then green on the stack, leaving the
        // green drop makes the token blue. An emptied stack means purple.
        player->SetColor(!stack.empty() ? stack.back() : TouchColor::purple);
    }

    // PushMove records no cell of its own, so one undo takes back a step and the slide that
    // followed it.
    player->SetX(previous->first);
    player->SetY(previous->second);
    const int back = data.GetTile(player->X(), player->Y());
    const int backIndex = player->X() + player->Y() * data.LevelWidth;
    // The result is not used: the token's colour was settled above, before this pop.
    if (IsDropTile(back)) data.PopColorStack();
    // A double left behind loses the colour the token brought back onto it.
    if (IsColouredTouch(back) && TouchHalvesOf(back) == 2)
        if (auto* tile = ObjectAt(backIndex)) tile->TakeBackTouch(player->Color());
    data.PlayerMoves -= 1;
}

}  // namespace quorvel
