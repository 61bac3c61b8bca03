// The in-memory key-value store and the global store handle.
#include "engine/KeyValueStore.h"

namespace quorvel::engine {

// Builds the batch operations of IKeyValueStore out of single-key calls, and supplies a map-backed
// store and the global handle. SetMany goes through the virtual Apply, VisitMany through GetMany
// and VisitAll through All, so overriding one of those also changes the call built on it. Prefs
// hands out the store that was set, or else the in-memory fallback.
bool IKeyValueStore::SetMany(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<StoreChange> changes;
    changes.reserve(entries.size());
    for (const auto& [key, value] : entries) changes.push_back({key, value});
    return Apply(changes);
}

bool IKeyValueStore::Apply(const std::vector<StoreChange>& changes) {
    bool ok = true;
    // The write stands left of && so that an earlier failure does not short-circuit it: later
    // changes are still tried.
    for (const StoreChange& c : changes) ok = (c.value ? Set(c.key, *c.value) : Remove(c.key)) && ok;
    return ok;
}

std::vector<std::optional<std::string>> IKeyValueStore::GetMany(const std::vector<std::string>& keys) {
    std::vector<std::optional<std::string>> out;
    out.reserve(keys.size());
    for (const std::string& key : keys) out.push_back(Get(key));
    return out;
}

void IKeyValueStore::VisitMany(const std::vector<std::string>& keys,
                               const std::function<void(std::size_t, std::string_view)>& found) {
    const auto values = GetMany(keys);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i]) found(i, *values[i]);
}

bool IKeyValueStore::VisitAll(std::size_t most, const std::function<void(std::string_view, std::string_view)>& found) {
    const auto all = All();
    // The count is checked before the first callback, so a false from this default means found was
    // not called.
    if (all.size() > most) return false;
    for (const auto& [key, value] : all) found(key, value);
    return true;
}

std::optional<std::string> MemoryKeyValueStore::Get(std::string_view key) {
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string.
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

bool MemoryKeyValueStore::Apply(const std::vector<StoreChange>& changes) {
    for (const StoreChange& c : changes) {
        // Order matters for a repeated key: setting it and then removing it leaves no entry.
        if (c.value)
            entries_.insert_or_assign(c.key, *c.value);
        else
            Remove(c.key);
    }
    return true;
}

namespace {
IKeyValueStore* currentStore = nullptr;
}

// Only the pointer is kept, so the store must outlive its use here; null brings back the fallback.
void Prefs::SetStore(IKeyValueStore* store) { currentStore = store; }

IKeyValueStore& Prefs::Store() {
    if (currentStore) return *currentStore;
    static MemoryKeyValueStore fallback;
    return fallback;
}

}  // namespace quorvel::engine
