// The encrypting layer over the stored settings, and plain access to entries of the earlier unencrypted form.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/StoreCipher.h"

namespace quorvel {

// Keys and values are both enciphered before they reach engine::Prefs::Store(). Numbers are written as
// decimal text. Reading conventions: an absent or unparsable number reads as 0 or the default given; an
// absent string reads as "" or the default. An entry that does not decipher is treated as absent for
// reading, reported once in the log and left in place.
class EncryptedPrefs {
public:
    // The app hands over the cipher made from the build's password and salt; calling again is harmless.
    static void Init(engine::IStoreCipher* cipher);
    static bool IsReady();
    static engine::IStoreCipher* Cipher();

    static int GetInt(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue);
    static float GetFloat(std::string_view key);
    static float GetFloat(std::string_view key, float defaultValue);
    static std::string GetString(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view defaultValue);

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);

    // The deciphered value, or nullopt when absent or not decipherable.
    static std::optional<std::string> Read(std::string_view key);
    // The same for many keys, read from the store together; each key enciphered and each value deciphered once.
    static std::vector<std::optional<std::string>> ReadMany(const std::vector<std::string>& keys);
    // The same without copies: found(i, text) for every key i present and decipherable; the text lives only
    // during the call.
    static void ReadEach(const std::vector<std::string>& keys,
                         const std::function<void(std::size_t index, std::string_view text)>& found);

    // Writes that did not reach the store since the last Init (each one also logged).
    static int FailedWrites();
};

// Groups writes into one store transaction: while a batch is open the writes wait in memory (reads see
// them) and Commit stores them all or none, with one sync. Batches nest: an inner Commit hands its writes
// to the outer batch, which alone writes. A batch dropped without Commit stores nothing, and dooms the
// batch around it. A stored value that does not decipher is kept aside under "damaged:<stored key>" in the
// same transaction before a write replaces it.
class PrefsBatch {
public:
    PrefsBatch();
    ~PrefsBatch();
    PrefsBatch(const PrefsBatch&) = delete;
    PrefsBatch& operator=(const PrefsBatch&) = delete;

    // True when the writes were stored (or, inside another batch, handed on to it).
    bool Commit();
    static bool Open();

private:
    bool done_ = false;
};

// Entries of the earlier releases, stored in the clear in the same table. Used only by the conversion.
class PlainPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
};

// Decimal text of stored numbers, and their lenient readers (surrounding blanks and a leading '+' allowed).
std::string IntText(int value);
std::string FloatText(float value);
std::optional<int> ParseInt(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

}  // namespace quorvel
