// The board objects with no Player, no flow and no sound player: a stand-in token behind core's player
// interface, and rule hooks and LevelSolved that record what the board asked of the layers above.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Harness.h"
#include "engine/Scene.h"
#include "game/board/LoadScene.h"
#include "game/core/BoardEvents.h"
#include "game/core/IPlayer.h"
#include "game/core/LevelData.h"
#include "game/core/RuleHooks.h"
#include "leveldoc/Level.h"
#include "support/BoardPicture.h"
#include "support/RunFixture.h"

namespace quorvel {
// Positions in a failure: their fields by name.
static void PrintTo(const PlayPosition& p, std::ostream* os) {
    *os << "cell " << p.cell << ", " << ColorName(p.color) << ", keys taken " << ::testing::PrintToString(p.keysTaken)
        << ", doors opened " << ::testing::PrintToString(p.doorsOpened) << ", lit "
        << ::testing::PrintToString(p.litSingles) << " left " << ::testing::PrintToString(p.litLeft) << " right "
        << ::testing::PrintToString(p.litRight) << (p.touchDoorOpen ? ", touch door open" : "");
}

}  // namespace quorvel

namespace quorvel::test {
namespace {

using D = quorvel::Direction;

// Writes down every call the board makes beyond reading the cell, keys and colour.
class StandInToken : public PlayerComponent {
public:
    int x = -1, y = -1, keys = 0;
    TouchColor color = TouchColor::purple;
    D direction = D::none;
    std::vector<D> canMove;
    std::vector<std::string> calls;

    int X() const override { return x; }
    void SetX(int v) override { x = v, calls.push_back("SetX " + std::to_string(v)); }
    int Y() const override { return y; }
    void SetY(int v) override { y = v, calls.push_back("SetY " + std::to_string(v)); }
    int NumKeys() const override { return keys; }
    void SetNumKeys(int v) override { keys = v; }
    TouchColor Color() const override { return color; }
    void SetColor(TouchColor v) override { color = v, calls.push_back(std::string("SetColor ") + ColorName(v)); }
    D Direction() const override { return direction; }
    void SetDirection(D v) override { direction = v; }
    std::vector<D>& CanMove() override { return canMove; }
    engine::GameObject* LeftIndicator() const override { return nullptr; }
    engine::GameObject* RightIndicator() const override { return nullptr; }
    engine::GameObject* UpIndicator() const override { return nullptr; }
    engine::GameObject* DownIndicator() const override { return nullptr; }
    glm::vec2 PushMoveOffset() const override { return glm::vec2(0.f); }
    void SetPushMoveOffset(glm::vec2) override {}
    float PushMoveSpeed() const override { return 0.12f; }
    void SetPushMoveSpeed(float) override {}
    bool PushMoveLockMovement() const override { return false; }
    void SetPushMoveLockMovement(bool) override {}

    bool spawned = true;
    bool Spawned() const override { return spawned; }
    void AddKey() override { ++keys, calls.push_back("AddKey"); }
    void SubtractKey() override { --keys, calls.push_back("SubtractKey"); }
    void SetPosition(int x_in, int y_in) override {
        x = x_in, y = y_in;
        calls.push_back("SetPosition " + std::to_string(x_in) + " " + std::to_string(y_in));
    }
    void StartPushMove(D d) override { calls.push_back(std::string("StartPushMove ") + DirectionName(d)); }
    void DisableIndicators() override { calls.push_back("DisableIndicators"); }
    int DrawOptions() override { return calls.push_back("DrawOptions"), 0; }
    void UpdateTouchCounterText() override { calls.push_back("UpdateTouchCounterText"); }
    bool CanEnter(int, int) override { return true; }
    void LeaveBoard() override { calls.push_back("LeaveBoard"); }
};

struct SeamCase {
    const char* name;
    std::vector<std::string> board;  // one row
    std::vector<Vector2f> links;
    int cell;          // the token starts on cell 0 and is put here after the board's first frame
    bool editor;
    int frames;        // frames run with the token standing there
    std::vector<std::string> calls;
    std::vector<RuleSound> sounds;
    int solved;        // LevelSolved raised this often
};

void PrintTo(const SeamCase& c, std::ostream* os) { *os << c.name; }

const SeamCase SeamCases[] = {
    {"a key is taken once", {"S.k."}, {}, 2, false, 3, {"AddKey"}, {}, 0},
    {"a key door opens beside the token with a key", {"S.D."}, {}, 1, false, 3, {"SubtractKey"}, {}, 0},
    {"a push tile launches the token once", {"S.>."}, {}, 2, false, 3, {"StartPushMove right"}, {RuleSound::push}, 0},
    {"a drop of another colour recolours the token",
     {"S.B."}, {}, 2, false, 3,
     {"SetColor blue", "DisableIndicators", "DrawOptions"}, {RuleSound::colorChange}, 0},
    {"a teleporter sends the token on", {"S0.1"}, {{1, 3}}, 1, false, 3,
     {"SetX 3", "SetY 0", "DisableIndicators"}, {RuleSound::teleport}, 0},
    {"a touch tile lights and solves a level without a goal",
     {"S.u."}, {}, 2, false, 3,
     {"LeaveBoard", "UpdateTouchCounterText"}, {RuleSound::touch, RuleSound::levelComplete}, 1},
    {"a solved touch puzzle with a goal only sounds", {"S.u*"}, {}, 2, false, 3,
     {"UpdateTouchCounterText"}, {RuleSound::touch, RuleSound::touchPuzzleComplete}, 0},
    {"the goal ends the level once", {"S.*."}, {}, 2, false, 4, {"LeaveBoard"}, {RuleSound::levelComplete}, 1},
    {"the goal in the editor sends the token back to the spawn", {".S*."}, {}, 2, true, 1, {"SetPosition 1 0"}, {}, 0},
};

// A one-row board of the real board objects around a stand-in token on cell 0, with hooks that record.
class BoardWithoutPlayer : public RunFixture {
protected:
    void Build(const std::vector<std::string>& row, const std::vector<Vector2f>& links, bool editor) {
        harness = std::make_unique<engine::Harness>(1.f / 60.f);  // its engine resets the run: hooks after it
        RuleHooks& hooks = RuleHooks::Current();
        hooks.PlaySound = [this](RuleSound s) { sounds.push_back(s); };
        hooks.EditorOpen = [editor] { return editor; };
        // As flow answers: shown from the first LevelSolved on.
        hooks.ResultShown = [this] { return !solved.empty(); };
        heard = LevelSolved.Subscribe([this](int moves, float time) { solved.emplace_back(moves, time); });

        Level level;
        level.levelWidth = static_cast<int>(row.front().size());
        level.levelHeight = 1;
        level.levelDataBuffer = CellsOfPicture(row);
        level.teleporterConnections = links;
        level.name = "seam";
        LevelData& data = LevelData::Instance();
        data.TakeLevel(level);
        data.PlayerMoves = 7;
        data.Timer = 2.5f;

        engine::Scene& scene = engine::ActiveScene();
        token = scene.CreateObject("Token")->AddComponent<StandInToken>();
        token->x = 0, token->y = 0;
        token->keys = 1;
        engine::GameObject* root = scene.CreateObject("Board");
        for (int i = 0; i < data.Length(); ++i) {
            const auto t = static_cast<TileID>(data.Item(i));
            if (t == TileID::normal || t == TileID::playerSpawn) continue;
            auto* o = scene.CreateObject(TileName(static_cast<int>(t)), root);
            data.Triggers[i] = o;
            LoadScene::AddTrigger(o, i, i, 0, nullptr);
        }
        LoadScene::ConnectTeleporters();
        harness->Frame();  // the board's first frame: nothing near the token yet
    }
    void TearDown() override {
        LevelSolved.Unsubscribe(heard);
        harness.reset();
        RunFixture::TearDown();
    }

    std::unique_ptr<engine::Harness> harness;
    StandInToken* token = nullptr;
    std::vector<RuleSound> sounds;
    std::vector<std::pair<int, float>> solved;
    engine::Event<int, float>::Handle heard = 0;
};

class BoardSeam : public BoardWithoutPlayer, public ::testing::WithParamInterface<SeamCase> {};

INSTANTIATE_TEST_SUITE_P(Kinds, BoardSeam, ::testing::ValuesIn(SeamCases), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
});

TEST_P(BoardSeam, TheBoardAsksOnlyThroughCore) {
    const SeamCase& c = GetParam();
    Build(c.board, c.links, c.editor);
    EXPECT_TRUE(token->calls.empty()) << ::testing::PrintToString(token->calls);
    token->x = c.cell;
    harness->Frames(c.frames);

    EXPECT_EQ(token->calls, c.calls);
    EXPECT_EQ(sounds, c.sounds);
    ASSERT_EQ(static_cast<int>(solved.size()), c.solved);
    for (const auto& [moves, time] : solved) {
        EXPECT_EQ(moves, 7);
        EXPECT_FLOAT_EQ(time, 2.5f);
    }
}

// Core reads where play stands off the board objects and the token alone: a key taken, a door opened, a
// colour taken from a drop and touch halves lit, each at its cell, and the level as loaded put back.
TEST_F(BoardWithoutPlayer, CoreReadsThePlayPositionThroughItsInterfaces) {
    //     0123456789  (a key, its door, a blue drop, a blue tile, a blue-purple double, the goal)
    Build({"SkD.Bb.c.*"}, {}, false);
    token->keys = 0;
    for (int cell : {1, 3, 4, 5, 6, 7}) {  // the key (the door opens beside it), the drop, both tiles
        token->x = cell;
        harness->Frames(2);
    }
    token->x = 8;
    harness->Frames(2);

    const auto at = LevelData::Instance().CurrentPosition();
    ASSERT_TRUE(at);
    PlayPosition expected;
    expected.cell = 8;
    expected.color = TouchColor::blue;
    expected.keysTaken = {1};
    expected.doorsOpened = {2};
    expected.litSingles = {5};
    expected.litLeft = {7};
    EXPECT_EQ(*at, expected);
    EXPECT_EQ(LevelData::Instance().LevelAsLoaded().levelDataBuffer, CellsOfPicture({"SkD.Bb.c.*"}))
        << "the taken key and the opened door are back in the level as loaded";

    token->spawned = false;
    EXPECT_FALSE(LevelData::Instance().CurrentPosition()) << "no position before the token is on the board";
}

}  // namespace
}  // namespace quorvel::test
