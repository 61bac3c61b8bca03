// The play screen as a player meets it, without a window: the buttons answer mouse clicks and finger taps,
// the labels keep clear of each other in portrait and landscape, and the dressing is in place.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "engine/Platform.h"
#include "engine/UI.h"
#include "game/fx/BackgroundShapes.h"
#include "game/fx/LerpLight.h"
#include "game/player/Player.h"
#include "platform/sdl/SdlText.h"
#include "render/RenderFixture.h"

namespace quorvel::test {

std::string MakeLevel(int width, int height, int objects) {
    std::vector<int> cells(size_t(width * height), 1);
    for (int x = 0; x < width; ++x) cells[size_t(x)] = cells[size_t(x + (height - 1) * width)] = 2;
    for (int y = 0; y < height; ++y) cells[size_t(y * width)] = cells[size_t(width - 1 + y * width)] = 2;
    cells[size_t(1 + 1 * width)] = 0;
    const int kinds[] = {3, 13, 14, 15, 16, 17, 18};  // key, single touch tiles, drops
    int placed = 0;
    for (int y = 2; y < height - 1 && placed < objects; y += 1)
        for (int x = 2; x < width - 1 && placed < objects; x += 2) cells[size_t(x + y * width)] = kinds[placed++ % 7];
    nlohmann::json doc = {{"levelDataBuffer", cells}, {"teleporterConnections", nlohmann::json::array()},
                          {"name", "Generated"}, {"levelWidth", width}, {"levelHeight", height}};
    return doc.dump();
}

namespace {

using engine::GameObject;

GameObject* Named(const std::string& name) {
    for (GameObject* o : engine::ActiveScene().Objects())
        if (o->Name == name) return o;
    return nullptr;
}

glm::vec2 Centre(GameObject* o) {
    const glm::vec4 r = o->GetComponent<engine::RectTransform>()->ScreenRect();
    return {r.x + r.z / 2, r.y + r.w / 2};
}

class DressingTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        engine::Screen::Set(540, 1170);
        engine::Screen::SetSafeArea({0, 0, 540, 1170});
    }
    Player* Token() { return engine::ActiveScene().FindObjectOfType<Player>(true); }
    void Press(glm::vec2 at, bool finger) {
        // A finger arrives as mouse button 0 at its position, as the desktop platform delivers it.
        if (finger) engine::Input::SetTouches({{1, at, engine::TouchPhase::Began}});
        harness->Click(at);
    }
};

TEST_F(DressingTest, UndoAndResetAnswerMouseAndFinger) {
    ASSERT_TRUE(OpenShipped("Introduction"));
    Player* token = Token();
    ASSERT_NE(token, nullptr);
    const int startX = token->x;
    for (bool finger : {false, true}) {
        harness->TapKey(engine::Key::D);
        harness->Frames(3);
        ASSERT_EQ(token->x, startX + 1);
        Press(Centre(Named("UndoButton")), finger);
        harness->Frames(3);
        EXPECT_EQ(token->x, startX) << (finger ? "finger" : "mouse") << " undo";

        harness->TapKey(engine::Key::D);
        harness->Frames(3);
        ASSERT_GT(LevelData::Instance().PlayerMoves, 0);
        Press(Centre(Named("ResetButton")), finger);
        harness->Frames(3);
        EXPECT_EQ(LevelData::Instance().PlayerMoves, 0) << (finger ? "finger" : "mouse") << " reset";
        EXPECT_EQ(token->x, startX);
    }
}

TEST_F(DressingTest, PauseButtonPausesAndShowsWhy) {
    ASSERT_TRUE(OpenShipped("Introduction"));
    harness->Click(Centre(Named("PauseButton")));
    GameObject* panel = Named("PausePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(Named("PausedText")->GetComponent<engine::Text>()->Value, "Paused");
    harness->Click(Centre(Named("PauseButton")));
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(DressingTest, LabelsStayOnScreenAndApartInPortraitAndLandscape) {
    platform::SdlText font;
    std::string error;
    if (!font.Open(&error)) GTEST_SKIP() << "no font: " << error;
    struct Screen {
        int w, h;
    };
    for (Screen s : {Screen{540, 1170}, Screen{1080, 2340}, Screen{1280, 800}, Screen{1920, 1080}}) {
        engine::Screen::Set(s.w, s.h);
        harness = std::make_unique<engine::Harness>();
        ASSERT_TRUE(OpenShipped("kitsune"));  // a touch level: every label is shown
        harness->Frame();
        std::vector<std::pair<std::string, glm::vec4>> rects;
        for (const char* name : {"MovesCaption", "MoveCounter", "TimeCaption", "Timer", "TouchCaption",
                                 "TouchCounter", "PauseButton", "UndoButton", "ResetButton", "LevelTitle"}) {
            GameObject* o = Named(name);
            ASSERT_NE(o, nullptr) << name;
            ASSERT_TRUE(o->ActiveInHierarchy()) << name;
            glm::vec4 r = o->GetComponent<engine::RectTransform>()->ScreenRect();
            // Text takes the room of its glyphs, not of its box: measure the longest value it will show with
            // the real font, and place that in the box as its alignment does.
            if (auto* text = o->GetComponent<engine::Text>()) {
                const std::map<std::string, std::string> longest = {
                    {"MoveCounter", "9999"}, {"Timer", "59:59.99"}, {"TouchCounter", "99/99"},
                    {"LevelTitle", "Polyominoes 1 - 12"}};
                const std::string value = longest.count(name) ? longest.at(name) : text->Value;
                const float scale = o->GetComponent<engine::RectTransform>()->GetCanvas()->ScaleFactor();
                const glm::vec2 size = font.Measure(value, text->FontSize * scale, text->Bold);
                const int column = int(text->Alignment) % 3;
                const float x = column == 0 ? r.x : column == 1 ? r.x + (r.z - size.x) / 2 : r.x + r.z - size.x;
                r = {x, r.y + (r.w - size.y) / 2, size.x, size.y};
            }
            EXPECT_GE(r.x, 0.f) << name << " at " << s.w << "x" << s.h;
            EXPECT_GE(r.y, 0.f) << name;
            EXPECT_LE(r.x + r.z, float(s.w) + 0.5f) << name;
            EXPECT_LE(r.y + r.w, float(s.h) + 0.5f) << name;
            rects.emplace_back(name, r);
        }
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const glm::vec4 a = rects[i].second, b = rects[j].second;
                const bool apart = a.x + a.z <= b.x || b.x + b.z <= a.x || a.y + a.w <= b.y || b.y + b.w <= a.y;
                EXPECT_TRUE(apart) << rects[i].first << " overlaps " << rects[j].first << " at " << s.w << "x" << s.h;
            }
        engine::SceneManager::Reset();
    }
}

TEST_F(DressingTest, SceneGetsShapesLightAndTrail) {
    Settings::SetBackgroundShapesDisabled(false);
    ASSERT_TRUE(OpenShipped("Introduction"));
    auto* shapes = engine::ActiveScene().FindObjectOfType<BackgroundShapes>();
    ASSERT_NE(shapes, nullptr);
    EXPECT_GE(shapes->shapes.size(), 8u);
    for (GameObject* s : shapes->shapes) EXPECT_EQ(s->Parent(), shapes->GetGameObject());
    auto* light = engine::ActiveScene().FindObjectOfType<LerpLight>();
    ASSERT_NE(light, nullptr);
    EXPECT_NE(light->lightRef, nullptr);
    auto* trail = Token()->GetComponent<engine::TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_TRUE(trail->Emitting);
    EXPECT_NEAR(trail->StartWidth, 0.32f / 9.f, 1e-6f);
}

}  // namespace
}  // namespace quorvel::test
