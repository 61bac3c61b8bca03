// Plays a move string through the real play scene, key press by key press, and reports where play ended:
// the engine of the headless replay (quorvel --headless) and of the scene tests.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Harness.h"

namespace quorvel {
class Player;
class LoadScene;
class LevelCompleteHandler;
}  // namespace quorvel

namespace quorvel::content {

// Where play stands.
struct ReplayState {
    bool completed = false;  // the completion entry point was reached
    int x = 0, y = 0;        // the token's logical cell
    int moves = 0;           // LevelData.PlayerMoves
    std::string color;       // the token's colour name
    int keys = 0;
    int touchCorrect = 0, touchTotal = 0;
    bool stuck = false;  // the stuck notice is shown
    float time = 0;      // the level clock, seconds
};

// One line of JSON: {"completed":true,"x":3,...,"time":0.20}.
std::string ToJson(const ReplayState& state);

// Null when every character is one of U D L R (moves), Z (undo), X (reset); else a one-line reason.
std::optional<std::string> CheckMoves(std::string_view moves);

// Replaces the current level with a level document given as text (a file outside the assets folder), the
// way LevelManager::LoadJSON does with a resource. False with a one-line reason (and nothing changed) when the
// text is not a valid level.
bool LoadLevelFromText(const std::string& key, const std::string& text, std::string* error);

// The board is upright and the token has spawned (or the level has no spawn).
bool BoardReady();
// No queued move, no slide, no push lock.
bool TokenIdle();
// The completion entry point has been reached.
bool LevelCompleted();

// The same key presses for the windowed game (--moves): fed one per settled token, before each frame.
class MoveScript {
public:
    explicit MoveScript(std::string moves) : moves_(std::move(moves)) {}
    void BeforeFrame();
    bool Done() const { return next_ >= moves_.size() && !keyDown_; }

private:
    std::string moves_;
    size_t next_ = 0;
    int idleFrames_ = 0;
    bool keyDown_ = false;
    engine::Key heldKey_{};
};

class MoveReplay {
public:
    // Idle means: no queued move, no slide, no lock, for this many frames in a row (a chained push tile
    // or a teleporter reacts within a frame or two of the token's arrival).
    static constexpr int kSettleFrames = 4;

    // The play scene must be loaded in the harness's engine.
    explicit MoveReplay(engine::Harness& harness) : harness_(harness) {}

    // Runs frames until the board is upright and the token has spawned (or the board is upright and the
    // level has no spawn). False when that does not happen within maxFrames.
    bool WaitUntilReady(int maxFrames = 1200);
    // One move character as a real key press and release, then frames until the token is idle. Moves
    // after completion are not performed. False for a character that is no move.
    bool Step(char move);
    // Every character in order, stopping at completion; false at the first character that is no move.
    bool Play(std::string_view moves);
    // Frames until the token has been idle for kSettleFrames frames (at most maxFrames).
    void Settle(int maxFrames = 3000);

    // Where play stands now.
    ReplayState State() const;
    // Where play ended: the state once the last move has settled, with the stuck notice given the time it
    // needs to follow the final situation (two samples 0.3 s apart) and the clock read before that wait.
    ReplayState Finish();
    Player* GetPlayer() const;
    LoadScene* GetLoadScene() const;
    LevelCompleteHandler* GetCompleteHandler() const;

private:
    bool Idle() const;
    engine::Harness& harness_;
};

}  // namespace quorvel::content
