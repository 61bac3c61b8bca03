// The real GL renderer (needs a display; run under xvfb-run): the board's cells show where the level puts
// them, the labels are drawn, a big board is drawn in a few batches, and the game's own screenshot agrees.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/Platform.h"
#include "engine/UI.h"
#include "game/core/LevelData.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "render/RenderFixture.h"

namespace quorvel::test {
namespace {

using engine::GameObject;

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;  // rows from the top
    glm::vec3 At(float x, float yFromBottom) const {
        const int px = std::clamp(int(x), 0, w - 1), py = std::clamp(h - 1 - int(yFromBottom), 0, h - 1);
        const unsigned char* p = &rgba[(size_t(py) * size_t(w) + size_t(px)) * 4];
        return {p[0], p[1], p[2]};
    }
};

float Distance(glm::vec3 a, glm::vec3 b) { return glm::length(a - b); }

// Every floor cell of the level shows the floor, every wall cell the background, near the cell's corner
// (away from the pictures at the cells' centres). The play scene must be open on that level.
void ExpectCellsWhereTheLevelPutsThem(const Picture& pic) {
    const LevelData& level = LevelData::Instance();
    engine::Camera* cam = engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    GameObject* board = engine::ActiveScene().Find("Board");
    ASSERT_NE(board, nullptr);
    const glm::vec3 background = glm::vec3(cam->BackgroundColor) * 255.f;
    int floors = 0, walls = 0;
    for (int y = 0; y < level.LevelHeight; ++y)
        for (int x = 0; x < level.LevelWidth; ++x) {
            const int tile = level.LevelDataBuffer()[size_t(x + y * level.LevelWidth)];
            if (tile != 1 && tile != 2) continue;
            const float t = level.TileScale();
            const glm::vec3 local(level.BoardSize.x + (float(x) + 0.12f) * t, level.BoardSize.y + (float(y) + 0.12f) * t, 0.f);
            const glm::vec3 screen = cam->WorldToScreenPoint(board->GetTransform().TransformPoint(local));
            // Cells beyond the screen's edge, or under the labels and buttons, cannot be seen.
            if (screen.x < 0 || screen.y < 0 || screen.x >= float(pic.w) || screen.y >= float(pic.h)) continue;
            bool covered = false;
            for (engine::Graphic* g : engine::ActiveScene().FindObjectsOfType<engine::Graphic>())
                covered = covered || g->HitTest({screen.x, screen.y});
            if (covered) continue;
            const glm::vec3 seen = pic.At(screen.x, screen.y);
            if (tile == 1) {
                ++floors;
                EXPECT_GT(Distance(seen, background), 25.f) << "floor cell (" << x << ", " << y << ") looks empty";
            } else {
                ++walls;
                EXPECT_LT(Distance(seen, background), 12.f) << "wall cell (" << x << ", " << y << ") is drawn on";
            }
        }
    EXPECT_GT(floors, 0);
    EXPECT_GT(walls, 0);
}

void ExpectNotBlank(const Picture& pic) {
    std::set<unsigned> colours;
    for (size_t i = 0; i < pic.rgba.size(); i += 4 * 97)
        colours.insert(unsigned(pic.rgba[i]) << 16 | unsigned(pic.rgba[i + 1]) << 8 | pic.rgba[i + 2]);
    EXPECT_GT(colours.size(), 20u) << "the picture is (nearly) one colour";
}

class GlRenderTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        std::string error;
        if (!window.Open({"quorvel test", 540, 1170, false, false}, &error)) GTEST_SKIP() << "no display: " << error;
        ASSERT_TRUE(renderer.Init(&error, window.IsGles())) << error;
        harness->GetEngine().SetRenderer(&renderer);
    }
    void TearDown() override {
        harness->GetEngine().SetRenderer(nullptr);
        PlayFixture::TearDown();
        renderer.Shutdown();
        window.Close();
    }
    Picture Read() {
        Picture p;
        p.rgba = renderer.ReadPixels(p.w, p.h);
        return p;
    }

    platform::SdlWindow window;
    platform::GlRenderer renderer;
};

TEST_F(GlRenderTest, BoardCellsAndLabelsAreDrawnWhereTheyBelong) {
    ASSERT_TRUE(OpenShipped("Introduction"));
    harness->Frames(10);
    const Picture pic = Read();
    ASSERT_EQ(pic.w, engine::Screen::Width());
    ExpectNotBlank(pic);
    ExpectCellsWhereTheLevelPutsThem(pic);

    // The "MOVES" caption: light glyph pixels inside its box.
    GameObject* caption = nullptr;
    for (GameObject* o : engine::ActiveScene().Objects())
        if (o->Name == "MovesCaption") caption = o;
    ASSERT_NE(caption, nullptr);
    const glm::vec4 r = caption->GetComponent<engine::RectTransform>()->ScreenRect();
    int bright = 0;
    for (float y = r.y; y < r.y + r.w; y += 1.f)
        for (float x = r.x; x < r.x + r.z; x += 1.f) bright += pic.At(x, y).r > 140.f ? 1 : 0;
    EXPECT_GT(bright, 30) << "no text where the caption is";
}

TEST_F(GlRenderTest, BigBoardIsDrawnInAFewBatches) {
    ASSERT_TRUE(Open("Generated", MakeLevel(30, 30, 200)));
    harness->Frames(3);
    const auto& stats = renderer.LastFrame();
    EXPECT_GE(stats.sprites, 200);
    // One run per texture and sorting order, not one per tile.
    EXPECT_LT(stats.drawCalls, 30) << stats.sprites << " sprites";
    ExpectCellsWhereTheLevelPutsThem(Read());
}

TEST_F(GlRenderTest, ScreenshotFileIsWrittenAsPng) {
    ASSERT_TRUE(OpenShipped("Introduction"));
    const std::string path = std::string(QUORVEL_BINARY_DIR) + "/render_test_shot.png";
    std::string error;
    ASSERT_TRUE(renderer.SaveScreenshot(path, &error)) << error;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, engine::Screen::Width());
    EXPECT_EQ(loaded->h, engine::Screen::Height());
    SDL_FreeSurface(loaded);
    EXPECT_FALSE(renderer.SaveScreenshot("/nonexistent-folder/x.png", &error));
    EXPECT_FALSE(error.empty());
}

// The game's own --screenshot output (tests/cli_render.cmake makes it), checked against the same level.
class ScreenshotFile : public PlayFixture {};

TEST_F(ScreenshotFile, ShowsTheBoardOfTheLevel) {
    const char* path = std::getenv("QUORVEL_SCREENSHOT");
    if (!path) GTEST_SKIP() << "QUORVEL_SCREENSHOT names the picture to check";
    SDL_Surface* loaded = IMG_Load(path);
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    Picture pic;
    pic.w = rgba->w, pic.h = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch;
        pic.rgba.insert(pic.rgba.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    ExpectNotBlank(pic);

    // The same level in the headless engine at the picture's size tells where each cell must be.
    engine::Screen::Set(pic.w, pic.h);
    ASSERT_TRUE(OpenShipped("Introduction"));
    ExpectCellsWhereTheLevelPutsThem(pic);
}

}  // namespace
}  // namespace quorvel::test
