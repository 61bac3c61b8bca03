// Persistent string-to-string settings: the store interface, its in-memory twin and the game's global handle.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel::engine {

// One write of a batch: the key gets the value, or is removed when there is none.
struct StoreChange {
    std::string key;
    std::optional<std::string> value;
};

// A flat map of string keys to string values. Every call is complete when it returns: a Set or Remove
// that returned true survives the process being killed right after.
class IKeyValueStore {
public:
    virtual ~IKeyValueStore() = default;

    virtual std::optional<std::string> Get(std::string_view key) = 0;
    // Adds or replaces the entry; false when the write did not reach the store.
    virtual bool Set(std::string_view key, std::string_view value) = 0;
    // True when the entry is gone afterwards (also when it was never there).
    virtual bool Remove(std::string_view key) = 0;
    // Every entry, ordered by key.
    virtual std::vector<std::pair<std::string, std::string>> All() = 0;
    // Writes all entries or none of them.
    bool SetMany(const std::vector<std::pair<std::string, std::string>>& entries);
    // Applies every change or none of them, in order; one commit. The default is a plain loop for stores
    // without transactions.
    virtual bool Apply(const std::vector<StoreChange>& changes);
    // The values of the keys (nullopt where absent), read together; the default reads them one by one.
    virtual std::vector<std::optional<std::string>> GetMany(const std::vector<std::string>& keys);
    // The same without copies: found(i, value) for every present key i, in no set order; the value lives
    // only during the call. The default goes through GetMany.
    virtual void VisitMany(const std::vector<std::string>& keys,
                           const std::function<void(std::size_t index, std::string_view value)>& found);
    // Every entry, found(key, value) in no set order, when the store holds at most `most` of them; false when
    // it holds more or cannot be read (found may have been called for some entries by then).
    virtual bool VisitAll(std::size_t most, const std::function<void(std::string_view key, std::string_view value)>& found);
    // Writes everything through to the store's own file, for when the app may be ended without notice (sent
    // to the background). Stores with nothing held elsewhere have nothing to do.
    virtual bool Flush() { return true; }
    // Opens a write transaction for a batch: reads from here on see the store as it is now on disk, not as
    // another program left it a moment ago, and no one else writes until the next Apply commits it or
    // EndBatch drops it. False (and nothing open) for stores without transactions.
    virtual bool BeginBatch() { return false; }
    virtual void EndBatch() {}
};

// When a read of many keys walks over the whole store instead of looking each key up: from this many keys,
// and while the store holds no more entries than MostEntries of them.
struct WalkingRead {
    static constexpr std::size_t FewestKeys = 16;
    static constexpr std::size_t MostEntries(std::size_t keys) { return 2 * keys + 64; }
};

// Positions in a list of keys by key, for matching entries met in a store's own order to the keys asked for:
// an open-addressed table of first positions, and for a key listed more than once its next position. The
// keys must outlive it.
class KeyPositions {
public:
    static constexpr std::uint32_t None = ~0u;

    template <class Key>
    explicit KeyPositions(const std::vector<Key>& keys) : keys_(keys.begin(), keys.end()), next_(keys.size(), None) {
        std::size_t size = 16;
        while (size < 2 * keys.size()) size *= 2;
        slots_.assign(size, None);
        for (std::size_t i = keys.size(); i-- > 0;) {
            std::uint32_t& slot = slots_[Slot(keys_[i])];
            next_[i] = slot;
            slot = static_cast<std::uint32_t>(i);
        }
    }
    // The first position of key, or None; Next gives the following ones.
    std::uint32_t First(std::string_view key) const { return slots_[Slot(key)]; }
    std::uint32_t Next(std::uint32_t position) const { return next_[position]; }

private:
    std::size_t Slot(std::string_view key) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = std::hash<std::string_view>{}(key) & mask;; at = (at + 1) & mask)
            if (slots_[at] == None || keys_[slots_[at]] == key) return at;
    }
    std::vector<std::string_view> keys_;
    std::vector<std::uint32_t> slots_;
    std::vector<std::uint32_t> next_;
};

// The headless twin: same contract, kept in memory only.
class MemoryKeyValueStore final : public IKeyValueStore {
public:
    std::optional<std::string> Get(std::string_view key) override;
    bool Set(std::string_view key, std::string_view value) override;
    bool Remove(std::string_view key) override;
    std::vector<std::pair<std::string, std::string>> All() override;
    bool Apply(const std::vector<StoreChange>& changes) override;

private:
    std::map<std::string, std::string, std::less<>> entries_;
};

// The store the game uses. The app sets it at start-up; until then a private in-memory store stands in,
// so that nothing crashes when a test forgets to set one.
class Prefs {
public:
    static void SetStore(IKeyValueStore* store);
    static IKeyValueStore& Store();
};

}  // namespace quorvel::engine
