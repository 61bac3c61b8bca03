// The four built-in level tables and the Weekly pack from the stored feed document.
#include "game/core/LevelNameData.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "game/core/Level.h"
#include "game/core/PlainName.h"

namespace quorvel {

using engine::Log;

bool LevelMap::Add(std::string key, std::string name) {
    if (index_.count(key)) return false;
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

struct Row {
    const char* key;
    const char* name;
};

// Key order is also the unlocking order.
constexpr Row EasyRows[] = {
    {"Introduction", "Introduction"}, {"Turns", "Turns"},         {"Door", "Door"},
    {"touch0", "A Trail"},            {"helmet", "Helmet"},       {"touch1", "Small Loop"},
    {"pillars", "Pillars"},           {"separated", "Separated"}, {"pointless", "Misstep"},
    {"snail", "Snail"},               {"house", "House"},         {"push1", "Offset"},
    {"chain2C", "Link"},              {"twoSquare", "Two Square"}, {"spiral2CF", "DNA"},
    {"Color0", "Ladder"},             {"Directional", "Directional"},
};

constexpr Row MediumRows[] = {
    {"RingsSmall4CF", "Rings"},  {"unnamed1", "Pedal"},         {"snake4CF", "Snake"},
    {"flipflop", "Flip Flop"},   {"tetris1", "Polyominoes 1"},  {"compact4C", "Compact"},
    {"touch2", "Triangle"},      {"Purchase3C", "Purchase"},    {"Wrap4C", "Wrap"},
    {"Division1", "Division 1"}, {"Division2", "Division 2"},   {"Twirl3C", "Twirl"},
    {"grid4C", "Grid"},          {"Pinwheel4CF", "Pinwheel"},   {"traffic4C", "Traffic"},
};

constexpr Row HardRows[] = {
    {"Reinvention", "Reinvention"}, {"Plus", "Plus"},        {"plus3", "Plus 2"},
    {"Boot", "Boot"},               {"Hourglass1", "Hourglass 1"}, {"Bluff", "Bluff"},
    {"dragonflyUnf", "Dragonfly"},  {"Twist", "Twist"},      {"Plus2", "Plus 3"},
    {"Slice", "Slice"},             {"Fence", "Fence"},      {"Beams", "Beams"},
    {"tricolor", "Cannon"},         {"Corners", "Corners"},  {"Overlap", "Overlap"},
    {"Duality", "Duality"},         {"Angel", "Angel"},      {"X", "X"},
    {"kitsune", "Fox"},             {"mouse", "Mouse"},      {"unnamed", "Pump"},
    {"arrow", "Arrow"},             {"TwinTowers4CF", "Towers"},
};

constexpr Row BonusRows[] = {
    {"color4", "Recursive"},      {"Slime", "Slime"},           {"logo1", "Legacy"},
    {"keyboard", "Keyboard"},     {"Loss", "Is this"},          {"foursquare4C", "Four Square"},
    {"Rings4C", "Rings+"},        {"noname", "Skull"},          {"compact2", "Claustrophobic"},
    {"flower", "Flower 1"},       {"poly2", "Polyminoes 2"},    {"top", "Spinning top"},
    {"checkers", "Checkers"},     {"otagai", "Together"},       {"ame", "Rain"},
    {"yen", "Yen"},               {"Packed", "Packed"},         {"planning", "Planning"},
    {"frog", "Frog"},             {"hana1", "Flower 2"},        {"cha1", "Tea"},
    {"poly3", "Polyminoes 3"},    {"vase", "Vase"},             {"current", "Current"},
    {"fish", "Fish"},             {"building", "Building"},     {"scissors", "Scissors"},
    {"se", "Tumble"},             {"widerings", "Wide Rings"},  {"nogame", "Humanity"},
    {"polyminoes4", "Packed 2"},  {"fence2", "Fence 2"},        {"Hashtag", "Hashtag"},
    {"plus4", "Pond"},            {"recycle", "Recycle"},       {"roundabout", "Border"},
    {"sprite", "Sprite"},         {"compacttwo", "Compact 2"},  {"hourglass2", "Hourglass 2"},
    {"leaf", "Leaf"},             {"tall", "Tall"},             {"staircase", "Staircase"},
    {"stripes", "Stripes"},       {"luna", "Luna"},             {"100", "100"},
};

template <std::size_t N>
void Fill(LevelMap& map, const Row (&rows)[N]) {
    for (const Row& row : rows) map.Add(row.key, row.name);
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

void LevelNameData::Rebuild() { Slot() = std::make_unique<LevelNameData>(engine::Platform::PersistentDataPath()); }

LevelNameData::LevelNameData(const std::string& dataFolder) {
    Fill(easyLevels, EasyRows);
    Fill(mediumLevels, MediumRows);
    Fill(hardLevels, HardRows);
    Fill(bonusLevels, BonusRows);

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
    const auto doc = nlohmann::json::parse(text, nullptr, false);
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
        default: return easyLevels;
    }
}

}  // namespace quorvel
