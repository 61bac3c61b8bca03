// The screens as a phone shows them: clear of a notch and a gesture bar on every screen, in portrait and
// landscape, and the back button asks before it leaves the game from the main menu.
#include "engine/Platform.h"
#include "game/flow/GameManager.h"
#include "game/save/PlayDate.h"
#include "ui/MenuFixture.h"

namespace quorvel::test {
namespace {

class PhoneScreens : public MenuScene {
protected:
    void SetUp() override {
        MenuScene::SetUp();
        engine::Platform::SetMobile(true);
        content::RegisterMenuScenes();  // built again for a phone
    }
    void TearDown() override {
        engine::Platform::SetMobile(false);
        engine::Platform::ClearQuit();
        engine::Screen::Set(540, 1170);
        engine::Screen::SetSafeArea({0.f, 0.f, 540.f, 1170.f});
        MenuScene::TearDown();
    }
    // Every shown button and every label with words, with where it lies on screen.
    std::vector<std::pair<std::string, glm::vec4>> Controls() {
        std::vector<std::pair<std::string, glm::vec4>> out;
        for (engine::Button* b : FocusNavigation::Reachable()) {
            glm::vec4 r;
            if (b->ScreenRect(r)) out.emplace_back("button " + b->AccessibleName(), r);
        }
        for (engine::GameObject* o : engine::ActiveScene().Objects()) {
            auto* text = o->GetComponent<engine::Text>();
            auto* rect = o->GetComponent<engine::RectTransform>();
            if (text && rect && o->ActiveInHierarchy() && !text->Value.empty())
                out.emplace_back("label \"" + text->Value + "\"", rect->ScreenRect());
        }
        return out;
    }
    void ExpectInside(const std::string& where, glm::vec4 safe) {
        const auto controls = Controls();
        EXPECT_GE(controls.size(), 2u) << where;
        for (const auto& [name, r] : controls) {
            const bool inside = r.x >= safe.x - 0.5f && r.y >= safe.y - 0.5f && r.x + r.z <= safe.x + safe.z + 0.5f &&
                                r.y + r.w <= safe.y + safe.w + 0.5f;
            EXPECT_TRUE(inside) << where << ": " << name << " at " << r.x << "," << r.y << " " << r.z << "x" << r.w
                                << " leaves the safe area";
        }
    }
};

TEST_F(PhoneScreens, EveryScreenKeepsItsControlsInTheSafeArea) {
    EncryptedPrefs::SetString("PlayDate", PlayDate::Format(PlayDate::Now()));  // no present over the menu
    SetCoins(20);
    struct Shape {
        int w, h;
        float top, right, bottom, left;
    };
    // A tall phone with a notch and a gesture bar; the same turned on its side; a short 16:9 one.
    const Shape shapes[] = {{1080, 2340, 130, 0, 90, 0}, {2340, 1080, 0, 90, 60, 130}, {720, 1280, 60, 0, 48, 0}};
    const char* screens[] = {SceneNames::MainMenu, SceneNames::MobilePackSelect, SceneNames::MobileLevelSelect,
                             SceneNames::Settings,  SceneNames::Faces,            SceneNames::Achievements,
                             SceneNames::Leaderboards};
    for (const Shape& s : shapes) {
        engine::Screen::Set(s.w, s.h);
        engine::Screen::SetSafeInsets(s.top, s.right, s.bottom, s.left);
        const glm::vec4 safe = engine::Screen::SafeArea();
        const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
        for (const char* screen : screens) {
            Open(screen);
            ExpectInside(std::string(screen) + " at " + at, safe);
        }
        // Play, and its pause menu.
        StartLevel(1);
        ASSERT_TRUE(WaitForBoard()) << at;
        ExpectInside("play at " + at, safe);
        ASSERT_TRUE(Press("Pause")) << at;
        harness.Frames(2);
        ExpectInside("pause at " + at, safe);
    }
}

// On a phone the first level's card speaks of touch, before the player has touched anything.
TEST_F(PhoneScreens, TheTutorialSpeaksOfTouch) {
    StartLevel(0);
    ASSERT_TRUE(WaitForBoard());
    engine::GameObject* words = Named("Words");
    ASSERT_NE(words, nullptr);
    const std::string said = words->GetComponent<engine::Text>()->Value;
    EXPECT_NE(said.find("Press beside the token"), std::string::npos) << said;
    EXPECT_EQ(said.find("arrow keys"), std::string::npos) << said;
}

TEST_F(PhoneScreens, BackOnTheMainMenuAsksBeforeLeaving) {
    EncryptedPrefs::SetString("PlayDate", PlayDate::Format(PlayDate::Now()));
    Open(SceneNames::MainMenu);
    EXPECT_EQ(Find("Quit"), nullptr) << "a phone has no Quit entry";
    ASSERT_EQ(Named("QuitPrompt"), nullptr);
    Tap(engine::Key::Escape);
    ASSERT_NE(Named("QuitPrompt"), nullptr);
    EXPECT_FALSE(Press("Play")) << "the prompt covers the menu";
    // Back again is "Stay"; the menu is as it was.
    Tap(engine::Key::Escape);
    EXPECT_EQ(Named("QuitPrompt"), nullptr);
    EXPECT_FALSE(engine::Platform::QuitRequested());
    Tap(engine::Key::Escape);
    ASSERT_TRUE(Press("Quit"));
    EXPECT_TRUE(engine::Platform::QuitRequested());
}

}  // namespace
}  // namespace quorvel::test
