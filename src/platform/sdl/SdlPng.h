// PNG pictures through SDL_image, as straight 8-bit RGBA rows from the top: the game's baked pictures and
// the build tool that writes them.
#pragma once

#include <string>
#include <vector>

namespace quorvel::platform {

struct RgbaPicture {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;  // width * height * 4
};

// Decodes a PNG held in memory; false, with the reason, when it is not one.
bool DecodePng(const std::string& bytes, RgbaPicture& out, std::string* error);

// Writes the pixels as a PNG file, losslessly (straight alpha is kept as it is).
bool WritePng(const std::string& path, int width, int height, const unsigned char* rgba, std::string* error);

}  // namespace quorvel::platform
