// The five stored switches; each reads true exactly when its integer is 1.
#include "game/save/Settings.h"

#include "game/save/EncryptedPrefs.h"

namespace quorvel {

namespace {
// Keeps the player's switches as integers in the encrypted settings and holds the callback that
// mutes the music. Read and Write carry the 1 or 0 convention for all the switches, so a stored 2
// reads as off. The music switch alone depends on call order: SetMusicPlayer must have registered
// a callback first.
std::function<void(bool)>& MusicPlayer() {
    static std::function<void(bool)> mute;
    return mute;
}
bool Read(const char* key) { return EncryptedPrefs::GetInt(key) == 1; }
void Write(const char* key, bool on) { EncryptedPrefs::SetInt(key, on ? 1 : 0); }
}  // namespace

bool Settings::SoundMuted() { return Read("SoundMuted"); }
void Settings::SetSoundMuted(bool muted) { Write("SoundMuted", muted); }

bool Settings::MusicMuted() { return Read("MusicMuted"); }
void Settings::SetMusicMuted(bool muted) {
    auto& player = MusicPlayer();
    // Without a player the request is dropped and the stored value stays.
    if (!player) return;
    // The player is told before the write, so if it throws, the stored value is unchanged.
    player(muted);
    Write("MusicMuted", muted);
}

bool Settings::AdsDisabled() { return Read("AdsDisabled"); }
void Settings::SetAdsDisabled(bool disabled) { Write("AdsDisabled", disabled); }
bool Settings::BackgroundShapesDisabled() { return Read("BackgroundShapesDisabled"); }
void Settings::SetBackgroundShapesDisabled(bool disabled) { Write("BackgroundShapesDisabled", disabled); }
bool Settings::TellWhenLost() { return Read("TellWhenLost"); }
void Settings::SetTellWhenLost(bool on) { Write("TellWhenLost", on); }
bool Settings::PlayServicesDisabled() { return Read("PlayServicesDisabled"); }
void Settings::SetPlayServicesDisabled(bool disabled) { Write("PlayServicesDisabled", disabled); }

void Settings::SetMusicPlayer(std::function<void(bool)> mute) { MusicPlayer() = std::move(mute); }
bool Settings::HasMusicPlayer() { return static_cast<bool>(MusicPlayer()); }

}  // namespace quorvel
