// Where two frames differ, without a GPU: a still frame has nothing to redraw, a changed piece damages where it
// was and where it is (and nothing else), order changes count, and what moves the whole picture redraws all.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/FrameDamage.h"
#include "engine/Harness.h"

using namespace quorvel::engine;

namespace {

class FrameDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = {Screen::Width(), Screen::Height()};
        Screen::Set(800, 600);
        SceneManager::Register("FrameDamage", [](Scene&) {});
        harness.LoadScene("FrameDamage");
        texture = std::make_shared<Texture>();
        texture->Width = texture->Height = 100;
    }
    void TearDown() override { Screen::Set(screen.x, screen.y); }

    Image* AddImage(glm::vec2 at, glm::vec2 size, glm::vec4 color = glm::vec4(1.f)) {
        if (!canvas) {
            GameObject* o = ActiveScene().CreateObject("canvas");
            o->AddComponent<RectTransform>();
            canvas = o->AddComponent<Canvas>();
            canvas->ReferenceResolution = {800.f, 600.f};  // one canvas unit a pixel
        }
        GameObject* o = ActiveScene().CreateObject("image", canvas->GetGameObject());
        auto* rect = o->AddComponent<RectTransform>();
        rect->AnchoredPosition = at;
        rect->SizeDelta = size;
        auto* image = o->AddComponent<Image>();
        image->Color = color;
        return image;
    }
    Camera* AddCamera() {
        GameObject* o = ActiveScene().CreateObject("camera");
        o->Tag = "MainCamera";
        o->GetTransform().LocalPosition = {0, 0, -10};  // looking along +Z
        return o->AddComponent<Camera>();
    }
    SpriteRenderer* AddSprite(float x, float y) {
        GameObject* o = ActiveScene().CreateObject("sprite");
        o->GetTransform().LocalPosition = {x, y, 0};
        auto* s = o->AddComponent<SpriteRenderer>();
        s->SpriteImage = std::make_shared<Sprite>();
        s->SpriteImage->Tex = texture;
        s->SpriteImage->Rect = {0, 0, 100, 100};
        return s;
    }
    // Lists the scene and compares it with the frame kept, which it then becomes.
    FrameDamage::Result Next(bool texturesChanged = false) {
        list.Build(ActiveScene(), nullptr);
        FrameDamage::Result r = damage.Compare(list, texturesChanged);
        damage.Keep();
        return r;
    }
    static PixelRect Around(const glm::vec4& screenRect) {
        return {int(screenRect.x), int(screenRect.y), int(screenRect.x + screenRect.z), int(screenRect.y + screenRect.w)};
    }
    static bool Covers(const std::vector<PixelRect>& rects, const PixelRect& r) {
        for (const PixelRect& c : rects)
            if (c.x0 <= r.x0 && c.y0 <= r.y0 && c.x1 >= r.x1 && c.y1 >= r.y1) return true;
        return false;
    }
    static bool Touches(const std::vector<PixelRect>& rects, const PixelRect& r) {
        for (const PixelRect& c : rects)
            if (c.Overlaps(r)) return true;
        return false;
    }

    glm::ivec2 screen{0};
    Harness harness;
    DrawList list;
    FrameDamage damage;
    Canvas* canvas = nullptr;
    std::shared_ptr<Texture> texture;
};

TEST_F(FrameDamageTest, AChangedPictureDamagesItsOwnPlaceAndAStillFrameNothing) {
    Image* left = AddImage({-250, 0}, {80, 60});
    Image* right = AddImage({250, 100}, {40, 40});
    EXPECT_TRUE(Next().full);  // nothing kept yet
    const FrameDamage::Result still = Next();
    EXPECT_FALSE(still.full);
    EXPECT_TRUE(still.rects.empty());

    const PixelRect place = Around(right->Rect()->ScreenRect());
    right->Color = {1.f, 0.5f, 0.5f, 1.f};
    const FrameDamage::Result recoloured = Next();
    ASSERT_FALSE(recoloured.full);
    ASSERT_EQ(recoloured.rects.size(), 1u);
    EXPECT_TRUE(Covers(recoloured.rects, place));
    const PixelRect margin{place.x0 - 3, place.y0 - 3, place.x1 + 3, place.y1 + 3};
    EXPECT_LT(recoloured.rects[0].Area(), margin.Area());
    EXPECT_FALSE(Touches(recoloured.rects, Around(left->Rect()->ScreenRect())));

    // Moved: where it was and where it is, joined or not.
    right->Rect()->AnchoredPosition.y -= 150.f;
    const FrameDamage::Result moved = Next();
    ASSERT_FALSE(moved.full);
    EXPECT_TRUE(Covers(moved.rects, place));
    EXPECT_TRUE(Covers(moved.rects, Around(right->Rect()->ScreenRect())));
    EXPECT_FALSE(Touches(moved.rects, Around(left->Rect()->ScreenRect())));

    // Hidden, it is gone from where it was.
    const PixelRect shown = Around(right->Rect()->ScreenRect());
    right->SetEnabled(false);
    EXPECT_TRUE(Covers(Next().rects, shown));
}

TEST_F(FrameDamageTest, PicturesThatChangeOrderAreDamagedThoughEachStaysAsItWas) {
    Image* under = AddImage({0, 0}, {100, 100}, {1, 0, 0, 1});
    Image* over = AddImage({30, 30}, {100, 100}, {0, 0, 1, 1});
    Next();
    Next();
    // The one drawn first goes last: every quad is as it was, but the overlap shows the other colour.
    under->GetGameObject()->SetParent(nullptr, false);
    under->GetGameObject()->SetParent(canvas->GetGameObject(), false);
    const FrameDamage::Result swapped = Next();
    ASSERT_FALSE(swapped.full);
    const glm::vec4 a = under->Rect()->ScreenRect(), b = over->Rect()->ScreenRect();
    const PixelRect overlap{int(std::max(a.x, b.x)), int(std::max(a.y, b.y)), int(std::min(a.x + a.z, b.x + b.z)),
                            int(std::min(a.y + a.w, b.y + b.w))};
    EXPECT_TRUE(Covers(swapped.rects, overlap));
}

TEST_F(FrameDamageTest, AMovedSpriteDamagesWhereItWasAndWhereItIsOnScreen) {
    Camera* camera = AddCamera();
    AddSprite(-3, 0);
    SpriteRenderer* moving = AddSprite(2, 1);
    Next();
    ASSERT_FALSE(Next().full);
    auto onScreen = [&](SpriteRenderer* s) {
        // The sprite is one unit square about its position.
        const glm::vec3 p = s->GetTransform().Position();
        const glm::vec3 lo = camera->WorldToScreenPoint(p - glm::vec3(0.5f, 0.5f, 0.f));
        const glm::vec3 hi = camera->WorldToScreenPoint(p + glm::vec3(0.5f, 0.5f, 0.f));
        return PixelRect{int(std::min(lo.x, hi.x)) + 1, int(std::min(lo.y, hi.y)) + 1, int(std::max(lo.x, hi.x)) - 1,
                         int(std::max(lo.y, hi.y)) - 1};
    };
    const PixelRect before = onScreen(moving);
    moving->GetTransform().LocalPosition.x += 0.5f;
    const FrameDamage::Result moved = Next();
    ASSERT_FALSE(moved.full);
    EXPECT_TRUE(Covers(moved.rects, before));
    EXPECT_TRUE(Covers(moved.rects, onScreen(moving)));
    EXPECT_LT(moved.rects[0].Area(), 800LL * 600 / 4);

    // What changes every pixel's place or meaning redraws everything.
    camera->GetTransform().LocalPosition.x += 0.1f;
    EXPECT_TRUE(Next().full);
    EXPECT_FALSE(Next().full);
    EXPECT_TRUE(Next(true).full);  // a texture's pixels changed
    camera->BackgroundColor.r += 0.1f;
    EXPECT_TRUE(Next().full);
    Screen::Set(600, 800);
    EXPECT_TRUE(Next().full);
    EXPECT_FALSE(Next().full);
    damage.Forget();
    EXPECT_TRUE(Next().full);
    // A sprite behind the eye has no place on screen to bound it.
    moving->GetTransform().LocalPosition.z = -20.f;
    EXPECT_TRUE(Next().full);
}

TEST_F(FrameDamageTest, AChangedMeshDamagesItsBoxOnScreen) {
    AddCamera();
    GameObject* board = ActiveScene().CreateObject("board");
    auto mesh = std::make_shared<Mesh>();
    mesh->Vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    mesh->Triangles = {0, 1, 2, 2, 3, 0};
    board->AddComponent<MeshFilter>()->MeshData = mesh;
    board->AddComponent<MeshRenderer>();
    Next();
    ASSERT_FALSE(Next().full);
    ++mesh->Version;
    const FrameDamage::Result changed = Next();
    ASSERT_FALSE(changed.full);
    ASSERT_EQ(changed.rects.size(), 1u);
    // Two units wide at ten units away: about a fifth of the screen's width (60 degrees of view), in the middle.
    const PixelRect r = changed.rects[0];
    EXPECT_LT(r.x0, 400);
    EXPECT_GT(r.x1, 400);
    EXPECT_LT(r.Width(), 800 / 2);
}

TEST_F(FrameDamageTest, ChangesOverMostOfTheScreenRedrawItWhole) {
    std::vector<Image*> images;
    for (int i = 0; i < 12; ++i) images.push_back(AddImage({-330.f + 60.f * float(i), 0.f}, {58.f, 580.f}));
    Next();
    Next();
    for (Image* image : images) image->Color.g = 0.5f;
    EXPECT_TRUE(Next().full);
    images[3]->Color.g = 1.f;
    images[8]->Color.g = 1.f;
    const FrameDamage::Result two = Next();
    EXPECT_FALSE(two.full);
    EXPECT_EQ(two.rects.size(), 2u);  // far apart: two small passes rather than one across them
}

TEST(FrameDamageCoalesce, JoinsWhatOverlapsOrLiesCloseAndKeepsAtMostTheCount) {
    struct Case {
        const char* what;
        std::vector<PixelRect> rects;
        int most;
        std::vector<PixelRect> expected;
    };
    const Case cases[] = {
        {"apart", {{0, 0, 10, 10}, {500, 500, 510, 510}}, 8, {{0, 0, 10, 10}, {500, 500, 510, 510}}},
        {"overlapping", {{0, 0, 100, 100}, {50, 50, 150, 150}}, 8, {{0, 0, 150, 150}}},
        {"close", {{0, 0, 100, 100}, {102, 0, 200, 100}}, 8, {{0, 0, 200, 100}}},
        {"too many", {{0, 0, 10, 10}, {500, 0, 510, 10}, {520, 0, 530, 10}}, 2, {{0, 0, 10, 10}, {500, 0, 530, 10}}},
        {"one", {{5, 5, 6, 6}}, 8, {{5, 5, 6, 6}}},
        {"none", {}, 8, {}},
    };
    for (const Case& c : cases) {
        const auto got = FrameDamage::Coalesce(c.rects, c.most);
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

}  // namespace
