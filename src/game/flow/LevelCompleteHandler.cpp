// Level completion: the stored best result, coins, pack reports, the panel, advert pacing and "continue".
#include "game/flow/LevelCompleteHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/UI.h"
#include "game/core/BoardEvents.h"
#include "game/core/LevelNameData.h"
#include "game/core/RuleHooks.h"
#include "game/core/SceneNames.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/TimeText.h"
#include "game/save/EncryptedPrefs.h"
#include "game/save/SaveManager.h"
#include "game/save/Settings.h"
#include "game/services/GPGSIds.h"
#include "game/services/PlayGames.h"

namespace quorvel {

namespace {

// The pack's achievement and its two leaderboards; null for the Weekly pack, which has none.
struct PackServices {
    const char* achievement;
    const char* totalTime;
    const char* totalMoves;
};

// The four records are function-local statics, so the returned pointer stays valid for the whole
// run. Callers test it for null before they send anything.
const PackServices* ServicesOf(LevelPack pack) {
    static const PackServices easy{GPGSIds::achievement_easy_pack_complete, GPGSIds::leaderboard_easy_pack_total_time,
                                   GPGSIds::leaderboard_easy_pack_total_moves};
    static const PackServices medium{GPGSIds::achievement_medium_pack_complete,
                                     GPGSIds::leaderboard_medium_pack_total_time,
                                     GPGSIds::leaderboard_medium_pack_total_moves};
    static const PackServices hard{GPGSIds::achievement_hard_pack_complete, GPGSIds::leaderboard_hard_pack_total_time,
                                   GPGSIds::leaderboard_hard_pack_total_moves};
    static const PackServices bonus{GPGSIds::achievement_bonus_pack_complete,
                                    GPGSIds::leaderboard_bonus_pack_total_time,
                                    GPGSIds::leaderboard_bonus_pack_total_moves};
    switch (pack) {
        case LevelPack::Easy: return &easy;
        case LevelPack::Medium: return &medium;
        case LevelPack::Hard: return &hard;
        case LevelPack::Bonus: return &bonus;
        default: return nullptr;
    }
}

// Leaderboards take whole milliseconds; nearbyint rounds halves to even in the default rounding mode.
std::int64_t TotalTimeMillis(LevelPack pack) {
    // The total is scaled to milliseconds as a float and widened to double only for the rounding:
    // a product of 2.5 becomes 2, and 3.5 becomes 4.
    const float millis = SaveManager::Instance().TotalPackTime(pack) * 1000.f;
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(millis)));
}

// The null tests sit here and in SetText, so the panel code can pass scene references straight
// from the handler's fields.
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetText(engine::Text* label, const std::string& value) {
    if (label) label->Value = value;
}

}  // namespace

// A first completion of an Easy level pays 3 coins and a replay 1, while Bonus pays 3 either way.
int LevelCompleteHandler::CompletionCoins(LevelPack pack, bool firstComplete) {
    switch (pack) {
        case LevelPack::Easy: return firstComplete ? 3 : 1;
        case LevelPack::Medium: return firstComplete ? 4 : 2;
        case LevelPack::Hard: return firstComplete ? 5 : 3;
        case LevelPack::Bonus: return 3;
        case LevelPack::Weekly: return firstComplete ? 5 : 3;
    }
    // Reached only by a pack value that matches none of the cases above; it pays nothing.
    return 0;
}

bool LevelCompleteHandler::IsMilestone(LevelPack pack, int levelIndex_in, bool firstComplete) {
    // The index counts from zero, so one is added before the remainder is taken: index 9 gives 10
    // % 5 = 0 and qualifies, index 10 gives 1 and does not.
    return levelIndex_in != 0 && (levelIndex_in + 1) % 5 == 0 && firstComplete && pack != LevelPack::Bonus;
}

void LevelCompleteHandler::HearLevelSolved() {
    static engine::Event<int, float>::Handle heard = 0;
    LevelSolved.Unsubscribe(heard);
    heard = LevelSolved.Subscribe([](int turns, float time) { LevelDone(turns, time); });
    RuleHooks::Current().ResultShown = [] {
        const GameManager* game = GameManager::Instance();
        return game && game->levelCompleteHandler && game->levelCompleteHandler->Completed;
    };
}

bool LevelCompleteHandler::LevelDone(int turnsTaken_in, float timeTaken_in) {
    GameManager* game = GameManager::Instance();
    // The handler is the one the game manager looked up in its Awake, so a scene without a manager
    // ends in the warning just as one without a handler does.
    LevelCompleteHandler* handler = game ? game->levelCompleteHandler : nullptr;
    if (!handler) {
        engine::Log::Warning("Level complete, but the scene has no completion handler");
        return false;
    }
    const LevelManager& manager = LevelManager::Instance();
    // Tested before the pack is looked at: PlayOutsidePacks leaves Pack and currentLevelIndex as
    // they were, so going on from here would store this run under an unrelated pack position.
    if (manager.outsideLevel) {
        handler->ShowOutsideResult(manager.outsideLevel->name, turnsTaken_in, timeTaken_in);
        return true;
    }
    // A position outside the pack gives no entry; the completion still goes ahead, with an empty
    // name.
    const LevelMap::Entry* entry = LevelNameData::Instance().GetLevelPack(manager.Pack).At(manager.currentLevelIndex);
    handler->ShowPanel(manager.Pack, manager.currentLevelIndex, entry ? entry->second : std::string(), turnsTaken_in,
                       timeTaken_in);
    return true;
}

void LevelCompleteHandler::ShowPanel(LevelPack pack_in, int levelIndex_in, const std::string& levelName_in,
                                     int turnsTaken_in, float timeTaken_in) {
    // From now on GameTimer shows timeTaken and no longer advances the level's clock, so the time
    // must be filled in along with this flag.
    Completed = true;
    pack = pack_in;
    levelIndex = levelIndex_in;
    levelName = levelName_in;
    turnsTaken = turnsTaken_in;
    timeTaken = timeTaken_in;
    engine::Log::Info("Level complete: " + levelName_in + " in " + std::to_string(turnsTaken_in) + " moves");

    if (auto* game = GameManager::Instance()) game->Inbetweenlevels = true;

    // Must be read before StoreResult adds this level. ReportProgress compares the count before
    // with the count after to tell whether this run finished the pack.
    const int completedBefore = SaveManager::Instance().NLevelsCompleted(pack);
    const std::string key = LevelNameData::Instance().GetLevelPack(pack).KeyAt(levelIndex);
    // Zeros stand for "no earlier result". StoreResult overwrites them only when the key already
    // has a stored score.
    int oldMoves = 0;
    float oldTime = 0.f;
    const bool advertDue = StoreResult(key, oldMoves, oldTime);
    ReportProgress(completedBefore, oldMoves, oldTime);
    ShowResultPanel();
    PaceAdverts(advertDue);
}

bool LevelCompleteHandler::StoreResult(const std::string& key, int& oldMoves, float& oldTime) {
    SaveManager& save = SaveManager::Instance();
    // Everything this completion stores (time played, score, coins, advert counters) is one transaction,
    // committed before anything of the panel is shown: a kill or a full disk leaves all of it or none.
    SaveBatch batch;
    EncryptedPrefs::SetFloat("GameTimeSinceLastAd", EncryptedPrefs::GetFloat("GameTimeSinceLastAd", 0.f) + timeTaken);

    // The best moves and the best time are kept separately, so a record can join two runs.
    int moves = turnsTaken;
    float time = timeTaken;
    // Read from the store inside this transaction, never from the loaded map: a map older than the store
    // (another copy of the game stored a result since) must not replace a better result or pay twice.
    if (const auto stored = key.empty() ? std::nullopt : save.StoredScore(key)) {
        oldMoves = stored->movesTaken;
        oldTime = stored->timeTaken;
        moves = std::min(oldMoves, turnsTaken);
        time = std::min(oldTime, timeTaken);
    }
    FirstComplete = save.SaveLevelScoreData(levelIndex, moves, time, pack);
    RewardPlayerNoAds();
    StoreReward();
    const bool advertDue = CountTowardsAdvert();
    StoreFailed = !batch.Commit();
    if (StoreFailed) {
        FirstComplete = false;
        engine::Log::Error("The result of " + levelName + " could not be stored; the save keeps what it had");
    }
    return advertDue;
}

void LevelCompleteHandler::ReportProgress(int completedBefore, int oldMoves, float oldTime) {
    // A result that was not stored is not reported, so the leaderboards and achievements do not
    // run ahead of the save.
    if (StoreFailed) return;
    SaveManager& save = SaveManager::Instance();
    const int count = LevelNameData::Instance().GetLevelPack(pack).Count();
    const PackServices* services = ServicesOf(pack);
    // Only a replay of a level with a stored result gets in here; after a first completion both
    // values are still zero.
    if (oldMoves != 0 && oldTime != 0.f) {
        // Improvements are judged on this run's own values, not on the stored minima.
        const int after = save.NLevelsCompleted(pack);
        // The boards hold totals for a whole pack, so nothing is sent until every level in it is
        // done. The total is read after the store and therefore includes the new best.
        if (services && timeTaken < oldTime && after == count)
            PlayGames::AddScoreToLeaderboard(services->totalTime, TotalTimeMillis(pack));
        if (services && after == count && turnsTaken < oldMoves)
            PlayGames::AddScoreToLeaderboard(services->totalMoves, save.TotalPackMoves(pack));
    }
    // True only for the run that fills the last gap. In a pack of 20, 19 before and 20 after
    // passes; a replay in a finished pack starts from 20, and the difference is 0.
    if (count - completedBefore == 1 && save.NLevelsCompleted(pack) == count) {
        if (services) {
            PlayGames::UnlockAchievement(services->achievement);
            PlayGames::AddScoreToLeaderboard(services->totalTime, TotalTimeMillis(pack));
            PlayGames::AddScoreToLeaderboard(services->totalMoves, save.TotalPackMoves(pack));
        }
        // Outside the services test, so finishing a pack without leaderboards can also unlock this
        // one.
        if (save.AllLevelsComplete()) PlayGames::UnlockAchievement(GPGSIds::achievement_all_levels_complete);
    }
}

void LevelCompleteHandler::ShowResultPanel() {
    // Hidden at first; the panel's animation brings it up later through
    // LevelCompleteAnimationEventCaller.
    SetShown(present, false);
    SetShown(panel, true);
    SetShown(board, false);
    // Positions are shown counting from one, so index 4 reads as 5.
    ShowResultTexts(LevelPackName(pack) + " - " + std::to_string(levelIndex + 1), levelName, turnsTaken, timeTaken);
}

// advertDue is true only when CountTowardsAdvert found a service that was ready, which is why the
// service pointer is used here without a null test.
void LevelCompleteHandler::PaceAdverts(bool advertDue) {
    // Shown without waiting for it; its counters and reward were stored with the completion.
    if (advertDue) engine::Services::Adverts()->Show();
}

bool LevelCompleteHandler::CountTowardsAdvert() {
    // Advert pacing: enough levels, enough play time, adverts allowed, and one ready, tested in this order.
    const int before = EncryptedPrefs::GetInt("LevelsSinceLastAd", 0);
    const int n = before == std::numeric_limits<int>::max() ? before : before + 1;  // saturates, never wraps
    EncryptedPrefs::SetInt("LevelsSinceLastAd", n);
    const float h = EncryptedPrefs::GetFloat("GameTimeSinceLastAd", 0.f);
    const float interval = EncryptedPrefs::GetFloat("AdInterval", DefaultAdInterval);
    if (n < AdvertAfterLevels) return false;
    if (!(h / 60.f > interval)) return false;
    if (Settings::AdsDisabled()) return false;
    engine::IAdvertService* adverts = engine::Services::Adverts();
    if (!adverts || !adverts->IsReady()) return false;
    EncryptedPrefs::SetFloat("GameTimeSinceLastAd", 0.f);
    SaveManager::Instance().CoinTransact(EncryptedPrefs::GetInt("CoinReward", DefaultCoinReward));
    EncryptedPrefs::SetInt("LevelsSinceLastAd", 0);
    return true;
}

void LevelCompleteHandler::ShowResultTexts(const std::string& packLine, const std::string& name, int turns, float time) {
    SetText(levelPackAndIndex, packLine);
    SetText(levelNameText, name);
    SetText(levelTurnsTaken, std::to_string(turns));
    SetText(levelTimeTaken, FormatTime(time));
}

void LevelCompleteHandler::ShowOutsideResult(const std::string& levelName_in, int turnsTaken_in, float timeTaken_in) {
    Completed = true;
    // Makes RewardPlayerAds return at once, so no milestone coins are paid for this level.
    outside = true;
    levelName = levelName_in;
    turnsTaken = turnsTaken_in;
    timeTaken = timeTaken_in;
    // Keeps the panel's animation from showing the present.
    FirstComplete = false;
    engine::Log::Info("Level complete: " + levelName_in + " in " + std::to_string(turnsTaken_in) +
                      " moves (a level outside the packs: no progress is stored)");
    if (auto* game = GameManager::Instance()) game->Inbetweenlevels = true;
    // These objects belong to pack rewards and the coin balance, which a level outside the packs
    // does not touch.
    for (engine::GameObject* o : {present, spotLight, coins, coinsBonus, adButton10, adButton20, coinBalance})
        SetShown(o, false);
    SetText(continueCaption, "Play again");
    SetShown(panel, true);
    SetShown(board, false);
    ShowResultTexts("Your level", levelName_in, turnsTaken_in, timeTaken_in);
}

// Relies on pack and FirstComplete already describing this completion; StoreResult calls it right
// after setting the latter.
void LevelCompleteHandler::RewardPlayerNoAds() { SaveManager::Instance().CoinTransact(CompletionCoins(pack, FirstComplete)); }

void LevelCompleteHandler::StoreReward() {
    SaveManager& save = SaveManager::Instance();
    milestonePaid = IsMilestone(pack, levelIndex, FirstComplete);
    longRewardStreak = false;
    if (milestonePaid) {
        save.CoinTransact(MilestoneCoins);
        return;
    }
    longRewardStreak = save.LevelsSinceReward() > 3;
    save.IncreaseLevelsSinceReward();
}

void LevelCompleteHandler::RewardPlayerAds(int) {
    // The reward itself was stored with the completion; the panel only shows it now.
    if (outside || StoreFailed) return;
    if (milestonePaid) SetShown(adButton20, false);
    else if (longRewardStreak) SetShown(adButton10, false);
}

void LevelCompleteHandler::ShowPresent() {
    SetShown(present, true);
    SetShown(spotLight, true);
}

void LevelCompleteHandler::ShowCoins() {
    if (!showedCoins) {
        SetShown(coins, true);
        showedCoins = true;
    } else {
        SetShown(coinsBonus, true);
    }
}

void LevelCompleteHandler::ContinueButton() {
    LevelManager& levels = LevelManager::Instance();
    if (levels.outsideLevel) {  // no next level: the same one again
        levels.ReplayOutsideLevel();
        return;
    }
    if (levels.Pack == LevelPack::Bonus) {
        SaveManager& save = SaveManager::Instance();
        // IsLocked reads the completed map without loading it.
        if (!save.Completed) save.LoadScoresIntoManager();
        // Asks about the level after the current one, since that is where GoToNextLevel would
        // lead.
        if (save.IsLocked(levels.CurrentLevelIndex() + 1, LevelPack::Bonus)) {
            // Goes through the event so that the game manager clears the per-level data before
            // loading; GoToNextLevel does that clearing itself.
            GameManager::RequestSceneChange.Invoke(LevelManager::UseMobileScenes() ? SceneNames::MobileLevelSelect
                                                                                  : SceneNames::DesktopLevelSelect);
            return;
        }
    }
    levels.GoToNextLevel();
}

void LevelCompleteAnimationEventCaller::ShowPresent() {
    GameManager* game = GameManager::Instance();
    LevelCompleteHandler* handler = game ? game->levelCompleteHandler : nullptr;
    // FirstComplete is also false after a failed store and for a level outside the packs, so the
    // present stays hidden then too.
    if (handler && handler->FirstComplete) handler->ShowPresent();
}

}  // namespace quorvel
