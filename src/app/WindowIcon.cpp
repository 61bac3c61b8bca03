#include "app/WindowIcon.h"

#include "content/ArtAppIcon.h"
#include "platform/sdl/SdlWindow.h"

namespace quorvel::app {

void SetWindowIcon(platform::SdlWindow& window) {
    // 64 pixels: what task bars and window switchers ask of X11 windows at ordinary scale.
    const art::Image icon = art::BuildAppIcon(64);
    if (!icon.Empty()) window.SetIcon(icon.Width, icon.Height, icon.Pixels.data());
}

}  // namespace quorvel::app
