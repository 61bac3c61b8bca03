// quorvel-android-res OUTDIR: writes the Android launcher icons drawn by the art code into OUTDIR as an
// Android resource folder: the legacy icon (48 dp) and both adaptive-icon layers (108 dp) at every density.
#include <cstdio>
#include <filesystem>
#include <string>

#include "art/ArtAppIcon.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorvel-android-res OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out(argv[1]);
    // Pixels per dp of each density bucket, times ten.
    const std::pair<const char*, int> densities[] = {{"mdpi", 10}, {"hdpi", 15}, {"xhdpi", 20}, {"xxhdpi", 30}, {"xxxhdpi", 40}};
    for (const auto& [name, scale] : densities) {
        const std::filesystem::path dir = out / (std::string("mipmap-") + name);
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const int legacy = 48 * scale / 10, layer = 108 * scale / 10;
        const std::pair<std::string, quorvel::art::Image> files[] = {
            {"ic_launcher.png", quorvel::art::BuildAppIcon(legacy)},
            {"ic_launcher_background.png", quorvel::art::BuildAdaptiveIconBackground(layer)},
            {"ic_launcher_foreground.png", quorvel::art::BuildAdaptiveIconForeground(layer)},
        };
        for (const auto& [file, image] : files)
            if (ec || !image.WritePng((dir / file).string())) {
                std::fprintf(stderr, "quorvel-android-res: cannot write %s\n", (dir / file).string().c_str());
                return 1;
            }
    }
    return 0;
}
