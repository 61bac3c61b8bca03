// Enciphered reads and writes of the stored settings, with the game's reading conventions.
#include "game/save/EncryptedPrefs.h"

#include <charconv>
#include <cmath>
#include <map>
#include <set>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace quorvel {

using engine::Log;
using engine::Prefs;

namespace {

// Reads and writes settings so that the store holds only enciphered keys and values, apart from
// the plain entries that PlainPrefs reaches. Setters turn a value into text and hand it to
// SetString, which either parks it in pending while a batch is open or sends it through
// StoreWrites at once. Reads ask pending first and the store second, so a batch sees its own
// changes. The outermost Commit passes everything parked to StoreWrites as one transaction. Init
// has to come first: without a cipher, reads give defaults and writes are dropped.
engine::IStoreCipher* cipher = nullptr;
// Keys already reported as undecipherable since the last Init, so a screen reading every frame logs once.
std::set<std::string, std::less<>> reported;
int failedWrites = 0;

// The open batch: its depth, its writes by key (nullopt deletes) in the order first written, and whether
// an inner batch was dropped.
struct Pending {
    int depth = 0;
    bool doomed = false;
    engine::IKeyValueStore* transaction = nullptr;  // the store whose transaction the batch holds open
    std::vector<std::string> order;
    std::map<std::string, std::optional<std::string>, std::less<>> values;

    // A second write to a key replaces its value but keeps its first place in order, so each key
    // reaches the transaction once: a=1, b=2, a=3 is stored as a=3, b=2.
    void Put(std::string_view key, std::optional<std::string> value) {
        auto it = values.find(key);
        if (it == values.end()) {
            order.emplace_back(key);
            values.emplace(std::string(key), std::move(value));
        } else {
            it->second = std::move(value);
        }
    }
    // Leaves depth alone, since both callers have already counted it down to 0.
    void Clear() {
        order.clear();
        values.clear();
        doomed = false;
    }
} pending;

// Writes the changes in one transaction, keeping aside any stored value about to be replaced that does not
// decipher (it may be readable by a later release, or by whoever looks into the folder).
bool StoreWrites(const std::vector<std::pair<std::string, std::optional<std::string>>>& writes) {
    engine::IKeyValueStore& store = Prefs::Store();
    std::vector<std::string> storedKeys;
    storedKeys.reserve(writes.size());
    // storedKeys[i] stays paired with writes[i] throughout. The lookup works only because a key
    // enciphers to the same text each time.
    for (const auto& [key, value] : writes) storedKeys.push_back(cipher->Encipher(key));
    const auto current = store.GetMany(storedKeys);
    std::vector<engine::StoreChange> changes;
    changes.reserve(writes.size());
    for (std::size_t i = 0; i < writes.size(); ++i) {
        if (current[i] && !cipher->Decipher(*current[i])) {
            std::string aside = "damaged:" + storedKeys[i];
            // Looks for a free name: "damaged:K", then "damaged:K:2", "damaged:K:3" and so on. It
            // also stops at an entry already holding the same text, so an identical damaged value
            // is not kept under two names.
            for (int n = 2;; ++n) {
                const auto there = store.Get(aside);
                if (!there || *there == *current[i]) break;
                aside = "damaged:" + storedKeys[i] + ":" + std::to_string(n);
            }
            // The copy keeps the stored text as it is, still enciphered, and travels in the same
            // Apply as the replacement, so neither happens without the other.
            changes.push_back({aside, *current[i]});
        }
        changes.push_back({storedKeys[i], writes[i].second ? std::optional<std::string>(cipher->Encipher(*writes[i].second))
                                                           : std::nullopt});
    }
    if (store.Apply(changes)) return true;
    // Counts once for each failed transaction, not for each key: a batch of three keys that fails
    // adds 1.
    ++failedWrites;
    std::string names;
    for (const auto& [key, value] : writes) names += (names.empty() ? "\"" : ", \"") + key + "\"";
    Log::Error("Could not store " + names + "; nothing of this step was stored");
    return false;
}

// Guards the uses of cipher below. The told flag lasts for the whole run and Init does not reset
// it, so the error is logged once at most.
bool Ready() {
    if (cipher) return true;
    static bool told = false;
    if (!told) Log::Error("The encrypted settings are used before a cipher was given; nothing is read or stored");
    told = true;
    return false;
}

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars accepts no leading '+', so one is dropped here: "+5" reads as 5. "+-5" keeps its
    // plus and is then refused instead of reading as -5, and a lone "+" is refused too.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

}  // namespace

std::string IntText(int value) { return std::to_string(value); }

// to_chars without a precision writes the shortest text that reads back as exactly the same float,
// whatever the locale, so 0.1f becomes "0.1". It adds no terminator, hence the length taken from
// result.ptr.
std::string FloatText(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::optional<int> ParseInt(std::string_view text) {
    text = Trim(text);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number in range: "12a", "3.5" and "99999999999" give nullopt, not a
    // partial or clamped value.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view text) {
    text = Trim(text);
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", so the isfinite test is what keeps them out of the
    // game's values.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Keeps the pointer without owning it, so the cipher must outlive every later read and write.
// Passing null makes the layer not ready again. An open batch is left untouched.
void EncryptedPrefs::Init(engine::IStoreCipher* c) {
    cipher = c;
    reported.clear();
    failedWrites = 0;
}
int EncryptedPrefs::FailedWrites() { return failedWrites; }
bool EncryptedPrefs::IsReady() { return cipher != nullptr; }
engine::IStoreCipher* EncryptedPrefs::Cipher() { return cipher; }

namespace {
void ReportUndecipherable(std::string_view key) {
    // The entry stays as it is, in case a later release can read it; a write keeps it aside first.
    if (reported.emplace(key).second)
        Log::Warning("The stored value of \"" + std::string(key) + "\" cannot be deciphered; it is ignored and kept");
}

std::optional<std::string> Deciphered(std::string_view key, const std::string& stored) {
    auto value = cipher->Decipher(stored);
    if (!value) ReportUndecipherable(key);
    return value;
}
}  // namespace

// A deletion waiting in the batch is found as nullopt and returned as such, which hides the value
// still in the store.
std::optional<std::string> EncryptedPrefs::Read(std::string_view key) {
    if (!Ready()) return std::nullopt;
    if (pending.depth > 0)
        if (const auto it = pending.values.find(key); it != pending.values.end()) return it->second;
    const auto stored = Prefs::Store().Get(cipher->Encipher(key));
    if (!stored) return std::nullopt;
    return Deciphered(key, *stored);
}

namespace {

// The stored text of each key (npos where absent), side by side in texts.
using Spans = std::vector<std::pair<std::size_t, std::size_t>>;

// When the keys are most of the store (a start reads nearly every entry) one walk over it finds them: each
// stored key is deciphered, which spares enciphering ours. False, with nothing found, for a bigger store.
bool FindByWalking(const std::vector<std::string>& keys, std::string& texts, Spans& spans) {
    // Offsets are kept instead of views because texts may move in memory each time it grows.
    struct Row {
        std::size_t at, keySize, valueSize;
    };
    std::vector<Row> rows;
    rows.reserve(keys.size() + 16);
    if (keys.size() < engine::WalkingRead::FewestKeys) return false;
    const bool whole = Prefs::Store().VisitAll(engine::WalkingRead::MostEntries(keys.size()),
                                               [&](std::string_view key, std::string_view value) {
        // Taken before the appends, so at is where the key starts and the value follows at at +
        // keySize: a key of 40 characters at 100 puts its value at 140.
        rows.push_back({texts.size(), key.size(), value.size()});
        texts.append(key);
        texts.append(value);
    });
    if (!whole) {
        // Drops the partial copy before FindByKey fills the same buffer; spans has not been
        // touched yet.
        texts.clear();
        return false;
    }
    // Views into texts can be made from here on, as it no longer grows.
    std::vector<std::string_view> storedKeys;
    storedKeys.reserve(rows.size());
    for (const Row& row : rows) storedKeys.emplace_back(texts.data() + row.at, row.keySize);
    // Only a stored key exactly as ours would be enciphered names our entry, as a lookup by key would find.
    const auto names = cipher->DecipherOwn(storedKeys);
    // First and Next step through every position of a name, so a key asked for twice gets its
    // value at both places.
    const engine::KeyPositions positions(keys);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!names[r]) continue;
        for (std::uint32_t i = positions.First(*names[r]); i != engine::KeyPositions::None; i = positions.Next(i))
            spans[i] = {rows[r].at + rows[r].keySize, rows[r].valueSize};
    }
    return true;
}

// The same by looking each enciphered key up.
void FindByKey(const std::vector<std::string>& keys, std::string& texts, Spans& spans) {
    const auto storedKeys = cipher->EncipherMany(std::vector<std::string_view>(keys.begin(), keys.end()));
    Prefs::Store().VisitMany(storedKeys, [&](std::size_t i, std::string_view value) {
        // The start is noted before the append; i is the position in keys, as storedKeys has the
        // same order.
        spans[i] = {texts.size(), value.size()};
        texts.append(value);
    });
}

}  // namespace

std::vector<std::optional<std::string>> EncryptedPrefs::ReadMany(const std::vector<std::string>& keys) {
    std::vector<std::optional<std::string>> out(keys.size());
    ReadEach(keys, [&](std::size_t i, std::string_view text) { out[i] = std::string(text); });
    return out;
}

// Batched values are reported during the first loop and stored ones afterwards, so found is not
// called in the order of keys. Callers must go by the index.
void EncryptedPrefs::ReadEach(const std::vector<std::string>& keys,
                              const std::function<void(std::size_t, std::string_view)>& found) {
    if (!Ready()) return;
    std::string texts;
    texts.reserve(keys.size() * 160);  // a score's stored key and value are about 130 characters
    Spans spans(keys.size(), {std::string::npos, 0});
    if (!FindByWalking(keys, texts, spans)) FindByKey(keys, texts, spans);
    std::vector<std::string_view> stored;
    std::vector<std::size_t> positions;
    stored.reserve(keys.size());
    positions.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (pending.depth > 0)
            if (const auto it = pending.values.find(keys[i]); it != pending.values.end()) {
                // A batched deletion makes no call, and the continue keeps the old stored value
                // from being reported.
                if (it->second) found(i, *it->second);
                continue;
            }
        if (spans[i].first == std::string::npos) continue;
        stored.emplace_back(texts.data() + spans[i].first, spans[i].second);
        // Maps the compact list back to the keys: if only keys 0 and 2 are stored, positions is
        // {0, 2} and n = 1 means key 2.
        positions.push_back(i);
    }
    // DecipherEach passes on only what it could decipher, so the entries left false are the ones
    // to report.
    std::vector<bool> deciphered(stored.size());
    cipher->DecipherEach(stored, [&](std::size_t n, std::string_view text) {
        deciphered[n] = true;
        found(positions[n], text);
    });
    for (std::size_t n = 0; n < stored.size(); ++n)
        if (!deciphered[n]) ReportUndecipherable(keys[positions[n]]);
}

int EncryptedPrefs::GetInt(std::string_view key) { return GetInt(key, 0); }

int EncryptedPrefs::GetInt(std::string_view key, int defaultValue) {
    const auto text = Read(key);
    if (!text) return defaultValue;
    return ParseInt(*text).value_or(defaultValue);
}

float EncryptedPrefs::GetFloat(std::string_view key) { return GetFloat(key, 0.f); }

float EncryptedPrefs::GetFloat(std::string_view key, float defaultValue) {
    const auto text = Read(key);
    if (!text) return defaultValue;
    return ParseFloat(*text).value_or(defaultValue);
}

std::string EncryptedPrefs::GetString(std::string_view key) { return GetString(key, ""); }

// The default stands in for an absent entry only; a stored empty string comes back empty.
std::string EncryptedPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto text = Read(key);
    return text ? std::move(*text) : std::string(defaultValue);
}

void EncryptedPrefs::SetInt(std::string_view key, int value) { SetString(key, IntText(value)); }
void EncryptedPrefs::SetFloat(std::string_view key, float value) { SetString(key, FloatText(value)); }

void EncryptedPrefs::SetString(std::string_view key, std::string_view value) {
    if (!Ready()) return;
    if (pending.depth > 0) {
        pending.Put(key, std::string(value));
        return;
    }
    StoreWrites({{std::string(key), std::string(value)}});
}

// Tests presence only, so it is true for an entry that does not decipher, although Read returns
// nullopt for it.
bool EncryptedPrefs::HasKey(std::string_view key) {
    if (!Ready()) return false;
    if (pending.depth > 0)
        if (const auto it = pending.values.find(key); it != pending.values.end()) return it->second.has_value();
    return Prefs::Store().Get(cipher->Encipher(key)).has_value();
}

void EncryptedPrefs::DeleteKey(std::string_view key) {
    if (!Ready()) return;
    if (pending.depth > 0) {
        // The nullopt marks a deletion, so Read and HasKey treat the key as gone before Commit.
        pending.Put(key, std::nullopt);
        return;
    }
    Prefs::Store().Remove(cipher->Encipher(key));
}

namespace {
void EndTransaction() {
    if (pending.transaction) pending.transaction->EndBatch();
    pending.transaction = nullptr;
}
}  // namespace

PrefsBatch::PrefsBatch() {
    // The outermost batch holds the store's transaction from its first read, so that what it decides on
    // (a best score, a balance) is what it writes over, even with another program on the same file.
    if (pending.depth++ == 0 && cipher && Prefs::Store().BeginBatch()) pending.transaction = &Prefs::Store();
}

PrefsBatch::~PrefsBatch() {
    if (done_) return;
    if (--pending.depth == 0) {
        pending.Clear();
        EndTransaction();
    } else {
        pending.doomed = true;
    }
}

bool PrefsBatch::Open() { return pending.depth > 0; }

bool PrefsBatch::Commit() {
    if (done_) return false;
    done_ = true;
    if (--pending.depth > 0) return !pending.doomed;
    const bool doomed = pending.doomed;
    std::vector<std::pair<std::string, std::optional<std::string>>> writes;
    writes.reserve(pending.order.size());
    for (const std::string& key : pending.order) writes.emplace_back(key, pending.values[key]);
    pending.Clear();
    if (doomed) {
        EndTransaction();
        Log::Error("A part of this step failed; nothing of it was stored");
        return false;
    }
    if (writes.empty() || !Ready()) {
        EndTransaction();
        return writes.empty();
    }
    const bool stored = StoreWrites(writes);
    EndTransaction();
    return stored;
}

// Uses the key as given and goes past pending, so plain reads and deletions act on the store at
// once, even while a batch is open.
int PlainPrefs::GetInt(std::string_view key, int defaultValue) {
    const auto text = Prefs::Store().Get(key);
    if (!text) return defaultValue;
    return ParseInt(*text).value_or(defaultValue);
}

std::string PlainPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto text = Prefs::Store().Get(key);
    return text ? std::move(*text) : std::string(defaultValue);
}

bool PlainPrefs::HasKey(std::string_view key) { return Prefs::Store().Get(key).has_value(); }
void PlainPrefs::DeleteKey(std::string_view key) { Prefs::Store().Remove(key); }

}  // namespace quorvel
