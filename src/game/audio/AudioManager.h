// The sound-effect player: one audio source per effect, played unless sound is muted; one instance serves
// the menus and another play, and the right one survives each scene change.
#pragma once

#include "engine/Audio.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace quorvel {

class AudioManager : public engine::Component {
public:
    // The current instance, or null when none is registered (before the first frame, headless tools).
    static AudioManager* Instance();
    // Lets the floors below (the rules, the store's present and coins) play through the current instance.
    static void InstallSoundHooks();
    // Play scenes ("GameMobile", "Experimental"); every other scene counts as a menu here.
    static bool IsPlayScene(const std::string& sceneName);

    // True for the menus' audio manager, false for the play scenes' one; set by the scene.
    bool menuManager = false;

    // One source per effect, set by the scene; a missing one is skipped.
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

    // Plays the source from its start unless sound is muted.
    void Play(engine::AudioSource* source);
    // Restarts the touch sound, so that rapid touches each sound.
    void PlayTouchSound();
    // The first of coin0..coin3 that is not playing; nothing when all four play.
    void PlayCoinSound();
    // numCoins coin sounds, 1/60 to 8/60 s apart, from a routine; nothing starts while sound is muted.
    void StartCoinSoundSequence(int numCoins);

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine CoinSequence(int numCoins);
    void OnActiveSceneChanged(const std::string& next);

    int sceneHandle_ = 0;
};

}  // namespace quorvel
