// The search model follows the game's per-arrival rules; breadth-first search proves par, best-first backs it up.
#include "solver/Solver.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <deque>
#include <limits>
#include <queue>
#include <tuple>
#include <vector>

namespace quorvel::solver {

namespace {
constexpr int kind(TileID t) { return static_cast<int>(t); }
constexpr Direction kMoves[4] = {Direction::up, Direction::right, Direction::down, Direction::left};
}  // namespace

State Model::Start() const {
    State s;
    SetCell(s, b.spawn);
    SetColor(s, TouchColor::purple);  // the token starts every level purple
    return s;
}

int Model::Kind(const State& s, int index) const {
    const int k = b.cells[static_cast<std::size_t>(index)];
    if (b.keyBit[index] >= 0 && Get(s, b.keyBit[index])) return kind(TileID::normal);
    if (b.doorBit[index] >= 0 && Get(s, b.doorBit[index])) return kind(TileID::normal);
    if (index == b.touchDoor && TouchDoorOpen(s)) return kind(TileID::normal);
    return k;
}

bool Model::Lit(const State& s, int index, int half) const {
    if (b.singleBit[index] >= 0) return Get(s, b.singleBit[index]);
    if (b.doubleBit[index] >= 0) return Get(s, b.doubleBit[index] + half);
    return false;
}

int Model::HeldKeys(const State& s) const {
    int held = 0;
    for (int i = 0; i < b.keyCount; ++i) held += Get(s, b.keyBase + i);
    for (int i = 0; i < b.doorCount; ++i) held -= Get(s, b.doorBase + i);
    return held;
}

// Coloured single tiles take only their own colour while dark; coloured doubles need a dark half
// of the token's colour. Everything else, the uncoloured touch kinds included, passes.
bool Model::ColorRule(const State& s, int index) const {
    const KindFacts& f = Facts(b.cells[static_cast<std::size_t>(index)]);
    if (f.want[0] == TouchColor::off) return true;
    const TouchColor c = Color(s);
    if (f.halves == 1) return f.want[0] == c && !Get(s, b.singleBit[index]);
    const int bit = b.doubleBit[index];
    return (f.want[0] == c && !Get(s, bit)) || (f.want[1] == c && !Get(s, bit + 1));
}

bool Model::CheckTouchSolution(State& s) const {
    for (int w = 0; w < b.stateWords; ++w)
        if ((s.words[w] & b.requiredTouch[w]) != b.requiredTouch[w]) return false;
    if (b.touchDoor >= 0) Set(s, 19);
    return b.goalIndex == 0;  // a level without a goal ends with its touch puzzle
}

// Key doors open while the token stands orthogonally next to them with a key, lowest cell first.
void Model::OpenDoors(State& s, int cell) const {
    const auto& doors = b.adjacentDoors[static_cast<std::size_t>(cell)];
    if (doors.empty()) return;
    int held = HeldKeys(s);
    for (int d : doors) {
        if (held <= 0) return;
        if (!Get(s, b.doorBit[d])) Set(s, b.doorBit[d]), --held;
    }
}

// What a move onto the cell checks, seen from the cell the token comes from: a kind it may stand on, the
// colour rule, and for a push tile a slide that lands on a cell the colour rule allows and not back where
// the token started (unless it started on a teleporter). A teleporter's link to a cell without a
// teleporter puts the token there only when this holds too.
bool Model::CanEnter(const State& s, int index, int from) const {
    const int k = Kind(s, index);
    if (!Facts(k).pathable || !ColorRule(s, index)) return false;
    if (Facts(k).push == Direction::none) return true;
    const int end = b.chainEnd[index];
    if (end < 0 || !ColorRule(s, end)) return false;
    return end != from || Kind(s, from) == kind(TileID::teleporter);
}

StepResult Model::Step(const State& s, Direction d, State& out) const {
    const int c = Cell(s);
    const int nx = c % b.width + Dir::X(d), ny = c / b.width + Dir::Y(d);
    if (!b.OnBoard(nx, ny)) return StepResult::invalid;
    const int n = b.Index(nx, ny);
    if (!CanEnter(s, n, c)) return StepResult::invalid;

    out = s;
    int p = n;
    int teleports = 0;
    for (;;) {
        SetCell(out, p);
        const int kp = Kind(out, p);
        const KindFacts& f = Facts(kp);
        if (f.push != Direction::none) {  // the token rests on each push tile for the length of one slide
            OpenDoors(out, p);
            p = b.pushNext[p];
            continue;
        }
        if (kp == kind(TileID::goal)) return StepResult::completed;
        if (kp == kind(TileID::key)) {
            Set(out, b.keyBit[p]);
        } else if (kp == kind(TileID::teleporter)) {
            // The teleporter sends the token on before a key door beside it can count it there.
            const int dest = b.destination[p];
            const int cells = static_cast<int>(b.cells.size());
            if (dest != 0 && dest != p && dest < cells) {
                if (b.cells[dest] == kind(TileID::teleporter)) {
                    p = dest;  // the target is marked occupied and does not send the token on
                    SetCell(out, p);
                } else if (CanEnter(out, dest, p)) {
                    // A link to a cell without a teleporter: the token arrives there as after a move. Links
                    // into push chains can bounce the token between teleporters for ever; such a move
                    // never comes to rest.
                    if (++teleports > b.teleporterCount * (b.doorCount + 1)) return StepResult::unsafe;
                    p = dest;
                    continue;
                }
                // Otherwise (a wall, a shut door, a colour the cell refuses, off the board) it stays.
            }
        } else if (f.drop != TouchColor::off) {
            SetColor(out, f.drop);
        } else if (f.halves == 1) {
            const int bit = b.singleBit[p];
            if (!Get(out, bit)) {
                Set(out, bit);
                if (CheckTouchSolution(out)) return StepResult::completed;
            }
        } else if (f.halves == 2) {
            const int bit = b.doubleBit[p];
            const bool left = Get(out, bit), right = Get(out, bit + 1);
            if (!(left && right)) {
                const TouchColor col = Color(out);
                const TouchColor s0 = f.want[0], s1 = f.want[1];
                if (left && col == s1) Set(out, bit + 1);
                else if (!left && right && col == s0) Set(out, bit);
                else if (col == s0 && !left) Set(out, bit);
                else if (col == s1 && !right) Set(out, bit + 1);
                // Only a visit to a half-lit tile asks whether the puzzle is solved.
                if ((left || right) && CheckTouchSolution(out)) return StepResult::completed;
            }
        }
        OpenDoors(out, p);
        return StepResult::moved;
    }
}

char MoveChar(Direction d) {
    switch (d) {
        case Direction::up: return 'U';
        case Direction::right: return 'R';
        case Direction::down: return 'D';
        case Direction::left: return 'L';
        default: return '?';
    }
}

Direction MoveOfChar(char c) {
    switch (c) {
        case 'U': return Direction::up;
        case 'R': return Direction::right;
        case 'D': return Direction::down;
        case 'L': return Direction::left;
        default: return Direction::none;
    }
}

ReplayResult Replay(const Board& board, std::string_view moves) {
    Model model(board);
    ReplayResult r;
    r.final = model.Start();
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Direction d = MoveOfChar(moves[i]);
        if (d == Direction::none) {
            r.failedAt = static_cast<int>(i);
            r.message = std::string("unknown move '") + moves[i] + "' at " + std::to_string(i + 1);
            return r;
        }
        State next;
        const StepResult step = model.Step(r.final, d, next);
        if (step == StepResult::invalid || step == StepResult::unsafe) {
            r.failedAt = static_cast<int>(i);
            r.message = "move " + std::to_string(i + 1) + " (" + moves[i] + ") is " +
                        (step == StepResult::invalid ? "not allowed" : "never comes to rest");
            return r;
        }
        r.final = next;
        r.movesUsed = static_cast<int>(i + 1);
        if (step == StepResult::completed) {
            r.completed = true;
            return r;
        }
    }
    r.message = "the moves end before the level is complete";
    return r;
}

namespace {

// Packed states in one arena with an open-addressing index, so millions fit in little memory. States of
// one word (most levels) keep 8 bits of their hash in the top of the slot, beside an index of 24 bits: a
// probe then reads the arena only for the slot that is almost surely the state itself, and the index
// costs no more than the plain one.
class StateStore {
public:
    // The most states a store of one-word states can hold (its index has 24 bits, 0 meaning empty).
    static constexpr std::size_t kTaggedLimit = (std::size_t{1} << 24) - 1;

    explicit StateStore(int words) : w(static_cast<std::size_t>(words)) { slots.assign(1 << 10, 0); }

    // Index of the state and whether it was new.
    std::pair<uint32_t, bool> Insert(const State& s, uint32_t parent, uint8_t move) {
        if ((count + 1) * 2 > Capacity()) Grow();
        const uint64_t h = Hash(s.words.data());
        std::size_t slot;
        if (w == 1) {
            const std::size_t mask = slots.size() - 1;
            const uint32_t tag = Tag(h);
            slot = h & mask;
            while (slots[slot] != 0) {
                const uint32_t entry = slots[slot];
                const uint32_t idx = (entry & kIndexMask) - 1;
                if ((entry & ~kIndexMask) == tag && data[idx] == s.words[0]) return {idx, false};
                slot = (slot + 1) & mask;
            }
            slots[slot] = tag | static_cast<uint32_t>(count + 1);
        } else {
            const std::size_t mask = slots.size() - 1;
            slot = h & mask;
            while (slots[slot] != 0) {
                const uint32_t idx = slots[slot] - 1;
                if (std::equal(s.words.begin(), s.words.begin() + w, data.begin() + idx * w)) return {idx, false};
                slot = (slot + 1) & mask;
            }
            slots[slot] = static_cast<uint32_t>(count + 1);
        }
        const auto idx = static_cast<uint32_t>(count++);
        data.insert(data.end(), s.words.begin(), s.words.begin() + w);
        parents.push_back(parent);
        moves.push_back(move);
        return {idx, true};
    }

    void Load(uint32_t idx, State& s) const {
        std::copy(data.begin() + idx * w, data.begin() + (idx + 1) * w, s.words.begin());
    }
    std::size_t Size() const { return count; }

    std::string PathTo(uint32_t idx) const {
        std::string path;
        while (parents[idx] != kRoot) path += static_cast<char>(moves[idx]), idx = parents[idx];
        std::reverse(path.begin(), path.end());
        return path;
    }

    static constexpr uint32_t kRoot = std::numeric_limits<uint32_t>::max();

private:
    static constexpr uint32_t kIndexMask = 0x00FFFFFFu;
    static uint32_t Tag(uint64_t h) { return static_cast<uint32_t>(h >> 56) << 24; }
    std::size_t Capacity() const { return slots.size(); }
    uint64_t Hash(const uint64_t* words) const {
        if (w == 1) {  // the splitmix64 finaliser: states differing in a bit or two still spread apart
            uint64_t z = words[0];
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            return z ^ (z >> 31);
        }
        uint64_t h = 0x9E3779B97F4A7C15ull;
        for (std::size_t i = 0; i < w; ++i) {
            h ^= words[i] + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
            h *= 0xBF58476D1CE4E5B9ull;
            h ^= h >> 31;
        }
        return h;
    }
    void Grow() {
        std::vector<uint32_t> bigger(slots.size() * 2, 0);
        const std::size_t mask = bigger.size() - 1;
        for (std::size_t idx = 0; idx < count; ++idx) {
            const uint64_t h = Hash(data.data() + idx * w);
            std::size_t slot = h & mask;
            while (bigger[slot] != 0) slot = (slot + 1) & mask;
            bigger[slot] = (w == 1 ? Tag(h) : 0) | static_cast<uint32_t>(idx + 1);
        }
        slots.swap(bigger);
    }

    std::size_t w;
    std::size_t count = 0;
    // Per slot the index + 1, 0 empty; for one-word states the top 8 bits hold the hash's tag instead.
    std::vector<uint32_t> slots;
    std::vector<uint64_t> data;
    std::vector<uint32_t> parents;
    std::vector<uint8_t> moves;
};

// Never let one level take more than this much memory, whatever the cap says.
constexpr std::size_t kMemoryBudget = 384u << 20;

std::size_t EffectiveCap(const Board& b, std::size_t cap) {
    // The state, its parent and move, and its share of the index.
    const std::size_t perState = static_cast<std::size_t>(b.stateWords) * 8 + 5 + 16;
    const std::size_t most = b.stateWords == 1 ? std::min(kMemoryBudget / perState, StateStore::kTaggedLimit)
                                               : kMemoryBudget / perState;
    return std::max<std::size_t>(1, std::min(cap, most));
}

// Walking distance to the goal over every cell a token could ever stand on, for the fallback's estimate.
std::vector<int> GoalDistance(const Board& b) {
    std::vector<int> dist(b.cells.size(), 1 << 20);
    if (!b.hasGoal) return std::vector<int>(b.cells.size(), 0);
    std::deque<int> open{b.goalIndex};
    dist[b.goalIndex] = 0;
    while (!open.empty()) {
        const int c = open.front();
        open.pop_front();
        for (Direction d : kMoves) {
            const int x = c % b.width + Dir::X(d), y = c / b.width + Dir::Y(d);
            if (!b.OnBoard(x, y)) continue;
            const int n = b.Index(x, y), k = b.cells[n];
            if (k == kind(TileID::wall) || k == kind(TileID::doNotDraw) || dist[n] <= dist[c] + 1) continue;
            dist[n] = dist[c] + 1;
            open.push_back(n);
        }
    }
    return dist;
}

int TouchLeft(const Board& b, const State& s) {
    int left = 0;
    for (int w = 0; w < b.stateWords; ++w) left += std::popcount(b.requiredTouch[w] & ~s.words[w]);
    return left;
}

}  // namespace

Solution Solve(const Board& board, const SolveOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    auto finish = [&](Solution s) {
        s.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        return s;
    };
    const Model model(board);
    const std::size_t cap = EffectiveCap(board, options.stateCap);
    const State start = options.start ? *options.start : model.Start();
    Solution result;
    // The clock and the cancel flag are read every few thousand states: cheap, and still prompt.
    auto outOfBounds = [&] {
        if ((result.states & 4095) != 0) return false;
        if (options.cancel && options.cancel->load(std::memory_order_relaxed)) return true;
        return options.timeLimitMs > 0 &&
               std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count() >
                   options.timeLimitMs;
    };
    auto stop = [&] {
        result.stopped = true;
        return finish(result);
    };

    {  // Breadth first over counted moves: the first completion found is the fewest moves.
        StateStore store(board.stateWords);
        store.Insert(start, StateStore::kRoot, 0);
        State s, next;
        bool capped = false;
        for (uint32_t head = 0; head < store.Size(); ++head) {
            if (outOfBounds()) return stop();
            store.Load(head, s);
            ++result.states;
            for (Direction d : kMoves) {
                const StepResult r = model.Step(s, d, next);
                if (r == StepResult::completed) {
                    result.solved = result.optimal = true;
                    result.moves = store.PathTo(head) + MoveChar(d);
                    return finish(result);
                }
                if (r != StepResult::moved) continue;
                if (store.Size() >= cap) {
                    capped = true;
                    break;
                }
                store.Insert(next, head, static_cast<uint8_t>(MoveChar(d)));
            }
            if (capped) break;
        }
        if (!capped) {
            result.exhaustive = true;
            return finish(result);
        }
    }

    // Too many states to prove par: look for any solution, nearest to done first.
    const std::vector<int> goalDist = GoalDistance(board);
    StateStore store(board.stateWords);
    using Entry = std::tuple<int, uint32_t, uint32_t>;  // estimate, depth, index
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    auto estimate = [&](const State& st, uint32_t g) {
        return static_cast<int>(g) + 3 * (2 * TouchLeft(board, st) + goalDist[static_cast<std::size_t>(model.Cell(st))]);
    };
    store.Insert(start, StateStore::kRoot, 0);
    open.emplace(estimate(start, 0), 0, 0);
    State s, next;
    bool capped = false;
    while (!open.empty()) {
        if (outOfBounds()) return stop();
        const auto [estimateOfTop, g, idx] = open.top();
        (void)estimateOfTop;
        open.pop();
        store.Load(idx, s);
        ++result.states;
        for (Direction d : kMoves) {
            const StepResult r = model.Step(s, d, next);
            if (r == StepResult::completed) {
                result.solved = true;
                result.moves = store.PathTo(idx) + MoveChar(d);
                return finish(result);
            }
            if (r != StepResult::moved) continue;
            if (store.Size() >= cap) {
                capped = true;
                continue;
            }
            const auto [ni, fresh] = store.Insert(next, idx, static_cast<uint8_t>(MoveChar(d)));
            if (!fresh) continue;
            open.emplace(estimate(next, g + 1), g + 1, ni);
        }
    }
    result.stopped = capped;
    return finish(result);
}

}  // namespace quorvel::solver
