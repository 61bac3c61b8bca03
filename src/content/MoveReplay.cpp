// The replay driver: key presses through the engine's input, frames until the token rests, the result.
#include "content/MoveReplay.h"

#include <cstdio>

#include "engine/Input.h"
#include "engine/Scene.h"
#include "game/board/LoadScene.h"
#include "leveldoc/Level.h"
#include "game/core/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelCompleteHandler.h"
#include "game/player/Player.h"

namespace quorvel::content {

namespace {

// The one table of move letters, upper case only: CheckMoves, MoveScript and MoveReplay::Step all
// go through it. The letters are not the keys themselves: 'Z' presses E and 'X' presses R. A
// letter added here is accepted everywhere at once, but the message in CheckMoves spells the list
// out by hand.
std::optional<engine::Key> KeyFor(char move) {
    switch (move) {
    case 'U': return engine::Key::W;
    case 'D': return engine::Key::S;
    case 'L': return engine::Key::A;
    case 'R': return engine::Key::D;
    case 'Z': return engine::Key::E;
    case 'X': return engine::Key::R;
    default: return std::nullopt;
    }
}

}  // namespace

std::string ToJson(const ReplayState& s) {
    // Formatted apart from the other numbers because std::to_string would give six decimals: 0.2
    // becomes 0.20 here, not 0.200000.
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", double(s.time));
    return std::string("{\"completed\":") + (s.completed ? "true" : "false") + ",\"x\":" + std::to_string(s.x) +
           ",\"y\":" + std::to_string(s.y) + ",\"moves\":" + std::to_string(s.moves) + ",\"color\":\"" + s.color +
           "\",\"keys\":" + std::to_string(s.keys) + ",\"touchCorrect\":" + std::to_string(s.touchCorrect) +
           ",\"touchTotal\":" + std::to_string(s.touchTotal) + ",\"stuck\":" + (s.stuck ? "true" : "false") +
           ",\"time\":" + time + "}";
}

// Stops at the first bad character and counts from 1, so "URQ" reports move 3 as 'Q'. An empty
// string passes.
std::optional<std::string> CheckMoves(std::string_view moves) {
    for (size_t i = 0; i < moves.size(); ++i)
        if (!KeyFor(moves[i])) {
            // Where char is signed, a byte such as 0xC3 would turn negative; the cast makes it
            // show as "byte 195".
            const unsigned char c = static_cast<unsigned char>(moves[i]);
            const std::string shown = c >= 0x20 && c < 0x7f ? "'" + std::string(1, moves[i]) + "'"
                                                            : "byte " + std::to_string(int(c));
            return "move " + std::to_string(i + 1) + " is " + shown +
                   "; a move is one of U, D, L, R (move), Z (undo), X (reset)";
        }
    return std::nullopt;
}

bool LoadLevelFromText(const std::string& key, const std::string& text, std::string* error) {
    return LevelManager::LoadFromText(key, text, error);
}

Player* MoveReplay::GetPlayer() const { return engine::ActiveScene().FindObjectOfType<Player>(true); }
LoadScene* MoveReplay::GetLoadScene() const { return engine::ActiveScene().FindObjectOfType<LoadScene>(true); }
LevelCompleteHandler* MoveReplay::GetCompleteHandler() const {
    return engine::ActiveScene().FindObjectOfType<LevelCompleteHandler>(true);
}

bool BoardReady() {
    const LoadScene* board = engine::ActiveScene().FindObjectOfType<LoadScene>(true);
    const Player* player = engine::ActiveScene().FindObjectOfType<Player>(true);
    // A scene without a LoadScene is never ready, while one without a Player can be.
    if (!board || !board->presentFinished) return false;
    return !player || player->playerSpawned || LevelData::Instance().PlayerSpawnIndex == 0;
}

bool TokenIdle() {
    const Player* p = engine::ActiveScene().FindObjectOfType<Player>(true);
    // With no token there is nothing to wait for, so callers that count idle frames still come to
    // an end.
    if (!p) return true;
    return p->direction == Direction::none && p->pushMoveOffset == glm::vec2(0.f) && !p->pushMoveLockMovement;
}

bool LevelCompleted() {
    const LevelCompleteHandler* done = engine::ActiveScene().FindObjectOfType<LevelCompleteHandler>(true);
    return done && done->Completed;
}

// Does at most one thing per call. With a token that stays idle, a press on call 1 is released on
// call 2, calls 3 to 6 count up to kSettleFrames, and call 6 makes the next press.
void MoveScript::BeforeFrame() {
    // Comes before the end-of-moves check so that the last key is released too; Done() stays false
    // until then.
    if (keyDown_) {  // a quick press: down for one frame, up the next
        engine::Input::SetKey(heldKey_, false);
        keyDown_ = false;
        // The count still stands at its pre-press value; without the reset the next move would not
        // wait for this one to play out.
        idleFrames_ = 0;
        return;
    }
    if (next_ >= moves_.size()) return;
    if (LevelCompleted()) {
        next_ = moves_.size();  // as for a player: moves after the end are not made
        return;
    }
    if (!BoardReady()) return;
    idleFrames_ = TokenIdle() ? idleFrames_ + 1 : 0;
    if (idleFrames_ < MoveReplay::kSettleFrames) return;
    // next_ advances before the key is checked, so a character without a key is skipped instead of
    // being tried forever.
    const auto key = KeyFor(moves_[next_++]);
    if (!key) return;  // checked when the command line was read
    heldKey_ = *key;
    engine::Input::SetKey(*key, true);
    keyDown_ = true;
}

bool MoveReplay::WaitUntilReady(int maxFrames) { return harness_.RunUntil([] { return BoardReady(); }, maxFrames); }

bool MoveReplay::Idle() const { return TokenIdle(); }

// The count starts at zero, so the token must be idle after four fresh frames in a row; one busy
// frame starts it again. Reaching maxFrames returns just the same, without telling the caller.
void MoveReplay::Settle(int maxFrames) {
    int idleFrames = 0;
    for (int i = 0; i < maxFrames && idleFrames < kSettleFrames; ++i) {
        harness_.Frame();
        idleFrames = Idle() ? idleFrames + 1 : 0;
    }
}

bool MoveReplay::Step(char move) {
    // Checked before completion, so a bad character gives false even when the level is over.
    const auto key = KeyFor(move);
    if (!key) return false;
    if (State().completed) return true;
    harness_.TapKey(*key);
    Settle();
    return true;
}

bool MoveReplay::Play(std::string_view moves) {
    for (char c : moves) {
        // Completion ends the loop before the next character is looked at: in "LQ", if L completes
        // the level, the result is true and Q is never examined.
        if (State().completed) return true;
        if (!Step(c)) return false;
    }
    return true;
}

// The snapshot is taken before the extra frames, and only stuck is refreshed after them. At 60
// frames a second the wait is 36 + 2 = 38 frames.
ReplayState MoveReplay::Finish() {
    ReplayState end = State();
    if (end.completed) return end;
    // One stuck check may have started just before the last move: let it end, then a whole fresh one run.
    harness_.Frames(int(0.6f / harness_.FrameDelta()) + 2);
    end.stuck = State().stuck;
    return end;
}

ReplayState MoveReplay::State() const {
    ReplayState s;
    LevelData& level = LevelData::Instance();
    s.time = level.Timer;
    if (const LevelCompleteHandler* done = GetCompleteHandler(); done && done->Completed) {
        s.completed = true;
        s.time = done->timeTaken;  // the clock as it stood when the level ended
    }
    const Player* p = GetPlayer();
    // Where play stands is core's one value (the hint searches from the same); a token not yet on a board
    // has only its own fields to show.
    if (const auto at = level.CurrentPosition()) {
        s.x = at->cell % level.LevelWidth;
        s.y = at->cell / level.LevelWidth;
        s.color = ColorName(at->color);
        // Keys are never given back by an undo: those held are those taken less the doors they opened.
        s.keys = static_cast<int>(at->keysTaken.size()) - static_cast<int>(at->doorsOpened.size());
    } else if (p) {
        s.x = p->x;
        s.y = p->y;
        s.color = ColorName(p->color);
        s.keys = p->numKeys;
    }
    if (p) s.stuck = p->cantMove1 && p->cantMove1->ActiveSelf();
    s.moves = level.PlayerMoves;
    s.touchCorrect = level.TouchSolutionNCorrect();
    s.touchTotal = level.TouchSolutionNTiles();
    return s;
}

}  // namespace quorvel::content
