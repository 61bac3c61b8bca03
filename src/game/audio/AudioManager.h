// The sound-effect player: one audio source per effect, played unless sound is muted.
#pragma once

#include "engine/Audio.h"
#include "engine/Routine.h"

namespace quorvel {

class AudioManager : public engine::Component {
public:
    // The current instance, or null when the scene has none (headless tools, some tests).
    static AudioManager* Instance();

    bool menuManager = false;

    // One source per effect, set by the scene.
    engine::AudioSource* menuSound1 = nullptr;
    engine::AudioSource* levelComplete = nullptr;
    engine::AudioSource* pushTile = nullptr;
    engine::AudioSource* colorChange = nullptr;
    engine::AudioSource* teleport = nullptr;
    engine::AudioSource* touchPuzzleComplete = nullptr;
    engine::AudioSource* resetLevel = nullptr;
    engine::AudioSource* touchTile = nullptr;
    engine::AudioSource* coin0 = nullptr;
    engine::AudioSource* coin1 = nullptr;
    engine::AudioSource* coin2 = nullptr;
    engine::AudioSource* coin3 = nullptr;
    engine::AudioSource* present = nullptr;
    engine::AudioSource* moveSound = nullptr;
    engine::AudioSource* undo = nullptr;
    engine::AudioSource* menuSound2 = nullptr;
    engine::AudioSource* menuSong = nullptr;
    engine::AudioSource* gameSong = nullptr;
    engine::AudioSource* notification = nullptr;

    // Plays the source unless sound is muted; a missing source is ignored.
    void Play(engine::AudioSource* source);
    void PlayTouchSound();
    void PlayCoinSound();
    void StartCoinSoundSequence(int numCoins);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace quorvel
