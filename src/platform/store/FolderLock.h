// One copy of the game per data folder: an advisory lock on a file in the folder, held for the whole run.
#pragma once

#include <string>

namespace quorvel::platform {

class FolderLock {
public:
    static constexpr const char* FileName = "quorvel.lock";

    enum class State { Held, Taken, Unavailable };

    // Takes the lock on folder/quorvel.lock without waiting. Taken: another process holds it. Unavailable:
    // the file cannot be made or opened (a read-only folder, where nothing can be written anyway).
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State Result() const { return state_; }
    bool Held() const { return state_ == State::Held; }

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
};

}  // namespace quorvel::platform
