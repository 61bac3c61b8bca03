// The real GL renderer (needs a display; run under xvfb-run): the board's cells show where the level puts
// them, the labels are drawn, a big board is drawn in a few batches, and the game's own screenshot agrees.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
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

// QUORVEL_TEST_GLES=1 runs the window tests on a GLES 3.0 context, the phones' graphics path.
bool WantGles() {
    const char* v = std::getenv("QUORVEL_TEST_GLES");
    return v && *v == '1';
}
platform::WindowSettings TestWindow(int w, int h) {
    platform::WindowSettings s{"quorvel test", w, h, false, false};
    s.gles = WantGles();
    return s;
}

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
        if (!window.Open(TestWindow(540, 1170), &error)) GTEST_SKIP() << "no display: " << error;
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

TEST_F(GlRenderTest, ContextIsTheKindAskedFor) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    const bool es = std::string(version).rfind("OpenGL ES", 0) == 0;
    EXPECT_EQ(window.IsGles(), WantGles()) << version;
    EXPECT_EQ(es, WantGles()) << version;
    if (es) {
        // Phones promise GLES 3.0: anything older cannot compile the game's "#version 300 es" shaders.
        GLint major = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        EXPECT_GE(major, 3) << version;
    }
}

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
        if (o->Name == "MovesCaption" && o->ActiveInHierarchy()) caption = o;  // not the hidden panel's
    ASSERT_NE(caption, nullptr);
    const glm::vec4 r = caption->GetComponent<engine::RectTransform>()->ScreenRect();
    int bright = 0;
    for (float y = r.y; y < r.y + r.w; y += 1.f)
        for (float x = r.x; x < r.x + r.z; x += 1.f) bright += pic.At(x, y).r > 140.f ? 1 : 0;
    EXPECT_GT(bright, 30) << "no text where the caption is";
}

// A picture turned on its own (the spinning ornaments) is drawn turned about its middle: a bar turned a
// quarter about the screen's axis stands upright, and turned a quarter about the up axis it is edge on.
TEST_F(GlRenderTest, TurnedPicturesAreDrawnTurned) {
    ASSERT_TRUE(OpenShipped("Introduction"));
    GameObject* root = engine::ActiveScene().CreateObject("TurnCanvas");
    root->AddComponent<engine::Canvas>()->SortingOrder = 200;
    GameObject* bar = engine::ActiveScene().CreateObject("Bar", root);
    auto* rt = bar->AddComponent<engine::RectTransform>();
    rt->SizeDelta = {400.f, 60.f};
    bar->AddComponent<engine::Image>()->Color = {1.f, 0.f, 0.f, 1.f};
    const auto red = [&](glm::vec2 at) {
        const glm::vec3 c = Read().At(at.x, at.y);
        return c.r > 200.f && c.g < 60.f && c.b < 60.f;
    };
    harness->Frames(2);
    const glm::vec4 r = rt->ScreenRect();
    const glm::vec2 middle{r.x + r.z * 0.5f, r.y + r.w * 0.5f}, across{r.z * 0.4f, 0.f}, up{0.f, r.z * 0.4f};
    EXPECT_TRUE(red(middle + across));
    EXPECT_FALSE(red(middle + up));
    bar->GetTransform().LocalRotation = glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 0.f, 1.f));
    harness->Frame();
    EXPECT_FALSE(red(middle + across));
    EXPECT_TRUE(red(middle + up));
    bar->GetTransform().LocalRotation = glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f));
    harness->Frame();
    EXPECT_FALSE(red(middle + across));
    EXPECT_FALSE(red(middle + up));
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

// The renderer keeps the world's sorted order and quads, and the labels' glyphs, from frame to frame. Each
// change a game makes to a drawn thing must show exactly as in a frame built from nothing.
// Kept frames redraw only where they changed, into a picture kept off screen or (under a software driver
// on X11) in the window's back buffer, shown by rectangles: either way each equals a frame drawn whole.
class KeptFrames : public GlRenderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KeptFrames, ShowEveryChangeAsAFrameBuiltAfresh) {
    if (GetParam()) {
        auto show = window.RectangleShow();
        const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        if (!show || !name || !std::strstr(name, "llvmpipe")) GTEST_SKIP() << "no rectangles shown here";
        renderer.SetRectangleShow(show);
    }
    ASSERT_TRUE(Open("Generated", MakeLevel(14, 14, 24)));
    harness->Frames(60);  // the entrance's trail has faded
    engine::Scene& scene = engine::ActiveScene();
    std::vector<engine::SpriteRenderer*> sprites;
    for (auto* s : scene.FindObjectsOfType<engine::SpriteRenderer>())
        if (s->Enabled() && s->SpriteImage && s->SpriteImage->Tex && s->Color.a > 0.f) sprites.push_back(s);
    ASSERT_GE(sprites.size(), 3u);
    engine::SpriteRenderer* s = sprites[sprites.size() / 2];
    engine::SpriteRenderer* other = sprites.back();
    engine::SpriteRenderer* neighbour = nullptr;
    for (auto* n : sprites)
        if (n != s && n != other && n->SpriteImage->Name != other->SpriteImage->Name) neighbour = n;
    ASSERT_NE(neighbour, nullptr);
    engine::Text* label = nullptr;
    for (auto* t : scene.FindObjectsOfType<engine::Text>())
        if (!t->Value.empty() && t->Color.a > 0.f) label = t;
    ASSERT_NE(label, nullptr);

    const float cell = LevelData::Instance().TileScale();  // one cell in the board's units
    auto drawKept = [&] {
        renderer.Draw(scene);
        return Read().rgba;
    };
    auto drawAfresh = [&] {
        renderer.ForgetFrame();
        renderer.Draw(scene);
        return Read().rgba;
    };
    drawKept();
    const auto before = drawKept();
    // Nothing changed: nothing is made again or uploaded.
    EXPECT_EQ(renderer.LastFrame().worldQuadsBuilt, 0);
    EXPECT_FALSE(renderer.LastFrame().worldUploaded);
    EXPECT_FALSE(renderer.LastFrame().uiUploaded);
    EXPECT_TRUE(before == drawAfresh());

    const std::pair<const char*, std::function<void()>> changes[] = {
        {"moved", [&] { s->GetTransform().LocalPosition += glm::vec3(0.3f, -0.2f, 0.f) * cell; }},
        {"turned", [&] { s->GetTransform().RotateLocal({0, 0, 1}, 33.f); }},
        {"recoloured", [&] { s->Color = {1.f, 0.2f, 0.2f, 0.7f}; }},
        {"flipped", [&] { s->FlipX = !s->FlipX; }},
        {"another picture", [&] { s->SpriteImage = other->SpriteImage; }},
        {"picture's rectangle", [&] {
             auto copy = std::make_shared<engine::Sprite>(*s->SpriteImage);
             copy->Rect.z *= 0.5f;
             s->SpriteImage = copy;
         }},
        {"over a neighbour", [&] { s->GetTransform().SetPosition(neighbour->GetTransform().Position()); }},
        {"in front", [&] { s->SortingOrder = neighbour->SortingOrder + 1; }},
        {"behind", [&] { s->SortingOrder = neighbour->SortingOrder - 1; }},
        {"disabled", [&] { s->SetEnabled(false); }},
        {"enabled again", [&] { s->SetEnabled(true); }},
        {"object hidden", [&] { other->GetGameObject()->SetActive(false); }},
        {"see-through", [&] { s->Color.a = 0.f; }},
        // The board and all on it; the token's trail shows again, so from here every frame is made anew.
        {"parent moved", [&] { s->GetGameObject()->Parent()->GetTransform().LocalPosition.x += 0.2f * cell; }},
        {"label", [&] { label->Value = "W" + label->Value + "?"; }},
        {"label colour", [&] { label->Color = {0.2f, 1.f, 0.3f, 1.f}; }},
    };
    auto differing = [](const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        if (a.size() != b.size()) return std::max(a.size(), b.size());
        size_t n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    };
    std::vector<unsigned char> last = before;
    const long long screen = (long long)engine::Screen::Width() * engine::Screen::Height();
    for (const auto& [what, change] : changes) {
        change();
        const auto kept = drawKept();
        EXPECT_GT(differing(kept, last), 0u) << what << ": the change does not show";
        // One sprite's change redraws its own few cells, not the screen.
        if (std::string(what) == "moved" || std::string(what) == "recoloured") {
            EXPECT_EQ(renderer.LastFrame().shown, GetParam()) << what;
            EXPECT_LT(renderer.LastFrame().redrawnPixels, screen / 20) << what;
        }
        EXPECT_EQ(differing(kept, drawAfresh()), 0u) << what << ": the kept frame differs from one built afresh";
        last = kept;
    }
}

INSTANTIATE_TEST_SUITE_P(OffScreenAndInTheWindow, KeptFrames, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "InTheWindow" : "OffScreen"; });

TEST_F(GlRenderTest, TexturesMadeAheadOrNotLookTheSameAndTheirPixelsGoOnceUploaded) {
    // Two half-transparent squares side by side, one with its levels made ahead, one premultiplied here.
    auto square = [](bool ahead) {
        auto t = std::make_shared<engine::Texture>();
        t->Name = ahead ? "ahead" : "here";
        t->Width = t->Height = 16;
        for (int i = 0; i < 16 * 16; ++i) t->Pixels.insert(t->Pixels.end(), {230, 40, 40, 160});
        t->Version = 1;
        if (ahead) engine::PrepareUpload(*t);
        return t;
    };
    engine::SceneManager::Register("Squares", [](engine::Scene&) {});
    harness->LoadScene("Squares");
    auto* cam = engine::ActiveScene().CreateObject("cam");
    cam->Tag = "MainCamera";
    cam->AddComponent<engine::Camera>()->BackgroundColor = {0, 0, 0, 1};
    cam->GetTransform().LocalPosition = {0, 0, -2};
    std::vector<std::shared_ptr<engine::Texture>> textures;
    for (bool ahead : {true, false}) {
        textures.push_back(square(ahead));
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->Tex = textures.back();
        sprite->Rect = {0, 0, 16, 16};
        sprite->PixelsPerUnit = 32.f;  // half a unit wide
        auto* o = engine::ActiveScene().CreateObject(textures.back()->Name);
        o->AddComponent<engine::SpriteRenderer>()->SpriteImage = sprite;
        o->GetTransform().LocalPosition = {ahead ? -0.4f : 0.4f, 0, 0};
    }
    renderer.SetFreePixelsAfterUpload(true);
    harness->Frame();
    renderer.SetFreePixelsAfterUpload(false);
    for (const auto& t : textures) {
        EXPECT_TRUE(t->Pixels.empty()) << t->Name;
        EXPECT_TRUE(t->Levels.empty()) << t->Name;
    }
    harness->Frame();  // drawn again from the GPU's copy alone
    const Picture pic = Read();
    auto* camera = engine::Camera::Main();
    const glm::vec3 left = camera->WorldToScreenPoint({-0.4f, 0, 0}), right = camera->WorldToScreenPoint({0.4f, 0, 0});
    const glm::vec3 a = pic.At(left.x, left.y), b = pic.At(right.x, right.y);
    EXPECT_LT(Distance(a, b), 3.f) << "made ahead and made here differ";
    // 160/255 of the red over black.
    EXPECT_NEAR(a.x, 230 * 160 / 255.f, 4.f);
    EXPECT_NEAR(a.y, 40 * 160 / 255.f, 4.f);
}

TEST_F(GlRenderTest, CoverageTexturesReadAsWhiteAndTakeChangedRowsAlone) {
    // The glyph page's kind of texture: one byte a pixel. Top half 160, bottom half empty at first.
    auto t = std::make_shared<engine::Texture>();
    t->Name = "coverage";
    t->Width = t->Height = 16;
    t->AlphaOnly = true;
    t->KeepPixels = true;
    t->Pixels.assign(16 * 16, 0);
    std::fill(t->Pixels.begin(), t->Pixels.begin() + 16 * 8, 160);
    t->Version = 1;
    engine::SceneManager::Register("Coverage", [](engine::Scene&) {});
    harness->LoadScene("Coverage");
    auto* cam = engine::ActiveScene().CreateObject("cam");
    cam->Tag = "MainCamera";
    cam->AddComponent<engine::Camera>()->BackgroundColor = {0, 0, 0, 1};
    cam->GetTransform().LocalPosition = {0, 0, -2};
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->Tex = t;
    sprite->Rect = {0, 0, 16, 16};
    sprite->PixelsPerUnit = 32.f;  // half a unit
    engine::ActiveScene().CreateObject("square")->AddComponent<engine::SpriteRenderer>()->SpriteImage = sprite;
    auto seen = [&](float y) {
        const glm::vec3 p = engine::Camera::Main()->WorldToScreenPoint({0, y, 0});
        return Read().At(p.x, p.y);
    };
    harness->Frame();
    EXPECT_NEAR(seen(0.125f).x, 160.f, 3.f) << "coverage 160 is white at 160/255 over black";
    EXPECT_NEAR(seen(0.125f).z, 160.f, 3.f);
    EXPECT_LT(seen(-0.125f).x, 3.f);

    // Only the bottom rows change; the top must stay as it was on the GPU.
    std::fill(t->Pixels.begin() + 16 * 8, t->Pixels.end(), 255);
    std::fill(t->Pixels.begin(), t->Pixels.begin() + 16 * 8, 7);  // not noted as changed: not sent
    t->DirtyFrom = 8;
    t->DirtyTo = 16;
    ++t->Version;
    harness->Frame();
    EXPECT_NEAR(seen(-0.125f).x, 255.f, 3.f);
    EXPECT_NEAR(seen(0.125f).x, 160.f, 3.f) << "rows outside the changed range were sent again";
    EXPECT_EQ(t->DirtyTo, t->DirtyFrom) << "the renderer takes the range";
    // With no range noted, a new version sends the whole texture.
    ++t->Version;
    harness->Frame();
    EXPECT_NEAR(seen(0.125f).x, 7.f, 3.f);

    // A page that holds only its first rows (the glyph page as it fills): the rest reads as empty.
    auto partial = std::make_shared<engine::Texture>(*t);
    partial->Pixels.assign(16 * 8, 200);
    partial->DirtyFrom = partial->DirtyTo = 0;
    partial->Version = 1;
    sprite->Tex = partial;
    harness->Frame();
    EXPECT_NEAR(seen(0.125f).x, 200.f, 3.f);
    EXPECT_LT(seen(-0.125f).x, 3.f);
    // Rows added later arrive with the range that names them.
    partial->Pixels.resize(16 * 16, 90);
    partial->DirtyFrom = 8;
    partial->DirtyTo = 16;
    ++partial->Version;
    harness->Frame();
    EXPECT_NEAR(seen(-0.125f).x, 90.f, 3.f);
    EXPECT_NEAR(seen(0.125f).x, 200.f, 3.f);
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

namespace quorvel::test {
namespace {

// The window's events as the engine sees them: pointer in pixels from the bottom-left, a finger as mouse
// button 0, a click within one poll still held for a frame, keys, focus loss.
class WindowEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // Above the least window (432 logical pixels a side), so the size asked for is the size it has.
        if (!window.Open(TestWindow(480, 600), &error)) GTEST_SKIP() << "no display: " << error;
        window.PollEvents();
        engine::Input::Reset();
        windowId = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    }
    void TearDown() override { window.Close(); }
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    SDL_Event Button(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = windowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x, e.button.y = y;
        return e;
    }
    platform::SdlWindow window;
    Uint32 windowId = 0;
};

TEST_F(WindowEventsTest, PointerKeysFingersAndFocus) {
    const float sx = float(window.PixelWidth()) / 480.f, sy = float(window.PixelHeight()) / 600.f;
    // Near the window's top-left corner is near the top of the engine's screen.
    Push(Button(SDL_MOUSEBUTTONDOWN, 10, 20));
    Push(Button(SDL_MOUSEBUTTONUP, 10, 20));
    window.PollEvents();
    EXPECT_FLOAT_EQ(engine::Input::MousePosition().x, 10.f * sx);
    EXPECT_FLOAT_EQ(engine::Input::MousePosition().y, float(window.PixelHeight()) - 20.f * sy);
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    EXPECT_TRUE(engine::Input::GetMouseButton(0)) << "a quick click is held for one frame";
    engine::Input::EndFrame();
    window.PollEvents();
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
    engine::Input::EndFrame();

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = windowId;
    key.key.keysym.sym = SDLK_r;
    Push(key);
    window.PollEvents();
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::Key::R));
    engine::Input::EndFrame();

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.5f, finger.tfinger.y = 0.25f;
    Push(finger);
    window.PollEvents();
    EXPECT_TRUE(engine::Input::GetMouseButton(0));
    EXPECT_EQ(engine::Input::TouchCount(), 1);
    EXPECT_NEAR(engine::Input::MousePosition().y, 0.75f * float(window.PixelHeight()), 0.5f);
    engine::Input::EndFrame();
    finger.type = SDL_FINGERUP;
    Push(finger);
    window.PollEvents();
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
    engine::Input::EndFrame();

    // Focus leaving: reported, and held keys let go (they would otherwise stay down).
    SDL_Event down = key;
    down.key.keysym.sym = SDLK_w;
    Push(down);
    window.PollEvents();
    ASSERT_TRUE(engine::Input::GetKey(engine::Key::W));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = windowId;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    EXPECT_TRUE(window.PollEvents().lostFocus);
    EXPECT_FALSE(engine::Input::GetKey(engine::Key::W));
}

}  // namespace
}  // namespace quorvel::test
