// A solver search on a worker thread, so that a frame never waits on it: poll Ready(), then Take().
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "solver/Position.h"

namespace quorvel::solver {

// One search at a time. The board and options are copied, so the caller may change its level meanwhile.
// Destroying it (or Cancel) stops the search at its next check and joins the thread.
class BackgroundSearch {
public:
    BackgroundSearch() = default;
    ~BackgroundSearch();
    BackgroundSearch(const BackgroundSearch&) = delete;
    BackgroundSearch& operator=(const BackgroundSearch&) = delete;

    // Starts a search from options.start (the level's start when empty); a running one is cancelled first.
    void Start(Board board, SolveOptions options);
    void Cancel();
    bool Running() const { return worker_.joinable() && !done_->load(); }
    // The finished search's answer, once; empty while it runs or when nothing was started.
    std::optional<Solution> Take();

private:
    std::thread worker_;
    std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> done_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<Solution> result_;
};

}  // namespace quorvel::solver
