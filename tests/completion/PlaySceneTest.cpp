// The first Easy level played through the real play scene to the goal, the stored result checked, then
// "Continue" pressed on the panel into the second level.
#include <glm/vec4.hpp>

#include "board/BoardFixture.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/UI.h"
#include "game/core/LevelNameData.h"
#include "game/core/SceneNames.h"
#include "game/flow/TimeText.h"
#include "game/save/LevelScoreData.h"
#include "game/ui/CompletionAnimation.h"

namespace quorvel::test {
namespace {

constexpr const char* kIntroductionSolution = "RUULUURUULL";

class CompletionScene : public BoardScene {
protected:
    void SetUp() override {
        engine::Resources::SetAssetsRoot(QUORVEL_ASSETS_DIR);  // before the run's catalogue is built
        BoardScene::SetUp();
    }

    // The play scene on a level of the catalogue, as the level choice starts it.
    LevelCompleteHandler* Start(LevelPack pack, int index) {
        LevelManager::Instance().Pack = pack;
        LevelManager::Instance().ChangeLevel(index);
        harness.Frame();
        return replay.GetCompleteHandler();
    }
    // Presses a UI object in the middle of its rectangle, as a finger would.
    void Press(engine::GameObject* o) {
        ASSERT_NE(o, nullptr);
        const glm::vec4 r = o->GetComponent<engine::RectTransform>()->ScreenRect();
        harness.Click({r.x + r.z * 0.5f, r.y + r.w * 0.5f});
    }
    engine::GameObject* Named(const std::string& name) {
        for (engine::GameObject* o : engine::ActiveScene().Objects())
            if (o->Name == name && o->ActiveInHierarchy()) return o;
        return nullptr;
    }
    std::string Stored(const std::string& key) {
        platform::SqliteStore second(folder.Path());
        auto value = second.Get(cipher.Encipher(key));
        return value ? cipher.Decipher(*value).value_or("<undecipherable>") : "<absent>";
    }
};

TEST_F(CompletionScene, IntroductionToTheGoalStoresTheResultAndContinueOpensTurns) {
    LevelCompleteHandler* handler = Start(LevelPack::Easy, 0);
    ASSERT_NE(handler, nullptr);
    ASSERT_TRUE(replay.WaitUntilReady());
    replay.Settle();
    Moves(kIntroductionSolution);
    ASSERT_TRUE(Completed()) << content::ToJson(replay.State());

    // Stored before anything else: the score of this run, the first-run gift plus 3, one level since an advert.
    const auto record = LevelScoreData::FromJson(Stored("Introduction"));
    ASSERT_TRUE(record) << Stored("Introduction");
    EXPECT_EQ(record->levelIndex, 0);
    EXPECT_EQ(record->movesTaken, 11);
    EXPECT_FLOAT_EQ(record->timeTaken, handler->timeTaken);
    EXPECT_GT(record->timeTaken, 0.f) << "the clock ran from the first move";
    EXPECT_EQ(record->levelPack, LevelPack::Easy);
    EXPECT_EQ(Stored("Coins"), "13");
    EXPECT_EQ(Stored("LevelsSinceLastAd"), "1");
    EXPECT_TRUE(handler->FirstComplete);

    // First a moment on the board to celebrate, the card not yet up and presses held off; Escape opens no
    // pause, and the clock keeps the final time.
    EXPECT_TRUE(handler->panel->ActiveInHierarchy());
    harness.Frames(3);
    EXPECT_TRUE(handler->board->ActiveSelf());
    EXPECT_EQ(Named("CompletionCard"), nullptr);
    ASSERT_NE(Named("CelebrationToken"), nullptr);
    harness.TapKey(engine::Key::Escape);
    EXPECT_FALSE(GameManager::Instance()->Paused);
    EXPECT_EQ(Named("Timer")->GetComponent<engine::Text>()->Value, FormatTime(handler->timeTaken));

    // Then the panel replaces the board and shows this run, with the balance as it stands.
    harness.Frames(int(CompletionPanelAnimation::CelebrationTime * 60.f) + 2);
    EXPECT_FALSE(handler->board->ActiveSelf());
    EXPECT_NE(Named("CompletionCard"), nullptr);
    EXPECT_EQ(handler->coinsText->Value, "0013");
    EXPECT_EQ(Stored("Coins"), "13") << "the goal under the celebrating token is reported once";
    EXPECT_TRUE(GameManager::Instance()->Inbetweenlevels);
    EXPECT_EQ(handler->levelPackAndIndex->Value, "Easy - 1");
    EXPECT_EQ(handler->levelNameText->Value, "Introduction");
    EXPECT_EQ(handler->levelTurnsTaken->Value, "11");
    EXPECT_EQ(Named("MoveCounter")->GetComponent<engine::Text>()->Value, "11") << "the counter behind the panel agrees";

    // The panel's animation counts the reward streak and then brings the present; opening it shows the coins.
    harness.Frames(40);
    EXPECT_EQ(Stored("LevelsSinceReward"), "1");
    ASSERT_TRUE(handler->present->ActiveSelf()) << "a first completion shows the present";
    Press(handler->present);
    EXPECT_FALSE(handler->present->ActiveSelf());
    EXPECT_TRUE(handler->coins->ActiveSelf());
    EXPECT_EQ(handler->coinsText->Value, "0013");
    EXPECT_EQ(Stored("Coins"), "13") << "opening the present pays nothing more";

    Press(Named("ContinueButton"));
    harness.Frame();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), SceneNames::GameMobile);
    EXPECT_EQ(LevelManager::Instance().currentLevelIndex, 1);
    EXPECT_EQ(LevelManager::Instance().CurrentLevelName(), "Turns");
    ASSERT_TRUE(replay.WaitUntilReady()) << "the second level's board comes up";
    EXPECT_FALSE(replay.GetCompleteHandler()->Completed);
    EXPECT_EQ(Level().PlayerMoves, 0);
    const auto turnsText = engine::Resources::LoadText("levels/Turns");
    ASSERT_TRUE(turnsText);
    const auto turns = ParseLevel(*turnsText, nullptr);
    ASSERT_TRUE(turns);
    EXPECT_EQ(Level().LevelDataBuffer(), turns->levelDataBuffer) << "the board is the Turns level";
    EXPECT_EQ(Stored("Coins"), "13");
}

// A level file of one's own: the panel shows the run under the level's own name, nothing reaches the store,
// and Continue plays the same level again on a fresh board.
TEST_F(CompletionScene, LevelOutsideThePacksStoresNothingAndContinuePlaysItAgain) {
    // #####
    // #S.*#
    // #####
    const std::string own = R"({"levelDataBuffer":[2,2,2,2,2,2,0,1,5,2,2,2,2,2,2],"name":"Corridor","levelWidth":5,"levelHeight":3})";
    const std::string before = Stored("Coins");
    std::string error;
    ASSERT_TRUE(LevelManager::Instance().PlayOutsidePacks("corridor", own, &error)) << error;
    engine::SceneManager::LoadScene(SceneNames::GameMobile);
    harness.Frame();
    ASSERT_TRUE(replay.WaitUntilReady());
    replay.Settle();
    engine::GameObject* title = Named("LevelTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<engine::Text>()->Value, "Corridor");

    Moves("RR");
    ASSERT_TRUE(Completed()) << content::ToJson(replay.State());
    LevelCompleteHandler* handler = replay.GetCompleteHandler();
    EXPECT_TRUE(handler->panel->ActiveInHierarchy());
    EXPECT_EQ(handler->levelPackAndIndex->Value, "Your level");
    EXPECT_EQ(handler->levelNameText->Value, "Corridor");
    EXPECT_EQ(handler->levelTurnsTaken->Value, "2");
    harness.Frames(120);  // the panel's animation would pay rewards and bring the present for a pack level
    EXPECT_FALSE(handler->present->ActiveSelf());
    EXPECT_EQ(Named("CoinBalance"), nullptr);
    for (const char* key : {"Introduction", "corridor", "Corridor", "LevelsSinceLastAd", "LevelsSinceReward"})
        EXPECT_EQ(Stored(key), "<absent>") << key;
    EXPECT_EQ(Stored("Coins"), before);

    Press(Named("ContinueButton"));
    harness.Frame();
    ASSERT_TRUE(replay.WaitUntilReady()) << "the same level comes up again";
    EXPECT_FALSE(replay.GetCompleteHandler()->Completed);
    EXPECT_EQ(Level().PlayerMoves, 0);
    EXPECT_EQ(Level().LevelWidth, 5);
    replay.Settle();
    Moves("RR");
    EXPECT_TRUE(Completed()) << "and can be finished again";

    // Back in the packs, results are stored again.
    Start(LevelPack::Easy, 0);
    ASSERT_TRUE(replay.WaitUntilReady());
    replay.Settle();
    Moves(kIntroductionSolution);
    ASSERT_TRUE(Completed());
    EXPECT_NE(Stored("Introduction"), "<absent>");
}

TEST_F(CompletionScene, PanelCardStaysWholeOnPortraitAndLandscapeScreens) {
    LevelCompleteHandler* handler = Start(LevelPack::Easy, 0);
    ASSERT_NE(handler, nullptr);
    ASSERT_NE(handler->panel, nullptr) << "the play scene builds its own panel";
    ASSERT_TRUE(replay.WaitUntilReady());
    replay.Settle();
    Moves(kIntroductionSolution);
    ASSERT_TRUE(Completed());
    harness.Frames(120);  // past the celebration
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{540, 1170}, Size{1280, 800}, Size{2560, 1080}, Size{480, 480}}) {
        engine::Screen::Set(size.w, size.h);
        harness.Frame();
        for (const char* name : {"CompletionCard", "ContinueButton"}) {
            engine::GameObject* o = Named(name);
            ASSERT_NE(o, nullptr) << name;
            const glm::vec4 r = o->GetComponent<engine::RectTransform>()->ScreenRect();
            EXPECT_GE(r.x, 0.f) << name << " at " << size.w << "x" << size.h;
            EXPECT_GE(r.y, 0.f) << name << " at " << size.w << "x" << size.h;
            EXPECT_LE(r.x + r.z, float(size.w) + 0.5f) << name << " at " << size.w << "x" << size.h;
            EXPECT_LE(r.y + r.w, float(size.h) + 0.5f) << name << " at " << size.w << "x" << size.h;
        }
    }
}

}  // namespace
}  // namespace quorvel::test
