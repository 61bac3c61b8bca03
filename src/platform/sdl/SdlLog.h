// The game's log through SDL's: logcat on a phone, stderr (with the program's name) elsewhere.
#pragma once

namespace quorvel::platform {

// Installs the sink; safe before SDL_Init. Which lines are shown stays engine::Log's choice.
void InstallSdlLog();

}  // namespace quorvel::platform
