// The state a run keeps outside any scene, put back as at the start of a run in one place.
#pragma once

namespace quorvel {

// Hands the game's run reset to the engine, which runs it for every new Engine and on engine::ResetRun().
// The reset: fresh level state, the level cursor at Easy level 1 out of the editor, the store's maps
// unloaded, the catalogue rebuilt from the current data folder, no board-ready listeners, no rule hooks (the
// sound player and the token install theirs as they come), the game-services client not yet started. It reads the data folder, so whoever installs it
// sets the data folder and the store first.
void InstallRunReset();

}  // namespace quorvel
