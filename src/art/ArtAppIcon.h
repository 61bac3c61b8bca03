// The program's icon for desktops and launchers, drawn from the game's own pictures.
#pragma once

#include <vector>

#include "art/ArtCanvas.h"

namespace quorvel::art {

// The icon at pixels x pixels: the token with its first face on a small lit board, on a rounded square.
Image BuildAppIcon(int pixels);

// The square sizes desktops look for in an icon theme.
const std::vector<int>& AppIconSizes();

// Android's adaptive icon, two layers of pixels x pixels (108 dp): the launcher masks them to its own shape
// and moves them apart a little, so the token keeps inside the middle 66 dp. The background is the lit board
// to the edges; the foreground the token with its face on clear pixels.
Image BuildAdaptiveIconBackground(int pixels);
Image BuildAdaptiveIconForeground(int pixels);

}  // namespace quorvel::art
