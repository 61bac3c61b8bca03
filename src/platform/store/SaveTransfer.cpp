// Dump, export and import of the save store; the cipher makes the readable form and takes it back.
#include "platform/store/SaveTransfer.h"

#include <algorithm>

namespace quorvel::platform {

using Json = nlohmann::ordered_json;

nlohmann::ordered_json DumpStore(engine::IKeyValueStore& store, engine::IStoreCipher& cipher,
                                 std::vector<std::string>* problems) {
    Json entries = Json::object();
    Json plain = Json::object();
    for (const auto& [storedKey, storedValue] : store.All()) {
        const auto key = storedKey.empty() ? std::nullopt : cipher.Decipher(storedKey);
        if (!key) {
            plain[storedKey] = storedValue;
            continue;
        }
        const auto value = cipher.Decipher(storedValue);
        if (!value) {
            if (problems) problems->push_back("The value of \"" + *key + "\" cannot be deciphered; left out");
            continue;
        }
        entries[*key] = *value;
    }
    // Entries come sorted by their stored form; sort by the readable key for people and for comparisons.
    Json sorted = Json::object();
    std::vector<std::string> keys;
    for (const auto& item : entries.items()) keys.push_back(item.key());
    std::sort(keys.begin(), keys.end());
    for (const auto& k : keys) sorted[k] = entries[k];
    sorted["plain"] = std::move(plain);
    return sorted;
}

std::string ExportProgress(engine::IKeyValueStore& store, engine::IStoreCipher& cipher,
                           std::vector<std::string>* problems) {
    Json dump = DumpStore(store, cipher, problems);
    Json plain = std::move(dump["plain"]);
    dump.erase("plain");
    Json out = Json::object();
    out["quorvel-save"] = 1;
    out["entries"] = std::move(dump);
    out["plain"] = std::move(plain);
    return out.dump(2) + "\n";
}

bool ImportProgress(const std::string& text, engine::IKeyValueStore& store, engine::IStoreCipher& cipher,
                    std::string* error, int* imported) {
    const auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) return fail("the file is not valid JSON");
    if (!doc.is_object()) return fail("the file is not a JSON object");
    const auto version = doc.find("quorvel-save");
    if (version == doc.end() || !version->is_number_integer() || version->get<int>() != 1)
        return fail("the file is not a quorvel save export (\"quorvel-save\": 1 is missing)");
    for (const auto& item : doc.items())
        if (item.key() != "quorvel-save" && item.key() != "entries" && item.key() != "plain")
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
            if (!item.value().is_string())
                return fail("the value of \"" + item.key() + "\" is not text");
            const std::string& value = item.value().get_ref<const std::string&>();
            if (enciphered)
                rows.emplace_back(cipher.Encipher(item.key()), cipher.Encipher(value));
            else
                rows.emplace_back(item.key(), value);
        }
    }
    if (!store.SetMany(rows)) return fail("the store could not be written; nothing was changed");
    if (imported) *imported = static_cast<int>(rows.size());
    return true;
}

}  // namespace quorvel::platform
