// The encrypting layer over the stored settings, and plain access to entries of the earlier unencrypted form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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
