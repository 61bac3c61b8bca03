// The HTTP client over libcurl's multi interface: HTTPS only, verified, bounded in time, size and number.
// libcurl is opened (on a worker) when the first transfer is asked for, so a start that downloads nothing
// later than its first frames loads none of its libraries before them.
#pragma once

#include <memory>
#include <string>

#include "engine/Http.h"

namespace quorvel::platform {

class CurlHttpClient final : public engine::IHttpClient {
public:
    struct Options {
        // A PEM file of certificates trusted in addition to the system's (self-hosted feeds, tests).
        std::string extraCaFile;
        long connectTimeoutMs = 10000;
        // The whole transfer, redirects included.
        long totalTimeoutMs = 30000;
        // Transfers beyond this wait in a queue; their clocks start when they leave it.
        int maxTransfers = 4;
        int maxRedirects = 5;
    };

    CurlHttpClient();
    explicit CurlHttpClient(Options options);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    // False with a reason when libcurl or the extra certificates could not be set up; every Get then fails.
    // Sets libcurl up first if no transfer has yet (and waits for that).
    bool Ready(std::string* why = nullptr) const;

    std::unique_ptr<engine::IHttpRequest> Get(const std::string& url, const std::string& path,
                                              const engine::HttpGetOptions& options) override;
    void Poll() override;
    // Transfers started and not finished (running or queued).
    int Pending() const;

    struct Multi;

private:
    std::shared_ptr<Multi> multi_;
};

}  // namespace quorvel::platform
