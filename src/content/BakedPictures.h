// The game's pictures as the build bakes them: every texture of the drawn pictures as a PNG, and one index
// (pictures/index.json) naming each atlas's sprites, their rectangles and scale. The build's tool writes
// both from the art code; the game rebuilds the same engine objects from them without drawing.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "art/ArtEngine.h"

namespace quorvel::content {

inline constexpr const char* kPicturesIndex = "pictures/index.json";
inline constexpr const char* kWindowIconFile = "pictures/windowIcon.png";

// One texture of the pictures, as the index names it: its file (relative to the assets) and its pixels.
struct BakedTexture {
    std::string file;
    const engine::Texture* texture = nullptr;
};

// The index of the pictures, and the textures it names (each once, in the order the index lists them).
// The texture files are "pictures/<texture name>.png".
std::string PicturesIndex(const art::EnginePictures& pictures, std::vector<BakedTexture>* textures);

// Loads a PNG named by the index into straight RGBA pixels (Width, Height, Pixels of the texture).
using PngLoader = std::function<bool(const std::string& file, engine::Texture& out, std::string* error)>;

// The pictures from an index and its PNGs: nullopt, with the reason, when the index is malformed, names a
// texture that cannot be loaded or whose size differs, a sprite outside its texture, or another cell size.
// forUpload prepares every texture for the GPU, as DrawArt does. Without a loader nothing is read: the textures
// have the index's sizes and no pixels (for a run that draws nothing).
std::optional<art::EnginePictures> PicturesFromIndex(const std::string& index, const PngLoader& load, int cellPixels,
                                                     bool forUpload, std::string* error);

}  // namespace quorvel::content
