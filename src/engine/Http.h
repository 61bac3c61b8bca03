// The HTTP client the game downloads with: a GET whose body lands in a file, polled from routines.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace quorvel::engine {

struct HttpGetOptions {
    // The body may hold at most this many bytes (0: no cap); a longer one ends the transfer as an error.
    std::size_t maxBytes = 0;
};

// One transfer. Destroying it before it is done cancels it.
class IHttpRequest {
public:
    virtual ~IHttpRequest() = default;
    virtual bool IsDone() const = 0;
    // No complete response: no connection, refused certificate or redirect, timeout, cut off, too large.
    virtual bool IsNetworkError() const = 0;
    // A complete response whose status is not 2xx.
    virtual bool IsHttpError() const = 0;
    virtual long ResponseCode() const = 0;
    // One line saying what went wrong; empty after success.
    virtual const std::string& Error() const = 0;
};

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    // Starts a GET of url whose body is written to the file at path (created or truncated). Never blocks:
    // the transfer advances in Poll().
    virtual std::unique_ptr<IHttpRequest> Get(const std::string& url, const std::string& path,
                                              const HttpGetOptions& options) = 0;
    // Advances every transfer as far as it can go without waiting.
    virtual void Poll() = 0;
};

// The game's handle to the client. Null until the app sets one (headless runs have none).
class Http {
public:
    static void SetClient(IHttpClient* client);
    static IHttpClient* Client();
    // Routines waiting on transfers call this every frame; the client is polled once per frame however
    // many of them wait.
    static void PollOncePerFrame();
};

}  // namespace quorvel::engine
