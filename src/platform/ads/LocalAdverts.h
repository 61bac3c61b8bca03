// The desktop stand-in for the advertising SDK: never ready, unless a local test advert is switched on.
#pragma once

#include <functional>

#include "engine/Services.h"

namespace quorvel::platform {

class LocalAdverts final : public engine::IAdvertService {
public:
    // testAdvert: pretend an interstitial is always ready (set from the command line or the environment).
    explicit LocalAdverts(bool testAdvert = false) : testAdvert_(testAdvert) {}

    void Initialize(std::string_view gameId) override;
    bool IsReady() override { return testAdvert_; }
    void Show() override;

    int ShownCount() const { return shown_; }
    // How the test advert shows itself (the app puts a placeholder card on screen).
    std::function<void()> onShow;

private:
    bool testAdvert_;
    bool initialized_ = false;
    int shown_ = 0;
};

}  // namespace quorvel::platform
