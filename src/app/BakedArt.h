// The pictures the build baked into the assets, loaded as the game's pictures.
#pragma once

#include <string>
#include <vector>

namespace quorvel::app {

// Makes the baked PNGs (read through the shipped files, decoded by SDL_image) the source of the game's pictures.
// Without pixels only the index is read: every sprite keeps its name and size, and no PNG is opened (a
// headless run, which draws nothing).
void UseBakedPictures(bool withPixels = true);

// A baked PNG by its name in the assets, as straight RGBA; false with the reason when missing or malformed.
bool LoadBakedPng(const std::string& file, int& width, int& height, std::vector<unsigned char>& pixels, std::string* error);

}  // namespace quorvel::app
