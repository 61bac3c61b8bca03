// The game's sounds as scene content: clips registered by name, and the sound-effect and music players.
#pragma once

#include <string>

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
// Registers, under each effect slot's name, a clip as long as that effect that holds no samples and reads
// as silence: for runs that play nothing (headless), which still need to know how long each sound plays.
void RegisterSilentSounds();
// Starts making the effects on a worker thread, so that start-up goes on while they are made; the next
// RegisterSounds registers them (waiting for the worker if it is not done yet).
void MakeSoundEffectsAhead();

// The scene's sound-effect player: one source per effect slot with the clip of that name (a slot without a
// clip stays silent). menuManager for the menu scenes' player. It registers itself on its first frame.
AudioManager* AddAudioManager(engine::Scene& scene, bool menuManager);

// The music player with its three looping tracks. Only the first one of a run stays; later copies go.
SongPlayer* AddSongPlayer(engine::Scene& scene);

}  // namespace quorvel::content
