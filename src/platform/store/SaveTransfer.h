// Save data as readable JSON: the deciphered dump, and export/import of a player's progress.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/KeyValueStore.h"
#include "engine/StoreCipher.h"

namespace quorvel::platform {

// One object: every deciphered key with its deciphered value, plus "plain" holding entries of the earlier
// unencrypted form. Entries whose key deciphers but whose value does not are left out and named in *problems.
nlohmann::ordered_json DumpStore(engine::IKeyValueStore& store, engine::IStoreCipher& cipher,
                                 std::vector<std::string>* problems = nullptr);

// {"quorvel-save":1,"entries":{...},"plain":{...}}, indented for reading.
std::string ExportProgress(engine::IKeyValueStore& store, engine::IStoreCipher& cipher,
                           std::vector<std::string>* problems = nullptr);

// Writes every entry of an exported file (replacing entries with the same keys) in one transaction.
// A file that is not exactly the exported form changes nothing: false, with the reason in *error.
bool ImportProgress(const std::string& text, engine::IKeyValueStore& store, engine::IStoreCipher& cipher,
                    std::string* error, int* imported = nullptr);

}  // namespace quorvel::platform
