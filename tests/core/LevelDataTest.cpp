// Level state: geometry, cell queries, walkability, stacks, teleporter links, consumed triggers, level
// change and loading (including every kind of bad document).
#include <gtest/gtest.h>

#include "core/PlayFixture.h"
#include "game/core/LevelNameData.h"
#include "game/core/SceneNames.h"

namespace quorvel::test {
namespace {

using LevelDataTest = PlayFixture;

// With 8 rows a cell is 1/8 = 0.125 wide. The board's corner lies at minus half its extent: x =
// -(10 * 0.125) / 2 = -0.625 and y = -(8 * 0.125) / 2 = -0.5.
TEST_F(LevelDataTest, GeometryFollowsTheHeight) {
    Load(std::vector<std::string>(8, std::string(10, '.')));
    const LevelData& d = LevelData::Instance();
    EXPECT_FLOAT_EQ(d.TileScale(), 0.125f);
    EXPECT_FLOAT_EQ(d.HalfTileScale(), 0.0625f);
    EXPECT_FLOAT_EQ(d.BoardSize.x, -0.625f);
    EXPECT_FLOAT_EQ(d.BoardSize.y, -0.5f);
    EXPECT_FLOAT_EQ(d.BoardSize.z, 0.f);
    // The centre of cell (0, 0) is the corner plus half a cell: -0.625 + 0.0625 = -0.5625. A cell
    // n columns further adds n * 0.125.
    EXPECT_FLOAT_EQ(d.BoardSize.x + 0 * d.TileScale() + d.HalfTileScale(), -0.5625f);
    EXPECT_FLOAT_EQ(d.BoardSize.y + 0 * d.TileScale() + d.HalfTileScale(), -0.4375f);
    EXPECT_EQ(d.Length(), 80);
}

TEST_F(LevelDataTest, CellQueriesAtAndBeyondTheEdges) {
    // The last row drawn is y = 0, so the buffer starts with "S.*": the spawn is cell 0, the goal
    // cell 2 and the key cell 1 + 1 * 3 = 4.
    Load({"#..",
          ".k.",
          "S.*"});
    LevelData& d = LevelData::Instance();
    // Item takes a flat index and answers -1 on either side of the buffer instead of throwing. The
    // largest valid index is Length() - 1, here 8.
    EXPECT_EQ(d.Item(-1), -1);
    EXPECT_EQ(d.Item(d.Length()), -1);
    EXPECT_EQ(d.GetTile(0, 0), int(TileID::playerSpawn));
    EXPECT_EQ(d.GetTile(1, 1), int(TileID::key));
    // A negative x names a cell of the row below.
    EXPECT_EQ(d.GetTile(-1, 1), int(TileID::goal));
    // Here the flat index is -1 + 0 * 3 = -1, which lies before the buffer, so the answer is -1
    // and not a neighbouring cell.
    EXPECT_EQ(d.GetTile(-1, 0), -1);
    try {
        // The flat index 3 would exist as cell (0, 1), yet x = 3 is refused. The right edge is
        // therefore checked on x itself, while a negative x is not.
        d.GetTile(3, 0);
        FAIL() << "no error beyond the right edge";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "\nX: 3\nY: 0");
    }
    EXPECT_THROW(d.GetTile(0, 3), std::out_of_range);
    // Without a direction there is no neighbour to look at, so the answer is -1 even though (0, 0)
    // itself holds the spawn.
    EXPECT_EQ(d.GetTile(0, 0, Direction::none), -1);
    EXPECT_EQ(d.GetTile(0, 0, Direction::up), int(TileID::normal));
    EXPECT_EQ(d.GetTile(0, 0, Direction::right), int(TileID::normal));
    // Writing is stricter than reading: Item(9) gives -1, but SetItem(9, ...) throws, so a write
    // to a cell that does not exist cannot go unnoticed.
    EXPECT_THROW(d.SetItem(9, 1), std::out_of_range);
    d.SetItem(4, int(TileID::normal));
    EXPECT_EQ(d.GetTile(1, 1), int(TileID::normal));
    // SetItem changes the current level's own buffer, so both ways of reaching the cells show the
    // new value.
    EXPECT_EQ(d.LevelDataBuffer(), d.CurrentLevel.levelDataBuffer);
}

TEST_F(LevelDataTest, WalkabilityByNeighbourKind) {
    // The token's cell (1, 1) is surrounded by the kind under test on its right.
    struct Case {
        char kind;
        bool pathable;
    };
    const Case cases[] = {{'.', true}, {'k', true}, {'*', true}, {'>', true}, {'v', true}, {'0', true},
                          {'B', true}, {'o', true}, {'b', true}, {'a', true}, {'S', true}, {'r', true},
                          {'D', false}, {'T', false}, {'#', false}, {'x', false}};
    for (const Case& c : cases) {
        NextCase();
        Load({"...",
              std::string(".S") + c.kind,
              "..."});
        EXPECT_EQ(LevelData::Instance().IsPathable(1, 1, Direction::right), c.pathable) << "kind " << c.kind;
        EXPECT_EQ(LevelData::Instance().CheckPathable(2, 1), c.pathable) << "kind " << c.kind;
    }
}

TEST_F(LevelDataTest, WalkabilityOffTheBoardAndOrderOfDirections) {
    Load({".#.",
          "S..",
          ".#."});
    const LevelData& d = LevelData::Instance();
    EXPECT_FALSE(d.IsPathable(0, 0, Direction::down));
    EXPECT_FALSE(d.IsPathable(0, 0, Direction::left));
    EXPECT_FALSE(d.IsPathable(2, 2, Direction::up));
    EXPECT_FALSE(d.IsPathable(2, 2, Direction::right));
    // Direction::none counts as walkable from this spawn cell, unlike GetTile, which gives -1 for
    // the same direction.
    EXPECT_TRUE(d.IsPathable(0, 1, Direction::none));
    EXPECT_FALSE(d.CheckPathable(-1, 0));
    // GetTile(3, 0) would throw on a board three cells wide. CheckPathable has to turn that
    // position into a plain false, because callers probe beyond the edge as a matter of course.
    EXPECT_FALSE(d.CheckPathable(3, 0));
    // The order of the list is part of the expectation: left comes before right here, and up,
    // down, right come in that order below. From (0, 1) left is missing because it leaves the
    // board.
    EXPECT_EQ(d.CheckAllDirections(1, 1), (std::vector<Direction>{Direction::left, Direction::right}));
    EXPECT_EQ(d.CheckAllDirections(0, 1), (std::vector<Direction>{Direction::up, Direction::down, Direction::right}));
    EXPECT_EQ(d.NumPaths(0, 1), 3);
}

// Both stacks give back the latest entry first. An empty move stack yields no value, whereas an
// empty colour stack yields purple, so a caller cannot tell an empty colour stack from a stored
// purple.
TEST_F(LevelDataTest, UndoStacksStartEmpty) {
    LevelData& d = LevelData::Instance();
    EXPECT_FALSE(d.PopMoveStack().has_value());
    EXPECT_EQ(d.PopColorStack(), TouchColor::purple);
    d.PushMoveStack({1, 2});
    d.PushMoveStack({3, 4});
    d.PushColorStack(TouchColor::blue);
    EXPECT_EQ(d.PopMoveStack(), (std::pair{3, 4}));
    EXPECT_EQ(d.PopMoveStack(), (std::pair{1, 2}));
    EXPECT_FALSE(d.PopMoveStack().has_value());
    EXPECT_EQ(d.PopColorStack(), TouchColor::blue);
    EXPECT_EQ(d.PopColorStack(), TouchColor::purple);
}

TEST_F(LevelDataTest, TeleporterLinkCounting) {
    LevelData& d = LevelData::Instance();
    EXPECT_EQ(d.TeleporterConnectionFrequency(10), -1);  // never computed
    // The frequency of an index is the number of link ends that name it: 20 closes the first link
    // and opens the second, hence 2. The test never calls CalculateFrequency, so the counts must
    // be current after each add.
    d.AddTeleporter({10, 20});
    d.AddTeleporter({20, 30});
    EXPECT_EQ(d.TeleporterConnectionFrequency(10), 1);
    EXPECT_EQ(d.TeleporterConnectionFrequency(20), 2);
    EXPECT_EQ(d.TeleporterConnectionFrequency(30), 1);
    EXPECT_EQ(d.TeleporterConnectionFrequency(40), -1);
    // Whole numbers carried as floats are truncated.
    d.AddTeleporter({30.9f, 41.2f});
    // 30.9 becomes 30 and joins the end of the link {20, 30}, which makes 2. Rounding would have
    // counted 31 instead.
    EXPECT_EQ(d.TeleporterConnectionFrequency(30), 2);
    EXPECT_EQ(d.TeleporterConnectionFrequency(41), 1);
}

// The top row is y = 1 on a board three cells wide, so the teleporters sit at indices 3 and 5.
// Build passes an empty link list, which leaves the linking to the calls below.
TEST_F(LevelDataTest, AddTeleporterLinksBothWaysOnceAndNeverToItself) {
    Build({"0.1",
           "S.."});
    LevelData& d = LevelData::Instance();
    Teleporter* a = At<Teleporter>(0, 1);
    Teleporter* b = At<Teleporter>(2, 1);
    const int ia = Index(0, 1), ib = Index(2, 1);
    // The result is false for the new link and for its repeat alike, so it does not tell whether a
    // link was stored. The size of the list does.
    EXPECT_FALSE(d.AddTeleporter({float(ia), float(ib)}));
    EXPECT_FALSE(d.AddTeleporter({float(ia), float(ib)}));
    EXPECT_EQ(d.TeleporterConnections()->size(), 1u);
    EXPECT_EQ(a->DestinationTeleporterIndex, ib);
    EXPECT_EQ(b->DestinationTeleporterIndex, ia);
    // A link from a teleporter to itself is not added to the list, but it still sets that
    // teleporter's destination index to its own cell.
    d.AddTeleporter({float(ib), float(ib)});
    EXPECT_EQ(d.TeleporterConnections()->size(), 1u);
    EXPECT_EQ(b->DestinationTeleporterIndex, ib);
}

TEST_F(LevelDataTest, TakenKeyComesBackOnResetAndIsRecordedOnce) {
    Build({"S.k"});
    LevelData& d = LevelData::Instance();
    engine::GameObject* key = ObjectAt(2, 0);
    // Consuming a trigger hides its object and turns the cell into normal floor. The object is
    // kept rather than destroyed, which is what lets ResetLevel show it again and put the key tile
    // back.
    d.AddDeadTrigger(Index(2, 0), key);
    EXPECT_FALSE(key->ActiveSelf());
    EXPECT_EQ(Cell(2, 0), int(TileID::normal));
    d.ResetLevel();
    EXPECT_TRUE(key->ActiveSelf());
    EXPECT_EQ(Cell(2, 0), int(TileID::key));
    d.AddDeadTrigger(Index(2, 0), key);
    // The key has been taken twice with a reset in between, yet one entry remains, so repeated
    // attempts do not pile up records.
    EXPECT_EQ(d.DeadTriggersNew.size(), 1u);
}

TEST_F(LevelDataTest, DeadTriggerOfAGoneBoardIsSkippedOnReset) {
    Build({"S.k"});
    LevelData& d = LevelData::Instance();
    d.AddDeadTrigger(Index(2, 0), ObjectAt(2, 0));
    Scene().Destroy(ObjectAt(2, 0));
    // The frame lets the destruction take effect, so the reset meets a record whose object is
    // gone. It passes over that record completely, and the cell stays normal floor.
    harness->Frame();
    d.ResetLevel();
    EXPECT_EQ(Cell(2, 0), int(TileID::normal));
}

TEST_F(LevelDataTest, LevelChangeClearsPerLevelPartsOnly) {
    Load({"0.1",
          ".S."},
         {{3, 5}});
    LevelData& d = LevelData::Instance();
    // Each value is set to something other than its cleared state, so a part that was left alone
    // can be told from one that was reset.
    d.GoalIndex = 4;
    d.PlayerMoves = 7;
    d.Timer = 12.5f;
    d.TouchPuzzleComplete = true;
    d.Triggers[3] = nullptr;
    d.PushMoveStack({0, 0});
    d.PushColorStack(TouchColor::green);
    // Counting first gives index 3 a frequency of 1. The -1 expected after the change then proves
    // that the counts were dropped together with the links.
    d.CalculateFrequency();
    d.ClearDataForNextLevel();
    EXPECT_EQ(d.GoalIndex, 0);
    EXPECT_EQ(d.PlayerMoves, 0);
    EXPECT_FALSE(d.PopMoveStack().has_value());
    EXPECT_EQ(d.PopColorStack(), TouchColor::purple);
    EXPECT_TRUE(d.Triggers.empty());
    EXPECT_TRUE(d.CurrentLevel.teleporterConnections->empty());
    EXPECT_EQ(d.TeleporterConnectionFrequency(3), -1);
    // From here on the test names what survives the change: the spawn index, the timer, the solved
    // flag and the board width. A following load replaces the spawn only if the new level has one.
    EXPECT_EQ(d.PlayerSpawnIndex, 1);
    EXPECT_FLOAT_EQ(d.Timer, 12.5f);
    EXPECT_TRUE(d.TouchPuzzleComplete);
    EXPECT_EQ(d.LevelWidth, 3);
}

// ---- Loading -------------------------------------------------------------------------------------------

TEST_F(LevelDataTest, LoadTakesTheLastSpawnAndKeepsTheOldOneWithoutAny) {
    // The bottom row comes first in the buffer, so the lower spawn is cell 2 and the upper one
    // cell 3. The scan ends on 3 although that spawn is drawn first.
    Load({"S..",
          "..S"});
    EXPECT_EQ(LevelData::Instance().PlayerSpawnIndex, 3);
    Load({"...",
          "..."});
    EXPECT_EQ(LevelData::Instance().PlayerSpawnIndex, 3);
}

TEST_F(LevelDataTest, LoadAcceptsKeysInAnyOrderAndKeepsLinksWhenTheDocumentHasNone) {
    // This load leaves the link {0, 2} behind. The next document has no link list, and the
    // expectations below show that the earlier links then stay in place.
    Load({"0.1"}, {{0, 2}});
    WriteResource("NoLinks", R"({"levelHeight": 1, "name": "n", "levelWidth": 2, "extra": true,
                                 "levelDataBuffer": [0, 1]})");
    LevelData& d = LevelData::Instance();
    ASSERT_TRUE(LevelManager::LoadJSON("NoLinks", false));
    EXPECT_EQ(d.LevelWidth, 2);
    EXPECT_EQ(d.LevelHeight, 1);
    ASSERT_TRUE(d.TeleporterConnections().has_value());
    EXPECT_EQ(*d.TeleporterConnections(), (std::vector<Vector2f>{{0, 2}}));
    EXPECT_EQ(d.LevelDataBuffer(), (std::vector<int>{0, 1}));
}

TEST_F(LevelDataTest, WrittenLevelReadsBackAsTheSameRecord) {
    // The cells, both sizes, the name and the links all go through the text and back. The links
    // are written in both orders to show that neither pair is merged or reordered.
    const Level level = LevelFromPicture({"0.*", "S.1"}, {{0, 5}, {5.f, 0.f}});
    WriteResource("Round", WriteLevel(level));
    ASSERT_TRUE(LevelManager::LoadJSON("Round", false));
    EXPECT_EQ(LevelData::Instance().CurrentLevel, level);
}

TEST_F(LevelDataTest, BadDocumentsAreRefusedAndLeaveTheLevelAsItWas) {
    struct Case {
        const char* key;
        const char* text;  // null: no resource at all
        const char* fault;  // a word the one log line must carry
    };
    // ZeroWide needs a check of its own: 0 * 1 equals the length of its empty buffer, so comparing
    // sizes alone would let it pass. Short fails that comparison with 3 cells for 2 * 2.
    const Case cases[] = {
        {"Missing", nullptr, "levels/Missing"},
        {"NotJson", "{ this is not json", "Level 'NotJson' cannot be loaded"},
        {"NoBuffer", R"({"levelWidth": 1, "levelHeight": 1})", "levelDataBuffer"},
        {"NoWidth", R"({"levelDataBuffer": [1], "levelHeight": 1})", "levelWidth"},
        {"Short", R"({"levelDataBuffer": [1, 1, 1], "levelWidth": 2, "levelHeight": 2})", "Level 'Short'"},
        {"Cell40", R"({"levelDataBuffer": [1, 40], "levelWidth": 2, "levelHeight": 1})", "40"},
        {"Negative", R"({"levelDataBuffer": [-1, 1], "levelWidth": 2, "levelHeight": 1})", "Level 'Negative'"},
        {"ZeroWide", R"({"levelDataBuffer": [], "levelWidth": 0, "levelHeight": 1})", "Level 'ZeroWide'"},
        {"Array", "[1, 2, 3]", "Level 'Array'"},
    };
    // The earlier level is 3 by 2 with its spawn at index 3, values that none of the bad documents
    // would produce, so a partly applied load shows up.
    Load({"S.*",
          "0.1"},
         {{3, 5}});
    LevelData& d = LevelData::Instance();
    const Level before = d.CurrentLevel;
    const glm::vec3 boardBefore = d.BoardSize;
    for (const Case& c : cases) {
        if (c.text) WriteResource(c.key, c.text);
        engine::Log::Clear();
        EXPECT_FALSE(LevelManager::LoadJSON(c.key, false)) << c.key;
        // This has to be an ASSERT, because the messages below read the first log line and there
        // must be one.
        ASSERT_EQ(engine::Log::Lines().size(), 1u) << c.key;
        EXPECT_TRUE(engine::Log::Contains(c.fault)) << c.key << ": " << engine::Log::Lines()[0];
        EXPECT_TRUE(engine::Log::Contains(c.key)) << engine::Log::Lines()[0];
        EXPECT_EQ(d.CurrentLevel, before) << c.key;
        EXPECT_EQ(d.LevelWidth, 3);
        EXPECT_EQ(d.LevelHeight, 2);
        EXPECT_EQ(d.PlayerSpawnIndex, 3);
        EXPECT_EQ(d.BoardSize, boardBefore);
        EXPECT_EQ(engine::SceneManager::LoadPending(), false);
    }
}

class WeeklyLoadTest : public PlayFixture {
protected:
    // The empty scene is registered so that a change to it can be carried out. The base set-up
    // runs first because it starts the engine and sets the data folder.
    void SetUp() override {
        PlayFixture::SetUp();
        engine::SceneManager::Register(SceneNames::MobilePackSelect, [](engine::Scene&) {});
        std::filesystem::create_directories(std::filesystem::path(data.Path()) / "levels");
    }
    void WriteWeekly(const std::string& key, const std::string& text) {
        // Weekly files carry no extension, unlike the resources, which get ".txt". The temporary
        // stream closes at the end of the statement, so the file is complete before a loader opens
        // it.
        std::ofstream(std::filesystem::path(data.Path()) / "levels" / key, std::ios::binary) << text;
    }
};

TEST_F(WeeklyLoadTest, ReadsTheFileFromThePersistentDataFolder) {
    WriteWeekly("week1", WriteLevel(LevelFromPicture({"S.*"})));
    ASSERT_TRUE(LevelManager::LoadJSON("week1", true));
    EXPECT_EQ(LevelData::Instance().LevelWidth, 3);
    EXPECT_FALSE(engine::SceneManager::LoadPending());
}

TEST_F(WeeklyLoadTest, MissingFileIsReportedAndKeepsTheLevel) {
    Load({"S.*"});
    bool missing = false;
    // The third argument tells a missing file from a bad one, which the false result alone cannot
    // do.
    EXPECT_FALSE(LevelManager::LoadJSON("week9", true, &missing));
    EXPECT_TRUE(missing);
    EXPECT_TRUE(engine::Log::Contains("Fatal error"));
    EXPECT_EQ(LevelData::Instance().LevelWidth, 3);
    EXPECT_FALSE(engine::SceneManager::LoadPending()) << "the level state changes no scene";
}

TEST_F(WeeklyLoadTest, MissingWeeklyLevelSendsTheCursorBackToPackChoice) {
    std::ofstream(std::filesystem::path(data.Path()) / "weeklymetadata", std::ios::binary)
        << R"({"timeBetweenAds":12.0,"adCoinReward":2,"data":[{"filename":"week9","levelname":"Nine","link":"x"}]})";
    NextCase();  // read by the next start
    Load({"S.*"});
    LevelManager::Instance().Pack = LevelPack::Weekly;
    LevelManager::Instance().ChangeLevel(0);
    EXPECT_TRUE(engine::Log::Contains("Fatal error"));
    EXPECT_EQ(LevelData::Instance().LevelWidth, 3);
    harness->Frame();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), SceneNames::MobilePackSelect);
}

TEST_F(WeeklyLoadTest, KeysThatReachOutsideTheLevelsFolderAreNotRead) {
    Load({"S.*"});
    // A readable level sits where each unsafe key would lead.
    std::ofstream(std::filesystem::path(data.Path()) / "escaped", std::ios::binary)
        << WriteLevel(LevelFromPicture({"S....."}));
    // The folder has to exist before the write, since opening an output stream does not create
    // directories.
    std::filesystem::create_directories(std::filesystem::path(data.Path()) / "levels" / "sub");
    WriteWeekly("sub/inner", WriteLevel(LevelFromPicture({"S....."})));
    for (const char* key : {"../escaped", "sub/inner", "..", "sub\\inner"}) {
        engine::Log::Clear();
        EXPECT_FALSE(LevelManager::LoadJSON(key, true)) << key;
        EXPECT_TRUE(engine::Log::Contains("not a plain file name")) << key;
        // The files planted outside are six cells wide and the loaded level is three, so a width
        // of 3 shows that none of them was read.
        EXPECT_EQ(LevelData::Instance().LevelWidth, 3) << key;
    }
}

TEST_F(WeeklyLoadTest, BadWeeklyDocumentIsRefusedWithOneLine) {
    Load({"S.*"});
    // Two cells match the 2 by 1 size, so the unknown tile 99 is the only reason for the refusal.
    WriteWeekly("broken", R"({"levelDataBuffer": [1, 99], "levelWidth": 2, "levelHeight": 1})");
    engine::Log::Clear();
    EXPECT_FALSE(LevelManager::LoadJSON("broken", true));
    EXPECT_EQ(engine::Log::Lines().size(), 1u);
    EXPECT_TRUE(engine::Log::Contains("Level 'broken' cannot be loaded"));
    EXPECT_EQ(LevelData::Instance().LevelWidth, 3);
}

}  // namespace
}  // namespace quorvel::test
