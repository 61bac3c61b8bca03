// Save data as readable JSON: the deciphered dump, and export/import of a player's progress.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/KeyValueStore.h"
#include "engine/StoreCipher.h"

namespace quorvel {

// The largest save file import reads: far beyond any real save, small enough to stay cheap.
constexpr std::size_t MaxSaveFileBytes = 16u << 20;

// One object: every deciphered key with its deciphered value, in key order, then "plain" holding entries of
// the earlier unencrypted form, then (only when there are any) "damaged": entries that do not decipher or
// are not text, as {"key", "value"} Base64 of their stored bytes with a "why"; each also named in *problems.
// Nothing is left out. Time and memory grow linearly with the entries (plus their sorting).
nlohmann::ordered_json DumpStore(engine::IKeyValueStore& store, engine::IStoreCipher& cipher,
                                 std::vector<std::string>* problems = nullptr);
// The dump indented for reading.
std::string DumpText(const nlohmann::ordered_json& dump);

// {"quorvel-save":1,"entries":{...},"plain":{...}[,"damaged":[...]]}, indented for reading.
std::string ExportProgress(engine::IKeyValueStore& store, engine::IStoreCipher& cipher,
                           std::vector<std::string>* problems = nullptr);

// Restores an exported file: in one transaction the store is made to hold exactly the file's entries (every
// other entry is removed); damaged entries go back with their stored bytes. A file that is not exactly the
// exported form (a key given twice, a NUL byte, anything after the object) changes nothing: false, with the
// reason in *error.
bool ImportProgress(const std::string& text, engine::IKeyValueStore& store, engine::IStoreCipher& cipher,
                    std::string* error, int* imported = nullptr);

}  // namespace quorvel
