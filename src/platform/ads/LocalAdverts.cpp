// Local adverts: logs what a real SDK would do, so pacing can be watched on desktop.
#include "platform/ads/LocalAdverts.h"

#include "engine/Log.h"

namespace quorvel::platform {

void LocalAdverts::Initialize(std::string_view) {
    initialized_ = true;
    engine::Log::Info(testAdvert_ ? "Adverts: local test interstitial enabled" : "Adverts: none on this platform");
}

void LocalAdverts::Show() {
    if (!testAdvert_) {
        engine::Log::Warning("Adverts: no advert is ready");
        return;
    }
    ++shown_;
    engine::Log::Info("Adverts: test interstitial shown");
    if (onShow) onShow();
}

}  // namespace quorvel::platform
