// The window's icon, the same picture the desktop entry's icon theme holds.
#pragma once

namespace quorvel::platform {
class SdlWindow;
}

namespace quorvel::app {

// The one place the window's icon comes from.
void SetWindowIcon(platform::SdlWindow& window);

}  // namespace quorvel::app
