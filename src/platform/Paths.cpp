// The default persistent data folder, from SDL's per-user preference path.
#include "platform/Paths.h"

#include <SDL2/SDL.h>

#include "engine/Log.h"

namespace quorvel::platform {

std::string DefaultDataDir() {
    // SDL_GetPrefPath needs no initialised subsystem; it creates the folder too.
    char* path = SDL_GetPrefPath("quorvel", "quorvel");
    if (!path) {
        engine::Log::Warning(std::string("No per-user data folder (") + SDL_GetError() + "); using ./quorvel-data");
        return "quorvel-data";
    }
    std::string folder(path);
    SDL_free(path);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace quorvel::platform
