// User settings stored as 1/0 integers, and the build flags of this build.
#pragma once

#include <functional>

namespace quorvel {

enum class StoreType : int { PlayStore = 0, Amazon = 1, AppleStore = 2 };

class Settings {
public:
    // Build flags. MOBILE_DEBUG: the mobile scenes serve every platform.
    static constexpr bool MOBILE_DEBUG = true;
    static constexpr ::quorvel::StoreType StoreType = ::quorvel::StoreType::PlayStore;

    static bool SoundMuted();
    static void SetSoundMuted(bool muted);
    // Stored only while a music player exists, which is muted or unmuted with it.
    static bool MusicMuted();
    static void SetMusicMuted(bool muted);
    static bool AdsDisabled();
    static void SetAdsDisabled(bool disabled);
    static bool BackgroundShapesDisabled();
    static void SetBackgroundShapesDisabled(bool disabled);
    // Off by default: after each move a search looks for a way to win and the stuck notice says when none is left.
    static bool TellWhenLost();
    static void SetTellWhenLost(bool on);
    static bool PlayServicesDisabled();
    static void SetPlayServicesDisabled(bool disabled);

    // The music player registers how to mute itself while it is the current one, and clears it when it goes.
    static void SetMusicPlayer(std::function<void(bool muted)> mute);
    static bool HasMusicPlayer();
};

}  // namespace quorvel
