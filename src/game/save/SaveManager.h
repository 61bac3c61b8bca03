// Progress, best scores, level locks, purchases and the coin balance, over the encrypted store.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "leveldoc/LevelPack.h"
#include "game/save/EncryptedPrefs.h"
#include "game/save/LevelScoreData.h"

namespace quorvel {

class SaveManager {
public:
    static SaveManager& Instance();

    // Filled by LoadScoresIntoManager; absent until then. Every operation needing them loads them first.
    std::optional<std::map<std::string, bool>> Completed;
    std::optional<std::map<std::string, LevelScoreData>> Scores;

    int Coins() const;
    int LevelsSinceReward() const;

    // Pays the first-run gift once, then reads the stored score of every catalogued level.
    // A score that does not parse is skipped with a log line (the level then counts as not completed).
    void LoadScoresIntoManager();
    // Forgets the loaded maps, so the next operation reads the store again (after the store was replaced).
    void Unload();

    // The score stored under the key now (read from the store, not the loaded map, which it updates).
    std::optional<LevelScoreData> StoredScore(const std::string& key);
    // Stores the record under the level's key; true when the store held no score of it before.
    bool SaveLevelScoreData(int levelIndex, int turnsTaken, float timeTaken, LevelPack levelPack);

    // Expects Completed to be loaded (callers load first); an index outside the pack is locked.
    bool IsLocked(int index, LevelPack pack);
    bool IsPackLocked(LevelPack pack);
    int NLevelsCompleted(LevelPack pack);
    bool AllLevelsComplete();
    float TotalPackTime(LevelPack pack);
    int TotalPackMoves(LevelPack pack);

    // Credits above 1000 and debits below the balance are ignored.
    void CoinTransact(int amount);
    // Marks a level bought; takes no coins (the buyer charges them).
    void PurchaseLevel(int index, LevelPack pack);
    // Buys every locked bonus level on the page for 5 coins each, or nothing when the balance is short.
    // setLabel(button, text) relabels the page's button i mod 12 with i + 1. True when bought.
    bool PurchaseBonusPage(const std::vector<int>& lockedIndices,
                           const std::function<void(int button, const std::string& label)>& setLabel = {});
    // The same for the page on the level choice screen: its locked indices and its level labels, which the
    // screen offers through the hook below while it is open. False when no screen is open or coins are short.
    bool PurchaseBonusPage();
    struct BonusPage {
        std::function<std::vector<int>()> lockedIndices;
        std::function<void(int button, const std::string& label)> setLabel;
    };
    // Installed by the level choice screen (which lives above the save layer), cleared when it goes.
    static BonusPage& CurrentBonusPage();
    void IncreaseLevelsSinceReward();

    // Moves entries of the earlier plain form into the encrypted store; a second run changes nothing.
    void ConvertOldData();
    void ConvertOldPackData(const std::vector<std::string>& myKeys);

    static constexpr int LevelPrice = 5;
    static constexpr int MaxCredit = 1000;
    static constexpr int FirstPlayGift = 10;

private:
    SaveManager();
    void EnsureLoaded();
};

// One step of play stored whole (a completion, a purchase): the store writes of its lifetime go to disk
// together on Commit, or not at all. When they do not, the manager's loaded maps are put back as they were,
// so the game goes on with what it had.
class SaveBatch {
public:
    SaveBatch();
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

    bool Commit();

private:
    void Restore();

    PrefsBatch prefs_;
    std::optional<std::map<std::string, bool>> completed_;
    std::optional<std::map<std::string, LevelScoreData>> scores_;
    bool done_ = false;
    bool stored_ = false;
};

}  // namespace quorvel
