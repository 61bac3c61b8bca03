// The game and the solver's model held together on random small boards over every tile kind and link
// shape: after every move the real board objects and token stand where the model says, and on each board
// the model's verdict (par, or no solution) is what a breadth-first search over the game's own moves finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <tuple>

#include "board/BoardFixture.h"
#include "core/PlayFixture.h"
#include "game/play/PlayPosition.h"
#include "solver/Solver.h"
#include "solver/Verify.h"

namespace quorvel::test {
namespace {

using engine::Key;

// ---- Random boards ---------------------------------------------------------------------------------------

// Kinds with weights: mostly floor and walls, every interactive kind now and then.
const std::vector<std::pair<TileID, int>> kPalette = {
    {TileID::normal, 40},        {TileID::wall, 14},          {TileID::key, 5},           {TileID::keyDoor, 5},
    {TileID::teleporter, 8},     {TileID::pushUp, 2},         {TileID::pushRight, 2},     {TileID::pushDown, 2},
    {TileID::pushLeft, 2},       {TileID::dropBlue, 2},       {TileID::dropPink, 2},      {TileID::dropGreen, 2},
    {TileID::dropPurple, 1},     {TileID::touch, 2},          {TileID::touchBlue, 2},     {TileID::touchPink, 1},
    {TileID::touchGreen, 1},     {TileID::touchPurple, 3},    {TileID::touchDouble, 1},   {TileID::touchDoublePurple, 2},
    {TileID::touchDoubleBluePurple, 2}, {TileID::touchDoublePinkBlue, 1}, {TileID::touchDoubleGreenPurple, 1},
    {TileID::touchDoor, 2},      {TileID::goal, 2},           {TileID::doNotDraw, 1},     {TileID::touchReturn, 1},
};

Level RandomBoard(std::mt19937& rng) {
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int total = 0;
    for (const auto& [kind, weight] : kPalette) total += weight;
    Level level;
    level.name = "random";
    level.levelWidth = uniform(2, 6);
    level.levelHeight = uniform(2, 5);
    const int n = level.levelWidth * level.levelHeight;
    level.levelDataBuffer.assign(static_cast<std::size_t>(n), static_cast<int>(TileID::normal));
    for (int& cell : level.levelDataBuffer) {
        int pick = uniform(0, total - 1);
        for (const auto& [kind, weight] : kPalette)
            if ((pick -= weight) < 0) {
                cell = static_cast<int>(kind);
                break;
            }
    }
    level.levelDataBuffer[static_cast<std::size_t>(uniform(1, n - 1))] = static_cast<int>(TileID::playerSpawn);
    if (uniform(0, 2) == 0) level.levelDataBuffer[static_cast<std::size_t>(uniform(0, n - 1))] = static_cast<int>(TileID::goal);

    // Links: pairs, one-way and many-to-one among the teleporters, and now and then an end on a cell
    // without a teleporter or off the board (the level reader refuses ends that are no whole cell index).
    std::vector<int> teleporters;
    for (int i = 0; i < n; ++i)
        if (level.levelDataBuffer[static_cast<std::size_t>(i)] == static_cast<int>(TileID::teleporter)) teleporters.push_back(i);
    std::vector<Vector2f> links;
    auto anyTeleporter = [&] { return teleporters[static_cast<std::size_t>(uniform(0, int(teleporters.size()) - 1))]; };
    if (!teleporters.empty()) {
        const int count = uniform(0, int(teleporters.size()) + 1);
        for (int i = 0; i < count; ++i) {
            const int from = uniform(0, 9) == 0 ? uniform(0, n - 1) : anyTeleporter();
            float to = static_cast<float>(anyTeleporter());
            switch (uniform(0, 9)) {
                case 0: case 1: to = static_cast<float>(uniform(0, n - 1)); break;  // any cell
                case 2: to = static_cast<float>(n + uniform(0, 5)); break;          // off the board
                default: break;
            }
            links.push_back({static_cast<float>(from), to});
        }
    }
    level.teleporterConnections = links;
    return level;
}

std::string Describe(const Level& level) { return WriteLevel(level); }

// ---- The game's board, driven key by key ----------------------------------------------------------------

Key KeyOf(Direction d) {
    switch (d) {
        case Direction::up: return Key::W;
        case Direction::right: return Key::D;
        case Direction::down: return Key::S;
        default: return Key::A;
    }
}

class ModelAgreement : public PlayFixture {
protected:
    // A fresh engine for each board (the fixture's own is made once per test), which resets the run.
    void Begin(const Level& level, bool reversed = false) {
        harness.reset();
        harness = std::make_unique<engine::Harness>(1.f / 60.f);
        engine::Log::SetEcho(false);  // thousands of boards: their completions and warnings are not news
        InstallRuleHooks();
        Build(level);
        Scene().SetReverseUpdateOrder(reversed);
        harness->Frame();
        LoadCompleteEvent.Invoke();
        harness->Frame();
        Settle();
    }
    bool Idle() const {
        return player->direction == Direction::none && player->pushMoveOffset == glm::vec2(0.f) &&
               !player->pushMoveLockMovement;
    }
    // Frames until the token has been idle for a few frames in a row (a teleporter or chained push tile
    // reacts within a frame or two of the token's arrival).
    void Settle() {
        int idle = 0;
        for (int i = 0; i < 2000 && idle < 4; ++i) {
            harness->Frame();
            idle = Idle() ? idle + 1 : 0;
        }
    }
    void Move(Direction d) {
        Step(KeyOf(d));
        Settle();
    }
    void Reset() {
        Step(Key::R);
        Settle();
    }
    bool Done() const { return handler->Completed; }

    // What differs between the game now and the model's state; empty when they agree.
    std::string Differences(const solver::Board& b, const solver::State& s) {
        const solver::Model m(b);
        const LevelData& d = LevelData::Instance();
        std::ostringstream out;
        if (player->x + player->y * d.LevelWidth != m.Cell(s))
            out << "token at (" << player->x << ", " << player->y << "), model at cell " << m.Cell(s) << "; ";
        if (player->color != m.Color(s))
            out << "colour " << int(player->color) << ", model " << int(m.Color(s)) << "; ";
        if (player->numKeys != m.HeldKeys(s)) out << "keys " << player->numKeys << ", model " << m.HeldKeys(s) << "; ";
        for (int i = 0; i < d.Length(); ++i) {
            if (d.Item(i) != m.Kind(s, i)) out << "cell " << i << " holds " << d.Item(i) << ", model " << m.Kind(s, i) << "; ";
            const int x = i % d.LevelWidth, y = i / d.LevelWidth;
            if (const auto* t = At<TouchTile>(x, y); t && t->Lit != m.Lit(s, i))
                out << "touch tile " << i << " lit " << t->Lit << "; ";
            if (const auto* t = At<TouchTileDouble>(x, y); t && (t->LeftLit != m.Lit(s, i, 0) || t->RightLit != m.Lit(s, i, 1)))
                out << "double tile " << i << " halves " << t->LeftLit << t->RightLit << ", model " << m.Lit(s, i, 0)
                    << m.Lit(s, i, 1) << "; ";
        }
        return out.str();
    }

    // The shortest number of moves to a completion found by playing the game itself, breadth first over
    // the positions it shows (each reached again by a reset and its moves); -1 when none is left.
    int GameBreadthFirst(const solver::Board& b, std::size_t cap, bool* capped) {
        const solver::Model m(b);
        std::map<std::string, std::string> seen;  // the game's position -> the moves that reach it
        std::vector<std::string> frontier = {""};
        auto position = [&] {
            std::ostringstream key;
            key << player->x << ',' << player->y << ',' << int(player->color) << ',' << player->numKeys << ':';
            const LevelData& d = LevelData::Instance();
            for (int i = 0; i < d.Length(); ++i) {
                key << d.Item(i);
                const int x = i % d.LevelWidth, y = i / d.LevelWidth;
                if (const auto* t = At<TouchTile>(x, y)) key << (t->Lit ? '*' : '-');
                if (const auto* t = At<TouchTileDouble>(x, y)) key << (t->LeftLit ? '*' : '-') << (t->RightLit ? '*' : '-');
                key << ' ';
            }
            return key.str();
        };
        seen[position()] = "";
        for (int depth = 0; !frontier.empty(); ++depth) {
            std::vector<std::string> next;
            for (const std::string& path : frontier) {
                for (Direction dir : {Direction::up, Direction::right, Direction::down, Direction::left}) {
                    Reset();
                    for (char c : path) Move(solver::MoveOfChar(c));
                    const int before = LevelData::Instance().PlayerMoves;
                    Move(dir);
                    if (Done()) {
                        Begin(lastLevel);  // completion hides the board; start the next probe afresh
                        return depth + 1;
                    }
                    if (LevelData::Instance().PlayerMoves == before) continue;  // refused
                    const std::string at = position();
                    if (seen.count(at)) continue;
                    if (seen.size() >= cap) {
                        *capped = true;
                        return -1;
                    }
                    seen[at] = path + solver::MoveChar(dir);
                    next.push_back(seen[at]);
                }
            }
            frontier = std::move(next);
        }
        (void)m;
        return -1;
    }

    Level lastLevel;
};

// Boards the model cannot bring to rest (a teleporter into a push chain that leads back to it) bounce the
// game's token for ever too; they are left out, as is a board the model refuses outright.
bool ModelCanRun(const solver::Board& b) {
    const solver::Model m(b);
    solver::State start = m.Start(), next;
    std::set<std::vector<uint64_t>> seen;
    std::vector<solver::State> open = {start};
    while (!open.empty() && seen.size() < 4000) {
        const solver::State s = open.back();
        open.pop_back();
        if (!seen.insert(std::vector<uint64_t>(s.words.begin(), s.words.begin() + b.stateWords)).second) continue;
        for (Direction d : {Direction::up, Direction::right, Direction::down, Direction::left}) {
            const auto r = m.Step(s, d, next);
            if (r == solver::StepResult::unsafe) return false;
            if (r == solver::StepResult::moved) open.push_back(next);
        }
    }
    return seen.size() < 4000;
}

// Random walks: after every move (and now and then a reset) the game and the model stand in one place, in
// either order of running the token and the board objects. Seeds in blocks, so that the suite runs the
// blocks side by side.
class RandomWalks : public ModelAgreement, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(RandomWalks, GameAndModelAgreeAfterEveryMove) {
    constexpr int kBoardsPerBlock = 500;
    const auto [block, reversed] = GetParam();
    int played = 0;
    for (int seed = block * kBoardsPerBlock; seed < (block + 1) * kBoardsPerBlock; ++seed) {
        std::mt19937 rng(static_cast<unsigned>(seed));
        const Level level = RandomBoard(rng);
        const auto b = solver::CompilePlayable(level, nullptr);
        if (!b || !ModelCanRun(*b)) continue;
        ++played;
        const solver::Model m(*b);
        solver::State s = m.Start();
        Begin(level, reversed);
        ASSERT_EQ(Differences(*b, s), "") << "seed " << seed << " at the start\n" << Describe(level);
        std::string moves;
        for (int step = 0; step < 40 && !Done(); ++step) {
            if (std::uniform_int_distribution<int>(0, 15)(rng) == 0) {
                Reset();
                moves += 'X';
                s = m.Start();
            } else {
                const auto dir = static_cast<Direction>(std::uniform_int_distribution<int>(0, 3)(rng));
                solver::State next;
                const auto r = m.Step(s, dir, next);
                const int before = LevelData::Instance().PlayerMoves;
                Move(dir);
                moves += solver::MoveChar(dir);
                if (r == solver::StepResult::completed) {
                    ASSERT_TRUE(Done()) << "seed " << seed << ": the model completes after " << moves << "\n" << Describe(level);
                    break;
                }
                ASSERT_FALSE(Done()) << "seed " << seed << ": the game completes after " << moves << "\n" << Describe(level);
                if (r == solver::StepResult::invalid) {
                    ASSERT_EQ(LevelData::Instance().PlayerMoves, before)
                        << "seed " << seed << ": the game takes a move the model refuses, after " << moves << "\n" << Describe(level);
                    continue;
                }
                ASSERT_EQ(LevelData::Instance().PlayerMoves, before + 1)
                    << "seed " << seed << ": the game refuses a move the model takes, after " << moves << "\n" << Describe(level);
                s = next;
            }
            ASSERT_EQ(Differences(*b, s), "") << "seed " << seed << " after " << moves << "\n" << Describe(level);
        }
    }
    EXPECT_GT(played, kBoardsPerBlock / 2);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomWalks, ::testing::Combine(::testing::Range(0, 8), ::testing::Bool()),
                         [](const auto& info) {
                             return "Block" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "Reversed" : "Creation");
                         });

// Verdicts: the model's par, or its proof that nothing is left, against the game's own breadth-first search.
class Verdicts : public ModelAgreement, public ::testing::WithParamInterface<int> {};

TEST_P(Verdicts, ModelParIsTheGamesShortestSolution) {
    constexpr int kBoardsPerBlock = 150;
    int compared = 0;
    for (int seed = GetParam() * kBoardsPerBlock; seed < (GetParam() + 1) * kBoardsPerBlock; ++seed) {
        std::mt19937 rng(static_cast<unsigned>(1'000'000 + seed));
        const Level level = RandomBoard(rng);
        const auto b = solver::CompilePlayable(level, nullptr);
        if (!b || !ModelCanRun(*b)) continue;
        solver::SolveOptions options;
        options.stateCap = 400;
        const solver::Solution answer = solver::Solve(*b, options);
        if (!answer.optimal && !answer.exhaustive) continue;  // too big to compare here
        lastLevel = level;
        Begin(level);
        bool capped = false;
        const int par = GameBreadthFirst(*b, 400, &capped);
        if (capped) continue;
        ++compared;
        EXPECT_EQ(par, answer.solved ? static_cast<int>(answer.moves.size()) : -1)
            << "seed " << seed << ": the model says " << (answer.solved ? answer.moves : "no solution") << "\n"
            << Describe(level);
    }
    EXPECT_GT(compared, kBoardsPerBlock / 3);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Verdicts, ::testing::Range(0, 8));

// Boards the random walks once found the game and the model apart on, replayed in both orders: one key
// beside two doors after a reset had revived them (the revived door ran last and opened first), and a
// teleporter that sent the token back onto the double tile it had just left (in reversed order the tile
// never saw it go, so the arrival was lost).
struct KeptWalk {
    const char* level;
    const char* moves;  // U D L R moves, X resets
};
const KeptWalk kKeptWalks[] = {
    {R"({"levelDataBuffer":[2,2,4,3,4,1,17,1,0,5],"teleporterConnections":[],"name":"random","levelWidth":5,"levelHeight":2})",
     "LURXLUDLURLXD"},
    {R"({"levelDataBuffer":[1,1,2,1,0,10,1,23,14,4,3,4,1,1,14,2,2,23,15,1,1,1,33,2,2,9,19,2,28,1],"teleporterConnections":[],"name":"random","levelWidth":6,"levelHeight":5})",
     "RRULRUUUULRUUXU"},
    {R"({"levelDataBuffer":[16,6,23,6,0,6,1,18],"teleporterConnections":[{"x":3.0,"y":1.0},{"x":3.0,"y":1.0},{"x":3.0,"y":2.0}],"name":"random","levelWidth":4,"levelHeight":2})",
     "UUDUXULLULRLRLRXLDRDDUDDULLRDRR"},
};

class KeptWalks : public ModelAgreement, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(KeptWalks, GameAndModelAgreeAfterEveryMove) {
    const auto [which, reversed] = GetParam();
    const KeptWalk& walk = kKeptWalks[which];
    const auto level = ParseLevel(walk.level, nullptr);
    ASSERT_TRUE(level);
    const auto b = solver::CompilePlayable(*level, nullptr);
    ASSERT_TRUE(b);
    const solver::Model m(*b);
    solver::State s = m.Start();
    Begin(*level, reversed);
    std::string done;
    for (const char c : std::string(walk.moves)) {
        done += c;
        if (c == 'X') {
            Reset();
            s = m.Start();
        } else {
            solver::State next;
            const auto r = m.Step(s, solver::MoveOfChar(c), next);
            Move(solver::MoveOfChar(c));
            ASSERT_EQ(Done(), r == solver::StepResult::completed) << done;
            if (Done()) break;
            if (r == solver::StepResult::moved) s = next;
        }
        ASSERT_EQ(Differences(*b, s), "") << "after " << done;
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, KeptWalks, ::testing::Combine(::testing::Range(0, 3), ::testing::Bool()));

// ---- The boards that once set the two apart --------------------------------------------------------------

// A key door beside a teleporter, reached with a key: the teleporter sends the token on before the door
// can count it there, and the way back through the return link opens it. The solver once refused the move
// onto the teleporter and called the level unsolvable, and the hint said so.
const char* const kBeside =
    R"({"levelDataBuffer":[2,2,2,2,2,2,2,2,2,0,3,6,2,6,1,2,2,2,2,4,2,2,2,2,2,2,2,5,2,2,2,2],"teleporterConnections":[{"x":11.0,"y":13.0}],"name":"Beside","levelWidth":8,"levelHeight":4})";
// A link from a teleporter to the goal, a cell without a teleporter: the token is sent there.
const char* const kToGoal =
    R"({"levelDataBuffer":[2,2,2,2,2,2,0,6,2,5,2,2,2,2,2],"teleporterConnections":[{"x":7.0,"y":9.0}],"name":"ToGoal","levelWidth":5,"levelHeight":3})";

using FixtureBoards = BoardScene;

TEST_F(FixtureBoards, KeyDoorBesideATeleporterIsSolvedAlike) {
    const solver::LevelReport report = solver::VerifyText("Beside", kBeside);
    ASSERT_EQ(report.status, solver::LevelReport::Status::ok) << report.Line();
    EXPECT_EQ(report.solution.moves.size(), 6u) << report.solution.moves;
    EXPECT_TRUE(report.solution.optimal);

    Play(kBeside);
    // What the hint searches from: the live board at the start.
    const auto snapshot = SnapshotOfPlay();
    ASSERT_TRUE(snapshot);
    solver::SolveOptions options;
    options.start = snapshot->state;
    EXPECT_EQ(solver::Solve(snapshot->board, options).moves, report.solution.moves);
    Moves(report.solution.moves);
    EXPECT_TRUE(Completed()) << report.solution.moves;
    EXPECT_EQ(Level().PlayerMoves, 6);
}

TEST_F(FixtureBoards, LinkToTheGoalSendsTheTokenThere) {
    const auto level = ParseLevel(kToGoal, nullptr);
    ASSERT_TRUE(level);
    const auto b = solver::CompilePlayable(*level, nullptr);
    ASSERT_TRUE(b);
    const solver::Solution answer = solver::Solve(*b);
    EXPECT_EQ(answer.moves, "R");
    // The level tools still tell an author that the link ends on no teleporter.
    const solver::LevelReport report = solver::VerifyText("ToGoal", kToGoal);
    EXPECT_NE(report.reason.find("does not join two teleporter cells"), std::string::npos) << report.Line();

    Play(kToGoal);
    Moves("R");
    EXPECT_TRUE(Completed());
}

}  // namespace
}  // namespace quorvel::test
