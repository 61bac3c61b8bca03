// The level clock, pause toggle and level title in a small scene.
#include <gtest/gtest.h>

#include "engine/Harness.h"
#include "game/core/LevelData.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTimer.h"
#include "game/flow/LevelCompleteHandler.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelTitle.h"
#include "game/flow/PauseGame.h"
#include "support/RunFixture.h"

using namespace quorvel;
using namespace quorvel::engine;

namespace {

// Pointers into the loaded scene, which owns the objects. The builder in SetUp fills them in, so
// they are usable only after LoadScene.
struct PlayState {
    GameManager* game = nullptr;
    GameTimer* timer = nullptr;
    Text* clock = nullptr;
    PauseGame* pause = nullptr;
    GameObject* board = nullptr;
    GameObject* panel = nullptr;
};

class GameStateTest : public quorvel::test::RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        SceneManager::Register("State", [this](Scene& s) {
            state.game = s.CreateObject("game")->AddComponent<GameManager>();
            auto* clockObject = s.CreateObject("clock");
            state.clock = clockObject->AddComponent<Text>();
            state.timer = clockObject->AddComponent<GameTimer>();
            state.board = s.CreateObject("board");
            state.panel = s.CreateObject("pausePanel");
            state.panel->SetActive(false);
            state.pause = s.CreateObject("pause")->AddComponent<PauseGame>();
            state.pause->board = state.board;
            state.pause->pausePanel = state.panel;
        });
        harness.LoadScene("State");
    }
    Harness harness{0.25f};
    PlayState state;
};

TEST_F(GameStateTest, ClockStandsAtZeroBetweenLevelsAndCountsOtherwise) {
    state.game->Inbetweenlevels = true;
    LevelData::Instance().Timer = 41.5f;
    harness.Frames(3);
    EXPECT_EQ(state.clock->Value, "0:00.00");
    EXPECT_FLOAT_EQ(LevelData::Instance().Timer, 41.5f) << "between levels the clock value is left alone";
    state.game->Inbetweenlevels = false;
    LevelData::Instance().Timer = 0;
    // Four frames of 0.25 s make exactly one second.
    harness.Frames(4);
    EXPECT_EQ(state.clock->Value, "0:01.00");
}

TEST_F(GameStateTest, EscapePausesHidingTheBoardAndFreezesTheClock) {
    harness.Frames(2);
    const std::string before = state.clock->Value;
    harness.TapKey(Key::Escape);
    EXPECT_TRUE(state.game->Paused);
    EXPECT_FALSE(state.board->ActiveSelf());
    EXPECT_TRUE(state.panel->ActiveSelf());
    // Read after the tap, so that time passing during the tap itself does not count against the
    // freeze.
    const float frozen = LevelData::Instance().Timer;
    harness.Frames(4);
    EXPECT_FLOAT_EQ(LevelData::Instance().Timer, frozen);
    harness.TapKey(Key::Escape);
    EXPECT_FALSE(state.game->Paused);
    EXPECT_TRUE(state.board->ActiveSelf());
    EXPECT_FALSE(state.panel->ActiveSelf());
    EXPECT_NE(state.clock->Value, before);
}

// Behind the completion panel the clock keeps the final time, and Escape (or the pause button) opens no pause
// under the panel.
TEST_F(GameStateTest, CompletedLevelKeepsItsFinalTimeAndRefusesPause) {
    auto* done = state.board->AddComponent<LevelCompleteHandler>();
    state.game->levelCompleteHandler = done;
    done->Completed = true;
    done->timeTaken = 75.456f;
    // In the first test this flag made the clock show zero; with a completed handler the final
    // time must win.
    state.game->Inbetweenlevels = true;
    harness.Frames(3);
    // Hundredths are cut off and not rounded: 75.456 s is 1:15.456, which rounding would show as
    // 1:15.46.
    EXPECT_EQ(state.clock->Value, "1:15.45");
    harness.TapKey(Key::Escape);
    state.pause->DoPauseGame();
    EXPECT_FALSE(state.game->Paused);
    EXPECT_FALSE(state.panel->ActiveSelf());
    EXPECT_TRUE(state.board->ActiveSelf());
}

using LevelTitleTest = quorvel::test::RunFixture;

TEST_F(LevelTitleTest, ShowsTheDisplayNameAndThePositionFromOne) {
    Harness harness;
    LevelManager::Instance().Pack = LevelPack::Medium;
    LevelManager::Instance().currentLevelIndex = 4;
    Text* label = nullptr;
    SceneManager::Register("Title", [&](Scene& s) {
        auto* o = s.CreateObject("title");
        label = o->AddComponent<Text>();
        o->AddComponent<LevelTitle>();
    });
    harness.LoadScene("Title");
    EXPECT_EQ(label->Value, "Polyominoes 1 - 5");
}

}  // namespace
