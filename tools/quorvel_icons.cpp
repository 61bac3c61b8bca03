// quorvel-icons OUTDIR APPID: writes the program's icon into OUTDIR/<N>x<N>/apps/APPID.png for each
// usual size, the layout of an icon theme, for the install step.
#include <cstdio>
#include <filesystem>
#include <string>

#include "art/ArtAppIcon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quorvel-icons OUTDIR APPID\n");
        return 2;
    }
    const std::filesystem::path out(argv[1]);
    for (int size : quorvel::art::AppIconSizes()) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = out / name / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::filesystem::path file = dir / (std::string(argv[2]) + ".png");
        if (ec || !quorvel::art::BuildAppIcon(size).WritePng(file.string())) {
            std::fprintf(stderr, "quorvel-icons: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
