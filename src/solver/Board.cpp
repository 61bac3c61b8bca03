// Compiling a level for the solver: teleporter targets as the game links them, push chains, state layout.
#include "solver/Board.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace quorvel::solver {

namespace {

std::optional<Board> Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return std::nullopt;
}

// Splits an index into column and row for messages: on a board 5 wide, cell 13 becomes (3, 2),
// with row 0 at the bottom.
std::string Cell(const Board& b, int index) {
    return "(" + std::to_string(index % b.width) + ", " + std::to_string(index / b.width) + ")";
}

// An author's link joins two teleporter cells by whole cell indices; the game plays other links too
// (see LinkTeleporters and the model's teleport), but no shipped level should rely on that.
bool LinkEndOk(const Board& b, float v) {
    if (!(v >= 0.0f) || v != std::floor(v) || v >= static_cast<float>(b.cells.size())) return false;
    return b.cells[static_cast<std::size_t>(v)] == static_cast<int>(TileID::teleporter);
}

// Targets exactly as the game sets them up: each teleporter takes the last link that starts on it (its
// end read as the game reads it, a negative end skipped), then one that is named by a single link end and
// has no target sends back along that link.
void LinkTeleporters(Board& b, const std::vector<Vector2f>& links) {
    std::vector<int> teleporters;
    for (int i = 0; i < static_cast<int>(b.cells.size()); ++i)
        if (b.cells[i] == static_cast<int>(TileID::teleporter)) teleporters.push_back(i);
    b.teleporterCount = static_cast<int>(teleporters.size());
    for (int t : teleporters)
        for (const Vector2f& link : links)
            if (const int to = LinkIndex(link.y); link.x == static_cast<float>(t) && to >= 0) b.destination[t] = to;
    std::map<int, int> frequency;
    for (const Vector2f& link : links) {
        ++frequency[LinkIndex(link.x)];
        ++frequency[LinkIndex(link.y)];
    }
    for (int k : teleporters) {
        auto it = frequency.find(k);
        if (it == frequency.end() || it->second != 1 || b.destination[k] != 0) continue;
        for (int k2 : teleporters)
            if (b.destination[k2] == k) b.destination[k] = k2;
    }
}

bool IsTouch(int kind) { return TouchHalvesOf(kind) > 0; }

// TileRow's result is dereferenced unchecked, so pass only kinds from 0 to TileCount - 1, as
// CompileBoard's loop does.
KindFacts FactsOf(int kind) {
    KindFacts f;
    f.pathable = TileRow(kind)->Pathable;
    f.push = PushDirectionOf(kind);
    f.drop = DropColorOf(kind);
    f.halves = TouchHalvesOf(kind);
    f.want[0] = SolutionColorOf(kind, 0);
    f.want[1] = SolutionColorOf(kind, 1);
    return f;
}

}  // namespace

std::optional<Board> CompilePlayable(const Level& level, std::string* error) {
    Board b;
    for (int k = 0; k < TileCount; ++k) b.kinds[static_cast<std::size_t>(k)] = FactsOf(k);
    b.width = level.levelWidth;
    b.height = level.levelHeight;
    b.cells = level.levelDataBuffer;
    const int n = static_cast<int>(b.cells.size());
    if (b.width < 1 || b.height < 1 || static_cast<long long>(b.width) * b.height != n)
        return Fail(error, "The level's cell count does not match its width and height.");
    if (n > 0xFFFF) return Fail(error, "The level has more cells than the solver handles (65535).");
    for (int v : b.cells)
        if (v < 0 || v >= TileCount) return Fail(error, "The level holds a cell value outside the tile kinds.");

    bool spawnSeen = false, touchSeen = false;
    for (int i = 0; i < n; ++i) {
        const int k = b.cells[i];
        if (k == static_cast<int>(TileID::playerSpawn)) b.spawn = i, spawnSeen = true;
        if (k == static_cast<int>(TileID::goal)) b.goalIndex = i, b.hasGoal = true;
        if (k == static_cast<int>(TileID::touchDoor)) b.touchDoor = i;
        if (IsTouch(k)) touchSeen = true;
    }
    if (!spawnSeen) return Fail(error, "The level has no spawn tile.");
    if (b.spawn == 0) return Fail(error, "The level's spawn is on cell 0, where the game does not place the token.");
    b.hasTouchTiles = touchSeen;

    b.destination.assign(n, 0);
    const std::vector<Vector2f> noLinks;
    LinkTeleporters(b, level.teleporterConnections ? *level.teleporterConnections : noLinks);

    // A chain that leaves the board or loops has nowhere to set the token down: the game refuses a move
    // onto it, and so does the model (chainEnd -1).
    b.pushNext.assign(n, -1);
    b.chainEnd.assign(n, -1);
    for (int i = 0; i < n; ++i) {
        if (!IsPushTile(b.cells[i])) continue;
        const Direction d = PushDirectionOf(b.cells[i]);
        const int x = i % b.width + Dir::X(d), y = i / b.width + Dir::Y(d);
        if (b.OnBoard(x, y)) b.pushNext[i] = b.Index(x, y);
    }
    for (int i = 0; i < n; ++i) {
        if (!IsPushTile(b.cells[i])) continue;
        std::set<int> seen;
        int cur = i;
        while (cur >= 0 && IsPushTile(b.cells[cur]) && seen.insert(cur).second) cur = b.pushNext[cur];
        if (cur >= 0 && !IsPushTile(b.cells[cur])) b.chainEnd[i] = cur;
    }
    // State layout: cell (16 bits), colour (3), touch door open (1), then one bit per key, door and
    // single touch tile and two per double tile.
    b.keyBit.assign(n, -1);
    b.doorBit.assign(n, -1);
    b.singleBit.assign(n, -1);
    b.doubleBit.assign(n, -1);
    int bit = 20;
    b.keyBase = bit;
    for (int i = 0; i < n; ++i)
        if (b.cells[i] == static_cast<int>(TileID::key)) b.keyBit[i] = bit++, ++b.keyCount;
    b.doorBase = bit;
    for (int i = 0; i < n; ++i)
        if (b.cells[i] == static_cast<int>(TileID::keyDoor)) b.doorBit[i] = bit++, ++b.doorCount;
    b.singleBase = bit;
    for (int i = 0; i < n; ++i)
        if (TouchHalvesOf(b.cells[i]) == 1) b.singleBit[i] = bit++, ++b.singleCount;
    b.doubleBase = bit;
    for (int i = 0; i < n; ++i)
        if (TouchHalvesOf(b.cells[i]) == 2) b.doubleBit[i] = bit, bit += 2, ++b.doubleCount;
    b.stateBits = bit;
    b.stateWords = (bit + 63) / 64;
    if (b.stateWords > MaxStateWords)
        return Fail(error, "The level has more keys, doors and touch tiles than the solver handles.");

    b.requiredTouch.assign(b.stateWords, 0);
    auto require = [&](int bitIndex) { b.requiredTouch[bitIndex / 64] |= uint64_t{1} << (bitIndex % 64); };
    for (int i = 0; i < n; ++i) {
        if (b.singleBit[i] >= 0 && b.cells[i] != static_cast<int>(TileID::touch)) require(b.singleBit[i]);
        if (b.doubleBit[i] >= 0) require(b.doubleBit[i]), require(b.doubleBit[i] + 1);
    }

    b.adjacentDoors.assign(n, {});
    for (int i = 0; i < n; ++i) {
        const int x = i % b.width, y = i / b.width;
        const int around[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (const auto& c : around)
            if (b.OnBoard(c[0], c[1]) && b.doorBit[b.Index(c[0], c[1])] >= 0) b.adjacentDoors[i].push_back(b.Index(c[0], c[1]));
        std::sort(b.adjacentDoors[i].begin(), b.adjacentDoors[i].end());
    }
    return b;
}

std::optional<Board> CompileBoard(const Level& level, std::string* error) {
    auto b = CompilePlayable(level, error);
    if (!b) return b;
    if (!b->hasGoal && !b->hasTouchTiles)
        return Fail(error, "The level has neither a goal nor a touch tile, so it cannot be completed.");
    if (level.teleporterConnections) {
        const auto& links = *level.teleporterConnections;
        for (std::size_t i = 0; i < links.size(); ++i)
            if (!LinkEndOk(*b, links[i].x) || !LinkEndOk(*b, links[i].y))
                return Fail(error, "Teleporter link " + std::to_string(i) + " (" + FormatFloat(links[i].x) + " -> " +
                                       FormatFloat(links[i].y) + ") does not join two teleporter cells.");
    }
    // The game reads a destination of 0 as "none": a teleporter there sends nowhere and is never reached.
    if (b->cells[0] == static_cast<int>(TileID::teleporter))
        return Fail(error, "A teleporter stands on cell 0 (bottom left), which the game cannot teleport to; move it.");
    const int n = static_cast<int>(b->cells.size());
    for (int i = 0; i < n; ++i)
        if (IsPushTile(b->cells[i]) && b->pushNext[i] < 0)
            return Fail(error, "The push tile at " + Cell(*b, i) + " pushes the token off the board.");
    for (int i = 0; i < n; ++i)
        if (IsPushTile(b->cells[i]) && b->chainEnd[i] < 0)
            return Fail(error, "The push chain from " + Cell(*b, i) + " loops forever.");
    return b;
}

// Reads the raw cells without compiling, so it also answers for a level CompileBoard refuses. A
// double tile sets both touch and dbl: a level with a key and a double gives "key,touch,double".
std::string Mechanics(const Level& level) {
    bool key = false, door = false, push = false, teleport = false, drop = false, touch = false, dbl = false, tdoor = false;
    auto is = [](int k, TileID t) { return k == static_cast<int>(t); };
    for (int k : level.levelDataBuffer) {
        key |= is(k, TileID::key);
        door |= is(k, TileID::keyDoor);
        push |= IsPushTile(k);
        teleport |= is(k, TileID::teleporter);
        drop |= IsDropTile(k);
        touch |= IsTouch(k);
        dbl |= TouchHalvesOf(k) == 2;
        tdoor |= is(k, TileID::touchDoor);
    }
    std::string out;
    auto add = [&](bool on, const char* name) {
        if (!on) return;
        if (!out.empty()) out += ',';
        out += name;
    };
    add(key, "key");
    add(door, "door");
    add(push, "push");
    add(teleport, "teleport");
    add(drop, "drop");
    add(touch, "touch");
    add(dbl, "double");
    add(tdoor, "touchdoor");
    return out;
}

std::string DrawBoard(const Level& level) {
    std::string out;
    const int w = level.levelWidth, h = level.levelHeight;
    const auto& cells = level.levelDataBuffer;
    const int teleporter = static_cast<int>(TileID::teleporter);
    // Cells beyond the stored data read as -1, so a level whose buffer is too short can still be
    // drawn, with "missing cell" in its legend.
    auto kindAt = [&](long i) { return i >= 0 && i < static_cast<long>(cells.size()) ? cells[static_cast<std::size_t>(i)] : -1; };
    // Teleporters take their own digit top row first, as an author draws them in a map source; past ten
    // the digits would repeat, so then every teleporter shows the catalogue's one character.
    std::map<long, char> digit;
    // The size is read before the new entry goes in, so the first teleporter gets '0'. Rows run
    // from h - 1 down because row 0 is the bottom one.
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x)
            if (kindAt(x + long(y) * w) == teleporter) digit.emplace(x + long(y) * w, static_cast<char>('0' + digit.size() % 10));
    const bool numbered = digit.size() <= 10;
    std::set<int> used;
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const long i = x + long(y) * w;
            const int k = kindAt(i);
            used.insert(k);
            out += k == teleporter && numbered ? digit[i] : TileChar(k);
        }
        out += '\n';
    }
    out += "legend:\n";
    for (int k : used) {
        std::string c(1, TileChar(k));
        // Three numbered teleporters are listed as "0-2".
        if (k == teleporter && numbered && digit.size() > 1) c = std::string("0-") + static_cast<char>('0' + digit.size() - 1);
        out += "  " + c + "  " + (k < 0 ? "missing cell" : TileName(k)) + "\n";
    }
    if (level.teleporterConnections && !level.teleporterConnections->empty()) {
        out += "teleporter links (cell x, y; row 0 at the bottom):\n";
        auto cell = [w](float v) {
            // An end that is no whole index is printed as its raw number. The upper limit keeps
            // the cast within a 32-bit long.
            if (!(v >= 0.0f) || v != std::floor(v) || v > 1e9f) return "index " + FormatFloat(v);
            const long i = static_cast<long>(v);
            return "(" + std::to_string(i % w) + ", " + std::to_string(i / w) + ")";
        };
        for (const Vector2f& link : *level.teleporterConnections) out += "  " + cell(link.x) + " -> " + cell(link.y) + "\n";
        // The same links in the picture's digits, as a map source's header writes them.
        std::string named;
        auto digitOf = [&](float v) -> char {
            // The 0 returned here is the null character, not the digit '0', so the first
            // teleporter still counts as found.
            if (!numbered || !(v >= 0.0f) || v != std::floor(v) || v > 1e9f) return 0;
            const auto it = digit.find(static_cast<long>(v));
            return it == digit.end() ? 0 : it->second;
        };
        for (const Vector2f& link : *level.teleporterConnections) {
            const char a = digitOf(link.x), b = digitOf(link.y);
            if (!a || !b) {
                // One end without a digit drops the whole line, since a partial list would read as
                // the complete set of links.
                named.clear();
                break;
            }
            named += std::string(" ") + a + "-" + b;
        }
        if (!named.empty()) out += "  as a map source writes them: links:" + named + "\n";
        // The links as play uses them: a teleporter named once, as a link's second end, sends back.
        if (const auto board = CompileBoard(level, nullptr)) {
            out += "where each teleporter sends the token:\n";
            for (int i = 0; i < static_cast<int>(board->cells.size()); ++i) {
                if (board->cells[i] != teleporter) continue;
                // Here 0 can only mean "no target", because CompileBoard refuses a teleporter on
                // cell 0.
                const int to = board->destination[i];
                out += "  " + cell(float(i)) + " -> " + (to == 0 ? std::string("nowhere") : cell(float(to))) + "\n";
            }
        }
    }
    return out;
}

}  // namespace quorvel::solver
