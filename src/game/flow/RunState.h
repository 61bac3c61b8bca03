// The state a run keeps outside any scene, put back as at the start of a run in one place.
#pragma once

namespace quorvel {

// Fresh level state, the level cursor at Easy level 1 out of the editor, the store's maps unloaded, the
// catalogue rebuilt from the current data folder, no board-ready listeners, no rule hooks (the sound
// player and the token install theirs as they come). Start-up and shut-down, the headless runs and the test
// fixtures all call it, after the data folder and the store are set.
void ResetRunState();

}  // namespace quorvel
