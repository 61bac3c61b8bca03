// The request handed to the game by a client whose transfers are advanced in its Poll(): it reads the outcome
// the client writes there, and cancels the transfer when dropped before the end.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/Http.h"

namespace quorvel::platform {

// Transfer has done, networkError, httpError, code and error; Owner has Cancel(Transfer*).
template <class Transfer, class Owner>
class PolledRequest final : public engine::IHttpRequest {
public:
    PolledRequest(std::shared_ptr<Transfer> t, std::weak_ptr<Owner> owner) : t_(std::move(t)), owner_(std::move(owner)) {}
    ~PolledRequest() override {
        if (t_->done) return;
        if (auto owner = owner_.lock()) owner->Cancel(t_.get());
    }
    bool IsDone() const override { return t_->done; }
    bool IsNetworkError() const override { return t_->networkError; }
    bool IsHttpError() const override { return t_->httpError; }
    long ResponseCode() const override { return t_->code; }
    const std::string& Error() const override { return t_->error; }

private:
    std::shared_ptr<Transfer> t_;
    std::weak_ptr<Owner> owner_;
};

}  // namespace quorvel::platform
