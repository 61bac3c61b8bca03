// The phone's HTTP client: each GET runs in the app's Java helper (org.example.quorvel.HttpDownload, over the
// platform's HttpURLConnection) on a thread of its own, reached through JNI; Poll() only asks whether it is done.
// Built for Android alone (and compiled against a desktop JDK's jni.h as a check).
#pragma once

#include <memory>
#include <string>

#include "engine/Http.h"

namespace quorvel::platform {

class AndroidHttpClient final : public engine::IHttpClient {
public:
    AndroidHttpClient();
    ~AndroidHttpClient() override;
    AndroidHttpClient(const AndroidHttpClient&) = delete;
    AndroidHttpClient& operator=(const AndroidHttpClient&) = delete;

    std::unique_ptr<engine::IHttpRequest> Get(const std::string& url, const std::string& path,
                                              const engine::HttpGetOptions& options) override;
    void Poll() override;
    // Transfers started and not finished (running or queued).
    int Pending() const;

    struct Downloads;

private:
    std::shared_ptr<Downloads> downloads_;
};

}  // namespace quorvel::platform
