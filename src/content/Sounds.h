// The game's sounds as scene content: clips registered by name, and the sound-effect and music players.
#pragma once

#include <string>

#include <atomic>
#include <future>
#include <memory>
#include <vector>

#include "engine/Audio.h"
#include "engine/Scene.h"

namespace quorvel {
class AudioManager;
class SongPlayer;
}  // namespace quorvel

namespace quorvel::content {

// Synthesizes the effects (one clip per effect slot, under the slot's name) and, when asked, the music
// ("menu", "game", "game2") and registers them as clips. Safe to call again.
void RegisterSounds(bool withMusic = true);
// Starts making the effects on a worker thread, so that start-up goes on while they are made; the next
// RegisterSounds registers them (waiting for the worker if it is not done yet).
void MakeSoundEffectsAhead();

// Synthesizes and registers the music, and hands the tracks to the music player when there is one, which
// then starts the current scene's track. For a start-up that shows its first frame before the music exists.
void RegisterMusicAndStart();

// The music made on a worker thread, so that no frame waits the few tenths of a second it takes. The worker
// touches nothing of the game: it only fills clips, which Poll registers and hands over on the game thread.
class BackgroundMusic {
public:
    BackgroundMusic() = default;
    ~BackgroundMusic();  // an unfinished worker is told to stop and is waited for
    BackgroundMusic(const BackgroundMusic&) = delete;
    BackgroundMusic& operator=(const BackgroundMusic&) = delete;

    void Start();
    // On the game thread, once a frame: when the tracks are made, registers them and hands them to the music
    // player (which then starts the scene's track). True once that is done; never blocks.
    bool Poll();
    bool Done() const { return handedOver_; }

private:
    std::future<std::vector<std::shared_ptr<engine::AudioClip>>> tracks_;
    std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
    bool handedOver_ = false;
};

// The scene's sound-effect player: one source per effect slot with the clip of that name (a slot without a
// clip stays silent). menuManager for the menu scenes' player. It registers itself on its first frame.
AudioManager* AddAudioManager(engine::Scene& scene, bool menuManager);

// The music player with its three looping tracks. Only the first one of a run stays; later copies go.
SongPlayer* AddSongPlayer(engine::Scene& scene);

}  // namespace quorvel::content
