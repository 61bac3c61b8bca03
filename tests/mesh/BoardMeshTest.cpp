// Board meshes, cube texture coordinates and the camera fit, on small hand-made boards.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/Engine.h"
#include "engine/Harness.h"
#include "game/board/BoardMesh.h"
#include "game/board/CameraResize.h"
#include "game/board/UVMap.h"
#include "leveldoc/Tiles.h"

using namespace quorvel;
using quorvel::engine::Mesh;

namespace {

constexpr int N = int(TileID::normal);
constexpr int W = int(TileID::wall);
constexpr int X = int(TileID::doNotDraw);
constexpr int K = int(TileID::key);

int Quads(const Mesh& m) { return int(m.Vertices.size()) / 4; }

// Every quad: 4 vertices, triangles (q, q+1, q+2) (q+3, q+1, q), one normal on all four vertices.
void ExpectQuadLayout(const Mesh& m) {
    ASSERT_EQ(m.Vertices.size() % 4, 0u);
    ASSERT_EQ(m.Normals.size(), m.Vertices.size());
    ASSERT_EQ(m.Triangles.size(), m.Vertices.size() / 4 * 6);
    EXPECT_TRUE(m.UV.empty());
    for (int q = 0; q < Quads(m); ++q) {
        const int b = q * 4;
        const std::vector<int> want{b, b + 1, b + 2, b + 3, b + 1, b};
        EXPECT_EQ(std::vector<int>(m.Triangles.begin() + q * 6, m.Triangles.begin() + q * 6 + 6), want) << q;
        for (int i = 1; i < 4; ++i) EXPECT_EQ(m.Normals[b + i], m.Normals[b]) << q;
    }
}

// The normals of the quads in emission order.
std::vector<glm::vec3> QuadNormals(const Mesh& m) {
    std::vector<glm::vec3> n;
    for (size_t i = 0; i < m.Normals.size(); i += 4) n.push_back(m.Normals[i]);
    return n;
}

}  // namespace

TEST(FlatMesh, OneInsetSquarePerFloorCellWithExactCorners) {
    // 3 x 2: a wall and a doNotDraw leave gaps; a trigger cell still gets its square.
    const std::vector<int> cells{N, W, K,   //
                                 X, N, N};  // top row
    const auto mesh = GetFlatMesh({cells, 3, 2});
    ExpectQuadLayout(*mesh);
    ASSERT_EQ(Quads(*mesh), 4);

    const float t = 1.f / 2.f;
    const float e = t - t * 0.98f;
    const float z = -t - 0.001f;
    const glm::vec3 o(t * 3.f * -0.5f, t * 2.f * -0.5f, 0.f);
    const int floorCells[][2] = {{0, 0}, {2, 0}, {1, 1}, {2, 1}};
    for (int q = 0; q < 4; ++q) {
        const float x0 = t * float(floorCells[q][0]), x1 = t * float(floorCells[q][0]) + t;
        const float y0 = t * float(floorCells[q][1]), y1 = t * float(floorCells[q][1]) + t;
        const glm::vec3* v = &mesh->Vertices[q * 4];
        EXPECT_EQ(v[0], glm::vec3(e + x0, e + y0, z) + o) << q;
        EXPECT_EQ(v[1], glm::vec3(x1 - e, y1 - e, z) + o) << q;
        EXPECT_EQ(v[2], glm::vec3(e + x0, y1 - e, z) + o) << q;
        EXPECT_EQ(v[3], glm::vec3(x1 - e, e + y0, z) + o) << q;
        EXPECT_EQ(mesh->Normals[q * 4], glm::vec3(0, 0, 1));
    }
    // In plain numbers: the first square spans 0.96 of a cell, 0.01 in from the corner, centred board.
    EXPECT_NEAR(mesh->Vertices[0].x, -0.75f + 0.01f, 1e-6f);
    EXPECT_NEAR(mesh->Vertices[1].x - mesh->Vertices[0].x, 0.48f, 1e-6f);
    EXPECT_NEAR(mesh->Vertices[0].z, -0.501f, 1e-7f);
}

TEST(FlatMesh, BoardOfWallsIsEmpty) {
    const std::vector<int> cells{W, W, X, W};
    const auto mesh = GetFlatMesh({cells, 2, 2});
    EXPECT_TRUE(mesh->Vertices.empty());
    EXPECT_TRUE(mesh->Triangles.empty());
}

TEST(WallMesh, BoardWithoutWallsIsEmpty) {
    const std::vector<int> cells{N, K, X, N};
    EXPECT_TRUE(GetMesh({cells, 2, 2})->Vertices.empty());
}

TEST(WallMesh, QuadCounts) {
    struct Case {
        const char* what;
        int width, height;
        std::vector<int> cells;
        int quads;
    };
    const Case cases[] = {
        {"single wall in the middle: top and four sides", 3, 3, {N, N, N, N, W, N, N, N, N}, 5},
        {"2x2 block in the middle: four tops, eight sides, none between", 4, 4,
         {N, N, N, N, N, W, W, N, N, W, W, N, N, N, N, N}, 12},
        {"board of walls: only the faces looking out of the board", 2, 2, {W, W, W, W}, 4 + 8},
        {"corner wall boxed in by walls keeps its two outer faces", 3, 3, {W, W, N, W, N, N, N, N, N}, 3 + 4 + 4},
        {"doNotDraw and trigger neighbours expose the wall", 3, 3, {N, X, N, K, W, N, N, N, N}, 5},
    };
    for (const Case& c : cases) {
        const auto mesh = GetMesh({c.cells, c.width, c.height});
        ExpectQuadLayout(*mesh);
        EXPECT_EQ(Quads(*mesh), c.quads) << c.what;
    }
}

TEST(WallMesh, SingleWallExactFacesInFixedOrder) {
    const std::vector<int> cells{N, N, N, N, W, N, N, N, N};
    const auto mesh = GetMesh({cells, 3, 3});
    ASSERT_EQ(Quads(*mesh), 5);
    const float t = 1.f / 3.f, d = -t;
    const float x0 = t * 1.f, x1 = t * 1.f + t, y0 = t * 1.f, y1 = t * 1.f + t;
    const glm::vec3 o(t * 3.f * -0.5f, t * 3.f * -0.5f, 0.f);
    const std::vector<glm::vec3> want = {
        {x0, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x1, y0, 0},  // top
        {x0, y0, d}, {x1, y0, 0}, {x0, y0, 0}, {x1, y0, d},  // lower
        {x1, y0, 0}, {x1, y1, d}, {x1, y1, 0}, {x1, y0, d},  // right
        {x0, y1, 0}, {x1, y1, d}, {x0, y1, d}, {x1, y1, 0},  // upper
        {x0, y0, d}, {x0, y1, 0}, {x0, y1, d}, {x0, y0, 0},  // left
    };
    ASSERT_EQ(mesh->Vertices.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(mesh->Vertices[i], want[i] + o) << i;
    EXPECT_EQ(QuadNormals(*mesh),
              (std::vector<glm::vec3>{{0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}));
    // The middle cell of a 3x3 board sits around the origin, a cell deep.
    EXPECT_NEAR(mesh->Vertices[0].x, -1.f / 6.f, 1e-6f);
    EXPECT_NEAR(mesh->Vertices[4].z, -1.f / 3.f, 1e-6f);
}

TEST(WallMesh, VerticesFollowCellIndexOrder) {
    // Walls at index 1 (bottom row) and 3 (top row) of a 2x2 board: cell 1's top comes first.
    const std::vector<int> cells{N, W, N, W};
    const auto mesh = GetMesh({cells, 2, 2});
    const float t = 0.5f;
    const glm::vec3 o(t * 2.f * -0.5f, t * 2.f * -0.5f, 0.f);
    EXPECT_EQ(mesh->Vertices[0], glm::vec3(t * 1.f, 0.f, 0.f) + o);
    EXPECT_EQ(mesh->Vertices[1], glm::vec3(t * 1.f + t, t * 0.f + t, 0.f) + o);
    // Cell 1: top, lower, right, left (its upper neighbour is a wall) = 4 quads; cell 3's top is quad 4.
    EXPECT_EQ(mesh->Vertices[16], glm::vec3(t * 1.f, t * 1.f, 0.f) + o);
    EXPECT_EQ(QuadNormals(*mesh)[3], glm::vec3(-1, 0, 0));
}

TEST(WallMesh, ShortBufferOrOddSizesDoNotReadOutside) {
    const std::vector<int> cells{W, W};  // claims 2x2 but holds two cells
    const auto mesh = GetMesh({cells, 2, 2});
    ExpectQuadLayout(*mesh);
    EXPECT_EQ(Quads(*mesh), 2 * 4);  // each: top, lower, upper (missing cell is no wall), outer side
    EXPECT_TRUE(GetMesh({cells, 0, 0})->Vertices.empty());
    EXPECT_TRUE(GetFlatMesh({cells, 0, 0})->Vertices.empty());
}

TEST(UVMap, WritesTheCubeLayoutAndRefusesSmallMeshes) {
    Mesh cube;
    cube.Vertices.resize(26, glm::vec3(0.f));
    ASSERT_TRUE(UVMap::Apply(cube));
    ASSERT_EQ(cube.UV.size(), 26u);
    EXPECT_EQ(cube.UV[0], glm::vec2(0, 0));
    EXPECT_EQ(cube.UV[6], glm::vec2(1, 0));
    EXPECT_EQ(cube.UV[10], glm::vec2(1, 0.333f));
    EXPECT_EQ(cube.UV[17], glm::vec2(0.334f, 0.666f));
    EXPECT_EQ(cube.UV[23], glm::vec2(1, 0.334f));
    EXPECT_EQ(cube.UV[24], glm::vec2(0, 0)) << "vertices past the cube keep (0, 0)";

    Mesh small;
    small.Vertices.resize(8);
    EXPECT_FALSE(UVMap::Apply(small));
    EXPECT_TRUE(small.UV.empty());
}

namespace {

// A board mesh holder placed as the play scene places it, and a camera fitted to it.
class CameraFit : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneManager::Register("CameraFit", [](engine::Scene&) {});
        harness.LoadScene("CameraFit");
        engine::Screen::Set(1080, 2340);
        engine::Platform::SetMobile(true);
    }
    void TearDown() override { engine::Platform::SetMobile(false); }

    // Returns the camera's position after the fit of a floor board width x height.
    glm::vec3 Fit(int width, int height, float fov = 60.f) {
        cells.assign(size_t(width * height), N);
        auto& scene = engine::ActiveScene();
        auto* holder = scene.CreateObject("board mesh");
        holder->AddComponent<engine::MeshFilter>()->MeshData = GetFlatMesh({cells, width, height});
        holder->AddComponent<engine::MeshRenderer>();
        holder->GetTransform().LocalScale = {1, 1, -1};
        auto* cam = scene.CreateObject("camera");
        camera = cam->AddComponent<engine::Camera>();
        camera->FieldOfView = fov;
        auto* fit = cam->AddComponent<CameraResize>();
        fit->meshHolder = holder;
        harness.Frame();
        fit->ResizeCamera();
        return cam->GetTransform().Position();
    }

    engine::Harness harness;
    std::vector<int> cells;
    engine::Camera* camera = nullptr;
};

float ViewHeightAt(float distance, float fov) { return 2.f * distance * std::tan(glm::radians(fov) * 0.5f); }

}  // namespace

TEST_F(CameraFit, SquareBoardOnPortraitPhoneIsWideAndFillsTheWidth) {
    const glm::vec3 p = Fit(5, 5);
    const float boardWidth = 0.96f + 0.04f * 4.f / 5.f;  // five 0.96-cell squares and four gaps
    const float viewWidth = ViewHeightAt(-p.z, 60.f) * 1080.f / 2340.f;
    EXPECT_NEAR(viewWidth, boardWidth, 1e-4f);
    EXPECT_LT(p.z, 0.f) << "the camera stands in front of the board, looking along +Z";
}

TEST_F(CameraFit, TallBoardFillsItsShareOfTheHeight) {
    const glm::vec3 p = Fit(5, 20);
    const float boardHeight = 1.f - 0.04f / 20.f;
    EXPECT_NEAR(boardHeight / ViewHeightAt(-p.z, 60.f), 1.f / 1.224225f, 1e-4f);
    EXPECT_NEAR(p.y, 0.f - 0.04f, 1e-6f) << "the board's centre, lowered a little on phones";
}

TEST_F(CameraFit, DesktopUsesItsOwnMarginsAndKeepsCameraX) {
    engine::Platform::SetMobile(false);
    const glm::vec3 p = Fit(5, 20, 40.f);
    EXPECT_NEAR((1.f - 0.04f / 20.f) / ViewHeightAt(-p.z, 40.f), 1.f / 1.26f, 1e-4f);
    EXPECT_NEAR(p.y, -0.033f, 1e-6f);
    EXPECT_EQ(p.x, 0.f);
}

TEST_F(CameraFit, HolderWithoutMeshLeavesTheCamera) {
    auto& scene = engine::ActiveScene();
    auto* cam = scene.CreateObject("camera");
    cam->AddComponent<engine::Camera>();
    cam->GetTransform().LocalPosition = {0.f, 2.f, -3.f};
    auto* fit = cam->AddComponent<CameraResize>();
    fit->meshHolder = scene.CreateObject("empty");
    harness.Frame();
    fit->ResizeCamera();
    EXPECT_EQ(cam->GetTransform().Position(), glm::vec3(0.f, 2.f, -3.f));
}

// The free box for the board: the largest of its shape clear of every HUD rectangle, even when two of them (a
// button and its caption) round their shared edges a hair apart.
TEST(BoardScreenRectTest, LargestClearBoxOfTheBoardsShape) {
    const glm::vec2 screen{1000.f, 1000.f};
    const glm::vec4 whole{0.f, 0.f, 1000.f, 1000.f};
    const std::vector<glm::vec4> hud{{0.f, 900.f, 1000.f, 100.f},
                                     {400.f, 0.f, 200.f, 100.f},
                                     {400.00003f, 0.00002f, 199.99997f, 100.00001f}};
    const glm::vec4 square = BoardScreenRect(screen, whole, hud, 1.f, 10.f);
    EXPECT_NEAR(square.w, 900.f - 10.f - 110.f, 0.01f);
    EXPECT_NEAR(square.x + square.z * 0.5f, 500.f, 0.01f) << "centred in its box";
    // A wide board may use the strips beside the bottom button instead when that is bigger.
    const glm::vec4 wide = BoardScreenRect(screen, whole, hud, 4.f, 10.f);
    EXPECT_NEAR(wide.z, 980.f, 0.01f);
    EXPECT_GE(wide.y, 110.f - 0.01f);
    // A landscape screen with a wide HUD column on the left and a narrow one on the right: a tall board that
    // leaves room across stands in the screen's middle, in line with the labels centred under it, not in
    // the middle of the space between the columns.
    const std::vector<glm::vec4> columns{{0.f, 0.f, 300.f, 1000.f}, {900.f, 0.f, 100.f, 1000.f}};
    const glm::vec4 tall = BoardScreenRect({1600.f, 1000.f}, {0.f, 0.f, 1600.f, 1000.f},
                                           {{0.f, 0.f, 400.f, 1000.f}, {1500.f, 0.f, 100.f, 1000.f}}, 0.5f, 10.f);
    EXPECT_NEAR(tall.w, 980.f, 0.01f);
    EXPECT_NEAR(tall.x + tall.z * 0.5f, 800.f, 0.01f);
    // Where the middle would take it over the HUD, it keeps to the free box.
    const glm::vec4 pushed = BoardScreenRect(screen, whole, columns, 0.5f, 10.f);
    EXPECT_GE(pushed.x, 310.f - 0.01f);
    EXPECT_LE(pushed.x + pushed.z, 890.f + 0.01f);
    // Nothing fits: width 0, never a box over the HUD.
    EXPECT_EQ(BoardScreenRect(screen, whole, {{0.f, 0.f, 1000.f, 1000.f}}, 1.f, 10.f).z, 0.f);
}

// The HUD the fit keeps the board clear of, followed through every change a screen makes to it: each time
// the same as a walk of the tree done from nothing.
TEST(CameraResizeHud, FollowsEveryChangeOfTheHudTree) {
    engine::Harness harness;
    engine::SceneManager::Register("HudFollow", [](engine::Scene&) {});
    harness.LoadScene("HudFollow");
    engine::Scene& scene = engine::ActiveScene();
    const int width = engine::Screen::Width(), height = engine::Screen::Height();
    engine::Screen::Set(600, 1000);
    engine::GameObject* canvas = scene.CreateObject("canvas");
    canvas->AddComponent<engine::Canvas>();
    auto element = [&](engine::GameObject* parent, const char* name, glm::vec2 at, bool label) {
        engine::GameObject* o = scene.CreateObject(name, parent);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->SizeDelta = {120.f, 60.f};
        rt->AnchoredPosition = at;
        if (label) o->AddComponent<engine::Text>()->Value = name;
        else o->AddComponent<engine::Image>();
        return o;
    };
    engine::GameObject* top = element(canvas, "top", {0.f, 400.f}, false);
    engine::GameObject* caption = element(top, "caption", {10.f, 0.f}, true);
    engine::GameObject* bottom = element(canvas, "bottom", {0.f, -400.f}, true);
    engine::GameObject* card = scene.CreateObject("card");
    card->AddComponent<engine::Canvas>();
    engine::GameObject* tip = element(card, "tip", {0.f, -200.f}, true);
    auto* fit = scene.CreateObject("camera")->AddComponent<CameraResize>();
    fit->hudCanvas = canvas;

    // What the HUD is: every shown picture or label with something to say under the canvas, hidden objects
    // and overlays left out with all below them; the card's only on a portrait screen.
    auto walk = [&] {
        std::vector<glm::vec4> rects;
        auto visit = [&](auto& self, engine::GameObject* o) -> void {
            if (!o->ActiveSelf() || o->GetComponent<BoardOverlay>()) return;
            const auto* text = o->GetComponent<engine::Text>();
            if (auto* rt = o->GetComponent<engine::RectTransform>();
                rt && o->GetComponent<engine::Graphic>() && !(text && text->Value.empty()))
                rects.push_back(rt->ScreenRect());
            for (engine::GameObject* child : o->Children()) self(self, child);
        };
        for (engine::GameObject* child : canvas->Children()) visit(visit, child);
        if (engine::Screen::Height() > engine::Screen::Width())
            for (engine::GameObject* root : fit->portraitHud)
                if (root->ActiveSelf())
                    for (engine::GameObject* child : root->Children()) visit(visit, child);
        return rects;
    };
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"as made", [] {}},
        {"caption says nothing", [&] { caption->GetComponent<engine::Text>()->Value.clear(); }},
        {"caption says something", [&] { caption->GetComponent<engine::Text>()->Value = "5 moves"; }},
        {"top hidden", [&] { top->SetActive(false); }},
        {"top shown", [&] { top->SetActive(true); }},
        {"new element", [&] { element(top, "badge", {-30.f, 0.f}, false); }},
        {"bottom moved", [&] { bottom->GetComponent<engine::RectTransform>()->AnchoredPosition.y += 50.f; }},
        {"overlay over the board", [&] { bottom->AddComponent<BoardOverlay>(); }},
        {"overlay gone", [&] {
             scene.Destroy(bottom->GetComponent<BoardOverlay>());
             harness.Frame();
         }},
        {"caption to the bottom", [&] { caption->SetParent(bottom); }},
        {"caption's label gone", [&] {
             scene.Destroy(caption->GetComponent<engine::Text>());
             harness.Frame();
         }},
        {"top destroyed", [&] {
             scene.Destroy(top);
             harness.Frame();
         }},
        {"portrait card", [&] { fit->portraitHud.push_back(card); }},
        {"landscape screen", [&] { engine::Screen::Set(1000, 600); }},
        {"portrait again, tip hidden", [&] {
             engine::Screen::Set(600, 1000);
             tip->SetActive(false);
         }},
        {"card hidden, tip shown", [&] {
             card->SetActive(false);
             tip->SetActive(true);
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        EXPECT_EQ(fit->HudRects(), walk()) << what;
    }
    engine::Screen::Set(width, height);
}
