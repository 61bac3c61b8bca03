// Whole-graph measures: forward breadth first over every reachable position, then backward from the
// completing moves, over predecessor lists built from the stored successors.
#include "solver/Graph.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace quorvel::solver {

namespace {

constexpr Direction kMoves[4] = {Direction::up, Direction::right, Direction::down, Direction::left};

// Successor slots hold a position index or one of these.
constexpr uint32_t kRefused = 0xFFFFFFFFu;  // the game refuses the move
constexpr uint32_t kWins = 0xFFFFFFFEu;     // the move completes the level
constexpr uint32_t kUnsafe = 0xFFFFFFFDu;   // open in the game, but its outcome is not modelled
constexpr uint32_t kLastIndex = 0xFFFFFFF0u;
constexpr uint16_t kNever = std::numeric_limits<uint16_t>::max();

int MoveIndex(char c) {
    switch (c) {
        case 'U': return 0;
        case 'R': return 1;
        case 'D': return 2;
        case 'L': return 3;
        default: return -1;
    }
}

template <class T>
std::size_t BytesOf(const std::vector<T>& v) {
    return v.capacity() * sizeof(T);
}

// Every position once, in the order found, behind an open-addressing index that can be dropped once the
// successors are known.
class Positions {
public:
    explicit Positions(int words) : w(static_cast<std::size_t>(words)) { slots.assign(1 << 12, 0); }

    std::pair<uint32_t, bool> Insert(const State& s) {
        if ((count + 1) * 2 > slots.size()) Grow();
        const std::size_t mask = slots.size() - 1;
        std::size_t slot = Hash(s.words.data()) & mask;
        while (slots[slot] != 0) {
            const uint32_t idx = slots[slot] - 1;
            if (std::equal(s.words.begin(), s.words.begin() + w, words.begin() + idx * w)) return {idx, false};
            slot = (slot + 1) & mask;
        }
        slots[slot] = static_cast<uint32_t>(count + 1);
        words.insert(words.end(), s.words.begin(), s.words.begin() + w);
        return {static_cast<uint32_t>(count++), true};
    }
    void Load(std::size_t idx, State& s) const {
        std::copy(words.begin() + idx * w, words.begin() + (idx + 1) * w, s.words.begin());
    }
    int Cell(std::size_t idx) const { return static_cast<int>(words[idx * w] & 0xFFFF); }
    std::size_t Size() const { return count; }
    void DropIndex() { std::vector<uint32_t>().swap(slots); }
    std::size_t Bytes() const { return BytesOf(slots) + BytesOf(words); }

private:
    uint64_t Hash(const uint64_t* p) const {
        uint64_t h = 0x9E3779B97F4A7C15ull;
        for (std::size_t i = 0; i < w; ++i) {  // splitmix64's finaliser over each word
            uint64_t z = p[i] + h;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            h = z ^ (z >> 31);
        }
        return h;
    }
    void Grow() {
        std::vector<uint32_t> bigger(slots.size() * 2, 0);
        const std::size_t mask = bigger.size() - 1;
        for (std::size_t idx = 0; idx < count; ++idx) {
            std::size_t slot = Hash(words.data() + idx * w) & mask;
            while (bigger[slot] != 0) slot = (slot + 1) & mask;
            bigger[slot] = static_cast<uint32_t>(idx + 1);
        }
        slots.swap(bigger);
    }

    std::size_t w;
    std::size_t count = 0;
    std::vector<uint32_t> slots;  // index + 1 per slot, 0 empty
    std::vector<uint64_t> words;
};

// The cells a move passes: the neighbour, every cell of a push chain, and a teleporter's target.
template <class Mark>
void TraceMove(const Board& b, int cell, Direction d, Mark mark) {
    int p = b.Index(cell % b.width + Dir::X(d), cell / b.width + Dir::Y(d));
    mark(p);
    while (b.pushNext[static_cast<std::size_t>(p)] >= 0) {
        p = b.pushNext[static_cast<std::size_t>(p)];
        mark(p);
    }
    const int to = b.destination[static_cast<std::size_t>(p)];
    if (b.cells[static_cast<std::size_t>(p)] == static_cast<int>(TileID::teleporter) && to != 0 && to != p) mark(to);
}

}  // namespace

Measures Measure(const Board& board, std::string_view line, const GraphOptions& options) {
    Measures m;
    const Model model(board);
    auto cancelled = [&] { return options.cancel && options.cancel->load(std::memory_order_relaxed); };
    const std::size_t cap = std::min<std::size_t>(options.stateCap, kLastIndex);

    // 1. Forward: every reachable position, its four successors, and where each distance layer starts.
    Positions positions(board.stateWords);
    std::vector<uint32_t> next;  // four per position, in the order up, right, down, left
    std::vector<uint32_t> layerStart{0};
    positions.Insert(model.Start());
    std::size_t layerEnd = 1;
    State s, out;
    for (std::size_t head = 0; head < positions.Size(); ++head) {
        if ((head & 4095) == 0 && cancelled()) return m;
        if (head == layerEnd) {
            layerStart.push_back(static_cast<uint32_t>(head));
            layerEnd = positions.Size();
        }
        positions.Load(head, s);
        for (Direction d : kMoves) {
            switch (model.Step(s, d, out)) {
                case StepResult::invalid: next.push_back(kRefused); break;
                case StepResult::completed: next.push_back(kWins); break;
                case StepResult::unsafe: next.push_back(kUnsafe); break;
                case StepResult::moved: next.push_back(positions.Insert(out).first); break;
            }
        }
        if (positions.Size() > cap) {
            m.outcome = Measures::Outcome::tooBig;
            m.positions = positions.Size();
            m.bytes = positions.Bytes() + BytesOf(next);
            return m;
        }
    }
    const std::size_t n = positions.Size();
    m.positions = n;
    m.bytes = positions.Bytes() + BytesOf(next) + BytesOf(layerStart);
    positions.DropIndex();

    // 2. Predecessor lists in one array: first counts, then each block filled from its end.
    std::vector<uint32_t> predStart(n + 1, 0);
    for (uint32_t e : next)
        if (e < kLastIndex) ++predStart[e];
    for (std::size_t i = 1; i <= n; ++i) predStart[i] += predStart[i - 1];
    std::vector<uint32_t> pred(predStart[n]);
    for (std::size_t i = 0; i < next.size(); ++i)
        if (next[i] < kLastIndex) pred[--predStart[next[i]]] = static_cast<uint32_t>(i / 4);

    // 3. Backward from the completing moves: fewest moves left to win, kNever where no win is left.
    std::vector<uint16_t> toWin(n, kNever);
    std::vector<uint32_t> queue;
    queue.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k)
            if (next[i * 4 + k] == kWins) {
                toWin[i] = 1;
                queue.push_back(static_cast<uint32_t>(i));
                break;
            }
    for (std::size_t q = 0; q < queue.size(); ++q) {
        const uint32_t t = queue[q];
        if (toWin[t] + 1 >= kNever) {  // a line longer than the counters hold: say so rather than guess
            m.outcome = Measures::Outcome::tooBig;
            return m;
        }
        for (uint32_t j = predStart[t]; j < predStart[t + 1]; ++j)
            if (toWin[pred[j]] == kNever) toWin[pred[j]] = static_cast<uint16_t>(toWin[t] + 1), queue.push_back(pred[j]);
    }
    m.winnable = queue.size();
    m.bytes += BytesOf(predStart) + BytesOf(pred) + BytesOf(toWin) + BytesOf(queue);
    if (cancelled()) return m;
    if (toWin[0] == kNever) {
        m.outcome = Measures::Outcome::noWin;
        return m;
    }
    m.par = toWin[0];

    // 4. Among the lost positions, peel off those whose every move leads to positions already peeled:
    // from them the token is stuck within a known number of moves. What is never peeled can move for ever.
    std::vector<uint8_t> open(n, 0);
    std::vector<uint16_t> toStuck(n, kNever);
    queue.clear();
    for (std::size_t i = 0; i < n; ++i) {
        if (toWin[i] != kNever) continue;
        for (int k = 0; k < 4; ++k) open[i] += next[i * 4 + k] != kRefused;  // an unsafe move is never peeled
        if (open[i] == 0) toStuck[i] = 0, queue.push_back(static_cast<uint32_t>(i));
    }
    for (std::size_t q = 0; q < queue.size(); ++q) {
        const uint32_t t = queue[q];
        for (uint32_t j = predStart[t]; j < predStart[t + 1]; ++j) {
            const uint32_t p = pred[j];
            if (toWin[p] != kNever || --open[p] != 0) continue;
            int most = 0;
            for (int k = 0; k < 4; ++k)
                if (next[p * 4 + k] < kLastIndex) most = std::max<int>(most, toStuck[next[p * 4 + k]]);
            toStuck[p] = static_cast<uint16_t>(std::min(most + 1, kNever - 1));
            queue.push_back(p);
        }
    }
    m.bytes += BytesOf(open) + BytesOf(toStuck);

    // 5. Along the line: open moves, forced steps and the moves that lose.
    if (static_cast<int>(line.size()) != m.par) {
        m.outcome = Measures::Outcome::badLine;
        return m;
    }
    std::size_t cur = 0;
    for (std::size_t step = 0; step < line.size(); ++step) {
        int openMoves = 0;
        for (int k = 0; k < 4; ++k) {
            const uint32_t e = next[cur * 4 + k];
            openMoves += e != kRefused;
            if (e >= kLastIndex || toWin[e] != kNever) continue;
            ++m.mistakes;
            if (toStuck[e] == kNever) ++m.silent;
            else m.stuckAfter = std::max<int>(m.stuckAfter, toStuck[e]);
        }
        m.forcedSteps += openMoves == 1;
        const int k = MoveIndex(line[step]);
        const uint32_t e = k < 0 ? kRefused : next[cur * 4 + static_cast<std::size_t>(k)];
        const bool last = step + 1 == line.size();
        if (last ? e != kWins : (e >= kLastIndex || toWin[e] + 1 != toWin[cur])) {
            m.outcome = Measures::Outcome::badLine;
            return m;
        }
        if (!last) cur = e;
    }

    // 6. Floor that no shortest line crosses: mark the cells of every move that keeps a position on one.
    std::vector<char> used(board.cells.size(), 0);
    used[static_cast<std::size_t>(board.spawn)] = 1;
    auto mark = [&](int c) { used[static_cast<std::size_t>(c)] = 1; };
    for (std::size_t layer = 0; layer < layerStart.size(); ++layer) {
        const std::size_t end = layer + 1 < layerStart.size() ? layerStart[layer + 1] : n;
        for (std::size_t i = layerStart[layer]; i < end; ++i) {
            if (toWin[i] == kNever || layer + toWin[i] != static_cast<std::size_t>(m.par)) continue;
            for (int k = 0; k < 4; ++k) {
                const uint32_t e = next[i * 4 + k];
                if ((e == kWins && toWin[i] == 1) || (e < kLastIndex && toWin[e] + 1 == toWin[i]))
                    TraceMove(board, positions.Cell(i), kMoves[k], mark);
            }
        }
    }
    for (std::size_t c = 0; c < board.cells.size(); ++c) {
        const int kind = board.cells[c];
        if (kind == static_cast<int>(TileID::wall) || kind == static_cast<int>(TileID::doNotDraw)) continue;
        ++m.floorCells;
        m.deadFloorCells += !used[c];
    }
    m.outcome = Measures::Outcome::measured;
    return m;
}

}  // namespace quorvel::solver
