// The store notices share their wording, so a failure at start-up and one during play read alike.
#include "game/save/StoreNotice.h"

#include <filesystem>
#include <system_error>

#include "game/save/EncryptedPrefs.h"

namespace quorvel {

std::string StoreProblemNotice(StoreProblem problem, const std::string& dataDir, const std::string& detail) {
    std::string text = problem == StoreProblem::ReadOnly    ? "The data folder " + dataDir + " cannot be written"
                       : problem == StoreProblem::Full      ? "The disk holding " + dataDir + " is full"
                       : problem == StoreProblem::NotOpened ? "The save store in " + dataDir + " cannot be opened"
                                                            : "The save store in " + dataDir + " cannot be written";
    if (!detail.empty()) text += " (" + detail + ")";
    return text + "; play goes on, but progress is not saved.";
}

std::string StoreWriteNotice::Take() {
    if (told_ || EncryptedPrefs::FailedWrites() == 0) return {};
    told_ = true;
    // The store gives no reason for a failed write; an empty disk is the usual one and easy to check.
    std::error_code ec;
    const auto space = std::filesystem::space(dataDir_, ec);
    const bool full = !ec && space.available < 64 * 1024;
    return StoreProblemNotice(full ? StoreProblem::Full : StoreProblem::NotWritten, dataDir_);
}

}  // namespace quorvel
