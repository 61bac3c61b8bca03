// The one reset of the run-global state leaves nothing of a previous run behind.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Platform.h"
#include "engine/Services.h"
#include "game/core/BoardEvents.h"
#include "game/core/LevelData.h"
#include "game/core/RuleHooks.h"
#include "game/flow/LevelManager.h"
#include "game/flow/RunState.h"
#include "game/save/EncryptedPrefs.h"
#include "game/save/SaveManager.h"
#include "game/services/PlayGames.h"
#include "platform/gameservices/LocalGameServices.h"
#include "store/TempFolder.h"
#include "support/ClearCipher.h"

namespace quorvel {
namespace {

// Both ways a run begins: the engine of a new run, and a reset asked for without one (start-up, fixtures).
class RunState : public ::testing::TestWithParam<bool> {};

TEST_P(RunState, ResetLeavesNothingOfThePreviousRun) {
    const bool byNewEngine = GetParam();
    test::TempFolder data;
    engine::MemoryKeyValueStore store;
    test::ClearCipher cipher;
    engine::Platform::SetPersistentDataPath(data.Path());
    engine::Prefs::SetStore(&store);
    EncryptedPrefs::Init(&cipher);
    InstallRunReset();

    LevelData::Instance().PlayerMoves = 12;
    LevelData::Instance().PushMoveStack({1, 1});
    LevelManager& levels = LevelManager::Instance();
    levels.Pack = LevelPack::Hard;
    levels.currentLevelIndex = 7;
    levels.LevelEditorMode(true);
    levels.outsideLevel = LevelManager::OutsideLevel{"k", "n", "{}"};
    SaveManager::Instance().LoadScoresIntoManager();
    int heard = 0;
    LoadCompleteEvent.Subscribe([&] { ++heard; });
    RuleHooks::Current().CoinTransact = [&](int) { ++heard; };
    platform::LocalGameServices services(store, &cipher);
    engine::Services::SetGameServices(&services);
    PlayGames().Start();
    ASSERT_TRUE(PlayGames::Started());

    if (byNewEngine) {
        engine::Engine fresh;
    } else {
        engine::ResetRun();
    }

    EXPECT_EQ(LevelData::Instance().PlayerMoves, 0);
    EXPECT_FALSE(LevelData::Instance().PopMoveStack().has_value());
    EXPECT_EQ(levels.Pack, LevelPack::Easy);
    EXPECT_EQ(levels.CurrentLevelIndex(), 0);
    EXPECT_FALSE(levels.LevelEditorMode());
    EXPECT_FALSE(levels.outsideLevel.has_value());
    EXPECT_FALSE(SaveManager::Instance().Completed.has_value()) << "the store's maps are read again on next use";
    LoadCompleteEvent.Invoke();
    RuleHooks::Current().Coins(-1);
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(PlayGames::Started()) << "the next run starts the services client again";

    engine::Services::SetGameServices(nullptr);
    engine::SetRunReset(nullptr);
    EncryptedPrefs::Init(nullptr);
    engine::Prefs::SetStore(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, RunState, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "NewEngine" : "ResetRun"; });

}  // namespace
}  // namespace quorvel
