#include "app/WindowIcon.h"

#include "app/BakedArt.h"
#include "content/BakedPictures.h"
#include "engine/Log.h"
#include "platform/sdl/SdlWindow.h"

namespace quorvel::app {

void SetWindowIcon(platform::SdlWindow& window) {
    // 64 pixels (baked so by the build): what task bars and window switchers ask of X11 windows at ordinary scale.
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    std::string error;
    if (LoadBakedPng(content::kWindowIconFile, width, height, pixels, &error))
        window.SetIcon(width, height, pixels.data());
    else
        engine::Log::Warning("no window icon: " + error);
}

}  // namespace quorvel::app
