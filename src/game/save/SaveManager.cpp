// The save rules: first-run gift, best scores, unlocking order, purchases, coins and the old-data conversion.
#include "game/save/SaveManager.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

#include "engine/Log.h"
#include "game/core/LevelNameData.h"
#include "game/save/EncryptedPrefs.h"

namespace quorvel {

using engine::Log;

namespace {
// Applies the progress, lock and coin rules on top of the encrypted settings, with the level
// catalogue giving the keys and their order. The Completed and Scores maps mirror the stored
// scores and are filled on demand, while coins, purchases and the reward counter are read from the
// store at each use. A score is stored under its level's key, a purchase under that key plus "p".
// SaveBatch copies both maps at its start, so a failed commit can put them back.
const LevelMap& PackMap(LevelPack pack) { return LevelNameData::Instance().GetLevelPack(pack); }
std::string PurchaseKey(const std::string& levelKey) { return levelKey + "p"; }
}  // namespace

// Runs at the first Instance call, so the cipher has to be set before that. A missing one is only
// logged and construction goes on.
SaveManager::SaveManager() {
    if (!EncryptedPrefs::IsReady()) Log::Error("SaveManager started before the encrypted settings have a cipher");
}

SaveManager& SaveManager::Instance() {
    static SaveManager instance;
    return instance;
}

int SaveManager::Coins() const { return EncryptedPrefs::GetInt("Coins"); }
int SaveManager::LevelsSinceReward() const { return EncryptedPrefs::GetInt("LevelsSinceReward"); }

void SaveManager::EnsureLoaded() {
    if (!Completed || !Scores) LoadScoresIntoManager();
}

void SaveManager::Unload() {
    Completed.reset();
    Scores.reset();
}

// Loading over maps already present adds and overwrites entries but removes none; Unload first for
// a fresh start.
void SaveManager::LoadScoresIntoManager() {
    if (!Scores) Scores.emplace();
    if (!Completed) Completed.emplace();

    // The first-run mark and every level's score in one read of the store.
    std::vector<std::string> keys;
    // One extra for the first-run mark, which takes index 0; the callback below tells it from the
    // scores by that index.
    std::size_t count = 1;
    for (LevelPack pack : AllLevelPacks) count += PackMap(pack).Entries().size();
    keys.reserve(count);
    keys.emplace_back("FirstPlay");
    for (LevelPack pack : AllLevelPacks)
        for (const auto& [key, name] : PackMap(pack).Entries()) keys.push_back(key);
    bool firstPlay = true;
    // Each score with its key and the key's first eight bytes as a number, which orders keys as their
    // text does whenever the numbers differ.
    struct Read {
        std::uint64_t head;
        // Points into keys, which must not grow or be reordered while these records are in use.
        const std::string* key;
        LevelScoreData score;
    };
    std::vector<Read> read;
    read.reserve(keys.size());
    EncryptedPrefs::ReadEach(keys, [&](std::size_t i, std::string_view text) {
        if (i == 0) {
            firstPlay = ParseInt(text).value_or(0) == 0;
            return;
        }
        const std::string& key = keys[i];
        std::string error;
        const auto score = LevelScoreData::FromJson(text, &error);
        if (!score) {
            Log::Warning("The stored score of level \"" + key + "\" cannot be read (" + error + "); it is ignored and kept");
            return;
        }
        std::uint64_t head = 0;
        // The first byte lands highest and short keys are padded with zeros: "ab" gives
        // 0x6162000000000000. The unsigned cast keeps bytes above 127 from sign-extending over the
        // others.
        for (std::size_t b = 0; b < 8; ++b) head = head << 8 | (b < key.size() ? static_cast<unsigned char>(key[b]) : 0u);
        read.push_back({head, &key, *score});
    });

    if (firstPlay) {
        // The gift and its mark together: never paid twice, never marked without being paid.
        PrefsBatch gift;
        CoinTransact(FirstPlayGift);
        EncryptedPrefs::SetInt("FirstPlay", 1);
        gift.Commit();
    }

    // In key order each entry goes in at the end of the maps, without a search (a key in two packs keeps
    // the score read last, as before).
    std::sort(read.begin(), read.end(), [](const Read& a, const Read& b) {
        if (a.head != b.head) return a.head < b.head;
        const int order = a.key->compare(*b.key);
        // std::sort is not stable, so equal keys are ordered by their place in keys, which is
        // catalogue order; the loop below keeps the last of them.
        return order != 0 ? order < 0 : std::less<>()(a.key, b.key);
    });
    for (std::size_t n = 0; n < read.size(); ++n) {
        if (n + 1 < read.size() && *read[n].key == *read[n + 1].key) continue;
        const std::string& key = *read[n].key;
        Scores->insert_or_assign(Scores->end(), key, read[n].score);
        Completed->insert_or_assign(Completed->end(), key, true);
    }
}

std::optional<LevelScoreData> SaveManager::StoredScore(const std::string& key) {
    const auto text = EncryptedPrefs::Read(key);
    if (!text) return std::nullopt;
    auto score = LevelScoreData::FromJson(*text);
    EnsureLoaded();
    // What the store holds is what counts; the loaded maps follow it.
    if (score) {
        (*Scores)[key] = *score;
        (*Completed)[key] = true;
    }
    return score;
}

bool SaveManager::SaveLevelScoreData(int levelIndex, int turnsTaken, float timeTaken, LevelPack levelPack) {
    EnsureLoaded();
    const LevelScoreData record(levelIndex, turnsTaken, timeTaken, levelPack);
    const LevelMap::Entry* entry = PackMap(levelPack).At(levelIndex);
    if (!entry) {
        Log::Error("No level " + std::to_string(levelIndex) + " in pack " + LevelPackName(levelPack) + "; score not stored");
        return false;
    }
    const std::string& key = entry->first;
    // First exactly when the store holds no readable score yet: the loaded map may be older than the store.
    const auto stored = EncryptedPrefs::Read(key);
    const bool first = !stored || !LevelScoreData::FromJson(*stored);
    (*Scores)[key] = record;
    (*Completed)[key] = true;
    EncryptedPrefs::SetString(key, record.ToJson());
    return first;
}

// The order of the tests is the rule: weekly levels and the first easy one are open, a purchase
// opens any other, and bonus levels open by purchase alone. The rest need the level before them
// completed, so index 3 asks for index 2.
bool SaveManager::IsLocked(int index, LevelPack pack) {
    const LevelMap& map = PackMap(pack);
    if (index < 0 || index >= map.Count()) return true;
    if (pack == LevelPack::Weekly) return false;
    if (pack == LevelPack::Easy && index == 0) return false;
    if (EncryptedPrefs::GetInt(PurchaseKey(map.KeyAt(index))) == 1) return false;
    if (pack == LevelPack::Bonus) return true;

    std::string predecessor;
    if (index > 0) {
        predecessor = map.KeyAt(index - 1);
    } else {
        // The first level of a pack depends on the last level of the pack numbered one lower, so
        // the order of the LevelPack values matters.
        const LevelMap& previous = LevelNameData::Instance().GetLevelPack(static_cast<int>(pack) - 1);
        predecessor = previous.KeyAt(previous.Count() - 1);
    }
    if (!Completed) {
        // Callers load first; an unloaded map is read as "nothing completed" rather than loaded behind their back.
        return true;
    }
    return Completed->count(predecessor) == 0;
}

// Stricter than IsLocked at a pack's first level: every level of the previous pack must be
// completed, and purchases do not count.
bool SaveManager::IsPackLocked(LevelPack pack) {
    if (!Completed) LoadScoresIntoManager();
    const LevelMap& previous = LevelNameData::Instance().GetLevelPack(static_cast<int>(pack) - 1);
    for (const auto& [key, name] : previous.Entries())
        if (Completed->count(key) == 0) return true;
    return false;
}

int SaveManager::NLevelsCompleted(LevelPack pack) {
    if (!Completed) LoadScoresIntoManager();
    if (Completed->empty()) return 0;
    int n = 0;
    // A map's count is 0 or 1, so the sum is the number of completed levels in this pack.
    for (const auto& [key, name] : PackMap(pack).Entries()) n += static_cast<int>(Completed->count(key));
    return n;
}

bool SaveManager::AllLevelsComplete() {
    // Weekly levels are left out and do not hold this back.
    for (LevelPack pack : {LevelPack::Easy, LevelPack::Medium, LevelPack::Hard, LevelPack::Bonus})
        if (NLevelsCompleted(pack) != PackMap(pack).Count()) return false;
    return true;
}

float SaveManager::TotalPackTime(LevelPack pack) {
    if (!Completed) LoadScoresIntoManager();
    float total = 0.f;
    if (Completed->empty()) return total;
    for (const auto& [key, name] : PackMap(pack).Entries()) {
        if (!Completed->count(key)) continue;
        if (const auto it = Scores->find(key); it != Scores->end()) total += it->second.timeTaken;
    }
    return total;
}

int SaveManager::TotalPackMoves(LevelPack pack) {
    if (!Completed) LoadScoresIntoManager();
    int total = 0;
    if (Completed->empty()) return total;
    for (const auto& [key, name] : PackMap(pack).Entries()) {
        if (!Completed->count(key)) continue;
        if (const auto it = Scores->find(key); it != Scores->end()) total += it->second.movesTaken;
    }
    return total;
}

void SaveManager::CoinTransact(int amount) {
    // The cap concerns credits only; a debit of any size goes on to the balance check.
    if (amount > MaxCredit) return;
    // Added as long long so that the sum cannot overflow before it is checked. With 7 coins, -10
    // gives -3 and the balance stays 7; the caller gets no sign of a refusal.
    const long long balance = static_cast<long long>(Coins()) + amount;
    // Below zero is refused by the rules; beyond the integer range would wrap into a negative balance.
    if (balance < 0 || balance > std::numeric_limits<int>::max()) return;
    EncryptedPrefs::SetInt("Coins", static_cast<int>(balance));
}

void SaveManager::PurchaseLevel(int index, LevelPack pack) {
    // -1 is passed over in silence, while other indices outside the pack are logged.
    if (index == -1) return;
    const LevelMap::Entry* entry = PackMap(pack).At(index);
    if (!entry) {
        Log::Error("No level " + std::to_string(index) + " in pack " + LevelPackName(pack) + " to buy");
        return;
    }
    EncryptedPrefs::SetInt(PurchaseKey(entry->first), 1);
}

bool SaveManager::PurchaseBonusPage(const std::vector<int>& lockedIndices,
                                    const std::function<void(int, const std::string&)>& setLabel) {
    // Three locked levels cost 15, so a balance of 14 buys none. An empty list costs 0.
    const long long cost = static_cast<long long>(LevelPrice) * static_cast<long long>(lockedIndices.size());
    if (Coins() - cost < 0) return false;
    // The coins and the levels they buy are stored together.
    SaveBatch batch;
    CoinTransact(static_cast<int>(-cost));
    // CoinTransact refuses silently, so the balance check above must come before these marks.
    for (int index : lockedIndices) PurchaseLevel(index, LevelPack::Bonus);
    if (!batch.Commit()) return false;
    // Labels change only after the commit, so a failed purchase leaves the page as it was. Index
    // 25 relabels button 1 as "26".
    if (setLabel)
        for (int index : lockedIndices) setLabel(index % 12, std::to_string(index + 1));
    return true;
}

SaveManager::BonusPage& SaveManager::CurrentBonusPage() {
    static BonusPage page;
    return page;
}

bool SaveManager::PurchaseBonusPage() {
    const BonusPage& page = CurrentBonusPage();
    // An empty hook means no screen is offering a page.
    if (!page.lockedIndices) return false;
    return PurchaseBonusPage(page.lockedIndices(), page.setLabel);
}

SaveBatch::SaveBatch() {
    const SaveManager& save = SaveManager::Instance();
    // An unloaded map is copied as absent, so restoring it makes the next operation that needs it
    // load from the store.
    completed_ = save.Completed;
    scores_ = save.Scores;
}

// Leaving scope without Commit, by an early return or an exception, counts as giving up.
SaveBatch::~SaveBatch() {
    if (!done_) Restore();
}

bool SaveBatch::Commit() {
    // A repeated call returns the first result without committing again.
    if (done_) return stored_;
    // Set before the commit, so the destructor never restores a second time.
    done_ = true;
    stored_ = prefs_.Commit();
    if (!stored_) Restore();
    return stored_;
}

void SaveBatch::Restore() {
    SaveManager& save = SaveManager::Instance();
    save.Completed = completed_;
    save.Scores = scores_;
}

void SaveManager::IncreaseLevelsSinceReward() {
    // Saturates: a tampered counter at the end of the range stays there rather than wrapping negative.
    const int n = EncryptedPrefs::GetInt("LevelsSinceReward");
    EncryptedPrefs::SetInt("LevelsSinceReward", n == std::numeric_limits<int>::max() ? n : n + 1);
}

void SaveManager::ConvertOldData() {
    for (LevelPack pack : {LevelPack::Easy, LevelPack::Medium, LevelPack::Hard, LevelPack::Bonus}) {
        std::vector<std::string> keys;
        for (const auto& [key, name] : PackMap(pack).Entries()) keys.push_back(key);
        ConvertOldPackData(keys);
    }
    // -1 stands for no old balance; an old balance of 0 is still moved and replaces the encrypted
    // one.
    const int coins = PlainPrefs::GetInt("Coins", -1);
    if (coins != -1) {
        EncryptedPrefs::SetInt("Coins", coins);
        PlainPrefs::DeleteKey("Coins");
    }
}

void SaveManager::ConvertOldPackData(const std::vector<std::string>& myKeys) {
    for (const std::string& key : myKeys) {
        const std::string bought = PurchaseKey(key);
        if (PlainPrefs::GetInt(bought, 0) == 1) {
            // Here and below the encrypted entry is written before the plain one is deleted, so an
            // interruption between the two leaves the plain entry for the next run.
            EncryptedPrefs::SetInt(bought, 1);
            PlainPrefs::DeleteKey(bought);
        }
        // The text "null" stands for no old score. Others are copied unparsed;
        // LoadScoresIntoManager judges them when it reads them.
        const std::string score = PlainPrefs::GetString(key, "null");
        if (score != "null") {
            EncryptedPrefs::SetString(key, score);
            PlainPrefs::DeleteKey(key);
        }
    }
}

}  // namespace quorvel
