// What the player is told when the save store cannot keep progress: at start-up, or when a write fails later.
#pragma once

#include <string>

namespace quorvel {

// Why: the folder refuses writes, the disk is full, the store would not open, or a write failed.
enum class StoreProblem { ReadOnly, Full, NotOpened, NotWritten };

// One line for the notice band, naming the data folder and saying that play goes on.
std::string StoreProblemNotice(StoreProblem problem, const std::string& dataDir, const std::string& detail = "");

// Watches the encrypted settings' failed writes during play and gives the notice once per run: a full disk
// fails every later write too, and one notice says all there is to say.
class StoreWriteNotice {
public:
    explicit StoreWriteNotice(std::string dataDir) : dataDir_(std::move(dataDir)) {}
    // The text to show now: empty until a write has failed, and empty again once it was given.
    std::string Take();

private:
    std::string dataDir_;
    bool told_ = false;
};

}  // namespace quorvel
