// The game's handle to the HTTP client, and the once-a-frame poll shared by every waiting routine.
#include "engine/Http.h"

#include <cstdint>

#include "engine/Time.h"

namespace quorvel::engine {
namespace {
IHttpClient* client = nullptr;
std::int64_t polledFrame = -1;
}  // namespace

void Http::SetClient(IHttpClient* c) {
    client = c;
    polledFrame = -1;
}

IHttpClient* Http::Client() { return client; }

void Http::PollOncePerFrame() {
    if (!client || polledFrame == Time::FrameCount()) return;
    polledFrame = Time::FrameCount();
    client->Poll();
}

}  // namespace quorvel::engine
