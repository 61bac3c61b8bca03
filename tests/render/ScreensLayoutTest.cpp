// Every menu screen at the five window shapes a player brings (two phones, a 4:3, a 16:10 and a 16:9 screen),
// measured with the real font: no text cut or running into another, every control on screen and apart from the
// others, and on a phone every control a finger high (48 logical pixels; the 540-pixel-wide window counts one
// pixel per logical pixel, a 1080-pixel-wide one two).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/MenuScenes.h"
#include "engine/UI.h"
#include "game/core/SceneNames.h"
#include "game/flow/LevelManager.h"
#include "game/play/NoWinWatch.h"
#include "game/save/SaveManager.h"
#include "game/ui/FocusNavigation.h"
#include "platform/sdl/WindowPlacement.h"
#include "render/RenderFixture.h"
#include "support/TextFit.h"

namespace quorvel::test {
namespace {

using engine::GameObject;

struct WindowSize {
    int w, h;
};
constexpr WindowSize kSizes[] = {{540, 1170}, {1080, 2340}, {1024, 768}, {1280, 800}, {1920, 1080}};

bool Apart(const glm::vec4& a, const glm::vec4& b) {
    return a.x + a.z <= b.x + 0.5f || b.x + b.z <= a.x + 0.5f || a.y + a.w <= b.y + 0.5f || b.y + b.w <= a.y + 0.5f;
}

bool Contains(const glm::vec4& outer, const glm::vec4& inner) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.z <= outer.x + outer.z + 0.5f &&
           inner.y + inner.w <= outer.y + outer.w + 0.5f;
}

bool Within(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

// Under a picture drawn over it from a later layer (a notice band over the title, say).
bool Covered(const GameObject* o, glm::vec2 at) {
    const engine::Canvas* mine = o->GetComponent<engine::RectTransform>()->GetCanvas();
    for (engine::Image* image : engine::ActiveScene().FindObjectsOfType<engine::Image>()) {
        auto* rt = image->Rect();
        if (!image->IsActiveAndEnabled() || image->Color.a < 0.5f || !rt || Within(o, image->GetGameObject())) continue;
        const engine::Canvas* theirs = rt->GetCanvas();
        if (!theirs || !mine || theirs->SortingOrder <= mine->SortingOrder) continue;
        const glm::vec4 r = rt->ScreenRect();
        if (at.x >= r.x && at.x <= r.x + r.z && at.y >= r.y && at.y <= r.y + r.w) return true;
    }
    return false;
}

// Where a label's glyphs lie: the measured lines placed in its box as its alignment places them.
glm::vec4 GlyphRect(platform::SdlText& font, const engine::Text* text) {
    const auto* rt = text->GetGameObject()->GetComponent<engine::RectTransform>();
    const glm::vec4 r = rt->ScreenRect();
    const float px = text->FontSize * rt->GetCanvas()->ScaleFactor();
    glm::vec2 size{0.f};
    for (const std::string& line : Wrap(font, text->Value, px, r.z, text->Bold)) {
        const glm::vec2 s = font.Measure(line, px, text->Bold);
        size = {std::max(size.x, s.x), size.y + s.y};
    }
    const int column = int(text->Alignment) % 3, row = int(text->Alignment) / 3;
    const float x = column == 0 ? r.x : column == 1 ? r.x + (r.z - size.x) / 2 : r.x + r.z - size.x;
    const float y = row == 0 ? r.y + r.w - size.y : row == 1 ? r.y + (r.w - size.y) / 2 : r.y;
    return {x, y, size.x, size.y};
}

// The rectangle lies on the window, give or take half a pixel of rounding.
void ExpectOnScreen(glm::vec4 r, WindowSize s, const std::string& what) {
    EXPECT_GE(r.x, -0.5f) << what;
    EXPECT_GE(r.y, -0.5f) << what;
    EXPECT_LE(r.x + r.z, float(s.w) + 0.5f) << what;
    EXPECT_LE(r.y + r.w, float(s.h) + 0.5f) << what;
}

class ScreensLayout : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        if (!font.Open(&error)) GTEST_SKIP() << "no font: " << error;
    }
    // Checks the screen as it stands now.
    void Check(const std::string& what, WindowSize s) {
        const std::string at = what + " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
        const float density = s.w < s.h ? float(s.w) / 540.f : 0.f;
        const std::vector<engine::Button*> buttons = FocusNavigation::Reachable();
        EXPECT_FALSE(buttons.empty()) << at;
        std::vector<std::pair<std::string, glm::vec4>> controls;
        for (engine::Button* b : buttons) {
            glm::vec4 r;
            ASSERT_TRUE(b->ScreenRect(r));
            const std::string name = b->AccessibleName() + " (" + b->GetGameObject()->Name + ")";
            ExpectOnScreen(r, s, name + " " + at);
            if (density > 0.f) EXPECT_GE(r.w, 48.f * density - 0.5f) << name << " is not a finger high " << at;
            controls.emplace_back(name, r);
        }
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j)
                // A mark on a button (a level's buy mark) is part of it.
                if (!Contains(controls[i].second, controls[j].second) && !Contains(controls[j].second, controls[i].second))
                    EXPECT_TRUE(Apart(controls[i].second, controls[j].second))
                    << controls[i].first << " overlaps " << controls[j].first << " " << at;

        // The words a player can see: not under a panel that covers them.
        std::vector<std::pair<std::string, glm::vec4>> words;
        for (GameObject* o : engine::ActiveScene().Objects()) {
            auto* text = o->GetComponent<engine::Text>();
            auto* rt = o->GetComponent<engine::RectTransform>();
            if (!text || !rt || !rt->GetCanvas() || !text->IsActiveAndEnabled() || text->Value.empty() ||
                text->Color.a < 0.05f)
                continue;
            const glm::vec4 g = GlyphRect(font, text);
            GameObject* hit = engine::TopmostUIAt({g.x + g.z / 2, g.y + g.w / 2});
            if (hit && !Within(o, hit)) continue;
            if (Covered(o, {g.x + g.z / 2, g.y + g.w / 2})) continue;
            const std::string name = o->Name + " \"" + text->Value + "\"";
            ExpectFits(font, text, text->Value, name + " " + at);
            ExpectOnScreen(g, s, name + " " + at);
            words.emplace_back(name, g);
        }
        for (size_t i = 0; i < words.size(); ++i)
            for (size_t j = i + 1; j < words.size(); ++j)
                EXPECT_TRUE(Apart(words[i].second, words[j].second))
                    << words[i].first << " runs into " << words[j].first << " " << at;
    }
    void Press(const std::string& name) {
        for (engine::Button* b : FocusNavigation::Reachable())
            if (b->AccessibleName() == name) {
                FocusNavigation::Press(b);
                harness->Frames(2);
                return;
            }
        ADD_FAILURE() << "no shown button " << name;
    }
    platform::SdlText font;
    std::string error;
};

TEST_F(ScreensLayout, EveryMenuScreenFitsEveryWindowShape) {
    for (WindowSize s : kSizes) {
        engine::Screen::Set(s.w, s.h);
        engine::Screen::SetSafeArea({0, 0, float(s.w), float(s.h)});
        harness = std::make_unique<engine::Harness>();
        content::RegisterMenuScenes();  // a new run: the daily present is offered again
        harness->LoadScene(SceneNames::MainMenu);
        harness->Frames(3);
        Check("the daily present", s);
        Press("Close");
        Check("the main menu", s);
        for (const char* scene : {SceneNames::MobilePackSelect, SceneNames::MobileLevelSelect, SceneNames::Settings,
                                  SceneNames::Faces, SceneNames::Achievements, SceneNames::Leaderboards}) {
            harness->LoadScene(scene);
            harness->Frames(3);
            Check(scene, s);
        }
        // The questions before a purchase: a face, and a locked level; with the longest balance shown.
        for (int i = 0; i < 200 && SaveManager::Instance().Coins() < 9999; ++i)
            SaveManager::Instance().CoinTransact(std::min(100, 9999 - SaveManager::Instance().Coins()));
        ASSERT_EQ(SaveManager::Instance().Coins(), 9999);
        harness->LoadScene(SceneNames::Faces);
        harness->Frames(3);
        Press("Next face");
        Press("Buy");
        Check("buying a face", s);
        harness->LoadScene(SceneNames::MobileLevelSelect);
        harness->Frames(3);
        Press("Buy");
        Check("buying a level", s);
        NextCase();
    }
}

// The first Easy level with its tutorial card and its completion card, a touch level with every label shown,
// and the pause panel.
TEST_F(ScreensLayout, PlayAndPauseFitEveryWindowShape) {
    for (WindowSize s : kSizes)
        for (const char* level : {"Introduction", "kitsune"}) {
            engine::Screen::Set(s.w, s.h);
            engine::Screen::SetSafeArea({0, 0, float(s.w), float(s.h)});
            harness = std::make_unique<engine::Harness>();
            LevelManager::Instance().Pack = LevelPack::Easy;
            LevelManager::Instance().CurrentLevelIndex(std::string(level) == "Introduction" ? 0 : 4);
            ASSERT_TRUE(OpenShipped(level));
            harness->Frames(2);
            Check(std::string("play on ") + level, s);
            // Nothing covers the play screen's own controls (the tutorial card of the first level included).
            for (const char* name : {"Undo", "Reset", "Pause", "Hint"}) {
                bool reachable = false;
                for (engine::Button* b : FocusNavigation::Reachable()) reachable |= b->AccessibleName() == name;
                EXPECT_TRUE(reachable) << name << " is covered on " << level << " at " << s.w << "x" << s.h;
            }
            Press("Pause");
            Check(std::string("the pause panel on ") + level, s);
            if (std::string(level) == "Introduction") {
                Press("Resume");
                content::MoveReplay replay(*harness);
                ASSERT_TRUE(replay.Play("RUULUURUULL"));
                ASSERT_TRUE(harness->RunUntil([] { return content::LevelCompleted(); }, 600));
                harness->Frames(90);  // the card and its present settle in
                bool shown = false;
                for (engine::Button* b : FocusNavigation::Reachable()) shown |= b->AccessibleName() == "Continue";
                ASSERT_TRUE(shown) << "no completion card at " << s.w << "x" << s.h;
                Check("the completion card", s);
            }
            NextCase();
        }
}

// Boxed in after two moves right: the stuck notice shows, and leaves the level title and the undo button's price
// in sight.
TEST_F(ScreensLayout, TheStuckNoticeFitsEveryWindowShape) {
    constexpr const char* kDeadEnd =
        R"({"levelDataBuffer":[2,2,2,2,2,2, 2,0,16,1,2,2, 2,1,2,2,2,2, 2,1,1,1,5,2, 2,2,2,2,2,2],)"
        R"("teleporterConnections":[],"name":"Dead End","levelWidth":6,"levelHeight":5})";
    for (WindowSize s : kSizes) {
        engine::Screen::Set(s.w, s.h);
        engine::Screen::SetSafeArea({0, 0, float(s.w), float(s.h)});
        harness = std::make_unique<engine::Harness>();
        LevelManager::Instance().CurrentLevelIndex(4);
        ASSERT_TRUE(Open("deadend", kDeadEnd));
        harness->TapKey(engine::Key::D);
        harness->TapKey(engine::Key::D);
        GameObject* notice = nullptr;
        ASSERT_TRUE(harness->RunUntil([&] {
            notice = engine::ActiveScene().Find("CantMove");
            return notice != nullptr;
        }, 120));
        harness->Frame();
        Check("the stuck notice", s);
        // Every wording it has fits: the opt-in no-win watch's, and each input's way to undo.
        auto* words = engine::ActiveScene().Find("CantMoveText")->GetComponent<engine::Text>();
        for (const char* value : {"No move possible", NoWinWatch::Words}) ExpectFits(font, words, value, value);
        auto* undo = engine::ActiveScene().Find("CantMoveHint")->GetComponent<engine::Text>();
        for (const char* value : {"Tap here to undo", "Click here or press E to undo", "Press B to undo"})
            ExpectFits(font, undo, value, value);
        // Both in sight: not under the notice.
        const glm::vec4 n = notice->GetComponent<engine::RectTransform>()->ScreenRect();
        for (const char* name : {"LevelTitle", "UndoCaption"}) {
            auto* text = engine::ActiveScene().Find(name)->GetComponent<engine::Text>();
            EXPECT_TRUE(Apart(GlyphRect(font, text), n)) << name << " is under the stuck notice at " << s.w << "x" << s.h;
        }
        NextCase();
    }
}

// Pixels per logical pixel from the display's DPI: 160 to the inch on a phone, 96 on a desktop, in quarter
// steps, never below one pixel each (a coarse or unknown display) nor above four.
TEST(LogicalScale, FollowsTheDisplaysDensity) {
    struct Case {
        float dpi;
        bool phone;
        float scale;
    } cases[] = {
        {96, false, 1},   {100, false, 1},  // the usual desktop, and Xvfb's report
        {120, false, 1.25f}, {144, false, 1.5f}, {192, false, 2}, {288, false, 3},
        {72, false, 1},   {0, false, 1},    {-5, false, 1}, {std::nanf(""), false, 1}, {5000, false, 4},
        {160, true, 1},   {320, true, 2},   {420, true, 2.75f}, {96, true, 1}, {0, true, 1},
    };
    for (const Case& c : cases) {
        engine::Platform::SetMobile(c.phone);
        engine::Screen::Set(540, 1170, c.dpi);
        EXPECT_FLOAT_EQ(engine::Screen::LogicalScale(), c.scale) << c.dpi << (c.phone ? " on a phone" : "");
    }
    engine::Platform::SetMobile(false);
    engine::Screen::Set(540, 1170);
}

// The smallest window a player can make on a desktop display of twice or three times the usual density: the
// menu keeps its controls and text at least the logical size they have at 96 DPI (text readable there), and fits.
TEST_F(ScreensLayout, ADenseDisplaysLeastWindowKeepsControlsAndTextTheirLogicalSize) {
    float control96 = 0.f, text96 = 0.f;
    for (float dpi : {96.f, 192.f, 288.f}) {
        engine::Screen::Set(540, 1170, dpi);
        const float perLogical = engine::Screen::LogicalScale();
        const int side = platform::MinimumWindowSide(perLogical, 1.f, 0);
        const WindowSize s{side, side};
        engine::Screen::Set(s.w, s.h, dpi);
        engine::Screen::SetSafeArea({0, 0, float(s.w), float(s.h)});
        harness = std::make_unique<engine::Harness>();
        content::RegisterMenuScenes();
        harness->LoadScene(SceneNames::MainMenu);
        harness->Frames(3);
        Press("Close");
        float control = 1e9f, text = 1e9f;
        for (engine::Button* b : FocusNavigation::Reachable()) {
            glm::vec4 r;
            ASSERT_TRUE(b->ScreenRect(r));
            control = std::min(control, r.w / perLogical);
        }
        for (GameObject* o : engine::ActiveScene().Objects()) {
            auto* t = o->GetComponent<engine::Text>();
            auto* rt = o->GetComponent<engine::RectTransform>();
            if (t && rt && rt->GetCanvas() && t->IsActiveAndEnabled() && !t->Value.empty())
                text = std::min(text, t->FontSize * rt->GetCanvas()->ScaleFactor() / perLogical);
        }
        const std::string at = std::to_string(int(dpi)) + " DPI, " + std::to_string(side) + " pixels a side";
        if (dpi == 96.f) {
            control96 = control, text96 = text;
            EXPECT_GE(text, 12.f) << "unreadable text at " << at;
        }
        EXPECT_GE(control, control96 - 0.01f) << at;
        EXPECT_GE(text, text96 - 0.01f) << at;
        Check("the main menu at " + at, s);
        NextCase();
    }
    engine::Screen::Set(540, 1170);
}

}  // namespace
}  // namespace quorvel::test
