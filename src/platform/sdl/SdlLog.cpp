#include "platform/sdl/SdlLog.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/Log.h"

namespace quorvel::platform {
namespace {

SDL_LogPriority Priority(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Info: return SDL_LOG_PRIORITY_INFO;
        case engine::LogLevel::Warning: return SDL_LOG_PRIORITY_WARN;
        case engine::LogLevel::Error: break;
    }
    return SDL_LOG_PRIORITY_ERROR;
}

#if !defined(__ANDROID__)
// SDL's own lines (any category) come out in the game's form too.
void ToStderr(void*, int, SDL_LogPriority priority, const char* message) {
    const engine::LogLevel level = priority >= SDL_LOG_PRIORITY_ERROR  ? engine::LogLevel::Error
                                   : priority == SDL_LOG_PRIORITY_WARN ? engine::LogLevel::Warning
                                                                       : engine::LogLevel::Info;
    engine::Log::WriteToStderr(level, message ? message : "");
}
#endif

}  // namespace

void InstallSdlLog() {
#if !defined(__ANDROID__)
    SDL_LogSetOutputFunction(ToStderr, nullptr);
#endif
    // engine::Log has already filtered by level: SDL passes on whatever it is given.
    SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_INFO);
    engine::Log::SetSink([](engine::LogLevel level, std::string_view message) {
        const std::string text(message);
        SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, Priority(level), "%s", text.c_str());
    });
}

}  // namespace quorvel::platform
