// The board loader in the real play scene and in a bare editor board: placement, mesh, entrance, camera fit.
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "board/BoardFixture.h"
#include "engine/Resources.h"
#include "game/board/SimpleTriggers.h"
#include "game/board/TouchTile.h"
#include "game/core/BoardEvents.h"
#include "game/core/SceneNames.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

using LoadSceneTest = BoardScene;

// The w of a unit quaternion is the cosine of half its angle: a 90 degree turn has w = 0.7071,
// whose arc cosine is 45 degrees, doubled to 90. The absolute value is taken because q and -q are
// the same rotation, and the clamp keeps a w rounded just above 1 from making acos return NaN.
float AngleFromUpright(const engine::GameObject* board) {
    const float w = std::fabs(board->GetTransform().Rotation().w);
    return glm::degrees(2.f * std::acos(std::min(1.f, w)));
}

// Looked up by name on each call, so it follows the active scene after a load and no pointer is
// kept across scenes.
engine::GameObject* Board() { return engine::ActiveScene().Find("Board"); }

// A board scene without a token: nothing listens for the board-ready event.
void BuildBareBoard(engine::Scene& scene, bool editor) {
    engine::GameObject* board = scene.CreateObject("Board");
    // In play the board starts lying 90 degrees about x, which gives the entrance something to
    // swing through; the editor board starts upright.
    if (!editor) board->GetTransform().LocalRotation = glm::angleAxis(glm::radians(90.f), glm::vec3(1, 0, 0));
    engine::GameObject* shown = scene.CreateObject("TokenPicture");
    // Hidden from the start, so a test can tell whether the loader switched it on.
    shown->SetActive(false);
    engine::GameObject* loader = scene.CreateObject("LoadScene", board);
    auto* load = loader->AddComponent<LoadScene>();
    load->board = board;
    load->playerReference = shown;
}

}  // namespace

// At 100 degrees a second the 90 degree swing takes 0.9 s, which is 54 frames of 1/60 s. The test
// stops after 27 frames to look at the half-way state, then runs on to the end.
TEST_F(LoadSceneTest, EntranceSwingsAtAHundredDegreesASecondThenShowsTheToken) {
    std::string error;
    ASSERT_TRUE(content::LoadLevelFromText("fixture", LevelText({"#####", "#S.*#", "#####"}), &error));
    harness.LoadScene(SceneNames::GameMobile);
    LoadScene* load = replay.GetLoadScene();
    engine::GameObject* shown = load->playerReference;
    EXPECT_NEAR(AngleFromUpright(Board()), 90.f, 1e-3f);

    harness.Frames(27);
    EXPECT_NEAR(AngleFromUpright(Board()), 45.f, 0.1f) << "half way after 0.45 s";
    EXPECT_FALSE(shown->ActiveSelf());
    EXPECT_FALSE(Token().playerSpawned);
    // A value other than zero, so the check for 0 at the end proves a reset and not a timer that
    // was never touched.
    Level().Timer = 3.f;

    int frames = 27;
    // The count goes on from the 27 frames already run, and the limit of 200 makes a swing that
    // never ends fail the checks below instead of hanging.
    while (!load->presentFinished && frames < 200) {
        harness.Frame();
        ++frames;
    }
    // A tolerance of one and a half frames accepts 53, 54 or 55 frames, leaving room for rounding
    // in the summed steps.
    EXPECT_NEAR(float(frames) / 60.f, 0.9f, 1.5f / 60.f);
    EXPECT_LT(AngleFromUpright(Board()), 0.17f) << "upright, as rotations compare";
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_TRUE(Token().playerSpawned);
    EXPECT_EQ(Level().Timer, 0.f) << "the clock is zeroed when the board is ready";
    EXPECT_EQ(At(), (std::pair<int, int>(1, 1)));
}

TEST_F(LoadSceneTest, WithoutListenersTheTokenStaysHiddenAndTheClockRuns) {
    engine::SceneManager::Register("BareBoard", [](engine::Scene& s) { BuildBareBoard(s, false); });
    std::string error;
    ASSERT_TRUE(content::LoadLevelFromText("fixture", LevelText({"####", "#S.#", "####"}), &error));
    harness.LoadScene("BareBoard");
    // The precondition of the whole test: a subscriber left over from elsewhere would change what
    // the loader does at the end of the swing.
    ASSERT_FALSE(LoadCompleteEvent.HasSubscribers());
    Level().Timer = 3.f;
    LoadScene* load = replay.GetLoadScene();
    // Waits on the loader's own flag, because this scene has no token whose arrival could be
    // awaited.
    ASSERT_TRUE(harness.RunUntil([&] { return load->presentFinished; }));
    EXPECT_FALSE(load->playerReference->ActiveSelf());
    // Exactly 3 means that nothing zeroed the timer when the swing ended and nothing in this scene
    // advanced it during those frames.
    EXPECT_EQ(Level().Timer, 3.f);
}

TEST_F(LoadSceneTest, AFrameOfOneSecondBringsTheBoardUprightAtOnce) {
    // One step of 1 s would turn the board by 100 degrees, 10 more than it has to go, so the swing
    // must stop at upright and not overshoot.
    engine::Harness slow(1.f);
    std::string error;
    ASSERT_TRUE(content::LoadLevelFromText("fixture", LevelText({"####", "#S.#", "####"}), &error));
    slow.LoadScene(SceneNames::GameMobile);
    slow.Frame();
    EXPECT_TRUE(replay.GetLoadScene()->presentFinished);
    // Compared without a tolerance, unlike the normal swing. The glm constructor takes w first, so
    // this is the identity, and a tiny leftover angle would fail.
    EXPECT_EQ(Board()->GetTransform().Rotation(), glm::quat(1, 0, 0, 0)) << "landing exactly on no rotation";
}

TEST_F(LoadSceneTest, ObjectsPerCellKindInPlay) {
    // Row 1: spawn, touch return, doNotDraw, two touch doors, a key; no goal.
    Play(LevelText({"########", "#SrxTTk#", "########"}));
    const auto& triggers = Level().Triggers;
    EXPECT_EQ(triggers.size(), 5u) << "spawn, return, two doors and the key; doNotDraw gets nothing in play";
    // Triggers is keyed by x + y * width, so cell (3, 1) on this board of width 8 is 3 + 8 = 11.
    EXPECT_FALSE(triggers.count(3 + 8)) << "no entry for the doNotDraw cell";
    for (int x : {1, 2}) {
        ASSERT_TRUE(ObjectAt(x, 1));
        EXPECT_EQ(ObjectAt(x, 1)->GetComponent<Trigger>(), nullptr) << "markers are pictures only";
        EXPECT_TRUE(ObjectAt(x, 1)->GetComponent<engine::SpriteRenderer>()->SpriteImage) << "with their picture";
    }
    EXPECT_EQ(ObjectAt(1, 1)->Name, "playerSpawn");
    EXPECT_EQ(ObjectAt(2, 1)->Name, "touchReturn");
    EXPECT_EQ(Level().PlayerSpawnIndex, 1 + 8);
    // With no goal in the level the index stays 0. That is also the index of the bottom-left cell,
    // so 0 alone does not show that a goal exists.
    EXPECT_EQ(Level().GoalIndex, 0);
    // Both doors must exist before the next check, which two null pointers would satisfy. Cell 5
    // comes after cell 4 in the row, so its door is the one the level keeps.
    ASSERT_TRUE(At<TouchDoor>(4, 1) && At<TouchDoor>(5, 1));
    EXPECT_EQ(Level().TouchDoor.Get(), At<TouchDoor>(5, 1)) << "the last touch door created is the level's";
    EXPECT_EQ(At<Key>(6, 1)->TileID, TileID::key);
    // Being children of the board is what makes the objects turn with it during the entrance.
    for (const auto& [index, ref] : triggers) EXPECT_EQ(ref->Parent(), Board()) << index;
}

TEST_F(LoadSceneTest, FloorTokenAndObjectsLineUpOnTheUprightBoard) {
    Play(LevelText({"#####", "#S.k#", "#..*#", "#####"}));
    // The board is one unit tall whatever its row count, so four rows give square cells of 0.25.
    const float t = 1.f / 4.f;
    // Cell centres in the board's frame, which is the world frame once the board is upright.
    auto centre = [&](int x, int y) {
        // BoardSize serves here as the lower-left corner of the board, not as an extent. With the
        // corner at (-0.625, -0.5), cell (3, 2) has its centre at x = -0.625 + 0.75 + 0.125 = 0.25
        // and y = -0.5 + 0.5 + 0.125 = 0.125.
        return glm::vec2(Level().BoardSize.x + x * t + 0.5f * t, Level().BoardSize.y + y * t + 0.5f * t);
    };
    for (auto [x, y] : {std::pair{3, 2}, std::pair{3, 1}}) {
        const glm::vec3 p = ObjectAt(x, y)->GetTransform().Position();
        EXPECT_NEAR(p.x, centre(x, y).x, 1e-5f);
        EXPECT_NEAR(p.y, centre(x, y).y, 1e-5f);
        EXPECT_EQ(p.z, 0.f);
        const glm::vec3 s = ObjectAt(x, y)->GetTransform().LossyScale();
        // The scale is read in world terms because the parents' scales multiply into it: 0.25 *
        // 0.29296875 is about 0.0732.
        EXPECT_NEAR(s.x, t * 0.29296875f, 1e-6f);
        // Turned to lie flat on the board, facing the camera.
        EXPECT_NEAR(std::fabs(ObjectAt(x, y)->GetTransform().Rotation().w), 1.f, 1e-5f);
    }
    const glm::vec3 token = Token().GetTransform().Position();
    EXPECT_NEAR(token.x, centre(1, 2).x, 1e-5f);
    EXPECT_NEAR(token.y, centre(1, 2).y, 1e-5f);
    EXPECT_LT(token.z, 0.f) << "in front of the tiles";

    LoadScene* load = replay.GetLoadScene();
    auto* filter = load->GetComponent<engine::MeshFilter>();
    ASSERT_TRUE(filter->MeshData);
    EXPECT_EQ(filter->MeshData->Vertices.size(), 4u * 6u) << "six floor cells";
    // The loader mirrors its z axis, so mesh depths change sign on the way to the world. The depth
    // check below therefore goes through LocalToWorld and does not read raw vertices.
    EXPECT_EQ(load->GetTransform().LocalScale, glm::vec3(1, 1, -1));
    EXPECT_EQ(load->GetComponent<engine::MeshRenderer>()->SharedMaterial,
              engine::Resources::LoadMaterial("sprites/Materials/wall"));
    // The first floor square is cell (1, 1): its centre under that cell, just behind the tiles.
    const glm::mat4 toWorld = load->GetTransform().LocalToWorld();
    const auto& v = filter->MeshData->Vertices;
    // The middle of the first two vertices is the square's centre only if they are opposite
    // corners, so reordering the mesh's vertices would break this check even with the same picture
    // on screen.
    const glm::vec3 mid = glm::vec3(toWorld * glm::vec4((v[0] + v[1]) * 0.5f, 1.f));
    EXPECT_NEAR(mid.x, centre(1, 1).x, 1e-5f);
    EXPECT_NEAR(mid.y, centre(1, 1).y, 1e-5f);
    EXPECT_NEAR(mid.z, 0.001f, 1e-5f);
}

TEST_F(LoadSceneTest, CameraSeesTheWholeBoardAndPressesBesideTheTokenMoveIt) {
    // Set before Play loads the scene, as the camera's fit is judged against these 1080 by 2340
    // pixels.
    engine::Screen::Set(1080, 2340);
    Play(LevelText({"#####", "#...#", "#.S.#", "#...#", "#####"}));
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_TRUE(camera);
    // The floor fills the screen's width (a square board is wide on a portrait phone) but for an even margin
    // that keeps cells clear of rounded corners, and fits its height.
    const engine::Bounds floor = replay.GetLoadScene()->GetComponent<engine::MeshRenderer>()->WorldBounds();
    const glm::vec3 lo = camera->WorldToScreenPoint(floor.Min()), hi = camera->WorldToScreenPoint(floor.Max());
    EXPECT_GE(lo.x, 16.f);
    EXPECT_NEAR(lo.x, 1080.f - hi.x, 1.f);
    // Together with the two checks above, this keeps the side margins equal and between 16 and
    // about 54 pixels: the floor must be wider than 972 of the 1080.
    EXPECT_GT(hi.x - lo.x, 0.9f * 1080.f);
    EXPECT_GT(lo.y, 0.f);
    EXPECT_LT(hi.y, 2340.f);
    auto screenOf = [&](int x, int y) {
        const float t = 1.f / 5.f;
        // Goes from cell to world to screen through the live camera, so the presses land on cell
        // centres however the camera was fitted.
        const glm::vec3 w(Level().BoardSize.x + x * t + 0.5f * t, Level().BoardSize.y + y * t + 0.5f * t, 0.f);
        return glm::vec2(camera->WorldToScreenPoint(w));
    };

    harness.PointerDown(screenOf(2, 2));  // on the token's own cell: no move, but the clock starts
    harness.Frames(3);
    harness.PointerUp();
    harness.Frame();
    EXPECT_EQ(At(), (std::pair<int, int>(2, 2)));
    EXPECT_FALSE(GameManager::Instance()->Inbetweenlevels);

    harness.PointerDown(screenOf(3, 2));
    harness.Frames(2);
    harness.PointerUp();
    replay.Settle();
    EXPECT_EQ(At(), (std::pair<int, int>(3, 2)));
    // One move in total: the earlier press on the token's own cell was not counted, and holding
    // this one for two frames did not step twice.
    EXPECT_EQ(Level().PlayerMoves, 1);
}

TEST_F(LoadSceneTest, EditorBoardIsReadyAtOnceAndRebuildsCleanly) {
    engine::Resources::SetAssetsRoot(QUORVEL_ASSETS_DIR);
    engine::SceneManager::Register(SceneNames::Editor, [](engine::Scene& s) { BuildBareBoard(s, true); });
    int raised = 0;
    // Subscribed before the load, so an event raised while loading is counted too. The handler
    // refers to a local variable and must be removed before the test returns; doing it straight
    // after the first frame also keeps the rebuilds below out of the count.
    const int handle = LoadCompleteEvent.Subscribe([&] { ++raised; });
    harness.LoadScene(SceneNames::Editor);
    harness.Frame();
    LoadCompleteEvent.Unsubscribe(handle);
    LoadScene* load = replay.GetLoadScene();
    EXPECT_TRUE(LevelManager::Instance().editorMode);
    EXPECT_TRUE(load->presentFinished);
    EXPECT_EQ(raised, 1) << "ready on the first frame, without a swing";
    // No level text is handed over in this test; the editor scene comes up with this level by
    // itself.
    EXPECT_EQ(Level().CurrentLevel.name, "Default");
    EXPECT_EQ(load->GetTransform().Position(), glm::vec3(0.f, 0.f, -0.1f));
    const auto mesh = load->GetComponent<engine::MeshFilter>()->MeshData;
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->Vertices.size(), 0u) << "the editor draws the walls";

    // Paint a few tiles, as the editor's painter writes them, then rebuild twice.
    const int w = Level().LevelWidth;
    Level().SetItem(2 + 2 * w, int(TileID::touchBlue));
    Level().SetItem(3 + 2 * w, int(TileID::touchDoubleBlueGreen));
    Level().SetItem(4 + 2 * w, int(TileID::doNotDraw));
    load->RebuildLevel();
    // The second rebuild shows whether the first one's state is cleared: lists that were merely
    // appended to would hold two entries where one is expected below.
    load->RebuildLevel();
    harness.Frame();
    int expected = 0;
    // Each comparison adds 0 or 1, so this counts the cells that are neither floor nor wall.
    // Unlike in play, doNotDraw cells count as well.
    for (int v : Level().LevelDataBuffer()) expected += v != int(TileID::normal) && v != int(TileID::wall);
    EXPECT_EQ(int(Level().Triggers.size()), expected);
    // One single and one double touch tile were painted, so these counts also rely on the Default
    // level having none elsewhere.
    EXPECT_EQ(Level().TouchSolution.size(), 1u);
    EXPECT_EQ(Level().TouchDoubleSolution.size(), 1u);
    int live = 0;
    // Counted from the scene itself, because the Triggers map would have the right size even if
    // replaced objects were still hanging under the board. The loader is a child of the board too
    // and is left out.
    for (auto* o : engine::ActiveScene().Objects()) live += o->Parent() == Board() && o != load->GetGameObject();
    EXPECT_EQ(live, expected) << "the old objects are gone";
    ASSERT_TRUE(ObjectAt(4, 2)) << "doNotDraw shows in the editor";
    EXPECT_NEAR(ObjectAt(4, 2)->GetTransform().Position().z, -0.05f, 1e-6f);
}

// A rebuild after the board's proportions change puts every tile on its own cell of the new box, not of the
// old one: the corners of a wide and then a tall board, read in world space.
TEST_F(LoadSceneTest, EditorRebuildPlacesTilesFromTheNewBoxWhenTheShapeChanges) {
    engine::Resources::SetAssetsRoot(QUORVEL_ASSETS_DIR);
    engine::SceneManager::Register(SceneNames::Editor, [](engine::Scene& s) { BuildBareBoard(s, true); });
    harness.LoadScene(SceneNames::Editor);
    harness.Frame();
    LoadScene* load = replay.GetLoadScene();
    struct Shape {
        int w, h;
    };
    for (Shape shape : {Shape{12, 6}, Shape{5, 10}, Shape{7, 7}}) {
        LevelData& d = Level();
        // The size is held both in the current level and in LevelData, and the two must agree
        // before the rebuild. The buffer is then resized to match, before SetItem writes to its
        // last index.
        d.CurrentLevel.levelWidth = d.LevelWidth = shape.w;
        d.CurrentLevel.levelHeight = d.LevelHeight = shape.h;
        d.CurrentLevel.levelDataBuffer.assign(size_t(shape.w * shape.h), int(TileID::normal));
        // Cell 0 and the last cell are opposite corners, where an error in the origin or the cell
        // size shows most. They need special tiles because plain floor gets no object to measure.
        d.SetItem(0, int(TileID::key));
        d.SetItem(shape.w * shape.h - 1, int(TileID::goal));
        load->RebuildLevel();
        harness.Frame();
        // For 12 by 6 cells t is 1/6 and halfW is 1, so the board is 2 wide and the corner tiles
        // stand at x = -0.9167 and 0.9167. For 5 by 10, halfW is 0.25.
        const float t = 1.f / float(shape.h), halfW = 0.5f * float(shape.w) * t;
        EXPECT_FLOAT_EQ(Board()->GetTransform().LocalScale.x, 2.f * halfW);
        for (auto [x, y] : {std::pair{0, 0}, std::pair{shape.w - 1, shape.h - 1}}) {
            ASSERT_TRUE(ObjectAt(x, y)) << shape.w << "x" << shape.h;
            const glm::vec3 p = ObjectAt(x, y)->GetTransform().Position();
            EXPECT_NEAR(p.x, -halfW + (float(x) + 0.5f) * t, 1e-5f) << shape.w << "x" << shape.h << " cell " << x;
            EXPECT_NEAR(p.y, -0.5f + (float(y) + 0.5f) * t, 1e-5f) << shape.w << "x" << shape.h << " cell " << y;
        }
    }
}

TEST_F(LoadSceneTest, UnknownCellValuesAreSkippedWithAMessage) {
    // The level is put straight into LevelData without going through level text, so the size,
    // corner and spawn index are filled in by hand. The class name is fully qualified because the
    // fixture's Level() method hides it. Index 4, the centre, holds 0, and the unknown 77 sits
    // next to it at index 5.
    Level().CurrentLevel = ::quorvel::Level({2, 2, 2, 2, 0, 77, 2, 2, 2}, "odd", 3, 3, {});
    Level().LevelWidth = Level().LevelHeight = 3;
    Level().BoardSize = {-0.5f, -0.5f, 0.f};
    Level().PlayerSpawnIndex = 4;
    harness.LoadScene(SceneNames::GameMobile);
    // An unknown value must not stop the load: the board still becomes ready, and the cell with 77
    // adds no entry to Triggers.
    ASSERT_TRUE(replay.WaitUntilReady());
    EXPECT_TRUE(engine::Log::Contains("holds 77"));
    EXPECT_EQ(Level().Triggers.size(), 1u);
}
