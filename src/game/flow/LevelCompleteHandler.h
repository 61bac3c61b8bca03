// Level completion: stores the best result, pays coins, reports pack progress, fills the completion panel,
// paces interstitial adverts and continues to the next level.
#pragma once

#include <string>

#include "engine/Component.h"
#include "leveldoc/LevelPack.h"

namespace quorvel::engine {
class Text;
}

namespace quorvel {

class LevelCompleteHandler : public engine::Component {
public:
    // Scene references; any may be null (a scene without a panel still stores and pays).
    engine::GameObject* board = nullptr;  // deactivated at completion so no board object reports twice
    engine::GameObject* panel = nullptr;
    engine::GameObject* present = nullptr;
    engine::GameObject* spotLight = nullptr;
    engine::GameObject* coins = nullptr;
    engine::GameObject* coinsBonus = nullptr;
    engine::GameObject* adButton10 = nullptr;
    engine::GameObject* adButton20 = nullptr;

    engine::Text* levelPackAndIndex = nullptr;
    // The level's display name label (levelName itself keeps the name passed in, for the replay and tests).
    engine::Text* levelNameText = nullptr;
    engine::Text* levelTimeTaken = nullptr;
    engine::Text* levelTurnsTaken = nullptr;
    engine::Text* coinsText = nullptr;
    // Shown for pack levels only: the coin balance; and the caption of the continue button.
    engine::GameObject* coinBalance = nullptr;
    engine::Text* continueCaption = nullptr;

    // The level had no stored score before this completion.
    bool FirstComplete = false;
    // The last completion could not be stored (full disk, read-only folder): nothing of it was kept.
    bool StoreFailed = false;
    // What StoreReward stored, for the panel: the milestone coins, or a streak long enough to hide the
    // small reward button.
    bool milestonePaid = false;
    bool longRewardStreak = false;
    // The coin display was shown once on this panel.
    bool showedCoins = false;

    // The last completion, as the caller passed it.
    bool Completed = false;
    // The completed level lies outside the packs (ShowOutsideResult).
    bool outside = false;
    LevelPack pack = LevelPack::Easy;
    int levelIndex = 0;
    std::string levelName;
    int turnsTaken = 0;
    float timeTaken = 0;

    // Stand-in pacing defaults when the feed never stored its own.
    static constexpr float DefaultAdInterval = 12.f;  // minutes
    static constexpr int DefaultCoinReward = 2;
    static constexpr int AdvertAfterLevels = 4;
    static constexpr int MilestoneCoins = 10;

    // Subscribes LevelDone to the board's LevelSolved and answers the board's question whether the result is
    // on show (idempotent; the rule hooks are installed with it).
    static void HearLevelSolved();
    // The one way in for a finished level: LevelSolved brings it the run's moves and time. It looks
    // the level up once (its pack, position and name, or that it lies outside the packs) and shows the panel;
    // false, with a log line, when the scene has no completion handler.
    static bool LevelDone(int turnsTaken_in, float timeTaken_in);

    // Store, report, panel, advert pacing: the steps below, in this order.
    void ShowPanel(LevelPack pack_in, int levelIndex_in, const std::string& levelName_in, int turnsTaken_in,
                   float timeTaken_in);
    // The completion coins, by pack and whether this was the first completion.
    // A level outside the packs: the panel shows this run, but nothing is stored, paid or reported.
    void ShowOutsideResult(const std::string& levelName_in, int turnsTaken_in, float timeTaken_in);
    // The completion coins of the completed level's pack.
    void RewardPlayerNoAds();
    // Counts the completion towards the next advert; when one is due, resets the counters, pays its reward
    // and answers true (the caller shows it).
    bool CountTowardsAdvert();
    // The milestone reward of every fifth level of the completed level's pack, or the count towards the next
    // reward; part of the completion's transaction, so a kill during the celebration cannot lose it.
    void StoreReward();
    // The panel's pack line, name, moves and time.
    void ShowResultTexts(const std::string& packLine, const std::string& name, int turns, float time);
    // Shows on the panel what StoreReward stored with the completion (which reward buttons remain).
    void RewardPlayerAds(int levelIndex_in);
    void ShowPresent();
    // First call on a panel shows the coins, later ones the bonus coins.
    void ShowCoins();
    // The next level of the pack; back to level choice before a bonus level that is not bought.
    void ContinueButton();

    // Coins paid at completion: first completion or replay, by pack.
    static int CompletionCoins(LevelPack pack, bool firstComplete);
    // The level counts for the milestone reward: every fifth position (4, 9, 14, ...), first completion,
    // any pack but Bonus.
    static bool IsMilestone(LevelPack pack, int levelIndex, bool firstComplete);

private:
    // The steps of ShowPanel. StoreResult keeps everything of the completion in one store transaction and
    // answers whether an advert is due; the reports and the advert wait until it has been stored.
    bool StoreResult(const std::string& key, int& oldMoves, float& oldTime);
    void ReportProgress(int completedBefore, int oldMoves, float oldTime);
    void ShowResultPanel();
    void PaceAdverts(bool advertDue);
};

// On the animated panel: the animation calls ShowPresent at the moment the present is to appear.
class LevelCompleteAnimationEventCaller : public engine::Component {
public:
    // Only after a first completion; a replay never shows the present.
    void ShowPresent();
};

}  // namespace quorvel
