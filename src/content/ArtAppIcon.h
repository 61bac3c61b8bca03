// The program's icon for desktops and launchers, drawn from the game's own pictures.
#pragma once

#include <vector>

#include "content/ArtCanvas.h"

namespace quorvel::art {

// The icon at pixels x pixels: the token with its first face on a small lit board, on a rounded square.
Image BuildAppIcon(int pixels);

// The square sizes desktops look for in an icon theme.
const std::vector<int>& AppIconSizes();

}  // namespace quorvel::art
