// The rules of play as a compact search model, a replay of move strings through it, and the solver.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>
#include <cstdint>
#include <string>
#include <string_view>

#include "solver/Board.h"

namespace quorvel::solver {

// Everything that can change during play: token cell and colour, keys taken, key doors opened, the
// touch door, and the lit halves of every touch tile. Keys held = keys taken - doors opened.
struct State {
    std::array<uint64_t, MaxStateWords> words{};
};

enum class StepResult {
    invalid,    // the game refuses the move
    moved,      // the move (and any teleport or slide after it) ended with the token standing still
    completed,  // the level ends during this move
    unsafe,     // the token is sent round teleporters and push tiles for ever and never comes to rest
};

class Model {
public:
    explicit Model(const Board& board) : b(board) {}

    State Start() const;
    // One counted move: the step itself plus every teleport and push slide it sets off.
    StepResult Step(const State& s, Direction d, State& out) const;

    int Cell(const State& s) const { return static_cast<int>(s.words[0] & 0xFFFF); }
    TouchColor Color(const State& s) const { return static_cast<TouchColor>((s.words[0] >> 16) & 7); }
    bool TouchDoorOpen(const State& s) const { return Get(s, 19); }
    int HeldKeys(const State& s) const;
    int Kind(const State& s, int index) const;  // the cell as the game's buffer holds it now
    bool Lit(const State& s, int index, int half = 0) const;

private:
    static bool Get(const State& s, int bit) { return (s.words[bit / 64] >> (bit % 64)) & 1; }
    static void Set(State& s, int bit) { s.words[bit / 64] |= uint64_t{1} << (bit % 64); }
    static void SetCell(State& s, int cell) { s.words[0] = (s.words[0] & ~uint64_t{0xFFFF}) | uint64_t(cell); }
    static void SetColor(State& s, TouchColor c) {
        s.words[0] = (s.words[0] & ~(uint64_t{7} << 16)) | (uint64_t(static_cast<int>(c)) << 16);
    }
    const KindFacts& Facts(int kind) const { return b.kinds[static_cast<std::size_t>(kind)]; }
    bool ColorRule(const State& s, int index) const;
    bool CanEnter(const State& s, int index, int from) const;
    bool CheckTouchSolution(State& s) const;  // true when it completes the level
    void OpenDoors(State& s, int cell) const;

    const Board& b;
};

char MoveChar(Direction d);       // 'U', 'R', 'D', 'L'
Direction MoveOfChar(char c);     // none for anything else

struct ReplayResult {
    bool completed = false;
    int movesUsed = 0;    // moves taken up to and including the completing one
    int failedAt = -1;    // index of the first refused or unknown move
    std::string message;  // why it did not complete
    State final;
};
ReplayResult Replay(const Board& board, std::string_view moves);

struct SolveOptions {
    std::size_t stateCap = 3'000'000;  // stored states before the exhaustive search gives up
    double timeLimitMs = 0;            // 0: no limit; else the search stops after about this long
    std::optional<State> start;        // where the search begins; the level's start when empty
    const std::atomic<bool>* cancel = nullptr;  // set from another thread to stop the search early
};

struct Solution {
    bool solved = false;
    bool optimal = false;     // found by the exhaustive breadth-first search
    bool exhaustive = false;  // the whole reachable space was searched (so "no solution" is proven)
    bool stopped = false;     // a bound (states, time or cancel) ended the search before an answer
    std::string moves;
    std::size_t states = 0;   // states expanded
    double ms = 0;
};
Solution Solve(const Board& board, const SolveOptions& options = {});

}  // namespace quorvel::solver
