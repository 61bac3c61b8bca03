// Enciphered reads and writes of the stored settings, with the game's reading conventions.
#include "game/save/EncryptedPrefs.h"

#include <charconv>
#include <cmath>
#include <set>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace quorvel {

using engine::Log;
using engine::Prefs;

namespace {

engine::IStoreCipher* cipher = nullptr;
// Keys already reported as undecipherable since the last Init, so a screen reading every frame logs once.
std::set<std::string, std::less<>> reported;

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
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

}  // namespace

std::string IntText(int value) { return std::to_string(value); }

std::string FloatText(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::optional<int> ParseInt(std::string_view text) {
    text = Trim(text);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view text) {
    text = Trim(text);
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void EncryptedPrefs::Init(engine::IStoreCipher* c) {
    cipher = c;
    reported.clear();
}
bool EncryptedPrefs::IsReady() { return cipher != nullptr; }
engine::IStoreCipher* EncryptedPrefs::Cipher() { return cipher; }

std::optional<std::string> EncryptedPrefs::Read(std::string_view key) {
    if (!Ready()) return std::nullopt;
    const auto stored = Prefs::Store().Get(cipher->Encipher(key));
    if (!stored) return std::nullopt;
    auto value = cipher->Decipher(*stored);
    if (!value) {
        // The entry stays as it is, in case a later release can read it.
        if (reported.emplace(key).second)
            Log::Warning("The stored value of \"" + std::string(key) + "\" cannot be deciphered; it is ignored and kept");
    }
    return value;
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

std::string EncryptedPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto text = Read(key);
    return text ? std::move(*text) : std::string(defaultValue);
}

void EncryptedPrefs::SetInt(std::string_view key, int value) { SetString(key, IntText(value)); }
void EncryptedPrefs::SetFloat(std::string_view key, float value) { SetString(key, FloatText(value)); }

void EncryptedPrefs::SetString(std::string_view key, std::string_view value) {
    if (!Ready()) return;
    if (!Prefs::Store().Set(cipher->Encipher(key), cipher->Encipher(value)))
        Log::Error("Could not store \"" + std::string(key) + "\"");
}

bool EncryptedPrefs::HasKey(std::string_view key) {
    return Ready() && Prefs::Store().Get(cipher->Encipher(key)).has_value();
}

void EncryptedPrefs::DeleteKey(std::string_view key) {
    if (Ready()) Prefs::Store().Remove(cipher->Encipher(key));
}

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
