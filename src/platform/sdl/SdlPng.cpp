#include "platform/sdl/SdlPng.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

namespace quorvel::platform {

bool DecodePng(const std::string& bytes, RgbaPicture& out, std::string* error) {
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return false;
    };
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return fail("cannot read the picture");
    SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, "PNG");
    if (!loaded) return fail("not a PNG picture");
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return fail("cannot convert the picture");
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize(std::size_t(rgba->w) * std::size_t(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.pixels.data() + std::size_t(y) * rgba->w * 4,
                    static_cast<const unsigned char*>(rgba->pixels) + std::size_t(y) * rgba->pitch, std::size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool WritePng(const std::string& path, int width, int height, const unsigned char* rgba, std::string* error) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok && error) *error = "cannot write " + path + ": " + SDL_GetError();
    if (s) SDL_FreeSurface(s);
    return ok;
}

}  // namespace quorvel::platform
