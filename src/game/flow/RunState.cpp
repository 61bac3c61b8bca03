// The one reset of the run-global state.
#include "game/flow/RunState.h"

#include "engine/Engine.h"
#include "game/core/BoardEvents.h"
#include "game/core/LevelData.h"
#include "game/core/LevelNameData.h"
#include "game/core/RuleHooks.h"
#include "game/flow/LevelManager.h"
#include "game/save/SaveManager.h"
#include "game/services/PlayGames.h"
#include "game/weekly/WeeklyLevelMetadataReader.h"

namespace quorvel {
namespace {

void ResetRunState() {
    LevelData::ResetInstance();
    LevelManager& levels = LevelManager::Instance();
    levels.Pack = LevelPack::Easy;
    levels.currentLevelIndex = 0;
    levels.LevelEditorMode(false);
    levels.outsideLevel.reset();
    LevelNameData::Rebuild();
    SaveManager::Instance().Unload();
    LoadCompleteEvent.Clear();
    RuleHooks::Current() = RuleHooks{};
    ForgetWeeklyReaderPlacement();
    PlayGames::ForgetStart();
}

}  // namespace

void InstallRunReset() { engine::SetRunReset(&ResetRunState); }

}  // namespace quorvel
