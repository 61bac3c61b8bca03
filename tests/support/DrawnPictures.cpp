// Test programs draw the pictures with the art code itself instead of loading the build's PNGs, so that
// they check the drawing and run where nothing was baked (the arm64 cross build).
#include "art/ArtEngine.h"
#include "content/TileAtlas.h"

namespace {
const bool drawn = [] {
    quorvel::content::SetPictureSource([](int cellPixels, bool forUpload, std::string*) {
        return std::optional<quorvel::art::EnginePictures>(quorvel::art::DrawArt(cellPixels, forUpload));
    });
    return true;
}();
}  // namespace
