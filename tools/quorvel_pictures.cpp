// quorvel-pictures OUTDIR: draws every picture of the game with the art code and writes it as the game loads
// it: each texture as a PNG, pictures/index.json naming the sprites, and the window icon. Run by the build;
// OUTDIR is the built assets folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "art/ArtAppIcon.h"
#include "art/ArtEngine.h"
#include "content/BakedPictures.h"
#include "platform/sdl/SdlPng.h"

int main(int argc, char** argv) {
    using namespace quorvel;
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorvel-pictures OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(out / "pictures", ec);
    auto fail = [](const std::string& why) {
        std::fprintf(stderr, "quorvel-pictures: %s\n", why.c_str());
        return 1;
    };
    if (ec) return fail("cannot make " + (out / "pictures").string() + ": " + ec.message());
    // The cell size the game registers its pictures at (content::RegisterGamePictures).
    const art::EnginePictures pictures = art::DrawArt(128, false);
    std::vector<content::BakedTexture> textures;
    const std::string index = content::PicturesIndex(pictures, &textures);
    std::string error;
    for (const content::BakedTexture& t : textures)
        if (!platform::WritePng((out / t.file).string(), t.texture->Width, t.texture->Height, t.texture->Pixels.data(), &error))
            return fail(error);
    const art::Image icon = art::BuildAppIcon(64);
    if (!platform::WritePng((out / content::kWindowIconFile).string(), icon.Width, icon.Height, icon.Pixels.data(), &error))
        return fail(error);
    // The index last, so that a build stopped halfway leaves no index for pictures that are not there.
    const std::filesystem::path file = out / content::kPicturesIndex, part = file.string() + ".part";
    {
        std::ofstream o(part, std::ios::binary);
        o << index;
        if (!o.flush()) return fail("cannot write " + part.string());
    }
    std::filesystem::rename(part, file, ec);
    if (ec) return fail("cannot write " + file.string() + ": " + ec.message());
    return 0;
}
