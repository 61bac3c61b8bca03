// Where the game keeps its files on this machine.
#pragma once

#include <filesystem>
#include <string>

namespace quorvel::platform {

// The per-user data folder (SDL's preference path for "quorvel": ~/.local/share/quorvel on Linux), ending
// without a separator. The first call of a run moves an old folder (quorvel/quorvel) there, whole, once.
// Falls back to "./quorvel-data" with a log line when the system offers none.
std::string DefaultDataDir();

// What that move did, as one sentence for the player (empty when nothing moved); given once.
std::string TakeDataDirMoveNotice();

// Moves every entry of the folder old into now (old's parent or any other folder), then removes old: all
// or nothing. Nothing is moved when an entry of the same name is already in now. The sentence to tell the
// player, or why it could not move, goes to *message.
bool MoveDataFolder(const std::filesystem::path& old, const std::filesystem::path& now, std::string* message);

}  // namespace quorvel::platform
