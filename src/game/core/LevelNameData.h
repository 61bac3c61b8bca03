// The level catalogue: which levels each pack holds, in order, by file key and display name.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "leveldoc/LevelPack.h"

namespace quorvel {

// File key -> display name, kept in insertion order and readable by position. Keys are unique.
class LevelMap {
public:
    using Entry = std::pair<std::string, std::string>;

    // False (and nothing added) when the key is already there.
    bool Add(std::string key, std::string name);
    void Clear();
    int Count() const { return static_cast<int>(entries_.size()); }
    bool Contains(const std::string& key) const { return index_.count(key) != 0; }
    // The entry at a position, or null outside 0 .. Count() - 1.
    const Entry* At(int position) const;
    // The file key at a position; empty outside the map.
    std::string KeyAt(int position) const;
    // Position of a key, or -1.
    int IndexOf(const std::string& key) const;
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, int> index_;
};

class LevelNameData {
public:
    // Built on first use from the fixed tables and the feed document stored in the persistent data folder.
    static LevelNameData& Instance();
    // Builds the catalogue again. The game never does this during a run (a feed stored later shows at
    // the next start); the save tools and tests do, after changing the data folder.
    static void Rebuild();

    // The built-in tables, plus the Weekly pack read from dataFolder/"weeklymetadata" when that file exists.
    explicit LevelNameData(const std::string& dataFolder);

    // Medium, Hard, Bonus and Weekly map to their own tables; every other value (Easy, -1, ...) to Easy.
    const LevelMap& GetLevelPack(LevelPack pack) const;
    const LevelMap& GetLevelPack(int pack) const { return GetLevelPack(static_cast<LevelPack>(pack)); }

    // Fills weeklyLevels from a feed document's text; a document that does not parse leaves it empty.
    // Returns false (with a log line) when the text is not a usable feed document.
    bool ReadWeeklyFeed(const std::string& text);

    LevelMap easyLevels;
    LevelMap mediumLevels;
    LevelMap hardLevels;
    LevelMap bonusLevels;
    LevelMap weeklyLevels;
};

}  // namespace quorvel
