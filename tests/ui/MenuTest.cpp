// The main menu, settings, face shop and the play screen's menu parts in their real scenes, by pointer and keys.
#include "content/MoveReplay.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelCompleteHandler.h"
#include "game/save/PlayDate.h"
#include "game/save/Settings.h"
#include "game/ui/MenuWidgets.h"
#include "engine/Platform.h"
#include "ui/MenuFixture.h"

namespace quorvel::test {
namespace {

using engine::Key;

class Menus : public MenuScene {
protected:
    // No present due: the menu shows at once.
    void PresentTakenToday() { EncryptedPrefs::SetString("PlayDate", PlayDate::Format(PlayDate::Now())); }
    std::string FocusName() {
        for (auto* f : engine::ActiveScene().FindObjectsOfType<FocusNavigation>())
            if (f->Focused()) return f->Focused()->AccessibleName();
        return "<none>";
    }
};

TEST_F(Menus, OnAFreshInstallPlayStartsTheFirstEasyLevelAndLaterOpensPackChoice) {
    Open(SceneNames::MainMenu);
    // The first run offers the daily present, which covers the menu.
    EXPECT_TRUE(Named("DailyPresent"));
    // Find sees only reachable buttons, so null means covered here, not absent: the entry object
    // itself is fetched by Named just below.
    EXPECT_EQ(Find("Play"), nullptr);
    // Even a press that reached the play entry does nothing while the panel is up.
    Named("PlayEntry")->GetComponent<PondrelMenuItem>()->OnPointerDown();
    harness.Frame();
    EXPECT_EQ(Scene(), SceneNames::MainMenu);

    // The panel has to go first; until then Press would find no Play button and return false.
    ASSERT_TRUE(Press("Close"));
    ASSERT_TRUE(Press("Play"));
    EXPECT_EQ(Scene(), SceneNames::GameMobile);
    EXPECT_EQ(LevelManager::Instance().CurrentLevelKey(), "Introduction");
    EXPECT_EQ(save.Coins(), 10);  // the first-run gift, paid by the shortcut

    // A present closed without taking it is not offered again in this run; play opens pack choice now.
    Open(SceneNames::MainMenu);
    EXPECT_FALSE(Named("DailyPresent"));
    ASSERT_TRUE(Press("Play"));
    EXPECT_EQ(Scene(), SceneNames::MobilePackSelect);
}

TEST_F(Menus, TheDailyPresentPaysTenCoinsOnce) {
    // Also marks the first-run gift as paid, so the rise from 3 to 13 can come only from the
    // present.
    SetCoins(3);
    Open(SceneNames::MainMenu);
    ASSERT_TRUE(Press("Open present"));
    EXPECT_EQ(save.Coins(), 13);
    EXPECT_TRUE(Named("Notification"));
    // The counter pads to four digits: 13 is shown as 0013.
    EXPECT_EQ(Named("CoinText")->GetComponent<engine::Text>()->Value, "0013");
    // The panel stays up after paying, but its button is gone, so a second press cannot pay again.
    EXPECT_EQ(Find("Open present"), nullptr);
    ASSERT_TRUE(Press("Close"));
    Open(SceneNames::MainMenu);
    EXPECT_FALSE(Named("DailyPresent"));
}

TEST_F(Menus, PackChoiceLocksMediumAndHardUntilThePackBeforeIsDone) {
    PresentTakenToday();
    SetCoins(0);
    Open(SceneNames::MobilePackSelect);
    EXPECT_TRUE(Named("Locked"));
    // The locked entry can still be pressed, so Press succeeds; the lock shows in the scene
    // staying the same.
    ASSERT_TRUE(Press("Medium"));
    EXPECT_EQ(Scene(), SceneNames::MobilePackSelect);
    ASSERT_TRUE(Press("Easy"));
    EXPECT_EQ(Scene(), SceneNames::MobileLevelSelect);
    EXPECT_EQ(LevelManager::Instance().Pack, LevelPack::Easy);

    CompleteAll(LevelPack::Easy);
    // Opened again so that the locks are worked out from the levels completed just now.
    Open(SceneNames::MobilePackSelect);
    ASSERT_TRUE(Press("Medium"));
    EXPECT_EQ(LevelManager::Instance().Pack, LevelPack::Medium);
    EXPECT_EQ(Named("PackName")->GetComponent<engine::Text>()->Value, "Medium");
}

TEST_F(Menus, TheAdvertSwitchAsksBeforeSwitchingOffAndSwitchesOnAtOnce) {
    Open(SceneNames::Settings);
    // Finds the row anew on each call, so it also works after the scene is opened a second time
    // below. The cross is shown while adverts are off.
    auto cross = [&] { return Named("AdvertsRow")->FindChild("X")->ActiveSelf(); };
    EXPECT_FALSE(cross());
    ASSERT_TRUE(Press("Adverts"));
    EXPECT_TRUE(Named("AdsPanel"));
    // Asking stores nothing; the setting changes only after Confirm, and Cancel leaves it as it
    // was.
    EXPECT_FALSE(Settings::AdsDisabled());
    ASSERT_TRUE(Press("Cancel"));
    EXPECT_FALSE(Named("AdsPanel"));
    EXPECT_FALSE(Settings::AdsDisabled());

    ASSERT_TRUE(Press("Adverts"));
    ASSERT_TRUE(Press("Confirm"));
    EXPECT_TRUE(Settings::AdsDisabled());
    EXPECT_TRUE(cross());
    EXPECT_FALSE(Named("AdsPanel"));

    // Switching back on takes this one press, with no panel in between.
    ASSERT_TRUE(Press("Adverts"));
    EXPECT_FALSE(Settings::AdsDisabled());
    EXPECT_FALSE(cross());
    EXPECT_FALSE(Named("AdsPanel"));

    // Opened again, the switch shows the stored setting.
    Settings::SetAdsDisabled(true);
    Open(SceneNames::Settings);
    EXPECT_TRUE(cross());
}

TEST_F(Menus, TheOtherSwitchesFlipTheirSettings) {
    Open(SceneNames::Settings);
    ASSERT_TRUE(Press("Sound"));
    EXPECT_TRUE(Settings::SoundMuted());
    ASSERT_TRUE(Press("Background shapes"));
    EXPECT_TRUE(Settings::BackgroundShapesDisabled());
    // Named skips hidden objects by default, so this holds once the shapes are switched off in the
    // open scene, without a reload.
    EXPECT_FALSE(Named("BackgroundShapes"));
    ASSERT_TRUE(Press("Background shapes"));
    EXPECT_FALSE(Settings::BackgroundShapesDisabled());
    EXPECT_TRUE(Named("BackgroundShapes"));
    // Looks for the folder path anywhere in the text, so words around it do not matter.
    EXPECT_NE(Named("DataFolder")->GetComponent<engine::Text>()->Value.find(folder.Path()), std::string::npos);
}

TEST_F(Menus, ArrowsMoveTheFocusEnterPressesAndEscapeGoesBack) {
    PresentTakenToday();
    Open(SceneNames::MainMenu);
    EXPECT_EQ(FocusName(), "<none>");
    Tap(Key::Down);  // the first key shows where the focus starts: the play entry
    EXPECT_EQ(FocusName(), "Play");
    Tap(Key::Down);
    EXPECT_EQ(FocusName(), "Faces");
    Tap(Key::Down);
    EXPECT_EQ(FocusName(), "Settings");
    Tap(Key::Up);
    EXPECT_EQ(FocusName(), "Faces");
    Tap(Key::Return);
    EXPECT_EQ(Scene(), SceneNames::Faces);
    Tap(Key::Escape);
    EXPECT_EQ(Scene(), SceneNames::MainMenu);

    // A panel takes the focus to itself: Escape closes the confirm panel, not the screen.
    Open(SceneNames::Settings);
    Tap(Key::Return);  // the first row, pressed
    EXPECT_TRUE(Settings::SoundMuted());
    Tap(Key::Down);
    Tap(Key::Down);
    EXPECT_EQ(FocusName(), "Adverts");
    Tap(Key::Space);
    EXPECT_TRUE(Named("AdsPanel"));
    // The focus follows into the panel at once (never left on the row under it), onto its confirm.
    harness.Frame();
    EXPECT_EQ(FocusName(), "Confirm");
    Tap(Key::Left);
    EXPECT_EQ(FocusName(), "Cancel");
    Tap(Key::Escape);
    EXPECT_FALSE(Named("AdsPanel"));
    EXPECT_EQ(Scene(), SceneNames::Settings);
    EXPECT_FALSE(Settings::AdsDisabled());
    // Once the panel is gone, the focus is back on the row that opened it.
    harness.Frame();
    EXPECT_EQ(FocusName(), "Adverts");
}

// One Return opens the daily present and the next closes its panel.
TEST_F(Menus, TheDailyPresentOpensAndClosesWithReturn) {
    Open(SceneNames::MainMenu);
    ASSERT_TRUE(Named("DailyPresent"));
    const int before = save.Coins();
    Tap(Key::Return);
    EXPECT_EQ(save.Coins(), before + 10);
    EXPECT_EQ(Named("DailyPresent")->FindChild("DailyPresentCard")->FindChild("Body")->GetComponent<engine::Text>()->Value,
              "Another present waits tomorrow.");
    Tap(Key::Return);
    EXPECT_FALSE(Named("DailyPresent"));
}

TEST_F(Menus, FocusOnTheLevelGridFollowsTheColumns) {
    PresentTakenToday();
    // Indexes start at 0 and button labels at 1, so these are buttons 1 to 5 and the walk below
    // crosses only completed levels.
    for (int i = 0; i < 5; ++i) Complete(LevelPack::Easy, i);
    OpenLevelChoice(LevelPack::Easy);
    // The first key only makes the focus visible, on button 1; the second one moves it.
    Tap(Key::Right);
    EXPECT_EQ(FocusName(), "1");
    Tap(Key::Right);
    EXPECT_EQ(FocusName(), "2");
    Tap(Key::Down);
    EXPECT_EQ(FocusName(), "5");  // three to a row on a phone
    Tap(Key::Return);
    EXPECT_EQ(Scene(), SceneNames::GameMobile);
    EXPECT_EQ(LevelManager::Instance().CurrentLevelKey(), "helmet");
}

// The cards and notices word their advice for the input in use, one source for all of them: a phone starts on
// touch, a key makes it the keys, a pad button the gamepad, a finger touch again.
TEST_F(Menus, TheWordsFollowTheInputInUse) {
    engine::Platform::SetMobile(true);
    struct Desktop {
        ~Desktop() { engine::Platform::SetMobile(false); }
    } restore;
    StartLevel(0);
    ASSERT_TRUE(WaitForBoard());
    auto words = [&](const char* name) { return Named(name, false)->GetComponent<engine::Text>()->Value; };
    struct Step {
        std::function<void()> use;
        const char *tutorial, *stuck, *paused;
    };
    const Step steps[] = {
        {[] {}, "Press beside the token to move it. Reach the star to finish.", "Tap here to undo",
         "Tap Resume or the play button to go on"},
        {[&] { harness.TapKey(Key::Tab); }, "Move with the arrow keys, or click beside the token. Reach the star to finish.",
         "Click here or press E to undo", "Esc or the play button resumes"},
        {[&] { harness.TapKey(Key::PadBack); }, "Move with the d-pad or the left stick. Reach the star to finish.",
         "Press B to undo", "Start resumes"},
        {[&] {
             engine::Input::SetTouches({{1, {5.f, 5.f}, engine::TouchPhase::Began}});
             harness.Frame();
             engine::Input::SetTouches({});
         },
         "Press beside the token to move it. Reach the star to finish.", "Tap here to undo",
         "Tap Resume or the play button to go on"},
    };
    for (const Step& step : steps) {
        step.use();
        harness.Frame();
        EXPECT_EQ(words("Words"), step.tutorial);
        // The hidden notice and pause card follow as soon as they show.
        Named("CantMove", false)->SetActive(true);
        Named("PausePanel", false)->SetActive(true);
        harness.Frame();
        EXPECT_EQ(words("CantMoveHint"), step.stuck);
        EXPECT_EQ(words("PausedHint"), step.paused);
        Named("CantMove", false)->SetActive(false);
        Named("PausePanel", false)->SetActive(false);
    }
}

TEST_F(Menus, TheTutorialCardShowsOnTheFirstEasyLevelUntilPlayBegins) {
    StartLevel(0);
    harness.Frame();
    engine::GameObject* card = Named("Tutorial", false);
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->ActiveSelf());  // not before the board is up
    ASSERT_TRUE(WaitForBoard());
    EXPECT_TRUE(card->ActiveSelf());
    Tap(Key::Right);
    EXPECT_FALSE(card->ActiveSelf());

    // Pausing hides it too, and it does not come back.
    StartLevel(0);
    ASSERT_TRUE(WaitForBoard());
    card = Named("Tutorial", false);
    EXPECT_TRUE(card->ActiveSelf());
    Tap(Key::Escape);
    EXPECT_FALSE(card->ActiveSelf());
    Tap(Key::Escape);
    EXPECT_FALSE(card->ActiveSelf());

    StartLevel(1);
    ASSERT_TRUE(WaitForBoard());
    EXPECT_FALSE(Named("Tutorial", false)->ActiveSelf());
}

TEST_F(Menus, ContinueOnTheCompletionPanelTakesEnter) {
    StartLevel(0);
    content::MoveReplay replay(harness);
    ASSERT_TRUE(replay.WaitUntilReady());
    replay.Settle();
    replay.Play("RUULUURUULL");
    ASSERT_TRUE(content::LevelCompleted());
    ASSERT_TRUE(harness.RunUntil([&] { return Find("Continue") != nullptr; }));
    Tap(Key::Return);
    harness.Frames(2);
    EXPECT_EQ(LevelManager::Instance().CurrentLevelKey(), "Turns");
    EXPECT_FALSE(content::LevelCompleted());
}

TEST_F(Menus, ThePauseMenuLeadsBackToLevelChoice) {
    StartLevel(0);
    ASSERT_TRUE(WaitForBoard());
    ASSERT_TRUE(Press("Pause"));
    EXPECT_TRUE(GameManager::Instance()->Paused);
    ASSERT_TRUE(Press("Level choice"));
    harness.Frame();
    EXPECT_EQ(Scene(), SceneNames::MobileLevelSelect);
}

TEST_F(Menus, TheGamepadUndoesResetsAndPausesInPlay) {
    SetCoins(5);
    StartLevel(0);
    content::MoveReplay replay(harness);
    ASSERT_TRUE(replay.WaitUntilReady());
    replay.Settle();
    replay.Play("RU");
    EXPECT_EQ(replay.State().moves, 2);
    Tap(Key::PadB);
    replay.Settle();
    EXPECT_EQ(replay.State().moves, 1);
    Tap(Key::PadY);
    replay.Settle();
    EXPECT_EQ(replay.State().moves, 0);
    Tap(Key::PadStart);
    EXPECT_TRUE(GameManager::Instance()->Paused);
    Tap(Key::PadStart);
    EXPECT_FALSE(GameManager::Instance()->Paused);
}

TEST_F(Menus, TheTestAdvertCoversTheScreenUntilClosed) {
    PresentTakenToday();
    Open(SceneNames::MainMenu);
    content::ShowPlaceholderAdvert();
    harness.Frame();
    // The menu is still loaded beneath the advert, but its buttons are out of reach.
    EXPECT_EQ(Find("Play"), nullptr);
    Tap(Key::Escape);  // the advert's close is the way back
    EXPECT_FALSE(Named("AdvertCanvas"));
    EXPECT_NE(Find("Play"), nullptr);
    EXPECT_EQ(Scene(), SceneNames::MainMenu);
}

TEST_F(Menus, TheStoreLinkCarriesTheIdentifierAsAQueryValue) {
    // A copy, since ApplicationId hands out a reference to shared state; it is put back at the end
    // so that other tests see the old value.
    const std::string saved = MenuLinks::ApplicationId();
    // Unescaped, the & would end the id value and start a second parameter x. Escaped, & becomes
    // %26 and = becomes %3D, while the dots stay.
    MenuLinks::ApplicationId() = "org.example.game&x=1";
    EXPECT_EQ(MenuLinks::StorePage(), MenuLinks::PlayStorePrefix() + "/store/apps/details?id=org.example.game%26x%3D1");
    MenuLinks::ApplicationId() = saved;
}

}  // namespace
}  // namespace quorvel::test

namespace quorvel::test {
namespace {

using CanvasScalerAdjusterTest = RunFixture;

TEST_F(CanvasScalerAdjusterTest, AWideScreenGetsTheLandscapeReferenceResolution) {
    const std::pair<glm::ivec2, bool> cases[] = {{{600, 800}, true}, {{540, 960}, false}, {{1280, 800}, true}};
    for (const auto& [size, wide] : cases) {
        NextCase();
        engine::Screen::Set(size.x, size.y);
        engine::GameObject* o = engine::ActiveScene().CreateObject("Canvas");
        o->SetActive(false);
        auto* canvas = o->AddComponent<engine::Canvas>();
        canvas->ReferenceResolution = {1080.f, 1920.f};
        o->AddComponent<CanvasScalerAdjuster>();
        o->SetActive(true);
        EXPECT_EQ(canvas->ReferenceResolution, wide ? glm::vec2(900.f, 600.f) : glm::vec2(1080.f, 1920.f))
            << size.x << "x" << size.y;
    }
    engine::Screen::Set(540, 1170);
}

TEST_F(Menus, TheFaceShopSellsAFaceForMoreCoinsThanItsPriceAndWearsIt) {
    SetCoins(10);
    Open(SceneNames::Faces);
    ASSERT_TRUE(Press("Next face"));  // face 1 costs 10: ten coins are not enough
    ASSERT_TRUE(Press("Buy"));
    EXPECT_FALSE(Named("FacePurchasePanel"));
    // The refusal is told, not silent.
    ASSERT_NE(Named("NoticeText"), nullptr);
    EXPECT_EQ(Named("NoticeText")->GetComponent<engine::Text>()->Value, "Not enough coins: you need more than 10, you have 10");
    SetCoins(11);
    ASSERT_TRUE(Press("Buy"));
    ASSERT_TRUE(Named("FacePurchasePanel"));
    EXPECT_EQ(Named("Sum")->GetComponent<engine::Text>()->Value, "11 coins - 10 = 1 left");
    ASSERT_TRUE(Press("Confirm"));
    EXPECT_EQ(save.Coins(), 1);
    EXPECT_EQ(EncryptedPrefs::GetInt("Face"), 1);
    EXPECT_EQ(EncryptedPrefs::GetInt("face1"), 1);
    EXPECT_NE(Find("In use"), nullptr);
    EXPECT_EQ(Named("CoinText")->GetComponent<engine::Text>()->Value, "0001");
}

TEST_F(Menus, TheWeeklyPackShowsInPackChoiceOnceItsFeedIsStored) {
    PresentTakenToday();
    Open(SceneNames::MobilePackSelect);
    EXPECT_EQ(Find("Weekly"), nullptr);
    WriteFeed(R"({"data":[{"filename":"wk1","levelname":"Week One"}]})");
    // The pack list is built when the scene opens, so the stored feed shows only after opening it
    // again.
    Open(SceneNames::MobilePackSelect);
    ASSERT_TRUE(Press("Weekly"));
    EXPECT_EQ(LevelManager::Instance().Pack, LevelPack::Weekly);
    EXPECT_EQ(Named("LevelName")->GetComponent<engine::Text>()->Value, "Weekly");
}

}  // namespace
}  // namespace quorvel::test
