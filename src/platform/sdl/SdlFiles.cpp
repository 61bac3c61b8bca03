// Shipped files through SDL_RWFromFile, bounded, regular files only.
#include "platform/sdl/SdlFiles.h"

#include <SDL2/SDL.h>
#include <sys/stat.h>

#include <algorithm>

#include "engine/ShippedFiles.h"

namespace quorvel::platform {

std::string ProgramFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string folder(base);
    SDL_free(base);
    return folder;
}

std::optional<std::string> ReadShippedFile(const std::string& path, std::size_t maxBytes, std::string* error) {
    const auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = path + " " + why;
        return std::nullopt;
    };
#if !defined(__ANDROID__)
    // SDL opens with fopen, which would wait forever on a FIFO and "open" a folder: only regular files here.
    // (Inside an APK every asset is a regular file, and the name is no path on disk.)
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return fail("does not exist");
    if (!S_ISREG(st.st_mode)) return fail("is not a regular file");
#endif
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return fail(std::string("cannot be opened (") + SDL_GetError() + ")");
    const Sint64 size = SDL_RWsize(rw);
    if (size >= 0 && Uint64(size) > maxBytes) {
        SDL_RWclose(rw);
        return fail("is larger than " + std::to_string(maxBytes) + " bytes");
    }
    std::string bytes;
    bytes.resize(size > 0 ? std::size_t(size) : 4096);
    std::size_t have = 0;
    // Read to the end, whatever the size said, but never past the bound.
    for (;;) {
        if (have == bytes.size()) {
            if (bytes.size() > maxBytes) break;
            // Full as the size said: a byte more tells whether the file grew, so that a file read whole is held
            // in a buffer of its own size (the font stays in memory for the whole run), not twice that.
            char more = 0;
            if (SDL_RWread(rw, &more, 1, 1) == 0) break;
            bytes.resize(std::min(maxBytes + 1, std::max<std::size_t>(bytes.size() * 2, 4096)));
            bytes[have++] = more;
        }
        const std::size_t n = SDL_RWread(rw, bytes.data() + have, 1, bytes.size() - have);
        if (n == 0) break;
        have += n;
    }
    SDL_RWclose(rw);
    if (have > maxBytes) return fail("is larger than " + std::to_string(maxBytes) + " bytes");
    bytes.resize(have);
    return bytes;
}

void InstallShippedFileReader() { engine::ShippedFiles::SetReader(ReadShippedFile); }

}  // namespace quorvel::platform
