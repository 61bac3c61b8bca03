// The music player: three looping tracks (menu, and the two game tracks) that follow the active scene.
#pragma once

#include <string>

#include "engine/Audio.h"

namespace quorvel {

class SongPlayer : public engine::Component {
public:
    static constexpr float kMenuVolume = 0.9f, kGameVolume = 0.6f, kGame2Volume = 1.f;

    // The music player of the run, or null before the first one is made.
    static SongPlayer* Instance();

    // Set by the scene before the object becomes active. `game` is the Bonus pack's track, `game2` the others'.
    engine::AudioSource* menu = nullptr;
    engine::AudioSource* game = nullptr;
    engine::AudioSource* game2 = nullptr;

    void Mute();
    void UnMute();
    // Plays the track of that scene (the menu track, or the pack's game track in play) unless it already
    // plays, and stops the others. Scene changes call it; so does content that hands over tracks late.
    void FollowScene(const std::string& sceneName);

    void Awake() override;
    void OnDestroy() override;

private:
    static void PlayUnlessPlaying(engine::AudioSource* track);
    static void StopTrack(engine::AudioSource* track);

    int sceneHandle_ = 0;
};

}  // namespace quorvel
