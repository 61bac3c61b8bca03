// One download into a file that a failed or bad transfer can never damage: the body goes to a temporary
// file beside the target and replaces it only after a 2xx response whose body passes the check.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Http.h"

namespace quorvel {

class WeeklyDownload {
public:
    // Says whether a complete body is usable; on false it sets why.
    using Check = std::function<bool(const std::string& body, std::string* why)>;
    enum class Outcome { Pending, Saved, NetworkError, HttpError, Refused };

    // Starts at once (client may be null: the download then fails as a network error).
    WeeklyDownload(engine::IHttpClient* client, const std::string& url, std::string path, std::size_t maxBytes,
                   Check check);
    // Cancels an unfinished transfer; the temporary file never outlives this.
    ~WeeklyDownload();
    WeeklyDownload(const WeeklyDownload&) = delete;
    WeeklyDownload& operator=(const WeeklyDownload&) = delete;

    // Pending until the transfer has ended; then settles the outcome once (checks and renames).
    Outcome Update();
    // What went wrong, one line; empty after Saved.
    const std::string& Error() const { return error_; }

    // Temporary files start with this, which no accepted file name does, so they never meet a real file.
    static constexpr const char* kTempPrefix = ".download-";
    // Removes temporary files left in folder by a run that ended mid-download.
    static void RemoveLeftovers(const std::string& folder);

private:
    void Settle();

    std::unique_ptr<engine::IHttpRequest> request_;
    std::string path_;
    std::string tempPath_;
    std::size_t maxBytes_;
    Check check_;
    Outcome outcome_ = Outcome::Pending;
    std::string error_;
};

}  // namespace quorvel
