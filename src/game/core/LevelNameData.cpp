// The catalogue: the four built-in packs and the Weekly pack from the stored feed document.
#include "game/core/LevelNameData.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "leveldoc/Level.h"
#include "leveldoc/PlainName.h"

namespace quorvel {

using engine::Log;

// Builds an ordered catalogue of level keys and display names in five packs. The constructor
// copies four of them from constant tables and then parses the Weekly pack from a JSON file in the
// data folder, so a bad file costs that pack alone. Instance() hands out one shared catalogue from
// a static slot, which Rebuild() replaces. LevelMap pairs a vector, for order and position, with a
// hash index from key to position; Add and Clear change both together, which keeps each index
// value a valid position.
bool LevelMap::Add(std::string key, std::string name) {
    if (index_.count(key)) return false;
    // The size before the append is the new entry's position, so the third key added gets 2. This
    // line copies the key and the next one moves it away, so the two must stay in this order.
    index_.emplace(key, static_cast<int>(entries_.size()));
    entries_.emplace_back(std::move(key), std::move(name));
    return true;
}

void LevelMap::Clear() {
    entries_.clear();
    index_.clear();
}

const LevelMap::Entry* LevelMap::At(int position) const {
    if (position < 0 || position >= Count()) return nullptr;
    return &entries_[static_cast<std::size_t>(position)];
}

std::string LevelMap::KeyAt(int position) const {
    const Entry* entry = At(position);
    return entry ? entry->first : std::string();
}

int LevelMap::IndexOf(const std::string& key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? -1 : it->second;
}

namespace {

void Fill(LevelMap& map, LevelPack pack) {
    for (const PackRow& row : BuiltInPack(pack)) map.Add(row.key, row.name);
}

std::unique_ptr<LevelNameData>& Slot() {
    static std::unique_ptr<LevelNameData> instance;
    return instance;
}

}  // namespace

LevelNameData& LevelNameData::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<LevelNameData>(engine::Platform::PersistentDataPath());
    return *slot;
}

// The new catalogue is complete before the assignment destroys the old one. References taken
// earlier from Instance(), or to its packs, dangle afterwards and must be fetched again.
void LevelNameData::Rebuild() { Slot() = std::make_unique<LevelNameData>(engine::Platform::PersistentDataPath()); }

LevelNameData::LevelNameData(const std::string& dataFolder) {
    Fill(easyLevels, LevelPack::Easy);
    Fill(mediumLevels, LevelPack::Medium);
    Fill(hardLevels, LevelPack::Hard);
    Fill(bonusLevels, LevelPack::Bonus);

    if (dataFolder.empty()) return;
    const std::filesystem::path feed = std::filesystem::path(dataFolder) / "weeklymetadata";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(feed, ec)) return;  // no feed yet: an empty Weekly pack, quietly
    std::string why;
    // Far above what a download may bring (the reader caps those), and never a whole device or a FIFO.
    constexpr std::size_t MaxStoredFeedBytes = 1u << 20;
    const auto text = ReadRegularFile(feed.string(), MaxStoredFeedBytes, &why);
    if (!text) {
        Log::Warning("The weekly feed document " + why + " The Weekly pack is empty");
        return;
    }
    ReadWeeklyFeed(*text);
}

bool LevelNameData::ReadWeeklyFeed(const std::string& text) {
    weeklyLevels.Clear();
    const auto doc = text.find('\0') == std::string::npos ? nlohmann::json::parse(text, nullptr, false)
                                                            : nlohmann::json(nlohmann::json::value_t::discarded);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning("The stored weekly feed is not a JSON object; the Weekly pack is empty");
        return false;
    }
    const auto data = doc.find("data");
    if (data == doc.end()) return true;  // a feed without levels
    if (!data->is_array()) {
        Log::Warning("The stored weekly feed's \"data\" is not a list; the Weekly pack is empty");
        return false;
    }
    int position = 0;
    for (const auto& entry : *data) {
        ++position;
        const auto filename = entry.is_object() ? entry.find("filename") : entry.end();
        const auto levelname = entry.is_object() ? entry.find("levelname") : entry.end();
        if (!entry.is_object() || filename == entry.end() || !filename->is_string() || filename->get_ref<const std::string&>().empty()) {
            Log::Warning("Weekly feed entry " + std::to_string(position) + " has no filename; skipped");
            continue;
        }
        const std::string key = filename->get<std::string>();
        // A key that names a path would read and write outside the levels folder.
        if (!IsPlainFileName(key)) {
            Log::Warning("Weekly feed entry " + std::to_string(position) + " has an unusable filename; skipped");
            continue;
        }
        const std::string name = levelname != entry.end() && levelname->is_string() ? levelname->get<std::string>() : key;
        if (!weeklyLevels.Add(key, name))
            Log::Warning("Weekly feed lists \"" + key + "\" twice; the later entry is ignored");
    }
    return true;
}

const LevelMap& LevelNameData::GetLevelPack(LevelPack pack) const {
    switch (pack) {
        case LevelPack::Medium: return mediumLevels;
        case LevelPack::Hard: return hardLevels;
        case LevelPack::Bonus: return bonusLevels;
        case LevelPack::Weekly: return weeklyLevels;
        // The int overload casts without a check. LevelPack has a fixed 32-bit underlying type, so
        // -1 or 9 is still a valid enum value and ends up here.
        default: return easyLevels;
    }
}

}  // namespace quorvel
