// Local game services: what the real client would record, kept per player in the store.
#include "platform/gameservices/LocalGameServices.h"

#include <charconv>

#include "engine/Log.h"

namespace quorvel::platform {

using engine::Log;

namespace {
// Keeps sign-in, unlocked achievements and best scores as small text values in a key-value store.
// Read and Write pass key and value through the cipher when there is one, so the methods above
// them deal in plain text, and Entries deciphers the stored keys to list what lies under a prefix.
// Reports look at the sign-in flag first, so a report made before Authenticate, or after SignOut,
// stores nothing. Callbacks run before the call that took them returns.
std::optional<std::int64_t> ParseScore(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12x" stops before the x, and empty or overflowing text
    // sets ec; both give nullopt.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}
}  // namespace

LocalGameServices::LocalGameServices(engine::IKeyValueStore& store, engine::IStoreCipher* cipher)
    : store_(store), cipher_(cipher) {}

std::optional<std::string> LocalGameServices::Read(const std::string& key) {
    // The lookup goes by the enciphered key, so Encipher must give the same text for the same key
    // as it did in Write.
    const auto stored = store_.Get(cipher_ ? cipher_->Encipher(key) : key);
    if (!stored || !cipher_) return stored;
    // A value that does not decipher comes back as nullopt, the same as an absent one.
    return cipher_->Decipher(*stored);
}

void LocalGameServices::Write(const std::string& key, const std::string& value) {
    if (cipher_)
        store_.Set(cipher_->Encipher(key), cipher_->Encipher(value));
    else
        store_.Set(key, value);
}

std::vector<std::pair<std::string, std::string>> LocalGameServices::Entries(const std::string& prefix) {
    std::vector<std::pair<std::string, std::string>> out;
    // The store cannot be asked for a prefix, since its keys may be enciphered: the keys are
    // deciphered one after another, save data included.
    for (const auto& [storedKey, storedValue] : store_.All()) {
        auto key = cipher_ ? cipher_->Decipher(storedKey) : std::optional<std::string>(storedKey);
        // rfind from position 0 is a starts-with test; foreign and undecipherable keys are passed
        // over.
        if (!key || key->rfind(prefix, 0) != 0) continue;
        auto value = cipher_ ? cipher_->Decipher(storedValue) : std::optional<std::string>(storedValue);
        if (value) out.emplace_back(key->substr(prefix.size()), *value);
    }
    return out;
}

void LocalGameServices::Authenticate(ResultCallback callback) {
    Write(SignedInKey, "1");
    if (debugLog_) Log::Info("Game services: signed in (local)");
    if (callback) callback(true);
}

bool LocalGameServices::IsAuthenticated() { return Read(SignedInKey).value_or("0") == "1"; }

void LocalGameServices::SignOut() {
    Write(SignedInKey, "0");
    if (debugLog_) Log::Info("Game services: signed out (local)");
}

void LocalGameServices::ReportProgress(std::string_view achievementId, double progress, ResultCallback callback) {
    const bool ok = IsAuthenticated();
    // Progress below 100 is not stored, though the callback still reports success.
    if (ok && progress >= 100.0) Write(AchievementPrefix + std::string(achievementId), "1");
    if (debugLog_) Log::Info("Game services: achievement " + std::string(achievementId) + (ok ? " reported" : " not reported, signed out"));
    if (callback) callback(ok);
}

void LocalGameServices::ReportScore(std::int64_t score, std::string_view leaderboardId, ResultCallback callback) {
    const bool ok = IsAuthenticated();
    if (ok) {
        const std::string key = LeaderboardPrefix + std::string(leaderboardId);
        const auto old = Read(key);
        const auto best = old ? ParseScore(*old) : std::nullopt;
        // The first score, or one replacing unreadable text, is always kept. With 120 stored, 95
        // replaces it, while 120 or 130 writes nothing.
        if (!best || score < *best) Write(key, std::to_string(score));
    }
    if (debugLog_) Log::Info("Game services: score " + std::to_string(score) + " for " + std::string(leaderboardId) + (ok ? " reported" : " not reported, signed out"));
    if (callback) callback(ok);
}

bool LocalGameServices::IsUnlocked(std::string_view achievementId) {
    return Read(AchievementPrefix + std::string(achievementId)).value_or("") == "1";
}

std::optional<std::int64_t> LocalGameServices::BestScore(std::string_view leaderboardId) {
    const auto text = Read(LeaderboardPrefix + std::string(leaderboardId));
    return text ? ParseScore(*text) : std::nullopt;
}

std::vector<std::string> LocalGameServices::UnlockedAchievements() {
    std::vector<std::string> ids;
    for (const auto& [id, value] : Entries(AchievementPrefix))
        if (value == "1") ids.push_back(id);
    return ids;
}

void LocalGameServices::ShowAchievementsUI() {
    ++achievementScreens_;
    const auto ids = UnlockedAchievements();
    Log::Info("Achievements unlocked: " + std::to_string(ids.size()));
    for (const auto& id : ids) Log::Info("  " + id);
    // The hook comes last, after the count and the log, and may be empty.
    if (onShowAchievements) onShowAchievements();
}

void LocalGameServices::ShowLeaderboardsUI() {
    ++leaderboardScreens_;
    const auto boards = Entries(LeaderboardPrefix);
    Log::Info("Leaderboards: " + std::to_string(boards.size()));
    for (const auto& [id, score] : boards) Log::Info("  " + id + ": " + score);
    if (onShowLeaderboards) onShowLeaderboards();
}

}  // namespace quorvel::platform
