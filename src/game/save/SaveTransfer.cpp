// Dump, export and import of the save store; the cipher makes the readable form and takes it back.
#include "game/save/SaveTransfer.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>


namespace quorvel {

using Json = nlohmann::ordered_json;

namespace {

// JSON text must be UTF-8; anything else is shown by its bytes instead of breaking the writer.
bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t n = 0;
        std::uint32_t cp = 0;
        if ((c & 0xe0) == 0xc0) {
            n = 1, cp = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            n = 2, cp = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            n = 3, cp = c & 0x07;
        } else {
            return false;
        }
        if (s.size() - i <= n) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3f);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8 either.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10ffff ||
            (cp >= 0xd800 && cp <= 0xdfff))
            return false;
        i += n + 1;
    }
    return true;
}

// An object from pairs already sorted by key with no key twice: appended as they stand, in linear time
// (the ordered object's own insert looks for the key first, which makes a large dump quadratic).
Json SortedObject(std::vector<std::pair<std::string, std::string>>& rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
               rows.end());
    Json out = Json::object();
    auto& members = out.get_ref<Json::object_t&>();
    members.reserve(rows.size());
    for (auto& [key, value] : rows) members.emplace_back(std::move(key), Json(std::move(value)));
    return out;
}

}  // namespace

nlohmann::ordered_json DumpStore(engine::IKeyValueStore& store, engine::IStoreCipher& cipher,
                                 std::vector<std::string>* problems) {
    std::vector<std::pair<std::string, std::string>> entries, plain;
    Json damaged = Json::array();
    const auto damage = [&](const std::string& storedKey, const std::string& storedValue, std::string why) {
        if (problems) problems->push_back(why);
        damaged.push_back(Json{{"key", cipher.BytesToText(storedKey)}, {"value", cipher.BytesToText(storedValue)}, {"why", std::move(why)}});
    };
    for (auto& [storedKey, storedValue] : store.All()) {
        const auto key = storedKey.empty() ? std::nullopt : cipher.Decipher(storedKey);
        if (!key) {
            if (IsUtf8(storedKey) && IsUtf8(storedValue))
                plain.emplace_back(std::move(storedKey), std::move(storedValue));
            else
                damage(storedKey, storedValue, "A plain entry is not text; kept as its bytes");
            continue;
        }
        const std::string shown = IsUtf8(*key) ? "\"" + *key + "\"" : "of an entry";
        const auto value = cipher.Decipher(storedValue);
        if (!value) {
            damage(storedKey, storedValue, "The value " + shown + " cannot be deciphered; kept as its bytes");
        } else if (!IsUtf8(*key) || !IsUtf8(*value)) {
            damage(storedKey, storedValue, "The entry " + shown + " is not text; kept as its bytes");
        } else if (*key == "plain" || *key == "damaged") {
            damage(storedKey, storedValue, "The entry " + shown + " has the name of a section of the dump; kept as its bytes");
        } else {
            entries.emplace_back(std::move(*key), std::move(*value));
        }
    }
    // Readable keys in order, for people and for comparisons; then the plain entries, then the damaged ones.
    Json out = SortedObject(entries);
    auto& members = out.get_ref<Json::object_t&>();
    members.emplace_back("plain", SortedObject(plain));
    if (!damaged.empty()) members.emplace_back("damaged", std::move(damaged));
    return out;
}

std::string DumpText(const nlohmann::ordered_json& dump) {
    return dump.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::string ExportProgress(engine::IKeyValueStore& store, engine::IStoreCipher& cipher,
                           std::vector<std::string>* problems) {
    Json dump = DumpStore(store, cipher, problems);
    auto& members = dump.get_ref<Json::object_t&>();
    Json out = Json::object();
    auto& top = out.get_ref<Json::object_t&>();
    top.emplace_back("quorvel-save", 1);
    Json plain, damaged;
    Json entries = Json::object();
    auto& kept = entries.get_ref<Json::object_t&>();
    kept.reserve(members.size());
    for (auto& [key, value] : members) {
        if (key == "plain")
            plain = std::move(value);
        else if (key == "damaged")
            damaged = std::move(value);
        else
            kept.emplace_back(key, std::move(value));
    }
    top.emplace_back("entries", std::move(entries));
    top.emplace_back("plain", std::move(plain));
    if (!damaged.is_null()) top.emplace_back("damaged", std::move(damaged));
    return DumpText(out) + "\n";
}

bool ImportProgress(const std::string& text, engine::IKeyValueStore& store, engine::IStoreCipher& cipher,
                    std::string* error, int* imported) {
    const auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (text.size() > MaxSaveFileBytes) return fail("the file is larger than 16 MiB");
    // The JSON reader stops at a NUL byte, so whatever follows one would pass unseen.
    if (const auto nul = text.find('\0'); nul != std::string::npos)
        return fail("the file is not valid JSON (a NUL byte at byte " + std::to_string(nul + 1) + ")");
    // A key given twice in one object would be read as one of its values, silently: refused. Each open
    // object keeps the keys met so far.
    std::vector<std::unordered_set<std::string>> open;
    std::string repeated;
    const nlohmann::json::parser_callback_t noRepeats = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start) {
            open.emplace_back();
        } else if (event == Event::object_end) {
            if (!open.empty()) open.pop_back();
        } else if (event == Event::key && !open.empty() && repeated.empty()) {
            const std::string& key = parsed.get_ref<const std::string&>();
            if (!open.back().insert(key).second) repeated = key;
        }
        return true;
    };
    // The sorted object type: its insert is logarithmic, where the ordered one searches every member.
    const nlohmann::json doc = nlohmann::json::parse(text, noRepeats, false);
    if (doc.is_discarded()) return fail("the file is not valid JSON");
    if (!repeated.empty()) return fail("the key \"" + repeated + "\" is given twice; nothing was imported");
    if (!doc.is_object()) return fail("the file is not a JSON object");
    const auto version = doc.find("quorvel-save");
    if (version == doc.end() || !version->is_number_integer() || version->get<std::int64_t>() != 1)
        return fail("the file is not a quorvel save export (\"quorvel-save\": 1 is missing)");
    for (const auto& item : doc.items())
        if (item.key() != "quorvel-save" && item.key() != "entries" && item.key() != "plain" && item.key() != "damaged")
            return fail("unknown member \"" + item.key() + "\"");

    std::vector<std::pair<std::string, std::string>> rows;
    for (const char* section : {"entries", "plain"}) {
        const auto it = doc.find(section);
        if (it == doc.end()) {
            if (std::string(section) == "entries") return fail("\"entries\" is missing");
            continue;
        }
        if (!it->is_object()) return fail(std::string("\"") + section + "\" is not an object");
        const bool enciphered = std::string(section) == "entries";
        for (const auto& item : it->items()) {
            if (item.key().empty()) return fail(std::string("an entry of \"") + section + "\" has an empty key");
            if (!item.value().is_string()) return fail("the value of \"" + item.key() + "\" is not text");
            const std::string& value = item.value().get_ref<const std::string&>();
            if (enciphered)
                rows.emplace_back(cipher.Encipher(item.key()), cipher.Encipher(value));
            else
                rows.emplace_back(item.key(), value);
        }
    }
    // Damaged entries go back byte for byte, as they were stored.
    if (const auto it = doc.find("damaged"); it != doc.end()) {
        if (!it->is_array()) return fail("\"damaged\" is not a list");
        for (const auto& entry : *it) {
            const auto key = entry.is_object() ? entry.find("key") : entry.end();
            const auto value = entry.is_object() ? entry.find("value") : entry.end();
            if (!entry.is_object() || key == entry.end() || value == entry.end() || !key->is_string() ||
                !value->is_string())
                return fail("a damaged entry is not a {\"key\", \"value\"} pair of Base64 texts");
            auto k = cipher.TextToBytes(key->get_ref<const std::string&>());
            auto v = cipher.TextToBytes(value->get_ref<const std::string&>());
            if (!k || !v || k->empty()) return fail("a damaged entry is not a {\"key\", \"value\"} pair of Base64 texts");
            rows.emplace_back(std::move(*k), std::move(*v));
        }
    }
    // Restored, not merged: in one transaction every entry not in the file goes and every entry of the file
    // is written, so the store afterwards is the one exported, never a mix of two moments.
    const bool held = store.BeginBatch();
    std::unordered_set<std::string> kept;
    kept.reserve(rows.size());
    for (const auto& [key, value] : rows) kept.insert(key);
    std::vector<engine::StoreChange> changes;
    for (auto& [key, value] : store.All())
        if (!kept.count(key)) changes.push_back({std::move(key), std::nullopt});
    for (auto& [key, value] : rows) changes.push_back({std::move(key), std::move(value)});
    if (!store.Apply(changes)) {
        if (held) store.EndBatch();
        return fail("the store could not be written; nothing was changed");
    }
    if (held) store.EndBatch();
    if (imported) *imported = static_cast<int>(kept.size());
    return true;
}

}  // namespace quorvel
