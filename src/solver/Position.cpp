// Positions of play to packed states and back; the hint is the first move of the search's route.
#include "solver/Position.h"

namespace quorvel::solver {

namespace {

// The layout of a packed state (see CompileBoard): cell in the low 16 bits, colour in the next 3,
// the touch door at bit 19, then the per-cell bits.
void SetBit(State& s, int bit) { s.words[bit / 64] |= uint64_t{1} << (bit % 64); }
bool GetBit(const State& s, int bit) { return (s.words[bit / 64] >> (bit % 64)) & 1; }

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Sets the bit of each listed cell, moved by offset: 0 for an ordinary part or a left half, 1 for
// a right half. A -1 in bits marks a cell of the wrong kind. On failure some bits may already be
// set, so the caller must discard the state, as StateOf does.
bool SetAll(State& s, const std::vector<int>& cells, const std::vector<int>& bits, int offset, const char* what,
            std::string* error) {
    for (int c : cells) {
        if (c < 0 || c >= static_cast<int>(bits.size()) || bits[static_cast<std::size_t>(c)] < 0)
            return Fail(error, "cell " + std::to_string(c) + " is no " + what + " of this board");
        SetBit(s, bits[static_cast<std::size_t>(c)] + offset);
    }
    return true;
}

}  // namespace

std::optional<State> StateOf(const Board& b, const Position& p, std::string* error) {
    const int n = static_cast<int>(b.cells.size());
    // Fail stores the message and the comma drops its false, so the function returns an empty
    // optional.
    if (p.cell < 0 || p.cell >= n) return Fail(error, "the token stands off the board"), std::nullopt;
    const int k = b.cells[static_cast<std::size_t>(p.cell)];
    if (k == static_cast<int>(TileID::wall) || k == static_cast<int>(TileID::doNotDraw))
        return Fail(error, "the token stands on a wall"), std::nullopt;
    const int colour = static_cast<int>(p.color);
    if (colour < 0 || colour > 4) return Fail(error, "the token has no colour"), std::nullopt;
    // Model::HeldKeys takes opened doors from taken keys, so such a state would hold a negative
    // number of keys.
    if (p.doorsOpened.size() > p.keysTaken.size())
        return Fail(error, "more key doors are open than keys were taken"), std::nullopt;
    State s;
    // Cell 37 with colour value 2 packs to 37 + 2 * 65536 = 131109. The range checks above keep
    // either field from spilling into the next.
    s.words[0] = static_cast<uint64_t>(p.cell) | (static_cast<uint64_t>(colour) << 16);
    if (p.touchDoorOpen) {
        if (b.touchDoor < 0) return Fail(error, "the board has no touch door to open"), std::nullopt;
        SetBit(s, 19);
    }
    if (!SetAll(s, p.keysTaken, b.keyBit, 0, "key", error) || !SetAll(s, p.doorsOpened, b.doorBit, 0, "key door", error) ||
        !SetAll(s, p.litSingles, b.singleBit, 0, "single touch tile", error) ||
        !SetAll(s, p.litLeft, b.doubleBit, 0, "double touch tile", error) ||
        !SetAll(s, p.litRight, b.doubleBit, 1, "double touch tile", error))
        return std::nullopt;
    return s;
}

Position PositionOf(const Board& b, const State& s) {
    Position p;
    p.cell = static_cast<int>(s.words[0] & 0xFFFF);
    p.color = static_cast<TouchColor>((s.words[0] >> 16) & 7);
    p.touchDoorOpen = GetBit(s, 19);
    // Cells are visited in ascending order, so each list comes out sorted, whatever order StateOf
    // was given.
    for (int i = 0; i < static_cast<int>(b.cells.size()); ++i) {
        if (b.keyBit[i] >= 0 && GetBit(s, b.keyBit[i])) p.keysTaken.push_back(i);
        if (b.doorBit[i] >= 0 && GetBit(s, b.doorBit[i])) p.doorsOpened.push_back(i);
        if (b.singleBit[i] >= 0 && GetBit(s, b.singleBit[i])) p.litSingles.push_back(i);
        if (b.doubleBit[i] >= 0 && GetBit(s, b.doubleBit[i])) p.litLeft.push_back(i);
        if (b.doubleBit[i] >= 0 && GetBit(s, b.doubleBit[i] + 1)) p.litRight.push_back(i);
    }
    return p;
}

Hint NextMove(const Board& board, const State& from, const SolveOptions& options) {
    SolveOptions o = options;
    // Replaces any start the caller set; the state cap, time limit and cancel flag in the copy
    // still apply.
    o.start = from;
    const Solution s = Solve(board, o);
    Hint h;
    // The route may come from the best-first fallback, in which case optimal stays false and the
    // move leads to a completion but perhaps not by the shortest way.
    if (s.solved && !s.moves.empty()) {
        h.kind = Hint::Kind::move;
        h.move = MoveOfChar(s.moves.front());
        h.route = s.moves;
        h.optimal = s.optimal;
    } else if (s.exhaustive) {
        // Solve sets exhaustive only when breadth-first search ran out of states without reaching
        // its cap; a cancelled, timed-out or capped search without a route leaves the kind
        // unknown.
        h.kind = Hint::Kind::unsolvable;
    }
    return h;
}

}  // namespace quorvel::solver
