// The mute switch: stores the setting and flips its cross.
#include "game/audio/UIMute.h"

#include "game/save/Settings.h"

namespace quorvel {

void UIMute::Start() {
    const bool muted = audioType == AudioType::Sound ? Settings::SoundMuted() : Settings::MusicMuted();
    if (X) X->SetActive(muted);
}

void UIMute::ToggleMute() {
    if (audioType == AudioType::Sound)
        Settings::SetSoundMuted(!Settings::SoundMuted());
    else
        // Without a music player nothing is stored; the cross still flips, as players expect from a switch.
        Settings::SetMusicMuted(!Settings::MusicMuted());
    if (X) X->SetActive(!X->ActiveSelf());
}

}  // namespace quorvel
