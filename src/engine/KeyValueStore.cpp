// The in-memory key-value store and the global store handle.
#include "engine/KeyValueStore.h"

namespace quorvel::engine {

bool IKeyValueStore::SetMany(const std::vector<std::pair<std::string, std::string>>& entries) {
    bool ok = true;
    for (const auto& [key, value] : entries) ok = Set(key, value) && ok;
    return ok;
}

std::optional<std::string> MemoryKeyValueStore::Get(std::string_view key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

bool MemoryKeyValueStore::Set(std::string_view key, std::string_view value) {
    entries_.insert_or_assign(std::string(key), std::string(value));
    return true;
}

bool MemoryKeyValueStore::Remove(std::string_view key) {
    const auto it = entries_.find(key);
    if (it != entries_.end()) entries_.erase(it);
    return true;
}

std::vector<std::pair<std::string, std::string>> MemoryKeyValueStore::All() {
    return {entries_.begin(), entries_.end()};
}

bool MemoryKeyValueStore::SetMany(const std::vector<std::pair<std::string, std::string>>& entries) {
    for (const auto& [key, value] : entries) entries_.insert_or_assign(key, value);
    return true;
}

namespace {
IKeyValueStore* currentStore = nullptr;
}

void Prefs::SetStore(IKeyValueStore* store) { currentStore = store; }

IKeyValueStore& Prefs::Store() {
    if (currentStore) return *currentStore;
    static MemoryKeyValueStore fallback;
    return fallback;
}

}  // namespace quorvel::engine
