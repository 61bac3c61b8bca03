// The worker thread of a background search; it touches only its own copies and two flags.
#include "solver/Background.h"

namespace quorvel::solver {

BackgroundSearch::~BackgroundSearch() { Cancel(); }

void BackgroundSearch::Cancel() {
    cancel_->store(true);
    if (worker_.joinable()) worker_.join();
    result_.reset();
}

void BackgroundSearch::Start(Board board, SolveOptions options) {
    Cancel();
    // New flags are made only after Cancel has joined the old worker: that worker's cancel flag is
    // now true and would stop the new search at its first check.
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    done_ = std::make_shared<std::atomic<bool>>(false);
    result_ = std::make_shared<Solution>();
    options.cancel = cancel_.get();
    // options.cancel is a bare pointer, so the lambda also holds the shared flag behind it, which
    // keeps that flag alive as long as the worker's function.
    worker_ = std::thread([board = std::move(board), options, cancel = cancel_, done = done_, out = result_] {
        *out = Solve(board, options);
        done->store(true, std::memory_order_release);
    });
}

std::optional<Solution> BackgroundSearch::Take() {
    if (!worker_.joinable() || !done_->load(std::memory_order_acquire)) return std::nullopt;
    worker_.join();
    std::optional<Solution> answer = result_ ? std::optional<Solution>(*result_) : std::nullopt;
    result_.reset();
    return answer;
}

}  // namespace quorvel::solver
