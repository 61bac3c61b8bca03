// The screens' small scene classes, named on their own: the switch rows' state words, the level purchase
// panel's words and the editor's canvas for each window shape.
#include <gtest/gtest.h>

#include <string>

#include "engine/UI.h"
#include "game/save/SaveManager.h"
#include "game/ui/EditorLayout.h"
#include "game/ui/LevelChoiceParts.h"
#include "game/ui/MenuParts.h"
#include "ui/MenuFixture.h"

namespace quorvel::test {
namespace {

class ScreenParts : public MenuScene {
protected:
    engine::GameObject* Make(const std::string& name) { return engine::ActiveScene().CreateObject(name); }
    engine::Text* Words(const std::string& name) { return Make(name)->AddComponent<engine::Text>(); }
};

TEST_F(ScreenParts, ASwitchRowSaysOnOffOrWhyItCannotSwitch) {
    struct Case {
        bool crossShown;
        const char* unavailable;
        const char* words;
        bool checkShown, crossStays;
    };
    const Case cases[] = {{false, nullptr, "On", true, false},
                          {true, nullptr, "Off", false, true},
                          // Without a sound device neither mark shows, whatever the setting says.
                          {true, "No device", "No device", false, false},
                          {false, "No device", "No device", false, false}};
    Open(SceneNames::Settings);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.words) + (c.crossShown ? ", cross shown" : ", cross hidden"));
        auto* mirror = Make("Row")->AddComponent<SwitchMirror>();
        mirror->X = Make("X");
        mirror->check = Make("Check");
        mirror->state = Words("State");
        mirror->unavailable = c.unavailable;
        mirror->X->SetActive(c.crossShown);
        mirror->LateUpdate();
        EXPECT_EQ(mirror->state->Value, c.words);
        EXPECT_EQ(mirror->check->ActiveSelf(), c.checkShown);
        EXPECT_EQ(mirror->X->ActiveSelf(), c.crossStays);
    }
}

TEST_F(ScreenParts, TheLevelPurchaseSaysBeforeThePressWhetherTheCoinsAreEnough) {
    Open(SceneNames::MainMenu);
    auto* words = Make("Words")->AddComponent<BuyLevelWords>();
    words->body = Words("Body");
    const int price = SaveManager::LevelPrice;
    SetCoins(price - 1);
    words->LateUpdate();
    EXPECT_EQ(words->body->Value, "Not enough coins: a level costs " + std::to_string(price) + ", you have " +
                                      std::to_string(price - 1) + ".");
    SetCoins(price);
    words->LateUpdate();
    EXPECT_EQ(words->body->Value, "Unlock this level for " + std::to_string(price) + " coins?");
}

TEST_F(ScreenParts, TheLevelNameLineHidesWhenItWouldRepeatTheTitle) {
    Open(SceneNames::MainMenu);
    auto* line = Make("Line")->AddComponent<NameUnlessTitle>();
    line->text = Words("LevelName");
    line->title = Words("PackName");
    line->text->Color.a = 0.9f;
    line->Awake();
    line->title->Value = line->text->Value = "Easy";
    line->LateUpdate();
    EXPECT_EQ(line->text->Color.a, 0.f);
    line->text->Value = "Turns";
    line->LateUpdate();
    EXPECT_FLOAT_EQ(line->text->Color.a, 0.9f);
}

// Portrait: 1080 units across, at least 2020 high (a tall phone gets more board); landscape: 1080 high, at
// least 1440 across, so a 4:3 screen keeps the text's size.
TEST_F(ScreenParts, TheEditorCanvasKeepsItsShortSideForEveryWindowShape) {
    struct Case {
        float width, height;
        glm::vec2 canvas;
    };
    const Case cases[] = {{540.f, 1170.f, {1080.f, 2340.f}},
                          {1080.f, 1920.f, {1136.25f, 2020.f}},
                          {1280.f, 800.f, {1728.f, 1080.f}},
                          {1024.f, 768.f, {1440.f, 1080.f}},
                          {1000.f, 1000.f, {1440.f, 1080.f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.width)) + "x" + std::to_string(int(c.height)));
        const glm::vec2 got = EditorLayout::CanvasSize(c.width / c.height);
        EXPECT_NEAR(got.x, c.canvas.x, 0.5f);
        EXPECT_NEAR(got.y, c.canvas.y, 0.5f);
    }
}

}  // namespace
}  // namespace quorvel::test
