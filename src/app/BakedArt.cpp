#include "app/BakedArt.h"

#include "content/BakedPictures.h"
#include "content/TileAtlas.h"
#include "engine/ShippedFiles.h"
#include "platform/sdl/SdlPng.h"

namespace quorvel::app {

namespace {
// The largest page is a few megabytes; anything far past that is not ours.
constexpr std::size_t kMaxPictureBytes = 64u << 20;
}  // namespace

bool LoadBakedPng(const std::string& file, int& width, int& height, std::vector<unsigned char>& pixels, std::string* error) {
    std::string why;
    const auto bytes = engine::ShippedFiles::Read(file, kMaxPictureBytes, &why);
    if (!bytes) {
        if (error) *error = why;
        return false;
    }
    platform::RgbaPicture picture;
    if (!platform::DecodePng(*bytes, picture, &why)) {
        if (error) *error = file + ": " + why;
        return false;
    }
    width = picture.width;
    height = picture.height;
    pixels = std::move(picture.pixels);
    return true;
}

void UseBakedPictures(bool withPixels) {
    content::SetPictureSource([withPixels](int cellPixels, bool forUpload, std::string* error) -> std::optional<art::EnginePictures> {
        const auto index = engine::ShippedFiles::Read(content::kPicturesIndex, 1u << 20, error);
        if (!index) return std::nullopt;
        content::PngLoader load;
        if (withPixels)
            load = [](const std::string& file, engine::Texture& out, std::string* why) {
                return LoadBakedPng(file, out.Width, out.Height, out.Pixels, why);
            };
        return content::PicturesFromIndex(*index, load, cellPixels, forUpload && withPixels, error);
    });
}

}  // namespace quorvel::app
