// The frame's draw list without a GPU: what is drawn, in which order, in how many runs, and what is kept
// from the frame before.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Harness.h"

using namespace quorvel::engine;

namespace {

// One glyph per character, 10 pixels wide, on a page of its own.
class FakeText final : public TextLayouter {
public:
    FakeText() : page_(std::make_shared<Texture>()) { page_->Width = page_->Height = 64; }
    bool IsOpen() const override { return true; }
    const std::shared_ptr<Texture>& Atlas() const override { return page_; }
    void Layout(const std::string& utf8, float, bool, TextAlign, glm::vec4 rect, std::vector<GlyphQuad>& out) override {
        ++layouts;
        for (size_t i = 0; i < utf8.size(); ++i) out.push_back({{rect.x + 10.f * float(i), rect.y, 10.f, 10.f}, {0, 0, 8, 8}});
    }
    int layouts = 0;

private:
    std::shared_ptr<Texture> page_;
};

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = {Screen::Width(), Screen::Height()};
        Screen::Set(800, 600);
        SceneManager::Register("DrawList", [](Scene&) {});
        harness.LoadScene("DrawList");
        // Two textures in one block, so that their order (which groups equal depths) is known.
        auto both = std::make_shared<std::array<Texture, 2>>();
        first = std::shared_ptr<Texture>(both, &(*both)[0]);
        second = std::shared_ptr<Texture>(both, &(*both)[1]);
        for (Texture* t : {first.get(), second.get()}) t->Width = t->Height = 100;
    }

    void TearDown() override { Screen::Set(screen.x, screen.y); }

    void AddCamera() {
        GameObject* o = ActiveScene().CreateObject("camera");
        o->Tag = "MainCamera";
        o->GetTransform().LocalPosition = {0, 0, -10};  // looking along +Z
        o->AddComponent<Camera>();
    }
    // A sprite one unit wide, centred at (x, 0, z).
    SpriteRenderer* AddSprite(float x, float z, const std::shared_ptr<Texture>& texture, int order = 0) {
        GameObject* o = ActiveScene().CreateObject("sprite");
        o->GetTransform().LocalPosition = {x, 0, z};
        auto* s = o->AddComponent<SpriteRenderer>();
        s->SpriteImage = std::make_shared<Sprite>();
        s->SpriteImage->Tex = texture;
        s->SpriteImage->Rect = {0, 0, 100, 100};
        s->SortingOrder = order;
        return s;
    }
    // The x of each world quad's middle, in drawing order.
    std::vector<float> QuadMiddles() const {
        std::vector<float> xs;
        const auto& v = list.WorldVertices();
        for (size_t q = 0; q + 3 < v.size(); q += 4) xs.push_back((v[q].pos.x + v[q + 1].pos.x) * 0.5f);
        return xs;
    }
    Canvas* AddCanvas(int order) {
        GameObject* o = ActiveScene().CreateObject("canvas");
        o->AddComponent<RectTransform>();
        auto* c = o->AddComponent<Canvas>();
        c->SortingOrder = order;
        return c;
    }
    template <class G>
    G* AddGraphic(Canvas* canvas, glm::vec4 color) {
        GameObject* o = ActiveScene().CreateObject("graphic", canvas->GetGameObject());
        o->AddComponent<RectTransform>();
        auto* g = o->AddComponent<G>();
        g->Color = color;
        return g;
    }
    std::shared_ptr<Sprite> SpriteOn(const std::shared_ptr<Texture>& texture) {
        auto s = std::make_shared<Sprite>();
        s->Tex = texture;
        s->Rect = {0, 0, 50, 50};
        return s;
    }

    glm::ivec2 screen{0};
    Harness harness;
    DrawList list;
    std::shared_ptr<Texture> first, second;
};

TEST_F(DrawListTest, WorldSortsByOrderThenFarthestFirstThenTextureThenCreationAndBatchesRuns) {
    AddCamera();
    AddSprite(1, 5, second);
    AddSprite(2, 5, first);
    AddSprite(3, 2, first);             // nearer: after the far ones
    AddSprite(4, 8, second, 1);         // a higher sorting order comes last however far it is
    AddSprite(5, 5, first);             // with sprite 2: same depth and texture, in creation order
    list.Build(ActiveScene(), nullptr);

    EXPECT_EQ(QuadMiddles(), (std::vector<float>{2, 5, 1, 3, 4}));
    const std::vector<DrawBatch> runs = {{first.get(), 0, 2}, {second.get(), 2, 1}, {first.get(), 3, 1}, {second.get(), 4, 1}};
    EXPECT_EQ(list.WorldBatches(), runs);
    ASSERT_EQ(list.WorldTextures().size(), 4u);
    EXPECT_EQ(list.WorldTextures()[1], second);
    EXPECT_EQ(list.LastStats().sprites, 5);
    EXPECT_TRUE(list.HasCamera());
}

TEST_F(DrawListTest, LeavesOutWhatCannotBeSeen) {
    AddCamera();
    AddSprite(1, 5, first);
    AddSprite(2, 5, first)->SetEnabled(false);
    AddSprite(3, 5, first)->Color.a = 0.f;
    AddSprite(4, 5, first)->SpriteImage->Tex = nullptr;
    AddSprite(5, 5, first)->SpriteImage = nullptr;
    AddSprite(6, 5, first)->GetGameObject()->SetActive(false);
    GameObject* lines = ActiveScene().CreateObject("lines");
    lines->AddComponent<LineRenderer>()->Positions = {{0, 0, 0}};  // one point: no line
    GameObject* trail = ActiveScene().CreateObject("trail");
    trail->AddComponent<TrailRenderer>();  // no points yet
    list.Build(ActiveScene(), nullptr);

    EXPECT_EQ(QuadMiddles(), std::vector<float>{1});
    EXPECT_EQ(list.LastStats().sprites, 1);
}

TEST_F(DrawListTest, LinesAreRibbonsOfOneQuadPerSegmentInAnUntexturedRun) {
    AddCamera();
    AddSprite(0, 9, first);  // far: drawn before the line
    auto* line = ActiveScene().CreateObject("line")->AddComponent<LineRenderer>();
    line->UseWorldSpace = true;
    line->Positions = {{0, 0, 5}, {1, 0, 5}, {1, 1, 5}};
    list.Build(ActiveScene(), nullptr);

    const std::vector<DrawBatch> runs = {{first.get(), 0, 1}, {nullptr, 1, 2}};
    EXPECT_EQ(list.WorldBatches(), runs);
    line->Loop = true;  // back to the first point: one segment more
    list.Build(ActiveScene(), nullptr);
    EXPECT_EQ(list.WorldBatches().back().quads, 3);
}

TEST_F(DrawListTest, AStillFrameKeepsItsQuadsAndAMovedSpriteRemakesOnlyItsOwn) {
    AddCamera();
    AddSprite(1, 5, first);
    SpriteRenderer* moving = AddSprite(2, 5, first);
    list.Build(ActiveScene(), nullptr);
    EXPECT_EQ(list.LastStats().worldQuadsBuilt, 2);
    EXPECT_TRUE(list.WorldChanged());
    list.WorldTaken();
    const std::string state = list.State();

    list.Build(ActiveScene(), nullptr);
    EXPECT_EQ(list.LastStats().worldQuadsBuilt, 0);
    EXPECT_FALSE(list.WorldChanged());
    EXPECT_EQ(list.State(), state);

    moving->GetTransform().LocalPosition.y = 3;
    list.Build(ActiveScene(), nullptr);
    EXPECT_EQ(list.LastStats().worldQuadsBuilt, 1);
    EXPECT_TRUE(list.WorldChanged());
    EXPECT_EQ(QuadMiddles(), (std::vector<float>{1, 2}));
    EXPECT_FLOAT_EQ(list.WorldVertices()[4].pos.y, 2.5f);

    // Forgotten, the next frame is made whole, as the same picture.
    const std::vector<DrawVertex> kept = list.WorldVertices();
    list.Forget();
    list.Build(ActiveScene(), nullptr);
    EXPECT_EQ(list.LastStats().worldQuadsBuilt, 2);
    ASSERT_EQ(list.WorldVertices().size(), kept.size());
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(list.WorldVertices()[i].pos, kept[i].pos);
}

TEST_F(DrawListTest, UiDrawsCanvasesByOrderInTreeOrderAndLeavesOutHiddenGraphics) {
    Canvas* top = AddCanvas(1);  // made first, drawn last
    Canvas* bottom = AddCanvas(0);
    const glm::vec4 red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1), white(1.f);
    AddGraphic<Image>(top, blue)->SpriteImage = SpriteOn(first);
    AddGraphic<Image>(bottom, red)->SpriteImage = SpriteOn(first);
    AddGraphic<Image>(bottom, green)->SpriteImage = SpriteOn(first);
    AddGraphic<Image>(bottom, red)->CornerRadius = 4.f;  // a plain panel: untextured, rounded
    AddGraphic<Image>(bottom, red)->Color.a = 0.f;
    AddGraphic<Image>(bottom, red)->SetEnabled(false);
    AddGraphic<Image>(bottom, red)->GetGameObject()->SetActive(false);
    AddGraphic<Text>(bottom, white)->Value = "abc";
    AddGraphic<Text>(bottom, white)->Value = "";
    FakeText text;
    list.Build(ActiveScene(), &text);

    std::vector<glm::vec4> colors;
    const auto& v = list.UiVertices();
    for (size_t q = 0; q < v.size(); q += 4) colors.push_back(v[q].color);
    EXPECT_EQ(colors, (std::vector<glm::vec4>{red, green, red, white, white, white, blue}));
    EXPECT_FLOAT_EQ(v[8].shape.x, 1.f);  // the panel
    const std::vector<DrawBatch> runs = {
        {first.get(), 0, 2}, {nullptr, 2, 1}, {text.Atlas().get(), 3, 3}, {first.get(), 6, 1}};
    EXPECT_EQ(list.UiBatches(), runs);
    EXPECT_EQ(list.LastStats().uiElements, 7);
    EXPECT_FALSE(list.HasCamera());
    EXPECT_TRUE(list.WorldVertices().empty());

    // The label is laid out once while it stays; without text it is left out.
    list.Build(ActiveScene(), &text);
    EXPECT_EQ(text.layouts, 1);
    list.Build(ActiveScene(), nullptr);
    EXPECT_EQ(list.UiVertices().size(), 4u * 4u);
}

TEST_F(DrawListTest, StateFollowsTheMeshesAndTheScreen) {
    AddCamera();
    GameObject* board = ActiveScene().CreateObject("board");
    auto* filter = board->AddComponent<MeshFilter>();
    filter->MeshData = std::make_shared<Mesh>();
    auto* mesh = board->AddComponent<MeshRenderer>();
    ActiveScene().CreateObject("no mesh")->AddComponent<MeshRenderer>();  // nothing to draw
    list.Build(ActiveScene(), nullptr);
    ASSERT_EQ(list.Meshes().size(), 1u);
    EXPECT_EQ(list.Meshes()[0].renderer, mesh);
    EXPECT_EQ(list.Meshes()[0].material, nullptr);
    const std::string state = list.State();

    ++filter->MeshData->Version;
    list.Build(ActiveScene(), nullptr);
    EXPECT_NE(list.State(), state);
    const std::string changedMesh = list.State();
    Screen::Set(600, 800);
    list.Build(ActiveScene(), nullptr);
    EXPECT_NE(list.State(), changedMesh);
    mesh->SetEnabled(false);
    list.Build(ActiveScene(), nullptr);
    EXPECT_TRUE(list.Meshes().empty());
}

}  // namespace
